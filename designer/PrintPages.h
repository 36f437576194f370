#pragma once

#include <PagedPrint.h>

#include <optional>

class QPagedPaintDevice;
class QPrinter;
class QTextDocument;

// A small document drawn at the foot of every page, laid out to the page's width.
class DocumentFooter : public IPageFooter
{
public:
    explicit DocumentFooter(QTextDocument &footer)
        : m_footer(&footer)
    {
    }

    qreal Height(qreal pageWidth) override;
    void Paint(QPainter &painter) override;

private:
    QTextDocument *m_footer;
    qreal m_width = -1;
    qreal m_height = 0;
};

// The Designer's pages on a printer: text laid out over the printable area less the footer's
// height as on a 96 dpi screen and drawn scaled, pictures wider than the page scaled to its
// width, page breaks of the document starting new pages, and the footer at the foot of every
// page. Copies the printer cannot make itself are painted here: uncollated, each page as often
// in a row; collated, the caller prints the whole Runs() times.
class DesignerPages
{
public:
    // Documents are laid out in pixels of a 96 dpi screen, as on screen; the painter scales
    // them to the printer's resolution.
    static constexpr qreal LayoutDpi = 96.0;

    // With a sink the pages go to it, one copy each, and the printer only gives their size.
    // throws EOXAException (the printer or file cannot be started)
    DesignerPages(QPrinter &printer, QTextDocument *footer, IPageSink *sink = nullptr);
    // Pages on a device of our own (a PDF file), which makes no copies itself.
    // throws EOXAException (the device cannot be started)
    DesignerPages(QPagedPaintDevice &device, QTextDocument *footer, int copies, bool collate);

    PagedPrinter &Printer() { return *m_printer; }
    int Runs() const { return m_runs; }

private:
    // False when the device cannot be painted on.
    bool start(QPagedPaintDevice &device, QTextDocument *footer, int copies, bool collate, IPageSink *sink);

    std::optional<DocumentFooter> m_footer;
    std::optional<PagedPrinter> m_printer;
    int m_runs = 1;
};

// The one page routine of printing a whole document and of the print preview, on the pages
// above. The document is laid out anew (its page size changes). Answers the number of pages
// of one copy.
// throws EOXAException (the printer or file cannot be started)
int PrintPages(QTextDocument &document, QTextDocument *footer, QPrinter &printer);
