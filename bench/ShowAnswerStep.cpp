/*
 * Drives a shown question pane the way a reader would, as benchmark steps. The two public steps
 * move the pane by scrolling, by clicking the Show Answer button or by sending key events. Each
 * stage is marked on the StepTimer, and the state of the first long text is printed afterwards.
 * Every key press goes through pressKey, which sends a press and a release straight to the pane
 * and then has the pane load the text now in view, so the figures printed next describe the loaded
 * state.
 */
#include "ShowAnswerStep.h"

#include "PictureHarness.h"

#include <LongTextPager.h>
#include <QuestionView.h>
#include <QuestionViewFrame.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>

#include <cstdio>

namespace {

void printPlace(const char *when, QuestionView &pane)
{
    const auto &texts = pane.Pager()->texts();
    // A pane with no long text prints -1 here, so the line is still written.
    const long long shown = texts.empty() ? -1 : static_cast<long long>(texts.front()->shownEnd());
    std::printf("  %-26s first long text shown to %lld characters, scrolled to %d of %d px\n", when, shown,
                pane.verticalScrollBar()->value(), pane.verticalScrollBar()->maximum());
}

void printParts(const char *when, QuestionView &pane)
{
    const auto &texts = pane.Pager()->texts();
    if (texts.empty())
        return;
    const PagedCellText &text = *texts.front();
    std::printf("  %-26s first long text shows parts %lld to %lld of %lld, %d paragraphs in the pane\n", when,
                static_cast<long long>(text.firstPart()), static_cast<long long>(text.endPart()),
                static_cast<long long>(text.partCount()), pane.document()->blockCount());
}

void pressKey(QuestionView &pane, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&pane, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(&pane, &release);
    // Called after each press so that what the key brought into view is loaded before anything is
    // timed or printed.
    pane.LoadTextInView();
}

} // namespace

void showAnswerInPlace(QuestionViewFrame &frame, StepTimer &timer, int screens)
{
    if (frame.ShowAnswerButton() == nullptr)
        return;
    QuestionView &pane = *frame.QuestionPane();
    QScrollBar &scroll = *pane.verticalScrollBar();
    for (int screen = 0; screen < screens; ++screen) {
        // Each pass moves one page step and loads what came into view, so the long text grows the
        // way it would for a reader scrolling by hand; e.g. screens 3 moves three page steps
        // before the "Read on" step is marked.
        scroll.setValue(scroll.value() + scroll.pageStep());
        pane.LoadTextInView();
    }
    timer.step("Read on");
    printPlace("before Show Answer:", pane);
    frame.ShowAnswerButton()->click();
    timer.step("Show Answer");
    printPlace("after Show Answer:", pane);
    // The second click on the same button hides the answer again.
    frame.ShowAnswerButton()->click();
    timer.step("Hide Answer");
    printPlace("after Hide Answer:", pane);
}

void jumpAndPageThrough(QuestionViewFrame &frame, StepTimer &timer, int pageDowns)
{
    QuestionView &pane = *frame.QuestionPane();
    pane.setFocus();
    pressKey(pane, Qt::Key_End, Qt::ControlModifier);
    timer.step("Ctrl+End");
    printParts("after Ctrl+End:", pane);
    pressKey(pane, Qt::Key_Home, Qt::ControlModifier);
    timer.step("Ctrl+Home");
    printParts("after Ctrl+Home:", pane);
    for (int press = 0; press < pageDowns; ++press)
        pressKey(pane, Qt::Key_PageDown);
    timer.step("Page Down (all presses)");
    printParts("after Page Down:", pane);
}
