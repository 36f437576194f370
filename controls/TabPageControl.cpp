/*
 * Stacks the tab strip over a page area and shows one page of that area at a time. ShowPage swaps
 * the page in the area's layout, hiding the old one, and paintEvent draws the style's tab-widget
 * frame around the area; the tab count, captions and current tab are the strip's, and its
 * currentChanged is passed on.
 */
#include "TabPageControl.h"

#include "TabStrip.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QVBoxLayout>

TabPageControl::TabPageControl(QWidget *parent)
    : QWidget(parent)
    , m_strip(new TabStrip(this))
    , m_area(new QWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_strip);
    layout->addWidget(m_area, 1);
    m_areaLayout = new QVBoxLayout(m_area);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    // Inset by the style's frame width so the page sits inside the frame that paintEvent draws.
    m_areaLayout->setContentsMargins(frame, frame, frame, frame);
    connect(m_strip, &TabStrip::currentChanged, this, &TabPageControl::currentChanged);
}

void TabPageControl::ShowPage(QWidget *page)
{
    if (page == m_page)
        return;
    // m_page is a QPointer, so a page deleted elsewhere reads as null and is not touched.
    if (m_page != nullptr) {
        m_areaLayout->removeWidget(m_page);
        m_page->hide();
    }
    m_page = page;
    if (page == nullptr)
        return;
    Q_ASSERT(page->parentWidget() == m_area);
    m_areaLayout->addWidget(page);
    // The page takes the area at once, not at the next pass of the event loop.
    m_areaLayout->activate();
    page->show();
}

int TabPageControl::count() const
{
    return m_strip->count();
}

QString TabPageControl::tabText(int index) const
{
    return m_strip->tabText(index);
}

int TabPageControl::currentIndex() const
{
    return m_strip->currentIndex();
}

void TabPageControl::setCurrentIndex(int index)
{
    m_strip->setCurrentIndex(index);
}

void TabPageControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionTabWidgetFrame option;
    option.initFrom(this);
    option.rect = m_area->geometry();
    option.shape = QTabBar::RoundedNorth;
    option.tabBarSize = m_strip->size();
    option.tabBarRect = m_strip->geometry();
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
}
