#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <vector>

// A picture standing in a line of an import source.
struct ImportPicture
{
    qsizetype position = 0; // where its U+FFFC stands in the source's text
    QByteArray jpeg;        // the JPEG file
    QSize displaySize;      // the size shown, empty for the picture's own size
};

// From this position of the source's text on, text is in this built-in text style.
struct ImportStyleChange
{
    qsizetype position = 0;
    int styleNo = 0;
};

// The lines of an import source. Line i is paragraph i of the source: a text file's line, or
// an RTF file's paragraph with its text runs and pictures. The lines are held as one text, each
// ended by '\n', with the style changes and pictures beside it, so that a source of many short
// lines costs little more than its characters. The text holds no control character other than
// the tab; a picture stands in it as U+FFFC.
class ImportLines
{
public:
    // Text in a built-in text style (plain 0, bold 1, ...); control characters other than the
    // tab are dropped and the line and paragraph separators U+2028 and U+2029 become a blank.
    void appendText(QStringView text, int styleNo = 0);
    void appendPicture(const QByteArray &jpeg, QSize displaySize);
    void endLine();
    void reserve(qsizetype characters) { m_text.reserve(characters); }

    qsizetype lineCount() const { return m_lineCount; }
    const QString &text() const { return m_text; }
    const std::vector<ImportStyleChange> &styleChanges() const { return m_styles; }
    const std::vector<ImportPicture> &pictures() const { return m_pictures; }

    // The style of the character at position.
    int styleAt(qsizetype position) const;
    // The index of the first picture at or after position (pictures().size() when none).
    std::size_t firstPictureFrom(qsizetype position) const;
    // The text of the line [start, end) without its pictures; the line tests read this text.
    QString plainText(qsizetype start, qsizetype end) const;

private:
    void setStyle(int styleNo);

    QString m_text;
    std::vector<ImportStyleChange> m_styles;
    std::vector<ImportPicture> m_pictures;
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

// An RTF file's paragraphs, table rows left out. throws RtfReadError
ImportLines rtfSourceLines(const QByteArray &bytes);

enum class ImportSourceKind : quint8 { Text = 0, Rtf = 1 };

// The warning for a source that is too large to import.
QString importSourceTooLargeText();

// The lines of a source file. throws EFOpenError (missing, unreadable or too large),
// EInOutError, RtfReadError
ImportLines loadImportSource(const QString &fileName, ImportSourceKind kind);
