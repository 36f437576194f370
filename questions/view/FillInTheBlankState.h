#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the fill-in-the-blank frame takes from its question: copied, so the frame keeps no
// reference to a question it does not own.
struct FillInTheBlankQuestionFields
{
    qint32 NumberOfAnswers = 0;
    bool TrimResponse = true;
    bool IgnoreMultipleSpaces = true;
    bool CaseSensitive = false;
    qint32 Points = 0;               // the question's complexity
    QByteArray AnswerData;           // NumberOfAnswers Strings, or empty
};

// The answering state of one fill-in-the-blank question: the accepted answers, the typed
// text, the response stream and the acceptable-answer rule. The frame mirrors its edit box
// into this state; tests drive it without widgets.
class FillInTheBlankState
{
public:
    // Takes the question: its accepted answers are read from the answer data, or are all
    // empty when the answer data is empty. The typed text starts empty.
    // throws EReadError when the answer data holds fewer answers than the question counts;
    // EIncorrectFileFormat, leaving the state cleared, when it is empty and the count passes
    // what a question may count without bytes
    void Start(const FillInTheBlankQuestionFields &question);
    void Clear();

    const FillInTheBlankQuestionFields &Question() const { return m_question; }
    const QStringList &AcceptedAnswers() const { return m_answers; }

    const QString &Text() const { return m_text; }
    void SetText(const QString &text) { m_text = text; }

    // The typed text of a stored response: its one String; empty for an empty stream.
    // throws EReadError
    static QString ReadResponse(const QByteArray &response);
    // The typed text exactly as typed, as a String. throws EWriteError for text the single-
    // byte code page cannot hold (the edit box refuses such text)
    QByteArray SaveResponse() const;

    // The full points when the typed text, trimmed and collapsed as the question asks,
    // equals an accepted answer (collapsed alike; letter case as the question's
    // CaseSensitive says), else 0.
    qint32 EarnedPoints() const;
    // The typed text trimmed; "[None]" when that is empty.
    QString ResponseText() const;
    // "Fill in the Blank" once anything is typed (a lone space counts), else empty.
    QString ResponseSummary() const;
    // The accepted answers joined with " -or- ".
    QString AnswerDisplay() const;

    // Removes leading and trailing characters of code 32 and below.
    static QString TrimControl(const QString &text);
    // Drops every space that directly follows a space; other white space stays.
    static QString CollapseSpaces(const QString &text);
    // Equal character by character; without case sensitivity, letters are compared by their
    // lower-case form within the single-byte code page.
    static bool SameAnswer(const QString &typed, const QString &accepted, bool caseSensitive);

private:
    FillInTheBlankQuestionFields m_question;
    QStringList m_answers;
    QString m_text;
};
