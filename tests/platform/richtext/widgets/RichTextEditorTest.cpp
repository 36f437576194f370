#include <RichTextEditor.h>
#include <RichTextView.h>

#include <BuiltInStyles.h>
#include <RVDocumentBridge.h>
#include <RVFCodec.h>

#include <DropInput.h>
#include <OfficeRtf.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>
#include <QTextEdit>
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

// Three paragraphs in several text and paragraph styles, as stored.
QByteArray threeFormattedParagraphs()
{
    return stored({RVItem::makeText(0, 0, u"The first"_s, false),
                   RVItem::makeText(1, 0, u" bold"_s, false, RVItemOption::ContinuesParagraph),
                   RVItem::makeText(0, 1, u"Second paragraph"_s, false), RVItem::makeText(3, 0, u"Third"_s, false)});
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

    // A drag onto the locked paragraph is refused before anything moves; onto the free one the
    // text moves.
    editor.resize(300, 120);
    editor.show();
    QTextEdit source;
    source.setPlainText(u"word"_s);
    const auto placeOf = [&editor](int position) {
        QTextCursor at(editor.document());
        at.setPosition(position);
        return editor.cursorRect(at).center();
    };
    source.selectAll();
    EXPECT_EQ(dragSelection(source, &editor, placeOf(2)), Qt::IgnoreAction);
    EXPECT_EQ(editor.toPlainText(), u"locked\nso free"_s);
    EXPECT_EQ(source.toPlainText(), u"word"_s);
    source.selectAll();
    EXPECT_EQ(dragSelection(source, &editor, placeOf(int(editor.toPlainText().size()))), Qt::MoveAction);
    EXPECT_EQ(editor.toPlainText(), u"locked\nso freeword"_s);
    EXPECT_EQ(source.toPlainText(), QString());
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

// ---- copy and paste -------------------------------------------------------------------------------

namespace {

// A table with the built-in styles and the added ones given, in order.
TRVStyle tableWith(const QList<TFontInfo> &added)
{
    TRVStyle styles = makeBuiltInStyleTable();
    for (const TFontInfo &font : added)
        styles.TextStyles().push_back(font);
    return styles;
}

TFontInfo addedFont(int fontStyle, TColor color, int size = 10)
{
    TFontInfo font;
    font.Standard = false;
    font.Style = fontStyle;
    font.Color = color;
    font.Size = size;
    return font;
}

// The text items of the editor's document, with the style each has in the editor's table.
struct TextRun
{
    QString text;
    TFontInfo font;
    bool startsParagraph;
};
QList<TextRun> runsOf(RichTextEditor &editor)
{
    QList<TextRun> runs;
    for (const RVItem &item : editor.rvDocument().items) {
        if (item.kind == RVItemKind::Text)
            runs.append({item.text, editor.styles().textStyle(item.styleNo), item.startsParagraph()});
    }
    return runs;
}

} // namespace

// What is copied pastes into an editor of another style table with the same look: its added
// styles are found or appended there, the built-in ones keep their meaning, and the first
// paragraph goes on where the caret was.
TEST(RichTextEditor, CopiedTextPastesWithItsStylesIntoAnotherTable)
{
    // A colour is what RTF does not carry: only the native format brings it across.
    const TFontInfo fancy = addedFont(RVFontStyle::fsBold | RVFontStyle::fsItalic, clNavy);
    TRVStyle sourceStyles = tableWith({fancy});
    RichTextEditor source(sourceStyles, nullptr);
    source.loadDocument(stored({RVItem::makeText(0, 0, u"plain "_s, false),
                                RVItem::makeText(17, 0, u"fancy"_s, false, RVItemOption::ContinuesParagraph),
                                RVItem::makeText(RVBuiltIn::MonowidthFont, 0, u"mono"_s, false)}));
    source.selectAll();
    source.copy();
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->hasFormat(u"application/x-orvanta-richtext"_s));
    EXPECT_TRUE(copied->hasFormat(u"text/rtf"_s));
    EXPECT_EQ(copied->text(), u"plain fancy\nmono"_s);

    // The target's index 17 is another style, and an equal one stands further on.
    const TFontInfo other = addedFont(RVFontStyle::fsUnderline, clBlack);
    TRVStyle targetStyles = tableWith({other, fancy});
    RichTextEditor target(targetStyles, nullptr);
    target.loadDocument(stored({RVItem::makeText(0, 0, u"x"_s, false)}));
    target.moveCursor(QTextCursor::End);
    target.paste();
    const QList<TextRun> runs = runsOf(target);
    // The first paragraph goes on in the caret's, in the same style, so one run holds both.
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[0].text, u"xplain "_s);
    EXPECT_EQ(runs[1].text, u"fancy"_s);
    EXPECT_FALSE(runs[1].startsParagraph);
    EXPECT_TRUE(runs[1].font.isEqual(fancy));
    EXPECT_EQ(runs[2].text, u"mono"_s);
    EXPECT_TRUE(runs[2].startsParagraph);
    EXPECT_EQ(runs[2].font.FontName, u"Courier New"_s);
    EXPECT_EQ(targetStyles.TextStyles().size(), std::size_t(kBuiltInTextStyleCount + 2));

    // One undo step takes the whole paste back.
    target.undo();
    EXPECT_EQ(target.toPlainText(), u"x"_s);

    // A plain-text editor copies text alone.
    source.setCopiesPlainText(true);
    source.copy();
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{u"text/plain"_s});
}

// An office suite's RTF keeps its colours in styles of the table and its lists as list
// paragraphs, in the bytes the editor saves: bullets, and numbers that start anew at the list.
TEST(RichTextEditor, AnOfficeSuitesRtfPastesWithItsColoursAndLists)
{
    TRVStyle styles = makeBuiltInStyleTable();
    RichTextEditor editor(styles, nullptr);
    editor.loadDocument(stored({RVItem::makeText(0, RVBuiltIn::ExplanationPara, u"x"_s, false)}));
    editor.moveCursor(QTextCursor::End);
    auto *data = new QMimeData;
    data->setData(u"text/rtf"_s, officeColoursAndLists());
    QGuiApplication::clipboard()->setMimeData(data);
    editor.paste();

    const RVDocument document = readRVFDocument(editor.saveDocument(), styleCountsOf(styles));
    EXPECT_EQ(documentPlainText(document),
              u"xPlain bold red text marked\nfirst item\nsecond item\nstep one\nstep two\nAfter the lists."_s);
    QList<RVItem> markers;
    for (const RVItem &item : document.items) {
        if (item.kind == RVItemKind::ListMarker)
            markers.append(item);
        EXPECT_EQ(item.paraNo, RVBuiltIn::ExplanationPara);
    }
    const int para = RVBuiltIn::ExplanationPara;
    EXPECT_EQ(markers, (QList<RVItem>{RVItem::makeListMarker(RVBuiltIn::Bullets, 0, 1, false, para),
                                      RVItem::makeListMarker(RVBuiltIn::Bullets, 0, 1, false, para),
                                      RVItem::makeListMarker(RVBuiltIn::Numbering, 0, 1, true, para),
                                      RVItem::makeListMarker(RVBuiltIn::Numbering, 0, 1, false, para)}));
    auto fontOf = [&](const QString &text) {
        for (const RVItem &item : document.items) {
            if (item.kind == RVItemKind::Text && item.text == text)
                return styles.textStyle(item.styleNo);
        }
        ADD_FAILURE() << text.toStdString();
        return TFontInfo();
    };
    EXPECT_EQ(fontOf(u"red text"_s).Color, clRed);
    EXPECT_EQ(fontOf(u"red text"_s).BackColor, clNone);
    EXPECT_EQ(fontOf(u"marked"_s).BackColor, colorValue(0x00FFFF));
    EXPECT_EQ(fontOf(u"marked"_s).Color, clWindowText);
    EXPECT_EQ(fontOf(u"bold"_s).Style, RVFontStyle::fsBold);
    EXPECT_EQ(fontOf(u"first item"_s).Color, clWindowText);
}

// Pasted list items that come first make an empty paragraph the first item; in a paragraph with
// text the first goes on in it without a marker.
TEST(RichTextEditor, PastedListItemsFirstStartAnItemOnlyInAnEmptyParagraph)
{
    struct Case
    {
        const char *where;
        QString before;
        QString text;
        int markers;
    };
    const Case cases[] = {{"empty paragraph", QString(), u"a\nb"_s, 2}, {"after text", u"x"_s, u"xa\nb"_s, 1}};
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.where);
        TRVStyle styles = makeBuiltInStyleTable();
        RichTextEditor editor(styles, nullptr);
        editor.loadDocument(stored({RVItem::makeText(0, 0, testCase.before, false)}));
        editor.moveCursor(QTextCursor::End);
        auto *data = new QMimeData;
        data->setData(u"text/rtf"_s, officeRtf(officeBulletItem("a") + officeBulletItem("b")));
        QGuiApplication::clipboard()->setMimeData(data);
        editor.paste();
        const RVDocument document = readRVFDocument(editor.saveDocument(), styleCountsOf(styles));
        EXPECT_EQ(documentPlainText(document), testCase.text);
        const auto markers = std::count_if(document.items.cbegin(), document.items.cend(),
                                           [](const RVItem &item) { return item.kind == RVItemKind::ListMarker; });
        EXPECT_EQ(markers, testCase.markers);
        EXPECT_EQ(document.items.first().kind, testCase.markers == 2 ? RVItemKind::ListMarker : RVItemKind::Text);
    }
}

// Other programs give RTF: its runs keep their weight, slant, underline, pitch and size in styles
// found or appended in the table, in the caret's paragraph style; a paragraph that takes no
// returns takes it on one line.
TEST(RichTextEditor, RtfPastesWithItsLook)
{
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fmodern Courier New;}}"
                           "\\f0\\fs20 Take {\\b bold} and {\\f1 code}\\par {\\i\\fs24 next}\\par}";
    struct Case
    {
        const char *where;
        int paraNo;
        QString text;
    };
    const Case cases[] = {{"normal paragraph", RVBuiltIn::NormalText, u"xTake bold and code\nnext"_s},
                          {"paragraph without returns", RVBuiltIn::NoReturn, u"xTake bold and code next"_s}};
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.where);
        TRVStyle styles = makeBuiltInStyleTable();
        RichTextEditor editor(styles, nullptr);
        editor.loadDocument(stored({RVItem::makeText(0, testCase.paraNo, u"x"_s, false)}));
        editor.moveCursor(QTextCursor::End);
        auto *data = new QMimeData;
        data->setData(u"text/rtf"_s, rtf);
        QGuiApplication::clipboard()->setMimeData(data);
        editor.paste();
        EXPECT_EQ(editor.toPlainText(), testCase.text);
        const RVDocument document = editor.rvDocument();
        for (const RVItem &item : document.items)
            EXPECT_EQ(item.paraNo, testCase.paraNo) << item.text.toStdString();
        auto fontOf = [&](const QString &text) {
            // A run of the caret's style goes on in the text before it; joined paragraphs begin
            // with the space that parts them.
            for (const TextRun &run : runsOf(editor))
                if (run.text.trimmed().endsWith(text.trimmed()))
                    return run.font;
            ADD_FAILURE() << text.toStdString();
            return TFontInfo();
        };
        EXPECT_EQ(fontOf(u"bold"_s).Style, RVFontStyle::fsBold);
        EXPECT_EQ(fontOf(u"bold"_s).FontName, u"Arial"_s);
        EXPECT_EQ(fontOf(u"code"_s).FontName, u"Courier New"_s);
        EXPECT_EQ(fontOf(u"code"_s).Size, 10);
        EXPECT_EQ(fontOf(u"next"_s).Style, RVFontStyle::fsItalic);
        EXPECT_EQ(fontOf(u"next"_s).Size, 12);
        // "Take " is the main text style itself.
        EXPECT_TRUE(fontOf(u"Take "_s).isEqual(styles.textStyle(RVBuiltIn::MainText)));
    }
}

// Pasted RTF leaves out what its writer marked hidden.
TEST(RichTextEditor, PastedRtfLeavesOutHiddenText)
{
    TRVStyle styles = makeBuiltInStyleTable();
    RichTextEditor editor(styles, nullptr);
    editor.loadDocument(stored({RVItem::makeText(0, 0, QString(), false)}));
    auto *data = new QMimeData;
    data->setData(u"text/rtf"_s, officeHiddenText());
    QGuiApplication::clipboard()->setMimeData(data);
    editor.paste();
    QStringList shown;
    for (const char *text : officeHiddenTextShown)
        shown.append(QString::fromLatin1(text));
    EXPECT_EQ(documentPlainText(readRVFDocument(editor.saveDocument(), styleCountsOf(styles))), shown.join(u'\n'));
}

// RTF that cannot be read: with text beside it the text is pasted as before, without a word;
// alone, nothing is pasted and the editor tells why, for a paste and for a drop alike.
TEST(RichTextEditor, UnreadableRtfAloneIsRefusedWithItsReason)
{
    const struct
    {
        const char *name;
        QByteArray rtf;
        QString reason;
    } sources[] = {{"nested too deeply", "{\\rtf1 " + QByteArray(300, '{') + "x" + QByteArray(300, '}') + "}",
                    u"groups are nested too deeply"_s},
                   {"cut", "{\\rtf1\\ansi{\\b bold} and more", u"the file ends inside a group"_s}};
    for (const auto &source : sources) {
        for (const bool withText : {false, true}) {
            for (const bool isDrop : {false, true}) {
                SCOPED_TRACE(std::string(source.name) + (withText ? " with text" : " alone") + (isDrop ? " dropped" : " pasted"));
                TRVStyle styles = makeBuiltInStyleTable();
                RichTextEditor editor(styles, nullptr);
                editor.resize(300, 200);
                editor.show();
                editor.loadDocument(stored({RVItem::makeText(0, 0, u"x"_s, false)}));
                editor.moveCursor(QTextCursor::End);
                QStringList reasons;
                QObject::connect(&editor, &RichTextEditor::rtfRefused, &editor,
                                 [&reasons](const QString &reason) { reasons.append(reason); });
                auto *data = new QMimeData;
                data->setData(u"text/rtf"_s, source.rtf);
                if (withText)
                    data->setText(u"plain"_s);
                if (isDrop) {
                    dropData(&editor, data, QPoint(250, 150));
                    delete data;
                } else {
                    QGuiApplication::clipboard()->setMimeData(data);
                    editor.paste();
                }
                EXPECT_EQ(editor.toPlainText(), withText ? u"xplain"_s : u"x"_s);
                EXPECT_EQ(reasons, withText ? QStringList() : QStringList{source.reason});
            }
        }
    }
}

// Deleting the whole of a text as it was loaded keeps the loaded bytes for its undo instead of
// Qt's record of every piece removed; what the author gets is what Qt's own deletion gives (that
// of a text marked changed): the text, its formats and its caret after the deletion,
// the undo and the redo; and the modified mark, unmodified again once the deletion is undone.
TEST(RichTextEditor, DeletingAWholeTextAsLoadedIsUndoneAndRedoneAsQtsOwnDeletion)
{
    TRVStyle styles = makeBuiltInStyleTable();
    const QByteArray bytes = threeFormattedParagraphs();
    struct State
    {
        QByteArray saved;
        // The text and its formats, written anew whether changed or not.
        QByteArray written;
        int caret = -1;
        bool isModified = false;
        bool operator==(const State &) const = default;
    };
    const auto state = [&styles](RichTextEditor &editor) {
        TRVStyle scratch = styles;
        return State{editor.saveDocument(), saveRVFBytes(*editor.document(), scratch), editor.textCursor().position(),
                     editor.document()->isModified()};
    };
    for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        SCOPED_TRACE(key == Qt::Key_Delete ? "Delete" : "Backspace");
        // As loaded; and marked changed, which Qt deletes its own way.
        RichTextEditor loaded(styles, nullptr);
        loaded.loadDocument(bytes);
        RichTextEditor changed(styles, nullptr);
        changed.loadDocument(bytes);
        changed.document()->setModified(true);
        std::vector<State> steps[2];
        RichTextEditor *editors[] = {&loaded, &changed};
        for (int i = 0; i < 2; ++i) {
            RichTextEditor &editor = *editors[i];
            editor.selectAll();
            QTest::keyClick(&editor, key);
            steps[i].push_back(state(editor));
            editor.undoChange();
            steps[i].push_back(state(editor));
            editor.redoChange();
            steps[i].push_back(state(editor));
            editor.undoChange();
            steps[i].push_back(state(editor));
        }
        EXPECT_TRUE(loaded.toPlainText().startsWith(u"The first bold"_s));
        EXPECT_EQ(steps[0][1].saved, bytes);
        EXPECT_FALSE(steps[0][1].isModified);
        EXPECT_TRUE(steps[0][0].isModified);
        EXPECT_TRUE(steps[0][2].isModified);
        EXPECT_EQ(steps[0][2].saved, steps[1][2].saved);
        EXPECT_EQ(steps[0][3], steps[0][1]);
        for (size_t step = 0; step < steps[0].size(); ++step) {
            SCOPED_TRACE(step);
            EXPECT_EQ(steps[0][step].written, steps[1][step].written);
            EXPECT_EQ(steps[0][step].caret, steps[1][step].caret);
        }
        EXPECT_EQ(loaded.document()->availableUndoSteps(), 0);
        EXPECT_TRUE(loaded.isRedoAvailable());
    }
}

namespace {

// What a step sequence leaves in an editor: its text and formats (written anew whether changed
// or not), what it has to undo and redo, as the Edit menu and the editor's signals tell it, and
// its caret.
struct EditorState
{
    QString text;
    QByteArray written;
    bool isModified = false;
    bool canUndo = false;
    bool canRedo = false;
    bool isUndoTold = false;
    bool isRedoTold = false;
    int caret = 0;
    bool operator==(const EditorState &) const = default;
};

void PrintTo(const EditorState &state, std::ostream *out)
{
    *out << '"' << state.text.toStdString() << "\" " << state.written.size()
         << " bytes" << (state.isModified ? ", modified" : "") << (state.canUndo ? ", undo" : "")
         << (state.canRedo ? ", redo" : "") << (state.isUndoTold ? ", undo told" : "")
         << (state.isRedoTold ? ", redo told" : "") << " caret " << state.caret;
}

// An editor with the undo and redo availability it last told.
class ToldEditor
{
public:
    explicit ToldEditor(TRVStyle &styles) : editor(styles, nullptr)
    {
        QObject::connect(&editor, &QTextEdit::undoAvailable, &editor, [this](bool is) { m_isUndoTold = is; });
        QObject::connect(&editor, &QTextEdit::redoAvailable, &editor, [this](bool is) { m_isRedoTold = is; });
    }

    EditorState state(const TRVStyle &styles)
    {
        TRVStyle scratch = styles;
        return EditorState{editor.toPlainText(), saveRVFBytes(*editor.document(), scratch),
                           editor.document()->isModified(), editor.isUndoAvailable(), editor.isRedoAvailable(),
                           m_isUndoTold, m_isRedoTold, editor.textCursor().position()};
    }

    // One step of a sequence, by its letter: d Ctrl+A and Delete, b Ctrl+A and Backspace, D the
    // Edit menu's Select All and Delete, t typing, e Enter, z Ctrl+Z, y Ctrl+Y, Y Ctrl+Shift+Z, u
    // and r the Edit menu's Undo and Redo, s a click at the start (no step).
    void take(char step)
    {
        switch (step) {
        case 'd': QTest::keyClick(&editor, Qt::Key_A, Qt::ControlModifier); QTest::keyClick(&editor, Qt::Key_Delete); break;
        case 'b': QTest::keyClick(&editor, Qt::Key_A, Qt::ControlModifier); QTest::keyClick(&editor, Qt::Key_Backspace); break;
        case 'D': editor.selectAll(); editor.deleteSelection(); break;
        case 't': QTest::keyClicks(&editor, u"ab"_s); break;
        case 'e': QTest::keyClick(&editor, Qt::Key_Return); break;
        case 'z': QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier); break;
        case 'y': QTest::keyClick(&editor, Qt::Key_Y, Qt::ControlModifier); break;
        case 'Y': QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); break;
        case 'u': editor.undoChange(); break;
        case 'r': editor.redoChange(); break;
        case 's': editor.moveCursor(QTextCursor::Start); break;
        default: FAIL() << "no step " << step;
        }
    }

    RichTextEditor editor;

private:
    bool m_isUndoTold = false;
    bool m_isRedoTold = false;
};

} // namespace

// Deleting a text as loaded whole is a step the editor keeps beside Qt's record of the others. In
// any order of steps the text, the bytes stored, what there is to undo and redo and the modified
// mark are those Qt's own record gives, where the same text is not as loaded and every deletion
// is Qt's own; the text as loaded is stored as the bytes it was loaded from.
TEST(RichTextEditor, ADeletionOfAWholeTextAsLoadedTakesItsPlaceAmongQtsOwnSteps)
{
    TRVStyle styles = makeBuiltInStyleTable();
    const QByteArray bytes = threeFormattedParagraphs();
    const char *const sequences[] = {
        "dzyzYzyz",       // the deletion undone and redone, by keys
        "DuruDrz",        // by the Edit menu, deleting again while it is deleted
        "bzyz",           // Backspace
        "dztzzyy",        // typing after the deletion is undone drops its redo
        "dtzzyyzzz",      // typing after the deletion, undone before it and redone after it
        "dtetzzzzyYyyzz", // several steps of Qt's after the deletion
        "dtzztyzzyyy",    // typing again where those steps were
        "dtzzyyzztzzz",   // typing again after the deletion, undone and redone
        "dtzzytdzzzyyy",  // a deletion of a text no longer as loaded is Qt's own
        "tzdzyzy",        // the deletion drops the redo of typing undone before it
        "tdzzyy",         // a text typed into is deleted Qt's way
        "sdzdzz",         // deleted again after its undo
        "dzzyyyzz",       // more undo and redo than there is
    };
    for (const char *sequence : sequences) {
        SCOPED_TRACE(sequence);
        ToldEditor loaded(styles);
        loaded.editor.loadDocument(bytes);
        ToldEditor qtsOwn(styles);
        qtsOwn.editor.setRVDocument(readRVFDocument(bytes, styleCountsOf(styles)));
        for (const char *step = sequence; *step != 0; ++step) {
            SCOPED_TRACE(*step);
            loaded.take(*step);
            qtsOwn.take(*step);
            const EditorState state = loaded.state(styles);
            const EditorState expected = qtsOwn.state(styles);
            EXPECT_EQ(state, expected);
            EXPECT_EQ(loaded.editor.saveDocument(), state.isModified ? state.written : bytes);
        }
    }
}
