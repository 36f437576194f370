/*
 * Couples a text edit with an UpDown control so that the two always show one number within the
 * range Min + 1 to Max. User typing moves the UpDown only while the number is valid, UpDown steps
 * write their value into the edit, and Enter, Escape and leaving the edit are handled through the
 * event filter and the exit handlers. An invalid entry brings up a range warning, while a pending
 * exit flag merges repeated exit requests into a single deferred check.
 */
#include "NumberBox.h"

#include "UpDown.h"

#include <OXAMessageDialog.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

// The characters that may reach the edit: digits, Backspace and Ctrl+Z.
bool isAcceptedCharacter(const QKeyEvent &event)
{
    const QString text = event.text();
    if (text.isEmpty())
        return true;   // no character: navigation and editing keys
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0);
    return (c >= u'0' && c <= u'9') || c == u'\b' || c == QChar(0x1A);
}

} // namespace

// A null widget cannot take focus.
bool CanTakeFocus(const QWidget *widget)
{
    return widget && widget->isVisible() && widget->isEnabled();
}

NumberBox::NumberBox(QLineEdit *edit, UpDown *upDown, QWidget *dialog)
    : QObject(dialog)
    , m_edit(edit)
    , m_upDown(upDown)
    , m_dialog(dialog)
{
    m_edit->installEventFilter(this);
    // Only the user's typing counts as a change: text set by the code never reaches EditChange.
    connect(m_edit, &QLineEdit::textEdited, this, [this] { EditChange(); });
    connect(m_upDown, &UpDown::ChangingEx, this, [this](int newValue, bool &allowChange) {
        UpDownChangingEx(newValue, allowChange);
    });
    connect(m_upDown, &UpDown::Clicked, this, [this] { UpDownClick(); });
}

int NumberBox::Value() const
{
    bool isNumber = false;
    const int value = m_edit->text().toInt(&isNumber);
    // -1 stands for text that is not a whole number, including empty text.
    return isNumber ? value : -1;
}

bool NumberBox::IsValid(int value) const
{
    // The lower bound is one above the UpDown's Min; for example, with Min 0 and Max 99, the
    // values 1 to 99 are valid.
    return value >= m_upDown->Min() + 1 && value <= m_upDown->Max();
}

QString NumberBox::RangeMessage() const
{
    return u"Please enter an integer value from %1 to %2."_s.arg(m_upDown->Min() + 1).arg(m_upDown->Max());
}

void NumberBox::EditChange()
{
    const int value = Value();
    // Invalid text leaves the position unchanged, and it is dealt with when the edit is left or
    // Enter is pressed.
    if (IsValid(value))
        m_upDown->SetPosition(value);
}

void NumberBox::UpDownChangingEx(int newValue, bool &allowChange)
{
    // A step outside the range is vetoed, and the edit is reset to the position the UpDown keeps.
    if (!IsValid(newValue)) {
        allowChange = false;
        UpDownClick();
        return;
    }
    m_edit->setText(QString::number(newValue));
}

void NumberBox::UpDownClick()
{
    const QString position = QString::number(m_upDown->Position());
    if (m_edit->text() != position)
        m_edit->setText(position);
    m_edit->selectAll();
    if (CanTakeFocus(m_edit) && !m_edit->hasFocus())
        m_edit->setFocus(Qt::OtherFocusReason);
}

void NumberBox::ShowPosition()
{
    m_edit->setText(QString::number(m_upDown->Position()));
    m_edit->selectAll();
}

bool NumberBox::checkValue(bool refocus)
{
    // Clearing the flag first makes a deferred exit that is already scheduled do nothing once
    // Enter has checked the value.
    m_isExitPending = false;
    const int value = Value();
    if (IsValid(value)) {
        m_upDown->SetPosition(value);
        ShowPosition();
        return true;
    }
    // A hidden or disabled edit is quietly reset to the current position, with no warning.
    if (!CanTakeFocus(m_edit)) {
        ShowPosition();
        return false;
    }
    WarningBox(m_dialog, RangeMessage());
    // Only a check on leaving the edit brings the focus back to it; after Enter, the edit still
    // has focus.
    if (refocus)
        m_edit->setFocus(Qt::OtherFocusReason);
    return false;
}

void NumberBox::EditExit()
{
    checkValue(true);
}

void NumberBox::EditEnter()
{
    checkValue(false);
}

void NumberBox::EditEscape()
{
    ShowPosition();
}

void NumberBox::ScheduleExit()
{
    if (m_isExitPending)
        return;
    m_isExitPending = true;
    // The zero-delay timer runs the check after the current event has been handled, and the flag
    // turns repeated requests into a single check.
    QTimer::singleShot(0, this, [this] { RunPendingExit(); });
}

void NumberBox::RunPendingExit()
{
    // Enter may have run the check, and cleared the flag, after the exit was scheduled.
    if (m_isExitPending)
        EditExit();
}

bool NumberBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto &key = static_cast<const QKeyEvent &>(*event);
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        EditEnter();
        // Returning true stops the key here, so it reaches neither the edit nor the dialog.
        return true;
    case Qt::Key_Escape:
        EditEscape();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false; // moves the focus on: the dialog's key, not a character of the edit
    default:
        // Keys that would type any other character are swallowed, while keys without text pass
        // through unchanged.
        return !isAcceptedCharacter(key);
    }
}
