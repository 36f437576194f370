#pragma once

#include "ManagerOptions.h"

#include <UIStateForm.h>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

// The Manager's Options dialog: fills its three pages from a TManagerOptions and gives them
// back after OK. The stored administrator password is never shown: the password edits hold
// filler until the user types a new one.
class TOptionsForm : public TUIStateForm
{
    Q_OBJECT

public:
    explicit TOptionsForm(QWidget *parent = nullptr);

    void SetOptions(const TManagerOptions &options);
    // The options as the dialog holds them; fields it does not edit come from SetOptions.
    TManagerOptions GetOptions() const;
    bool isPasswordEdited() const { return m_isPasswordEdited; }

    // Runs the checks of OK; closes only when they pass.
    void accept() override;

    QTabWidget *pcOptions;
    QWidget *tsGeneral;
    QWidget *tsAdministrative;
    QWidget *tsPassword;
    QCheckBox *chkEnableShowAnswerButton;
    QCheckBox *chkEnableViewAnswersButton;
    QCheckBox *chkEnablePauseButton;
    QCheckBox *chkPreviousAndReview;
    QCheckBox *chkEnableCalculatorButton;
    QCheckBox *chkRandomChoices;
    QCheckBox *chkRandomQuestions;
    QComboBox *cmbFontSize;
    QCheckBox *chkScanFolder;
    QLineEdit *txtFolderName;
    QPushButton *cmdBrowse;
    QLabel *stScanFolderTip;
    QCheckBox *chkResetCandidateName;
    QLabel *stDefaultCandidateName;
    QLineEdit *txtDefaultCandidateName;
    QCheckBox *chkDisableShowFileNameColumn;
    QCheckBox *chkDisableDeleteHistory;
    QCheckBox *chkDisableEditExamList;
    QCheckBox *chkDisablePrintScoreReport;
    QCheckBox *chkDisableTurnOffTimer;
    QCheckBox *chkDisableViewFileProperties;
    QCheckBox *chkUseAdminPassword;
    QLabel *stAdminPasswordComment;
    QLabel *stPassword;
    QLineEdit *txtPassword;
    QLabel *stConfirmPassword;
    QLineEdit *txtConfirmPassword;
    QCheckBox *chkRequestPasswordOnBeginExam;
    QCheckBox *chkRequestPasswordOnViewHistory;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

private:
    void createGeneralPage();
    void createAdministrativePage();
    void createPasswordPage();
    void createButtons();
    void connectSignals();
    // The enabling rules of the dependent controls.
    void UpdateControls();
    void cmdBrowseClick();
    bool checkPasswords();
    bool checkFolder();

    TManagerOptions m_options;
    bool m_isPasswordEdited = true;
};
