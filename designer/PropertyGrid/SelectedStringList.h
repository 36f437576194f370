#pragma once

#include <QStringList>

// A list of strings with one of them chosen: the choice lists of the authoring frames
// ("Section", "Answer Type", "Drag Type"). The choice starts at -1 and, once made, only moves
// to another existing entry. Nothing is notified; the inspector item bound to the list does that.
class TSelectedStringList : public QStringList
{
public:
    using QStringList::QStringList;

    int SelectedIndex() const { return m_selectedIndex; }
    int GetSelectedIndex() const { return m_selectedIndex; }
    // Stores index only when it names an entry; every other value is ignored.
    void SetSelectedIndex(int index);
    // The position of text ignoring case, -1 when absent.
    int IndexOfText(const QString &text) const;

private:
    int m_selectedIndex = -1;
};
