/*
 * Shows the rows of an item model's root under a QHeaderView that the view owns as a child. The
 * header supplies the columns: their widths, order, hidden state and pixel offset. UniformRowView
 * supplies the rows: tops, heights, the rows in a rectangle, and vertical scrolling. Header
 * signals trigger layout and repaint. The horizontal scroll bar's value becomes the header's
 * offset in scrollContentsBy, and the scroll bar's range is set in updateGeometries from the
 * header's length. Painting visits only the rows in the dirty rectangle and draws each cell
 * through its delegate.
 */
#include "FlatBorderReportView.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>

FlatBorderReportView::FlatBorderReportView(QWidget *parent)
    : UniformRowView(parent)
    , m_header(new QHeaderView(Qt::Horizontal, this))
{
    // Single whole-row selection goes with moveCursor, which turns Left and Right into sideways
    // scrolling instead of moving between cells.
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    // Per-pixel scrolling makes the scroll bar value a pixel offset, which scrollContentsBy hands
    // to the header unchanged.
    setHorizontalScrollMode(ScrollPerPixel);
    m_header->setSectionsMovable(true);
    m_header->setFirstSectionMovable(false);
    m_header->setStretchLastSection(true);
    m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A resized column changes the header's total length, so the scroll range is recomputed before
    // the repaint.
    connect(m_header, &QHeaderView::sectionResized, this, [this] {
        updateGeometries();
        viewport()->update();
    });
    // A move changes only the column order, not the total width, so a repaint is enough.
    connect(m_header, &QHeaderView::sectionMoved, this, [this] { viewport()->update(); });
    connect(m_header, &QHeaderView::sectionCountChanged, this, [this] {
        updateGeometries();
        viewport()->update();
    });
    connect(m_header, &QHeaderView::sectionHandleDoubleClicked, this,
            [this](int column) { resizeColumnToContents(column); });
    connect(m_header, &QHeaderView::geometriesChanged, this, [this] { updateGeometries(); });
    applyFrame();
}

FlatBorderReportView::~FlatBorderReportView()
{
    // The header hides as the widget goes: its news would reach a view that is already gone.
    disconnect(m_header, nullptr, this, nullptr);
}

void FlatBorderReportView::setModel(QAbstractItemModel *model)
{
    // The header and the view share one model: the header takes its columns from it, the base view
    // its rows.
    m_header->setModel(model);
    UniformRowView::setModel(model);
}

int FlatBorderReportView::columnWidth(int column) const
{
    return m_header->sectionSize(column);
}

void FlatBorderReportView::setColumnWidth(int column, int width)
{
    m_header->resizeSection(column, width);
}

void FlatBorderReportView::resizeColumnToContents(int column)
{
    // Runs any pending layout first, so the header's section count and the rows in view are
    // current before measuring.
    executeDelayedItemsLayout();
    if (column < 0 || column >= m_header->count())
        return;
    const int contents = sizeHintForColumn(column);
    // The wider of contents and title wins; e.g. contents 80 and title 120 give 120. A hidden
    // header adds no title width.
    const int title = m_header->isHidden() ? 0 : m_header->sectionSizeHint(column);
    m_header->resizeSection(column, std::max(contents, title));
}

QRect FlatBorderReportView::visualRect(const QModelIndex &index) const
{
    const int row = rowOfIndex(index);
    // An index of another model or parent, or one in a hidden column, has no rectangle.
    if (row < 0 || m_header->isSectionHidden(index.column()))
        return {};
    return QRect(m_header->sectionViewportPosition(index.column()), rowTop(row), m_header->sectionSize(index.column()),
                 RowHeight());
}

void FlatBorderReportView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    const int row = rowOfIndex(index);
    if (row < 0)
        return;
    scrollToRow(row, hint);
    // Sideways: the cell's column into view, as far as it fits.
    const int width = viewport()->width();
    const int left = m_header->sectionPosition(index.column());
    const int cellWidth = m_header->sectionSize(index.column());
    QScrollBar *bar = horizontalScrollBar();
    // E.g. viewport 300 px and a column at 500 that is 100 wide: centring sets 500 − (300 − 100)/2
    // = 400. With offset 0, EnsureVisible takes the last branch: 500 − 0 + 100 = 600 > 300, so the
    // value becomes 500 − 300 + 100 = 300, which brings the column's right edge to the viewport's
    // right edge.
    if (hint == PositionAtCenter)
        bar->setValue(left - (width - cellWidth) / 2);
    else if (left < m_header->offset() || cellWidth > width)
        bar->setValue(left);
    else if (left - m_header->offset() + cellWidth > width)
        bar->setValue(left - width + cellWidth);
}

QModelIndex FlatBorderReportView::indexAt(const QPoint &point) const
{
    const int row = rowAt(point.y());
    // logicalIndexAt takes a viewport x and allows for the header's offset. Points below the last
    // row or right of the last column give an invalid index.
    const int column = m_header->logicalIndexAt(point.x());
    if (row < 0 || column < 0)
        return {};
    return model()->index(row, column, rootIndex());
}

int FlatBorderReportView::sizeHintForColumn(int column) const
{
    if (!model())
        return -1;
    ensurePolished();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Only the rows that intersect the viewport are measured.
    const auto [first, last] = rowsIn(viewport()->rect());
    int width = 0;
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, column, rootIndex());
        width = std::max(width, itemDelegateForIndex(index)->sizeHint(option, index).width());
    }
    return width;
}

int FlatBorderReportView::shownRowCount() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

QModelIndex FlatBorderReportView::indexOfRow(int row) const
{
    if (row < 0 || row >= shownRowCount())
        return {};
    return model()->index(row, 0, rootIndex());
}

int FlatBorderReportView::rowOfIndex(const QModelIndex &index) const
{
    // Only direct children of the root, in this view's model, count as rows.
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex())
        return -1;
    return index.row();
}

QModelIndex FlatBorderReportView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const QModelIndex current = currentIndex();
    const int row = rowOfIndex(current);
    // With no usable current index, any move goes to the first row; indexOfRow returns an invalid
    // index when the model is empty.
    if (row < 0)
        return indexOfRow(0);
    if (cursorAction == MoveLeft || cursorAction == MoveRight) {
        // Whole rows are selected: the keys scroll sideways instead.
        QScrollBar *bar = horizontalScrollBar();
        bar->setValue(bar->value() + (cursorAction == MoveLeft ? -bar->singleStep() : bar->singleStep()));
        return current;
    }
    // A negative target from the base means no move, so the current index stays. siblingAtRow
    // keeps the current column.
    const int target = movedRow(cursorAction, row);
    return target < 0 ? current : current.siblingAtRow(target);
}

int FlatBorderReportView::horizontalOffset() const
{
    return m_header->offset();
}

void FlatBorderReportView::updateGeometries()
{
    // Placing the header resizes the viewport, which lays out again.
    if (!m_isLayingOut) {
        // The rollback clears the flag when the block ends, so the nested call caused by
        // setViewportMargins only updates the scroll bar and the base view.
        const QScopedValueRollback layingOut(m_isLayingOut, true);
        // The header's height is its size hint, clamped to its minimum and maximum; a hidden
        // header takes no room above the rows.
        const int height = m_header->isHidden() ? 0
                                                : std::min(std::max(m_header->minimumHeight(), m_header->sizeHint().height()),
                                                           m_header->maximumHeight());
        setViewportMargins(0, height, 0, 0);
        const QRect area = viewport()->geometry();
        // The header sits in the margin just above the viewport and is as wide as the viewport.
        m_header->setGeometry(area.left(), area.top() - height, area.width(), height);
        // QHeaderView's updateGeometries is a protected slot, so it is reached through the
        // meta-object system.
        QMetaObject::invokeMethod(m_header, "updateGeometries");
    }
    const int width = viewport()->width();
    QScrollBar *bar = horizontalScrollBar();
    // E.g. a 900 px header in a 300 px viewport gives the range 0 to 600. A header narrower than
    // the viewport gives 0 to 0.
    bar->setRange(0, std::max(m_header->length() - width, 0));
    bar->setPageStep(width);
    // Arrow steps are a share of the width, never under 2 px; e.g. 300 px with 5 columns gives 300
    // / 6 = 50.
    bar->setSingleStep(std::max(width / (m_header->count() + 1), 2));
    UniformRowView::updateGeometries();
}

void FlatBorderReportView::scrollContentsBy(int dx, int dy)
{
    // Only sideways moves touch the header; vertical scrolling is left to the base.
    if (dx != 0)
        m_header->setOffset(horizontalScrollBar()->value());
    UniformRowView::scrollContentsBy(dx, dy);
}

void FlatBorderReportView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QStyleOptionViewItem base = rowOption();
    // Only the rows that meet the dirty rectangle are drawn.
    const auto [first, last] = rowsIn(event->rect());
    for (int row = first; row <= last; ++row)
        drawRow(painter, base, row);
}

// The cells of row, left to right as the header shows the columns: the row's background, then
// the cell as its delegate draws it.
void FlatBorderReportView::drawRow(QPainter &painter, const QStyleOptionViewItem &base, int row) const
{
    const QModelIndex current = currentIndex();
    const bool hasFocus = showsFocus();
    const int top = rowTop(row);
    const int width = viewport()->width();
    int firstColumn = -1;
    int lastColumn = -1;
    // Finds the first and last visible columns in visual order, so each cell can tell the style
    // whether it begins, ends or is inside the row.
    for (int visual = 0; visual < m_header->count(); ++visual) {
        if (!m_header->isSectionHidden(m_header->logicalIndex(visual))) {
            firstColumn = firstColumn < 0 ? visual : firstColumn;
            lastColumn = visual;
        }
    }
    // When every section is hidden, both stay -1 and nothing is drawn.
    for (int visual = firstColumn; visual >= 0 && visual <= lastColumn; ++visual) {
        const int column = m_header->logicalIndex(visual);
        const QRect cell(m_header->sectionViewportPosition(column), top, m_header->sectionSize(column), RowHeight());
        // Cells entirely left or right of the viewport are skipped.
        if (m_header->isSectionHidden(column) || cell.right() < 0 || cell.left() >= width)
            continue;
        const QModelIndex index = model()->index(row, column, rootIndex());
        QStyleOptionViewItem option = base;
        option.rect = cell;
        option.showDecorationSelected = true;
        option.viewItemPosition = firstColumn == lastColumn ? QStyleOptionViewItem::OnlyOne
                                  : visual == firstColumn   ? QStyleOptionViewItem::Beginning
                                  : visual == lastColumn    ? QStyleOptionViewItem::End
                                                            : QStyleOptionViewItem::Middle;
        if (alternatingRowColors() && row % 2 == 1)
            option.features |= QStyleOptionViewItem::Alternate;
        if (selectionModel() && selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (hasFocus && index == current)
            option.state |= QStyle::State_HasFocus;
        // A disabled item in an enabled view is drawn with the Disabled colour group.
        if (isEnabled() && !(model()->flags(index) & Qt::ItemIsEnabled)) {
            option.state &= ~QStyle::State_Enabled;
            option.palette.setCurrentColorGroup(QPalette::Disabled);
        }
        // The row background is drawn without the selected state; the delegate then draws the
        // selection over the whole cell, since showDecorationSelected is set.
        QStyleOptionViewItem background = option;
        background.state &= ~QStyle::State_Selected;
        style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &background, &painter, this);
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}
