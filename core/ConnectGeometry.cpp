/*
 * Implements the integer geometry of drop and connect. Anchors and NearestAnchor feed
 * RouteConnection, which joins a label's two ends to one anchor of each box and reports on which
 * side the first object lies. LabelText then turns that side into the arrow's direction. The
 * remaining functions size the pictures: the answer area from the boxes and labels, and the
 * question picture and its connector panel.
 */
#include "ConnectGeometry.h"

#include "OXAUtils.h"

#include <QList>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace ConnectGeometry {

namespace {

// Round(start + extent / 2): the middle of a side, a tie going to the even pixel.
int middle(int start, int extent)
{
    // Doubling keeps the half exact in integers, and qint64 keeps 2 * start from overflowing:
    // start 3 and extent 5 give 11 / 2 = 5.5, which goes to 6.
    return int(RoundHalfEven(2 * qint64(start) + extent, 2));
}

} // namespace

QPoint GridPlace(int index, int objectWidth, int objectHeight)
{
    // Index 5 with boxes 100 x 40 lands in column 1, row 1: (1 * 105 + 5, 1 * 45 + 5) = (110, 50).
    return {(index / 4) * (objectWidth + 5) + 5, (index % 4) * (objectHeight + 5) + 5};
}

std::array<QPoint, 8> Anchors(const QRect &box)
{
    const int left = box.left(), top = box.top(), w = box.width(), h = box.height();
    return {QPoint(left, top), QPoint(middle(left, w), top), QPoint(left + w, top),
            QPoint(left + w, middle(top, h)), QPoint(left + w, top + h), QPoint(middle(left, w), top + h),
            QPoint(left, top + h), QPoint(left, middle(top, h))};
}

int NearestAnchor(const std::array<QPoint, 8> &anchors, QPoint point)
{
    int best = 0;
    // The squares are computed in qint64 so that far points do not overflow. The strict comparison
    // below keeps the first of equally near anchors.
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (int i = 0; i < 8; ++i) {
        const qint64 dx = anchors[size_t(i)].x() - point.x();
        const qint64 dy = anchors[size_t(i)].y() - point.y();
        const qint64 distance = dx * dx + dy * dy;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

QPoint LabelLeftEnd(const QRect &label)
{
    return {label.left(), middle(label.top(), label.height())};
}

QPoint LabelRightEnd(const QRect &label)
{
    return {label.left() + label.width(), middle(label.top(), label.height())};
}

Route RouteConnection(const QRect &firstBox, const QRect &secondBox, const QRect &label)
{
    const QPoint leftEnd = LabelLeftEnd(label);
    const QPoint rightEnd = LabelRightEnd(label);
    const auto firstAnchors = Anchors(firstBox);
    const auto secondAnchors = Anchors(secondBox);
    // Both anchors are the ones nearest to the label's right end. Comparing their x decides which
    // box counts as the right one; equal x takes the else branch, side 1.
    const QPoint a1 = firstAnchors[size_t(NearestAnchor(firstAnchors, rightEnd))];
    const QPoint a2 = secondAnchors[size_t(NearestAnchor(secondAnchors, rightEnd))];
    Route route;
    route.lineOneFrom = rightEnd;
    route.lineTwoFrom = leftEnd;
    // The second box lies to the right, so line one runs from the label's right end to it, and
    // line two runs from the left end to the first box's anchor nearest that end.
    if (a1.x() < a2.x()) {
        route.lineOneTo = a2;
        route.lineTwoTo = firstAnchors[size_t(NearestAnchor(firstAnchors, leftEnd))];
        route.side = 0;
    } else {
        route.lineOneTo = a1;
        route.lineTwoTo = secondAnchors[size_t(NearestAnchor(secondAnchors, leftEnd))];
        route.side = 1;
    }
    return route;
}

bool IsDirectional(int connectorKind)
{
    return connectorKind == 1 || connectorKind == 3;
}

QString LabelText(const QString &connectorName, int connectorKind, int side, bool forward)
{
    // The arrow points right when the first object is on the left and the connection is forward,
    // or when it is on the right and the connection is backward.
    const bool towardsRight = (side == 0) == forward;
    if (connectorKind == 1)
        return towardsRight ? u">> "_s + connectorName + u" >>"_s : u"<< "_s + connectorName + u" <<"_s;
    if (connectorKind == 3)
        return towardsRight ? u"One to Many"_s : u"Many to One"_s;
    return connectorName;
}

QString PictureLabelMeasureText(const QString &connectorName, int connectorKind)
{
    // The same text is measured for both arrow directions, so the size of a label's box does not
    // depend on where the boxes end up.
    return IsDirectional(connectorKind) ? u"<< "_s + connectorName + u" <<"_s : connectorName;
}

QPoint MidpointLabelPosition(const QRect &firstBox, const QRect &secondBox, QSize labelSize)
{
    const int cx1 = firstBox.left() + firstBox.width() / 2, cx2 = secondBox.left() + secondBox.width() / 2;
    const int cy1 = firstBox.top() + firstBox.height() / 2, cy2 = secondBox.top() + secondBox.height() / 2;
    // Round half to even: the default floating-point rounding mode.
    const double left = std::nearbyint(std::abs((cx1 + cx2) / 2.0 - labelSize.width() / 2.0));
    const double top = std::nearbyint(std::abs((cy1 + cy2) / 2.0 - labelSize.height() / 2.0));
    return {int(left), int(top)};
}

PictureArea AnswerPictureArea(const QList<QRect> &boxesAndLabels)
{
    PictureArea area;
    if (boxesAndLabels.isEmpty())
        return area;
    int left = std::numeric_limits<int>::max(), top = left;
    int right = std::numeric_limits<int>::min(), bottom = right;
    for (const QRect &r : boxesAndLabels) {
        left = std::min(left, r.left());
        top = std::min(top, r.top());
        right = std::max(right, r.left() + r.width());
        bottom = std::max(bottom, r.top() + r.height());
    }
    // The 10-pixel margin falls on each side: boxes spanning x 30 to 130 give a width of 120 and a
    // shift of -20.
    area.size = QSize(right - left + 20, bottom - top + 20);
    area.shift = QPoint(10 - left, 10 - top);
    return area;
}

int QuestionPictureHeight(int objectHeight)
{
    return 5 * objectHeight + 10;
}

int ConnectorPanelHeight(const QList<int> &rowTextHeights)
{
    int sum = 0;
    for (int height : rowTextHeights)
        sum += height + 4;
    // Rows of text heights 14 and 16 sum to 18 + 20 = 38, which is raised to 150, giving 179.
    return 29 + std::max(sum, 150);
}

} // namespace ConnectGeometry
