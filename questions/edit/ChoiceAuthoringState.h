#pragma once

#include "AuthoringRules.h"

#include <QList>
#include <QString>

// The correct marks of a multiple-choice question while it is edited: the answer type (0
// single select with radio buttons, 1 multiple select with check boxes), one mark per choice
// and the rules of the inspector's choice items. The authoring frame mirrors its buttons from
// here; tests drive it without a screen.
class ChoiceAuthoringState
{
public:
    static constexpr qint32 MinimumChoices = 1;
    static constexpr qint32 MaximumChoices = 26;

    // Starts a question: its answer type, its choice count and the stored correct letters
    // (blanks and control characters at the ends ignored; letters outside 'A' .. the last
    // choice's letter mark nothing; single select keeps only the first letter).
    void Start(quint8 answerType, qint32 choiceCount, const QString &letters);

    quint8 AnswerType() const { return m_answerType; }
    qint32 ChoiceCount() const { return qint32(m_marks.size()); }
    bool IsMarked(int row) const { return m_marks.value(row); }

    // The letters of the answer data: single select the first marked choice's letter or
    // nothing, multiple select every marked letter in row order.
    QString CorrectLetters() const;

    // A click on a choice's button, letter or button cell: a radio button that is set is
    // cleared (the answer becomes empty), one that is not is set alone; a check box flips.
    void Toggle(int row);
    // Sets the count, clamped to 1..26; new choices come unmarked at the end, removed ones
    // go from the end. Answers the count now held.
    qint32 SetChoiceCount(qint32 count);
    // Switches the answer type keeping the letters (a single-select question only the first).
    void SetAnswerType(quint8 answerType);

    // The letter of a 0-based choice.
    static QChar LetterOf(int row) { return QChar(u'A' + row); }
    // "Number of Choices": 1..26; fewer than now asks which choices go.
    static InputVerdict CheckNumberOfChoices(const QString &typed, qint32 currentCount);
    // "Last Choice Letter": exactly one character after trimming, else refused silently; a
    // letter before the current last asks which choices go. The value is the letter's code - 64.
    static InputVerdict CheckLastChoiceLetter(const QString &typed, qint32 currentCount);
    // "Do you want to remove the choice %s?" or "Do you want to remove the choices %s-%s?".
    static QString RemoveChoicesQuestion(QChar first, QChar last);

private:
    quint8 m_answerType = 0;
    QList<bool> m_marks;
};
