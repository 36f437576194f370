#include <PictureDrawing.h>

#include <QRect>

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr int Min = std::numeric_limits<int>::min();
constexpr int Max = std::numeric_limits<int>::max();

} // namespace

TEST(PictureDrawing, EdgesRectKeepsRectanglesThatFitAndEmptiesTheRest)
{
    struct Case
    {
        int left, top, right, bottom;
        QRect expected;
    };
    const Case cases[] = {
        {10, 20, 40, 60, QRect(10, 20, 30, 40)},
        {40, 60, 10, 20, QRect(40, 60, -30, -40)},   // turned round: negative size, as stored
        {-5, -5, 5, 5, QRect(-5, -5, 10, 10)},
        {0, 0, Max, 1, QRect(0, 0, Max, 1)},
        // Edges of a damaged object list, as found by fuzzing the select-and-place records.
        {-791621424, 0, 1627389952, 10, QRect()},
        {0, -2147483646, 10, 4, QRect()},
        {Min, 0, Max, 10, QRect()},
        {0, 0, Min, 10, QRect()},   // the inclusive right edge would lie below the int range
        {Min, Min, Min + 1, Min + 1, QRect(Min, Min, 1, 1)},
    };
    for (const Case &c : cases) {
        const QRect rect = PictureDrawing::EdgesRect(c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(rect, c.expected) << c.left << ' ' << c.top << ' ' << c.right << ' ' << c.bottom;
    }
}

TEST(PictureDrawing, MovedEdgeStopsAtTheEndsOfTheIntRange)
{
    EXPECT_EQ(PictureDrawing::MovedEdge(10, -1), 9);
    EXPECT_EQ(PictureDrawing::MovedEdge(10, 1), 11);
    EXPECT_EQ(PictureDrawing::MovedEdge(Min, -1), Min);
    EXPECT_EQ(PictureDrawing::MovedEdge(Max, 1), Max);
}
