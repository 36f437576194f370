#pragma once

#include <QByteArray>
#include <QString>

// The code pages of RTF text: a font's character set gives the code page of its bytes, and the
// bytes are decoded through Qt's decoders (double-byte code pages too). Windows-1252 goes
// through the suite's own table, as all single-byte text does.
namespace RtfCodePages {

// The Windows code page of an RTF character set (\fcharset); fallback for the ANSI and default
// sets and for sets without a code page.
int codePageOfCharset(int charset, int fallback);

// The text of bytes in a Windows code page; a code page Qt cannot decode is read as Windows-1252.
QString decode(const QByteArray &bytes, int codePage);

} // namespace RtfCodePages
