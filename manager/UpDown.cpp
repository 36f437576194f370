/*
 * Two stacked, auto-repeating arrow buttons each call Step with +1 or -1; Step offers the new
 * value to ChangingEx, then clamps it into the range and emits Clicked. SetMin and SetMax keep the
 * minimum at or below the maximum by moving the other bound, and they re-clamp the position.
 */
#include "UpDown.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

UpDown::UpDown(QWidget *parent)
    : QWidget(parent)
{
    m_up = new QToolButton(this);
    m_up->setObjectName(u"up"_s);
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(this);
    m_down->setObjectName(u"down"_s);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton *button : {m_up, m_down}) {
        // NoFocus leaves keyboard focus in the edit that shows the number.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        button->setFixedWidth(16);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void UpDown::SetMin(int value)
{
    m_min = value;
    m_max = std::max(m_max, m_min);
    m_position = std::clamp(m_position, m_min, m_max);
}

void UpDown::SetMax(int value)
{
    m_max = value;
    m_min = std::min(m_min, m_max);
    m_position = std::clamp(m_position, m_min, m_max);
}

void UpDown::SetPosition(int value)
{
    m_position = std::clamp(value, m_min, m_max);
}

void UpDown::Step(int delta)
{
    if (!isEnabled())
        return;
    // Not clamped here: at position 100 with maximum 100 the handler sees 101, and if it allows
    // the step the position stays 100 yet Clicked is still emitted.
    const int newValue = m_position + delta;
    bool allowChange = true;
    Q_EMIT ChangingEx(newValue, allowChange);
    if (!allowChange)
        return;
    SetPosition(newValue);
    Q_EMIT Clicked();
}
