#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QPoint;
class QWidget;

// The help layer of both programs. Whole help pages are opened by their path inside the help
// folder ("html/designer_import_wizard.html"); help context numbers of controls map to pages and
// to the "What's this?" texts of the topic list CSHelp.txt; web and e-mail links of the maker are
// handed to the desktop. Where a page is not installed the user is told so and nothing fails.
//
// Everything that reaches outside the process (the desktop's URL handler, the notice shown to
// the user) goes through a replaceable shell, so tests can watch it without opening anything.
class HelpShell
{
public:
    virtual ~HelpShell() = default;
    // Hands the URL to the desktop; false when the desktop refused it.
    virtual bool openUrl(const QUrl &url) = 0;
    // Tells the user something about help (a page that is not installed), owned by parent.
    virtual void notify(QWidget *parent, const QString &text) = 0;
    // Pops up a "What's this?" text at a global position.
    virtual void showWhatsThis(const QPoint &globalPosition, const QString &text, QWidget *parent) = 0;
};

namespace HelpSystem {

// The folder holding the help pages and CSHelp.txt; by default "help" beside the executable.
void setHelpFolder(const QString &folder);
QString helpFolder();

// Replaces the shell until the returned object is destroyed (tests). The shell is borrowed.
class ScopedShell
{
public:
    explicit ScopedShell(HelpShell &shell);
    ~ScopedShell();
    ScopedShell(const ScopedShell &) = delete;
    ScopedShell &operator=(const ScopedShell &) = delete;

private:
    HelpShell *m_previous;
};

// Opens a help page given by its path inside the help folder. When the page is not installed the
// user gets "The help page '%s' is not installed." and false is returned.
bool showHelpPage(QWidget *parent, const QString &page);
// The page registered for a help context number (see CSHelp.txt), or the contents page.
bool showHelpContext(QWidget *parent, int helpContext);

// The "What's this?" text of a help context number from CSHelp.txt; empty when there is none.
// The topic list holds one topic a line: the number, a tab or "=", then the text; a line may also
// name a page with "page:" after the number ("538 page:html/password.html").
QString whatsThisText(int helpContext);
// Shows the "What's this?" popup of a help context at a global position; false when the topic
// list has no text for it (the user is told that the help is not installed).
bool showWhatsThis(QWidget *parent, const QPoint &globalPosition, int helpContext);

// Stores the help context number on a control and gives it its "What's this?" text.
void setHelpContext(QWidget *widget, int helpContext);
int helpContext(const QWidget *widget);

// Asks the desktop to open a web page or a new mail to the address; false when it refused.
bool openWebLink(const QString &address);
bool openEmailLink(const QString &address);

// Forgets the topic list read so far (after the help folder or its files changed).
void reloadTopics();

} // namespace HelpSystem
