/*
 * Runs the Go To dialog by adding a question-number field and Go and Close buttons to the grid of
 * the exam-target form it extends. Go asks the form's target lists whether the typed number, exam
 * and block make a valid target. It shows any warning or information the lists return, and only on
 * acceptance stores the three indexes and closes with accept. Close rejects and leaves the indexes
 * at -1.
 */
#include "GoToFormUnit.h"

#include <OXAMessageDialog.h>

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

TGoToForm::TGoToForm(const TExamCollection &exams, bool isCaseStudyFile, QWidget *owner)
    : TExamTargetForm(exams, isCaseStudyFile, owner)
    , txtItemNumber(new QLineEdit(this))
{
    setObjectName(u"GoToForm"_s);
    setWindowTitle(u"Go To"_s);
    txtItemNumber->setObjectName(u"txtItemNumber"_s);
    auto *label = new QLabel(u"Question &number:"_s, this);
    label->setBuddy(txtItemNumber);
    m_layout->addWidget(label, 2, 0);
    m_layout->addWidget(txtItemNumber, 2, 1);
    auto *buttons = new QDialogButtonBox(this);
    btnGo = buttons->addButton(u"Go"_s, QDialogButtonBox::AcceptRole);
    btnGo->setObjectName(u"btnGo"_s);
    // Go is the default button, so Enter in the number field runs the check instead of closing the
    // dialog.
    btnGo->setDefault(true);
    btnClose = buttons->addButton(u"Close"_s, QDialogButtonBox::RejectRole);
    btnClose->setObjectName(u"btnClose"_s);
    connect(btnGo, &QPushButton::clicked, this, [this] { goClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    m_layout->addWidget(buttons, 3, 0, 1, 2);
}

void TGoToForm::goClick()
{
    // The trimmed text is written back, so the field shows exactly what was checked.
    txtItemNumber->setText(txtItemNumber->text().trimmed());
    const ExamTargetLists::GoTo outcome =
        Lists().GoToOutcome(txtItemNumber->text(), GetExamIndex(), GetQuestionSetIndex());
    if (outcome.box == ExamTargetLists::GoTo::Box::Warning)
        WarningBox(this, outcome.text);
    else if (outcome.box == ExamTargetLists::GoTo::Box::Information)
        InformationBox(this, outcome.text);
    if (outcome.focusNumber)
        txtItemNumber->setFocus();
    if (outcome.selectNumber)
        txtItemNumber->selectAll();
    if (!outcome.accepted)
        return;
    ExamIndex = outcome.examIndex;
    QuestionSetIndex = outcome.blockIndex;
    QuestionIndex = outcome.questionIndex;
    accept();
}
