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

#include <algorithm>
#include <cmath>

WideObjectScroll::WideObjectScroll(QTextEdit &view) : QObject(&view), m_view(view)
{
    QTextDocument *document = view.document();
    trackObjects(0, document->characterCount());
    connect(document, &QTextDocument::contentsChange, this, [this](int position, int charsRemoved, int charsAdded) {
        m_hasRemovals = m_hasRemovals || charsRemoved > 0;
        trackObjects(position, charsAdded);
    });
    // Connected after the view's own handlers, so this widens the range the view has just set.
    connect(document->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { widenScrollRange(); });
    // The view sets the range anew at every resize and relayout; the range is widened again
    // before the scroll bar bounds its value, so the sideways position is kept.
    connect(view.horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { widenScrollRange(); });
    view.viewport()->installEventFilter(this);
}

void WideObjectScroll::trackObjects(int position, int charsAdded)
{
    const QTextDocument &document = *m_view.document();
    if (document.isEmpty()) {
        m_objects.clear();
        m_hasRemovals = false;
        return;
    }
    const int end = position + charsAdded;
    for (QTextBlock block = document.findBlock(position); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment part = fragment.fragment();
            if (part.charFormat().objectType() == QTextFormat::NoObject)
                continue;
            const QString text = part.text();
            const int first = std::max(part.position(), position);
            const int last = std::min(part.position() + part.length(), end);
            for (int at = first; at < last; ++at) {
                if (text.at(at - part.position()) != QChar::ObjectReplacementCharacter)
                    continue;
                QTextCursor cursor(m_view.document());
                cursor.setPosition(at);
                m_objects.push_back(cursor);
            }
        }
    }
}

int WideObjectScroll::objectsRight()
{
    if (m_hasRemovals) {
        // An object whose character was removed leaves its cursor on what followed it.
        const QTextDocument &document = *m_view.document();
        std::erase_if(m_objects, [&document](const QTextCursor &cursor) {
            return document.characterAt(cursor.position()) != QChar::ObjectReplacementCharacter;
        });
        std::sort(m_objects.begin(), m_objects.end());
        m_objects.erase(std::unique(m_objects.begin(), m_objects.end()), m_objects.end());
        m_hasRemovals = false;
    }
    qreal right = 0;
    for (const QTextCursor &object : std::as_const(m_objects)) {
        const QTextBlock block = object.block();
        const QTextLayout *layout = block.layout();
        const int inBlock = object.position() - block.position();
        const QTextLine line = layout != nullptr ? layout->lineForTextPosition(inBlock) : QTextLine();
        if (line.isValid())
            right = std::max(right, layout->position().x() + line.cursorToX(inBlock + 1));
    }
    return int(std::ceil(right));
}

void WideObjectScroll::widenScrollRange()
{
    if (m_isWidening || m_objects.empty())
        return;
    const QScopedValueRollback widening(m_isWidening, true);
    const int right = objectsRight();
    if (right == 0)
        return;
    const int margin = int(m_view.document()->rootFrame()->frameFormat().rightMargin());
    QScrollBar *bar = m_view.horizontalScrollBar();
    const int maximum = right + margin - m_view.viewport()->width();
    if (maximum > bar->maximum())
        bar->setRange(bar->minimum(), maximum);
}

bool WideObjectScroll::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Paint || m_isPainting || m_objects.empty())
        return false;
    const int offset = m_view.horizontalScrollBar()->value();
    if (offset <= 0)
        return false;
    // The layout draws only the frames the painted rectangle meets; an object past the edge of
    // its table is drawn when the rectangle reaches back to the document's left edge. The
    // painter stays clipped to what needs painting.
    const QScopedValueRollback painting(m_isPainting, true);
    QPaintEvent widened(static_cast<QPaintEvent *>(event)->rect().adjusted(-offset, 0, 0, 0));
    QCoreApplication::sendEvent(watched, &widened);
    return true;
}
