#pragma once

#include <QByteArray>
#include <QImage>

// The quality a picture converted from another coding is stored in: the usual one of JPEG
// files, which keeps photographs and drawings sharp at a fraction of the size of higher ones.
constexpr int ConvertedPictureQuality = 75;

// Encodes a bitmap as a baseline JPEG file through libjpeg (colour, 4:2:0, the given quality
// 1..100), reading its rows in place. Pictures that must be stored in a coding the exam file
// does not hold are kept in this form. An empty result means the bitmap was null or the library
// failed.
[[nodiscard]] QByteArray EncodeJpeg(const QImage &image, int quality = 90);
