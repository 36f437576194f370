#pragma once

#include <OXAPictures.h>

#include <QList>
#include <QPixmap>
#include <QPointer>

class TTreeViewEx;
class QWidget;

// The hosts' tree painter for the tree questions' pictures: a hidden word-wrapping tree, kept
// by the host (the Designer's document controller, the Manager's main window), filled and
// painted for each picture. The node pictures are the tree questions' own unless the host sets
// others; the order-button pictures are the host's, with plain arrows when it brings none.
class TreePicturePainter : public ITreePicturePainter
{
public:
    // The hidden tree is a window of its own that is never shown; it dies with the painter or
    // with host, whichever goes first.
    explicit TreePicturePainter(QWidget *host);
    ~TreePicturePainter() override;
    TreePicturePainter(const TreePicturePainter &) = delete;
    TreePicturePainter &operator=(const TreePicturePainter &) = delete;

    void SetNodeImages(const QList<QPixmap> &images) { m_nodeImages = images; }

    QImage PaintTree(const QList<TreePictureNode> &nodes, const TreePictureOptions &options) override;
    // Fills the hidden tree as PaintTree does and keeps it laid out whole, so that its parts can
    // be painted one at a time; answers the size of the painted tree (empty without a tree).
    QSize PrepareTree(const QList<TreePictureNode> &nodes, const TreePictureOptions &options);
    // Paints the part area of the tree PrepareTree prepared, as PaintTree paints it there, with
    // area's top left corner at target.
    void PaintTreePart(QPainter &painter, QPoint target, const QRect &area);
    QImage OrderButtonImage(int index) override;

private:
    void fillTree(const QList<TreePictureNode> &nodes, const TreePictureOptions &options);

    QPointer<TTreeViewEx> m_tree;
    QList<QPixmap> m_nodeImages;
    QList<QPixmap> m_orderImages;
    int m_preparedWidth = 0;
};
