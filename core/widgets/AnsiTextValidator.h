#pragma once

#include <QPointer>
#include <QValidator>

#include <optional>

class QLabel;
class QLineEdit;

// Refuses, as it is typed, composed by an input method or dead keys, pasted or dropped, text that
// the single-byte code page of the stored files cannot hold, so no character is ever written as
// '?', and a line break, which no one-line field stores. Text is taken in its composed form (TextForSingleByteField), so a character the code page
// holds is never refused for how it was written. Every edit box whose text is stored in the code
// page (titles, numbers, names, typed answers, option texts) takes one. Given a line edit as its
// parent, it also makes the edit refuse such drops as a whole, so that the drag's source keeps
// its text (refuseDropsTheEditRefuses).
//
// An edit given one through Attach is also held to its typing limit by the validator rather than
// by the edit's own maximum length, which would cut a pasted text and cut the text the program
// shows: a change the person makes that would take the text past the limit is refused whole,
// while the text a file or the settings hold is shown whole, however long, and a change to it
// never takes it past the length it came with. In every edit given one, what a person cannot
// give it is treated alike: a text the program shows that holds characters the code page cannot
// hold, or line breaks (a setting made elsewhere), is shown whole and stays editable; a change
// is refused only when it brings more of them.
//
// An edit given one through AttachNumber holds a whole number as it is typed: only the digits 0 to
// 9 come in, however they come (typed, pasted, dropped, committed by an input method), so no
// other script's digits, sign or letter stands where the program reads a number; a number the
// program shows (a negative one, or one longer than the typing limit) is shown whole.
class AnsiTextValidator : public QValidator
{
    Q_OBJECT

public:
    explicit AnsiTextValidator(QObject *parent = nullptr);

    // Gives edit a validator, owned by the edit, that also holds it to typingLimit characters.
    static AnsiTextValidator *Attach(QLineEdit *edit, int typingLimit);
    // Gives edit a validator, owned by the edit, that lets a person give it only the digits 0 to
    // 9, at most typingLimit of them.
    static AnsiTextValidator *AttachNumber(QLineEdit *edit, int typingLimit);
    // The most characters a person can give edit: its validator's limit (or the longer text the
    // program showed) when Attach gave it one, else the edit's maximum length.
    static int TypingLimitOf(const QLineEdit *edit);

    void SetTypingLimit(int typingLimit);
    int TypingLimit() const { return m_typingLimit; }

    // Tells each refusal in a balloon below the edit, which stays until the edit loses the focus
    // or the next refusal: subject names what the edit holds ("A password", "An answer").
    void TellRefusalsAs(const QString &subject);
    // The text of the balloon, when it is shown.
    QString Notice() const;
    bool isNoticeShown() const;

    State validate(QString &input, int &position) const override;

protected:
    // Makes this the validator of the line edit it was made for, holding it to typingLimit.
    void install(int typingLimit);
    // Lets a person give the edit line breaks too (a field whose text is only compared, never
    // stored as one line).
    void takeLineBreaks() { m_takesLineBreaks = true; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Why the last change was refused: the first character the code page cannot hold, or none
    // when the change was too long or brought a line break; whether it brought more than one
    // character.
    struct Refusal
    {
        QString character;
        bool isSeveral = false;
        bool isLineBreak = false;
    };

    void textChanged(const QString &text);
    void inputRejected();
    QString refusalText(const Refusal &refusal) const;
    void showNotice(const QString &text);
    void hideNotice();

    QPointer<QLineEdit> m_edit;
    // 0 for a validator that leaves the length to the edit.
    int m_typingLimit = 0;
    // The typing limit, or the length of the text last shown by the program when that is longer.
    qsizetype m_allowedLength = 0;
    // The edit's text before the change: a change is judged by what it brings, so what a text
    // the program shows holds stays.
    QString m_textBefore;
    bool m_isNumber = false;
    bool m_takesLineBreaks = false;
    QString m_subject;
    // A window of its own: it shows below the edit even where the dialog ends there.
    QPointer<QLabel> m_balloon;
    mutable std::optional<Refusal> m_refusal;
};
