/*
 * Settles, from the stored links, which source object lies on each record of a select-and-place
 * list.
 */
#include "PlaceLinkRule.h"

#include <OXAPlaces.h>

QList<qint32> SettlePlaceLinks(const QList<quint8> &kinds, const QList<qint32> &links, quint8 dragType)
{
    const qsizetype count = kinds.size();
    auto isSource = [&](qint32 index) {
        return index >= 0 && index < count && kinds[index] == TObjectPlace::SourceObject;
    };
    QList<qint32> occupants(count, -1);
    for (qsizetype i = 0; i < count; ++i) {
        // The links list may be shorter than the kinds list; a missing entry reads as -1.
        const qint32 link = links.value(i, -1);
        if (isSource(link))
            occupants[i] = link;
    }
    if (dragType != 0) {
        for (qsizetype i = 0; i < count; ++i) {
            if (kinds[i] == TObjectPlace::SourceObject)
                occupants[i] = qint32(i);
        }
        return occupants;
    }

    // where[o] is the record that object o lies on. Self-links are claimed first, so an object's
    // own home wins over any place that names it.
    QList<qint32> where(count, -1);
    for (qsizetype i = 0; i < count; ++i) {
        if (occupants[i] == i)
            where[i] = qint32(i);
    }
    for (qsizetype i = 0; i < count; ++i) {
        const qint32 object = occupants[i];
        if (object < 0 || object == i)
            continue;
        // If records 3 and 5 both name object 1 and record 1 does not name itself, record 3 gets
        // the object and record 5 is emptied.
        if (where[object] >= 0)
            occupants[i] = -1;
        else
            where[object] = qint32(i);
    }
    for (qsizetype i = 0; i < count; ++i) {
        if (kinds[i] == TObjectPlace::SourceObject && where[i] < 0 && occupants[i] < 0)
            occupants[i] = qint32(i);
    }
    return occupants;
}
