// Takes the first exam of a file in the Manager offscreen through its first items (answering the
// first one when it is a multiple-choice question, reading on in it and pressing Show Answer and
// Hide Answer, going to its end and start with Ctrl+End and Ctrl+Home, reading on with Page Down
// and pressing Show Answer and Hide Answer again, and showing it again from the item review),
// ends it and shows the answers: the question with a long text, the case study with a long tab, or the
// answer with a long explanation. Prints the seconds of each step and the peak memory so far.
// Meant for the files of "HostileFileBench --write-long-text"; run it under a memory cap
// (prlimit --as=...).
//
//     ManagerLongTextHarness FILE.oxa

#include "ManagerHarness.h"
#include "PictureHarness.h"
#include "ShowAnswerStep.h"

#include <ExamFormUnit.h>
#include <FrameCollection.h>
#include <QuestionViewFrame.h>
#include <TextQuestionViewFrameUnit.h>

#include <QPushButton>

namespace {

int showLongText(const QStringList &arguments)
{
    StepTimer timer;
    TExamForm form;
    if (!startExam(form, arguments[0], &timer))
        return 1;
    form.cmdPreviousClick(); // Begin
    timer.step("First item shown");
    if (TTextQuestionViewFrame *frame = form.Frames().TextFrame(); frame && frame->isVisible()) {
        frame->PressChoiceText(0);
        timer.step("First item answered");
    }
    if (auto *frame = dynamic_cast<QuestionViewFrame *>(form.Frames().ActiveFrame())) {
        showAnswerInPlace(*frame, timer, 20);
        jumpAndPageThrough(*frame, timer, 500);
        showAnswerInPlace(*frame, timer, 0);
    }
    if (form.cmdNext->isVisible() && form.cmdNext->isEnabled()) {
        form.cmdNextClick();
        timer.step("Second item shown");
    }
    form.cmdReviewClick();
    form.ItemReviewActivate(0);
    timer.step("First item reviewed");
    form.cmdEndExamClick();
    timer.step("Exam ended");
    form.cmdViewAnswersClick();
    timer.step("First answer shown");
    if (form.cmdNext->isVisible() && form.cmdNext->isEnabled()) {
        form.cmdNextClick();
        timer.step("Second answer shown");
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return runHarness(argc, argv, "ManagerLongTextHarness FILE.oxa",
                      [](const QStringList &arguments, HarnessMessages &) { return showLongText(arguments); });
}
