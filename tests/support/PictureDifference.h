#pragma once

class QImage;

// How far apart two pictures of one size are, in levels of a colour channel (0 to 255): the
// mean difference over every channel of every pixel, and the largest. For pictures drawn two
// ways that should come out nearly alike (one scaled down whole, the other a band at a time).
struct PictureDifference
{
    double mean = 0;
    int largest = 0;
};
PictureDifference differenceOf(const QImage &first, const QImage &second);
