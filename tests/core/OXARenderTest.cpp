/*
 * Tests the renderer, which writes exams, questions, exhibits and whole files into a QTextDocument
 * through a RenderView bound to a render host. Results are compared as outline strings taken from
 * the document with the fixtures' outline(). RenderFlag values choose the parts, and
 * QuestionRenderArgs change answer, response, section and separator text. The last tests check
 * progress reporting through an IDocumentHost and tree pictures drawn by a painter set on the
 * host.
 */
#include "RenderFixtures.h"

#include <GifWriter.h>
#include <ChoiceLabel.h>
#include <OXAStream.h>

#include <gtest/gtest.h>

#include <QTextImageFormat>
#include <QUrl>

#include <limits>

using namespace Qt::Literals::StringLiterals;
using namespace RenderFixtures;

namespace
{

// A fresh document per call keeps one rendering's paragraphs and resources out of the next.
QStringList renderExam(const TExam &exam, int flags, const IRenderHost &host)
{
    QTextDocument document;
    RenderView view(document, host);
    Render(view, exam, flags);
    return outline(document);
}

QStringList renderQuestion(const TQuestion &question, int flags, const IRenderHost &host,
                           const QuestionRenderArgs &args = {})
{
    QTextDocument document;
    RenderView view(document, host);
    Render(view, question, flags, args);
    return outline(document);
}

// Gives 20×10 single-colour GIF bytes for use as exhibit data.
QByteArray smallGif(QRgb color)
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(color);
    return writeTestGif(image);
}

} // namespace

// Each question's explanation starts with its label paragraph. Two empty paragraphs come between
// questions, and none follow the last.
TEST(OXARender, ExplanationOnlyPrintsExplanationsSeparatedByTwoEmptyLines)
{
    TestRenderHost host;
    TExam exam;
    exam.AddQuestion(choiceQuestion(1));
    exam.AddQuestion(choiceQuestion(2));
    EXPECT_EQ(
        joined(renderExam(exam, RenderFlag::Explanation, host)),
        joined(QStringList{u"!p0 s1:Exam A"_s, u"p0 s0:"_s, u"p0 s1:Explanation/Reference:"_s, u"p0 s0:Explain 1"_s,
                           u"p0 s0:"_s, u"p0 s0:"_s, u"p0 s1:Explanation/Reference:"_s, u"p0 s0:Explain 2"_s}));
}

// Two tables in a row stand on either side of an empty paragraph: a QTextDocument keeps a
// paragraph between two frames.
TEST(OXARender, MultipleChoiceWithEveryPartInOrder)
{
    // The first section added is the one section id 1 finds, so the question below prints
    // "Planning".
    TSectionCollection sections;
    sections.Add(u"Planning"_s);
    TestRenderHost host(&sections);
    // The outline shows that this call gives two choices, a case-study part, an explanation and
    // the stored answer AB.
    auto question = choiceQuestion(1, 2, true, "AB");
    question->SetSectionId(1);
    question->SetExhibitCount(1);
    question->SetExhibits(exhibitsOf({{u"Network"_s, 0}}, smallGif(qRgb(255, 0, 0))));
    EXPECT_EQ(joined(renderQuestion(*question, RenderFlag::All, host)),
              joined(QStringList{u"p0 s1:QUESTION 1"_s, u"p0 s0:Q1"_s, u"p0 s1:"_s, u"p0 s1:Fabrikam (Case Study):"_s,
                                 u"p0 s0:Study text"_s, u"p0 s1:"_s, u"p0 s1:Exhibit:"_s, u"p0 {pic}"_s, u"p0 s0:"_s,
                                 u"table Choice [A.|Choice A]"_s, u"p0 s0:"_s, u"table Choice [B.|Choice B]"_s,
                                 u"p0 s1:"_s, u"p0 s1:Answer:  s0:AB"_s, u"p0 s1:Section:  s0:Planning"_s, u"p0 s0:"_s,
                                 u"p0 s1:Explanation/Reference:"_s, u"p0 s0:Explain 1"_s}));
}

// A question that stores no texts for its choices (its data empty) prints every choice its
// count gives, labelled A to Z and then by number as everywhere else, up to the most such a
// print takes; a line then names those left out. A count the file backs with texts prints whole.
TEST(OXARender, ChoicesWithoutTextArePrintedWithTheirLabelsOrNamedWhenLeftOut)
{
    TestRenderHost host;
    const struct
    {
        qint32 count;
        qint32 printed;
    } cases[] = {{-3, 0}, {3, 3}, {27, 27}, {300, 300},
                 {std::numeric_limits<qint32>::max(), MostChoicesWithoutText}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        TMultipleChoiceQuestion question(0);
        question.SetNumberOfChoices(c.count);
        const QStringList lines = renderQuestion(question, RenderFlag::Question, host);
        QStringList labels;
        QStringList others;
        for (const QString &line : lines) {
            // The prefix "table Choice [" is 14 characters, and the label is the text before '|'.
            if (line.startsWith(u"table Choice ["_s))
                labels.append(line.mid(14).section(u'|', 0, 0));
            else if (!line.startsWith(u"p0 s0:"_s) || line.size() > 6)
                others.append(line);
        }
        ASSERT_EQ(labels.size(), c.printed);
        for (const qint32 position : {0, 25, 26, 299, MostChoicesWithoutText - 1}) {
            if (position < c.printed)
                EXPECT_EQ(labels.at(position), ChoiceLabel(position) + u'.');
        }
        // Past Z, the 27th label is numeric.
        if (c.printed > 26)
            EXPECT_EQ(labels.at(26), u"27."_s);
        // The two bold empty paragraphs always appear, and the note goes between them only when
        // choices were left out.
        QStringList expected{u"p0 s1:"_s, u"p0 s1:"_s};
        if (c.printed < std::max(0, c.count))
            expected.insert(1, u"p0 s0:Choices %1 to %2 have no text and are not printed."_s.arg(c.printed + 1)
                                   .arg(c.count));
        EXPECT_EQ(others, expected);
    }

    // Texts stored for each choice: all of them, past Z by number.
    const auto stored = choiceQuestion(1, 30);
    const QStringList lines = renderQuestion(*stored, RenderFlag::Question, host);
    EXPECT_EQ(lines.filter(u"table Choice"_s).size(), 30);
    EXPECT_TRUE(lines.contains(u"table Choice [30.|Choice "_s + QChar(u'A' + 29) + u"]"_s));
}

TEST(OXARender, GivenAnswerTextReplacesStoredLettersAndResponseIsShown)
{
    TestRenderHost host;
    auto question = choiceQuestion(4, 3, false, "C");
    QuestionRenderArgs args;
    // AnswerText replaces the stored letters C, and ShowResponse adds the response line after the
    // section line.
    args.AnswerText = u"A"_s;
    args.ResponseText = u"B (Incorrect)"_s;
    args.ShowResponse = true;
    EXPECT_EQ(joined(renderQuestion(*question, RenderFlag::Answer | RenderFlag::Section, host, args)),
              joined(QStringList{u"p0 s1:Answer:  s0:A"_s, u"p0 s1:Section:  s0:(none)"_s,
                                 u"p0 s1:Candidate Response:  s0:B (Incorrect)"_s, u"p0 s1:"_s}));
}

TEST(OXARender, ManagerVariantOmitsEmptySectionAndSeparator)
{
    TestRenderHost host;
    TExam exam;
    TQuestion *first = exam.AddQuestion(choiceQuestion(1));
    exam.AddQuestion(choiceQuestion(2));
    first->SetSectionId(7); // no such section: the lookup gives ""
    QuestionRenderArgs args;
    // OmitEmptySection drops the "Section:" line when the name is empty. SeparateFromNext false
    // drops the empty paragraphs after the question, as the second rendering with default args
    // shows.
    args.OmitEmptySection = true;
    args.SeparateFromNext = false;
    EXPECT_EQ(joined(renderQuestion(*first, RenderFlag::Section | RenderFlag::Explanation, host, args)),
              joined(QStringList{u"p0 s1:Explanation/Reference:"_s, u"p0 s0:Explain 1"_s}));
    EXPECT_EQ(joined(renderQuestion(*first, RenderFlag::Section, host)),
              joined(QStringList{u"p0 s1:Section: "_s, u"p0 s0:"_s, u"p0 s0:"_s, u"p0 s0:"_s}));
}

TEST(OXARender, EmptyExamGivesHeadingAndEmptyLine)
{
    TestRenderHost host;
    TExam exam;
    // An exam without questions still gets its heading and one empty paragraph.
    EXPECT_EQ(joined(renderExam(exam, RenderFlag::All, host)), joined(QStringList{u"!p0 s1:Exam A"_s, u"p0 s0:"_s}));
}

TEST(OXARender, CaseStudyExamHeadsTestletsAndQuestionSetsByPosition)
{
    TestRenderHost host;
    TCaseStudyExam exam;
    auto *testlet = static_cast<TTestlet *>(exam.AddBlock(std::make_unique<TTestlet>()));
    testlet->SetCaseStudy(rich(u"Overview text"_s));
    testlet->SetTabCount(2);
    auto plain = std::make_unique<TCaseStudyTab>();
    plain->SetName(u"Background"_s);
    plain->SetContent(rich(u"Background text"_s));
    testlet->SetTab(0, std::move(plain));
    auto nested = std::make_unique<TCaseStudyTab>();
    nested->SetName(u"Requirements"_s);
    nested->SetChildCount(1);
    auto child = std::make_unique<TCaseStudyTab>();
    child->SetName(u"Security"_s);
    child->SetContent(rich(u"Security text"_s));
    nested->SetChild(0, std::move(child));
    testlet->SetTab(1, std::move(nested));
    testlet->AddQuestion(choiceQuestion(1));
    TQuestionSet *set = exam.AddBlock(std::make_unique<TQuestionSet>());
    set->AddQuestion(choiceQuestion(2));

    // Blocks are headed by their 1-based position: the testlet as "Testlet 1" and the set as
    // "Question Set 2". Tabs nest by paragraph style: a tab with content is p4, a tab with
    // children is p5, and a child is p6 with a marker and a colon.
    EXPECT_EQ(joined(renderExam(exam, RenderFlag::CaseStudyOverview | RenderFlag::Explanation, host)),
              joined(QStringList{u"!p0 s1:Exam A"_s, u"p0 s1:Testlet 1"_s, u"p0 s0:Overview text"_s,
                                 u"p4 s1:Background"_s, u"p0 s0:Background text"_s, u"p5 s1:Requirements"_s,
                                 u"p6 {marker} s1:Security:"_s, u"p0 s0:Security text"_s, u"p0 s0:"_s,
                                 u"p0 s1:Explanation/Reference:"_s, u"p0 s0:Explain 1"_s, u"p0 s1:Question Set 2"_s,
                                 u"p0 s1:Explanation/Reference:"_s, u"p0 s0:Explain 2"_s}));
    // Without the overview choice the testlet's overview and tabs are left out.
    EXPECT_EQ(joined(renderExam(exam, 0, host)),
              joined(QStringList{u"!p0 s1:Exam A"_s, u"p0 s1:Testlet 1"_s, u"p0 s0:"_s, u"p0 s1:Question Set 2"_s}));
}

TEST(OXARender, ExhibitHeadingsNameTheExhibitUnlessSingleOnAQuestion)
{
    TestRenderHost host;
    const QByteArray gif = smallGif(qRgb(0, 0, 255));
    struct Case {
        QList<std::pair<QString, quint8>> exhibits;
        bool alwaysNamed;
        QStringList expected;
    };
    // The second member of each pair is the exhibit's format byte. Formats 0 and 1 draw a picture,
    // while 5 gives the title only.
    const Case cases[] = {
        {{{u"Diagram"_s, 0}}, false, {u"p0 s1:Exhibit:"_s, u"p0 {pic}"_s, u"p0 s0:"_s}},
        {{{u"Diagram"_s, 0}}, true, {u"p0 s1:Diagram (exhibit):"_s, u"p0 {pic}"_s, u"p0 s0:"_s}},
        {{{u"One"_s, 1}, {u"Two"_s, 0}},
         false,
         {u"p0 s1:One (exhibit):"_s, u"p0 {pic}"_s, u"p0 s0:"_s, u"p0 s1:Two (exhibit):"_s, u"p0 {pic}"_s,
          u"p0 s0:"_s}},
        // A format that is neither GIF nor JPEG: the title only.
        {{{u"Odd"_s, 5}}, true, {u"p0 s1:Odd (exhibit):"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected.first().toStdString());
        QTextDocument document;
        RenderView view(document, host);
        // The count comes from the list, so the rendering covers every exhibit given.
        RenderExhibits(view, exhibitsOf(c.exhibits, gif), qint32(c.exhibits.size()), c.alwaysNamed);
        EXPECT_EQ(joined(outline(document)), joined(c.expected));
    }
}

TEST(OXARender, TestletWithSingleExhibitNamesIt)
{
    TestRenderHost host;
    TCaseStudyExam exam;
    auto *testlet = static_cast<TTestlet *>(exam.AddBlock(std::make_unique<TTestlet>()));
    testlet->SetExhibitCount(1);
    testlet->SetExhibits(exhibitsOf({{u"Floor plan"_s, 0}}, smallGif(qRgb(0, 255, 0))));
    // A testlet names even its single exhibit, unlike a question.
    EXPECT_EQ(joined(renderExam(exam, RenderFlag::All, host)),
              joined(QStringList{u"!p0 s1:Exam A"_s, u"p0 s1:Testlet 1"_s, u"p0 s0:"_s,
                                 u"p0 s1:Floor plan (exhibit):"_s, u"p0 {pic}"_s, u"p0 s0:"_s}));
}

TEST(OXARender, FillInTheBlankShowsAcceptedAnswers)
{
    TestRenderHost host;
    auto question = blankQuestion({u"Paris"_s, u"paris"_s});
    // Accepted answers are joined by " -or- ", and empty answer data gives an empty string.
    EXPECT_EQ(GetAnswersText(*question), u"Paris -or- paris"_s);
    EXPECT_EQ(joined(renderQuestion(*question, RenderFlag::Question | RenderFlag::Answer, host)),
              joined(QStringList{u"p0 s1:QUESTION 1"_s, u"p0 s0:Capital of France?"_s, u"p0 s0:"_s,
                                 u"p0 s1:Answer:  s0:Paris -or- paris"_s}));
    question->SetAnswerData({});
    EXPECT_EQ(GetAnswersText(*question), QString());
}

TEST(OXARender, PictureKindsPrintQuestionAndAnswerPicturesCentred)
{
    TestRenderHost host;
    TImageQuestion question(3);
    QuestionTextBlocks blocks;
    blocks.QuestionText = rich(u"Click the router"_s);
    blocks.Explanation = rich(u"Top left"_s);
    question.SetQuestionText(WriteQuestionTextBlocks(blocks));
    QImage background(60, 60, QImage::Format_RGB32);
    background.fill(Qt::white);
    question.SetPicture(writeTestGif(background));
    // The outline shows the question picture and the answer picture, drawn from the stored point
    // rectangle, each centred in a p8 paragraph.
    question.SetPictureFormat(1);
    question.SetAnswerData(WritePointAnswerRect({{5, 5, 20, 20}, {}}));
    EXPECT_EQ(
        joined(renderQuestion(question, RenderFlag::All, host)),
        joined(QStringList{u"p0 s1:QUESTION 1"_s, u"p0 s0:Click the router"_s, u"p0 s0:"_s, u"p8 {pic}"_s, u"p0 s0:"_s,
                           u"p0 s1:Answer: "_s, u"p8 {pic}"_s, u"p0 s0:"_s, u"p0 s1:Section:  s0:(none)"_s, u"p0 s0:"_s,
                           u"p0 s1:Explanation/Reference:"_s, u"p0 s0:Top left"_s}));
}

TEST(OXARender, DropAndConnectPictureIsNamedAndResponseFallsBackToQuestionPicture)
{
    TestRenderHost host;
    TDropAndConnectQuestion question(7);
    ConnectQuestion connect;
    connect.Connectors = {{u"Link"_s, 0}};
    connect.Objects = {{u"Web"_s, 10, 10}, {u"Database"_s, 200, 10}};
    const ConnectStreams streams = WriteConnectQuestion(connect);
    question.SetQuestionData(streams.QuestionData);
    question.SetLayout(streams.Layout);
    QuestionRenderArgs args;
    args.ShowResponse = true;
    args.ResponseText = u"(Correct)"_s;
    // No response picture is given, so the response heading is followed by the question's picture
    // again, named Pic.
    EXPECT_EQ(joined(renderQuestion(question, RenderFlag::Question, host, args)),
              joined(QStringList{u"p0 s0:"_s, u"p8 {pic Pic}"_s, u"p0 s0:"_s, u"p0 s1:Candidate Response (Correct):"_s,
                                 u"p0 s0:"_s, u"p8 {pic Pic}"_s, u"p0 s0:"_s}));
}

TEST(OXARender, TreeKindsWithoutPainterLeaveThePicturesOut)
{
    TestRenderHost host;
    TTreeQuestion question(5);
    TreeQuestionStructure structure;
    structure.IsTreeForm = false;
    structure.Choices = {u"X"_s};
    question.SetQuestionData(WriteTreeQuestionStructure(structure));
    // With no painter on the host, tree pictures are left out and only their empty paragraphs and
    // the answer label remain.
    EXPECT_EQ(joined(renderQuestion(question, RenderFlag::Question | RenderFlag::Answer, host)),
              joined(QStringList{u"p0 s0:"_s, u"p0 s0:"_s, u"p0 s1:Answer: "_s, u"p0 s0:"_s}));
}

TEST(OXARender, UnreadableRichTextLeavesItsPartEmpty)
{
    TestRenderHost host;
    auto question = choiceQuestion(1, 1);
    ChoiceQuestionData data;
    data.QuestionText = QByteArray("not a rich-text document");
    data.ChoiceTexts = {rich(u"Only choice"_s)};
    data.Explanation = rich(u"Still here"_s);
    question->SetQuestionData(WriteChoiceQuestionData(data));
    // The unreadable question text leaves an empty paragraph after the heading, while the choice
    // and the explanation still print.
    EXPECT_EQ(joined(renderQuestion(*question, RenderFlag::Question | RenderFlag::Explanation, host)),
              joined(QStringList{u"p0 s1:QUESTION 1"_s, u"p0 s1:"_s, u"table Choice [A.|Only choice]"_s, u"p0 s1:"_s,
                                 u"p0 s1:Explanation/Reference:"_s, u"p0 s0:Still here"_s}));
}

TEST(OXARender, WholeFileTitlePropertiesDescriptionAndNumberedSections)
{
    auto file = ExamFileGenerator::makeDocument(0);
    // An exam number of only spaces prints no number line. The description and the numbered
    // section list follow the properties.
    file->Properties().ExamNumber = u"  "_s;
    file->Exams().Clear();
    file->Description() = rich(u"About this file"_s);
    TestRenderHost host(&file->Sections());
    QTextDocument document;
    RenderView view(document, host);
    RenderExamFile(view, *file, RenderFlag::FileProperties | RenderFlag::Description | RenderFlag::SectionList);
    EXPECT_EQ(
        joined(outline(document)),
        joined(QStringList{u"p11 s5:Caf\u00e9 exam"_s, u"p0 s0:"_s, u"p0 s0:"_s, u"p0 s6:Passing Score s0:: 700"_s,
                           u"p0 s6:Time Limit s0:: 90 min"_s, u"p0 s6:File Version s0:: 2.3"_s, u"p0 s0:"_s,
                           u"p0 s0:About this file"_s, u"p0 s0:"_s, u"p0 s1:Sections"_s, u"p0 {marker} s0:Planning"_s,
                           u"p0 {marker} s0:Building"_s, u"p0 s0:"_s}));
    auto *handler = document.findChild<RVObjectHandler *>();
    ASSERT_NE(handler, nullptr);
    // Counting outline lines from 0, the two section entries are blocks 10 and 11, and their
    // markers resolve to "1." and "2.".
    const QTextBlock planning = document.findBlockByNumber(10);
    const QTextBlock building = document.findBlockByNumber(11);
    EXPECT_EQ(handler->markerText(document, planning.position(), *blockListMarker(planning)), u"1."_s);
    EXPECT_EQ(handler->markerText(document, building.position(), *blockListMarker(building)), u"2."_s);
}

TEST(OXARender, WholeFileSelectionPicksExams)
{
    auto file = ExamFileGenerator::makeDocument(0);
    TestRenderHost host(&file->Sections());
    QTextDocument document;
    RenderView view(document, host);
    // One flag per exam: exam A is skipped and exam B is printed.
    const QList<bool> selection{false, true};
    RenderExamFile(view, *file, 0, &selection);
    const QString text = document.toPlainText();
    EXPECT_FALSE(text.contains(u"Exam A"_s));
    EXPECT_TRUE(text.contains(u"Exam B"_s));
}

namespace {

// Counts the progress calls of printing; makes no nodes.
class ProgressHost : public IDocumentHost
{
public:
    ExplorerNode *FileNode() override { return nullptr; }
    ExplorerNode *AddExplorerNode(ExplorerNode *, const QString &, const TExamNodeData &, int) override
    {
        return nullptr;
    }
    void RenameExplorerNode(ExplorerNode *, const QString &) override {}
    quint8 FileKind() const override { return 0; }
    void LoadProgress(qint64, qint64) override {}
    void StartSaveProgress(qint32 total) override
    {
        started = total;
        steps = 0;
    }
    void StepSaveProgress() override { ++steps; }
    qint32 GetQuestionCount() override { return 0; }
    void MarkModified() override {}
    void AddSectionRow(const QString &, const QString &, qint32, qint32, int) override {}
    void ClearSectionRows() override {}

    qint32 started = -1;
    int steps = 0;
};

// Paints every tree as a block of 10 pixels per row.
class BlockTreePainter : public WholeTreePicturePainter
{
public:
    QImage PaintTree(const QList<TreePictureNode> &nodes, const TreePictureOptions &options) override
    {
        QImage image(options.width, qMax(1, 10 * int(nodes.size())), QImage::Format_RGB32);
        image.fill(Qt::gray);
        return image;
    }
    QImage OrderButtonImage(int) override { return QImage(8, 4, QImage::Format_RGB32); }
};

} // namespace

TEST(OXARender, WholeFileReportsOneProgressStepPerQuestion)
{
    ProgressHost progress;
    TExamCollection exams(&progress);
    TSectionCollection sections;
    TExam *first = exams.Add(std::make_unique<TExam>());
    first->AddQuestion(choiceQuestion(1));
    first->AddQuestion(blankQuestion({u"x"_s}));
    exams.Add(std::make_unique<TExam>())->AddQuestion(choiceQuestion(3));
    const TFileProperties properties;
    const QByteArray description;
    TestRenderHost host(&sections);
    QTextDocument document;
    RenderView view(document, host);
    RenderExamFile(view, ExamFileParts{properties, description, sections, exams}, RenderFlag::All);
    // Two exams holding 2 + 1 questions: one start with total 3, then one step per question.
    EXPECT_EQ(progress.started, 3);
    EXPECT_EQ(progress.steps, 3);
}

// A tree picture taller than a page shows takes its whole size on the page, from a bitmap no
// larger than the page needs; one past the bitmap limits is left out, as it always was.
TEST(OXARender, TallTreePicturesTakeTheirSizeFromABitmapNoLargerThanThePageNeeds)
{
    BlockTreePainter painter;
    TestRenderHost host;
    host.setTreePainter(&painter);
    for (const int nodes : {400, 2000}) {
        SCOPED_TRACE(nodes);
        TTreeQuestion question(4);
        TreeQuestionStructure structure;
        for (int n = 0; n < nodes; ++n)
            structure.Nodes.append({u"Node"_s, 0, true, -1});
        structure.Choices = {u"Leaf"_s};
        question.SetQuestionData(WriteTreeQuestionStructure(structure));
        QTextDocument document;
        RenderView view(document, host);
        Render(view, question, RenderFlag::Question);
        QList<QTextImageFormat> pictures;
        // Collects every image fragment in the document, wherever the renderer placed it.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().isImageFormat())
                    pictures.append(it.fragment().charFormat().toImageFormat());
            }
        }
        if (nodes == 2000) {
            EXPECT_TRUE(pictures.isEmpty());
            continue;
        }
        ASSERT_EQ(pictures.size(), 1);
        // Worked for 400 nodes: the painter gives 4000 rows, and the page picture is 600 × 4087.
        // 2000 nodes (20087 rows) exceed the bitmap limits and print no picture.
        const QSize whole(600, 87 + 10 * nodes);
        EXPECT_EQ(QSizeF(pictures[0].width(), pictures[0].height()), QSizeF(whole));
        const QImage bitmap =
            document.resource(QTextDocument::ImageResource, QUrl(pictures[0].name())).value<QImage>();
        // The stored bitmap is the whole size scaled to fit a LargestPrintedPictureSide square
        // with its aspect kept, while the format above keeps the full size.
        EXPECT_EQ(bitmap.size(), whole.scaled(LargestPrintedPictureSide, LargestPrintedPictureSide, Qt::KeepAspectRatio));
    }
}

TEST(OXARender, TreeKindsDrawQuestionAndAnswerThroughTheHostsPainter)
{
    BlockTreePainter painter;
    TestRenderHost host;
    host.setTreePainter(&painter);
    TTreeQuestion question(4);
    TreeQuestionStructure structure;
    structure.Nodes = {{u"Root"_s, 0, true, -1}};
    structure.Choices = {u"Leaf"_s};
    question.SetQuestionData(WriteTreeQuestionStructure(structure));
    TreeQuestionAnswer answer;
    answer.Form = TreeAnswerForm::NodePerChoice;
    answer.NodeOfChoice = {0};
    question.SetAnswerData(WriteTreeQuestionAnswer(answer));
    // With a painter set, the question tree and the answer tree each print as a centred p8
    // picture.
    EXPECT_EQ(joined(renderQuestion(question, RenderFlag::Question | RenderFlag::Answer, host)),
              joined(QStringList{u"p0 s0:"_s, u"p8 {pic}"_s, u"p0 s0:"_s, u"p0 s1:Answer: "_s, u"p8 {pic}"_s,
                                 u"p0 s0:"_s}));
}
