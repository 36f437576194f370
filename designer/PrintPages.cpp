/*
 * Sets up the Designer's paged printer on a printer or another paged device, and prints a whole
 * document through it. The constructors turn a failed start into an exception. start builds the
 * page options and decides which copies the page flow repeats and which the caller repeats as
 * runs. PrintPages prints the document once per run.
 */
#include "PrintPages.h"

#include <OXAExceptions.h>

#include <QAbstractTextDocumentLayout>
#include <QPrinter>
#include <QTextDocument>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

qreal DocumentFooter::Height(qreal pageWidth)
{
    // The footer is laid out again only when the width changes; the starting m_width of -1 matches
    // no real width, so the first call lays it out.
    if (pageWidth != m_width) {
        m_footer->setPageSize(QSizeF(pageWidth, -1));
        m_footer->setTextWidth(pageWidth);
        m_height = m_footer->size().height();
        m_width = pageWidth;
    }
    return m_height;
}

void DocumentFooter::Paint(QPainter &painter)
{
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    m_footer->documentLayout()->draw(&painter, context);
}

DesignerPages::DesignerPages(QPrinter &printer, QTextDocument *footer, IPageSink *sink)
{
    // With a sink, or with a printer that makes copies itself, one copy is painted; otherwise the
    // printer's copy count is painted here, never fewer than one.
    const int copies = sink || printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    if (!start(printer, footer, copies, printer.collateCopies(), sink)) {
        if (!printer.outputFileName().isEmpty())
            throw EOXAException(u"Cannot create file %1"_s.arg(printer.outputFileName()));
        throw EOXAException(u"The printer could not be started."_s);
    }
}

DesignerPages::DesignerPages(QPagedPaintDevice &device, QTextDocument *footer, int copies, bool collate)
{
    if (!start(device, footer, std::max(1, copies), collate, nullptr))
        throw EOXAException(u"The file could not be started."_s);
}

bool DesignerPages::start(QPagedPaintDevice &device, QTextDocument *footer, int copies, bool collate, IPageSink *sink)
{
    if (footer)
        m_footer.emplace(*footer);
    PageOptions options;
    options.LayoutDpi = LayoutDpi;
    options.WideMargins = false;
    options.FitPictures = true;
    options.Footer = m_footer ? &*m_footer : nullptr;
    options.PageNumbers = false;
    // Collated, each page is painted once and the document is printed once per run, one run per
    // copy; uncollated, there is one run and each page is painted copies times in a row. Three
    // collated copies give PageCopies 1 and Runs 3.
    options.PageCopies = collate ? 1 : copies;
    options.Sink = sink;
    m_runs = collate ? copies : 1;
    m_printer.emplace(device, options);
    return m_printer->IsActive();
}

int PrintPages(QTextDocument &document, QTextDocument *footer, QPrinter &printer)
{
    DesignerPages pages(printer, footer);
    for (int run = 0; run < pages.Runs(); ++run)
        pages.Printer().Print(document);
    // The page count spans every run, so it is divided by Runs: 12 pages counted over 3 runs gives
    // 4.
    return pages.Printer().PageCount() / pages.Runs();
}
