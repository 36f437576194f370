#pragma once

#include "AuthoringRules.h"

// The rules of the fill-in-the-blank authoring frame's "Number of Answers" item.
namespace BlankAuthoringRules {

constexpr qint32 MinimumAnswers = 1;
constexpr qint32 MaximumAnswers = 10;

// 1..10; fewer than now asks "Do you want to remove the answers?" once, whatever the number
// that goes.
InputVerdict CheckNumberOfAnswers(const QString &typed, qint32 currentCount);

} // namespace BlankAuthoringRules
