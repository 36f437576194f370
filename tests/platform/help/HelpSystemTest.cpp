/*
 * Checks HelpSystem against a help folder built in a temporary directory, with a fake shell that
 * records every URL, notice and What's This popup instead of reaching the desktop. SetUp writes
 * one HTML page and a topic list and points HelpSystem at the folder. TearDown sets the folder
 * back to an empty string. Each test then reads the recorded lists to see what the help system
 * asked the desktop to do.
 */
#include <HelpSystem.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPoint>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Stands in for the desktop. openUrl records the URL and answers with accepts, so a refused link
// can be simulated. notify and showWhatsThis only record their text.
class FakeShell : public HelpShell
{
public:
    bool openUrl(const QUrl &url) override
    {
        urls.append(url);
        return accepts;
    }
    void notify(QWidget *, const QString &text) override { notices.append(text); }
    void showWhatsThis(const QPoint &, const QString &text, QWidget *) override { popups.append(text); }

    bool accepts = true;
    QList<QUrl> urls;
    QStringList notices;
    QStringList popups;
};

class HelpSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        QDir(m_folder.path()).mkpath(u"html"_s);
        writeFile(u"html/designer_import_wizard.html"_s, "<html></html>");
        // The topic list mixes a ';' comment, a tab-separated entry, an '=' entry, a "page:" line
        // that ties 539 to the installed page, and a line that is no topic at all. The C++ escape
        // "\\n" writes a literal backslash-n into the file, which whatsThisText turns into a real
        // newline.
        writeFile(u"CSHelp.txt"_s, "; topics\n538\tType the password of the file.\n539=Opens the file.\\nNow.\n"
                                   "539 page:html/designer_import_wizard.html\nnot a topic\n");
        HelpSystem::setHelpFolder(m_folder.path());
    }
    void TearDown() override { HelpSystem::setHelpFolder(QString()); }

    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(QDir(m_folder.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Members are built in declaration order and destroyed in reverse. m_shell therefore exists
    // before m_scope takes it and outlives m_scope.
    QTemporaryDir m_folder;
    FakeShell m_shell;
    HelpSystem::ScopedShell m_scope{m_shell};
};

} // namespace

TEST_F(HelpSystemTest, InstalledPageOpensThroughTheDesktop)
{
    // A null parent widget is accepted. The page resolves to a local file URL under the help
    // folder and ends with the relative path given.
    EXPECT_TRUE(HelpSystem::showHelpPage(nullptr, u"html/designer_import_wizard.html"_s));
    ASSERT_EQ(m_shell.urls.size(), 1);
    EXPECT_TRUE(m_shell.urls.first().isLocalFile());
    EXPECT_TRUE(m_shell.urls.first().toLocalFile().endsWith(u"html/designer_import_wizard.html"_s));
    EXPECT_TRUE(m_shell.notices.isEmpty());
}

TEST_F(HelpSystemTest, MissingPageTellsTheUserAndOpensNothing)
{
    EXPECT_FALSE(HelpSystem::showHelpPage(nullptr, u"html/missing.html"_s));
    EXPECT_TRUE(m_shell.urls.isEmpty());
    ASSERT_EQ(m_shell.notices.size(), 1);
    // A page absent from the folder opens nothing and yields exactly one notice, with the path
    // quoted as it was passed in.
    EXPECT_EQ(m_shell.notices.first(), u"The help page 'html/missing.html' is not installed."_s);
}

TEST_F(HelpSystemTest, TopicListGivesTextsAndPages)
{
    EXPECT_EQ(HelpSystem::whatsThisText(538), u"Type the password of the file."_s);
    EXPECT_EQ(HelpSystem::whatsThisText(539), u"Opens the file.\nNow."_s);
    // A topic number absent from the list gives a null QString rather than an error.
    EXPECT_EQ(HelpSystem::whatsThisText(540), QString());

    EXPECT_TRUE(HelpSystem::showHelpContext(nullptr, 539));
    ASSERT_EQ(m_shell.urls.size(), 1);
    EXPECT_TRUE(m_shell.urls.first().toLocalFile().endsWith(u"designer_import_wizard.html"_s));
}

TEST_F(HelpSystemTest, WhatsThisPopsUpTheTopicOrTellsTheUser)
{
    EXPECT_TRUE(HelpSystem::showWhatsThis(nullptr, QPoint(5, 5), 538));
    EXPECT_EQ(m_shell.popups, QStringList{u"Type the password of the file."_s});
    // An unknown topic pops up nothing, returns false and produces one notice instead.
    EXPECT_FALSE(HelpSystem::showWhatsThis(nullptr, QPoint(5, 5), 777));
    EXPECT_EQ(m_shell.notices.size(), 1);
}

TEST_F(HelpSystemTest, HelpContextOfAControlCarriesItsWhatsThisText)
{
    QLabel label;
    // Setting a control's help context also fills its whatsThis from the topic list, so the text
    // comes with the number.
    HelpSystem::setHelpContext(&label, 538);
    EXPECT_EQ(HelpSystem::helpContext(&label), 538);
    EXPECT_EQ(label.whatsThis(), u"Type the password of the file."_s);
}

TEST_F(HelpSystemTest, LinksGoToTheDesktopAndReportRefusal)
{
    // A web link passes through unchanged, while an email address gets the mailto: scheme. With
    // accepts false the call returns false, yet the fake still records the URL because it records
    // before answering.
    EXPECT_TRUE(HelpSystem::openWebLink(u"http://www.orvanta.example"_s));
    m_shell.accepts = false;
    EXPECT_FALSE(HelpSystem::openEmailLink(u"support@orvanta.example"_s));
    ASSERT_EQ(m_shell.urls.size(), 2);
    EXPECT_EQ(m_shell.urls.at(0), QUrl(u"http://www.orvanta.example"_s));
    EXPECT_EQ(m_shell.urls.at(1), QUrl(u"mailto:support@orvanta.example"_s));
}
