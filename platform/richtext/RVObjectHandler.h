#pragma once

#include "RVDocument.h"

#include <QObject>
#include <QTextBlock>
#include <QTextObjectInterface>

#include <optional>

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
    const TRVStyle *m_styles;
};

// The marker item at the start of a block (after any checkpoints), if there is one.
std::optional<RVItem> blockListMarker(const QTextBlock &block);
