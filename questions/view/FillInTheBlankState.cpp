/*
 * Holds the answer to one fill-in-the-blank question. Start copies the question and reads its
 * accepted answers, SetText mirrors the typed text, and the remaining methods score, show or save
 * it. Scoring normalises the typed text as the question asks and compares it with each accepted
 * answer in turn. The comparison is either exact or folds case within the single-byte code page.
 */
#include "FillInTheBlankState.h"

#include <CodePage.h>
#include <OXAStream.h>
#include <QuestionLayouts.h>

#include <QBuffer>

using namespace Qt::Literals::StringLiterals;

namespace {

// The lower-case partner of a character when the code page holds it, else the character.
QChar foldCase(QChar character)
{
    const QChar lower = character.toLower();
    // A lower-case form that the code page cannot encode is not used, so such a letter only
    // matches itself.
    if (lower == character || !CodePage::encodeChar(lower).has_value())
        return character;
    return lower;
}

} // namespace

void FillInTheBlankState::Start(const FillInTheBlankQuestionFields &question)
{
    // Start clears first, so if it throws, no answers from an earlier question remain.
    Clear();
    if (question.AnswerData.isEmpty()) {
        // No answer is stored: the count alone says how many empty ones, bounded on its own.
        const qint32 count = CheckCountWithoutData(question.NumberOfAnswers);
        m_question = question;
        for (qint32 i = 0; i < count; ++i)
            m_answers.append(QString());
        return;
    }
    m_question = question;
    // A negative count reads no answers.
    const qint32 count = std::max<qint32>(0, question.NumberOfAnswers);
    QBuffer stream;
    stream.setData(question.AnswerData);
    stream.open(QIODevice::ReadOnly);
    QStringList answers;
    for (qint32 i = 0; i < count; ++i)
        answers.append(ReadString(stream));
    // The answers are assigned only after every read succeeds, so a short stream leaves the answer
    // list empty.
    m_answers = answers;
}

void FillInTheBlankState::Clear()
{
    m_question = FillInTheBlankQuestionFields();
    m_answers.clear();
    m_text.clear();
}

QString FillInTheBlankState::ReadResponse(const QByteArray &response)
{
    // An empty response is read as no typed text, not as an error.
    if (response.isEmpty())
        return QString();
    QBuffer stream;
    stream.setData(response);
    stream.open(QIODevice::ReadOnly);
    return ReadString(stream);
}

QByteArray FillInTheBlankState::SaveResponse() const
{
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    // The text is saved untrimmed, so trimming applies only when scoring and displaying.
    WriteString(m_text, stream);
    return stream.data();
}

qint32 FillInTheBlankState::EarnedPoints() const
{
    QString typed = m_text;
    if (m_question.TrimResponse)
        typed = TrimControl(typed);
    if (m_question.IgnoreMultipleSpaces)
        typed = CollapseSpaces(typed);
    // The first match earns the full points, and there is no partial credit.
    for (const QString &accepted : m_answers) {
        // The accepted answer is collapsed as well: one stored with two spaces in a row
        // could otherwise never be matched.
        const QString expected = m_question.IgnoreMultipleSpaces ? CollapseSpaces(accepted) : accepted;
        if (SameAnswer(typed, expected, m_question.CaseSensitive))
            return m_question.Points;
    }
    return 0;
}

QString FillInTheBlankState::ResponseText() const
{
    const QString trimmed = TrimControl(m_text);
    return trimmed.isEmpty() ? u"[None]"_s : trimmed;
}

QString FillInTheBlankState::ResponseSummary() const
{
    return m_text.isEmpty() ? QString() : u"Fill in the Blank"_s;
}

QString FillInTheBlankState::AnswerDisplay() const
{
    return m_answers.join(u" -or- "_s);
}

QString FillInTheBlankState::TrimControl(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // For example, "\t  ab \n" becomes "ab", while inner control characters stay.
    while (first < last && text.at(first).unicode() <= 32)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}

QString FillInTheBlankState::CollapseSpaces(const QString &text)
{
    QString collapsed;
    collapsed.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // For example, "a   b" becomes "a b", but "a \t b" keeps all three characters because the
        // tab breaks the run.
        if (text.at(i) == u' ' && i > 0 && text.at(i - 1) == u' ')
            continue;
        collapsed += text.at(i);
    }
    return collapsed;
}

bool FillInTheBlankState::SameAnswer(const QString &typed, const QString &accepted, bool caseSensitive)
{
    // Case folding maps one character to one character, so different lengths can never match.
    if (typed.size() != accepted.size())
        return false;
    if (caseSensitive)
        return typed == accepted;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        if (foldCase(typed.at(i)) != foldCase(accepted.at(i)))
            return false;
    }
    return true;
}
