/*
 * Draws the explorer as uniform rows on top of UniformRowView and takes every row from
 * ExplorerRows. The base asks shownRowCount, indexOfRow and rowOfIndex, and paintEvent asks NodeAt
 * for each row in the exposed area. Expanding and folding go through m_rows, followed by
 * updateGeometries and a repaint, so the scroll range follows the new row count. Model resets and
 * removals reach m_rows before the base handles them, and rowsChanged drops the counts so they are
 * rebuilt on the next query. Text, branch lines and the expand button share one layout of depth
 * times the style's indentation.
 */
#include "ExplorerView.h"

#include "ExplorerModel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

ExplorerView::ExplorerView(QWidget *parent)
    : UniformRowView(parent)
{
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    applyFrame();
}

void ExplorerView::setModel(QAbstractItemModel *model)
{
    m_model = qobject_cast<ExplorerModel *>(model);
    // qobject_cast gives null for any other model, which leaves no top and so no rows.
    m_rows.SetTop(m_model ? m_model->TopNode() : nullptr);
    UniformRowView::setModel(model);
}

int ExplorerView::indentation() const
{
    return style()->pixelMetric(QStyle::PM_TreeViewIndentation, nullptr, this);
}

void ExplorerView::SetExpanded(const ExplorerNode *node, bool expanded)
{
    // A null node or an unchanged state skips the relayout.
    if (!node || m_rows.IsExpanded(node) == expanded)
        return;
    m_rows.SetExpanded(node, expanded);
    // The row count changed, so the scroll range is recomputed before the repaint.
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
    ExpandBelow(m_rows.Top());
}

void ExplorerView::ExpandBelow(const ExplorerNode *node)
{
    m_rows.ExpandBelow(node);
    updateGeometries();
    viewport()->update();
}

QRect ExplorerView::visualRect(const QModelIndex &index) const
{
    const ExplorerNode *node = nodeOf(index);
    const int row = m_rows.RowOf(node);
    if (row < 0)
        return {};
    // One indentation per level plus one for the node's own button column: depth 2 with an
    // indentation of 20 puts the text at 60.
    const int left = (ExplorerRows::Depth(node) + 1) * indentation();
    return QRect(left, rowTop(row), std::max(viewport()->width() - left, 0), RowHeight());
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
    // Read after the unfolding, so the row is found unless the node lies outside the top's tree.
    const int row = m_rows.RowOf(node);
    if (row >= 0)
        scrollToRow(row, hint);
}

QModelIndex ExplorerView::indexAt(const QPoint &point) const
{
    return indexOfRow(rowAt(point.y()));
}

// As in a tree, keys typed in quick succession add up, and the same letter again steps on to
// the next row starting with it. The rows are read through their places, so the search makes no
// node for the exams it passes.
void ExplorerView::keyboardSearch(const QString &search)
{
    const int count = m_rows.Count();
    if (search.isEmpty() || count == 0)
        return;
    const bool continues =
        m_searchClock.isValid() && m_searchClock.elapsed() <= QApplication::keyboardInputInterval();
    m_searchClock.start();
    m_searchText = continues ? m_searchText + search : search;
    // True when every typed character equals the first, as in "aaa", which then searches for "a"
    // alone.
    const bool sameKey = m_searchText.count(m_searchText.front()) == m_searchText.size();
    const QString wanted = sameKey ? m_searchText.left(1) : m_searchText;
    // A new search and the same letter again start below the current row; more letters look at
    // the current row first.
    const int current = rowOfIndex(currentIndex());
    // Typing "b" and then quickly "e" looks for "be" from the current row, which may already
    // match; a lone or repeated key starts one row lower.
    const int start = current < 0 ? 0 : (continues && !sameKey ? current : current + 1);
    for (int i = 0; i < count; ++i) {
        // Wraps past the last row back to row 0, so each row is tried once.
        const int row = (start + i) % count;
        if (captionOfRow(row).startsWith(wanted, Qt::CaseInsensitive)) {
            setCurrentIndex(indexOfRow(row));
            return;
        }
    }
}

int ExplorerView::shownRowCount() const
{
    return m_rows.Count();
}

QModelIndex ExplorerView::indexOfRow(int row) const
{
    return indexOf(m_rows.NodeAt(row));
}

int ExplorerView::rowOfIndex(const QModelIndex &index) const
{
    return m_rows.RowOf(nodeOf(index));
}

QModelIndex ExplorerView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    if (m_rows.Count() == 0)
        return {};
    ExplorerNode *node = nodeOf(currentIndex());
    const int row = m_rows.RowOf(node);
    // A current node that is folded away or absent moves the cursor to the first row.
    if (row < 0)
        return indexOfRow(0);
    switch (cursorAction) {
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
        // Right on an expanded node with children moves to child 0.
        return indexOf(node->ChildNode(0));
    default:
        // Other moves are row arithmetic done by the base.
        return indexOfRow(movedRow(cursorAction, row));
    }
}

int ExplorerView::horizontalOffset() const
{
    return 0;
}

void ExplorerView::updateGeometries()
{
    // Each row is cut to the viewport width, so there is nothing to scroll sideways.
    horizontalScrollBar()->setRange(0, 0);
    UniformRowView::updateGeometries();
}

void ExplorerView::reset()
{
    // SetTop also forgets every expansion.
    m_rows.SetTop(m_model ? m_model->TopNode() : nullptr);
    UniformRowView::reset();
}

void ExplorerView::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    // The expansions are forgotten before the base sees the removal, while the leaving nodes still
    // report their old Row() and parent.
    m_rows.ForgetChildren(nodeOf(parent), start, end);
    UniformRowView::rowsAboutToBeRemoved(parent, start, end);
}

void ExplorerView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QStyleOptionViewItem base = rowOption();
    const auto [first, last] = rowsIn(event->rect());
    for (int row = first; row <= last; ++row)
        drawRow(painter, base, m_rows.NodeAt(row), rowTop(row));
}

void ExplorerView::drawRow(QPainter &painter, const QStyleOptionViewItem &base, const ExplorerNode *node, int top) const
{
    const QModelIndex index = indexOf(node);
    QStyleOptionViewItem option = base;
    // The item takes the part to the right of the branch columns; drawBranches fills the columns
    // to its left.
    option.rect = visualRect(index);
    option.viewItemPosition = QStyleOptionViewItem::OnlyOne;
    if (selectionModel() && selectionModel()->isSelected(index))
        option.state |= QStyle::State_Selected;
    if (index == currentIndex() && showsFocus())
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
    // The node's own column, directly left of its text, holds its button.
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
    // Each parent's column lies one level further left. It gets no Item or Children flag, only
    // Sibling when the parent has a later sibling.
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
            ExpandBelow(node);
            return;
        default:
            break;
        }
    }
    UniformRowView::keyPressEvent(event);
}

void ExplorerView::mousePressEvent(QMouseEvent *event)
{
    // isOnButton tests the same column that drawBranches draws the button in.
    if (event->button() == Qt::LeftButton && isOnButton(event->position().toPoint())) {
        toggle(nodeOf(indexAt(event->position().toPoint())));
        return;
    }
    UniformRowView::mousePressEvent(event);
}

void ExplorerView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click on the button toggles just as a press does and skips the base.
    if (isOnButton(event->position().toPoint())) {
        toggle(nodeOf(indexAt(event->position().toPoint())));
        return;
    }
    UniformRowView::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    // Other double clicks toggle only after the base has made the clicked node current.
    if (event->button() == Qt::LeftButton && index.isValid() && index == currentIndex())
        toggle(nodeOf(index));
}

void ExplorerView::focusInEvent(QFocusEvent *event)
{
    UniformRowView::focusInEvent(event);
    Q_EMIT OnEnter();
}

void ExplorerView::focusOutEvent(QFocusEvent *event)
{
    UniformRowView::focusOutEvent(event);
    Q_EMIT OnExit();
}

ExplorerNode *ExplorerView::nodeOf(const QModelIndex &index) const
{
    // An index of another model gives no node.
    return index.model() == m_model ? ExplorerModel::NodeOf(index) : nullptr;
}

QModelIndex ExplorerView::indexOf(const ExplorerNode *node) const
{
    return m_model ? m_model->IndexOf(node) : QModelIndex();
}

bool ExplorerView::isOnButton(const QPoint &point) const
{
    const ExplorerNode *node = nodeOf(indexAt(point));
    if (!node || node->childCount() == 0)
        return false;
    // The button column starts at depth times indentation and is one indentation wide.
    const int left = ExplorerRows::Depth(node) * indentation();
    return point.x() >= left && point.x() < left + indentation();
}

void ExplorerView::toggle(const ExplorerNode *node)
{
    if (node && node->childCount() > 0)
        SetExpanded(node, !m_rows.IsExpanded(node));
}

QString ExplorerView::captionOfRow(int row) const
{
    const ExplorerRows::Place place = m_rows.PlaceAt(row);
    // The caption is read from the parent and index, so no node is made for a row just to read it.
    return place.parent ? m_model->ChildCaption(place.parent, place.index) : m_model->Caption(m_rows.Top());
}

// The delayed layout also repaints: a file of millions of exams adds a row per exam.
void ExplorerView::rowsChanged()
{
    // A node that came or went renumbers its siblings.
    m_rows.Invalidate();
    scheduleDelayedItemsLayout();
}
