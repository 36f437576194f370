#pragma once

#include <initializer_list>
#include <vector>

class TTreeViewEx;

// The scroll places of tree controls emptied while another view shows their question: kept
// when the controls let go of their nodes, given back once they are built again and laid out
// (the scroll ranges follow the rebuilt rows only then).
class TreeScrollPlaces
{
public:
    void Keep(std::initializer_list<TTreeViewEx *> trees);
    void Forget() { m_places.clear(); }
    bool IsEmpty() const { return m_places.empty(); }
    // A control made in place of kept, one whose place is kept, takes that place.
    void Replace(const TTreeViewEx *kept, TTreeViewEx *replacement);
    // Scrolls the controls back to the places kept and forgets them; nothing when none are kept.
    void Restore();

private:
    struct Place
    {
        TTreeViewEx *tree;
        int top;
        int left;
    };

    std::vector<Place> m_places;
};
