/*
 * Draws each choice's radio button or check box as an object character in the pane's text and
 * gives the marks button behaviour without a widget per choice. The layout asks ChoiceMarkObject
 * for a fixed-size room and has it call PaintMark, which draws a style button from m_focused,
 * m_hovered, m_pressed and the isChecked callback. m_tables ties each position to the table whose
 * first cell holds its mark, and MarkRect and MarkAt work from that cell. ChoiceMarkFocus is a
 * mouse-transparent child of the viewport that follows the focused mark and passes focus, keys and
 * shortcuts back to ChoiceMarks. Start must come before InsertMark, the pane forwards its mouse
 * events to MousePress, MouseRelease, MouseMove and MouseLeave, and every click leaves as
 * MarkClicked.
 */
#include "ChoiceMarks.h"

#include "ControlItems.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QShortcutEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextObjectInterface>
#include <QTextTable>

#include <algorithm>

namespace {

// The object type and property are offsets from Qt's user ranges, so the layout routes only these
// characters to ChoiceMarkObject.
constexpr int markObjectType = QTextFormat::UserObject + 41;
constexpr int markPositionProperty = QTextFormat::UserProperty + 43;

// The room of a mark in the text; the text draws it when its line is painted.
class ChoiceMarkObject : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit ChoiceMarkObject(ChoiceMarks &marks)
        : QObject(&marks)
        , m_marks(marks)
    {
    }

    // Every mark reserves the same size whatever its format, which is the size MarkRect assumes.
    QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &) override
    {
        return QSizeF(ChoiceMarks::MarkWidth, ChoiceMarks::MarkHeight);
    }

    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int, const QTextFormat &format) override
    {
        // The position stored in the character's format when InsertMark ran chooses the choice
        // drawn here.
        m_marks.PaintMark(*painter, rect, format.intProperty(markPositionProperty));
    }

private:
    ChoiceMarks &m_marks;
};

} // namespace

// Holds the keyboard focus for the marks and stands on the focused one; it draws nothing (the
// text draws the mark with its focus) and lets the mouse through to the pane.
class ChoiceMarkFocus : public QWidget
{
    Q_OBJECT

public:
    ChoiceMarkFocus(ChoiceMarks &marks, QWidget *parent)
        : QWidget(parent)
        , m_marks(marks)
    {
        setObjectName(QStringLiteral("choiceMarkFocus"));
        setFocusPolicy(Qt::StrongFocus);
        // Clicks on the focus widget fall through to the viewport, where MousePress finds the mark
        // under them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        resize(ChoiceMarks::MarkWidth, ChoiceMarks::MarkHeight);
        hide();
    }

    bool focusNextPrevChild(bool next) override
    {
        // Tab steps among the marks first and only at either end moves on through the window's
        // normal focus chain.
        return m_marks.stepFocus(next) || QWidget::focusNextPrevChild(next);
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Shortcut) {
            const auto *shortcut = static_cast<QShortcutEvent *>(event);
            m_marks.shortcut(shortcut->shortcutId(), shortcut->isAmbiguous());
            return true;
        }
        return QWidget::event(event);
    }

    void keyPressEvent(QKeyEvent *event) override { m_marks.keyPress(*event); }

    void focusInEvent(QFocusEvent *event) override
    {
        QWidget::focusInEvent(event);
        const int last = m_marks.Count() - 1;
        // Tab enters at the first mark and Backtab at the last; other reasons keep a valid mark or
        // fall back to 0. With no marks last is -1, and min(0, -1) leaves -1.
        if (event->reason() == Qt::TabFocusReason)
            m_marks.m_focused = 0;
        else if (event->reason() == Qt::BacktabFocusReason)
            m_marks.m_focused = last;
        else if (m_marks.m_focused < 0 || m_marks.m_focused > last)
            m_marks.m_focused = std::min(0, last);
        // RestoreFocus raises this flag so that refocusing after a rebuild does not scroll the
        // view.
        if (!m_marks.m_isRestoringFocus)
            m_marks.ensureVisible(m_marks.m_focused);
        m_marks.updateMark(m_marks.m_focused);
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        QWidget::focusOutEvent(event);
        m_marks.updateMark(m_marks.m_focused);
    }

private:
    ChoiceMarks &m_marks;
};

ChoiceMarks::ChoiceMarks(QTextEdit &pane)
    : QObject(&pane)
    , m_pane(pane)
    , m_focus(new ChoiceMarkFocus(*this, pane.viewport()))
{
    pane.document()->documentLayout()->registerHandler(markObjectType, new ChoiceMarkObject(*this));
    // A mark under the pointer is lit, as a button is.
    pane.viewport()->setMouseTracking(true);
}

void ChoiceMarks::Clear()
{
    // Each key grabbed by Start is released, so no key of an earlier question still clicks.
    for (const auto &[id, position] : m_shortcuts)
        m_focus->releaseShortcut(id);
    m_shortcuts.clear();
    m_tables.clear();
    m_isChecked = nullptr;
    m_captionOf = nullptr;
    m_focused = m_hovered = m_pressed = -1;
    // Focus goes back to the pane before the widget hides, so it is not passed to some other
    // control.
    if (m_focus->hasFocus())
        m_pane.setFocus(Qt::OtherFocusReason);
    m_focus->hide();
}

void ChoiceMarks::Start(Kind kind, int count, std::function<bool(int)> isChecked,
                        std::function<QString(int)> captionOf)
{
    Clear();
    m_kind = kind;
    m_isChecked = std::move(isChecked);
    m_captionOf = std::move(captionOf);
    // A negative count gives no marks.
    m_tables.assign(std::size_t(std::max(count, 0)), nullptr);
    // Every access key is taken at once, so that it clicks its choice wherever the reader is.
    for (int position = 0; position < count; ++position) {
        // A caption of "&A" yields Alt+A; one without an ampersand yields an empty key and takes
        // no shortcut.
        const QKeySequence key = QKeySequence::mnemonic(m_captionOf(position));
        if (!key.isEmpty())
            m_shortcuts.emplace_back(m_focus->grabShortcut(key), position);
    }
    // With no choices the focus widget is hidden, so Tab passes over it.
    m_focus->setVisible(count > 0);
}

void ChoiceMarks::InsertMark(QTextCursor &cursor, QTextTable *table, int position)
{
    Q_ASSERT(position >= 0 && position < Count());
    QTextCharFormat format;
    format.setObjectType(markObjectType);
    format.setProperty(markPositionProperty, position);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
    // MarkAt accepts a mark only in the table recorded here, which rejects a mark found in a table
    // this position no longer maps to.
    m_tables[std::size_t(position)] = table;
}

void ChoiceMarks::ForgetMark(int position)
{
    if (position >= 0 && position < Count())
        m_tables[std::size_t(position)] = nullptr;
}

void ChoiceMarks::SetRevealer(std::function<void(int)> reveal)
{
    m_reveal = std::move(reveal);
}

bool ChoiceMarks::IsChecked(int position) const
{
    // False outside the range and before Start has supplied a callback.
    return position >= 0 && position < Count() && m_isChecked && m_isChecked(position);
}

void ChoiceMarks::SetEnabled(bool value)
{
    m_isEnabled = value;
    // A press or hover left from before would otherwise keep a mark drawn sunken or lit.
    m_pressed = -1;
    if (!value)
        m_hovered = -1;
    m_focus->setEnabled(value);
    Refresh();
}

void ChoiceMarks::Refresh()
{
    m_pane.viewport()->update();
}

QRect ChoiceMarks::MarkRect(int position) const
{
    if (position < 0 || position >= Count())
        return QRect();
    const QTextTable *table = m_tables[std::size_t(position)];
    if (table == nullptr)
        return QRect();
    // The mark is taken to be the first character of the table's first cell, where InsertMark is
    // expected to have put it.
    const int at = table->cellAt(0, 0).firstPosition();
    return ControlItems::PlaceholderRect(m_pane, at, QSizeF(MarkWidth, MarkHeight)).toRect();
}

int ChoiceMarks::MarkAt(const QPoint &point) const
{
    if (m_tables.empty())
        return -1;
    const QTextTable *table = m_pane.cursorForPosition(point).currentTable();
    if (table == nullptr)
        return -1;
    // The mark in the table's first cell names its choice.
    QTextCursor mark = table->cellAt(0, 0).firstCursorPosition();
    // A cursor's char format is that of the character before it, so stepping past the mark reads
    // the mark's own format.
    mark.movePosition(QTextCursor::NextCharacter);
    const QTextCharFormat format = mark.charFormat();
    if (format.objectType() != markObjectType)
        return -1;
    const int position = format.intProperty(markPositionProperty);
    if (position < 0 || position >= Count() || m_tables[std::size_t(position)] != table)
        return -1;
    // A point elsewhere in the choice's table is not a hit; only the mark's rectangle is.
    return MarkRect(position).contains(point) ? position : -1;
}

void ChoiceMarks::FocusMark(int position, Qt::FocusReason reason)
{
    if (position < 0 || position >= Count() || !m_isEnabled)
        return;
    // The old focused mark is repainted without its focus ring, then the new one with it.
    updateMark(std::exchange(m_focused, position));
    if (!m_focus->hasFocus())
        m_focus->setFocus(reason);
    ensureVisible(position);
    updateMark(position);
}

void ChoiceMarks::RestoreFocus(int position)
{
    if (position < 0 || position >= Count() || !m_isEnabled)
        return;
    m_focused = position;
    const QRect rect = MarkRect(position);
    // The focus widget is placed on the mark without scrolling, unlike FocusMark.
    if (!rect.isNull())
        m_focus->move(rect.topLeft());
    // The flag holds only during setFocus, so focusInEvent skips ensureVisible and the view stays
    // where it is.
    const QScopedValueRollback restoring(m_isRestoringFocus, true);
    m_focus->setFocus(Qt::OtherFocusReason);
}

QWidget *ChoiceMarks::FocusWidget() const
{
    return m_focus;
}

bool ChoiceMarks::MousePress(QMouseEvent &event)
{
    if (event.button() != Qt::LeftButton || !m_isEnabled)
        return false;
    const int position = MarkAt(event.position().toPoint());
    if (position < 0)
        return false;
    // Hovered is set too because initOption draws a mark sunken only when it is both pressed and
    // hovered.
    m_pressed = m_hovered = position;
    FocusMark(position, Qt::MouseFocusReason);
    updateMark(position);
    return true;
}

bool ChoiceMarks::MouseRelease(QMouseEvent &event)
{
    // A release is taken whenever a press was, but it clicks only over the same mark, as a button
    // does.
    if (event.button() != Qt::LeftButton || m_pressed < 0)
        return false;
    const int pressed = std::exchange(m_pressed, -1);
    updateMark(pressed);
    if (MarkAt(event.position().toPoint()) == pressed)
        click(pressed);
    return true;
}

void ChoiceMarks::MouseMove(QMouseEvent &event)
{
    // A release that went elsewhere (another window took it) leaves no mark held down.
    if (event.buttons() == Qt::NoButton && m_pressed >= 0)
        updateMark(std::exchange(m_pressed, -1));
    // A disabled pane lights no mark.
    const int hovered = m_isEnabled ? MarkAt(event.position().toPoint()) : -1;
    if (hovered == m_hovered)
        return;
    updateMark(std::exchange(m_hovered, hovered));
    updateMark(hovered);
}

void ChoiceMarks::MouseLeave()
{
    updateMark(std::exchange(m_hovered, -1));
}

void ChoiceMarks::initOption(QStyleOptionButton &option, const QRectF &rect, int position) const
{
    option.initFrom(m_pane.viewport());
    option.rect = rect.toRect();
    option.text = m_captionOf ? m_captionOf(position) : QString();
    // The bits initFrom copied from the viewport are cleared, then set from the marks' own state.
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Enabled);
    if (m_isEnabled)
        option.state |= QStyle::State_Enabled;
    option.state |= IsChecked(position) ? QStyle::State_On : QStyle::State_Off;
    if (position == m_hovered)
        option.state |= QStyle::State_MouseOver;
    // Dragging off a pressed mark draws it raised again until the pointer comes back.
    if (position == m_pressed && position == m_hovered)
        option.state |= QStyle::State_Sunken;
    if (position == m_focused && m_focus->hasFocus())
        option.state |= QStyle::State_HasFocus;
    if (!m_isEnabled)
        option.palette.setCurrentColorGroup(QPalette::Disabled);
}

void ChoiceMarks::PaintMark(QPainter &painter, const QRectF &rect, int position) const
{
    if (position < 0 || position >= Count())
        return;
    QStyleOptionButton option;
    initOption(option, rect, position);
    // Only the mark shows: the caption a button of this size would clip stays clipped.
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    const QStyle::ControlElement element = m_kind == Kind::Radio ? QStyle::CE_RadioButton : QStyle::CE_CheckBox;
    m_pane.style()->drawControl(element, &option, &painter, m_pane.viewport());
    painter.restore();
}

void ChoiceMarks::updateMark(int position)
{
    const QRect rect = MarkRect(position);
    // A mark whose cell is not laid out has a null rectangle and nothing is repainted.
    if (!rect.isNull())
        m_pane.viewport()->update(rect);
}

void ChoiceMarks::ensureVisible(int position)
{
    // A choice whose table is not in the text is brought in through the revealer before its place
    // is looked up.
    if (position >= 0 && position < Count() && m_tables[std::size_t(position)] == nullptr && m_reveal)
        m_reveal(position);
    const QRect rect = MarkRect(position);
    if (rect.isNull())
        return;
    m_focus->move(rect.topLeft());
    QScrollBar *bar = m_pane.verticalScrollBar();
    const int height = m_pane.viewport()->height();
    // Scrolling overshoots by one mark height as a margin: a mark at top -30 with the bar at 200
    // sets the bar to 200 - 30 - 16 = 154.
    if (rect.top() < 0)
        bar->setValue(bar->value() + rect.top() - MarkHeight);
    else if (rect.bottom() >= height)
        bar->setValue(bar->value() + rect.bottom() - height + MarkHeight);
    // Scrolling moves the mark in viewport coordinates, so its place is read again.
    m_focus->move(MarkRect(position).topLeft());
}

void ChoiceMarks::click(int position)
{
    if (!m_isEnabled || position < 0 || position >= Count())
        return;
    Q_EMIT MarkClicked(position);
}

bool ChoiceMarks::stepFocus(bool isForward)
{
    // With 3 marks and mark 2 focused, a forward step gives 3, which is out of range, so false
    // lets the focus leave the marks.
    const int next = m_focused + (isForward ? 1 : -1);
    if (!m_focus->hasFocus() || next < 0 || next >= Count())
        return false;
    FocusMark(next, isForward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void ChoiceMarks::keyPress(QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Space:
        // A held Space clicks once, and Space with a modifier goes on to the pane.
        if (event.modifiers() == Qt::NoModifier && !event.isAutoRepeat()) {
            click(m_focused);
            return;
        }
        break;
    // The arrows move the focus among the marks as among a row of buttons, without clicking.
    case Qt::Key_Left:
    case Qt::Key_Up:
        // The arrows step as Tab does, so at either end they also move the focus out of the marks.
        m_focus->focusNextPrevChild(false);
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        m_focus->focusNextPrevChild(true);
        return;
    default:
        break;
    }
    // Other keys are ignored so they reach the pane.
    event.ignore();
}

void ChoiceMarks::shortcut(int shortcutId, bool isAmbiguous)
{
    const auto found = std::find_if(m_shortcuts.begin(), m_shortcuts.end(),
                                    [shortcutId](const auto &entry) { return entry.first == shortcutId; });
    if (found == m_shortcuts.end() || !m_isEnabled)
        return;
    // Another control of the window takes the same key: the key goes from one to the next.
    FocusMark(found->second, Qt::ShortcutFocusReason);
    // A key unique in the window both focuses and clicks; an ambiguous one only moves the focus.
    if (!isAmbiguous)
        click(found->second);
}

#include "ChoiceMarks.moc"
