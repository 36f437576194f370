/*
 * Builds the part the Move To and Go To dialogs share: a grid of labelled exam and block lists
 * whose captions come from ExamTargetLists. A user's choice of exam, or SetExamIndex, refills the
 * block list in a case-study file unless the subclass's refillsBlocks says no.
 */
#include "ExamTargetForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

TExamTargetForm::TExamTargetForm(const TExamCollection &exams, bool isCaseStudyFile, QWidget *owner)
    : TUIStateForm(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                              | Qt::WindowContextHelpButtonHint)
    , m_layout(new QGridLayout(this))
    , lblExam(new QLabel(u"&Exam:"_s, this))
    , cmbExam(new QComboBox(this))
    , lblSet(new QLabel(u"&Testlet/question set:"_s, this))
    , cmbSet(new QComboBox(this))
    , m_lists(exams, isCaseStudyFile)
{
    cmbExam->setObjectName(u"cmbExam"_s);
    cmbSet->setObjectName(u"cmbSet"_s);
    lblExam->setObjectName(u"lblExam"_s);
    lblSet->setObjectName(u"lblSet"_s);
    // The buddies let each label's mnemonic key move the focus to its list.
    lblExam->setBuddy(cmbExam);
    lblSet->setBuddy(cmbSet);
    m_layout->addWidget(lblExam, 0, 0);
    m_layout->addWidget(cmbExam, 0, 1);
    m_layout->addWidget(lblSet, 1, 0);
    m_layout->addWidget(cmbSet, 1, 1);
    cmbExam->addItems(m_lists.ExamCaptions());
    // Nothing is chosen at first, so GetExamIndex gives -1 until an exam is picked.
    cmbExam->setCurrentIndex(-1);
    if (!isCaseStudyFile)
        disableBlockList();
    // activated fires only on a user's choice, not on setCurrentIndex, so SetExamIndex refills the
    // blocks itself.
    connect(cmbExam, &QComboBox::activated, this, [this] { refillBlocks(); });
}

void TExamTargetForm::disableBlockList()
{
    lblSet->setEnabled(false);
    cmbSet->setEnabled(false);
    QPalette look = cmbSet->palette();
    look.setColor(QPalette::Base, look.color(QPalette::Button));
    cmbSet->setPalette(look);
}

void TExamTargetForm::refillBlocks()
{
    if (!m_lists.IsCaseStudyFile() || !refillsBlocks())
        return;
    cmbSet->clear();
    cmbSet->addItems(m_lists.BlockCaptions(cmbExam->currentIndex()));
    // The first block is chosen, or -1 when the exam has none.
    cmbSet->setCurrentIndex(cmbSet->count() > 0 ? 0 : -1);
}

int TExamTargetForm::GetExamIndex() const
{
    return cmbExam->currentIndex();
}

void TExamTargetForm::SetExamIndex(int index)
{
    cmbExam->setCurrentIndex(index);
    refillBlocks();
}

int TExamTargetForm::GetQuestionSetIndex() const
{
    return cmbSet->currentIndex();
}

void TExamTargetForm::SetQuestionSetIndex(int index)
{
    cmbSet->setCurrentIndex(index);
}
