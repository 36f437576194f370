#pragma once

#include "PropertyGridBinding.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class IAuthoringHost;

// The rules the question authoring frames apply to what the author types into the property
// inspector, and the texts they show; plain functions, so tests check them without a screen.

// The answer of a check of typed text: accepted or not, the warning box to show first (empty:
// none) and the Yes/No question whose No refuses the value (empty: none).
struct InputVerdict
{
    bool isAccepted = false;
    QString warning;
    QString confirmation;
    qint32 value = 0;
};

// A section of the document as the authoring frames offer it.
struct AuthoringSection
{
    qint32 id = -1;
    QString name;
};

namespace AuthoringRules {

// The typed text as an integer (blanks around it allowed); text that is no integer is -1.
qint32 TypedInteger(const QString &text);
// "Please enter an integer value from %d to %d." with the two bounds.
QString IntegerRangeWarning(qint32 minimum, qint32 maximum);
// A typed integer within minimum..maximum is accepted; anything else is refused with the
// range warning.
InputVerdict CheckIntegerInRange(const QString &typed, qint32 minimum, qint32 maximum);
// "Complexity": 1..10.
InputVerdict CheckComplexity(const QString &typed);

// "(collection)" for a question with exhibits, else "(empty)".
QString ExhibitsText(qint32 exhibitCount);

// The section choices: "(none)" followed by the section names, in order. Only "(none)" is held:
// the names are read through count and name whenever an entry is asked for, so that a file of
// millions of sections costs no list.
ChoiceList SectionChoices(std::function<int()> count, std::function<QString(int index)> name);
// The choice of a question's section: 0 for none (-1) or an id no section of host has, else the
// section's index + 1.
int SectionChoiceIndex(const IAuthoringHost &host, qint32 sectionId);
// The section id a choice stands for: -1 for choice 0 (or one out of range), else the id of
// section index - 1 of host.
qint32 SectionIdOfChoice(const IAuthoringHost &host, int index);

// Stored answer text on one line: CR LF, CR, LF, tab, the line separator and the paragraph
// separator each become one space; then blanks and control characters are removed at both
// ends. What the one-line answer box can type is exactly what this gives back.
QString OneLineAnswer(const QString &text);
// The same line-break rule without the trimming, for pasted or dropped text.
QString OneLineText(const QString &text);
// Why a one-line field of single-byte text cannot take text in place of what it holds, as the
// start of a sentence ("A one-line field cannot hold a line break or tab"); empty when it can.
// Replace leaves such a hit as it is.
QString OneLineRefusal(const QString &text);

} // namespace AuthoringRules
