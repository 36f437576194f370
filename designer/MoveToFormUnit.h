#pragma once

#include "ExamTargetForm.h"

#include <functional>

class QPushButton;

// "Move To": the exam, and in a case-study file the block, an item is moved into. The Move
// button checks the choice and then asks the document whether the target can take the item
// (the same check the move makes); a refusal keeps the dialog open.
class TMoveToForm : public TExamTargetForm
{
    Q_OBJECT

public:
    TMoveToForm(const TExamCollection &exams, bool isCaseStudyFile, QWidget *owner);

    // Whether a block is to be chosen as well (true at creation).
    bool ShowBlocks = true;
    // Asked with the chosen exam and block indexes; false keeps the dialog open (it has told
    // the user why). Unset: every choice goes.
    std::function<bool(int examIndex, int blockIndex)> Accepts;

    QPushButton *MoveButton() const { return btnMove; }

protected:
    bool refillsBlocks() const override { return ShowBlocks; }
    void showEvent(QShowEvent *event) override;

private:
    void moveClick();

    QPushButton *btnMove;
    QPushButton *btnClose;
};
