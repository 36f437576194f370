#pragma once

#include "PictureDecoder.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <vector>

// The stored pictures one window shows (its exhibits), with their decoded bitmaps kept within
// a total number of pixels. A picture is decoded only when it is first shown; when the next
// one would pass the budget, the bitmaps shown longest ago are dropped and decoded again when
// they are shown again. The bitmap being shown is kept whatever its size. The stored bytes are
// kept as they are (shared, never re-encoded).
class PictureBudget
{
public:
    // The pixels of one picture at the decoder's size limit: a window holds at most one such.
    static constexpr qint64 DefaultPixels = PictureLimits().maxPixels;

    explicit PictureBudget(qint64 maxPixels = DefaultPixels);
    PictureBudget(const PictureBudget &) = delete;
    PictureBudget &operator=(const PictureBudget &) = delete;

    // Adds a picture; returns its number. Only its header is read here.
    int add(const QByteArray &bytes, PictureCoding coding);
    int count() const { return int(m_pictures.size()); }
    // The size the header gives; an invalid size when the header cannot be read or passes the
    // decoder's limits (such a picture never decodes).
    QSize size(int picture) const { return m_pictures.at(std::size_t(picture)).size; }
    bool isReadable(int picture) const { return size(picture).isValid(); }

    // The decoded bitmap, decoded now when it is not held; a null image when it cannot be
    // decoded. Valid until the next call of bitmap for another picture.
    const QImage &bitmap(int picture);

    qint64 heldPixels() const { return m_heldPixels; }
    int decodeCount() const { return m_decodeCount; }

private:
    struct Picture
    {
        QByteArray bytes;
        PictureCoding coding;
        QSize size;
        QImage bitmap;
        quint64 lastShown = 0;
        bool hasFailed = false;
    };

    void makeRoomFor(qint64 pixels, int keep);

    std::vector<Picture> m_pictures;
    qint64 m_maxPixels;
    qint64 m_heldPixels = 0;
    quint64 m_clock = 0;
    int m_decodeCount = 0;
};

// The size a picture's header gives, without decoding it; an invalid size when the header
// cannot be read or the size passes the limits.
QSize StoredPictureSize(const QByteArray &bytes, PictureCoding coding, const PictureLimits &limits = {});
