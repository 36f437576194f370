/*
 * Tests for TRVFControl, the control that applies font, paragraph, list, paste and merge commands
 * to a RichTextEditor it is bound to. The fixture builds one built-in style table and gives it to
 * both the editor and the control, so each command's effect shows up as new or reused entries in
 * that shared table. The checks read the result back as style numbers on characters and blocks.
 * Most tests load a document, then call BindEditor, then set a selection, then issue a command. A
 * RecordingMessageService stays installed for the fixture's lifetime, so user-facing messages can
 * be checked.
 */
#include <OXARVF.h>

#include <BuiltInStyles.h>
#include <MessageService.h>
#include <QuestionTableEditor.h>
#include <RVDocumentBridge.h>
#include <RichTextEditor.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The exact message expected when a paste finds a picture on the clipboard, compared whole in the
// picture test.
const QString pictureRefusal = u"Inserting pictures from the Clipboard is forbidden. Use the Insert Picture From File "
                               u"command on the Edit menu."_s;

class FormatControlTest : public ::testing::Test
{
protected:
    // Gives the editor real geometry, so layout-based queries such as cursorRect, used by the drop
    // route, return usable points.
    FormatControlTest() { editor.resize(400, 200); }

    // Paragraphs of plain text in style 0.
    void load(const QStringList &paragraphs)
    {
        // Each item is appended without ContinuesParagraph, so each string becomes its own block.
        RVDocument document;
        for (const QString &text : paragraphs)
            document.items.append(RVItem::makeText(0, 0, text, false));
        editor.setRVDocument(document);
    }

    void select(int from, int to)
    {
        // The anchor goes to from and the caret to to, so from == to clears the selection. Setting
        // the cursor is what makes a bound control report caret state.
        QTextCursor cursor = editor.textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);
    }

    int styleAt(int position)
    {
        QTextCursor cursor(editor.document());
        // QTextCursor::charFormat reads the character before the cursor, so the +1 makes
        // styleAt(0) read the first character, not the format at the block start.
        cursor.setPosition(position + 1);
        return cursor.charFormat().property(RVTextProperty::StyleNo).toInt();
    }

    int paraStyleOfBlock(int block)
    {
        // Reads the paragraph style number stored on the block. toInt yields 0 when the property
        // is absent, the same as the built-in paragraph style.
        return editor.document()->findBlockByNumber(block).blockFormat().property(RVTextProperty::ParaNo).toInt();
    }

    // Members are built in declaration order: the recorder exists before the scope installs it,
    // and styles exists before the editor and control that take it.
    RecordingMessageService messages;
    ScopedMessageService scope{messages};
    TRVStyle styles = makeBuiltInStyleTable();
    RichTextEditor editor{styles, nullptr};
    TRVFControl control{styles};
};

} // namespace

TEST_F(FormatControlTest, BoldTwiceReusesTheStyleMadeTheFirstTime)
{
    load({u"alpha beta gamma"_s});
    control.BindEditor(&editor, 0);
    // The style count before the command, so the test can see exactly one style being added.
    const std::size_t before = styles.TextStyles().size();
    select(0, 5);
    control.ApplyFontCommand(TRVFControl::fcBold, true);
    ASSERT_EQ(styles.TextStyles().size(), before + 1);
    const int bold = styleAt(0);
    EXPECT_TRUE(styles.textStyle(bold).Style & RVFontStyle::fsBold);
    EXPECT_FALSE(styles.textStyle(bold).Standard);
    EXPECT_EQ(styleAt(6), 0);

    // Positions 11–16 are "gamma". Bolding it must find the bold style made for "alpha" instead of
    // adding a second one.
    select(11, 16);
    control.ApplyFontCommand(TRVFControl::fcBold, true);
    EXPECT_EQ(styles.TextStyles().size(), before + 1);
    EXPECT_EQ(styleAt(11), bold);
    // The built-in style is unchanged.
    EXPECT_EQ(styles.textStyle(0).Style, 0);
}

TEST_F(FormatControlTest, ACommandWithoutSelectionFormatsTheWordAtTheCaretAndLeavesTheCaret)
{
    load({u"alpha beta gamma"_s});
    control.BindEditor(&editor, 0);
    // Caret at 8 lies inside "beta" (6–10), so the word is 6..9. The spaces at 5 and 10 must stay
    // in style 0.
    select(8, 8);
    control.ApplyFontCommand(TRVFControl::fcItalic, true);
    EXPECT_EQ(editor.textCursor().position(), 8);
    EXPECT_FALSE(editor.textCursor().hasSelection());
    const int italic = styleAt(6);
    EXPECT_TRUE(styles.textStyle(italic).Style & RVFontStyle::fsItalic);
    EXPECT_EQ(styleAt(9), italic);
    EXPECT_EQ(styleAt(5), 0);
    EXPECT_EQ(styleAt(10), 0);
    // Each run keeps its other attributes: bold over the italic word keeps it italic.
    select(6, 10);
    control.ApplyFontCommand(TRVFControl::fcBold, true);
    EXPECT_EQ(styles.textStyle(styleAt(6)).Style, RVFontStyle::fsItalic | RVFontStyle::fsBold);
}

TEST_F(FormatControlTest, FontCodesChangeOneAttributeEach)
{
    // The size command reads its index through this callback. Index 2 must give size 12, and index
    // 5 must leave the text unchanged.
    int sizeIndex = 2;
    control.OnGetFontSizeIndex = [&sizeIndex] { return sizeIndex; };
    const struct
    {
        int code;
        bool checked;
        // Predicate over the resulting font, checking only the attribute the code should change.
        std::function<bool(const TFontInfo &)> holds;
    } cases[] = {
        {TRVFControl::fcCourier, true, [](const TFontInfo &f) { return f.FontName == u"Courier New"_s; }},
        {TRVFControl::fcArial, true, [](const TFontInfo &f) { return f.FontName == u"Arial"_s; }},
        {TRVFControl::fcUnderline, true, [](const TFontInfo &f) { return f.Style == RVFontStyle::fsUnderline; }},
        {TRVFControl::fcSuperscript, true, [](const TFontInfo &f) { return f.VShift == 30; }},
        {TRVFControl::fcSubscript, true, [](const TFontInfo &f) { return f.VShift == -30; }},
        {TRVFControl::fcSubscript, false, [](const TFontInfo &f) { return f.VShift == 0; }},
        {TRVFControl::fcSize, true, [](const TFontInfo &f) { return f.Size == 12; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        load({u"word"_s});
        control.BindEditor(&editor, 0);
        select(0, 4);
        // Switches to Courier first, so the Arial case starts from a different font name.
        if (c.code == TRVFControl::fcArial)
            control.ApplyFontCommand(TRVFControl::fcCourier, true);
        control.ApplyFontCommand(c.code, c.checked);
        EXPECT_TRUE(c.holds(styles.textStyle(styleAt(1))));
    }
    // Another size index leaves the size.
    sizeIndex = 5;
    // No rebinding after load: the control stays bound to the same editor and acts on its new
    // document.
    load({u"word"_s});
    select(0, 4);
    control.ApplyFontCommand(TRVFControl::fcSize, true);
    EXPECT_EQ(styleAt(1), 0);
}

TEST_F(FormatControlTest, IndentsStopAtTwoHundredAndZeroAndAlignmentIsReported)
{
    load({u"one"_s, u"two"_s});
    QList<quint8> reported;
    control.OnParaState = [&reported](quint8 alignment) { reported.append(alignment); };
    control.BindEditor(&editor, 0);
    select(0, 0);
    // Twenty-five steps overshoot on purpose, to show the left indent stops at 200 and, below, at
    // 0.
    for (int i = 0; i < 25; ++i)
        control.ApplyParaCommand(TRVFControl::pcIndentMore, 0);
    EXPECT_EQ(styles.paraStyle(paraStyleOfBlock(0)).LeftIndent, 200);
    EXPECT_EQ(paraStyleOfBlock(1), 0);
    for (int i = 0; i < 25; ++i)
        control.ApplyParaCommand(TRVFControl::pcIndentLess, 0);
    EXPECT_EQ(styles.paraStyle(paraStyleOfBlock(0)).LeftIndent, 0);
    // Back at indent 0, the block returns to built-in style 0 instead of keeping an equal custom
    // copy.
    EXPECT_EQ(paraStyleOfBlock(0), 0);
    control.ApplyParaCommand(TRVFControl::pcIndentFirst, 0);
    EXPECT_EQ(styles.paraStyle(paraStyleOfBlock(0)).LeftIndent, 15);
    control.ApplyParaCommand(TRVFControl::pcIndentNone, 0);
    EXPECT_EQ(paraStyleOfBlock(0), 0);

    // 0..5 spans "one", the separator at 3, and part of "two", so both blocks get the alignment.
    select(0, 5);
    reported.clear();
    control.ApplyParaCommand(TRVFControl::pcAlign, 2);
    EXPECT_EQ(styles.paraStyle(paraStyleOfBlock(0)).Alignment, TRVAlignment::rvaCenter);
    EXPECT_EQ(styles.paraStyle(paraStyleOfBlock(1)).Alignment, TRVAlignment::rvaCenter);
    // The reported value is the raw alignment code the command received.
    EXPECT_EQ(reported.value(0), 2);
}

TEST_F(FormatControlTest, ListsAreAppliedReportedAndRemoved)
{
    load({u"one"_s, u"two"_s, u"three"_s});
    std::pair<bool, bool> state;
    control.OnListState = [&state](bool numbering, bool bullets) { state = {numbering, bullets}; };
    control.BindEditor(&editor, 0);
    // 0..6 ends inside "two", so exactly two blocks receive bullet markers.
    select(0, 6);
    control.ApplyListCommand(true, RVBuiltIn::Bullets);
    EXPECT_EQ(state, std::make_pair(false, true));
    RVDocument document = editor.rvDocument();
    int markers = 0;
    for (const RVItem &item : document.items)
        markers += item.kind == RVItemKind::ListMarker && item.listNo() == RVBuiltIn::Bullets;
    EXPECT_EQ(markers, 2);
    // Numbering replaces the bullets; unchecked removes the lists.
    select(0, 8);
    control.ApplyListCommand(true, RVBuiltIn::Numbering);
    EXPECT_EQ(state, std::make_pair(true, false));
    control.ApplyListCommand(false, RVBuiltIn::Numbering);
    EXPECT_EQ(state, std::make_pair(false, false));
    // After removal no marker text remains; only the three paragraphs are left.
    EXPECT_EQ(editor.toPlainText(), u"one\ntwo\nthree"_s);
}

TEST_F(FormatControlTest, PlainTextEditorsTakePastedLinesOnOneLineHoweverTheyArrive)
{
    // Three paste routes: the control's paste operation, Ctrl+V on the widget, and a drag-and-drop
    // of the clipboard text.
    QList<std::function<void()>> ways = {
        [this] { control.ExecuteTextOperation(TRVFControl::toPaste); },
        [this] { QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier); },
        [this] {
            // The events do not own the MIME data, so it is freed after both are sent.
            auto *data = new QMimeData;
            data->setText(QGuiApplication::clipboard()->text());
            const QPoint at = editor.cursorRect().center();
            QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            // Drag-enter goes first so the viewport accepts the drop that follows.
            QApplication::sendEvent(editor.viewport(), &enter);
            QApplication::sendEvent(editor.viewport(), &drop);
            delete data;
        },
    };
    // Key clicks and drops need a shown widget.
    editor.show();
    // Both Windows and Unix line endings must collapse to a single space.
    for (const QString &clip : {u"New\r\nYork"_s, u"New\nYork"_s}) {
        for (int way = 0; way < ways.size(); ++way) {
            SCOPED_TRACE(way);
            load({QString()});
            // Binding with PlainTextTag switches the control to plain-text mode, where formatting
            // is unavailable.
            control.BindEditor(&editor, TRVFControl::PlainTextTag);
            EXPECT_TRUE(control.PlainText());
            EXPECT_FALSE(control.CanFormat());
            QGuiApplication::clipboard()->setText(clip);
            ways[way]();
            EXPECT_EQ(editor.toPlainText(), u"New York"_s);
        }
    }
    // Binding an ordinary editor sets the marks back.
    control.BindEditor(&editor, 0);
    EXPECT_FALSE(control.PlainText());
    EXPECT_FALSE(editor.copiesPlainText());
    control.BindEditor(&editor, TRVFControl::PlainTextTag);
    EXPECT_TRUE(editor.copiesPlainText());
}

TEST_F(FormatControlTest, APictureOnTheClipboardIsRefusedInEveryEditor)
{
    QuestionTableEditor table(styles);
    QuestionTableEditor::TableRules rules;
    rules.isContent = [](int, int) { return true; };
    rules.isHeader = [](int, int) { return false; };
    // One content cell with the caret in it, so the paste lands inside a table cell.
    QTextTable *cells = table.AppendTable(1, 1, rules);
    table.SetEmptyCell(cells, 0, 0);
    table.FormatTables();
    table.PutCaretInCell(cells, 0, 0);
    load({u"text"_s});
    auto *data = new QMimeData;
    data->setImageData(QImage(4, 4, QImage::Format_RGB32));
    // QClipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    // Four combinations: the plain editor and the table editor, each with and without the
    // plain-text tag. Each must give exactly one refusal and leave the text unchanged.
    for (RichTextEditor *target : {&editor, static_cast<RichTextEditor *>(&table)}) {
        for (int tag : {0, TRVFControl::PlainTextTag}) {
            messages.clear();
            const QString before = target->toPlainText();
            control.BindEditor(target, tag);
            control.ExecuteTextOperation(TRVFControl::toPaste);
            EXPECT_EQ(messages.texts(), QStringList{pictureRefusal});
            EXPECT_EQ(target->toPlainText(), before);
        }
    }
}

TEST_F(FormatControlTest, MergingThreeParagraphsIsOneUndoStep)
{
    RVDocument document;
    document.items = {RVItem::makeText(0, 0, u"one"_s, false), RVItem::makeText(0, 0, u"two"_s, false),
                      RVItem::makeText(0, 0, u"three"_s, false)};
    QByteArray gif = QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");
    // Inserted before "three" with ContinuesParagraph, so the picture joins the "two" paragraph
    // instead of opening a block.
    document.items.insert(2, RVItem::makePicture("TGIFImage", gif, 0, RVItemOption::ContinuesParagraph));
    // A line break inside the last paragraph.
    RVItem broken = RVItem::makeText(0, 0, u"four"_s, false, RVItemOption::LineBreakBefore);
    // LineBreakBefore keeps "four" in the block of "three", so the document starts with three
    // blocks.
    document.items.append(broken);
    editor.setRVDocument(document);
    const QString before = editor.toPlainText();
    control.BindEditor(&editor, 0);
    editor.selectAll();
    control.MergeParagraphs();
    EXPECT_EQ(editor.document()->blockCount(), 1);
    EXPECT_EQ(editor.toPlainText(), u"one two three four"_s);
    // A single undo must restore all three blocks, so the merge has to be one undo step.
    editor.undo();
    EXPECT_EQ(editor.document()->blockCount(), 3);
    EXPECT_EQ(editor.toPlainText(), before);

    // Without a selection nothing changes.
    select(2, 2);
    control.MergeParagraphs();
    EXPECT_EQ(editor.toPlainText(), before);
}

TEST_F(FormatControlTest, StateFollowsTheCaretAndStopsAfterDetach)
{
    RVDocument document;
    // "plain " covers 0–5 and the bold run covers 6–9 in the same paragraph.
    document.items = {RVItem::makeText(0, 0, u"plain "_s, false),
                      RVItem::makeText(RVBuiltIn::MainTextBold, 0, u"bold"_s, false, RVItemOption::ContinuesParagraph)};
    editor.setRVDocument(document);
    QList<bool> boldReports;
    control.OnFontState = [&boldReports](const TFontInfo &font) { boldReports.append(font.Style & RVFontStyle::fsBold); };
    int bound = 0;
    control.OnBound = [&bound] { ++bound; };
    control.BindEditor(&editor, 0);
    EXPECT_EQ(bound, 1);
    boldReports.clear();
    // Position 8 is inside "bold", so the latest font report must have bold set.
    select(8, 8);
    ASSERT_FALSE(boldReports.isEmpty());
    EXPECT_TRUE(boldReports.last());
    select(2, 2);
    EXPECT_FALSE(boldReports.last());
    control.Detach();
    EXPECT_FALSE(control.IsBound());
    boldReports.clear();
    // After Detach, caret moves no longer reach the callback.
    select(8, 8);
    EXPECT_TRUE(boldReports.isEmpty());
    // Commands without an editor are ignored.
    control.ApplyFontCommand(TRVFControl::fcBold, true);
    // Ignored while unbound: the caret from select(8, 8) stays without a selection.
    control.ExecuteTextOperation(TRVFControl::toSelectAll);
    EXPECT_FALSE(editor.textCursor().hasSelection());
}

TEST_F(FormatControlTest, MergingPartsTextsWhoseParagraphsAListMarkerOrAPictureOpened)
{
    QByteArray gif = QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");
    RVDocument document;
    // The list marker and the picture carry no ContinuesParagraph, so each opens its own
    // paragraph. The merge must still join every text with single spaces.
    document.items = {RVItem::makeText(0, 0, u"run:"_s, false),
                      RVItem::makeListMarker(RVBuiltIn::Bullets, 0, 1, false, 0),
                      RVItem::makeText(0, 0, u"choice"_s, false, RVItemOption::ContinuesParagraph),
                      RVItem::makePicture("TGIFImage", gif, 0, 0),
                      RVItem::makeText(0, 0, u"after the picture"_s, false, RVItemOption::ContinuesParagraph)};
    editor.setRVDocument(document);
    control.BindEditor(&editor, 0);
    editor.selectAll();
    control.MergeParagraphs();
    EXPECT_EQ(editor.document()->blockCount(), 1);
    EXPECT_EQ(editor.toPlainText(), u"run: choice after the picture"_s);
}
