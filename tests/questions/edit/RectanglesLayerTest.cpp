/*
 * Tests the rectangles layer of the picture editor, which paints all entries of an ImageEditState
 * as one layer of an ImageViewModel. The fixture loads a blank picture question into an uncentred
 * view and adds rectangles through the state. It then paints the visible layers over white, or
 * asks the layer how many entries it painted within an area. The tests cover colours and frame
 * thickness at zoom, painting limited to the painted area, huge coordinates, hit testing and a
 * layer of 30,000 entries.
 */
#include <RectanglesLayer.h>

#include "PictureFixtures.h"

#include <ImageEditState.h>

#include <ImageViewModel.h>
#include <LayerPainting.h>

#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace {

// As the tests show, source objects are drawn blue, and target places and hot areas red.
const QRgb Blue = qRgb(0, 0, 255);
const QRgb Red = qRgb(255, 0, 0);
const QRgb White = qRgb(255, 255, 255);

class RectanglesLayerTest : public ::testing::Test
{
protected:
    // Kind 2 selects the select-and-place editing mode and any other kind the hot-area mode.
    // Keeping the view uncentred, with no scroll at 1x, makes view pixels equal picture pixels.
    // LoadBlocks returns an empty string on success.
    void start(quint8 kind, int width = 200, int height = 100, QSize viewport = {400, 300})
    {
        m_question = blankPictureQuestion(kind, width, height);
        m_view.SetCentered(false);
        m_view.SetViewportSize(viewport);
        m_state = std::make_unique<ImageEditState>(
            m_view, kind == 2 ? ImageEditState::EditKind::SelectAndPlace : ImageEditState::EditKind::HotArea);
        ASSERT_EQ(m_state->LoadBlocks(*m_question), QString());
        ASSERT_NE(m_state->Rectangles(), nullptr);
    }

    void add(quint8 kind, qint32 group, QRectF rect)
    {
        // AddRectangle returns the new entry, so its group can be set afterwards; the ASSERT ends
        // only this helper, not the calling test.
        TObjectPlace *entry = m_state->AddRectangle(kind, rect);
        ASSERT_NE(entry, nullptr);
        entry->Group = group;
    }

    // Maps a picture point to the viewport pixel where it is drawn, following zoom and scroll.
    QPoint at(double x, double y) const { return m_view.BitmapToControl(QPointF(x, y)).toPoint(); }

    // The visible layers painted over white, as the view paints them, within clip when given.
    QImage painted(const QRect &clip = {}) const
    {
        // Layers are painted in index order, so a later layer covers an earlier one, as the view
        // paints them.
        QImage image(m_view.ViewportSize(), QImage::Format_RGB32);
        image.fill(White);
        QPainter painter(&image);
        if (!clip.isNull())
            painter.setClipRect(clip);
        for (int i = 0; i < m_view.LayerCount(); ++i) {
            if (m_view.Layer(i)->Visible())
                m_view.Layer(i)->Paint(painter);
        }
        return image;
    }

    // How many pixels in the rectangle of the image are of the colour, or of the colour blended
    // over white as the edges of smoothed text are (pure red or blue only).
    static int countOf(const QImage &image, const QRect &area, QRgb colour)
    {
        // On white the red and blue channels are equal, so strength is 0. A pure colour gives 255,
        // and a pale blend such as (255, 200, 200) gives 55, which falls below the threshold of
        // 64.
        const auto strength = [colour](QRgb pixel) {
            return colour == Red ? qRed(pixel) - qBlue(pixel) : qBlue(pixel) - qRed(pixel);
        };
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += strength(image.pixel(x, y)) > 64 ? 1 : 0;
        return count;
    }

    int paintedIn(const QRect &area) const
    {
        // The image is left unfilled because only the count returned by PaintEntries is used.
        QImage image(m_view.ViewportSize(), QImage::Format_RGB32);
        QPainter painter(&image);
        return m_state->Rectangles()->PaintEntries(painter, area);
    }

    // m_state is declared after m_view, so it is destroyed first and never outlives the view it
    // was built on.
    std::unique_ptr<TImageQuestion> m_question;
    ImageViewModel m_view;
    std::unique_ptr<ImageEditState> m_state;
};

// Rectangles are half-open: (10,10)-(40,40) covers pixels 10 to 39, so column 40 and row 40 stay
// white. The place added second paints over the object where their frames meet.
TEST_F(RectanglesLayerTest, DrawsEachRectangleFramedInItsColourWithItsGroupTheLaterOverTheEarlier)
{
    start(2);
    add(TObjectPlace::SourceObject, 7, QRectF(QPointF(10, 10), QPointF(40, 40)));
    add(TObjectPlace::TargetPlace, 3, QRectF(QPointF(30, 30), QPointF(60, 60)));
    ASSERT_FALSE(m_state->HasSelection());
    const QImage image = painted();
    EXPECT_EQ(image.pixel(10, 10), Blue) << "the source object's corner";
    EXPECT_EQ(image.pixel(39, 39), Blue) << "its last column and row, inside the place that does not fill";
    EXPECT_EQ(image.pixel(40, 20), White) << "right edge out";
    EXPECT_EQ(image.pixel(20, 40), White) << "bottom edge out";
    EXPECT_EQ(image.pixel(39, 30), Red) << "the later place's top row over the object's column";
    EXPECT_EQ(image.pixel(59, 59), Red);
    EXPECT_EQ(image.pixel(45, 45), White) << "frames are not filled";
    // The group numbers, each in its rectangle's colour, from its top left corner.
    EXPECT_GT(countOf(image, QRect(QPoint(11, 11), QPoint(29, 29)), Blue), 0);
    EXPECT_EQ(countOf(image, QRect(QPoint(11, 11), QPoint(29, 29)), Red), 0);
    EXPECT_GT(countOf(image, QRect(QPoint(31, 31), QPoint(58, 58)), Red), 0);

    // At 2x the frames are two pixels thick.
    m_state->SetZoom(2);
    ASSERT_EQ(m_view.Scale(), 2);
    const QImage zoomed = painted();
    // At 2x, picture point (10,35) on the left frame lands on two blue pixels side by side, and
    // the third is white.
    const QPoint corner = at(10, 10);
    const QPoint side = at(10, 35);
    EXPECT_EQ(zoomed.pixel(corner), Blue);
    EXPECT_EQ(zoomed.pixel(side), Blue);
    EXPECT_EQ(zoomed.pixel(side + QPoint(1, 0)), Blue);
    EXPECT_EQ(zoomed.pixel(side + QPoint(2, 0)), White);

    // Hot areas are red and carry no number.
    start(9);
    add(TObjectPlace::HotArea, 5, QRectF(QPointF(10, 10), QPointF(40, 40)));
    const QImage area = painted();
    EXPECT_EQ(area.pixel(10, 10), Red);
    EXPECT_EQ(countOf(area, QRect(QPoint(11, 11), QPoint(38, 38)), Red), 0);
}

TEST_F(RectanglesLayerTest, PaintsOnlyTheRectanglesThatCrossThePaintedArea)
{
    // A 100x100 viewport over a 600x400 picture; the third rectangle at (300,300) lies outside the
    // unscrolled view.
    start(2, 600, 400, QSize(100, 100));
    add(TObjectPlace::SourceObject, 0, QRectF(QPointF(10, 10), QPointF(30, 30)));
    add(TObjectPlace::TargetPlace, 0, QRectF(QPointF(60, 10), QPointF(80, 30)));
    add(TObjectPlace::SourceObject, 0, QRectF(QPointF(300, 300), QPointF(320, 320)));
    struct Case
    {
        const char *name;
        QRect area;
        int expected;
    };
    // The interior counts as well as the frame, so an area inside the first rectangle still paints
    // it. An area starting at x = 80 misses the second rectangle, whose last column is 79. A null
    // area paints nothing.
    const Case cases[] = {
        {"the view", QRect(0, 0, 100, 100), 2},
        {"around the first", QRect(0, 0, 50, 50), 1},
        {"the second's last column", QRect(79, 10, 1, 1), 1},
        {"just right of the second", QRect(80, 10, 5, 5), 0},
        {"inside the first, off its frame", QRect(15, 20, 5, 5), 1},
        {"nothing", QRect(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(paintedIn(c.area), c.expected);
    }

    // The layer takes its area from the painter: a clip, or what the view scrolled to.
    {
        QImage image(100, 100, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setClipRect(QRect(55, 0, 45, 50));
        // PaintedArea reads the painter's clip; x 55 to 99 and y 0 to 49 cross only the second
        // rectangle.
        EXPECT_EQ(PaintedArea(painter), QRect(55, 0, 45, 50));
        EXPECT_EQ(m_state->Rectangles()->PaintEntries(painter, PaintedArea(painter)), 1);
    }
    // Scrolled to (250,250), the view shows picture 250 to 349, which holds only the third
    // rectangle.
    m_view.SetScrollPosition(QPoint(250, 250));
    EXPECT_EQ(paintedIn(QRect(QPoint(0, 0), m_view.ViewportSize())), 1);
    const QImage scrolled = painted();
    EXPECT_EQ(scrolled.pixel(at(300, 300)), Blue);
}

TEST_F(RectanglesLayerTest, ARectangleReachingFarPastTheViewIsDrawnWhereItShows)
{
    start(2);
    // Stored coordinates are any Int32; at 8x they pass what a pixel position can hold.
    add(TObjectPlace::TargetPlace, 0, QRectF(QPointF(-2'000'000'000.0, 50), QPointF(2'000'000'000.0, 70)));
    m_state->SetZoom(8);
    const QImage image = painted();
    const int row = at(0, 50).y();
    ASSERT_GE(row, 0);
    EXPECT_EQ(image.pixel(0, row), Red);
    EXPECT_EQ(image.pixel(image.width() - 1, row), Red);
    // At 8x the top frame is 8 pixels thick, so row + 8 is the first inside row, which is
    // unfilled.
    EXPECT_EQ(image.pixel(0, row + 8), White) << "eight frames, then the inside";
}

TEST_F(RectanglesLayerTest, HitsTheTopmostRectangleUnderThePointAsALayerIsHit)
{
    start(2, 200, 100, QSize(100, 100));
    add(TObjectPlace::SourceObject, 0, QRectF(QPointF(10, 10), QPointF(40, 40)));
    add(TObjectPlace::TargetPlace, 0, QRectF(QPointF(30, 30), QPointF(60, 60)));
    struct Case
    {
        const char *name;
        QPoint viewPoint;
        int expected;
    };
    // Hits use the same half-open edges as painting. Where both rectangles lie, the later one is
    // hit. FindLayerAtPos returns the rectangles layer only when some rectangle is under the
    // point.
    const Case atOne[] = {
        {"top left corner", {10, 10}, 0},
        {"left of it", {9, 10}, -1},
        {"where both lie: the later", {35, 35}, 1},
        {"right edge of the first", {40, 20}, -1},
        {"last pixel of the second", {59, 59}, 1},
        {"bottom edge of the second", {59, 60}, -1},
    };
    for (const Case &c : atOne) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_state->EntryAt(c.viewPoint), c.expected);
        EXPECT_EQ(m_view.FindLayerAtPos(c.viewPoint), c.expected >= 0 ? m_state->Rectangles() : nullptr);
    }

    // At 2x, scrolled: view points are turned into picture points first.
    m_state->SetZoom(2);
    m_view.SetScrollPosition(QPoint(40, 40));
    // At 2x scrolled to (40,40), view point p maps to picture (p + 40) / 2. For example, 30 gives
    // 35, -21 gives 9.5 (a miss), -20 gives 10 (a hit), 80 gives 60 on the second's right edge (a
    // miss), and 79 gives 59.5 (a hit).
    const Case atTwo[] = {
        {"picture 35, 35", {30, 30}, 1},
        {"picture 9.5, 9.5", {-21, -21}, -1},
        {"picture 10, 10", {-20, -20}, 0},
        {"picture 60, 45", {80, 50}, -1},
        {"picture 59.5, 45", {79, 50}, 1},
    };
    for (const Case &c : atTwo) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_state->EntryAt(c.viewPoint), c.expected);
    }
}

TEST_F(RectanglesLayerTest, ThousandsOfRectanglesAreOneLayerPaintedWhereTheyShow)
{
    // As the large files lay them: 8 x 8 rectangles on a grid of 60 x 40 places, over and over.
    constexpr int count = 30'000;
    start(2, 600, 400, QSize(100, 100));
    int expected = 0;
    for (int i = 0; i < count; ++i) {
        // i runs over 60 columns and 40 rows, so the grid of 2400 places repeats. Only the 10 by
        // 10 places with x and y below 100 fall in the view.
        const int x = (i % 60) * 10;
        const int y = (i / 60) % 40 * 10;
        add(i % 2 == 0 ? TObjectPlace::SourceObject : TObjectPlace::TargetPlace, 0,
            QRectF(QPointF(x, y), QPointF(x + 8, y + 8)));
        expected += x < 100 && y < 100 ? 1 : 0;
    }
    // Two layers, however many entries, shows that all rectangles share a single layer.
    EXPECT_EQ(m_view.LayerCount(), 2) << "the drawing layer and the rectangles";
    EXPECT_EQ(paintedIn(QRect(0, 0, 100, 100)), expected);
    // The topmost of the rectangles on the first place is the last one laid there.
    EXPECT_EQ(m_state->EntryAt(QPoint(3, 3)), (count - 1) / 2400 * 2400);
    // Deleting the last entry leaves the others with their indexes unchanged, so entry count - 2
    // still reports index count - 2.
    m_state->SelectEntry(count - 1);
    m_state->DeleteSelected();
    EXPECT_EQ(m_state->EntryCount(), count - 1);
    EXPECT_EQ(m_state->Entry(count - 2).Index, count - 2);
}

} // namespace
