/*
 * Exercises the column grid TItemReview: its top-to-bottom column layout, key and mouse
 * navigation, activation, per-item flags, cell text cutting, scrolling, heights with no room for a
 * row, shared row storage and the single border. The expected rectangles show a 5-pixel margin,
 * 18-pixel rows and 100-pixel columns. The Grid helper sizes a shown widget so its client area
 * holds a chosen number of rows. Each test then drives the widget and reads back ItemIndex,
 * cellRect or a signal spy.
 */
#include <ItemReview.h>

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A grid whose client area holds `lines` cells per column.
struct Grid
{
    // The frame size is measured after show(), as the widget height minus the viewport height, so
    // the client height comes out as exactly lines * 18 + 10: that is `lines` rows plus the
    // 5-pixel margin above and below. With the default 10 lines this is 190.
    explicit Grid(int count, int lines = 10, int width = 400)
    {
        grid.SetItemWidth(100);
        grid.show();
        const int chrome = grid.height() - grid.viewport()->height();
        grid.resize(width, lines * 18 + 10 + chrome);
        grid.SetItemCount(count);
    }
    void press(Qt::Key key) { QTest::keyClick(&grid, key); }

    TItemReview grid;
};

} // namespace

TEST(ItemReview, LaysOutColumnsFromTopToBottom)
{
    // 25 items in 10 rows give 3 columns, the last holding items 20 to 24. Item 12 is column 1,
    // row 2, so x = 5 + 100 = 105 and y = 5 + 2 * 18 = 41. The scroll range is two margins plus
    // three columns, minus the visible width.
    Grid g(25, 10, 250);
    EXPECT_EQ(g.grid.RowsPerColumn(), 10);
    EXPECT_EQ(g.grid.ColumnCount(), 3);
    EXPECT_EQ(g.grid.cellRect(12), QRect(105, 2 * 18 + 5, 100, 18)) << "row 12: third cell of the second column";
    EXPECT_EQ(g.grid.horizontalScrollBar()->maximum(), 5 + 5 + 300 - g.grid.viewport()->width());
}

TEST(ItemReview, ArrowAndPageKeys)
{
    Grid g(25);
    struct Case { int from; Qt::Key key; int to; };
    // Right and Left step by a whole column of 10. Right from a column before the last clamps to
    // item 24, but from 22, already in the last column, it stays put. PageDown and PageUp also
    // move by 10 here, clamping at 24 and 0.
    const Case cases[] = {
        {9, Qt::Key_Right, 19},  {19, Qt::Key_Right, 24}, {15, Qt::Key_Right, 24}, {22, Qt::Key_Right, 22},
        {12, Qt::Key_Left, 2},   {2, Qt::Key_Left, 2},    {0, Qt::Key_Up, 0},       {5, Qt::Key_Up, 4},
        {24, Qt::Key_Down, 24},  {5, Qt::Key_Down, 6},    {20, Qt::Key_PageDown, 24}, {3, Qt::Key_PageDown, 13},
        {3, Qt::Key_PageUp, 0},  {13, Qt::Key_PageUp, 3}, {7, Qt::Key_Home, 0},     {7, Qt::Key_End, 24},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(u"%1 key %2"_s.arg(c.from).arg(c.key).toStdString());
        g.grid.SetItemIndex(c.from);
        g.press(c.key);
        EXPECT_EQ(g.grid.ItemIndex(), c.to);
    }
}

TEST(ItemReview, EnterAndDoubleClickActivate)
{
    Grid g(25);
    QSignalSpy spy(&g.grid, &TItemReview::OnItemActivate);
    g.grid.SetItemIndex(4);
    g.press(Qt::Key_Return);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), 4);
    const QPoint row13 = g.grid.cellRect(13).center();
    // A single click only moves the selection and emits nothing.
    QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {}, row13);
    EXPECT_EQ(g.grid.ItemIndex(), 13);
    EXPECT_EQ(spy.count(), 0);
    // The double click activates the clicked cell, not the selection left by the click before.
    QTest::mouseDClick(g.grid.viewport(), Qt::LeftButton, {}, g.grid.cellRect(2).center());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), 2);
}

TEST(ItemReview, ClicksOutsideTheCellsChangeNothing)
{
    // At 600 pixels all three columns are visible. Column 3 holds only rows 0 to 4, so the space
    // under it, the space right of it and the top-left margin hit no cell.
    Grid g(25, 10, 600);
    g.grid.SetItemIndex(3);
    const QRect last = g.grid.cellRect(24);
    const QPoint belowColumn(last.center().x(), last.bottom() + 10);     // under the last row of column 3
    const QPoint rightOfColumns(g.grid.cellRect(20).right() + 20, 10);   // beyond the third column
    const QPoint inMargin(2, 2);
    for (const QPoint &point : {belowColumn, rightOfColumns, inMargin}) {
        QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {}, point);
        EXPECT_EQ(g.grid.ItemIndex(), 3);
    }
}

TEST(ItemReview, RowCountResetsFlagsOnlyWhenItChanges)
{
    // Items start incomplete, unmarked and not correct, so after item 1 changes two of the three
    // are still incomplete.
    Grid g(3);
    g.grid.SetMarked(1, true);
    g.grid.SetIncomplete(1, false);
    g.grid.SetCorrect(1, true);
    g.grid.SetText(1, u"B"_s);
    g.grid.SetItemCount(3);
    EXPECT_TRUE(g.grid.GetMarked(1));
    EXPECT_FALSE(g.grid.GetIncomplete(1));
    EXPECT_TRUE(g.grid.GetCorrect(1));
    EXPECT_EQ(g.grid.CountIncomplete(), 2);
    EXPECT_EQ(g.grid.CountMarked(), 1);
    // Going through 0 changes the count, so item 1 returns to the defaults; setting the same count
    // again above kept every flag.
    g.grid.SetItemCount(0);
    g.grid.SetItemCount(3);
    EXPECT_FALSE(g.grid.GetMarked(1));
    EXPECT_TRUE(g.grid.GetIncomplete(1));
    EXPECT_FALSE(g.grid.GetCorrect(1));
    EXPECT_FALSE(g.grid.MarkedIsPresent());
    EXPECT_TRUE(g.grid.IncompleteIsPresent());
}

TEST(ItemReview, SummaryIsCutForItsCell)
{
    const QString thirty = u"abcdefghijklmnopqrstuvwxyz1234"_s;
    // With the second flag false, a 30-character text is cut to 23 characters plus an ellipsis;
    // with it true, to 20. A text of exactly 23 is left whole.
    EXPECT_EQ(TItemReview::CellText({false, false, thirty, false}), thirty.left(23) + u"..."_s);
    EXPECT_EQ(TItemReview::CellText({false, true, thirty, false}), thirty.left(20) + u"..."_s);
    EXPECT_EQ(TItemReview::CellText({false, false, thirty.left(23), false}), thirty.left(23));
}

TEST(ItemReview, SelectionScrollsIntoView)
{
    // 60 items in 10 rows make 6 columns, far wider than the widget, so selecting item 55 has to
    // scroll its cell into the viewport.
    Grid g(60, 10, 250);
    g.grid.SetItemIndex(55);
    const QRect cell = g.grid.cellRect(55);
    const int position = g.grid.scrollPosition();
    EXPECT_LE(position, cell.left());
    EXPECT_GE(position + g.grid.viewport()->width(), cell.right());
    g.grid.SetItemIndex(0);
    EXPECT_EQ(g.grid.scrollPosition(), 0);
    // 60 is one past the last item; the index becomes -1 rather than clamping.
    g.grid.SetItemIndex(60);
    EXPECT_EQ(g.grid.ItemIndex(), -1);
}

TEST(ItemReview, HeightWithoutRoomForARowIsSafe)
{
    Grid g(25);
    const int chrome = g.grid.height() - g.grid.viewport()->height();
    // Each height is under 28, which one row needs (18 plus two 5-pixel margins), so there are
    // zero rows and columns; keys, a click and a paint then run with nothing laid out.
    for (int clientHeight : {0, 5, 12, 27}) {
        SCOPED_TRACE(clientHeight);
        g.grid.resize(300, chrome + clientHeight);
        EXPECT_EQ(g.grid.RowsPerColumn(), 0);
        EXPECT_EQ(g.grid.ColumnCount(), 0);
        g.grid.SetItemIndex(7);
        for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_End})
            g.press(key);
        QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {}, QPoint(50, 2));
        g.grid.grab(); // paints
    }
    // At exactly 28 one row fits, so each of the 25 items gets its own column.
    g.grid.resize(300, chrome + 18 + 10);
    EXPECT_EQ(g.grid.RowsPerColumn(), 1);
    EXPECT_EQ(g.grid.ColumnCount(), 25);

    TItemReview hidden; // never shown
    hidden.SetItemCount(5);
    hidden.SetItemIndex(3);
    QTest::keyClick(&hidden, Qt::Key_Right);
    QTest::keyClick(&hidden, Qt::Key_Left);
    EXPECT_EQ(hidden.ItemIndex(), 3);
}

TEST(ItemReview, SharesTheRunsRows)
{
    // setRows makes the grid read and write rows held outside it: a text set through the grid is
    // read back from the rows, and a null pointer leaves zero items.
    ItemReviewRows rows;
    rows.SetItemCount(4);
    rows.SetMarked(2, true);
    TItemReview grid;
    grid.setRows(&rows);
    EXPECT_EQ(grid.ItemCount(), 4);
    EXPECT_TRUE(grid.GetMarked(2));
    grid.SetText(3, u"x"_s);
    EXPECT_EQ(rows.GetText(3), u"x"_s);
    grid.setRows(nullptr);
    EXPECT_EQ(grid.ItemCount(), 0);
}

TEST(ItemReview, SingleBorderIsAFlatLineInTheButtonShadowColour)
{
    Grid g(3);
    g.grid.SetBorderStyle(TItemReview::BorderStyle::Single);
    const QImage shot = g.grid.grab().toImage();
    const QColor shadow = g.grid.palette().color(QPalette::Dark);
    // The corner, top-middle and left-middle pixels all lie on the border and must carry the
    // palette's Dark colour; the trace encodes the point as x * 1000 + y.
    for (const QPoint &at : {QPoint(0, 0), QPoint(shot.width() / 2, 0), QPoint(0, shot.height() / 2)}) {
        SCOPED_TRACE(at.x() * 1000 + at.y());
        EXPECT_EQ(shot.pixelColor(at).rgb(), shadow.rgb());
    }
}
