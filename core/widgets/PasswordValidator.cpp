/*
 * Builds the validator of a password edit: Attach masks the edit, gives it a new validator owned
 * by the edit and removes any plain validator it already had. AttachToPrompt does the same with a
 * limit of 0, then takes line breaks.
 */
#include "PasswordValidator.h"

#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

PasswordValidator *PasswordValidator::Attach(QLineEdit *edit, int maxLength)
{
    edit->setEchoMode(QLineEdit::Password);
    // An edit made by a helper of plain fields comes with the plain validator: it goes.
    auto *plain = edit->findChild<AnsiTextValidator *>(QString(), Qt::FindDirectChildrenOnly);
    auto *validator = new PasswordValidator(edit);
    validator->install(maxLength);
    // The plain validator goes only after the new one is installed, and it is disconnected first
    // so that no signal of the edit reaches it before deleteLater runs.
    if (plain) {
        QObject::disconnect(edit, nullptr, plain, nullptr);
        plain->deleteLater();
    }
    return validator;
}

PasswordValidator *PasswordValidator::AttachToPrompt(QLineEdit *edit)
{
    PasswordValidator *validator = Attach(edit, 0);
    validator->takeLineBreaks();
    return validator;
}

PasswordValidator::PasswordValidator(QLineEdit *edit)
    : AnsiTextValidator(edit)
{
    TellRefusalsAs(u"A password"_s);
}
