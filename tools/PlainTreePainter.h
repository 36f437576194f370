#pragma once

#include <OXAPictures.h>

// A tree painter for the command-line tool, which has no tree control: every row is its
// caption indented by its depth, with a small box for its node picture and a line to its
// parent when lines are asked for.
class PlainTreePainter : public ITreePicturePainter
{
public:
    QImage PaintTree(const QList<TreePictureNode> &nodes, const TreePictureOptions &options) override;
    QImage OrderButtonImage(int index) override;
};
