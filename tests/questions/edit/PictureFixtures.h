#pragma once

#include <OXAStream.h>
#include <QuestionLayouts.h>

#include <QBuffer>
#include <QByteArray>
#include <QList>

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
