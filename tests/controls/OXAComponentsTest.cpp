/*
 * Checks how the flat panel paints its insets, bevels and borders, when the report view and scroll
 * box get a flat border, and the arrow and glyph logic of the two speed buttons. The pixel tests
 * grab each widget into a QImage and compare single pixels with palette colours, so they depend on
 * exact frame widths. The glyph and layout tests call GlyphCell and CalcButtonLayout directly with
 * tables of cases.
 */
#include <FlatBorderReportView.h>
#include <OXAComponents.h>

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(TFlatPanel, PaintsNothingOfItsOwnInTheInsets)
{
    // The parent fills its background red, so any inset pixel the panel leaves unpainted shows red
    // in the grab, while its paint rectangle shows blue.
    QWidget parent;
    parent.resize(60, 60);
    parent.setAutoFillBackground(true);
    QPalette red = parent.palette();
    red.setColor(QPalette::Window, Qt::red);
    parent.setPalette(red);
    auto *panel = new TFlatPanel(&parent);
    panel->SetEraseBkgnd(false);
    panel->SetBevelOuter(TBevelCut::bvNone);
    panel->SetColor(Qt::blue);
    panel->setGeometry(0, 0, 50, 50);
    // Calls each of the four border setters through a member-function pointer, giving 5-pixel
    // insets on every side. 50 minus 5 on each side leaves the 40 by 40 rectangle at (5, 5).
    for (auto setter : {&TFlatPanel::SetTopBorder, &TFlatPanel::SetLeftBorder, &TFlatPanel::SetRightBorder,
                        &TFlatPanel::SetBottomBorder})
        (panel->*setter)(5);
    EXPECT_EQ(panel->PaintRect(), QRect(5, 5, 40, 40));
    const QImage image = parent.grab().toImage();
    EXPECT_EQ(image.pixelColor(2, 25).rgb(), QColor(QColor(Qt::red)).rgb());
    EXPECT_EQ(image.pixelColor(47, 25).rgb(), QColor(QColor(Qt::red)).rgb());
    EXPECT_EQ(image.pixelColor(25, 2).rgb(), QColor(QColor(Qt::red)).rgb());
    EXPECT_EQ(image.pixelColor(5, 5).rgb(), QColor(QColor(Qt::blue)).rgb());
    EXPECT_EQ(image.pixelColor(44, 44).rgb(), QColor(QColor(Qt::blue)).rgb());
}

TEST(TFlatPanel, RaisedBevelAndSingleBorders)
{
    TFlatPanel panel;
    panel.resize(40, 30);
    const QColor light = panel.palette().color(QPalette::Light);
    const QColor shadow = panel.palette().color(QPalette::Dark);
    QImage image = panel.grab().toImage();
    // With default settings the panel is expected to draw a raised bevel, light on the left column
    // and dark on the right.
    EXPECT_EQ(image.pixelColor(0, 10).rgb(), QColor(light).rgb());
    EXPECT_EQ(image.pixelColor(39, 10).rgb(), QColor(shadow).rgb());

    panel.SetBorderStyle(TBorderStyle::bsSingle);
    panel.SetCtl3D(false);
    // A single border without the 3D look takes one pixel per side, so 40 by 30 becomes 38 by 28,
    // and the light bevel moves one pixel in.
    EXPECT_EQ(panel.contentsRect(), QRect(1, 1, 38, 28));
    image = panel.grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 10).rgb(), QColor(shadow).rgb());
    EXPECT_EQ(image.pixelColor(1, 10).rgb(), QColor(light).rgb());

    panel.SetCtl3D(true);
    // With the 3D look the single border takes two pixels per side, and its outer column shows the
    // button colour.
    EXPECT_EQ(panel.contentsRect(), QRect(2, 2, 36, 26));
    image = panel.grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 10).rgb(), QColor(panel.palette().color(QPalette::Button)).rgb());
    EXPECT_EQ(image.pixelColor(1, 10).rgb(), QColor(shadow).rgb());
}

TEST(FlatBorder, SingleBorderIsFlatOnlyWithout3DLook)
{
    FlatBorderReportView tree;
    tree.resize(80, 60);
    tree.SetBorderStyle(TBorderStyle::bsSingle);
    const QColor shadow = tree.palette().color(QPalette::Dark);
    tree.SetCtl3D(false);
    // hasFlatBorder holds only for bsSingle with Ctl3D off, and the border is then dark on the
    // left edge and at the bottom-right corner.
    EXPECT_TRUE(tree.hasFlatBorder());
    EXPECT_EQ(tree.grab().toImage().pixelColor(0, 30).rgb(), QColor(shadow).rgb());
    EXPECT_EQ(tree.grab().toImage().pixelColor(79, 59).rgb(), QColor(shadow).rgb());
    tree.SetCtl3D(true);
    EXPECT_FALSE(tree.hasFlatBorder());
    EXPECT_EQ(tree.frameShape(), QFrame::StyledPanel);
    tree.SetBorderStyle(TBorderStyle::bsNone);
    EXPECT_EQ(tree.frameWidth(), 0);

    TFlatScrollBox box;
    EXPECT_EQ(box.size(), QSize(185, 41));
    EXPECT_EQ(box.BorderStyle(), TBorderStyle::bsSingle);
}

TEST(TOXASpeedButton, TypeGivesTheArrow)
{
    TOXASpeedButton button;
    EXPECT_EQ(button.SpeedButtonType(), TOXASpeedButtonType::vstUp);
    EXPECT_EQ(button.arrowType(), Qt::UpArrow);
    button.SetSpeedButtonType(TOXASpeedButtonType::vstDown);
    EXPECT_EQ(button.arrowType(), Qt::DownArrow);
}

TEST(TXPSpeedButton, GlyphCellByState)
{
    struct Case
    {
        int cells;
        bool enabled, down, exclusive;
        int expected;
    };
    // One cell always gives 0, and two cells give 1 only when disabled. With three cells a down
    // button picks 2, and with four an exclusive down button picks 3.
    const Case cases[] = {
        {1, false, true, true, 0}, {2, false, false, false, 1}, {2, true, true, false, 0},
        {3, true, true, false, 2}, {4, true, true, true, 3},    {3, true, true, true, 2},
        {4, true, false, false, 0},
    };
    for (const Case &c : cases) {
        // Packs the case into decimal digits for the failure trace, so {3, true, true, false}
        // shows as 3110.
        SCOPED_TRACE(c.cells * 1000 + c.enabled * 100 + c.down * 10 + c.exclusive);
        EXPECT_EQ(GlyphCell(c.cells, c.enabled, c.down, c.exclusive), c.expected);
    }
}

TEST(TXPSpeedButton, GlyphLayoutSharesTheFreeSpace)
{
    const QRect client(0, 0, 100, 30);
    const QSize glyph(16, 16);
    const QSize text(40, 14);
    struct Case
    {
        const char *name;
        TButtonLayout layout;
        int margin, spacing;
        bool rtl;
        QPoint glyphAt;
        QPoint textAt;
    };
    // Client 100 by 30, glyph 16 by 16, text 40 by 14, so the glyph sits at y (30 - 16) / 2 = 7
    // and the text at 8. With margin and spacing both -1, the 44 free pixels split into thirds of
    // 14. With spacing 4, the 60-pixel group is centred at 20. With margin 2, half of the 42
    // pixels left, 21, goes between. Glyph right with margin 3 gives 100 - 3 - 16 = 81 and text 81
    // - 4 - 40 = 37, which glyph left in right-to-left mode reproduces.
    const Case cases[] = {
        {"thirds", TButtonLayout::blGlyphLeft, -1, -1, false, QPoint(14, 7), QPoint(14 + 16 + 14, 8)},
        {"centred group", TButtonLayout::blGlyphLeft, -1, 4, false, QPoint(20, 7), QPoint(40, 8)},
        {"half of the rest between", TButtonLayout::blGlyphLeft, 2, -1, false, QPoint(2, 7), QPoint(2 + 16 + 21, 8)},
        {"fixed", TButtonLayout::blGlyphRight, 3, 4, false, QPoint(81, 7), QPoint(37, 8)},
        {"mirrored", TButtonLayout::blGlyphLeft, 3, 4, true, QPoint(81, 7), QPoint(37, 8)},
        {"glyph above", TButtonLayout::blGlyphTop, 0, 0, false, QPoint(42, 0), QPoint(30, 16)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto placed = CalcButtonLayout(client, glyph, text, c.layout, c.margin, c.spacing, c.rtl);
        EXPECT_EQ(placed.glyphPosition, c.glyphAt);
        EXPECT_EQ(placed.textRect.topLeft(), c.textAt);
    }
}
