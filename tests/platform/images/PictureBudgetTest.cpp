#include <PictureBudget.h>

#include <GifWriter.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

QByteArray gifOf(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return writeTestGif(image);
}

QByteArray jpegOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

} // namespace

TEST(PictureBudget, SizesComeFromTheHeadersAndNothingIsDecodedBeforeItIsShown)
{
    PictureBudget budget;
    const int gif = budget.add(gifOf(12, 7, qRgb(1, 2, 3)), PictureCoding::Gif);
    const int jpeg = budget.add(jpegOf(9, 5), PictureCoding::Jpeg);
    const int broken = budget.add(QByteArray("not a picture"), PictureCoding::Gif);
    const int wrongCoding = budget.add(gifOf(3, 3, qRgb(0, 0, 0)), PictureCoding::Jpeg);
    EXPECT_EQ(budget.size(gif), QSize(12, 7));
    EXPECT_EQ(budget.size(jpeg), QSize(9, 5));
    EXPECT_FALSE(budget.isReadable(broken));
    EXPECT_FALSE(budget.isReadable(wrongCoding));
    EXPECT_EQ(budget.decodeCount(), 0);
    EXPECT_EQ(budget.heldPixels(), 0);

    EXPECT_EQ(budget.bitmap(gif).pixel(5, 5), qRgb(1, 2, 3));
    EXPECT_TRUE(budget.bitmap(broken).isNull());
    EXPECT_EQ(budget.decodeCount(), 1);
    EXPECT_EQ(budget.heldPixels(), 12 * 7);
}

TEST(PictureBudget, BitmapsShownLongestAgoGoWhenTheBudgetIsFull)
{
    PictureBudget budget(250);
    const int first = budget.add(gifOf(10, 10, qRgb(255, 0, 0)), PictureCoding::Gif);
    const int second = budget.add(gifOf(10, 10, qRgb(0, 255, 0)), PictureCoding::Gif);
    const int third = budget.add(gifOf(10, 10, qRgb(0, 0, 255)), PictureCoding::Gif);
    const int huge = budget.add(gifOf(30, 30, qRgb(9, 9, 9)), PictureCoding::Gif);
    budget.bitmap(first);
    budget.bitmap(second);
    budget.bitmap(first);
    EXPECT_EQ(budget.decodeCount(), 2);
    EXPECT_EQ(budget.heldPixels(), 200);

    // The second was shown longest ago: it goes, and comes back decoded anew.
    EXPECT_EQ(budget.bitmap(third).pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(budget.heldPixels(), 200);
    EXPECT_EQ(budget.bitmap(second).pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(budget.decodeCount(), 4);
    EXPECT_LE(budget.heldPixels(), 250);

    // A picture beyond the whole budget is still shown, alone.
    EXPECT_EQ(budget.bitmap(huge).size(), QSize(30, 30));
    EXPECT_EQ(budget.heldPixels(), 900);
}

TEST(PictureBudget, BudgetsSharingAPoolStayWithinItTogether)
{
    auto pool = std::make_shared<PicturePool>(250);
    PictureBudget exhibits(pool);
    PictureBudget text(pool);
    const int red = exhibits.add(gifOf(10, 10, qRgb(255, 0, 0)), PictureCoding::Gif);
    const int green = text.add(gifOf(10, 10, qRgb(0, 255, 0)), PictureCoding::Gif);
    const int blue = text.add(gifOf(10, 10, qRgb(0, 0, 255)), PictureCoding::Gif);
    exhibits.bitmap(red);
    text.bitmap(green);
    text.bitmap(blue);
    // The other budget's picture was shown longest ago: it made the room.
    EXPECT_FALSE(exhibits.isHeld(red));
    EXPECT_EQ(exhibits.heldPixels(), 0);
    EXPECT_EQ(text.heldPixels(), 200);
    EXPECT_EQ(pool->heldPixels(), 200);
    EXPECT_EQ(exhibits.bitmap(red).pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_FALSE(text.isHeld(green));

    // A picture removed, or a budget destroyed, gives its pixels back to the pool.
    text.remove(blue);
    EXPECT_EQ(pool->heldPixels(), 100);
    EXPECT_EQ(text.add(gifOf(4, 4, qRgb(1, 1, 1)), PictureCoding::Gif), blue) << "the number is used again";
    EXPECT_EQ(text.size(blue), QSize(4, 4));
    {
        PictureBudget passing(pool);
        passing.bitmap(passing.add(gifOf(5, 5, qRgb(2, 2, 2)), PictureCoding::Gif));
        EXPECT_EQ(pool->heldPixels(), 125);
    }
    EXPECT_EQ(pool->heldPixels(), 100);
    PictureBudget tiny(10);
    EXPECT_FALSE(tiny.fitsPool(tiny.add(gifOf(4, 4, 0), PictureCoding::Gif)));
    EXPECT_TRUE(tiny.fitsPool(tiny.add(gifOf(2, 5, 0), PictureCoding::Gif)));
}

TEST(PictureBudget, APictureMakingRoomKeepsThePartLastShownWhenItFitsAmongTheParts)
{
    // Rows of their own colour each, so a part shows where it stands.
    QImage rows(20, 40, QImage::Format_Indexed8);
    rows.setColorCount(40);
    for (int y = 0; y < 40; ++y) {
        rows.setColor(y, qRgb(y * 6, 255 - y * 6, y));
        std::fill_n(rows.scanLine(y), 20, uchar(y));
    }
    const QByteArray bytes = writeTestGif(rows);
    const QImage whole = DecodeGif(bytes);
    // Room for one of the two pictures whole; parts have a quarter of that more.
    PictureBudget budget(1000);
    const int first = budget.add(bytes, PictureCoding::Gif);
    const int second = budget.add(bytes, PictureCoding::Gif);

    budget.part(first, QRect(0, 30, 20, 10));
    budget.part(second, QRect(0, 0, 20, 10));
    EXPECT_EQ(budget.decodeCount(), 2);
    EXPECT_TRUE(budget.isPartHeld(first));
    EXPECT_EQ(budget.pool().partPixels(), 200);

    // A part covering what is shown is used as it is, with its own pixels.
    const PicturePart kept = budget.part(first, QRect(0, 32, 20, 8));
    EXPECT_EQ(budget.decodeCount(), 2);
    EXPECT_EQ(kept.area, QRect(0, 30, 20, 10));
    EXPECT_EQ(kept.pixels, whole.copy(kept.area));

    // Showing more of it decodes it whole; the other keeps its part in turn.
    const PicturePart more = budget.part(first, QRect(0, 20, 20, 20));
    EXPECT_EQ(budget.decodeCount(), 3);
    EXPECT_EQ(more.area, whole.rect());
    EXPECT_EQ(more.pixels, whole);
    EXPECT_TRUE(budget.isPartHeld(second));
    EXPECT_LE(budget.heldPixels(), budget.pool().maxPixels() + budget.pool().maxPartPixels());

    // A part larger than the parts' room goes whole.
    EXPECT_EQ(budget.bitmap(second), whole);
    EXPECT_EQ(budget.decodeCount(), 4);
    EXPECT_FALSE(budget.isHeld(first));
    EXPECT_EQ(budget.heldPixels(), 800);
}

// A budget for printed pages keeps its bitmaps within a largest side: the pool counts the
// scaled pixels, and what is painted still fills the whole target in the picture's colours.
TEST(PictureBudget, ALargestSideKeepsScaledBitmapsThatPaintTheWholeTarget)
{
    PictureBudget budget(100'000);
    budget.setLargestSide(100);
    const int wide = budget.add(gifOf(400, 200, qRgb(0, 128, 0)), PictureCoding::Gif);
    const int small = budget.add(gifOf(40, 30, qRgb(128, 0, 0)), PictureCoding::Gif);
    EXPECT_EQ(budget.size(wide), QSize(400, 200));
    EXPECT_EQ(budget.bitmap(wide).size(), QSize(100, 50));
    EXPECT_EQ(budget.bitmap(small).size(), QSize(40, 30));
    EXPECT_EQ(budget.heldPixels(), 100 * 50 + 40 * 30);
    EXPECT_EQ(budget.pool().heldPixels(), 100 * 50 + 40 * 30);

    QImage page(220, 120, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    EXPECT_TRUE(budget.paint(painter, wide, QRectF(10, 10, 200, 100)));
    painter.end();
    EXPECT_EQ(page.pixel(12, 12), qRgb(0, 128, 0));
    EXPECT_EQ(page.pixel(207, 107), qRgb(0, 128, 0));
    EXPECT_EQ(page.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(215, 115), qRgb(255, 255, 255));
}

// Pages painted once each, in order: at the end of a page the pool lets go of what was not
// shown on it, whole bitmaps and parts of any budget alike, and keeps a picture that runs on
// onto the next page.
TEST(PictureBudget, APoolLetsGoOfWhatWasNotShownSinceAMark)
{
    auto pool = std::make_shared<PicturePool>(1000);
    PictureBudget exhibits(pool);
    PictureBudget text(pool);
    const int tall = text.add(gifOf(20, 40, qRgb(0, 0, 255)), PictureCoding::Gif);
    const int early = text.add(gifOf(10, 10, qRgb(255, 0, 0)), PictureCoding::Gif);
    const int runsOn = exhibits.add(gifOf(10, 10, qRgb(0, 255, 0)), PictureCoding::Gif);
    const int late = text.add(gifOf(10, 10, qRgb(9, 9, 9)), PictureCoding::Gif);

    const quint64 firstPage = pool->shownMark();
    text.part(tall, QRect(0, 0, 20, 10));
    text.bitmap(early);
    exhibits.bitmap(runsOn);
    pool->releaseShownBefore(firstPage);
    EXPECT_EQ(pool->heldPixels(), 800 + 100 + 100) << "everything was shown on the page";

    const quint64 secondPage = pool->shownMark();
    exhibits.bitmap(runsOn);
    text.bitmap(late);  // the tall one makes room, keeping the part it showed
    ASSERT_TRUE(text.isPartHeld(tall));
    pool->releaseShownBefore(secondPage);
    EXPECT_FALSE(text.isHeld(tall));
    EXPECT_FALSE(text.isHeld(early));
    EXPECT_TRUE(exhibits.isHeld(runsOn));
    EXPECT_TRUE(text.isHeld(late));
    EXPECT_EQ(pool->heldPixels(), 200);
    EXPECT_EQ(pool->partPixels(), 0);
    EXPECT_EQ(text.heldPixels(), 100);
    EXPECT_EQ(exhibits.heldPixels(), 100);
    EXPECT_EQ(text.decodeCount(), 3);

    // A picture let go of decodes again when it is shown after all.
    EXPECT_EQ(text.bitmap(early).pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(text.decodeCount(), 4);
    pool->releaseShownBefore(pool->shownMark());
    EXPECT_EQ(pool->heldPixels(), 0);
}
