#pragma once

#include "AuthoringRules.h"

#include <QList>
#include <QString>
#include <QStringList>

// The rules of the file node's properties frame without its widgets: the two integer fields
// with their up-downs, the trimming of the text fields, the case-study time total and the
// section list's names, limits and confirmations. The frame turns input into calls here.

// An integer edit with its up-down: the up-down's position is the stored value. The up-down
// runs from minimum - 1 to maximum; typed values are accepted from minimum to maximum.
class IntegerFieldState
{
public:
    IntegerFieldState(qint32 minimum, qint32 maximum, qint32 position);

    qint32 Position() const { return m_position; }
    qint32 Minimum() const { return m_minimum; }
    qint32 Maximum() const { return m_maximum; }
    // The setter of the accessor: the position is clamped to the up-down's range.
    void SetPosition(qint32 value);

    // What typing keeps: digits only (Backspace and undo are keys, not text).
    static QString KeepDigits(const QString &typed);
    // A change of the edit's text: a value in range moves the up-down. Answers whether the
    // modified notifier fires (it does for every typed change).
    bool TextChanged(const QString &text);
    // Enter or leaving the edit: in range the up-down moves and the edit shows its position;
    // out of range (no number counts as -1) the warning "Please enter an integer value from
    // %d to %d." and nothing moves.
    InputVerdict Commit(const QString &text);
    // A step of the up-down: a position outside the accepted range is refused.
    bool Step(qint32 position);

private:
    bool isAccepted(qint32 value) const { return value >= m_minimum && value <= m_maximum; }

    qint32 m_minimum;
    qint32 m_maximum;
    qint32 m_position;
};

namespace PropertiesRules {

constexpr int MaximumSections = 50;

// Number, title and version are stored without the characters up to U+0020 at their ends
// (other white space, such as a no-break space, stays).
QString TrimProperty(const QString &text);
// The time-limit edit of a case-study file shows the sum of the blocks' limits; it becomes
// the stored time limit only when it lies within 5..1200.
qint32 TotalBlockTimeLimit(const QList<qint32> &blockLimits);
bool TotalBecomesTimeLimit(qint32 total);

// "New Section", or the first of "New Section (2)", "New Section (3)", ... that no section
// has (letter case counts).
QString NewSectionName(const QStringList &names);
// The warning when the file already has the most sections; empty while one can be added.
QString SectionLimitWarning(int sectionCount);
// "The selected section contains %d question(s). Are you sure you want to delete this section?"
QString DeleteSectionQuestion(int questionCount);
inline const QString DeleteSectionCaption = QStringLiteral("Confirm Section Delete");

// The end of editing a section's name.
struct SectionRename
{
    enum class Result { Rename, Unchanged, Refused };
    Result result = Result::Unchanged;
    QString name;          // the trimmed name to store
    QString caption;       // of the warning box; empty: the program's title
    QString warning;       // empty: no box
};
// The section's own name does not count as taken: the unchanged name ends the edit quietly
// (nothing marked modified), and a change of letter case alone is a rename. An empty name or
// a name another section has is refused with its warning, and so is a name with a character
// the file cannot store (the editor refuses it as it is typed; this is for any other way in).
SectionRename CheckSectionRename(const QStringList &names, int index, const QString &typed);

} // namespace PropertiesRules
