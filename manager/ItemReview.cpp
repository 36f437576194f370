/*
 * Draws a horizontally scrolling grid of numbered question cells, filled column by column. Each
 * cell shows marks for marked and incomplete items and, when results are shown, a colour for right
 * or wrong. layoutItems derives rows per column and column count from the viewport height, the
 * margins and the item size, and sets the scroll range; cellRect and rowAt convert between an item
 * index and its place. Mouse clicks and keys move m_itemIndex through SetItemIndex, which scrolls
 * the cell into view, and Enter or a double click emits OnItemActivate.
 */
#include "ItemReview.h"

#include <SystemColors.h>

#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Green marks a correct item, and lime does so on the focused highlight. Red marks a wrong item
// and also fills the incomplete box; yellow lies behind the marked box.
const QColor green(0x00, 0x80, 0x00);
const QColor lime(0x00, 0xFF, 0x00);
const QColor red(0xFF, 0x00, 0x00);
const QColor yellow(0xFF, 0xFF, 0x00);

// For example, a 30-character text with keep 23 gives its first 23 characters plus "...", 26
// characters in all. A text no longer than keep comes back unchanged.
QString shortened(const QString &text, int keep)
{
    if (text.size() > keep)
        return text.left(keep) + u"..."_s;
    return text;
}

QFont cellFont()
{
    QFont font(u"Arial"_s);
    font.setPointSize(10);
    return font;
}

} // namespace

// Only the horizontal bar ever shows, because columns grow sideways. The viewport is marked opaque
// since paintEvent fills all of it first. The first layoutItems runs with no items and sets an
// empty range.
TItemReview::TItemReview(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    updateFrame();
    layoutItems();
}

TItemReview::~TItemReview() = default;

// A null pointer falls back to the widget's own row store. The selection is cleared because the
// old index may name nothing in the new rows.
void TItemReview::setRows(ItemReviewRows *rows)
{
    m_rows = rows ? rows : &m_ownRows;
    m_itemIndex = -1;
    layoutItems();
    viewport()->update();
}

void TItemReview::SetLeftMargin(int value)
{
    m_leftMargin = value;
    viewport()->update();
}

void TItemReview::SetTopMargin(int value)
{
    m_topMargin = value;
    viewport()->update();
}

void TItemReview::SetRightMargin(int value)
{
    m_rightMargin = value;
    viewport()->update();
}

void TItemReview::SetBottomMargin(int value)
{
    m_bottomMargin = value;
    viewport()->update();
}

void TItemReview::SetBorderStyle(BorderStyle value)
{
    m_borderStyle = value;
    updateFrame();
}

void TItemReview::SetItemHeight(int value)
{
    // Values below 1 are raised to 1, because layoutItems and rowAt divide by the item height.
    Q_ASSERT(value > 0);
    m_itemHeight = std::max(value, 1);
}

void TItemReview::SetItemWidth(int value)
{
    Q_ASSERT(value > 0);
    m_itemWidth = std::max(value, 1);
}

// The Single style draws its frame in WindowText, so WindowText is set to the button shadow colour
// first.
void TItemReview::updateFrame()
{
    if (m_borderStyle == BorderStyle::Single) {
        // A flat one-pixel border in the shadow colour.
        QPalette framePalette = palette();
        framePalette.setColor(QPalette::WindowText, SystemColors::BtnShadow(this));
        setPalette(framePalette);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
}

// When the row store reports no change, the layout and the selection stay as they are. Otherwise a
// selection past the new count is dropped before the grid is laid out again.
void TItemReview::SetItemCount(int n)
{
    if (!m_rows->SetItemCount(n))
        return;
    if (m_itemIndex >= ItemCount())
        m_itemIndex = -1;
    layoutItems();
}

void TItemReview::SetShowResults(bool value)
{
    m_showResults = value;
    viewport()->update();
}

int TItemReview::scrollPosition() const
{
    return horizontalScrollBar()->value();
}

// For example, a viewport 100 high with margins of 5 and 5 leaves 90; items 20 high give 4 rows
// per column, and 10 items need 10/4 = 2 columns plus 1 for the remainder, so 3 in all. The scroll
// range is how far the margins plus 3 item widths exceed the viewport width.
void TItemReview::layoutItems()
{
    const int clientWidth = viewport()->width();
    const int clientHeight = viewport()->height();
    QScrollBar *bar = horizontalScrollBar();
    const int available = clientHeight - m_topMargin - m_bottomMargin;
    if (ItemCount() == 0 || available < m_itemHeight) {
        // No row fits: nothing is laid out, so no cell is ever computed from a zero row count.
        m_rowsPerColumn = 0;
        m_columnCount = 0;
        bar->setRange(0, 0);
        bar->setPageStep(std::max(clientWidth, 1));
        if (ItemCount() == 0)
            bar->setValue(0);
        return;
    }
    m_rowsPerColumn = available / m_itemHeight;
    m_columnCount = ItemCount() / m_rowsPerColumn + (ItemCount() % m_rowsPerColumn != 0 ? 1 : 0);
    const int contentWidth = m_leftMargin + m_rightMargin + m_columnCount * m_itemWidth;
    bar->setPageStep(std::max(clientWidth, 1));
    bar->setRange(0, std::max(contentWidth - clientWidth, 0));
    // A click on a scroll arrow moves about a tenth of the content: 501 pixels give a step of 50,
    // and the step is never less than 1.
    bar->setSingleStep(std::max((contentWidth - 1) / 10, 1));
}

QRect TItemReview::cellRect(int row) const
{
    if (m_rowsPerColumn <= 0 || row < 0)
        return {};
    const int column = row / m_rowsPerColumn;
    const int line = row % m_rowsPerColumn;
    return QRect(column * m_itemWidth + m_leftMargin, line * m_itemHeight + m_topMargin, m_itemWidth,
                 m_itemHeight);
}

// Undoes cellRect for a viewport point by adding the scroll position back and removing the
// margins. A point in the margins, below the last full row, past the last column or on an empty
// slot of the last column gives -1.
int TItemReview::rowAt(const QPoint &point) const
{
    const int x = point.x() + scrollPosition() - m_leftMargin;
    const int y = point.y() - m_topMargin;
    if (x < 0 || y < 0 || m_rowsPerColumn <= 0)
        return -1;
    const int line = y / m_itemHeight;
    const int column = x / m_itemWidth;
    if (line > m_rowsPerColumn - 1 || column > m_columnCount - 1)
        return -1;
    const int row = line + column * m_rowsPerColumn;
    return row < ItemCount() ? row : -1;
}

QString TItemReview::CellText(const ItemForReview &row)
{
    return shortened(row.Text, row.Incomplete ? 20 : 23);
}

// An index outside the items clears the selection to -1. For a visible widget the bar moves only
// as far as needed: a cell left of the view scrolls to its left edge minus the left margin, and a
// cell past the right edge ends, with the right margin, at the viewport's width.
void TItemReview::SetItemIndex(int row)
{
    if (row == m_itemIndex)
        return;
    const bool valid = row >= 0 && row < ItemCount();
    m_itemIndex = valid ? row : -1;
    if (valid && isVisible() && m_rowsPerColumn > 0) {
        QScrollBar *bar = horizontalScrollBar();
        const QRect cell = cellRect(row);
        const int page = viewport()->width();
        if (cell.left() < bar->value())
            bar->setValue(cell.left() - m_leftMargin);
        else if (cell.left() + cell.width() > bar->value() + page)
            bar->setValue(cell.left() + cell.width() + m_rightMargin - page);
    }
    if (!valid || isVisible())
        viewport()->update();
}

// Any click takes focus, even where no cell is hit; a click on empty space keeps the old
// selection.
void TItemReview::selectFromMouse(const QPoint &point, bool activate)
{
    setFocus(Qt::MouseFocusReason);
    const int row = rowAt(point);
    if (row < 0)
        return;
    SetItemIndex(row);
    if (activate)
        Q_EMIT OnItemActivate(m_itemIndex);
}

void TItemReview::mousePressEvent(QMouseEvent *event)
{
    QAbstractScrollArea::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        selectFromMouse(event->position().toPoint(), false);
}

void TItemReview::mouseDoubleClickEvent(QMouseEvent *event)
{
    QAbstractScrollArea::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        selectFromMouse(event->position().toPoint(), true);
}

// Up and Down move one item, Left and Right move one column of m_rowsPerColumn items, and PageUp
// and PageDown move ten items, each clamped to the first and last item. Enter sends the current
// index, which is -1 when nothing is selected.
void TItemReview::keyPressEvent(QKeyEvent *event)
{
    const int count = ItemCount();
    if (count == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const int index = m_itemIndex;
    const int column = m_rowsPerColumn > 0 ? index / m_rowsPerColumn : 0;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Q_EMIT OnItemActivate(index);
        break;
    case Qt::Key_PageUp:
        SetItemIndex(std::max(index - 10, 0));
        break;
    case Qt::Key_PageDown:
        SetItemIndex(index + 10 < count ? index + 10 : count - 1);
        break;
    case Qt::Key_End:
        SetItemIndex(count - 1);
        break;
    case Qt::Key_Home:
        SetItemIndex(0);
        break;
    case Qt::Key_Left:
        if (m_rowsPerColumn > 0 && index >= m_rowsPerColumn)
            SetItemIndex(index - m_rowsPerColumn);
        break;
    case Qt::Key_Up:
        if (index > 0)
            SetItemIndex(index - 1);
        break;
    case Qt::Key_Right:
        if (m_rowsPerColumn > 0 && column < m_columnCount - 1)
            SetItemIndex(index + m_rowsPerColumn < count ? index + m_rowsPerColumn : count - 1);
        break;
    case Qt::Key_Down:
        if (index < count - 1)
            SetItemIndex(index + 1);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TItemReview::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    layoutItems();
}

// Focus changes repaint because the selected cell takes the highlight colours only while the
// widget has focus.
void TItemReview::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void TItemReview::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// The offsets are ignored: paintEvent places every cell from scrollPosition, so a full repaint is
// all that a scroll needs.
void TItemReview::scrollContentsBy(int, int)
{
    viewport()->update();
}

void TItemReview::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const QRect client = viewport()->rect();
    painter.fillRect(client, palette().color(QPalette::Base));
    if (ItemCount() == 0 || client.height() <= m_topMargin + m_bottomMargin)
        return;
    if (m_rowsPerColumn == 0 || m_columnCount == 0)
        return;
    // One image the size of a cell is reused for every cell painted in this event, and only cells
    // that overlap the viewport are drawn.
    QImage cell(m_itemWidth, m_itemHeight, QImage::Format_ARGB32_Premultiplied);
    const int position = scrollPosition();
    for (int row = 0; row < ItemCount(); ++row) {
        const QRect target = cellRect(row).translated(-position, 0);
        if (target.intersects(client))
            paintCell(painter, cell, row, target);
    }
}

// A focused selection takes the highlight pair, and an unfocused one takes only the button colour
// as background. With results shown, the text colour tells right or wrong whatever the selection,
// with lime in place of green on the highlight.
void TItemReview::paintCell(QPainter &painter, QImage &cell, int row, const QRect &target)
{
    const ItemForReview &item = m_rows->row(row);
    const QPalette &colors = palette();
    const bool selected = row == m_itemIndex;
    const bool focused = selected && hasFocus();
    QColor text = colors.color(QPalette::Text);
    QColor background = colors.color(QPalette::Base);
    if (focused) {
        text = colors.color(QPalette::HighlightedText);
        background = colors.color(QPalette::Highlight);
    } else if (selected) {
        background = colors.color(QPalette::Button);
    }
    if (m_showResults)
        text = item.Correct ? (focused ? lime : green) : red;

    cell.fill(background);
    QPainter cellPainter(&cell);
    cellPainter.setFont(cellFont());
    const int width = m_itemWidth;
    const int height = m_itemHeight;
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    cellPainter.setPen(text);
    cellPainter.drawText(QRect(50, 0, width - 50, height), flags | Qt::AlignLeft, QString::number(row + 1) + u'.');
    if (item.Marked) {
        const QRect box(QPoint(20, 2), QPoint(35, height - 3));
        cellPainter.fillRect(box, yellow);
        cellPainter.setPen(colors.color(QPalette::Text));
        cellPainter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, u"M"_s);
    }
    if (item.Incomplete) {
        const QRect box(QPoint(80, 2), QPoint(90, height - 3));
        cellPainter.fillRect(box, red);
        cellPainter.setPen(colors.color(QPalette::HighlightedText));
        cellPainter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, u"I"_s);
        if (!item.Text.isEmpty()) {
            cellPainter.setPen(text);
            cellPainter.drawText(QRect(98, 0, width - 1 - 98, height), flags | Qt::AlignLeft, CellText(item));
        }
    } else {
        cellPainter.setPen(text);
        cellPainter.drawText(QRect(80, 0, width - 1 - 80, height), flags | Qt::AlignLeft, CellText(item));
    }
    // Ending the cell painter finishes all drawing into the image before the image is copied to
    // the viewport.
    cellPainter.end();
    painter.drawImage(target.topLeft(), cell);
}
