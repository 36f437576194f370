#include <EnterPasswordFormUnit.h>
#include <OXAMessageDialog.h>
#include <PasswordValidator.h>
#include <TypedInput.h>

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

// A file made elsewhere may hold a password of any length and of any character of the code page
// (the Designer lets one set at most 30 characters, without control characters). Whoever knows it
// opens the file by typing it (pasting, where it holds what no key types); any other text is
// refused as before; and the edit takes the same texts whatever password is asked for, so
// nothing it takes, refuses or tells hints at the password's length.
TEST_F(EnterPasswordFormTest, APasswordOfAnyLengthOpensByTypingItAndNothingHintsAtItsLength)
{
    const struct
    {
        const char *name;
        QString characters;
        TextWayIn way;
    } alphabets[] = {
        {"letters and digits", u"aB3xY9kQ"_s, byKey},
        {"the code page's upper half", u"é€ßŒÿ…ñ"_s, byKey},
        {"blanks and control characters", u"a b\tc\r\nd\u0081e\u0001"_s, byPaste},
    };
    const QString unstorable = u"Ж"_s;
    m_form.show();
    edit()->setFocus();
    const auto *validator = qobject_cast<const AnsiTextValidator *>(edit()->validator());
    ASSERT_NE(validator, nullptr);
    for (const auto &alphabet : alphabets) {
        for (const qsizetype length : {30, 31, 255, 256, 1000}) {
            SCOPED_TRACE(std::string(alphabet.name) + ", " + std::to_string(length) + " characters");
            QString password;
            while (password.size() < length)
                password += alphabet.characters.at(password.size() % alphabet.characters.size());
            m_form.SetExpectedPassword(password);
            m_service.clear();
            // Wrong texts are refused and the edit emptied: one character changed, one more,
            // one fewer, the first 30, the password twice.
            QString changed = password;
            changed[length / 2] = changed.at(length / 2) == u'a' ? u'b' : u'a';
            QStringList wrongs{changed, password + password.at(0), password.chopped(1), password.left(30),
                               password + password};
            wrongs.removeAll(password);
            for (const QString &wrong : wrongs) {
                edit()->clear();
                alphabet.way.give(edit(), wrong);
                EXPECT_EQ(edit()->text(), wrong);
                EXPECT_FALSE(validator->isNoticeShown()) << validator->Notice().toStdString();
                QTest::mouseClick(button(u"cmdOK"_s), Qt::LeftButton);
                EXPECT_TRUE(m_form.isVisible());
                EXPECT_TRUE(edit()->text().isEmpty());
            }
            EXPECT_EQ(m_service.texts(), QStringList(wrongs.size(), wrongPasswordText));
            // A character the code page lacks, given in the middle, is refused with its name and
            // no word of a length; the password given around it opens.
            edit()->clear();
            alphabet.way.give(edit(), password.left(length / 2));
            for (const TextWayIn &way : {byKey, byCommit, byPaste, byDrop}) {
                way.give(edit(), unstorable);
                EXPECT_EQ(validator->Notice(), u"A password cannot hold the character \"Ж\": it was not added."_s)
                    << way.name;
            }
            alphabet.way.give(edit(), password.mid(length / 2));
            EXPECT_EQ(edit()->text(), password);
            QTest::mouseClick(button(u"cmdOK"_s), Qt::LeftButton);
            EXPECT_EQ(m_service.requests().size(), wrongs.size());
            EXPECT_FALSE(m_form.isVisible());
            EXPECT_EQ(m_form.result(), QDialog::Accepted);
            m_form.setResult(0);
            m_form.show();
            edit()->setFocus();
        }
    }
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
