#pragma once

#include <UIStateForm.h>

#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTreeWidget;

// The Manager has a form of the same name; the namespace keeps the two apart where both
// programs' libraries meet (tests that author in the Designer and take the exam in the Manager).
namespace Designer {

// The password choice of the file properties dialog, without a screen.
struct PasswordChoice
{
    bool use = false;
    // Either password edit was changed since the dialog was shown.
    bool edited = false;
    QString first;
    QString second;
    // The document's password when the dialog opened.
    QString stored;

    enum class Verdict { Accept, Mismatch, Empty };
    // What OK meets. A protected document keeps its password unless an edit was typed into;
    // a password switched on without one typed is refused like an empty typed one.
    Verdict Check() const;
    // The document's password after OK (empty when not used).
    QString Result() const;
};

// The Designer's "Properties: " dialog of the open file: the "General" fields (read-only), the
// "Statistics" list and the "Password" page.
class TFilePropertiesForm : public TUIStateForm
{
    Q_OBJECT

public:
    // The placeholders that show a stored password exists without showing it.
    static const QString FirstPlaceholder;
    static const QString SecondPlaceholder;

    explicit TFilePropertiesForm(QWidget *owner);

    // The document's password: checks "Use password", fills the placeholders.
    void SetStoredPassword(bool hasPassword, const QString &password);
    PasswordChoice Choice() const;

    QTabWidget *pcMain;
    QLineEdit *txtFileName;
    QLineEdit *txtTitle;
    QLineEdit *txtNumber;
    QLineEdit *txtExamType;
    QLineEdit *txtTimeLimit;
    QLineEdit *txtPassingScore;
    QLineEdit *txtFileVersion;
    QLineEdit *txtCreated;
    QLineEdit *txtModified;
    QTreeWidget *lvStatistics;
    QCheckBox *chkUsePassword;
    QLineEdit *txtPassword;
    QLineEdit *txtConfirmPassword;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void usePasswordChanged();

    QWidget *m_passwordPage;
    QList<QWidget *> m_passwordControls;
    QList<QLineEdit *> m_generalFields;
    QString m_storedPassword;
    bool m_passwordEdited = false;
};

} // namespace Designer

using Designer::PasswordChoice;
using Designer::TFilePropertiesForm;
