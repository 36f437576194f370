// Edits a question of many entries in the Designer offscreen as an author would: selects the
// question's node, then for a build-list question ("list") deletes its first, middle and last
// choice, adds a choice, moves the middle one up and down and changes its text; for a
// create-a-tree question ("tree") adds a child to the middle node, changes and deletes that
// node and deletes the middle choice; or for a drop-and-connect question ("connectors") opens
// the Connectors dialog and renames and deletes a connector in it; or with "preview-tree" or
// "preview-list" shows the question's Preview page, its answer (the picture of the correct tree
// or list, painted at its top and at its end) and the Question page again, twice, printing what
// the process holds after each return to the Question page; or for a
// multiple-choice question ("choices") shows its Preview page, goes to its last choice there and
// comes back (a question of more choices than the Designer edits is refused, and the refusal is
// printed); or with "print" shows the file's Print Preview (every page counted, the first
// drawn), goes to its last page, closes it and prints the file to a PDF file as Print does.
// Prints the seconds of each step and the peak memory so far. Meant for the files of
// "HostileFileBench --write-tree-question FILE COUNT [5]", "--write-connectors-question FILE
// COUNT" and "--write-choice-question FILE COUNT KIND"; run it under a memory cap
// (prlimit --as=...).
//
//     DesignerTreeHarness FILE.oxa list|tree|connectors|preview-tree|preview-list|choices|print

#include "DesignerHarness.h"
#include "MeasuringProcess.h"
#include "PictureHarness.h"

#include <AddNodeFormUnit.h>
#include <ConnectFormUnit.h>
#include <ConnectorsFormUnit.h>
#include <CreateTreeEditFrameUnit.h>
#include <CreateTreeFrameUnit.h>
#include <CreateTreeViewFrameUnit.h>
#include <DragNConnectEditFrameUnit.h>
#include <DragNConnectFrameUnit.h>
#include <ExamFile.h>
#include <ExplorerNode.h>
#include <FlatBorderReportView.h>
#include <FrameCollection.h>
#include <MainFormUnit.h>
#include <OXAQuestions.h>
#include <OXARender.h>
#include <OXATabSet.h>
#include <PagePreview.h>
#include <PrintPages.h>
#include <QuestionView.h>
#include <QuestionViewFrame.h>
#include <TextQuestionFrameUnit.h>
#include <TreeViewEx.h>

#include <QDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Opens path, selects its first question of kind and runs edit on the frame the question shows
// in.
template<typename Frame>
int onQuestionFrame(const QString &path, quint8 kind, const std::function<void(StepTimer &, Frame &)> &edit)
{
    StepTimer timer;
    TAppMainForm window(QStringList{});
    ExplorerNode *node = openAndFind(window, timer, path, "question", [kind](const ExplorerNode &each) {
        const auto *question = dynamic_cast<TQuestion *>(each.Item());
        return question != nullptr && (question->QuestionType() & 0x7F) == kind;
    });
    if (node == nullptr)
        return 1;
    window.ExamFile().SelectNode(node);
    auto *frame = dynamic_cast<Frame *>(window.FrameCollection().ActiveFrame());
    if (frame == nullptr) {
        std::fprintf(stderr, "no editor of the question\n");
        return 1;
    }
    timer.step("Question shown");
    edit(timer, *frame);
    return 0;
}

// The same, edit run on the editor of the question (Frame's edit frame).
template<typename Frame, typename Edit>
int onQuestion(const QString &path, quint8 kind, const std::function<void(StepTimer &, Edit &)> &edit)
{
    return onQuestionFrame<Frame>(path, kind, [&edit](StepTimer &timer, Frame &frame) { edit(timer, *frame.EditFrame()); });
}

// Answers the Node dialog with text, as the author would type it and press OK.
void answerNodeDialog(HarnessMessages &messages, const QString &text)
{
    messages.dialogs = [text](QDialog &dialog) {
        static_cast<TAddNodeForm &>(dialog).SetText(text);
        return int(QDialog::Accepted);
    };
}

int editChoices(const QString &path, HarnessMessages &messages)
{
    return onQuestion<TCreateTreeFrame, TCreateTreeEditFrame>(
        path, 5, [&messages](StepTimer &timer, TCreateTreeEditFrame &edit) {
            const int count = int(edit.State().Structure().Choices.size());
            const struct
            {
                const char *step;
                int choice;
            } deletions[] = {{"First choice deleted", 0}, {"Middle choice deleted", count / 2},
                             {"Last choice deleted", count - 3}};
            for (const auto &deletion : deletions) {
                edit.State().SelectChoice(deletion.choice);
                edit.cmdDeleteSClick();
                timer.step(deletion.step);
            }
            answerNodeDialog(messages, u"Added choice"_s);
            edit.cmdAddSClick();
            timer.step("Choice added");
            edit.State().SelectChoice(count / 2);
            edit.sbUpClick();
            timer.step("Middle choice moved up");
            edit.sbDownClick();
            timer.step("Middle choice moved down");
            answerNodeDialog(messages, u"Changed choice"_s);
            edit.cmdChangeSClick();
            timer.step("Middle choice changed");
            std::printf("choices %d\n", int(edit.State().Structure().Choices.size()));
        });
}

int editNodes(const QString &path, HarnessMessages &messages)
{
    return onQuestion<TCreateTreeFrame, TCreateTreeEditFrame>(
        path, 4, [&messages](StepTimer &timer, TCreateTreeEditFrame &edit) {
            const int middle = int(edit.State().Structure().Nodes.size()) / 2;
            edit.State().SelectNode(middle);
            answerNodeDialog(messages, u"Added node"_s);
            edit.cmdAddChildClick();
            timer.step("Child node added");
            edit.State().SelectNode(middle);
            answerNodeDialog(messages, u"Changed node"_s);
            edit.cmdChangeClick();
            timer.step("Middle node changed");
            edit.cmdDeleteClick();
            timer.step("Middle node deleted");
            edit.State().SelectChoice(middle);
            edit.cmdDeleteSClick();
            timer.step("Middle choice deleted");
            std::printf("nodes %d, choices %d\n", int(edit.State().Structure().Nodes.size()),
                        int(edit.State().Structure().Choices.size()));
        });
}

int editConnectors(const QString &path, HarnessMessages &messages)
{
    return onQuestion<TDragNConnectFrame, TDragNConnectEditFrame>(
        path, 7, [&messages](StepTimer &timer, TDragNConnectEditFrame &edit) {
            messages.dialogs = [&timer, &edit](QDialog &dialog) {
                dialog.show();
                timer.step("Connectors dialog shown");
                auto &connectors = static_cast<TConnectorsForm &>(dialog);
                const int middle = edit.ConnectorCount() / 2;
                connectors.lvConnectorsEdited(middle, u"Renamed connector"_s);
                timer.step("Connector renamed");
                connectors.List()->setCurrentIndex(connectors.List()->model()->index(middle + 1, 0));
                connectors.acDeleteExecute();
                timer.step("Connector deleted");
                return int(QDialog::Accepted);
            };
            edit.mnuConnectorsClick();
            timer.step("Connectors dialog closed");
            std::printf("connectors %d, pane nodes %d\n", edit.ConnectorCount(),
                        edit.ConnectForm()->Connections()->RootNode()->ChildCount());
        });
}

// The memory the process holds now, beside the peak the steps print, and how much of it the
// heap has handed out.
void printResident(const char *when)
{
#if defined(__GLIBC__)
    const struct mallinfo2 heap = mallinfo2();
    const double inUse = double(heap.uordblks + heap.hblkhd) / 1e6;
#else
    const double inUse = -1;
#endif
    std::printf("resident %s: %.1f MB, in use by the heap %.1f MB\n", when, statusMegabytes("VmRSS"), inUse);
    std::fflush(stdout);
}

int preview(const QString &path, quint8 kind)
{
    return onQuestionFrame<TCreateTreeFrame>(path, kind, [](StepTimer &timer, TCreateTreeFrame &frame) {
        printResident("with the question shown");
        frame.PageStrip()->SetTabIndex(TCreateTreeFrame::PreviewPage);
        TCreateTreeViewFrame &view = *frame.TreePreview();
        view.SourceTree()->viewport()->repaint();
        timer.step("Preview shown");
        // The answer's own peak, apart from the one of showing the preview.
        resetPeak();
        view.SetShowAnswer(true);
        QuestionView *pane = view.ExplanationPane();
        pane->viewport()->repaint();
        timer.step("Answer shown");
        pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
        pane->viewport()->repaint();
        timer.step("Answer at its end");
        std::printf("peak since the Preview was shown: %.1f MB\n", peakSinceResetMegabytes());
        printResident("with the answer shown");
        view.SetShowAnswer(false);
        view.SourceTree()->viewport()->repaint();
        timer.step("Answer hidden");
        frame.PageStrip()->SetTabIndex(TCreateTreeFrame::QuestionPage);
        frame.EditFrame()->repaint();
        timer.step("Question page shown");
        printResident("after the Preview closed");
        frame.PageStrip()->SetTabIndex(TCreateTreeFrame::PreviewPage);
        view.SetShowAnswer(true);
        pane->viewport()->repaint();
        timer.step("Preview answer shown again");
        frame.PageStrip()->SetTabIndex(TCreateTreeFrame::QuestionPage);
        frame.EditFrame()->repaint();
        timer.step("Question page again");
        printResident("after the Preview closed again");
    });
}

// The multiple-choice question in the Designer: selected, its Preview page shown and painted,
// Ctrl+End pressed there, and the editor page shown again.
int previewChoices(const QString &path, HarnessMessages &messages)
{
    StepTimer timer;
    TAppMainForm window(QStringList{});
    ExplorerNode *node = openAndFind(window, timer, path, "question", [](const ExplorerNode &each) {
        const auto *question = dynamic_cast<TQuestion *>(each.Item());
        return question != nullptr && (question->QuestionType() & 0x7F) <= 1;
    });
    if (node == nullptr)
        return 1;
    window.ExamFile().SelectNode(node);
    auto *frame = dynamic_cast<TTextQuestionFrame *>(window.FrameCollection().ActiveFrame());
    timer.step("Question selected");
    if (frame == nullptr || frame->Question() == nullptr) {
        std::printf("refused: %s\n", qPrintable(messages.texts.join(u" | "_s)));
        return 0;
    }
    frame->PageStrip()->SetTabIndex(1);
    frame->Preview()->repaint();
    timer.step("Preview shown");
    pressKey(frame->Preview()->focusWidget() != nullptr ? frame->Preview()->focusWidget() : frame->Preview(),
             Qt::Key_End, Qt::ControlModifier);
    frame->Preview()->repaint();
    timer.step("Ctrl+End in the preview");
    frame->PageStrip()->SetTabIndex(0);
    frame->repaint();
    timer.step("Editor page again");
    std::printf("choices %d\n", int(frame->ChoiceCount()));
    return 0;
}

// The file's Print Preview shown, its last page shown and the preview closed, then the file
// printed to a PDF file, each as the Designer's commands do.
int printFile(const QString &path)
{
    StepTimer timer;
    TAppMainForm window(QStringList{});
    const auto anyQuestion = [](const ExplorerNode &each) { return dynamic_cast<TQuestion *>(each.Item()) != nullptr; };
    if (openAndFind(window, timer, path, "question", anyQuestion) == nullptr)
        return 1;
    window.SetPreviewMode(1);
    PagePreview *preview = window.PrintPreviewControl();
    preview->repaint();
    timer.step("Print Preview shown");
    window.acPreviewPageExecute(4);
    preview->repaint();
    timer.step("Last page shown");
    const int pageCount = preview->PageCount();
    window.SetPreviewMode(0);
    timer.step("Print Preview closed");
    const QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(u"printed.pdf"_s));
    window.ExamFile().ApplyPageLayout(printer);
    QTextDocument footer;
    window.ExamFile().BuildPrintFooter(footer);
    {
        DesignerPages pages(printer, &footer);
        window.ExamFile().PrintFile(pages.Printer(), RenderFlag::All, nullptr, {});
    }
    timer.step("Printed to a PDF file");
    std::printf("pages %d, PDF %lld bytes\n", pageCount, QFileInfo(printer.outputFileName()).size());
    printMemoryBound(path);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return runHarness(argc, argv,
                      "DesignerTreeHarness FILE.oxa list|tree|connectors|preview-tree|preview-list|choices|print",
                      [](const QStringList &arguments, HarnessMessages &messages) {
                          if (arguments[1] == u"print"_s)
                              return printFile(arguments[0]);
                          if (arguments[1].startsWith(u"preview-"_s))
                              return preview(arguments[0], arguments[1] == u"preview-list"_s ? 5 : 4);
                          if (arguments[1] == u"connectors"_s)
                              return editConnectors(arguments[0], messages);
                          if (arguments[1] == u"choices"_s)
                              return previewChoices(arguments[0], messages);
                          if (arguments[1] == u"tree"_s)
                              return editNodes(arguments[0], messages);
                          return editChoices(arguments[0], messages);
                      });
}
