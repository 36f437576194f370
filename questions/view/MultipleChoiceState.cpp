#include "MultipleChoiceState.h"

#include <CodePage.h>
#include <OXAStream.h>
#include <OXAUtils.h>

#include <QBuffer>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

TIntArray identityOrder(qint32 count)
{
    TIntArray order;
    order.reserve(count);
    for (qint32 number = 1; number <= count; ++number)
        order.append(number);
    return order;
}

bool isPermutation(const TIntArray &order)
{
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
    m_question = question;
    const qint32 count = std::max<qint32>(0, question.NumberOfChoices);
    m_order = identityOrder(count);
    m_selected.assign(size_t(count), false);
    m_correctLetters = TrimBlanksAndControls(CodePage::decodeAnsi(question.AnswerData));
    const bool remaps = shuffleChoices && question.AllowShuffleChoices;

    QString storedLetters;
    if (response != nullptr) {
        QBuffer stream;
        stream.setData(*response);
        stream.open(QIODevice::ReadOnly);
        TIntArray stored;
        stored.reserve(count);
        for (qint32 i = 0; i < count; ++i)
            stored.append(ReadInteger(stream));
        storedLetters = ReadString(stream);
        if (isPermutation(stored))
            m_order = stored;
    } else if (remaps) {
        ShuffleIntArray(m_order);
    }
    if (remaps)
        remapCorrectLetters();
    SetSelectedLetters(storedLetters);
}

void MultipleChoiceState::Clear()
{
    m_question = MultipleChoiceQuestionFields();
    m_order.clear();
    m_selected.clear();
    m_correctLetters.clear();
}

bool MultipleChoiceState::IsCorrectPosition(int position) const
{
    return m_correctLetters.contains(QChar(u'A' + position));
}

bool MultipleChoiceState::IsSelected(int position) const
{
    return position >= 0 && size_t(position) < m_selected.size() && m_selected[size_t(position)];
}

QString MultipleChoiceState::SelectedLetters() const
{
    QString letters;
    for (size_t position = 0; position < m_selected.size(); ++position) {
        if (m_selected[position])
            letters += QChar(u'A' + int(position));
    }
    return letters;
}

void MultipleChoiceState::SetSelectedLetters(const QString &letters)
{
    std::fill(m_selected.begin(), m_selected.end(), false);
    QString wanted = TrimBlanksAndControls(letters);
    if (!IsMultipleAnswer())
        wanted.truncate(1);
    for (QChar letter : std::as_const(wanted)) {
        const int position = letter.unicode() - u'A';
        if (position >= 0 && position < ChoiceCount())
            m_selected[size_t(position)] = true;
    }
}

bool MultipleChoiceState::CanSelectAnother() const
{
    if (!IsMultipleAnswer() || !m_question.CheckNumberOfSelected)
        return true;
    return std::count(m_selected.begin(), m_selected.end(), true) < m_correctLetters.size();
}

MultipleChoiceState::Change MultipleChoiceState::ToggleChoice(int position)
{
    if (position < 0 || position >= ChoiceCount())
        return Change::Unchanged;
    const bool wasSelected = m_selected[size_t(position)];
    if (!IsMultipleAnswer()) {
        std::fill(m_selected.begin(), m_selected.end(), false);
        m_selected[size_t(position)] = !wasSelected;
        return Change::Changed;
    }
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
    for (qint32 number : m_order)
        WriteInteger(stream, number);
    WriteString(SelectedLetters(), stream);
    return stream.data();
}

qint32 MultipleChoiceState::EarnedPoints() const
{
    return SelectedLetters() == m_correctLetters ? m_question.Points : 0;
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
    QString remapped;
    for (QChar letter : std::as_const(m_correctLetters)) {
        const qint32 number = letter.unicode() - u'A' + 1;
        const qint32 position = IndexOfInt(m_order, number);
        if (position >= 0)
            remapped += QChar(u'A' + position);
    }
    std::sort(remapped.begin(), remapped.end());
    m_correctLetters = remapped;
}
