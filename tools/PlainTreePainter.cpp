#include "PlainTreePainter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kIndent = 16;
constexpr int kPictureSide = 10;
constexpr int kLargestHeight = 16384;

QList<int> depthsOf(const QList<TreePictureNode> &nodes)
{
    QList<int> depths;
    depths.reserve(nodes.size());
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const int parent = nodes[i].parent;
        depths.append(parent >= 0 && parent < i ? depths[parent] + 1 : 0);
    }
    return depths;
}

} // namespace

QImage PlainTreePainter::PaintTree(const QList<TreePictureNode> &nodes, const TreePictureOptions &options)
{
    const QFont font(u"Arial"_s, 10);
    const int rowHeight = QFontMetrics(font).height() + 4;
    const int height = int(qBound(qsizetype(1), nodes.size() * rowHeight, qsizetype(kLargestHeight)));
    QImage image(qMax(1, options.width), height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    const QList<int> depths = depthsOf(nodes);
    for (qsizetype i = 0; i < nodes.size() && i * rowHeight < height; ++i) {
        const int top = int(i) * rowHeight;
        int x = options.margin + depths[i] * kIndent;
        if (options.showLines && depths[i] > 0)
            painter.drawLine(x - kIndent / 2, top + rowHeight / 2, x - 2, top + rowHeight / 2);
        if (options.showImages && nodes[i].imageIndex >= 0) {
            painter.drawRect(x, top + (rowHeight - kPictureSide) / 2, kPictureSide, kPictureSide);
            x += kPictureSide + 4;
        }
        painter.drawText(QRect(x, top, options.width - x, rowHeight), Qt::AlignVCenter | Qt::TextSingleLine,
                         nodes[i].caption);
    }
    return image;
}

QImage PlainTreePainter::OrderButtonImage(int index)
{
    QImage image(9, 5, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setBrush(Qt::black);
    const QPolygon up{{0, 4}, {8, 4}, {4, 0}};
    const QPolygon down{{0, 0}, {8, 0}, {4, 4}};
    painter.drawPolygon(index == 0 ? up : down);
    return image;
}
