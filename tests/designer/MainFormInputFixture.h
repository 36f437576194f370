#pragma once

// The Designer's main window driven as the author drives it: keys, clicks, drops and popups on
// the whole window.
#include <MainFormUnit.h>

#include <MessageService.h>
#include <QuestionLayouts.h>
#include <RVStyle.h>
#include <TempHome.h>

#include <QString>

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

class ExplorerNode;
class QAction;
class QuestionAuthoringFrame;
class QuestionTableEditor;
class RichTextEditor;
class TExamFile;

class MainFormInputTest : public ::testing::Test
{
protected:
    MainFormInputTest();
    ~MainFormInputTest() override { closeWindow(); }

    std::unique_ptr<TAppMainForm> makeWindow();
    void closeWindow();

    // A command as its menu item or key runs it: enabled as the window's update rules say.
    QAction *act(const QString &name) const;
    TExamFile &file() const { return window->ExamFile(); }
    QString copyOfSample(const QString &name, const QString &target) const;
    // A new standard file with one more question of each kind given, the last one selected.
    void newFileWith(std::initializer_list<quint8> kinds);
    QuestionAuthoringFrame *activeFrame() const;
    // Clicks into the question text of the shown question frame; returns its editor.
    QuestionTableEditor *clickIntoQuestionText();
    // A new standard file with its first question shown and its question text clicked into.
    QuestionTableEditor *newFileAndClickIntoFirstQuestion();
    // Saves the file as name in the home folder and reads back the multiple-choice question at
    // index of its first exam with the style table of the saved file; nothing when it cannot.
    std::optional<std::pair<ChoiceQuestionData, TRVStyle>> savedChoiceQuestion(const QString &name, int index);
    // Opens a file as the author does: Ctrl+O and the file chosen in the dialog; a save prompt
    // for the file open before is answered No. With the completion list open, the name is typed
    // whole and Enter pressed while the name box still lists what it completes: the window
    // has the focus back before the list closes.
    void openWithCtrlO(const QString &path, bool isCompletionListOpen = false);
    // Saves as the author does: Ctrl+S, and for a file never saved the path typed into the save
    // dialog.
    void saveWithCtrlS(const QString &path);
    // Clicks the explorer row of a node, as the author chooses it.
    void clickNode(ExplorerNode *node);
    // The first tab of the case-study sample's testlet, shown and clicked into.
    RichTextEditor *clickIntoFirstCaseStudyTab();
    // The text style of the text before the caret.
    const TFontInfo &fontAtCaret(const RichTextEditor &editor) const;
    bool isBoldAtCaret(const RichTextEditor &editor) const;
    // Types a word and makes it bold with Ctrl+B, as the author does.
    void typeAndBold(RichTextEditor *editor);

    TempHome home;
    RecordingMessageService messages;
    ScopedMessageService scope{messages};
    std::deque<quint8> newQuestionKinds;
    std::unique_ptr<TAppMainForm> window;
};
