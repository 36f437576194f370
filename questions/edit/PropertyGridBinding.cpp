/*
 * Answers a choice list's entries as one run, Strings first and then the entries restCount and
 * restText give; Count, IndexOfText and AllStrings all read entries through Text.
 */
#include "PropertyGridBinding.h"

int ChoiceList::Count() const
{
    return int(Strings.size()) + (restCount ? restCount() : 0);
}

QString ChoiceList::Text(int index) const
{
    if (index < 0)
        return QString();
    if (index < Strings.size())
        return Strings.at(index);
    const int rest = index - int(Strings.size());
    // With 3 Strings and restCount answering 5, index 4 reads restText(1), while index 8 is past
    // the end and answers empty.
    return restCount && rest < restCount() ? restText(rest) : QString();
}

int ChoiceList::IndexOfText(const QString &text) const
{
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        if (Text(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QStringList ChoiceList::AllStrings() const
{
    const int count = Count();
    QStringList strings;
    strings.reserve(count);
    for (int i = 0; i < count; ++i)
        strings.append(Text(i));
    return strings;
}
