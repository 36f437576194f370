#pragma once

#include <RVPropertyList.h>

#include <QBuffer>
#include <QByteArray>

#include <gtest/gtest.h>

// Small byte helpers shared by the property-list tests: the list an item writes, and an item read
// back from a list (which must use every byte of it).
inline QByteArray shortString(const char *text)
{
    return char(qstrlen(text)) + QByteArray(text);
}

inline QByteArray ident(const char *text)
{
    return "\x07" + shortString(text);
}

template<typename Item>
QByteArray written(const Item &item)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteItemProperties(item, buffer);
    return buffer.data();
}

template<typename Item>
Item readBack(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    Item item;
    ReadItemProperties(item, buffer);
    EXPECT_EQ(buffer.pos(), bytes.size());
    return item;
}
