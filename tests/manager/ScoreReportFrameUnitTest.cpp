/*
 * Tests the score report. BuildScoreReportDocument and TScoreReportFrame lay out named tables,
 * styled texts and a chart picture from ScoreReportData, and the helpers here read the document
 * back by table name, fragment format and empty paragraphs. Building for RTF adds empty paragraphs
 * and lets the chart be shrunk. Separate tests check that a build is a single edit, count its
 * contents changes and layout heights, and that printing and RTF saving write files through
 * SafeSave's rules. Tests that need pdftotext or LibreOffice skip themselves when the program
 * isn't on the path.
 */
#include <Exceptions.h>
#include <RichTextView.h>
#include <RtfWriter.h>
#include <SafeSave.h>
#include <ScoreReportFrameUnit.h>
#include <ScoreReportViewerUnit.h>
#include <TestFiles.h>

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace {

// Section i is named "Section i+1" with i+2 as its second text; the first section's third text is
// empty and the others read "50%", so an empty cell can be checked.
ScoreReportData reportData(qint32 score, int sections)
{
    ScoreReportData data;
    data.ExamTitle = u"Networking Essentials"_s;
    data.Candidate = u"Ann Smith"_s;
    data.DateText = u"March 5, 2004"_s;
    data.TimeText = u"12:05 PM"_s;
    data.ExamNumber = u"070-210"_s;
    data.ElapsedText = u"0 hr 5 min 10 sec"_s;
    data.PassingScore = 700;
    data.Score = score;
    for (int i = 0; i < sections; ++i)
        data.Sections.push_back({u"Section %1"_s.arg(i + 1), QString::number(i + 2), i == 0 ? u""_s : u"50%"_s});
    return data;
}

// Only tables directly in the root frame are listed, in document order; a table without the name
// property gives an empty string.
QStringList tableNames(const QTextDocument &document)
{
    QStringList names;
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame))
            names.append(table->format().property(ScoreReportTableName).toString());
    }
    return names;
}

// The text style of the first fragment whose text is exactly text, -1 when none.
QTextCharFormat formatOf(const QTextDocument &document, const QString &text)
{
    // Only a whole fragment matches, so a label in a format of its own, such as the bold
    // "CANDIDATE: ", is found apart from the value that follows it.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text() == text)
                return it.fragment().charFormat();
        }
    }
    return {};
}

int emptyBlocksBefore(const QTextDocument &document, const QString &tableName)
{
    int empty = 0;
    // The root frame's iterator steps over blocks and child frames but not into the frames'
    // contents, so table cells are never counted.
    for (QTextFrame::iterator it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (auto *table = qobject_cast<QTextTable *>(it.currentFrame())) {
            if (table->format().property(ScoreReportTableName).toString() == tableName)
                return empty;
            // Counting starts again after each table, so the result is the count of empty
            // paragraphs since the previous table; -1 when the named table is absent.
            empty = 0;
        } else if (it.currentBlock().isValid() && it.currentBlock().text().isEmpty()) {
            ++empty;
        }
    }
    return -1;
}

} // namespace

TEST(ScoreReport, DocumentHoldsTheTablesAndTexts)
{
    const TRVStyle styles = ScoreReportStyles();
    QTextDocument document;
    BuildScoreReportDocument(document, styles, reportData(760, 2), false);
    // Five tables in this order with two sections; SectionItem appears only when there are
    // sections.
    EXPECT_EQ(tableNames(document),
              (QStringList{u"Heading"_s, u"MainData"_s, u"Score Report"_s, u"ScoreTable"_s, u"SectionItem"_s}));
    const QString text = document.toPlainText();
    for (const QString &expected :
         {u"Examination Score Report"_s, u"Networking Essentials"_s, u"CANDIDATE: Ann Smith"_s,
          u"DATE: March 5, 2004"_s, u"TIME: 12:05 PM"_s, u"EXAM NUMBER: 070-210"_s,
          u"ELAPSED TIME: 0 hr 5 min 10 sec"_s, u"Required Score"_s, u"Your Score"_s, u"Passing Score: 700/1000"_s,
          u"Your score: 760/1000"_s, u"Grade: Pass"_s, u"Percent Correct"_s, u"Section 2"_s}) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    }
    // A pass is shown in green (0, 128, 0) and a fail in red.
    EXPECT_EQ(formatOf(document, u"Pass"_s).foreground().color(), QColor(0, 128, 0));
    EXPECT_EQ(formatOf(document, u"CANDIDATE: "_s).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatOf(document, u"Examination Score Report"_s).fontPointSize(), 16);
    // The chart picture keeps the chart's own 483 x 100 size.
    EXPECT_EQ(ChartPictureSize(document), QSizeF(483, 100));

    // The sections table is the last child frame.
    auto *sections = qobject_cast<QTextTable *>(document.rootFrame()->childFrames().last());
    ASSERT_NE(sections, nullptr);
    // Three rows for two sections: one more row than there are sections.
    EXPECT_EQ(sections->rows(), 3);
    EXPECT_EQ(sections->cellAt(1, 2).firstCursorPosition().block().text(), QString());
    auto *mainData = qobject_cast<QTextTable *>(document.rootFrame()->childFrames().at(1));
    // The first cell of MainData spans both of its columns.
    EXPECT_EQ(mainData->cellAt(0, 0).columnSpan(), 2);
}

TEST(ScoreReport, ChartLabelsAreCentredOnTheirBars)
{
    // The bars of the 483 x 100 chart are centred 20 and 49 pixels below its top.
    const TRVStyle styles = ScoreReportStyles();
    // Both the screen and the RTF builds must keep the labels level with the bars.
    for (const bool forRtf : {false, true}) {
        SCOPED_TRACE(forRtf ? "rtf" : "screen");
        QTextDocument document;
        BuildScoreReportDocument(document, styles, reportData(760, 1), forRtf);
        // A text width is set so that the document gets laid out.
        document.setTextWidth(700);
        QAbstractTextDocumentLayout *layout = document.documentLayout();
        // The middle of a label's line, in document coordinates.
        const auto labelCentre = [&document, layout](const QString &text) {
            const QTextBlock block = document.find(text).block();
            const QTextLine line = block.layout()->lineAt(0);
            return layout->blockBoundingRect(block).top() + line.y() + line.height() / 2;
        };
        double chartTop = -1;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (!it.fragment().charFormat().isImageFormat())
                    continue;
                // lineForTextPosition takes a position inside the block, so the block's start is
                // subtracted.
                const QTextLine line = block.layout()->lineForTextPosition(it.fragment().position() - block.position());
                // The picture sits on the line's baseline, so its top is the line's top plus its
                // ascent minus the picture's height of 100.
                chartTop = layout->blockBoundingRect(block).top() + line.y() + line.ascent() - 100;
            }
        }
        ASSERT_GE(chartTop, 0);
        // The labels may be off their bars by at most 2 pixels.
        EXPECT_NEAR(labelCentre(u"Required Score"_s), chartTop + 20, 2.0);
        EXPECT_NEAR(labelCentre(u"Your Score"_s), chartTop + 49, 2.0);
    }
}

TEST(ScoreReport, FailWithoutSectionsEndsAfterTheScoreTable)
{
    const TRVStyle styles = ScoreReportStyles();
    QTextDocument document;
    BuildScoreReportDocument(document, styles, reportData(0, 0), false);
    // With no sections the document ends with the score table, and no SectionItem table follows.
    EXPECT_EQ(tableNames(document).last(), u"ScoreTable"_s);
    EXPECT_TRUE(document.toPlainText().contains(u"Grade: Fail"_s));
    EXPECT_EQ(formatOf(document, u"Fail"_s).foreground().color(), QColor(255, 0, 0));
}

TEST(ScoreReport, RtfVariantAddsEmptyParagraphsAroundTheChartAndShrinksIt)
{
    TScoreReportFrame frame;
    frame.Data() = reportData(760, 1);
    frame.BuildReport(false);
    const QString screenText = frame.Document().toPlainText();
    const int beforeChart = emptyBlocksBefore(frame.Document(), u"Score Report"_s);
    const int beforeScores = emptyBlocksBefore(frame.Document(), u"ScoreTable"_s);
    ASSERT_GE(beforeChart, 0);

    frame.BuildReport(true);
    // The RTF build adds exactly two empty paragraphs before the chart and before the score table.
    EXPECT_EQ(emptyBlocksBefore(frame.Document(), u"Score Report"_s), beforeChart + 2);
    EXPECT_EQ(emptyBlocksBefore(frame.Document(), u"ScoreTable"_s), beforeScores + 2);
    QString rtfText = frame.Document().toPlainText();
    // Apart from paragraph breaks the RTF build holds the same text as the screen build.
    EXPECT_EQ(rtfText.remove(u'\n'), QString(screenText).remove(u'\n'));
    frame.ShrinkChartForRtf();
    // Shrinking takes the chart from 483 x 100 to 449 x 93.
    EXPECT_EQ(ChartPictureSize(frame.Document()), QSizeF(449, 93));

    const QByteArray rtf = WriteRtf(frame.Document());
    // At 15 twips a pixel the goals are 449 × 15 = 6735 and 93 × 15 = 1395.
    EXPECT_TRUE(rtf.contains("\\picwgoal6735\\pichgoal1395"));
    // The label ends its own group before the value starts a new one, so the label's bold doesn't
    // carry over.
    EXPECT_TRUE(rtf.contains("CANDIDATE: }{"));
    frame.ClearReport();
    // Clearing drops both the text and the chart picture.
    EXPECT_FALSE(frame.hasChartPicture());
    EXPECT_TRUE(frame.Document().toPlainText().isEmpty());
}

// The report is written as one edit, however many sections it lists (each edit lays the whole
// document out again), keeps nothing to undo, and is laid out whole once it is built, also when
// it is built anew over an earlier report.
TEST(ScoreReport, BuildsInOneEditLaidOutWhole)
{
    TScoreReportFrame frame;
    frame.resize(800, 600);
    frame.show();
    QTextDocument &document = frame.Document();
    const bool undoes = document.isUndoRedoEnabled();
    int changes = 0;
    // Each contentsChange signal counts as one edit.
    QObject::connect(&document, &QTextDocument::contentsChange, &frame, [&changes] { ++changes; });
    QList<int> changesBySections;
    QList<qreal> heights;
    // Two sections, then 300, then two again, so the last build runs over a longer earlier report.
    for (const int sections : {2, 300, 2}) {
        SCOPED_TRACE(sections);
        changes = 0;
        frame.Data() = reportData(760, sections);
        frame.BuildReport(false);
        changesBySections.append(changes);
        // Its page is the view's again (narrower once the report needs a scroll bar).
        EXPECT_GT(document.pageSize().width(), 0);
        // Undo is set back as it was before the build, and the build leaves nothing to undo.
        EXPECT_EQ(document.isUndoRedoEnabled(), undoes);
        EXPECT_FALSE(document.isUndoAvailable());
        heights.append(document.documentLayout()->documentSize().height());
        EXPECT_TRUE(document.toPlainText().contains(u"Section %1"_s.arg(sections)));
    }
    EXPECT_LE(changesBySections[0], 3);
    // The 300-section build takes as many edits as the 2-section one, so the edit count doesn't
    // grow with the sections.
    EXPECT_EQ(changesBySections[1], changesBySections[0]);
    // Laid out whole: the 300 rows take room, and the report built again takes back its own.
    EXPECT_GT(heights[1], heights[0] + 298 * 10);
    // Rebuilding the 2-section report gives back exactly its first height.
    EXPECT_EQ(heights[2], heights[0]);
}

TEST(ScoreReport, SectionCountResizesOnlyOnChange)
{
    TScoreReportFrame frame;
    frame.SetSectionCount(2);
    frame.Data().Sections[0].Name = u"kept"_s;
    // Setting the same count again keeps the existing entries and their names.
    frame.SetSectionCount(2);
    EXPECT_EQ(frame.Data().Sections[0].Name, u"kept"_s);
    // A count of 0 is accepted.
    frame.SetSectionCount(0);
    EXPECT_EQ(frame.SectionCount(), 0);
}

TEST(ScoreReport, PrintsToPdfWithItsTexts)
{
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    TScoreReportFrame frame;
    frame.Data() = reportData(640, 2);
    frame.BuildReport(false);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(u"report.pdf"_s));
    PrintScoreReport(frame.Document(), printer, frame.Data().ExamNumber);
    // The print job is named "Score Report " followed by the exam number.
    EXPECT_EQ(printer.docName(), u"Score Report 070-210"_s);

    QProcess process;
    // -layout keeps each line's words together, so phrases such as "Grade: Fail" can be matched;
    // "-" writes the text to standard output.
    process.start(pdftotext, {u"-layout"_s, dir.filePath(u"report.pdf"_s), u"-"_s});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    for (const QString &expected :
         {u"Examination Score Report"_s, u"CANDIDATE: Ann Smith"_s, u"EXAM NUMBER: 070-210"_s,
          u"Passing Score: 700/1000"_s, u"Your score: 640/1000"_s, u"Grade: Fail"_s, u"Section 1"_s,
          u"Required Score"_s}) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    }
}

TEST(ScoreReport, PrintedReportStaysInsideThePrintableArea)
{
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    TScoreReportFrame frame;
    frame.Data() = reportData(640, 2);
    frame.BuildReport(false);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(dir.filePath(u"report.pdf"_s));
    PrintScoreReport(frame.Document(), printer, frame.Data().ExamNumber);

    // Every word's box, in points, lies between the 20 mm side margins of the A4 page.
    QProcess process;
    process.start(pdftotext, {u"-bbox"_s, dir.filePath(u"report.pdf"_s), u"-"_s});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString boxes = QString::fromUtf8(process.readAllStandardOutput());
    // 20 mm is about 56.7 points and A4's width of 210 mm is about 595.3 points.
    const double margin = 20.0 / 25.4 * 72.0;
    const double pageWidth = 210.0 / 25.4 * 72.0;
    // Captures each word's left edge, its right edge and its text.
    const QRegularExpression word(uR"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)"[^>]*>([^<]*)</word>)re"_s);
    int words = 0;
    for (auto match = word.globalMatch(boxes); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        ++words;
        // Each word must lie between the margins, with 1 point of tolerance.
        EXPECT_GE(m.captured(1).toDouble(), margin - 1.0) << m.captured(3).toStdString();
        EXPECT_LE(m.captured(2).toDouble(), pageWidth - margin + 1.0) << m.captured(3).toStdString();
    }
    // More than 20 words shows that the text was really extracted, so the margin checks weren't
    // passed vacuously.
    EXPECT_GT(words, 20);
    EXPECT_TRUE(boxes.contains(u">Fail</word>"_s));
}

TEST(ScoreReport, SavedRtfOpensInAnotherProgram)
{
    const QString office = QStandardPaths::findExecutable(u"soffice"_s);
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir dir;
    TScoreReportFrame frame;
    frame.Data() = reportData(760, 2);
    // Built for RTF and shrunk, as the RTF test above does before writing.
    frame.BuildReport(true);
    frame.ShrinkChartForRtf();
    const QString rtfName = dir.filePath(u"report.rtf"_s);
    SaveReportRtf(frame.Document(), rtfName);

    // A profile of its own in the temporary folder: the converter never touches the real home.
    const QString profile = QUrl::fromLocalFile(dir.filePath(u"profile"_s)).toString();
    QProcess process;
    process.start(office, {u"-env:UserInstallation="_s + profile, u"--headless"_s, u"--convert-to"_s,
                           u"html"_s, u"--outdir"_s, dir.filePath(u"out"_s), rtfName});
    // LibreOffice gets up to two minutes, since a headless start can be slow.
    ASSERT_TRUE(process.waitForFinished(120000));
    QFile html(dir.filePath(u"out/report.html"_s));
    // On failure, LibreOffice's error output is shown.
    ASSERT_TRUE(html.open(QIODevice::ReadOnly)) << process.readAllStandardError().toStdString();
    // The page's text without its markup, blanks run together.
    const QString text = QString::fromUtf8(html.readAll())
                             .remove(QRegularExpression(u"<[^>]*>"_s))
                             .replace(QRegularExpression(u"\\s+"_s), u" "_s);
    for (const QString &expected :
         {u"Examination Score Report"_s, u"Networking Essentials"_s, u"CANDIDATE: Ann Smith"_s,
          u"EXAM NUMBER: 070-210"_s, u"Passing Score: 700/1000"_s, u"Your score: 760/1000"_s,
          u"Grade: Pass"_s, u"Section 2"_s, u"0 hr 5 min 10 sec"_s}) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    }
    // The chart comes through as a picture of its own that reads back.
    const QStringList pictures = QDir(dir.filePath(u"out"_s)).entryList({u"*.png"_s}, QDir::Files);
    // Exactly one PNG is written, the chart.
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_FALSE(QImage(dir.filePath(u"out/"_s + pictures.first())).isNull());
}

// The report printed to a file and saved as RTF is written as every output file is: a file
// another program holds is refused, a link is followed, and a failed write keeps what was there.
TEST(ScoreReport, ReportFilesAreWrittenSafely)
{
    QTemporaryDir dir;
    TScoreReportFrame frame;
    frame.Data() = reportData(640, 1);
    frame.BuildReport(false);
    const QString held = dir.filePath(u"held.pdf"_s);
    {
        QFile file(held);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("held");
    }
    // A shared lock held as if by another process makes the file count as in use.
    OtherProcessLock other(held, OtherProcessLock::Mode::Shared);
    ASSERT_TRUE(other.IsHeld());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(held);
    try {
        PrintScoreReport(frame.Document(), printer, frame.Data().ExamNumber);
        ADD_FAILURE() << "a held file was printed over";
    } catch (const EWriteError &error) {
        // The error message names the file and says that another program is using it.
        EXPECT_EQ(error.Message(), u"Cannot create file "_s + held + u". The file is in use by another program."_s);
    }
    other.Release();
    // Once the lock is released, the same printer writes a PDF over the file.
    PrintScoreReport(frame.Document(), printer, frame.Data().ExamNumber);
    QFile printed(held);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.readAll().startsWith("%PDF"));

    const QString real = dir.filePath(u"report.rtf"_s);
    const QString link = dir.filePath(u"link.rtf"_s);
    ASSERT_TRUE(QFile::link(real, link));
    SaveReportRtf(frame.Document(), link);
    // Saving through the link writes its target and leaves the link itself a link.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    QFile saved(real);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray rtf = saved.readAll();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    saved.close();

    // Writes fail with ENOSPC after 100 bytes, so the save stops partway through.
    SafeSave::SetFaults({.writeLimit = 100, .writeError = ENOSPC});
    EXPECT_THROW(SaveReportRtf(frame.Document(), link), EWriteError);
    SafeSave::SetFaults({});
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The failed save left the earlier RTF untouched.
    EXPECT_EQ(saved.readAll(), rtf);
}

TEST(ScoreReportViewer, HoldsOneFrameAndACloseButton)
{
    TScoreReportViewer viewer;
    EXPECT_EQ(viewer.windowTitle(), u"Score Report Viewer"_s);
    ASSERT_NE(viewer.ScoreReport(), nullptr);
    EXPECT_NE(viewer.findChild<RichTextView *>(u"rvScoreReport"_s), nullptr);
    auto *close = viewer.findChild<QPushButton *>(u"cmdClose"_s);
    ASSERT_NE(close, nullptr);
    // The close button is the dialog's default button.
    EXPECT_TRUE(close->isDefault());
}
