/*
 * Holds one multiple-choice question being answered: the order in which its choices are shown,
 * which shown positions are selected, and the correct answer translated to shown positions. Start
 * must come first. It sets the question, reads a saved response (the order as integers, then the
 * selected labels) or shuffles, and remaps the correct letters; SaveResponse writes the same
 * layout back. Positions are 0-based shown places. Labels run together when every position is
 * below 26 and are comma-separated otherwise, and ParseLabels reads both forms. Selections change
 * through ToggleChoice and ClickChoice, which apply the single-answer rule and the selection
 * limit.
 */
#include "MultipleChoiceState.h"

#include <ChoiceLabel.h>
#include <CodePage.h>
#include <OXAStream.h>
#include <OXAUtils.h>
#include <QuestionLayouts.h>

#include <QBuffer>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

TIntArray identityOrder(qint32 count)
{
    // Choice numbers are 1-based: a count of 3 gives {1, 2, 3}, with each choice at its own place.
    TIntArray order;
    order.reserve(count);
    for (qint32 number = 1; number <= count; ++number)
        order.append(number);
    return order;
}

constexpr int letterCount = 26;

// The position a stored letter names: its byte counted from 'A'.
int positionOfLetter(QChar letter)
{
    const std::optional<quint8> byte = CodePage::encodeChar(letter);
    // A letter with no byte in the code page gives -1, and a byte equal to 'C' gives 2. Bytes
    // below 'A' give negatives and bytes past 'Z' give 26 or more; later range checks drop both.
    return byte ? int(*byte) - 'A' : -1;
}

bool isDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool isPermutation(const TIntArray &order)
{
    // Each number from 1 to n must appear exactly once; duplicates and out-of-range values fail,
    // and an empty order passes.
    std::vector<bool> seen(size_t(order.size()), false);
    for (qint32 number : order) {
        if (number < 1 || number > order.size() || seen[size_t(number - 1)])
            return false;
        seen[size_t(number - 1)] = true;
    }
    return true;
}

} // namespace

void MultipleChoiceState::Start(const MultipleChoiceQuestionFields &question, bool shuffleChoices,
                                const QByteArray *response)
{
    Clear();
    // Without choice texts the count goes through CheckCountWithoutData; with them, a negative
    // count becomes 0.
    const qint32 count = question.HasChoiceTexts ? std::max<qint32>(0, question.NumberOfChoices)
                                                 : CheckCountWithoutData(question.NumberOfChoices);
    m_question = question;
    m_order = identityOrder(count);
    m_selected.assign(size_t(count), false);
    m_correct.clear();
    // Every character of the trimmed answer becomes one correct position in stored order, with an
    // unknown letter kept as -1.
    for (QChar letter : TrimBlanksAndControls(CodePage::decodeAnsi(question.AnswerData)))
        m_correct.push_back(positionOfLetter(letter));
    m_correctLetters = LabelsText(m_correct);
    // Both the caller and the question must allow shuffling for positions to be remapped.
    const bool remaps = shuffleChoices && question.AllowShuffleChoices;

    QString storedLetters;
    if (response != nullptr) {
        QBuffer stream;
        stream.setData(*response);
        stream.open(QIODevice::ReadOnly);
        // The order is sized only once the response is known to hold it.
        requireBytesLeft(stream, qint64(count) * 4);
        TIntArray stored;
        stored.reserve(count);
        for (qint32 i = 0; i < count; ++i)
            stored.append(ReadInteger(stream));
        storedLetters = ReadString(stream);
        // A stored order that is not a permutation is ignored and the identity order stays, but
        // the stored letters are still applied.
        if (isPermutation(stored))
            m_order = stored;
    } else if (remaps) {
        ShuffleIntArray(m_order);
    }
    if (remaps)
        remapCorrectLetters();
    // With no response, storedLetters is empty and nothing is selected.
    SetSelectedLetters(storedLetters);
}

void MultipleChoiceState::Clear()
{
    m_question = MultipleChoiceQuestionFields();
    m_order.clear();
    m_selected.clear();
    m_correct.clear();
    m_correctLetters.clear();
}

QString MultipleChoiceState::LabelsText(const std::vector<int> &positions)
{
    // Labels run together only when every position is 0 to 25; one position outside that range
    // puts ", " between all labels. So {0, 2} gives two joined labels, and {0, 30} gives them
    // comma-separated.
    const bool areLetters = std::all_of(positions.begin(), positions.end(),
                                        [](int position) { return position >= 0 && position < letterCount; });
    QString text;
    for (const int position : positions) {
        if (!areLetters && !text.isEmpty())
            text += u", "_s;
        text += ChoiceLabel(position);
    }
    return text;
}

std::vector<int> MultipleChoiceState::ParseLabels(const QString &text)
{
    const QString trimmed = TrimBlanksAndControls(text);
    std::vector<int> positions;
    // Any comma or digit switches to comma-separated parts; otherwise the whole text is one run of
    // letters. A part that is all digits is a 1-based number, and any other part is read letter by
    // letter: "AC" gives {0, 2}, "1, 3" gives {0, 2}, and an empty text gives none.
    const bool hasNumbers = std::any_of(trimmed.begin(), trimmed.end(),
                                        [](QChar c) { return c == u',' || (c >= u'0' && c <= u'9'); });
    const QStringList parts = hasNumbers ? trimmed.split(u',') : QStringList{trimmed};
    for (const QString &part : parts) {
        const QString label = part.trimmed();
        if (isDigits(label)) {
            bool isNumber = false;
            const int number = label.toInt(&isNumber);
            // A number too large for int gives -1.
            positions.push_back(isNumber ? number - 1 : -1);
            continue;
        }
        for (QChar letter : label)
            positions.push_back(positionOfLetter(letter));
    }
    return positions;
}

bool MultipleChoiceState::IsCorrectPosition(int position) const
{
    return std::find(m_correct.begin(), m_correct.end(), position) != m_correct.end();
}

bool MultipleChoiceState::IsSelected(int position) const
{
    return position >= 0 && size_t(position) < m_selected.size() && m_selected[size_t(position)];
}

std::vector<int> MultipleChoiceState::selectedPositions() const
{
    std::vector<int> positions;
    for (size_t position = 0; position < m_selected.size(); ++position) {
        if (m_selected[position])
            positions.push_back(int(position));
    }
    return positions;
}

QString MultipleChoiceState::SelectedLetters() const
{
    return LabelsText(selectedPositions());
}

void MultipleChoiceState::SetSelectedLetters(const QString &letters)
{
    std::fill(m_selected.begin(), m_selected.end(), false);
    std::vector<int> wanted = ParseLabels(letters);
    // A single-answer question keeps only the first label.
    if (!IsMultipleAnswer() && wanted.size() > 1)
        wanted.resize(1);
    for (const int position : wanted) {
        // Out-of-range positions are ignored, and a repeated position just sets the same flag
        // again.
        if (position >= 0 && position < ChoiceCount())
            m_selected[size_t(position)] = true;
    }
}

bool MultipleChoiceState::CanSelectAnother() const
{
    if (!IsMultipleAnswer() || !m_question.CheckNumberOfSelected)
        return true;
    // The limit is the number of correct positions: with two correct, a third selection is
    // refused.
    return std::count(m_selected.begin(), m_selected.end(), true) < qsizetype(m_correct.size());
}

MultipleChoiceState::Change MultipleChoiceState::ToggleChoice(int position)
{
    if (position < 0 || position >= ChoiceCount())
        return Change::Unchanged;
    const bool wasSelected = m_selected[size_t(position)];
    if (!IsMultipleAnswer()) {
        // A single answer clears every choice and flips this one, so toggling the selected choice
        // leaves nothing selected.
        std::fill(m_selected.begin(), m_selected.end(), false);
        m_selected[size_t(position)] = !wasSelected;
        return Change::Changed;
    }
    // Deselecting is always allowed; only a new selection is checked against the limit.
    if (!wasSelected && !CanSelectAnother())
        return Change::LimitReached;
    m_selected[size_t(position)] = !wasSelected;
    return Change::Changed;
}

MultipleChoiceState::Change MultipleChoiceState::ClickChoice(int position, bool checked)
{
    if (position < 0 || position >= ChoiceCount())
        return Change::Unchanged;
    if (!IsMultipleAnswer()) {
        const bool wasOnlySelection = m_selected[size_t(position)];
        std::fill(m_selected.begin(), m_selected.end(), false);
        // In single-answer mode a click always leaves this choice alone selected, and reports
        // Unchanged when it was already selected.
        m_selected[size_t(position)] = true;
        return wasOnlySelection ? Change::Unchanged : Change::Changed;
    }
    if (checked == m_selected[size_t(position)])
        return Change::Unchanged;
    if (checked && !CanSelectAnother())
        return Change::LimitReached;
    m_selected[size_t(position)] = checked;
    return Change::Changed;
}

QByteArray MultipleChoiceState::SaveResponse() const
{
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    // The layout matches what Start reads: one integer per shown place, then the selected labels.
    for (qint32 number : m_order)
        WriteInteger(stream, number);
    WriteString(SelectedLetters(), stream);
    return stream.data();
}

qint32 MultipleChoiceState::EarnedPoints() const
{
    // All or nothing: the ascending selected positions must equal m_correct element for element,
    // so a partial answer earns 0.
    return selectedPositions() == m_correct ? m_question.Points : 0;
}

QString MultipleChoiceState::ResponseText() const
{
    const QString letters = SelectedLetters();
    return letters.isEmpty() ? u"[None]"_s : letters;
}

QString MultipleChoiceState::ResponseSummary() const
{
    return SelectedLetters();
}

void MultipleChoiceState::remapCorrectLetters()
{
    // Where each of the question's choices is shown.
    std::vector<int> shownAt(m_order.size(), -1);
    // m_order holds the 1-based choice at each shown place, and inverting it gives each choice's
    // place. With order {3, 1, 2}, choice 1 is shown at place 1, so a correct 'A' (0) becomes 1.
    for (qsizetype position = 0; position < m_order.size(); ++position)
        shownAt[size_t(m_order[position] - 1)] = int(position);
    std::vector<int> remapped;
    for (const int choice : m_correct) {
        // Correct positions outside the choices are dropped, and the result is sorted so
        // EarnedPoints can compare it with selectedPositions.
        if (choice >= 0 && size_t(choice) < shownAt.size())
            remapped.push_back(shownAt[size_t(choice)]);
    }
    std::sort(remapped.begin(), remapped.end());
    m_correct = remapped;
    m_correctLetters = LabelsText(m_correct);
}
