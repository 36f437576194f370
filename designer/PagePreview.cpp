/*
 * Scrolling print preview that draws one page of a PreviewPages as white paper on a dark ground.
 * The zoom is either a stored factor or, in the PageWidth and FullPage modes, worked out on each
 * call from the viewport size, so a resize changes the zoom and emits OnZoomChanged. scale turns
 * the zoom into screen pixels per page-drawing pixel, and paperOnScreen uses it to place the
 * paper; both the scroll ranges and the painting build on that place. Each change of pages, mode
 * or zoom resets the scroll ranges and repaints.
 */
#include "PagePreview.h"

#include "PreviewPages.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The grey around the paper, in screen pixels.
constexpr int border = 10;
// Pixels scrolled by one step of the mouse wheel.
constexpr int wheelStep = 40;

} // namespace

PagePreview::PagePreview(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(wheelStep);
    horizontalScrollBar()->setSingleStep(wheelStep);
}

void PagePreview::SetPages(PreviewPages *pages)
{
    m_pages = pages;
    // Reset to 0 so that, without pages, paintEvent draws nothing.
    m_current = 0;
    if (m_pages && m_pages->PageCount() > 0)
        SetCurrentPage(1);
    updateScrollBars();
    viewport()->update();
}

int PagePreview::PageCount() const
{
    return m_pages ? m_pages->PageCount() : 0;
}

void PagePreview::SetCurrentPage(int page)
{
    if (PageCount() < 1)
        return;
    const int target = std::clamp(page, 1, PageCount());
    // The returned picture is not used here: Page lays the page out and keeps its drawing, which
    // paintEvent reads through KeptPage.
    m_pages->Page(target - 1);
    m_current = target;
    ScrollToTop();
    viewport()->update();
}

void PagePreview::SetZoomMode(ZoomMode mode)
{
    m_mode = mode;
    updateScrollBars();
    viewport()->update();
    Q_EMIT OnZoomChanged();
}

void PagePreview::SetZoomFactor(qreal factor)
{
    m_mode = ZoomMode::Custom;
    m_zoom = factor;
    updateScrollBars();
    viewport()->update();
    Q_EMIT OnZoomChanged();
}

qreal PagePreview::ZoomFactor() const
{
    if (m_mode == ZoomMode::Custom || !m_pages)
        return m_zoom;
    // Converts page pixels to logical screen pixels: with a logical dpi of 96 and a resolution of
    // 192, the factor is 0.5.
    const qreal realSize = logicalDpiX() / PreviewPages::Resolution();
    const QSizeF paper = m_pages->PaperRect().size() * realSize;
    const QSize room = viewport()->size() - QSize(2 * border, 2 * border);
    // A zero-sized paper, or a viewport smaller than the two borders, falls back to the stored
    // factor.
    if (paper.isEmpty() || room.isEmpty())
        return m_zoom;
    // A room 780 wide and a paper 600 wide give 1.3. FullPage takes the smaller of this and the
    // height ratio, so the whole sheet fits.
    const qreal width = room.width() / paper.width();
    if (m_mode == ZoomMode::PageWidth)
        return width;
    return std::min(width, room.height() / paper.height());
}

void PagePreview::ScrollToTop()
{
    verticalScrollBar()->setValue(0);
}

qreal PagePreview::scale() const
{
    return ZoomFactor() * logicalDpiX() / PreviewPages::Resolution();
}

QRectF PagePreview::paperOnScreen() const
{
    if (!m_pages)
        return {};
    const QSizeF paper = m_pages->PaperRect().size() * scale();
    // Narrower than the view, the paper stands in the middle.
    const qreal left = std::max<qreal>(border, (viewport()->width() - paper.width()) / 2);
    return QRectF(QPointF(left, border), paper);
}

void PagePreview::updateScrollBars()
{
    const QRectF paper = paperOnScreen();
    // The area includes the border on every side; ranges never go below 0, so a small paper does
    // not scroll.
    const QSize area(qCeil(paper.width()) + 2 * border, qCeil(paper.height()) + 2 * border);
    horizontalScrollBar()->setRange(0, std::max(0, area.width() - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, area.height() - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

void PagePreview::paintEvent(QPaintEvent *)
{
    if (!m_pages || m_current < 1)
        return;
    QPainter painter(viewport());
    // The paper's place in the viewport, after subtracting the scrolled amounts.
    const QRectF paper =
        paperOnScreen().translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    // The shadow is offset 3 pixels and is filled first, so the paper covers all of it but the
    // offset edge.
    painter.fillRect(paper.translated(3, 3), palette().shadow());
    painter.fillRect(paper, Qt::white);
    const qreal factor = scale();
    const QRectF printable = m_pages->PrintableRect();
    const QRectF margins(paper.topLeft() + printable.topLeft() * factor, printable.size() * factor);
    painter.setPen(QPen(Qt::gray, 0, Qt::DotLine));
    painter.drawRect(margins);
    // Only a page already kept is drawn. Its picture is in page pixels and starts at the printable
    // origin; it is scaled and clipped to the paper.
    if (const QPicture *page = m_pages->KeptPage(m_current - 1)) {
        painter.setClipRect(paper);
        painter.translate(margins.topLeft());
        painter.scale(factor, factor);
        painter.drawPicture(0, 0, *page);
    }
}

void PagePreview::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    if (m_mode != ZoomMode::Custom)
        Q_EMIT OnZoomChanged();
}

void PagePreview::wheelEvent(QWheelEvent *event)
{
    // One notch is 120; smaller deltas give 0 steps and go to the base class.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    verticalScrollBar()->setValue(verticalScrollBar()->value() - steps * wheelStep);
    event->accept();
}
