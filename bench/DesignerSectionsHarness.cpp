// Shows the sections of a file in the Designer offscreen as an author would: opens the file,
// shows the Sections page of the file's properties and goes to its last row, then selects a
// question and drops down the list of its "Section" property and goes to its last entry. Both
// lists stay made. Prints the seconds of each step, the peak memory so far and the bound
// (10 x the file + 100 MB). Meant for the files of "HostileFileBench --write-one-kind F
// sections MB"; run it under a memory cap (prlimit --as=...).
//
//     DesignerSectionsHarness FILE.oxa

#include "DesignerHarness.h"
#include "PictureHarness.h"

#include <DesignerPropertyGrid.h>
#include <ExamFile.h>
#include <ExplorerNode.h>
#include <FlatBorderReportView.h>
#include <FrameCollection.h>
#include <MainFormUnit.h>
#include <OXAComponents.h>
#include <OXAQuestions.h>
#include <PropertiesFrameUnit.h>
#include <PropertyGrid.h>
#include <PropertyGridItems.h>

#include <QApplication>
#include <QFileInfo>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

TJvCustomInspectorItem *inspectorItem(DesignerInspector &inspector, const QString &name)
{
    for (int i = 0; i < inspector.VisibleItemCount(); ++i) {
        if (inspector.DisplayName(i) == name && !inspector.IsCategory(i)) {
            inspector.SelectItem(i);
            return inspector.Inspector()->VisibleItems(i);
        }
    }
    return nullptr;
}

int showSections(const QStringList &arguments)
{
    StepTimer timer;
    TAppMainForm window(QStringList{});
    ExplorerNode *question = openAndFind(window, timer, arguments[0], "question", [](const ExplorerNode &node) {
        return dynamic_cast<TQuestion *>(node.Item()) != nullptr;
    });
    if (question == nullptr)
        return 1;
    TExamFile &file = window.ExamFile();
    file.SelectNode(file.RootNode());
    auto *properties = static_cast<TPropertiesFrame *>(window.FrameCollection().FrameWidget(FrameSlot::Properties));
    properties->PageStrip()->SetTabIndex(1);
    timer.step("Sections page shown");
    QAbstractItemView *sections = properties->SectionView();
    std::printf("section rows %d\n", sections->model()->rowCount());
    sections->setFocus();
    pressKey(sections, Qt::Key_End);
    sections->viewport()->repaint();
    timer.step("Last section shown");

    file.SelectNode(question);
    timer.step("Question selected");
    DesignerInspector &inspector = window.PropertyInspector();
    TJvCustomInspectorItem *section = inspectorItem(inspector, u"Section"_s);
    if (section == nullptr) {
        std::fprintf(stderr, "no Section row\n");
        return 1;
    }
    section->DropDown();
    if (!section->DroppedDown()) {
        std::fprintf(stderr, "the Section list did not drop down\n");
        return 1;
    }
    timer.step("Section list dropped down");
    if (QWidget *list = inspector.Inspector()->findChild<QWidget *>(u"InspectorList"_s)) {
        pressKey(list, Qt::Key_End);
        list->repaint();
    }
    timer.step("Last entry shown");
    const double megabytes = double(QFileInfo(arguments[0]).size()) / (1024.0 * 1024.0);
    std::printf("file %.1f MB, peak %.1f MB, bound %.1f MB\n", megabytes, peakMegabytes(), 10 * megabytes + 100);
    section->CloseUp(false);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return runHarness(argc, argv, "DesignerSectionsHarness FILE.oxa",
                      [](const QStringList &arguments, HarnessMessages &) { return showSections(arguments); });
}
