/*
 * Checks TOptionsForm, the dialog that edits TManagerOptions. SetOptions fills the controls,
 * GetOptions reads them back, and the OK button checks the input before accepting. Messages and
 * child dialogs go through a RecordingMessageService installed by ScopedMessageService, so the
 * tests read the texts shown and answer dialogs without a user. The tests cover controls enabled
 * by their check boxes, a stored password shown only as a placeholder, refusals that keep the
 * dialog open on the relevant tab, typing filtered by AnsiTextValidator, and the folder browse.
 */
#include <AnsiTextValidator.h>
#include <ManagerOptions.h>
#include <MessageService.h>
#include <OptionsFormUnit.h>
#include <TypedInput.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Members are built in declaration order, so the recording service is installed before the form
// exists and removed only after the form is destroyed.
class OptionsForm : public ::testing::Test
{
protected:
    RecordingMessageService messages;
    ScopedMessageService scoped{messages};
    TOptionsForm form;

    void open(const TManagerOptions &options)
    {
        form.SetOptions(options);
        form.show();
    }
};

// Protection is on, with a stored value already marked as hashed.
TManagerOptions protectedOptions()
{
    TManagerOptions o = DefaultManagerOptions(u"/opt"_s);
    o.UseAdminPassword = true;
    o.AdminPassword = u"$argon2id$stored"_s;
    o.isAdminPasswordHashed = true;
    return o;
}

} // namespace

// Every field set here has a control. LastCandidateName has none and is expected back unchanged.
TEST_F(OptionsForm, FillsAndStoresEveryField)
{
    TManagerOptions o = DefaultManagerOptions(u"/srv/exams"_s);
    o.RandomizeQuestions = true;
    o.EnablePause = false;
    o.EnableCalculator = false;
    o.TextSize = 3;
    o.HideFilenameColumn = true;
    o.DisablePrintScoreReport = true;
    o.DisableFileProperties = false;
    o.ScanFolder = true;
    o.ResetCandidateName = true;
    o.DefaultCandidateName = u"Student"_s;
    o.LastCandidateName = u"Kept as it was"_s;
    open(o);
    EXPECT_TRUE(form.chkRandomQuestions->isChecked());
    EXPECT_FALSE(form.chkEnablePauseButton->isChecked());
    // TextSize 3 is the fourth list entry.
    EXPECT_EQ(form.cmbFontSize->currentText(), u"Very Large"_s);
    EXPECT_EQ(form.txtFolderName->text(), u"/srv/exams"_s);
    EXPECT_TRUE(form.txtPassword->text().isEmpty());
    // With no stored password there is nothing to keep, so the password counts as edited from the
    // start.
    EXPECT_TRUE(form.isPasswordEdited());
    EXPECT_EQ(form.GetOptions(), o);

    // Only the clicked box and the size change; every other field stays as loaded.
    form.chkDisableViewFileProperties->click();
    form.cmbFontSize->setCurrentIndex(0);
    const TManagerOptions stored = form.GetOptions();
    EXPECT_TRUE(stored.DisableFileProperties);
    EXPECT_TRUE(stored.DisablePrintScoreReport);
    EXPECT_EQ(stored.TextSize, 0);
}

TEST_F(OptionsForm, TextSizeOutsideTheListLeavesNoSelection)
{
    TManagerOptions o = DefaultManagerOptions(u"/opt"_s);
    // 9 matches no list entry, so nothing is selected and -1 is read back.
    o.TextSize = 9;
    open(o);
    EXPECT_EQ(form.cmbFontSize->currentIndex(), -1);
    EXPECT_EQ(form.GetOptions().TextSize, -1);
}

TEST_F(OptionsForm, DependentControlsFollowTheirCheckBoxes)
{
    // The defaults leave ScanFolder, ResetCandidateName and UseAdminPassword off, so the controls
    // depending on them start disabled.
    open(DefaultManagerOptions(u"/opt"_s));
    EXPECT_FALSE(form.txtFolderName->isEnabled());
    EXPECT_FALSE(form.cmdBrowse->isEnabled());
    EXPECT_FALSE(form.txtDefaultCandidateName->isEnabled());
    EXPECT_FALSE(form.stDefaultCandidateName->isEnabled());
    EXPECT_FALSE(form.txtPassword->isEnabled());
    EXPECT_FALSE(form.chkRequestPasswordOnBeginExam->isEnabled());
    const QColor disabledColour = form.txtFolderName->palette().color(QPalette::Base);

    form.chkScanFolder->click();
    form.chkResetCandidateName->click();
    form.chkUseAdminPassword->click();
    EXPECT_TRUE(form.txtFolderName->isEnabled());
    EXPECT_TRUE(form.cmdBrowse->isEnabled());
    EXPECT_TRUE(form.txtDefaultCandidateName->isEnabled());
    EXPECT_TRUE(form.stDefaultCandidateName->isEnabled());
    for (QWidget *w : std::initializer_list<QWidget *>{form.stAdminPasswordComment, form.stPassword, form.txtPassword,
                                                       form.stConfirmPassword, form.txtConfirmPassword,
                                                       form.chkRequestPasswordOnBeginExam,
                                                       form.chkRequestPasswordOnViewHistory})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // The edit's base colour changes with its enabled state, not just its behaviour.
    EXPECT_NE(form.txtFolderName->palette().color(QPalette::Base), disabledColour);
}

TEST_F(OptionsForm, StoredPasswordIsNeverShownAndKeptWhenUntouched)
{
    open(protectedOptions());
    // Placeholders stand in for the stored hash in both boxes. They are not the hash itself and
    // show only as asterisks.
    EXPECT_EQ(form.txtPassword->text(), QString(20, u'1'));
    EXPECT_EQ(form.txtConfirmPassword->text(), QString(20, u'2'));
    form.show();
    EXPECT_EQ(form.txtPassword->displayText(), QString(20, u'*'));
    EXPECT_EQ(form.txtConfirmPassword->displayText(), QString(20, u'*'));
    EXPECT_FALSE(form.isPasswordEdited());
    // Untouched placeholders pass the checks without a message, and the stored hash is returned as
    // it was.
    form.cmdOK->click();
    EXPECT_TRUE(messages.requests().isEmpty());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const TManagerOptions stored = form.GetOptions();
    EXPECT_EQ(stored.AdminPassword, u"$argon2id$stored"_s);
    EXPECT_TRUE(stored.isAdminPasswordHashed);
}

TEST_F(OptionsForm, NewPasswordPassesThenTheEmptyFolderKeepsTheDialogOpen)
{
    open(DefaultManagerOptions(u"/opt"_s));
    form.chkUseAdminPassword->click();
    form.chkScanFolder->click();
    // Only spaces: after trimming the folder is empty.
    form.txtFolderName->setText(u"   "_s);
    QTest::keyClicks(form.txtPassword, u"Secret1"_s);
    QTest::keyClicks(form.txtConfirmPassword, u"Secret1"_s);
    form.cmdOK->click();
    // The password checks pass first. The empty folder then shows its message, switches to the
    // administrative tab and leaves the trimmed, empty text in the edit.
    EXPECT_EQ(messages.texts(), QStringList{u"Please enter folder name."_s});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.pcOptions->currentWidget(), form.tsAdministrative);
    EXPECT_TRUE(form.txtFolderName->text().isEmpty());

    form.txtFolderName->setText(u" /srv/exams "_s);
    form.cmdOK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const TManagerOptions stored = form.GetOptions();
    // A newly typed password is returned in clear and unmarked. Hashing it is left to the caller.
    EXPECT_EQ(stored.AdminPassword, u"Secret1"_s);
    EXPECT_FALSE(stored.isAdminPasswordHashed);
    EXPECT_EQ(stored.ScanFolderName, u"/srv/exams"_s);
}

TEST_F(OptionsForm, MismatchedAndEmptyPasswordsAreRefused)
{
    open(protectedOptions());
    form.pcOptions->setCurrentWidget(form.tsGeneral);
    form.txtPassword->selectAll();
    // Replacing only the first box makes the two boxes differ.
    QTest::keyClicks(form.txtPassword, u"abc"_s);
    form.cmdOK->click();
    EXPECT_EQ(messages.texts(), QStringList{u"Passwords you typed do not match. Type the new password in both text boxes."_s});
    // A mismatch clears both boxes and switches to the password tab.
    EXPECT_EQ(form.pcOptions->currentWidget(), form.tsPassword);
    EXPECT_TRUE(form.txtPassword->text().isEmpty());
    EXPECT_TRUE(form.txtConfirmPassword->text().isEmpty());
    EXPECT_TRUE(form.isVisible());

    messages.clear();
    // With both boxes now empty while protection stays on, OK asks for a password instead.
    form.cmdOK->click();
    EXPECT_EQ(messages.texts(), QStringList{u"You must type password before continuing."_s});
    EXPECT_TRUE(form.isVisible());
}

TEST_F(OptionsForm, SwitchingProtectionOffDropsThePassword)
{
    open(protectedOptions());
    // Turning protection off empties the password when the options are read back.
    form.chkUseAdminPassword->click();
    form.cmdOK->click();
    const TManagerOptions stored = form.GetOptions();
    EXPECT_FALSE(stored.UseAdminPassword);
    EXPECT_TRUE(stored.AdminPassword.isEmpty());
}

TEST_F(OptionsForm, TextTheOptionsCannotStoreIsRefusedAsTyped)
{
    open(DefaultManagerOptions(u"/opt"_s));
    form.chkResetCandidateName->click();
    form.txtDefaultCandidateName->clear();
    // Keys are sent one by one. Ж, which the code page lacks, is dropped, while A and é are kept.
    for (const QChar typed : u"A\u0416\u00e9"_s) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(typed));
        QApplication::sendEvent(form.txtDefaultCandidateName, &press);
    }
    EXPECT_EQ(form.txtDefaultCandidateName->text(), u"A\u00e9"_s);
    // TypingLimitOf reports the limit the validator installed on each edit.
    EXPECT_EQ(AnsiTextValidator::TypingLimitOf(form.txtDefaultCandidateName), 60);
    EXPECT_EQ(AnsiTextValidator::TypingLimitOf(form.txtFolderName), 255);
    EXPECT_EQ(AnsiTextValidator::TypingLimitOf(form.txtPassword), 30);
    EXPECT_EQ(form.txtPassword->echoMode(), QLineEdit::Password);
}

// Settings made elsewhere may hold texts the dialog would not let one type: characters the code
// page cannot hold, a line break. They are shown whole and stored
// back as they are; an edit to them is taken as long as it brings none of that.
TEST_F(OptionsForm, TextsFromSettingsMadeElsewhereStayEditable)
{
    TManagerOptions options = DefaultManagerOptions(u"/opt"_s);
    options.ScanFolder = true;
    options.ScanFolderName = u"/data/\u65E5\u672C"_s;
    options.ResetCandidateName = true;
    options.DefaultCandidateName = u"\u0416\u0430\u043D\u043D\u0430\nB"_s + QString(10, u'L');
    open(options);
    EXPECT_EQ(form.GetOptions(), options);
    for (QLineEdit *edit : {form.txtFolderName, form.txtDefaultCandidateName}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        const QString shown = edit->text();
        edit->setFocus();
        edit->end(false);
        // Adding Ж or pasting a line break is refused, and the text stays exactly as shown.
        typeText(edit, u"\u0416"_s);
        pasteText(edit, u"a\nb"_s);
        EXPECT_EQ(edit->text(), shown);
        edit->home(false);
        // A typed x brings nothing refused, so it is taken even though the text already holds such
        // characters.
        typeText(edit, u"x"_s);
        EXPECT_EQ(edit->text(), u"x"_s + shown);
    }
    const TManagerOptions stored = form.GetOptions();
    EXPECT_EQ(stored.ScanFolderName, u"x"_s + options.ScanFolderName);
    EXPECT_EQ(stored.DefaultCandidateName, u"x"_s + options.DefaultCandidateName);
}

TEST_F(OptionsForm, BrowseReplacesTheFolder)
{
    QTemporaryDir dir;
    open(DefaultManagerOptions(u"/opt"_s));
    form.chkScanFolder->click();
    QString title;
    // The handler answers the folder dialog in place of a user: it records the title and picks the
    // temporary directory.
    messages.setDialogHandler([&dir, &title](QDialog &dialog) {
        auto &files = static_cast<QFileDialog &>(dialog);
        title = files.windowTitle();
        files.setDirectory(dir.path());
        files.selectFile(dir.path());
        return int(QDialog::Accepted);
    });
    form.cmdBrowse->click();
    EXPECT_EQ(title, u"Select the folder where files for loading are located:"_s);
    // The paths are compared as QDir, so differences in separators or a trailing slash do not
    // matter.
    EXPECT_EQ(QDir(form.txtFolderName->text()), QDir(dir.path()));
}
