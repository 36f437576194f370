/*
 * Tests the designer's printing: the status, copy count and zoom rules, the print dialog over a
 * fake printer list, printing to PDF through the open exam file, the main window's preview mode,
 * and page layout of a plain document. Printed files are checked through the text pdftotext
 * extracts in layout mode, where each page ends with a form feed. The PrintToFileTest fixture
 * answers every dialog through the recording message service: it counts and accepts the print form
 * after letting chooseForm change it, and answers the save dialog with target, cancelling it when
 * target is empty. Tests reading PDFs need pdftotext on the path.
 */
#include "DesignerFixture.h"
#include "SmallExamFiles.h"

#include <ApplicationTitle.h>
#include <AuthoringFrame.h>
#include <FindDialogs.h>
#include <MainFormUnit.h>
#include <OXAComponents.h>
#include <PagePreview.h>
#include <PrintFormUnit.h>
#include <PrintPages.h>
#include <QuestionTableEditor.h>
#include <SafeSave.h>
#include <SaveDialogPath.h>
#include <SettingsPipe.h>
#include <SettingsRefusal.h>
#include <Screenshots.h>
#include <TypedInput.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QProcess>
#include <QTest>
#include <QTextTable>

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace {

// Printer provider with a fixed list: tests fill names and defaultName directly, and Details
// reports "Laser" as printing and every other name as stopped, which the dialog shows as status
// texts.
class FakePrinters : public IPrinterProvider
{
public:
    QStringList PrinterNames() const override { return names; }
    QString DefaultPrinterName() const override { return defaultName; }
    PrinterDetails Details(const QString &name) const override
    {
        PrinterDetails details;
        details.Name = name;
        details.Type = name + u" driver"_s;
        details.Where = u"Room 2"_s;
        // Only the exact name "Laser" prints; "Inkjet" is stopped, which the dialog test reads
        // back as "Unknown Status 1", the stopped-queue text of the status rules.
        details.Status = name == u"Laser"_s ? PrinterState::Printing : PrinterState::Stopped;
        return details;
    }

    QStringList names;
    QString defaultName;
};

// With "-" as the output name pdftotext writes to standard output; a run past sixty seconds fails
// the test but still returns whatever was read, so later checks fail rather than hang.
QString pdfText(const QString &path)
{
    QProcess process;
    process.start(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
    EXPECT_TRUE(process.waitForFinished(60000));
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// The status is a set of bits: zero and a few single known bits have texts, and anything else
// falls back to "Unknown Status" with its decimal value, so 0x402 (1026), two known bits together,
// gets no text of its own.
TEST(PrintRules, PrinterStatusTexts)
{
    const std::pair<quint32, const char16_t *> cases[] = {
        {0, u"Ready"},
        {0x2, u"Printer Error"},
        {0x400, u"Printing"},
        {0x400000, u"Printer Door Open"},
        {0x1, u"Unknown Status 1"},      // a stopped queue
        {0x80, u"Unknown Status 128"},
        {0x402, u"Unknown Status 1026"},  // bits together have no text
    };
    for (const auto &[status, text] : cases)
        EXPECT_EQ(PrinterStatusText(status), QString::fromUtf16(text)) << status;
}

// Any text that is not a positive number gives one copy, and counts above 32767 are held at 32767;
// collating is offered only from two copies on.
TEST(PrintRules, CopyCountAndZoomInput)
{
    const std::pair<const char16_t *, int> copies[] = {{u"1", 1}, {u"2", 2}, {u"0", 1}, {u"", 1},
                                                       {u"abc", 1}, {u"99999", 32767}, {u"32767", 32767}};
    for (const auto &[text, count] : copies)
        EXPECT_EQ(CopyCount::FromText(QString::fromUtf16(text)), count) << QString::fromUtf16(text).toStdString();
    EXPECT_FALSE(CopyCount::IsCollateEnabled(1));
    EXPECT_TRUE(CopyCount::IsCollateEnabled(2));

    using Kind = ZoomInput::Result::Kind;
    const struct
    {
        const char16_t *text;
        Kind outcome;
        int percent;
    } zooms[] = {{u"250", Kind::Accepted, 250},   {u"250%", Kind::Accepted, 250}, {u"%25%0", Kind::Accepted, 250},
                 {u"10", Kind::Accepted, 10},     {u"500", Kind::Accepted, 500},  {u"5", Kind::OutOfRange, 0},
                 {u"501", Kind::OutOfRange, 0},   {u"abc", Kind::NotANumber, 0},  {u"", Kind::NotANumber, 0},
                 {u"2.5", Kind::NotANumber, 0}};
    for (const auto &zoom : zooms) {
        SCOPED_TRACE(QString::fromUtf16(zoom.text).toStdString());
        const ZoomInput::Result result = ZoomInput::Parse(QString::fromUtf16(zoom.text));
        EXPECT_EQ(result.Outcome, zoom.outcome);
        EXPECT_EQ(result.Percent, zoom.percent);
    }
    EXPECT_EQ(ZoomInput::RangeWarning(), u"Please enter an integer value from 10 to 500."_s);
}

// The default printer is preselected and the status label follows the chosen printer; both exams
// start selected and collating stays off until the copy count passes one.
TEST(PrintForm, ShowsPrintersCopiesAndLocksPrintToFileWithoutPrinters)
{
    FakePrinters printers;
    printers.names = {u"Inkjet"_s, u"Laser"_s};
    printers.defaultName = u"Laser"_s;
    {
        TPrintForm dialog(printers, nullptr);
        dialog.FillExamList(2);
        EXPECT_EQ(dialog.PrinterList()->currentText(), u"Laser"_s);
        EXPECT_EQ(dialog.StatusLabel()->text(), u"Printing"_s);
        dialog.PrinterList()->setCurrentIndex(0);
        EXPECT_EQ(dialog.StatusLabel()->text(), u"Unknown Status 1"_s);
        EXPECT_EQ(dialog.ExamList()->item(1)->text(), u"Exam B"_s);
        EXPECT_EQ(dialog.GetExamSelection(), (QList<bool>{true, true}));
        // The content set of a fresh dialog starts at 1023.
        EXPECT_EQ(dialog.GetPrintContentSet(), 1023);
        EXPECT_FALSE(dialog.CollateBox()->isEnabled());
        dialog.CopyCountEdit()->setText(u"3"_s);
        EXPECT_TRUE(dialog.CollateBox()->isEnabled());
        EXPECT_EQ(dialog.GetCopyCount(), 3);
        dialog.CopyCountEdit()->setText(u"1"_s);
        EXPECT_FALSE(dialog.CollateBox()->isEnabled());
        dialog.SetPrintToFile(true);
        EXPECT_TRUE(dialog.GetPrintToFile());
        EXPECT_TRUE(dialog.PrintToFileBox()->isEnabled());
    }
    // The first dialog was destroyed at the end of its block, so this one is built from an empty
    // printer list.
    printers.names.clear();
    TPrintForm dialog(printers, nullptr);
    // With no printers print-to-file is forced on and its box locked, so asking to turn it off
    // changes nothing and no printer name is given.
    EXPECT_TRUE(dialog.GetPrintToFile());
    EXPECT_FALSE(dialog.PrintToFileBox()->isEnabled());
    dialog.SetPrintToFile(false);
    EXPECT_TRUE(dialog.GetPrintToFile());
    EXPECT_TRUE(dialog.PrinterName().isEmpty());
}

// The copies box takes four digits typed, and only digits however they come; a number its
// arrows step to past 9999 is shown, and printed, whole, not as its first four digits.
TEST(PrintForm, CopiesPastFourDigitsAreShownWholeAndTypingStaysAtFour)
{
    FakePrinters printers;
    printers.names = {u"Laser"_s};
    TPrintForm dialog(printers, nullptr);
    dialog.show();
    auto *box = dialog.findChild<QSpinBox *>(u"udCopyCount"_s);
    ASSERT_NE(box, nullptr);
    QLineEdit *edit = dialog.CopyCountEdit();
    box->setFocus();
    // Each way text can come in, by key, commit, paste and drop, is tried with a letter, a digit
    // from outside ASCII and a newline; none of them may change the "12" already there.
    for (const TextWayIn &way : {byKey, byCommit, byPaste, byDrop}) {
        SCOPED_TRACE(way.name);
        for (const QString &given : {u"x"_s, u"\u0663"_s, u"\n"_s}) {
            edit->setText(u"12"_s);
            edit->end(false);
            way.give(edit, given);
            EXPECT_EQ(edit->text(), u"12"_s) << given.toStdString();
        }
    }
    // One step up from 9999 must show all five digits of 10000; stepping 22767 from there lands on
    // the box's top of 32767.
    box->setValue(9999);
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(edit->text(), u"10000"_s);
    EXPECT_EQ(dialog.GetCopyCount(), 10000);
    box->stepBy(22767);
    EXPECT_EQ(dialog.GetCopyCount(), 32767);
    box->setValue(9999);
    // Back at 9999 and one step down, typing over the whole text keeps only the first four digits
    // typed.
    QTest::keyClick(box, Qt::Key_Down);
    edit->selectAll();
    typeText(edit, u"12345"_s);
    EXPECT_EQ(edit->text(), u"1234"_s);
    EXPECT_EQ(dialog.GetCopyCount(), 1234);
}

class PrintToFileTest : public ::testing::Test
{
protected:
    // The window is shown and exposed first, since the authoring frames and dialogs work on a
    // visible window; the fake printers start with no names, so print-to-file is forced for every
    // test of the fixture.
    PrintToFileTest()
    {
        fixture.host.window.resize(900, 650);
        fixture.host.window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&fixture.host.window));
        fixture.file().SetPrinterProvider(&printers);
        fixture.messages.setDialogHandler([this](QDialog &dialog) -> int {
            if (auto *form = dynamic_cast<TPrintForm *>(&dialog)) {
                ++printDialogs;
                if (chooseForm)
                    chooseForm(*form);
                return QDialog::Accepted;
            }
            // Only the save dialog of print-to-file may appear here; its name and title are
            // checked each time it is answered.
            if (auto *files = dynamic_cast<QFileDialog *>(&dialog)) {
                EXPECT_EQ(files->objectName(), u"PrintToFileSave"_s);
                EXPECT_EQ(files->windowTitle(), u"Print to File"_s);
                // An empty target cancels the save dialog, which the cancelling test relies on.
                if (target.isEmpty())
                    return QDialog::Rejected;
                files->selectFile(target);
                return QDialog::Accepted;
            }
            return QDialog::Rejected;
        });
    }

    // The fixture is built with false, as the preview tests of the designer build theirs.
    DesignerFixture fixture{false};
    FakePrinters printers;
    QString target;
    int printDialogs = 0;
    std::function<void(TPrintForm &)> chooseForm;
};

// The file is written with two extra values, the second a string of spaces; an edit typed into a
// question's table, not yet left, must still reach the printout.
TEST_F(PrintToFileTest, PdfHoldsTheChosenPartsTheFooterOnEveryPageAndAJustTypedEdit)
{
    const QString source = fixture.temporaryPath(u"print.oxa"_s);
    SmallExamFiles::writeStandard(source, {QString(), u"  "_s});
    fixture.file().OpenFile(source);
    ASSERT_TRUE(fixture.file().IsOpen());
    // An edit typed into the second question, still in its frame.
    fixture.file().SelectNode(fixture.node({u"Exam A"_s, u"Question 2"_s}));
    auto *frame = dynamic_cast<QuestionAuthoringFrame *>(fixture.frames().ActiveFrame());
    ASSERT_NE(frame, nullptr);
    // The caret goes to row 1, column 0 of the first table, so "Zebra " lands in front of the
    // cell's text and reads "Zebra The cat sat" in the PDF.
    frame->Editor()->PutCaretInCell(frame->Editor()->Table(0), 1, 0);
    QTest::keyClicks(frame->Editor(), u"Zebra "_s);

    target = fixture.temporaryPath(u"printed.pdf"_s);
    // Unchecking the second item of the exam list leaves Exam B out of the printout.
    chooseForm = [](TPrintForm &form) { form.ExamList()->item(1)->setCheckState(Qt::Unchecked); };
    fixture.file().Print();
    ASSERT_TRUE(QFile::exists(target)) << fixture.messages.texts().join(u'\n').toStdString();
    EXPECT_TRUE(fixture.messages.texts().isEmpty());
    const QString text = pdfText(target);
    EXPECT_TRUE(text.contains(u"Find Test"_s));
    EXPECT_TRUE(text.contains(u"Passing Score: 700"_s));
    EXPECT_TRUE(text.contains(u"Time Limit: 120 min"_s));
    // The file properties print the passing score and time limit but neither the number nor the
    // file version.
    EXPECT_FALSE(text.contains(u"Number"_s));
    EXPECT_FALSE(text.contains(u"File Version"_s));
    EXPECT_TRUE(text.contains(u"The description has a cat."_s));
    EXPECT_TRUE(text.contains(u"1. Animals"_s) || text.contains(u"1.Animals"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"2. Plants"_s) || text.contains(u"2.Plants"_s));
    EXPECT_TRUE(text.contains(u"Exam A"_s));
    EXPECT_FALSE(text.contains(u"Exam B"_s));
    EXPECT_TRUE(text.contains(u"Zebra The cat sat"_s));
    EXPECT_FALSE(text.contains(u"Cat and CAT"_s));
    // One footer per page; pages end with a form feed.
    const int pages = int(text.count(u'\f'));
    EXPECT_GE(pages, 2);  // the exam starts on a page of its own
    EXPECT_EQ(int(text.count(u"Printed with Orvanta Suite"_s)), pages);
    // The progress shown while printing is back at zero once the print is done.
    EXPECT_EQ(fixture.host.progress.last(), 0);
    EXPECT_TRUE(fixture.file().PrintToFile());
}

// The print form is accepted but the save dialog is cancelled, since target is empty: the form
// shows once, no PDF appears and no message is raised.
TEST_F(PrintToFileTest, CancellingTheFileDialogOrThePrintDialogWritesNothing)
{
    const QString source = fixture.temporaryPath(u"print.oxa"_s);
    SmallExamFiles::writeStandard(source);
    fixture.file().OpenFile(source);
    target.clear();
    fixture.file().Print();
    EXPECT_EQ(printDialogs, 1);
    EXPECT_TRUE(QDir(fixture.home.path()).entryList({u"*.pdf"_s}).isEmpty());
    EXPECT_TRUE(fixture.messages.texts().isEmpty());
    EXPECT_EQ(fixture.host.progress.last(), 0);
}

TEST_F(PrintToFileTest, CaseStudyFilePrintsTestletsAndSectionsAreLeftOutWhenUnchecked)
{
    const QString source = fixture.temporaryPath(u"case.oxa"_s);
    SmallExamFiles::writeCaseStudy(source);
    fixture.file().OpenFile(source);
    target = fixture.temporaryPath(u"case.pdf"_s);
    chooseForm = [](TPrintForm &form) {
        // Unchecking the first content box drops the file properties, so the title prints without
        // the passing score.
        form.ContentBox(0)->setChecked(false);  // no file properties
    };
    fixture.file().Print();
    const QString text = pdfText(target);
    EXPECT_TRUE(text.contains(u"Find Test"_s));
    EXPECT_FALSE(text.contains(u"Passing Score"_s));
    EXPECT_TRUE(text.contains(u"The tab has a cat"_s));
    EXPECT_TRUE(text.contains(u"The cat is last"_s));
    EXPECT_EQ(int(text.count(u"Printed with Orvanta Suite"_s)), int(text.count(u'\f')));
}

// Nor is a printout written onto a settings file of the suite, under any name.
TEST_F(PrintToFileTest, PrintToFileRefusesTheSettingsFiles)
{
    const QString source = fixture.temporaryPath(u"print.oxa"_s);
    SmallExamFiles::writeStandard(source);
    fixture.file().OpenFile(source);
    ASSERT_TRUE(fixture.file().IsOpen());
    const std::vector<SettingsTarget> targets = makeSettingsTargets(fixture.home.path());
    // The settings files' bytes are taken before any attempt and must be the same after every
    // target has been tried.
    const QMap<QString, QByteArray> before = settingsContents();
    for (const SettingsTarget &entry : targets) {
        SCOPED_TRACE(entry.label);
        fixture.messages.clear();
        target = entry.path;
        // The answers for each target's questions are queued, and the messages the refusal must
        // show are returned to compare with.
        const QStringList expected = answerSettingsOutput(fixture.messages, entry);
        fixture.file().Print();
        EXPECT_EQ(fixture.messages.texts(), expected);
    }
    EXPECT_EQ(settingsContents(), before);
}

// Printing to a file is written as a save is: the open exam file is refused, and a failed
// write leaves the earlier PDF as it was; the message says why in both cases.
TEST_F(PrintToFileTest, PrintToFileNeverDestroysAFile)
{
    const QString source = fixture.temporaryPath(u"print.oxa"_s);
    SmallExamFiles::writeStandard(source);
    fixture.file().OpenFile(source);
    ASSERT_TRUE(fixture.file().IsOpen());
    const QByteArray exam = readAll(source);

    // Each time the user says the file may be replaced.
    target = source;
    fixture.messages.queueAnswer(IDYES);
    fixture.file().Print();
    EXPECT_EQ(fixture.messages.texts(),
              (QStringList{ReplaceQuestion(source),
                           u"Cannot create file "_s + source + u". It is the exam file that is open."_s}));
    EXPECT_EQ(readAll(source), exam);
    EXPECT_EQ(fixture.host.progress.last(), 0);

    target = fixture.temporaryPath(u"earlier.pdf"_s);
    writeAll(target, "an earlier printout");
    fixture.messages.clear();
    // Writes fail with ENOSPC after 2000 bytes, so the PDF cannot be completed; the earlier file
    // must keep its text and no side file named after it, hidden ones included, may be left
    // behind.
    SafeSave::SetFaults({.writeLimit = 2000, .writeError = ENOSPC});
    fixture.messages.queueAnswer(IDYES);
    fixture.file().Print();
    // Faults are cleared right after the print so the next print writes normally.
    SafeSave::SetFaults({});
    EXPECT_EQ(fixture.messages.texts(),
              (QStringList{ReplaceQuestion(target),
                           u"Cannot write file "_s + target
                               + u". There is not enough space on the disk. The file on the disk was not changed."_s}));
    EXPECT_EQ(readAll(target), QByteArray("an earlier printout"));
    EXPECT_EQ(QDir(fixture.home.path()).entryList({u"earlier.pdf.*"_s}, QDir::Files | QDir::Hidden), QStringList());

    // With room on the disk the same file takes the printout.
    fixture.messages.clear();
    fixture.messages.queueAnswer(IDYES);
    fixture.file().Print();
    EXPECT_EQ(fixture.messages.texts(), QStringList{ReplaceQuestion(target)});
    EXPECT_TRUE(pdfText(target).contains(u"Find Test"_s));
    EXPECT_EQ(readAll(source), exam);
}

// Tests on the whole main window, with a temporary home and every message recorded rather than
// shown.
class PreviewTest : public ::testing::Test
{
protected:
    PreviewTest() { SetApplicationTitle(u"Orvanta Designer"_s); }

    TempHome home;
    RecordingMessageService messages;
    ScopedMessageService scope{messages};
};

TEST_F(PreviewTest, PreviewTakesTheWorkAreaPagesAndZoomAndCloseLeavesIt)
{
    const QString source = QDir(home.path()).filePath(u"preview.oxa"_s);
    SmallExamFiles::writeStandard(source);
    TAppMainForm window({source});
    window.resize(1000, 700);
    window.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.ExamFile().IsOpen());
    ASSERT_TRUE(window.action(u"acFilePrintPreview"_s));

    window.action(u"acFilePrintPreview"_s)->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(window.PreviewMode(), 1);
    PagePreview *preview = window.PrintPreviewControl();
    EXPECT_TRUE(preview->isVisible());
    // Entering the preview hides the work panel; the page text carries two leading spaces.
    EXPECT_FALSE(window.WorkPanel()->isVisible());
    const int pages = preview->PageCount();
    EXPECT_GE(pages, 3);  // title page, then each exam from a new page
    EXPECT_EQ(window.PreviewPageText(), u"  Page 1 of %1"_s.arg(pages));
    window.refreshActions();
    EXPECT_FALSE(window.action(u"acPreviewFirstPage"_s)->isEnabled());
    EXPECT_TRUE(window.action(u"acFilePrint"_s)->isEnabled());
    // While previewing, printing stays available but find is not.
    EXPECT_FALSE(window.action(u"acEditFind"_s)->isEnabled());
    window.action(u"acPreviewLastPage"_s)->trigger();
    EXPECT_EQ(window.PreviewPageText(), u"  Page %1 of %1"_s.arg(pages));
    EXPECT_FALSE(window.action(u"acPreviewNextPage"_s)->isEnabled());
    window.action(u"acPreviewPreviousPage"_s)->trigger();
    // After the last page and one step back the preview is on the page before the last, which
    // CurrentPage gives as pages - 1, so it counts from one.
    EXPECT_EQ(preview->CurrentPage(), pages - 1);

    auto *zoom = window.findChild<QComboBox *>(u"tbpZoomPercent"_s);
    EXPECT_EQ(zoom->currentText(), u"100%"_s);
    window.tbpZoomPercentText(u"250"_s);
    EXPECT_EQ(zoom->currentText(), u"250%"_s);
    // An out-of-range zoom shows the range warning and keeps the earlier 250%; text that is no
    // number is refused without a message, so the count stays at one.
    window.tbpZoomPercentText(u"5"_s);
    EXPECT_EQ(messages.texts(), QStringList{u"Please enter an integer value from 10 to 500."_s});
    EXPECT_EQ(zoom->currentText(), u"250%"_s);
    window.tbpZoomPercentText(u"abc"_s);
    EXPECT_EQ(messages.texts().size(), 1);
    // The seventh item of the zoom list is the one set to 25%.
    window.tbpZoomPercentSelect(6);  // "25%"
    EXPECT_EQ(zoom->currentText(), u"25%"_s);

    // Closing the window only leaves the preview.
    window.close();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.PreviewMode(), 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.WorkPanel()->isVisible());
    EXPECT_FALSE(preview->isVisible());
    // No is queued for the question the final close may ask, so the test never blocks on a dialog.
    messages.queueAnswer(IDNO);
    window.close();
}

TEST_F(PreviewTest, LeavingThePreviewGivesThePanelsBackTheirSizes)
{
    const QString source = QDir(home.path()).filePath(u"panels.oxa"_s);
    SmallExamFiles::writeStandard(source);
    TAppMainForm window({source});
    window.resize(1270, 880);
    window.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.ExamFile().IsOpen());
    auto *explorer = window.findChild<QDockWidget *>(u"ExamExplorer"_s);
    auto *properties = window.findChild<QDockWidget *>(u"Properties"_s);
    ASSERT_TRUE(explorer && properties);
    const QRect explorerBefore = explorer->geometry();
    const QRect propertiesBefore = properties->geometry();
    // The docks and work panel are measured before the preview so their exact sizes can be
    // compared after leaving it.
    const QRect workBefore = window.WorkPanel()->geometry();

    window.SetPreviewMode(1);
    QCoreApplication::processEvents();
    window.SetPreviewMode(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(explorer->geometry(), explorerBefore);
    EXPECT_EQ(properties->geometry(), propertiesBefore);
    EXPECT_EQ(window.WorkPanel()->geometry(), workBefore);
    messages.queueAnswer(IDNO);
    window.close();
}

// Both sample files are printed with no printers, so the PDF goes through print-to-file; the
// preview of each must show as many pages as the PDF has, and screenshots of the print, find,
// replace and preview views are saved on the way.
TEST_F(PreviewTest, SamplesPrintToPdfWithThePagesThePreviewShows)
{
    FakePrinters noPrinters;
    QString target;
    messages.setDialogHandler([&target](QDialog &dialog) -> int {
        if (dynamic_cast<TPrintForm *>(&dialog)) {
            saveScreenshot(u"designer-print-dialog"_s, [&dialog] {
                dialog.adjustSize();
                return dialog.grab();
            });
            return QDialog::Accepted;
        }
        if (auto *files = dynamic_cast<QFileDialog *>(&dialog)) {
            files->selectFile(target);
            return QDialog::Accepted;
        }
        return QDialog::Rejected;
    });
    TAppMainForm window({});
    window.resize(1000, 700);
    window.show();
    QCoreApplication::processEvents();
    window.ExamFile().SetPrinterProvider(&noPrinters);
    for (const QString &name : {u"Sample"_s, u"CaseStudy"_s}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = QDir(home.path()).filePath(name + u".oxa"_s);
        // An earlier copy is removed because QFile::copy does not overwrite; the copy is then made
        // writable by its owner.
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(QStringLiteral(OXA_SAMPLES_DIR "/") + name + u".oxa"_s, path));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        // No answers the question opening a new file may ask about the one already open.
        messages.queueAnswer(IDNO);
        window.ExamFile().OpenFileWithPrompt(path);
        ASSERT_TRUE(window.ExamFile().IsOpen());

        target = QDir(home.path()).filePath(name + u".pdf"_s);
        window.ExamFile().Print();
        ASSERT_TRUE(QFile::exists(target)) << messages.texts().join(u'\n').toStdString();
        const QString text = pdfText(target);
        const int pages = int(text.count(u'\f'));
        EXPECT_GE(pages, 2);
        EXPECT_EQ(int(text.count(u"Printed with Orvanta Suite"_s)), pages);

        // Find and Replace dialogs are opened only for their screenshots and closed by rejecting
        // them.
        window.ExamFile().FindState().FindDialog().FindWhat = u"the"_s;
        window.ExamFile().Find();
        saveScreenshot(u"designer-find-"_s + name, [&window] { return window.ExamFile().FindDialog()->grab(); });
        window.ExamFile().FindDialog()->reject();
        window.ExamFile().Replace();
        saveScreenshot(u"designer-replace-"_s + name, [&window] { return window.ExamFile().ReplaceDialog()->grab(); });
        window.ExamFile().ReplaceDialog()->reject();

        window.SetPreviewMode(1);
        QCoreApplication::processEvents();
        EXPECT_EQ(window.PrintPreviewControl()->PageCount(), pages);
        saveScreenshot(u"designer-preview-"_s + name, [&window] { return window.grab(); });
        window.SetPreviewMode(0);
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'\n').toStdString();
    messages.queueAnswer(IDNO);
    window.close();
}

// A picture ten times wider than tall, and far wider than the page, must shrink to the page width
// keeping its ratio, and the block with an always-before page break must start the second page.
TEST(PrintPages, WidePicturesShrinkToThePageAndPageBreaksStartPages)
{
    TempHome home;
    QTextDocument document;
    QImage wide(3000, 300, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    document.addResource(QTextDocument::ImageResource, QUrl(u"wide"_s), wide);
    QTextCursor cursor(&document);
    cursor.insertText(u"Before"_s);
    QTextImageFormat picture;
    picture.setName(u"wide"_s);
    picture.setWidth(3000);
    picture.setHeight(300);
    cursor.insertBlock();
    cursor.insertImage(picture);
    QTextBlockFormat breakBefore;
    breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.insertBlock(breakBefore);
    cursor.insertText(u"After"_s);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QDir(home.path()).filePath(u"pages.pdf"_s));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                      QPageLayout::Millimeter));
    // PrintPages answers the number of pages it printed; no footer is given, the null second
    // argument.
    EXPECT_EQ(PrintPages(document, nullptr, printer), 2);
    const QTextImageFormat shrunk = document.begin().next().begin().fragment().charFormat().toImageFormat();
    // The paint width in inches is turned into the 96-per-inch units the shrunk image format is
    // compared in.
    const qreal pageWidth = printer.pageLayout().paintRect(QPageLayout::Inch).width() * 96;
    EXPECT_LE(shrunk.width(), pageWidth);
    EXPECT_NEAR(shrunk.height() / shrunk.width(), 0.1, 0.001);
    const QString text = pdfText(printer.outputFileName());
    EXPECT_EQ(int(text.count(u'\f')), 2);
    // Without a footer the pages carry nothing at their foot, not even a page number.
    EXPECT_FALSE(text.contains(QRegularExpression(u"[0-9]"_s))) << text.toStdString();
}

// Margins from the page setup dialog are cut down to whole millimetres, not rounded: 12.7 gives 12
// and 15.9 gives 15, and applying the layout to a printer puts those values on A4.
TEST_F(PrintToFileTest, PageSetupMarginsAreKeptInWholeMillimetres)
{
    const QString source = fixture.temporaryPath(u"print.oxa"_s);
    SmallExamFiles::writeStandard(source);
    fixture.file().OpenFile(source);
    EXPECT_EQ(fixture.file().PageMargins(), QMarginsF(20, 20, 20, 20));
    fixture.messages.setDialogHandler([](QDialog &dialog) -> int {
        auto *setup = dynamic_cast<QPageSetupDialog *>(&dialog);
        if (!setup)
            return QDialog::Rejected;
        setup->printer()->setPageMargins(QMarginsF(12.7, 15.9, 25.4, 10.2), QPageLayout::Millimeter);
        return QDialog::Accepted;
    });
    fixture.file().PageSetup();
    EXPECT_EQ(fixture.file().PageMargins(), QMarginsF(12, 15, 25, 10));
    QPrinter printer;
    fixture.file().ApplyPageLayout(printer);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    const QMarginsF applied = printer.pageLayout().margins(QPageLayout::Millimeter);
    EXPECT_NEAR(applied.left(), 12, 0.01);
    EXPECT_NEAR(applied.bottom(), 10, 0.01);
}
