#include "TreePicturePainter.h"

#include "TreeNodeImages.h"

#include <TreeViewEx.h>

#include <QFont>
#include <QPainter>
#include <QPolygon>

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

void TreePicturePainter::fillTree(const QList<TreePictureNode> &nodes, const TreePictureOptions &options)
{
    m_preparedWidth = 0;
    m_tree->Clear();
    m_tree->resize(options.width, 100);
    m_tree->SetMargin(options.margin);
    m_tree->SetShowTreeLines(options.showLines);
    m_tree->SetShowButtons(options.showLines);
    m_tree->SetShowRoot(options.showLines);
    m_tree->SetImages(options.showImages ? m_nodeImages : QList<QPixmap>());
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

QSize TreePicturePainter::PrepareTree(const QList<TreePictureNode> &nodes, const TreePictureOptions &options)
{
    if (!m_tree)
        return {};
    fillTree(nodes, options);
    m_preparedWidth = options.width;
    return {options.width, m_tree->PrepareContent().height()};
}

void TreePicturePainter::PaintTreePart(QPainter &painter, QPoint target, const QRect &area)
{
    if (!m_tree || m_preparedWidth <= 0)
        return;
    const QRect part = area & QRect(0, 0, m_preparedWidth, m_tree->height());
    if (!part.isEmpty())
        m_tree->RenderContentPart(painter, target + (part.topLeft() - area.topLeft()), part);
}

QImage TreePicturePainter::OrderButtonImage(int index)
{
    if (index < 0 || index >= m_orderImages.size())
        return {};
    return m_orderImages[index].toImage();
}
