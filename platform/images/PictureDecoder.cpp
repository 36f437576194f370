/*
 * Turns stored GIF, JPEG and PNG bytes into opaque 32-bit bitmaps and refuses sizes beyond the
 * limits. GIF and PNG go through Qt's image reader in decodeWithQt, which checks the header's
 * size, decodes, and then lays transparent pixels on white; JPEG goes to readJpeg. The throwing
 * decoders report failure with PictureError, and the try variants turn that and allocation failure
 * into a null image. For a bounded largest side, a JPEG is decoded at a libjpeg reduction chosen
 * by jpegScaleDenominator and then scaled to the exact fitting size.
 */
#include "PictureDecoder.h"

#include "JpegReader.h"

#include <QBuffer>
#include <QImageReader>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// Transparent pixels become white. The bitmap is changed where it is: a picture near the size
// limit would otherwise need twice its memory for a moment.
QImage flattenOnWhite(QImage image)
{
    // A bitmap without alpha only needs its format set; converting changes nothing when it is
    // RGB32 already.
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    if (image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    // Conversion gives a null image when it cannot allocate.
    if (image.isNull())
        return {};
    // Blends one channel over white, rounding to nearest: alpha 0 gives 255 whatever the channel,
    // and channel 0 at alpha 128 gives (32385 + 127) / 255 = 127.
    const auto overWhite = [](int channel, int alpha) { return (channel * alpha + 255 * (255 - alpha) + 127) / 255; };
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            const int alpha = qAlpha(pixel);
            // qRgb makes each blended pixel opaque, so every pixel of the line ends with alpha
            // 255.
            line[x] = alpha == 255 ? pixel | 0xFF000000u
                                   : qRgb(overWhite(qRed(pixel), alpha), overWhite(qGreen(pixel), alpha),
                                          overWhite(qBlue(pixel), alpha));
        }
    }
    // ARGB32 and RGB32 share one memory layout, so once all alpha is opaque the format can be
    // relabelled without a copy.
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

// Decodes through one of Qt's built-in readers, the size read from the header and checked
// before any pixel memory is taken.
QImage decodeWithQt(const QByteArray &bytes, const char *format, const QString &name,
                    const PictureLimits &limits)
{
    QByteArray data = bytes;  // shared, not copied
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The format given is used, whatever the bytes look like.
    reader.setDecideFormatFromContent(false);
    // The reader's own allocation limit (MB) backs up the size check below.
    const qint64 limitBytes = limits.maxPixels * 4;
    // Four bytes per pixel, in whole megabytes plus one, capped so the count fits an int: the
    // default of 40 Mi pixels gives 161.
    reader.setAllocationLimit(int(qMin<qint64>(limitBytes / (1024 * 1024) + 1, 1 << 20)));
    if (!reader.canRead())
        throw PictureError(u"Invalid %1 image."_s.arg(name));
    // The header's size is checked before read allocates any pixel memory.
    const QSize size = reader.size();
    if (!pictureSizeAllowed(size.width(), size.height(), limits))
        throw PictureError(u"The %1 image is too large or has no size."_s.arg(name));
    QImage image = reader.read();
    if (image.isNull())
        throw PictureError(u"Invalid %1 image."_s.arg(name));
    // Checked again, as the decoded size need not match the header's.
    if (!pictureSizeAllowed(image.width(), image.height(), limits))
        throw PictureError(u"The %1 image is too large or has no size."_s.arg(name));
    QImage result = flattenOnWhite(std::move(image));
    if (result.isNull())
        throw PictureError(u"Invalid %1 image."_s.arg(name));
    return result;
}

// The largest of libjpeg's reductions (1/8, 1/4, 1/2) that still decodes at least the wanted size.
int jpegScaleDenominator(QSize stored, QSize wanted)
{
    // Halves from 8 until both reduced sides reach the wanted size: 4000x3000 wanted at 1000x750
    // stops at 4, since 500 is too narrow at 8.
    int denominator = 8;
    while (denominator > 1
           && (stored.width() / denominator < wanted.width() || stored.height() / denominator < wanted.height()))
        denominator /= 2;
    return denominator;
}

} // namespace

// The area is multiplied in 64 bits so it cannot overflow an int.
bool pictureSizeAllowed(int width, int height, const PictureLimits &limits)
{
    return width > 0 && height > 0 && width <= limits.maxWidth && height <= limits.maxHeight
        && qint64(width) * height <= limits.maxPixels;
}

QImage DecodeGif(const QByteArray &bytes, const PictureLimits &limits)
{
    return decodeWithQt(bytes, "gif", u"GIF"_s, limits);
}

QImage DecodePng(const QByteArray &bytes, const PictureLimits &limits)
{
    return decodeWithQt(bytes, "png", u"PNG"_s, limits);
}

QImage DecodeJpeg(const QByteArray &bytes, const PictureLimits &limits)
{
    JpegReadResult result = readJpeg(bytes, limits);
    if (result.image.isNull())
        throw PictureError(result.message);
    return result.image;
}

QImage DecodePicture(const QByteArray &bytes, PictureCoding coding, const PictureLimits &limits)
{
    switch (coding) {
    case PictureCoding::Gif:
        return DecodeGif(bytes, limits);
    case PictureCoding::Jpeg:
        return DecodeJpeg(bytes, limits);
    }
    // Reached only for a value outside the enumeration; PNG has no coding here and is decoded only
    // through DecodePng.
    Q_UNREACHABLE();
}

QSize pictureSizeWithin(QSize stored, int largestSide)
{
    const QSize bound(largestSide, largestSide);
    // No bound, or a size that already fits, is returned as is, so this never enlarges: 4000x3000
    // within 1000 gives 1000x750.
    if (largestSide <= 0 || stored.boundedTo(bound) == stored)
        return stored;
    return stored.scaled(bound, Qt::KeepAspectRatio);
}

QSize pictureDecodingSizeWithin(QSize stored, PictureCoding coding, int largestSide)
{
    if (coding != PictureCoding::Jpeg)
        return stored;
    const int denominator = jpegScaleDenominator(stored, pictureSizeWithin(stored, largestSide));
    // Rounded up as libjpeg rounds its reduced output: 4001 wide at 1/4 gives 1001.
    return {(stored.width() + denominator - 1) / denominator, (stored.height() + denominator - 1) / denominator};
}

QImage tryDecodePictureWithin(const QByteArray &bytes, PictureCoding coding, int largestSide,
                              const PictureLimits &limits) noexcept
{
    try {
        QImage image;
        QSize stored;
        // Only a JPEG whose header size can be read takes the reduced path; anything else decodes
        // whole and takes its stored size from the bitmap.
        if (coding == PictureCoding::Jpeg && (stored = readJpegSize(bytes)).isValid()) {
            const int denominator = jpegScaleDenominator(stored, pictureSizeWithin(stored, largestSide));
            JpegReadResult result = readJpeg(bytes, limits, denominator);
            // readJpeg reports failure in its result rather than by throwing, so the null image is
            // returned here directly.
            if (result.image.isNull())
                return {};
            image = std::move(result.image);
        } else {
            image = DecodePicture(bytes, coding, limits);
            stored = image.size();
        }
        // The target comes from the stored size; any difference left, such as from rounding up, is
        // scaled away ignoring proportions, so the result is exactly the fitting size.
        const QSize wanted = pictureSizeWithin(stored, largestSide);
        return image.size() == wanted ? image : image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } catch (const PictureError &) {
        return {};
    } catch (const std::bad_alloc &) {
        return {};
    }
}

QImage tryDecodePicture(const QByteArray &bytes, PictureCoding coding,
                        const PictureLimits &limits) noexcept
{
    try {
        return DecodePicture(bytes, coding, limits);
    } catch (const PictureError &) {
        return {};
    } catch (const std::bad_alloc &) {
        return {};
    }
}
