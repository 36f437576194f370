#pragma once

#include <QByteArray>
#include <QImage>

// A picture for the tests of views that scroll sideways: red, with its last column blue, so a
// grab of the view shows whether the picture's right edge is drawn.
QByteArray widePictureGif(int width, int height);
// Whether the grabbed view shows the picture's red body, and its blue right edge.
bool showsPictureBody(const QImage &shown);
bool showsPictureEdge(const QImage &shown);
