#pragma once

#include "RVDocument.h"

#include <PictureDecoder.h>

#include <QHash>
#include <QObject>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextObjectInterface>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class PictureBudget;
class PicturePool;
class QPainter;
class TRVStyle;

// A picture item's place in its document's PictureBudget. The document holds it as a resource
// under the picture's name, so the picture's bytes and bitmap go with the document's resources
// (when it is cleared, its start is dropped, or it is destroyed).
class RVPictureSlot
{
public:
    RVPictureSlot(std::shared_ptr<PictureBudget> budget, int picture);
    ~RVPictureSlot();
    RVPictureSlot(const RVPictureSlot &) = delete;
    RVPictureSlot &operator=(const RVPictureSlot &) = delete;

    PictureBudget &budget() const { return *m_budget; }
    int picture() const { return m_picture; }

private:
    std::shared_ptr<PictureBudget> m_budget;
    int m_picture;
};

Q_DECLARE_METATYPE(std::shared_ptr<RVPictureSlot>)

// Lays out and paints the object items of a document shown through the bridge: list markers
// (numbered by their list, level and reset flag, so a start value other than 1 shows as
// stored), breaks as horizontal lines, tables as a framed placeholder, checkpoints as nothing,
// and stored pictures, laid out at the size their header gives and decoded only when they are
// painted, within the screen's picture pool (see PictureBudget). One handler belongs to each
// QTextDocument, as its child, and owns the document's picture budget.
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

    // Adds a stored picture of the document under the name: its bytes go to the document's
    // budget and the document holds its slot as a resource. Answers the size the picture's
    // header gives, invalid when the header cannot be read.
    QSize addPicture(QTextDocument &document, const QString &name, const RVItem &picture);
    // The slot of a picture item's format; made anew from the stored item when the document
    // has none under its name (the format was copied from another document).
    std::shared_ptr<RVPictureSlot> pictureSlot(QTextDocument &document, const QTextFormat &format,
                                               const RVItem &picture);
    const PictureBudget &pictures() const { return *m_pictures; }
    // Pictures painted from now on keep their pixels within this pool instead of the screen's.
    void usePicturePool(std::shared_ptr<PicturePool> pool);
    // Pictures are decoded no larger than pixels on either side (0: as stored) and painted
    // scaled into their place: a printed document needs no more.
    void setLargestDecodedSide(int pixels);

    // The number of the last marker of each list and level before the block, as (list, level)
    // -> number, counting the numbers carried in (see continueNumbers).
    QHash<std::pair<int, int>, int> numbersBefore(const QTextDocument &document, int blockNumber) const;
    // Markers of the document go on counting from these numbers, as if the markers they were
    // taken from still stood before its first block (its earlier part was dropped).
    void continueNumbers(const QTextDocument &document, const QHash<std::pair<int, int>, int> &numbers);

private:
    void drawPicture(QPainter &painter, const QRectF &rect, QTextDocument &document, const QTextFormat &format,
                     const RVItem &picture);

    // The number a marker of a list and level gets in a block, from the markers before it.
    int numberInBlock(const QTextDocument &document, int blockNumber, const RVItem &marker) const;
    void watchDocument(const QTextDocument &document) const;
    // Numbers the markers from the block on, after dropping those numbered there before.
    void numberFrom(const QTextDocument &document, int firstBlock) const;
    // Counts on the numbers of the lists a block carries (text left out there).
    void carryCounts(const QTextBlock &block) const;

    const TRVStyle *m_styles;
    std::shared_ptr<PictureBudget> m_pictures;
    int m_largestDecodedSide = 0;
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

// The resource type under which a document keeps the slots of its stored pictures.
constexpr int RVPictureResource = QTextDocument::UserResource + 17;

// The coding of a stored picture's class ("TGIFImage", "TJPEGImage"); none for another class.
std::optional<PictureCoding> pictureCodingOf(const QByteArray &className);

// What stands where a picture cannot be shown: a grey frame with a red cross.
void drawMissingPicture(QPainter &painter, const QRectF &rect);

// The marker item at the start of a block (after any checkpoints), if there is one.
std::optional<RVItem> blockListMarker(const QTextBlock &block);
