/*
 * Paints a row of tabs whose captions come from a callback and whose widths, scroll position and
 * current tab are kept in m_state, which gets each tab's width from measure. Every change to the
 * tabs, the current tab or the widget's size ends in layoutTabs, which gives m_state the width
 * left for tabs and shows the two scroll buttons at the right end when the tabs do not all fit.
 * Mouse, wheel and keyboard handlers change the current tab through m_state and hand the result to
 * applyCurrent, which lays out again and emits currentChanged only when the current tab changed.
 */
#include "TabStrip.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

TabStrip::TabStrip(QWidget *parent)
    : QWidget(parent)
    , m_back(new QToolButton(this))
    , m_forward(new QToolButton(this))
{
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_state.setMeasure([this](int index) { return measure(index); });
    const std::pair<QToolButton *, Qt::ArrowType> buttons[] = {{m_back, Qt::LeftArrow}, {m_forward, Qt::RightArrow}};
    for (const auto &[button, arrow] : buttons) {
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        // NoFocus keeps the focus on the strip, so its arrow keys still work after a scroll button
        // is clicked.
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
    }
    connect(m_back, &QToolButton::clicked, this, [this] {
        // Each click, auto-repeated ones included, scrolls the strip by one step and lays it out
        // again.
        m_state.scrollBy(-1);
        layoutTabs();
    });
    connect(m_forward, &QToolButton::clicked, this, [this] {
        m_state.scrollBy(1);
        layoutTabs();
    });
}

void TabStrip::setCaptions(Captions captions)
{
    m_captions = std::move(captions);
    captionsChanged();
}

QString TabStrip::tabText(int index) const
{
    // Empty text when no callback is set or the index lies outside the tabs, as with the index -1
    // that tabHeight uses.
    return m_captions && index >= 0 && index < count() ? m_captions(index) : QString();
}

void TabStrip::setCount(int count)
{
    const int previous = currentIndex();
    m_state.setCount(count);
    layoutTabs();
    // The signal fires only when the new count moved the current tab.
    applyCurrent(previous != currentIndex());
}

void TabStrip::insertTabs(int index, int count)
{
    const int previous = currentIndex();
    m_state.insert(index, count);
    layoutTabs();
    // A strip that had no tabs gets its first current tab.
    applyCurrent(previous < 0 && currentIndex() >= 0);
}

void TabStrip::removeTab(int index)
{
    const int previous = currentIndex();
    m_state.remove(index);
    layoutTabs();
    // The current tab's successor takes its place under the same index.
    applyCurrent(index == previous || currentIndex() != previous);
}

void TabStrip::moveTab(int from, int to)
{
    // Emits nothing, whatever becomes of the current tab's index.
    m_state.move(from, to);
    layoutTabs();
}

void TabStrip::captionsChanged()
{
    layoutTabs();
}

void TabStrip::setCurrentIndex(int index)
{
    applyCurrent(m_state.setCurrent(index));
}

void TabStrip::applyCurrent(bool changed)
{
    // Laid out before the signal, so a handler already reads the new layout and current tab.
    layoutTabs();
    if (changed)
        Q_EMIT currentChanged(currentIndex());
}

int TabStrip::measure(int index) const
{
    QStyleOptionTab option;
    initTabOption(option, index);
    const int hspace = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this);
    const int vspace = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
    const QFontMetrics metrics = fontMetrics();
    // The contents are the text's advance and the font height plus the style's tab spacing; the
    // style then grows them to a whole tab's size.
    const QSize contents(metrics.horizontalAdvance(option.text) + hspace, metrics.height() + vspace);
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, contents, this).width();
}

int TabStrip::tabHeight() const
{
    QStyleOptionTab option;
    initTabOption(option, -1);
    const int vspace = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
    const QSize contents(1, fontMetrics().height() + vspace);
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, contents, this).height();
}

void TabStrip::initTabOption(QStyleOptionTab &option, int index) const
{
    option.initFrom(this);
    option.shape = QTabBar::RoundedNorth;
    option.documentMode = false;
    option.text = tabText(index);
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    // position and selectedPosition let the style draw the ends of the row and the edges next to
    // the current tab.
    const int last = count() - 1;
    if (count() == 1)
        option.position = QStyleOptionTab::OnlyOneTab;
    else if (index == 0)
        option.position = QStyleOptionTab::Beginning;
    else if (index == last)
        option.position = QStyleOptionTab::End;
    else
        option.position = QStyleOptionTab::Middle;
    const int current = currentIndex();
    if (index == current) {
        option.state |= QStyle::State_Selected;
        if (hasFocus())
            option.state |= QStyle::State_HasFocus;
    }
    if (current >= 0 && index == current - 1)
        option.selectedPosition = QStyleOptionTab::NextIsSelected;
    else if (current >= 0 && index == current + 1)
        option.selectedPosition = QStyleOptionTab::PreviousIsSelected;
    else
        option.selectedPosition = QStyleOptionTab::NotAdjacent;
}

void TabStrip::layoutTabs()
{
    const int buttonWidth = style()->pixelMetric(QStyle::PM_TabBarScrollButtonWidth, nullptr, this);
    m_state.setViewWidth(width());
    // First measured against the full width; only if tabs must scroll is the room for the two
    // buttons taken off. With buttons 20 wide on a strip 300 wide, the tabs then get 260.
    const bool needsButtons = m_state.canScrollBack() || m_state.canScrollForward();
    if (needsButtons)
        m_state.setViewWidth(std::max(0, width() - 2 * buttonWidth));
    m_back->setVisible(needsButtons);
    m_forward->setVisible(needsButtons);
    if (needsButtons) {
        const int right = width();
        m_back->setGeometry(right - 2 * buttonWidth, 0, buttonWidth, height());
        m_forward->setGeometry(right - buttonWidth, 0, buttonWidth, height());
        // Enabled from the narrowed width, which may leave more to scroll than the full width did.
        m_back->setEnabled(m_state.canScrollBack());
        m_forward->setEnabled(m_state.canScrollForward());
    }
    update();
}

QRect TabStrip::tabRect(int index) const
{
    for (const TabStripState::Extent &tab : m_state.visibleTabs()) {
        if (tab.index == index)
            return {tab.left, 0, tab.width, height()};
    }
    // An empty rect for a tab scrolled out of view.
    return {};
}

QSize TabStrip::sizeHint() const
{
    return {200, tabHeight()};
}

QSize TabStrip::minimumSizeHint() const
{
    return {0, tabHeight()};
}

void TabStrip::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    // Clipped to the room for tabs so they do not paint under the scroll buttons.
    painter.setClipRect(0, 0, m_state.viewWidth(), height());
    const std::vector<TabStripState::Extent> tabs = m_state.visibleTabs();
    QStyleOptionTab selected;
    bool hasSelected = false;
    for (const TabStripState::Extent &tab : tabs) {
        QStyleOptionTab option;
        initTabOption(option, tab.index);
        option.rect = QRect(tab.left, 0, tab.width, height());
        if (tab.index == currentIndex()) {
            selected = option;
            hasSelected = true;
            continue;
        }
        painter.drawControl(QStyle::CE_TabBarTab, option);
    }
    // The current tab last: it overlaps its neighbours.
    if (hasSelected)
        painter.drawControl(QStyle::CE_TabBarTab, selected);
}

void TabStrip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutTabs();
}

void TabStrip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // A press beside the tabs gives -1 and changes nothing.
    const int tab = m_state.tabAt(event->position().toPoint().x());
    if (tab >= 0)
        setCurrentIndex(tab);
}

void TabStrip::wheelEvent(QWheelEvent *event)
{
    // The vertical turn counts, else the horizontal one; a positive delta selects the previous
    // tab, a negative one the next.
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    if (delta == 0)
        return QWidget::wheelEvent(event);
    applyCurrent(m_state.step(delta > 0 ? -1 : 1));
}

void TabStrip::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        applyCurrent(m_state.step(-1));
        break;
    case Qt::Key_Right:
        applyCurrent(m_state.step(1));
        break;
    case Qt::Key_Home:
        // Home on an empty strip asks for -1, as End does there through count() - 1.
        applyCurrent(m_state.setCurrent(count() > 0 ? 0 : -1));
        break;
    case Qt::Key_End:
        applyCurrent(m_state.setCurrent(count() - 1));
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TabStrip::changeEvent(QEvent *event)
{
    // Both change what measure and tabHeight return, so the tabs are laid out again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        layoutTabs();
    QWidget::changeEvent(event);
}
