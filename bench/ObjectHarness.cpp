/*
 * Builds object-question files and measures them. objectQuestionFile assembles an ExamDocument of
 * one exam holding one connect or place question and writes it to bytes. runObjectHarness either
 * writes one such file, measures one file in this process through the caller's MeasureFile with a
 * FigureSteps recording each step, or writes three sizes per kind and reruns itself with
 * "--measure" for each. measureKind parses each child's last "figures ..." line back, then
 * tabulates the growth between sizes and the peak against 10 x file size + 100 MB.
 */
#include "ObjectHarness.h"

#include "MeasuringProcess.h"
#include "PictureHarness.h"

#include <BuiltInStyles.h>
#include <ExamDocument.h>
#include <OXAExams.h>
#include <OXAQuestions.h>
#include <QuestionLayouts.h>
#include <RVDocument.h>
#include <RVFCodec.h>
#include <RVPropertyList.h>
#include <TempHome.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <algorithm>
#include <array>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray plainText(const QString &text)
{
    // One text item at 0, 0, encoded as RVF; it serves the question, explanation and description
    // texts alike.
    RVDocument document;
    document.items.append(RVItem::makeText(0, 0, text, true));
    return writeRVFDocument(document);
}

QByteArray questionText(const QString &what)
{
    QuestionTextBlocks blocks;
    blocks.QuestionText = plainText(what);
    blocks.Explanation = plainText(u"Explanation"_s);
    return WriteQuestionTextBlocks(blocks);
}

std::unique_ptr<TQuestion> connectQuestion(int count)
{
    // The static_cast below relies on Create(7) answering a TDropAndConnectQuestion.
    std::unique_ptr<TQuestion> question = GetQuestionClass(7).Create(7);
    auto &connect = static_cast<TDropAndConnectQuestion &>(*question);
    connect.SetQuestionText(questionText(u"%1 objects and connections"_s.arg(count)));
    ConnectQuestion items;
    items.HasItems = items.HasConnections = items.HasLayout = true;
    // One connector per kind, named K0, K1 and so on.
    for (quint8 kind = 0; kind < ConnectorKindCount; ++kind)
        items.Connectors.append(Connector{u"K%1"_s.arg(kind), kind});
    items.Objects.reserve(count);
    items.Connections.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Objects fill rows of 20, 40 apart across and 30 apart down, wrapping after 50 rows, so
        // positions repeat from 1000 on: object 1025 sits at x = 5 * 40 = 200, y = (51 % 50) * 30
        // = 30.
        items.Objects.append(ConnectObject{u"O%1"_s.arg(i), (i % 20) * 40, (i / 20) % 50 * 30});
        // Each object is joined to the next and the last to object 0; with count 1 the object is
        // joined to itself. The connector kind cycles with i, and the last two values are the
        // object's position shifted by 20 and 40.
        items.Connections.append(Connection{i, (i + 1) % count, i % ConnectorKindCount, true, (i % 20) * 40 + 20,
                                            (i / 20) % 50 * 30 + 40});
    }
    // The writer answers three streams: question data and answer data go on the question, and the
    // layout goes on the connect question.
    const ConnectStreams streams = WriteConnectQuestion(items);
    question->SetQuestionData(streams.QuestionData);
    question->SetAnswerData(streams.AnswerData);
    connect.SetLayout(streams.Layout);
    return question;
}

QByteArray backgroundJpeg(int width, int height)
{
    // Each pixel's colour comes from its coordinates modulo 256, so the picture is the same for
    // the same size.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 80);
    return bytes;
}

std::unique_ptr<TQuestion> placeQuestion(int count)
{
    std::unique_ptr<TQuestion> question = GetQuestionClass(2).Create(2);
    auto &image = static_cast<TImageQuestion &>(*question);
    image.SetQuestionText(questionText(u"%1 objects and places"_s.arg(count)));
    image.SetPictureFormat(quint8(PictureFormat::Jpeg));
    image.SetPicture(backgroundJpeg(600, 400));
    PlaceObjectList objects;
    objects.Objects.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Rectangles sit 10 pixels apart in rows of 60, 40 rows deep, inside 600 x 400, so
        // positions repeat from 2400 on: i = 2405 gives x = 50, y = 0.
        const int x = (i % 60) * 10;
        const int y = (i / 60) % 40 * 10;
        // Even indices are source objects and odd ones are target places.
        const auto kind = i % 2 == 0 ? PlaceObjectKind::SourceObject : PlaceObjectKind::TargetPlace;
        objects.Objects.append(PlaceObject{quint8(kind), 0, PixelRect{x, y, x + 8, y + 8}});
    }
    PlaceAnswerLinks answer = ResetPlaceAnswerLinks(objects);
    // Each odd place links to the object just before it, and that object's link becomes -1. With
    // an odd count, the last source object keeps its reset link.
    for (int i = 1; i < count; i += 2) {
        answer.Links[i] = i - 1;
        answer.Links[i - 1] = -1;
    }
    question->SetQuestionData(WritePlaceObjectList(objects));
    question->SetAnswerData(WritePlaceAnswerLinks(answer));
    return question;
}

} // namespace

QByteArray objectQuestionFile(quint8 kind, int count)
{
    ExamDocument document;
    TFileProperties &properties = document.Properties();
    // Every property is a fixed value and no clock is read, which keeps the bytes the same for the
    // same kind and count.
    properties.ExamNumber = u"000-002"_s;
    properties.ExamTitle = u"Objects"_s;
    properties.CreatedDate = 45000;
    properties.ModifiedDate = 45000;
    document.Styles() = writeStylesRecord(makeBuiltInStyleTable());
    document.Description() = plainText(u"Objects"_s);
    TExam *exam = document.Exams().Add(GetExamClass(0).Create(0));
    // Any kind other than 7 builds a select-and-place question.
    exam->AddQuestion(kind == 7 ? connectQuestion(count) : placeQuestion(count));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    document.Write(buffer, ExamDocument::DateStamp::KeepAsRead);
    return buffer.data();
}

namespace {

void sendMouse(QWidget *widget, QEvent::Type type, QPoint local, Qt::MouseButtons buttons)
{
    // Press and release name the left button, and moves name none; buttons carries what is held
    // during the event.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

void dragWithMouse(QWidget *widget, QPoint from, QPoint to)
{
    sendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton);
    // A 3-pixel move comes first, then the jump to the end point; the release reports no buttons
    // held.
    sendMouse(widget, QEvent::MouseMove, from + QPoint(3, 3), Qt::LeftButton);
    sendMouse(widget, QEvent::MouseMove, to, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// The baseline is read at construction, so the first step counts from the object's creation.
FigureSteps::FigureSteps() : m_processorSeconds(processorSeconds())
{
    m_clock.start();
}

void FigureSteps::step(const char *what)
{
    // Pending events run first, so the work they queue is charged to this step.
    QApplication::processEvents();
    const double processor = processorSeconds();
    // Only the processor seconds are stored; the wall-clock time is printed and then discarded.
    m_seconds.append(processor - m_processorSeconds);
    std::printf("%-40s %8.3f s  cpu %8.3f s  peak %7.1f MB\n", what, m_clock.nsecsElapsed() / 1e9, m_seconds.last(),
                peakMegabytes());
    std::fflush(stdout);
    // Both the clock and the processor baseline move on, so each step measures only itself.
    m_clock.restart();
    m_processorSeconds = processor;
}

void FigureSteps::printFigures() const
{
    // measureInProcess parses this line back, so the "figures" word, the order and the trailing
    // peak must stay as they are.
    std::printf("figures");
    for (double seconds : m_seconds)
        std::printf(" %.4f", seconds);
    std::printf(" %.1f\n", peakMegabytes());
}

namespace {

// measureKind's table headings and its two ratios assume exactly these three counts, in rising
// order.
constexpr std::array<int, 3> objectCounts{3000, 30000, 100000};

// The figures line of a measuring run of this program: the seconds of each step, then the peak.
QList<double> measureInProcess(quint8 kind, const QString &path)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The kind and path follow "--measure", matching the argc == 4 branch of runObjectHarness.
    process.start(QCoreApplication::applicationFilePath(), {u"--measure"_s, QString::number(kind), path});
    process.waitForFinished(-1);
    const QStringList lines = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed().split(u'\n');
    QList<double> figures;
    // A run counts only if it ends normally with code 0 and its last line starts with "figures ".
    // Otherwise its whole output goes to stderr and the empty list is answered.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0
        || !lines.last().startsWith(u"figures "_s)) {
        std::fprintf(stderr, "the run of %s failed:\n%s\n", qPrintable(path), qPrintable(lines.join(u'\n')));
        return figures;
    }
    // mid(1) drops the word "figures"; a field that does not parse becomes 0.
    for (const QString &field : lines.last().split(u' ').mid(1))
        figures.append(field.toDouble());
    return figures;
}

void measureKind(quint8 kind, const QStringList &stepNames, const QString &folder)
{
    std::printf("\n%s\n", kind == 7 ? "Drop and connect" : "Select and place");
    QList<QList<double>> runs;
    QList<double> sizes;
    for (int count : objectCounts) {
        // For kind 7 and 3000 objects the path is FOLDER/objects-7-3000.oxa.
        const QString path = u"%1/objects-%2-%3.oxa"_s.arg(folder).arg(kind).arg(count);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(objectQuestionFile(kind, count)) < 0)
            return;
        sizes.append(double(file.size()) / (1024.0 * 1024.0));
        file.close();
        runs.append(measureInProcess(kind, path));
        // Each run must give one figure per step plus the peak. Any other count, including the
        // empty list of a failed run, stops the kind before its table is printed.
        if (runs.last().size() != stepNames.size() + 1)
            return;
    }
    std::printf("%-40s %10s %10s %10s %8s %8s\n", "step (processor seconds)", "3,000", "30,000", "100,000", "x 30k", "x 100k");
    for (qsizetype step = 0; step < stepNames.size(); ++step) {
        const double a = runs[0][step];
        const double b = runs[1][step];
        const double c = runs[2][step];
        // Growth is the later time over the earlier: 0.2 s then 2.0 s prints 10.0. A zero earlier
        // time prints 0.
        std::printf("%-40s %10.3f %10.3f %10.3f %8.1f %8.1f\n", qPrintable(stepNames[step]), a, b, c,
                    a > 0 ? b / a : 0.0, b > 0 ? c / b : 0.0);
    }
    for (qsizetype run = 0; run < runs.size(); ++run) {
        const double peak = runs[run].last();
        // A 5 MB file gives a bound of 10 * 5 + 100 = 150 MB.
        const double bound = 10 * sizes[run] + 100;
        std::printf("%d objects: file %.2f MB, peak %.1f MB, bound %.1f MB, withinMemory %d\n", objectCounts[run],
                    sizes[run], peak, bound, peak <= bound ? 1 : 0);
    }
}

} // namespace

int runObjectHarness(int argc, char **argv, const QStringList &connectSteps, const QStringList &placeSteps,
                     const MeasureFile &measure)
{
    // Declared before the application, so the home is destroyed after it.
    const TempHome home;
    prepareHarness();
    QApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--measure") == 0) {
        HarnessMessages messages;
        ScopedMessageService scope(messages);
        FigureSteps steps;
        // argv[2] is the kind and argv[3] the path; a kind that is not a number becomes 0.
        const int result = measure(QFile::decodeName(argv[3]), quint8(QByteArray(argv[2]).toInt()), steps, messages);
        // The figures line is printed only on success, so a failing measure leaves the parent
        // seeing a failed run.
        if (result == 0)
            steps.printFigures();
        return result;
    }
    if (argc == 5 && qstrcmp(argv[1], "--write") == 0) {
        QFile file(QFile::decodeName(argv[4]));
        // COUNT is clamped to 1..1,000,000, so a non-number (0) becomes 1.
        const int count = std::clamp(QByteArray(argv[3]).toInt(), 1, 1'000'000);
        const bool isWritten = file.open(QIODevice::WriteOnly)
                               && file.write(objectQuestionFile(quint8(QByteArray(argv[2]).toInt()), count)) > 0;
        return isWritten ? 0 : 1;
    }
    if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--measure KIND FILE | --write KIND COUNT FILE]\n", argv[0]);
        return 2;
    }
    // The folder and every file written into it are removed when the harness returns.
    QTemporaryDir folder;
    measureKind(7, connectSteps, folder.path());
    measureKind(2, placeSteps, folder.path());
    return 0;
}
