#include <AddNodeFormUnit.h>

#include <DropInput.h>
#include <HelpSystem.h>
#include <MessageService.h>
#include <TypedInput.h>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QPlainTextEdit *memo(TAddNodeForm &form)
{
    return form.findChild<QPlainTextEdit *>(u"txtText"_s);
}

} // namespace

TEST(AddNodeForm, EnterAcceptsEscClosesAndBlanksAreRefused)
{
    RecordingMessageService messages;
    ScopedMessageService scope(messages);
    {
        TAddNodeForm form;
        form.show();
        form.SetText(u"  Mammals  "_s);
        QTest::keyClick(memo(form), Qt::Key_Return);
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.GetText(), u"Mammals"_s);
        EXPECT_EQ(memo(form)->toPlainText(), u"  Mammals  "_s) << "Enter never reaches the memo";
    }
    {
        TAddNodeForm form;
        form.show();
        form.SetText(u"x"_s);
        QTest::keyClick(memo(form), Qt::Key_Escape);
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_FALSE(form.isVisible());
    }
    {
        TAddNodeForm form;
        form.show();
        form.SetText(u"   "_s);
        QTest::keyClick(memo(form), Qt::Key_Return);
        EXPECT_TRUE(form.isVisible()) << "the dialog stays open";
        EXPECT_TRUE(memo(form)->toPlainText().isEmpty());
        ASSERT_EQ(messages.requests().size(), 1);
        EXPECT_EQ(messages.requests().at(0).text, u"You must enter text."_s);
        EXPECT_EQ(messages.requests().at(0).owner, &form);
    }
}

TEST(AddNodeForm, TextLimitsFieldsAndHeights)
{
    TAddNodeForm form;
    EXPECT_TRUE(form.GetCanAccept());
    EXPECT_EQ(form.GetShape(), 0);
    EXPECT_EQ(form.height(), 185);
    EXPECT_EQ(HelpSystem::helpContext(memo(form)), 542);
    const auto *shapes = form.findChild<QComboBox *>(u"cbNodeImage"_s);
    ASSERT_EQ(shapes->count(), 7);
    EXPECT_EQ(shapes->itemText(6), u"Folder"_s);
    EXPECT_EQ(shapes->itemText(3), u"Category"_s);

    form.SetNodeFieldsVisible(false);
    EXPECT_EQ(form.height(), 130);
    EXPECT_EQ(HelpSystem::helpContext(memo(form)), 543);
    EXPECT_TRUE(shapes->isHidden());

    form.SetCanAccept(false);
    form.SetShape(6);
    EXPECT_FALSE(form.GetCanAccept());
    EXPECT_EQ(form.GetShape(), 6);

    form.SetText(QString(250, u'a'));
    form.show();
    QTest::keyClicks(memo(form), u"b"_s);
    EXPECT_EQ(memo(form)->toPlainText().size(), 250);
    form.SetText(u"ok"_s);
    memo(form)->insertPlainText(u"\u4e2d"_s);
    EXPECT_EQ(memo(form)->toPlainText(), u"ok"_s) << "text the code page cannot hold is refused";

    // Dragged out of an editor, such text (or text past the limit) is refused as a whole and the
    // editor keeps it; text the memo takes moves in.
    QTextEdit source;
    for (const QString &refused : {u"\u4e2d\u6587"_s, QString(249, u'a')}) {
        source.setPlainText(refused);
        source.selectAll();
        EXPECT_EQ(dragSelection(source, memo(form), QPoint(40, 8)), Qt::IgnoreAction);
        EXPECT_EQ(memo(form)->toPlainText(), u"ok"_s);
        EXPECT_EQ(source.toPlainText(), refused);
    }
    source.setPlainText(u"Caf\u00e9"_s);
    source.selectAll();
    EXPECT_EQ(dragSelection(source, memo(form), QPoint(40, 8)), Qt::MoveAction);
    EXPECT_TRUE(memo(form)->toPlainText().contains(u"Caf\u00e9"_s));
    EXPECT_EQ(source.toPlainText(), QString());
}

// The memo takes text composed, whichever way it comes (a key, an input method's commit, a
// paste), and refuses what the code page cannot hold however it was written.
TEST(AddNodeForm, TheTextIsTakenComposed)
{
    TAddNodeForm form;
    form.show();
    QPlainTextEdit *text = memo(form);
    text->setFocus();
    form.SetText(u"Caf"_s);
    text->insertPlainText(u"e\u0301"_s);
    EXPECT_EQ(text->toPlainText(), u"Caf\u00E9"_s);
    EXPECT_EQ(text->textCursor().position(), 4);
    commitText(text, u"\u010D"_s);
    EXPECT_EQ(text->toPlainText(), u"Caf\u00E9"_s);
    commitText(text, u"n\u0303"_s);
    EXPECT_EQ(text->toPlainText(), u"Caf\u00E9\u00F1"_s);
    text->insertPlainText(u"c\u030C"_s);
    EXPECT_EQ(text->toPlainText(), u"Caf\u00E9\u00F1"_s);
}

// A text the file holds comes back as it was when the dialog closes without its text changed
// (only the shape changed, or nothing): the memo shows a line break of two characters as two
// breaks and a no-break space as a space, which would otherwise be stored in their place.
// Changed, the text is what the memo shows.
TEST(AddNodeForm, AGivenTextComesBackAsGivenUntilItIsChanged)
{
    const QString given[] = {u"Line\r\nTwo"_s, u"Line\rTwo"_s, u"10\u00A0km"_s, u"  Tab\there  "_s};
    for (const QString &text : given) {
        SCOPED_TRACE(text.toStdString());
        TAddNodeForm form;
        form.show();
        form.SetText(text);
        form.SetShape(3);
        QTest::keyClick(memo(form), Qt::Key_Return);
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.GetText(), text.trimmed());

        memo(form)->moveCursor(QTextCursor::End);
        typeText(memo(form), u"s"_s);
        EXPECT_EQ(form.GetText(), (memo(form)->toPlainText()).trimmed());
        EXPECT_TRUE(form.GetText().endsWith(u's'));
    }
}

// A change refused (a character the code page lacks, or text past the 250 characters), however
// it comes, leaves the memo's undo steps as they were: Undo takes back the change before it,
// Redo gives it again.
TEST(AddNodeForm, UndoAfterARefusedChangeTakesBackTheChangeBeforeIt)
{
    TAddNodeForm form;
    form.show();
    QPlainTextEdit *text = memo(form);
    const QString refused[] = {u"Ж"_s, u"\u010D"_s, QString(250, u'z')};
    for (const TextWayIn &way : {byKey, byCommit, byPaste, byContextMenu}) {
        for (const QString &given : refused) {
            if (way.give == typeText && given.size() > 1)
                continue;
            SCOPED_TRACE(std::string(way.name) + " " + given.left(3).toStdString());
            form.SetText(u"Cat"_s);
            text->setFocus();
            typeText(text, u"s"_s);
            way.give(text, given);
            EXPECT_EQ(text->toPlainText(), u"Cats"_s);
            QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(text->toPlainText(), u"Cat"_s);
            QTest::keyClick(text, Qt::Key_Y, Qt::ControlModifier);
            EXPECT_EQ(text->toPlainText(), u"Cats"_s);
        }
    }
    // A combining accent typed after its letter is taken as the letter typed accented.
    form.SetText(u"Caf"_s);
    typeText(text, u"e\u0301"_s);
    EXPECT_EQ(text->toPlainText(), u"Caf\u00E9"_s);
    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(text->toPlainText(), u"Caf\u00E9"_s);
}
