#pragma once

#include "AnsiTextValidator.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QTimer;

// The validator of a password edit. A password is stored in the single-byte code page like every
// other text of the files, so what that code page cannot hold is refused as it is typed, pasted
// or dropped. Under the mask a refused keystroke cannot be seen: the author would go on typing
// and set a password other than the one typed. So each refusal (a character, or text past the
// length limit) is told in a balloon below the edit; the balloon goes with the next change of
// the text, when the edit loses the focus, or after a few seconds.
class PasswordValidator : public AnsiTextValidator
{
    Q_OBJECT

public:
    // Masks the edit, limits its length and gives it a password validator, owned by the edit.
    static PasswordValidator *Attach(QLineEdit *edit, int maxLength);

    State validate(QString &input, int &position) const override;

    // The text of the balloon, when it is shown.
    QString Notice() const;
    bool isNoticeShown() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit PasswordValidator(QLineEdit *edit);

    void inputRejected();
    void showNotice(const QString &text);
    void hideNotice();

    QLineEdit *m_edit;
    // A window of its own: it shows below the edit even where the dialog ends there.
    QPointer<QLabel> m_balloon;
    QTimer *m_timer;
    // The first character of the last text refused; empty when the last check passed.
    mutable QString m_refusedCharacter;
};
