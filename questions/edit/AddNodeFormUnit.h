#pragma once

#include <UIStateForm.h>

class AnsiPlainTextEdit;
class QComboBox;
class QLabel;
class QPushButton;

// The Node dialog: edits the text of a tree node or answer choice and, for a node, whether it
// takes choices and its shape. Enter in the text accepts, Esc closes; a text of blanks only
// is refused.
class TAddNodeForm : public TUIStateForm
{
    Q_OBJECT

public:
    // The most characters typing gives the text; a longer text the file holds is shown whole.
    static constexpr int MaxTextLength = 250;

    explicit TAddNodeForm(QWidget *parent = nullptr);

    // The text without leading and trailing blanks. A text given by SetText that the memo still
    // shows comes back as it was given, whatever the memo made of it to show it (a line break
    // of two characters, a character written in two parts).
    QString GetText() const;
    // Sets the text with the caret at its end. A change never takes it past the typing limit, or
    // past its own length when it is longer.
    void SetText(const QString &text);
    bool GetCanAccept() const;
    void SetCanAccept(bool value);
    int GetShape() const;
    void SetShape(int shape);
    // Shows or hides the accept and shape rows (height 185 shown, 130 hidden).
    void SetNodeFieldsVisible(bool value);
    bool NodeFieldsVisible() const { return m_nodeFieldsVisible; }

    // The close check: false (after telling the user) when the dialog closes with OK and the
    // text is empty.
    bool FormCloseQuery();
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void layoutControls();
    void txtTextChanged();
    void showText(const QString &text, qsizetype caret);

    bool m_nodeFieldsVisible = true;
    QString m_lastAcceptedText;
    // The text SetText gave, and the memo's text right after it showed it.
    QString m_givenText;
    QString m_shownGivenText;
    qsizetype m_allowedLength = MaxTextLength;
    QLabel *stText = nullptr;
    AnsiPlainTextEdit *txtText = nullptr;
    QLabel *stCanAcceptNode = nullptr;
    QComboBox *cbCanAcceptNode = nullptr;
    QLabel *stImage = nullptr;
    QComboBox *cbNodeImage = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
};
