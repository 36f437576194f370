#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QWidget>

class QPainter;
class QPaintEvent;

// The geometry and values of one score chart: two horizontal bars, the required score and the
// candidate's, on a 0..1000 scale with a dotted grid. Sizes in pixels.
struct ScoreChartLayout
{
    QSize Size;
    QFont Font;
    QColor BgColor;
    int TextOffset = 100;
    int BottomTextHeight = 30;
    int RequiredScore = 700;
    int YourScore = 0;
    int BarHeight = 20;
};

// Draws the chart on any painter, in pixels from (0, 0). Scores are drawn clamped to 0..1000.
void PaintScoreChart(QPainter &painter, const ScoreChartLayout &layout);

// The chart of the score report: 483 x 100 pixels, Arial 10, no room for labels; drawn at
// scale times the resolution, with that device pixel ratio.
QImage ScoreReportChartImage(int passingScore, int score, int scale = 3);

// The two-bar score chart control.
class TScoreChart : public QWidget
{
    Q_OBJECT

public:
    explicit TScoreChart(QWidget *parent = nullptr);

    int TextOffset() const { return m_layout.TextOffset; }
    void SetTextOffset(int value);
    int BottomTextHeight() const { return m_layout.BottomTextHeight; }
    void SetBottomTextHeight(int value);
    int RequiredScore() const { return m_layout.RequiredScore; }
    void SetRequiredScore(int value);
    int YourScore() const { return m_layout.YourScore; }
    void SetYourScore(int value);
    QColor BgColor() const { return m_layout.BgColor; }
    void SetBgColor(const QColor &value);
    int BarHeight() const { return m_layout.BarHeight; }
    void SetBarHeight(int value);

    // Draws the chart at the control's size with its font.
    void PaintTo(QPainter &painter) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setValue(int &field, int value);

    ScoreChartLayout m_layout;
};
