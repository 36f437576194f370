#pragma once

#include <QAbstractItemModel>
#include <QImage>
#include <QPixmap>
#include <QTreeView>

#include "OXAComponents.h"

#include <functional>
#include <memory>
#include <vector>

// The data of one node of a word-wrapping tree; the flags stand together, so that a node of
// many keeps to the smallest allocation that holds it.
struct TNodeData
{
    QString Caption;
    int ImageIndex = -1;  // picture index for the owner's image event
    int Tag = 0;          // owner data
    bool AltRow = false;  // row shading, recomputed at the first paint after the visible rows change
    bool Fixed = false;      // the node may not be dragged
    bool AcceptDrop = false; // the node takes drops in drop mode 0
};

// One node; the tree owns every node, the owner keeps plain pointers while the node lives.
// A tree holds a node per row, so a node keeps to what it needs: its own fields take the room
// left at the end of its data, and a node with one child holds it without a list.
class TVirtualNode
{
public:
    [[no_unique_address]] TNodeData Data;

    TVirtualNode() = default;
    ~TVirtualNode();
    TVirtualNode(const TVirtualNode &) = delete;
    TVirtualNode &operator=(const TVirtualNode &) = delete;

    TVirtualNode *Parent() const { return m_parent; }
    int ChildCount() const;
    TVirtualNode *Child(int index) const;
    // The position among its siblings, without a search: the rows are numbered when a child
    // comes or goes, from the first one that moved, once the next position is asked for.
    int Index() const;
    int Level() const;
    int NodeHeight() const { return m_height; }

private:
    friend class TreeViewExModel;
    friend class TCustomTreeViewEx;
    // The children of a node that has more than one.
    struct ChildList
    {
        std::vector<std::unique_ptr<TVirtualNode>> nodes;
        // The children from this row on may hold a stale m_index.
        int staleFrom = 0;
    };

    void insertChild(int row, std::unique_ptr<TVirtualNode> child);
    std::unique_ptr<TVirtualNode> takeChild(int row);
    // Lets go of every child, last first.
    void clearChildren();
    void numberChildren();

    int m_height = 18;
    TVirtualNode *m_parent = nullptr;
    // At most one of the two holds children: the only child, or the list of two or more.
    std::unique_ptr<TVirtualNode> m_onlyChild;
    std::unique_ptr<ChildList> m_children;
    // What is known of the caption's measure while the caption and the font stay: -1 nothing;
    // from 0 its width on one line in pixels; from -2 down a caption laid out to be measured
    // (it breaks lines, holds characters the tree's font lacks or wraps), last in the text width
    // -2 - m_captionWidth (0: none yet), where it is m_height high.
    int m_captionWidth = -1;
    int m_index = 0;
};
using PVirtualNode = TVirtualNode *;

// Where AddNode puts the new node relative to the given one.
enum TVTNodeAttachMode { amNoWhere = 0, amInsertBefore = 1, amInsertAfter = 2, amAddChildFirst = 3, amAddChildLast = 4 };

// The item model of a word-wrapping tree: adapts its node tree for the view.
class TreeViewExModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit TreeViewExModel(QObject *parent = nullptr);

    TVirtualNode *root() { return &m_root; }
    TVirtualNode *nodeOf(const QModelIndex &index) const;
    QModelIndex indexOf(const TVirtualNode *node) const;
    TVirtualNode *insert(TVirtualNode *parent, int row, std::unique_ptr<TVirtualNode> node);
    std::unique_ptr<TVirtualNode> take(TVirtualNode *node);
    void clear();
    void heightsChanged();
    void nodeChanged(TVirtualNode *node);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    TVirtualNode m_root;
};

// A tree whose node captions wrap over several lines, every node as high as its wrapped caption.
// It adds a drop rule per node for drag and drop between trees (the owner moves the nodes in its
// OnDragDrop handler), alternate row shading and the flat border; it can also paint its whole
// extent into an image for printing.
class TCustomTreeViewEx : public FlatBorderControl<QTreeView>
{
    Q_OBJECT

public:
    explicit TCustomTreeViewEx(QWidget *parent = nullptr);

    // Inserts a node relative to node (null: the root) and fills its data; expands the parent when
    // expandParent is set and the node is not top-level. Returns the new node (the tree owns it).
    PVirtualNode AddNode(PVirtualNode node, int mode, bool expandParent, int tag, bool acceptDrop, bool fixed,
                         int imageIndex, const QString &caption);
    void DeleteNode(PVirtualNode node);
    // The node's data changed (its caption, picture or flags): its height is measured again and
    // its row drawn again, the other rows left as they are.
    void NodeChanged(PVirtualNode node);
    void Clear();
    // Moves node relative to target with the AddNode modes (target null: the root).
    void MoveTo(PVirtualNode node, PVirtualNode target, int mode);

    PVirtualNode RootNode() { return m_model->root(); }
    int TotalCount() const;
    PVirtualNode NodeAt(const QPoint &viewportPoint) const;
    PVirtualNode FocusedNode() const;
    void SetFocusedNode(PVirtualNode node);
    // Scrolls to the focused node as a shown tree does when its focus moves, unfolding the
    // branch it stands in; also while the owner blocks this tree's signals.
    void ScrollToFocusedNode();
    bool Expanded(PVirtualNode node) const;
    void SetExpanded(PVirtualNode node, bool expanded);
    void FullExpand();
    // The nodes a person sees, top to bottom (children of collapsed nodes left out).
    QList<PVirtualNode> VisibleNodes() const;

    int MinTextWidth() const { return m_minTextWidth; }
    void SetMinTextWidth(int value);
    bool AutoNodeHeights() const { return m_autoNodeHeights; }
    void SetAutoNodeHeights(bool value) { m_autoNodeHeights = value; }
    int DropMode() const { return m_dropMode; }
    void SetDropMode(int mode);
    bool RefuseEmptyDrop() const { return m_refuseEmptyDrop; }
    void SetRefuseEmptyDrop(bool value) { m_refuseEmptyDrop = value; }
    int Margin() const { return m_margin; }
    void SetMargin(int value);
    void SetImages(const QList<QPixmap> &images);
    void SetShowRoot(bool value);
    void SetShowButtons(bool value);
    void SetShowTreeLines(bool value);
    bool ShowTreeLines() const { return m_showTreeLines; }
    void SetFullRowSelect(bool value);
    void SetHideSelection(bool value);
    bool IsDragSource() const { return m_isDragSource; }
    void SetDragSource(bool value) { m_isDragSource = value; }

    // Recomputes every node's height (visible or not) from its wrapped caption; only while
    // AutoNodeHeights is set.
    void UpdateNodeHeights();
    // Recomputes one node's height for the given text rectangle (viewport coordinates).
    void UpdateNodeHeight(PVirtualNode node, const QRect &textRect);
    // The rectangle a node's caption is laid out in, relative to its row (top 0).
    QRect NodeTextRect(PVirtualNode node) const;
    // The laid-out caption width + 2 (OnGetNodeWidth may change it).
    int DoGetNodeWidth(PVirtualNode node);
    // A node may be dragged when it is not Fixed; OnDragAllowed runs but cannot change that.
    bool DoDragAllowed(PVirtualNode node);
    // Whether a drop at the viewport point is accepted (OnDragOver may change the answer).
    bool DoDragOver(QObject *source, const QPoint &viewportPoint);
    // The image index shown for a node (OnGetImageIndex may change it).
    int GetImageIndex(PVirtualNode node);

    // The sum of the heights of the visible nodes.
    int ContentHeight() const;
    // Paints the whole tree, every visible node, into an image as wide as the tree.
    QImage RenderContent();
    // Lays the tree out at its whole extent, every visible node, and keeps it so for
    // RenderContentPart (until it is resized or changed); answers that size.
    QSize PrepareContent();
    // Paints the part area of the whole extent, as RenderContent paints it there, with area's
    // top left corner at target; only that part is drawn, whatever the tree's height.
    void RenderContentPart(QPainter &painter, QPoint target, const QRect &area);

Q_SIGNALS:
    void OnDragOver(QObject *source, PVirtualNode target, bool &accept);
    void OnDragDrop(QObject *source, PVirtualNode target, const QPoint &viewportPoint);
    void OnDragAllowed(PVirtualNode node, bool &allowed);
    void OnGetNodeWidth(PVirtualNode node, int &width);
    void OnGetImageIndex(PVirtualNode node, int &imageIndex);
    void OnDrawNode(QPainter &painter, PVirtualNode node, const QRect &cellRect);
    void OnFocusChanged(PVirtualNode node);

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    friend class TreeViewExDelegate;
    // What every row's height needs besides its caption, worked out once per font.
    struct FontHeights
    {
        bool isKnown = false;
        qreal sampleWidth = 0;  // of a sample text: the font as measured (also for a screen)
        int oneLine = 0;  // a caption laid out on one line
        int least = 0;    // no row is lower
        // Per character below the end of the table: 1 the font draws it, 0 not, -1 not asked yet.
        std::vector<qint8> hasGlyph;
    };

    // Runs visit on the nodes a person sees, top to bottom, holding no list of them.
    void forEachVisibleNode(const std::function<void(PVirtualNode)> &visit) const;
    int textLeft(PVirtualNode node) const;
    int wrapWidth(PVirtualNode node) const;
    // The wrap width of a caption starting at textLeft, for the tree's client width.
    int wrapWidthAt(int textLeft, int clientWidth) const;
    int clientWidth() const;
    // Resizes and, while hidden, delivers the resize at once so the layout follows.
    void resizeNow(const QSize &newSize);
    // The node's height for a text width; its caller makes it the node's height.
    int nodeHeightFor(PVirtualNode node, int textWidth) const;
    const FontHeights &fontHeights() const;
    // The caption's width on one line; negative where the caption is laid out to be measured.
    int oneLineWidth(PVirtualNode node) const;
    bool isDrawnByTheFont(char32_t character) const;
    // Sets a node's height; rows are taken as all of one height only while they are.
    void setNodeHeight(PVirtualNode node, int height);
    // After a change of font, or of its measures on another screen, every caption is measured
    // afresh.
    void forgetMeasures();
    // Measures a node's height and widens the column where its caption needs more room.
    void measureNode(PVirtualNode node);
    // The alternate shading of the visible rows, worked out again only after they changed, so
    // that a paint with nothing changed costs the rows it draws.
    void recomputeAltRows();
    void altRowsChanged() { m_isAltRowsStale = true; }
    void paintNodeCaption(QPainter &painter, PVirtualNode node, const QRect &rowRect, const QColor &color) const;

    TreeViewExModel *m_model;
    int m_minTextWidth = 80;
    bool m_autoNodeHeights = true;
    int m_dropMode = 0;
    bool m_refuseEmptyDrop = true;
    int m_margin = 4;
    QList<QPixmap> m_images;
    bool m_showTreeLines = true;
    bool m_fullRowSelect = false;
    bool m_hideSelection = false; // as the tree pack: an unfocused tree shows its selection
    bool m_isDragSource = true;
    PVirtualNode m_dropTarget = nullptr;
    bool m_isAddingNode = false;  // AddNode expands the parent: no recompute of every node
    bool m_isAltRowsStale = true;
    mutable FontHeights m_fontHeights;
    // The height of every node while all are of one height (the view then asks no row its
    // height); 0 otherwise.
    int m_uniformHeight = 0;
};

class TTreeViewEx : public TCustomTreeViewEx
{
    Q_OBJECT

public:
    using TCustomTreeViewEx::TCustomTreeViewEx;
};
