/*
 * Checks that a question made with the New Question command takes the keyboard focus and binds the
 * formatting toolbar to its editor. The fixture gives the main window a ChooseNewQuestion hook
 * that shows a real dialog, moves activation and focus to it and back, then returns the kind at
 * the front of kinds. A kind must therefore be queued before each command. shownFrame finds the
 * authoring frame the command made visible. The destructor detaches the format control and closes
 * the window with No queued.
 */
#include <MainFormUnit.h>

#include <ApplicationTitle.h>
#include <ExplorerNode.h>
#include <ExplorerView.h>
#include <FrameCollection.h>
#include <MessageService.h>
#include <OXAComponents.h>
#include <OXARVF.h>
#include <QuestionTableEditor.h>
#include <TempHome.h>

#include <AuthoringFrame.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>

using namespace Qt::Literals::StringLiterals;

namespace {

// The author's way into a new question: the New Question dialog (a modal window taking the
// focus while it is open), then typing at once.
class NewQuestionEditingTest : public ::testing::Test
{
protected:
    NewQuestionEditingTest()
    {
        SetApplicationTitle(u"Orvanta Designer"_s);
        TAppMainForm::Dialogs dialogs;
        // The second argument is ignored. Activation and focus move to the dialog's OK button and
        // then back to the main window, so the frame must take the focus back after a real focus
        // change.
        dialogs.ChooseNewQuestion = [this](QWidget *owner, bool) -> std::optional<NewQuestionChoice> {
            QDialog dialog(owner);
            auto *ok = new QPushButton(u"OK"_s, &dialog);
            dialog.show();
            QApplication::setActiveWindow(&dialog);
            ok->setFocus(Qt::OtherFocusReason);
            QCoreApplication::processEvents();
            dialog.hide();
            QApplication::setActiveWindow(window.get());
            const quint8 kind = kinds.front();
            kinds.pop_front();
            return NewQuestionChoice{kind, false};
        };
        // Built with the custom dialogs, so the New Question command calls the hook above.
        window = std::make_unique<TAppMainForm>(QStringList(), dialogs);
        window->resize(1100, 760);
        window->show();
        // The window is waited on until exposed before it is made active, so the focus checks
        // refer to a window that is really shown.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QApplication::setActiveWindow(window.get());
    }
    ~NewQuestionEditingTest() override
    {
        // Detached before closing, with No queued for the save prompt raised by the test's unsaved
        // new document.
        window->FormatControl().Detach();
        messages.queueAnswer(IDNO);
        window->close();
    }

    QuestionAuthoringFrame *shownFrame() const
    {
        // Returns the first visible authoring frame, or nullptr when none is shown.
        for (QuestionAuthoringFrame *frame : window->findChildren<QuestionAuthoringFrame *>())
            if (frame->isVisible())
                return frame;
        return nullptr;
    }

    TempHome home;
    RecordingMessageService messages;
    ScopedMessageService scope{messages};
    std::deque<quint8> kinds;
    std::unique_ptr<TAppMainForm> window;
};

} // namespace

TEST_F(NewQuestionEditingTest, NewQuestionTakesTheCaretAndTheFormattingToolbar)
{
    window->action(u"acFileNewStandard"_s)->trigger();
    TExamFile &file = window->ExamFile();
    ASSERT_TRUE(file.IsOpen());
    // Three kinds in turn, each queued just before its command, because the hook consumes one per
    // call.
    for (const quint8 kind : {quint8(0), quint8(8), quint8(1)}) {
        SCOPED_TRACE(int(kind));
        kinds.push_back(kind);
        // From the exam node, the explorer focused, as after a click on it.
        file.SelectNode(file.RootNode()->ChildNode(0));
        // Focus is put in the explorer, so the check below proves the new question moved it.
        window->ExamTree()->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        window->action(u"acExamNewQuestion"_s)->trigger();
        // Events run twice, so work posted during the first pass also runs before the checks.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();

        QuestionAuthoringFrame *frame = shownFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), frame->Editor());
        EXPECT_TRUE(window->FormatControl().IsBound());
        EXPECT_EQ(window->FormatControl().Editor(), frame->Editor());
        EXPECT_TRUE(window->action(u"acFontBold"_s)->isEnabled());
        EXPECT_TRUE(window->findChild<QComboBox *>(u"tbfFontSize"_s)->isEnabled());
    }
}
