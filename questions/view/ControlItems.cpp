/*
 * Keeps widgets standing in a QTextEdit's text. Each widget gets an object-replacement character
 * whose format makes a ControlPlaceholder of the widget's size, plus a record of the widget, its
 * position and a cursor. The document layout's update signal schedules LayoutControls.
 * LayoutControls asks PlaceholderRect for each placeholder's viewport rectangle and moves the
 * widget there. It also stores the spot in document coordinates, so FollowScroll can move the
 * widgets by the scroll alone. While appending, positions are kept as plain numbers, and
 * EndAppending turns them into cursors that follow later edits.
 */
#include "ControlItems.h"

#include "ControlPlaceholder.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>

ControlItems::ControlItems(QTextEdit &pane)
    : QObject(&pane)
    , m_pane(pane)
{
    // The handler lets the layout size each placeholder from the width and height stored in its
    // format. It is parented to this object.
    pane.document()->documentLayout()->registerHandler(ControlPlaceholder::ObjectType, new ControlPlaceholder(this));
    // Each relayout of the document, for example after an edit or a resize, asks for a new
    // placement. Because the request is queued, many updates lead to one layout.
    connect(pane.document()->documentLayout(), &QAbstractTextDocumentLayout::update, this,
            [this] { ScheduleLayout(); });
}

void ControlItems::InsertControl(QTextCursor &cursor, QWidget *widget)
{
    Q_ASSERT(widget != nullptr);
    // With the viewport as parent, move() takes viewport coordinates, which is what
    // PlaceholderRect returns.
    widget->setParent(m_pane.viewport());
    QTextCharFormat format;
    format.setObjectType(ControlPlaceholder::ObjectType);
    format.setProperty(ControlPlaceholder::WidthProperty, qreal(widget->width()));
    format.setProperty(ControlPlaceholder::HeightProperty, qreal(widget->height()));
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
    // insertText leaves the cursor after the new character, so the placeholder sits one before it.
    // For example, inserting at 10 leaves the cursor at 11 and records 10.
    Control control{widget, QTextCursor(), cursor.position() - 1, std::nullopt};
    if (!m_isAppending) {
        // A copy of the cursor is set back onto the placeholder. A QTextCursor shifts with edits
        // made before its position.
        control.anchor = QTextCursor(cursor);
        control.anchor.setPosition(control.position);
    }
    m_controls.append(control);
    widget->show();
    ScheduleLayout();
}

void ControlItems::BeginAppending()
{
    m_isAppending = true;
}

void ControlItems::EndAppending()
{
    m_isAppending = false;
    for (Control &control : m_controls) {
        if (!control.anchor.isNull())
            continue;
        // Only the controls added while appending have no cursor yet. The text built in that time
        // is assumed to have grown only after them, so their stored numbers still hold.
        control.anchor = QTextCursor(m_pane.document());
        control.anchor.setPosition(control.position);
    }
}

int ControlItems::positionOf(const Control &control)
{
    return control.anchor.isNull() ? control.position : control.anchor.position();
}

void ControlItems::InsertLineSpacer(QTextCursor &cursor, int height)
{
    QTextCharFormat format;
    format.setObjectType(ControlPlaceholder::ObjectType);
    format.setProperty(ControlPlaceholder::WidthProperty, qreal(0));
    format.setProperty(ControlPlaceholder::HeightProperty, qreal(height));
    format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
}

void ControlItems::ClearControls()
{
    // The list is taken first, so m_controls is already empty while the widgets are hidden.
    const QList<Control> controls = std::exchange(m_controls, {});
    for (const Control &control : controls) {
        if (control.widget) {
            control.widget->hide();
            control.widget->deleteLater();
        }
    }
}

bool ControlItems::isPlaceholderAt(int position) const
{
    const QTextDocument *document = m_pane.document();
    if (position < 0 || position >= document->characterCount())
        return false;
    if (document->characterAt(position) != QChar::ObjectReplacementCharacter)
        return false;
    QTextCursor probe(m_pane.document());
    // A cursor's charFormat is the format of the character before it, so the probe stands one past
    // the placeholder. At position 5 the probe goes to 6 and reads the format of character 5.
    probe.setPosition(position + 1);
    return probe.charFormat().objectType() == ControlPlaceholder::ObjectType;
}

void ControlItems::DropRemovedControls()
{
    // Walking backwards keeps removeAt from shifting the indices not yet visited.
    for (qsizetype i = m_controls.size() - 1; i >= 0; --i) {
        const Control &control = m_controls.at(i);
        // A deleted row takes its placeholder; the anchor then slides onto other text.
        if (control.widget && isPlaceholderAt(positionOf(control)))
            continue;
        if (control.widget) {
            control.widget->hide();
            control.widget->deleteLater();
        }
        m_controls.removeAt(i);
    }
}

void ControlItems::LayoutControls()
{
    // The flag is cleared first, so a layout request made during this pass schedules a new one.
    m_isLayoutScheduled = false;
    // Finishes the layout the document would otherwise complete step by step, so that the
    // scroll range and every placeholder are known now.
    m_pane.document()->size();
    const QPoint scrolled = scrollOffset();
    for (Control &control : m_controls) {
        control.place.reset();
        if (!control.widget)
            continue;
        const QRect rect = PlaceholderRect(m_pane, positionOf(control), QSizeF(control.widget->size())).toRect();
        // A null rectangle means the placeholder's line is not laid out, so the widget is hidden
        // until a later layout finds it.
        if (rect.isNull()) {
            control.widget->hide();
            continue;
        }
        // The scroll is added back to store document coordinates. With a top-left of (40,120) and
        // a vertical scroll of 100, place is (40,220). After scrolling to 150, FollowScroll moves
        // the widget to (40,70).
        control.place = rect.topLeft() + scrolled;
        control.widget->move(rect.topLeft());
        control.widget->show();
    }
    Q_EMIT ControlsLaidOut();
}

void ControlItems::FollowScroll()
{
    const QPoint scrolled = scrollOffset();
    for (const Control &control : std::as_const(m_controls)) {
        // Controls that the last layout could not place keep their current state.
        if (control.widget && control.place)
            control.widget->move(*control.place - scrolled);
    }
    Q_EMIT ControlsLaidOut();
}

QPoint ControlItems::scrollOffset() const
{
    return QPoint(m_pane.horizontalScrollBar()->value(), m_pane.verticalScrollBar()->value());
}

void ControlItems::ScheduleLayout()
{
    if (m_isLayoutScheduled)
        return;
    m_isLayoutScheduled = true;
    // A zero timer runs once control returns to the event loop, after the edits that triggered the
    // request.
    QTimer::singleShot(0, this, [this] { LayoutControls(); });
}

QRect ControlItems::ControlRect(const QWidget *widget) const
{
    for (const Control &control : m_controls) {
        // The rectangle comes from the current layout, not from the place stored in the record.
        if (control.widget == widget)
            return PlaceholderRect(m_pane, positionOf(control), QSizeF(widget->size())).toRect();
    }
    return QRect();
}

QRectF ControlItems::PlaceholderRect(const QTextEdit &pane, int position, const QSizeF &size)
{
    const QTextDocument *document = pane.document();
    const QTextBlock block = document->findBlock(position);
    if (!block.isValid() || block.layout() == nullptr)
        return QRectF();
    // blockBoundingRect is in document coordinates. The line's own y and x offsets are relative to
    // the block.
    const QPointF blockTopLeft = document->documentLayout()->blockBoundingRect(block).topLeft();
    const int relative = position - block.position();
    const QTextLine line = block.layout()->lineForTextPosition(relative);
    if (!line.isValid())
        return QRectF();
    // The placeholder sits on the base line: its top is the line's ascent above it.
    const qreal x = blockTopLeft.x() + line.cursorToX(relative);
    // Example: a block at y 200, a line at y 0 with ascent 12, and a 20-pixel control give a top
    // of 192.
    const qreal y = blockTopLeft.y() + line.y() + line.ascent() - size.height();
    // Subtracting the scroll bar values turns document coordinates into viewport coordinates.
    return QRectF(QPointF(x - pane.horizontalScrollBar()->value(), y - pane.verticalScrollBar()->value()), size);
}
