#include "TreePicturePainter.h"

#include "TreeNodeImages.h"

#include <TreeViewEx.h>

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// The up (0) and down (1) arrows of the order buttons, for hosts that bring no pictures of
// their own: black triangles that sit in the middle of an 18 x 18 button when drawn 4 pixels
// right of its left edge and 6 below its top.
QList<QPixmap> defaultOrderButtonImages()
{
    QList<QPixmap> images;
    for (const bool isUp : {true, false}) {
        QImage image(9, 5, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        const QPolygon arrow = isUp ? QPolygon({QPoint(0, 5), QPoint(9, 5), QPoint(4, 0), QPoint(5, 0)})
                                    : QPolygon({QPoint(0, 0), QPoint(9, 0), QPoint(5, 5), QPoint(4, 5)});
        painter.drawPolygon(arrow);
        painter.end();
        images.append(QPixmap::fromImage(image));
    }
    return images;
}

} // namespace

TreePicturePainter::TreePicturePainter(QWidget *host)
    : m_tree(new TTreeViewEx(nullptr))
    , m_nodeImages(TreeNodeImages())
    , m_orderImages(defaultOrderButtonImages())
{
    // A window of its own that is never shown, not a child of the host: a child shares the
    // repaint freezes of the windows above it (the exam window holds back its repaints while it
    // changes the shown question), and a frozen tree paints nothing but its background.
    m_tree->setObjectName(u"tvRender"_s);
    m_tree->hide();
    m_tree->SetHideSelection(true);
    if (host)
        QObject::connect(host, &QObject::destroyed, m_tree.data(), [tree = m_tree] { delete tree.data(); });
    QFont font(u"Arial"_s);
    font.setPixelSize(13);
    m_tree->setFont(font);
}

TreePicturePainter::~TreePicturePainter()
{
    delete m_tree.data();
}

void TreePicturePainter::startTree(const TreePictureOptions &options)
{
    m_windowFirst = m_windowLast = -1;
    m_windowNodes.clear();
    m_tree->Clear();
    m_tree->resize(options.width, 100);
    m_tree->SetMargin(options.margin);
    m_tree->SetShowTreeLines(options.showLines);
    m_tree->SetShowButtons(options.showLines);
    m_tree->SetShowRoot(options.showLines);
    m_tree->SetImages(options.showImages ? m_nodeImages : QList<QPixmap>());
}

void TreePicturePainter::fillTree(const QList<TreePictureNode> &nodes, const TreePictureOptions &options)
{
    startTree(options);
    std::vector<PVirtualNode> added;
    added.reserve(size_t(nodes.size()));
    for (const TreePictureNode &node : nodes) {
        const bool hasParent = node.parent >= 0 && node.parent < int(added.size());
        PVirtualNode parent = hasParent ? added[size_t(node.parent)] : nullptr;
        added.push_back(m_tree->AddNode(parent, amAddChildLast, true, int(added.size()), false, true,
                                        options.showImages ? node.imageIndex : -1, node.caption));
    }
    m_tree->FullExpand();
    m_tree->UpdateNodeHeights();
}

QImage TreePicturePainter::PaintTree(const QList<TreePictureNode> &nodes, const TreePictureOptions &options)
{
    if (!m_tree)
        return {};
    fillTree(nodes, options);
    QImage image = m_tree->RenderContent();
    if (!image.isNull() && image.width() != options.width)
        image = image.copy(0, 0, options.width, image.height());
    return image;
}

void TreePicturePainter::clearPrepared()
{
    m_preparedWidth = 0;
    m_preparedHeight = 0;
    // Emptied with their room (an assignment of {} would keep it).
    m_preparedNodes = QList<TreePictureNode>();
    m_rowNodes = std::vector<int>();
    m_nodeRows = std::vector<int>();
    m_lastChildren = std::vector<int>();
    m_rowTops = std::vector<int>();
    m_lastTopNode = -1;
}

int TreePicturePainter::parentOf(int node) const
{
    // As the whole tree is filled: a parent is a node given before, else the node is a top one.
    const int parent = m_preparedNodes[node].parent;
    return parent >= 0 && parent < node ? parent : -1;
}

QSize TreePicturePainter::PrepareTree(const QList<TreePictureNode> &nodes, const TreePictureOptions &options)
{
    if (!m_tree)
        return {};
    clearPrepared();
    startTree(options);
    if (nodes.isEmpty())
        return {};
    m_preparedNodes = nodes;
    m_preparedOptions = options;
    const int count = int(nodes.size());
    // The children of every node in the order they were given, then the rows in the order the
    // expanded tree shows them.
    std::vector<int> childCounts(size_t(count) + 1, 0);
    m_lastChildren.assign(size_t(count), -1);
    for (int node = 0; node < count; ++node) {
        const int parent = parentOf(node);
        ++childCounts[size_t(parent + 1)];
        if (parent >= 0)
            m_lastChildren[size_t(parent)] = node;
        else
            m_lastTopNode = node;
    }
    std::vector<int> childStarts(size_t(count) + 2, 0);
    for (int slot = 0; slot <= count; ++slot)
        childStarts[size_t(slot) + 1] = childStarts[size_t(slot)] + childCounts[size_t(slot)];
    std::vector<int> children(static_cast<size_t>(count));
    std::vector<int> filled(childStarts.begin(), childStarts.end() - 1);
    for (int node = 0; node < count; ++node)
        children[size_t(filled[size_t(parentOf(node) + 1)]++)] = node;
    filled = {};
    m_rowNodes.reserve(size_t(count));
    std::vector<int> pending;
    const auto pushChildren = [&](int slot) {
        for (int at = childStarts[size_t(slot) + 1] - 1; at >= childStarts[size_t(slot)]; --at)
            pending.push_back(children[size_t(at)]);
    };
    pushChildren(0);
    while (!pending.empty()) {
        const int node = pending.back();
        pending.pop_back();
        m_rowNodes.push_back(node);
        pushChildren(node + 1);
    }
    m_nodeRows.assign(size_t(count), 0);
    for (int row = 0; row < count; ++row)
        m_nodeRows[size_t(m_rowNodes[size_t(row)])] = row;

    // Each row as high as the hidden tree lays it out, measured a window of rows at a time.
    constexpr int windowRows = 512;
    m_rowTops.assign(size_t(count) + 1, 0);
    for (int first = 0; first < count; first += windowRows) {
        const int last = std::min(count, first + windowRows) - 1;
        fillWindow(first, last);
        for (int row = first; row <= last; ++row)
            m_rowTops[size_t(row) + 1] = m_rowTops[size_t(row)] + m_windowNodes[size_t(row - first)]->NodeHeight();
        const int measured = m_rowTops[size_t(last) + 1] + 2 * m_tree->frameWidth();
        if (measured > options.heightLimit && last + 1 < count) {
            clearPrepared();
            startTree(options);
            return {options.width, measured};
        }
    }
    // The window measured last is not known where it stands among the rows painted: the first
    // part painted fills its own.
    m_windowFirst = m_windowLast = -1;
    m_preparedWidth = options.width;
    m_preparedHeight = m_rowTops.back() + 2 * m_tree->frameWidth();
    return {options.width, m_preparedHeight};
}

int TreePicturePainter::fillWindow(int firstRow, int lastRow)
{
    startTree(m_preparedOptions);
    const TreePictureOptions &options = m_preparedOptions;
    std::vector<int> ancestors;
    for (int node = parentOf(m_rowNodes[size_t(firstRow)]); node >= 0; node = parentOf(node))
        ancestors.push_back(node);
    std::reverse(ancestors.begin(), ancestors.end());
    // Stand-ins above: the first top row is drawn as the first (its line starts at its middle)
    // only where it is, and the rows keep the shading of their place in the whole tree.
    const int topNode = ancestors.empty() ? m_rowNodes[size_t(firstRow)] : ancestors.front();
    int standInsAbove = firstRow > 0 && topNode != 0 ? 1 : 0;
    if ((standInsAbove + int(ancestors.size())) % 2 != firstRow % 2)
        ++standInsAbove;
    for (int standIn = 0; standIn < standInsAbove; ++standIn)
        m_tree->AddNode(nullptr, amAddChildLast, true, -1, false, true, -1, QString());

    QHash<int, PVirtualNode> shown;
    const auto add = [&](int node) {
        const int parent = parentOf(node);
        // Read through the constant list: the host's rows are shared, never copied.
        const TreePictureNode &row = m_preparedNodes.at(node);
        PVirtualNode added = m_tree->AddNode(parent >= 0 ? shown.value(parent) : nullptr, amAddChildLast, true,
                                             node, false, true, options.showImages ? row.imageIndex : -1, row.caption);
        shown.insert(node, added);
        return added;
    };
    for (const int node : ancestors)
        add(node);
    m_windowNodes.clear();
    for (int row = firstRow; row <= lastRow; ++row)
        m_windowNodes.push_back(add(m_rowNodes[size_t(row)]));
    // Stand-ins below: a node whose later children lie past the window still shows the lines and
    // the box of the rows it has there.
    const auto hasRowsBelow = [this, lastRow](int lastChild) {
        return lastChild >= 0 && m_nodeRows[size_t(lastChild)] > lastRow;
    };
    std::vector<int> included(ancestors);
    for (int row = firstRow; row <= lastRow; ++row)
        included.push_back(m_rowNodes[size_t(row)]);
    for (const int node : included) {
        if (hasRowsBelow(m_lastChildren[size_t(node)]))
            m_tree->AddNode(shown.value(node), amAddChildLast, true, -1, false, true, -1, QString());
    }
    if (hasRowsBelow(m_lastTopNode))
        m_tree->AddNode(nullptr, amAddChildLast, true, -1, false, true, -1, QString());
    m_tree->FullExpand();
    m_tree->PrepareContent();
    m_windowFirst = firstRow;
    m_windowLast = lastRow;
    int top = 0;
    for (int standIn = 0; standIn < standInsAbove; ++standIn)
        top += m_tree->RootNode()->Child(standIn)->NodeHeight();
    for (const int node : ancestors)
        top += shown.value(node)->NodeHeight();
    return top;
}

void TreePicturePainter::PaintTreePart(QPainter &painter, QPoint target, const QRect &area)
{
    if (!m_tree || m_preparedWidth <= 0 || m_rowNodes.empty())
        return;
    const QRect part = area & QRect(0, 0, m_preparedWidth, m_preparedHeight);
    if (part.isEmpty())
        return;
    // The rows that cross the part, by their tops below the tree's frame.
    const int frame = m_tree->frameWidth();
    const auto rowAt = [this](int y) {
        const auto above = std::upper_bound(m_rowTops.begin(), m_rowTops.end() - 1, y);
        return std::clamp(int(above - m_rowTops.begin()) - 1, 0, int(m_rowNodes.size()) - 1);
    };
    const int first = rowAt(part.top() - frame);
    const int last = rowAt(part.bottom() - frame);
    if (first != m_windowFirst || last != m_windowLast)
        m_windowShift = m_rowTops[size_t(first)] - fillWindow(first, last);
    // Whole rows are drawn aside and the part taken from them: a dotted line cut by the clip
    // would start its dots afresh there and not line up with the rest of the picture.
    const int lastRow = int(m_rowNodes.size()) - 1;
    const int top = first == 0 ? 0 : frame + m_rowTops[size_t(first)];
    const int bottom = last == lastRow ? m_preparedHeight : frame + m_rowTops[size_t(last) + 1];
    const QRect rows(0, top, m_preparedWidth, bottom - top);
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    QImage drawn(rows.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    if (drawn.isNull())
        return;
    drawn.setDevicePixelRatio(ratio);
    QPainter onRows(&drawn);
    m_tree->RenderContentPart(onRows, QPoint(0, 0), rows.translated(0, -m_windowShift));
    onRows.end();
    const QRectF source(QPointF(part.topLeft() - rows.topLeft()) * ratio, QSizeF(part.size()) * ratio);
    painter.drawImage(QRectF(target + (part.topLeft() - area.topLeft()), QSizeF(part.size())), drawn, source);
}

int TreePicturePainter::LeastRowHeight(const TreePictureOptions &options)
{
    if (!m_tree)
        return 0;
    // Measured as a prepared tree's rows are; a kept tree fills its window again when painted.
    startTree(options);
    const PVirtualNode row = m_tree->AddNode(nullptr, amAddChildLast, true, -1, false, true, -1, QString());
    m_tree->PrepareContent();
    const int least = row->NodeHeight();
    m_tree->Clear();
    return least;
}

QImage TreePicturePainter::OrderButtonImage(int index)
{
    if (index < 0 || index >= m_orderImages.size())
        return {};
    return m_orderImages[index].toImage();
}
