/*
 * Builds the two sample exam documents in memory and turns them into file bytes. Small helpers
 * assemble stored rich text (RichText) and draw GIF pictures (Canvas). Builder functions make one
 * question of each kind, with its question data, answer data and text blocks written through the
 * core's writers. fillExamA and fillExamB put those questions into the standard sample's two
 * exams, while makeCaseStudySample spreads others over a question set and a testlet. Every input
 * is fixed, including the property dates, so fileBytes, which keeps dates as read, yields the same
 * bytes on every build.
 */
#include "SampleFiles.h"

#include <BuiltInStyles.h>
#include <GifWriter.h>
#include <ExamDocument.h>
#include <OXAExams.h>
#include <OXAQuestions.h>
#include <OXAStream.h>
#include <QuestionLayouts.h>
#include <RVDocument.h>
#include <RVFCodec.h>
#include <RVPropertyList.h>
#include <RVStyle.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPolygon>

using namespace Qt::Literals::StringLiterals;

namespace {

// Section ids of the standard sample, in the order the sections are added.
constexpr qint32 kNetworking = 1;
constexpr qint32 kSecurity = 2;
constexpr qint32 kStorage = 3;

// ---- rich text --------------------------------------------------------------------------

// A stored document built paragraph by paragraph: a paragraph starts with para() or
// bullet(), and run() continues the last one in another text style.
class RichText
{
public:
    // Appends one text item with paraNo as its paragraph style and without the continuation flag,
    // which starts a new paragraph. The defaults give body text in the normal paragraph style.
    // Returning *this lets calls chain and end in bytes().
    RichText &para(const QString &text, int styleNo = RVBuiltIn::MainText, int paraNo = RVBuiltIn::NormalText)
    {
        m_document.items.append(RVItem::makeText(styleNo, paraNo, text, false));
        return *this;
    }
    RichText &run(const QString &text, int styleNo)
    {
        // A continued run takes the paragraph style of the last item, so one paragraph keeps one
        // paraNo. On an empty document there is nothing to continue and 0 is used. Example:
        // para("Drag the ") then run("red square", MainTextBold) gives two items with the same
        // paraNo, the second flagged as continuing.
        const int paraNo = m_document.items.isEmpty() ? 0 : m_document.items.last().paraNo;
        m_document.items.append(
            RVItem::makeText(styleNo, paraNo, text, false, RVItemOption::ContinuesParagraph));
        return *this;
    }
    RichText &bullet(const QString &text)
    {
        // A bullet is two items: a marker from the built-in Bullets list, then the text flagged to
        // continue the marker's paragraph. The text always uses MainText with paraNo 0, so a run()
        // after a bullet also continues with paraNo 0.
        m_document.items.append(RVItem::makeListMarker(RVBuiltIn::Bullets, 0, 1, false, 0));
        m_document.items.append(
            RVItem::makeText(RVBuiltIn::MainText, 0, text, false, RVItemOption::ContinuesParagraph));
        return *this;
    }
    // Serializes the items collected so far; the builder is not changed, so more calls and a
    // second bytes() give a longer document.
    QByteArray bytes() const { return writeRVFDocument(m_document); }

private:
    RVDocument m_document;
};

QByteArray plain(const QString &text)
{
    // One paragraph of body text, used for choice texts and explanations, which carry no mixed
    // styles.
    return RichText().para(text).bytes();
}

QByteArray textBlocks(const QByteArray &question, const QString &explanation)
{
    // Packs the caller's already serialized question text with an explanation made into one plain
    // paragraph. blank() stores this block layout as QuestionData; picture, tree and connect
    // questions store it as QuestionText.
    QuestionTextBlocks blocks;
    blocks.QuestionText = question;
    blocks.Explanation = plain(explanation);
    return WriteQuestionTextBlocks(blocks);
}

// ---- pictures -----------------------------------------------------------------------------

const QColor kRed(200, 40, 40);
const QColor kGreen(40, 150, 60);
const QColor kBlue(40, 80, 200);
const QColor kYellow(240, 200, 30);
const QColor kGray(128, 128, 128);
// kDark is the default border of box() and the pen of circle(), triangle() and line().
const QColor kDark(60, 60, 60);

// Shapes are drawn without antialiasing, so the pictures have few colours and the same pixels
// everywhere.
class Canvas
{
public:
    Canvas(int width, int height) : m_image(width, height, QImage::Format_RGB32)
    {
        // The image is cleared to white before painting begins, so anything left undrawn is white;
        // painting stays active until gif() ends it.
        m_image.fill(Qt::white);
        m_painter.begin(&m_image);
        m_painter.setRenderHint(QPainter::Antialiasing, false);
    }
    QPainter &painter() { return m_painter; }
    void box(const QRect &rect, const QColor &fill, const QColor &border = kDark)
    {
        // The pen and brush are set on every call because one painter is shared by all shapes, and
        // each shape leaves its own settings behind.
        m_painter.setPen(QPen(border, 2));
        m_painter.setBrush(fill);
        m_painter.drawRect(rect);
    }
    void outline(const QRect &rect, const QColor &border)
    {
        // Dashed, unfilled frame for the empty target places of the select-and-place picture;
        // NoBrush leaves whatever lies inside it visible.
        m_painter.setPen(QPen(border, 2, Qt::DashLine));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(rect);
    }
    void circle(const QRect &bounds, const QColor &fill)
    {
        m_painter.setPen(QPen(kDark, 2));
        m_painter.setBrush(fill);
        m_painter.drawEllipse(bounds);
    }
    void triangle(const QRect &bounds, const QColor &fill)
    {
        m_painter.setPen(QPen(kDark, 2));
        m_painter.setBrush(fill);
        // The apex sits at the top centre and the base lies along the bottom edge. For example,
        // bounds {110, 60, 70, 80} give the points (144, 60), (110, 139) and (179, 139).
        m_painter.drawPolygon(QPolygon({QPoint(bounds.center().x(), bounds.top()), bounds.bottomLeft(),
                                        bounds.bottomRight()}));
    }
    void line(const QPoint &from, const QPoint &to)
    {
        // A 3-pixel dark line; callers draw lines before boxes so that the box fills cover the
        // line ends.
        m_painter.setPen(QPen(kDark, 3));
        m_painter.drawLine(from, to);
    }
    QByteArray gif()
    {
        // Painting on the image ends before it is encoded, and afterwards the canvas draws nothing
        // more, so gif() is the last call made on a Canvas.
        m_painter.end();
        return writeTestGif(m_image);
    }

private:
    // Declared before the painter, so it is built first and destroyed last; a painter still active
    // on it is destroyed, and so ends, before its image goes.
    QImage m_image;
    QPainter m_painter;
};

QRect toQRect(const PixelRect &rect)
{
    // Treats Right and Bottom as one past the last pixel, while a QRect built from two points
    // includes both corners, hence the -1. For example, {20, 15, 80, 75} becomes x 20, y 15, width
    // 60, height 60.
    return QRect(QPoint(rect.Left, rect.Top), QPoint(rect.Right - 1, rect.Bottom - 1));
}

// A small network: two computers and a server joined to a switch.
QByteArray networkDiagram()
{
    Canvas canvas(240, 140);
    // The lines go first so the boxes drawn after them hide the line ends; all three meet at (120,
    // 100), inside the gray box spanning x 80 to 159 and y 90 to 119.
    canvas.line({50, 40}, {120, 100});
    canvas.line({190, 40}, {120, 100});
    canvas.line({120, 30}, {120, 100});
    canvas.box({20, 20, 60, 40}, kBlue);
    canvas.box({160, 20, 60, 40}, kBlue);
    canvas.box({100, 10, 40, 40}, kGreen);
    canvas.box({80, 90, 80, 30}, kGray);
    return canvas.gif();
}

ExhibitList oneExhibit(const QString &title)
{
    ExhibitList list;
    // A single exhibit with the given title whose picture is the network diagram, stored as GIF
    // bytes.
    list.Exhibits.append({title, quint8(ExhibitFormat::Gif), networkDiagram()});
    return list;
}

void setExhibit(TQuestion &question, const QString &title)
{
    // The count is stored beside the list bytes, and readers are given both, as ReadExhibitList is
    // in the tests, so the two are kept equal.
    question.SetExhibitCount(1);
    question.SetExhibits(WriteExhibitList(oneExhibit(title)));
}

// ---- questions ------------------------------------------------------------------------------

template<typename T>
std::unique_ptr<T> newQuestion(quint8 kind, qint32 section, qint32 complexity)
{
    // Each question type is constructed with its kind number; section -1 places a question outside
    // every section, and complexity is stored as given.
    auto question = std::make_unique<T>(kind);
    question->SetSectionId(section);
    question->SetComplexity(complexity);
    return question;
}

// Kind 0 (one letter) or 1 (several letters).
std::unique_ptr<TQuestion> choice(qint32 section, const QByteArray &question, const QStringList &choices,
                                  const QByteArray &letters, const QString &explanation)
{
    // The number of answer letters picks the kind: "B" gives kind 0 with complexity 1, "AC" gives
    // kind 1 with complexity 2, and only kind 1 checks how many choices are selected. An empty
    // string also gives kind 0.
    const quint8 kind = letters.size() > 1 ? 1 : 0;
    auto result = newQuestion<TMultipleChoiceQuestion>(kind, section, kind == 1 ? 2 : 1);
    result->SetNumberOfChoices(qint32(choices.size()));
    result->SetCheckNumberOfSelected(kind == 1);
    ChoiceQuestionData data;
    data.QuestionText = question;
    for (const QString &text : choices)
        data.ChoiceTexts.append(plain(text));
    data.Explanation = plain(explanation);
    result->SetQuestionData(WriteChoiceQuestionData(data));
    // Question data and answer letters go into separate streams; the test reads the letters back
    // and expects the same bytes.
    result->SetAnswerData(WriteChoiceAnswerLetters({letters}));
    return result;
}

std::unique_ptr<TQuestion> blank(qint32 section, const QByteArray &question, const QStringList &answers,
                                 const QString &explanation)
{
    // Kind 8 with complexity 1. Every string in answers goes into the answer list, such as both
    // "ext4" and "ext 4", and NumberOfAnswers keeps its length so the list can be read back; the
    // list's second member is left empty.
    auto result = newQuestion<TFillInTheBlankQuestion>(8, section, 1);
    result->SetNumberOfAnswers(qint32(answers.size()));
    result->SetQuestionData(textBlocks(question, explanation));
    result->SetAnswerData(WriteBlankAnswerList({answers, {}}));
    return result;
}

// Three pieces on the left (red square, green circle, blue triangle) and two empty places on
// the right; the red square belongs on the top place and the blue triangle on the bottom one.
std::unique_ptr<TQuestion> selectAndPlace(qint32 section)
{
    auto result = newQuestion<TImageQuestion>(2, section, 2);
    // Pieces and places are stored in the picture's pixel coordinates. Each shape is drawn 6
    // pixels inside its piece, so {20, 15, 80, 75} becomes a square from 26 to 73 each way, fully
    // inside the stored rectangle with its border.
    const PixelRect pieces[] = {{20, 15, 80, 75}, {20, 85, 80, 145}, {20, 155, 80, 215}};
    const PixelRect places[] = {{250, 30, 320, 100}, {250, 130, 320, 200}};
    Canvas canvas(360, 230);
    canvas.box(toQRect(pieces[0]).adjusted(6, 6, -6, -6), kRed);
    canvas.circle(toQRect(pieces[1]).adjusted(6, 6, -6, -6), kGreen);
    canvas.triangle(toQRect(pieces[2]).adjusted(6, 6, -6, -6), kBlue);
    for (const PixelRect &place : places)
        canvas.outline(toQRect(place), kGray);
    result->SetPicture(canvas.gif());
    result->SetPictureFormat(quint8(PictureFormat::Gif));
    result->SetDragType(0);

    // Objects are stored with the pieces at indexes 0 to 2 and the places at 3 and 4; the answer
    // below has five entries in the same order.
    PlaceObjectList objects;
    for (const PixelRect &piece : pieces)
        objects.Objects.append({quint8(PlaceObjectKind::SourceObject), 0, piece});
    for (const PixelRect &place : places)
        objects.Objects.append({quint8(PlaceObjectKind::TargetPlace), 0, place});
    result->SetQuestionData(WritePlaceObjectList(objects));
    // Square and triangle leave home, the circle stays; top place the square, bottom the triangle.
    result->SetAnswerData(WritePlaceAnswerLinks({{-1, 1, -1, 0, 2}, {}}));
    // The question text is built from styled runs so the two pieces to move stand out in bold; the
    // second para() starts a separate normal paragraph.
    result->SetQuestionText(textBlocks(RichText()
                                           .para(u"Drag the "_s)
                                           .run(u"red square"_s, RVBuiltIn::MainTextBold)
                                           .run(u" to the top place and the "_s, RVBuiltIn::MainText)
                                           .run(u"blue triangle"_s, RVBuiltIn::MainTextBold)
                                           .run(u" to the bottom place."_s, RVBuiltIn::MainText)
                                           .para(u"One piece is not used."_s)
                                           .bytes(),
                                       u"The green circle stays where it is."_s));
    return result;
}

// A row of shapes; the yellow circle is the one to click.
std::unique_ptr<TQuestion> pointAndShot(qint32 section)
{
    auto result = newQuestion<TImageQuestion>(3, section, 1);
    // The answer is the target's whole rectangle, while the circle is drawn 4 pixels inside it, so
    // any click on the circle lands in the answer area. From left to right the shapes start at x
    // 30, 110, 200 and 300, which makes the circle the third, as the explanation says.
    const PixelRect target{200, 60, 280, 140};
    Canvas canvas(360, 200);
    canvas.box({30, 70, 60, 60}, kBlue);
    canvas.triangle({110, 60, 70, 80}, kGreen);
    canvas.circle(toQRect(target).adjusted(4, 4, -4, -4), kYellow);
    canvas.box({300, 70, 40, 60}, kRed);
    result->SetPicture(canvas.gif());
    result->SetPictureFormat(quint8(PictureFormat::Gif));
    result->SetAnswerData(WritePointAnswerRect({target, {}}));
    result->SetQuestionText(textBlocks(RichText()
                                           .para(u"Click the "_s)
                                           .run(u"yellow circle"_s, RVBuiltIn::MainTextBold)
                                           .run(u"."_s, RVBuiltIn::MainText)
                                           .bytes(),
                                       u"It is the third shape from the left."_s));
    return result;
}

// A floor plan of six rooms; the two blue rooms are the server rooms.
std::unique_ptr<TQuestion> hotArea(qint32 section)
{
    auto result = newQuestion<TImageQuestion>(9, section, 2);
    HotAreaList areas;
    // The fills follow the row-major room order (row * 3 + column), so indexes 1 and 5 are the
    // blue rooms, top middle and bottom right, matching the two true flags of the answer.
    const QColor fills[] = {kGray, kBlue, kGray, kGray, kGray, kBlue};
    Canvas canvas(360, 220);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Rooms are 110 by 100 pixels on a 115 by 105 grid, which leaves 5-pixel gaps. Row 1,
            // column 1 is {125, 115, 235, 215}, and the last room ends at x 350 and y 215, inside
            // the 360 by 220 picture.
            const PixelRect room{10 + column * 115, 10 + row * 105, 120 + column * 115, 110 + row * 105};
            areas.Areas.append(room);
            // Each room is drawn 2 pixels inside its area and lightened, while its full rectangle
            // is stored as the clickable area.
            canvas.box(toQRect(room).adjusted(2, 2, -2, -2), fills[row * 3 + column].lighter(150));
        }
    }
    result->SetPicture(canvas.gif());
    result->SetPictureFormat(quint8(PictureFormat::Gif));
    result->SetQuestionData(WriteHotAreaList(areas));
    result->SetAnswerData(WriteHotAreaAnswerFlags({{false, true, false, false, false, true}, {}}));
    result->SetQuestionText(textBlocks(RichText()
                                           .para(u"The plan shows one floor of the office. Select the "_s)
                                           .run(u"two"_s, RVBuiltIn::MainTextBold)
                                           .run(u" server rooms: they are shaded blue."_s, RVBuiltIn::MainText)
                                           .bytes(),
                                       u"The blue rooms are the top middle and the bottom right rooms."_s));
    return result;
}

std::unique_ptr<TQuestion> createTree(qint32 section)
{
    // Kind 4 takes the tree form (IsTreeForm true): three nodes and four choices, with an answer
    // that gives, for each choice, the index of its node.
    auto result = newQuestion<TTreeQuestion>(4, section, 3);
    result->SetChoicesTitle(u"Devices"_s);
    result->SetStructureTitle(u"Sites"_s);
    result->SetDragType(0);
    TreeQuestionStructure structure;
    structure.IsTreeForm = true;
    // As the instructions' legend draws them: the network, which takes no device, a red
    // triangle; the two offices, which take devices, blue squares.
    structure.Nodes = {{u"Company network"_s, 0, false, -1},
                       {u"Head office"_s, 2, true, 0},
                       {u"Branch office"_s, 2, true, 0}};
    structure.Choices = {u"Core switch"_s, u"Mail server"_s, u"VPN gateway"_s, u"Fax machine"_s};
    result->SetQuestionData(WriteTreeQuestionStructure(structure));
    TreeQuestionAnswer answer;
    answer.Form = TreeAnswerForm::NodePerChoice;
    // Choices in order: Core switch and Mail server go to node 1 (Head office), VPN gateway goes
    // to node 2 (Branch office), and -1 leaves Fax machine unused. Both nodes used take devices,
    // as the test's legend check demands.
    answer.NodeOfChoice = {1, 1, 2, -1};
    result->SetAnswerData(WriteTreeQuestionAnswer(answer));
    result->SetQuestionText(textBlocks(RichText()
                                           .para(u"Place each device under the site where it belongs. "_s)
                                           .run(u"Not every device is used."_s, RVBuiltIn::MainTextBold)
                                           .bytes(),
                                       u"The branch office reaches the head office through the VPN gateway."_s));
    return result;
}

std::unique_ptr<TQuestion> buildList(qint32 section)
{
    // Kind 5 is a plain list rather than a tree; the answer is the correct order of choice
    // indexes, and order is marked as important.
    auto result = newQuestion<TTreeQuestion>(5, section, 2);
    result->SetChoicesTitle(u"Messages"_s);
    result->SetStructureTitle(u"Handshake"_s);
    result->SetReorderOnly(false);
    result->SetOrderIsImportant(true);
    TreeQuestionStructure structure;
    structure.IsTreeForm = false;
    structure.Choices = {u"ACK"_s, u"SYN"_s, u"FIN"_s, u"SYN-ACK"_s};
    result->SetQuestionData(WriteTreeQuestionStructure(structure));
    TreeQuestionAnswer answer;
    answer.Form = TreeAnswerForm::CorrectList;
    // These are indexes into Choices: 1 is SYN, 3 is SYN-ACK and 0 is ACK. FIN (index 2) is left
    // out, so one choice is never used.
    answer.Order = {1, 3, 0};
    result->SetAnswerData(WriteTreeQuestionAnswer(answer));
    result->SetQuestionText(textBlocks(RichText()
                                           .para(u"Build the list of messages that open a "_s)
                                           .run(u"TCP"_s, RVBuiltIn::MonowidthFont)
                                           .run(u" connection, in the order they are sent."_s, RVBuiltIn::MainText)
                                           .bytes(),
                                       u"SYN, SYN-ACK, ACK: the three-way handshake."_s));
    return result;
}

std::unique_ptr<TQuestion> dropAndConnect(qint32 section)
{
    // Kind 7 with complexity 3; the writer returns question data, answer data and layout as three
    // streams, and all three are stored because the test needs each of them to rebuild the
    // question with ReadConnectQuestion.
    auto result = newQuestion<TDropAndConnectQuestion>(7, section, 3);
    result->SetConnectorsTitle(u"Protocols"_s);
    ConnectQuestion connect;
    connect.HasItems = true;
    connect.HasConnections = true;
    connect.HasLayout = true;
    connect.Connectors = {{u"HTTPS"_s, quint8(ConnectorKind::Directed)},
                          {u"SQL"_s, quint8(ConnectorKind::Directed)},
                          {u"SMTP"_s, quint8(ConnectorKind::Directed)}};
    connect.Objects = {{u"Browser"_s, 20, 40}, {u"Web server"_s, 200, 40}, {u"Database"_s, 380, 40}};
    // There are three connectors but only two connections, so one protocol is left over, as the
    // question text says; the test expects exactly these 3 objects and 2 connections.
    connect.Connections = {{0, 1, 0, true, 120, 10}, {1, 2, 1, true, 300, 10}};
    const ConnectStreams streams = WriteConnectQuestion(connect);
    result->SetQuestionData(streams.QuestionData);
    result->SetAnswerData(streams.AnswerData);
    result->SetLayout(streams.Layout);
    result->SetQuestionText(textBlocks(RichText()
                                           .para(u"Connect the parts of the web shop with the protocol each "_s
                                                 u"connection uses. One protocol is not used."_s)
                                           .bytes(),
                                       u"The browser talks HTTPS to the web server, which queries the database."_s));
    return result;
}

// ---- files ----------------------------------------------------------------------------------

void setProperties(ExamDocument &document, quint8 kind, const QString &number, const QString &title)
{
    // Shared by both samples. Kind 0 makes a standard file and kind 1 a case-study file, and the
    // tests check that kind back from the header.
    TFileProperties &properties = document.Properties();
    properties.FileKind = kind;
    properties.ExamNumber = number;
    properties.ExamTitle = title;
    // Passing score and time limit are fixed; the case-study sample later replaces TimeLimit with
    // the sum of its blocks' limits.
    properties.PassingScore = 700;
    properties.TimeLimit = 60;
    properties.FileVersion = u"1.0"_s;
    // Dates and times are fixed values so that, written with dates kept as read, each build yields
    // identical bytes.
    properties.CreatedDate = 46000;
    properties.CreatedTime = 0.375;
    properties.ModifiedDate = 46001;
    properties.ModifiedTime = 0.5;
    properties.ShowDescription = true;
    properties.HasPassword = false;
    // The style record is the built-in table, the same table the tests start from when checking
    // every rich text, so style numbers such as MainTextBold resolve when read back.
    document.Styles() = writeStylesRecord(makeBuiltInStyleTable());
}

void fillExamA(TExam &exam)
{
    // Nine questions, one of each kind the builders make (0, 1, 2, 3, 4, 5, 7, 8, 9), spread as
    // Networking 5, Security 3 and Storage 1.
    exam.AddQuestion(choice(kNetworking,
                            RichText()
                                .para(u"Which service turns a host name such as "_s)
                                .run(u"mail.example.com"_s, RVBuiltIn::MonowidthFont)
                                .run(u" into an IP address?"_s, RVBuiltIn::MainText)
                                .bytes(),
                            {u"DHCP"_s, u"DNS"_s, u"ARP"_s, u"SNMP"_s}, "B",
                            u"DNS, the Domain Name System, resolves names to addresses."_s));
    auto ranges = choice(kNetworking,
                         RichText()
                             .para(u"Which two address ranges are private IPv4 ranges?"_s)
                             .para(u"Choose two."_s, RVBuiltIn::MainTextBold)
                             .bytes(),
                         {u"10.0.0.0/8"_s, u"8.8.8.0/24"_s, u"192.168.0.0/16"_s, u"203.0.113.0/24"_s}, "AC",
                         u"10.0.0.0/8, 172.16.0.0/12 and 192.168.0.0/16 are the private ranges."_s);
    // The exhibit is set while ranges still owns the question; after the move into AddQuestion,
    // ranges is empty.
    setExhibit(*ranges, u"Office network"_s);
    exam.AddQuestion(std::move(ranges));
    exam.AddQuestion(selectAndPlace(kSecurity));
    exam.AddQuestion(pointAndShot(kSecurity));
    exam.AddQuestion(createTree(kNetworking));
    exam.AddQuestion(buildList(kNetworking));
    exam.AddQuestion(dropAndConnect(kStorage));
    exam.AddQuestion(blank(kNetworking,
                           RichText().para(u"Which TCP port does HTTPS use by default?"_s).bytes(), {u"443"_s},
                           u"HTTPS listens on port 443."_s));
    exam.AddQuestion(hotArea(kSecurity));
}

void fillExamB(TExam &exam)
{
    // Six questions: Storage 2, Security 2, Networking 1 and one outside every section. Together
    // with exam A this gives the section counts 6, 5, 3 and 1 that the test expects.
    exam.AddQuestion(choice(kStorage,
                            RichText().para(u"Which RAID level mirrors two disks without parity?"_s).bytes(),
                            {u"RAID 0"_s, u"RAID 1"_s, u"RAID 5"_s}, "B",
                            u"RAID 1 writes the same data to both disks."_s));
    exam.AddQuestion(blank(kStorage,
                           RichText()
                               .para(u"Type the name of the file system that "_s)
                               .run(u"Linux"_s, RVBuiltIn::MainTextBold)
                               .run(u" installations use most often (four letters and a digit)."_s,
                                    RVBuiltIn::MainText)
                               .bytes(),
                           {u"ext4"_s, u"ext 4"_s}, u"ext4 is the default of most distributions."_s));
    // Each builder call makes a new question, so exam B's hot-area, list and select-and-place
    // questions are separate objects from exam A's.
    exam.AddQuestion(hotArea(kSecurity));
    exam.AddQuestion(buildList(kNetworking));
    // A question without a section.
    exam.AddQuestion(choice(-1,
                            RichText()
                                .para(u"Which of these are symmetric ciphers?"_s)
                                .para(u"Choose all that apply."_s, RVBuiltIn::MainTextBold)
                                .bytes(),
                            {u"AES"_s, u"RSA"_s, u"ChaCha20"_s, u"ECDSA"_s, u"Twofish"_s}, "ACE",
                            u"RSA and ECDSA are public-key algorithms."_s));
    exam.AddQuestion(selectAndPlace(kSecurity));
}

std::unique_ptr<TCaseStudyTab> tab(const QString &name, const QByteArray &content)
{
    // The returned pointer owns the tab until it is handed to SetTab.
    auto result = std::make_unique<TCaseStudyTab>();
    result->SetName(name);
    result->SetContent(content);
    return result;
}

} // namespace

std::unique_ptr<ExamDocument> SampleFiles::makeStandardSample()
{
    auto document = std::make_unique<ExamDocument>();
    setProperties(*document, 0, u"OXA-101"_s, u"Networking Basics (sample)"_s);
    document->Description() = RichText()
                                  .para(u"Sample exam of Orvanta Suite"_s, RVBuiltIn::MainTextBold)
                                  .para(u"This file shows every question kind the Manager can run:"_s)
                                  .bullet(u"single and multiple choice,"_s)
                                  .bullet(u"select and place, point and shot and hot area on pictures,"_s)
                                  .bullet(u"create a tree and build a list,"_s)
                                  .bullet(u"drop and connect, and fill in the blank."_s)
                                  .para(u"Exam A holds one question of each kind, exam B a shorter mix."_s)
                                  .bytes();
    // Questions refer to sections only by the numbers kNetworking, kSecurity and kStorage, so
    // reordering these calls would put questions into other sections.
    document->Sections().Add(u"Networking"_s);
    document->Sections().Add(u"Security"_s);
    document->Sections().Add(u"Storage"_s);
    // Exams().Add returns the added exam, which is then filled in place; exam A is added first, so
    // the reader sees it as exam 0.
    fillExamA(*document->Exams().Add(std::make_unique<TExam>()));
    fillExamB(*document->Exams().Add(std::make_unique<TExam>()));
    return document;
}

std::unique_ptr<ExamDocument> SampleFiles::makeCaseStudySample()
{
    auto document = std::make_unique<ExamDocument>();
    setProperties(*document, 1, u"OXA-201"_s, u"Contoso Pharmacy (sample case study)"_s);
    document->Description() = RichText()
                                  .para(u"Sample case-study exam of Orvanta Suite"_s, RVBuiltIn::MainTextBold)
                                  .para(u"A question set of four questions is followed by a testlet about the "_s
                                        u"Contoso Pharmacy network with three questions."_s)
                                  .bytes();
    // Add returns the base exam type, so a cast is needed to reach AddBlock on the case-study exam
    // that was just added.
    auto *exam = static_cast<TCaseStudyExam *>(document->Exams().Add(std::make_unique<TCaseStudyExam>()));

    // Block 0 is the question set, with four questions whose section is -1 and a limit of 20.
    TQuestionSet *set = exam->AddBlock(std::make_unique<TQuestionSet>());
    set->SetTimeLimit(20);
    set->AddQuestion(choice(-1, RichText().para(u"Which device forwards frames by MAC address?"_s).bytes(),
                            {u"Hub"_s, u"Switch"_s, u"Router"_s, u"Repeater"_s}, "B",
                            u"A switch learns MAC addresses and forwards frames to one port."_s));
    set->AddQuestion(choice(-1,
                            RichText()
                                .para(u"Which two protocols send mail?"_s)
                                .para(u"Choose two."_s, RVBuiltIn::MainTextBold)
                                .bytes(),
                            {u"SMTP"_s, u"IMAP"_s, u"Submission on port 587"_s, u"POP3"_s}, "AC",
                            u"IMAP and POP3 fetch mail; they do not send it."_s));
    set->AddQuestion(blank(-1, RichText().para(u"How many bits long is an IPv6 address?"_s).bytes(),
                           {u"128"_s}, u"IPv6 addresses have 128 bits."_s));
    set->AddQuestion(buildList(-1));

    // Block 1 is the testlet, with a title, case-study text, two tabs, one exhibit and three
    // questions; its limit of 25 added to the set's 20 gives the 45 checked by the test.
    auto *testlet = static_cast<TTestlet *>(exam->AddBlock(std::make_unique<TTestlet>()));
    testlet->SetTitle(u"Contoso Pharmacy"_s);
    testlet->SetTimeLimit(25);
    testlet->SetCaseStudy(RichText()
                              .para(u"Contoso Pharmacy runs four shops and one warehouse."_s)
                              .para(u"Read the tabs, then answer the questions that follow."_s)
                              .bytes());
    // The count is set first, then the tabs are filled at indexes 0 and 1, both below it.
    testlet->SetTabCount(2);
    testlet->SetTab(0, tab(u"Existing Environment"_s,
                           RichText()
                               .para(u"Every shop has a small switch and two tills."_s)
                               .bullet(u"The warehouse hosts the stock database."_s)
                               .bullet(u"The shops reach the warehouse over the internet."_s)
                               .bytes()));
    testlet->SetTab(1, tab(u"Requirements"_s,
                           RichText()
                               .para(u"The shops must reach the stock database "_s)
                               .run(u"only through an encrypted tunnel"_s, RVBuiltIn::MainTextBold)
                               .run(u"."_s, RVBuiltIn::MainText)
                               .para(u"Mail must keep working when one shop loses its line."_s)
                               .bytes()));
    testlet->SetExhibitCount(1);
    // The testlet carries its own exhibit list, with the count kept equal to the list's length, as
    // in setExhibit.
    testlet->SetExhibits(WriteExhibitList(oneExhibit(u"Shop network"_s)));
    testlet->AddQuestion(choice(-1,
                                RichText().para(u"What should connect each shop to the warehouse?"_s).bytes(),
                                {u"A site-to-site VPN"_s, u"A public web form"_s, u"A shared FTP account"_s}, "A",
                                u"A site-to-site VPN is the encrypted tunnel the requirements ask for."_s));
    testlet->AddQuestion(createTree(-1));
    testlet->AddQuestion(dropAndConnect(-1));
    // A case-study file keeps the sum of its blocks' time limits as its own, as the Designer
    // stores it.
    document->Properties().TimeLimit = set->TimeLimit() + testlet->TimeLimit();
    return document;
}

QByteArray SampleFiles::fileBytes(ExamDocument &document)
{
    // The file is written into memory, and data() returns every byte written. KeepAsRead keeps the
    // fixed dates from setProperties, so the bytes stay the same between builds.
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    document.Write(buffer, ExamDocument::DateStamp::KeepAsRead);
    return buffer.data();
}
