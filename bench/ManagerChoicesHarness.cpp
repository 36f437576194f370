// Shows the first item of a file in the Manager's exam window offscreen, as a candidate would,
// and works it: a multiple-choice question (the files of "HostileFileBench
// --write-choice-question") has the wheel turned down, Ctrl+End pressed, its last choice clicked
// and a letter typed, then is paged down from its top to its end; the exhibits of a testlet
// ("--write-testlet-exhibits") are shown, the wheel turned over their tabs and the last tab
// shown. Prints the seconds of each step, the peak memory so far and the CPU the window takes
// while it idles with its clock running; run it under a memory cap (prlimit --as=...).
//
//     ManagerChoicesHarness FILE.oxa

#include "ManagerHarness.h"
#include "MeasuringProcess.h"
#include "PictureHarness.h"

#include <CaseStudyViewFrameUnit.h>
#include <ChoiceMarks.h>
#include <ExamFormUnit.h>
#include <FrameCollection.h>
#include <QuestionView.h>
#include <TabPageControl.h>
#include <TabStrip.h>
#include <TextQuestionViewFrameUnit.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>

namespace {

// The window left alone for two seconds, its clock ticking: the share of a core it takes.
void printIdleCpu()
{
    const double before = processorSeconds();
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    loop.exec();
    const double used = processorSeconds() - before;
    std::printf("idle CPU %.1f %% of a core\n", 100.0 * used / (double(clock.nsecsElapsed()) / 1e9));
}

void workChoices(TTextQuestionViewFrame &frame, StepTimer &timer)
{
    printIdleCpu();
    QuestionView *pane = frame.QuestionPane();
    ChoiceMarks &marks = frame.Marks();
    const int last = marks.Count() - 1;
    turnWheel(*pane->viewport(), 100);
    timer.step("100 wheel steps down");
    // Ctrl+End, as the candidate goes to the end of the pane.
    pressKey(pane, Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    timer.step("Scrolled to the end");
    QRect mark = marks.MarkRect(last);
    pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->value() + mark.top() - pane->viewport()->height() / 2);
    mark = marks.MarkRect(last);
    clickAt(pane->viewport(), mark.center());
    timer.step("Last choice clicked");
    pressKey(pane, Qt::Key_B);
    timer.step("Letter B typed");
    std::printf("choices %d, answered \"%s\"\n", marks.Count(), qPrintable(frame.GetResponseSummary()));
    printIdleCpu();
    // From the top down to the end a page at a time, as the scroll bar's page area moves it.
    QScrollBar *bar = pane->verticalScrollBar();
    pressKey(pane, Qt::Key_Home, Qt::ControlModifier);
    int pages = 0;
    for (int before = -1; bar->value() != before; ++pages) {
        before = bar->value();
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        pane->LoadTextInView();
    }
    timer.step("Paged down to the end");
    std::printf("pages %d, last choice in the text %d\n", pages, int(!marks.MarkRect(last).isNull()));
}

void workExhibits(TExamForm &form, StepTimer &timer)
{
    form.cmdNextClick();
    timer.step("Case study shown");
    TCaseStudyViewFrame *pane = form.CaseStudyPane;
    pane->ShowExhibits(1);
    timer.step("Exhibits shown");
    TabPageControl *tabs = pane->ExhibitTabs();
    turnWheel(*tabs->Strip(), 100);
    timer.step("100 tabs by the wheel");
    tabs->setCurrentIndex(tabs->count() - 1);
    timer.step("Last exhibit shown");
    std::printf("exhibit tabs %d\n", pane->ExhibitTabCount());
    printIdleCpu();
}

int showItem(const QString &path)
{
    StepTimer timer;
    TExamForm form;
    if (!startExam(form, path, &timer))
        return 1;
    form.cmdPreviousClick(); // Begin
    timer.step("First item shown");
    TTextQuestionViewFrame *choices = form.Frames().TextFrame();
    if (choices->isVisible() && choices->Marks().Count() > 0)
        workChoices(*choices, timer);
    else
        workExhibits(form, timer);
    printMemoryBound(path);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return runHarness(argc, argv, "ManagerChoicesHarness FILE.oxa",
                      [](const QStringList &arguments, HarnessMessages &) { return showItem(arguments[0]); });
}
