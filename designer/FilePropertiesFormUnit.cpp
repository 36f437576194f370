/*
 * Builds the file properties dialog with a tab of read-only general fields, a statistics list and
 * a password page, and checks the password choice before OK closes it. PasswordChoice gathers the
 * checkbox, both edits, whether the user typed in them and the stored password; Check() decides
 * whether OK may close and Result() gives the password to keep. SetStoredPassword fills the page,
 * both it and showEvent clear the edited flag, and done() keeps the dialog open when the choice is
 * refused.
 */
#include "FilePropertiesFormUnit.h"

#include <OXAMessageDialog.h>
#include <PasswordValidator.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// Passed to PasswordValidator::Attach for each of the two password edits.
constexpr int passwordLength = 30;

} // namespace

PasswordChoice::Verdict PasswordChoice::Check() const
{
    // With no password wanted, nothing typed in the edits matters.
    if (!use)
        return Verdict::Accept;
    // Untouched edits hold the fixed texts rather than a password, so the stored password decides;
    // with none stored the verdict is Empty.
    if (!edited)
        return stored.isEmpty() ? Verdict::Empty : Verdict::Accept;
    // Typed edits must agree: "abc" and "abd" give Mismatch, "abc" twice gives Accept, and two
    // empty edits give Empty.
    if (first != second)
        return Verdict::Mismatch;
    return first.isEmpty() ? Verdict::Empty : Verdict::Accept;
}

QString PasswordChoice::Result() const
{
    if (!use)
        return QString();
    // Gives the typed text only when the user edited; otherwise the stored password is kept.
    return edited ? first : stored;
}

namespace Designer {

// Filled into the two edits when a password is stored, so the password itself is never shown. The
// two texts differ, so typing into only one box gives a mismatch.
const QString TFilePropertiesForm::FirstPlaceholder = QString(20, u'1');
const QString TFilePropertiesForm::SecondPlaceholder = QString(20, u'2');

TFilePropertiesForm::TFilePropertiesForm(QWidget *owner)
    : TUIStateForm(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                              | Qt::WindowContextHelpButtonHint)
{
    setObjectName(u"FilePropertiesForm"_s);
    setWindowTitle(u"Properties: "_s);
    auto *layout = new QVBoxLayout(this);
    pcMain = new QTabWidget(this);
    pcMain->setObjectName(u"pcMain"_s);
    layout->addWidget(pcMain);

    auto *general = new QWidget(pcMain);
    auto *generalLayout = new QFormLayout(general);
    auto field = [this, general, generalLayout](const QString &name, const QString &caption) {
        auto *edit = new QLineEdit(u"N/A"_s, general);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        // Shows a title or number of any length whole.
        edit->setMaxLength(std::numeric_limits<int>::max());
        // Wide enough for a full path or title, as the statistics columns beside it.
        edit->setMinimumWidth(260);
        // Kept so that showEvent can move each caret to the start.
        m_generalFields.append(edit);
        auto *label = new QLabel(caption, general);
        label->setBuddy(edit);
        generalLayout->addRow(label, edit);
        return edit;
    };
    txtFileName = field(u"txtFileName"_s, u"&Filename:"_s);
    txtTitle = field(u"txtTitle"_s, u"&Title:"_s);
    txtNumber = field(u"txtNumber"_s, u"&Number:"_s);
    txtExamType = field(u"txtExamType"_s, u"Exam ty&pe:"_s);
    txtTimeLimit = field(u"txtTimeLimit"_s, u"Time &limit (min.):"_s);
    txtPassingScore = field(u"txtPassingScore"_s, u"Passing &score:"_s);
    txtFileVersion = field(u"txtFileVersion"_s, u"File &version:"_s);
    txtCreated = field(u"txtCreated"_s, u"&Created:"_s);
    txtModified = field(u"txtModified"_s, u"&Modified:"_s);
    pcMain->addTab(general, u"General"_s);

    auto *statistics = new QWidget(pcMain);
    auto *statisticsLayout = new QVBoxLayout(statistics);
    lvStatistics = new QTreeWidget(statistics);
    lvStatistics->setObjectName(u"lvStatistics"_s);
    lvStatistics->setRootIsDecorated(false);
    lvStatistics->setHeaderLabels({u"Statistic name"_s, u"Value"_s});
    lvStatistics->setColumnWidth(0, 130);
    lvStatistics->setColumnWidth(1, 126);
    auto *statisticsLabel = new QLabel(u"&Statistics:"_s, statistics);
    statisticsLabel->setBuddy(lvStatistics);
    statisticsLayout->addWidget(statisticsLabel);
    statisticsLayout->addWidget(lvStatistics);
    pcMain->addTab(statistics, u"Statistics"_s);

    m_passwordPage = new QWidget(pcMain);
    auto *passwordLayout = new QVBoxLayout(m_passwordPage);
    auto *intro = new QLabel(u"If you want to prevent unauthorized copying, editing and printing of the exam data, you "
                             u"can set a password for opening the file in Orvanta Designer."_s,
                             m_passwordPage);
    intro->setWordWrap(true);
    passwordLayout->addWidget(intro);
    chkUsePassword = new QCheckBox(u"Use password"_s, m_passwordPage);
    chkUsePassword->setObjectName(u"chkUsePassword"_s);
    passwordLayout->addWidget(chkUsePassword);
    auto *requested =
        new QLabel(u"This password will be requested when opening this file in Orvanta Designer."_s, m_passwordPage);
    requested->setWordWrap(true);
    passwordLayout->addWidget(requested);
    auto *edits = new QFormLayout;
    auto passwordEdit = [this, edits](const QString &name, const QString &caption) {
        auto *edit = new QLineEdit(m_passwordPage);
        edit->setObjectName(name);
        // The file stores the password in the single-byte code page.
        PasswordValidator::Attach(edit, passwordLength);
        auto *label = new QLabel(caption, m_passwordPage);
        label->setBuddy(edit);
        edits->addRow(label, edit);
        // The label and the edit are enabled and disabled together by usePasswordChanged.
        m_passwordControls << label << edit;
        // textEdited comes only from typing, not from setText, so filling in the fixed texts
        // leaves the flag clear.
        connect(edit, &QLineEdit::textEdited, this, [this] { m_passwordEdited = true; });
        return edit;
    };
    txtPassword = passwordEdit(u"txtPassword"_s, u"&Password:"_s);
    txtConfirmPassword = passwordEdit(u"txtConfirmPassword"_s, u"&Confirm password:"_s);
    // The line above the edits also follows the checkbox; the intro, the checkbox and the note
    // stay enabled.
    m_passwordControls << requested;
    passwordLayout->addLayout(edits);
    auto *note = new QLabel(u"Note: Setting the password doesn't restrict access to this file from Orvanta Manager."_s,
                            m_passwordPage);
    note->setWordWrap(true);
    passwordLayout->addWidget(note);
    passwordLayout->addStretch();
    pcMain->addTab(m_passwordPage, u"Password"_s);
    connect(chkUsePassword, &QCheckBox::toggled, this, [this] { usePasswordChanged(); });
    // Applies the unchecked state once, since toggled fires only on a change.
    usePasswordChanged();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TFilePropertiesForm::usePasswordChanged()
{
    const bool use = chkUsePassword->isChecked();
    for (QWidget *control : std::as_const(m_passwordControls))
        control->setEnabled(use);
    for (QLineEdit *edit : {txtPassword, txtConfirmPassword}) {
        QPalette look = edit->palette();
        // Disabled edits take the button colour as their base so that they look greyed.
        look.setColor(QPalette::Base, palette().color(use ? QPalette::Base : QPalette::Button));
        edit->setPalette(look);
    }
}

void TFilePropertiesForm::SetStoredPassword(bool hasPassword, const QString &password)
{
    // setChecked emits toggled only when the state changes, and that updates the enabled controls.
    chkUsePassword->setChecked(hasPassword);
    m_storedPassword = password;
    // Without a stored password the edits keep their text; while they are unedited, Check judges
    // by the stored password alone.
    if (hasPassword) {
        txtPassword->setText(FirstPlaceholder);
        txtConfirmPassword->setText(SecondPlaceholder);
    }
    m_passwordEdited = false;
}

PasswordChoice TFilePropertiesForm::Choice() const
{
    PasswordChoice choice;
    choice.use = chkUsePassword->isChecked();
    choice.edited = m_passwordEdited;
    choice.first = txtPassword->text();
    choice.second = txtConfirmPassword->text();
    choice.stored = m_storedPassword;
    return choice;
}

void TFilePropertiesForm::showEvent(QShowEvent *event)
{
    // Each showing starts unedited, so only typing from here on changes the password.
    m_passwordEdited = false;
    // Filled texts leave the caret at their end; a long title or path then showed only its tail.
    for (QLineEdit *field : std::as_const(m_generalFields))
        field->setCursorPosition(0);
    TUIStateForm::showEvent(event);
}

void TFilePropertiesForm::done(int result)
{
    // Only OK is checked; Cancel and closing always pass.
    if (result == QDialog::Accepted) {
        switch (Choice().Check()) {
        case PasswordChoice::Verdict::Accept:
            break;
        case PasswordChoice::Verdict::Mismatch:
            pcMain->setCurrentWidget(m_passwordPage);
            WarningBox(this, u"Passwords you typed do not match. Type the new password in both text boxes."_s);
            // Both boxes are cleared so the password is typed again; they still count as edited,
            // so OK on the empty boxes gives Empty.
            txtPassword->clear();
            txtConfirmPassword->clear();
            if (txtPassword->isEnabled())
                txtPassword->setFocus();
            // Returning without calling the base done keeps the dialog open.
            return;
        case PasswordChoice::Verdict::Empty:
            pcMain->setCurrentWidget(m_passwordPage);
            WarningBox(this, u"You must type password before continuing."_s);
            if (txtPassword->isEnabled())
                txtPassword->setFocus();
            return;
        }
    }
    TUIStateForm::done(result);
}

} // namespace Designer
