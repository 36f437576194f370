/*
 * Paints a progress bar as a one-pixel button-face frame around an inner strip, whose left part is
 * filled with the highlight colour and the rest with button face. HighlightWidth turns Position
 * within Min..Max into that left part's width.
 */
#include "OXAProgressBar.h"

#include "SystemColors.h"

#include <OXAUtils.h>

#include <QPainter>

#include <algorithm>

TOXAProgressBar::TOXAProgressBar(QWidget *parent)
    : QWidget(parent)
{
    // paintEvent covers every pixel with the frame and the two fills, so Qt need not erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(150, 16);
}

void TOXAProgressBar::SetMin(int value)
{
    if (value == m_min)
        return;
    m_min = value;
    update();
}

void TOXAProgressBar::SetMax(int value)
{
    if (value == m_max)
        return;
    m_max = value;
    update();
}

void TOXAProgressBar::SetPosition(int value)
{
    if (value == m_position)
        return;
    m_position = value;
    repaint();
}

int TOXAProgressBar::HighlightWidth() const
{
    const int innerWidth = std::max(0, width() - 2);
    if (m_max == m_min)
        return 0;
    // 64-bit operands keep width times offset from overflowing. Example: width 152 gives inner
    // 150; Min 0, Max 100, Position 20 gives 150 * 20 / 100 = 30.
    const qint64 share = RoundHalfEven(qint64(innerWidth) * (qint64(m_position) - m_min), qint64(m_max) - m_min);
    // A Position outside Min..Max is clamped to an empty or full bar.
    return int(std::clamp<qint64>(share, 0, innerWidth));
}

void TOXAProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    painter.setPen(SystemColors::BtnFace(this));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const int highlight = HighlightWidth();
    painter.fillRect(QRect(inner.left(), inner.top(), highlight, inner.height()), SystemColors::Highlight(this));
    painter.fillRect(QRect(inner.left() + highlight, inner.top(), inner.width() - highlight, inner.height()),
                     SystemColors::BtnFace(this));
}
