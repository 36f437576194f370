/*
 * Keeps tree controls' scroll values and gives them back: Keep overwrites any set kept before,
 * Replace points entries at a new control, and Restore empties the set.
 */
#include "TreeScrollPlaces.h"

#include <TreeViewEx.h>

#include <QScrollBar>

#include <utility>

void TreeScrollPlaces::Keep(std::initializer_list<TTreeViewEx *> trees)
{
    m_places.clear();
    for (TTreeViewEx *tree : trees)
        m_places.push_back({tree, tree->verticalScrollBar()->value(), tree->horizontalScrollBar()->value()});
}

void TreeScrollPlaces::Replace(const TTreeViewEx *kept, TTreeViewEx *replacement)
{
    for (Place &place : m_places) {
        if (place.tree == kept)
            place.tree = replacement;
    }
}

void TreeScrollPlaces::Restore()
{
    for (const Place &place : std::exchange(m_places, {})) {
        // The tree is laid out first so its scroll ranges cover the rebuilt rows before the values
        // are set.
        place.tree->doItemsLayout();
        place.tree->verticalScrollBar()->setValue(place.top);
        place.tree->horizontalScrollBar()->setValue(place.left);
    }
}
