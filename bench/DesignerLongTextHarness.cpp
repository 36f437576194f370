// Shows the long text of a file in the Designer offscreen as an author would: selects the
// first question (its text and explanation in the editor, then its other pages, reading on in
// the preview and pressing Show Answer there) or the first testlet (its case-study tab, then
// "All"). Before that it searches the whole file for a text it does not hold, as Find does;
// last it takes a long cell of the question whole into the editor, as typing there does.
// Prints the seconds of each step and the peak memory so far. Meant for the files of
// "HostileFileBench --write-long-text"; run it under a memory cap (prlimit --as=...).
//
//     DesignerLongTextHarness FILE.oxa

#include "DesignerHarness.h"
#include "PictureHarness.h"
#include "ShowAnswerStep.h"

#include <AuthoringFrame.h>
#include <BuiltInStyles.h>
#include <CaseStudyFrameUnit.h>
#include <ExamFile.h>
#include <ExplorerNode.h>
#include <FrameCollection.h>
#include <FrameInterface.h>
#include <MainFormUnit.h>
#include <OXAExams.h>
#include <OXAQuestions.h>
#include <OXASearch.h>
#include <QuestionTableEditor.h>
#include <QuestionViewFrame.h>

using namespace Qt::Literals::StringLiterals;

namespace {

int showLongText(const QStringList &arguments)
{
    StepTimer timer;
    TAppMainForm window(QStringList{});
    ExplorerNode *node = openAndFind(window, timer, arguments[0], "question or testlet", [](const ExplorerNode &node) {
        return dynamic_cast<TTestlet *>(node.Item()) != nullptr || dynamic_cast<TQuestion *>(node.Item()) != nullptr;
    });
    if (node == nullptr)
        return 1;
    // A text that is not in the file: Find reads every text of it to the end.
    const TFoundItem found = FindNext(window.ExamFile().Exams(), u"not in the file"_s, nullptr, SearchFlag::Forwards,
                                      makeBuiltInStyleTable(), {});
    timer.step(found.Item == nullptr ? "Searched, not found" : "Searched, found");
    window.ExamFile().SelectNode(node);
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
    if (auto *authoring = dynamic_cast<QuestionAuthoringFrame *>(frame); authoring && authoring->IsPreviewShown())
        showAnswerInPlace(*authoring->Preview(), timer, 20);
    frame->SetActivePage(0);
    timer.step("Editor shown again");
    // Typing into a long cell takes its text whole into the editor first (the box's Yes is
    // answered by the harness).
    if (auto *authoring = dynamic_cast<QuestionAuthoringFrame *>(frame)) {
        QuestionTableEditor &editor = *authoring->Editor();
        const QList<int> longCells = editor.LongCellPositions();
        if (!longCells.isEmpty()) {
            const bool taken = editor.TakeLongCellWhole(editor.ContentCellAt(longCells.first()));
            timer.step(taken ? "Long cell taken whole" : "Long cell not taken");
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return runHarness(argc, argv, "DesignerLongTextHarness FILE.oxa",
                      [](const QStringList &arguments, HarnessMessages &) { return showLongText(arguments); });
}
