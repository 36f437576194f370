#pragma once

#include <QPainter>
#include <QSizeF>
#include <QTextCursor>
#include <QTextDocument>

class QPagedPaintDevice;

// What every page carries at its foot in place of the page number (the Designer's footer).
class IPageFooter
{
public:
    virtual ~IPageFooter() = default;
    // Its height on pages of the width, both in the pixels the text is laid out in.
    virtual qreal Height(qreal pageWidth) = 0;
    // Paints it with its top left corner at the painter's origin, in those pixels.
    virtual void Paint(QPainter &painter) = 0;
};

// Where a PagedPrinter sends its pages instead of painting them on its device, which then only
// gives their size and resolution: each page is painted on a painter the sink hands out, or
// only laid out and counted.
class IPageSink
{
public:
    virtual ~IPageSink() = default;
    // The painter for the page (counted from 0 over all that the printer prints), begun on a
    // surface of the page's pixels (those of PageOptions::LayoutDpi where it is set, else the
    // device's); null: the page is laid out and counted but not painted.
    virtual QPainter *BeginPage(int page) = 0;
    // The page is done; false when no later page is wanted, which ends the printing as a
    // failed device does.
    virtual bool EndPage(int page) = 0;
};

// How the pages of a PagedPrinter are made.
struct PageOptions
{
    // The resolution the text is laid out at and drawn scaled from. 0: laid out on the device
    // itself, as it will print, or at the screen's resolution where a whole document is too
    // tall for the layout's coordinates at the device's.
    qreal LayoutDpi = 0;
    // Two centimetres of margin inside the device's own; false keeps the document's margin.
    bool WideMargins = true;
    // Pictures wider than the page are shrunk to its width, keeping their proportions.
    bool FitPictures = false;
    // Painted at the foot of every page in place of the page number.
    IPageFooter *Footer = nullptr;
    // Without a footer, the page number under the text's bottom right corner.
    bool PageNumbers = true;
    // Times each page is painted in a row, for copies the device cannot make itself.
    int PageCopies = 1;
    // Takes the pages in place of the device (one copy of each); the device is not painted on.
    IPageSink *Sink = nullptr;
};

// Prints documents one after another on the pages of one device as if they were one long
// document printed with numbered pages: each starts on a new page and the page numbers count
// on. A document is laid out in place (no copy is made) and may be dropped once printed; a
// long one can be printed while it is built, through a PageFlow.
class PagedPrinter
{
public:
    explicit PagedPrinter(QPagedPaintDevice &device, const PageOptions &options = {});
    PagedPrinter(const PagedPrinter &) = delete;
    PagedPrinter &operator=(const PagedPrinter &) = delete;
    ~PagedPrinter();

    // False when the device could not be opened for painting.
    bool IsActive() const { return m_options.Sink || m_painter.isActive(); }
    // Sets an empty document up for this device's pages, so that it is laid out once, as it
    // is built, rather than again when printed.
    void Prepare(QTextDocument &document);
    // Prints the document's pages after those printed so far; false when the device failed.
    bool Print(QTextDocument &document);
    // The pages printed so far (a page painted as several copies counts once).
    int PageCount() const { return m_pages; }

private:
    friend class PageFlow;

    // How a document is laid out and drawn: on the device or at another resolution, scaled.
    struct Geometry
    {
        bool onDevice = true;
        qreal scaleX = 1;
        qreal scaleY = 1;
        QSizeF page;  // a whole page, in layout pixels
        QSizeF body;  // the part the text fills
    };

    Geometry geometry(bool onDevice) const;
    void setUp(QTextDocument &document, const Geometry &geometry) const;
    void fitPictures(QTextDocument &document, const Geometry &geometry) const;
    // Prints pages [first, first + count) of a document laid out for the geometry.
    bool printPages(QTextDocument &document, const Geometry &geometry, int first, int count);
    bool paintPage(QTextDocument &document, const Geometry &geometry, int index);
    // Paints a page of the document, and its footer or number, with the painter at the page's
    // top left corner in the device's pixels.
    void paintOn(QPainter &painter, QTextDocument &document, const Geometry &geometry, int index) const;

    QPagedPaintDevice *m_device;
    PageOptions m_options;
    QPainter m_painter;
    int m_pages = 0;
    bool m_failed = false;
};

// A piece printed while it is built: the document is laid out a bounded run of paragraphs at
// a time, the pages that are full are printed and their text dropped, and the page being
// filled is carried on with what follows. Memory follows the run, not the piece; the pages
// are those the whole piece prints as one document. The piece starts on a new page.
class PageFlow
{
public:
    // Paragraphs held at most before full pages are printed, unless no page can be ended.
    static constexpr int DefaultRun = 3000;
    // Bytes of decoded pictures held at most before full pages are printed, likewise.
    static constexpr qint64 DefaultPictureBytes = qint64(16) * 1024 * 1024;

    explicit PageFlow(PagedPrinter &printer, int run = DefaultRun, qint64 pictureBytes = DefaultPictureBytes);
    PageFlow(const PageFlow &) = delete;
    PageFlow &operator=(const PageFlow &) = delete;
    ~PageFlow();

    // The document to build; build it at its end only.
    QTextDocument &Document() { return m_document; }
    // Call between two paragraphs of the build: once the run is full, prints the full pages.
    void Advance();
    // Prints the rest; false when the device failed, here or before.
    bool Finish();
    // The pages printed and dropped so far.
    int PrintedPages() const { return m_printedPages; }
    // The device failed or the sink wants no more pages: nothing more of the piece is printed.
    bool HasFailed() const { return m_failed; }
    // The bytes of the decoded pictures the document holds, as last counted.
    qint64 HeldPictureBytes() const { return m_completePictureBytes + m_lastBlockPictureBytes; }

private:
    // Counts the pictures of the paragraphs appended since the last count.
    void countPictures();
    void openBatch();
    void closeBatch();
    void prepareForLayout();
    void printFullPages();
    // Once the flow has failed, nothing more is printed: what the piece still builds is dropped
    // as it comes.
    void discardBuilt();
    // Lets go of the bitmaps of the pictures that lie wholly above printedBottom (printed).
    void releasePictures(qreal printedBottom);

    PagedPrinter &m_printer;
    PagedPrinter::Geometry m_geometry;
    QTextDocument m_document;
    QTextCursor m_batch;
    int m_run;
    int m_nextCheck;
    qint64 m_pictureRun;
    qint64 m_nextPictureCheck;
    // Pictures of the blocks before the one at m_countedTo, and of that block (still growing).
    qint64 m_completePictureBytes = 0;
    qint64 m_lastBlockPictureBytes = 0;
    int m_countedTo = 0;
    int m_printedPages = 0;
    // Pages of the document as it stands that are printed already (no page could be carried).
    int m_printedInDocument = 0;
    bool m_batchOpen = false;
    bool m_firstBlockChecked = false;
    bool m_failed = false;
};
