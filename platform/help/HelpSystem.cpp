/*
 * Process-wide help: one lazily built state holds the help folder, the shell that performs every
 * outside action, and the topic list parsed from CSHelp.txt. The topic list is read on first
 * lookup and kept until reloadTopics or setHelpFolder clears it. Page lookups resolve paths inside
 * the help folder and report a missing page through the shell's notice instead of failing. Tests
 * swap the shell with ScopedShell, which restores the previous shell when it is destroyed.
 */
#include "HelpSystem.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QMessageBox>
#include <QPoint>
#include <QTextStream>
#include <QVariant>
#include <QWhatsThis>
#include <QWidget>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The dynamic property name under which setHelpContext stores a control's context number.
const char *const helpContextProperty = "oxaHelpContext";

// The default shell, performing the real desktop actions; it is used until a ScopedShell replaces
// it.
class DesktopHelpShell final : public HelpShell
{
public:
    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }

    void notify(QWidget *parent, const QString &text) override
    {
        // The notice is modal, with the application's display name as its title.
        QMessageBox box(QMessageBox::Information, QGuiApplication::applicationDisplayName(), text,
                        QMessageBox::Ok, parent);
        box.exec();
    }

    void showWhatsThis(const QPoint &globalPosition, const QString &text, QWidget *parent) override
    {
        QWhatsThis::showText(globalPosition, text, parent);
    }
};

struct Topic
{
    QString text;
    QString page;
};

// shell starts pointing at desktopShell; an empty topics means the list has not been read yet.
struct HelpState
{
    DesktopHelpShell desktopShell;
    HelpShell *shell = &desktopShell;
    QString folder;
    std::optional<QHash<int, Topic>> topics;
};

HelpState &state()
{
    // Built on first use, so the default folder and shell exist before any call needs them.
    static HelpState helpState;
    return helpState;
}

// One topic a line: "<number><tab or '='><text>" or "<number> page:<path>"; other lines are
// comments. A number may carry both: its text line and its page line.
void readTopicLine(const QString &line, QHash<int, Topic> &topics)
{
    // The leading digits are the number. A line without digits, or with nothing after them, is
    // skipped; for example "538\tEnter the password" gives topic 538 the text "Enter the
    // password".
    qsizetype end = 0;
    while (end < line.size() && line.at(end).isDigit())
        ++end;
    if (end == 0 || end == line.size())
        return;
    bool isNumber = false;
    const int number = line.left(end).toInt(&isNumber);
    if (!isNumber)
        return;
    const QString rest = line.mid(end);
    // The entry is made before the rest is checked, so a number followed by neither form still
    // gets an empty topic.
    Topic &topic = topics[number];
    if (rest.startsWith(u'\t') || rest.startsWith(u'=')) {
        // A literal backslash followed by n in the file becomes a line break in the text.
        topic.text = rest.mid(1).replace(u"\\n"_s, u"\n"_s);
        return;
    }
    const QString trimmed = rest.trimmed();
    // For "538 page:html/password.html" the rest is trimmed and the page becomes
    // "html/password.html".
    if (trimmed.startsWith(u"page:"_s))
        topic.page = trimmed.mid(5).trimmed();
}

// Reads CSHelp.txt from the folder current at first use; a missing or unreadable file leaves an
// empty list that stays cached until reloadTopics.
const QHash<int, Topic> &topics()
{
    HelpState &help = state();
    if (!help.topics) {
        QHash<int, Topic> loaded;
        QFile file(QDir(HelpSystem::helpFolder()).filePath(u"CSHelp.txt"_s));
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QTextStream stream(&file);
            while (!stream.atEnd())
                readTopicLine(stream.readLine(), loaded);
        }
        help.topics = std::move(loaded);
    }
    return *help.topics;
}

QString notInstalledText(const QString &page)
{
    return u"The help page '%1' is not installed."_s.arg(page);
}

} // namespace

namespace HelpSystem {

// Clearing the cached list makes the next lookup read CSHelp.txt from the new folder.
void setHelpFolder(const QString &folder)
{
    state().folder = folder;
    reloadTopics();
}

QString helpFolder()
{
    if (!state().folder.isEmpty())
        return state().folder;
    // An empty folder setting means the "help" folder beside the executable.
    return QDir(QCoreApplication::applicationDirPath()).filePath(u"help"_s);
}

// Nested scopes restore in reverse order, each one putting back the shell that was current when it
// was made.
ScopedShell::ScopedShell(HelpShell &shell)
    : m_previous(state().shell)
{
    state().shell = &shell;
}

ScopedShell::~ScopedShell()
{
    state().shell = m_previous;
}

bool showHelpPage(QWidget *parent, const QString &page)
{
    // The page is a path relative to the help folder; an empty page is also reported as not
    // installed.
    const QFileInfo file(QDir(helpFolder()).filePath(page));
    if (page.isEmpty() || !file.isFile()) {
        state().shell->notify(parent, notInstalledText(page));
        return false;
    }
    return state().shell->openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

// A number with no topic, or a topic without a page, opens index.html instead.
bool showHelpContext(QWidget *parent, int helpContext)
{
    const auto topic = topics().constFind(helpContext);
    if (topic != topics().constEnd() && !topic->page.isEmpty())
        return showHelpPage(parent, topic->page);
    return showHelpPage(parent, u"index.html"_s);
}

QString whatsThisText(int helpContext)
{
    const auto topic = topics().constFind(helpContext);
    return topic == topics().constEnd() ? QString() : topic->text;
}

bool showWhatsThis(QWidget *parent, const QPoint &globalPosition, int helpContext)
{
    const QString text = whatsThisText(helpContext);
    if (text.isEmpty()) {
        state().shell->notify(parent, notInstalledText(u"CSHelp.txt"_s));
        return false;
    }
    state().shell->showWhatsThis(globalPosition, text, parent);
    return true;
}

// Setting a context reads the topic list if it has not been read yet.
void setHelpContext(QWidget *widget, int helpContext)
{
    widget->setProperty(helpContextProperty, helpContext);
    widget->setWhatsThis(whatsThisText(helpContext));
}

int helpContext(const QWidget *widget)
{
    // A widget without the property gives 0.
    return widget->property(helpContextProperty).toInt();
}

bool openWebLink(const QString &address)
{
    // fromUserInput adds a scheme to a bare host name, so an address typed without one still opens
    // as a web page.
    return state().shell->openUrl(QUrl::fromUserInput(address));
}

bool openEmailLink(const QString &address)
{
    // The address is appended to "mailto:" as it is given.
    return state().shell->openUrl(QUrl(u"mailto:"_s + address));
}

void reloadTopics()
{
    state().topics.reset();
}

} // namespace HelpSystem
