/*
 * Compares style entries while ignoring Standard, and looks up table entries by index, with a
 * fallback for bad indexes.
 */
#include "RVStyle.h"

bool TFontInfo::isEqual(const TFontInfo &other) const
{
    TFontInfo copy = other;
    // Copying our Standard onto the copy makes the defaulted == ignore that one member.
    copy.Standard = Standard;
    return copy == *this;
}

bool TParaInfo::isEqual(const TParaInfo &other) const
{
    TParaInfo copy = other;
    copy.Standard = Standard;
    return copy == *this;
}

const TFontInfo &TRVStyle::textStyle(int index) const
{
    Q_ASSERT(!m_textStyles.empty());
    // An index of -1, or one equal to size(), returns the first entry instead.
    if (index < 0 || std::size_t(index) >= m_textStyles.size())
        return m_textStyles.front();
    return m_textStyles[std::size_t(index)];
}

const TParaInfo &TRVStyle::paraStyle(int index) const
{
    Q_ASSERT(!m_paraStyles.empty());
    if (index < 0 || std::size_t(index) >= m_paraStyles.size())
        return m_paraStyles.front();
    return m_paraStyles[std::size_t(index)];
}
