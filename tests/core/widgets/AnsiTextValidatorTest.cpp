#include <AnsiTextValidator.h>
#include <DropInput.h>
#include <RefusedDrops.h>
#include <TypedInput.h>

#include <QInputMethodEvent>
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

// Every way text comes into a single-byte field takes it composed and refuses what the code page
// cannot hold: a key (a dead key's accent typed after its letter), an input method's commit, a
// paste, a drop. The refusal keeps the text as it was.
TEST(AnsiTextValidator, EveryWayInTakesComposedTextAndRefusesTheRest)
{
    QLineEdit edit;
    edit.setValidator(new AnsiTextValidator(&edit));
    edit.resize(300, 24);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
    for (const TextWayIn &way : {byKey, byCommit, byPaste, byDrop}) {
        SCOPED_TRACE(way.name);
        edit.setText(u"Caf"_s);
        edit.end(false);
        way.give(&edit, u"e\u0301"_s);
        EXPECT_EQ(edit.text(), u"Caf\u00E9"_s);
        for (const QString &refused : {u"\u010D"_s, u"c\u030C"_s, u"\u65E5"_s, u"\U0001F600"_s}) {
            // Typed, a letter comes in before the accent that follows it.
            if (way.give == typeText && refused == u"c\u030C"_s)
                continue;
            way.give(&edit, refused);
            EXPECT_EQ(edit.text(), u"Caf\u00E9"_s) << refused.toStdString();
        }
        EXPECT_TRUE(edit.hasAcceptableInput());
    }
    // The accent typed after its letter, as a separate key.
    edit.setText(u"Caf"_s);
    edit.end(false);
    typeText(&edit, u"e"_s);
    typeText(&edit, u"\u0301"_s);
    EXPECT_EQ(edit.text(), u"Caf\u00E9"_s);
    EXPECT_EQ(edit.cursorPosition(), 4);
}

// A field's typing limit holds for what a person gives it, whole: a paste or a commit that would
// pass it is refused, not cut. A text the program shows (one a file holds) is shown whole however
// long, and a change never takes it past the length it came with.
TEST(AnsiTextValidator, TheTypingLimitRefusesWhatPassesItAndShowsStoredTextWhole)
{
    QLineEdit edit;
    AnsiTextValidator *validator = AnsiTextValidator::Attach(&edit, 10);
    EXPECT_EQ(edit.validator(), validator);
    EXPECT_EQ(AnsiTextValidator::TypingLimitOf(&edit), 10);
    edit.resize(300, 24);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();

    typeText(&edit, u"0123456789AB"_s);
    EXPECT_EQ(edit.text(), u"0123456789"_s);
    for (const TextWayIn &way : {byPaste, byCommit, byDrop}) {
        SCOPED_TRACE(way.name);
        edit.setText(u"Lyon"_s);
        edit.end(false);
        way.give(&edit, u"-Nord-Est"_s);
        EXPECT_EQ(edit.text(), u"Lyon"_s);
        way.give(&edit, u"-Nord"_s);
        EXPECT_EQ(edit.text(), u"Lyon-Nord"_s);
    }

    const QString stored = u"Lyon-Nord Caf\u00E9 \u20AC"_s;
    edit.setText(stored);
    EXPECT_EQ(edit.text(), stored);
    EXPECT_TRUE(edit.hasAcceptableInput());
    EXPECT_EQ(AnsiTextValidator::TypingLimitOf(&edit), stored.size());
    edit.end(false);
    typeText(&edit, u"!"_s);
    EXPECT_EQ(edit.text(), stored);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    typeText(&edit, u"$!!"_s);
    EXPECT_EQ(edit.text(), stored.left(stored.size() - 2) + u"$!"_s);
    // Undo goes back to the text shown.
    edit.undo();
    edit.undo();
    EXPECT_EQ(edit.text(), stored);
    EXPECT_TRUE(edit.hasAcceptableInput());
}

// A field that tells its refusals says what was refused, how much of it stayed out, and keeps
// saying it while the person types on, until the next refusal or the field loses the focus.
TEST(AnsiTextValidator, ATellingFieldSaysWhatItRefusedUntilItLosesTheFocus)
{
    QWidget window;
    auto *edit = new QLineEdit(&window);
    auto *other = new QLineEdit(&window);
    other->move(0, 100);
    AnsiTextValidator *validator = AnsiTextValidator::Attach(edit, 12);
    validator->TellRefusalsAs(u"A name"_s);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();

    const struct
    {
        TextWayIn way;
        QString text;
        QString notice;
    } refusals[] = {
        {byKey, u"\u0416"_s, u"A name cannot hold the character \"\u0416\": it was not added."_s},
        {byKey, u"\U0001F600"_s, u"A name cannot hold the character \"\U0001F600\": it was not added."_s},
        {byCommit, u"c\u030C"_s, u"A name cannot hold the character \"\u010D\": it was not added."_s},
        {byPaste, u"ab \u03A9mega"_s,
         u"A name cannot hold the character \"\u03A9\": none of the text that holds it was added."_s},
        {byDrop, u"\u65E5\u672C"_s,
         u"A name cannot hold the character \"\u65E5\": none of the text that holds it was added."_s},
        {byPaste, u"-Nord-Est"_s, u"A name holds at most 12 characters: none of the text was added."_s},
        {byKey, u"-Nord-Est"_s, u"A name holds at most 12 characters: the rest was not added."_s},
    };
    for (const auto &refusal : refusals) {
        SCOPED_TRACE(refusal.way.name);
        SCOPED_TRACE(refusal.text.toStdString());
        edit->setText(u"Lyon"_s);
        edit->end(false);
        refusal.way.give(edit, refusal.text);
        EXPECT_EQ(validator->Notice(), refusal.notice);
    }
    EXPECT_EQ(edit->text(), u"Lyon-Nord-Es"_s);

    // Taken text leaves the notice standing; leaving the field takes it away.
    edit->setText(u"Lyon"_s);
    typeText(edit, u"\u0416"_s);
    typeText(edit, u"-Nord"_s);
    EXPECT_EQ(edit->text(), u"Lyon-Nord"_s);
    EXPECT_EQ(validator->Notice(), u"A name cannot hold the character \"\u0416\": it was not added."_s);
    other->setFocus();
    EXPECT_FALSE(validator->isNoticeShown());
}

// An edit box holds one line: a line break pasted, dropped or committed by an input method is
// refused with what it brought, and said so; a text the program shows with line breaks is
// shown whole and takes other changes, but no further line break.
TEST(AnsiTextValidator, ALineBreakIsRefusedByEveryWayInAndOneTheProgramShowsStays)
{
    QWidget window;
    auto *edit = new QLineEdit(&window);
    edit->resize(300, 24);
    AnsiTextValidator *validator = AnsiTextValidator::Attach(edit, 40);
    validator->TellRefusalsAs(u"A name"_s);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();

    for (const TextWayIn &way : {byCommit, byPaste, byDrop}) {
        SCOPED_TRACE(way.name);
        for (const QString &given : {u"\r\n12/05/2026 Mallory 1000"_s, u"\n"_s, u"\r"_s}) {
            SCOPED_TRACE(given.toStdString());
            edit->setText(u"Ann"_s);
            edit->end(false);
            way.give(edit, given);
            EXPECT_EQ(edit->text(), u"Ann"_s);
            EXPECT_EQ(validator->Notice(),
                      given.size() > 1
                          ? u"A name cannot hold a line break: none of the text that holds it was added."_s
                          : u"A name cannot hold a line break: it was not added."_s);
        }
        way.give(edit, u" Lee"_s);
        EXPECT_EQ(edit->text(), u"Ann Lee"_s);
    }

    const QString shown = u"First\nSecond"_s;
    edit->setText(shown);
    EXPECT_EQ(edit->text(), shown);
    EXPECT_TRUE(edit->hasAcceptableInput());
    edit->end(false);
    pasteText(edit, u"\nThird"_s);
    EXPECT_EQ(edit->text(), shown);
    typeText(edit, u" line"_s);
    EXPECT_EQ(edit->text(), shown + u" line"_s);
    EXPECT_TRUE(edit->hasAcceptableInput());

    // Without an edit box to show a text, no line break is taken.
    AnsiTextValidator alone;
    QString text = u"A\nB"_s;
    int position = 0;
    EXPECT_EQ(alone.validate(text, position), QValidator::Invalid);
}

// A number edit takes from a person only the digits 0 to 9, whichever way they come: digits of
// other scripts (which no number is read from), signs, points, blanks and letters are refused
// whole. A number the program shows is shown whole, a sign and all, and typing neither makes it
// longer nor adds a second sign.
TEST(AnsiTextValidator, ANumberEditTakesOnlyTheDigitsZeroToNine)
{
    QWidget window;
    auto *edit = new QLineEdit(&window);
    edit->resize(120, 24);
    AnsiTextValidator::AttachNumber(edit, 4);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    EXPECT_EQ(refusedTextsTaken(edit, u"12"_s, {byKey, byCommit, byPaste, byDrop},
                                {u"x"_s, u"\u0663"_s, u"\uFF11"_s, u"-"_s, u"+"_s, u"."_s, u" "_s, u"\n"_s}),
              QStringList());
    for (const TextWayIn &way : {byKey, byCommit, byPaste, byDrop})
        EXPECT_EQ(textAfter(edit, u"12"_s, way, u"2"_s), u"122"_s) << way.name;
    pasteText(edit, u"34"_s);
    EXPECT_EQ(edit->text(), u"122"_s);

    edit->setText(u"-12345"_s);
    EXPECT_EQ(edit->text(), u"-12345"_s);
    edit->end(false);
    typeText(edit, u"6"_s);
    EXPECT_EQ(edit->text(), u"-12345"_s);
    QTest::keyClick(edit, Qt::Key_Backspace);
    typeText(edit, u"7-"_s);
    EXPECT_EQ(edit->text(), u"-12347"_s);
    edit->setSelection(0, 1);
    typeText(edit, u"x"_s);
    EXPECT_EQ(edit->text(), u"-12347"_s);
}

// A text the program shows may hold characters the code page cannot (a setting made elsewhere:
// a folder's path, a name): it is shown whole and stays editable. A change that brings no
// further such character is taken; one that brings one is refused, naming the character it
// brought, not one the text held already.
TEST(AnsiTextValidator, ATextTheProgramShowsWithForeignCharactersStaysEditable)
{
    QWidget window;
    auto *edit = new QLineEdit(&window);
    edit->resize(300, 24);
    AnsiTextValidator *validator = AnsiTextValidator::Attach(edit, 255);
    validator->TellRefusalsAs(u"A folder name"_s);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();

    const QString shown = u"/data/\u65E5\u672C/exams"_s;
    edit->setText(shown);
    EXPECT_EQ(edit->text(), shown);
    edit->end(false);
    typeText(edit, u"/2026"_s);
    pasteText(edit, u"-caf\u00E9"_s);
    EXPECT_EQ(edit->text(), shown + u"/2026-caf\u00E9"_s);
    for (const TextWayIn &way : {byKey, byCommit, byPaste, byDrop}) {
        SCOPED_TRACE(way.name);
        way.give(edit, u"\u0416"_s);
        EXPECT_EQ(edit->text(), shown + u"/2026-caf\u00E9"_s);
        EXPECT_EQ(validator->Notice(), u"A folder name cannot hold the character \"\u0416\": it was not added."_s);
    }
    pasteText(edit, u"\nx"_s);
    EXPECT_EQ(validator->Notice(), u"A folder name cannot hold a line break: none of the text that holds it was added."_s);
    // A foreign character is never traded for another or for a line break; taking one out is a
    // change like any other.
    for (const QString &given : {u"\u0416"_s, u"\n"_s, u"a\u0416"_s}) {
        edit->setSelection(7, 1);
        pasteText(edit, given);
        EXPECT_EQ(edit->text(), shown + u"/2026-caf\u00E9"_s) << given.toStdString();
    }
    edit->setCursorPosition(8);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), u"/data/\u65E5/exams/2026-caf\u00E9"_s);
}
