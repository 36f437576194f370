#pragma once

#include <QString>

class StepTimer;
class TExamForm;

// Shows the exam window at the harnesses' size and starts the exam of path in it, the whole
// file indexed first; steps "Started" and "Exam started" on timer when one is given. False,
// said on stderr, when the exam did not start.
bool startExam(TExamForm &form, const QString &path, StepTimer *timer);
