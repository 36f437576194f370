/*
 * Walks the pixels of the first picture's size, adding up the absolute red, green and blue
 * differences and keeping the largest.
 */
#include "PictureDifference.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>

PictureDifference differenceOf(const QImage &first, const QImage &second)
{
    PictureDifference difference;
    qint64 total = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            const QRgb a = first.pixel(x, y);
            const QRgb b = second.pixel(x, y);
            for (const int channel : {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                      std::abs(qBlue(a) - qBlue(b))}) {
                total += channel;
                difference.largest = std::max(difference.largest, channel);
            }
        }
    }
    const qint64 channels = qint64(first.width()) * first.height() * 3;
    // For example, a 2×2 picture has 12 channels, so a total of 24 gives a mean of 2. An empty
    // picture gives 0, with no division.
    difference.mean = channels > 0 ? double(total) / double(channels) : 0;
    return difference;
}
