#pragma once

#include "RVDocument.h"
#include "RVFCodec.h"

#include <QByteArray>
#include <QString>
#include <QTextDocument>

#include <deque>
#include <vector>

// A stored document too long to be shown whole, kept compactly so that a view shows it a page
// at a time: the plain text of all its items in one string, a small record per item and the
// items other than text (pictures, markers, breaks) as they are. It is divided into pieces,
// each a text item or a slice of a long one of at most PieceCharacters characters, or an item
// of another kind; a page is a run of pieces turned back into a document of the model.
class RVPagedDocument
{
public:
    static constexpr qsizetype PieceCharacters = 500;

    // Reads what can be read of bytes: every item before the first fault.
    RVPagedDocument(const QByteArray &bytes, const RVStyleCounts &counts);
    RVPagedDocument(const RVPagedDocument &) = delete;
    RVPagedDocument &operator=(const RVPagedDocument &) = delete;

    bool isComplete() const { return m_isComplete; }
    qsizetype itemCount() const { return qsizetype(m_items.size()); }
    qsizetype pieceCount() const { return m_pieceCount; }
    // The document's characters as an editor holds them: paragraphs separated by U+2029, line
    // breaks inside a paragraph as U+2028, every other item as U+FFFC.
    const QString &plainText() const { return m_text; }

    // Whether a document of this size is too long to be laid out whole in an editor.
    bool isLong() const;

    // The pieces from first on, at most pieces of them and about characters characters; the
    // page's first item starts a paragraph.
    RVDocument page(qsizetype first, qsizetype pieces, qsizetype characters) const;
    // The piece that holds the character at position of the plain text, and the position at
    // which a piece starts.
    qsizetype pieceAt(qsizetype position) const;
    qsizetype pieceStart(qsizetype piece) const;

    // Where text occurs in the plain text, searching from position (backward: ending at or
    // before it) as an editor's find does with the same flags; -1 when it does not.
    qsizetype find(const QString &text, qsizetype position, QTextDocument::FindFlags flags) const;

private:
    struct Item
    {
        qint64 textStart = 0;  // of the item's own characters in the plain text
        qint64 firstPiece = 0;
        qint32 length = 0;     // characters of a text item; 1 for another kind
        qint32 styleNo = 0;
        qint32 paraNo = 0;
        qint32 tag = 0;
        qint32 options = 0;
        qint32 object = -1; // index in m_objects of an item other than text
    };

    void add(RVItem &item);
    std::size_t itemOfPiece(qsizetype piece) const;
    qsizetype piecesOf(const Item &item) const;

    // A deque grows without copying what it holds, so a million items never stand twice.
    std::deque<Item> m_items;
    std::vector<RVItem> m_objects;
    QString m_text;
    qsizetype m_pieceCount = 0;
    bool m_isComplete = true;
};
