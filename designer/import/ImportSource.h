#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

// The lines of an import source. Line i is paragraph i of the source: a text file's line, or
// an RTF file's paragraph with its text runs and pictures. Text runs already carry the index
// of the built-in text style that holds them (plain 0, bold 1, monospace 2).

struct ImportSegment
{
    bool isPicture = false;
    QString text;          // text segments
    int styleNo = 0;
    QByteArray jpeg;       // pictures: the JPEG file
    QSize displaySize;     // pictures: the size shown, empty for the picture's own size

    bool operator==(const ImportSegment &) const = default;
};

struct ImportLine
{
    QList<ImportSegment> segments;

    // The text segments joined; pictures add nothing. The line tests read this text.
    QString plainText() const;
    // The same with one U+FFFC for each picture: positions in a line count a picture as one
    // character, as a selection in an editor does.
    QString displayText() const;
    bool operator==(const ImportLine &) const = default;
};

// Sources larger than this are refused before they are read.
constexpr qint64 MaxImportSourceSize = qint64(64) * 1024 * 1024;

// The text a rich-text text item can hold: control characters other than the tab are dropped
// and the line and paragraph separators U+2028 and U+2029 become a blank.
QString cleanImportText(const QString &text);

// Text of a text file: UTF-8 when the bytes start with its byte-order mark or are valid UTF-8
// throughout, Windows-1252 otherwise.
QString decodeImportText(const QByteArray &bytes);

// A text file's lines, each one segment in style 0; a line ends at CR LF, LF or a lone CR,
// and a line end at the very end starts no further line.
QList<ImportLine> textSourceLines(const QByteArray &bytes);

// An RTF file's paragraphs, table rows left out. throws RtfReadError
QList<ImportLine> rtfSourceLines(const QByteArray &bytes);

enum class ImportSourceKind : quint8 { Text = 0, Rtf = 1 };

// The warning for a source that is too large to import.
QString importSourceTooLargeText();

// The lines of a source file. throws EFOpenError (missing, unreadable or too large),
// EInOutError, RtfReadError
QList<ImportLine> loadImportSource(const QString &fileName, ImportSourceKind kind);
