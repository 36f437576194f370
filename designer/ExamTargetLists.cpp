/*
 * Derives the exam and block captions and the verdicts of the Move and Go buttons from the
 * document's exam collection, held by reference, and the dialog's chosen indexes. Only a
 * case-study exam lists blocks; in a standard file a question number counts over the whole exam.
 */
#include "ExamTargetLists.h"

#include <OXAMain.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString selectExamText = u"Please select an exam."_s;
const QString selectBlockText = u"Please select a testlet/questions set."_s;

} // namespace

ExamTargetLists::ExamTargetLists(const TExamCollection &exams, bool isCaseStudyFile)
    : m_exams(exams)
    , m_isCaseStudyFile(isCaseStudyFile)
{
}

QStringList ExamTargetLists::ExamCaptions() const
{
    QStringList captions;
    for (int i = 0; i < m_exams.Count(); ++i)
        captions.append(m_exams.GetExam(i)->Caption());
    return captions;
}

QStringList ExamTargetLists::BlockCaptions(int examIndex) const
{
    QStringList captions;
    if (!m_isCaseStudyFile || examIndex < 0 || examIndex >= m_exams.Count())
        return captions;
    auto *exam = dynamic_cast<TCaseStudyExam *>(m_exams.GetExam(examIndex));
    if (!exam)
        return captions;
    // Blocks are numbered from 1 by position whatever their kind, so a testlet at index 1 reads
    // "Testlet 2".
    for (int b = 0; b < exam->BlockCount(); ++b) {
        const TQuestionSet *block = exam->GetBlock(b);
        captions.append((block->Kind() == 1 ? u"Testlet "_s : u"Question Set "_s) + QString::number(b + 1));
    }
    return captions;
}

QString ExamTargetLists::MoveProblem(int examIndex, int blockIndex, bool showBlocks) const
{
    // With blocks shown only the block choice is checked; otherwise only the exam choice is.
    if (m_isCaseStudyFile && showBlocks)
        return blockIndex < 0 ? selectBlockText : QString();
    return examIndex < 0 ? selectExamText : QString();
}

ExamTargetLists::GoTo ExamTargetLists::GoToOutcome(const QString &numberText, int examIndex, int blockIndex) const
{
    GoTo outcome;
    const QString text = numberText.trimmed();
    bool isNumber = false;
    int number = text.toInt(&isNumber);
    // Text that is not an integer, or overflows int, becomes -1.
    if (!isNumber)
        number = -1;
    auto inform = [&outcome](const QString &message) {
        outcome.box = GoTo::Box::Information;
        outcome.text = message;
        return outcome;
    };
    // The number is checked before the exam, so "0" or "abc" warns even when no exam is chosen;
    // empty text passes this check.
    if (!text.isEmpty() && number <= 0) {
        outcome.box = GoTo::Box::Warning;
        outcome.text = u"A question number must be an integer value greater than 0."_s;
        outcome.focusNumber = true;
        return outcome;
    }
    if (examIndex < 0 || examIndex >= m_exams.Count())
        return inform(selectExamText);
    // Empty text goes to the exam or block itself: accepted, with questionIndex left at -1.
    if (text.isEmpty()) {
        outcome.accepted = true;
        outcome.examIndex = examIndex;
        outcome.blockIndex = m_isCaseStudyFile ? blockIndex : -1;
        return outcome;
    }
    const TExam *exam = m_exams.GetExam(examIndex);
    int count = exam->Count();
    if (m_isCaseStudyFile) {
        auto *caseStudy = dynamic_cast<const TCaseStudyExam *>(exam);
        if (!caseStudy || blockIndex < 0 || blockIndex >= caseStudy->BlockCount())
            return inform(selectBlockText);
        count = caseStudy->GetBlock(blockIndex)->Count();
    }
    // For example " 7 " trims to 7: with 5 questions in the block it is not found, and with 9 it
    // gives questionIndex 6.
    if (count < number) {
        outcome.selectNumber = true;
        return inform(u"The question was not found."_s);
    }
    outcome.accepted = true;
    outcome.examIndex = examIndex;
    outcome.blockIndex = m_isCaseStudyFile ? blockIndex : -1;
    outcome.questionIndex = number - 1;
    return outcome;
}
