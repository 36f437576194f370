/*
 * Scoring rules for the picture-based question kinds, computed over plain values and returning
 * whole points.
 */
#include "PictureScoring.h"

#include <algorithm>

qint32 PlacementCreditRule(const QList<PlacementSlot> &records, qint32 points)
{
    qint64 sum = 0;
    qint64 denominator = 0;
    for (const PlacementSlot &record : records) {
        if (record.Kind != 2)
            continue;
        if (record.Correct >= 0) {
            ++denominator;
            if (record.Occupant >= 0)
                sum += record.Occupant == record.Correct ? 1 : -1;
        } else if (record.Occupant >= 0) {
            ++denominator;
            --sum;
        }
    }
    if (denominator == 0)
        return points;
    // With 3 counted places, a sum of 2 and 10 points, the product 20 is divided by 3 in
    // RoundHalfEven. A negative sum is raised to 0 first, and the 64-bit product keeps sum times
    // points from overflowing.
    return qint32(RoundHalfEven(std::max<qint64>(0, sum) * points, denominator));
}

qint32 PointInRectangleRule(const PixelRect &correct, QPoint point, qint32 points)
{
    // Left and top are inclusive while right and bottom are exclusive, so a point on the right or
    // bottom edge earns nothing.
    const bool inside = correct.Left <= point.x() && point.x() < correct.Right && correct.Top <= point.y()
        && point.y() < correct.Bottom;
    return inside ? points : 0;
}

qint32 AreaSelectionCreditRule(const QList<AreaSlot> &areas, qint32 points)
{
    qint64 sum = 0;
    qint64 denominator = 0;
    for (const AreaSlot &area : areas) {
        if (area.Correct)
            ++denominator;
        if (area.Selected)
            sum += area.Correct ? 1 : -1;
    }
    // Unlike the placement rule, a list with no correct area earns 0 rather than the full points.
    if (denominator == 0)
        return 0;
    return qint32(RoundHalfEven(std::max<qint64>(0, sum) * points, denominator));
}
