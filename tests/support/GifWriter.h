#pragma once

#include <QByteArray>
#include <QImage>

// Writes a GIF89a file of an image with at most 256 colours, for test fixtures and the sample
// files: exact pixels, unlike JPEG. The palette holds the colours in the order they are first
// met, padded to a power of two; the LZW codes grow from the palette's width to 12 bits, so flat
// pictures shrink to a few kilobytes. With transparentIndex >= 0 the palette entry of that index
// is marked transparent.
QByteArray writeTestGif(const QImage &image, int transparentIndex = -1);
