#include <EnterPasswordFormUnit.h>
#include <OXAMessageDialog.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString wrongPasswordText = u"The password is incorrect. Please retype the password. "
                                  u"Letters in passwords must be typed using correct case."_s;

class EnterPasswordFormTest : public ::testing::Test
{
protected:
    QLineEdit *edit() { return m_form.findChild<QLineEdit *>(u"txtPassword"_s); }
    QPushButton *button(const QString &name) { return m_form.findChild<QPushButton *>(name); }
    void type(const QString &text)
    {
        edit()->clear();
        QTest::keyClicks(edit(), text);
    }

    RecordingMessageService m_service;
    ScopedMessageService m_scope{m_service};
    TEnterPasswordForm m_form;
};

} // namespace

TEST_F(EnterPasswordFormTest, WrongCaseWarnsEmptiesTheEditAndStaysOpen)
{
    m_form.SetExpectedPassword(u"Secret"_s);
    m_form.show();
    type(u"secret"_s);
    QTest::mouseClick(button(u"cmdOK"_s), Qt::LeftButton);

    EXPECT_TRUE(m_form.isVisible());
    EXPECT_TRUE(edit()->text().isEmpty());
    ASSERT_EQ(m_service.requests().size(), 1);
    EXPECT_EQ(m_service.requests().first().text, wrongPasswordText);
    EXPECT_EQ(m_service.requests().first().owner, &m_form);

    type(u"Secret"_s);
    QTest::mouseClick(button(u"cmdOK"_s), Qt::LeftButton);
    EXPECT_FALSE(m_form.isVisible());
    EXPECT_EQ(m_form.result(), QDialog::Accepted);
    EXPECT_EQ(m_service.requests().size(), 1);
}

TEST_F(EnterPasswordFormTest, CancelAlwaysClosesWithoutAWarning)
{
    m_form.SetExpectedPassword(u"Secret"_s);
    m_form.show();
    type(u"wrong"_s);
    QTest::mouseClick(button(u"cmdCancel"_s), Qt::LeftButton);
    EXPECT_FALSE(m_form.isVisible());
    EXPECT_EQ(m_form.result(), QDialog::Rejected);
    EXPECT_TRUE(m_service.requests().isEmpty());
}

TEST_F(EnterPasswordFormTest, EmptyExpectedPasswordAcceptsOnlyAnEmptyEdit)
{
    m_form.show();
    type(u"x"_s);
    QTest::keyClick(edit(), Qt::Key_Return);
    EXPECT_TRUE(m_form.isVisible());
    EXPECT_EQ(m_service.requests().size(), 1);
    QTest::keyClick(edit(), Qt::Key_Return);
    EXPECT_FALSE(m_form.isVisible());
    EXPECT_EQ(m_form.result(), QDialog::Accepted);
}

TEST_F(EnterPasswordFormTest, TypingIsLimitedTo30UnlessTheStoredPasswordIsLonger)
{
    m_form.show();
    type(QString(40, u'a'));
    EXPECT_EQ(edit()->text().size(), 30);
    EXPECT_EQ(edit()->displayText(), QString(30, u'*'));

    const QString longPassword = QString(45, u'k') + u"Z"_s;
    m_form.SetExpectedPassword(longPassword);
    type(longPassword);
    QTest::mouseClick(button(u"cmdOK"_s), Qt::LeftButton);
    EXPECT_EQ(m_form.result(), QDialog::Accepted);
    EXPECT_TRUE(m_service.requests().isEmpty());
}

TEST_F(EnterPasswordFormTest, FileNameIsShortenedInTheMiddle)
{
    const QString path = u"/home/candidate/"_s + QString(20, u'x') + u"/exams/networking/fundamentals/final.oxa"_s;
    m_form.SetFileName(path);
    const QString shown = m_form.findChild<QLabel *>(u"stFileName"_s)->text();
    EXPECT_NE(shown, path);
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_TRUE(shown.endsWith(u".oxa"_s));
    EXPECT_LE(QFontMetrics(m_form.font()).horizontalAdvance(shown), 230);
}

TEST(AskPassword, ReturnsTrueOnlyForOkAndUsesTheManagerTexts)
{
    RecordingMessageService service;
    ScopedMessageService scope(service);
    QString caption;
    service.setDialogHandler([&](QDialog &dialog) {
        caption = dialog.windowTitle();
        dialog.findChild<QLineEdit *>(u"txtPassword"_s)->setText(u"admin"_s);
        dialog.done(QDialog::Accepted);
        return dialog.result();
    });
    EXPECT_TRUE(AskAdministratorPassword(nullptr, u"admin"_s));
    EXPECT_EQ(caption, u"Administration Protect"_s);
    EXPECT_FALSE(AskFilePassword(nullptr, u"Admin"_s, u"/tmp/a.oxa"_s));
    EXPECT_EQ(caption, u"Password"_s);
}
