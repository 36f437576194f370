// Takes the exam of a file of one tree or list question of many entries in the Manager
// offscreen as a candidate would: starts it, shows the question, lets the window sit through 60
// ticks of its clock, each painted as the screen would (the candidate's lists must cost the rows
// in view only, or the window never idles), scrolls the lists to their ends and scores the
// exam, then moves a choice into the list or onto the tree, up and down, and out again; then
// shows the answer (the explanation with the picture of the correct tree or list, painted at its
// top and at its end), sits through the clock ticks with it shown and hides it again. With
// "print" (not "show") it then prints the item to a PDF file as Print Answer does (the printed
// item built, then printed). With "answers" it only shows the question, ends the exam and
// views the answers (the question shown with its answer, its picture painted at its top and at
// its end), hides the answer and shows it again. Prints the seconds of each step and the peak
// memory so far. Meant for the files of
// "HostileFileBench --write-tree-question FILE COUNT [KIND]"; run it under a memory cap
// (prlimit --as=...).
//
//     ManagerTreeHarness FILE.oxa show|print|answers

#include "ManagerHarness.h"
#include "PictureHarness.h"

#include <CreateTreeViewFrameUnit.h>
#include <ExamFormUnit.h>
#include <QuestionView.h>
#include <ScoreReportFrameUnit.h>
#include <TreeViewEx.h>

#include <QApplication>
#include <QFileInfo>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

void focusMiddle(TTreeViewEx *tree)
{
    TVirtualNode *root = tree->RootNode();
    if (root->ChildCount() > 0)
        tree->SetFocusedNode(root->Child(root->ChildCount() / 2));
}

// The candidate's own steps on the lists: the middle choice moved in (placed on the middle
// node of a tree), moved up and down in a list, then taken out again.
void takeSteps(TCreateTreeViewFrame &frame, StepTimer &timer)
{
    focusMiddle(frame.SourceTree());
    focusMiddle(frame.TargetTree());
    frame.cmdMoveClick();
    timer.step("Choice moved in");
    focusMiddle(frame.SourceTree());
    frame.cmdMoveClick();
    timer.step("Second choice moved in");
    frame.sbUpClick();
    timer.step("Entry moved up");
    frame.sbDownClick();
    timer.step("Entry moved down");
    frame.cmdRemoveClick();
    timer.step("Entry removed");
}

void sitThroughTicks(TExamForm &form, const QList<QWidget *> &painted)
{
    for (int tick = 0; tick < 60; ++tick) {
        form.tmTimeLimitTimer();
        for (QWidget *widget : painted)
            widget->repaint();
        QApplication::processEvents();
    }
}

// The answer shown in place of the lists, its picture painted at the top of the explanation and
// at its end, the clock ticking on, and hidden again.
void showAnswer(TExamForm &form, TCreateTreeViewFrame &frame, StepTimer &timer)
{
    frame.SetShowAnswer(true);
    QuestionView *pane = frame.ExplanationPane();
    pane->viewport()->repaint();
    timer.step("Answer shown");
    pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
    pane->viewport()->repaint();
    timer.step("Answer at its end");
    sitThroughTicks(form, {pane->viewport()});
    timer.step("60 ticks, answer shown");
    frame.SetShowAnswer(false);
    frame.SourceTree()->viewport()->repaint();
    timer.step("Answer hidden");
    frame.SetShowAnswer(true);
    pane->viewport()->repaint();
    timer.step("Answer shown again");
    frame.SetShowAnswer(false);
}

// The exam ended with the question as shown and its answers viewed: the question comes with its
// answer in place of the lists, which are filled only when the answer is hidden.
int viewAnswers(TExamForm &form, StepTimer &timer)
{
    form.cmdEndExamClick();
    timer.step("Exam ended");
    form.cmdViewAnswersClick();
    auto *frame = form.findChild<TCreateTreeViewFrame *>();
    if (frame == nullptr || !frame->ShowAnswer()) {
        std::fprintf(stderr, "the answers do not show a tree or list question with its answer\n");
        return 1;
    }
    QuestionView *pane = frame->ExplanationPane();
    pane->viewport()->repaint();
    timer.step("Answers viewed");
    pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
    pane->viewport()->repaint();
    timer.step("Answer at its end");
    frame->SetShowAnswer(false);
    frame->SourceTree()->viewport()->repaint();
    timer.step("Answer hidden");
    frame->SetShowAnswer(true);
    pane->viewport()->repaint();
    timer.step("Answer shown again");
    std::printf("entries %d\n", frame->SourceTree()->TotalCount() + frame->TargetTree()->TotalCount());
    return 0;
}

int sitThrough(const QStringList &arguments)
{
    StepTimer timer;
    TExamForm form;
    if (!startExam(form, arguments[0], &timer))
        return 1;
    form.cmdNextClick();
    timer.step("Question shown");
    if (arguments[1] == QLatin1String("answers")) {
        const int result = viewAnswers(form, timer);
        printMemoryBound(arguments[0]);
        return result;
    }
    QList<TTreeViewEx *> lists;
    int entries = 0;
    const QList<TTreeViewEx *> trees = form.findChildren<TTreeViewEx *>();
    for (TTreeViewEx *tree : trees) {
        if (tree->isVisible()) {
            lists.append(tree);
            entries += tree->TotalCount();
        }
    }
    QList<QWidget *> viewports;
    for (TTreeViewEx *tree : std::as_const(lists))
        viewports.append(tree->viewport());
    sitThroughTicks(form, viewports);
    timer.step("60 clock ticks");
    for (TTreeViewEx *tree : std::as_const(lists)) {
        tree->verticalScrollBar()->setValue(tree->verticalScrollBar()->maximum());
        tree->viewport()->repaint();
    }
    timer.step("Lists at their ends");
    if (auto *frame = form.findChild<TCreateTreeViewFrame *>()) {
        takeSteps(*frame, timer);
        showAnswer(form, *frame, timer);
    }
    if (arguments[1] == QLatin1String("print")) {
        const double before = residentMegabytes();
        resetPeak();
        QTextDocument document;
        form.BuildPrintItemDocument(document);
        timer.step("Printed item built");
        const QTemporaryDir folder;
        QPrinter printer;
        printer.setOutputFileName(folder.filePath(u"item.pdf"_s));
        PrintScoreReport(document, printer, QString(), nullptr);
        timer.step("Printed item to a PDF file");
        std::printf("printing: resident before %.1f MB, peak %.1f MB; PDF %lld bytes\n", before,
                    peakSinceResetMegabytes(), QFileInfo(printer.outputFileName()).size());
    }
    std::printf("lists %d, entries %d\n", int(lists.size()), entries);
    printMemoryBound(arguments[0]);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return runHarness(argc, argv, "ManagerTreeHarness FILE.oxa show|print|answers",
                      [](const QStringList &arguments, HarnessMessages &) { return sitThrough(arguments); });
}
