#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct FindOptions;

// The modeless Find and Replace dialogs of the main window ("FindDialog", "ReplaceDialog"),
// laid out like the system's standard ones. The dialog edits its options in place; the buttons
// hand the work to the document's find commands. Its buttons are off while the find text is
// empty and while the document cannot be searched (closed, or the print preview showing).
class FindReplaceDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Mode { Find, Replace };
    struct Handlers
    {
        std::function<void()> findNext;
        std::function<void()> replace;
        std::function<void()> replaceAll;
        std::function<void()> closed;
        // Whether the document may be searched now.
        std::function<bool()> canSearch;
    };

    // options must outlive the dialog.
    FindReplaceDialog(Mode mode, FindOptions &options, Handlers handlers, QWidget *parent);

    // Shows the options' values again (a cut find text, the other dialog's text).
    void LoadOptions();
    void UpdateButtons();

    QLineEdit *FindEdit() const { return txtFindWhat; }
    QLineEdit *ReplaceEdit() const { return txtReplaceWith; }

    void reject() override;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void storeOptions();
    void run(const std::function<void()> &work);

    Mode m_mode;
    FindOptions &m_options;
    Handlers m_handlers;
    QLineEdit *txtFindWhat = nullptr;
    QLineEdit *txtReplaceWith = nullptr;
    QCheckBox *chkWholeWord = nullptr;
    QCheckBox *chkMatchCase = nullptr;
    QRadioButton *optUp = nullptr;
    QRadioButton *optDown = nullptr;
    QPushButton *cmdFindNext = nullptr;
    QPushButton *cmdReplace = nullptr;
    QPushButton *cmdReplaceAll = nullptr;
    QPushButton *cmdCancel = nullptr;
};
