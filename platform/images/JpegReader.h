#pragma once

#include "PictureDecoder.h"

#include <QImage>
#include <QString>

// The result of one JPEG decoding: the bitmap, or a null image and the error text.
struct JpegReadResult
{
    QImage image;
    QString message;
};

// Decodes through libjpeg. libjpeg reports fatal errors through a callback that must not return;
// the reader leaves the decoder with longjmp and turns the error into a message here, so no C++
// exception ever travels through the library's C frames.
[[nodiscard]] JpegReadResult readJpeg(const QByteArray &bytes, const PictureLimits &limits);
// The same at 1/scaleDenominator of the stored size (1, 2, 4 or 8; libjpeg scales while it
// decodes, so a reduced bitmap costs a fraction of the time and memory of the whole one).
[[nodiscard]] JpegReadResult readJpeg(const QByteArray &bytes, const PictureLimits &limits, int scaleDenominator);

// The size the header gives, without decoding a pixel; an invalid size when no header can be read.
[[nodiscard]] QSize readJpegSize(const QByteArray &bytes);
