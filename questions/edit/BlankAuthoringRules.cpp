/*
 * Checks the "Number of Answers" item: the shared integer range check, plus a removal question
 * whenever the accepted count is below the current one.
 */
#include "BlankAuthoringRules.h"

using namespace Qt::Literals::StringLiterals;

namespace BlankAuthoringRules {

InputVerdict CheckNumberOfAnswers(const QString &typed, qint32 currentCount)
{
    InputVerdict verdict = AuthoringRules::CheckIntegerInRange(typed, MinimumAnswers, MaximumAnswers);
    if (verdict.isAccepted && verdict.value < currentCount)
        verdict.confirmation = u"Do you want to remove the answers?"_s;
    return verdict;
}

} // namespace BlankAuthoringRules
