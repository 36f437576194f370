/*
 * Tests the About box: each test builds the form with the application title set, message boxes
 * sent to a recording service and links sent to a fake shell, then checks the labels, the URLs
 * each link click hands to the shell, and the error box each refused link raises.
 */
#include <AboutFormUnit.h>
#include <ApplicationTitle.h>
#include <MakerContact.h>
#include <OXAMessageDialog.h>

#include <HelpSystem.h>

#include <QLabel>
#include <QPoint>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class FakeShell : public HelpShell
{
public:
    // Records every URL in call order, so the tests can check which link opened what and in which
    // order.
    bool openUrl(const QUrl &url) override
    {
        urls.append(url);
        return accepts;
    }
    void notify(QWidget *, const QString &) override {}
    void showWhatsThis(const QPoint &, const QString &, QWidget *) override {}

    // True by default so the links succeed; the refusal test sets it false before building the
    // form.
    bool accepts = true;
    QList<QUrl> urls;
};

class AboutFormTest : public ::testing::Test
{
protected:
    void SetUp() override { SetApplicationTitle(u"Orvanta Manager"_s); }
    // Clears the title again so no later test sees this fixture's title.
    void TearDown() override { SetApplicationTitle(QString()); }

    // Declared before m_scope and m_shell before m_shellScope, so each fake is built before the
    // scope that points at it and destroyed after that scope.
    RecordingMessageService m_service;
    ScopedMessageService m_scope{m_service};
    FakeShell m_shell;
    HelpSystem::ScopedShell m_shellScope{m_shell};
};

} // namespace

TEST_F(AboutFormTest, ShowsTheProgramAndTheMakersLinks)
{
    TAboutForm form;
    EXPECT_EQ(form.windowTitle(), u"About Orvanta Manager"_s);
    EXPECT_TRUE(form.findChild<QLabel *>(u"stAppName"_s)->text().startsWith(u"Orvanta Manager "_s));
    EXPECT_TRUE(form.findChild<QLabel *>(u"stWarning"_s)->text().endsWith(u" maximum extent possible under the law."_s));
    EXPECT_TRUE(form.findChild<QLabel *>(u"stWebLink"_s)->text().contains(makerWebSiteAddress()));
    EXPECT_TRUE(form.findChild<QLabel *>(u"stEmailLink"_s)->text().contains(makerEmailAddress()));
}

TEST_F(AboutFormTest, LinksOpenThroughTheDesktop)
{
    TAboutForm form;
    form.stWebLinkClick();
    form.stEmailLinkClick();
    ASSERT_EQ(m_shell.urls.size(), 2);
    EXPECT_EQ(m_shell.urls.at(0).scheme(), u"http"_s);
    EXPECT_EQ(m_shell.urls.at(1), QUrl(u"mailto:"_s + makerEmailAddress()));
    // Links the shell accepts raise no message box.
    EXPECT_TRUE(m_service.requests().isEmpty());
}

TEST_F(AboutFormTest, RefusedLinksGiveTheirErrorBoxes)
{
    m_shell.accepts = false;
    TAboutForm form;
    form.stWebLinkClick();
    form.stEmailLinkClick();
    ASSERT_EQ(m_service.requests().size(), 2);
    EXPECT_EQ(m_service.requests().at(0).text, u"Could not start your Internet Browser."_s);
    EXPECT_EQ(m_service.requests().at(1).text, u"Could not start your e-mail client application."_s);
    EXPECT_EQ(m_service.requests().at(0).flags, MessageBoxFlags::IconError | MessageBoxFlags::Ok);
    // The error box is owned by the form that raised it.
    EXPECT_EQ(m_service.requests().at(0).owner, &form);
}
