#pragma once

#include "UIStateForm.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// The password prompt: the Designer asks with it for the password of a protected exam file, the
// Manager for its administrator password. OK closes only when the typed text is exactly the
// expected password (letter case counts); Cancel always closes.
class TEnterPasswordForm : public TUIStateForm
{
    Q_OBJECT

public:
    // Decides whether a typed text is the password, for a password that is stored only as a hash.
    using PasswordCheck = std::function<bool(const QString &typed)>;

    explicit TEnterPasswordForm(QWidget *parent = nullptr);

    // The text the user must type; empty after creation. The edit takes a text of any length.
    void SetExpectedPassword(const QString &password);
    QString ExpectedPassword() const { return m_expectedPassword; }
    // Replaces the comparison with the expected password.
    void SetPasswordCheck(PasswordCheck check) { m_passwordCheck = std::move(check); }
    // Shows the file's path, its middle replaced by an ellipsis to fit 230 pixels.
    void SetFileName(const QString &fileName);
    // The Manager's form: caption "Administration Protect", its own text and no file name.
    void UseAdministratorTexts();
    // The close check: false (after telling the user) when the dialog closes with OK and the
    // typed text is not the expected password.
    bool FormCloseQuery();

    void done(int result) override;

private:
    void createControls();

    QString m_expectedPassword;
    PasswordCheck m_passwordCheck;
    QLabel *lblPrompt = nullptr;
    QLabel *stFileName = nullptr;
    QLineEdit *txtPassword = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
};

// Asks for the password of a protected exam file through the message service; true only when
// the dialog closed with OK (the right password was typed).
bool AskFilePassword(QWidget *owner, const QString &expectedPassword, const QString &fileName);
// Asks for the Manager's administrator password; true only when it closed with OK.
bool AskAdministratorPassword(QWidget *owner, const QString &expectedPassword);
bool AskAdministratorPassword(QWidget *owner, TEnterPasswordForm::PasswordCheck check);
