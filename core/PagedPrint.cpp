#include "PagedPrint.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QScreen>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>

#include <limits>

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

} // namespace

PagedPrinter::PagedPrinter(QPagedPaintDevice &device)
    : m_device(&device)
    , m_painter(&device)
{
}

PagedPrinter::~PagedPrinter()
{
    if (m_painter.isActive())
        m_painter.end();
}

void PagedPrinter::setUp(QTextDocument &document, bool onDevice) const
{
    const qreal sourceDpi = qRound(screenDpi());
    const int horizontalMargin = int(marginCentimetres / 2.54 * sourceDpi);
    const int verticalMargin = int(marginCentimetres / 2.54 * sourceDpi);
    document.documentLayout()->setPaintDevice(onDevice ? m_device : nullptr);
    QTextFrameFormat frame = document.rootFrame()->frameFormat();
    frame.setLeftMargin(horizontalMargin);
    frame.setRightMargin(horizontalMargin);
    frame.setTopMargin(verticalMargin);
    frame.setBottomMargin(verticalMargin);
    document.rootFrame()->setFrameFormat(frame);
    document.setPageSize(pageSizeFor(onDevice));
}

QSizeF PagedPrinter::pageSizeFor(bool onDevice) const
{
    const QSizeF deviceSize(m_device->width(), m_device->height());
    if (onDevice)
        return deviceSize;
    const qreal sourceDpi = qRound(screenDpi());
    return QSizeF(deviceSize.width() * sourceDpi / m_device->logicalDpiX(),
                  deviceSize.height() * sourceDpi / m_device->logicalDpiY());
}

void PagedPrinter::Prepare(QTextDocument &document) const
{
    setUp(document, true);
}

bool PagedPrinter::Print(QTextDocument &document)
{
    if (!m_painter.isActive())
        return false;
    if (m_pages > 0 && !m_device->newPage())
        return false;

    const qreal sourceDpi = qRound(screenDpi());
    const qreal scaleX = qreal(m_device->logicalDpiX()) / sourceDpi;
    const qreal scaleY = qreal(m_device->logicalDpiY()) / sourceDpi;
    const QSizeF deviceSize(m_device->width(), m_device->height());
    const int horizontalMargin = int(marginCentimetres / 2.54 * sourceDpi);
    const int verticalMargin = int(marginCentimetres / 2.54 * sourceDpi);

    // Laid out on the device itself the text breaks as it will print; a document too long for
    // the layout's coordinates at the device's resolution is laid out at the screen's and drawn
    // scaled, which keeps every page. A document prepared for the device and built since is
    // laid out already.
    const QFont font(document.defaultFont());
    const qreal lineHeight = QFontMetricsF(font, m_device).lineSpacing();
    const qreal estimatedLines = qreal(document.blockCount()) + qreal(document.characterCount()) / 30;
    const bool onDevice = estimatedLines * lineHeight < largestLayoutHeight / 4;
    const qreal drawScaleX = onDevice ? 1 : scaleX;
    const qreal drawScaleY = onDevice ? 1 : scaleY;
    const QSizeF pageSize = pageSizeFor(onDevice);
    const bool prepared = document.documentLayout()->paintDevice() == m_device && document.pageSize() == pageSize;
    if (!prepared)
        setUp(document, onDevice);

    // The page number sits under the text's bottom right corner, in the device's coordinates.
    const QFontMetricsF numberMetrics(font, m_device);
    const QPointF numberPosition(deviceSize.width() - horizontalMargin * scaleX,
                                 deviceSize.height() - verticalMargin * scaleY + numberMetrics.ascent()
                                     + 5 * m_device->logicalDpiY() / 72.0);

    const int pages = qMax(1, document.pageCount());
    for (int index = 0; index < pages; ++index) {
        if (index > 0 && !m_device->newPage())
            return false;
        ++m_pages;
        m_painter.save();
        m_painter.scale(drawScaleX, drawScaleY);
        m_painter.translate(0, -index * pageSize.height());
        const QRectF view(0, index * pageSize.height(), pageSize.width(), pageSize.height());
        m_painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        // Black text on white paper, whatever the palette of the desktop says.
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&m_painter, context);
        m_painter.restore();

        m_painter.save();
        m_painter.setFont(font);
        const QString number = QString::number(m_pages);
        m_painter.drawText(qRound(numberPosition.x() - m_painter.fontMetrics().horizontalAdvance(number)),
                           qRound(numberPosition.y()), number);
        m_painter.restore();
    }
    return true;
}
