/*
 * Builds the pictures and picture questions that the picture-frame tests share. cellPicture and
 * planPicture draw backgrounds, which are stored as GIFs with picture format 1. selectAndPlace,
 * pointAndShot and hotArea each add a question-data stream to that picture, and an answer-data
 * stream only when they are given a non-empty answer. PictureDialogTest::openDialog installs a
 * dialog handler on the recording message service before it clicks the answer button. The dialog
 * the frame then opens runs the test's work and is returned as accepted, standing in for a user.
 */
#include "PictureQuestionFixtures.h"

#include "ViewFrameFixtures.h"

#include <ImageView32.h>
#include <OXAQuestions.h>
#include <PictureDialogViewFrame.h>
#include <QuestionView.h>
#include <SNPFormUnit.h>

#include <GifWriter.h>

#include <QCoreApplication>
#include <QDialog>
#include <QPainter>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace PictureQuestionFixtures {

QImage cellPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Cells are numbered 8 to a row; for example, pixel (25,13) is in cell 1*8+2 = 10 and
            // gets qRgb(130, 170, 150). With 8 cells a row, numbers stay unique for widths up to
            // 80, which covers the 40 and 60 used here.
            const int cell = (y / 10) * 8 + x / 10;
            image.setPixel(x, y, qRgb((cell * 53) % 200, (cell * 97) % 200, 40 + (cell * 31) % 200));
        }
    return image;
}

QImage planPicture()
{
    QImage image(360, 220, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QColor colours[] = {QColor(200, 40, 40), QColor(40, 120, 200), QColor(40, 160, 60)};
    for (int i = 0; i < 3; ++i) {
        painter.fillRect(QRect(20 + i * 110, 20, 90, 60), colours[i]);
        // Each place is filled 90 x 60 and then outlined with drawRect at 89 x 59, because a
        // 1-pixel pen covers one pixel more than the given size, so the outline stays on the
        // filled cells.
        painter.fillRect(QRect(20 + i * 110, 130, 90, 60), QColor(230, 230, 230));
        painter.setPen(Qt::black);
        painter.drawRect(QRect(20 + i * 110, 130, 89, 59));
    }
    return image;
}

QByteArray questionText(const QString &text, const QString &explanation)
{
    QuestionTextBlocks blocks;
    blocks.QuestionText = ViewFrameFixtures::richText(text);
    blocks.Explanation = ViewFrameFixtures::richText(explanation);
    return WriteQuestionTextBlocks(blocks);
}

namespace {

std::unique_ptr<TImageQuestion> imageQuestion(quint8 kind, int width, int height)
{
    auto question = std::make_unique<TImageQuestion>(kind);
    question->SetPictureFormat(1);
    question->SetPicture(writeTestGif(cellPicture(width, height)));
    question->SetComplexity(5);
    question->SetQuestionText(questionText(u"Place the pieces."_s, u"As shown."_s));
    return question;
}

} // namespace

std::unique_ptr<TImageQuestion> selectAndPlace(quint8 dragType, const QList<qint32> &links,
                                               const QList<qint32> &groups)
{
    // The four entries sit in the 10 x 10 cells of the 40 x 20 picture. Groups are applied by
    // index, values past the fourth entry are ignored, and entries without a value keep group 0.
    auto question = imageQuestion(2, 40, 20);
    question->SetDragType(dragType);
    PlaceObjectList list;
    list.Objects = {{1, 0, {0, 0, 10, 10}}, {1, 0, {10, 0, 20, 10}}, {2, 0, {0, 10, 10, 20}}, {2, 0, {10, 10, 20, 20}}};
    for (qsizetype i = 0; i < groups.size() && i < list.Objects.size(); ++i)
        list.Objects[i].Group = groups[i];
    question->SetQuestionData(WritePlaceObjectList(list));
    // An empty links list leaves the question without answer data, as the header describes.
    if (!links.isEmpty()) {
        PlaceAnswerLinks answer;
        answer.Links = links;
        question->SetAnswerData(WritePlaceAnswerLinks(answer));
    }
    return question;
}

std::unique_ptr<TImageQuestion> pointAndShot(const std::optional<PixelRect> &correct)
{
    auto question = imageQuestion(3, 60, 40);
    if (correct) {
        PointAnswerRect answer;
        answer.Rect = *correct;
        question->SetAnswerData(WritePointAnswerRect(answer));
    }
    return question;
}

std::unique_ptr<TImageQuestion> hotArea(const QList<PixelRect> &areas, const QList<bool> &correct)
{
    auto question = imageQuestion(9, 60, 40);
    HotAreaList list;
    list.Areas = areas;
    question->SetQuestionData(WriteHotAreaList(list));
    if (!correct.isEmpty()) {
        HotAreaAnswerFlags flags;
        flags.Correct = correct;
        question->SetAnswerData(WriteHotAreaAnswerFlags(flags));
    }
    return question;
}

void PictureDialogTest::openDialog(PictureDialogViewFrame *frame, const std::function<void(TSNPForm &)> &work)
{
    // The handler must be in place before the click, because clicking the answer button is what
    // brings the dialog up. Showing the dialog and flushing posted events gives it geometry before
    // work maps picture pixels to the viewport. The cast treats the dialog as a TSNPForm.
    messages.setDialogHandler([work](QDialog &dialog) {
        dialog.show();
        QCoreApplication::sendPostedEvents();
        work(static_cast<TSNPForm &>(dialog));
        dialog.hide();
        return int(QDialog::Accepted);
    });
    // When the frame has no answer button, the assertion returns from here without clicking, and
    // the handler stays installed.
    ASSERT_NE(frame->AnswerButton(), nullptr);
    QTest::mouseClick(frame->AnswerButton(), Qt::LeftButton);
}

QPoint PictureDialogTest::at(TSNPForm &dialog, int x, int y)
{
    // The dialog's own picture model does the mapping, so points follow its current zoom and
    // scroll.
    return dialog.scrQuestion->Model().BitmapToControl(QPointF(x, y)).toPoint();
}

} // namespace PictureQuestionFixtures
