/*
 * Draws the bar chart comparing the required score with the candidate's on a 0 to 1000 scale, both
 * for an on-screen widget and for a report image. PaintScoreChart does all the drawing from a
 * ScoreChartLayout. TScoreChart keeps a layout whose setters repaint only on change, adding its
 * current size and font at paint time. ScoreReportChartImage fills a fixed-size layout and paints
 * it into an image.
 */
#include "ScoreChart.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

const QColor gridColor(128, 128, 128);
const QColor requiredColor(0, 0, 255);
const QColor failColor(255, 0, 0);
const QColor passColor(0, 128, 0);

// The font's character height in pixels at the screen's 96 dots per inch.
int fontHeight(const QFont &font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    // Points convert to pixels at 96 per inch: 10 points gives lround(13.33) = 13.
    return int(std::lround(font.pointSizeF() * 96.0 / 72.0));
}

// A line from (x1, y1) up to but not including (x2, y2), as the drawing routines of the chart
// were laid out: vertical lines only.
void verticalLine(QPainter &painter, int x, int y1, int y2)
{
    if (y2 > y1)
        painter.drawLine(x, y1, x, y2 - 1);
}

// A rectangle covering left..right-1 and top..bottom-1, outlined with the pen.
void rectangle(QPainter &painter, int left, int top, int right, int bottom)
{
    if (right - left < 1 || bottom - top < 1)
        return;
    // A stroked QRect covers one pixel more than its width, so width right - left - 1 ends the
    // outline at right - 1. For example, left 10 and right 20 covers pixels 10 to 19.
    painter.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

void textAt(QPainter &painter, const QRect &rect, Qt::Alignment alignment, const QString &text)
{
    // A rectangle narrower than its text still places it by its edge.
    const int width = painter.fontMetrics().horizontalAdvance(text);
    // Right alignment puts the text's end at the rectangle's right edge even when the text is
    // wider: rect left 0, width 50, text 80 gives left -30.
    const int left = alignment & Qt::AlignRight ? rect.left() + rect.width() - width : rect.left();
    painter.drawText(QRect(left, rect.top(), width + 1, std::max(rect.height(), painter.fontMetrics().height())),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

} // namespace

void PaintScoreChart(QPainter &painter, const ScoreChartLayout &layout)
{
    const int w = layout.Size.width();
    const int h = layout.Size.height();
    const int b = layout.BottomTextHeight;
    const int t = layout.TextOffset;
    // Scores outside 0..1000 are clamped, so bars never run past the plot.
    const int required = std::clamp(layout.RequiredScore, 0, 1000);
    const int yours = std::clamp(layout.YourScore, 0, 1000);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, 0, w, h), layout.BgColor);
    painter.setFont(layout.Font);
    const int f = fontHeight(layout.Font);

    // The bars sit near one third and two thirds of the height above the bottom text, pushed 3
    // pixels apart: h 100 and b 20 give y1 23 and y2 55.
    const int y1 = (h - b) / 3 - 3;
    const int y2 = (h - b) / 3 * 2 + 3;
    painter.setPen(QPen(Qt::black));
    textAt(painter, QRect(QPoint(0, y1 - f / 2 - 2), QPoint(t - 10 - 1, y1 + f / 2 + 4 - 1)), Qt::AlignRight,
           u"Required Score"_s);
    textAt(painter, QRect(QPoint(0, y2 - f / 2 - 2), QPoint(t - 10 - 1, y2 + f / 2 + 4 - 1)), Qt::AlignRight,
           u"Your Score"_s);

    const int l = t + 2;
    const int plotRight = w - 15;
    const int p = h - b - 1;
    const int d = plotRight - l;
    // Bar length scales the score over the plot width d and truncates: d 400 and score 750 give
    // 300 pixels.
    const int requiredRight = l + int(std::trunc(double(d) * required / 1000.0));
    const int yourRight = l + int(std::trunc(double(d) * yours / 1000.0));

    const double step = double(d) / 10.0;
    painter.setPen(QPen(gridColor, 1, Qt::DotLine));
    // Nine dotted lines mark each tenth except the middle. The middle line is drawn solid below,
    // extending past the plot as a tick alongside the two end ticks.
    for (int i = 1; i <= 9; ++i) {
        if (i != 5)
            verticalLine(painter, int(std::trunc(i * step + l)) - 1, 0, p - 1);
    }
    painter.setPen(QPen(gridColor, 1, Qt::SolidLine));
    const int middle = int(std::trunc(5 * step + l)) - 1;
    verticalLine(painter, middle, 1, p - 1);
    verticalLine(painter, middle, p - 1, p + 8);
    verticalLine(painter, l, p - 1, p + 8);
    verticalLine(painter, w - 16, p - 1, p + 8);

    painter.setBrush(requiredColor);
    rectangle(painter, l, y1 - layout.BarHeight / 2, requiredRight, y1 + layout.BarHeight / 2);
    // A score equal to the required one counts as a pass and is drawn green.
    painter.setBrush(yours < required ? failColor : passColor);
    rectangle(painter, l, y2 - layout.BarHeight / 2, yourRight, y2 + layout.BarHeight / 2);
    painter.setBrush(Qt::NoBrush);
    rectangle(painter, l, 0, plotRight, p);

    painter.setPen(QPen(Qt::black));
    // Axis labels start 10 pixels into the bottom text area, at the plot's left, middle and right.
    const int top = h - b + 10;
    textAt(painter, QRect(l - 2, top, 30, f), Qt::AlignLeft, u"0"_s);
    textAt(painter, QRect(l + d / 2 - 9, top, 30, f), Qt::AlignLeft, u"500"_s);
    textAt(painter, QRect(l + d - 15, top, 30, f), Qt::AlignLeft, u"1000"_s);
    painter.restore();
}

QImage ScoreReportChartImage(int passingScore, int score, int scale)
{
    ScoreChartLayout layout;
    // The report image is 483 by 100 logical pixels. scale multiplies the bitmap size and sets the
    // device pixel ratio, so drawing coordinates stay logical.
    layout.Size = QSize(483, 100);
    layout.Font = QFont(u"Arial"_s);
    layout.Font.setPointSize(10);
    layout.BgColor = Qt::white;
    layout.TextOffset = 0;
    layout.RequiredScore = passingScore;
    layout.YourScore = score;
    QImage image(layout.Size * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintScoreChart(painter, layout);
    painter.end();
    return image;
}

TScoreChart::TScoreChart(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The background starts as the palette's Base colour. WA_OpaquePaintEvent is valid because
    // PaintScoreChart fills the whole widget first.
    m_layout.BgColor = palette().color(QPalette::Base);
}

// Shared by the integer setters, so a repaint is requested only when the value changes.
void TScoreChart::setValue(int &field, int value)
{
    if (field == value)
        return;
    field = value;
    update();
}

void TScoreChart::SetTextOffset(int value)
{
    setValue(m_layout.TextOffset, value);
}

void TScoreChart::SetBottomTextHeight(int value)
{
    setValue(m_layout.BottomTextHeight, value);
}

void TScoreChart::SetRequiredScore(int value)
{
    setValue(m_layout.RequiredScore, value);
}

void TScoreChart::SetYourScore(int value)
{
    setValue(m_layout.YourScore, value);
}

void TScoreChart::SetBarHeight(int value)
{
    setValue(m_layout.BarHeight, value);
}

void TScoreChart::SetBgColor(const QColor &value)
{
    if (m_layout.BgColor == value)
        return;
    m_layout.BgColor = value;
    update();
}

void TScoreChart::PaintTo(QPainter &painter) const
{
    // The layout is copied so the widget's size and font apply to this paint only, and m_layout
    // keeps the values from the setters.
    ScoreChartLayout layout = m_layout;
    layout.Size = size();
    layout.Font = font();
    PaintScoreChart(painter, layout);
}

void TScoreChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintTo(painter);
}
