/*
 * Holds the properties frame's input rules as a small state class and plain functions. The frame
 * passes in text, positions and name lists, and shows the values, verdicts and warnings that come
 * back.
 */
#include "PropertiesFrameState.h"

#include <OXAUtils.h>
#include <StoredText.h>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

IntegerFieldState::IntegerFieldState(qint32 minimum, qint32 maximum, qint32 position)
    : m_minimum(minimum)
    , m_maximum(maximum)
    , m_position(std::clamp(position, minimum - 1, maximum))
{
}

void IntegerFieldState::SetPosition(qint32 value)
{
    m_position = std::clamp(value, m_minimum - 1, m_maximum);
}

QString IntegerFieldState::KeepDigits(const QString &typed)
{
    QString digits;
    for (const QChar character : typed) {
        if (character >= u'0' && character <= u'9')
            digits += character;
    }
    return digits;
}

bool IntegerFieldState::TextChanged(const QString &text)
{
    // A typed value out of range leaves the position where it was, yet the function still returns
    // true.
    const qint32 value = AuthoringRules::TypedInteger(text);
    if (isAccepted(value))
        m_position = value;
    return true;
}

InputVerdict IntegerFieldState::Commit(const QString &text)
{
    InputVerdict verdict = AuthoringRules::CheckIntegerInRange(text, m_minimum, m_maximum);
    if (verdict.isAccepted)
        m_position = verdict.value;
    return verdict;
}

bool IntegerFieldState::Step(qint32 position)
{
    if (!isAccepted(position))
        return false;
    m_position = position;
    return true;
}

namespace PropertiesRules {

QString TrimProperty(const QString &text)
{
    return TrimBlanksAndControls(text);
}

qint32 TotalBlockTimeLimit(const QList<qint32> &blockLimits)
{
    // The limits are summed in 64 bits and clamped, so a negative sum gives 0 and a sum beyond the
    // qint32 range gives its maximum.
    qint64 total = 0;
    for (const qint32 limit : blockLimits)
        total += limit;
    return qint32(std::clamp<qint64>(total, 0, std::numeric_limits<qint32>::max()));
}

bool TotalBecomesTimeLimit(qint32 total)
{
    // For example, a total of 4 or 1500 stays shown but is not stored.
    return total >= 5 && total <= 1200;
}

QString NewSectionName(const QStringList &names)
{
    const QString base = u"New Section"_s;
    if (!names.contains(base))
        return base;
    // The list is finite, so the loop always ends: for names "New Section" and "New Section (2)"
    // it returns "New Section (3)".
    for (int number = 2;; ++number) {
        const QString candidate = u"New Section (%1)"_s.arg(number);
        if (!names.contains(candidate))
            return candidate;
    }
}

QString SectionLimitWarning(int sectionCount)
{
    // At 50 or more sections, the warning is returned.
    if (sectionCount < MaximumSections)
        return QString();
    return u"A maximum of %1 sections is permitted. Delete a section before you add another one."_s.arg(
        MaximumSections);
}

QString DeleteSectionQuestion(int questionCount)
{
    return u"The selected section contains %1 question(s). Are you sure you want to delete this section?"_s.arg(
        questionCount);
}

SectionRename CheckSectionRename(const QStringList &names, int index, const QString &typed)
{
    SectionRename rename;
    rename.name = TrimProperty(typed);
    if (rename.name.isEmpty()) {
        rename.result = SectionRename::Result::Refused;
        rename.warning = u"You must type the section name."_s;
        return rename;
    }
    // An unchanged name keeps the default result, Unchanged, with no warning.
    if (rename.name == names.value(index))
        return rename;
    if (const QString character = FirstUnstorableCharacter(rename.name); !character.isEmpty()) {
        rename.result = SectionRename::Result::Refused;
        rename.warning = UnstorableCharacterMessage(u"section name"_s, character);
        return rename;
    }
    // The comparison counts letter case, and the section's own index is skipped.
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i != index && names.at(i) == rename.name) {
            rename.result = SectionRename::Result::Refused;
            rename.caption = u"Error Renaming Section"_s;
            rename.warning = u"Cannot rename section: A section with the name you specified already exists. "
                             "Specify a different section name."_s;
            return rename;
        }
    }
    rename.result = SectionRename::Result::Rename;
    return rename;
}

} // namespace PropertiesRules
