#pragma once

#include <RVStyle.h>

#include <QByteArray>
#include <QSize>
#include <QString>

#include <vector>

struct RVItem;

// A picture standing in a line of an import source.
struct ImportPicture
{
    qsizetype position = 0; // where its U+FFFC stands in the source's text
    QByteArray jpeg;        // the JPEG file
    QSize displaySize;      // the size shown, empty for the picture's own size
};

// From this position of the source's text on, text is in this text style of the source's table.
struct ImportStyleChange
{
    qsizetype position = 0;
    int styleNo = 0;
};

// A list item's marker at the start of a line: the list it numbers in and the marker's text as
// the source rendered it, which stands at the start of the line's text so that the line tests
// read it, as they read a number typed by hand.
struct ImportListMarker
{
    qsizetype position = 0;   // where the line and its marker text start in the source's text
    qsizetype textLength = 0; // the marker text's length there
    int listNo = 0;
    int startFrom = 1;
    bool isReset = false;
};

// The lines of an import source. Line i is paragraph i of the source: a text file's line, or
// an RTF file's paragraph with its list marker, text runs and pictures. The lines are held as
// one text, each ended by '\n', with the style changes, list markers and pictures beside it,
// so that a source of many short lines costs little more than its characters. The text holds
// no control character other than the tab; a picture stands in it as U+FFFC. Text styles are
// those of the source's own table: the built-in ones and those added for colours.
class ImportLines
{
public:
    ImportLines();

    // Text in a text style of styles() (plain 0, bold 1, ...); control characters other than
    // the tab are dropped and the line and paragraph separators U+2028 and U+2029 become a blank.
    void appendText(QStringView text, int styleNo = 0);
    void appendPicture(const QByteArray &jpeg, QSize displaySize);
    // At the start of a line: the list marker item marker and the text the source shows for it.
    void appendListMarker(const RVItem &marker, QStringView text);
    // The index of a text style equal to font, appended to styles() when there is none.
    int textStyleOf(const TFontInfo &font);
    void endLine();
    void reserve(qsizetype characters) { m_text.reserve(characters); }

    qsizetype lineCount() const { return m_lineCount; }
    const QString &text() const { return m_text; }
    const std::vector<ImportStyleChange> &styleChanges() const { return m_styles; }
    const std::vector<ImportPicture> &pictures() const { return m_pictures; }
    const std::vector<ImportListMarker> &listMarkers() const { return m_markers; }
    const TRVStyle &styles() const { return m_styleTable; }

    // The style of the character at position.
    int styleAt(qsizetype position) const;
    // The index of the first picture at or after position (pictures().size() when none).
    std::size_t firstPictureFrom(qsizetype position) const;
    // The marker of the line that starts at position, if it has one.
    const ImportListMarker *listMarkerAt(qsizetype lineStart) const;
    // The text of the line [start, end) without its pictures; the line tests read this text.
    QString plainText(qsizetype start, qsizetype end) const;

private:
    void setStyle(int styleNo);

    QString m_text;
    std::vector<ImportStyleChange> m_styles;
    std::vector<ImportPicture> m_pictures;
    std::vector<ImportListMarker> m_markers;
    TRVStyle m_styleTable;
    qsizetype m_lineCount = 0;
    int m_currentStyle = 0;
};

// Sources larger than this are refused before they are read.
constexpr qint64 MaxImportSourceSize = qint64(64) * 1024 * 1024;

// Text of a text file: UTF-16 (either byte order) or UTF-8 when the bytes start with its
// byte-order mark, UTF-8 when they are valid UTF-8 throughout, Windows-1252 otherwise.
QString decodeImportText(const QByteArray &bytes);

// A text file's lines, each in style 0; a line ends at CR LF, LF or a lone CR, and a line end
// at the very end starts no further line.
ImportLines textSourceLines(const QByteArray &bytes);

// An RTF file's paragraphs, those of table cells among them. throws RtfReadError
ImportLines rtfSourceLines(const QByteArray &bytes);

enum class ImportSourceKind : quint8 { Text = 0, Rtf = 1 };

// The warning for a source that is too large to import.
QString importSourceTooLargeText();

// The lines of a source file. throws EFOpenError (missing, unreadable or too large),
// EInOutError, RtfReadError
ImportLines loadImportSource(const QString &fileName, ImportSourceKind kind);
