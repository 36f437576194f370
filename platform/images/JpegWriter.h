#pragma once

#include <QByteArray>
#include <QImage>

// Encodes a bitmap as a baseline JPEG file through libjpeg (colour, 4:2:0, the given quality
// 1..100). Pictures that must be stored in a coding the exam file does not hold are kept in this
// form. An empty result means the bitmap was null or the library failed.
[[nodiscard]] QByteArray EncodeJpeg(const QImage &image, int quality = 90);
