#pragma once

// Paces what a run through many items (Replace All) lets go of while it does not return to the
// event loop. The widgets of an item left are freed only when control returns to the event loop,
// and every event posted meanwhile stays in Qt's queue: item after item they pile up, and each
// widget freed or event posted walks them all, so each item would cost more than the one before
// and hold more memory. Told of every item the run leaves, this frees its widgets at once and
// every so many items delivers every posted event.
class LeftItemRelease
{
public:
    LeftItemRelease() = default;
    LeftItemRelease(const LeftItemRelease &) = delete;
    LeftItemRelease &operator=(const LeftItemRelease &) = delete;

    // Starts counting the items of a new run.
    void restart() { m_itemsLeft = 0; }
    // After the run has left an item.
    void itemLeft();

private:
    int m_itemsLeft = 0;
};
