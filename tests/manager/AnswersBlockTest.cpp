/*
 * Tests how an answers block is written to bytes and read back. runOptions and optionBytes give
 * the same run options twice, as a TAnswersBlock and as the bytes they must become. The layout
 * tests append their own tail and compare hex dumps with AnswersBlockBytes, then read the bytes
 * back. The layout follows the mode and the caseStudy flag: plain entries with an order list,
 * entries that carry their question's place, or per-block entries. Damaged or cut input must throw
 * EReadError. Further tests fill blocks from exam tables and review rows and check how the exam
 * path is stored.
 */
#include <AnswersBlock.h>
#include <ByteBuilder.h>
#include <Exceptions.h>
#include <FileNameText.h>
#include <ItemReviewRows.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TAnswersBlock runOptions(quint8 mode, bool randomize)
{
    TAnswersBlock block;
    block.ExamPath = u"/x/a.oxa"_s;
    block.Checksum = 0xCAFEBABE;
    block.RandomizeChoices = true;
    block.RandomizeQuestions = randomize;
    block.StartOptions.CandidateName = u"Ann"_s;
    block.StartOptions.Mode = mode;
    block.StartOptions.ExamIndex = 1;
    block.StartOptions.IncludeNoSection = true;
    block.StartOptions.Sections = {true, false};
    block.StartOptions.QuestionCount = 7;
    block.StartOptions.TimerOn = true;
    block.StartOptions.TimeLimit = 90;
    block.EnableCalculator = true;
    return block;
}

// Fields 1 to 14 as runOptions writes them.
ByteBuilder optionBytes(quint8 mode, bool randomize)
{
    ByteBuilder b;
    // In order: path, checksum, both randomize flags, candidate name, mode, exam index, the
    // no-section flag, a section count of 2 and one flag per section. Then question count, timer
    // flag, time limit and calculator flag.
    b.string("/x/a.oxa").uint32(0xCAFEBABE).boolean(true).boolean(randomize);
    b.string("Ann").byte(mode).int32(1).boolean(true).int32(2).boolean(true).boolean(false);
    b.int32(7).boolean(true).int32(90).boolean(true);
    return b;
}

// A stream left as nullopt writes no stream bytes; an empty QByteArray still counts as present.
AnswersBlockItem entry(qint32 earned, const char *text, bool marked, bool incomplete,
                       std::optional<QByteArray> stream = std::nullopt)
{
    AnswersBlockItem item;
    item.EarnedPoints = earned;
    item.Text = QString::fromLatin1(text);
    item.Marked = marked;
    item.Incomplete = incomplete;
    item.Stream = std::move(stream);
    return item;
}

} // namespace

TEST(AnswersBlock, ExamModeLayoutHasMarkedBeforeIncompleteAndTheOrderLast)
{
    TAnswersBlock block = runOptions(0, true);
    block.Items = {entry(3, "A", true, false, QByteArray("rs")), entry(0, "", false, true)};
    block.Order = {1, 0};

    ByteBuilder expected = optionBytes(0, true);
    expected.int32(2);
    // Each entry is points, text, marked, incomplete, then a flag for whether a stream follows,
    // and the stream: true with "rs" here, false with nothing for the second entry.
    expected.int32(3).string("A").boolean(true).boolean(false).boolean(true).block("rs");
    expected.int32(0).string("").boolean(false).boolean(true).boolean(false);
    // Questions are randomized, so the order list follows with no count of its own; the item count
    // 2 gives its length.
    expected.int32(1).int32(0);

    const QByteArray bytes = AnswersBlockBytes(block, false);
    EXPECT_EQ(bytes.toHex(' '), expected.data().toHex(' '));
    EXPECT_EQ(ReadAnswersBlock(bytes, false), block);
}

TEST(AnswersBlock, RandomCountLayoutCarriesItsItemsAndIncompleteBeforeMarked)
{
    TAnswersBlock block = runOptions(2, true);
    AnswersBlockItem item = entry(2, "Hot Area", true, false, QByteArray("x"));
    item.QuestionType = 9;
    item.ExamIndex = 1;
    item.QuestionIndex = 4;
    item.SectionId = -1;
    item.MaxPoints = 5;
    block.Items = {item};

    ByteBuilder expected = optionBytes(2, true);
    // Here an entry starts with the question type byte, exam index, question index, section id and
    // max points before its points and text.
    expected.int32(1).byte(9).int32(1).int32(4).int32(-1).int32(5).int32(2).string("Hot Area");
    // This layout writes incomplete before marked, so Marked true and Incomplete false come out as
    // false, then true.
    expected.boolean(false).boolean(true).boolean(true).block("x");

    const QByteArray bytes = AnswersBlockBytes(block, false);
    EXPECT_EQ(bytes.toHex(' '), expected.data().toHex(' '));
    EXPECT_EQ(ReadAnswersBlock(bytes, false), block);
}

TEST(AnswersBlock, CaseStudyLayoutHasPerBlockEntriesWithTheirOrder)
{
    TAnswersBlock block = runOptions(0, true);
    AnswersBlockItem first = entry(1, "B", false, false);
    first.Order = 1;
    AnswersBlockItem second = entry(0, "", true, true, QByteArray());
    second.Order = 0;
    block.Blocks = {{first, second}, {}};

    ByteBuilder expected = optionBytes(0, true);
    // Block count 2, then the first block's entry count 2. Each entry starts with its own Order,
    // and the empty second block is just a count of 0.
    expected.int32(2).int32(2);
    expected.int32(1).int32(1).string("B").boolean(false).boolean(false).boolean(false);
    // An empty QByteArray stream, not nullopt: its flag is true and a length of 0 follows.
    expected.int32(0).int32(0).string("").boolean(true).boolean(true).boolean(true).int32(0);
    expected.int32(0);

    const QByteArray bytes = AnswersBlockBytes(block, true);
    EXPECT_EQ(bytes.toHex(' '), expected.data().toHex(' '));
    EXPECT_EQ(ReadAnswersBlock(bytes, true), block);
}

TEST(AnswersBlock, WithoutRandomizingNoOrderIsStored)
{
    TAnswersBlock block = runOptions(1, false);
    block.Items = {entry(1, "A", false, false)};
    block.Order = {0};
    const QByteArray bytes = AnswersBlockBytes(block, false);
    // Item count 4, points 4, "A" as a 4-byte length and 1 byte, and three flags with no stream.
    // Order {0} is not written and reads back empty.
    EXPECT_EQ(bytes.size(), optionBytes(1, false).size() + 4 + 4 + 5 + 3);
    const TAnswersBlock read = ReadAnswersBlock(bytes, false);
    EXPECT_TRUE(read.Order.isEmpty());
    EXPECT_EQ(read.Items, block.Items);
}

TEST(AnswersBlock, DamagedBlocksRaiseTheReadError)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool caseStudy;
    };
    const QByteArray options = optionBytes(0, false).data();
    // Counts larger than the bytes left, a section count of -1 or 50000 as the last value present,
    // a stream length of 999 with no bytes after it, and mode 7, which has no layout.
    const Case cases[] = {
        {"item count past the end", options + ByteBuilder().int32(1000000).data(), false},
        {"block count past the end", options + ByteBuilder().int32(0x7FFFFFFF).data(), true},
        {"negative section count",
         ByteBuilder().string("p").uint32(0).boolean(false).boolean(false).string("A").byte(0).int32(0)
             .boolean(false).int32(-1).data(),
         false},
        {"section count past the end",
         ByteBuilder().string("p").uint32(0).boolean(false).boolean(false).string("A").byte(0).int32(0)
             .boolean(false).int32(50000).data(),
         false},
        {"response stream past the end",
         options + ByteBuilder().int32(1).int32(0).string("").boolean(false).boolean(false).boolean(true)
                       .int32(999).data(),
         false},
        {"mode outside the layouts", optionBytes(7, false).data() + ByteBuilder().int32(0).data(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW((void)ReadAnswersBlock(c.bytes, c.caseStudy), EReadError);
    }
}

TEST(AnswersBlock, EveryTruncationIsRefusedWithoutCrashing)
{
    TAnswersBlock block = runOptions(0, true);
    block.Items = {entry(3, "Alpha", true, false, QByteArray("stream")), entry(1, "B", false, true)};
    block.Order = {1, 0};
    const QByteArray bytes = AnswersBlockBytes(block, false);
    // Every prefix of a valid block, from no bytes up to one byte short, must throw EReadError
    // rather than read past its end.
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_THROW((void)ReadAnswersBlock(bytes.left(n), false), EReadError);
    }
}

TEST(AnswersBlock, StandardEntriesPairItemKWithRowK)
{
    ExamItemTable table;
    TQuestionTableItemArray items(3);
    for (int k = 0; k < 3; ++k) {
        items[size_t(k)].QuestionIndex = k;
        items[size_t(k)].EarnedPoints = 10 + k;
        items[size_t(k)].MaxPoints = 20;
    }
    items[2].ResponseStream = QByteArray("two");
    // The order 2, 0, 1 given here must come back unchanged as block.Order.
    table.RestoreItems(items, {2, 0, 1});
    ItemReviewRows rows;
    rows.SetItemCount(3);
    rows.SetText(0, u"row0"_s);
    rows.SetMarked(0, true);
    // Only row 1 is marked complete, yet item 2 comes out incomplete, so a row left unset counts
    // as incomplete.
    rows.SetIncomplete(1, false);

    TAnswersBlock block;
    FillStandardAnswers(block, table, rows);
    ASSERT_EQ(block.Items.size(), 3u);
    // Entry 0 takes its 10 points from item 0 and its text and marked flag from row 0; only item 2
    // brings a stream.
    EXPECT_EQ(block.Items[0].EarnedPoints, 10);
    EXPECT_EQ(block.Items[0].Text, u"row0"_s);
    EXPECT_TRUE(block.Items[0].Marked);
    EXPECT_FALSE(block.Items[1].Incomplete);
    EXPECT_TRUE(block.Items[2].Incomplete);
    EXPECT_EQ(block.Items[2].Stream, QByteArray("two"));
    EXPECT_FALSE(block.Items[1].Stream.has_value());
    EXPECT_EQ(block.Order, (QList<qint32>{2, 0, 1}));
}

TEST(AnswersBlock, CaseStudyEntriesComeFromTheItemsThemselves)
{
    std::vector<TQuestionTableItemArray> blockItems(1, TQuestionTableItemArray(2));
    blockItems[0][1].ResponseText = u"Build List"_s;
    blockItems[0][1].Marked = true;
    blockItems[0][1].EarnedPoints = 4;
    TAnswersBlock block;
    // The list {1, 0} gives the block's entries their Order by position, so the first gets 1.
    // Text, marked flag and points come from the items themselves.
    FillCaseStudyAnswers(block, blockItems, {{1, 0}});
    ASSERT_EQ(block.Blocks.size(), 1u);
    EXPECT_EQ(block.Blocks[0][0].Order, 1);
    EXPECT_EQ(block.Blocks[0][1].Text, u"Build List"_s);
    EXPECT_TRUE(block.Blocks[0][1].Marked);
    EXPECT_EQ(block.Blocks[0][1].EarnedPoints, 4);
}

// Each layout built field by field with flags that differ from their neighbours, so that two
// fields swapped on both the writing and the reading side still show.
TEST(AnswersBlock, HandBuiltBlocksOfEveryLayoutReadAndWriteAlike)
{
    struct Case
    {
        const char *name;
        bool caseStudy;
        TAnswersBlock block;
        QByteArray bytes;
    };
    std::vector<Case> cases;

    {
        TAnswersBlock b;
        b.ExamPath = u"C:\\Exams\\Z\u00F6e.oxa"_s;
        b.Checksum = 0x01020304;
        b.RandomizeChoices = false;
        b.RandomizeQuestions = true;
        b.StartOptions.CandidateName = u"Zo\u00EB"_s;
        b.StartOptions.Mode = 1;
        b.StartOptions.ExamIndex = -1;
        b.StartOptions.IncludeNoSection = false;
        b.StartOptions.Sections = {false, true, true};
        b.StartOptions.QuestionCount = 0;
        b.StartOptions.TimerOn = false;
        b.StartOptions.TimeLimit = 120;
        b.EnableCalculator = false;
        b.Items = {entry(5, "A, C", false, true, QByteArray("\x00\x01", 2)), entry(-2, "x", true, false)};
        b.Order = {1, 0};
        ByteBuilder x;
        // The checksum 0x01020304 appears as 04 03 02 01, so numbers are little-endian, and the ö
        // of the path is a single byte.
        x.string("C:\\Exams\\Z\xF6" "e.oxa").bytes({0x04, 0x03, 0x02, 0x01}).bytes({0x00, 0x01});
        x.string("Zo\xEB").bytes({0x01}).int32(-1).bytes({0x00}).int32(3).bytes({0x00, 0x01, 0x01});
        x.int32(0).bytes({0x00}).int32(120).bytes({0x00});
        x.int32(2);
        // The flags 00 01 01 are marked, incomplete and stream present; a length of 2 and the
        // bytes 00 01 follow.
        x.int32(5).string("A, C").bytes({0x00, 0x01, 0x01}).int32(2).bytes({0x00, 0x01});
        x.int32(-2).string("x").bytes({0x01, 0x00, 0x00});
        x.int32(1).int32(0);
        cases.push_back({"sections, randomized", false, b, x.data()});
    }
    {
        TAnswersBlock b;
        b.ExamPath = u"p"_s;
        b.Checksum = 0xFFFFFFFF;
        b.RandomizeChoices = true;
        b.RandomizeQuestions = false;
        b.StartOptions.CandidateName = QString();
        b.StartOptions.Mode = 2;
        b.StartOptions.ExamIndex = 0;
        b.StartOptions.IncludeNoSection = true;
        b.StartOptions.QuestionCount = 2;
        b.StartOptions.TimerOn = true;
        b.StartOptions.TimeLimit = 0;
        b.EnableCalculator = true;
        AnswersBlockItem item = entry(1, "Drop and Connect", false, true);
        item.QuestionType = 8;
        item.ExamIndex = 2;
        item.QuestionIndex = 3;
        item.SectionId = 17;
        item.MaxPoints = 4;
        b.Items = {item};
        ByteBuilder x;
        x.string("p").bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00});
        // The empty candidate name is a length of 0, and with no sections only a section count of
        // 0 appears.
        x.int32(0).bytes({0x02}).int32(0).bytes({0x01}).int32(0).int32(2).bytes({0x01}).int32(0).bytes({0x01});
        x.int32(1).bytes({0x08}).int32(2).int32(3).int32(17).int32(4).int32(1).string("Drop and Connect");
        x.bytes({0x01, 0x00, 0x00});
        cases.push_back({"random count, not randomized", false, b, x.data()});
    }
    {
        TAnswersBlock b;
        b.ExamPath = u"cs.oxa"_s;
        b.Checksum = 7;
        b.RandomizeChoices = true;
        b.RandomizeQuestions = false;
        b.StartOptions.CandidateName = u"Al"_s;
        b.StartOptions.Mode = 0;
        b.StartOptions.ExamIndex = 1;
        b.StartOptions.TimeLimit = 30;
        AnswersBlockItem first = entry(2, "Create a Tree", true, false, QByteArray("t"));
        first.Order = 0;
        AnswersBlockItem second = entry(0, "", false, true);
        second.Order = 1;
        AnswersBlockItem third = entry(3, "B", false, false);
        third.Order = 0;
        b.Blocks = {{first, second}, {third}};
        ByteBuilder x;
        x.string("cs.oxa").int32(7).bytes({0x01, 0x00}).string("Al").bytes({0x00}).int32(1).bytes({0x00});
        x.int32(0).int32(0).bytes({0x00}).int32(30).bytes({0x00});
        x.int32(2);
        // Not randomized, so entries carry no Order. Reading gives each entry its position in its
        // block, the 0, 1 and 0 set above.
        x.int32(2);
        x.int32(2).string("Create a Tree").bytes({0x00, 0x01, 0x01}).block("t");
        x.int32(0).string("").bytes({0x01, 0x00, 0x00});
        x.int32(1);
        x.int32(3).string("B").bytes({0x00, 0x00, 0x00});
        cases.push_back({"case study, not randomized: no order entries", true, b, x.data()});
    }

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadAnswersBlock(c.bytes, c.caseStudy), c.block);
        EXPECT_EQ(AnswersBlockBytes(c.block, c.caseStudy).toHex(' '), c.bytes.toHex(' '));
    }
}

// The exam path is stored as the code page's bytes wherever the code page holds it, as every
// earlier record has it; a path it cannot hold (a folder named in Cyrillic or CJK, a name that
// is not text) is stored as the system's own bytes, so that it names the same file again.
TEST(AnswersBlock, ExamPathIsStoredSoThatItNamesTheSameFile)
{
    // StoredExamPath gives the bytes a path is stored as, and ExamPathsOfStored the paths those
    // bytes may be read back as, likeliest first. tried is the original path's place in that list.
    const struct
    {
        const char *label;
        QString path;
        QByteArray stored;
        int tried;   // the place of path among the paths the stored bytes are tried as
    } cases[] = {
        {"plain", u"/x/Exams/a.oxa"_s, "/x/Exams/a.oxa", 0},
        {"code page", u"/x/Café €/a.oxa"_s, "/x/Caf\xE9 \x80/a.oxa", 0},
        {"Cyrillic", u"/x/Экзамены/a.oxa"_s, "/x/\xD0\xAD\xD0\xBA\xD0\xB7\xD0\xB0\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x8B/a.oxa", 0},
        {"CJK", u"/x/試験/a.oxa"_s, "/x/\xE8\xA9\xA6\xE9\xA8\x93/a.oxa", 0},
        // The same bytes are Latin text in the code page, which an earlier record meant.
        {"not text", FileNameFromSystem("/x/caf\xE9\xFF/a.oxa"), "/x/caf\xE9\xFF/a.oxa", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(StoredExamPath(c.path), c.stored);
        EXPECT_EQ(ExamPathsOfStored(c.stored).indexOf(c.path), c.tried);
        TAnswersBlock block = runOptions(1, false);
        block.ExamPath = c.path;
        const QByteArray bytes = AnswersBlockBytes(block, false);
        // The stored path follows the 4-byte length at the start of the block.
        EXPECT_EQ(bytes.mid(4, c.stored.size()), c.stored);
        // The whole block is compared only where the original path is the first reading of its
        // bytes.
        if (c.tried == 0)
            EXPECT_EQ(ReadAnswersBlock(bytes, false), block);
    }
    // Bytes that read both ways are tried both ways, the likelier first.
    EXPECT_EQ(ExamPathsOfStored("/x/\xD0\xAD.oxa"), (QStringList{u"/x/Э.oxa"_s, u"/x/Ð\u00AD.oxa"_s}));
    EXPECT_EQ(ExamPathsOfStored("/x/\xC3\xA9.oxa"), (QStringList{u"/x/Ã©.oxa"_s, u"/x/é.oxa"_s}));
}
