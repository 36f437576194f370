#include <Exceptions.h>
#include <OXAPictures.h>
#include <OXAQuestions.h>
#include <PictureColors.h>
#include <QuestionLayouts.h>

#include <ByteBuilder.h>
#include <PictureDifference.h>
#include <RVDocumentBridge.h>

#include <QPainter>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Stands in for the host's tree control: every row 20 pixels high, filled in a colour that
// tells tree (yellow) from flat list (cyan).
class FakeTreePainter : public WholeTreePicturePainter
{
public:
    QImage PaintTree(const QList<TreePictureNode> &nodes, const TreePictureOptions &options) override
    {
        calls.append({nodes, options});
        QImage image(options.width, qMax(1, 20 * int(nodes.size())), QImage::Format_RGB32);
        image.fill(options.showLines ? Qt::yellow : Qt::cyan);
        return image;
    }
    QImage OrderButtonImage(int) override
    {
        QImage image(8, 4, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        return image;
    }

    QList<std::pair<QList<TreePictureNode>, TreePictureOptions>> calls;
};

std::unique_ptr<TTreeQuestion> treeQuestion()
{
    auto question = std::make_unique<TTreeQuestion>(4);
    TreeQuestionStructure structure;
    structure.IsTreeForm = true;
    structure.Nodes = {{u"Root"_s, 2, true, -1}, {u"Leaf"_s, 3, true, 0}};
    structure.Choices = {u"A"_s, u"B"_s, u"C"_s, u"D"_s};
    question->SetQuestionData(WriteTreeQuestionStructure(structure));
    return question;
}

// Stands in for the host's tree control painting a tree a part at a time: rows 20 pixels high,
// each in a colour of its own under a dark line, painted alike whole or by parts. Counts the
// trees it paints whole and measures, and the tallest part it paints.
class RowsTreePainter : public ITreePicturePainter
{
public:
    QImage PaintTree(const QList<TreePictureNode> &nodes, const TreePictureOptions &options) override
    {
        if (!nodes.isEmpty())
            ++wholeTrees;
        QImage image(options.width, std::max(1, 20 * int(nodes.size())), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintRows(painter, QPoint(0, 0), image.rect(), int(nodes.size()), options.width);
        return image;
    }
    QSize PrepareTree(const QList<TreePictureNode> &nodes, const TreePictureOptions &options) override
    {
        ++preparedTrees;
        m_rows = int(nodes.size());
        m_width = options.width;
        return {m_width, 20 * m_rows};
    }
    void PaintTreePart(QPainter &painter, QPoint target, const QRect &area) override
    {
        tallestPart = std::max(tallestPart, area.height());
        paintRows(painter, target, area, m_rows, m_width);
    }
    QImage OrderButtonImage(int) override
    {
        QImage image(8, 4, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        return image;
    }
    int LeastRowHeight(const TreePictureOptions &) override { return leastRowHeight; }

    int wholeTrees = 0;
    int preparedTrees = 0;
    int tallestPart = 0;
    int leastRowHeight = 0;  // 0: cannot tell, every tree is measured

private:
    static void paintRows(QPainter &painter, QPoint target, const QRect &area, int rows, int width)
    {
        const QPoint shift = target - area.topLeft();
        for (int row = std::max(0, area.top() / 20); row < rows && row * 20 <= area.bottom(); ++row) {
            painter.fillRect((QRect(0, row * 20, width, 20) & area).translated(shift),
                             QColor::fromHsv(row * 37 % 360, 160, 240));
            painter.fillRect((QRect(0, row * 20, width, 2) & area).translated(shift), Qt::darkBlue);
        }
    }

    int m_rows = 0;
    int m_width = 0;
};

// A create-a-tree question of count nodes, each under the one before it now and then, and as
// many choices, with its answer: choice c under node c.
std::unique_ptr<TTreeQuestion> manyNodesQuestion(int count)
{
    auto question = std::make_unique<TTreeQuestion>(4);
    TreeQuestionStructure structure;
    structure.IsTreeForm = true;
    TreeQuestionAnswer answer;
    answer.Form = TreeAnswerForm::NodePerChoice;
    for (int n = 0; n < count; ++n) {
        structure.Nodes.append({u"Node %1"_s.arg(n), n % 7, true, n % 3 == 0 ? -1 : n - 1});
        structure.Choices.append(u"Choice %1"_s.arg(n));
        answer.NodeOfChoice.append(n);
    }
    question->SetQuestionData(WriteTreeQuestionStructure(structure));
    question->SetAnswerData(WriteTreeQuestionAnswer(answer));
    return question;
}

// A reorder-only list question of count choices, with its answer: the choices last to first.
std::unique_ptr<TTreeQuestion> manyChoicesQuestion(int count)
{
    auto question = std::make_unique<TTreeQuestion>(5);
    question->SetReorderOnly(true);
    TreeQuestionStructure structure;
    structure.IsTreeForm = false;
    TreeQuestionAnswer answer;
    answer.Form = TreeAnswerForm::CorrectOrder;
    for (int c = 0; c < count; ++c) {
        structure.Choices.append(u"Choice %1"_s.arg(c));
        answer.Order.prepend(c);
    }
    question->SetQuestionData(WriteTreeQuestionStructure(structure));
    question->SetAnswerData(WriteTreeQuestionAnswer(answer));
    return question;
}

std::unique_ptr<TTreeQuestion> listQuestion(bool reorderOnly)
{
    auto question = std::make_unique<TTreeQuestion>(5);
    question->SetReorderOnly(reorderOnly);
    TreeQuestionStructure structure;
    structure.IsTreeForm = false;
    structure.Choices = {u"X"_s, u"Y"_s, u"Z"_s};
    question->SetQuestionData(WriteTreeQuestionStructure(structure));
    return question;
}

} // namespace

TEST(TreePictures, CreateATreeQuestionPictureLaysOutTreeAndChoices)
{
    const auto question = treeQuestion();
    FakeTreePainter trees;
    const QImage picture = CreateQuestionPicture(*question, trees);
    // Both measured, then the one not kept laid out again to be painted.
    ASSERT_EQ(trees.calls.size(), 3);
    EXPECT_EQ(trees.calls[2].first.size(), 2);
    EXPECT_EQ(trees.calls[0].second.width, 245);
    EXPECT_EQ(trees.calls[0].first[1].parent, 0);
    EXPECT_EQ(trees.calls[0].first[1].imageIndex, 3);
    EXPECT_FALSE(trees.calls[1].second.showImages);
    // The list (4 rows, 80 high) is taller than the tree (2 rows, 40 high).
    ASSERT_EQ(picture.size(), QSize(600, 87 + 80));
    EXPECT_EQ(picture.pixel(20, 80), qRgb(255, 255, 0));
    EXPECT_EQ(picture.pixelColor(20, 77 + 60), PictureColors::Window()) << "below the tree, inside its frame";
    EXPECT_EQ(picture.pixelColor(9, 77 + 60), PictureColors::BtnShadow()) << "the tree frame reaches the list's bottom";
    EXPECT_EQ(picture.pixel(590 - 10, 100), qRgb(0, 255, 255));
    EXPECT_EQ(picture.pixelColor(0, 0), PictureColors::BtnShadow());
}

TEST(TreePictures, ReorderOnlyListHasNoAnswerBoxAndNoMoveButtons)
{
    FakeTreePainter trees;
    const QImage reorder = CreateQuestionPicture(*listQuestion(true), trees);
    ASSERT_EQ(trees.calls.size(), 1);
    EXPECT_EQ(trees.calls[0].second.width, 559);
    ASSERT_EQ(reorder.size(), QSize(600, 60 + 55));
    EXPECT_EQ(reorder.pixel(31 + 5, 45 + 5), qRgb(0, 255, 255));
    EXPECT_EQ(reorder.pixel(9 + 4, 45 + 6), qRgb(255, 0, 255)) << "the up button's picture";

    const QImage build = CreateQuestionPicture(*listQuestion(false), trees);
    EXPECT_EQ(trees.calls[1].second.width, 235);
    EXPECT_EQ(build.pixelColor(40, 60), PictureColors::Window()) << "the empty answer box";
    EXPECT_EQ(build.pixel(590 - 5, 60), qRgb(0, 255, 255));
    // "<< Move" at (300 - 28, half - 13): its inside is button face, where the reorder form has
    // list pixels.
    EXPECT_EQ(build.pixelColor(300 - 28 + 3, build.height() / 2 - 13 + 1).rgb(), PictureColors::ThreeDLight().rgb());
    EXPECT_EQ(reorder.pixel(300 - 28 + 3, reorder.height() / 2 - 13 + 1), qRgb(0, 255, 255));
}

TEST(TreePictures, AnswerPicturePlacesChoicesUnderTheirNodes)
{
    const auto question = treeQuestion();
    FakeTreePainter trees;
    // Drag type 0: per choice its node; 7 names no node, -1 none.
    const QByteArray answer = ByteBuilder().int32(4).int32(1).int32(-1).int32(7).int32(0);
    const QImage picture = CreateAnswerPicture(*question, answer, trees);
    ASSERT_EQ(trees.calls.size(), 1);
    const QList<TreePictureNode> &rows = trees.calls[0].first;
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[2].caption, u"A"_s);
    EXPECT_EQ(rows[2].parent, 1);
    EXPECT_EQ(rows[2].imageIndex, 4);
    EXPECT_EQ(rows[3].caption, u"D"_s);
    EXPECT_EQ(picture.size(), QSize(301, 80 + 3));
    EXPECT_EQ(picture.pixel(1, 1), qRgb(255, 255, 0));

    EXPECT_TRUE(CreateAnswerPicture(*question, {}, trees).isNull());
    auto empty = std::make_unique<TTreeQuestion>(5);
    EXPECT_TRUE(CreateAnswerPicture(*empty, answer, trees).isNull());
    const QImage blank = CreateQuestionPicture(*empty, trees);
    EXPECT_EQ(blank.width(), 600);
}

TEST(TreePictures, ListAnswerFollowsTheStreamOrder)
{
    const auto question = listQuestion(true);
    FakeTreePainter trees;
    const QImage picture = CreateAnswerPicture(*question, ByteBuilder().int32(3).int32(2).int32(0).int32(1), trees);
    ASSERT_EQ(trees.calls.size(), 1);
    const QList<TreePictureNode> &rows = trees.calls[0].first;
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].caption, u"Z"_s);
    EXPECT_EQ(rows[1].caption, u"X"_s);
    EXPECT_FALSE(trees.calls[0].second.showImages);
    EXPECT_EQ(picture.size(), QSize(301, 63));
}

TEST(TreePictures, AnswerPictureOptionsWidenOpenFoldersAndDrawWithoutAnswer)
{
    // Animals, with the folders Reptiles and Fossils (picture 6) under it.
    auto question = std::make_unique<TTreeQuestion>(4);
    question->SetDragType(1);
    TreeQuestionStructure structure;
    structure.Nodes = {{u"Animals"_s, 0, false, -1}, {u"Reptiles"_s, 6, true, 0}, {u"Fossils"_s, 6, true, 0}};
    structure.Choices = {u"Snake"_s, u"Lizard"_s};
    question->SetQuestionData(WriteTreeQuestionStructure(structure));
    // Snake named twice under Reptiles, and a choice index past the choices.
    const QByteArray answer =
        ByteBuilder().int32(3).int32(0).int32(3).int32(0).int32(0).int32(9).int32(0);

    FakeTreePainter trees;
    EXPECT_EQ(CreateAnswerPicture(*question, answer, trees).size(), QSize(301, 4 * 20 + 3));
    ASSERT_EQ(trees.calls.size(), 1);
    EXPECT_EQ(trees.calls[0].first[1].imageIndex, 6) << "the printed picture keeps the stored pictures";

    TreeAnswerPictureOptions wide;
    wide.width = 500;
    wide.showOpenFolders = true;
    const QImage picture = CreateAnswerPicture(*question, answer, trees, wide);
    ASSERT_EQ(trees.calls.size(), 2);
    const QList<TreePictureNode> &rows = trees.calls[1].first;
    EXPECT_EQ(trees.calls[1].second.width, 500);
    ASSERT_EQ(rows.size(), 4) << "Snake is drawn once";
    EXPECT_EQ(rows[1].imageIndex, 7) << "Reptiles holds Snake";
    EXPECT_EQ(rows[2].imageIndex, 6) << "Fossils holds nothing and stays closed";
    EXPECT_EQ(rows[3].caption, u"Snake"_s);
    EXPECT_EQ(rows[3].parent, 1);
    EXPECT_EQ(rows[3].imageIndex, 4);
    EXPECT_EQ(picture.size(), QSize(501, 4 * 20 + 3));
    EXPECT_EQ(picture.pixelColor(500, 40), PictureColors::BtnShadow());

    // Without a stored answer the printed picture is nothing; the frame's picture is the
    // structure alone, and a list is its empty frame, drawn without the painter.
    EXPECT_TRUE(CreateAnswerPicture(*question, {}, trees, wide).isNull());
    wide.drawWithoutAnswer = true;
    const QImage bare = CreateAnswerPicture(*question, {}, trees, wide);
    ASSERT_EQ(trees.calls.size(), 3);
    EXPECT_EQ(trees.calls[2].first.size(), 3);
    EXPECT_EQ(trees.calls[2].first[1].imageIndex, 6);
    EXPECT_EQ(bare.size(), QSize(501, 3 * 20 + 3));
    question->SetDragType(2);
    EXPECT_EQ(CreateAnswerPicture(*question, answer, trees, wide).size(), QSize(501, 3 * 20 + 3))
        << "a drag type that stores no answer";
    const QImage emptyList = CreateAnswerPicture(*listQuestion(false), {}, trees, wide);
    const QImage noData = CreateAnswerPicture(TTreeQuestion(4), answer, trees, wide);
    EXPECT_EQ(trees.calls.size(), 4);
    for (const QImage &frameOnly : {emptyList, noData}) {
        ASSERT_EQ(frameOnly.size(), QSize(501, 3));
        EXPECT_EQ(frameOnly.pixelColor(250, 0), PictureColors::BtnShadow());
        EXPECT_EQ(frameOnly.pixelColor(250, 1), PictureColors::Window());
        EXPECT_EQ(frameOnly.pixelColor(250, 2), PictureColors::BtnShadow());
    }
}

// A picture taller than a page shows is drawn no larger than that, a band of the picture at a
// time, never whole nor with a tree painted whole; it is the whole picture scaled down, but for
// the rows where two bands meet.
TEST(TreePictures, TallPicturesAreDrawnABandAtATimeAsTheWholePictureScaledDown)
{
    const auto question = manyNodesQuestion(400);
    const struct
    {
        const char *name;
        std::function<ScaledPicture(ITreePicturePainter &, int)> draw;
        QSize size;
    } pictures[] = {
        {"question", [&](ITreePicturePainter &trees, int side) { return CreateQuestionPicture(*question, trees, side); },
         QSize(600, 87 + 400 * 20)},
        {"answer",
         [&](ITreePicturePainter &trees, int side) {
             return CreateAnswerPicture(*question, question->AnswerData(), trees, {}, side);
         },
         QSize(301, 800 * 20 + 3)},
    };
    for (const auto &picture : pictures) {
        SCOPED_TRACE(picture.name);
        RowsTreePainter trees;
        const ScaledPicture printed = picture.draw(trees, 2048);
        EXPECT_EQ(trees.wholeTrees, 0);
        EXPECT_LE(trees.tallestPart, 2048);
        EXPECT_LE(trees.preparedTrees, 2 + 8) << "each tree measured once, laid out again once a band at most";
        ASSERT_EQ(printed.size, picture.size);

        RowsTreePainter wholeTrees;
        const ScaledPicture whole = picture.draw(wholeTrees, 0);
        ASSERT_EQ(whole.image.size(), picture.size);
        EXPECT_EQ(whole.size, picture.size);
        const QImage expected = boundedPicture(whole.image, 2048);
        ASSERT_EQ(printed.image.size(), expected.size());
        ASSERT_EQ(printed.image.format(), expected.format());
        const PictureDifference apart = differenceOf(printed.image, expected);
        EXPECT_LE(apart.mean, 2.0);
        EXPECT_LE(apart.largest, 48);
    }
}

// A picture that passes the bitmap limits is nothing, as it always was: its trees are measured,
// never painted.
TEST(TreePictures, PicturesPastTheBitmapLimitsAreMeasuredAndNeverPainted)
{
    const auto question = manyNodesQuestion(1000);
    RowsTreePainter trees;
    EXPECT_TRUE(CreateQuestionPicture(*question, trees, 2048).image.isNull());
    EXPECT_TRUE(CreateQuestionPicture(*question, trees).isNull());
    EXPECT_TRUE(CreateAnswerPicture(*question, question->AnswerData(), trees, {}, 2048).image.isNull());
    EXPECT_TRUE(CreateAnswerPicture(*question, question->AnswerData(), trees).isNull());
    EXPECT_EQ(trees.wholeTrees, 0);
    EXPECT_EQ(trees.tallestPart, 0);
    EXPECT_EQ(trees.preparedTrees, 2 + 1 + 2 + 1);
}

// A painter that tells the least height of its rows lets a picture whose rows could not fit the
// bitmap limits at that height be known as nothing from the counts the question stores, without
// a row made or measured; every other picture is drawn as by a painter that cannot tell. Around
// the limit (16,384 pixels: 819 rows of 20 fit, 820 do not) both give the same.
TEST(TreePictures, PicturesKnownPastTheLimitsFromTheirCountsMakeNoRows)
{
    struct Picture
    {
        const char *name;
        std::function<ScaledPicture(const TTreeQuestion &, ITreePicturePainter &)> draw;
        bool isListDrawn;  // a list question's picture shows its entries, not an empty frame
    };
    const Picture pictures[] = {
        {"question", [](const TTreeQuestion &q, ITreePicturePainter &trees) { return CreateQuestionPicture(q, trees, 2048); },
         true},
        {"answer",
         [](const TTreeQuestion &q, ITreePicturePainter &trees) {
             return CreateAnswerPicture(q, q.AnswerData(), trees, {}, 2048);
         },
         true},
        {"structure without an answer",
         [](const TTreeQuestion &q, ITreePicturePainter &trees) {
             TreeAnswerPictureOptions options;
             options.drawWithoutAnswer = true;
             return CreateAnswerPicture(q, QByteArray(), trees, options, 2048);
         },
         false},
    };
    for (const int count : {1, 300, 819, 820, 1000}) {
        for (const bool isTree : {true, false}) {
            const auto question = isTree ? manyNodesQuestion(count) : manyChoicesQuestion(count);
            for (const Picture &picture : pictures) {
                SCOPED_TRACE(testing::Message() << picture.name << (isTree ? " of a tree of " : " of a list of ") << count);
                RowsTreePainter measuring;
                RowsTreePainter knowing;
                knowing.leastRowHeight = 20;
                const ScaledPicture measured = picture.draw(*question, measuring);
                const ScaledPicture known = picture.draw(*question, knowing);
                EXPECT_EQ(known.size, measured.size);
                EXPECT_TRUE(known.image == measured.image);
                if (count >= 820 && (isTree || picture.isListDrawn)) {
                    EXPECT_TRUE(known.image.isNull());
                    EXPECT_EQ(knowing.preparedTrees + knowing.wholeTrees, 0);
                }
            }
        }
    }
}

// Known from its counts or not, a picture is refused where its structure or its answer is cut
// short, as before.
TEST(TreePictures, PicturesKnownPastTheLimitsAreStillRefusedWhereTheirStreamsAreCutShort)
{
    const auto question = manyNodesQuestion(1000);
    const QByteArray structure = question->QuestionData();
    const QByteArray answer = question->AnswerData();
    RowsTreePainter knowing;
    knowing.leastRowHeight = 20;
    question->SetQuestionData(structure.chopped(1));
    EXPECT_THROW(CreateQuestionPicture(*question, knowing, 2048), EReadError);
    EXPECT_THROW(CreateAnswerPicture(*question, answer, knowing, {}, 2048), EReadError);
    question->SetQuestionData(structure);
    EXPECT_THROW(CreateAnswerPicture(*question, answer.chopped(1), knowing, {}, 2048), EReadError);
    EXPECT_TRUE(CreateAnswerPicture(*question, answer, knowing, {}, 2048).image.isNull());
}
