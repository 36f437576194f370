/*
 * Implements a view whose rows all share one cached height, so every row position is worked out
 * from the scroll bar value, which counts whole rows rather than pixels. RowHeight measures once
 * and firstShownRow, rowAt, rowsIn and rowTop all derive from it; reset and font or style changes
 * set it back to 0 so it is measured again. updateGeometries sets the scroll range from
 * shownRowCount and pageRows, and rowsChanged schedules that layout: setModel hooks row removals
 * to it and rowsInserted calls it.
 */
#include "UniformRowView.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

UniformRowView::UniformRowView(QWidget *parent)
    : FlatBorderControl<QAbstractItemView>(parent)
{
    // Per-item scrolling makes the vertical scroll bar value a row number, which firstShownRow
    // reads as it stands.
    setVerticalScrollMode(ScrollPerItem);
}

int UniformRowView::RowHeight() const
{
    // m_rowHeight is mutable so this const getter can cache the measure; 0 means measure now.
    if (m_rowHeight == 0) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        int itemHeight = 0;
        const QModelIndex first = indexOfRow(0);
        if (first.isValid()) {
            const int columns = first.model()->columnCount(first.parent());
            for (int column = 0; column < columns; ++column)
                itemHeight = std::max(itemHeight, itemDelegate()->sizeHint(option, first.siblingAtColumn(column)).height());
        }
        // The floor of 1 keeps the divisions in pageRows, rowAt and rowsIn from dividing by zero
        // when there are no rows and no font or icon height.
        m_rowHeight = std::max({itemHeight, fontMetrics().height(), iconSize().height(), 1});
    }
    return m_rowHeight;
}

void UniformRowView::setModel(QAbstractItemModel *model)
{
    // Drops the hook on the previous model so its row removals no longer reach this view.
    disconnect(m_rowsRemoved);
    FlatBorderControl<QAbstractItemView>::setModel(model);
    // Rows that left the model change the rows after them: count again once they are gone.
    if (model)
        m_rowsRemoved = connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { rowsChanged(); });
}

int UniformRowView::firstShownRow() const
{
    return verticalScrollBar()->value();
}

int UniformRowView::pageRows() const
{
    // Example: a viewport 100 high with rows 18 high gives 5 rows; a viewport lower than one row
    // still counts as one.
    return std::max(viewport()->height() / RowHeight(), 1);
}

int UniformRowView::rowAt(int y) const
{
    if (y < 0)
        return -1;
    // Example: scrolled to row 10, rows 18 high, y 40 gives row 10 + 2 = 12.
    const int row = firstShownRow() + y / RowHeight();
    return row < shownRowCount() ? row : -1;
}

std::pair<int, int> UniformRowView::rowsIn(const QRect &area) const
{
    const QRect rows = area.normalized();
    // A negative top counts from the first row in view; last is capped at the last row, so an area
    // below every row gives first > last. Example: at row 10, rows 18 high, top -5 and bottom 40
    // give rows 10 to 12.
    const int first = firstShownRow() + std::max(rows.top(), 0) / RowHeight();
    // An area wholly above the viewport gives last = first - 1, an empty range.
    const int last = rows.bottom() < 0 ? first - 1
                                       : std::min(firstShownRow() + rows.bottom() / RowHeight(), shownRowCount() - 1);
    return {first, last};
}

int UniformRowView::rowTop(int row) const
{
    // Rows above the view get negative tops.
    return (row - firstShownRow()) * RowHeight();
}

int UniformRowView::movedRow(CursorAction cursorAction, int row) const
{
    const int count = shownRowCount();
    if (count == 0)
        return -1;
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
    default:
        return -1;
    }
    // Clamping keeps page moves inside the rows: from row 2 with a page of 5, Page Up lands on row
    // 0.
    return std::clamp(target, 0, count - 1);
}

void UniformRowView::scrollToRow(int row, ScrollHint hint)
{
    // Rows just added reach the scroll range only when the view is laid out again.
    executeDelayedItemsLayout();
    const int first = firstShownRow();
    const int page = pageRows();
    int value = first;
    switch (hint) {
    case PositionAtTop:
        value = row;
        break;
    case PositionAtBottom:
        // Example: row 20 with a page of 5 gives value 16, so rows 16 to 20 show with row 20 at
        // the bottom.
        value = row - page + 1;
        break;
    case PositionAtCenter:
        value = row - page / 2;
        break;
    case EnsureVisible:
        // A row already in view leaves value at first, so nothing scrolls.
        if (row < first)
            value = row;
        else if (row >= first + page)
            value = row - page + 1;
        break;
    }
    verticalScrollBar()->setValue(value);
}

QStyleOptionViewItem UniformRowView::rowOption() const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    if (isEnabled())
        option.state |= QStyle::State_Enabled;
    if (window()->isActiveWindow())
        option.state |= QStyle::State_Active;
    // Disabled wins over active, and a view in an inactive window uses the inactive colours.
    option.palette.setCurrentColorGroup(!isEnabled() ? QPalette::Disabled
                                        : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                                : QPalette::Inactive);
    return option;
}

bool UniformRowView::showsFocus() const
{
    return hasFocus() || viewport()->hasFocus();
}

void UniformRowView::rowsChanged()
{
    // Scheduling rather than laying out at once lets several changes in a row cost one layout.
    scheduleDelayedItemsLayout();
    viewport()->update();
}

int UniformRowView::verticalOffset() const
{
    return firstShownRow() * RowHeight();
}

bool UniformRowView::isIndexHidden(const QModelIndex &) const
{
    return false;
}

void UniformRowView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    const auto [first, last] = rowsIn(rect);
    QItemSelection selection;
    // An empty range selects nothing, yet select still runs with command, so a clearing flag still
    // clears the old selection.
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = indexOfRow(row);
        selection.select(index, index);
    }
    selectionModel()->select(selection, command);
}

QRegion UniformRowView::visualRegionForSelection(const QItemSelection &selection) const
{
    // Only the rows in view can need drawing.
    const auto [first, last] = rowsIn(viewport()->rect());
    QRegion region;
    for (const QItemSelectionRange &range : selection) {
        // The ranges hold model rows; rowOfIndex maps each to its shown row, and rows not shown
        // (-1) fail the check below.
        for (int modelRow = range.top(); modelRow <= range.bottom(); ++modelRow) {
            const QModelIndex index = model()->index(modelRow, range.left(), range.parent());
            const int row = rowOfIndex(index);
            if (row < first || row > last)
                continue;
            for (int column = range.left(); column <= range.right(); ++column)
                region += visualRect(index.siblingAtColumn(column));
        }
    }
    return region;
}

void UniformRowView::updateGeometries()
{
    const int page = pageRows();
    // The range ends where the last row fills the bottom: 100 rows with a page of 5 give a maximum
    // of 95.
    verticalScrollBar()->setRange(0, std::max(shownRowCount() - page, 0));
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setSingleStep(1);
    FlatBorderControl<QAbstractItemView>::updateGeometries();
}

void UniformRowView::scrollContentsBy(int, int)
{
    // Row positions follow the scroll bar value, so a scroll repaints the viewport instead of
    // moving its pixels.
    viewport()->update();
}

void UniformRowView::reset()
{
    // A new model can change the first row's cells, so the height is measured again before the
    // scroll range is set.
    m_rowHeight = 0;
    FlatBorderControl<QAbstractItemView>::reset();
    updateGeometries();
}

void UniformRowView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    rowsChanged();
    FlatBorderControl<QAbstractItemView>::rowsInserted(parent, start, end);
}

void UniformRowView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_rowHeight = 0;
    FlatBorderControl<QAbstractItemView>::changeEvent(event);
}
