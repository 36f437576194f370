/*
 * Pins the integer geometry of connection diagrams: where objects sit on the grid, the eight
 * anchors of a rectangle, where labels end and how two objects are joined through a label. It also
 * pins the label texts for each connection kind and the sizes of the picture and connector areas.
 * The expected points follow the rounding spelled out in the comments, so any change in rounding
 * or in anchor order shows up here.
 */
#include <ConnectGeometry.h>

#include <QList>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace ConnectGeometry;

TEST(ConnectGeometry, GridPlacesRunInColumnsOfFour)
{
    // Indices fill a column of four before moving right, with rows height + 5 apart and columns
    // width + 5 apart. Index 9 is column 9 / 4 = 2 and row 9 % 4 = 1, giving (5 + 2 * 95, 5 + 75)
    // = (195, 80).
    EXPECT_EQ(GridPlace(0, 90, 70), QPoint(5, 5));
    EXPECT_EQ(GridPlace(3, 90, 70), QPoint(5, 230));
    EXPECT_EQ(GridPlace(4, 90, 70), QPoint(100, 5));  // ObjectWidth + 10
    EXPECT_EQ(GridPlace(9, 90, 70), QPoint(195, 80));
    EXPECT_EQ(QuestionPictureHeight(70), 360);
}

TEST(ConnectGeometry, AnchorsRoundHalvesToEven)
{
    const auto anchors = Anchors(QRect(10, 20, 5, 3));  // 5 / 2 = 2.5 -> 2; 3 / 2 = 1.5 -> 2
    // Anchors run clockwise from the top-left: top middle, top-right, right middle, bottom-right,
    // bottom middle, bottom-left, left middle. The right and bottom edges are left + width and top
    // + height, so 15 and 23 here.
    const std::array<QPoint, 8> expected = {QPoint(10, 20), QPoint(12, 20), QPoint(15, 20), QPoint(15, 22),
                                            QPoint(15, 23), QPoint(12, 23), QPoint(10, 23), QPoint(10, 22)};
    EXPECT_EQ(anchors, expected);
    const auto odd = Anchors(QRect(0, 0, 7, 7));  // 3.5 -> 4
    EXPECT_EQ(odd[1], QPoint(4, 0));
    // The middle is rounded as a whole: 11 + 2.5 = 13.5 -> 14; 21 + 1.5 = 22.5 -> 22.
    const auto shifted = Anchors(QRect(11, 21, 5, 3));
    EXPECT_EQ(shifted[1], QPoint(14, 21));
    EXPECT_EQ(shifted[7], QPoint(11, 22));
}

TEST(ConnectGeometry, LabelEndsStandOnTheRoundedMiddleOfTheLabel)
{
    // 31 + 15 / 2 = 38.5 -> 38; 30 + 15 / 2 = 37.5 -> 38.
    EXPECT_EQ(LabelLeftEnd(QRect(150, 31, 60, 15)), QPoint(150, 38));
    EXPECT_EQ(LabelRightEnd(QRect(150, 31, 60, 15)), QPoint(210, 38));
    EXPECT_EQ(LabelLeftEnd(QRect(150, 30, 60, 15)), QPoint(150, 38));
}

TEST(ConnectGeometry, NearestAnchorPrefersTheFirstOfEquals)
{
    const auto anchors = Anchors(QRect(0, 0, 10, 10));
    // (5, -100) is nearest the top middle, index 1; (100, 100) is nearest the bottom-right, index
    // 4; (-5, 5) is nearest the left middle, index 7.
    EXPECT_EQ(NearestAnchor(anchors, QPoint(5, -100)), 1);
    EXPECT_EQ(NearestAnchor(anchors, QPoint(100, 100)), 4);
    EXPECT_EQ(NearestAnchor(anchors, QPoint(-5, 5)), 7);
    // Equidistant from top-left (0,0) and top middle (5,0): the first wins.
    EXPECT_EQ(NearestAnchor({QPoint(0, 0), QPoint(4, 0), QPoint(100, 100), QPoint(100, 100), QPoint(100, 100),
                             QPoint(100, 100), QPoint(100, 100), QPoint(100, 100)},
                            QPoint(2, 3)),
              0);
}

TEST(ConnectGeometry, RouteJoinsTheLabelEndsToTheNearerSides)
{
    const QRect first(0, 0, 90, 70);
    const QRect second(300, 0, 90, 70);
    const QRect label(150, 30, 60, 15);  // middle y = 30 + round(7.5) = 38
    // With the first object on the left, line one runs from the label's right end to the second
    // object's left middle, and line two from the label's left end to the first object's right
    // middle. The middle y of each object is 0 + 70 / 2 = 35.
    const Route route = RouteConnection(first, second, label);
    EXPECT_EQ(route.side, 0);
    EXPECT_EQ(route.lineOneFrom, QPoint(210, 38));
    EXPECT_EQ(route.lineOneTo, QPoint(300, 35));  // second's left middle
    EXPECT_EQ(route.lineTwoFrom, QPoint(150, 38));
    EXPECT_EQ(route.lineTwoTo, QPoint(90, 35));   // first's right middle

    // Swapping the objects flips side to 1, while the line ends still touch the same two facing
    // sides.
    const Route swapped = RouteConnection(second, first, label);
    EXPECT_EQ(swapped.side, 1);
    EXPECT_EQ(swapped.lineOneTo, QPoint(300, 35));
    EXPECT_EQ(swapped.lineTwoTo, QPoint(90, 35));
}

TEST(ConnectGeometry, LabelTextsByKindSideAndDirection)
{
    struct Case
    {
        int kind;
        int side;
        bool forward;
        QString text;
    };
    // Kind 1 wraps the text in << or >> and kind 3 names the multiplicity. The direction of both
    // flips when side or forward changes, and flips back when both change. Kinds 0, 2 and 4 leave
    // the text as it is.
    const Case cases[] = {
        {1, 0, false, u"<< uses <<"_s}, {1, 0, true, u">> uses >>"_s},
        {1, 1, false, u">> uses >>"_s}, {1, 1, true, u"<< uses <<"_s},
        {3, 0, false, u"Many to One"_s}, {3, 0, true, u"One to Many"_s},
        {3, 1, false, u"One to Many"_s}, {3, 1, true, u"Many to One"_s},
        {0, 1, false, u"uses"_s}, {2, 0, true, u"uses"_s}, {4, 1, true, u"uses"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.side << " " << c.forward);
        EXPECT_EQ(LabelText(u"uses"_s, c.kind, c.side, c.forward), c.text);
    }
    // The measuring text for kind 3 is the << wrapped text, not "One to Many", and kind 2 measures
    // the plain text.
    EXPECT_EQ(PictureLabelMeasureText(u"x"_s, 3), u"<< x <<"_s);
    EXPECT_EQ(PictureLabelMeasureText(u"x"_s, 2), u"x"_s);
}

TEST(ConnectGeometry, MidpointLabelAndPictureArea)
{
    EXPECT_EQ(MidpointLabelPosition(QRect(0, 0, 90, 70), QRect(200, 0, 90, 70), QSize(41, 15)),
              QPoint(124, 28));  // |145 - 20.5| = 124.5 -> 124; |35 - 7.5| = 27.5 -> 28
    // An empty list still yields the 20 by 20 margin. The two rectangles span x from 50 to 230 and
    // y from 10 to 110, so the size is 180 by 100 plus 20. The shift moves the left edge from 50
    // to 10 and leaves the top at 10.
    const PictureArea empty = AnswerPictureArea({});
    EXPECT_EQ(empty.size, QSize(20, 20));
    const PictureArea area = AnswerPictureArea({QRect(50, 40, 90, 70), QRect(200, 10, 30, 15)});
    EXPECT_EQ(area.size, QSize(180 + 20, 100 + 20));
    EXPECT_EQ(area.shift, QPoint(-40, 0));
    // Two rows of 16 give 179 and ten rows give 229, so the height is not a plain sum of the row
    // heights.
    EXPECT_EQ(ConnectorPanelHeight({16, 16}), 179);
    EXPECT_EQ(ConnectorPanelHeight(QList<int>(10, 16)), 229);
}
