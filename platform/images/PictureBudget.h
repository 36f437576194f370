#pragma once

#include "PictureDecoder.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <memory>
#include <vector>

class PictureBudget;

// The decoded bitmaps of every PictureBudget that shares it, kept within a total number of
// pixels: when the next bitmap would pass it, the bitmaps shown longest ago in any of those
// budgets are dropped first. The pictures a program shows on screen (rich text in every view
// and editor, exhibits) share one pool, so however many windows and documents hold large
// pictures, their pixels together stay within one picture at the decoder's size limit.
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

    qint64 maxPixels() const { return m_maxPixels; }
    qint64 heldPixels() const { return m_heldPixels; }

private:
    friend class PictureBudget;

    struct Held
    {
        PictureBudget *budget;
        int picture;
        qint64 pixels;
    };

    quint64 nextShown() { return ++m_clock; }
    // Drops the bitmaps shown longest ago until pixels more fit; never the one being shown.
    void makeRoomFor(qint64 pixels, const PictureBudget *keepBudget, int keepPicture);
    void hold(PictureBudget *budget, int picture, qint64 pixels);
    void release(const PictureBudget *budget, int picture);
    void releaseAll(const PictureBudget *budget);

    std::vector<Held> m_held;
    qint64 m_maxPixels;
    qint64 m_heldPixels = 0;
    quint64 m_clock = 0;
};

// The stored pictures one window or document shows, with their decoded bitmaps kept within
// the pixels of a pool. A picture is decoded only when it is first shown; when the next one
// would pass the pool's budget, the bitmaps shown longest ago are dropped and decoded again
// when they are shown again. The bitmap being shown is kept whatever its size. The stored
// bytes are kept as they are (shared, never re-encoded).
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
    // Forgets a picture: its bytes and bitmap go, and its number may be given to a later one.
    void remove(int picture);
    int count() const { return int(m_pictures.size()); }
    // The size the header gives; an invalid size when the header cannot be read or passes the
    // decoder's limits (such a picture never decodes).
    QSize size(int picture) const { return m_pictures.at(std::size_t(picture)).size; }
    bool isReadable(int picture) const { return size(picture).isValid(); }
    // Whether the picture can be decoded within the pool's whole budget.
    bool fitsPool(int picture) const;

    // The decoded bitmap, decoded now when it is not held; a null image when it cannot be
    // decoded. Valid until the next call of bitmap for another picture of the pool.
    const QImage &bitmap(int picture);
    bool isHeld(int picture) const { return !m_pictures.at(std::size_t(picture)).bitmap.isNull(); }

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
        QImage bitmap;
        quint64 lastShown = 0;
        bool hasFailed = false;
        bool isFree = false;
    };

    void dropBitmap(int picture);

    std::vector<Picture> m_pictures;
    std::vector<int> m_freeNumbers;
    std::shared_ptr<PicturePool> m_pool;
    qint64 m_heldPixels = 0;
    int m_decodeCount = 0;
};

// The size a picture's header gives, without decoding it; an invalid size when the header
// cannot be read or the size passes the limits.
QSize StoredPictureSize(const QByteArray &bytes, PictureCoding coding, const PictureLimits &limits = {});
