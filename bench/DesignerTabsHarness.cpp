// Shows the testlet of a file in the Designer offscreen as an author would: selects its node,
// shows the case-study tabs, turns the wheel over them, shows the last tab and "All", types into the last tab and saves the file
// under another name. Prints the seconds of each step and the peak memory so far. Meant for
// the files of "HostileFileBench --write-many-tabs"; run it under a memory cap (prlimit --as=...).
//
//     DesignerTabsHarness FILE.oxa SAVED.oxa

#include "DesignerHarness.h"
#include "PictureHarness.h"

#include <CasePageUnit.h>
#include <CaseStudyFrameUnit.h>
#include <ExamFile.h>
#include <ExplorerNode.h>
#include <ExplorerTree.h>
#include <FrameCollection.h>
#include <MainFormUnit.h>
#include <OXAExams.h>
#include <RichTextView.h>
#include <TabPageControl.h>
#include <TabStrip.h>

#include <QTextCursor>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

int showTabs(const QStringList &arguments)
{
    StepTimer timer;
    TAppMainForm window(QStringList{});
    ExplorerNode *testlet = openAndFind(window, timer, arguments[0], "testlet", [](const ExplorerNode &node) {
        return dynamic_cast<TTestlet *>(node.Item()) != nullptr;
    });
    if (testlet == nullptr)
        return 1;
    TExamFile &file = window.ExamFile();
    file.SelectNode(testlet);
    auto *frame = dynamic_cast<TCaseStudyFrame *>(window.FrameCollection().ActiveFrame());
    if (frame == nullptr) {
        std::fprintf(stderr, "no testlet editor\n");
        return 1;
    }
    timer.step("Testlet selected");
    frame->SelectStripTab(TCaseStudyFrame::caseStudyTab);
    timer.step("Case study shown");
    turnWheel(*frame->PageControl()->Strip(), 100);
    timer.step("100 tabs by the wheel");
    frame->ActivatePage(frame->PageCount() - 1);
    timer.step("Last tab shown");
    frame->ActivatePage(-1);
    timer.step("All shown");
    frame->ActivatePage(frame->PageCount() - 1);
    if (RichTextView *editor = frame->ActiveEditor())
        editor->textCursor().insertText(u"Edited. "_s);
    timer.step("Last tab edited");
    if (!file.SaveToFile(arguments[1])) {
        std::fprintf(stderr, "the file was not saved\n");
        return 1;
    }
    timer.step("Saved");
    std::printf("tabs %d\n", frame->PageCount());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return runHarness(argc, argv, "DesignerTabsHarness FILE.oxa SAVED.oxa",
                      [](const QStringList &arguments, HarnessMessages &) { return showTabs(arguments); });
}
