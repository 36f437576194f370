#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Writes a QTextDocument as Rich Text Format, as word processors read it: paragraphs with their
// alignment and spacing, text with its font, size, weight, slant, underline and colour, line
// breaks, tables (cells spanning columns become one wider cell) and pictures. A picture is
// taken from the document's image resource of its name and stored as PNG, shown at the size
// its format gives (pixels at 96 per inch). Text outside Windows-1252 is written as Unicode
// escapes.
QByteArray WriteRtf(const QTextDocument &document);

