/*
 * Keeps the chosen index within the list's entries, and finds an entry by its text without regard
 * to case.
 */
#include "SelectedStringList.h"

void TSelectedStringList::SetSelectedIndex(int index)
{
    if (index >= 0 && index < size())
        m_selectedIndex = index;
}

int TSelectedStringList::IndexOfText(const QString &text) const
{
    for (qsizetype i = 0; i < size(); ++i) {
        if (at(i).compare(text, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}
