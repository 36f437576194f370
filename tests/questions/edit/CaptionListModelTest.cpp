/*
 * Tests a list model that holds no captions itself: it reads the row count and cell text through
 * callbacks and must be told of each change the data owner makes. The fixture keeps the captions
 * in a vector, and each cell is the caption followed by its column number, so row 1, column 1
 * reads "Client1". A Qt model tester watches every notification and fails at once on a wrong one.
 */
#include <CaptionListModel.h>

#include <QAbstractItemModelTester>
#include <QPixmap>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Captions kept by the test as a dialog keeps its data; the model reads them.
class CaptionListModelTest : public ::testing::Test
{
protected:
    CaptionListModelTest()
    {
        // The row count and texts come from the vector through these callbacks, so the model
        // learns of changes only through RowAppended, RemoveRow, RowsChanged or Reset.
        model.SetSource([this] { return int(captions.size()); },
                        [this](int row, int column) { return captions.at(size_t(row)) + QString::number(column); });
    }

    QStringList shown() const
    {
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts.append(model.index(row, 0).data().toString());
        return texts;
    }

    std::vector<QString> captions{u"Server"_s, u"Client"_s};
    CaptionListModel model{{u"Title"_s, u"Type"_s}, nullptr};
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

} // namespace

TEST_F(CaptionListModelTest, ReadsTheCaptionsAndFollowsWhatTheDialogChanges)
{
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), u"Type"_s);
    EXPECT_EQ(shown(), (QStringList{u"Server0"_s, u"Client0"_s}));
    EXPECT_EQ(model.index(1, 1).data().toString(), u"Client1"_s);

    captions.push_back(u"Database"_s);
    model.RowAppended();
    // The erase is passed in as a callback so that it runs inside the model's removal of row 0.
    model.RemoveRow(0, [this] { captions.erase(captions.begin()); });
    std::swap(captions[0], captions[1]);
    // After the removal and the swap the vector holds Database, Client, and RowsChanged covers
    // both rows.
    model.RowsChanged(0, 1);
    EXPECT_EQ(shown(), (QStringList{u"Database0"_s, u"Client0"_s}));

    // A row counted anew after the data changed behind the model's back.
    captions.assign(5, u"Tab"_s);
    model.Reset();
    EXPECT_EQ(model.rowCount(), 5);
}

// Only row 1, column 0 becomes editable. After row 1 is removed and a new row is appended at the
// same index, the new row is not editable.
TEST_F(CaptionListModelTest, OnlyTheRowTheDialogAllowsIsEditableAndOnlyItsFirstColumn)
{
    EXPECT_FALSE(model.flags(model.index(1, 0)) & Qt::ItemIsEditable);
    model.SetEditableRow(1);
    EXPECT_TRUE(model.flags(model.index(1, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(1, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    // A removed row takes the permission with it.
    model.RemoveRow(1, [this] { captions.pop_back(); });
    captions.push_back(u"Again"_s);
    model.RowAppended();
    EXPECT_FALSE(model.flags(model.index(1, 0)) & Qt::ItemIsEditable);
}

// A decoration appears only once an icon callback is set, and then only in column 0.
TEST_F(CaptionListModelTest, TheFirstColumnShowsTheRowsPicture)
{
    EXPECT_FALSE(model.index(0, 0).data(Qt::DecorationRole).isValid());
    QPixmap mark(4, 4);
    mark.fill(Qt::black);
    const QIcon icon(mark);
    model.SetIcon([icon](int) { return icon; });
    EXPECT_FALSE(model.index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(model.index(0, 1).data(Qt::DecorationRole).isValid());
}
