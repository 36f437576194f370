#include "PrintPages.h"

#include <OXAExceptions.h>

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Documents are laid out in pixels of a 96 dpi screen, as on screen; the painter scales them
// to the printer's resolution.
constexpr qreal layoutDpi = 96.0;

// The pictures of the document no wider than width, keeping their proportions.
void fitPictures(QTextDocument &document, qreal width)
{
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
            if (!fragment.isValid() || !fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            QSizeF size(format.width(), format.height());
            if (size.width() <= 0 || size.height() <= 0) {
                const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(format.name()));
                const QImage image = resource.value<QImage>();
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

} // namespace

int PrintPages(QTextDocument &document, QTextDocument *footer, QPrinter &printer)
{
    const QRectF printable = printer.pageLayout().paintRect(QPageLayout::Inch);
    const QSizeF page(printable.width() * layoutDpi, printable.height() * layoutDpi);
    qreal footerHeight = 0;
    if (footer) {
        footer->setPageSize(QSizeF(page.width(), -1));
        footer->setTextWidth(page.width());
        footerHeight = footer->size().height();
    }
    // A footer never takes more than half of the page.
    const QSizeF body(page.width(), std::max(page.height() - footerHeight, page.height() / 2));
    fitPictures(document, body.width() - 2 * document.documentMargin());
    document.setPageSize(body);
    const int pageCount = std::max(1, document.pageCount());

    QPainter painter;
    if (!painter.begin(&printer)) {
        if (!printer.outputFileName().isEmpty())
            throw EOXAException(u"Cannot create file %1"_s.arg(printer.outputFileName()));
        throw EOXAException(u"The printer could not be started."_s);
    }
    const qreal scale = printer.resolution() / layoutDpi;
    painter.scale(scale, scale);
    bool isFirst = true;
    auto paintPage = [&](int index) {
        if (!isFirst)
            printer.newPage();
        isFirst = false;
        const QRectF clip(0, index * body.height(), body.width(), body.height());
        painter.save();
        painter.translate(0, -clip.top());
        painter.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        if (footer) {
            painter.save();
            painter.translate(0, page.height() - footerHeight);
            QAbstractTextDocumentLayout::PaintContext footerContext;
            footerContext.palette.setColor(QPalette::Text, Qt::black);
            footer->documentLayout()->draw(&painter, footerContext);
            painter.restore();
        }
    };
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    if (printer.collateCopies()) {
        for (int copy = 0; copy < copies; ++copy)
            for (int index = 0; index < pageCount; ++index)
                paintPage(index);
    } else {
        for (int index = 0; index < pageCount; ++index)
            for (int copy = 0; copy < copies; ++copy)
                paintPage(index);
    }
    painter.end();
    return pageCount;
}
