#pragma once

#include "UIStateForm.h"

class QLabel;
class QPushButton;

// The About box of both programs: the program's title and version, the maker's notice, the
// maker's web and e-mail links (handed to the desktop through the help layer) and the legal
// warning.
class TAboutForm : public TUIStateForm
{
    Q_OBJECT

public:
    explicit TAboutForm(QWidget *parent = nullptr);

    // Opens the maker's web page; tells the user when the desktop refused.
    void stWebLinkClick();
    // Opens a new mail to the maker; tells the user when the desktop refused.
    void stEmailLinkClick();

private:
    QLabel *createLink(const QString &objectName, const QString &text);

    QLabel *stAppName = nullptr;
    QLabel *stWebLink = nullptr;
    QLabel *stEmailLink = nullptr;
    QLabel *stWarning = nullptr;
    QPushButton *cmdOK = nullptr;
};

// Shows the About box modally through the message service.
void ShowAboutBox(QWidget *owner);
