#pragma once

#include <MessageService.h>
#include <OXAUtils.h>
#include <QuestionLayouts.h>

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class PictureDialogViewFrame;
class TImageQuestion;
class TSNPForm;

// Small picture questions for the select-and-place, point-and-shot and hot-area tests: GIF
// backgrounds with exact pixels and real inner layouts.
namespace PictureQuestionFixtures {

// A picture of the size, white, with a distinct colour in every 10 x 10 cell so that a moved
// piece can be recognised.
QImage cellPicture(int width, int height);
// A small network plan of few colours (a GIF keeps at most 256), 360 x 220: three coloured
// boxes above three grey places.
QImage planPicture();

// Kind 2 over a 40 x 20 picture: objects O0 (0,0)-(10,10) and O1 (10,0)-(20,10) in the top
// row, places P2 (0,10)-(10,20) and P3 (10,10)-(20,20) below; every entry of group 0 unless
// groups says otherwise. links: one answer link per entry (empty: no answer data).
std::unique_ptr<TImageQuestion> selectAndPlace(quint8 dragType, const QList<qint32> &links,
                                               const QList<qint32> &groups = {});
// Kind 3 over a 60 x 40 picture with the correct rectangle (empty: no answer data).
std::unique_ptr<TImageQuestion> pointAndShot(const std::optional<PixelRect> &correct);
// Kind 9 over a 60 x 40 picture with the areas and their correct flags (empty: no answer data).
std::unique_ptr<TImageQuestion> hotArea(const QList<PixelRect> &areas, const QList<bool> &correct);

// A question-text stream of a question text and an explanation.
QByteArray questionText(const QString &text, const QString &explanation);

// A host window for picture frames and a message service that answers their answer dialog.
class PictureDialogTest : public ::testing::Test
{
protected:
    // Opens the dialog through the frame's button; work runs while it is up, then it is accepted.
    void openDialog(PictureDialogViewFrame *frame, const std::function<void(TSNPForm &)> &work);
    // Where a pixel of the dialog's picture lies on its viewport.
    static QPoint at(TSNPForm &dialog, int x, int y);

    RecordingMessageService messages;
    ScopedMessageService scope{messages};
    QWidget host;
};

} // namespace PictureQuestionFixtures
