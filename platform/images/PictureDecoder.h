#pragma once

#include <Exceptions.h>

#include <QByteArray>
#include <QImage>

// Decoding of the two picture codings the exam file stores (GIF and JPEG).
//
// The stored bytes are never re-encoded: callers keep them and decode a bitmap whenever one is
// needed. Both decoders refuse a picture whose size passes the limits before any pixel memory is
// allocated, so a hostile header cannot make the program reserve gigabytes.

enum class PictureCoding
{
    Gif,
    Jpeg,
};

// Upper bounds for a decoded picture (pixels), checked before allocating.
struct PictureLimits
{
    int maxWidth = 16384;
    int maxHeight = 16384;
    qint64 maxPixels = qint64(40) * 1024 * 1024;
};

// A picture that cannot be decoded: corrupt or truncated data, an unsupported variant, or a
// size beyond the limits.
class PictureError : public Exception
{
public:
    using Exception::Exception;
};

// Decodes GIF bytes (first frame) into a 32-bit bitmap (QImage::Format_RGB32); transparent pixels
// become white. throws PictureError
[[nodiscard]] QImage DecodeGif(const QByteArray &bytes, const PictureLimits &limits = {});

// Decodes JPEG bytes (baseline or progressive; grey, RGB/YCbCr, CMYK/YCCK) into a 32-bit bitmap
// (QImage::Format_RGB32). throws PictureError
[[nodiscard]] QImage DecodeJpeg(const QByteArray &bytes, const PictureLimits &limits = {});

// Decodes PNG bytes into a 32-bit bitmap (QImage::Format_RGB32) on white, for pictures that
// arrive in a coding the exam file does not store. throws PictureError
[[nodiscard]] QImage DecodePng(const QByteArray &bytes, const PictureLimits &limits = {});

// throws PictureError
[[nodiscard]] QImage DecodePicture(const QByteArray &bytes, PictureCoding coding,
                                   const PictureLimits &limits = {});

// The same, for callers that show "no picture" instead of an error: a null QImage on any failure.
[[nodiscard]] QImage tryDecodePicture(const QByteArray &bytes, PictureCoding coding,
                                      const PictureLimits &limits = {}) noexcept;

// The picture scaled down to fit largestSide pixels on either side, keeping its proportions (at
// the size scaling the whole decoded bitmap gives); as decoded when it fits already. A large
// JPEG is decoded at the smallest of libjpeg's reduced scales that still covers that size, so
// it never costs its whole pixels. A null QImage on any failure.
[[nodiscard]] QImage tryDecodePictureWithin(const QByteArray &bytes, PictureCoding coding, int largestSide,
                                            const PictureLimits &limits = {}) noexcept;

// The size of a picture of the stored size scaled down to fit largestSide (0: as stored).
QSize pictureSizeWithin(QSize stored, int largestSide);
// The size tryDecodePictureWithin decodes such a picture at before it scales it: a JPEG's
// reduced size, a GIF's whole size.
QSize pictureDecodingSizeWithin(QSize stored, PictureCoding coding, int largestSide);

// True when the size lies within the limits (both sides positive).
bool pictureSizeAllowed(int width, int height, const PictureLimits &limits);
