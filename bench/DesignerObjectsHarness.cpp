// The Designer on a question of many objects, offscreen, as an author works on it. Drop and
// connect: the question selected (its canvas filled), the canvas painted, a box dragged, the
// Objects dialog opened, its last object renamed and its first deleted (every object after it
// moves up a place) and the dialog closed, the Preview page shown.
// Select and place: the question selected, its picture painted, the picture's rectangles drawn
// whole, the last rectangle dragged with the mouse, the Answer page, the Preview page and the
// Question page again. See runObjectHarness for what it prints.
//
//     DesignerObjectsHarness                      every kind and count, each in a process
//     DesignerObjectsHarness --measure KIND FILE  one file

#include "DesignerHarness.h"
#include "ObjectHarness.h"
#include "PictureHarness.h"

#include <DragNConnectEditFrameUnit.h>
#include <DragNConnectFrameUnit.h>
#include <ExamFile.h>
#include <ExplorerNode.h>
#include <FlatBorderReportView.h>
#include <FrameCollection.h>
#include <ImageEditState.h>
#include <ImageQuestionEditFrameUnit.h>
#include <ImageQuestionFrameUnit.h>
#include <ImageView32.h>
#include <MainFormUnit.h>
#include <OXAComponents.h>
#include <OXAQuestions.h>
#include <ObjectsFormUnit.h>

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollArea>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

const QStringList connectSteps{u"Question selected"_s, u"Canvas painted"_s, u"Box dragged"_s,
                               u"Objects dialog shown"_s, u"Last object renamed"_s, u"First object deleted"_s,
                               u"Preview shown"_s};
const QStringList placeSteps{u"Question selected"_s, u"Picture painted"_s, u"Rectangles drawn"_s,
                             u"Rectangle dragged"_s, u"Answer page shown"_s, u"Preview shown"_s,
                             u"Question page again"_s};

// In the open Objects dialog: the last object renamed through the list, as the author types it,
// then the first one deleted (the question asked is answered yes).
bool renameLastObject(TObjectsForm &dialog, FigureSteps &steps)
{
    dialog.show();
    dialog.List()->viewport()->repaint();
    steps.step("Objects dialog shown");
    pressKey(dialog.List(), Qt::Key_End);
    dialog.acRenameObjectExecute();
    auto *editor = dialog.List()->findChild<QLineEdit *>(u"CaptionEditor"_s);
    if (editor == nullptr) {
        std::fprintf(stderr, "no caption editor\n");
        return false;
    }
    editor->setText(u"Renamed"_s);
    pressKey(editor, Qt::Key_Return);
    steps.step("Last object renamed");
    pressKey(dialog.List(), Qt::Key_Home);
    dialog.acDeleteObjectExecute();
    steps.step("First object deleted");
    return true;
}

int useConnectFrame(TDragNConnectFrame &frame, FigureSteps &steps, HarnessMessages &messages)
{
    TDragNConnectEditFrame &edit = *frame.EditFrame();
    edit.DragArea()->viewport()->repaint();
    steps.step("Canvas painted");
    QWidget *content = edit.DragContent();
    const QPoint grab = edit.State().ObjectRect(0).topLeft() + QPoint(10, 10);
    dragWithMouse(content, grab, content->mapFromGlobal(edit.DragArea()->viewport()->mapToGlobal(QPoint(200, 200))));
    edit.DragArea()->viewport()->repaint();
    steps.step("Box dragged");
    bool isRenamed = false;
    messages.dialogs = [&isRenamed, &steps](QDialog &shown) {
        if (auto *dialog = qobject_cast<TObjectsForm *>(&shown))
            isRenamed = renameLastObject(*dialog, steps);
        return int(QDialog::Accepted);
    };
    const int before = edit.ObjectCount();
    edit.mnuObjectsClick();
    const int last = edit.ObjectCount() - 1;
    if (!isRenamed || edit.State().Objects()[last].Caption != u"Renamed"_s) {
        std::fprintf(stderr, "the last object was not renamed\n");
        return 1;
    }
    if (edit.ObjectCount() != before - 1) {
        std::fprintf(stderr, "the first object was not deleted\n");
        return 1;
    }
    frame.PageStrip()->SetTabIndex(1);
    frame.Preview()->repaint();
    steps.step("Preview shown");
    return 0;
}

// The last rectangle, on top of the others, dragged by its middle: the press selects it and the
// drag moves it, as the author does; the picture is drawn again after.
bool dragLastRectangle(TPictureEditFrame &edit, QPixmap &drawn)
{
    const ImageEditState &state = edit.State();
    const int last = state.EntryCount() - 1;
    if (last < 0)
        return false;
    const QRectF before = state.RectOf(last);
    QWidget *viewport = edit.ScrollView()->viewport();
    const QPoint grab = edit.ScrollView()->Model().BitmapToControl(before.center()).toPoint();
    dragWithMouse(viewport, grab, grab + QPoint(20, 10));
    viewport->render(&drawn);
    return state.SelectedIndex() == last && state.RectOf(last) != before;
}

int usePlaceFrame(TImageQuestionFrame &frame, FigureSteps &steps)
{
    frame.repaint();
    steps.step("Picture painted");
    TPictureEditFrame &edit = *frame.EditFrame();
    QPixmap drawn(edit.ScrollView()->viewport()->size());
    edit.ScrollView()->viewport()->render(&drawn);
    steps.step("Rectangles drawn");
    if (!dragLastRectangle(edit, drawn)) {
        std::fprintf(stderr, "the last rectangle was not dragged\n");
        return 1;
    }
    steps.step("Rectangle dragged");
    frame.PageStrip()->SetTabIndex(1);
    frame.repaint();
    steps.step("Answer page shown");
    frame.PageStrip()->SetTabIndex(2);
    frame.repaint();
    steps.step("Preview shown");
    frame.PageStrip()->SetTabIndex(0);
    frame.repaint();
    steps.step("Question page again");
    return 0;
}

int measure(const QString &path, quint8 kind, FigureSteps &steps, HarnessMessages &messages)
{
    StepTimer timer;
    TAppMainForm window(QStringList{});
    ExplorerNode *question = openAndFind(window, timer, path, "question", [kind](const ExplorerNode &node) {
        const auto *item = dynamic_cast<const TQuestion *>(node.Item());
        return item != nullptr && item->QuestionKind() == kind;
    });
    if (question == nullptr)
        return 1;
    steps = FigureSteps();
    window.ExamFile().SelectNode(question);
    steps.step("Question selected");
    IQuestionDesignerFrame *active = window.FrameCollection().ActiveFrame();
    if (auto *connect = dynamic_cast<TDragNConnectFrame *>(active))
        return useConnectFrame(*connect, steps, messages);
    if (auto *place = dynamic_cast<TImageQuestionFrame *>(active))
        return usePlaceFrame(*place, steps);
    std::fprintf(stderr, "no frame of the kind\n");
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    return runObjectHarness(argc, argv, connectSteps, placeSteps, [](const QString &path, quint8 kind, FigureSteps &steps,
                                                         HarnessMessages &messages) {
        return measure(path, kind, steps, messages);
    });
}
