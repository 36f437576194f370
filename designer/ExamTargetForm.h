#pragma once

#include "ExamTargetLists.h"

#include <UIStateForm.h>

class QComboBox;
class QGridLayout;
class QLabel;

// What the Move To and Go To dialogs share: the "&Exam:" and "&Testlet/question set:" lists,
// filled from the document's exams, the block list refilled when an exam is chosen in a
// case-study file and disabled in a standard file. Centred on its owner.
class TExamTargetForm : public TUIStateForm
{
    Q_OBJECT

public:
    int GetExamIndex() const;
    // Selects the exam and refills the block list.
    void SetExamIndex(int index);
    int GetQuestionSetIndex() const;
    void SetQuestionSetIndex(int index);
    const ExamTargetLists &Lists() const { return m_lists; }

protected:
    TExamTargetForm(const TExamCollection &exams, bool isCaseStudyFile, QWidget *owner);

    // Whether choosing an exam refills the block list.
    virtual bool refillsBlocks() const { return true; }
    void disableBlockList();
    void refillBlocks();

    QGridLayout *m_layout;
    QLabel *lblExam;
    QComboBox *cmbExam;
    QLabel *lblSet;
    QComboBox *cmbSet;

private:
    ExamTargetLists m_lists;
};
