#pragma once

#include "ExamTable.h"
#include "ManagerMainFormUnit.h"

#include <functional>
#include <memory>

class TOXAReader;

// Opens an exam file for a run as the exam window does up to the Exam Mode dialog: the file is
// read and indexed, the dialog filled from it and run over the main window, and its choices
// handed to the starter. It stands in for the exam window until that window takes over
// OpenExam; without a starter nothing runs after the dialog.
class ExamModeLauncher : public ManagerExamWindow
{
public:
    // Starts the exam with the dialog's choices over the open reader; true when it started.
    // The reader is handed over: the starter keeps the file open for the run.
    using Starter = std::function<bool(const QString &path, std::unique_ptr<TOXAReader> reader,
                                       const TStartExamOptions &options)>;

    explicit ExamModeLauncher(TOXAManagerMainForm &mainForm);

    void SetStarter(Starter starter) { m_starter = std::move(starter); }
    void SetExamWindow(QWidget *window) { m_window = window; }

    // Shows its own boxes for files it cannot open or read and answers false then.
    // throws EFileNotFound only for a missing file
    bool OpenExam(const QString &path) override;
    QWidget *ExamWindow() override { return m_window; }

private:
    bool openReadable(const QString &path);

    TOXAManagerMainForm &m_mainForm;
    Starter m_starter;
    QWidget *m_window = nullptr;
};

// Whether any question of the file lies in the checked sections (the "(none)" row standing for
// the questions without section).
bool SelectedSectionsHaveQuestions(const TOXAReader &reader, const std::vector<ExamSection> &sectionList,
                                   const QList<bool> &sections, bool includeNoSection);
