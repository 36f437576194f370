#pragma once

#include "ExamTargetForm.h"

class QLineEdit;
class QPushButton;

// "Go To": an exam, in a case-study file a block, and optionally a question number. The Go
// button checks the choice; the results are the chosen indexes (-1 for none).
class TGoToForm : public TExamTargetForm
{
    Q_OBJECT

public:
    TGoToForm(const TExamCollection &exams, bool isCaseStudyFile, QWidget *owner);

    qint32 ExamIndex = -1;
    qint32 QuestionSetIndex = -1;
    qint32 QuestionIndex = -1;

    QLineEdit *NumberEdit() const { return txtItemNumber; }
    QPushButton *GoButton() const { return btnGo; }

private:
    void goClick();

    QLineEdit *txtItemNumber;
    QPushButton *btnGo;
    QPushButton *btnClose;
};
