// Opens the Tabs dialog of a testlet in the Designer offscreen as an author would: selects the
// testlet's node, opens the dialog from its inspector ("Tabs"), shows the last tab of the list,
// renames it, goes to the last of its items (if it has any) and renames that, and closes the
// dialog. Prints the seconds of each step, the peak memory so far,
// and the resident memory before the dialog opened and after it closed (a dialog that gives its
// memory back leaves the two alike). Meant for the files of "HostileFileBench --write-many-tabs";
// run it under a memory cap (prlimit --as=...).
//
//     DesignerTabsDialogHarness FILE.oxa

#include "DesignerHarness.h"
#include "PictureHarness.h"

#include <CaseStudyFrameUnit.h>
#include <CaseStudyItemEditorUnit.h>
#include <ExamFile.h>
#include <ExplorerNode.h>
#include <FlatBorderReportView.h>
#include <FrameCollection.h>
#include <MainFormUnit.h>
#include <OXAExams.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// With the last tab's items shown: the first item row clicked, End, the last item renamed; the
// page behind the dialog shows each item chosen. Answers whether each step went as expected.
bool useItems(TCaseStudyPagesForm &dialog, StepTimer &timer)
{
    FlatBorderReportView *items = dialog.lvPageItems;
    const int rows = items->model()->rowCount();
    std::printf("item rows %d\n", rows);
    if (rows == 0)
        return true;
    const QRect first = items->visualRect(items->model()->index(0, 0));
    clickAt(items->viewport(), first.center());
    pressKey(items, Qt::Key_End);
    QApplication::processEvents();
    dialog.window()->repaint();
    timer.step("First item clicked, End pressed in the item list");
    if (dialog.SelectedItemRow() != rows - 1) {
        std::fprintf(stderr, "the last item is not selected\n");
        return false;
    }
    dialog.acRenameItemExecute();
    auto *editor = items->findChild<QLineEdit *>(u"CaptionEditor"_s);
    if (editor == nullptr) {
        std::fprintf(stderr, "no item caption editor\n");
        return false;
    }
    editor->setText(u"Renamed last item"_s);
    pressKey(editor, Qt::Key_Return);
    QApplication::processEvents();
    timer.step("Last item renamed");
    return items->model()->index(rows - 1, 0).data().toString() == u"Renamed last item"_s;
}

// What the author does in the open dialog; answers whether each step went as expected.
bool useDialog(TCaseStudyPagesForm &dialog, StepTimer &timer)
{
    dialog.show();
    QApplication::processEvents();
    dialog.lvPages->viewport()->repaint();
    timer.step("Tabs dialog shown");
    const int rows = dialog.lvPages->model()->rowCount();
    std::printf("dialog rows %d\n", rows);
    pressKey(dialog.lvPages, Qt::Key_End);
    dialog.lvPages->viewport()->repaint();
    timer.step("End pressed in the tab list");
    if (dialog.SelectedPageRow() != rows - 1) {
        std::fprintf(stderr, "the last tab is not selected\n");
        return false;
    }
    dialog.acRenamePageExecute();
    auto *editor = dialog.lvPages->findChild<QLineEdit *>(u"CaptionEditor"_s);
    if (editor == nullptr) {
        std::fprintf(stderr, "no caption editor\n");
        return false;
    }
    editor->setText(u"Renamed last tab"_s);
    pressKey(editor, Qt::Key_Return);
    timer.step("Last tab renamed");
    return useItems(dialog, timer);
}

int showDialog(const QStringList &arguments, HarnessMessages &messages)
{
    StepTimer timer;
    TAppMainForm window(QStringList{});
    ExplorerNode *testlet = openAndFind(window, timer, arguments[0], "testlet", [](const ExplorerNode &node) {
        return dynamic_cast<TTestlet *>(node.Item()) != nullptr;
    });
    if (testlet == nullptr)
        return 1;
    window.ExamFile().SelectNode(testlet);
    auto *frame = dynamic_cast<TCaseStudyFrame *>(window.FrameCollection().ActiveFrame());
    if (frame == nullptr) {
        std::fprintf(stderr, "no testlet editor\n");
        return 1;
    }
    timer.step("Testlet selected");
    const double before = residentMegabytes();
    bool used = false;
    messages.dialogs = [&](QDialog &shown) {
        if (auto *dialog = qobject_cast<TCaseStudyPagesForm *>(&shown))
            used = useDialog(*dialog, timer);
        return int(QDialog::Accepted);
    };
    frame->EditTabs();
    timer.step("Tabs dialog closed");
    const double after = residentMegabytes();
    std::printf("resident MB before the dialog %.1f, after it closed %.1f\n", before, after);
    if (!used)
        return 1;
    std::printf("last tab now \"%s\"\n", qPrintable(frame->PageTitle(frame->PageCount() - 1)));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return runHarness(argc, argv, "DesignerTabsDialogHarness FILE.oxa", showDialog);
}
