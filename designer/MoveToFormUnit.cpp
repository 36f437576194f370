/*
 * Sets up the "Move To" dialog's Move and Close buttons and checks a choice before closing: Move
 * first asks the exam lists for a problem with the chosen exam and block indexes and warns if
 * there is one, then gives Accepts the last word; only when both pass does the dialog accept.
 */
#include "MoveToFormUnit.h"

#include <OXAMessageDialog.h>

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

TMoveToForm::TMoveToForm(const TExamCollection &exams, bool isCaseStudyFile, QWidget *owner)
    : TExamTargetForm(exams, isCaseStudyFile, owner)
{
    setObjectName(u"MoveToForm"_s);
    setWindowTitle(u"Move To"_s);
    auto *buttons = new QDialogButtonBox(this);
    btnMove = buttons->addButton(u"Move"_s, QDialogButtonBox::AcceptRole);
    btnMove->setObjectName(u"btnMove"_s);
    btnMove->setDefault(true);
    btnClose = buttons->addButton(u"Close"_s, QDialogButtonBox::RejectRole);
    btnClose->setObjectName(u"btnClose"_s);
    connect(btnMove, &QPushButton::clicked, this, [this] { moveClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    m_layout->addWidget(buttons, 2, 0, 1, 2);
}

void TMoveToForm::showEvent(QShowEvent *event)
{
    // Done before the base show handler runs, so a dialog without blocks opens with the block list
    // already off.
    if (!ShowBlocks)
        disableBlockList();
    TExamTargetForm::showEvent(event);
}

void TMoveToForm::moveClick()
{
    const QString problem = Lists().MoveProblem(GetExamIndex(), GetQuestionSetIndex(), ShowBlocks);
    if (!problem.isEmpty()) {
        WarningBox(this, problem);
        return;
    }
    // An unset Accepts lets every choice through; a refusal returns without a message here.
    if (Accepts && !Accepts(GetExamIndex(), GetQuestionSetIndex()))
        return;
    accept();
}
