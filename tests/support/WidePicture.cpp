/*
 * Builds a red GIF whose last column is blue and tells whether a grabbed image shows either
 * colour. showsColor converts the grab to RGB32 and compares every pixel with its alpha bits
 * masked off, so a single matching pixel anywhere is enough.
 */
#include "WidePicture.h"

#include "GifWriter.h"

namespace {

constexpr QRgb body = qRgb(255, 0, 0);
constexpr QRgb edge = qRgb(0, 0, 255);

bool showsColor(const QImage &shown, QRgb color)
{
    const QImage pixels = shown.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if ((row[x] & RGB_MASK) == (color & RGB_MASK))
                return true;
        }
    }
    return false;
}

} // namespace

QByteArray widePictureGif(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(body);
    for (int y = 0; y < height; ++y)
        image.setPixel(width - 1, y, edge);
    return writeTestGif(image);
}

bool showsPictureBody(const QImage &shown)
{
    return showsColor(shown, body);
}

bool showsPictureEdge(const QImage &shown)
{
    return showsColor(shown, edge);
}
