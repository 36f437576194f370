/*
 * Tests FlatBorderReportView against a model of 1,000 rows and three columns. It checks cell
 * geometry and hit testing when scrolled and after rows are removed, key navigation, mouse
 * selection and double clicks, and column fitting. A QAbstractItemModelTester watches the model
 * throughout and fails the test at once if a model rule is broken. The fixture sizes the view to
 * about twenty rows under its header and waits until it is exposed, so geometry and painting are
 * real.
 */
#include <FlatBorderReportView.h>

#include <QAbstractItemModelTester>
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Rows of three cells "row.column", the first of them a hundred times wider in one row.
class CellsModel : public QAbstractTableModel
{
public:
    explicit CellsModel(int rows)
        : m_rows(rows)
    {
    }

    void setWideRow(int row) { m_wideRow = row; }
    void removeLast()
    {
        // The removal is announced before and after, so the view and the tester always see a
        // consistent row count.
        beginRemoveRows({}, m_rows - 1, m_rows - 1);
        --m_rows;
        endRemoveRows();
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const QString text = u"%1.%2"_s.arg(index.row()).arg(index.column());
        // Only column 0 of the wide row repeats its text; while m_wideRow is -1, no row is wide.
        return index.row() == m_wideRow && index.column() == 0 ? text.repeated(100) : text;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        return orientation == Qt::Horizontal && role == Qt::DisplayRole ? QVariant(u"Column %1"_s.arg(section))
                                                                         : QVariant();
    }

private:
    int m_rows;
    int m_wideRow = -1;
};

// A list of 1,000 rows, about 20 of them in view, with the exam item list's set-up.
class FlatBorderReportViewTest : public ::testing::Test
{
protected:
    FlatBorderReportViewTest()
    {
        view.setModel(&model);
        view.setSelectionMode(QAbstractItemView::SingleSelection);
        view.header()->setStretchLastSection(false);
        view.setColumnWidth(0, 100);
        view.setColumnWidth(1, 150);
        view.setColumnWidth(2, 120);
        // The height is the header, plus twenty rows, plus both frame edges, so the rows get about
        // twenty rows of room.
        view.resize(400, view.header()->sizeHint().height() + 20 * view.RowHeight() + 2 * view.frameWidth());
        view.show();
        view.setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    int currentRow() const { return view.currentIndex().row(); }
    int firstShownRow() const { return view.indexAt(QPoint(1, 1)).row(); }
    bool isShownWhole(int row) const
    {
        return view.viewport()->rect().contains(view.visualRect(model.index(row, 0)));
    }
    // Whether every cell of row is selected, and no other.
    bool isOnlySelectedRow(int row) const
    {
        const QModelIndexList selected = view.selectionModel()->selectedIndexes();
        // Exactly three indexes, all in row: one for each column, so the whole row is selected and
        // nothing else.
        return selected.size() == 3 && std::all_of(selected.begin(), selected.end(), [row](const QModelIndex &index) {
                   return index.row() == row;
               });
    }

    CellsModel model{1000};
    // Declared after the model and before the view, the tester is destroyed before the model it
    // watches.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    FlatBorderReportView view;
};

} // namespace

TEST_F(FlatBorderReportViewTest, CellsLieUnderTheirColumnsAndRows)
{
    const int height = view.RowHeight();
    ASSERT_GE(height, view.fontMetrics().height());
    EXPECT_EQ(view.header()->geometry().bottom() + 1, view.viewport()->geometry().top()) << "the header above the rows";
    // The scroll bar counts rows, not pixels. Its maximum is the first row shown when the last row
    // sits at the bottom, so 1000 rows with 20 in view gives 980.
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 1000 - view.viewport()->height() / height);
    struct Case
    {
        int firstShown;
        int row;
        int column;
        QRect expected;
    };
    // Rects are in viewport coordinates. With row 500 shown first, row 510 lies 10 rows down, and
    // row 499 lies one row above the top, at -height.
    const Case cases[] = {
        {0, 0, 0, QRect(0, 0, 100, height)},
        {0, 3, 2, QRect(250, 3 * height, 120, height)},
        {500, 510, 1, QRect(100, 10 * height, 150, height)},
        {500, 499, 1, QRect(100, -height, 150, height)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(u"row %1 column %2"_s.arg(c.row).arg(c.column).toStdString());
        view.verticalScrollBar()->setValue(c.firstShown);
        const QModelIndex index = model.index(c.row, c.column);
        EXPECT_EQ(view.visualRect(index), c.expected);
        // A rect above the viewport has no point to hit-test, so indexAt is checked only for cells
        // that are shown.
        if (c.expected.top() >= 0) {
            EXPECT_EQ(view.indexAt(c.expected.center()), index);
        }
    }
    // Nothing right of the last column nor below the last row.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    // x 380 lies past the 370 pixels that the three columns span.
    EXPECT_FALSE(view.indexAt(QPoint(380, 2)).isValid());
    model.removeLast();
    model.removeLast();
    // processEvents lets the view take in the removals before the range is read. There are now 998
    // rows, and the last is row 997.
    QCoreApplication::processEvents();
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 998 - view.viewport()->height() / height);
    EXPECT_EQ(view.indexAt(QPoint(10, view.viewport()->height() - 1)).row(), 997) << "the new last row at the bottom";
}

TEST_F(FlatBorderReportViewTest, KeysMoveTheSelectedRowAndScrollItIntoView)
{
    const int page = view.viewport()->height() / view.RowHeight();
    ASSERT_GE(page, 15);
    struct Step
    {
        Qt::Key key;
        int current;
    };
    // Starting from row 0 with a page of N rows: PageDown moves N rows, End goes to row 999, and
    // keys past either end stay put. PageUp from row 999 lands on 999 - N.
    const Step steps[] = {
        {Qt::Key_Down, 1},        {Qt::Key_Up, 0},           {Qt::Key_Up, 0},        {Qt::Key_PageDown, page},
        {Qt::Key_PageDown, 2 * page}, {Qt::Key_PageUp, page}, {Qt::Key_End, 999},    {Qt::Key_Down, 999},
        {Qt::Key_PageUp, 999 - page}, {Qt::Key_PageDown, 999}, {Qt::Key_Home, 0},
    };
    view.setCurrentIndex(model.index(0, 0));
    for (const Step &step : steps) {
        SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
        QTest::keyClick(&view, step.key);
        EXPECT_EQ(currentRow(), step.current);
        EXPECT_TRUE(isOnlySelectedRow(step.current));
        EXPECT_TRUE(isShownWhole(step.current));
    }
    QTest::keyClick(&view, Qt::Key_End);
    // After End, row 999 sits at the bottom, so the first row shown is 1000 - page.
    EXPECT_EQ(firstShownRow(), 1000 - page) << "the last row at the bottom";
}

TEST_F(FlatBorderReportViewTest, ClicksSelectTheWholeRowAndADoubleClickReportsIt)
{
    QSignalSpy doubleClicks(&view, &QAbstractItemView::doubleClicked);
    view.verticalScrollBar()->setValue(200);
    const QRect cell = view.visualRect(model.index(205, 1));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(view.currentIndex(), model.index(205, 1));
    EXPECT_TRUE(isOnlySelectedRow(205));
    // The whole row is drawn selected, the row above it not.
    const QImage image = view.viewport()->grab().toImage();
    // The highlight colour depends on whether the view's window is active.
    const QColor highlight =
        view.palette().color(view.isActiveWindow() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
    // (The current cell, the one clicked, is drawn with the focus.)
    for (int x : {95, 300, 365})
        EXPECT_EQ(image.pixelColor(x, cell.center().y()), highlight) << x;
    // Two pixels above the cell is the row above, which must not be highlighted.
    EXPECT_NE(image.pixelColor(300, cell.top() - 2), highlight);

    // A double click: a click, then the second press.
    const QPoint other = view.visualRect(model.index(207, 0)).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, other);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, other);
    ASSERT_EQ(doubleClicks.count(), 1);
    EXPECT_EQ(doubleClicks.at(0).at(0).value<QModelIndex>(), model.index(207, 0));
    EXPECT_TRUE(isOnlySelectedRow(207));
}

TEST_F(FlatBorderReportViewTest, FittingAColumnMeasuresTheRowsInView)
{
    // A wide cell out of view leaves the column as its rows in view need it.
    model.setWideRow(900);
    // Fitting measures only the rows in view, about 0 to 19. The width therefore lies between that
    // of "19.0" and that of row 900's long text.
    view.resizeColumnToContents(0);
    const int fitted = view.columnWidth(0);
    EXPECT_GE(fitted, view.fontMetrics().horizontalAdvance(u"19.0"_s));
    EXPECT_LT(fitted, view.fontMetrics().horizontalAdvance(u"900.0"_s.repeated(100)));
    // Once row 900 is at the top, fitting takes its hundredfold text into account.
    view.scrollTo(model.index(900, 0), QAbstractItemView::PositionAtTop);
    view.resizeColumnToContents(0);
    EXPECT_GE(view.columnWidth(0), view.fontMetrics().horizontalAdvance(u"900.0"_s.repeated(100)));
    // The list now scrolls sideways; a cell of the last column is scrolled into view.
    EXPECT_GT(view.horizontalScrollBar()->maximum(), 0);
    view.scrollTo(model.index(901, 2));
    EXPECT_TRUE(view.viewport()->rect().contains(view.visualRect(model.index(901, 2))));
    // The header scrolls with the rows: its offset equals the horizontal scroll value.
    EXPECT_EQ(view.header()->offset(), view.horizontalScrollBar()->value());
}
