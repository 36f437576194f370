#include "ViewFrameFixtures.h"

#include <Calquin.h>
#include <FillInTheBlankViewFrameUnit.h>
#include <OXAExams.h>
#include <OXAQuestions.h>
#include <QuestionLayouts.h>
#include <QuestionView.h>
#include <TextQuestionViewFrameUnit.h>

#include <QDir>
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

void saveShot(QWidget &widget, const char *name)
{
    const QString folder = qEnvironmentVariable("OXA_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    EXPECT_TRUE(widget.grab().save(folder + u'/' + QLatin1StringView(name) + u".png"_s));
}

} // namespace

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
    TQuestion *question = exam.GetQuestion(2);
    question->SetExhibitCount(1);
    question->SetExhibits(exhibits({u"Plan"_s}));
    frame->ShowQuestion(question, nullptr, QString(), true, false);
    frame->PressChoiceText(1);
    frame->QuestionPane()->LayoutControls();
    saveShot(host, "mc-question");

    QTest::mouseClick(frame->CalculatorButtonWidget(), Qt::LeftButton);
    QTest::mouseClick(frame->CalculatorButtonWidget(), Qt::LeftButton);
    EXPECT_EQ(frame->QuestionPane()->findChildren<QWidget *>(u"SciCalc"_s).size(), 1);
    saveShot(host, "mc-calculator");

    frame->CloseCalculator();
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
    bar->setValue(bar->maximum());
    const QRect label = frame->LabelRect();
    EXPECT_EQ(frame->AnswerEdit()->y(), label.top());
    EXPECT_GT(frame->AnswerEdit()->x(), label.left());
    saveShot(host, "fib-scrolled");

    frame->SetShowAnswer(true);
    bar->setValue(bar->maximum());
    saveShot(host, "fib-answer");
}
