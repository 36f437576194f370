#pragma once

#include "RVDocument.h"

#include <QHash>
#include <QObject>
#include <QTextBlock>
#include <QTextObjectInterface>

#include <optional>
#include <utility>
#include <vector>

class TRVStyle;

// Lays out and paints the object items of a document shown through the bridge: list markers
// (numbered by their list, level and reset flag, so a start value other than 1 shows as
// stored), breaks as horizontal lines, tables as a framed placeholder, checkpoints as nothing.
// One handler belongs to each QTextDocument, as its child.
class RVObjectHandler : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    RVObjectHandler(const TRVStyle &styles, QObject *parent);

    QSizeF intrinsicSize(QTextDocument *document, int positionInDocument, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int positionInDocument,
                    const QTextFormat &format) override;

    // The marker text of the list marker at a position ("3.", "C.", a bullet), as painted.
    QString markerText(const QTextDocument &document, int positionInDocument, const RVItem &marker) const;

    void setStyles(const TRVStyle &styles) { m_styles = &styles; }

    // The number of the last marker of each list and level before the block, as (list, level)
    // -> number, counting the numbers carried in (see continueNumbers).
    QHash<std::pair<int, int>, int> numbersBefore(const QTextDocument &document, int blockNumber) const;
    // Markers of the document go on counting from these numbers, as if the markers they were
    // taken from still stood before its first block (its earlier part was dropped).
    void continueNumbers(const QTextDocument &document, const QHash<std::pair<int, int>, int> &numbers);

private:
    // The number a marker of a list and level gets in a block, from the markers before it.
    int numberInBlock(const QTextDocument &document, int blockNumber, const RVItem &marker) const;
    void watchDocument(const QTextDocument &document) const;
    // Numbers the markers from the block on, after dropping those numbered there before.
    void numberFrom(const QTextDocument &document, int firstBlock) const;

    const TRVStyle *m_styles;
    // The numbers of the markers that start blocks, per list and level in block order, as
    // (block number, marker number), and every numbered block in order with its list and
    // level. They are made in one pass when a document is first numbered; a change of the
    // document renumbers only from the changed block on, so laying out and painting a long
    // numbered list, or appending to it, never walks back through every earlier paragraph.
    // Numbers carried in from a dropped earlier part stand first, at block -1.
    mutable QHash<std::pair<int, int>, std::vector<std::pair<int, int>>> m_numbers;
    mutable std::vector<std::pair<int, std::pair<int, int>>> m_numberedBlocks;
    mutable const QTextDocument *m_numberedDocument = nullptr;
    mutable int m_staleFromBlock = 0;
    mutable QMetaObject::Connection m_changeConnection;
    mutable QMetaObject::Connection m_destroyConnection;
};

// The marker item at the start of a block (after any checkpoints), if there is one.
std::optional<RVItem> blockListMarker(const QTextBlock &block);
