#pragma once

#include <OXAUtils.h>

#include <QList>
#include <QPoint>

// The scoring rules of the picture-based kinds, over plain values so they can be checked from
// tables. Each returns whole points between 0 and the question's points; a fraction is rounded
// half to even.

// One record of a select-and-place question as the placement rule sees it. Indexes are
// positions in the question's object list, -1 for none.
struct PlacementSlot
{
    quint8 Kind = 1;       // 1 source object, 2 target place
    qint32 Occupant = -1;  // the object that sits on it
    qint32 Correct = -1;   // the object that belongs on it
};

// Select and place: over the target places only. A place with a correct object counts and
// gains 1 when its occupant is that object, loses 1 for any other occupant; a place without
// one counts and loses 1 only when something sits on it. No counted place: the full points;
// otherwise Round(max(0, sum) / counted x points).
qint32 PlacementCreditRule(const QList<PlacementSlot> &records, qint32 points);

// Point and shot: the full points when left <= x < right and top <= y < bottom, else 0.
qint32 PointInRectangleRule(const PixelRect &correct, QPoint point, qint32 points);

struct AreaSlot
{
    bool Selected = false;
    bool Correct = false;
};

// Hot area: each selected correct area adds 1, each selected wrong area subtracts 1; the
// denominator is the number of correct areas. No correct area: 0; otherwise
// Round(max(0, sum) / correct areas x points).
qint32 AreaSelectionCreditRule(const QList<AreaSlot> &areas, qint32 points);
