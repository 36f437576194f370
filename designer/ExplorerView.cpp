#include "ExplorerView.h"

#include "ExplorerModel.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

ExplorerView::ExplorerView(QWidget *parent)
    : FlatBorderControl<QAbstractItemView>(parent)
{
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    applyFrame();
}

void ExplorerView::setModel(QAbstractItemModel *model)
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = qobject_cast<ExplorerModel *>(model);
    m_rows.SetTop(m_model ? m_model->TopNode() : nullptr);
    FlatBorderControl<QAbstractItemView>::setModel(model);
    if (m_model) {
        // A node that leaves the tree renumbers its siblings: count again once it is gone.
        connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { rowsChanged(); });
    }
}

int ExplorerView::RowHeight() const
{
    if (m_rowHeight == 0) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const QModelIndex top = indexOf(m_rows.Top());
        const int itemHeight = top.isValid() ? itemDelegate()->sizeHint(option, top).height() : 0;
        m_rowHeight = std::max({itemHeight, fontMetrics().height(), iconSize().height(), 1});
    }
    return m_rowHeight;
}

int ExplorerView::indentation() const
{
    return style()->pixelMetric(QStyle::PM_TreeViewIndentation, nullptr, this);
}

void ExplorerView::SetExpanded(const ExplorerNode *node, bool expanded)
{
    if (!node || m_rows.IsExpanded(node) == expanded)
        return;
    m_rows.SetExpanded(node, expanded);
    updateGeometries();
    viewport()->update();
}

bool ExplorerView::isExpanded(const QModelIndex &index) const
{
    return m_rows.IsExpanded(nodeOf(index));
}

void ExplorerView::setExpanded(const QModelIndex &index, bool expanded)
{
    SetExpanded(nodeOf(index), expanded);
}

void ExplorerView::expandAll()
{
    m_rows.ExpandAll();
    updateGeometries();
    viewport()->update();
}

QRect ExplorerView::visualRect(const QModelIndex &index) const
{
    const ExplorerNode *node = nodeOf(index);
    const int row = m_rows.RowOf(node);
    if (row < 0)
        return {};
    const int left = (ExplorerRows::Depth(node) + 1) * indentation();
    const int height = RowHeight();
    return QRect(left, (row - verticalScrollBar()->value()) * height, std::max(viewport()->width() - left, 0), height);
}

void ExplorerView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    const ExplorerNode *node = nodeOf(index);
    if (!node)
        return;
    // A node folded away is unfolded first, as a tree does.
    for (const ExplorerNode *parent = node->ParentNode(); parent; parent = parent->ParentNode())
        m_rows.SetExpanded(parent, true);
    updateGeometries();
    viewport()->update();
    const int row = m_rows.RowOf(node);
    if (row < 0)
        return;
    const int first = verticalScrollBar()->value();
    const int page = pageRows();
    int value = first;
    switch (hint) {
    case PositionAtTop:
        value = row;
        break;
    case PositionAtBottom:
        value = row - page + 1;
        break;
    case PositionAtCenter:
        value = row - page / 2;
        break;
    case EnsureVisible:
        if (row < first)
            value = row;
        else if (row >= first + page)
            value = row - page + 1;
        break;
    }
    verticalScrollBar()->setValue(value);
}

QModelIndex ExplorerView::indexAt(const QPoint &point) const
{
    if (point.y() < 0)
        return {};
    return indexOf(m_rows.NodeAt(verticalScrollBar()->value() + point.y() / RowHeight()));
}

QModelIndex ExplorerView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const int count = m_rows.Count();
    if (count == 0)
        return {};
    ExplorerNode *node = nodeOf(currentIndex());
    const int row = m_rows.RowOf(node);
    if (row < 0)
        return indexOf(m_rows.NodeAt(0));
    int target = row;
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        target = row - 1;
        break;
    case MoveDown:
    case MoveNext:
        target = row + 1;
        break;
    case MovePageUp:
        target = row - pageRows();
        break;
    case MovePageDown:
        target = row + pageRows();
        break;
    case MoveHome:
        target = 0;
        break;
    case MoveEnd:
        target = count - 1;
        break;
    case MoveLeft:
        if (node->childCount() > 0 && m_rows.IsExpanded(node)) {
            SetExpanded(node, false);
            return currentIndex();
        }
        return node->ParentNode() ? indexOf(node->ParentNode()) : currentIndex();
    case MoveRight:
        if (node->childCount() == 0)
            return currentIndex();
        if (!m_rows.IsExpanded(node)) {
            SetExpanded(node, true);
            return currentIndex();
        }
        return indexOf(node->ChildNode(0));
    }
    return indexOf(m_rows.NodeAt(std::clamp(target, 0, count - 1)));
}

int ExplorerView::horizontalOffset() const
{
    return 0;
}

int ExplorerView::verticalOffset() const
{
    return verticalScrollBar()->value() * RowHeight();
}

bool ExplorerView::isIndexHidden(const QModelIndex &) const
{
    return false;
}

void ExplorerView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    const QRect rows = rect.normalized();
    const int first = verticalScrollBar()->value() + std::max(rows.top(), 0) / RowHeight();
    const int last = std::min(verticalScrollBar()->value() + std::max(rows.bottom(), 0) / RowHeight(), m_rows.Count() - 1);
    QItemSelection selection;
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = indexOf(m_rows.NodeAt(row));
        selection.select(index, index);
    }
    selectionModel()->select(selection, command);
}

QRegion ExplorerView::visualRegionForSelection(const QItemSelection &selection) const
{
    QRegion region;
    for (const QItemSelectionRange &range : selection) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            region += visualRect(m_model->index(row, 0, range.parent()));
    }
    return region;
}

void ExplorerView::updateGeometries()
{
    const int page = pageRows();
    verticalScrollBar()->setRange(0, std::max(m_rows.Count() - page, 0));
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setRange(0, 0);
    FlatBorderControl<QAbstractItemView>::updateGeometries();
}

void ExplorerView::scrollContentsBy(int, int)
{
    viewport()->update();
}

void ExplorerView::reset()
{
    m_rows.SetTop(m_model ? m_model->TopNode() : nullptr);
    m_rowHeight = 0;
    FlatBorderControl<QAbstractItemView>::reset();
    updateGeometries();
}

void ExplorerView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    rowsChanged();
    FlatBorderControl<QAbstractItemView>::rowsInserted(parent, start, end);
}

void ExplorerView::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    m_rows.ForgetChildren(nodeOf(parent), start, end);
    FlatBorderControl<QAbstractItemView>::rowsAboutToBeRemoved(parent, start, end);
}

void ExplorerView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    QStyleOptionViewItem base;
    initViewItemOption(&base);
    if (isEnabled())
        base.state |= QStyle::State_Enabled;
    if (window()->isActiveWindow())
        base.state |= QStyle::State_Active;
    base.palette.setCurrentColorGroup(!isEnabled() ? QPalette::Disabled
                                      : (base.state & QStyle::State_Active) ? QPalette::Active
                                                                            : QPalette::Inactive);
    const int height = RowHeight();
    const int scrolled = verticalScrollBar()->value();
    const int first = scrolled + std::max(event->rect().top(), 0) / height;
    const int last = std::min(scrolled + event->rect().bottom() / height, m_rows.Count() - 1);
    for (int row = first; row <= last; ++row)
        drawRow(painter, base, m_rows.NodeAt(row), (row - scrolled) * height);
}

void ExplorerView::drawRow(QPainter &painter, const QStyleOptionViewItem &base, const ExplorerNode *node, int top) const
{
    const QModelIndex index = indexOf(node);
    QStyleOptionViewItem option = base;
    option.rect = visualRect(index);
    option.viewItemPosition = QStyleOptionViewItem::OnlyOne;
    if (selectionModel() && selectionModel()->isSelected(index))
        option.state |= QStyle::State_Selected;
    if (index == currentIndex() && (hasFocus() || viewport()->hasFocus()))
        option.state |= QStyle::State_HasFocus;
    if (node->childCount() > 0)
        option.state |= QStyle::State_Children;
    if (m_rows.IsExpanded(node))
        option.state |= QStyle::State_Open;
    itemDelegate()->paint(&painter, option, index);
    drawBranches(painter, base, node, top);
}

// The expand button of the node and, for it and each of its parents that has a sibling below
// it, the line down to that sibling: what the style draws for a tree.
void ExplorerView::drawBranches(QPainter &painter, const QStyleOptionViewItem &base, const ExplorerNode *node,
                                int top) const
{
    const int indent = indentation();
    const int height = RowHeight();
    auto hasSiblingBelow = [](const ExplorerNode *each) {
        return each->ParentNode() && each->Row() + 1 < each->ParentNode()->childCount();
    };
    QStyleOption option;
    option.palette = base.palette;
    option.direction = base.direction;
    option.fontMetrics = base.fontMetrics;
    int level = ExplorerRows::Depth(node);
    option.rect = QRect(level * indent, top, indent, height);
    option.state = (base.state & (QStyle::State_Enabled | QStyle::State_Active)) | QStyle::State_Item;
    if (hasSiblingBelow(node))
        option.state |= QStyle::State_Sibling;
    if (node->childCount() > 0) {
        option.state |= QStyle::State_Children;
        if (m_rows.IsExpanded(node))
            option.state |= QStyle::State_Open;
    }
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, &painter, this);
    for (const ExplorerNode *parent = node->ParentNode(); parent; parent = parent->ParentNode()) {
        --level;
        option.rect = QRect(level * indent, top, indent, height);
        option.state = base.state & (QStyle::State_Enabled | QStyle::State_Active);
        if (hasSiblingBelow(parent))
            option.state |= QStyle::State_Sibling;
        style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, &painter, this);
    }
}

void ExplorerView::keyPressEvent(QKeyEvent *event)
{
    ExplorerNode *node = nodeOf(currentIndex());
    if (node) {
        switch (event->key()) {
        case Qt::Key_Plus:
            SetExpanded(node, true);
            return;
        case Qt::Key_Minus:
            SetExpanded(node, false);
            return;
        case Qt::Key_Asterisk:
            for (const ExplorerNode *each = node; each; each = each->NextInTree()) {
                if (!node->Contains(each))
                    break;
                if (each->childCount() > 0)
                    m_rows.SetExpanded(each, true);
            }
            updateGeometries();
            viewport()->update();
            return;
        default:
            break;
        }
    }
    FlatBorderControl<QAbstractItemView>::keyPressEvent(event);
}

void ExplorerView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isOnButton(event->position().toPoint())) {
        toggle(nodeOf(indexAt(event->position().toPoint())));
        return;
    }
    FlatBorderControl<QAbstractItemView>::mousePressEvent(event);
}

void ExplorerView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (isOnButton(event->position().toPoint())) {
        toggle(nodeOf(indexAt(event->position().toPoint())));
        return;
    }
    FlatBorderControl<QAbstractItemView>::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid() && index == currentIndex())
        toggle(nodeOf(index));
}

void ExplorerView::focusInEvent(QFocusEvent *event)
{
    FlatBorderControl<QAbstractItemView>::focusInEvent(event);
    Q_EMIT OnEnter();
}

void ExplorerView::focusOutEvent(QFocusEvent *event)
{
    FlatBorderControl<QAbstractItemView>::focusOutEvent(event);
    Q_EMIT OnExit();
}

void ExplorerView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_rowHeight = 0;
    FlatBorderControl<QAbstractItemView>::changeEvent(event);
}

ExplorerNode *ExplorerView::nodeOf(const QModelIndex &index) const
{
    return index.model() == m_model ? ExplorerModel::NodeOf(index) : nullptr;
}

QModelIndex ExplorerView::indexOf(const ExplorerNode *node) const
{
    return m_model ? m_model->IndexOf(node) : QModelIndex();
}

int ExplorerView::pageRows() const
{
    return std::max(viewport()->height() / RowHeight(), 1);
}

bool ExplorerView::isOnButton(const QPoint &point) const
{
    const ExplorerNode *node = nodeOf(indexAt(point));
    if (!node || node->childCount() == 0)
        return false;
    const int left = ExplorerRows::Depth(node) * indentation();
    return point.x() >= left && point.x() < left + indentation();
}

void ExplorerView::toggle(const ExplorerNode *node)
{
    if (node && node->childCount() > 0)
        SetExpanded(node, !m_rows.IsExpanded(node));
}

// The delayed layout also repaints: a file of millions of exams adds a row per exam.
void ExplorerView::rowsChanged()
{
    m_rows.Invalidate();
    scheduleDelayedItemsLayout();
}
