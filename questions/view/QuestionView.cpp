#include "QuestionView.h"

#include "ControlPlaceholder.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextObjectInterface>
#include <QTextTable>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int tableTagProperty = QTextFormat::UserProperty + 42;

} // namespace

QuestionView::QuestionView(QWidget *parent)
    : QTextEdit(parent)
{
    setObjectName(u"rvQuestion"_s);
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A view, not an editor: the keys still select and scroll, but no caret blinks in it.
    setCursorWidth(0);
    setFocusPolicy(Qt::StrongFocus);
    document()->setDocumentMargin(0);
    document()->documentLayout()->registerHandler(ControlPlaceholder::ObjectType, new ControlPlaceholder(this));
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::update, this,
            [this] { scheduleLayoutControls(); });
}

void QuestionView::SetMargins(int left, int top, int right, int bottom)
{
    m_margins = QMargins(left, top, right, bottom);
    applyMargins();
}

void QuestionView::applyMargins()
{
    // Margins of the root frame: they scroll with the text and are painted as the view's base.
    QTextFrameFormat format = document()->rootFrame()->frameFormat();
    format.setLeftMargin(m_margins.left());
    format.setTopMargin(m_margins.top());
    format.setRightMargin(m_margins.right());
    format.setBottomMargin(m_margins.bottom());
    document()->rootFrame()->setFrameFormat(format);
}

void QuestionView::InsertControl(QTextCursor &cursor, QWidget *widget)
{
    Q_ASSERT(widget != nullptr);
    widget->setParent(viewport());
    QTextCharFormat format;
    format.setObjectType(ControlPlaceholder::ObjectType);
    format.setProperty(ControlPlaceholder::WidthProperty, qreal(widget->width()));
    format.setProperty(ControlPlaceholder::HeightProperty, qreal(widget->height()));
    QTextCursor anchor(cursor);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
    anchor.setPosition(cursor.position() - 1);
    m_controls.append({widget, anchor});
    widget->show();
    scheduleLayoutControls();
}

void QuestionView::InsertLineSpacer(QTextCursor &cursor, int height)
{
    QTextCharFormat format;
    format.setObjectType(ControlPlaceholder::ObjectType);
    format.setProperty(ControlPlaceholder::WidthProperty, qreal(0));
    format.setProperty(ControlPlaceholder::HeightProperty, qreal(height));
    format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
}

void QuestionView::ClearContent()
{
    const QList<Control> controls = std::exchange(m_controls, {});
    // Deleted later: the clear may run inside a click handler of one of these widgets.
    for (const Control &control : controls) {
        if (control.widget) {
            control.widget->hide();
            control.widget->deleteLater();
        }
    }
    document()->clear();
    applyMargins();
}

void QuestionView::LayoutControls()
{
    m_isLayoutScheduled = false;
    // Finishes the layout the document would otherwise complete step by step, so that the
    // scroll range and every placeholder are known now.
    document()->size();
    for (const Control &control : std::as_const(m_controls)) {
        if (!control.widget)
            continue;
        const QRect rect = placeholderRect(control.anchor.position(), QSizeF(control.widget->size())).toRect();
        if (rect.isNull()) {
            control.widget->hide();
            continue;
        }
        control.widget->move(rect.topLeft());
        control.widget->show();
    }
    Q_EMIT ControlsLaidOut();
}

void QuestionView::ScrollToTop()
{
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
}

int QuestionView::TableTag(const QTextTable *table)
{
    return table == nullptr ? 0 : table->format().intProperty(tableTagProperty);
}

void QuestionView::SetTableTag(QTextTable *table, int tag)
{
    QTextTableFormat format = table->format();
    format.setProperty(tableTagProperty, tag);
    table->setFormat(format);
}

QRect QuestionView::TableRect(QTextTable *table) const
{
    if (table == nullptr)
        return QRect();
    QRectF rect = document()->documentLayout()->frameBoundingRect(table);
    rect.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    return rect.toRect();
}

QRect QuestionView::ControlRect(const QWidget *widget) const
{
    for (const Control &control : m_controls) {
        if (control.widget == widget)
            return placeholderRect(control.anchor.position(), QSizeF(widget->size())).toRect();
    }
    return QRect();
}

void QuestionView::mousePressEvent(QMouseEvent *event)
{
    QTextEdit::mousePressEvent(event);
    const QTextCursor cursor = cursorForPosition(event->position().toPoint());
    for (QTextFrame *frame = cursor.currentFrame(); frame != nullptr; frame = frame->parentFrame()) {
        const int tag = TableTag(qobject_cast<QTextTable *>(frame));
        if (tag != 0) {
            Q_EMIT RVMouseDown(tag, event->button());
            return;
        }
    }
}

void QuestionView::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    LayoutControls();
    Q_EMIT Resized();
}

void QuestionView::scrollContentsBy(int dx, int dy)
{
    QTextEdit::scrollContentsBy(dx, dy);
    LayoutControls();
    Q_EMIT Scrolled();
}

void QuestionView::scheduleLayoutControls()
{
    if (m_isLayoutScheduled)
        return;
    m_isLayoutScheduled = true;
    QTimer::singleShot(0, this, [this] { LayoutControls(); });
}

QRectF QuestionView::placeholderRect(int position, const QSizeF &size) const
{
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid() || block.layout() == nullptr)
        return QRectF();
    const QPointF blockTopLeft = document()->documentLayout()->blockBoundingRect(block).topLeft();
    const int relative = position - block.position();
    const QTextLine line = block.layout()->lineForTextPosition(relative);
    if (!line.isValid())
        return QRectF();
    // The placeholder sits on the base line: its top is the line's ascent above it.
    const qreal x = blockTopLeft.x() + line.cursorToX(relative);
    const qreal y = blockTopLeft.y() + line.y() + line.ascent() - size.height();
    return QRectF(QPointF(x - horizontalScrollBar()->value(), y - verticalScrollBar()->value()), size);
}

