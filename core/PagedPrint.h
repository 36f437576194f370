#pragma once

#include <QPainter>
#include <QSizeF>

class QPagedPaintDevice;
class QTextDocument;

// Prints documents one after another on the pages of one device as if they were one long
// document printed with numbered pages: each starts on a new page and the page numbers count
// on. A document is laid out at the screen's resolution and drawn scaled to the device, so a
// long one keeps its positions within what the text layout can count; it is laid out in place
// (no copy is made) and may be dropped once printed.
class PagedPrinter
{
public:
    explicit PagedPrinter(QPagedPaintDevice &device);
    PagedPrinter(const PagedPrinter &) = delete;
    PagedPrinter &operator=(const PagedPrinter &) = delete;
    ~PagedPrinter();

    // False when the device could not be opened for painting.
    bool IsActive() const { return m_painter.isActive(); }
    // Sets an empty document up for this device's pages, so that it is laid out once, as it
    // is built, rather than again when printed.
    void Prepare(QTextDocument &document) const;
    // Prints the document's pages after those printed so far; false when the device failed.
    bool Print(QTextDocument &document);
    int PageCount() const { return m_pages; }

private:
    void setUp(QTextDocument &document, bool onDevice) const;
    QSizeF pageSizeFor(bool onDevice) const;

    QPagedPaintDevice *m_device;
    QPainter m_painter;
    int m_pages = 0;
};
