/*
 * Checks the rich-text byte codec against hand-built byte streams. Each example document must
 * write exactly its bytes and read back equal to itself, and items the codec does not interpret
 * must survive a read and a write unchanged. The streams are put together from the line helpers:
 * every header is a space-separated number line ending in CR LF, and Unicode text is UTF-16 pairs
 * closed by a two-byte marker. The readers are driven whole, partially and item by item through a
 * callback, and the writer whole and item by item. Malformed input is expected to throw
 * RichTextLoadError, and text a line cannot hold is expected to throw EWriteError.
 */
#include <RVFCodec.h>

#include "RVFLines.h"

#include <ByteBuilder.h>

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Counts of text, paragraph and list styles the reader accepts. The fault cases refuse text or
// paragraph style 17 and list style 5, so valid indices run 0 to 16, 0 to 16 and 0 to 4.
const RVStyleCounts kCounts{17, 17, 5};

// Version header of the current format; the older one ends in 1 instead of 2, and its item headers
// carry one number fewer.
const QByteArray kVersion = line("-8 1 2");

// One round-trip case: a document and the exact bytes it must write to and read back from, with
// name labelling the failure trace.
struct ExampleCase
{
    const char *name;
    RVDocument document;
    QByteArray bytes;
};

// In these bytes the second header number is how many lines follow, and consecutive items of one
// style and one set of options share a header. The fourth number is 8 for Unicode text plus the
// item's options: option 1 gives 9 and option 5 gives 13.
std::vector<ExampleCase> examples()
{
    std::vector<ExampleCase> cases;
    {
        RVDocument cleared;
        cleared.items = {RVItem::makeText(0, 0, QString(), true)};
        // An empty Unicode paragraph still writes one line: no characters, only the closing
        // marker.
        cases.push_back({"cleared cell", cleared, kVersion + line("0 1 0 8 0 0") + QByteArray("\x29\x20", 2)});
    }
    {
        RVDocument twoParagraphs;
        twoParagraphs.items = {RVItem::makeText(0, 0, u"First"_s, true), RVItem::makeText(0, 0, u"Second"_s, true)};
        cases.push_back({"two Unicode paragraphs", twoParagraphs,
                         kVersion + line("0 2 0 8 0 0") + unicodeLine(u"First"_s) + unicodeLine(u"Second"_s)});
    }
    {
        RVDocument twoParagraphs;
        twoParagraphs.items = {RVItem::makeText(4, 0, u"First"_s, false),
                               RVItem::makeText(4, 0, u"Caf\u00e9 \u20ac"_s, false)};
        // Single-byte text gets 0 as its fourth header number, and each character, é and €
        // included, becomes one byte on its line.
        cases.push_back({"two single-byte paragraphs", twoParagraphs,
                         kVersion + line("4 2 0 0 0 0") + line("First") + "Caf\xe9 \x80\r\n"});
    }
    {
        RVDocument boldWord;
        boldWord.items = {RVItem::makeText(0, 0, u"Say "_s, true), RVItem::makeText(1, 0, u"bold"_s, true, 1),
                          RVItem::makeText(0, 0, u" word"_s, true, 1)};
        // Each change of style or of the continue option opens a new header: the bold run has
        // style 1, and the runs after the first carry option 1, giving 9.
        cases.push_back({"bold word", boldWord,
                         kVersion + line("0 1 0 8 0 0") + unicodeLine(u"Say "_s) + line("1 1 0 9 0 0")
                             + unicodeLine(u"bold"_s) + line("0 1 0 9 0 0") + unicodeLine(u" word"_s)});
    }
    {
        // A 1000-byte body, long enough that its length needs more than one byte.
        QByteArray gif(1000, '\x47');
        RVDocument picture;
        picture.items = {RVItem::makeText(0, 0, u"See"_s, true),
                         RVItem::makePicture("TGIFImage", gif, 0, RVItemOption::ContinuesParagraph)};
        // Picture header: kind -3 and three lines (an empty name, the class name, the body). The 1
        // in fourth place is the continue option, and the 2 is a body written as four length bytes
        // followed by the raw bytes.
        cases.push_back({"GIF picture of 1000 bytes", picture,
                         kVersion + line("0 1 0 8 0 0") + unicodeLine(u"See"_s) + line("-3 3 0 1 2 0 0")
                             + line("") + line("TGIFImage") + ByteBuilder::hex("E8 03 00 00") + gif});
    }
    {
        RVDocument numbered;
        numbered.items = {RVItem::makeListMarker(0, 0, 1, false, 0),
                          RVItem::makeText(0, 0, u"Item"_s, true, RVItemOption::ContinuesParagraph)};
        // A list marker has kind -11, ten header numbers and no text lines; the text after it
        // continues the marker's paragraph, hence 9.
        cases.push_back({"numbered paragraph", numbered,
                         kVersion + line("-11 0 0 0 0 0 0 0 1 0") + line("0 1 0 9 0 0") + unicodeLine(u"Item"_s)});
    }
    {
        RVDocument lineBreak;
        lineBreak.items = {RVItem::makeText(0, 0, u"a"_s, true), RVItem::makeText(0, 0, u"b"_s, true, 5),
                           RVItem::makeText(0, 0, u"c"_s, true, 5)};
        // Items b and c share style 0 and option 5, so a single header with line count 2 holds
        // both, although each stays its own item.
        cases.push_back({"line breaks grouped", lineBreak,
                         kVersion + line("0 1 0 8 0 0") + unicodeLine(u"a"_s) + line("0 2 0 13 0 0")
                             + unicodeLine(u"b"_s) + unicodeLine(u"c"_s)});
    }
    // An empty document writes no bytes at all, not even the version line, and empty bytes read
    // back as an empty document.
    cases.push_back({"empty document", RVDocument(), QByteArray()});
    return cases;
}

} // namespace

// Writing is compared as spaced hex so a failure shows the differing byte; reading the same bytes
// checks the other direction.
TEST(RVFCodec, ByteExamplesWriteAndReadBack)
{
    for (const ExampleCase &example : examples()) {
        SCOPED_TRACE(example.name);
        EXPECT_EQ(writeRVFDocument(example.document).toHex(' '), example.bytes.toHex(' '));
        const RVDocument read = readRVFDocument(example.bytes, kCounts);
        EXPECT_EQ(read, example.document);
    }
}

// A table, a break, a checkpoint, pictures with property lines and a picture whose body is not
// stored must be kept as read and written back byte for byte.
TEST(RVFCodec, OpaqueItemsRoundTripByteForByte)
{
    // The table's lines after its header are kept as they are, followed by a 32-bit length of 3
    // and its three body bytes.
    const QByteArray table = kVersion + line("-60 4 0 0 2 0 0") + line("") + line("width=200") + line("1")
                             + ByteBuilder().int32(3).data() + "xyz";
    // A picture header whose fifth number is 1 has no body: it reads as save type NotStored, and
    // only its two lines follow.
    const QByteArray rest = line("-1 0 0 0 0 0 255 0 1") + line("-2 1 0 0 0 0 0") + line("mark")
                            + line("4 1 0 1 0 0") + line("tail")
                            + line("-3 4 0 0 2 0 1") + line("pic") + line("TJPEGImage") + line("width=32")
                            + ByteBuilder().int32(2).data() + "\xff\xd8"
                            + line("-3 2 0 0 1 0 0") + line("unsaved") + line("height=5");
    const QByteArray bytes = table + rest;
    const RVDocument document = readRVFDocument(bytes, kCounts);
    ASSERT_EQ(document.items.size(), 6);
    EXPECT_EQ(document.items[0].kind, RVItemKind::Table);
    EXPECT_EQ(document.items[0].body, "xyz");
    EXPECT_EQ(document.items[1].kind, RVItemKind::Break);
    EXPECT_EQ(document.items[2].kind, RVItemKind::Checkpoint);
    EXPECT_EQ(document.items[2].text, u"mark"_s);
    // The extra line width=32 is offered as a property of the picture item.
    EXPECT_EQ(document.items[4].property("width", 0), 32);
    EXPECT_EQ(document.items[5].saveType, int(RVSaveType::NotStored));
    // Byte equality shows that no field, line or body was rewritten on the way through.
    EXPECT_EQ(writeRVFDocument(document), bytes);
}

TEST(RVFCodec, ItemWriterGivesTheBytesOfTheWholeDocumentWriter)
{
    // The examples of every version, each written twice by one writer of its version.
    QList<RVDocument> documents;
    for (const ExampleCase &example : examples())
        documents.append(example.document);
    RVDocument mixed;
    // Empty paragraphs, bold runs before and after a picture, then single-byte text: places where
    // the writer must close a shared header or keep it open.
    mixed.items = {RVItem::makeText(0, 0, QString(), true), RVItem::makeText(0, 0, QString(), true),
                   RVItem::makeText(1, 0, u"bold"_s, true, RVItemOption::ContinuesParagraph),
                   RVItem::makePicture("TJPEGImage", "\xff\xd8", 0, RVItemOption::ContinuesParagraph),
                   RVItem::makeText(1, 0, u"after"_s, true, RVItemOption::ContinuesParagraph),
                   RVItem::makeText(1, 0, u"more"_s, true, RVItemOption::ContinuesParagraph),
                   RVItem::makeText(2, 0, u"ansi"_s, false)};
    documents.append(mixed);
    documents.append(RVDocument{});
    // A document of the version before the options field.
    const QByteArray older = line("-8 1 1") + line("4 2 0 0 0") + line("First") + line("Second")
                             + line("-1 0 0 0 0 255 0 1");
    // The older document keeps its version numbers when read, so writing it must reproduce the
    // five-number headers and the shorter break line.
    documents.append(readRVFDocument(older, kCounts));
    EXPECT_EQ(writeRVFDocument(documents.back()), older);
    for (const RVDocument &document : std::as_const(documents)) {
        // One writer per document, used twice: take must hand over everything and leave the writer
        // empty, so the second pass writes the same bytes as the first.
        RVFWriter writer(document.version, document.subVersion);
        for (int time = 0; time < 2; ++time) {
            for (const RVItem &item : document.items)
                writer.append(item);
            EXPECT_EQ(writer.take().toHex(' '), writeRVFDocument(document).toHex(' '));
            EXPECT_TRUE(writer.isEmpty());
        }
    }
}

TEST(RVFCodec, ItemReaderHandsOnTheItemsTheDocumentReaderHolds)
{
    for (const ExampleCase &example : examples()) {
        SCOPED_TRACE(example.name);
        RVDocument handed;
        // Each item is moved out to the callback rather than kept, so the result's own item list
        // stays empty; only the version numbers come from the result.
        const RVReadResult result = readRVFItems(example.bytes, kCounts, {}, [&handed](RVItem &item) {
            handed.items.append(std::move(item));
        });
        EXPECT_TRUE(result.isComplete);
        EXPECT_TRUE(result.document.items.isEmpty());
        handed.version = result.document.version;
        handed.subVersion = result.document.subVersion;
        EXPECT_EQ(handed, readRVFDocument(example.bytes, kCounts));
    }
    // Style 99 lies beyond the table, so reading fails at the second header. The two items already
    // read are handed on, and the fault is reported in result.error instead of being thrown.
    const QByteArray broken = kVersion + line("4 2 0 0 0 0") + line("kept") + line("too") + line("99 1 0 0 0 0")
                              + line("lost");
    QStringList texts;
    const RVReadResult result = readRVFItems(broken, kCounts, {}, [&texts](RVItem &item) { texts.append(item.text); });
    EXPECT_FALSE(result.isComplete);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(texts, (QStringList{u"kept"_s, u"too"_s}));
}

TEST(RVFCodec, ReadStopsAtTheItemLimit)
{
    const QByteArray bytes = kVersion + line("0 5 0 0 0 0") + line("a") + line("b") + line("c") + line("d")
                             + line("e") + line("1 1 0 0 0 0") + line("f");
    // Five grouped items plus one make six. A limit of 0 reads none, 3 stops inside the group of
    // five, and limits of six or more change nothing.
    for (const qsizetype limit : {0, 1, 3, 5, 6, 7}) {
        RVReadOptions options;
        options.maxItems = limit;
        const RVDocument document = readRVFDocument(bytes, kCounts, options);
        EXPECT_EQ(document.items.size(), std::min<qsizetype>(limit, 6)) << limit;
    }
}

TEST(RVFCodec, OldVersionHasNoOptionsField)
{
    // Version 1.1 text headers have five numbers. The options read as 0, and writing keeps the old
    // version and the short header.
    const QByteArray bytes = line("-8 1 1") + line("4 1 0 0 0") + line("old");
    const RVDocument document = readRVFDocument(bytes, kCounts);
    ASSERT_EQ(document.items.size(), 1);
    EXPECT_EQ(document.items[0].text, u"old"_s);
    EXPECT_EQ(document.items[0].options, 0);
    EXPECT_EQ(writeRVFDocument(document), bytes);
}

TEST(RVFCodec, HexPictureBodyIsRead)
{
    // With save type 0 the body is a single hex line, which the reader turns into bytes, leaving
    // no extra lines on the item.
    const QByteArray bytes = kVersion + line("-3 3 0 0 0 0") + line("") + line("TGIFImage") + line("474946");
    const RVDocument document = readRVFDocument(bytes, kCounts);
    ASSERT_EQ(document.items.size(), 1);
    EXPECT_EQ(document.items[0].body, "GIF");
    EXPECT_TRUE(document.items[0].extra.empty());
}

TEST(RVFCodec, FaultsRefuseTheDocument)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    // Each case carries one fault: a malformed header number, a line without its end, a style or
    // list beyond the counts, an unknown class or kind, or a count or length past the data.
    const Case cases[] = {
        {"header with letters", kVersion + line("0 x 0 8 0 0")},
        {"header with two blanks", kVersion + line("0  1 0 8 0 0")},
        {"short header", kVersion + line("0 1 0")},
        {"text style beyond the table", kVersion + line("17 1 0 8 0 0") + unicodeLine(u"x"_s)},
        {"paragraph style beyond the table", kVersion + line("0 1 17 8 0 0") + unicodeLine(u"x"_s)},
        {"negative style", kVersion + line("0 1 -1 8 0 0") + unicodeLine(u"x"_s)},
        {"CR without LF", kVersion + "4 1 0 0 0 0\rX"},
        {"single-byte line without end", kVersion + line("4 1 0 0 0 0") + "abc"},
        {"Unicode line without end", kVersion + line("0 1 0 8 0 0") + "a\0b"},
        {"odd Unicode tail", kVersion + line("0 1 0 8 0 0") + "a"},
        {"unknown picture class", kVersion + line("-3 3 0 0 2 0 0") + line("") + line("TBitmap")
                                      + ByteBuilder().int32(0).data()},
        {"picture body past the end", kVersion + line("-3 3 0 0 2 0 0") + line("") + line("TGIFImage")
                                          + ByteBuilder().int32(100).data() + "GIF"},
        {"negative body length", kVersion + line("-3 3 0 0 2 0 0") + line("") + line("TGIFImage")
                                     + ByteBuilder().int32(-1).data()},
        {"picture line count too small", kVersion + line("-3 2 0 0 2 0 0") + line("") + line("TGIFImage")},
        {"unknown kind", kVersion + line("-5 0 0 0 0 0")},
        {"list style beyond the table", kVersion + line("-11 0 0 0 0 0 5 0 1 0")},
        {"more lines than data", kVersion + line("4 3 0 0 0 0") + line("one")},
        {"number beyond 32 bits", kVersion + line("4 1 0 0 0 99999999999") + line("x")},
    };
    for (const Case &fault : cases) {
        SCOPED_TRACE(fault.name);
        // Both entry points must agree: the throwing reader refuses the input, and the partial
        // reader reports it incomplete.
        EXPECT_THROW(readRVFDocument(fault.bytes, kCounts), RichTextLoadError);
        const RVReadResult partial = readRVFDocumentPartially(fault.bytes, kCounts);
        EXPECT_FALSE(partial.isComplete);
    }
}

// Header numbers in every form the reader meets, seen through a text item's tag: the
// usual short forms and the longer ones that the general number reader decides on.
TEST(RVFCodec, HeaderNumbersOfEveryLengthAndSign)
{
    struct Case
    {
        const char *field;
        std::optional<qint32> tag; // nothing: the document is refused
    };
    // Leading zeros and -0 are accepted, and only the value decides: thirteen digits are fine for
    // 12, but 2147483648 is one past the 32-bit maximum and is refused. Any sign other than one
    // leading minus is refused.
    const Case cases[] = {
        {"0", 0},
        {"-0", 0},
        {"7", 7},
        {"007", 7},
        {"-123456789", -123456789},
        {"999999999", 999999999},
        {"1234567890", 1234567890},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<qint32>::min()},
        {"0000000000012", 12},
        {"2147483648", std::nullopt},
        {"9999999999", std::nullopt},
        {"-", std::nullopt},
        {"+5", std::nullopt},
        {"5x", std::nullopt},
        {"--5", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        // The tag is the sixth header number, so only that field changes between cases.
        const QByteArray bytes = kVersion + line(QByteArray("4 1 0 0 0 ").append(c.field).constData()) + line("x");
        if (!c.tag) {
            EXPECT_THROW(readRVFDocument(bytes, kCounts), RichTextLoadError);
            continue;
        }
        const RVDocument document = readRVFDocument(bytes, kCounts);
        ASSERT_EQ(document.items.size(), 1);
        EXPECT_EQ(document.items[0].tag, *c.tag);
    }
}

TEST(RVFCodec, PartialReadKeepsItemsBeforeTheFault)
{
    // The fault is the style 99 in the second header; the first item is complete by then and is
    // kept.
    const QByteArray bytes = kVersion + line("4 1 0 0 0 0") + line("kept") + line("99 1 0 0 0 0") + line("lost");
    const RVReadResult result = readRVFDocumentPartially(bytes, kCounts);
    EXPECT_FALSE(result.isComplete);
    ASSERT_EQ(result.document.items.size(), 1);
    EXPECT_EQ(result.document.items[0].text, u"kept"_s);
}

TEST(RVFCodec, UnknownPictureKeptWhenAsked)
{
    const QByteArray bytes = kVersion + line("-3 3 0 0 2 0 0") + line("") + line("TPNGObject")
                             + ByteBuilder().int32(1).data() + "p";
    // The first field of RVReadOptions set to true keeps a picture whose class the reader does not
    // know; without it, an unknown class such as TBitmap refuses the document.
    const RVDocument document = readRVFDocument(bytes, kCounts, RVReadOptions{true});
    ASSERT_EQ(document.items.size(), 1);
    EXPECT_EQ(writeRVFDocument(document), bytes);
}

TEST(RVFCodec, WriterRefusesTextItsLineModeCannotHold)
{
    // A character the single-byte line has no byte for, a line feed inside a line, and a paragraph
    // separator in Unicode text: each must make the whole write throw.
    const RVItem cases[] = {
        RVItem::makeText(4, 0, u"\u0416"_s, false),
        RVItem::makeText(4, 0, u"a\nb"_s, false),
        RVItem::makeText(0, 0, u"a\u2029b"_s, true),
    };
    for (const RVItem &item : cases) {
        RVDocument document;
        document.items = {item};
        EXPECT_THROW(writeRVFDocument(document), EWriteError);
    }
}

TEST(RVFCodec, PlainTextFollowsTheContract)
{
    struct Case
    {
        const char *name;
        QList<RVItem> items;
        QString expected;
    };
    RVItem checkpoint;
    checkpoint.kind = RVItemKind::Checkpoint;
    RVItem lineBreakFirst = RVItem::makeText(0, 0, u"x"_s, true, RVItemOption::LineBreakBefore);
    // Paragraphs join with a line feed, continued runs join directly, and a line break before an
    // item adds one. A leading checkpoint or list marker adds no characters, and a picture adds
    // none either, leaving only the newline that opens its paragraph.
    const Case cases[] = {
        {"empty", {}, QString()},
        {"paragraphs", {RVItem::makeText(0, 0, u"a"_s, true), RVItem::makeText(0, 0, u"b"_s, true)}, u"a\nb"_s},
        {"continued", {RVItem::makeText(0, 0, u"a"_s, true), RVItem::makeText(1, 0, u"b"_s, true, 1)}, u"ab"_s},
        {"line break first", {lineBreakFirst}, u"\nx"_s},
        {"checkpoint first", {checkpoint, RVItem::makeText(0, 0, u"a"_s, true)}, u"a"_s},
        {"marker then text",
         {RVItem::makeListMarker(0, 0, 1, false, 0), RVItem::makeText(0, 0, u"a"_s, true, 1),
          RVItem::makeListMarker(0, 0, 1, false, 0), RVItem::makeText(0, 0, u"b"_s, true, 1)},
         u"a\nb"_s},
        {"picture paragraph",
         {RVItem::makeText(0, 0, u"a"_s, true), RVItem::makePicture("TGIFImage", "G", 0, 0)},
         u"a\n"_s},
    };
    for (const Case &example : cases) {
        SCOPED_TRACE(example.name);
        RVDocument document;
        document.items = example.items;
        EXPECT_EQ(documentPlainText(document), example.expected);
    }
}
