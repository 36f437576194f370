#pragma once

#include <OXAUtils.h>

#include <QByteArray>
#include <QString>

#include <vector>

// What the multiple-choice frame takes from its question: copied, so the frame keeps no
// reference to a question it does not own.
struct MultipleChoiceQuestionFields
{
    quint8 Kind = 0;                 // 0 one answer, 1 several answers
    qint32 NumberOfChoices = 0;
    bool AllowShuffleChoices = false;
    bool CheckNumberOfSelected = false;
    qint32 Points = 0;               // the question's complexity
    QByteArray AnswerData;           // the correct letters as raw single-byte characters
    // Whether the question stores its choices' texts: only then does the file's size bound
    // NumberOfChoices; without them the count is bounded on its own (CheckCountWithoutData).
    bool HasChoiceTexts = false;
};

// The answering state of one multiple-choice question: the display order of its choices,
// the selection, the correct letters in display letters, the response stream and the
// exact-letters scoring rule. Display position i (0-based) carries the letter 'A' + i up to Z,
// and past Z its number (27 for the 27th choice), as the exams past Z are numbered. A stored
// letter is the position of its byte from 'A', so that a file's answer may name any of the
// first 191 choices; the state keeps positions, so any number of choices is shown and scored.
// The frame shows this state; tests drive it without widgets.
class MultipleChoiceState
{
public:
    enum class Change { Changed, Unchanged, LimitReached };

    // Takes the question and restores the response when one is given (its display order,
    // then its selected letters); without one the order is 1..n, drawn at random when both
    // the host's shuffleChoices and the question's AllowShuffleChoices are set. A stored
    // order that is not a permutation of 1..n (a damaged history record) falls back to 1..n.
    // throws EReadError when the response ends early; the state is then left unanswered
    // in the identity order with the correct letters as stored. throws EIncorrectFileFormat,
    // leaving the state cleared, for a count of choices without texts past what any file holds.
    void Start(const MultipleChoiceQuestionFields &question, bool shuffleChoices,
               const QByteArray *response);
    void Clear();

    const MultipleChoiceQuestionFields &Question() const { return m_question; }
    bool IsMultipleAnswer() const { return m_question.Kind == 1; }
    int ChoiceCount() const { return int(m_order.size()); }
    // The 1-based number of the question's choice shown at a display position.
    qint32 ChoiceAt(int position) const { return m_order.at(position); }
    const TIntArray &DisplayOrder() const { return m_order; }

    // The labels of the positions in their order: letters run together ("AC"), or, where a
    // number is among them, every label parted by ", " ("A, C, 27").
    static QString LabelsText(const std::vector<int> &positions);
    // The positions such a text names, in its order; also takes the letters past Z that
    // earlier records hold ('[' the 27th choice). What names no position gives a negative one.
    static std::vector<int> ParseLabels(const QString &text);

    // The correct letters in display letters, ascending (as stored when not remapped).
    const QString &CorrectLetters() const { return m_correctLetters; }
    bool IsCorrectPosition(int position) const;

    bool IsSelected(int position) const;
    // The selected display letters in ascending order.
    QString SelectedLetters() const;
    // Trims the letters and selects them: one answer only the first letter, several
    // answers every letter; letters outside the displayed choices are ignored.
    void SetSelectedLetters(const QString &letters);
    // True when one more box may be checked (several answers with the limit on).
    bool CanSelectAnother() const;
    // The candidate pressed a choice's text: one answer toggles that choice (pressing the
    // selected one clears the selection); several answers uncheck a checked box or check
    // an unchecked one when the limit allows.
    Change ToggleChoice(int position);
    // The candidate clicked a choice's own control into the given checked state: a radio
    // button always ends selected; a check box beyond the limit is refused.
    Change ClickChoice(int position, bool checked);
    // The number named by the limit warning.
    int MaximumSelected() const { return int(m_correct.size()); }

    // The display order as n Int32, then the selected letters as a String.
    QByteArray SaveResponse() const;
    // The points when the selected letters equal the correct letters exactly, else 0.
    qint32 EarnedPoints() const;
    // The selected letters, "[None]" when none.
    QString ResponseText() const;
    // The selected letters, empty when none.
    QString ResponseSummary() const;

private:
    void remapCorrectLetters();
    std::vector<int> selectedPositions() const;

    MultipleChoiceQuestionFields m_question;
    TIntArray m_order;
    std::vector<bool> m_selected;
    // The display positions the answer names, in its order; one outside the choices never matches.
    std::vector<int> m_correct;
    QString m_correctLetters;
};
