/*
 * Builds the Designer's main window for input tests and gives helpers that drive it with keys,
 * clicks and dialogs, as an author would. The constructor makes a shown, active window, and the
 * fixture's destructor closes it through closeWindow. Prompts and dialogs go through the recording
 * message service `messages`: queueAnswer answers prompts in advance, and a dialog handler set
 * only for the length of one Ctrl+O or Ctrl+S plays the file dialog. The new-question dialog is
 * replaced by a callback that takes kinds from newQuestionKinds, which newFileWith fills one for
 * each command it triggers.
 */
#include "MainFormInputFixture.h"

#include <ApplicationTitle.h>
#include <AuthoringFrame.h>
#include <BuiltInStyles.h>
#include <CasePageUnit.h>
#include <CaseStudyFrameUnit.h>
#include <ExamDocument.h>
#include <ExplorerNode.h>
#include <ExplorerTree.h>
#include <ExplorerView.h>
#include <FrameCollection.h>
#include <OXAExams.h>
#include <OXAMain.h>
#include <OXAQuestions.h>
#include <QuestionTableEditor.h>
#include <RVDocumentBridge.h>
#include <RVPropertyList.h>
#include <RVStyle.h>
#include <RichTextEditor.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

MainFormInputTest::MainFormInputTest()
{
    SetApplicationTitle(u"Orvanta Designer"_s);
    window = makeWindow();
}

std::unique_ptr<TAppMainForm> MainFormInputTest::makeWindow()
{
    TAppMainForm::Dialogs dialogs;
    // Takes kinds first in, first out; with the queue empty it returns no choice, so a command
    // triggered without a queued kind makes no question.
    dialogs.ChooseNewQuestion = [this](QWidget *, bool) -> std::optional<NewQuestionChoice> {
        if (newQuestionKinds.empty())
            return std::nullopt;
        const quint8 kind = newQuestionKinds.front();
        newQuestionKinds.pop_front();
        return NewQuestionChoice{kind, false};
    };
    auto made = std::make_unique<TAppMainForm>(QStringList(), dialogs);
    made->resize(1100, 760);
    made->show();
    // The window must be active before keys are sent, or shortcuts and focus checks would not
    // reach it; the EXPECT fails the test if it never becomes active.
    QApplication::setActiveWindow(made.get());
    made->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(made.get()));
    QCoreApplication::processEvents();
    return made;
}

void MainFormInputTest::closeWindow()
{
    if (!window)
        return;
    window->FormatControl().Detach();
    // Answers the save prompt that closing a modified file can show, so changes are dropped and
    // the close does not wait on a dialog.
    messages.queueAnswer(IDNO);
    window->close();
    QCoreApplication::processEvents();
    // The window is null afterwards, so a later call, such as the destructor's after a test closed
    // the window itself, returns at once.
    window.reset();
}

QAction *MainFormInputTest::act(const QString &name) const
{
    // Refreshed first, so the enabled and checked states read or used by the caller follow the
    // current focus and selection.
    window->refreshActions();
    return window->action(name);
}

QString MainFormInputTest::copyOfSample(const QString &name, const QString &target) const
{
    const QString path = QDir(home.path()).filePath(target);
    // QFile::copy does not overwrite, so an earlier copy with the same name is removed first.
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(QStringLiteral(OXA_SAMPLES_DIR "/") + name, path));
    // The copy is made readable and writable for the owner, so the test can save over it whatever
    // the sample's permissions were.
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

void MainFormInputTest::newFileWith(std::initializer_list<quint8> kinds)
{
    act(u"acFileNewStandard"_s)->trigger();
    TExam *exam = file().Exams().GetExam(0);
    for (quint8 kind : kinds) {
        // The last question is selected before each command, so the questions are made in the
        // given order; for example {7, 9} adds questions 1 and 2 after question 0.
        file().SelectNode(exam->GetQuestion(exam->Count() - 1)->Node());
        // Queued before the trigger, because the ChooseNewQuestion callback reads it while the
        // command runs.
        newQuestionKinds.push_back(kind);
        act(u"acExamNewQuestion"_s)->trigger();
    }
    QCoreApplication::processEvents();
}

QuestionAuthoringFrame *MainFormInputTest::activeFrame() const
{
    // Null when the active frame is not a question frame, such as the properties or case-study
    // frame.
    return dynamic_cast<QuestionAuthoringFrame *>(window->FrameCollection().ActiveFrame());
}

QuestionTableEditor *MainFormInputTest::clickIntoQuestionText()
{
    QuestionAuthoringFrame *frame = activeFrame();
    EXPECT_NE(frame, nullptr);
    if (!frame)
        return nullptr;
    QuestionTableEditor *editor = frame->Editor();
    // Where the question cell's caret is drawn, found without giving the editor the focus.
    const bool wasFocused = editor->hasFocus();
    // Puts the caret into the question cell, so that cursorRect below gives that cell's caret in
    // viewport coordinates.
    frame->FocusQuestionText();
    const QPoint point = editor->cursorRect().center();
    // If the editor had no focus, the focus goes to the explorer tree, so that the click below is
    // what gives it to the editor.
    if (!wasFocused)
        window->ExamTree()->setFocus();
    QCoreApplication::processEvents();
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QCoreApplication::processEvents();
    return editor;
}

QuestionTableEditor *MainFormInputTest::newFileAndClickIntoFirstQuestion()
{
    newFileWith({});
    // Selecting the first question shows its frame, whose editor is then clicked into.
    file().SelectNode(file().Exams().GetExam(0)->GetQuestion(0)->Node());
    QCoreApplication::processEvents();
    return clickIntoQuestionText();
}

std::optional<std::pair<ChoiceQuestionData, TRVStyle>> MainFormInputTest::savedChoiceQuestion(const QString &name,
                                                                                              int index)
{
    const QString path = QDir(home.path()).filePath(name);
    QFile::remove(path);
    // On failure the texts of the messages shown are printed with it to tell why the save failed.
    EXPECT_TRUE(file().SaveToFile(path)) << messages.texts().join(u'\n').toStdString();
    QFile saved(path);
    if (!saved.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::unique_ptr<ExamDocument> read = ExamDocument::Read(saved);
    // Built-in styles first, then the saved file's styles record loaded into them, so the style
    // numbers in the read text index the saved file's table.
    TRVStyle styles = makeBuiltInStyleTable();
    loadStylesRecord(styles, read->Styles());
    // Null when the question at index is not multiple-choice, which gives no result.
    const auto *question = dynamic_cast<const TMultipleChoiceQuestion *>(read->Exams().GetExam(0)->GetQuestion(index));
    if (!question)
        return std::nullopt;
    std::optional<ChoiceQuestionData> data
        = ReadChoiceQuestionData(question->QuestionData(), question->NumberOfChoices(), false);
    if (!data)
        return std::nullopt;
    return std::pair{std::move(*data), std::move(styles)};
}

namespace {

// The file dialog the program opened, shown and with the focus, as while it is open; nothing
// for another dialog.
QFileDialog *shownFileDialog(QDialog &dialog)
{
    // Null for any dialog that is not a file dialog; callers then reject it.
    auto *files = dynamic_cast<QFileDialog *>(&dialog);
    if (files) {
        // Shown and made active, so focus and popups behave as while a real file dialog is open.
        files->show();
        QApplication::setActiveWindow(files);
        QCoreApplication::processEvents();
    }
    return files;
}

} // namespace

void MainFormInputTest::openWithCtrlO(const QString &path, bool isCompletionListOpen)
{
    // The name box's list of completions, a popup as the dialog's own is.
    QListView completions;
    // A popup, so while it shows it takes the keyboard as the name box's own completion list
    // would.
    completions.setWindowFlags(Qt::Popup);
    completions.resize(200, 100);
    // The handler holds completions by reference; it is cleared below before completions goes out
    // of scope.
    messages.setDialogHandler([path, isCompletionListOpen, &completions](QDialog &dialog) -> int {
        QFileDialog *files = shownFileDialog(dialog);
        if (!files)
            return QDialog::Rejected;
        // The name typed, as the file list fills in later.
        files->setDirectory(QFileInfo(path).path());
        auto *name = files->findChild<QLineEdit *>(u"fileNameEdit"_s);
        if (name)
            name->setText(QFileInfo(path).fileName());
        if (isCompletionListOpen) {
            // Placed at the dialog's bottom-left corner in screen coordinates, under the dialog as
            // a completion list would be.
            completions.move(files->mapToGlobal(QPoint(0, files->height())));
            completions.show();
            QCoreApplication::processEvents();
        }
        // The file opens while the dialog still has the focus; the window has it back
        // when the dialog is gone.
        return QDialog::Accepted;
    });
    // Answers the prompt to save the file open before; a file not modified shows none.
    messages.queueAnswer(IDNO);
    // The shortcut goes to the focused widget, or to the window when nothing has the focus.
    QWidget *focused = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
    QTest::keyClick(focused, Qt::Key_O, Qt::ControlModifier);
    // Cleared so later dialogs are not answered by this handler.
    messages.setDialogHandler({});
    QCoreApplication::processEvents();
    // The list closes only after the dialog is gone and the file opened.
    completions.hide();
    QCoreApplication::processEvents();
}

void MainFormInputTest::saveWithCtrlS(const QString &path)
{
    messages.setDialogHandler([path](QDialog &dialog) -> int {
        QFileDialog *files = shownFileDialog(dialog);
        if (!files)
            return QDialog::Rejected;
        auto *name = files->findChild<QLineEdit *>(u"fileNameEdit"_s);
        // The whole path is typed and selected; for a file already saved no dialog opens and the
        // handler is not called.
        if (name)
            name->setText(path);
        files->selectFile(path);
        return QDialog::Accepted;
    });
    QWidget *focused = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
    QTest::keyClick(focused, Qt::Key_S, Qt::ControlModifier);
    messages.setDialogHandler({});
    QCoreApplication::processEvents();
}

void MainFormInputTest::clickNode(ExplorerNode *node)
{
    // Expanded so the node's row shows and its visual rectangle is inside the viewport.
    window->ExamTree()->expandAll();
    const QRect row = file().Tree().VisualRect(node);
    QTest::mouseClick(window->ExamTree()->viewport(), Qt::LeftButton, {}, row.center());
    QCoreApplication::processEvents();
}

RichTextEditor *MainFormInputTest::clickIntoFirstCaseStudyTab()
{
    // Requires a case-study file to be open; the first exam is taken as a case-study exam without
    // a check.
    auto *exam = static_cast<TCaseStudyExam *>(file().Exams().GetExam(0));
    clickNode(exam->GetBlock(1)->Node());
    auto *frame = window->findChild<TCaseStudyFrame *>();
    EXPECT_TRUE(frame && frame->isVisible());
    if (!frame)
        return nullptr;
    // Strip tab 1 with page 0 gives the first tab's editor; the click near the top-left puts the
    // caret in its text.
    frame->SelectStripTab(1);
    frame->ActivatePage(0);
    QCoreApplication::processEvents();
    RichTextEditor *tab = frame->Page(0).Editor();
    EXPECT_TRUE(tab && tab->isVisible());
    if (!tab)
        return nullptr;
    QTest::mouseClick(tab->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QCoreApplication::processEvents();
    return tab;
}

const TFontInfo &MainFormInputTest::fontAtCaret(const RichTextEditor &editor) const
{
    // QTextCursor::charFormat is the format of the character before the caret, so its style number
    // picks an entry of the window's style table.
    return window->Styles().textStyle(editor.textCursor().charFormat().property(RVTextProperty::StyleNo).toInt());
}

bool MainFormInputTest::isBoldAtCaret(const RichTextEditor &editor) const
{
    return fontAtCaret(editor).Style & RVFontStyle::fsBold;
}

void MainFormInputTest::typeAndBold(RichTextEditor *editor)
{
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, u"Hello"_s);
    // Moves the caret between the last two letters, so the text before it is the word itself and
    // Ctrl+B applies to that word.
    QTest::keyClick(editor, Qt::Key_Left);
    QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(isBoldAtCaret(*editor));
    // The Bold command's check follows the caret's font.
    EXPECT_TRUE(act(u"acFontBold"_s)->isChecked());
}
