// Takes the first exam of a file in the Manager offscreen up to the case study of its testlet
// turns the wheel over its tabs and shows the last case-study tab and "All". Prints the seconds of each step and the peak
// memory so far. Meant for the files of "HostileFileBench --write-many-tabs"; run it under a
// memory cap (prlimit --as=...).
//
//     ManagerTabsHarness FILE.oxa

#include "ManagerHarness.h"
#include "PictureHarness.h"

#include <CaseStudyViewFrameUnit.h>
#include <ExamFormUnit.h>
#include <TabPageControl.h>
#include <TabStrip.h>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

int showTabs(const QStringList &arguments)
{
    StepTimer timer;
    TExamForm form;
    if (!startExam(form, arguments[0], &timer))
        return 1;
    form.cmdPreviousClick(); // Begin
    timer.step("Overview shown");
    form.cmdNextClick();
    timer.step("Case study shown");
    TCaseStudyViewFrame *pane = form.CaseStudyPane;
    auto *tabs = pane->findChild<TabPageControl *>(u"pcCaseStudy"_s);
    turnWheel(*tabs->Strip(), 100);
    timer.step("100 tabs by the wheel");
    tabs->setCurrentIndex(pane->PageCount() - 1);
    timer.step("Last tab shown");
    tabs->setCurrentIndex(tabs->count() - 1);
    timer.step("All shown");
    std::printf("tabs %d\n", pane->PageCount());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return runHarness(argc, argv, "ManagerTabsHarness FILE.oxa",
                      [](const QStringList &arguments, HarnessMessages &) { return showTabs(arguments); });
}
