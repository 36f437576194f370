/*
 * Checks three scoring rules from PictureScoring against tables of cases: placement credit over
 * place and object slots, a point tested against a correct rectangle, and credit for selected
 * areas. Each case carries a name that states the expected arithmetic, and SCOPED_TRACE attaches
 * that name, or the point, to any failure.
 */
#include <PictureScoring.h>

#include <gtest/gtest.h>

namespace {

struct PlacementCase
{
    const char *name;
    QList<PlacementSlot> records;
    qint32 points;
    qint32 expected;
};

// These give the first field of a PlacementSlot; as the case names read it, only slots of type
// Place count toward the credit.
constexpr quint8 Object = 1;
constexpr quint8 Place = 2;

} // namespace

TEST(PictureScoring, PlacementCreditRuleExamples)
{
    // Half-to-even rounding shows in the paired cases: half of 5 points is 2.5 and half of 3 is
    // 1.5, and both give 2.
    const PlacementCase cases[] = {
        {"no place with a correct object and none filled: full points",
         {{Object, 0, 0}, {Place, -1, -1}}, 5, 5},
        {"no records at all: full points", {}, 3, 3},
        {"one right place and one wrong object on a place without a correct object: 0",
         {{Object, -1, -1}, {Object, -1, -1}, {Place, 0, 0}, {Place, 1, -1}}, 5, 0},
        {"two correct places, one right, one empty, 5 points: 2 (half to even)",
         {{Place, 0, 0}, {Place, -1, 1}}, 5, 2},
        {"two correct places, one right, one empty, 3 points: 2 (half to even)",
         {{Place, 0, 0}, {Place, -1, 1}}, 3, 2},
        {"every place right", {{Place, 0, 0}, {Place, 1, 1}}, 4, 4},
        {"only wrong occupants never go below 0", {{Place, 1, 0}, {Place, 0, 1}}, 4, 0},
        {"source objects do not count, even away from home", {{Object, -1, 0}, {Place, 0, 0}}, 6, 6},
        {"one of three right: Round(1/3 x 6) = 2", {{Place, 0, 0}, {Place, -1, 1}, {Place, -1, 2}}, 6, 2},
    };
    for (const PlacementCase &test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(PlacementCreditRule(test.records, test.points), test.expected);
    }
}

TEST(PictureScoring, PointInRectangleRuleExcludesRightAndBottomEdges)
{
    // The left and top edges score, while x = 50 or y = 50 scores nothing, so (49,49) is the last
    // point inside.
    const PixelRect correct{10, 10, 50, 50};
    const struct
    {
        QPoint point;
        qint32 expected;
    } cases[] = {
        {{10, 10}, 7}, {{49, 49}, 7}, {{14, 14}, 7}, {{50, 20}, 0}, {{20, 50}, 0}, {{9, 20}, 0}, {{20, 9}, 0},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(testing::Message() << test.point.x() << "," << test.point.y());
        EXPECT_EQ(PointInRectangleRule(correct, test.point, 7), test.expected);
    }
}

TEST(PictureScoring, AreaSelectionCreditRuleExamples)
{
    // As the case names read them, an AreaSlot's first field marks a selected area and its second
    // a correct one. The first case nets two right minus one wrong over three correct areas:
    // Round(1/3 x 5) = 2.
    const struct
    {
        const char *name;
        QList<AreaSlot> areas;
        qint32 points;
        qint32 expected;
    } cases[] = {
        {"two of three correct and one wrong: Round(1/3 x 5) = 2",
         {{true, true}, {true, true}, {false, true}, {true, false}}, 5, 2},
        {"only wrong areas: 0, never negative", {{true, false}, {true, false}, {false, true}}, 5, 0},
        {"no correct area: 0 whatever is selected", {{true, false}, {false, false}}, 5, 0},
        {"all correct areas and nothing else", {{true, true}, {true, true}, {false, false}}, 5, 5},
        {"one of two, 5 points: Round(2.5) = 2", {{true, true}, {false, true}}, 5, 2},
        {"one of two, 3 points: Round(1.5) = 2", {{true, true}, {false, true}}, 3, 2},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(AreaSelectionCreditRule(test.areas, test.points), test.expected);
    }
}
