/*
 * Tests TTextQuestionFrame, the editor frame for multiple-choice text questions, against a fake
 * host, a fake inspector and a recording message service. Loading fills a QuestionTableEditor with
 * the question, choice and explanation tables. Edits, inspector changes and page switches are
 * checked through what StoreItem writes and which prompts are recorded. Further tests cover caret
 * movement, search and replace, and the paged view or separate editor used for long texts. They
 * also cover border drawing and sideways scrolling over a wide picture.
 */
#include "AuthoringFakes.h"
#include "AuthoringFixtures.h"

#include <TextQuestionFrameUnit.h>

#include <BuiltInStyles.h>
#include <ControlItems.h>
#include <LongTextLimits.h>
#include <MessageService.h>
#include <OXAComponents.h>
#include <OXAQuestions.h>
#include <OXATabSet.h>
#include <OXAdit.h>
#include <QuestionLayouts.h>
#include <QuestionTableEditor.h>
#include <RVDocument.h>
#include <RVFCodec.h>
#include <RVHelpers.h>
#include <RVPagedDocument.h>
#include <RichTextPagedView.h>
#include <RichTextView.h>
#include <SystemColors.h>
#include <TextQuestionViewFrameUnit.h>

#include <WidePicture.h>

#include <QAbstractButton>
#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextTable>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace AuthoringFixtures;

namespace {

// The message expected once for any question data the frame cannot read.
const QString corrupted = u"Invalid file format or corrupted file."_s;

class TextQuestionFrameTest : public ::testing::Test
{
protected:
    // The frame is a child of window, so it is deleted with it. Host sections map ids 4 and 9 to
    // names, which the Section item displays.
    TextQuestionFrameTest()
        : scopedMessages(messages)
    {
        window.resize(640, 520);
        frame = new TTextQuestionFrame(&window);
        frame->SetHost(&host);
        frame->SetInspector(&inspector);
        host.mainWindow = &window;
        host.sections = {{4, u"Basics"_s}, {9, u"Advanced"_s}};
    }

    // Waiting for exposure makes the visibility and focus checks that follow meaningful.
    void show()
    {
        frame->SetVisible(true);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void load(TQuestion &question)
    {
        // The inspector is cleared first so its items reflect only the question being loaded.
        inspector.clear();
        frame->LoadItem(&question);
    }

    QuestionTableEditor *editor() const { return frame->Editor(); }

    // messages is declared before scopedMessages, which is built from it, so it exists first.
    // Prompts raised by the frame are recorded there and read back with texts() and requests().
    RecordingMessageService messages;
    ScopedMessageService scopedMessages;
    FakeAuthoringHost host;
    FakeInspector inspector;
    // window is declared after host and inspector, so it and its child frame are destroyed first,
    // while both are still alive.
    QWidget window;
    TTextQuestionFrame *frame;
};

} // namespace

TEST_F(TextQuestionFrameTest, NewQuestionStoresItsDefaultBlocksEvenWhenHidden)
{
    // The document fills a new file's first question through the hidden frame.
    for (const bool hasCaseStudy : {false, true}) {
        SCOPED_TRACE(hasCaseStudy);
        // A new question gets four empty choices and is modified at once. Storing it must write
        // its default blocks even though the frame was never shown.
        TMultipleChoiceQuestion question(0);
        question.SetHasCaseStudy(hasCaseStudy);
        load(question);
        EXPECT_TRUE(frame->IsModified());
        EXPECT_EQ(frame->ChoiceCount(), 4);
        // With a case study the "Available Choices" row closes the case-study table instead.
        ASSERT_EQ(editor()->TableCount(), hasCaseStudy ? 4 : 3);
        EXPECT_EQ(editor()->Table(0)->rows(), hasCaseStudy ? 2 : 3);
        if (hasCaseStudy) {
            EXPECT_EQ(editor()->Table(1)->rows(), 3);
        }
        frame->StoreItem(&question);
        frame->ClearItem();
        EXPECT_FALSE(frame->IsModified());
        const QList<QByteArray> blocks = blocksOf(question.QuestionData());
        // One question block, one block per choice and one explanation block make 4 + 2; a case
        // study adds one more block.
        EXPECT_EQ(blocks.size(), hasCaseStudy ? 4 + 3 : 4 + 2);
        for (const QByteArray &block : blocks)
            EXPECT_EQ(plainText(block), QString());
        EXPECT_TRUE(question.AnswerData().isEmpty());
        EXPECT_EQ(question.NumberOfChoices(), 4);
        EXPECT_EQ(question.QuestionType(), 0);
    }
    EXPECT_TRUE(messages.requests().isEmpty());
}

TEST_F(TextQuestionFrameTest, ChangingOnlyAFlagLeavesTheBlocksByteIdentical)
{
    // choiceQuestion takes the question type (0 single select, 1 multiple select), the choice
    // count, the correct letters and whether there is a case study, as the tests use it.
    const std::unique_ptr<TMultipleChoiceQuestion> question = choiceQuestion(1, 5, "BD", true);
    question->SetCaseStudyTitle(u"Contoso"_s);
    const QByteArray data = question->QuestionData();
    const QByteArray answer = question->AnswerData();
    load(*question);
    EXPECT_FALSE(frame->IsModified());
    // Stored right after loading without an edit: nothing is written.
    frame->StoreItem(question.get());
    EXPECT_EQ(question->QuestionData(), data);

    // type returns whether the inspector accepted the value. These flags mark the frame modified
    // yet leave the question and answer bytes unchanged.
    ASSERT_TRUE(inspector.type(u"Allow Shuffle Choices"_s, u"False"_s));
    ASSERT_TRUE(inspector.type(u"Complexity"_s, u"8"_s));
    EXPECT_TRUE(frame->IsModified());
    frame->StoreItem(question.get());
    EXPECT_EQ(question->QuestionData(), data);
    EXPECT_EQ(question->AnswerData(), answer);
    EXPECT_FALSE(question->AllowShuffleChoices());
    EXPECT_EQ(question->Complexity(), 8);
}

TEST_F(TextQuestionFrameTest, LoadingMarksBindsAndFocusesNothing)
{
    show();
    QWidget explorer(&window);
    explorer.setFocusPolicy(Qt::StrongFocus);
    explorer.show();
    explorer.setFocus();
    QSignalSpy modified(frame, &QuestionAuthoringFrame::OnModified);
    QSignalSpy entered(frame, &QuestionAuthoringFrame::OnEditorEnter);
    const std::unique_ptr<TMultipleChoiceQuestion> question = choiceQuestion(0, 4, "C");
    load(*question);
    // Loading emits neither OnModified nor OnEditorEnter and takes no focus, so the explorer keeps
    // its focus. Correct letter C is marked as choice index 2.
    EXPECT_EQ(modified.count(), 0);
    EXPECT_EQ(entered.count(), 0);
    EXPECT_FALSE(frame->IsModified());
    EXPECT_FALSE(editor()->hasFocus());
    EXPECT_TRUE(frame->State().IsMarked(2));

    // Edits after loading are tracked: typing in the question cell marks the frame.
    editor()->setFocus();
    EXPECT_GE(entered.count(), 1);
    // The caret starts at the beginning of the question cell, so "New " is stored before "Which
    // one?".
    QTest::keyClicks(editor(), u"New "_s);
    EXPECT_GE(modified.count(), 1);
    frame->StoreItem(question.get());
    EXPECT_EQ(plainText(blocksOf(question->QuestionData()).at(0)), u"New Which one?"_s);
}

TEST_F(TextQuestionFrameTest, UnreadableQuestionIsRefusedOnceAndLaterEditsAreStored)
{
    show();
    struct Damage
    {
        const char *name;
        std::function<void(TMultipleChoiceQuestion &)> apply;
        QString message = corrupted;
    };
    // More choices than the letters is no damage but a question made elsewhere: the message
    // names the question and the limit.
    const QString overLimit = u"Question 1 has 27 choices. The maximum number of choices is 26 (A-Z)."_s;
    // Each damage leaves one unreadable question. Zero choices, a block cut by 5 bytes, and 9
    // claimed choices with only 4 stored all get the corrupted-file message. 27 choices gets the
    // over-limit message instead.
    const Damage damages[] = {
        {"no choices", [](TMultipleChoiceQuestion &question) { question.SetNumberOfChoices(0); }},
        {"27 choices", [](TMultipleChoiceQuestion &question) { question.SetNumberOfChoices(27); }, overLimit},
        {"block cut short", [](TMultipleChoiceQuestion &question) {
             question.SetQuestionData(question.QuestionData().left(question.QuestionData().size() - 5));
         }},
        {"blocks missing", [](TMultipleChoiceQuestion &question) { question.SetNumberOfChoices(9); }},
    };
    for (const Damage &damage : damages) {
        SCOPED_TRACE(damage.name);
        messages.clear();
        const std::unique_ptr<TMultipleChoiceQuestion> broken = choiceQuestion(0, 4, "A");
        damage.apply(*broken);
        const QByteArray bytes = broken->QuestionData();
        load(*broken);
        // Exactly one message is shown, no question is kept, and storing writes nothing back.
        EXPECT_EQ(messages.texts(), QStringList{damage.message});
        EXPECT_EQ(frame->Question(), nullptr);
        frame->StoreItem(broken.get());
        EXPECT_EQ(broken->QuestionData(), bytes);

        // The next question loads and edits as usual: the change lock, the focus switch and
        // the editor-enter event were all restored.
        QSignalSpy entered(frame, &QuestionAuthoringFrame::OnEditorEnter);
        const std::unique_ptr<TMultipleChoiceQuestion> good = choiceQuestion(0, 3, "B");
        load(*good);
        EXPECT_TRUE(editor()->FocusTaking());
        EXPECT_EQ(editor()->ChangeLock(), 0);
        frame->FocusQuestionText();
        EXPECT_GE(entered.count(), 1);
        QTest::keyClicks(editor(), u"Z"_s);
        frame->StoreItem(good.get());
        EXPECT_EQ(plainText(blocksOf(good->QuestionData()).at(0)), u"ZWhich one?"_s);
        // The list still holds the single message, so the good question raised no further prompt.
        EXPECT_EQ(messages.texts(), QStringList{damage.message});
    }
}

TEST_F(TextQuestionFrameTest, PageCodesFollowTheUser)
{
    const std::unique_ptr<TMultipleChoiceQuestion> question = choiceQuestion(0, 4, "A");
    show();
    load(*question);
    // Codes 0 and 1 both show the first tab; GetActivePage reports whichever code was last set or
    // clicked there. The Preview tab reports code 2.
    frame->SetActivePage(1);
    EXPECT_EQ(frame->PageStrip()->TabIndex(), 0);
    EXPECT_EQ(frame->GetActivePage(), 1);
    frame->PageStrip()->SetTabIndex(1);   // the user clicks "Preview"
    EXPECT_EQ(frame->GetActivePage(), 2);
    EXPECT_TRUE(frame->Preview()->isVisible());
    EXPECT_FALSE(editor()->isVisible());

    frame->SetActivePage(2);
    EXPECT_EQ(frame->GetActivePage(), 2);
    frame->PageStrip()->SetTabIndex(0);   // the user clicks the first tab
    EXPECT_EQ(frame->GetActivePage(), 0);
    EXPECT_TRUE(editor()->isVisible());

    // An unknown code is ignored: page, tab and tab captions stay as they were.
    frame->SetActivePage(7);              // no such code: nothing changes
    EXPECT_EQ(frame->GetActivePage(), 0);
    EXPECT_EQ(QStringList(frame->PageStrip()->Tabs().Strings()), (QStringList{u"Question and Answer"_s, u"Preview"_s}));
}

// Qt leaves the focus in a hidden text editor; typed keys then changed a choice nobody could see.
TEST_F(TextQuestionFrameTest, KeysTypedOnThePreviewPageNeverReachTheHiddenEditor)
{
    const std::unique_ptr<TMultipleChoiceQuestion> question = choiceQuestion(1, 4, "B");
    show();
    QApplication::setActiveWindow(&window);
    load(*question);
    editor()->setFocus(Qt::MouseFocusReason);
    editor()->PutCaretInCell(frame->ChoicesTable(), 3, 2, true);
    ASSERT_TRUE(editor()->hasFocus());
    frame->StoreItem(question.get());
    const QByteArray stored = question->QuestionData();

    frame->PageStrip()->SetTabIndex(1); // the user clicks "Preview"
    // After the switch the focus widget must be a visible one, so "zz" cannot reach the hidden
    // editor; the stored bytes confirm that nothing changed.
    QWidget *focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(focused->isVisible()) << focused->metaObject()->className();
    QTest::keyClicks(focused, u"zz"_s);
    EXPECT_FALSE(frame->IsModified());
    frame->StoreItem(question.get());
    EXPECT_EQ(question->QuestionData(), stored);

    // Back on the editor page the caret is typed into again once the author clicks a cell.
    frame->PageStrip()->SetTabIndex(0);
    editor()->setFocus(Qt::MouseFocusReason);
    editor()->PutCaretInCell(frame->ChoicesTable(), 3, 2, true);
    QTest::keyClicks(editor(), u"!"_s);
    EXPECT_TRUE(frame->IsModified());
}

TEST_F(TextQuestionFrameTest, NumberOfChoicesConfirmsRemovals)
{
    const std::unique_ptr<TMultipleChoiceQuestion> question = choiceQuestion(1, 6, "AF");
    show();
    load(*question);
    // Answering No leaves the count at 6 and makes type return false. One removed choice is named
    // alone (F); several are named as a range (D-F).
    messages.queueAnswer(IDNO);
    EXPECT_FALSE(inspector.type(u"Number of Choices"_s, u"5"_s));
    EXPECT_EQ(messages.texts(), QStringList{u"Do you want to remove the choice F?"_s});
    EXPECT_EQ(frame->ChoiceCount(), 6);

    messages.clear();
    messages.queueAnswer(IDYES);
    EXPECT_TRUE(inspector.type(u"Number of Choices"_s, u"3"_s));
    EXPECT_EQ(messages.texts(), QStringList{u"Do you want to remove the choices D-F?"_s});
    EXPECT_EQ(frame->ChoiceCount(), 3);
    EXPECT_EQ(inspector.display(u"Last Choice Letter"_s), u"C"_s);
    EXPECT_EQ(frame->ChoicesTable()->rows(), 3);

    messages.clear();
    // Raising the count asks nothing and adds empty rows with new buttons.
    EXPECT_TRUE(inspector.type(u"Number of Choices"_s, u"6"_s));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(frame->ChoicesTable()->rows(), 6);
    EXPECT_NE(frame->ChoiceButton(5), nullptr);
    EXPECT_EQ(frame->ChoiceButton(5)->size(), QSize(12, 16));
    EXPECT_EQ(frame->ChoiceButton(0)->size(), QSize(14, 16));

    // 27 and 0 are refused with the 1 to 26 range message, and the boxes are owned by the main
    // window.
    EXPECT_FALSE(inspector.type(u"Number of Choices"_s, u"27"_s));
    EXPECT_FALSE(inspector.type(u"Number of Choices"_s, u"0"_s));
    EXPECT_EQ(messages.texts(), (QStringList{u"Please enter an integer value from 1 to 26."_s,
                                            u"Please enter an integer value from 1 to 26."_s}));
    EXPECT_EQ(messages.requests().first().owner, &window);

    frame->StoreItem(question.get());
    EXPECT_EQ(question->NumberOfChoices(), 6);
    const QList<QByteArray> blocks = blocksOf(question->QuestionData());
    // 1 question block, 6 choice blocks and 1 explanation block make 8. Block 3 is choice C, and
    // block 4 is the emptied D. Removing F left only A correct.
    ASSERT_EQ(blocks.size(), 8);
    EXPECT_EQ(plainText(blocks.at(3)), u"Choice C"_s);
    EXPECT_EQ(plainText(blocks.at(4)), QString());
    EXPECT_EQ(question->AnswerData(), "A");
}

TEST_F(TextQuestionFrameTest, LastChoiceLetterSetsTheCount)
{
    const std::unique_ptr<TMultipleChoiceQuestion> question = choiceQuestion(0, 6, "");
    show();
    load(*question);
    messages.queueAnswer(IDYES);
    // Setting the letter to D gives 4 choices after confirming the removal of E-F; the count item
    // follows.
    EXPECT_TRUE(inspector.type(u"Last Choice Letter"_s, u"D"_s));
    EXPECT_EQ(messages.texts(), QStringList{u"Do you want to remove the choices E-F?"_s});
    EXPECT_EQ(frame->ChoiceCount(), 4);
    EXPECT_EQ(inspector.display(u"Number of Choices"_s), u"4"_s);
    messages.clear();
    // A text longer than one letter is refused without a message. Z raises the count to 26 without
    // asking.
    EXPECT_FALSE(inspector.type(u"Last Choice Letter"_s, u"AB"_s));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(inspector.type(u"Last Choice Letter"_s, u"Z"_s));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(frame->ChoiceCount(), 26);
}

TEST_F(TextQuestionFrameTest, AnswerTypeSwitchKeepsTheFirstLetter)
{
    const std::unique_ptr<TMultipleChoiceQuestion> question = choiceQuestion(1, 4, "BD");
    show();
    load(*question);
    EXPECT_TRUE(inspector.item(u"Check Number of Selected"_s).isEnabled);
    // Single select keeps only the first correct letter, B of "BD", and disables the
    // selected-count check. Choice buttons become radio buttons.
    inspector.choose(u"Answer Type"_s, u"Single Select"_s);
    EXPECT_FALSE(inspector.item(u"Check Number of Selected"_s).isEnabled);
    EXPECT_EQ(frame->State().CorrectLetters(), u"B"_s);
    EXPECT_NE(qobject_cast<QAbstractButton *>(frame->ChoiceButton(0)), nullptr);
    EXPECT_TRUE(frame->ChoiceButton(0)->inherits("QRadioButton"));
    inspector.choose(u"Answer Type"_s, u"Multiple Select"_s);
    EXPECT_TRUE(inspector.item(u"Check Number of Selected"_s).isEnabled);
    EXPECT_TRUE(frame->ChoiceButton(0)->inherits("QCheckBox"));
    // Back in multiple select the buttons are check boxes, and only B remains checked.
    EXPECT_TRUE(frame->ChoiceButton(1)->isChecked());
    inspector.choose(u"Answer Type"_s, u"Single Select"_s);
    frame->StoreItem(question.get());
    EXPECT_EQ(question->QuestionType(), 0);
    EXPECT_EQ(question->AnswerData(), "B");
}

TEST_F(TextQuestionFrameTest, ClickingTheLetterOfTheSetRadioButtonClearsIt)
{
    const std::unique_ptr<TMultipleChoiceQuestion> question = choiceQuestion(0, 4, "C");
    show();
    load(*question);
    editor()->Controls().LayoutControls();
    // Row 2 is choice C, and column 1 holds its letter; the click lands 3 pixels right of the
    // letter's start.
    QTextCursor letter = frame->ChoicesTable()->cellAt(2, 1).firstCursorPosition();
    const QPoint point = editor()->cursorRect(letter).center() + QPoint(3, 0);
    QSignalSpy modified(frame, &QuestionAuthoringFrame::OnModified);
    QTest::mouseClick(editor()->viewport(), Qt::LeftButton, {}, point);
    // A click on the letter of the set button clears it with a single OnModified, so the stored
    // answer is empty.
    EXPECT_FALSE(frame->ChoiceButton(2)->isChecked());
    EXPECT_TRUE(frame->IsModified());
    EXPECT_EQ(modified.count(), 1);
    frame->StoreItem(question.get());
    EXPECT_TRUE(question->AnswerData().isEmpty());

    // The button itself sets its choice alone.
    QTest::mouseClick(frame->ChoiceButton(1), Qt::LeftButton);
    EXPECT_EQ(frame->State().CorrectLetters(), u"B"_s);
}

TEST_F(TextQuestionFrameTest, CaretMovesBetweenContentCellsOnly)
{
    const std::unique_ptr<TMultipleChoiceQuestion> question = choiceQuestion(0, 2, "A", true);
    show();
    load(*question);
    QSignalSpy left(frame, &QuestionAuthoringFrame::OnCaretLeave);
    frame->FocusQuestionText();
    const auto currentText = [this] { return cellRange(editor()->CurrentCell()).selectedText(); };
    EXPECT_EQ(currentText(), u"Which one?"_s);
    // Left at the start of the first content cell leaves the editor with OnCaretLeave, its second
    // argument false. End then Right in the last cell emits it with true.
    QTest::keyClick(editor(), Qt::Key_Left);
    ASSERT_EQ(left.count(), 1);
    EXPECT_FALSE(left.at(0).at(1).toBool());

    // Down skips caption rows: question, then case study, then Choice A. Right at a cell's end and
    // Left at a cell's start cross into the next or previous content cell.
    QTest::keyClick(editor(), Qt::Key_Down);
    EXPECT_EQ(currentText(), u"The case."_s);
    QTest::keyClick(editor(), Qt::Key_Down);
    EXPECT_EQ(currentText(), u"Choice A"_s);
    QTest::keyClick(editor(), Qt::Key_End);
    QTest::keyClick(editor(), Qt::Key_Right);
    EXPECT_EQ(currentText(), u"Choice B"_s);
    QTest::keyClick(editor(), Qt::Key_Down);
    EXPECT_EQ(currentText(), u"Because."_s);
    QTest::keyClick(editor(), Qt::Key_Left);
    EXPECT_EQ(currentText(), u"Choice B"_s);
    EXPECT_EQ(editor()->textCursor().position(), editor()->CurrentCell().lastCursorPosition().position());
    QTest::keyClick(editor(), Qt::Key_Down);
    QTest::keyClick(editor(), Qt::Key_End);
    QTest::keyClick(editor(), Qt::Key_Right);
    ASSERT_EQ(left.count(), 2);
    EXPECT_TRUE(left.at(1).at(1).toBool());

    // Select All and a shifted move stay in the cell.
    QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(editor()->textCursor().selectedText(), u"Because."_s);
    QTest::keyClick(editor(), Qt::Key_Home);
    QTest::keyClick(editor(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(editor(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(editor()->textCursor().selectedText(), u"Because."_s);
    EXPECT_EQ(left.count(), 2);
}

TEST_F(TextQuestionFrameTest, InspectorItemsInBothModes)
{
    const std::unique_ptr<TMultipleChoiceQuestion> question = choiceQuestion(0, 4, "A", true);
    question->SetSectionId(9);
    question->SetExhibitCount(0);
    load(*question);
    // In category mode the root is unsorted and holds the Question and Choice groups.
    EXPECT_FALSE(inspector.items.at(0).isSorted);
    EXPECT_EQ(inspector.childrenOf(0), (QStringList{u"Question"_s, u"Choice"_s}));
    EXPECT_EQ(inspector.childrenOf(inspector.find(u"Question"_s)),
              (QStringList{u"Complexity"_s, u"Section"_s, u"Exhibits"_s, u"Case Study Title"_s, u"Answer Type"_s}));
    // Section id 9 is shown by its host name, Advanced; no exhibits show as "(empty)".
    EXPECT_EQ(inspector.display(u"Section"_s), u"Advanced"_s);
    EXPECT_EQ(inspector.display(u"Exhibits"_s), u"(empty)"_s);

    // The section is written into the question at once; the status bar follows.
    QSignalSpy modified(frame, &QuestionAuthoringFrame::OnModified);
    // The section is written into the question at once, as -1 for none. OnModified fires, but the
    // frame stays unmodified, since nothing is left to store.
    inspector.choose(u"Section"_s, u"(none)"_s);
    EXPECT_EQ(question->SectionId(), -1);
    EXPECT_EQ(host.statusSections, QStringList{u"(none)"_s});
    EXPECT_EQ(modified.count(), 1);
    EXPECT_FALSE(frame->IsModified());

    // Help labels.
    frame->ShowPropertyHelp(inspector.find(u"Complexity"_s));
    EXPECT_EQ(host.propertyName, u"Complexity"_s);
    EXPECT_TRUE(host.propertyDescription.startsWith(u"Defines the complexity level"_s));
    // -1 clears the help shown by the host.
    frame->ShowPropertyHelp(-1);
    EXPECT_TRUE(host.propertyName.isEmpty());

    // Flat mode: everything under the sorted root; the rebuild asks the document to restore
    // its selection.
    inspector.clear();
    // Alpha mode lists 9 items under a sorted root and asks the host to restore its selection
    // once.
    inspector.categoryType = IInspectorBinding::CategoryType::Alpha;
    inspector.onCategoryTypeChanged();
    EXPECT_TRUE(inspector.items.at(0).isSorted);
    EXPECT_EQ(inspector.childrenOf(0).size(), 9);
    EXPECT_EQ(host.restoreCount, 1);

    // Exhibits through the host's editor.
    host.exhibitEditor = [](QByteArray &stream, qint32 &count) {
        stream = QByteArrayLiteral("block");
        count = 1;
        return true;
    };
    inspector.click(u"Exhibits"_s);
    EXPECT_EQ(inspector.display(u"Exhibits"_s), u"(collection)"_s);
    EXPECT_EQ(question->Exhibits(), QByteArrayLiteral("block"));
    EXPECT_EQ(question->ExhibitCount(), 1);
    EXPECT_TRUE(frame->IsModified());

    // A case-study title the code page cannot hold is refused.
    EXPECT_FALSE(inspector.type(u"Case Study Title"_s, u"\u4E2D"_s));
    EXPECT_TRUE(inspector.type(u"Case Study Title"_s, u"Fabrikam"_s));
    EXPECT_EQ(question->CaseStudyTitle(), u"Fabrikam"_s);
}

TEST_F(TextQuestionFrameTest, PreviewShowsTheEditsAndItsBoxesBelongToTheMainWindow)
{
    const std::unique_ptr<TMultipleChoiceQuestion> question = choiceQuestion(0, 3, "B");
    show();
    load(*question);
    frame->FocusQuestionText();
    QTest::keyClicks(editor(), u"Really: "_s);
    // Switching to the preview stores the pending edits into the question, so the frame is no
    // longer modified.
    frame->SetActivePage(2);
    EXPECT_FALSE(frame->IsModified());
    EXPECT_TRUE(plainText(blocksOf(question->QuestionData()).at(0)).startsWith(u"Really: "_s));
    auto *preview = qobject_cast<TTextQuestionViewFrame *>(frame->Preview());
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->IsShown());
    EXPECT_NE(preview->ShowAnswerButton(), nullptr);
    EXPECT_NE(preview->CalculatorButtonWidget(), nullptr);
    EXPECT_FALSE(preview->DetachedMode());
    frame->SetShowAnswer(true);
    EXPECT_TRUE(frame->GetShowAnswer());
    // ResetView drops the question and returns to the first tab.
    frame->ResetView();
    EXPECT_EQ(frame->Question(), nullptr);
    EXPECT_EQ(frame->PageStrip()->TabIndex(), 0);
}

TEST_F(TextQuestionFrameTest, SearchFindsOnlyContentCells)
{
    const std::unique_ptr<TMultipleChoiceQuestion> question = choiceQuestion(0, 3, "A");
    show();
    load(*question);
    frame->SetActivePage(2);
    // The header captions are not part of the question's text.
    EXPECT_FALSE(frame->SearchText(u"Explanation"_s, 2));
    EXPECT_EQ(frame->PageStrip()->TabIndex(), 0);
    EXPECT_TRUE(frame->SearchText(u"choice"_s, 2));
    EXPECT_EQ(frame->GetSelectedText(), u"Choice"_s);
    EXPECT_EQ(cellRange(editor()->CurrentCell()).selectedText(), u"Choice A"_s);
    // Forward from the found "Choice", a case-sensitive "choice" matches nothing, since every
    // choice text is capitalised.
    EXPECT_FALSE(frame->SearchText(u"choice"_s, 2 | 1));   // match case: "Choice" only
    frame->MoveCaretToEnd();
    EXPECT_EQ(cellRange(editor()->CurrentCell()).selectedText(), u"Because."_s);
    EXPECT_TRUE(frame->SearchText(u"Choice"_s, 1));         // backwards from the end
    EXPECT_EQ(cellRange(editor()->CurrentCell()).selectedText(), u"Choice C"_s);
    // InsertText replaces the selection in Choice C, which is stored as block 3.
    frame->InsertText(u"Option"_s);
    frame->StoreItem(question.get());
    EXPECT_EQ(plainText(blocksOf(question->QuestionData()).at(3)), u"Option C"_s);
    // "Cho" is only part of a word, so whole-word search finds nothing.
    EXPECT_FALSE(frame->SearchText(u"Cho"_s, 2 | 4));       // whole words only
}

namespace {

// A stored text of count paragraphs "<word> 1", "<word> 2", ...
QByteArray longText(const QString &word, int count)
{
    // Each paragraph is a separate text item built with the same arguments; reserve only spares
    // reallocations.
    RVDocument document;
    document.items.reserve(count);
    for (int n = 1; n <= count; ++n)
        document.items.append(RVItem::makeText(0, 0, u"%1 %2"_s.arg(word).arg(n), false));
    return writeRVFDocument(document);
}

// The paragraphs of a stored text, one a line.
QString savedLines(const QByteArray &bytes)
{
    QStringList lines;
    // Joining items with newlines allows texts to be compared line by line when the bytes may
    // differ after an edit.
    for (const RVItem &item : readRVFDocument(bytes, styleCountsOf(makeBuiltInStyleTable())).items)
        lines.append(item.text);
    return lines.join(u'\n');
}

// A single-select question of two choices whose question text or explanation is long.
std::unique_ptr<TMultipleChoiceQuestion> longQuestion(const QByteArray &questionText, const QByteArray &explanation)
{
    // Type 0 is single select; two choices with A correct keep the long block as block 0 or as the
    // explanation.
    auto question = std::make_unique<TMultipleChoiceQuestion>(0);
    question->SetNumberOfChoices(2);
    ChoiceQuestionData data;
    data.QuestionText = questionText;
    data.ChoiceTexts = {richText(u"Choice A"_s), richText(u"Choice B"_s)};
    data.Explanation = explanation;
    question->SetQuestionData(WriteChoiceQuestionData(data));
    question->SetAnswerData("A");
    return question;
}

QByteArray blockAt(const TQuestion &question, int index)
{
    // value gives an empty QByteArray for an index past the last block.
    return blocksOf(question.QuestionData()).value(index);
}

} // namespace

TEST_F(TextQuestionFrameTest, ALongQuestionTextShowsItsFirstPartAndIsSavedByteForByteUntilChanged)
{
    const SmallLongTextLimits limits;
    const QByteArray text = longText(u"line"_s, 1500);
    const std::unique_ptr<TMultipleChoiceQuestion> question = longQuestion(text, richText(u"Because."_s));
    show();
    load(*question);
    // Row 1 of table 0 is the question text cell shown by the paged view.
    const QTextTableCell questionCell = editor()->Table(0)->cellAt(1, 0);
    RichTextPagedView *view = editor()->LongCellView(questionCell);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    // The editor holds a placeholder; the view the first page.
    EXPECT_LT(editor()->document()->characterCount(), 500);
    const QTextDocument &page = *view->pageView()->document();
    // The view holds one page, starting at the first paragraph.
    EXPECT_EQ(page.blockCount(), RichTextPagedView::PageParagraphs);
    EXPECT_EQ(page.firstBlock().text(), u"line 1"_s);
    EXPECT_FALSE(frame->IsModified());

    // The caret keys go from the view to the next cell and back.
    frame->FocusQuestionText();
    EXPECT_TRUE(view->pageView()->hasFocus());
    // Ctrl+End then Down leaves the view for Choice A; Up returns with the caret at the end of the
    // whole text, not just of the page.
    QTest::keyClick(view->pageView(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(view->pageView(), Qt::Key_Down);
    EXPECT_EQ(cellRange(editor()->CurrentCell()).selectedText(), u"Choice A"_s);
    EXPECT_TRUE(editor()->hasFocus());
    QTest::keyClick(editor(), Qt::Key_Up);
    EXPECT_TRUE(view->pageView()->hasFocus());
    EXPECT_EQ(view->caretPosition(), view->document()->plainText().size());

    // An edit elsewhere writes the long text back as it was read.
    editor()->PutCaretInCell(editor()->Table(1), 0, 2, true);
    QTest::keyClicks(editor(), u" too"_s);
    EXPECT_TRUE(frame->IsModified());
    frame->StoreItem(question.get());
    // An edit elsewhere leaves the untouched long text byte-identical in block 0.
    EXPECT_EQ(blockAt(*question, 0), text);
    EXPECT_EQ(plainText(blockAt(*question, 1)), u"Choice A too"_s);
    EXPECT_TRUE(messages.requests().isEmpty());

    // Typing in the view takes the text whole into the cell, where the key lands at the caret.
    QTest::mouseClick(view->pageView()->viewport(), Qt::LeftButton, {},
                      view->pageView()->cursorRect(QTextCursor(page.findBlockByNumber(2))).center() + QPoint(3, 0));
    const qsizetype caret = view->caretPosition();
    // The click lands 3 pixels right of the start of page block 2. So the caret is one character
    // into it, counted from the start of the whole text.
    ASSERT_EQ(caret, view->pageStart() + page.findBlockByNumber(2).position() + 1);
    QTest::keyClicks(view->pageView(), u"HELLO"_s);
    EXPECT_EQ(editor()->LongCellView(questionCell), nullptr);
    // The text is in an editor of its own over the cell; the cell itself holds a placeholder.
    TOXAdit *longEditor = editor()->LongCellEditor(questionCell);
    ASSERT_NE(longEditor, nullptr);
    EXPECT_TRUE(longEditor->hasFocus());
    EXPECT_LT(editor()->document()->characterCount(), 500);
    frame->StoreItem(question.get());
    // Inserting at caret into the joined lines matches the saved text. This works because the
    // caret counts one character per paragraph break, as the newline join does.
    EXPECT_EQ(savedLines(blockAt(*question, 0)), savedLines(text).insert(caret, u"HELLO"_s));
    EXPECT_TRUE(messages.requests().isEmpty());
}

TEST_F(TextQuestionFrameTest, ALongCellTakenWholeKeepsItsOwnUndoCaretKeysAndSearch)
{
    const SmallLongTextLimits limits;
    const QByteArray text = longText(u"line"_s, 1500);
    const std::unique_ptr<TMultipleChoiceQuestion> question = longQuestion(text, richText(u"line 7 again"_s));
    show();
    load(*question);
    const QTextTableCell questionCell = editor()->Table(0)->cellAt(1, 0);
    frame->FocusQuestionText();
    RichTextPagedView *view = editor()->LongCellView(questionCell);
    ASSERT_NE(view, nullptr);
    QCoreApplication::processEvents();
    // The view's place is read after events are processed, so layout is settled before typing
    // replaces the view.
    const QRect viewPlace = view->geometry();
    QTest::keyClicks(view->pageView(), u"AB"_s);
    TOXAdit *longEditor = editor()->LongCellEditor(questionCell);
    ASSERT_NE(longEditor, nullptr);
    EXPECT_TRUE(frame->IsModified());
    // The editor takes the view's place and room: the choices still come below it.
    QCoreApplication::processEvents();
    EXPECT_EQ(longEditor->geometry().top(), viewPlace.top());
    EXPECT_EQ(longEditor->height(), viewPlace.height());
    // The choices cell starts below the long editor's bottom, so the editor takes up room in the
    // table rather than covering the rows under it.
    EXPECT_GT(editor()->cursorRect(editor()->Table(1)->cellAt(0, 2).firstCursorPosition()).top(),
              longEditor->geometry().bottom());

    // Undoing the typing gives back the stored bytes themselves.
    QTest::keyClick(longEditor, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(longEditor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(longEditor->document()->firstBlock().text(), u"line 1"_s);
    frame->StoreItem(question.get());
    EXPECT_EQ(blockAt(*question, 0), text);

    // The caret keys leave the editor for the next cell and come back into it.
    QTest::keyClick(longEditor, Qt::Key_End, Qt::ControlModifier);
    // As with the view, Down at the end goes to Choice A and Up comes back with the question cell
    // current.
    QTest::keyClick(longEditor, Qt::Key_Down);
    EXPECT_EQ(cellRange(editor()->CurrentCell()).selectedText(), u"Choice A"_s);
    EXPECT_TRUE(editor()->hasFocus());
    QTest::keyClick(editor(), Qt::Key_Up);
    EXPECT_TRUE(longEditor->hasFocus());
    EXPECT_EQ(editor()->CurrentCell(), questionCell);

    // Find goes through the editor's text, to the explanation and back; a replacement lands there.
    QTest::keyClick(longEditor, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_TRUE(frame->SearchText(u"line 1490"_s, 2 | 4));
    EXPECT_EQ(frame->GetSelectedText(), u"line 1490"_s);
    EXPECT_EQ(longEditor->textCursor().block().text(), u"line 1490"_s);
    EXPECT_TRUE(frame->SearchText(u"line 7"_s, 2 | 4));
    EXPECT_EQ(cellRange(editor()->CurrentCell()).selectedText(), u"line 7 again"_s);
    EXPECT_TRUE(frame->SearchText(u"line 1499"_s, 4));
    EXPECT_EQ(longEditor->textCursor().selectedText(), u"line 1499"_s);
    frame->InsertText(u"LINE 1499"_s);
    frame->StoreItem(question.get());
    EXPECT_EQ(savedLines(blockAt(*question, 0)), savedLines(text).replace(u"line 1499"_s, u"LINE 1499"_s));
    // Block 3 is the explanation, since two choices follow the question in blocks 1 and 2.
    EXPECT_EQ(plainText(blockAt(*question, 3)), u"line 7 again"_s);
    EXPECT_TRUE(messages.requests().isEmpty());
}

TEST_F(TextQuestionFrameTest, AVeryLongExplanationIsTakenIntoTheEditorOnlyWhenTheAuthorSaysSo)
{
    const SmallLongTextLimits limits;
    RVDocument document;
    // One item more than SlowEditItems makes the explanation count as very long.
    for (int n = 0; n <= SmallLongTextLimits::SlowEditItems; ++n)
        document.items.append(RVItem::makeText(0, 0, u"w"_s, false));
    const QByteArray explanation = writeRVFDocument(document);
    const std::unique_ptr<TMultipleChoiceQuestion> question = longQuestion(richText(u"Which?"_s), explanation);
    const QByteArray stored = question->QuestionData();
    show();
    load(*question);
    const QTextTableCell cell = editor()->Table(2)->cellAt(1, 0);
    RichTextPagedView *view = editor()->LongCellView(cell);
    ASSERT_NE(view, nullptr);
    frame->MoveCaretToEnd();
    view->setFocus();
    messages.queueAnswer(IDNO);
    // The first key typed into the view asks first. No keeps the view and the unmodified question,
    // so the stored data is unchanged.
    QTest::keyClick(view->pageView(), Qt::Key_X);
    EXPECT_EQ(messages.texts(), QStringList{u"This explanation is very long. Changing it here may take minutes and "
                                            "much memory. Do you want to change it anyway?"_s});
    EXPECT_EQ(editor()->LongCellView(cell), view);
    EXPECT_FALSE(frame->IsModified());
    frame->StoreItem(question.get());
    EXPECT_EQ(question->QuestionData(), stored);

    // Yes takes it into an editor over the cell, and the key that asked lands at the end.
    messages.queueAnswer(IDYES);
    // Yes replaces the view with an editor and puts the asking key at the end. The last item
    // becomes "wx", and the item count is unchanged.
    QTest::keyClick(view->pageView(), Qt::Key_X);
    EXPECT_EQ(messages.texts().size(), 2);
    ASSERT_EQ(editor()->LongCellView(cell), nullptr);
    ASSERT_NE(editor()->LongCellEditor(cell), nullptr);
    EXPECT_TRUE(frame->IsModified());
    frame->StoreItem(question.get());
    const RVDocument saved = readRVFDocument(blockAt(*question, 3), styleCountsOf(makeBuiltInStyleTable()));
    ASSERT_EQ(saved.items.size(), document.items.size());
    EXPECT_EQ(saved.items.last().text, u"wx"_s);
    EXPECT_EQ(saved.items[saved.items.size() - 2].text, u"w"_s);
    EXPECT_EQ(blockAt(*question, 0), richText(u"Which?"_s));
}

TEST_F(TextQuestionFrameTest, FindReachesTheUnshownPartOfALongTextAndReplaceTakesItIn)
{
    const SmallLongTextLimits limits;
    const QByteArray text = longText(u"line"_s, 1500);
    const std::unique_ptr<TMultipleChoiceQuestion> question = longQuestion(text, richText(u"line 7 again"_s));
    show();
    load(*question);
    RichTextPagedView *view = editor()->LongCellView(editor()->Table(0)->cellAt(1, 0));
    ASSERT_NE(view, nullptr);
    const QString &plain = view->document()->plainText();
    EXPECT_TRUE(frame->SearchText(u"line 1490"_s, 2 | 4));
    // A match in the unshown part moves the page so that the match is its first paragraph, with
    // the selection placed in the whole text.
    EXPECT_EQ(view->selectionStart(), plain.indexOf(u"line 1490"_s));
    EXPECT_EQ(view->pageView()->document()->firstBlock().text(), u"line 1490"_s);
    EXPECT_EQ(frame->GetSelectedText(), u"line 1490"_s);
    // Down from there: past the choices to the explanation; up again: back into the long text.
    EXPECT_TRUE(frame->SearchText(u"line 7"_s, 2 | 4));
    EXPECT_EQ(cellRange(editor()->CurrentCell()).selectedText(), u"line 7 again"_s);
    EXPECT_TRUE(frame->SearchText(u"line 1499"_s, 4));
    EXPECT_EQ(view->selectionStart(), plain.indexOf(u"line 1499"_s));
    EXPECT_FALSE(frame->SearchText(u"line 1501"_s, 2));
    EXPECT_FALSE(frame->IsModified());

    frame->InsertText(u"LINE 1499"_s);
    // Replacing in the view takes the text into an editor, with the replacement left selected.
    EXPECT_EQ(editor()->LongCellView(editor()->Table(0)->cellAt(1, 0)), nullptr);
    EXPECT_EQ(frame->GetSelectedText(), u"LINE 1499"_s);
    frame->StoreItem(question.get());
    EXPECT_EQ(savedLines(blockAt(*question, 0)), savedLines(text).replace(u"line 1499"_s, u"LINE 1499"_s));
}

namespace {

// A content frame drawn with the client edge, as the tree and picture frames are.
class ClientEdgeFrame : public TTextQuestionFrame
{
public:
    // The border variant is set in the constructor, before the frame is shown.
    explicit ClientEdgeFrame(QWidget *parent)
        : TTextQuestionFrame(parent)
    {
        setBorderVariant(BorderVariant::ClientEdge);
    }
};

} // namespace

TEST(AuthoringFrameBorder, ClientEdgeLooksFlatWithAShadowLineOutsideAFaceLine)
{
    QWidget window;
    window.resize(300, 200);
    auto *flat = new TTextQuestionFrame(&window);
    auto *edged = new ClientEdgeFrame(&window);
    for (QuestionAuthoringFrame *frame : {static_cast<QuestionAuthoringFrame *>(flat),
                                          static_cast<QuestionAuthoringFrame *>(edged)}) {
        frame->setGeometry(0, 0, 300, 200);
        frame->show();
    }
    window.show();

    // The flat border insets contents by 1 pixel, uses a start margin of -2 and a soft top.
    EXPECT_EQ(flat->Border(), QuestionAuthoringFrame::BorderVariant::FlatBorder);
    EXPECT_EQ(flat->PageStrip()->StartMargin(), -2);
    EXPECT_TRUE(flat->PageStrip()->SoftTop());
    EXPECT_EQ(flat->contentsRect(), QRect(1, 1, 298, 198));

    EXPECT_EQ(edged->PageStrip()->StartMargin(), -3);
    EXPECT_FALSE(edged->PageStrip()->SoftTop());
    // Two pixels of edge on each side; the editor and the page strip sit inside them.
    EXPECT_EQ(edged->contentsRect(), QRect(2, 2, 296, 196));
    // 200 - 2 - 1 = 197 is the last row inside the two-pixel edge.
    EXPECT_EQ(edged->PageStrip()->geometry().bottom(), 197);
    const QImage picture = edged->grab().toImage();
    const QColor shadow = SystemColors::BtnShadow(edged);
    const QColor face = SystemColors::BtnFace(edged);
    // The outer ring is drawn in the shadow colour and the ring inside it in the face colour, on
    // every side.
    for (const QPoint outer : {QPoint(0, 0), QPoint(150, 0), QPoint(299, 100), QPoint(150, 199), QPoint(0, 100)})
        EXPECT_EQ(picture.pixelColor(outer).rgb(), shadow.rgb()) << outer.x() << "," << outer.y();
    for (const QPoint inner : {QPoint(1, 1), QPoint(150, 1), QPoint(298, 100), QPoint(150, 198), QPoint(1, 100)})
        EXPECT_EQ(picture.pixelColor(inner).rgb(), face.rgb()) << inner.x() << "," << inner.y();
}

// A question text holding a picture wider than the editor: the editor scrolls sideways to the
// picture's right edge, and scrolling changes nothing that is stored.
TEST_F(TextQuestionFrameTest, PictureWiderThanTheEditorScrollsSidewaysAndStaysAsStored)
{
    show();
    const std::unique_ptr<TMultipleChoiceQuestion> question = choiceQuestion(0, 3, "A");
    // Reads the stored data with the question's 3 choices, then replaces only the question text
    // with a caption and a picture 2000 pixels wide.
    std::optional<ChoiceQuestionData> data = ReadChoiceQuestionData(question->QuestionData(), 3, false);
    ASSERT_TRUE(data);
    RVDocument text;
    text.items.append(RVItem::makeText(0, 0, u"Picture 1"_s, false));
    text.items.append(RVItem::makePicture("TGIFImage", widePictureGif(2000, 60), 0, RVItemOption::ContinuesParagraph));
    data->QuestionText = writeRVFDocument(text);
    question->SetQuestionData(WriteChoiceQuestionData(*data));
    const QByteArray stored = question->QuestionData();
    load(*question);
    QCoreApplication::processEvents();

    QScrollBar *bar = editor()->horizontalScrollBar();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(editor()->verticalScrollBar()->value(), 0);
    // The scroll range plus the viewport width covers the whole picture, so scrolling to the
    // maximum shows its right edge.
    EXPECT_GE(bar->maximum() + editor()->viewport()->width(), 2000);
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    EXPECT_TRUE(showsPictureEdge(editor()->viewport()->grab().toImage()));
    EXPECT_FALSE(frame->IsModified());
    frame->StoreItem(question.get());
    // Scrolling neither marks the frame nor changes any stored byte.
    EXPECT_EQ(question->QuestionData(), stored);
}
