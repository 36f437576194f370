#include <AnsiTextValidator.h>

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(AnsiTextValidator, RefusesWhatTheCodePageCannotHold)
{
    const struct
    {
        QString text;
        QValidator::State state;
    } cases[] = {
        {u"Plain text"_s, QValidator::Acceptable},
        {u"\u00E9t\u00E9 \u20AC 5"_s, QValidator::Acceptable},   // é and the euro sign are in the code page
        {u""_s, QValidator::Acceptable},
        {u"\u4E2D"_s, QValidator::Invalid},
        {u"a\u0100b"_s, QValidator::Invalid},
    };
    AnsiTextValidator validator;
    for (const auto &testCase : cases) {
        QString text = testCase.text;
        int position = 0;
        EXPECT_EQ(validator.validate(text, position), testCase.state) << testCase.text.toStdString();
    }

    // In an edit box the refused character never arrives.
    QLineEdit edit;
    edit.setValidator(new AnsiTextValidator(&edit));
    QTest::keyClicks(&edit, u"ab"_s);
    QKeyEvent foreign(QEvent::KeyPress, 0, Qt::NoModifier, u"\u4E2D"_s);
    QApplication::sendEvent(&edit, &foreign);
    EXPECT_EQ(edit.text(), u"ab"_s);
}
