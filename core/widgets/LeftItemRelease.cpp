#include "LeftItemRelease.h"

#include <QCoreApplication>
#include <QEvent>

void LeftItemRelease::itemLeft()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Qt leaves an empty place in its queue of posted events for every event it delivers on its
    // own like these, and clears the queue of them only when it delivers every posted event; each
    // event posted meanwhile walks the queue. Every so many items every posted event is
    // delivered, which also paints what changed in the window (at every item, the painting would
    // take as long as the replacing).
    constexpr int itemsBetweenDeliveries = 32;
    if (++m_itemsLeft % itemsBetweenDeliveries == 0)
        QCoreApplication::sendPostedEvents();
}
