#include "PrintPages.h"

#include <OXAExceptions.h>

#include <QAbstractTextDocumentLayout>
#include <QPrinter>
#include <QTextDocument>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

qreal DocumentFooter::Height(qreal pageWidth)
{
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
    if (footer)
        m_footer.emplace(*footer);
    const int copies = sink || printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    PageOptions options;
    options.LayoutDpi = LayoutDpi;
    options.WideMargins = false;
    options.FitPictures = true;
    options.Footer = m_footer ? &*m_footer : nullptr;
    options.PageNumbers = false;
    options.PageCopies = printer.collateCopies() ? 1 : copies;
    options.Sink = sink;
    m_runs = printer.collateCopies() ? copies : 1;
    m_printer.emplace(printer, options);
    if (!m_printer->IsActive()) {
        if (!printer.outputFileName().isEmpty())
            throw EOXAException(u"Cannot create file %1"_s.arg(printer.outputFileName()));
        throw EOXAException(u"The printer could not be started."_s);
    }
}

int PrintPages(QTextDocument &document, QTextDocument *footer, QPrinter &printer)
{
    DesignerPages pages(printer, footer);
    for (int run = 0; run < pages.Runs(); ++run)
        pages.Printer().Print(document);
    return pages.Printer().PageCount() / pages.Runs();
}
