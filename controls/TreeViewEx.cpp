/*
 * Holds a tree of nodes, a Qt item model over it and a tree view that draws each node at its own
 * height for its word-wrapped caption. TVirtualNode owns its children, keeping a lone child in its
 * own pointer and switching to a list at the second, and renumbers rows only when an index is
 * read. TreeViewExModel turns node pointers into model indexes and brackets every insert and
 * removal with the model's begin and end calls. TCustomTreeViewEx builds and moves nodes through
 * the model, caches caption measures per node and per font, and paints rows, branch lines,
 * pictures and drop highlighting itself; alternating row colours are recomputed only before
 * painting.
 */
#include "TreeViewEx.h"

#include "OXAComponents.h"
#include "SystemColors.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QScopedValueRollback>

#include <algorithm>
#include <iterator>
#include <utility>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

// The MIME format a drag carries its node's Tag under.
const QString dragFormat = u"application/x-orvanta-tree-node"_s;
// The text a row's least height and the font's measures are taken from.
const QString measureSample = u"abcdmABCDM"_s;
// Height bound when laying text out in a given width, large enough to act as unbounded.
constexpr int maxTextHeight = 100000;
// One past the last character isPlainCharacter admits, and the size of the per-character glyph
// table in FontHeights, so any admitted character indexes that table in range.
constexpr char32_t glyphTableEnd = 0x2150;

// Characters measured without laying their caption out, where the tree's font draws them: those
// of the scripts written left to right without shaping, their punctuation and signs. Controls,
// line and paragraph separators, marks of direction and invisible characters always are.
bool isPlainCharacter(char32_t character)
{
    return (character >= 0x20 && character < 0x7f) || (character >= 0xa0 && character < 0x590)
        || (character >= 0x2010 && character < 0x2028) || (character >= 0x2030 && character < 0x205f)
        || (character >= 0x20a0 && character < 0x20d0) || (character >= 0x2100 && character < glyphTableEnd);
}

// Visits top (unless it is the root) and the nodes below it in reading order, going into a
// node's children where descend(node) says so. Holds only the path down to the node it is at,
// nothing per row: a tree of many rows is walked without a list of them.
template<typename Descend, typename Visit>
void walkBranch(TVirtualNode *top, Descend descend, Visit visit)
{
    // The root has no parent and stands for no row, so it is neither visited nor asked of descend;
    // its children are walked regardless.
    if (top->Parent() != nullptr) {
        visit(top);
        if (!descend(top))
            return;
    }
    // Each entry is a node and the next child row to visit in it.
    std::vector<std::pair<TVirtualNode *, int>> path{{top, 0}};
    while (!path.empty()) {
        TVirtualNode *owner = path.back().first;
        const int row = path.back().second;
        if (row >= owner->ChildCount()) {
            path.pop_back();
            continue;
        }
        // Advanced before the visit so the entry already points past this child when the child's
        // own entry is pushed above it.
        ++path.back().second;
        TVirtualNode *node = owner->Child(row);
        visit(node);
        // Leaves are never passed to descend, which for forEachVisibleNode spares an isExpanded
        // query per leaf.
        if (node->ChildCount() > 0 && descend(node))
            path.emplace_back(node, 0);
    }
}

constexpr auto everyBranch = [](TVirtualNode *) { return true; };

} // namespace

// ---- TVirtualNode ------------------------------------------------------------------------

// The node's fields sit in the padding at the end of its data; a larger node takes the next
// larger block of the heap for every row.
static_assert(sizeof(TVirtualNode) <= 72, "a node keeps to 72 bytes");

TVirtualNode::~TVirtualNode()
{
    // The children are freed through the loop in clearChildren, so each child's own destructor
    // finds it already childless.
    clearChildren();
}

int TVirtualNode::ChildCount() const
{
    // A lone child lives in m_onlyChild with no list; insertChild and takeChild keep m_onlyChild
    // and m_children from ever both holding nodes.
    if (m_onlyChild)
        return 1;
    return m_children ? int(m_children->nodes.size()) : 0;
}

TVirtualNode *TVirtualNode::Child(int index) const
{
    if (m_onlyChild && index == 0)
        return m_onlyChild.get();
    // A row out of range throws here or from at().
    if (!m_children)
        throw std::out_of_range("TVirtualNode::Child");
    return m_children->nodes.at(std::size_t(index)).get();
}

int TVirtualNode::Index() const
{
    // A root or detached node reports row 0.
    if (!m_parent)
        return 0;
    // Renumbers the parent's children from the first stale row before reading m_index: inserting
    // at row 2 of 1000 children costs one pass over rows 2 to 999 at the next read, not one per
    // read.
    m_parent->numberChildren();
    return m_index;
}

void TVirtualNode::insertChild(int row, std::unique_ptr<TVirtualNode> child)
{
    child->m_parent = this;
    // First child: no list is allocated, and its index is set here because numberChildren skips
    // parents without a list.
    if (!m_onlyChild && !m_children) {
        child->m_index = 0;
        m_onlyChild = std::move(child);
        return;
    }
    // The second child moves the lone child into a new list; a reserve of 2 fits the two children
    // this call leaves.
    if (m_onlyChild) {
        m_children = std::make_unique<ChildList>();
        m_children->nodes.reserve(2);
        m_children->nodes.push_back(std::move(m_onlyChild));
    }
    std::vector<std::unique_ptr<TVirtualNode>> &nodes = m_children->nodes;
    // row must lie in 0 to the child count; TreeViewExModel::insert clamps it.
    nodes.insert(nodes.begin() + row, std::move(child));
    // Rows from row onward keep stale m_index values until numberChildren runs.
    m_children->staleFrom = std::min(m_children->staleFrom, row);
}

std::unique_ptr<TVirtualNode> TVirtualNode::takeChild(int row)
{
    std::unique_ptr<TVirtualNode> taken;
    if (m_onlyChild && row == 0) {
        taken = std::move(m_onlyChild);
    } else {
        if (!m_children)
            throw std::out_of_range("TVirtualNode::takeChild");
        std::vector<std::unique_ptr<TVirtualNode>> &nodes = m_children->nodes;
        taken = std::move(nodes.at(std::size_t(row)));
        nodes.erase(nodes.begin() + row);
        m_children->staleFrom = std::min(m_children->staleFrom, row);
        // Falling back to one child drops the list and sets that child's index directly, since
        // numberChildren needs a list to renumber.
        if (nodes.size() == 1) {
            m_onlyChild = std::move(nodes.front());
            m_onlyChild->m_index = 0;
            m_children.reset();
        }
    }
    // A taken node is detached: Index() reports 0 and Level() counts from it until it is inserted
    // again.
    taken->m_parent = nullptr;
    taken->m_index = 0;
    return taken;
}

void TVirtualNode::clearChildren()
{
    // A deep branch is let go of a node at a time, never by a call per level: each node's
    // children are taken out of it before it goes, the last first.
    std::vector<std::unique_ptr<TVirtualNode>> pending;
    // Moves a node's children onto pending, taking the whole vector when pending is empty instead
    // of moving its elements one by one.
    const auto takeChildren = [&pending](TVirtualNode &node) {
        if (node.m_onlyChild)
            pending.push_back(std::move(node.m_onlyChild));
        if (!node.m_children)
            return;
        std::vector<std::unique_ptr<TVirtualNode>> &nodes = node.m_children->nodes;
        if (pending.empty())
            pending = std::move(nodes);
        else
            std::move(nodes.begin(), nodes.end(), std::back_inserter(pending));
        node.m_children.reset();
    };
    takeChildren(*this);
    while (!pending.empty()) {
        // The node is taken off pending and its children moved out before it goes out of scope, so
        // its destructor's clearChildren finds nothing left and no recursion builds up.
        std::unique_ptr<TVirtualNode> node = std::move(pending.back());
        pending.pop_back();
        takeChildren(*node);
    }
}

void TVirtualNode::numberChildren()
{
    if (!m_children)
        return;
    std::vector<std::unique_ptr<TVirtualNode>> &nodes = m_children->nodes;
    const int count = int(nodes.size());
    // Only rows from staleFrom on are rewritten; setting staleFrom to the count marks every row
    // current.
    for (int row = m_children->staleFrom; row < count; ++row)
        nodes[std::size_t(row)]->m_index = row;
    m_children->staleFrom = count;
}

int TVirtualNode::Level() const
{
    int level = 0;
    // The root has level 0 and top-level nodes, whose parent is the root, level 1.
    for (const TVirtualNode *node = m_parent; node; node = node->m_parent)
        ++level;
    return level;
}

// ---- TreeViewExModel ---------------------------------------------------------------------

TreeViewExModel::TreeViewExModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

TVirtualNode *TreeViewExModel::nodeOf(const QModelIndex &index) const
{
    // The internal pointer is the node itself, as index() and indexOf() pass it to createIndex.
    return index.isValid() ? static_cast<TVirtualNode *>(index.internalPointer()) : nullptr;
}

QModelIndex TreeViewExModel::indexOf(const TVirtualNode *node) const
{
    // The root maps to the invalid index, which the model treats as the top of the tree.
    if (!node || node == &m_root)
        return {};
    // Index() may renumber the node's siblings first.
    return createIndex(node->Index(), 0, const_cast<TVirtualNode *>(node));
}

TVirtualNode *TreeViewExModel::insert(TVirtualNode *parent, int row, std::unique_ptr<TVirtualNode> node)
{
    // An out-of-range row appends or prepends instead of reaching insertChild unchecked.
    row = std::clamp(row, 0, parent->ChildCount());
    // The begin call runs before the tree changes and the end call after, as attached views need
    // to keep their row state in step.
    beginInsertRows(indexOf(parent), row, row);
    TVirtualNode *inserted = node.get();
    parent->insertChild(row, std::move(node));
    endInsertRows();
    return inserted;
}

std::unique_ptr<TVirtualNode> TreeViewExModel::take(TVirtualNode *node)
{
    TVirtualNode *parent = node->m_parent;
    // The row is read before removal, while the node is still in its parent.
    const int row = node->Index();
    beginRemoveRows(indexOf(parent), row, row);
    std::unique_ptr<TVirtualNode> taken = parent->takeChild(row);
    endRemoveRows();
    return taken;
}

void TreeViewExModel::clear()
{
    beginResetModel();
    m_root.clearChildren();
    endResetModel();
}

void TreeViewExModel::heightsChanged()
{
    // Every row stays where it is; the view lays the rows out again at their new heights.
    Q_EMIT layoutAboutToBeChanged();
    // No row moves; the pair makes the view lay rows out again and read each SizeHintRole anew.
    Q_EMIT layoutChanged();
}

void TreeViewExModel::nodeChanged(TVirtualNode *node)
{
    const QModelIndex index = indexOf(node);
    Q_EMIT dataChanged(index, index);
}

QModelIndex TreeViewExModel::index(int row, int column, const QModelIndex &parent) const
{
    // The invalid parent stands for the root.
    const TVirtualNode *owner = parent.isValid() ? nodeOf(parent) : &m_root;
    if (column != 0 || row < 0 || row >= owner->ChildCount())
        return {};
    return createIndex(row, 0, owner->Child(row));
}

QModelIndex TreeViewExModel::parent(const QModelIndex &child) const
{
    const TVirtualNode *node = nodeOf(child);
    return node ? indexOf(node->Parent()) : QModelIndex();
}

int TreeViewExModel::rowCount(const QModelIndex &parent) const
{
    // Children exist only under column 0.
    if (parent.column() > 0)
        return 0;
    const TVirtualNode *owner = parent.isValid() ? nodeOf(parent) : &m_root;
    return owner->ChildCount();
}

int TreeViewExModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant TreeViewExModel::data(const QModelIndex &index, int role) const
{
    const TVirtualNode *node = nodeOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return node->Data.Caption;
    case Qt::SizeHintRole:
        // Width -1 leaves the width to the view; the height is the node's measured height, which
        // sets the row height while rows are not uniform.
        return QSize(-1, node->NodeHeight());
    default:
        return {};
    }
}

Qt::ItemFlags TreeViewExModel::flags(const QModelIndex &index) const
{
    // The invalid index is the empty area below the rows, which still accepts drops.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

// ---- TCustomTreeViewEx -------------------------------------------------------------------

TCustomTreeViewEx::TCustomTreeViewEx(QWidget *parent)
    : FlatBorderControl<QTreeView>(parent)
    , m_model(new TreeViewExModel(this))
{
    setModel(m_model);
    // Regular Arial 10 whatever font the owner uses: every attribute is set, none inherited.
    QFont arial(u"Arial"_s, 10);
    // Marking every property resolved keeps the widget from taking attributes from the parent's
    // font.
    arial.setResolveMask(QFont::AllPropertiesResolved);
    setFont(arial);
    setIndentation(23);
    setHeaderHidden(true);
    // Fixed and unstretched: measureNode and UpdateNodeHeights set the column width themselves to
    // fit the widest wrapped text.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows start non-uniform; UpdateNodeHeights turns uniform mode on when every height matches.
    setUniformRowHeights(false);
    setItemsExpandable(true);
    setAutoScroll(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    SetCtl3D(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(this, &QTreeView::expanded, this, [this] {
        // While AddNode expands a parent it measures that parent itself, so the full remeasure is
        // skipped.
        if (!m_isAddingNode)
            UpdateNodeHeights();
    });
    connect(this, &QTreeView::collapsed, this, [this] { UpdateNodeHeights(); });
    // Expanding, collapsing, inserting, removing and resetting change which rows are shown, so
    // each is reported to altRowsChanged.
    connect(this, &QTreeView::expanded, this, [this] { altRowsChanged(); });
    connect(this, &QTreeView::collapsed, this, [this] { altRowsChanged(); });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { altRowsChanged(); });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { altRowsChanged(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { altRowsChanged(); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { Q_EMIT OnFocusChanged(m_model->nodeOf(current)); });
}

PVirtualNode TCustomTreeViewEx::AddNode(PVirtualNode node, int mode, bool expandParent, int tag, bool acceptDrop,
                                        bool fixed, int imageIndex, const QString &caption)
{
    auto created = std::make_unique<TVirtualNode>();
    created->Data.Caption = caption;
    created->Data.ImageIndex = imageIndex;
    created->Data.Tag = tag;
    created->Data.Fixed = fixed;
    created->Data.AcceptDrop = acceptDrop;
    // A null node adds at the top level.
    TVirtualNode *parent = node ? node : m_model->root();
    int row = parent->ChildCount();
    // Before and after place the new node as a sibling of node; other modes make it a child, last
    // unless amAddChildFirst: node at row 3 with amInsertAfter gives row 4 of node's parent.
    if (node && (mode == amInsertBefore || mode == amInsertAfter)) {
        parent = node->Parent();
        row = node->Index() + (mode == amInsertAfter ? 1 : 0);
    } else if (mode == amAddChildFirst) {
        row = 0;
    }
    PVirtualNode inserted = m_model->insert(parent, row, std::move(created));
    // With automatic heights off the node keeps the height it was created with, but setNodeHeight
    // still leaves uniform row mode if that height differs.
    if (m_autoNodeHeights)
        measureNode(inserted);
    else
        setNodeHeight(inserted, inserted->NodeHeight());
    if (expandParent && parent != m_model->root()) {
        // The other nodes keep their heights: they depend on the width only, and a change of
        // width reaches resizeEvent. Recomputing every node at each expansion here would make
        // building a tree of n nodes cost n squared.
        const QScopedValueRollback adding(m_isAddingNode, true);
        expand(m_model->indexOf(parent));
        if (m_autoNodeHeights)
            UpdateNodeHeight(parent, NodeTextRect(parent));
    }
    return inserted;
}

void TCustomTreeViewEx::DeleteNode(PVirtualNode node)
{
    if (!node || node == m_model->root())
        return;
    // Cleared so the drop target no longer points at the node freed below.
    if (m_dropTarget == node)
        m_dropTarget = nullptr;
    // The returned branch is discarded, freeing the node and every node below it.
    m_model->take(node);
}

void TCustomTreeViewEx::NodeChanged(PVirtualNode node)
{
    if (!node || node == m_model->root())
        return;
    // -1 marks the cached caption width unknown, so the next measure reads the new caption.
    node->m_captionWidth = -1;
    if (m_autoNodeHeights)
        UpdateNodeHeight(node, NodeTextRect(node));
    m_model->nodeChanged(node);
}

void TCustomTreeViewEx::Clear()
{
    m_dropTarget = nullptr;
    m_model->clear();
}

void TCustomTreeViewEx::MoveTo(PVirtualNode node, PVirtualNode target, int mode)
{
    if (!node || node == target)
        return;
    // Walks from target up to the root; meeting node on the way means target lies in node's
    // branch.
    for (PVirtualNode ancestor = target; ancestor; ancestor = ancestor->Parent()) {
        if (ancestor == node)
            return; // a node cannot move into its own branch
    }
    // Taken out before the target row is read, so target->Index() counts rows without the moved
    // node.
    std::unique_ptr<TVirtualNode> taken = m_model->take(node);
    TVirtualNode *parent = target ? target : m_model->root();
    int row = parent->ChildCount();
    if (target && (mode == amInsertBefore || mode == amInsertAfter)) {
        parent = target->Parent();
        row = target->Index() + (mode == amInsertAfter ? 1 : 0);
    } else if (mode == amAddChildFirst) {
        row = 0;
    }
    PVirtualNode moved = m_model->insert(parent, row, std::move(taken));
    // Only the moved branch may stand at another level: the other nodes keep their heights.
    if (m_autoNodeHeights) {
        walkBranch(moved, everyBranch, [this](PVirtualNode each) { measureNode(each); });
        m_model->heightsChanged();
    }
}

void TCustomTreeViewEx::measureNode(PVirtualNode node)
{
    const int left = textLeft(node);
    const int client = clientWidth();
    // The wrap width is measured against the scrolled right edge, the client width plus the
    // horizontal scroll.
    const int wrap = wrapWidthAt(left, client + horizontalScrollBar()->value());
    // Two pixels less than the wrap width, the width NodeTextRect gives the caption.
    setNodeHeight(node, nodeHeightFor(node, wrap - 2));
    // Column 0 only ever grows here: client 300, text left 50, margin 4 and least text width 400
    // give a wrap of 400 and a need of 455.
    const int needed = std::max(client, left + wrap + m_margin + 1);
    if (needed > columnWidth(0))
        setColumnWidth(0, needed);
}

int TCustomTreeViewEx::TotalCount() const
{
    int count = 0;
    // Counts every node below the root, shown or not.
    walkBranch(m_model->root(), everyBranch, [&count](PVirtualNode) { ++count; });
    return count;
}

PVirtualNode TCustomTreeViewEx::NodeAt(const QPoint &viewportPoint) const
{
    return m_model->nodeOf(indexAt(viewportPoint));
}

PVirtualNode TCustomTreeViewEx::FocusedNode() const
{
    return m_model->nodeOf(currentIndex());
}

void TCustomTreeViewEx::SetFocusedNode(PVirtualNode node)
{
    // A null node or the root gives the invalid index, clearing the current node.
    setCurrentIndex(m_model->indexOf(node));
}

void TCustomTreeViewEx::ScrollToFocusedNode()
{
    if (!currentIndex().isValid())
        return;
    scrollTo(currentIndex());
    altRowsChanged();
}

bool TCustomTreeViewEx::Expanded(PVirtualNode node) const
{
    return isExpanded(m_model->indexOf(node));
}

void TCustomTreeViewEx::SetExpanded(PVirtualNode node, bool isExpanded)
{
    // altRowsChanged is called directly, not only through the expanded and collapsed signals.
    setExpanded(m_model->indexOf(node), isExpanded);
    // Also where the owner blocks this tree's signals while it changes it.
    altRowsChanged();
}

void TCustomTreeViewEx::FullExpand()
{
    {
        // Automatic heights are off during expandAll so any UpdateNodeHeights reached meanwhile
        // returns at once; one full measure follows once the flag is restored.
        const QScopedValueRollback<bool> bulk(m_autoNodeHeights, false);
        expandAll();
    }
    UpdateNodeHeights();
}

QList<PVirtualNode> TCustomTreeViewEx::VisibleNodes() const
{
    QList<PVirtualNode> nodes;
    forEachVisibleNode([&nodes](PVirtualNode node) { nodes.append(node); });
    return nodes;
}

void TCustomTreeViewEx::forEachVisibleNode(const std::function<void(PVirtualNode)> &visit) const
{
    // Descends only into expanded nodes, giving the rows in display order.
    walkBranch(
        m_model->root(), [this](PVirtualNode node) { return isExpanded(m_model->indexOf(node)); }, visit);
}

void TCustomTreeViewEx::SetMinTextWidth(int value)
{
    m_minTextWidth = value;
    // Every text width depends on the least text width, so all heights are measured again.
    UpdateNodeHeights();
}

void TCustomTreeViewEx::SetDropMode(int mode)
{
    if (mode == m_dropMode)
        return;
    m_dropMode = mode;
    viewport()->update();
}

void TCustomTreeViewEx::SetMargin(int value)
{
    m_margin = value;
    UpdateNodeHeights();
}

void TCustomTreeViewEx::SetImages(const QList<QPixmap> &images)
{
    m_images = images;
    UpdateNodeHeights();
}

void TCustomTreeViewEx::SetShowRoot(bool value)
{
    setRootIsDecorated(value);
    UpdateNodeHeights();
}

void TCustomTreeViewEx::SetShowButtons(bool value)
{
    setItemsExpandable(value);
    viewport()->update();
}

void TCustomTreeViewEx::SetShowTreeLines(bool value)
{
    m_showTreeLines = value;
    viewport()->update();
}

void TCustomTreeViewEx::SetFullRowSelect(bool value)
{
    m_fullRowSelect = value;
    viewport()->update();
}

void TCustomTreeViewEx::SetHideSelection(bool value)
{
    m_hideSelection = value;
    viewport()->update();
}

int TCustomTreeViewEx::GetImageIndex(PVirtualNode node)
{
    int imageIndex = node->Data.ImageIndex;
    // A slot connected directly may replace the index through the reference argument.
    Q_EMIT OnGetImageIndex(node, imageIndex);
    return imageIndex;
}

int TCustomTreeViewEx::textLeft(PVirtualNode node) const
{
    // Top-level nodes have level 1, so their text starts at the margin unless the root is
    // decorated: indentation 23, margin 4, level 3 with a decorated root give 73, plus the picture
    // width and 2.
    const int levels = node->Level() - 1 + (rootIsDecorated() ? 1 : 0);
    int left = indentation() * levels + m_margin;
    // The cast is needed because GetImageIndex emits a signal and is not const.
    const int imageIndex = const_cast<TCustomTreeViewEx *>(this)->GetImageIndex(node);
    if (imageIndex >= 0 && imageIndex < m_images.size())
        left += qRound(m_images.at(imageIndex).deviceIndependentSize().width()) + 2;
    return left;
}

int TCustomTreeViewEx::clientWidth() const
{
    // Worked out from the frame rather than the viewport, whose geometry lags behind while the
    // tree is hidden (the hidden trees that draw tree questions are never shown).
    const bool hasVerticalBar = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn
        || (verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && verticalScrollBar()->isVisibleTo(this));
    // The vertical bar's width is taken off whenever it is on or would show.
    return contentsRect().width() - (hasVerticalBar ? verticalScrollBar()->sizeHint().width() : 0);
}

void TCustomTreeViewEx::resizeNow(const QSize &newSize)
{
    const QSize oldSize = size();
    resize(newSize);
    // A hidden widget is given no resize event by resize() until it is shown, so one is sent here
    // so resizeEvent measures the rows at once.
    if (!isVisible()) {
        QResizeEvent event(newSize, oldSize);
        QCoreApplication::sendEvent(this, &event);
    }
}

int TCustomTreeViewEx::wrapWidth(PVirtualNode node) const
{
    return wrapWidthAt(textLeft(node), clientWidth() + horizontalScrollBar()->value());
}

int TCustomTreeViewEx::wrapWidthAt(int textLeft, int clientWidth) const
{
    // Never narrower than m_minTextWidth, so text can run past the client edge; column 0 then
    // widens to hold it.
    return std::max(clientWidth - m_margin - 1 - textLeft, m_minTextWidth);
}

QRect TCustomTreeViewEx::NodeTextRect(PVirtualNode node) const
{
    const int left = textLeft(node);
    // One pixel right of textLeft and two pixels narrower than the wrap width.
    return QRect(left + 1, 0, wrapWidth(node) - 2, node->NodeHeight());
}

int TCustomTreeViewEx::nodeHeightFor(PVirtualNode node, int textWidth) const
{
    const FontHeights &heights = fontHeights();
    // An empty caption takes the least height, and at least 4.
    if (node->Data.Caption.isEmpty())
        return std::max(4, heights.least);
    // A caption that fits its width on one line is as high as any other that does: only one
    // that may wrap is laid out, once per width. A pixel to spare covers the rounding of the
    // measured width.
    const int width = std::max(1, textWidth);
    const int oneLine = oneLineWidth(node);
    // Width 200 and a plain caption 150 pixels wide: 151 < 200, so the height is 4 plus one sample
    // line, with no layout.
    if (oneLine >= 0 && oneLine + 1 < width)
        return std::max(4 + heights.oneLine, heights.least);
    // m_captionWidth holds -1 when unknown, -2 for a caption that is not plain, a one-line width
    // of 0 or more, or -2 - width once laid out at that width: width 180 is stored as -182, and
    // the row's height is then reused.
    if (node->m_captionWidth == -2 - width)
        return node->NodeHeight();
    const QFontMetrics metrics(font());
    const QRect laidOut = metrics.boundingRect(QRect(0, 0, width, maxTextHeight),
                                               Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, node->Data.Caption);
    // Stored after the layout so the next call at the same width returns the height computed here.
    node->m_captionWidth = -2 - width;
    // Four pixels above the wrapped text height, and never below the least height.
    return std::max(4 + laidOut.height(), heights.least);
}

const TCustomTreeViewEx::FontHeights &TCustomTreeViewEx::fontHeights() const
{
    // Built once per font; forgetMeasures resets it.
    if (!m_fontHeights.isKnown) {
        const QFontMetrics metrics(font());
        // The sample's fractional width is what UpdateNodeHeights compares to notice the font
        // measuring differently.
        m_fontHeights.sampleWidth = QFontMetricsF(font()).horizontalAdvance(measureSample);
        m_fontHeights.oneLine = metrics.boundingRect(QRect(0, 0, maxTextHeight, maxTextHeight),
                                                     Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, measureSample)
                                    .height();
        // The larger of the sample's ink height and the font's line height.
        m_fontHeights.least = std::max(metrics.boundingRect(measureSample).height(), metrics.height());
        // -1 marks a character not yet checked.
        m_fontHeights.hasGlyph.assign(size_t(glyphTableEnd), -1);
        m_fontHeights.isKnown = true;
    }
    return m_fontHeights;
}

int TCustomTreeViewEx::oneLineWidth(PVirtualNode node) const
{
    if (node->m_captionWidth == -1) {
        const QString &caption = node->Data.Caption;
        const bool isPlain = std::all_of(caption.cbegin(), caption.cend(),
                                         [this](QChar character) { return isDrawnByTheFont(character.unicode()); });
        // Only captions made wholly of characters the font draws itself get a one-line width;
        // others get -2 and go through the layout.
        node->m_captionWidth = isPlain ? QFontMetrics(font()).horizontalAdvance(caption) : -2;
    }
    return node->m_captionWidth;
}

bool TCustomTreeViewEx::isDrawnByTheFont(char32_t character) const
{
    if (!isPlainCharacter(character))
        return false;
    // A character of another font would make its line as high as that font's.
    fontHeights();
    // In range, since isPlainCharacter admits only characters below glyphTableEnd.
    qint8 &drawn = m_fontHeights.hasGlyph[size_t(character)];
    if (drawn < 0)
        drawn = QFontMetrics(font()).inFontUcs4(uint(character)) ? 1 : 0;
    return drawn == 1;
}

void TCustomTreeViewEx::setNodeHeight(PVirtualNode node, int height)
{
    node->m_height = height;
    // Any height unlike the shared one ends uniform row mode, or the view would draw this row at
    // the shared height.
    if (m_uniformHeight != 0 && height != m_uniformHeight) {
        m_uniformHeight = 0;
        setUniformRowHeights(false);
    }
}

void TCustomTreeViewEx::forgetMeasures()
{
    m_fontHeights = FontHeights();
    // Every caption width is reset too, as widths and layouts depend on the font.
    walkBranch(m_model->root(), everyBranch, [](PVirtualNode node) { node->m_captionWidth = -1; });
}

void TCustomTreeViewEx::UpdateNodeHeight(PVirtualNode node, const QRect &textRect)
{
    setNodeHeight(node, nodeHeightFor(node, textRect.width()));
}

void TCustomTreeViewEx::UpdateNodeHeights()
{
    if (!m_autoNodeHeights)
        return;
    // A changed sample width means the font now measures differently, so the font's and nodes'
    // cached measures are dropped.
    if (m_fontHeights.isKnown && QFontMetricsF(font()).horizontalAdvance(measureSample) != m_fontHeights.sampleWidth)
        forgetMeasures();
    const int client = clientWidth();
    const int scrolledClient = client + horizontalScrollBar()->value();
    int widest = client;
    int common = 0;
    bool isUniform = true;
    walkBranch(m_model->root(), everyBranch, [&](PVirtualNode node) {
        const int left = textLeft(node);
        const int wrap = wrapWidthAt(left, scrolledClient);
        // m_height is written directly rather than through setNodeHeight, so uniform mode is
        // decided once after the walk.
        node->m_height = nodeHeightFor(node, wrap - 2);
        // Heights 20, 20 and 34 leave isUniform false and m_uniformHeight 0; an empty tree leaves
        // common 0, which also turns uniform mode off.
        isUniform = isUniform && (common == 0 || node->m_height == common);
        common = node->m_height;
        widest = std::max(widest, left + wrap + m_margin + 1);
    });
    // Rows all of one height are laid out without asking each its height.
    m_uniformHeight = isUniform ? common : 0;
    setUniformRowHeights(m_uniformHeight != 0);
    // Set to the widest need found, which may narrow the column, unlike measureNode which only
    // widens it.
    setColumnWidth(0, widest);
    m_model->heightsChanged();
}

int TCustomTreeViewEx::DoGetNodeWidth(PVirtualNode node)
{
    const QRect textRect = NodeTextRect(node);
    const QRect laidOut = fontMetrics().boundingRect(QRect(0, 0, textRect.width(), maxTextHeight),
                                                     Qt::TextWordWrap | Qt::AlignLeft, node->Data.Caption);
    // Two pixels for the pixel on either side in NodeTextRect; a slot may change the width through
    // the reference argument.
    int width = laidOut.width() + 2;
    Q_EMIT OnGetNodeWidth(node, width);
    return width;
}

bool TCustomTreeViewEx::DoDragAllowed(PVirtualNode node)
{
    // A null node gives false; otherwise the result follows the node's Fixed flag.
    if (!node)
        return false;
    bool allowed = true;
    Q_EMIT OnDragAllowed(node, allowed);
    return !node->Data.Fixed;
}

bool TCustomTreeViewEx::DoDragOver(QObject *source, const QPoint &viewportPoint)
{
    PVirtualNode target = NodeAt(viewportPoint);
    bool accept = false;
    if (!target)
        accept = m_dropMode == 1 || !m_refuseEmptyDrop;
    else
        accept = m_dropMode == 1 || target->Data.AcceptDrop;
    // A slot connected directly may overrule the answer through the reference argument.
    Q_EMIT OnDragOver(source, target, accept);
    return accept;
}

int TCustomTreeViewEx::ContentHeight() const
{
    int height = 0;
    // The height the shown rows need without scrolling.
    forEachVisibleNode([&height](PVirtualNode node) { height += node->NodeHeight(); });
    return height;
}

QImage TCustomTreeViewEx::RenderContent()
{
    const QSize oldSize = size();
    const auto oldVertical = verticalScrollBarPolicy();
    const auto oldHorizontal = horizontalScrollBarPolicy();
    // PrepareContent runs first: it turns the scroll bars off and resizes the tree to its whole
    // content height, which the image takes as its size.
    QImage image(PrepareContent(), QImage::Format_ARGB32_Premultiplied);
    image.fill(SystemColors::Window(this));
    render(&image);
    setVerticalScrollBarPolicy(oldVertical);
    setHorizontalScrollBarPolicy(oldHorizontal);
    // The policies and size are put back afterwards, with a resize event sent if the tree is
    // hidden.
    resizeNow(oldSize);
    return image;
}

QSize TCustomTreeViewEx::PrepareContent()
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ensurePolished();
    UpdateNodeHeights();
    // The frame width counts twice, for the top and bottom edges.
    resizeNow(QSize(width(), ContentHeight() + 2 * frameWidth()));
    // Lays rows out at once at their new heights and scrolls to the top, so the image starts with
    // the first row.
    doItemsLayout();
    verticalScrollBar()->setValue(0);
    return size();
}

void TCustomTreeViewEx::RenderContentPart(QPainter &painter, QPoint target, const QRect &area)
{
    const QRect part = area & rect();
    if (part.isEmpty())
        return;
    // target moves by however much of area's top left was clipped: area at (-10, 5) clipped to
    // start at (0, 5) draws at target plus (10, 0).
    const QPoint at = target + (part.topLeft() - area.topLeft());
    painter.fillRect(QRect(at, part.size()), SystemColors::Window(this));
    render(&painter, at, QRegion(part));
}

void TCustomTreeViewEx::changeEvent(QEvent *event)
{
    FlatBorderControl<QTreeView>::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        forgetMeasures();
}

void TCustomTreeViewEx::resizeEvent(QResizeEvent *event)
{
    QTreeView::resizeEvent(event);
    // A change of width moves every wrap width, so every height is measured again.
    UpdateNodeHeights();
}

void TCustomTreeViewEx::recomputeAltRows()
{
    if (!m_isAltRowsStale)
        return;
    m_isAltRowsStale = false;
    // Starts true so the first shown row gets false, the second true, and so on.
    bool alternate = true;
    forEachVisibleNode([&alternate](PVirtualNode node) {
        alternate = !alternate;
        node->Data.AltRow = alternate;
    });
}

void TCustomTreeViewEx::paintEvent(QPaintEvent *event)
{
    // Runs before the base painting so drawRow reads current AltRow flags.
    recomputeAltRows();
    QTreeView::paintEvent(event);
}

void TCustomTreeViewEx::paintNodeCaption(QPainter &painter, PVirtualNode node, const QRect &rowRect,
                                         const QColor &color) const
{
    const int scroll = horizontalScrollBar()->value();
    // The caption wraps in the very width its height was measured for, or a line that just fit
    // there would wrap once more here and its last words would fall out of the row.
    const QRect textRect = NodeTextRect(node);
    // NodeTextRect is in content coordinates; subtracting the scroll places it in the viewport.
    const QRect area(textRect.left() - scroll, rowRect.top() + 1, textRect.width(), rowRect.height() - 2);
    painter.setPen(color);
    painter.setFont(font());
    painter.drawText(area, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, node->Data.Caption);
}

void TCustomTreeViewEx::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Needed to call GetImageIndex and emit OnDrawNode from this const method.
    auto *self = const_cast<TCustomTreeViewEx *>(this);
    PVirtualNode node = m_model->nodeOf(index);
    if (!node)
        return;
    const int scroll = horizontalScrollBar()->value();
    // Spans the viewport's width whatever the indentation, the area full-row selection fills.
    const QRect rowRect(0, option.rect.top(), viewport()->width(), option.rect.height());
    const QRect textRect = NodeTextRect(node);
    // One pixel wider than the text rect on each side, shifted by the horizontal scroll.
    const QRect textArea(textRect.left() - 1 - scroll, rowRect.top(), textRect.width() + 2, rowRect.height());
    const QRect fillArea = m_fullRowSelect ? rowRect : textArea;
    const bool isFocusedTree = hasFocus();
    // A node shows as focused only when it is current and also selected.
    const bool isFocused = node == FocusedNode() && selectionModel()->isSelected(index);
    const bool isDropTarget = node == m_dropTarget;
    const QColor altColor = SystemColors::AltRow();
    QColor captionColor = SystemColors::WindowText(this);

    // The alternate colour is skipped only where the selection highlight of a focused tree
    // follows.
    if (node->Data.AltRow && !(isFocusedTree && isFocused))
        painter->fillRect(fillArea, altColor);
    // Drop mode 0 highlights the target like a selection; in other modes the target shows its
    // plain background unless it is the focused node still shown selected.
    if (isDropTarget && m_dropMode == 0) {
        painter->fillRect(textArea, SystemColors::Highlight(this));
        captionColor = SystemColors::HighlightText(this);
    } else if (isDropTarget && !(isFocused && (isFocusedTree || !m_hideSelection))) {
        painter->fillRect(fillArea, node->Data.AltRow ? altColor : SystemColors::Window(this));
    } else if (isFocused && isFocusedTree) {
        painter->fillRect(fillArea, SystemColors::Highlight(this));
        captionColor = SystemColors::HighlightText(this);
    } else if (isFocused && !m_hideSelection) {
        // The focused node stays selected under a drop in mode 1, its caption in its own colour.
        painter->fillRect(textArea, palette().color(QPalette::Inactive, QPalette::Highlight));
        if (!isDropTarget)
            captionColor = palette().color(QPalette::Inactive, QPalette::HighlightedText);
    }

    // Where the item's cell starts, past the indentation and branch area.
    const int cellLeft = visualRect(index).left();
    // The branch area runs from the row's left to the cell, shifted by the horizontal scroll.
    drawBranches(painter, QRect(rowRect.left() - scroll, rowRect.top(), cellLeft - rowRect.left() + scroll, rowRect.height()),
                 index);
    const int imageIndex = self->GetImageIndex(node);
    if (imageIndex >= 0 && imageIndex < m_images.size()) {
        // Pictures may be drawn for a high-density screen: place them by their size on screen.
        const QPixmap &image = m_images.at(imageIndex);
        const int imageHeight = qRound(image.deviceIndependentSize().height());
        // Centred vertically in the row by its size on screen.
        painter->drawPixmap(cellLeft + m_margin, rowRect.top() + (rowRect.height() - imageHeight) / 2, image);
    }
    paintNodeCaption(*painter, node, rowRect, captionColor);
    // Connected slots get the painter and the cell area to draw over the node.
    Q_EMIT self->OnDrawNode(*painter, node, QRect(cellLeft, rowRect.top(), rowRect.right() - cellLeft, rowRect.height()));
}

void TCustomTreeViewEx::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    PVirtualNode node = m_model->nodeOf(index);
    if (!node || rect.width() <= 0)
        return;
    const int step = indentation();
    const int middleY = rect.top() + rect.height() / 2;
    // Columns from the node's own (rightmost) back to the root.
    const int columns = node->Level() - 1 + (rootIsDecorated() ? 1 : 0);
    QPen dotted(SystemColors::BtnShadow(this), 1, Qt::DotLine);
    painter->save();
    if (m_showTreeLines && columns > 0) {
        painter->setPen(dotted);
        const int ownX = rect.left() + (columns - 1) * step + step / 2;
        // With later siblings the node's line runs to the bottom of the row, else it stops at the
        // middle, forming an L.
        const bool hasNext = node->Parent() && node->Index() + 1 < node->Parent()->ChildCount();
        // The first top-level node starts its line at the middle, with nothing above it.
        const bool isFirstTop = !node->Parent()->Parent() && node->Index() == 0;
        painter->drawLine(ownX, isFirstTop ? middleY : rect.top(), ownX, hasNext ? rect.bottom() : middleY);
        painter->drawLine(ownX, middleY, rect.left() + columns * step, middleY);
        // Each ancestor with later siblings gets a full-height line in its column, from the column
        // left of the node's own toward the root.
        int column = columns - 2;
        for (PVirtualNode ancestor = node->Parent(); ancestor && ancestor->Parent() && column >= 0;
             ancestor = ancestor->Parent(), --column) {
            if (ancestor->Index() + 1 < ancestor->Parent()->ChildCount()) {
                const int x = rect.left() + column * step + step / 2;
                painter->drawLine(x, rect.top(), x, rect.bottom());
            }
        }
    }
    if (itemsExpandable() && columns > 0 && node->ChildCount() > 0) {
        const int x = rect.left() + (columns - 1) * step + step / 2;
        // An 8 by 8 box centred on the node's column, with a minus and, when collapsed, a plus.
        const QRect box(x - 4, middleY - 4, 8, 8);
        painter->setPen(SystemColors::BtnShadow(this));
        painter->fillRect(box, SystemColors::Window(this));
        painter->drawRect(box);
        painter->setPen(SystemColors::WindowText(this));
        painter->drawLine(box.left() + 2, middleY, box.right() - 2, middleY);
        if (!isExpanded(index))
            painter->drawLine(x, box.top() + 2, x, box.bottom() - 2);
    }
    painter->restore();
}

void TCustomTreeViewEx::startDrag(Qt::DropActions supportedActions)
{
    PVirtualNode node = FocusedNode();
    if (!m_isDragSource || !DoDragAllowed(node))
        return;
    auto *drag = new QDrag(this);
    auto *mime = new QMimeData;
    // The Tag is carried as decimal text.
    mime->setData(dragFormat, QByteArray::number(node->Data.Tag));
    drag->setMimeData(mime);
    // A move is asked for whenever it is among the supported actions.
    drag->exec(supportedActions & Qt::MoveAction ? Qt::MoveAction : supportedActions);
}

void TCustomTreeViewEx::dragEnterEvent(QDragEnterEvent *event)
{
    // Every drag is accepted on entry; dragMoveEvent decides at each position.
    event->accept();
}

void TCustomTreeViewEx::dragMoveEvent(QDragMoveEvent *event)
{
    const QPoint point = event->position().toPoint();
    const bool accept = DoDragOver(event->source(), point);
    PVirtualNode target = NodeAt(point);
    // The viewport is repainted only when the target row changes.
    if (target != m_dropTarget) {
        m_dropTarget = target;
        viewport()->update();
    }
    event->setDropAction(Qt::MoveAction);
    event->setAccepted(accept);
}

void TCustomTreeViewEx::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_dropTarget = nullptr;
    viewport()->update();
    event->accept();
}

void TCustomTreeViewEx::dropEvent(QDropEvent *event)
{
    const QPoint point = event->position().toPoint();
    // Cleared before the check, so the highlight goes even when the drop is refused.
    m_dropTarget = nullptr;
    viewport()->update();
    if (!DoDragOver(event->source(), point)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    // The tree itself is not changed here; OnDragDrop gets the node under the point, null over
    // empty space.
    Q_EMIT OnDragDrop(event->source(), NodeAt(point), point);
}
