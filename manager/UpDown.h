#pragma once

#include <QWidget>

class QToolButton;

// A pair of arrow buttons that steps a position between a minimum and a maximum, kept apart from
// the edit that shows the number: each step is first offered to ChangingEx, which may refuse it;
// a step that went through is followed by Clicked.
class UpDown : public QWidget
{
    Q_OBJECT

public:
    explicit UpDown(QWidget *parent);

    int Min() const { return m_min; }
    int Max() const { return m_max; }
    int Position() const { return m_position; }
    void SetMin(int value);
    void SetMax(int value);
    // Kept within the range.
    void SetPosition(int value);

    // A press of the up (+1) or down (-1) button.
    void Step(int delta);

Q_SIGNALS:
    // The position is about to become newValue (which may lie outside the range); clearing
    // allowChange keeps the old position and suppresses Clicked.
    void ChangingEx(int newValue, bool &allowChange);
    void Clicked();

private:
    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
};
