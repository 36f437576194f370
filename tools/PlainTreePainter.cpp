/*
 * Paints a list of tree nodes as rows of one height, either as a whole image at once or as a
 * prepared tree painted part by part. depthsOf turns each node's parent index into a depth, and
 * paintRows draws each row's indent, optional connector line, optional picture box and caption.
 * PaintTree caps the image height, while PrepareTree stores the nodes, options, depths and size
 * that PaintTreePart and later calls then read. PrepareTree must therefore run before
 * PaintTreePart.
 */
#include "PlainTreePainter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kIndent = 16;
constexpr int kPictureSide = 10;
constexpr int kLargestHeight = 16384;

QFont rowFont()
{
    return QFont(u"Arial"_s, 10);
}

int rowHeight()
{
    return QFontMetrics(rowFont()).height() + 4;
}

QList<int> depthsOf(const QList<TreePictureNode> &nodes)
{
    QList<int> depths;
    depths.reserve(nodes.size());
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const int parent = nodes[i].parent;
        // A parent counts only if it comes earlier in the list, so a negative, later or
        // out-of-range parent gives depth 0. For example, parents -1, 0, 1, 0 give depths 0, 1, 2,
        // 1.
        depths.append(parent >= 0 && parent < i ? depths[parent] + 1 : 0);
    }
    return depths;
}

// Paints the rows that start above bottom, from the first that ends below top, each row
// height high from the painter's origin.
void paintRows(QPainter &painter, const QList<TreePictureNode> &nodes, const QList<int> &depths,
               const TreePictureOptions &options, int top, int bottom)
{
    const int height = rowHeight();
    painter.setFont(rowFont());
    // The first row is top divided by the row height: with height 20 and top 45 it is row 2, which
    // spans 40 to 60. A negative top starts at row 0.
    for (qsizetype i = std::max(0, top) / height; i < nodes.size() && i * height < bottom; ++i) {
        const int row = int(i) * height;
        int x = options.margin + depths[i] * kIndent;
        if (options.showLines && depths[i] > 0)
            painter.drawLine(x - kIndent / 2, row + height / 2, x - 2, row + height / 2);
        if (options.showImages && nodes[i].imageIndex >= 0) {
            painter.drawRect(x, row + (height - kPictureSide) / 2, kPictureSide, kPictureSide);
            x += kPictureSide + 4;
        }
        painter.drawText(QRect(x, row, options.width - x, height), Qt::AlignVCenter | Qt::TextSingleLine,
                         nodes[i].caption);
    }
}

} // namespace

QImage PlainTreePainter::PaintTree(const QList<TreePictureNode> &nodes, const TreePictureOptions &options)
{
    // The image is at least 1 and at most 16384 pixels high, and rows past the cap are cut off.
    // With 20-pixel rows, 1000 nodes need 20000 pixels and get 16384.
    const int height = int(qBound(qsizetype(1), nodes.size() * rowHeight(), qsizetype(kLargestHeight)));
    QImage image(qMax(1, options.width), height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintRows(painter, nodes, depthsOf(nodes), options, 0, height);
    return image;
}

QSize PlainTreePainter::PrepareTree(const QList<TreePictureNode> &nodes, const TreePictureOptions &options)
{
    m_nodes = nodes;
    m_options = options;
    m_depths = depthsOf(nodes);
    // The product is taken in 64 bits, so a huge node count cannot overflow int before being
    // clamped to int's maximum.
    const qint64 height = std::clamp<qint64>(qint64(nodes.size()) * rowHeight(), 1, std::numeric_limits<int>::max());
    m_size = QSize(qMax(1, options.width), int(height));
    return m_size;
}

void PlainTreePainter::PaintTreePart(QPainter &painter, QPoint target, const QRect &area)
{
    // Only the part of the area inside the prepared tree is filled and painted.
    const QRect part = area & QRect(QPoint(0, 0), m_size);
    if (part.isEmpty())
        return;
    painter.save();
    // Rows keep their tree coordinates, and this shift makes the area's top-left corner land on
    // target.
    painter.translate(target - area.topLeft());
    painter.setClipRect(part, Qt::IntersectClip);
    painter.fillRect(part, Qt::white);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // QRect's bottom is inclusive, hence the +1 for the exclusive end that paintRows expects.
    paintRows(painter, m_nodes, m_depths, m_options, part.top(), part.bottom() + 1);
    painter.restore();
}

QImage PlainTreePainter::OrderButtonImage(int index)
{
    QImage image(9, 5, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setBrush(Qt::black);
    const QPolygon up{{0, 4}, {8, 4}, {4, 0}};
    const QPolygon down{{0, 0}, {8, 0}, {4, 4}};
    // Index 0 gives an upward triangle; any other index gives a downward one.
    painter.drawPolygon(index == 0 ? up : down);
    return image;
}

int PlainTreePainter::LeastRowHeight(const TreePictureOptions &)
{
    return rowHeight();
}
