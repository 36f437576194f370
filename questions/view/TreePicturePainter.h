#pragma once

#include <OXAPictures.h>

#include <QList>
#include <QPixmap>
#include <QPointer>

#include <vector>

class TTreeViewEx;
class TVirtualNode;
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
    // Keeps the rows of a tree to paint a part at a time and measures them as PaintTree lays
    // them out; answers the size of the painted tree (empty without a tree), or of the rows
    // measured once they pass the options' height limit. The hidden tree holds a window of the
    // rows at a time, never the whole tree.
    QSize PrepareTree(const QList<TreePictureNode> &nodes, const TreePictureOptions &options) override;
    // Paints the part area of the tree PrepareTree prepared, as PaintTree paints it there, with
    // area's top left corner at target: the hidden tree is filled with the rows that cross area
    // and as much of the rest as their lines, boxes and shading show.
    void PaintTreePart(QPainter &painter, QPoint target, const QRect &area) override;
    QImage OrderButtonImage(int index) override;
    // The height of a row without a caption: every caption is a line at least.
    int LeastRowHeight(const TreePictureOptions &options) override;

private:
    void startTree(const TreePictureOptions &options);
    void fillTree(const QList<TreePictureNode> &nodes, const TreePictureOptions &options);
    int parentOf(int node) const;
    // Fills the hidden tree with the prepared rows first to last (in the order they are shown),
    // their ancestors above them and stand-in rows where the whole tree has rows the window
    // leaves out, and lays it out; answers the top of row first in it.
    int fillWindow(int firstRow, int lastRow);
    void clearPrepared();

    QPointer<TTreeViewEx> m_tree;
    QList<QPixmap> m_nodeImages;
    QList<QPixmap> m_orderImages;
    int m_preparedWidth = 0;
    // The prepared tree: its nodes as given and, by row shown top to bottom, the node shown and
    // the row's top (one more entry: the height of all rows).
    QList<TreePictureNode> m_preparedNodes;
    TreePictureOptions m_preparedOptions;
    std::vector<int> m_rowNodes;
    std::vector<int> m_nodeRows;
    std::vector<int> m_lastChildren;  // of each node, -1 for none
    int m_lastTopNode = -1;
    std::vector<int> m_rowTops;
    int m_preparedHeight = 0;
    // The window the hidden tree holds: its rows, and how far the whole tree's rows lie below
    // the window's; the nodes of the window's rows, first to last.
    int m_windowFirst = -1;
    int m_windowLast = -1;
    int m_windowShift = 0;
    std::vector<TVirtualNode *> m_windowNodes;
};
