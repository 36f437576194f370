#include <AnsiTextValidator.h>
#include <DropInput.h>
#include <RefusedDrops.h>

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTest>
#include <QTextEdit>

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

// A drag of an editor's selection onto a line edit: a drop the edit refuses ends as ignored, so
// the editor keeps its text and its undo; a drop the edit takes moves the text.
TEST(AnsiTextValidator, ARefusedDropLeavesItsSourceAsItWas)
{
    QWidget window;
    auto *source = new QTextEdit(&window);
    auto *title = new QLineEdit(&window);
    title->setValidator(new AnsiTextValidator(title));
    auto *number = new QLineEdit(&window);
    number->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), number));
    refuseDropsTheEditRefuses(number);
    auto *shortField = new QLineEdit(&window);
    shortField->setValidator(new AnsiTextValidator(shortField));
    shortField->setMaxLength(6);
    source->setGeometry(0, 0, 300, 100);
    title->setGeometry(0, 110, 300, 24);
    window.show();

    const QString text = u"Описание Café 日本 42 Lyon-Nord"_s;
    const struct
    {
        const char *name;
        QLineEdit *target;
        QString dragged;
        Qt::DropAction action;
    } cases[] = {
        {"Cyrillic onto a title", title, u"Описание"_s, Qt::IgnoreAction},
        {"CJK onto a title", title, u"日本"_s, Qt::IgnoreAction},
        {"letters onto a number", number, u"Café"_s, Qt::IgnoreAction},
        {"more than the field holds", shortField, u"Lyon-Nord"_s, Qt::IgnoreAction},
        {"what the title holds", title, u"Café"_s, Qt::MoveAction},
        {"digits onto a number", number, u"42"_s, Qt::MoveAction},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        source->setPlainText(text);
        source->document()->clearUndoRedoStacks();
        testCase.target->clear();
        QTextCursor selection(source->document());
        selection.setPosition(int(text.indexOf(testCase.dragged)));
        selection.setPosition(int(text.indexOf(testCase.dragged) + testCase.dragged.size()), QTextCursor::KeepAnchor);
        source->setTextCursor(selection);
        EXPECT_EQ(dragSelection(*source, testCase.target, QPoint(5, 5)), testCase.action);
        if (testCase.action == Qt::IgnoreAction) {
            EXPECT_EQ(source->toPlainText(), text);
            EXPECT_FALSE(source->document()->isUndoAvailable());
            EXPECT_EQ(testCase.target->text(), QString());
        } else {
            EXPECT_EQ(source->toPlainText(), QString(text).remove(testCase.dragged));
            EXPECT_EQ(testCase.target->text(), testCase.dragged);
        }
    }
}
