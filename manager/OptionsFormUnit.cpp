/*
 * Builds the Manager's Options dialog in code and moves a TManagerOptions in and out of its
 * controls. The constructor creates the three tab pages and the OK/Cancel row, connects signals,
 * then loads defaults. SetOptions fills the controls and GetOptions reads them back over the
 * stored copy. m_isPasswordEdited is set by SetOptions and by typing in either password edit; it
 * decides whether the password edits count as filler or as a new password. accept runs the
 * password and folder checks and closes only when both pass, and UpdateControls reapplies the
 * enabling rules whenever a controlling check box toggles.
 */
#include "OptionsFormUnit.h"

#include "HistoryScan.h"

#include <AnsiTextValidator.h>
#include <CodePage.h>
#include <HelpSystem.h>
#include <FileDialogs.h>
#include <MessageService.h>
#include <OXAMessageDialog.h>
#include <PasswordValidator.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Creates a named check box with its help context and appends it to layout. The parent is the
// group box or page owning that layout, so Qt deletes the box with it.
QCheckBox *addCheckBox(QLayout *layout, QWidget *parent, const QString &name, const QString &caption, int help)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    HelpSystem::setHelpContext(box, help);
    layout->addWidget(box);
    return box;
}

// The edit gets an AnsiTextValidator with the given maximum length. The caller places the edit in
// a layout itself.
QLineEdit *makeEdit(QWidget *parent, const QString &name, int maxLength, int help)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    AnsiTextValidator::Attach(edit, maxLength);
    HelpSystem::setHelpContext(edit, help);
    return edit;
}

// A label with a buddy is a field caption: its mnemonic moves focus to the buddy and it stays on
// one line. A label without a buddy is free text and wraps.
QLabel *makeLabel(QWidget *parent, const QString &name, const QString &caption, QWidget *buddy = nullptr)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setWordWrap(buddy == nullptr);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

// An enabled edit has the window colour, a disabled one the button-face colour.
void enableEdit(QLineEdit *edit, bool enabled)
{
    edit->setEnabled(enabled);
    // The colour comes from the application palette for the edit, so an earlier call's change does
    // not feed back. It is set in all three colour groups so the style's own disabled base colour
    // never shows instead.
    QPalette palette = edit->palette();
    const QPalette standard = QApplication::palette(edit);
    const QColor colour = standard.color(QPalette::Active, enabled ? QPalette::Base : QPalette::Button);
    palette.setColor(QPalette::Active, QPalette::Base, colour);
    palette.setColor(QPalette::Inactive, QPalette::Base, colour);
    palette.setColor(QPalette::Disabled, QPalette::Base, colour);
    edit->setPalette(palette);
}

// Shown in the password edits while a stored password is untouched, and neither depends on the
// stored password. The two texts differ, so typing into only one edit leaves the texts unequal and
// checkPasswords rejects them.
const QString passwordFiller = QString(20, u'1');
const QString confirmationFiller = QString(20, u'2');

} // namespace

// The pages must exist before connectSignals, which reaches controls on every page. SetOptions
// comes last; it also runs UpdateControls, so the dialog opens with defaults and consistent
// enabling.
TOptionsForm::TOptionsForm(QWidget *parent)
    : TUIStateForm(parent)
{
    setObjectName(u"OptionsForm"_s);
    setWindowTitle(u"Options"_s);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    auto *layout = new QVBoxLayout(this);
    pcOptions = new QTabWidget(this);
    pcOptions->setObjectName(u"pcOptions"_s);
    layout->addWidget(pcOptions);
    createGeneralPage();
    createAdministrativePage();
    createPasswordPage();
    createButtons();
    connectSignals();
    SetOptions(DefaultManagerOptions(QString()));
}

void TOptionsForm::createGeneralPage()
{
    tsGeneral = new QWidget(pcOptions);
    tsGeneral->setObjectName(u"tsGeneral"_s);
    pcOptions->addTab(tsGeneral, u"General"_s);
    auto *page = new QVBoxLayout(tsGeneral);

    auto *buttons = new QGroupBox(u"Buttons"_s, tsGeneral);
    page->addWidget(buttons);
    auto *buttonsLayout = new QVBoxLayout(buttons);
    chkEnableShowAnswerButton = addCheckBox(buttonsLayout, buttons, u"chkEnableShowAnswerButton"_s,
                                            u"Enable Show &Answer button"_s, 517);
    chkEnableViewAnswersButton = addCheckBox(buttonsLayout, buttons, u"chkEnableViewAnswersButton"_s,
                                             u"Enable &View Answers button"_s, 519);
    chkEnablePauseButton = addCheckBox(buttonsLayout, buttons, u"chkEnablePauseButton"_s, u"Enable &Pause button"_s, 518);
    chkPreviousAndReview = addCheckBox(buttonsLayout, buttons, u"chkPreviousAndReview"_s,
                                       u"Enable Previous and &Review buttons (only for standard exams)"_s, 902);
    chkEnableCalculatorButton = addCheckBox(buttonsLayout, buttons, u"chkEnableCalculatorButton"_s,
                                            u"Enable &Calculator button"_s, 558);

    auto *order = new QGroupBox(u"Item order"_s, tsGeneral);
    page->addWidget(order);
    auto *orderLayout = new QVBoxLayout(order);
    chkRandomChoices = addCheckBox(orderLayout, order, u"chkRandomChoices"_s, u"Randomize &choices where enabled"_s, 521);
    chkRandomQuestions = addCheckBox(orderLayout, order, u"chkRandomQuestions"_s, u"Randomize &questions"_s, 520);

    auto *sizeRow = new QHBoxLayout;
    page->addLayout(sizeRow);
    cmbFontSize = new QComboBox(tsGeneral);
    cmbFontSize->setObjectName(u"cmbFontSize"_s);
    // The entries' indexes 0 to 3 are the TextSize values that SetOptions and GetOptions exchange,
    // so their order must not change.
    cmbFontSize->addItems({u"Small"_s, u"Normal"_s, u"Large"_s, u"Very Large"_s});
    HelpSystem::setHelpContext(cmbFontSize, 516);
    sizeRow->addWidget(makeLabel(tsGeneral, u"stFontSize"_s, u"Text &size:"_s, cmbFontSize));
    sizeRow->addWidget(cmbFontSize);
    sizeRow->addStretch();
    // The trailing stretch keeps the groups packed at the top when the tab is taller than its
    // content.
    page->addStretch();
}

void TOptionsForm::createAdministrativePage()
{
    tsAdministrative = new QWidget(pcOptions);
    tsAdministrative->setObjectName(u"tsAdministrative"_s);
    pcOptions->addTab(tsAdministrative, u"Administrative"_s);
    auto *page = new QVBoxLayout(tsAdministrative);

    auto *other = new QGroupBox(u"Other options"_s, tsAdministrative);
    page->addWidget(other);
    auto *otherLayout = new QVBoxLayout(other);
    chkScanFolder = addCheckBox(otherLayout, other, u"chkScanFolder"_s,
                                u"At startup, add all .oxa files in specified &folder to exam list:"_s, 528);
    auto *folderRow = new QHBoxLayout;
    otherLayout->addLayout(folderRow);
    // The folder name is limited to 255 characters and, through the validator, to ANSI text.
    // cmdBrowseClick applies the same ANSI rule to chosen folders.
    txtFolderName = makeEdit(other, u"txtFolderName"_s, 255, 530);
    folderRow->addWidget(txtFolderName);
    cmdBrowse = new QPushButton(u"&Browse"_s, other);
    cmdBrowse->setObjectName(u"cmdBrowse"_s);
    HelpSystem::setHelpContext(cmdBrowse, 529);
    folderRow->addWidget(cmdBrowse);
    stScanFolderTip = makeLabel(other, u"stScanFolderTip"_s,
                                u"Tip: If you specify a shared network folder, this option will help you make "
                                "maintaining a synchronous exam list on several computers in classroom easier."_s);
    otherLayout->addWidget(stScanFolderTip);
    chkResetCandidateName = addCheckBox(otherLayout, other, u"chkResetCandidateName"_s,
                                        u"&Reset Candidate Name to default each time when exam is started"_s, 531);
    auto *nameRow = new QHBoxLayout;
    otherLayout->addLayout(nameRow);
    // The default candidate name is capped at LongestCandidateName characters.
    txtDefaultCandidateName = makeEdit(other, u"txtDefaultCandidateName"_s, LongestCandidateName, 900);
    stDefaultCandidateName = makeLabel(other, u"stDefaultCandidateName"_s, u"Default &Candidate Name:"_s,
                                       txtDefaultCandidateName);
    nameRow->addWidget(stDefaultCandidateName);
    nameRow->addWidget(txtDefaultCandidateName);

    auto *restrictions = new QGroupBox(u"Restrictions"_s, tsAdministrative);
    page->addWidget(restrictions);
    auto *rl = new QVBoxLayout(restrictions);
    chkDisableShowFileNameColumn = addCheckBox(rl, restrictions, u"chkDisableShowFileNameColumn"_s,
                                               u"Do not show &Filename column in exam list"_s, 522);
    chkDisableDeleteHistory = addCheckBox(rl, restrictions, u"chkDisableDeleteHistory"_s,
                                          u"Disable clearing of score &history"_s, 523);
    chkDisableEditExamList = addCheckBox(rl, restrictions, u"chkDisableEditExamList"_s,
                                         u"Disable adding, changing and removing items from &exam list"_s, 524);
    chkDisablePrintScoreReport = addCheckBox(rl, restrictions, u"chkDisablePrintScoreReport"_s,
                                             u"Disable printing &score report"_s, 527);
    chkDisableTurnOffTimer = addCheckBox(rl, restrictions, u"chkDisableTurnOffTimer"_s,
                                         u"Disable &turning off exam timer and setting custom time limit"_s, 525);
    chkDisableViewFileProperties = addCheckBox(rl, restrictions, u"chkDisableViewFileProperties"_s,
                                               u"Disable viewing file &properties"_s, 526);
    page->addStretch();
}

void TOptionsForm::createPasswordPage()
{
    tsPassword = new QWidget(pcOptions);
    tsPassword->setObjectName(u"tsPassword"_s);
    pcOptions->addTab(tsPassword, u"Password"_s);
    auto *page = new QVBoxLayout(tsPassword);
    chkUseAdminPassword = addCheckBox(page, tsPassword, u"chkUseAdminPassword"_s, u"Use &administrator password"_s, 498);
    stAdminPasswordComment = makeLabel(tsPassword, u"stAdminPasswordComment"_s,
                                       u"Using administrator password allows you to prevent accessing and changing "
                                       "options in this dialog box."_s);
    page->addWidget(stAdminPasswordComment);

    auto *grid = new QGridLayout;
    page->addLayout(grid);
    // Both password edits get a 30-character limit from the ANSI validator and again from
    // PasswordValidator. The style sheet sets the character the edit shows when it echoes as a
    // password.
    txtPassword = makeEdit(tsPassword, u"txtPassword"_s, 30, 433);
    PasswordValidator::Attach(txtPassword, 30);
    txtPassword->setStyleSheet(u"QLineEdit { lineedit-password-character: 42; }"_s);
    stPassword = makeLabel(tsPassword, u"stPassword"_s, u"&Password:"_s, txtPassword);
    txtConfirmPassword = makeEdit(tsPassword, u"txtConfirmPassword"_s, 30, 434);
    PasswordValidator::Attach(txtConfirmPassword, 30);
    txtConfirmPassword->setStyleSheet(u"QLineEdit { lineedit-password-character: 42; }"_s);
    stConfirmPassword = makeLabel(tsPassword, u"stConfirmPassword"_s, u"&Confirm password:"_s, txtConfirmPassword);
    grid->addWidget(stPassword, 0, 0);
    grid->addWidget(txtPassword, 0, 1);
    grid->addWidget(stConfirmPassword, 1, 0);
    grid->addWidget(txtConfirmPassword, 1, 1);

    chkRequestPasswordOnBeginExam = addCheckBox(page, tsPassword, u"chkRequestPasswordOnBeginExam"_s,
                                                u"Request password to &start exam"_s, 499);
    chkRequestPasswordOnViewHistory = addCheckBox(page, tsPassword, u"chkRequestPasswordOnViewHistory"_s,
                                                  u"Request password to &view score history"_s, 500);
    page->addStretch();
}

void TOptionsForm::createButtons()
{
    auto *row = new QHBoxLayout;
    // layout() is the QVBoxLayout the constructor set on the dialog, so this cast holds only
    // because createButtons runs after that. The button row goes below the tab widget.
    static_cast<QVBoxLayout *>(layout())->addLayout(row);
    row->addStretch();
    cmdOK = new QPushButton(u"OK"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    // As the default button, OK is pressed by Enter in any edit, which runs the overridden accept
    // and its checks.
    cmdOK->setDefault(true);
    HelpSystem::setHelpContext(cmdOK, 400);
    row->addWidget(cmdOK);
    cmdCancel = new QPushButton(u"Cancel"_s, this);
    cmdCancel->setObjectName(u"cmdCancel"_s);
    HelpSystem::setHelpContext(cmdCancel, 401);
    row->addWidget(cmdCancel);
}

void TOptionsForm::connectSignals()
{
    // OK goes to the overridden accept so the checks run, while Cancel goes straight to
    // QDialog::reject and discards nothing but the dialog.
    connect(cmdOK, &QPushButton::clicked, this, &TOptionsForm::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowseClick(); });
    // Only these three boxes govern other controls, so only their toggles rerun UpdateControls.
    for (QCheckBox *box : {chkScanFolder, chkResetCandidateName, chkUseAdminPassword})
        connect(box, &QCheckBox::toggled, this, [this] { UpdateControls(); });
    // textEdited fires for user typing but not for setText or clear. The filler and clearing done
    // in SetOptions and checkPasswords therefore leave the flag as those methods set it.
    for (QLineEdit *edit : {txtPassword, txtConfirmPassword})
        connect(edit, &QLineEdit::textEdited, this, [this] { m_isPasswordEdited = true; });
}

// The folder edit and Browse follow Scan folder, and the default-name label and edit follow Reset
// name. The password texts, edits and request boxes follow Use administrator password, while the
// three check boxes themselves stay enabled.
void TOptionsForm::UpdateControls()
{
    const bool scan = chkScanFolder->isChecked();
    enableEdit(txtFolderName, scan);
    cmdBrowse->setEnabled(scan);

    const bool reset = chkResetCandidateName->isChecked();
    stDefaultCandidateName->setEnabled(reset);
    enableEdit(txtDefaultCandidateName, reset);

    const bool password = chkUseAdminPassword->isChecked();
    // The element type is spelled out because a braced list mixing QLabel and QCheckBox pointers
    // cannot deduce one type.
    for (QWidget *control : std::initializer_list<QWidget *>{stAdminPasswordComment, stPassword, stConfirmPassword,
                                                             chkRequestPasswordOnBeginExam,
                                                             chkRequestPasswordOnViewHistory})
        control->setEnabled(password);
    enableEdit(txtPassword, password);
    enableEdit(txtConfirmPassword, password);
}

void TOptionsForm::SetOptions(const TManagerOptions &options)
{
    // The copy is kept whole so GetOptions can return fields the dialog has no control for. When
    // the password is left untouched, it also supplies the stored password and its hashed flag.
    m_options = options;
    chkEnableShowAnswerButton->setChecked(options.EnableShowAnswer);
    chkEnableViewAnswersButton->setChecked(options.EnableViewAnswers);
    chkEnablePauseButton->setChecked(options.EnablePause);
    chkPreviousAndReview->setChecked(options.EnablePreviousAndReview);
    chkEnableCalculatorButton->setChecked(options.EnableCalculator);
    chkRandomChoices->setChecked(options.RandomizeChoices);
    chkRandomQuestions->setChecked(options.RandomizeQuestions);
    // A TextSize outside 0..3 selects no entry (index -1). For example, TextSize 7 gives -1 here,
    // and GetOptions then returns -1.
    cmbFontSize->setCurrentIndex(options.TextSize >= 0 && options.TextSize <= 3 ? options.TextSize : -1);
    chkScanFolder->setChecked(options.ScanFolder);
    txtFolderName->setText(options.ScanFolderName);
    chkResetCandidateName->setChecked(options.ResetCandidateName);
    txtDefaultCandidateName->setText(options.DefaultCandidateName);
    chkDisableShowFileNameColumn->setChecked(options.HideFilenameColumn);
    chkDisableDeleteHistory->setChecked(options.DisableClearHistory);
    chkDisableEditExamList->setChecked(options.DisableEditExamList);
    chkDisablePrintScoreReport->setChecked(options.DisablePrintScoreReport);
    chkDisableTurnOffTimer->setChecked(options.DisableTimerChange);
    chkDisableViewFileProperties->setChecked(options.DisableFileProperties);
    chkUseAdminPassword->setChecked(options.UseAdminPassword);
    chkRequestPasswordOnBeginExam->setChecked(options.PasswordToStartExam);
    chkRequestPasswordOnViewHistory->setChecked(options.PasswordToViewHistory);
    // With a stored password, the edits get the fillers and the flag is cleared, so GetOptions
    // keeps the stored password unless the user types. With none, the edits are empty and the flag
    // is set, so switching the box on requires typing a new password that checkPasswords verifies.
    if (options.UseAdminPassword) {
        txtPassword->setText(passwordFiller);
        txtConfirmPassword->setText(confirmationFiller);
        m_isPasswordEdited = false;
    } else {
        txtPassword->clear();
        txtConfirmPassword->clear();
        m_isPasswordEdited = true;
    }
    UpdateControls();
}

TManagerOptions TOptionsForm::GetOptions() const
{
    TManagerOptions options = m_options;
    options.EnableShowAnswer = chkEnableShowAnswerButton->isChecked();
    options.EnableViewAnswers = chkEnableViewAnswersButton->isChecked();
    options.EnablePause = chkEnablePauseButton->isChecked();
    options.EnablePreviousAndReview = chkPreviousAndReview->isChecked();
    options.EnableCalculator = chkEnableCalculatorButton->isChecked();
    options.RandomizeChoices = chkRandomChoices->isChecked();
    options.RandomizeQuestions = chkRandomQuestions->isChecked();
    options.TextSize = cmbFontSize->currentIndex();
    options.ScanFolder = chkScanFolder->isChecked();
    options.ScanFolderName = txtFolderName->text();
    options.ResetCandidateName = chkResetCandidateName->isChecked();
    options.DefaultCandidateName = txtDefaultCandidateName->text();
    options.HideFilenameColumn = chkDisableShowFileNameColumn->isChecked();
    options.DisableClearHistory = chkDisableDeleteHistory->isChecked();
    options.DisableEditExamList = chkDisableEditExamList->isChecked();
    options.DisablePrintScoreReport = chkDisablePrintScoreReport->isChecked();
    options.DisableTimerChange = chkDisableTurnOffTimer->isChecked();
    options.DisableFileProperties = chkDisableViewFileProperties->isChecked();
    options.UseAdminPassword = chkUseAdminPassword->isChecked();
    options.PasswordToStartExam = chkRequestPasswordOnBeginExam->isChecked();
    options.PasswordToViewHistory = chkRequestPasswordOnViewHistory->isChecked();
    // There are three cases. With the box off, the password is cleared. With the box on and
    // edited, the typed text is taken unhashed. With the box on and untouched, m_options' password
    // and hashed flag pass through unchanged.
    if (!options.UseAdminPassword) {
        options.AdminPassword.clear();
        options.isAdminPasswordHashed = false;
    } else if (m_isPasswordEdited) {
        options.AdminPassword = txtPassword->text();
        options.isAdminPasswordHashed = false;
    }
    return options;
}

// Passes when no password is in use or the edits still count as filler; otherwise the two texts
// must match and be non-empty.
bool TOptionsForm::checkPasswords()
{
    if (!chkUseAdminPassword->isChecked() || !m_isPasswordEdited)
        return true;
    // Mismatch is tested first, so texts where only one is empty get the mismatch message, and two
    // empty edits get the empty message. A mismatch empties both edits so both must be retyped.
    if (txtPassword->text() != txtConfirmPassword->text()) {
        WarningBox(this, u"Passwords you typed do not match. Type the new password in both text boxes."_s);
        pcOptions->setCurrentWidget(tsPassword);
        txtPassword->clear();
        txtConfirmPassword->clear();
        txtPassword->setFocus();
        return false;
    }
    if (txtPassword->text().isEmpty()) {
        WarningBox(this, u"You must type password before continuing."_s);
        pcOptions->setCurrentWidget(tsPassword);
        txtPassword->setFocus();
        return false;
    }
    return true;
}

bool TOptionsForm::checkFolder()
{
    if (!chkScanFolder->isChecked())
        return true;
    // The trimmed text is written back, so a name of only spaces counts as empty and an accepted
    // name keeps no surrounding blanks.
    txtFolderName->setText(txtFolderName->text().trimmed());
    if (!txtFolderName->text().isEmpty())
        return true;
    WarningBox(this, u"Please enter folder name."_s);
    pcOptions->setCurrentWidget(tsAdministrative);
    txtFolderName->setFocus();
    return false;
}

void TOptionsForm::accept()
{
    // When the password check fails, the folder check does not run, so at most one warning shows
    // per OK.
    if (!checkPasswords() || !checkFolder())
        return;
    TUIStateForm::accept();
}

void TOptionsForm::cmdBrowseClick()
{
    QFileDialog dialog(this, u"Select the folder where files for loading are located:"_s, txtFolderName->text());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // An empty list leaves the folder edit unchanged.
    const QStringList chosen = RunOpenDialog(dialog);
    if (chosen.isEmpty())
        return;
    // The name gets the platform's native separators. A folder that cannot be encoded as ANSI is
    // refused, matching the ANSI validator on the edit.
    const QString folder = QDir::toNativeSeparators(chosen.constFirst());
    if (!CodePage::canEncodeAnsi(folder)) {
        WarningBox(this, u"The folder name contains characters that cannot be stored."_s);
        return;
    }
    txtFolderName->setText(folder);
}
