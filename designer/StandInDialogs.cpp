/*
 * Builds two form dialogs on the stack, runs each through the message service, and reads the
 * choices off their widgets before they are destroyed. The New Question dialog gives a question
 * kind and a case study flag. The Move To dialog gives an exam and, for a case study exam, one of
 * its blocks. Cancel in either gives an empty optional.
 */
#include "StandInDialogs.h"

#include <MessageService.h>
#include <OXAMain.h>
#include <OXAUtils.h>
#include <UIStateForm.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QDialogButtonBox *addButtons(TUIStateForm &dialog, QFormLayout &layout)
{
    // OK and Cancel go in the form's last row, wired to the dialog's accept and reject.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout.addRow(buttons);
    return buttons;
}

} // namespace

std::optional<NewQuestionChoice> StandInNewQuestionDialog(QWidget *owner, bool isCaseStudyFile)
{
    TUIStateForm dialog(owner);
    dialog.setObjectName(u"AddQuestionForm"_s);
    dialog.setWindowTitle(u"New Question"_s);
    auto *layout = new QFormLayout(&dialog);
    auto *kinds = new QComboBox(&dialog);
    kinds->setObjectName(u"cmbQuestionType"_s);
    for (quint8 kind : {0, 1, 2, 3, 4, 5, 7, 8, 9})
        kinds->addItem(GetQuestionTypeName(kind), kind);
    layout->addRow(u"Question &type:"_s, kinds);
    auto *caseStudy = new QCheckBox(u"&Case study"_s, &dialog);
    caseStudy->setObjectName(u"chkCaseStudy"_s);
    // Hidden in a case study file, where the flag is forced off whatever the box holds.
    caseStudy->setVisible(!isCaseStudyFile);
    layout->addRow(caseStudy);
    addButtons(dialog, *layout);
    if (messageService().execDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    NewQuestionChoice choice;
    choice.Kind = quint8(kinds->currentData().toInt());
    // Only kinds 0 and 1 can carry a case study; for any other kind a checked box is ignored.
    choice.HasCaseStudy = choice.Kind <= 1 && !isCaseStudyFile && caseStudy->isChecked();
    return choice;
}

std::optional<MoveTarget> StandInMoveToDialog(QWidget *owner, TExamCollection &exams, TExam *exam,
                                              TQuestionSet *block, bool examsOnly)
{
    TUIStateForm dialog(owner);
    dialog.setObjectName(u"MoveToForm"_s);
    dialog.setWindowTitle(u"Move To"_s);
    auto *layout = new QFormLayout(&dialog);
    auto *examList = new QComboBox(&dialog);
    examList->setObjectName(u"cmbExam"_s);
    for (int i = 0; i < exams.Count(); ++i)
        examList->addItem(u"Exam "_s + exams.GetExam(i)->Letter());
    examList->setCurrentIndex(exam ? exam->Index() : 0);
    layout->addRow(u"&Exam:"_s, examList);
    auto *blockList = new QComboBox(&dialog);
    blockList->setObjectName(u"cmbBlock"_s);
    // Blocks are offered only when examsOnly is false and the starting exam is a case study exam.
    const bool withBlocks = !examsOnly && dynamic_cast<TCaseStudyExam *>(exam);
    auto fillBlocks = [&exams, examList, blockList] {
        blockList->clear();
        if (auto *chosen = dynamic_cast<TCaseStudyExam *>(exams.GetExam(qMax(0, examList->currentIndex())))) {
            for (int b = 0; b < chosen->BlockCount(); ++b)
                blockList->addItem(chosen->GetBlock(b)->Caption());
        }
    };
    if (withBlocks) {
        fillBlocks();
        blockList->setCurrentIndex(block ? block->Index() : 0);
        // Refilling on each exam change keeps the list to the chosen exam's blocks; an exam that
        // is not a case study exam leaves it empty.
        QObject::connect(examList, &QComboBox::currentIndexChanged, blockList, fillBlocks);
        layout->addRow(u"&Block:"_s, blockList);
    }
    addButtons(dialog, *layout);
    // With no exams the list has no current index, so the dialog gives no target even on OK.
    if (messageService().execDialog(dialog) != QDialog::Accepted || examList->currentIndex() < 0)
        return std::nullopt;
    MoveTarget target;
    target.Exam = exams.GetExam(examList->currentIndex());
    // A nonempty block list means the chosen exam passed the dynamic_cast in fillBlocks, which
    // lets this static_cast hold; an empty list sets no Block.
    if (withBlocks && blockList->currentIndex() >= 0)
        target.Block = static_cast<TCaseStudyExam *>(target.Exam)->GetBlock(blockList->currentIndex());
    return target;
}
