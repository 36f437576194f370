// The Manager on a question of many objects, offscreen, as a candidate answers it. Drop and
// connect: the exam started, the question shown (its drag area filled), the drag area painted,
// a box dragged, the response saved. Select and place: the exam started, the question shown, the
// answer dialog opened and painted, an object dropped on a place in it, the dialog closed and the
// response saved. See runObjectHarness for what it prints.
//
//     ManagerObjectsHarness                      every kind and count, each in a process
//     ManagerObjectsHarness --measure KIND FILE  one file

#include "ManagerHarness.h"
#include "ObjectHarness.h"
#include "PictureHarness.h"

#include <DragNConnectViewFrameUnit.h>
#include <ExamFormUnit.h>
#include <FrameCollection.h>
#include <ImageQuestionViewFrameUnit.h>
#include <ImageView32.h>
#include <OXAComponents.h>
#include <SNPFormUnit.h>

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QScrollArea>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

const QStringList connectSteps{u"Exam started"_s, u"Question shown"_s, u"Drag area painted"_s, u"Box dragged"_s,
                               u"Response saved"_s};
const QStringList placeSteps{u"Exam started"_s, u"Question shown"_s, u"Answer dialog shown"_s,
                             u"Object dropped"_s, u"Response saved"_s};

qsizetype saveResponse(IQuestionFrame &frame)
{
    QBuffer response;
    response.open(QIODevice::ReadWrite);
    frame.SaveResponse(response);
    return response.size();
}

int answerConnect(TDragNConnectViewFrame &frame, FigureSteps &steps)
{
    frame.DragArea()->viewport()->repaint();
    steps.step("Drag area painted");
    QWidget *content = frame.DragContent();
    const QPoint grab = frame.State().ObjectRect(0).topLeft() + QPoint(10, 10);
    dragWithMouse(content, grab, content->mapFromGlobal(frame.DragArea()->viewport()->mapToGlobal(QPoint(200, 200))));
    frame.DragArea()->viewport()->repaint();
    steps.step("Box dragged");
    if (!frame.State().Answered()) {
        std::fprintf(stderr, "the box was not moved\n");
        return 1;
    }
    saveResponse(frame);
    steps.step("Response saved");
    return 0;
}

// In the open answer dialog: source object 0 carried onto target place 1.
bool dropObject(TSNPForm &dialog, FigureSteps &steps)
{
    dialog.show();
    dialog.repaint();
    steps.step("Answer dialog shown");
    const ImageViewModel &model = dialog.scrQuestion->Model();
    const auto centre = [&dialog, &model](int record) {
        const TFloatRect &bounds = dialog.State().Record(record).Bounds;
        return model.BitmapToControl(QPointF((bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2))
            .toPoint();
    };
    // Place 1 holds object 0 in the file's answer, not in the candidate's: it starts empty.
    dragWithMouse(dialog.scrQuestion->viewport(), centre(0), centre(1));
    dialog.repaint();
    steps.step("Object dropped");
    return dialog.Modified();
}

int answerPlace(TImageQuestionViewFrame &frame, FigureSteps &steps, HarnessMessages &messages)
{
    bool isDropped = false;
    messages.dialogs = [&isDropped, &steps](QDialog &shown) {
        if (auto *dialog = qobject_cast<TSNPForm *>(&shown))
            isDropped = dropObject(*dialog, steps);
        return int(QDialog::Accepted);
    };
    frame.AnswerButtonClick();
    if (!isDropped) {
        std::fprintf(stderr, "no object was dropped\n");
        return 1;
    }
    saveResponse(frame);
    steps.step("Response saved");
    return 0;
}

int measure(const QString &path, quint8 kind, FigureSteps &steps, HarnessMessages &messages)
{
    TExamForm form(nullptr);
    if (!startExam(form, path, nullptr))
        return 1;
    steps.step("Exam started");
    form.cmdPreviousClick();  // Begin: the first item, the question
    steps.step("Question shown");
    IQuestionFrame &frame = form.Frames().GetFrame(kind);
    if (auto *connect = dynamic_cast<TDragNConnectViewFrame *>(&frame))
        return answerConnect(*connect, steps);
    if (auto *place = dynamic_cast<TImageQuestionViewFrame *>(&frame))
        return answerPlace(*place, steps, messages);
    std::fprintf(stderr, "no frame of the kind\n");
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    return runObjectHarness(argc, argv, connectSteps, placeSteps,
                            [](const QString &path, quint8 kind, FigureSteps &steps, HarnessMessages &messages) {
                                return measure(path, kind, steps, messages);
                            });
}
