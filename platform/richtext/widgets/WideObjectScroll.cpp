#include "WideObjectScroll.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPaintEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <cmath>

WideObjectScroll::WideObjectScroll(QTextEdit &view) : QObject(&view), m_view(view)
{
    QTextDocument *document = view.document();
    trackPictures(0, document->characterCount());
    connect(document, &QTextDocument::contentsChange, this, &WideObjectScroll::followChange);
    // Connected after the view's own handlers, so this widens the range the view has just set.
    connect(document->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { widenScrollRange(); });
    // The view sets the range anew at every resize and relayout; the range is widened again
    // before the scroll bar bounds its value, so the sideways position is kept.
    connect(view.horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { widenScrollRange(); });
    view.viewport()->installEventFilter(this);
}

void WideObjectScroll::followChange(int position, int charsRemoved, int charsAdded)
{
    // A changed range is dropped and looked through again: a change of format is reported as
    // the removal and insertion of its characters.
    std::erase_if(m_pictures, [position, charsRemoved](int picture) {
        return picture >= position && picture < position + charsRemoved;
    });
    for (int &picture : m_pictures) {
        if (picture >= position + charsRemoved)
            picture += charsAdded - charsRemoved;
    }
    trackPictures(position, charsAdded);
}

void WideObjectScroll::trackPictures(int position, int charsAdded)
{
    const QTextDocument &document = *m_view.document();
    const int end = position + charsAdded;
    std::vector<int> found;
    for (QTextBlock block = document.findBlock(position); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment part = fragment.fragment();
            // Pictures carry their size in the format; control placeholders, list markers and
            // breaks do not, and stay within their line.
            if (part.charFormat().doubleProperty(QTextFormat::ImageWidth) <= 0)
                continue;
            const QString text = part.text();
            for (int at = std::max(part.position(), position); at < std::min(part.position() + part.length(), end); ++at) {
                if (text.at(at - part.position()) == QChar::ObjectReplacementCharacter)
                    found.push_back(at);
            }
        }
    }
    m_pictures.insert(std::lower_bound(m_pictures.begin(), m_pictures.end(), position), found.begin(), found.end());
}

bool WideObjectScroll::isPictureAt(int position) const
{
    // The document lays itself out before it reports a change: emptied, it is laid out anew
    // while the positions still name the pictures it held.
    return m_view.document()->characterAt(position) == QChar::ObjectReplacementCharacter;
}

int WideObjectScroll::picturesRight() const
{
    const QTextDocument &document = *m_view.document();
    qreal right = 0;
    for (const int picture : std::as_const(m_pictures)) {
        if (!isPictureAt(picture))
            continue;
        const QTextBlock block = document.findBlock(picture);
        const QTextLayout *layout = block.layout();
        const int inBlock = picture - block.position();
        const QTextLine line = layout != nullptr ? layout->lineForTextPosition(inBlock) : QTextLine();
        if (!line.isValid())
            continue;
        // A block in a table cell is placed within the cell: its bounding rectangle is in the
        // document's coordinates.
        const qreal left = document.documentLayout()->blockBoundingRect(block).left();
        right = std::max(right, left + line.cursorToX(inBlock + 1));
    }
    return int(std::ceil(right));
}

void WideObjectScroll::widenScrollRange()
{
    if (m_isWidening || m_pictures.empty())
        return;
    const QScopedValueRollback widening(m_isWidening, true);
    fitHoldingTables();
    const int right = picturesRight();
    if (right == 0)
        return;
    const int margin = int(m_view.document()->rootFrame()->frameFormat().rightMargin());
    QScrollBar *bar = m_view.horizontalScrollBar();
    const int maximum = right + margin - m_view.viewport()->width();
    if (maximum > bar->maximum())
        bar->setRange(bar->minimum(), maximum);
}

void WideObjectScroll::fitHoldingTables()
{
    QTextDocument &document = *m_view.document();
    QAbstractTextDocumentLayout &layout = *document.documentLayout();
    bool holdsPictures = false;
    // The width the tables need: from their left edge to the end of the widest line that holds
    // a picture, plus the cell's padding and border. The line's natural width does not depend
    // on its alignment, so a centred picture asks for no more room once it has it.
    qreal needed = 0;
    for (const int picture : std::as_const(m_pictures)) {
        if (!isPictureAt(picture))
            continue;
        QTextCursor at(&document);
        at.setPosition(picture);
        QTextTable *table = at.currentTable();
        if (table == nullptr || !table->format().boolProperty(HoldsPicturesProperty))
            continue;
        holdsPictures = true;
        const QTextBlock block = at.block();
        const QTextLine line = block.layout() != nullptr
                                   ? block.layout()->lineForTextPosition(picture - block.position())
                                   : QTextLine();
        if (!line.isValid())
            continue;
        const QTextTableFormat format = table->format();
        const qreal contentRight = layout.blockBoundingRect(block).left() + line.x() + line.naturalTextWidth();
        const qreal cellEdge = format.cellPadding() + format.border() + 1;
        needed = std::max(needed, contentRight + cellEdge - layout.frameBoundingRect(table).left());
    }
    if (!holdsPictures)
        return;
    const QTextFrameFormat root = document.rootFrame()->frameFormat();
    const qreal available = document.textWidth() - root.leftMargin() - root.rightMargin();
    const QTextLength width = std::ceil(needed) > available
                                  ? QTextLength(QTextLength::FixedLength, std::ceil(needed))
                                  : QTextLength(QTextLength::PercentageLength, 100);
    std::vector<QTextFrame *> frames{document.rootFrame()};
    while (!frames.empty()) {
        QTextFrame *frame = frames.back();
        frames.pop_back();
        const QList<QTextFrame *> children = frame->childFrames();
        frames.insert(frames.end(), children.begin(), children.end());
        auto *table = qobject_cast<QTextTable *>(frame);
        if (table == nullptr || !table->format().boolProperty(HoldsPicturesProperty))
            continue;
        QTextTableFormat format = table->format();
        if (format.width() == width)
            continue;
        format.setWidth(width);
        table->setFormat(format);
    }
}

bool WideObjectScroll::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Paint || m_isPainting || m_pictures.empty())
        return false;
    const int offset = m_view.horizontalScrollBar()->value();
    if (offset <= 0)
        return false;
    // The layout draws only the frames the painted rectangle meets; a picture past the edge of
    // its table is drawn when the rectangle reaches back to the document's left edge. The
    // painter stays clipped to what needs painting.
    const QScopedValueRollback painting(m_isPainting, true);
    QPaintEvent widened(static_cast<QPaintEvent *>(event)->rect().adjusted(-offset, 0, 0, 0));
    QCoreApplication::sendEvent(watched, &widened);
    return true;
}
