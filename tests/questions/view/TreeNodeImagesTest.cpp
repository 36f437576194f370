#include <TreeNodeImages.h>
#include <TreePicturePainter.h>

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

enum class Hue { Red, Blue, Green, Other };

Hue hueOf(QRgb pixel)
{
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    if (r > g + 80 && r > b + 80)
        return Hue::Red;
    if (b > r + 80 && b > g + 40)
        return Hue::Blue;
    if (g > r + 60 && g > b + 60)
        return Hue::Green;
    return Hue::Other;
}

// What a picture shows: its dominant hue among the opaque pixels, and how much of the box
// around them they fill (a triangle about half, a circle about three quarters, a square all).
struct Shape
{
    Hue hue = Hue::Other;
    double fill = 0;
};

Shape shapeOf(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    int counts[4] = {};
    QRect box;
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) < 128)
                continue;
            ++opaque;
            ++counts[int(hueOf(pixel))];
            box |= QRect(x, y, 1, 1);
        }
    }
    Shape shape;
    int best = 0;
    for (const Hue hue : {Hue::Red, Hue::Blue, Hue::Green}) {
        if (counts[int(hue)] > best) {
            best = counts[int(hue)];
            shape.hue = hue;
        }
    }
    if (best * 2 < opaque)
        shape.hue = Hue::Other;
    shape.fill = box.isEmpty() ? 0 : double(opaque) / (box.width() * box.height());
    return shape;
}

} // namespace

TEST(TreeNodeImages, ShapesAndColoursAgreeWithTheInstructions)
{
    // Red triangles take no items, blue squares take items, green circles are the items.
    const struct
    {
        int index;
        Hue hue;
        double minimumFill;
        double maximumFill;
    } cases[] = {
        {0, Hue::Red, 0.35, 0.65},   {1, Hue::Red, 0.35, 0.65},   {2, Hue::Blue, 0.9, 1.0},
        {3, Hue::Blue, 0.9, 1.0},    {4, Hue::Green, 0.68, 0.88}, {5, Hue::Green, 0.68, 0.88},
    };
    for (const qreal scale : {1.0, 2.0}) {
        const QList<QPixmap> images = TreeNodeImages(scale);
        ASSERT_EQ(images.size(), 8);
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << "picture " << c.index << " at scale " << scale);
            const QPixmap &image = images.at(c.index);
            EXPECT_EQ(image.deviceIndependentSize(), QSizeF(16, 16));
            EXPECT_EQ(image.size(), QSize(16, 16) * scale) << "drawn for the screen's pixels, not scaled up";
            const Shape shape = shapeOf(image.toImage());
            EXPECT_EQ(shape.hue, c.hue);
            EXPECT_GE(shape.fill, c.minimumFill);
            EXPECT_LE(shape.fill, c.maximumFill);
        }
        // The two pictures of one shape differ, and so do the two folders.
        for (const int first : {0, 2, 4, 6})
            EXPECT_NE(images.at(first).toImage(), images.at(first + 1).toImage()) << first;
        for (const int folder : {6, 7})
            EXPECT_EQ(shapeOf(images.at(folder).toImage()).hue, Hue::Other) << folder;
    }
}

TEST(TreeNodeImages, PrintedTreesUseTheSamePictures)
{
    // A painter that was given no pictures of its own draws the question's shapes.
    QWidget host;
    TreePicturePainter painter(&host);
    const QList<TreePictureNode> nodes = {{u"Root"_s, -1, 0}, {u"Category"_s, 0, 2}, {u"Item"_s, 1, 4}};
    const QImage picture = painter.PaintTree(nodes, {245, true, true, 4}).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(picture.isNull());
    int counts[4] = {};
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[int(hueOf(picture.pixel(x, y)))];
    EXPECT_GT(counts[int(Hue::Red)], 20);
    EXPECT_GT(counts[int(Hue::Blue)], 20);
    EXPECT_GT(counts[int(Hue::Green)], 20);
}
