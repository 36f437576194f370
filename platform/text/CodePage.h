#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

#include <optional>

// The one single-byte ("ANSI") code page of the suite: Windows-1252. Every one of the 256
// bytes maps to exactly one character and back, so decoding and encoding never lose a byte;
// the five bytes the code page leaves undefined map to the C1 controls of the same value.
// Nothing here depends on the process locale.
namespace CodePage {

QChar decodeByte(quint8 byte);
QString decodeAnsi(const QByteArray &bytes);
QString decodeAnsi(const char *bytes, qsizetype count);

// The byte of one character, or nothing when the code page has no such character.
std::optional<quint8> encodeChar(QChar character);
// The bytes of a text, or nothing when any character cannot be held by the code page.
std::optional<QByteArray> encodeAnsi(const QString &text);
// Writes the text.size() bytes of the text to out; false, with out partly written, when any
// character cannot be held by the code page.
bool encodeAnsi(const QString &text, char *out);
bool canEncodeAnsi(const QString &text);

} // namespace CodePage
