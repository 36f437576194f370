// Shows the long text of a file in the Designer offscreen as an author would: selects the
// first question (its text and explanation in the editor, then its other pages) or the first
// testlet (its case-study tab, then "All"). Prints the seconds of each step and the peak memory
// so far. Meant for the files of "HostileFileBench --write-long-text"; run it under a memory cap
// (prlimit --as=...).
//
//     DesignerLongTextHarness FILE.oxa

#include "PictureHarness.h"

#include <CaseStudyFrameUnit.h>
#include <ExamFile.h>
#include <ExplorerNode.h>
#include <FrameCollection.h>
#include <FrameInterface.h>
#include <MainFormUnit.h>
#include <OXAExams.h>
#include <OXAQuestions.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

ExplorerNode *findItem(ExplorerNode &node)
{
    if (dynamic_cast<TTestlet *>(node.Item()) != nullptr || dynamic_cast<TQuestion *>(node.Item()) != nullptr)
        return &node;
    for (int index = 0; index < node.childCount(); ++index) {
        if (ExplorerNode *found = findItem(*node.ChildNode(index)))
            return found;
    }
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    prepareHarness(home);
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: DesignerLongTextHarness FILE.oxa\n");
        return 2;
    }
    HarnessMessages messages;
    ScopedMessageService scope(messages);
    StepTimer timer;
    TAppMainForm window(QStringList{});
    window.resize(1280, 900);
    window.show();
    timer.step("Started");
    TExamFile &file = window.ExamFile();
    file.OpenFileWithPrompt(QFile::decodeName(argv[1]));
    ExplorerNode *node = file.IsOpen() ? findItem(*file.RootNode()) : nullptr;
    if (node == nullptr) {
        std::fprintf(stderr, "no question or testlet\n");
        return 1;
    }
    timer.step("Opened");
    file.SelectNode(node);
    timer.step("Item shown");
    if (auto *frame = dynamic_cast<TCaseStudyFrame *>(window.FrameCollection().ActiveFrame())) {
        frame->SelectStripTab(TCaseStudyFrame::caseStudyTab);
        timer.step("Case study shown");
        frame->ActivatePage(0);
        timer.step("Tab shown");
        frame->ActivatePage(-1);
        timer.step("All shown");
        return 0;
    }
    IQuestionDesignerFrame *frame = window.FrameCollection().ActiveFrame();
    if (frame == nullptr) {
        std::fprintf(stderr, "no question editor\n");
        return 1;
    }
    frame->SetActivePage(1);
    timer.step("Second page shown");
    frame->SetActivePage(2);
    timer.step("Third page shown");
    frame->SetActivePage(0);
    timer.step("Editor shown again");
    return 0;
}
