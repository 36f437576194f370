/*
 * Declares the modal import wizard dialog, built on TUIStateForm. It holds the wizard's
 * ImportWizardState and a preview style table by value, and the import target only by reference.
 * One builder method returns each page's widget, and the private next, back and browse slots drive
 * navigation from the button row. It also overrides both reject and closeEvent, so Cancel and
 * closing the window go through the form's own handling.
 */
#pragma once

#include <ImportWizardState.h>
#include <RVStyle.h>
#include <UIStateForm.h>

class QCheckBox;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class RichTextView;

// The import wizard: six pages over ImportWizardState, shown modally by the Designer's Import
// command; the final import goes to the target the Designer hands in.
class TImportWizardForm : public TUIStateForm
{
    Q_OBJECT

public:
    // The form keeps only a reference to target, so the target must outlive the form.
    TImportWizardForm(IImportTarget &target, QWidget *parent = nullptr);

    // Both overloads hand out the form's own state object, and the non-const one lets callers
    // change what the wizard shows and imports.
    const ImportWizardState &State() const { return m_state; }
    ImportWizardState &State() { return m_state; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *createOverviewPage();
    QWidget *createSourceTypePage();
    QWidget *createSourceFilePage();
    QWidget *createSettingsPage();
    QWidget *createPreviewPage();
    QWidget *createReadyPage();
    void createButtons();
    void next();
    void back();
    void browse();
    void showItem(int row);
    void readPage();
    void showState();
    // Returns an ImportProgress by value built from the form's current state.
    ImportProgress progress();

    // Reference member set once in the constructor; the form never reseats it.
    IImportTarget &m_target;
    ImportWizardState m_state;
    // Style table owned by the form and separate from any target's styles.
    TRVStyle m_previewStyles;

    QLabel *stCaption;
    QLabel *stCaptionComment;
    QStackedWidget *pnlParent;
    QRadioButton *rbTXT;
    QRadioButton *rbRTF;
    QLineEdit *txtImportFileName;
    QPushButton *cmdBrowse;
    QCheckBox *chkImportDescription;
    QRadioButton *rbNumber;
    QRadioButton *rbPrefixedNumber;
    QRadioButton *rbPrefixedNumberAtSeparateLine;
    QListWidget *lbItems;
    RichTextView *rvPreview;
    QLabel *stProgressComment;
    QProgressBar *pbImportStatus;
    QPushButton *cmdBack;
    QPushButton *cmdNext;
    QPushButton *cmdCancel;
    QPushButton *cmdHelp;
};
