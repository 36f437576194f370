#include "ShowAnswerStep.h"

#include "PictureHarness.h"

#include <LongTextPager.h>
#include <QuestionView.h>
#include <QuestionViewFrame.h>

#include <QPushButton>
#include <QScrollBar>

#include <cstdio>

namespace {

void printPlace(const char *when, QuestionView &pane)
{
    const auto &texts = pane.Pager()->texts();
    const long long shown = texts.empty() ? -1 : static_cast<long long>(texts.front()->shownEnd());
    std::printf("  %-26s first long text shown to %lld characters, scrolled to %d of %d px\n", when, shown,
                pane.verticalScrollBar()->value(), pane.verticalScrollBar()->maximum());
}

} // namespace

void showAnswerInPlace(QuestionViewFrame &frame, StepTimer &timer, int screens)
{
    if (frame.ShowAnswerButton() == nullptr)
        return;
    QuestionView &pane = *frame.QuestionPane();
    QScrollBar &scroll = *pane.verticalScrollBar();
    for (int screen = 0; screen < screens; ++screen) {
        scroll.setValue(scroll.value() + scroll.pageStep());
        pane.LoadTextInView();
    }
    timer.step("Read on");
    printPlace("before Show Answer:", pane);
    frame.ShowAnswerButton()->click();
    timer.step("Show Answer");
    printPlace("after Show Answer:", pane);
    frame.ShowAnswerButton()->click();
    timer.step("Hide Answer");
    printPlace("after Hide Answer:", pane);
}
