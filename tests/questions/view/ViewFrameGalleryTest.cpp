/*
 * Gallery tests that show a multiple-choice frame and a fill-in-the-blank frame in host widgets,
 * then check their layout by reading pixels from the pane's grabbed viewport. Each test builds its
 * own host; frames are parented to it, so they are destroyed along with it. inkMiddle finds the
 * vertical centre of the dark rows inside a rectangle. seamRows counts window-coloured rows
 * between the first and last border-coloured rows of one column. Some tests also save screenshots
 * along the way.
 */
#include "ViewFrameFixtures.h"

#include <Calquin.h>
#include <FillInTheBlankViewFrameUnit.h>
#include <OXAExams.h>
#include <OXAQuestions.h>
#include <QuestionLayouts.h>
#include <QuestionView.h>
#include <RVColors.h>
#include <TextQuestionViewFrameUnit.h>

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace ViewFrameFixtures;

// Renders the two frames in the states a reviewer wants to look at. The pictures are written
// only when OXA_SCREENSHOT_DIR names a folder; the checks run always.
namespace {

// The middle of the rows in area that hold dark pixels (text), or -1 when there are none.
double inkMiddle(const QImage &image, const QRect &area)
{
    // A row counts as ink if any pixel in it has gray below 100, and the scan leaves the row at
    // its first dark pixel. With ink on rows 10 to 21 the result is 15.5.
    int first = -1;
    int last = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 100) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
        }
    }
    return first < 0 ? -1 : (first + last) / 2.0;
}

// Going down the column x of the picture from the first row in the box's border colour to the
// last: the number of rows in the window colour (a seam through the box).
int seamRows(const QImage &image, int x, QRgb border, QRgb window)
{
    // Colours are compared exactly. For example, with border rows at 50 and 120 and rows 80 to 82
    // in the window colour, the result is 3. The -1 for a column with no border differs from 0, so
    // expecting 0 also fails when no box was drawn at all.
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixel(x, y) == border) {
            first = first < 0 ? y : first;
            last = y;
        }
    }
    int seams = 0;
    for (int y = first; first >= 0 && y <= last; ++y)
        seams += image.pixel(x, y) == window ? 1 : 0;
    return first < 0 ? -1 : seams;
}

} // namespace

TEST(ViewFrameGallery, AnswerAndExplanationReadAsOneBox)
{
    QWidget host;
    host.resize(640, 400);
    auto *choice = new TTextQuestionViewFrame(&host);
    choice->SetVisible(true);
    host.show();
    const auto question = choiceQuestion(1, 3, "AC");
    choice->ShowQuestion(question.get(), nullptr, u"Item 1 of 1"_s, true, true);
    QImage picture = choice->QuestionPane()->viewport()->grab().toImage();
    // The bottom-right pixel is taken as the pane's background colour.
    const QRgb window = picture.pixel(picture.width() - 1, picture.height() - 1);
    const QRgb border = toQColor(clBtnShadow).rgb();
    // Column 200 crosses both the answer and explanation boxes; no window-coloured row between
    // them means the two boxes touch with no gap.
    EXPECT_EQ(seamRows(picture, 200, border, window), 0);

    // The choice frame is hidden so the blank frame can be grabbed in the same host, using the
    // same border and window colours.
    choice->hide();
    auto *blank = new TFillInTheBlankViewFrame(&host);
    blank->SetVisible(true);
    const auto blankOne = blankQuestion({u"Paris"_s});
    blank->ShowQuestion(blankOne.get(), nullptr, u"Item 1 of 1"_s, true, true);
    picture = blank->QuestionPane()->viewport()->grab().toImage();
    EXPECT_EQ(seamRows(picture, 200, border, window), 0);
}

TEST(ViewFrameGallery, HeaderCaptionStandsLevelWithTheButtonCaptions)
{
    QWidget host;
    host.resize(640, 300);
    auto *frame = new TTextQuestionViewFrame(&host);
    frame->SetVisible(true);
    host.show();
    const auto question = choiceQuestion(0, 2, "A");
    frame->ShowQuestion(question.get(), nullptr, u"Item 1 of 1"_s, false, false);
    // Laying out the controls before the grab ensures the header button is in its final place.
    frame->QuestionPane()->LayoutControls();

    const QImage picture = frame->QuestionPane()->viewport()->grab().toImage();
    const QRect button = frame->CalculatorButtonWidget()->geometry();
    // The 6 and 4 pixel insets keep the button's own border from being counted as ink.
    const double buttonText = inkMiddle(picture, button.adjusted(6, 4, -6, -4));
    // The caption area spans from the pane's left edge to 10 pixels short of the button, and from
    // the top to 4 pixels below the button's bottom.
    const double caption = inkMiddle(picture, QRect(0, 0, button.left() - 10, button.bottom() + 4));
    ASSERT_GT(buttonText, 0);
    ASSERT_GT(caption, 0);
    EXPECT_NEAR(caption, buttonText, 2.5);
}

TEST(ViewFrameGallery, MultipleChoiceWithHeaderButtonsAndOneCalculator)
{
    QWidget host;
    host.resize(760, 600);
    auto *frame = new TTextQuestionViewFrame(&host);
    frame->SetShowAnswerButton(true);
    frame->SetVisible(true);
    host.show();

    TExam exam;
    for (int i = 0; i < 10; ++i)
        exam.AddQuestion(choiceQuestion(1, 4, "BD"));
    // The question at index 2 of the ten-question exam gets a single exhibit; an empty caption is
    // passed when it is shown.
    TQuestion *question = exam.GetQuestion(2);
    question->SetExhibitCount(1);
    question->SetExhibits(exhibits({u"Plan"_s}));
    frame->ShowQuestion(question, nullptr, QString(), true, false);
    frame->PressChoiceText(1);
    frame->QuestionPane()->LayoutControls();
    saveShot(host, "mc-question");

    // Two clicks must still leave exactly one calculator; the second click must not open another
    // one.
    QTest::mouseClick(frame->CalculatorButtonWidget(), Qt::LeftButton);
    QTest::mouseClick(frame->CalculatorButtonWidget(), Qt::LeftButton);
    EXPECT_EQ(frame->QuestionPane()->findChildren<QWidget *>(u"SciCalc"_s).size(), 1);
    saveShot(host, "mc-calculator");

    frame->CloseCalculator();
    // Pending deferred deletions run before the answer is shown, so nothing closed with
    // deleteLater lingers in the screenshot.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::mouseClick(frame->ShowAnswerButton(), Qt::LeftButton);
    saveShot(host, "mc-answer");
}

TEST(ViewFrameGallery, FillInTheBlankBoxBesideItsLabelAfterScrolling)
{
    QWidget host;
    host.resize(640, 330);
    auto *frame = new TFillInTheBlankViewFrame(&host);
    frame->SetVisible(true);
    host.show();

    auto question = blankQuestion({u"New York"_s, u"NYC"_s});
    QStringList lines;
    // The forty lines are joined into one paragraph, which makes the pane tall enough to scroll.
    for (int i = 1; i <= 40; ++i)
        lines.append(u"Line %1 of a long question text that makes the pane scroll."_s.arg(i));
    QuestionTextBlocks blocks;
    blocks.QuestionText = richText(lines.join(u' '));
    blocks.Explanation = richText(u"New York City is the largest city of the state."_s);
    question->SetQuestionData(WriteQuestionTextBlocks(blocks));
    frame->ShowQuestion(question.get(), nullptr, u"Question 1"_s, true, false);
    QTest::keyClicks(frame->AnswerEdit(), u"new york"_s);
    saveShot(host, "fib-top");

    QScrollBar *bar = frame->QuestionPane()->verticalScrollBar();
    // After scrolling to the bottom, the edit must still sit on the label's top line and to the
    // right of the label's left edge.
    bar->setValue(bar->maximum());
    const QRect label = frame->LabelRect();
    EXPECT_EQ(frame->AnswerEdit()->y(), label.top());
    EXPECT_GT(frame->AnswerEdit()->x(), label.left());
    saveShot(host, "fib-scrolled");

    // Showing the answer can change the content height, so the pane is scrolled to its new maximum
    // again.
    frame->SetShowAnswer(true);
    bar->setValue(bar->maximum());
    saveShot(host, "fib-answer");
}
