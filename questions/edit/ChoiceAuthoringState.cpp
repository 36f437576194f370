/*
 * Keeps one mark per choice and converts between those marks and the stored letter string: Start
 * parses letters into marks, and CorrectLetters writes them back. SetAnswerType goes through both,
 * so that switching to single select drops every mark after the first. The static Check functions
 * validate typed inspector input. When the new count would drop choices, they add a removal
 * question.
 */
#include "ChoiceAuthoringState.h"

#include <OXAUtils.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

void ChoiceAuthoringState::Start(quint8 answerType, qint32 choiceCount, const QString &letters)
{
    m_answerType = answerType == 1 ? 1 : 0;
    // The count is clamped before the marks are built: 0 gives one choice and 40 gives 26.
    m_marks = QList<bool>(std::clamp(choiceCount, MinimumChoices, MaximumChoices), false);
    const QString trimmed = TrimBlanksAndControls(letters);
    for (const QChar letter : trimmed) {
        // 'C' gives row 2. Lowercase letters give 32 or more, which is past the 26-choice limit,
        // so they never mark anything.
        const int row = letter.unicode() - u'A';
        if (row < 0 || row >= m_marks.size())
            continue;
        m_marks[row] = true;
        // Only a letter that passed the range check stops the loop. With four choices, "ZB" marks
        // B in single select.
        if (m_answerType == 0)
            break;
    }
}

QString ChoiceAuthoringState::CorrectLetters() const
{
    QString letters;
    for (qsizetype row = 0; row < m_marks.size(); ++row) {
        if (!m_marks.at(row))
            continue;
        letters += LetterOf(int(row));
        if (m_answerType == 0)
            break;
    }
    return letters;
}

void ChoiceAuthoringState::Toggle(int row)
{
    if (row < 0 || row >= m_marks.size())
        return;
    if (m_answerType == 1) {
        m_marks[row] = !m_marks.at(row);
        return;
    }
    const bool wasSet = m_marks.at(row);
    // Clearing first and then setting the inverse means clicking the set radio leaves no choice
    // marked.
    std::fill(m_marks.begin(), m_marks.end(), false);
    m_marks[row] = !wasSet;
}

qint32 ChoiceAuthoringState::SetChoiceCount(qint32 count)
{
    // Existing marks for the rows that remain are kept; only the tail is cut or padded.
    m_marks.resize(std::clamp(count, MinimumChoices, MaximumChoices), false);
    return ChoiceCount();
}

void ChoiceAuthoringState::SetAnswerType(quint8 answerType)
{
    // For example, multiple select "ACD" switched to single select restarts with "ACD" and keeps
    // only A.
    const QString letters = CorrectLetters();
    Start(answerType, ChoiceCount(), letters);
}

QString ChoiceAuthoringState::RemoveChoicesQuestion(QChar first, QChar last)
{
    if (first == last)
        return u"Do you want to remove the choice %1?"_s.arg(first);
    return u"Do you want to remove the choices %1-%2?"_s.arg(first).arg(last);
}

InputVerdict ChoiceAuthoringState::CheckNumberOfChoices(const QString &typed, qint32 currentCount)
{
    InputVerdict verdict = AuthoringRules::CheckIntegerInRange(typed, MinimumChoices, MaximumChoices);
    if (verdict.isAccepted && verdict.value < currentCount)
        verdict.confirmation = RemoveChoicesQuestion(LetterOf(verdict.value), LetterOf(currentCount - 1));
    return verdict;
}

InputVerdict ChoiceAuthoringState::CheckLastChoiceLetter(const QString &typed, qint32 currentCount)
{
    InputVerdict verdict;
    const QString text = typed.trimmed();
    if (text.size() != 1)
        return verdict;
    const QChar letter = text.at(0);
    verdict.isAccepted = true;
    // 'A' (65) gives 1 and 'E' gives 5. The value stays unclamped; only the question uses the
    // clamped count.
    verdict.value = letter.unicode() - 64;
    // A character outside 'A'..'Z' takes the count's clamp; it is confirmed by the count it
    // comes to, so that the question names the choices that really go.
    const qint32 count = std::clamp(verdict.value, MinimumChoices, MaximumChoices);
    if (count < currentCount)
        verdict.confirmation = RemoveChoicesQuestion(LetterOf(count), LetterOf(currentCount - 1));
    return verdict;
}
