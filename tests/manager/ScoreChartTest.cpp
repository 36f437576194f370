#include <ScoreChart.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

const QRgb blue = qRgb(0, 0, 255);
const QRgb red = qRgb(255, 0, 0);
const QRgb green = qRgb(0, 128, 0);
const QRgb grey = qRgb(128, 128, 128);
const QRgb white = qRgb(255, 255, 255);

// The report's chart at its own resolution: 483 x 100, no label room. Plot from x 2 to 467,
// bottom 68; required bar around y 20, the candidate's around y 49.
QImage chart(int required, int yours)
{
    ScoreChartLayout layout;
    layout.Size = QSize(483, 100);
    layout.Font = QFont(QStringLiteral("Arial"));
    layout.Font.setPointSize(10);
    layout.BgColor = Qt::white;
    layout.TextOffset = 0;
    layout.RequiredScore = required;
    layout.YourScore = yours;
    QImage image(layout.Size, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintScoreChart(painter, layout);
    painter.end();
    return image;
}

QRgb at(const QImage &image, int x, int y)
{
    return (image.pixel(x, y) & 0xFFFFFF) | 0xFF000000;
}

} // namespace

TEST(ScoreChart, BarsAndPlotFollowTheGeometry)
{
    const QImage image = chart(700, 500);
    // Required bar: x 2 .. 2 + trunc(466 * 0.7) - 1 = 327, y 10 .. 29, blue inside a grey outline.
    EXPECT_EQ(at(image, 100, 20), blue);
    EXPECT_EQ(at(image, 2, 20), grey);
    EXPECT_EQ(at(image, 327, 20), grey);
    EXPECT_EQ(at(image, 100, 10), grey);
    EXPECT_EQ(at(image, 100, 29), grey);
    EXPECT_EQ(at(image, 100, 30), white);
    EXPECT_NE(at(image, 328, 20), blue);
    // The candidate's bar below the required score is red: x 2 .. 234, y 39 .. 58.
    EXPECT_EQ(at(image, 100, 49), red);
    EXPECT_EQ(at(image, 234, 49), grey);
    // Plot outline: x 2 .. 467, y 0 .. 68; the solid middle line at x 234 with its tick.
    EXPECT_EQ(at(image, 400, 0), grey);
    EXPECT_EQ(at(image, 400, 68), grey);
    EXPECT_EQ(at(image, 467, 60), grey);
    EXPECT_EQ(at(image, 468, 60), white);
    EXPECT_EQ(at(image, 234, 64), grey);
    EXPECT_EQ(at(image, 234, 75), grey);
    EXPECT_EQ(at(image, 234, 77), white);
    EXPECT_EQ(at(image, 2, 75), grey);
    EXPECT_EQ(at(image, 467, 75), grey);
    // Corners of the client area are background.
    EXPECT_EQ(at(image, 482, 0), white);
    EXPECT_EQ(at(image, 0, 99), white);
}

TEST(ScoreChart, GradeColourAndClampedScores)
{
    struct Case
    {
        int required;
        int yours;
        int yourRight; // last pixel of the candidate's bar
        QRgb fill;
    };
    const Case cases[] = {
        {700, 700, 327, green},  // equal passes
        {700, 1500, 467, green}, // clamped to 1000: the whole plot
        {-50, 0, -1, 0},         // both clamped to 0: no bar drawn
        {1200, 999, 466, red},   // required clamped to 1000, 999 is below it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.yours);
        const QImage image = chart(c.required, c.yours);
        if (c.yourRight < 0) {
            EXPECT_EQ(at(image, 100, 49), white);
            continue;
        }
        EXPECT_EQ(at(image, 100, 49), c.fill);
        EXPECT_EQ(at(image, c.yourRight, 49), grey);
    }
}

TEST(ScoreChart, ControlDefaultsAndSetters)
{
    TScoreChart control;
    EXPECT_EQ(control.TextOffset(), 100);
    EXPECT_EQ(control.BottomTextHeight(), 30);
    EXPECT_EQ(control.RequiredScore(), 700);
    EXPECT_EQ(control.YourScore(), 0);
    EXPECT_EQ(control.BarHeight(), 20);
    EXPECT_EQ(control.focusPolicy(), Qt::NoFocus);
    control.SetYourScore(820);
    EXPECT_EQ(control.YourScore(), 820);
    control.resize(400, 120);
    QImage image(control.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    control.PaintTo(painter);
    painter.end();
    // Labels take the left 100 pixels; the plot starts at 102.
    EXPECT_EQ(at(image, 102, (120 - 30) / 3 - 3), grey);
    EXPECT_EQ(at(image, 150, (120 - 30) / 3 * 2 + 3), green);
}

TEST(ScoreChart, ReportImageHasTheReportSizeAtItsScale)
{
    const QImage image = ScoreReportChartImage(700, 800, 3);
    EXPECT_EQ(image.size(), QSize(1449, 300));
    EXPECT_EQ(image.deviceIndependentSize(), QSizeF(483, 100));
}
