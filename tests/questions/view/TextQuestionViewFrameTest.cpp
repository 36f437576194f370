/*
 * Tests TTextQuestionViewFrame, which shows a choice question as a text document in a QuestionView
 * pane with drawn choice marks kept by ChoiceMarks. The fixture builds the frame inside a 760 by
 * 560 host that is shown at once, and routes message boxes to a RecordingMessageService through
 * ScopedMessageService; showing and saving go through the ViewFrameFixtures helpers. Tests
 * round-trip responses, including a shuffled order carried inside the response, and check the
 * header caption and buttons, the show-answer state, selection limits, exhibit, case study and
 * calculator presenters, mouse and keyboard input, and sideways scrolling for wide pictures.
 */
#include "ViewFrameFixtures.h"

#include <CaseStudyFormUnit.h>
#include <ChoiceMarks.h>
#include <Calquin.h>
#include <Exceptions.h>
#include <MessageService.h>
#include <OXAExams.h>
#include <OXAQuestions.h>
#include <OXAUtils.h>
#include <QuestionLayouts.h>
#include <QuestionView.h>
#include <MultiplyExhibitFormUnit.h>
#include <RVDocument.h>
#include <RVFCodec.h>
#include <TextQuestionViewFrameUnit.h>

#include <ByteBuilder.h>
#include <WidePicture.h>

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace ViewFrameFixtures;

namespace {

class TextQuestionViewFrameTest : public ::testing::Test
{
protected:
    // recorder is declared before messages, so the scope receives an already built recorder.
    TextQuestionViewFrameTest()
        : messages(recorder)
    {
        // The frame is made visible and the host shown here, so every test starts with widgets on
        // screen.
        host.resize(760, 560);
        frame = new TTextQuestionViewFrame(&host);
        frame->SetVisible(true);
        host.show();
    }

    QByteArray save()
    {
        return savedResponse(*frame, "old bytes that must go");
    }

    // Defaults: no stored response, the caption "Question" and the answer hidden.
    void show(TQuestion *question, const QByteArray *response = nullptr, bool showAnswer = false)
    {
        showQuestion(*frame, question, response, u"Question"_s, showAnswer);
    }

    // The pane's plain text, searched for choice texts, captions and the answer line.
    QString paneText() const { return frame->QuestionPane()->toPlainText(); }

    RecordingMessageService recorder;
    ScopedMessageService messages;
    QWidget host;
    TTextQuestionViewFrame *frame = nullptr;
};

} // namespace

TEST_F(TextQuestionViewFrameTest, SaveShowSaveGivesIdenticalBytes)
{
    // A fixed seed for the shuffled order; both the single-answer and the multiple-answer kind are
    // checked.
    SetRandomSeed(11);
    frame->SetShuffleChoices(true);
    for (quint8 kind : {quint8(0), quint8(1)}) {
        SCOPED_TRACE(kind);
        auto question = choiceQuestion(kind, 5, "BD");
        show(question.get());
        clickChoice(*frame, 3);
        const QByteArray first = save();
        // Five choices give 25 bytes: five 4-byte order entries and 4 + 1 more.
        ASSERT_EQ(first.size(), 5 * 4 + 4 + 1);

        // Shown again from its own response, the frame restores the checked mark and saves the
        // same bytes, shuffling included.
        show(question.get(), &first);
        EXPECT_TRUE(frame->Marks().IsChecked(3));
        EXPECT_EQ(save(), first);
    }
}

TEST_F(TextQuestionViewFrameTest, AQuestionOfThousandsOfChoicesShowsEveryChoiceAndItsAnswer)
{
    constexpr int choices = 1000;
    auto question = choiceQuestion(0, choices, "B");
    show(question.get());
    const QString text = paneText();
    // The newline keeps "Choice 1" from matching "Choice 10" and later choices.
    EXPECT_LT(text.indexOf(u"Choice 1\n"_s), text.indexOf(u"Choice 2\n"_s));
    EXPECT_LT(text.indexOf(u"Choice 999"_s), text.indexOf(u"Choice 1000"_s));
    ASSERT_EQ(frame->Marks().Count(), choices);
    // Every choice's mark stands on its row once the document is laid out.
    frame->QuestionPane()->document()->size();
    const int top = frame->Marks().MarkRect(0).top();
    // The last mark must lie more than 999 mark heights below the first, so the marks are spread
    // down their rows and not stacked.
    EXPECT_GT(frame->Marks().MarkRect(choices - 1).top() - top, (choices - 1) * ChoiceMarks::MarkHeight);
    const QByteArray untouched = save();
    show(question.get(), &untouched);
    // An untouched response round-trips as well.
    EXPECT_EQ(save(), untouched);

    clickChoice(*frame, 1);
    // Choice B alone is right, and the fixture's question earns 3 for it.
    EXPECT_EQ(frame->GetEarnedPoints(), 3);
    const QByteArray answered = save();
    // Shown with the answer, the saved selection is checked again and the answer line names B.
    show(question.get(), &answered, true);
    EXPECT_TRUE(frame->Marks().IsChecked(1));
    EXPECT_TRUE(paneText().contains(u"Answer: B"_s));
    EXPECT_EQ(save(), answered);
}

// Ctrl+Home (and Shift+Ctrl+Home, and Up onto the first line) from far down shows the pane's
// top with its margin, as on first show; Ctrl+End goes down again.
TEST_F(TextQuestionViewFrameTest, CaretKeysToTheStartShowTheTopOfThePane)
{
    // 200 choices make the pane tall enough to scroll.
    auto question = choiceQuestion(0, 200, "B");
    show(question.get());
    QCoreApplication::processEvents();
    QuestionView *pane = frame->QuestionPane();
    QScrollBar *bar = pane->verticalScrollBar();
    ASSERT_EQ(bar->value(), 0);
    // The maximum must exceed the top margin, so a scroll that stopped at the margin cannot pass
    // for the top.
    ASSERT_GT(bar->maximum(), pane->Margins().top());
    pane->setFocus();
    const struct
    {
        const char *name;
        QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    } cases[] = {
        {"Ctrl+Home", {{Qt::Key_Home, Qt::ControlModifier}}},
        {"Shift+Ctrl+Home", {{Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier}}},
        {"Ctrl+Home twice", {{Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_Home, Qt::ControlModifier}}},
        {"Up", {{Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_Down, {}}, {Qt::Key_Up, {}}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the bottom, scrolled past the top margin.
        QTest::keyClick(pane, Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_GT(bar->value(), pane->Margins().top());
        for (const auto &[key, modifiers] : c.keys) {
            // Down again first, so that Up has far to scroll.
            if (key == Qt::Key_Up)
                bar->setValue(bar->maximum());
            QTest::keyClick(pane, key, modifiers);
        }
        QCoreApplication::processEvents();
        // The bar must be exactly at 0, not at the margin, and the caret at the document's start.
        EXPECT_EQ(bar->value(), 0);
        EXPECT_EQ(pane->textCursor().position(), 0);
    }
}

TEST_F(TextQuestionViewFrameTest, ShuffledOrderRestoredFromResponseRemapsTheCorrectLetters)
{
    frame->SetShuffleChoices(true);
    auto question = choiceQuestion(0, 3, "A");
    // Display order 3, 1, 2, followed by the selected letter B.
    const QByteArray response = ByteBuilder().int32(3).int32(1).int32(2).string("B");
    show(question.get(), &response);
    // With shuffling on, the question's correct first choice shows second, so the correct letters
    // become B and selecting B earns 3.
    EXPECT_EQ(frame->GetCorrectLetters(), u"B"_s);
    EXPECT_EQ(frame->GetEarnedPoints(), 3);
    EXPECT_EQ(frame->GetResponseText(), u"B"_s);
    // Display position A shows the question's third choice.
    const QString text = paneText();
    EXPECT_LT(text.indexOf(u"Choice 3"_s), text.indexOf(u"Choice 1"_s));
    EXPECT_LT(text.indexOf(u"Choice 1"_s), text.indexOf(u"Choice 2"_s));

    // With shuffling off the stored order is not applied and the correct letter is A again.
    frame->SetShuffleChoices(false);
    show(question.get(), &response);
    EXPECT_EQ(frame->GetCorrectLetters(), u"A"_s);
}

TEST_F(TextQuestionViewFrameTest, HeaderCaptionComesFromTheOwnerElseFromTheCaller)
{
    TExam exam;
    for (int i = 0; i < 10; ++i)
        exam.AddQuestion(choiceQuestion(0, 2, "A"));
    // Question index 2 of 10 is captioned "Item 3 of 10", counted from one, and the caption also
    // shows in the pane.
    show(exam.GetQuestion(2));
    EXPECT_EQ(frame->Caption(), u"Item 3 of 10"_s);
    EXPECT_TRUE(paneText().contains(u"Item 3 of 10"_s));

    auto loose = choiceQuestion(0, 2, "A");
    show(loose.get());
    // A question outside any exam takes the caption passed to show.
    EXPECT_EQ(frame->Caption(), u"Question"_s);
}

TEST_F(TextQuestionViewFrameTest, HeaderButtonsFollowTheSettings)
{
    struct Case
    {
        bool calculator;
        bool showAnswerButton;
        int exhibits;
        bool caseStudy;
        bool hasCalculator;
        bool hasExhibit;
        bool hasShowAnswer;
    };
    // Each row: the two frame settings, the exhibit count and the case study flag, then which of
    // the three buttons must exist.
    const Case cases[] = {
        {true, false, 0, false, true, false, false},
        {false, false, 0, false, false, false, false},
        {true, true, 2, false, true, true, true},
        {true, false, 2, true, true, false, false},   // case study: exhibits go to its dialog
    };
    for (const Case &testCase : cases) {
        frame->SetCalculatorButton(testCase.calculator);
        frame->SetShowAnswerButton(testCase.showAnswerButton);
        auto question = choiceQuestion(0, 2, "A", testCase.caseStudy);
        if (testCase.exhibits > 0) {
            question->SetExhibitCount(quint8(testCase.exhibits));
            question->SetExhibits(exhibits({u"One"_s, u"Two"_s}));
        }
        show(question.get());
        EXPECT_EQ(frame->CalculatorButtonWidget() != nullptr, testCase.hasCalculator);
        EXPECT_EQ(frame->ExhibitButton() != nullptr, testCase.hasExhibit);
        EXPECT_EQ(frame->ShowAnswerButton() != nullptr, testCase.hasShowAnswer);
        if (frame->CalculatorButtonWidget() != nullptr) {
            // The calculator button is 85 by 23 with its label; the show-answer button is 100
            // wide.
            EXPECT_EQ(frame->CalculatorButtonWidget()->size(), QSize(85, 23));
            EXPECT_EQ(frame->CalculatorButtonWidget()->text(), u"Calculator"_s);
        }
        if (frame->ShowAnswerButton() != nullptr) {
            EXPECT_EQ(frame->ShowAnswerButton()->width(), 100);
        }
    }
}

TEST_F(TextQuestionViewFrameTest, ButtonsStandRightToLeftInTheHeader)
{
    frame->SetShowAnswerButton(true);
    auto question = choiceQuestion(0, 2, "A");
    question->SetExhibitCount(1);
    question->SetExhibits(exhibits({u"One"_s}));
    show(question.get());
    QuestionView *pane = frame->QuestionPane();
    // Controls are laid out explicitly before their rectangles are read.
    pane->LayoutControls();
    const QRect calculator = pane->ControlRect(frame->CalculatorButtonWidget());
    const QRect exhibit = pane->ControlRect(frame->ExhibitButton());
    const QRect showAnswer = pane->ControlRect(frame->ShowAnswerButton());
    // From right to left: calculator, exhibit, show answer, in one row, the calculator ending
    // within 30 pixels of the viewport's right edge.
    EXPECT_LT(showAnswer.right(), exhibit.left());
    EXPECT_LT(exhibit.right(), calculator.left());
    EXPECT_EQ(calculator.top(), exhibit.top());
    EXPECT_GT(calculator.right(), pane->viewport()->width() - 30);
    // The button's geometry equals the rectangle the pane reserved for it.
    EXPECT_EQ(frame->CalculatorButtonWidget()->geometry(), calculator);
}

TEST_F(TextQuestionViewFrameTest, ShowAnswerColoursLocksAndAppendsTheAnswer)
{
    frame->SetShowAnswerButton(true);
    auto question = choiceQuestion(1, 3, "AC");
    show(question.get());
    EXPECT_FALSE(paneText().contains(u"Answer: "_s));
    // The click turns show-answer on: the letters and explanation are appended, the button reads
    // "Hide Answer" and the marks are disabled.
    QTest::mouseClick(frame->ShowAnswerButton(), Qt::LeftButton);
    EXPECT_TRUE(frame->ShowAnswer());
    EXPECT_TRUE(paneText().contains(u"Answer: AC"_s));
    EXPECT_TRUE(paneText().contains(u"Because it is."_s));
    EXPECT_EQ(frame->ShowAnswerButton()->text(), u"Hide Answer"_s);
    EXPECT_FALSE(frame->Marks().IsEnabled());
    // Pressing a choice's text while the answer shows selects nothing.
    frame->PressChoiceText(0);
    EXPECT_EQ(frame->GetResponseSummary(), QString());

    // Turning it off removes the answer text and enables the marks again.
    frame->SetShowAnswer(false);
    EXPECT_FALSE(paneText().contains(u"Answer: "_s));
    EXPECT_EQ(frame->ShowAnswerButton()->text(), u"Show Answer"_s);
    EXPECT_TRUE(frame->Marks().IsEnabled());
}

TEST_F(TextQuestionViewFrameTest, SetShowAnswerBeforeShowingOnlyStoresTheState)
{
    // Set before any question, the state only takes effect when the next question is shown, with
    // the marks already disabled there.
    frame->SetShowAnswer(true);
    EXPECT_TRUE(paneText().isEmpty());
    auto question = choiceQuestion(0, 2, "B");
    frame->ShowQuestion(question.get(), nullptr, QString(), false, false);
    EXPECT_TRUE(paneText().contains(u"Answer: B"_s));
    EXPECT_FALSE(frame->Marks().IsEnabled());
}

TEST_F(TextQuestionViewFrameTest, PressingTheTextOfTheSelectedRadioClearsTheSelection)
{
    auto question = choiceQuestion(0, 3, "B");
    show(question.get());
    // Pressing a radio's text checks it; clicking another radio moves the selection.
    frame->PressChoiceText(1);
    EXPECT_TRUE(frame->Marks().IsChecked(1));
    clickChoice(*frame, 2);
    EXPECT_FALSE(frame->Marks().IsChecked(1));
    EXPECT_TRUE(frame->Marks().IsChecked(2));
    clickChoice(*frame, 2);   // a radio stays selected
    EXPECT_TRUE(frame->Marks().IsChecked(2));
    // Pressing the text of the checked radio clears it, and the response text becomes "[None]".
    frame->PressChoiceText(2);
    EXPECT_FALSE(frame->Marks().IsChecked(2));
    EXPECT_EQ(frame->GetResponseText(), u"[None]"_s);
}

TEST_F(TextQuestionViewFrameTest, CheckingBeyondTheLimitIsRefusedWithTheWarning)
{
    // Warnings get the host as owner, as each recorded request must show.
    frame->SetMessageOwner(&host);
    auto question = choiceQuestion(1, 4, "AC");
    question->SetCheckNumberOfSelected(true);
    show(question.get());
    // Two choices are checked, one by click and one by text; the third and fourth attempts, one of
    // each kind, are both refused with one warning each.
    clickChoice(*frame, 0);
    frame->PressChoiceText(1);
    clickChoice(*frame, 2);
    EXPECT_FALSE(frame->Marks().IsChecked(2));
    frame->PressChoiceText(3);
    EXPECT_FALSE(frame->Marks().IsChecked(3));
    ASSERT_EQ(recorder.requests().size(), 2);
    for (const RecordingMessageService::Request &request : recorder.requests()) {
        EXPECT_EQ(request.caption, u"Multiple Choice"_s);
        EXPECT_EQ(request.text, u"A maximum of 2 responses is permitted for this item. Clear a selection before "
                                "you select another one."_s);
        EXPECT_EQ(request.owner, &host);
    }
    // The summary keeps only the first two letters.
    EXPECT_EQ(frame->GetResponseSummary(), u"AB"_s);
}

TEST_F(TextQuestionViewFrameTest, TheFrameKeepsNoReferenceToTheQuestion)
{
    // The exhibit block outlives the question, which is destroyed at the end of the inner scope.
    QByteArray exhibitsBlock = exhibits({u"Plan"_s, u"Map"_s});
    QList<ShownExhibit> presented;
    // A presenter callback takes the place of the exhibit dialog and records what it receives.
    frame->SetExhibitPresenter([&presented](QWidget *, const QList<ShownExhibit> &shown) { presented = shown; });
    {
        auto question = choiceQuestion(1, 3, "B");
        question->SetExhibitCount(2);
        question->SetExhibits(exhibitsBlock);
        show(question.get());
    }
    // The question is gone; the frame still answers from its copies.
    frame->PressChoiceText(1);
    // Scoring, the exhibit button and the answer text all still work after the question is gone.
    EXPECT_EQ(frame->GetEarnedPoints(), 3);
    QTest::mouseClick(frame->ExhibitButton(), Qt::LeftButton);
    ASSERT_EQ(presented.size(), 2);
    EXPECT_EQ(presented.at(0).Title, u"Plan"_s);
    EXPECT_EQ(presented.at(1).Title, u"Map"_s);
    frame->SetShowAnswer(true);
    EXPECT_TRUE(paneText().contains(u"Answer: B"_s));
}

TEST_F(TextQuestionViewFrameTest, CaseStudyButtonHandsTitleTextAndExhibitsToTheViewer)
{
    QString title;
    QByteArray caseStudy;
    int exhibitCount = -1;
    // The case study presenter records the title, the text and how many exhibits it receives.
    frame->SetCaseStudyPresenter([&](QWidget *, const QString &shownTitle, const QByteArray &text,
                                     const QList<ShownExhibit> &shown) {
        title = shownTitle;
        caseStudy = text;
        exhibitCount = int(shown.size());
    });
    auto question = choiceQuestion(0, 2, "A", true);
    question->SetExhibitCount(1);
    question->SetExhibits(exhibits({u"Plan"_s}));
    show(question.get());
    // The case study button is found by its object name among the viewport's children.
    auto *button = frame->QuestionPane()->viewport()->findChild<QPushButton *>(u"cmdCaseStudy"_s);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(title, u"Contoso"_s);
    EXPECT_EQ(caseStudy, richText(u"The case of Contoso."_s));
    EXPECT_EQ(exhibitCount, 1);
}

TEST_F(TextQuestionViewFrameTest, DamagedQuestionDataRaisesReadErrorAndLeavesTheFrameEmpty)
{
    auto question = choiceQuestion(0, 3, "A");
    // Question data holding only the int32 500 cannot be read.
    question->SetQuestionData(ByteBuilder().int32(500).data());
    EXPECT_THROW(show(question.get()), EReadError);
    // After the error the frame reports nothing shown.
    EXPECT_FALSE(frame->IsShown());
}

TEST_F(TextQuestionViewFrameTest, SecondCalculatorClickLeavesOneCalculatorUnderTheButton)
{
    auto question = choiceQuestion(0, 2, "A");
    show(question.get());
    QuestionView *pane = frame->QuestionPane();
    pane->LayoutControls();
    // The first click opens the calculator, which the test then moves away to (0, 0).
    QTest::mouseClick(frame->CalculatorButtonWidget(), Qt::LeftButton);
    QWidget *calculator = FindCalc(pane);
    ASSERT_NE(calculator, nullptr);
    calculator->move(0, 0);
    // A second click opens no second calculator and brings the existing one back under the button.
    QTest::mouseClick(frame->CalculatorButtonWidget(), Qt::LeftButton);
    EXPECT_EQ(pane->findChildren<QWidget *>(u"SciCalc"_s).size(), 1);
    const QRect button(frame->CalculatorButtonWidget()->mapTo(pane, QPoint(0, 0)),
                       frame->CalculatorButtonWidget()->size());
    EXPECT_EQ(calculator->geometry().right(), button.right());
    // bottom() + 1 is the first row under the button, so the gap is exactly 10 pixels, with the
    // right edges aligned.
    EXPECT_EQ(calculator->y(), button.bottom() + 1 + 10);

    // It stays across another question and closes when the item is left.
    show(question.get());
    EXPECT_EQ(FindCalc(pane), calculator);
    QPointer<QWidget> watched = calculator;
    frame->CloseCalculator();
    // The deletion is deferred: the QPointer turns null only once posted DeferredDelete events are
    // delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    frame->CloseCalculator();   // nothing open: nothing happens
}

TEST_F(TextQuestionViewFrameTest, CalculatorThatCannotStartShowsTheErrorBox)
{
    // A launcher returning 0 makes the click report the error box, recorded with the error icon
    // flag.
    frame->SetCalculatorLauncher([](QWidget *, int, int, int) { return 0; });
    auto question = choiceQuestion(0, 2, "A");
    show(question.get());
    QTest::mouseClick(frame->CalculatorButtonWidget(), Qt::LeftButton);
    ASSERT_EQ(recorder.requests().size(), 1);
    EXPECT_EQ(recorder.requests().at(0).text,
              u"Cannot find 'calc.exe'. Use Add/Remove Programs in Control Panel to install calculator."_s);
    EXPECT_EQ(recorder.requests().at(0).flags & MessageBoxFlags::IconMask, MessageBoxFlags::IconError);
}

TEST_F(TextQuestionViewFrameTest, ExhibitButtonOpensTheSingleOrTheTabbedDialog)
{
    QStringList dialogs;
    QStringList tabs;
    // Every dialog is recorded by class and title and closed as rejected; a tabbed one also
    // reports its tab titles.
    recorder.setDialogHandler([&](QDialog &dialog) {
        dialogs.append(QString::fromLatin1(dialog.metaObject()->className()) + u' ' + dialog.windowTitle());
        if (auto *tabbed = qobject_cast<TMultiplyExhibitForm *>(&dialog)) {
            for (int i = 0; i < tabbed->pcExhibit->count(); ++i)
                tabs.append(tabbed->pcExhibit->tabText(i));
        }
        return int(QDialog::Rejected);
    });
    // One exhibit opens TExhibitForm; three open TMultiplyExhibitForm with one tab per exhibit.
    for (const QStringList &titles : {QStringList{u"Plan"_s}, QStringList{u"Plan"_s, u"Map"_s, u"Site"_s}}) {
        auto question = choiceQuestion(0, 2, "A");
        question->SetExhibitCount(quint8(titles.size()));
        question->SetExhibits(exhibits(titles));
        show(question.get());
        QTest::mouseClick(frame->ExhibitButton(), Qt::LeftButton);
    }
    EXPECT_EQ(dialogs, QStringList({u"TExhibitForm Exhibit"_s, u"TMultiplyExhibitForm Exhibit"_s}));
    EXPECT_EQ(tabs, QStringList({u"Plan"_s, u"Map"_s, u"Site"_s}));
}

TEST_F(TextQuestionViewFrameTest, CaseStudyWithoutExhibitsShowsTitleEmptyLineAndText)
{
    QString shown;
    bool hasTabs = true;
    // The case study form reports its plain text and whether it has tabs.
    recorder.setDialogHandler([&](QDialog &dialog) {
        auto *caseStudy = qobject_cast<TCaseStudyForm *>(&dialog);
        if (caseStudy != nullptr) {
            shown = caseStudy->rvCaseStudy->toPlainText();
            hasTabs = caseStudy->HasTabs();
        }
        return int(QDialog::Accepted);
    });
    auto question = choiceQuestion(0, 2, "A", true);
    show(question.get());
    frame->ShowCaseStudy();
    EXPECT_FALSE(hasTabs);
    // Without exhibits there are no tabs, and the text is the title, an empty line and the case
    // text.
    EXPECT_EQ(shown, u"Contoso\n\nThe case of Contoso."_s);
}

TEST_F(TextQuestionViewFrameTest, HeaderWithoutButtonsIsOneCaptionCell)
{
    frame->SetCalculatorButton(false);
    auto question = choiceQuestion(0, 2, "A");
    show(question.get());
    QTextCursor start(frame->QuestionPane()->document());
    // The header table is reached at the document's second block.
    start.movePosition(QTextCursor::NextBlock);
    QTextTable *header = start.currentTable();
    ASSERT_NE(header, nullptr);
    // Without buttons the header has a single column holding the caption.
    EXPECT_EQ(header->columns(), 1);
    EXPECT_EQ(header->cellAt(0, 0).firstCursorPosition().block().text(), u"Question"_s);
}

TEST_F(TextQuestionViewFrameTest, MousePressOnTheChoiceTextTogglesItsControl)
{
    auto question = choiceQuestion(1, 3, "B");
    show(question.get());
    QuestionView *pane = frame->QuestionPane();
    const QTextCursor found = pane->document()->find(u"Choice 2"_s);
    ASSERT_FALSE(found.isNull());
    // The click goes to the centre of the caret rectangle at the found text.
    const QPoint onText = pane->cursorRect(found).center();
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier, onText);
    EXPECT_TRUE(frame->Marks().IsChecked(1));
    // A right click on the same text toggles it off again.
    QTest::mouseClick(pane->viewport(), Qt::RightButton, Qt::NoModifier, onText);
    EXPECT_FALSE(frame->Marks().IsChecked(1));
    EXPECT_EQ(frame->GetResponseSummary(), QString());
}

TEST_F(TextQuestionViewFrameTest, PlainLetterKeysActLikeClicksOnTheShownChoices)
{
    // Shown in the order 3, 1, 2: the letter A is the question's third choice.
    frame->SetShuffleChoices(true);
    // The order 3, 1, 2 with no letter selected.
    const QByteArray order = ByteBuilder().int32(3).int32(1).int32(2).string("");
    // Key clicks reach the focus widget only in an active window.
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    struct Step
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *selected;
    };
    const struct
    {
        quint8 kind;
        bool focusOnControl;
        // Each step gives a key, its modifiers and the summary that must follow it.
        std::vector<Step> steps;
    } cases[] = {
        // One answer: a letter selects, another letter moves the selection, the same letter
        // clears it, a letter past the last choice and Ctrl+letter do nothing.
        {0, false, {{Qt::Key_A, Qt::NoModifier, "A"}, {Qt::Key_B, Qt::NoModifier, "B"},
                    {Qt::Key_D, Qt::NoModifier, "B"}, {Qt::Key_C, Qt::ControlModifier, "B"},
                    {Qt::Key_B, Qt::NoModifier, ""}, {Qt::Key_C, Qt::ShiftModifier, "C"}}},
        // Several answers: letters check their boxes, the same letter clears its box.
        {1, false, {{Qt::Key_A, Qt::NoModifier, "A"}, {Qt::Key_C, Qt::NoModifier, "AC"},
                    {Qt::Key_A, Qt::NoModifier, "C"}, {Qt::Key_Z, Qt::NoModifier, "C"}}},
        // The same with the focus on a choice's own button.
        {1, true, {{Qt::Key_B, Qt::NoModifier, "B"}, {Qt::Key_B, Qt::NoModifier, ""}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << ", focus on control " << c.focusOnControl);
        auto question = choiceQuestion(c.kind, 3, "A");
        show(question.get(), &order);
        ASSERT_TRUE(paneText().indexOf(u"Choice 3"_s) < paneText().indexOf(u"Choice 1"_s));
        // Focus goes either to the marks' widget or to the pane, depending on the case.
        QWidget *focus = c.focusOnControl ? frame->Marks().FocusWidget() : frame->QuestionPane();
        focus->setFocus();
        for (const Step &step : c.steps) {
            // Each key goes to whichever widget holds focus after the previous step.
            QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
            EXPECT_EQ(frame->GetResponseSummary(), QString::fromLatin1(step.selected)) << "after key " << step.key;
            // Display position p must be checked exactly when the expected letters contain 'A' +
            // p.
            for (int position = 0; position < 3; ++position)
                EXPECT_EQ(frame->Marks().IsChecked(position),
                          QString::fromLatin1(step.selected).contains(QChar(u'A' + position)));
        }
    }
}

TEST_F(TextQuestionViewFrameTest, LetterKeysAreRefusedBeyondTheLimitAndWhileTheAnswerShows)
{
    frame->SetMessageOwner(&host);
    auto question = choiceQuestion(1, 3, "AB");
    // Two correct letters with the limit on: the third letter key is refused with a single
    // warning.
    question->SetCheckNumberOfSelected(true);
    show(question.get());
    frame->QuestionPane()->setFocus();
    QTest::keyClick(frame->QuestionPane(), Qt::Key_A);
    QTest::keyClick(frame->QuestionPane(), Qt::Key_B);
    QTest::keyClick(frame->QuestionPane(), Qt::Key_C);
    EXPECT_EQ(frame->GetResponseSummary(), u"AB"_s);
    EXPECT_EQ(recorder.requests().size(), 1);

    // While the answer shows, a letter key changes nothing.
    frame->SetShowAnswer(true);
    QTest::keyClick(frame->QuestionPane(), Qt::Key_A);
    EXPECT_EQ(frame->GetResponseSummary(), u"AB"_s);
}

// Pictures wider than the pane in the question text and in a choice: the pane scrolls sideways
// to the widest picture's right edge and opens at the top, and the choice buttons stand on
// their choices at any sideways position. A question of text only has no sideways range.
TEST_F(TextQuestionViewFrameTest, PicturesWiderThanThePaneScrollSidewaysWithTheButtonsOnTheirChoices)
{
    QuestionView *pane = frame->QuestionPane();
    QScrollBar *bar = pane->horizontalScrollBar();
    // For each choice the table tagged position + 1 is found, and its mark's centre must lie
    // inside that table's row and within 40 pixels of the row's left.
    const auto buttonsStandOnTheirChoices = [this, pane] {
        const QList<QTextFrame *> frames = pane->document()->rootFrame()->childFrames();
        for (int position = 0; position < 3; ++position) {
            SCOPED_TRACE(position);
            const QRect mark = frame->Marks().MarkRect(position);
            const auto choice = std::find_if(frames.begin(), frames.end(), [position](QTextFrame *table) {
                return QuestionView::TableTag(qobject_cast<QTextTable *>(table)) == position + 1;
            });
            ASSERT_NE(choice, frames.end());
            const QRect row = pane->TableRect(qobject_cast<QTextTable *>(*choice));
            EXPECT_TRUE(row.contains(mark.center()));
            EXPECT_LT(mark.left() - row.left(), 40) << "in the choice's first column";
        }
    };
    // Rich text of the words "Picture 1" followed, in the same paragraph, by a GIF picture of the
    // given width and 60 high.
    const auto pictureText = [](int width) {
        RVDocument document;
        document.items.append(RVItem::makeText(0, 0, u"Picture 1"_s, false));
        document.items.append(RVItem::makePicture("TGIFImage", widePictureGif(width, 60), 0, RVItemOption::ContinuesParagraph));
        return writeRVFDocument(document);
    };

    auto question = choiceQuestion(0, 3, "A");
    show(question.get());
    QCoreApplication::processEvents();
    // Plain text needs no sideways range.
    EXPECT_EQ(bar->maximum(), 0);
    buttonsStandOnTheirChoices();

    ChoiceQuestionData data;
    data.QuestionText = pictureText(2000);
    // Its right edge is out of view once the pane shows the wider one's.
    data.ChoiceTexts = {richText(u"Choice 1"_s), pictureText(800), richText(u"Choice 3"_s)};
    data.Explanation = richText(u"Because it is."_s);
    question->SetQuestionData(WriteChoiceQuestionData(data));
    show(question.get());
    QCoreApplication::processEvents();
    EXPECT_EQ(pane->verticalScrollBar()->value(), 0);
    EXPECT_EQ(bar->value(), 0);
    // The sideways range plus the viewport width reaches at least the 2000-pixel picture.
    EXPECT_GE(bar->maximum() + pane->viewport()->width(), 2000);
    // At the left end the picture's right edge is out of view.
    EXPECT_FALSE(showsPictureEdge(pane->viewport()->grab().toImage()));
    buttonsStandOnTheirChoices();
    saveShot(host, "view-wide-picture-left");

    // At the far right both the picture's body and its edge are in view.
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    const QImage shown = pane->viewport()->grab().toImage();
    EXPECT_TRUE(showsPictureBody(shown));
    EXPECT_TRUE(showsPictureEdge(shown));
    buttonsStandOnTheirChoices();
    saveShot(host, "view-wide-picture-right");
}

// A picture wider than the pane in the explanation: the yellow answer box grows with it, the
// answer line and the explanation as one box, and scrolls sideways to its right edge; a pane
// wide enough for the picture shows the box as wide as the pane again.
TEST_F(TextQuestionViewFrameTest, AWidePictureInTheExplanationStaysWithinTheAnswerBox)
{
    QuestionView *pane = frame->QuestionPane();
    auto question = choiceQuestion(0, 3, "A");
    ChoiceQuestionData data;
    data.QuestionText = richText(u"Which plan?"_s);
    data.ChoiceTexts = {richText(u"Choice 1"_s), richText(u"Choice 2"_s), richText(u"Choice 3"_s)};
    data.Explanation = textAndPicture(u"See the plan:"_s, 2000);
    question->SetQuestionData(WriteChoiceQuestionData(data));
    struct Case
    {
        const char *text;
        int width;
        bool isWiderThanPane;
    };
    // 760 is narrower than the 2000-pixel picture and 2300 wider.
    for (const Case &c : {Case{"a pane narrower than the picture", 760, true}, Case{"a wide pane", 2300, false}}) {
        SCOPED_TRACE(c.text);
        host.resize(c.width, 560);
        // The frame is resized with the host before the question is shown again with its answer.
        frame->resize(host.size());
        show(question.get(), nullptr, true);
        QCoreApplication::processEvents();
        const QList<QRect> boxes = answerBoxes(*pane);
        // Two answer boxes: the answer line and the explanation.
        ASSERT_EQ(boxes.size(), 2);
        const int right = firstPictureRight(*pane);
        ASSERT_GT(right, 2000);
        // The cell's padding beside the picture; the answer line's box as wide.
        EXPECT_GE(boxes[1].right(), right + 4);
        EXPECT_EQ(boxes[0].left(), boxes[1].left());
        EXPECT_EQ(boxes[0].right(), boxes[1].right());
        QScrollBar *bar = pane->horizontalScrollBar();
        if (c.isWiderThanPane) {
            // In the narrow pane the explanation box ends within 10 pixels of the picture, and the
            // sideways range reaches that edge.
            EXPECT_LE(boxes[1].right(), right + 10);
            EXPECT_GE(bar->maximum() + pane->viewport()->width(), boxes[1].right());
            saveShot(host, "view-wide-explanation-picture");
        } else {
            // In the wide pane the box fills the viewport to within 10 pixels and nothing scrolls
            // sideways.
            EXPECT_GE(boxes[1].right(), pane->viewport()->width() - 10);
            EXPECT_EQ(bar->maximum(), 0);
        }
    }
}

// Choices past Z are numbered, each has a drawn mark and no widget of its own, and a mark far
// down answers the mouse as the first does.
TEST_F(TextQuestionViewFrameTest, ChoicesPastZAreNumberedAndDrawnWithoutAWidgetEach)
{
    constexpr int choices = 300;
    auto question = choiceQuestion(1, choices, "A^");
    show(question.get());
    const QString text = paneText();
    // Choice 26 is still lettered Z; from choice 27 on the label is the number.
    EXPECT_TRUE(text.contains(u"Z.\nChoice 26"_s));
    EXPECT_TRUE(text.contains(u"27.\nChoice 27"_s));
    EXPECT_TRUE(text.contains(u"300.\nChoice 300"_s));
    // "[" follows 'Z' among character codes, so it must not appear as a 27th letter.
    EXPECT_FALSE(text.contains(u"[."_s));
    // A number keeps to one line, and every choice's text starts where the others' do.
    QTextDocument *document = frame->QuestionPane()->document();
    // Returns the line count and the left edge of the block holding the found text.
    const auto placeOf = [document](const QString &what) {
        const QTextCursor found = document->find(what);
        const QTextBlock block = found.block();
        const QRectF box = document->documentLayout()->blockBoundingRect(block);
        return std::pair{block.layout()->lineCount(), box.left()};
    };
    for (const QString &label : {u"A."_s, u"Z."_s, u"27."_s, u"300."_s}) {
        SCOPED_TRACE(label.toStdString());
        EXPECT_EQ(placeOf(label).first, 1);
    }
    // The first and last choice texts start at the same x.
    EXPECT_EQ(placeOf(u"Choice 1"_s).second, placeOf(u"Choice 300"_s).second);
    EXPECT_EQ(frame->Marks().Count(), choices);
    // 300 choices leave fewer than 10 widgets in the viewport, since the marks are drawn.
    EXPECT_LT(frame->QuestionPane()->viewport()->findChildren<QWidget *>().size(), 10);

    clickChoice(*frame, 0);
    // Choice 30 is named "30"; choices 1 and 30 together earn the fixture's 3 points, and adding
    // choice 300 drops the score to 0.
    clickChoice(*frame, 29);
    EXPECT_EQ(frame->GetResponseText(), u"A, 30"_s);
    EXPECT_EQ(frame->GetEarnedPoints(), 3);
    clickChoice(*frame, choices - 1);
    EXPECT_TRUE(frame->Marks().IsChecked(choices - 1));
    EXPECT_EQ(frame->GetResponseSummary(), u"A, 30, 300"_s);
    EXPECT_EQ(frame->GetEarnedPoints(), 0);
    const QByteArray saved = save();
    // Shown with the answer, the answer line reads "A, 30" and the saved bytes round-trip.
    show(question.get(), &saved, true);
    EXPECT_TRUE(paneText().contains(u"Answer: A, 30"_s));
    EXPECT_EQ(save(), saved);
}

// The keyboard reaches the marks as it reached a row of buttons: Tab goes from mark to mark in
// order and on past the last, the arrows move among them, Space clicks the one with the focus,
// Alt and a letter clicks that choice; nothing answers while the answer shows.
TEST_F(TextQuestionViewFrameTest, TheKeyboardMovesAmongTheMarksAndClicksThem)
{
    // Key events reach the focused mark only in an active window.
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    for (const quint8 kind : {quint8(0), quint8(1)}) {
        SCOPED_TRACE(int(kind));
        auto question = choiceQuestion(kind, 4, "B");
        show(question.get());
        ChoiceMarks &marks = frame->Marks();
        QWidget *focus = marks.FocusWidget();
        // Focus arrives on the first mark.
        focus->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(focus->hasFocus());
        EXPECT_EQ(marks.FocusedMark(), 0);
        // Tab moves to the next mark instead of leaving the marks.
        QTest::keyClick(focus, Qt::Key_Tab);
        EXPECT_EQ(marks.FocusedMark(), 1);
        QTest::keyClick(focus, Qt::Key_Space);
        EXPECT_EQ(frame->GetResponseSummary(), u"B"_s);
        // Down twice from mark 1 reaches mark 3, and Up goes back to 2.
        QTest::keyClick(focus, Qt::Key_Down);
        QTest::keyClick(focus, Qt::Key_Down);
        EXPECT_EQ(marks.FocusedMark(), 3);
        QTest::keyClick(focus, Qt::Key_Up);
        EXPECT_EQ(marks.FocusedMark(), 2);
        QTest::keyClick(focus, Qt::Key_Space);
        EXPECT_EQ(frame->GetResponseSummary(), kind == 0 ? u"C"_s : u"BC"_s);
        // A check box turns over; a radio button stays checked.
        QTest::keyClick(focus, Qt::Key_Space);
        EXPECT_EQ(frame->GetResponseSummary(), kind == 0 ? u"C"_s : u"B"_s);
        // Alt+A focuses mark 0 and clicks it: the radio kind replaces C with A, the check box kind
        // adds A to B.
        QTest::keyClick(focus, Qt::Key_A, Qt::AltModifier);
        EXPECT_EQ(marks.FocusedMark(), 0);
        EXPECT_EQ(frame->GetResponseSummary(), kind == 0 ? u"A"_s : u"AB"_s);
        // Before the first mark Shift+Tab leaves the marks.
        QTest::keyClick(focus, Qt::Key_Backtab);
        EXPECT_FALSE(focus->hasFocus());

        frame->SetShowAnswer(true);
        // Showing the answer disables the focus widget; Alt+C and a click then leave the summary
        // as it was.
        EXPECT_FALSE(focus->isEnabled());
        const QString answered = frame->GetResponseSummary();
        QTest::keyClick(frame->QuestionPane(), Qt::Key_C, Qt::AltModifier);
        clickChoice(*frame, 2);
        EXPECT_EQ(frame->GetResponseSummary(), answered);
        frame->SetShowAnswer(false);
    }
}
