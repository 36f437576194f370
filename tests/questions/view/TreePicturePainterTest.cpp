#include <OXAQuestions.h>
#include <OXARender.h>
#include <PictureBudget.h>
#include <PictureDifference.h>
#include <QuestionLayouts.h>
#include <RVDocumentBridge.h>
#include <TreePicturePainter.h>

#include <QPainter>
#include <QTest>
#include <QWidget>

#include <functional>
#include <random>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(TreePicturePainter, DrawsTheTreeQuestionThroughTheHiddenTree)
{
    QWidget host;
    TreePicturePainter painter(&host);
    auto question = std::make_unique<TTreeQuestion>(4);
    TreeQuestionStructure structure;
    structure.Nodes = {{u"Servers"_s, 0, true, -1}, {u"Web"_s, 1, true, 0}};
    structure.Choices = {u"IIS"_s, u"Apache"_s};
    question->SetQuestionData(WriteTreeQuestionStructure(structure));
    const QImage picture = CreateQuestionPicture(*question, painter);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), 600);
    EXPECT_GT(picture.height(), 87 + 20);
    if (qEnvironmentVariableIsSet("OXA_PICTURE_DUMP"))
        picture.save(qEnvironmentVariable("OXA_PICTURE_DUMP") + u"/tree-question.png"_s);
}

TEST(TreePicturePainter, DrawsTheCaptionsWhileItsHostIsFrozen)
{
    // The exam window holds back the repaints of its frames while it changes the shown question;
    // the answer pictures are painted in that time and must not come out blank.
    QWidget window;
    window.resize(300, 200);
    auto *host = new QWidget(&window);
    window.show();
    TreePicturePainter painter(host);
    window.setUpdatesEnabled(false);
    const QList<TreePictureNode> nodes = {{u"Servers"_s, -1, -1}, {u"Web"_s, 0, -1}};
    const QImage picture = painter.PaintTree(nodes, {245, true, true, 4});
    window.setUpdatesEnabled(true);
    ASSERT_FALSE(picture.isNull());
    bool hasDarkPixels = false;
    for (int y = 0; y < picture.height() && !hasDarkPixels; ++y)
        for (int x = 0; x < picture.width() && !hasDarkPixels; ++x)
            hasDarkPixels = qGray(picture.pixel(x, y)) < 64;
    EXPECT_TRUE(hasDarkPixels) << "only the background was painted";
}

TEST(TreePicturePainter, PartsOfAPreparedTreeAreThoseOfTheWholeTree)
{
    // A forest of nested nodes, some parents given after their child (a top node then), with
    // captions that wrap over several lines or are empty, drawn as a tree and as a flat list;
    // more rows than the painter lays out at once.
    std::mt19937 random(7);
    QList<TreePictureNode> nodes;
    for (int node = 0; node < 1200; ++node) {
        const int pick = int(random() % 10);
        const int parent = node == 0 || pick == 0 ? -1 : pick == 1 ? node + 3 : int(random() % node);
        const QString caption = pick == 2   ? QString()
                                : pick == 3 ? u"A caption long enough to wrap over more than one line in the tree %1"_s.arg(node)
                                            : u"Node %1"_s.arg(node);
        nodes.append({caption, parent, int(random() % 9) - 1});
    }
    QWidget host;
    TreePicturePainter painter(&host);
    for (const TreePictureOptions &options : {TreePictureOptions{500, true, true, 4}, TreePictureOptions{235, false, false, 0}}) {
        SCOPED_TRACE(options.width);
        const QSize prepared = painter.PrepareTree(nodes, options);
        // The whole tree painted in between leaves the prepared one as it was.
        const QImage whole = painter.PaintTree(nodes, options).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(prepared, whole.size());
        ASSERT_GT(whole.height(), 1200 * 16);
        QList<QRect> areas = {whole.rect(), QRect(0, 0, whole.width(), 1), QRect(0, whole.height() - 3, whole.width(), 3)};
        for (int top = 0; top < whole.height(); top += 97 + int(random() % 300))
            areas.append(QRect(int(random() % 40), top, whole.width() - 40, 1 + int(random() % 400)) & whole.rect());
        for (const QRect &area : std::as_const(areas)) {
            SCOPED_TRACE(area.y());
            QImage part(area.size(), QImage::Format_RGB32);
            part.fill(Qt::magenta);
            QPainter onPart(&part);
            painter.PaintTreePart(onPart, QPoint(0, 0), area);
            onPart.end();
            EXPECT_TRUE(part == whole.copy(area)) << area.x() << "," << area.y() << " " << area.width() << "x"
                                                  << area.height();
        }
    }
}

// A tree prepared after another one was painted far down is painted from its own top: the
// window of rows measured last is not taken for one painted (a short tree came out blank, or
// shifted, after a part of a long one).
TEST(TreePicturePainter, ATreePreparedAfterAPartFarDownAnotherIsPaintedWhole)
{
    QWidget host;
    TreePicturePainter painter(&host);
    QList<TreePictureNode> longTree;
    for (int node = 0; node < 700; ++node)
        longTree.append({u"Node %1"_s.arg(node), node % 5 == 0 ? -1 : node - 1, -1});
    const QList<TreePictureNode> shortList = {{u"First"_s, -1, -1}, {u"Second"_s, -1, -1}, {u"Third"_s, -1, -1}};
    const TreePictureOptions list{235, false, false, 0};
    const QImage whole = painter.PaintTree(shortList, list).convertToFormat(QImage::Format_RGB32);
    const QSize longSize = painter.PrepareTree(longTree, {300, true, true, 4});
    QImage scrap(300, 40, QImage::Format_RGB32);
    QPainter onScrap(&scrap);
    painter.PaintTreePart(onScrap, QPoint(0, 0), QRect(0, longSize.height() - 40, 300, 40));
    onScrap.end();
    ASSERT_EQ(painter.PrepareTree(shortList, list), whole.size());
    QImage part(whole.size(), QImage::Format_RGB32);
    part.fill(Qt::magenta);
    QPainter onPart(&part);
    painter.PaintTreePart(onPart, QPoint(0, 0), part.rect());
    onPart.end();
    EXPECT_TRUE(part == whole);
}

// A tree kept to be painted a part at a time is measured no further than its height limit: one
// past it answers a height over the limit, far short of the whole, and keeps nothing to paint.
TEST(TreePicturePainter, ATreePastItsHeightLimitIsMeasuredNoFurther)
{
    QWidget host;
    TreePicturePainter painter(&host);
    QList<TreePictureNode> nodes;
    for (int node = 0; node < 3000; ++node)
        nodes.append({u"Node %1"_s.arg(node), -1, -1});
    TreePictureOptions options{235, false, false, 0};
    options.heightLimit = 2000;
    const QSize measured = painter.PrepareTree(nodes, options);
    EXPECT_EQ(measured.width(), 235);
    EXPECT_GT(measured.height(), 2000);
    EXPECT_LT(measured.height(), 3000 * 10 / 2) << "more rows measured than needed";
    QImage part(235, 100, QImage::Format_RGB32);
    part.fill(Qt::magenta);
    QImage untouched = part.copy();
    QPainter onPart(&part);
    painter.PaintTreePart(onPart, QPoint(0, 0), part.rect());
    onPart.end();
    EXPECT_TRUE(part == untouched);
}

namespace {

// The trees of a picture as they were drawn before they were drawn a part at a time: each
// painted whole by the host's painter and drawn from that.
class WholeTreesOf : public WholeTreePicturePainter
{
public:
    explicit WholeTreesOf(ITreePicturePainter &painter)
        : m_painter(painter)
    {
    }
    QImage PaintTree(const QList<TreePictureNode> &nodes, const TreePictureOptions &options) override
    {
        return m_painter.PaintTree(nodes, options);
    }
    QImage OrderButtonImage(int index) override { return m_painter.OrderButtonImage(index); }

private:
    ITreePicturePainter &m_painter;
};

// A tree or list question of count rows, some of whose captions wrap, with its answer (choice
// c under node c, or the choices in their order) and a response of the same layout (choice c
// under the last node but c, or the choices in reverse).
std::pair<std::unique_ptr<TTreeQuestion>, QByteArray> printedQuestion(quint8 kind, bool reorderOnly, int count)
{
    auto question = std::make_unique<TTreeQuestion>(kind);
    question->SetReorderOnly(reorderOnly);
    question->SetStructureTitle(u"The network"_s);
    question->SetChoicesTitle(u"The servers"_s);
    TreeQuestionStructure structure;
    structure.IsTreeForm = kind == 4;
    TreeQuestionAnswer answer;
    answer.Form = GetTreeAnswerForm(kind == 4, 0, reorderOnly);
    TreeQuestionAnswer response = answer;
    for (int n = 0; n < count; ++n) {
        const QString caption = n % 5 == 3 ? u"A caption long enough to wrap over more than one line %1"_s.arg(n)
                                           : u"Row %1"_s.arg(n);
        if (kind == 4)
            structure.Nodes.append({caption, n % 7, true, n % 3 == 0 ? -1 : n - 1});
        structure.Choices.append(caption);
        answer.NodeOfChoice.append(n);
        response.NodeOfChoice.append(count - 1 - n);
        answer.Order.append(n);
        response.Order.prepend(n);
    }
    question->SetQuestionData(WriteTreeQuestionStructure(structure));
    question->SetAnswerData(WriteTreeQuestionAnswer(answer));
    return {std::move(question), WriteTreeQuestionAnswer(response)};
}

} // namespace

// A printed tree picture is drawn as it was when its trees were painted whole: the same pixels
// where it fits the page's bound, and where it does not, the same size and the whole picture
// scaled down, but for the rows where two of the bands it is drawn in meet.
TEST(TreePicturePainter, PrintedPicturesAreThoseOfTheWholeTreesScaledToThePage)
{
    QWidget host;
    TreePicturePainter painter(&host);
    WholeTreesOf wholeTrees(painter);
    const struct
    {
        const char *name;
        quint8 kind;
        bool reorderOnly;
    } kinds[] = {{"tree", 4, false}, {"list", 5, false}, {"reorder", 5, true}};
    for (const auto &kind : kinds) {
        for (const int count : {4, 300}) {
            SCOPED_TRACE(std::string(kind.name) + " of " + std::to_string(count));
            const auto [question, response] = printedQuestion(kind.kind, kind.reorderOnly, count);
            using Draw = std::function<ScaledPicture(ITreePicturePainter &, int)>;
            const std::pair<const char *, Draw> pictures[] = {
                {"question", [&](ITreePicturePainter &trees, int side) { return CreateQuestionPicture(*question, trees, side); }},
                {"answer",
                 [&](ITreePicturePainter &trees, int side) {
                     return CreateAnswerPicture(*question, question->AnswerData(), trees, {}, side);
                 }},
                {"response",
                 [&](ITreePicturePainter &trees, int side) {
                     return CreateAnswerPicture(*question, response, trees, {}, side);
                 }},
            };
            for (const auto &[name, draw] : pictures) {
                SCOPED_TRACE(name);
                const ScaledPicture printed = draw(painter, LargestPrintedPictureSide);
                const QImage whole = draw(wholeTrees, 0).image;
                ASSERT_FALSE(whole.isNull());
                const QImage expected = boundedPicture(whole, LargestPrintedPictureSide);
                EXPECT_EQ(printed.size, whole.size());
                ASSERT_EQ(printed.image.size(), expected.size());
                ASSERT_EQ(printed.image.format(), expected.format());
                if (expected.size() == whole.size()) {
                    EXPECT_TRUE(printed.image == expected);
                } else {
                    const PictureDifference apart = differenceOf(printed.image, expected);
                    EXPECT_LE(apart.mean, 2.0);
                    EXPECT_LE(apart.largest, 48);
                }
            }
        }
    }
}

// No row of the hidden tree is lower than the least row height the painter tells: one without
// a caption is exactly that high; a caption of one line, one that wraps, one of a character
// from another font, with or without its picture, in a tree or a flat list, is no lower. Asking
// for it leaves a kept tree painted as before.
TEST(TreePicturePainter, NoRowIsLowerThanTheLeastRowHeight)
{
    QWidget host;
    TreePicturePainter painter(&host);
    const QString captions[] = {QString(), u"Row"_s, u"A caption long enough to wrap over more than one line"_s,
                                u"\u6F22\u5B57"_s, u" "_s};
    for (const TreePictureOptions &options : {TreePictureOptions{245, true, true, 4}, TreePictureOptions{235, false, false, 0}}) {
        const int least = painter.LeastRowHeight(options);
        ASSERT_GT(least, 0);
        for (const QString &caption : captions) {
            for (const int image : {-1, 6}) {
                SCOPED_TRACE(testing::Message() << options.width << " \"" << caption.toStdString() << "\" " << image);
                const TreePictureNode row{caption, -1, image};
                const int oneRow = painter.PrepareTree({row}, options).height();
                const int rowHeight = painter.PrepareTree({row, row}, options).height() - oneRow;
                if (caption.isEmpty())
                    EXPECT_EQ(rowHeight, least);
                else
                    EXPECT_GE(rowHeight, least);
            }
        }
    }

    QList<TreePictureNode> nodes;
    for (int node = 0; node < 300; ++node)
        nodes.append({u"Node %1"_s.arg(node), node % 4 == 0 ? -1 : node - 1, node % 7});
    const TreePictureOptions options{245, true, true, 4};
    const QSize size = painter.PrepareTree(nodes, options);
    const auto paintPart = [&painter](const QRect &area) {
        QImage part(area.size(), QImage::Format_RGB32);
        part.fill(Qt::magenta);
        QPainter onPart(&part);
        painter.PaintTreePart(onPart, QPoint(0, 0), area);
        onPart.end();
        return part;
    };
    const QRect lowPart(0, size.height() - 400, size.width(), 300);
    const QImage before = paintPart(lowPart);
    painter.LeastRowHeight(options);
    EXPECT_TRUE(paintPart(lowPart) == before);
}

namespace {

// Counts the trees the hidden tree is asked to measure or paint.
class CountingPainter : public TreePicturePainter
{
public:
    using TreePicturePainter::TreePicturePainter;
    QImage PaintTree(const QList<TreePictureNode> &nodes, const TreePictureOptions &options) override
    {
        ++trees;
        return TreePicturePainter::PaintTree(nodes, options);
    }
    QSize PrepareTree(const QList<TreePictureNode> &nodes, const TreePictureOptions &options) override
    {
        ++trees;
        return TreePicturePainter::PrepareTree(nodes, options);
    }

    int trees = 0;
};

} // namespace

// A printed picture whose rows cannot fit the bitmap limits at the least row height (a tree
// question of 2,000 nodes) is left out as before, known from the question's counts: no row of
// it is made, measured or painted.
TEST(TreePicturePainter, APicturePastTheLimitsIsKnownWithoutMakingItsRows)
{
    QWidget host;
    CountingPainter painter(&host);
    const auto [question, response] = printedQuestion(4, false, 2000);
    EXPECT_TRUE(CreateQuestionPicture(*question, painter, LargestPrintedPictureSide).image.isNull());
    EXPECT_TRUE(CreateAnswerPicture(*question, question->AnswerData(), painter, {}, LargestPrintedPictureSide).image.isNull());
    EXPECT_TRUE(CreateAnswerPicture(*question, response, painter, {}, LargestPrintedPictureSide).image.isNull());
    EXPECT_EQ(painter.trees, 0);
}

// A widget painted into its window's backing store, away from the window's corner, may paint
// all of itself: the window's offset is no limit of its own rectangle (a pane whose picture is
// drawn a part at a time showed it only in a band as tall as the pane less its offset).
TEST(PaintableArea, AWidgetPaintedIntoItsWindowMayPaintAllOfItself)
{
    class Recording : public QWidget
    {
    public:
        using QWidget::QWidget;
        QRectF area;

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            area = paintableArea(painter, true);
        }
    };
    QWidget window;
    window.resize(420, 520);
    auto *child = new Recording(&window);
    child->setGeometry(12, 143, 360, 340);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    child->repaint();
    EXPECT_TRUE(child->area.contains(QRectF(child->rect()))) << child->area.top() << " " << child->area.bottom();
}
