#pragma once

#include <GifWriter.h>

#include <OXAQuestions.h>
#include <OXAStream.h>
#include <QuestionLayouts.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QList>

#include <memory>

// Int32 values as an inner stream stores them.
inline QByteArray integers(const QList<qint32> &values)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    for (qint32 value : values)
        WriteInteger(buffer, value);
    return buffer.data();
}

// The four rectangles of a select-and-place question: O0, O1 (source objects) and P2, P3
// (target places), all of group 0.
inline QByteArray fourObjects()
{
    PlaceObjectList list;
    list.Objects = {{1, 0, {10, 10, 30, 30}}, {1, 0, {40, 10, 60, 30}}, {2, 0, {10, 50, 30, 70}},
                    {2, 0, {40, 50, 60, 70}}};
    return WritePlaceObjectList(list);
}

// A white GIF picture.
inline QByteArray blankGifOf(int width, int height)
{
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    image.fill(0);
    return writeTestGif(image);
}

// A picture question of the kind over a white GIF picture, with no blocks.
inline std::unique_ptr<TImageQuestion> blankPictureQuestion(quint8 kind, int width = 200, int height = 100)
{
    auto question = std::make_unique<TImageQuestion>(kind);
    question->SetQuestionType(kind);
    question->SetPicture(blankGifOf(width, height));
    question->SetPictureFormat(1);
    return question;
}
