#include <OXAQuestions.h>
#include <PictureBudget.h>
#include <QuestionLayouts.h>
#include <TreePicturePainter.h>

#include <QPainter>
#include <QTest>
#include <QWidget>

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
