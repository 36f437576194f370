#pragma once

#include "ManagerMainFormUnit.h"

class ExamModeLauncher;
class TExamForm;

// The dialogs of the Manager's other modules as the main window calls them: the Options dialog
// and the read-only file properties.
TOXAManagerMainForm::Dialogs StandardManagerDialogs();

// Lets the launcher start its exams in the exam window, the exam window record each finished
// exam in the main window's score history and replay stored ones, and give the screen back to
// the main window when it closes.
void ConnectExamWindow(TOXAManagerMainForm &mainForm, ExamModeLauncher &launcher, TExamForm &examForm);
