/*
 * Tests the bridge between RVDocument items, their RVF bytes and a QTextDocument. loadRVDocument
 * lays items out as blocks and fragments that carry their paragraph and text style indexes as
 * format properties. saveRVDocument reads those properties back into items, and writeRVFDocument
 * and readRVFDocument convert items to bytes and back. The tests require each round trip to give
 * equal items and bytes, and they check list numbering and marker sizes through RVObjectHandler,
 * picture sizes, bounds on shown font sizes, and the growth of the style table when formatting
 * needs a style it lacks. Streamed loading and saving are checked against the whole-model path.
 */
#include <BuiltInStyles.h>
#include <RVDocumentBridge.h>
#include <RVFCodec.h>
#include <RVObjectHandler.h>
#include <RVPropertyList.h>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <climits>

using namespace Qt::Literals::StringLiterals;

namespace {

// Encodes a solid blue image as JPEG. Picture tests compare the bytes kept in a format with a
// second call of the same size, so both calls are expected to give equal bytes.
QByteArray jpegBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

RVItem checkpointNamed(const QString &name, qint32 raisesEvent)
{
    RVItem checkpoint;
    checkpoint.kind = RVItemKind::Checkpoint;
    checkpoint.text = name;
    // The single extra field is the checkpoint's raise-event flag, 0 or 1 in these tests.
    checkpoint.extra = {raisesEvent};
    return checkpoint;
}

// Unicode and single-byte runs, an added style, list markers with a start value, a picture,
// line breaks, a checkpoint, a break and an opaque table.
RVDocument mixedDocument()
{
    using namespace RVItemOption;
    const RVItem checkpoint = checkpointNamed(u"here"_s, 0);
    RVItem rule;
    rule.kind = RVItemKind::Break;
    // The three extra fields of a break are its color, style and width, so this is a colorless
    // rule of style 0 and width 1.
    rule.extra = {clNone, 0, 1};
    RVItem table;
    table.kind = RVItemKind::Table;
    // A binary table with its own table line and body; the bridge is expected to carry these bytes
    // unchanged, since the round trip compares them.
    table.saveType = int(RVSaveType::Binary);
    table.extra = {0};
    table.tableLine = "1";
    table.body = "opaque table";
    RVDocument document;
    // The items use text styles 0 and 1 in Unicode, style 4 in single-byte with a euro sign, and
    // style 17, which exists only after stylesWithRed. The first list marker starts at 3; the
    // second has its flag false, continues from it and shows 4. The last empty item follows a line
    // break inside the table's paragraph.
    document.items = {
        RVItem::makeText(0, 0, u"\u041f\u0440\u0438\u0432\u0435\u0442 "_s, true),
        RVItem::makeText(1, 0, u"bold"_s, true, ContinuesParagraph),
        RVItem::makeText(4, 0, u" mono \u20ac"_s, false, ContinuesParagraph),
        RVItem::makeText(17, 0, u"red"_s, true, ContinuesParagraph | LineBreakBefore),
        RVItem::makeListMarker(0, 0, 3, true, 0),
        RVItem::makeText(0, 0, u"third"_s, true, ContinuesParagraph),
        RVItem::makeListMarker(0, 0, 1, false, 0),
        RVItem::makeText(0, 0, u"fourth"_s, true, ContinuesParagraph),
        checkpoint,
        RVItem::makeText(6, 9, u"no return"_s, false),
        RVItem::makePicture("TJPEGImage", jpegBytes(12, 8), 9, ContinuesParagraph),
        RVItem::makeText(0, 0, QString(), true),
        rule,
        table,
        RVItem::makeText(0, 0, QString(), true, ContinuesParagraph | LineBreakBefore),
    };
    return document;
}

TRVStyle stylesWithRed()
{
    // Adding the red copy of Main Text puts it at index 17, so the mixed document's style-17 run
    // resolves and later saves find it instead of appending another entry.
    TRVStyle styles = makeBuiltInStyleTable();
    TFontInfo red = styles.TextStyles()[0];
    red.Color = clRed;
    FindOrAddTextStyle(styles, 0, red);
    return styles;
}

} // namespace

TEST(RVDocumentBridge, MixedDocumentComesBackUnchanged)
{
    TRVStyle styles = stylesWithRed();
    const RVDocument original = mixedDocument();
    const QByteArray bytes = writeRVFDocument(original);
    // Reading checks style indexes against the table's counts, which include index 17, so the
    // bytes must decode to the very same items before the QTextDocument path is tried.
    ASSERT_EQ(readRVFDocument(bytes, styleCountsOf(styles)), original);

    QTextDocument document;
    loadRVDocument(document, original, styles);
    // Seven blocks: the first paragraph with its line break, the two list paragraphs, the
    // checkpoint joined to the "no return" paragraph and its picture, the empty paragraph, the
    // rule, and the table with its trailing line break.
    EXPECT_EQ(document.blockCount(), 7);
    const RVDocument saved = saveRVDocument(document, styles);
    EXPECT_EQ(saved, original);
    EXPECT_EQ(writeRVFDocument(saved), bytes);
    // Saving finds the red style already at 17, so the table stays at 18 entries.
    EXPECT_EQ(styles.TextStyles().size(), 18u);
}

TEST(RVDocumentBridge, ByteExamplesComeBackUnchanged)
{
    TRVStyle styles = makeBuiltInStyleTable();
    // The documents are a single empty paragraph, two single-byte paragraphs in style 4, and a
    // second paragraph with paragraph style 3 and a page break before it.
    const QList<RVDocument> documents = [] {
        RVDocument cleared;
        cleared.items = {RVItem::makeText(0, 0, QString(), true)};
        RVDocument paragraphs;
        paragraphs.items = {RVItem::makeText(4, 0, u"a"_s, false), RVItem::makeText(4, 0, u"b"_s, false)};
        RVDocument pageBreak;
        pageBreak.items = {RVItem::makeText(0, 0, u"a"_s, true),
                           RVItem::makeText(0, 3, u"b"_s, true, RVItemOption::PageBreakBefore)};
        return QList<RVDocument>{cleared, paragraphs, pageBreak};
    }();
    for (const RVDocument &original : documents) {
        QTextDocument document;
        loadRVDocument(document, original, styles);
        EXPECT_EQ(saveRVDocument(document, styles), original);
    }
}

TEST(RVDocumentBridge, FragmentsAndBlocksCarryTheirStyleIndexes)
{
    TRVStyle styles = stylesWithRed();
    QTextDocument document;
    loadRVDocument(document, mixedDocument(), styles);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Every block carries ParaNo and every fragment StyleNo; saving reads items back from
        // these properties.
        EXPECT_TRUE(block.blockFormat().hasProperty(RVTextProperty::ParaNo));
        for (auto it = block.begin(); !it.atEnd(); ++it)
            EXPECT_TRUE(it.fragment().charFormat().hasProperty(RVTextProperty::StyleNo));
    }
    const QTextBlock first = document.begin();
    auto it = first.begin();
    // The first fragment is the Cyrillic run in style 0; the second is the run of style 1, which
    // must also show as a bold font.
    ++it;
    EXPECT_EQ(it.fragment().text(), u"bold"_s);
    EXPECT_EQ(it.fragment().charFormat().property(RVTextProperty::StyleNo).toInt(), 1);
    EXPECT_TRUE(it.fragment().charFormat().font().bold());
    // The fourth block holds the "no return" item, whose paragraph style index is 9.
    EXPECT_EQ(document.begin().next().next().next().blockFormat().property(RVTextProperty::ParaNo).toInt(), 9);
}

TEST(RVDocumentBridge, ListMarkersNumberFromTheirStartValue)
{
    TRVStyle styles = stylesWithRed();
    QTextDocument document;
    loadRVDocument(document, mixedDocument(), styles);
    RVObjectHandler handler(styles, nullptr);
    const QTextBlock third = document.begin().next();
    const QTextBlock fourth = third.next();
    const std::optional<RVItem> thirdMarker = blockListMarker(third);
    const std::optional<RVItem> fourthMarker = blockListMarker(fourth);
    ASSERT_TRUE(thirdMarker && fourthMarker);
    // markerText counts from the first marker's start value: 3 for the first and, since the second
    // does not reset, 4 for the next one.
    EXPECT_EQ(handler.markerText(document, third.position(), *thirdMarker), u"3."_s);
    EXPECT_EQ(handler.markerText(document, fourth.position(), *fourthMarker), u"4."_s);
    // The marker sits in its block as one object replacement character ahead of the paragraph
    // text.
    EXPECT_EQ(third.text(), QString(QChar::ObjectReplacementCharacter) + u"third"_s);
}

// Numbers follow the markers of their own list and level; a change of the document renumbers.
TEST(RVDocumentBridge, ListMarkersRenumberAfterAChange)
{
    TRVStyle styles = stylesWithRed();
    RVDocument numbered;
    // Pairs of list and level, all at level 0. Before the edit, list 0 gives 1, 2, 3, list 3 gives
    // A and B, and list 4 gives 1, read in block order as "1 A 2 1 3 B".
    const std::pair<int, int> lists[] = {{0, 0}, {3, 0}, {0, 0}, {4, 0}, {0, 0}, {3, 0}};
    for (const auto &[list, level] : lists) {
        numbered.items.push_back(RVItem::makeListMarker(list, level, 1, false, 0));
        numbered.items.push_back(RVItem::makeText(0, 0, u"item"_s, true, RVItemOption::ContinuesParagraph));
    }
    QTextDocument document;
    loadRVDocument(document, numbered, styles);
    RVObjectHandler handler(styles, nullptr);
    const auto numbers = [&document, &handler] {
        QStringList texts;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            if (const std::optional<RVItem> marker = blockListMarker(block))
                texts.append(handler.markerText(document, block.position(), *marker).left(1));
        }
        return texts.join(u' ');
    };
    EXPECT_EQ(numbers(), u"1 A 2 1 3 B"_s);
    QTextCursor cursor(document.begin());
    // The selection runs from the start of the first block to the start of the third, so removing
    // it deletes the first two list paragraphs. The remaining lists 0, 4, 0, 3 then number "1 1 2
    // A".
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, 2);
    cursor.removeSelectedText();
    EXPECT_EQ(numbers(), u"1 1 2 A"_s);
}

TEST(RVDocumentBridge, PicturesTakeTheirHeaderSizeAndKeepTheirBytes)
{
    TRVStyle styles = stylesWithRed();
    QTextDocument document;
    loadRVDocument(document, mixedDocument(), styles);
    bool found = false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.hasProperty(QTextFormat::ImageName))
                continue;
            // The shown size comes from the JPEG header: 12 by 8 for the picture built at that
            // size.
            EXPECT_EQ(QSizeF(format.doubleProperty(QTextFormat::ImageWidth),
                             format.doubleProperty(QTextFormat::ImageHeight)),
                      QSizeF(12, 8));
            // The format also keeps the whole item, whose body must still be the original encoded
            // bytes.
            EXPECT_EQ(format.property(RVTextProperty::Item).value<RVItem>().body, jpegBytes(12, 8));
            found = true;
        }
    }
    EXPECT_TRUE(found);
    RVItem broken = RVItem::makePicture("TGIFImage", "not a gif", 0, 0);
    // Bytes that do not decode as the named class still yield a non-null image, so a broken
    // picture is drawn as something.
    EXPECT_FALSE(rvPictureImage(broken).isNull());
}

TEST(RVDocumentBridge, BoldWordAddsOneStyleAndReadsBackEqual)
{
    TRVStyle styles = makeBuiltInStyleTable();
    RVDocument original;
    original.items = {RVItem::makeText(0, 0, u"Say bold word"_s, true)};
    QTextDocument document;
    loadRVDocument(document, original, styles);
    QTextCursor cursor(&document);
    cursor.setPosition(4);
    // The selection covers positions 4 to 8, the word "bold" in "Say bold word".
    cursor.setPosition(8, QTextCursor::KeepAnchor);
    const auto bold = [](TFontInfo &font) { font.Style |= RVFontStyle::fsBold; };
    // The first conversion needs a bold Main Text style, appends it at 17 and reports a change.
    EXPECT_TRUE(applyTextStyleConversion(cursor, styles, bold));
    EXPECT_EQ(styles.TextStyles().size(), 18u);
    // The second finds the selection already in that style, reports no change and appends nothing.
    EXPECT_FALSE(applyTextStyleConversion(cursor, styles, bold));
    EXPECT_EQ(styles.TextStyles().size(), 18u);

    const RVDocument edited = saveRVDocument(document, styles);
    const QByteArray bytes = writeRVFDocument(edited);
    const QByteArray record = writeStylesRecord(styles);
    ASSERT_EQ(edited.items.size(), 3);
    EXPECT_EQ(edited.items[1].styleNo, 17);
    EXPECT_EQ(edited.items[1].text, u"bold"_s);
    // Saving splits the paragraph into three runs; the middle one takes style 17, stays Unicode
    // and continues the paragraph.
    EXPECT_EQ(edited.items[1].options, RVItemOption::Unicode | RVItemOption::ContinuesParagraph);

    TRVStyle reopened = makeBuiltInStyleTable();
    // Loading the written styles record into a fresh built-in table must rebuild the edited table,
    // and the document bytes must read back against its counts.
    loadStylesRecord(reopened, record);
    EXPECT_EQ(reopened, styles);
    EXPECT_EQ(readRVFDocument(bytes, styleCountsOf(reopened)), edited);
}

TEST(RVDocumentBridge, TextTheCodePageCannotHoldMovesToAUnicodeStyle)
{
    TRVStyle styles = makeBuiltInStyleTable();
    QTextDocument document;
    QTextCursor cursor(&document);
    // Monowidth Bold is a single-byte style at index 4, so the Cyrillic letter leads saving to
    // move the run to a new Unicode copy of that style.
    cursor.insertText(u"ok \u0416"_s, textStyleFormat(styles, RVBuiltIn::MonowidthBold));
    const RVDocument saved = saveRVDocument(document, styles);
    ASSERT_EQ(saved.items.size(), 1);
    EXPECT_EQ(saved.items[0].text, u"ok \u0416"_s);
    EXPECT_TRUE(saved.items[0].isUnicode());
    // The copy is appended at 17, keeps Courier New from its source, and writing then succeeds
    // with the Unicode text.
    EXPECT_EQ(saved.items[0].styleNo, 17);
    EXPECT_TRUE(styles.TextStyles()[17].Unicode);
    EXPECT_EQ(styles.TextStyles()[17].FontName, u"Courier New"_s);
    EXPECT_NO_THROW(writeRVFDocument(saved));
}

TEST(RVDocumentBridge, InsertAtTheEndStartsANewParagraph)
{
    TRVStyle styles = makeBuiltInStyleTable();
    QTextDocument document;
    RVDocument part;
    part.items = {RVItem::makeText(0, 0, u"one"_s, true)};
    QTextCursor cursor(&document);
    insertRVDocument(cursor, part, styles);
    // The cursor is left at the end after the first insert, and the second insert starts a new
    // paragraph there instead of joining "one" to "one".
    insertRVDocument(cursor, part, styles);
    EXPECT_EQ(document.toPlainText(), u"one\none"_s);
}

TEST(RVDocumentBridge, StoredPictureSizeIsShownWithinBounds)
{
    TRVStyle styles = makeBuiltInStyleTable();
    RVItem picture = RVItem::makePicture("TGIFImage", "broken", 0, 0);
    // Extra lines of the form name=value give a stored display size that overrides the undecodable
    // picture.
    picture.properties = {"width=2000000000", "height=40"};
    RVDocument original;
    original.items = {picture};
    QTextDocument document;
    loadRVDocument(document, original, styles);
    const QTextCharFormat format = document.begin().begin().fragment().charFormat();
    // A width of 2000000000 is shown at 16384 while the height of 40 is kept, and saving must give
    // the stored lines back unchanged.
    EXPECT_EQ(format.doubleProperty(QTextFormat::ImageWidth), 16384);
    EXPECT_EQ(format.doubleProperty(QTextFormat::ImageHeight), 40);
    EXPECT_EQ(saveRVDocument(document, styles), original);
}

TEST(RVDocumentBridge, LineBreakItemStaysInsideItsParagraph)
{
    // A line break before an item is a new line inside the paragraph, with or without the
    // continue-paragraph bit beside it.
    TRVStyle styles = makeBuiltInStyleTable();
    for (const int lineBreak : {RVItemOption::LineBreakBefore,
                                RVItemOption::LineBreakBefore | RVItemOption::ContinuesParagraph}) {
        SCOPED_TRACE(lineBreak);
        RVDocument original;
        original.items = {RVItem::makeText(0, 0, u"first"_s, true),
                          RVItem::makeText(0, 0, u"second"_s, true, lineBreak)};
        // The plain text of the items shows the line break as a newline.
        EXPECT_EQ(documentPlainText(original), u"first\nsecond"_s);
        QTextDocument document;
        loadRVDocument(document, original, styles);
        EXPECT_EQ(document.blockCount(), 1);
        // The loaded block keeps one paragraph and marks the break with a line separator, so
        // saving can give the line-break item back.
        EXPECT_EQ(document.begin().text(), u"first\u2028second"_s);
    }
}

TEST(RVDocumentBridge, WidePictureBesideTextStartsALineThatSavingLeavesOut)
{
    using namespace RVItemOption;
    TRVStyle styles = makeBuiltInStyleTable();
    RVItem checkpoint;
    checkpoint.kind = RVItemKind::Checkpoint;
    checkpoint.text = u"mark"_s;
    checkpoint.extra = {0};
    // A line separator followed by a picture object: how a wide picture beside text appears in the
    // block's raw text.
    const QString wideBreak = QString(QChar::LineSeparator) + QChar::ObjectReplacementCharacter;
    const QString object(QChar::ObjectReplacementCharacter);
    const struct
    {
        const char *name;
        QList<RVItem> items;
        QString rawText;
    } cases[] = {
        {"wide after text",
         {RVItem::makeText(0, 0, u"Picture 1"_s, true),
          RVItem::makePicture("TJPEGImage", jpegBytes(OwnLinePictureWidth, 8), 0, ContinuesParagraph),
          RVItem::makeText(0, 0, u"after"_s, true, ContinuesParagraph)},
         u"Picture 1"_s + wideBreak + u"after"_s},
        {"small after text",
         {RVItem::makeText(0, 0, u"Icon"_s, true),
          RVItem::makePicture("TJPEGImage", jpegBytes(OwnLinePictureWidth - 1, 8), 0, ContinuesParagraph)},
         u"Icon"_s + object},
        {"wide after a line break",
         {RVItem::makeText(0, 0, u"Above"_s, true),
          RVItem::makePicture("TJPEGImage", jpegBytes(500, 8), 0, ContinuesParagraph | LineBreakBefore)},
         u"Above"_s + wideBreak},
        {"wide starting its paragraph behind a checkpoint",
         {RVItem::makeText(0, 0, u"Above"_s, true), checkpoint, RVItem::makePicture("TJPEGImage", jpegBytes(500, 8), 0, 0)},
         u"Above"_s + QChar::ParagraphSeparator + object + object},
    };
    for (const auto &[name, items, rawText] : cases) {
        SCOPED_TRACE(name);
        RVDocument original;
        original.items = items;
        QTextDocument document;
        loadRVDocument(document, original, styles);
        EXPECT_EQ(document.toRawText(), rawText);
        const RVDocument saved = saveRVDocument(document, styles);
        // Saving leaves the added separator out, so both items and bytes equal the original.
        EXPECT_EQ(saved, original);
        EXPECT_EQ(writeRVFDocument(saved), writeRVFDocument(original));
    }
}

// Loading the bytes item by item and saving the document item by item give what loading and
// saving the whole model gives: the same text and formats, the same items and bytes, the same
// styles appended.
TEST(RVDocumentBridge, TextsLoadedAndSavedItemByItemAreThoseOfTheWholeModel)
{
    using namespace RVItemOption;
    RVDocument checkpointAtTheEnd;
    checkpointAtTheEnd.items = {RVItem::makeText(0, 0, u"one"_s, true), checkpointNamed(u"end"_s, 1)};
    RVDocument wideBesideText;
    wideBesideText.items = {RVItem::makeText(0, 0, u"before"_s, true),
                            RVItem::makePicture("TJPEGImage", jpegBytes(400, 20), 0, ContinuesParagraph),
                            RVItem::makeText(0, 0, u"after"_s, true, ContinuesParagraph)};
    RVDocument manyParagraphs;
    // Three hundred single-byte paragraphs cycling through text styles 0, 1 and 2.
    for (int index = 0; index < 300; ++index)
        manyParagraphs.items.append(RVItem::makeText(index % 3, 0, u"Paragraph %1"_s.arg(index), false));
    const QList<std::pair<const char *, RVDocument>> cases{{"mixed", mixedDocument()},
                                                           {"checkpoint at the end", checkpointAtTheEnd},
                                                           {"wide picture beside text", wideBesideText},
                                                           {"many paragraphs", manyParagraphs}};
    for (const auto &[name, original] : cases) {
        SCOPED_TRACE(name);
        const QByteArray bytes = writeRVFDocument(original);
        // Each case is read whole and with its last 9 bytes cut off, so an incomplete read must
        // behave the same on both paths.
        for (const qsizetype cut : {qsizetype(0), qsizetype(9)}) {
            SCOPED_TRACE(cut);
            const QByteArray read = bytes.left(bytes.size() - cut);
            TRVStyle wholeStyles = stylesWithRed();
            TRVStyle streamedStyles = stylesWithRed();
            QTextDocument whole;
            // The whole path reads the items with RVReadOptions{true} and then loads them, while
            // loadRVFBytes reads straight into the document and returns an empty item list.
            const RVReadResult wholeRead = readRVFDocumentPartially(read, styleCountsOf(wholeStyles), RVReadOptions{true});
            loadRVDocument(whole, wholeRead.document, wholeStyles);
            QTextDocument streamed;
            const RVReadResult streamedRead = loadRVFBytes(streamed, read, streamedStyles);
            EXPECT_EQ(streamedRead.isComplete, wholeRead.isComplete);
            EXPECT_EQ(streamedRead.error, wholeRead.error);
            EXPECT_TRUE(streamedRead.document.isEmpty());
            EXPECT_EQ(streamed.toPlainText(), whole.toPlainText());
            EXPECT_EQ(streamed.blockCount(), whole.blockCount());

            // A word typed in a shown color only joins the run before it when saved.
            for (QTextDocument *document : {&whole, &streamed}) {
                QTextCursor cursor(document);
                cursor.movePosition(QTextCursor::End);
                QTextCharFormat shown = cursor.charFormat();
                shown.setProperty(RVTextProperty::DisplayColor, true);
                cursor.insertText(u" typed \u0416"_s, shown);
            }
            const QByteArray expected = writeRVFDocument(saveRVDocument(whole, wholeStyles));
            EXPECT_EQ(saveRVFBytes(streamed, streamedStyles), expected);
            EXPECT_EQ(saveRVFBytes(whole, wholeStyles), expected);
            // Both paths must append the same number of styles while saving.
            EXPECT_EQ(streamedStyles.TextStyles().size(), wholeStyles.TextStyles().size());
        }
    }
}

// A style table may store any font size; text is laid out at a size within what a font can
// be shown at, and the stored size comes back as it was.
TEST(RVDocumentBridge, FontSizesAreShownWithinBoundsAndKeptAsStored)
{
    // Pairs of stored size and shown point size. Stored sizes of 0 and below show at 1, sizes in
    // range show as stored, and sizes above LargestFontSize show at LargestFontSize.
    const std::pair<int, int> cases[] = {{INT_MIN, 1},     {-12, 1},           {0, 1},
                                         {1, 1},           {10, 10},           {LargestFontSize, LargestFontSize},
                                         {1639, LargestFontSize}, {1000000, LargestFontSize}, {INT_MAX, LargestFontSize}};
    for (const auto &[stored, shown] : cases) {
        SCOPED_TRACE(stored);
        TRVStyle styles = makeBuiltInStyleTable();
        styles.TextStyles().edit(RVBuiltIn::MainText).Size = stored;
        EXPECT_EQ(textStyleFormat(styles, RVBuiltIn::MainText).font().pointSize(), shown);

        RVDocument original;
        original.items = {RVItem::makeText(RVBuiltIn::MainText, 0, u"Some words to lay out"_s, true),
                          RVItem::makeText(RVBuiltIn::MainText, 0, u"and a second paragraph"_s, true)};
        QTextDocument document;
        // A fixed width of 400 makes the text wrap, so the layout height reflects the shown font
        // size.
        document.setTextWidth(400);
        loadRVDocument(document, original, styles);
        // The words wrap one to a line at the largest size: a few pages high, not millions.
        EXPECT_LT(document.documentLayout()->documentSize().height(), 40000);
        EXPECT_EQ(saveRVDocument(document, styles), original);
        // Clamping affects only the shown font; the style table keeps the stored size, even
        // INT_MIN or INT_MAX.
        EXPECT_EQ(styles.TextStyles()[RVBuiltIn::MainText].Size, stored);
    }
}

// A list marker's stored height is shown within the largest font size too, also at a
// printer's resolution.
TEST(RVDocumentBridge, ListMarkerHeightsAreShownWithinBounds)
{
    // Converts LargestFontSize points to pixels at 96 per inch, rounded to nearest. For 10 points,
    // (960 + 36) / 72 gives 13.
    const int largestHeight = (LargestFontSize * 96 + 36) / 72;
    for (const int stored : {INT_MIN, 0, 13, 1000000, INT_MAX}) {
        SCOPED_TRACE(stored);
        TRVStyle styles = stylesWithRed();
        // List style 0, level 0 is the style used by the mixed document's markers, so the stored
        // height reaches the marker in the second block.
        styles.ListStyles()[0].Levels[0].FontHeight = stored;
        QTextDocument document;
        loadRVDocument(document, mixedDocument(), styles);
        RVObjectHandler handler(styles, nullptr);
        const QTextBlock third = document.begin().next();
        const QTextCharFormat marker = third.begin().fragment().charFormat();
        ASSERT_TRUE(blockListMarker(third));
        // The marker's size comes from its handler and must be positive and no taller than the
        // largest font's pixel height for every stored height.
        const QSizeF size = handler.intrinsicSize(&document, third.position(), marker);
        EXPECT_GT(size.height(), 0);
        EXPECT_LE(size.height(), largestHeight);
    }
}
