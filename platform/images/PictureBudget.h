#pragma once

#include "PictureDecoder.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>

#include <memory>
#include <vector>

class PictureBudget;
class QPainter;
class QRectF;

// The decoded bitmaps of every PictureBudget that shares it, kept within a total number of
// pixels: when the next bitmap would pass it, the bitmaps shown longest ago in any of those
// budgets make room first. The pictures a program shows on screen (rich text in every view
// and editor, exhibits) share one pool, so however many windows and documents hold large
// pictures, their pixels together stay within one picture at the decoder's size limit.
//
// Beside the whole bitmaps the pool keeps parts, within a quarter of its pixels more: a
// picture that must make room while only a part of it was last painted keeps that part (and
// a margin around it) instead of going whole. Two large pictures that are on screen together,
// each partly, so take turns being decoded once, not on every paint: the one painted next is
// decoded whole and the other keeps the part the screen shows.
class PicturePool
{
public:
    // The pixels of one picture at the decoder's size limit.
    static constexpr qint64 DefaultPixels = PictureLimits().maxPixels;

    explicit PicturePool(qint64 maxPixels = DefaultPixels);
    PicturePool(const PicturePool &) = delete;
    PicturePool &operator=(const PicturePool &) = delete;

    // The pool of the pictures shown on screen.
    static const std::shared_ptr<PicturePool> &screen();

    // The pixels of whole bitmaps; parts have maxPartPixels more.
    qint64 maxPixels() const { return m_maxPixels; }
    qint64 maxPartPixels() const { return m_maxPixels / 4; }
    // Every pixel held, of whole bitmaps and of parts.
    qint64 heldPixels() const { return m_wholePixels + m_partPixels; }
    qint64 partPixels() const { return m_partPixels; }

    // Where the showing of pictures stands now, for releaseShownBefore.
    quint64 shownMark() const { return m_clock; }
    // Lets go of the bitmaps, whole or parts, last shown before the mark was taken: for pages
    // that are painted once each, in order, a picture not shown on the page just painted is
    // not shown again.
    void releaseShownBefore(quint64 mark);

private:
    friend class PictureBudget;

    struct Held
    {
        PictureBudget *budget;
        int picture;
        qint64 pixels;
        bool isPart;
    };

    quint64 nextShown() { return ++m_clock; }
    // Makes whole bitmaps shown longest ago give way (to a part, or entirely) until pixels
    // more fit; never the one being shown.
    void makeRoomFor(qint64 pixels, const PictureBudget *keepBudget, int keepPicture);
    // Drops the parts shown longest ago until pixels more fit among the parts; false when
    // they cannot fit at all.
    bool makeRoomForPart(qint64 pixels);
    void hold(PictureBudget *budget, int picture, qint64 pixels, bool isPart);
    void release(const PictureBudget *budget, int picture);
    void releaseAll(const PictureBudget *budget);
    // The entry shown longest ago of the kind, other than the one kept; null when none.
    const Held *oldestHeld(bool isPart, const PictureBudget *keepBudget, int keepPicture) const;

    std::vector<Held> m_held;
    qint64 m_maxPixels;
    qint64 m_wholePixels = 0;
    qint64 m_partPixels = 0;
    quint64 m_clock = 0;
};

// Decoded pixels of a stored picture: those of area, in the picture's own pixels (the whole
// picture, or a part of it that a budget kept). Null when the picture cannot be decoded.
struct PicturePart
{
    QImage pixels;
    QRect area;
};

// The stored pictures one window or document shows, with their decoded bitmaps kept within
// the pixels of a pool. A picture is decoded only when it is first shown; when the next one
// would pass the pool's budget, the bitmaps shown longest ago are dropped (or cut to the part
// last shown) and decoded again when they are shown again. The bitmap being shown is kept
// whatever its size. The stored bytes are kept as they are (shared, never re-encoded).
class PictureBudget
{
public:
    static constexpr qint64 DefaultPixels = PicturePool::DefaultPixels;

    // Shares the screen's pool.
    PictureBudget();
    // With a pool of its own.
    explicit PictureBudget(qint64 maxPixels);
    explicit PictureBudget(std::shared_ptr<PicturePool> pool);
    ~PictureBudget();
    PictureBudget(const PictureBudget &) = delete;
    PictureBudget &operator=(const PictureBudget &) = delete;

    // Adds a picture; returns its number. Only its header is read here.
    int add(const QByteArray &bytes, PictureCoding coding);
    // Decodes the pictures from now on no larger than pixels on either side (0: as stored),
    // as a printed document wants them: the pool then holds a fraction of their pixels.
    void setLargestSide(int pixels) { m_largestSide = pixels; }
    int largestSide() const { return m_largestSide; }
    // Forgets a picture: its bytes and bitmap go, and its number may be given to a later one.
    void remove(int picture);
    int count() const { return int(m_pictures.size()); }
    // The size the header gives; an invalid size when the header cannot be read or passes the
    // decoder's limits (such a picture never decodes).
    QSize size(int picture) const { return m_pictures.at(std::size_t(picture)).size; }
    bool isReadable(int picture) const { return size(picture).isValid(); }
    // Whether the picture can be decoded within the pool's whole budget.
    bool fitsPool(int picture) const;

    // The whole decoded bitmap, decoded now when it is not held whole; a null image when it
    // cannot be decoded. Valid until the next call of bitmap or part for another picture of
    // the pool.
    const QImage &bitmap(int picture);
    // Decoded pixels that cover needed (in the picture's pixels, cut to the picture; the whole
    // picture when empty): the part held when it covers them, else the whole picture, decoded
    // now. Null pixels when the picture cannot be decoded.
    PicturePart part(int picture, const QRect &needed);
    // Paints the picture scaled into target, decoding it only when some of target is within
    // what the painter can paint (its clip and its device); only that much of it counts as
    // shown. False when the picture cannot be decoded.
    bool paint(QPainter &painter, int picture, const QRectF &target);
    bool isHeld(int picture) const { return !m_pictures.at(std::size_t(picture)).bitmap.isNull(); }
    // Whether what is held of the picture is a part of it.
    bool isPartHeld(int picture) const;

    // The pixels of this budget's pictures that are held decoded.
    qint64 heldPixels() const { return m_heldPixels; }
    int decodeCount() const { return m_decodeCount; }
    PicturePool &pool() const { return *m_pool; }

private:
    friend class PicturePool;

    struct Picture
    {
        QByteArray bytes;
        PictureCoding coding;
        QSize size;
        // The pixels held, and where they stand in the picture: the whole of it or a part.
        QImage bitmap = {};
        QRect area = {};
        bool isPart = false;
        // What of the picture was last shown, in its pixels.
        QRect lastNeeded = {};
        quint64 lastShown = 0;
        bool hasFailed = false;
        bool isFree = false;
    };

    QRect wholeArea(int picture) const { return QRect(QPoint(0, 0), size(picture)); }
    void decodeWhole(int picture);
    // Keeps only the part of the bitmap around what was last shown of it, when that is a part
    // and it fits among the pool's parts; else drops the bitmap.
    void giveWay(int picture);
    void dropBitmap(int picture);

    std::vector<Picture> m_pictures;
    std::vector<int> m_freeNumbers;
    std::shared_ptr<PicturePool> m_pool;
    qint64 m_heldPixels = 0;
    int m_decodeCount = 0;
    int m_largestSide = 0;
};

// What the painter can paint, in its own coordinates: its clip and the system clip of the paint
// event, and with withinDevice the rectangle of its device too. A painter on an image or a
// recording has no clip: without withinDevice all of the plane can be painted.
QRectF paintableArea(const QPainter &painter, bool withinDevice = false);

// The size a picture's header gives, without decoding it; an invalid size when the header
// cannot be read or the size passes the limits.
QSize StoredPictureSize(const QByteArray &bytes, PictureCoding coding, const PictureLimits &limits = {});
