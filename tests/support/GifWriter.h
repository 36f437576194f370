#pragma once

#include <QByteArray>
#include <QImage>

// Writes a small GIF89a file of an image with at most 256 colours, for test fixtures: exact
// pixels, unlike JPEG. The LZW stream restarts its table every 250 codes so every code is 9 bits
// wide. With transparentIndex >= 0 the palette entry of that index is marked transparent.
QByteArray writeTestGif(const QImage &image, int transparentIndex = -1);
