/*
 * Lays out printed pages as QPictures on demand for the preview and keeps only a window of them.
 * Count runs one pass to the end to learn the page count and to note where pieces start. Page
 * reruns a pass from the last noted start at or before the page and keeps the drawings near it.
 * This object is handed to DesignerPages as its target, and BeginPage and EndPage take page
 * numbers counted from the pass's first page.
 */
#include "PreviewPages.h"

#include "PrintPages.h"

#include <OXARender.h>

#include <QPageLayout>
#include <QPrinter>

#include <algorithm>

PreviewPages::PreviewPages(QPrinter &printer, QTextDocument *footer, PrintFunction print)
    : m_printer(printer)
    , m_footer(footer)
    , m_print(std::move(print))
{
    const QPageLayout layout = printer.pageLayout();
    const QRectF paper = layout.fullRect(QPageLayout::Inch);
    const QRectF printable = layout.paintRect(QPageLayout::Inch);
    const qreal dpi = Resolution();
    // Inches become layout pixels: at 100 dpi, 8.5 inches is 850. The paper starts at the origin,
    // and the printable area is offset by the margins.
    m_paper = QRectF(0, 0, paper.width() * dpi, paper.height() * dpi);
    m_printable = QRectF(printable.left() * dpi, printable.top() * dpi, printable.width() * dpi,
                         printable.height() * dpi);
}

PreviewPages::~PreviewPages()
{
    if (m_painter.isActive())
        m_painter.end();
}

qreal PreviewPages::Resolution()
{
    return DesignerPages::LayoutDpi;
}

void PreviewPages::Count()
{
    m_kept.clear();
    m_starts.clear();
    m_pieceCount = 0;
    m_pageCount = 0;
    // The first full pass keeps pages 0 to KeptAfter, so the first page needs no second pass.
    pass({0, 0}, 0, KeptAfter, true);
}

const QPicture &PreviewPages::Page(int index)
{
    static const QPicture none;
    if (index < 0 || index >= m_pageCount)
        return none;
    if (const QPicture *kept = KeptPage(index))
        return *kept;
    // The flow begins afresh only where a piece begins: the pass starts at the last noted piece
    // starting on or before the page.
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), index,
                                        [](int page, const PieceStart &start) { return page < start.page; });
    const PieceStart start = after == m_starts.begin() ? PieceStart{0, 0} : *std::prev(after);
    // The window cannot reach before the pass's start, as earlier pages are not laid out; kept
    // pages outside it are dropped.
    const int keepFrom = std::max(index - KeptBefore, start.page);
    const int keepTo = std::min(index + KeptAfter, m_pageCount - 1);
    std::erase_if(m_kept, [&](const auto &page) { return page.first < keepFrom || page.first > keepTo; });
    pass(start, keepFrom, keepTo, false);
    if (const QPicture *kept = KeptPage(index))
        return *kept;
    return none;
}

const QPicture *PreviewPages::KeptPage(int index) const
{
    const auto found = m_kept.find(index);
    return found == m_kept.end() ? nullptr : &found->second;
}

void PreviewPages::pass(const PieceStart &start, int keepFrom, int keepTo, bool untilEnd)
{
    m_passStart = start.page;
    m_keepFrom = keepFrom;
    m_keepTo = keepTo;
    m_untilEnd = untilEnd;
    DesignerPages pages(m_printer, m_footer, this);
    PrintedPieces pieces;
    pieces.FirstPiece = start.piece;
    if (untilEnd) {
        pieces.PieceStarted = [this, &pages](int started) {
            // A piece starts on the pass's first page plus the pages printed so far. A start is
            // noted only NotedStartStep pages past the last one, which keeps m_starts sparse and
            // sorted by page.
            const int page = m_passStart + pages.Printer().PageCount();
            m_pieceCount = std::max(m_pieceCount, started + 1);
            if (m_starts.empty() || page >= m_starts.back().page + NotedStartStep)
                m_starts.push_back({started, page});
        };
    }
    const bool whole = m_print(pages.Printer(), pieces);
    if (m_painter.isActive())
        m_painter.end();
    // The page count is set only when the print function reports the whole output.
    if (untilEnd && whole)
        m_pageCount = m_passStart + pages.Printer().PageCount();
}

QPainter *PreviewPages::BeginPage(int page)
{
    const int index = m_passStart + page;
    // Pages outside the window, and pages already kept, get no painter, so they are not recorded
    // again.
    if (index < m_keepFrom || index > m_keepTo || m_kept.count(index))
        return nullptr;
    m_drawing = QPicture();
    m_painter.begin(&m_drawing);
    return &m_painter;
}

bool PreviewPages::EndPage(int page)
{
    const int index = m_passStart + page;
    ++m_pagesLaidOut;
    if (m_painter.isActive()) {
        m_painter.end();
        m_kept.emplace(index, std::move(m_drawing));
        m_drawing = QPicture();
    }
    // A full pass always goes on; any other pass stops after the last page of the window.
    return m_untilEnd || index < m_keepTo;
}
