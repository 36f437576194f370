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

private:
    // The number a marker of a list and level gets in a block, from the markers before it.
    int numberInBlock(const QTextDocument &document, int blockNumber, const RVItem &marker) const;
    void numberDocument(const QTextDocument &document) const;

    const TRVStyle *m_styles;
    // The numbers of the markers that start blocks, per list and level in block order, as
    // (block number, marker number): made in one pass over the document when it is first
    // numbered and again after each change of it, so that laying out and painting a long
    // numbered list does not walk back through every earlier paragraph for each marker.
    mutable QHash<std::pair<int, int>, std::vector<std::pair<int, int>>> m_numbers;
    mutable const QTextDocument *m_numberedDocument = nullptr;
    mutable bool m_isNumberingStale = true;
    mutable QMetaObject::Connection m_changeConnection;
    mutable QMetaObject::Connection m_destroyConnection;
};

// The marker item at the start of a block (after any checkpoints), if there is one.
std::optional<RVItem> blockListMarker(const QTextBlock &block);
