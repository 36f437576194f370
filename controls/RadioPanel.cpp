/*
 * Lays out, paints and drives a group of radio buttons that exist only as captions with a measured
 * width and a place in rows. placeFrom flows the buttons left to right, wrapping when a row is
 * full, and fitHeight then sizes the panel, turning the vertical scroll bar on once the rows pass
 * MaxShownRows. Painting, hit testing and keyboard moves all read the same places, shifted by the
 * scroll bar's value; firstButtonBelow finds the first row in view by binary search, which holds
 * because placeFrom keeps the places in row order. The checked, hovered and pressed indexes are
 * plain ints, -1 for none, shifted when a button is deleted.
 */
#include "RadioPanel.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

TCustomRadioPanel::TCustomRadioPanel(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel shows its parent's background, as a plain panel does.
    viewport()->setAutoFillBackground(false);
    // Tracking lets mouseMoveEvent see moves with no mouse button held, for the hover look.
    viewport()->setMouseTracking(true);
    // Fixed vertically because fitHeight sets the height itself from the rows.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int TCustomRadioPanel::buttonWidth(const QString &caption) const
{
    // Ampersands mark mnemonics and are not drawn, so they are left out of the measure; 26 pixels
    // are added to the text's advance for each button.
    return QFontMetrics(font()).horizontalAdvance(QString(caption).remove(u'&')) + 26;
}

int TCustomRadioPanel::clientWidth() const
{
    // Only an always-on bar counts; fitHeight switches between always on and always off, so no
    // other policy is seen here.
    const int barWidth = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ? verticalScrollBar()->sizeHint().width() : 0;
    return contentsRect().width() - barWidth;
}

int TCustomRadioPanel::AddButton(const QString &caption)
{
    m_buttons.push_back({caption, buttonWidth(caption)});
    const int index = Count() - 1;
    // Only the new button is placed: a tab of many items loads in one pass.
    placeFrom(index);
    fitHeight();
    updateButton(index);
    return index;
}

void TCustomRadioPanel::DeleteButton(int index)
{
    if (index < 0 || index >= Count())
        return;
    m_buttons.erase(m_buttons.begin() + index);
    // Indexes after the deleted one shift down by one and one equal to it is cleared: with 5
    // checked, deleting 2 leaves 4 checked and deleting 5 leaves none.
    for (int *at : {&m_checked, &m_hovered, &m_pressed}) {
        if (*at == index)
            *at = -1;
        else if (*at > index)
            --*at;
    }
    // A full relayout, since the later buttons may now fit on earlier rows.
    ArrangeButtons();
    viewport()->update();
}

void TCustomRadioPanel::ClearButtons()
{
    m_buttons.clear();
    m_checked = m_hovered = m_pressed = -1;
    viewport()->update();
}

void TCustomRadioPanel::UpdateButtonWidth(int index)
{
    if (index < 0 || index >= Count())
        return;
    Button &button = m_buttons[std::size_t(index)];
    // Only the width changes; the places of this and later buttons stay as they were until
    // ArrangeButtons runs.
    button.width = buttonWidth(button.caption);
    updateButton(index);
}

void TCustomRadioPanel::SetCaption(int index, const QString &caption)
{
    // Unlike the other index setters, an index out of range here throws std::out_of_range from
    // at().
    m_buttons.at(std::size_t(index)).caption = caption;
    updateButton(index);
}

QRect TCustomRadioPanel::viewRect(int index) const
{
    const Button &button = m_buttons.at(std::size_t(index));
    // Places are kept in row coordinates, so the scroll offset is taken off here; every button is
    // one row high.
    return QRect(button.place - QPoint(0, scrollOffset()), QSize(button.width, m_rowHeight));
}

QRect TCustomRadioPanel::ButtonRect(int index) const
{
    // viewRect is in viewport pixels; the viewport's offset inside the panel turns it into the
    // panel's own.
    return viewRect(index).translated(viewport()->geometry().topLeft());
}

void TCustomRadioPanel::SetChecked(int index)
{
    // -1 is allowed and clears the check; both updateButton and ensureVisible ignore it.
    if (index < -1 || index >= Count() || index == m_checked)
        return;
    const int old = std::exchange(m_checked, index);
    updateButton(old);
    updateButton(index);
    ensureVisible(index);
}

void TCustomRadioPanel::Click(int index)
{
    if (index < 0 || index >= Count())
        return;
    SetChecked(index);
    // Emitted even when the button was already checked, since SetChecked's early return does not
    // reach here.
    Q_EMIT OnChange(this, index);
}

void TCustomRadioPanel::SetTopMargin(int value)
{
    m_topMargin = value;
    ArrangeButtons();
}

void TCustomRadioPanel::SetBottomMargin(int value)
{
    m_bottomMargin = value;
    ArrangeButtons();
}

void TCustomRadioPanel::ArrangeButtons()
{
    placeFrom(0);
    fitHeight();
    viewport()->update();
}

void TCustomRadioPanel::placeFrom(int first)
{
    const int width = clientWidth();
    int x = 0;
    int y = m_topMargin;
    bool isRowEmpty = true;
    // Continuing after the previous button: its row is not empty, so the first button placed may
    // wrap.
    if (first > 0) {
        const Button &before = m_buttons[std::size_t(first - 1)];
        x = before.place.x() + before.width;
        y = before.place.y();
        isRowEmpty = false;
    }
    for (auto button = m_buttons.begin() + first; button != m_buttons.end(); ++button) {
        // A button wraps only if its row already holds one, so a button wider than the panel still
        // gets a row of its own. With a width of 200 and widths 80, 80, 80, the third starts a new
        // row at (0, top margin + 22).
        if (!isRowEmpty && x + button->width > width) {
            y += m_rowHeight;
            x = 0;
        }
        button->place = QPoint(x, y);
        x += button->width;
        isRowEmpty = false;
    }
}

int TCustomRadioPanel::contentHeight() const
{
    return m_buttons.back().place.y() + m_rowHeight + m_bottomMargin;
}

void TCustomRadioPanel::fitHeight()
{
    if (m_buttons.empty())
        return;
    // Setting the height below resizes the panel, which would arrange again.
    const QScopedValueRollback<bool> guard(m_isArranging, true);
    // With the default row height of 22 and no margins this is 660 pixels.
    const int shownHeight = m_topMargin + MaxShownRows * m_rowHeight + m_bottomMargin;
    const bool scrolls = contentHeight() > shownHeight;
    if (scrolls != (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)) {
        // The scroll bar takes width from the rows: they are placed again beside it. Rows that
        // scroll only grow in number when narrowed, so they still scroll.
        setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        placeFrom(0);
    }
    const int newHeight = std::min(contentHeight(), shownHeight) + frameWidth() * 2;
    setMinimumHeight(newHeight);
    setMaximumHeight(newHeight);
    resize(width(), newHeight);
    QScrollBar *bar = verticalScrollBar();
    bar->setSingleStep(m_rowHeight);
    // One row of the old page stays in view after a page step.
    bar->setPageStep(std::max(m_rowHeight, viewport()->height() - m_rowHeight));
    // Example: 100 rows with no margins are 2200 pixels high; a viewport of 660 gives a range of 0
    // to 1540.
    bar->setRange(0, scrolls ? std::max(0, contentHeight() - viewport()->height()) : 0);
}

int TCustomRadioPanel::scrollOffset() const
{
    return verticalScrollBar()->value();
}

int TCustomRadioPanel::firstButtonBelow(int y) const
{
    // partition_point relies on placeFrom's order: row tops never decrease with the index, so the
    // predicate holds for a prefix of the buttons.
    const auto found = std::partition_point(m_buttons.begin(), m_buttons.end(), [this, y](const Button &button) {
        return button.place.y() + m_rowHeight <= y;
    });
    return int(found - m_buttons.begin());
}

int TCustomRadioPanel::buttonAt(const QPoint &point) const
{
    const int y = point.y() + scrollOffset();
    for (int i = firstButtonBelow(y); i < Count(); ++i) {
        const Button &button = m_buttons[std::size_t(i)];
        // Past the row under the point, no later button can hold it.
        if (button.place.y() > y)
            break;
        if (point.x() >= button.place.x() && point.x() < button.place.x() + button.width)
            return i;
    }
    return -1;
}

void TCustomRadioPanel::initOption(QStyleOptionButton &option, int index) const
{
    const Button &button = m_buttons[std::size_t(index)];
    option.initFrom(this);
    option.rect = viewRect(index);
    option.text = button.caption;
    // initFrom gives the whole panel's focus and hover state; they are cleared and set per button
    // below.
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    option.state |= index == m_checked ? QStyle::State_On : QStyle::State_Off;
    if (index == m_hovered)
        option.state |= QStyle::State_MouseOver;
    // A pressed button looks sunken only while the mouse is still over it, so dragging off it
    // shows it raised again.
    if (index == m_pressed && index == m_hovered)
        option.state |= QStyle::State_Sunken;
    if (hasFocus() && index == keyboardButton())
        option.state |= QStyle::State_HasFocus;
}

void TCustomRadioPanel::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect area = event->rect();
    const int bottom = area.bottom() + scrollOffset();
    // Only the rows that meet the update area are walked, so painting cost follows the rows in
    // view, not the count.
    for (int i = firstButtonBelow(area.top() + scrollOffset()); i < Count(); ++i) {
        if (m_buttons[std::size_t(i)].place.y() > bottom)
            break;
        QStyleOptionButton option;
        initOption(option, i);
        if (option.rect.intersects(area))
            style()->drawControl(QStyle::CE_RadioButton, &option, &painter, this);
    }
}

void TCustomRadioPanel::updateButton(int index)
{
    if (index < 0 || index >= Count())
        return;
    viewport()->update(viewRect(index));
}

void TCustomRadioPanel::ensureVisible(int index)
{
    if (index < 0)
        return;
    const int top = m_buttons[std::size_t(index)].place.y();
    QScrollBar *bar = verticalScrollBar();
    // Scrolls the least: a row above the view is put at its top, one below at its bottom.
    if (top < bar->value())
        bar->setValue(top);
    else if (top + m_rowHeight > bar->value() + viewport()->height())
        bar->setValue(top + m_rowHeight - viewport()->height());
}

int TCustomRadioPanel::keyboardButton() const
{
    // With none checked the keyboard acts on the first button; on an empty panel on none.
    return m_checked >= 0 ? m_checked : (m_buttons.empty() ? -1 : 0);
}

void TCustomRadioPanel::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A width change may rewrap the rows; resizes that fitHeight makes itself are skipped.
    if (!m_isArranging)
        ArrangeButtons();
}

void TCustomRadioPanel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    m_pressed = buttonAt(event->position().toPoint());
    updateButton(m_pressed);
}

void TCustomRadioPanel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    const int pressed = std::exchange(m_pressed, -1);
    updateButton(pressed);
    // A click counts only when released over the button it was pressed on.
    if (pressed >= 0 && pressed == buttonAt(event->position().toPoint()))
        Click(pressed);
}

void TCustomRadioPanel::mouseMoveEvent(QMouseEvent *event)
{
    const int hovered = buttonAt(event->position().toPoint());
    if (hovered == m_hovered)
        return;
    updateButton(std::exchange(m_hovered, hovered));
    updateButton(hovered);
}

void TCustomRadioPanel::leaveEvent(QEvent *event)
{
    updateButton(std::exchange(m_hovered, -1));
    QAbstractScrollArea::leaveEvent(event);
}

void TCustomRadioPanel::keyPressEvent(QKeyEvent *event)
{
    const int current = keyboardButton();
    int next = -1;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        next = current - 1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        next = current + 1;
        break;
    case Qt::Key_Space:
        // With nothing checked, current is the first button, so Space checks it and Right or Down
        // checks the second.
        next = current;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // The arrows move among the buttons and check the one they reach, as in a group of radio
    // buttons; past either end they stay.
    if (next >= 0 && next < Count())
        Click(next);
    // Arrows and Space are taken even at either end, so they do not reach the parent.
    event->accept();
}

void TCustomRadioPanel::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The focus frame is drawn on the keyboard button, so it is repainted when focus comes and
    // goes.
    updateButton(keyboardButton());
}

void TCustomRadioPanel::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    updateButton(keyboardButton());
}

void TCustomRadioPanel::scrollContentsBy(int, int)
{
    // Places are shifted by the scroll value at paint time, so the whole viewport is repainted
    // instead of its pixels being scrolled.
    viewport()->update();
}
