#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>

// Geometry of drop and connect, shared by the question's pictures, the view frame and the
// editor: the grid places of the object boxes, the eight anchors of a box, the routing of a
// connection's two lines from its label to the boxes, and the label's text. Pure integer
// geometry; the callers measure texts and paint.
namespace ConnectGeometry {

// Where object i stands before anyone moves it: columns of four boxes, 5 pixels apart.
QPoint GridPlace(int index, int objectWidth, int objectHeight);

// The anchors of a box in their order: top-left, top middle, top-right, right middle,
// bottom-right, bottom middle, bottom-left, left middle. Halves are rounded half to even.
std::array<QPoint, 8> Anchors(const QRect &box);

// Index of the anchor nearest to the point (Euclidean); of equally near ones the first.
int NearestAnchor(const std::array<QPoint, 8> &anchors, QPoint point);

// The label's ends: (left, middle) and (left + width, middle), middle = top + height / 2
// rounded half to even.
QPoint LabelLeftEnd(const QRect &label);
QPoint LabelRightEnd(const QRect &label);

struct Route
{
    QPoint lineOneFrom;  // the label's right end
    QPoint lineOneTo;
    QPoint lineTwoFrom;  // the label's left end
    QPoint lineTwoTo;
    // 0: the first object is on the left (joined to the label's left end); 1: on the right.
    int side = 0;
};

// Joins a label to the boxes of a connection's first and second object.
Route RouteConnection(const QRect &firstBox, const QRect &secondBox, const QRect &label);

// The text a connection's label shows. Directed (1): ">> name >>" when the arrow points right,
// "<< name <<" when it points left; One to Many (3): "One to Many" when the "one" end (the first
// object when forward) is on the left, else "Many to One"; other kinds: the name.
QString LabelText(const QString &connectorName, int connectorKind, int side, bool forward);

// True for the directional connector kinds, 1 Directed and 3 One to Many.
bool IsDirectional(int connectorKind);

// The text whose size a label's box takes in the question's answer and response pictures:
// "<< name <<" for the directional kinds, the name otherwise.
QString PictureLabelMeasureText(const QString &connectorName, int connectorKind);

// Label position of a new connection made between two boxes: midway between their centres,
// left = Round(|(cx1 + cx2) / 2 - width / 2|) and top likewise, rounded half to even.
QPoint MidpointLabelPosition(const QRect &firstBox, const QRect &secondBox, QSize labelSize);

// The drawing area of an answer or response picture: the bitmap's size (the bounding box of
// every box and label with a 10-pixel margin; 20 x 20 when there is nothing) and the shift that
// moves the bounding box to start at (10, 10).
struct PictureArea
{
    QSize size{20, 20};
    QPoint shift;
};
PictureArea AnswerPictureArea(const QList<QRect> &boxesAndLabels);

// Height of the question picture: five object heights plus 10.
int QuestionPictureHeight(int objectHeight);
inline constexpr int QuestionPictureWidth = 600;

// Height of the connector panel of the question picture for rows of the given text heights:
// 29 plus the rows' heights with 4 per row, that sum taken as at least 150.
int ConnectorPanelHeight(const QList<int> &rowTextHeights);

} // namespace ConnectGeometry
