/*
 * Builds the password prompt and decides whether it may close with OK. The constructor lays out
 * the warning picture, the prompt, the file name and the password field; a caller then sets the
 * expected password or a check, and the file name or the administrator texts, before running it.
 * Every close with OK goes through done, which runs FormCloseQuery and keeps the dialog open, with
 * the field emptied, while the typed text is wrong. The three Ask functions make such a dialog on
 * the stack, set it up and run it through the message service.
 */
#include "EnterPasswordFormUnit.h"

#include "OXAMessageDialog.h"
#include "PasswordValidator.h"

#include <HelpSystem.h>

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

using namespace Qt::Literals::StringLiterals;

namespace {

// The width SetFileName elides to: a path wider than this keeps its start and end and loses its
// middle.
constexpr int fileNameWidth = 230;

} // namespace

TEnterPasswordForm::TEnterPasswordForm(QWidget *parent)
    : TUIStateForm(parent)
{
    setObjectName(u"EnterPasswordForm"_s);
    setWindowTitle(u"Password"_s);
    setFont(QFont(u"Tahoma"_s, 8));
    // Controls first, then the fixed size, so the user cannot resize the dialog and the grid
    // spreads the controls over 316 by 121.
    createControls();
    setFixedSize(316, 121);
}

void TEnterPasswordForm::createControls()
{
    auto *picture = new QLabel(this);
    // The style's warning picture, which spans the first three grid rows at the left.
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    picture->setAlignment(Qt::AlignTop);
    // Kept as a member so that UseAdministratorTexts can replace the text; word wrap lets the
    // longer administrator text fit the fixed width.
    lblPrompt = new QLabel(u"Enter password to open file"_s, this);
    lblPrompt->setWordWrap(true);
    // Empty until SetFileName fills it.
    stFileName = new QLabel(this);
    stFileName->setObjectName(u"stFileName"_s);
    // The ampersand makes Alt+P a mnemonic; setBuddy below sends that focus to the password field.
    auto *lblPassword = new QLabel(u"&Password:"_s, this);
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(u"txtPassword"_s);
    // Keystrokes are taken as where the password was set: what the stored password cannot hold
    // is refused, so the keys that set a password are the keys that give it here. A file made
    // elsewhere may hold a password longer than the one the Designer lets one set: the prompt
    // takes any length, and the same whatever password it asks for.
    PasswordValidator::AttachToPrompt(txtPassword);
    // Typed characters show as asterisks, whatever mark the style would use.
    txtPassword->setStyleSheet(u"QLineEdit { lineedit-password-character: 42; }"_s);
    lblPassword->setBuddy(txtPassword);
    cmdOK = new QPushButton(u"OK"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    // As the default button, Enter in the password field presses OK, which then goes through
    // done's check.
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(u"Cancel"_s, this);
    cmdCancel->setObjectName(u"cmdCancel"_s);
    HelpSystem::setHelpContext(txtPassword, 538);
    HelpSystem::setHelpContext(cmdOK, 539);
    HelpSystem::setHelpContext(cmdCancel, 540);

    // Column 0 holds the picture across rows 0 to 2; the prompt and the file name span columns 1
    // and 2; row 2 pairs the label with the field; row 3 carries the buttons across all three
    // columns.
    auto *layout = new QGridLayout(this);
    layout->addWidget(picture, 0, 0, 3, 1);
    layout->addWidget(lblPrompt, 0, 1, 1, 2);
    layout->addWidget(stFileName, 1, 1, 1, 2);
    layout->addWidget(lblPassword, 2, 1);
    layout->addWidget(txtPassword, 2, 2);
    auto *buttons = new QHBoxLayout;
    // The stretch pushes both buttons to the right edge.
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons, 3, 0, 1, 3);

    // accept ends in done(Accepted), where the password is checked; reject ends in done(Rejected),
    // which closes unchecked.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TEnterPasswordForm::SetExpectedPassword(const QString &password)
{
    // With the default empty password and no check, only an empty field counts as right.
    m_expectedPassword = password;
}

void TEnterPasswordForm::SetFileName(const QString &fileName)
{
    // Elided with the dialog's own font, the one its labels draw in; the tooltip keeps the whole
    // path.
    stFileName->setText(QFontMetrics(font()).elidedText(fileName, Qt::ElideMiddle, fileNameWidth));
    stFileName->setToolTip(fileName);
}

void TEnterPasswordForm::UseAdministratorTexts()
{
    setWindowTitle(u"Administration Protect"_s);
    lblPrompt->setText(u"This action protected by administrator. You have to enter password to continue."_s);
    // Cleared and hidden, so the grid's file-name row takes no room.
    stFileName->clear();
    stFileName->hide();
}

bool TEnterPasswordForm::FormCloseQuery()
{
    // A check, when set, replaces the comparison; QString's == is exact, so "Secret" and "secret"
    // differ.
    const bool isRight = m_passwordCheck ? m_passwordCheck(txtPassword->text())
                                         : txtPassword->text() == m_expectedPassword;
    if (isRight)
        return true;
    WarningBox(this, u"The password is incorrect. Please retype the password. "
                     u"Letters in passwords must be typed using correct case."_s);
    // The wrong text is emptied for retyping; focus is only given when the field can take it.
    txtPassword->clear();
    if (txtPassword->isVisible() && txtPassword->isEnabled())
        txtPassword->setFocus();
    return false;
}

void TEnterPasswordForm::done(int result)
{
    // Only an accept is checked: Cancel, Escape or the close box always end the dialog.
    if (result == Accepted && !FormCloseQuery())
        return;
    TUIStateForm::done(result);
}

bool AskFilePassword(QWidget *owner, const QString &expectedPassword, const QString &fileName)
{
    TEnterPasswordForm dialog(owner);
    dialog.SetExpectedPassword(expectedPassword);
    dialog.SetFileName(fileName);
    return messageService().execDialog(dialog) == QDialog::Accepted;
}

bool AskAdministratorPassword(QWidget *owner, const QString &expectedPassword)
{
    TEnterPasswordForm dialog(owner);
    dialog.UseAdministratorTexts();
    dialog.SetExpectedPassword(expectedPassword);
    return messageService().execDialog(dialog) == QDialog::Accepted;
}

// The expected password stays empty here, but the check replaces the comparison with it.
bool AskAdministratorPassword(QWidget *owner, TEnterPasswordForm::PasswordCheck check)
{
    TEnterPasswordForm dialog(owner);
    dialog.UseAdministratorTexts();
    dialog.SetPasswordCheck(std::move(check));
    return messageService().execDialog(dialog) == QDialog::Accepted;
}
