#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>

#include <vector>

// The document model of the native rich-text format: a flat sequence of items, each with
// the paragraph style and option bits it was stored with. Everything a record carries is
// kept (header fields, property lines, picture and table bodies) so that a document read
// and written back gives the same bytes.

enum class RVItemKind { Text, Break, Checkpoint, Picture, ListMarker, Table };

// Item option bits of the record header.
namespace RVItemOption {
constexpr int ContinuesParagraph = 1;
constexpr int PageBreakBefore = 2;
constexpr int LineBreakBefore = 4;
constexpr int Unicode = 8;
} // namespace RVItemOption

// How the body of a picture or table is stored.
enum class RVSaveType { Hex = 0, NotStored = 1, Binary = 2 };

struct RVItem
{
    RVItemKind kind = RVItemKind::Text;
    int styleNo = 0;   // text style index of a text item
    int paraNo = 0;    // paragraph style index
    int options = 0;   // RVItemOption bits
    int saveType = 0;  // RVSaveType of picture and table bodies, 0 otherwise
    qint32 tag = 0;
    // The kind's extra header fields as stored: break color, style, width; checkpoint
    // raise-event flag; picture or table vertical alignment; list style, level, start, reset.
    std::vector<qint32> extra;
    QString text;                 // text of a text item; name of a checkpoint
    QByteArray name;              // name line of a picture or table (single-byte)
    QByteArray className;         // "TGIFImage", "TJPEGImage"
    QList<QByteArray> properties; // "width=32" lines of a picture or table
    QByteArray tableLine;         // the line before a table body, "1"
    QByteArray body;              // picture file bytes or the table's component stream

    // A line break before an item is a new line inside the paragraph, whether or not the
    // continue-paragraph bit stands beside it.
    bool startsParagraph() const
    {
        return !(options & (RVItemOption::ContinuesParagraph | RVItemOption::LineBreakBefore));
    }
    bool isUnicode() const { return options & RVItemOption::Unicode; }
    qint32 extraField(int index, qint32 fallback) const { return index >= 0 && std::size_t(index) < extra.size() ? extra[std::size_t(index)] : fallback; }

    // List markers.
    int listNo() const { return extraField(0, 0); }
    int level() const { return extraField(1, 0); }
    int startFrom() const { return extraField(2, 1); }
    bool isReset() const { return extraField(3, 0) != 0; }

    // A picture's or table's property line value, or the fallback.
    qint64 property(const QByteArray &name, qint64 fallback) const;

    static RVItem makeText(int styleNo, int paraNo, const QString &text, bool isUnicode, int options = 0);
    static RVItem makePicture(const QByteArray &className, const QByteArray &bytes, int paraNo, int options);
    static RVItem makeListMarker(int listNo, int level, int startFrom, bool reset, int paraNo);

    bool operator==(const RVItem &) const = default;
};

struct RVDocument
{
    QList<RVItem> items;
    // Version record of the stored document; a new document is written as version 1.2.
    int version = 1;
    int subVersion = 2;

    bool isEmpty() const { return items.isEmpty(); }
    bool operator==(const RVDocument &) const = default;
};

// How far the markers of one list and level in some text have counted: the number the last one
// shows where one of them restarts the list, else how many there are, counted on from the
// number the list stands at before the text.
struct ListCount
{
    int number = 0;
    bool isRestarted = false;

    // The count after one more marker of the list and level.
    ListCount after(const RVItem &marker) const;
    bool operator==(const ListCount &) const = default;
};
// Counts by (list, level).
using ListCounts = QHash<std::pair<int, int>, ListCount>;

Q_DECLARE_METATYPE(RVItem)
Q_DECLARE_METATYPE(RVDocument)

// The plain text of a document: text items concatenated, an item other than the first
// preceded by "\n" when it starts a paragraph or has a line break before it, the first only
// when it has a line break before it; checkpoints are passed over.
QString documentPlainText(const RVDocument &document);
