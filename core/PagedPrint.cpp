#include "PagedPrint.h"

#include <RVDocumentBridge.h>

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPagedPaintDevice>
#include <QScreen>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

// Two centimetres of margin inside the device's own margins, as a printed document gets.
constexpr qreal marginCentimetres = 2.0;
// The text layout counts positions in 26.6 fixed point: a document taller than this many
// device pixels cannot be laid out in one piece.
constexpr qreal largestLayoutHeight = qreal(std::numeric_limits<int>::max()) / 64;

qreal screenDpi()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->logicalDotsPerInch();
    return 96.0;
}

qreal sourceDpi()
{
    return qRound(screenDpi());
}

int marginPixels()
{
    return int(marginCentimetres / 2.54 * sourceDpi());
}

// Where page index + 1 starts in a document laid out on pages of the height: the layout counts
// in 1/64 pixel and cuts the height down to it (a page of 944.26 pixels steps 944.25), so the
// pages of a height that is no whole 1/64, such as the Designer's at 96 dpi, stand a little
// closer than the height says and ever more so further down.
qreal pageStep(qreal pageHeight)
{
    return std::floor(pageHeight * 64) / 64;
}

// Where the first line of a laid-out block stands in the document; none for a block without lines.
std::optional<QRectF> firstLineRect(const QTextBlock &block)
{
    const QTextLayout *layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return std::nullopt;
    const QTextLine line = layout->lineAt(0);
    return QRectF(layout->position() + line.position(), QSizeF(line.width(), line.height()));
}

// The bytes of the decoded pictures a block shows.
qint64 pictureBytes(const QTextDocument &document, const QTextBlock &block)
{
    qint64 bytes = 0;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        if (format.isImageFormat())
            bytes += document.resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()))
                         .value<QImage>()
                         .sizeInBytes();
    }
    return bytes;
}

} // namespace

PagedPrinter::PagedPrinter(QPagedPaintDevice &device, const PageOptions &options)
    : m_device(&device)
    , m_options(options)
{
    if (!m_options.Sink)
        m_painter.begin(&device);
    m_options.PageCopies = std::max(1, m_options.PageCopies);
}

PagedPrinter::~PagedPrinter()
{
    if (m_painter.isActive())
        m_painter.end();
}

PagedPrinter::Geometry PagedPrinter::geometry(bool onDevice) const
{
    Geometry result;
    const QSizeF deviceSize(m_device->width(), m_device->height());
    if (m_options.LayoutDpi > 0) {
        const QRectF printable = m_device->pageLayout().paintRect(QPageLayout::Inch);
        result.onDevice = false;
        result.page = QSizeF(printable.width() * m_options.LayoutDpi, printable.height() * m_options.LayoutDpi);
        // A sink takes its pages in the pixels they are laid out in.
        result.scaleX = m_options.Sink ? 1.0 : qreal(m_device->logicalDpiX()) / m_options.LayoutDpi;
        result.scaleY = m_options.Sink ? 1.0 : qreal(m_device->logicalDpiY()) / m_options.LayoutDpi;
    } else if (onDevice) {
        result.page = deviceSize;
    } else {
        const qreal dpi = sourceDpi();
        result.onDevice = false;
        result.page = QSizeF(deviceSize.width() * dpi / m_device->logicalDpiX(),
                             deviceSize.height() * dpi / m_device->logicalDpiY());
        result.scaleX = qreal(m_device->logicalDpiX()) / dpi;
        result.scaleY = qreal(m_device->logicalDpiY()) / dpi;
    }
    result.body = result.page;
    if (m_options.Footer) {
        // A footer never takes more than half of the page.
        const qreal footer = m_options.Footer->Height(result.page.width());
        result.body.setHeight(std::max(result.page.height() - footer, result.page.height() / 2));
    }
    return result;
}

void PagedPrinter::setUp(QTextDocument &document, const Geometry &geometry) const
{
    document.documentLayout()->setPaintDevice(geometry.onDevice ? m_device : nullptr);
    if (m_options.WideMargins) {
        const int margin = marginPixels();
        QTextFrameFormat frame = document.rootFrame()->frameFormat();
        frame.setLeftMargin(margin);
        frame.setRightMargin(margin);
        frame.setTopMargin(margin);
        frame.setBottomMargin(margin);
        document.rootFrame()->setFrameFormat(frame);
    }
    document.setPageSize(geometry.body);
}

void PagedPrinter::fitPictures(QTextDocument &document, const Geometry &geometry) const
{
    if (!m_options.FitPictures)
        return;
    const QTextFrameFormat frame = document.rootFrame()->frameFormat();
    const qreal width = geometry.body.width() - frame.leftMargin() - frame.rightMargin();
    struct Change
    {
        int position;
        int length;
        QTextImageFormat format;
    };
    std::vector<Change> changes;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Stored pictures, decoded when painted, carry the same name and size properties.
            if (!fragment.isValid() || !fragment.charFormat().hasProperty(QTextFormat::ImageName))
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            QSizeF size(format.width(), format.height());
            if (size.width() <= 0 || size.height() <= 0) {
                const QImage image = document.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
                if (image.isNull())
                    continue;
                size = image.size();
            }
            if (size.width() <= width)
                continue;
            format.setWidth(width);
            format.setHeight(size.height() * width / size.width());
            changes.push_back({fragment.position(), fragment.length(), format});
        }
    }
    for (const Change &change : changes) {
        QTextCursor cursor(&document);
        cursor.setPosition(change.position);
        cursor.setPosition(change.position + change.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(change.format);
    }
}

void PagedPrinter::Prepare(QTextDocument &document)
{
    setUp(document, geometry(true));
}

bool PagedPrinter::Print(QTextDocument &document)
{
    if (!IsActive() || m_failed)
        return false;
    // Laid out on the device itself the text breaks as it will print; a document too long for
    // the layout's coordinates at the device's resolution is laid out at the screen's and drawn
    // scaled, which keeps every page. A document prepared for the device and built since is
    // laid out already.
    const qreal lineHeight = QFontMetricsF(document.defaultFont(), m_device).lineSpacing();
    const qreal estimatedLines = qreal(document.blockCount()) + qreal(document.characterCount()) / 30;
    const Geometry pages = geometry(estimatedLines * lineHeight < largestLayoutHeight / 4);
    const bool prepared = pages.onDevice && document.documentLayout()->paintDevice() == m_device
        && document.pageSize() == pages.body;
    if (!prepared)
        setUp(document, pages);
    fitPictures(document, pages);
    return printPages(document, pages, 0, std::max(1, document.pageCount()));
}

bool PagedPrinter::printPages(QTextDocument &document, const Geometry &geometry, int first, int count)
{
    if (!IsActive() || m_failed)
        return false;
    for (int index = first; index < first + count; ++index) {
        if (!paintPage(document, geometry, index)) {
            m_failed = true;
            return false;
        }
    }
    return true;
}

bool PagedPrinter::paintPage(QTextDocument &document, const Geometry &geometry, int index)
{
    if (m_options.Sink) {
        const int page = m_pages;
        if (QPainter *painter = m_options.Sink->BeginPage(page))
            paintOn(*painter, document, geometry, index);
        ++m_pages;
        return m_options.Sink->EndPage(page);
    }
    for (int copy = 0; copy < m_options.PageCopies; ++copy) {
        if ((m_pages > 0 || copy > 0) && !m_device->newPage())
            return false;
        paintOn(m_painter, document, geometry, index);
    }
    ++m_pages;
    return true;
}

void PagedPrinter::paintOn(QPainter &painter, QTextDocument &document, const Geometry &geometry, int index) const
{
    const QSizeF deviceSize(m_device->width(), m_device->height());
    const QSizeF &body = geometry.body;
    painter.save();
    painter.scale(geometry.scaleX, geometry.scaleY);
    const qreal top = index * pageStep(body.height());
    painter.translate(0, -top);
    const QRectF view(0, top, body.width(), body.height());
    painter.setClipRect(view);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = view;
    // Black text on white paper, whatever the palette of the desktop says.
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
    painter.restore();

    painter.save();
    if (m_options.Footer) {
        painter.scale(geometry.scaleX, geometry.scaleY);
        painter.translate(0, geometry.page.height() - m_options.Footer->Height(geometry.page.width()));
        m_options.Footer->Paint(painter);
    } else if (m_options.PageNumbers) {
        // The page number sits under the text's bottom right corner, in the device's coordinates.
        const QFont font(document.defaultFont());
        const qreal dpi = sourceDpi();
        const QFontMetricsF numberMetrics(font, m_device);
        const QPointF numberPosition(
            deviceSize.width() - marginPixels() * (m_device->logicalDpiX() / dpi),
            deviceSize.height() - marginPixels() * (m_device->logicalDpiY() / dpi) + numberMetrics.ascent()
                + 5 * m_device->logicalDpiY() / 72.0);
        painter.setFont(font);
        const QString number = QString::number(m_pages + 1);
        painter.drawText(qRound(numberPosition.x() - painter.fontMetrics().horizontalAdvance(number)),
                         qRound(numberPosition.y()), number);
    }
    painter.restore();
}

PageFlow::PageFlow(PagedPrinter &printer, int run, qint64 pictureBytes)
    : m_printer(printer)
    , m_geometry(printer.geometry(true))
    , m_run(std::max(run, 1))
    , m_nextCheck(m_run)
    , m_pictureRun(std::max<qint64>(pictureBytes, 1))
    , m_nextPictureCheck(m_pictureRun)
{
    // Nothing of a printed piece is undone.
    m_document.setUndoRedoEnabled(false);
    m_printer.setUp(m_document, m_geometry);
    openBatch();
}

PageFlow::~PageFlow()
{
    closeBatch();
}

void PageFlow::openBatch()
{
    // The layout is held back while a run is built: laid out again after every paragraph
    // appended, a run would take time in the square of its length.
    m_batch = QTextCursor(&m_document);
    m_batch.beginEditBlock();
    m_batchOpen = true;
}

void PageFlow::closeBatch()
{
    if (m_batchOpen)
        m_batch.endEditBlock();
    m_batchOpen = false;
}

void PageFlow::prepareForLayout()
{
    // The piece starts on a page of its own already, and a carried page starts where it did.
    const QTextBlock first = m_document.firstBlock();
    QTextBlockFormat format = first.blockFormat();
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
        format.setPageBreakPolicy(format.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(first).setBlockFormat(format);
    }
    m_printer.fitPictures(m_document, m_geometry);
}

void PageFlow::countPictures()
{
    const QTextBlock last = m_document.lastBlock();
    for (QTextBlock block = m_document.findBlock(m_countedTo); block.isValid() && block != last; block = block.next())
        m_completePictureBytes += pictureBytes(m_document, block);
    m_countedTo = last.position();
    m_lastBlockPictureBytes = pictureBytes(m_document, last);
}

void PageFlow::Advance()
{
    if (m_failed) {
        if (m_document.blockCount() >= m_run)
            discardBuilt();
        return;
    }
    countPictures();
    if (m_document.blockCount() < m_nextCheck && HeldPictureBytes() < m_nextPictureCheck)
        return;
    closeBatch();
    printFullPages();
    openBatch();
}

void PageFlow::printFullPages()
{
    prepareForLayout();
    QAbstractTextDocumentLayout *layout = m_document.documentLayout();
    const qreal pageHeight = pageStep(m_document.pageSize().height());
    m_document.pageCount();  // lays the run out

    // Pages before the one where the last paragraph or table starts are full: what follows
    // cannot change them.
    QTextFrame *root = m_document.rootFrame();
    QTextFrame::iterator last = root->end();
    --last;
    qreal lastTop = 0;
    if (QTextFrame *frame = last.currentFrame())
        lastTop = layout->frameBoundingRect(frame).top();
    else if (const std::optional<QRectF> line = firstLineRect(last.currentBlock()))
        lastTop = line->top();
    const int lastPage = int(lastTop / pageHeight);
    const std::optional<QRectF> firstLine = firstLineRect(m_document.firstBlock());

    // The carried page starts with a paragraph of its own whose first line opens the page, as
    // the document's first line opens the first page: laid out again from there, it breaks
    // the same.
    QTextBlock carried;
    int carriedPage = 0;
    if (firstLine && lastPage >= 1) {
        const qreal pageTop = firstLine->top();
        // A carried line stands exactly where the first one does, not merely close to it.
        for (QTextFrame::iterator it = last;; --it) {
            const QTextBlock block = it.currentBlock();
            const std::optional<QRectF> line = block.isValid() ? firstLineRect(block) : std::nullopt;
            if (line) {
                const int page = int(line->top() / pageHeight);
                if (page < 1)
                    break;
                if (page <= lastPage && std::abs(line->top() - page * pageHeight - pageTop) < 1.0 / 128) {
                    carried = block;
                    carriedPage = page;
                    break;
                }
            }
            if (it == root->begin())
                break;
        }
    }
    const auto nextRun = [this] {
        m_nextCheck = m_document.blockCount() + m_run;
        m_nextPictureCheck = HeldPictureBytes() + m_pictureRun;
    };
    if (!carried.isValid()) {
        // No page starts as a fresh document would (a line taller than a page runs over every
        // page top): the full pages are printed all the same and the pictures wholly on them
        // let go of their bitmaps; the text stays until a page can be carried.
        if (lastPage > m_printedInDocument) {
            if (!m_printer.printPages(m_document, m_geometry, m_printedInDocument, lastPage - m_printedInDocument)) {
                m_failed = true;
                return;
            }
            m_printedPages += lastPage - m_printedInDocument;
            m_printedInDocument = lastPage;
            releasePictures(lastPage * pageHeight);
        }
        nextRun();
        return;
    }
    if (carriedPage > m_printedInDocument) {
        if (!m_printer.printPages(m_document, m_geometry, m_printedInDocument, carriedPage - m_printedInDocument)) {
            m_failed = true;
            return;
        }
        m_printedPages += carriedPage - m_printedInDocument;
    }
    m_printedInDocument = std::max(0, m_printedInDocument - carriedPage);
    restartDocumentAt(m_document, carried.position());
    m_completePictureBytes = 0;
    m_countedTo = 0;
    countPictures();
    nextRun();
}

void PageFlow::releasePictures(qreal printedBottom)
{
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        if (!layout || layout->lineCount() == 0)
            continue;
        if (layout->position().y() + layout->boundingRect().bottom() > printedBottom)
            break;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                m_document.addResource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()),
                                       QImage());
        }
    }
    m_completePictureBytes = 0;
    m_countedTo = 0;
    countPictures();
}

void PageFlow::discardBuilt()
{
    // Within the open batch, so that what goes is never laid out; its pictures go with it.
    QTextCursor all(&m_document);
    all.select(QTextCursor::Document);
    removeRVRange(all);
}

bool PageFlow::Finish()
{
    if (m_failed)
        discardBuilt();
    closeBatch();
    if (m_failed)
        return false;
    prepareForLayout();
    const int pages = std::max(1, m_document.pageCount()) - m_printedInDocument;
    if (pages > 0 && !m_printer.printPages(m_document, m_geometry, m_printedInDocument, pages)) {
        m_failed = true;
        return false;
    }
    m_printedPages += std::max(pages, 0);
    return true;
}
