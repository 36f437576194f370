#pragma once

#include <QByteArray>
#include <QString>

// Text lines of a rich-text document as its byte form holds them.
inline QByteArray line(const char *text)
{
    return QByteArray(text) + "\r\n";
}

// A line of UTF-16 text, low byte first, with the marker that ends it.
inline QByteArray unicodeLine(const QString &text)
{
    QByteArray bytes;
    for (const QChar character : text) {
        bytes += char(character.unicode() & 0xFF);
        bytes += char(character.unicode() >> 8);
    }
    return bytes + "\x29\x20";
}
