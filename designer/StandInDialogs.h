#pragma once

#include "ExamFile.h"

#include <optional>

class QWidget;

// Small dialogs that stand in for the New Question and Move To dialogs until those are built:
// they ask only what the commands need. Both run through the message service.
std::optional<NewQuestionChoice> StandInNewQuestionDialog(QWidget *owner, bool isCaseStudyFile);
std::optional<MoveTarget> StandInMoveToDialog(QWidget *owner, TExamCollection &exams, TExam *exam,
                                              TQuestionSet *block, bool examsOnly);
