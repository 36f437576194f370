#pragma once

#include <OXAPictures.h>

// A tree painter for the command-line tool, which has no tree control: every row is its
// caption indented by its depth, with a small box for its node picture and a line to its
// parent when lines are asked for. Rows are all of one height, so a part of a kept tree is
// painted from the rows that cross it alone.
class PlainTreePainter : public ITreePicturePainter
{
public:
    QImage PaintTree(const QList<TreePictureNode> &nodes, const TreePictureOptions &options) override;
    QSize PrepareTree(const QList<TreePictureNode> &nodes, const TreePictureOptions &options) override;
    void PaintTreePart(QPainter &painter, QPoint target, const QRect &area) override;
    QImage OrderButtonImage(int index) override;
    int LeastRowHeight(const TreePictureOptions &options) override;

private:
    QList<TreePictureNode> m_nodes;
    TreePictureOptions m_options;
    QList<int> m_depths;
    QSize m_size;
};
