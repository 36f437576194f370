#pragma once

#include <QObject>

class QLineEdit;
class UpDown;

// An edit for a whole number with its up-down: the Exam Mode dialog's time limit and question
// count work alike. A value is valid from the up-down's minimum + 1 to its maximum. Only digits,
// Backspace and Ctrl+Z are typed into the edit; a valid typed value moves the up-down; Enter
// checks the value, Escape shows the up-down's position again.
class NumberBox : public QObject
{
    Q_OBJECT

public:
    NumberBox(QLineEdit *edit, UpDown *upDown, QWidget *dialog);

    QLineEdit *edit() const { return m_edit; }
    UpDown *upDown() const { return m_upDown; }

    // The text as a number, -1 when it is not one.
    int Value() const;
    bool IsValid(int value) const;
    // "Please enter an integer value from %d to %d." for this box's range.
    QString RangeMessage() const;

    // Handlers of the edit and the up-down.
    void EditChange();
    void UpDownChangingEx(int newValue, bool &allowChange);
    void UpDownClick();
    // Leaving the edit: a valid value is taken; an invalid one is refused with the range message
    // and the focus comes back into the edit, or, when the edit cannot take the focus, the
    // up-down's position is shown again.
    void EditExit();
    void EditEnter();
    void EditEscape();

    // Shows the up-down's position with all text selected.
    void ShowPosition();
    // The focus left the edit for another control of the dialog; the check runs once the
    // focus change is over. Cancelled by CancelPendingExit.
    void ScheduleExit();
    void CancelPendingExit() { m_isExitPending = false; }
    void RunPendingExit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool checkValue(bool refocus);

    QLineEdit *m_edit;
    UpDown *m_upDown;
    QWidget *m_dialog;
    bool m_isExitPending = false;
};

// Whether the widget and everything around it is visible and enabled.
bool CanTakeFocus(const QWidget *widget);
