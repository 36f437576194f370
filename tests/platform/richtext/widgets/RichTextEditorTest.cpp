#include <RichTextEditor.h>
#include <RichTextView.h>

#include <BuiltInStyles.h>
#include <RVDocumentBridge.h>
#include <RVFCodec.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray line(const char *text) { return QByteArray(text) + "\r\n"; }

// Types text that has no key of its own, as a keyboard layout or an input method delivers it.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &press);
    }
}

QByteArray stored(const QList<RVItem> &items)
{
    RVDocument document;
    document.items = items;
    return writeRVFDocument(document);
}

} // namespace

TEST(RichTextView, UneditedDocumentSavesItsOwnBytes)
{
    TRVStyle styles = makeBuiltInStyleTable();
    // Two records the writer would have grouped into one: still given back as they came.
    const QByteArray bytes = line("-8 1 2") + line("4 1 0 0 0 0") + line("one") + line("4 1 0 0 0 0") + line("two");
    RichTextView view(styles, nullptr);
    EXPECT_TRUE(view.loadDocument(bytes));
    EXPECT_EQ(view.toPlainText(), u"one\ntwo"_s);
    EXPECT_EQ(view.saveDocument(), bytes);
}

TEST(RichTextView, HalfReadBlockIsWrittenBackWhole)
{
    TRVStyle styles = makeBuiltInStyleTable();
    const QByteArray bytes = line("-8 1 2") + line("4 1 0 0 0 0") + line("kept") + line("40 1 0 0 0 0") + line("x");
    RichTextEditor editor(styles, nullptr);
    EXPECT_FALSE(editor.loadDocument(bytes));
    EXPECT_FALSE(editor.isLoadComplete());
    EXPECT_EQ(editor.toPlainText(), u"kept"_s);
    EXPECT_EQ(editor.saveDocument(), bytes);

    editor.moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor, u"!"_s);
    EXPECT_EQ(editor.saveDocument(), stored({RVItem::makeText(4, 0, u"kept!"_s, false)}));
}

TEST(RichTextEditor, ReadOnlyParagraphsRefuseEdits)
{
    TRVStyle styles = makeBuiltInStyleTable();
    const QByteArray bytes = stored({RVItem::makeText(0, RVBuiltIn::ProtectedData, u"locked"_s, true),
                                     RVItem::makeText(0, 0, u"free"_s, true)});
    RichTextEditor editor(styles, nullptr);
    editor.loadDocument(bytes);
    editor.moveCursor(QTextCursor::Start);
    QTest::keyClicks(&editor, u"xy"_s);
    QTest::keyClick(&editor, Qt::Key_Delete);
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_EQ(editor.toPlainText(), u"locked\nfree"_s);
    EXPECT_EQ(editor.saveDocument(), bytes);

    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(editor.document()->findBlockByNumber(1).position());
    editor.setTextCursor(cursor);
    QTest::keyClick(&editor, Qt::Key_Backspace);
    EXPECT_EQ(editor.toPlainText(), u"locked\nfree"_s);
    QTest::keyClicks(&editor, u"so "_s);
    EXPECT_EQ(editor.toPlainText(), u"locked\nso free"_s);
}

TEST(RichTextEditor, NoReturnParagraphIgnoresEnter)
{
    TRVStyle styles = makeBuiltInStyleTable();
    RichTextEditor editor(styles, nullptr);
    editor.loadDocument(stored({RVItem::makeText(0, RVBuiltIn::NoReturn, u"one line"_s, true)}));
    editor.moveCursor(QTextCursor::End);
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_EQ(editor.document()->blockCount(), 1);

    editor.loadDocument(stored({RVItem::makeText(0, 0, u"ab"_s, true)}));
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(1);
    editor.setTextCursor(cursor);
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_EQ(editor.saveDocument(),
              stored({RVItem::makeText(0, 0, u"a"_s, true), RVItem::makeText(0, 0, u"b"_s, true)}));
}

TEST(RichTextEditor, TextBeyondTheCodePageIsTypedInAUnicodeStyle)
{
    TRVStyle styles = makeBuiltInStyleTable();
    RichTextEditor editor(styles, nullptr);
    editor.loadDocument(stored({RVItem::makeText(RVBuiltIn::MonowidthBold, 0, u"code "_s, false)}));
    editor.moveCursor(QTextCursor::End);
    typeText(&editor, u"\u0416\u20ac"_s);
    ASSERT_EQ(styles.TextStyles().size(), 18u);
    EXPECT_TRUE(styles.TextStyles()[17].Unicode);
    EXPECT_EQ(styles.TextStyles()[17].FontName, u"Courier New"_s);
    const RVDocument saved = readRVFDocument(editor.saveDocument(), styleCountsOf(styles));
    ASSERT_EQ(saved.items.size(), 2);
    EXPECT_EQ(saved.items[0].text, u"code "_s);
    EXPECT_EQ(saved.items[1].text, u"\u0416\u20ac"_s);
    EXPECT_EQ(saved.items[1].styleNo, 17);
    EXPECT_TRUE(saved.items[1].isUnicode());
}

TEST(RichTextEditor, TypingAfterAPictureMakesText)
{
    TRVStyle styles = makeBuiltInStyleTable();
    RichTextEditor editor(styles, nullptr);
    const RVItem picture = RVItem::makePicture("TGIFImage", "GIF89a", 0, 0);
    editor.loadDocument(stored({picture}));
    editor.moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor, u"ab"_s);
    const RVDocument saved = readRVFDocument(editor.saveDocument(), styleCountsOf(styles));
    ASSERT_EQ(saved.items.size(), 2);
    EXPECT_EQ(saved.items[0], picture);
    EXPECT_EQ(saved.items[1].text, u"ab"_s);
    EXPECT_EQ(saved.items[1].options, RVItemOption::ContinuesParagraph | RVItemOption::Unicode);
}

TEST(RichTextEditor, BoldWordAddsExactlyOneStyle)
{
    TRVStyle styles = makeBuiltInStyleTable();
    RichTextEditor editor(styles, nullptr);
    editor.loadDocument(stored({RVItem::makeText(0, 0, u"one two three"_s, true)}));
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    applyTextStyleConversion(cursor, styles, [](TFontInfo &font) { font.Style |= RVFontStyle::fsBold; });
    EXPECT_EQ(styles.TextStyles().size(), 18u);
    const RVDocument saved = readRVFDocument(editor.saveDocument(), styleCountsOf(styles));
    ASSERT_EQ(saved.items.size(), 3);
    EXPECT_EQ(saved.items[1].styleNo, 17);
    EXPECT_TRUE(styles.TextStyles()[17].Style & RVFontStyle::fsBold);
}

TEST(RichTextView, InactiveSelectionUsesTheButtonFace)
{
    TRVStyle styles = makeBuiltInStyleTable();
    RichTextView view(styles, nullptr);
    EXPECT_EQ(view.palette().color(QPalette::Inactive, QPalette::Highlight), toQColor(clBtnFace));
    EXPECT_EQ(view.palette().color(QPalette::Inactive, QPalette::HighlightedText), toQColor(clWindowText));
}

TEST(RichTextEditor, LineBreaksOfEveryKindBecomeOneSpace)
{
    const struct
    {
        QString text;
        QString line;
    } cases[] = {
        {u"New\r\nYork"_s, u"New York"_s},
        {u"New\nYork"_s, u"New York"_s},
        {u"New\rYork"_s, u"New York"_s},
        {u"New\u2028York"_s, u"New York"_s},
        {u"New\u2029York"_s, u"New York"_s},
        {u"a\n\nb"_s, u"a  b"_s},
        {u"a\r\n\r\nb\r"_s, u"a  b "_s},
        {u"\n\rx"_s, u"  x"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(ClipboardTextToLine(c.text), c.line);
    }

    // A paragraph that takes no returns takes pasted lines on one line.
    TRVStyle styles = makeBuiltInStyleTable();
    RichTextEditor editor(styles, nullptr);
    editor.loadDocument(stored({RVItem::makeText(0, RVBuiltIn::NoReturn, u"x"_s, true)}));
    editor.moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText(u"New\nYork"_s);
    editor.paste();
    EXPECT_EQ(editor.toPlainText(), u"xNew York"_s);
}
