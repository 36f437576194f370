// Opens the Tabs dialog of a testlet in the Designer offscreen as an author would: selects the
// testlet's node, opens the dialog from its inspector ("Tabs"), shows the last tab of the list,
// renames it, goes to the last of its items (if it has any) and renames that, and closes the
// dialog. Prints the seconds of each step, the peak memory so far,
// and the resident memory before the dialog opened and after it closed (a dialog that gives its
// memory back leaves the two alike). Meant for the files of "HostileFileBench --write-many-tabs";
// run it under a memory cap (prlimit --as=...). With "exhibits" it opens the testlet's Exhibits
// dialog instead, shows the last exhibit of its list and cancels (a testlet of more exhibits than
// the Designer edits is refused, and the refusal is printed); meant for the files of
// "HostileFileBench --write-testlet-exhibits".
//
//     DesignerTabsDialogHarness FILE.oxa tabs|exhibits

#include "DesignerHarness.h"
#include "PictureHarness.h"

#include <CaseStudyFrameUnit.h>
#include <CaseStudyItemEditorUnit.h>
#include <ExamFile.h>
#include <ExhibitEditorFormUnit.h>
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

// The Exhibits dialog shown, End pressed in its list, and cancelled; answers whether the last
// exhibit was selected.
bool useExhibits(TExhibitEditorForm &dialog, StepTimer &timer)
{
    dialog.show();
    QApplication::processEvents();
    dialog.List()->viewport()->repaint();
    timer.step("Exhibits dialog shown");
    const int rows = dialog.List()->model()->rowCount();
    std::printf("exhibit rows %d\n", rows);
    pressKey(dialog.List(), Qt::Key_End);
    dialog.List()->viewport()->repaint();
    timer.step("End pressed in the list");
    return rows > 0 && dialog.List()->currentIndex().row() == rows - 1;
}

int showDialog(const QStringList &arguments, HarnessMessages &messages)
{
    const bool isExhibits = arguments[1] == u"exhibits"_s;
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
        if (auto *dialog = qobject_cast<TExhibitEditorForm *>(&shown)) {
            used = useExhibits(*dialog, timer);
            return int(QDialog::Rejected);
        }
        return int(QDialog::Accepted);
    };
    if (isExhibits)
        frame->EditExhibits();
    else
        frame->EditTabs();
    timer.step(isExhibits ? "Exhibits dialog closed" : "Tabs dialog closed");
    const double after = residentMegabytes();
    std::printf("resident MB before the dialog %.1f, after it closed %.1f\n", before, after);
    if (isExhibits && !used && !messages.texts.isEmpty()) {
        std::printf("refused: %s\n", qPrintable(messages.texts.join(u" | "_s)));
        return 0;
    }
    if (!used)
        return 1;
    if (isExhibits)
        return 0;
    std::printf("last tab now \"%s\"\n", qPrintable(frame->PageTitle(frame->PageCount() - 1)));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return runHarness(argc, argv, "DesignerTabsDialogHarness FILE.oxa tabs|exhibits", showDialog);
}
