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

QString refusedNotice(const QString &character)
{
    return u"A password cannot hold the character \"%1\": it was not added."_s.arg(character);
}

// The notice of a paste or drop refused for one of its characters: none of it was added.
QString refusedTextNotice(const QString &character)
{
    return u"A password cannot hold the character \"%1\": none of the text that holds it was added."_s.arg(character);
}

} // namespace

// Under the mask a refused character leaves no trace: every way in that is refused (a key, a
// paste, a drop) is told below the edit with the character named, and the notice stays while
// the author types on, so a refusal in the middle of a password is seen. The edit holds exactly
// what the code page can store.
TEST(PasswordValidator, EveryRefusalIsToldWithTheCharacterAndTheTextStaysStorable)
{
    QLineEdit edit;
    PasswordValidator *validator = PasswordValidator::Attach(&edit, 30);
    EXPECT_EQ(edit.echoMode(), QLineEdit::Password);
    EXPECT_EQ(AnsiTextValidator::TypingLimitOf(&edit), 30);
    EXPECT_EQ(edit.validator(), validator);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();

    typeText(&edit, u"Café Ж"_s);
    EXPECT_EQ(edit.text(), u"Café "_s);
    EXPECT_TRUE(validator->isNoticeShown());
    EXPECT_EQ(validator->Notice(), refusedNotice(u"Ж"_s));

    // The next character taken leaves the notice standing; the next refused one names itself.
    typeText(&edit, u"x"_s);
    EXPECT_EQ(edit.text(), u"Café x"_s);
    EXPECT_EQ(validator->Notice(), refusedNotice(u"Ж"_s));
    typeText(&edit, u"\U0001F600"_s);
    EXPECT_EQ(validator->Notice(), refusedNotice(u"\U0001F600"_s));

    const struct
    {
        TextWayIn way;
        QString text;
        QString notice;
    } refusals[] = {
        {{"paste", pasteText}, u"ab Ωmega"_s, refusedTextNotice(u"Ω"_s)},
        {{"drop", dropText}, u"日本"_s, refusedTextNotice(u"日"_s)},
        {{"typed past the limit", typeText}, QString(30, u'a'),
         u"A password holds at most 30 characters: the rest was not added."_s},
    };
    for (const auto &refusal : refusals) {
        SCOPED_TRACE(refusal.way.name);
        edit.clearFocus();
        EXPECT_FALSE(validator->isNoticeShown());
        edit.setFocus();
        edit.setText(u"Café x"_s);
        refusal.way.give(&edit, refusal.text);
        EXPECT_TRUE(validator->isNoticeShown());
        EXPECT_EQ(validator->Notice(), refusal.notice);
        if (refusal.notice.contains(u"cannot hold"_s))
            EXPECT_EQ(edit.text(), u"Café x"_s);
        else
            EXPECT_EQ(edit.text().size(), 30);
    }

    // What the code page holds comes in every way, without a notice.
    edit.clearFocus();
    edit.setFocus();
    edit.clear();
    typeText(&edit, u"é"_s);
    pasteText(&edit, u"€"_s);
    dropText(&edit, u"ß"_s);
    EXPECT_EQ(edit.text(), u"é€ß"_s);
    EXPECT_FALSE(validator->isNoticeShown());

    // Leaving the edit takes the notice away.
    typeText(&edit, u"Ж"_s);
    EXPECT_TRUE(validator->isNoticeShown());
    edit.clearFocus();
    EXPECT_FALSE(validator->isNoticeShown());
}

// The prompt takes keystrokes as the password fields do: the keys that set a password (the
// characters the file cannot hold refused there) give it here.
TEST(PasswordValidator, ThePromptTakesTheKeysThatSetThePassword)
{
    RecordingMessageService service;
    ScopedMessageService scope{service};
    QLineEdit setting;
    PasswordValidator::Attach(&setting, 30);
    typeText(&setting, u"Café Жизнь"_s);
    ASSERT_EQ(setting.text(), u"Café "_s);

    TEnterPasswordForm prompt;
    prompt.SetExpectedPassword(setting.text());
    prompt.show();
    auto *edit = prompt.findChild<QLineEdit *>(u"txtPassword"_s);
    ASSERT_NE(qobject_cast<const PasswordValidator *>(edit->validator()), nullptr);
    edit->setFocus();
    typeText(edit, u"Café Жизнь"_s);
    EXPECT_EQ(edit->text(), u"Café "_s);
    QTest::mouseClick(prompt.findChild<QPushButton *>(u"cmdOK"_s), Qt::LeftButton);
    EXPECT_TRUE(service.requests().isEmpty()) << service.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(prompt.result(), QDialog::Accepted);
}
