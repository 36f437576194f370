/*
 * Tests the fill-in-the-blank view frame as the candidate uses it: typing into its answer box,
 * scoring, saving and restoring responses, code-page filtering of typed characters, answer mode
 * and the box's placement beside its label. Each test builds a question through the blankQuestion
 * fixture, shows it in the fixture's host, drives the edit box with QTest key or input-method
 * events, and reads the result through the frame's getters and save(). Damaged responses or answer
 * data raise EReadError out of show and leave the frame not shown.
 */
#include "ViewFrameFixtures.h"

#include <AnsiTextValidator.h>
#include <Exceptions.h>
#include <FillInTheBlankViewFrameUnit.h>
#include <OXAQuestions.h>
#include <QuestionLayouts.h>
#include <QuestionView.h>

#include <ByteBuilder.h>
#include <TypedInput.h>

#include <QApplication>
#include <QBuffer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace ViewFrameFixtures;

namespace {

class FillInTheBlankViewFrameTest : public ShownViewFrameTest<TFillInTheBlankViewFrame>
{
protected:
    FillInTheBlankViewFrameTest()
        : ShownViewFrameTest({700, 400}, u"Question"_s, false)
    {
    }

    // The edit box stands on the label's line, 15 pixels after the label's text, up to 4
    // pixels inside the view's right text margin (10 pixels).
    void expectBesideLabel()
    {
        const QRect label = frame->LabelRect();
        const QRect edit = frame->AnswerEdit()->geometry();
        // The expected left edge assumes the label text is drawn in this font.
        const QFontMetrics metrics(QFont(u"Arial"_s, 10, QFont::Bold));
        EXPECT_EQ(edit.top(), label.top());
        EXPECT_EQ(edit.left(), label.left() + metrics.horizontalAdvance(u"Your Response:"_s) + 15);
        // QRect::right is inclusive, so right + 1 is the box's first pixel past its edge.
        EXPECT_EQ(edit.right() + 1, frame->QuestionPane()->viewport()->width() - 10 - 4);
        EXPECT_EQ(edit.height(), 35);
    }

};

} // namespace

TEST_F(FillInTheBlankViewFrameTest, SaveShowSaveGivesIdenticalBytes)
{
    auto question = blankQuestion({u"New York"_s});
    show(question.get());
    // Two inner spaces and a trailing space are typed so that the saved bytes show the text is
    // kept exactly as entered.
    QTest::keyClicks(frame->AnswerEdit(), u"New  York "_s);
    const QByteArray first = save();
    EXPECT_EQ(first, ByteBuilder().string("New  York ").data());
    // Showing again with the saved bytes must restore the same text and save to the same bytes.
    show(question.get(), &first);
    EXPECT_EQ(frame->AnswerEdit()->text(), u"New  York "_s);
    EXPECT_EQ(save(), first);

    const QByteArray empty;
    show(question.get(), &empty);
    EXPECT_EQ(frame->AnswerEdit()->text(), QString());
    // An empty stored response saves back as a zero-length string, not as no bytes.
    EXPECT_EQ(save(), ByteBuilder::hex("00 00 00 00"));
}

TEST_F(FillInTheBlankViewFrameTest, ScoringHonoursTheQuestionsSettings)
{
    struct Case
    {
        bool trim;
        bool collapse;
        bool caseSensitive;
        QString typed;
        qint32 points;
    };
    const Case cases[] = {
        {true, true, true, u"  New   York "_s, 4},
        {false, false, true, u"  New   York "_s, 0},
        {true, true, true, u"new york"_s, 0},
        {true, true, false, u"new york"_s, 4},
        {false, true, true, u" New York"_s, 0},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.typed.toStdString());
        // A fresh question for each row, with "New York" as the second of two accepted answers; a
        // match on either earns the full 4 points.
        auto question = blankQuestion({u"Albany"_s, u"New York"_s});
        question->SetTrimResponse(testCase.trim);
        question->SetIgnoreMultipleSpaces(testCase.collapse);
        question->SetCaseSensitive(testCase.caseSensitive);
        show(question.get());
        QTest::keyClicks(frame->AnswerEdit(), testCase.typed);
        EXPECT_EQ(frame->GetEarnedPoints(), testCase.points);
    }
}

TEST_F(FillInTheBlankViewFrameTest, ResponseTextsAndReset)
{
    auto question = blankQuestion({u"cat"_s});
    show(question.get());
    EXPECT_EQ(frame->GetResponseSummary(), QString());
    // A lone space already makes a response, though its trimmed text is [None].
    QTest::keyClick(frame->AnswerEdit(), Qt::Key_Space);
    EXPECT_EQ(frame->GetResponseSummary(), u"Fill in the Blank"_s);
    EXPECT_EQ(frame->GetResponseText(), u"[None]"_s);
    QTest::keyClicks(frame->AnswerEdit(), u"cat"_s);
    EXPECT_EQ(frame->GetResponseText(), u"cat"_s);
    // Reset clears the box and brings the summary back to empty, as if nothing was typed.
    frame->ResetResponse();
    EXPECT_EQ(frame->AnswerEdit()->text(), QString());
    EXPECT_EQ(frame->GetResponseSummary(), QString());
}

TEST_F(FillInTheBlankViewFrameTest, TextOutsideTheCodePageIsRefusedWhereItIsTyped)
{
    auto question = blankQuestion({u"cat"_s});
    show(question.get());
    QTest::keyClicks(frame->AnswerEdit(), u"caf"_s);
    for (const QString &typed : {u"\u00E9"_s, u"\u0416"_s}) {
        // Each character arrives as key-event text with no key code, as a character without its
        // own key would; é is in the code page and Ж is not.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(frame->AnswerEdit(), &press);
    }
    EXPECT_EQ(frame->AnswerEdit()->text(), u"caf\u00E9"_s);
    // é is saved as its single code-page byte.
    EXPECT_EQ(save(), ByteBuilder::hex("04 00 00 00 63 61 66 E9"));
    // The candidate is told what was refused, as in the other fields, and the notice stays
    // while the candidate types on; composed by dead keys or an input method, a letter the
    // answer holds comes in.
    const auto *validator = qobject_cast<const AnsiTextValidator *>(frame->AnswerEdit()->validator());
    ASSERT_NE(validator, nullptr);
    EXPECT_EQ(validator->Notice(), u"An answer cannot hold the character \"\u0416\": it was not added."_s);
    // The base letter and combining mark are checked as the one character they compose: č is
    // refused and é is accepted.
    commitText(frame->AnswerEdit(), u"c\u030C"_s);
    commitText(frame->AnswerEdit(), u"e\u0301"_s);
    EXPECT_EQ(frame->AnswerEdit()->text(), u"caf\u00E9\u00E9"_s);
    EXPECT_EQ(validator->Notice(), u"An answer cannot hold the character \"\u010D\": it was not added."_s);
}

TEST_F(FillInTheBlankViewFrameTest, AnswerModeLocksTheBoxAndShowsTheAcceptedAnswers)
{
    frame->SetShowAnswerButton(true);
    auto question = blankQuestion({u"cat"_s, u"dog"_s});
    show(question.get());
    QTest::keyClicks(frame->AnswerEdit(), u"cow"_s);
    // The answer is shown through the button the frame was given before show.
    QTest::mouseClick(frame->ShowAnswerButton(), Qt::LeftButton);
    EXPECT_FALSE(frame->AnswerEdit()->isEnabled());
    // Answer mode locks the box but keeps the candidate's text.
    EXPECT_EQ(frame->AnswerEdit()->text(), u"cow"_s);
    const QString text = frame->QuestionPane()->toPlainText();
    EXPECT_TRUE(text.contains(u"Answer: cat -or- dog"_s));
    EXPECT_TRUE(text.contains(u"Not the capital."_s));
    // Answer mode changes the pane's text, yet the box stays beside its label.
    expectBesideLabel();

    // Leaving answer mode unlocks the box and removes the answer lines.
    frame->SetShowAnswer(false);
    EXPECT_TRUE(frame->AnswerEdit()->isEnabled());
    EXPECT_FALSE(frame->QuestionPane()->toPlainText().contains(u"Answer: "_s));
}

TEST_F(FillInTheBlankViewFrameTest, EditBoxStaysBesideItsLabelOnScrollAndResize)
{
    auto question = blankQuestion({u"cat"_s});
    QStringList lines;
    // 250 long lines make the pane scroll, so the box must follow the label.
    for (int i = 0; i < 250; ++i)
        lines.append(u"A long question line number %1."_s.arg(i));
    QuestionTextBlocks blocks;
    blocks.QuestionText = richText(lines.join(u' '));
    question->SetQuestionData(WriteQuestionTextBlocks(blocks));
    show(question.get());
    expectBesideLabel();

    QScrollBar *bar = frame->QuestionPane()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    expectBesideLabel();
    // At the bottom of the scroll range the box is still inside the visible viewport.
    EXPECT_LT(frame->AnswerEdit()->y(), frame->QuestionPane()->viewport()->height());

    host.resize(420, 300);
    // SetVisible(true) after the host resize makes the frame lay the box out again.
    frame->SetVisible(true);
    expectBesideLabel();
    bar->setValue(bar->maximum() / 2);
    expectBesideLabel();
}

TEST_F(FillInTheBlankViewFrameTest, DamagedResponseOrAnswersRaiseReadError)
{
    auto question = blankQuestion({u"cat"_s});
    // The length claims 9 bytes but only one follows.
    const QByteArray damaged = ByteBuilder::hex("09 00 00 00 61");
    EXPECT_THROW(show(question.get(), &damaged), EReadError);
    // Three answers are claimed but the question holds only one.
    question->SetNumberOfAnswers(3);
    EXPECT_THROW(show(question.get()), EReadError);
    // After the failed show the frame does not count as shown.
    EXPECT_FALSE(frame->IsShown());
}
