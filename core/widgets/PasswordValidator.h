#pragma once

#include "AnsiTextValidator.h"

class QLineEdit;

// The validator of a password edit. A password is stored in the single-byte code page like every
// other text of the files, so what that code page cannot hold is refused as it is typed, pasted
// or dropped. Under the mask a refused keystroke cannot be seen: the author would go on typing
// and set a password other than the one typed. So each refusal (a character, or text past the
// length limit) is told in a balloon below the edit, which stays until the edit loses the focus
// or the next refusal replaces it.
class PasswordValidator : public AnsiTextValidator
{
    Q_OBJECT

public:
    // Masks the edit, limits its typing and gives it a password validator, owned by the edit.
    static PasswordValidator *Attach(QLineEdit *edit, int maxLength);
    // The same for the edit of a prompt, where a stored password is typed to be compared: it
    // takes whatever a stored password can hold, at any length, line breaks and other control
    // characters of the code page too (a file made elsewhere may hold them). Its limit never
    // depends on the password asked for, so nothing it refuses or tells hints at its length.
    static PasswordValidator *AttachToPrompt(QLineEdit *edit);

private:
    explicit PasswordValidator(QLineEdit *edit);
};
