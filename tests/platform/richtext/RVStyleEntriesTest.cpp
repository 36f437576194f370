/*
 * Checks RVStyleEntries, a list whose entries may share one stored value. edit(i) gives entry i a
 * value of its own and changes no other entry, editEach changes each shared value once, and copies
 * and == work on the values. It also checks that loadStylesRecord makes equal lists of a styles
 * record share one value, and that writeStylesRecord writes them back in the record's order.
 */
#include "PropertyListBytes.h"

#include <BuiltInStyles.h>
#include <RVPropertyList.h>
#include <RVStyleEntries.h>

#include <ByteBuilder.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TFontInfo sized(int size)
{
    TFontInfo font;
    font.Size = size;
    return font;
}

// A styles record of the given text style lists and no paragraph styles.
QByteArray textRecord(const std::vector<QByteArray> &lists)
{
    ByteBuilder record;
    record.int32(qint32(lists.size()));
    for (const QByteArray &list : lists)
        record.raw(list);
    record.int32(0);
    return record.data();
}

} // namespace

TEST(RVStyleEntries, EditingASharedEntryChangesThatEntryOnly)
{
    RVStyleEntries<TFontInfo> entries;
    entries.resize(3);
    // Entries made by resize start out sharing one value.
    ASSERT_TRUE(entries.sharesValue(0, 2));

    entries.edit(1).Size = 20;
    // The default size is 10; only entry 1 now differs, and entries 0 and 2 still share.
    EXPECT_EQ(entries[0].Size, 10);
    EXPECT_EQ(entries[1].Size, 20);
    EXPECT_EQ(entries[2].Size, 10);
    EXPECT_FALSE(entries.sharesValue(0, 1));
    EXPECT_TRUE(entries.sharesValue(0, 2));

    const RVStyleEntries<TFontInfo> copy = entries;
    // Editing the original leaves the copy as it was.
    entries.edit(0).Size = 12;
    EXPECT_EQ(copy[0].Size, 10);
    EXPECT_FALSE(copy == entries);
    entries.edit(0).Size = 10;
    // Equality compares the values, so putting size 10 back makes the lists equal again.
    EXPECT_TRUE(copy == entries);
}

TEST(RVStyleEntries, EditEachChangesEveryEntryOnceAndKeepsSharing)
{
    RVStyleEntries<TFontInfo> entries{sized(8), sized(14)};
    entries.appendSameAs(0);
    entries.appendSameAs(1);
    entries.appendSameAs(0);
    int calls = 0;
    // Five entries hold two values, so the callback runs twice: 8 becomes 10 and 14 becomes 16 for
    // every entry that shares them.
    entries.editEach([&calls](TFontInfo &font) {
        ++calls;
        font.Size += 2;
    });
    EXPECT_EQ(calls, 2);
    const int expected[] = {10, 16, 10, 16, 10};
    int index = 0;
    for (const TFontInfo &font : entries)
        EXPECT_EQ(font.Size, expected[index++]);
    EXPECT_EQ(index, 5);
    EXPECT_TRUE(entries.sharesValue(0, 4));
    EXPECT_TRUE(entries.sharesValue(1, 3));
}

// Equal lists read from a record share one value, and the record is written back as it was
// read whatever the order of equal and different lists.
TEST(RVStyleEntries, EqualListsOfARecordShareAndWriteBackAsRead)
{
    TFontInfo bold;
    bold.Style = RVFontStyle::fsBold;
    const QByteArray empty = written(TFontInfo());
    const QByteArray boldList = written(bold);
    // Lists 0, 1 and 3 are default and lists 2, 4 and 5 are bold, so the loaded entries fall into
    // two shared groups.
    const QByteArray record = textRecord({empty, empty, boldList, empty, boldList, boldList});

    TRVStyle styles = makeBuiltInStyleTable();
    loadStylesRecord(styles, record);
    const auto &text = styles.TextStyles();
    ASSERT_EQ(text.size(), std::size_t(kBuiltInTextStyleCount) + 6);
    const std::size_t first = kBuiltInTextStyleCount;
    EXPECT_TRUE(text.sharesValue(first, first + 3));
    EXPECT_TRUE(text.sharesValue(first + 2, first + 5));
    EXPECT_FALSE(text.sharesValue(first + 1, first + 2));
    EXPECT_EQ(text[first + 4].Style, RVFontStyle::fsBold);
    EXPECT_EQ(writeStylesRecord(styles), record);

    // Editing one entry of the default group leaves the others of that group at size 10.
    styles.TextStyles().edit(first + 1).Size = 30;
    EXPECT_EQ(styles.TextStyles()[first].Size, 10);
    EXPECT_EQ(styles.TextStyles()[first + 3].Size, 10);
}

// The smallest lists ("TPF0" and the end byte) read as default styles, all sharing one value;
// the record is written back with the lists the writer gives a default style.
TEST(RVStyleEntries, RecordOfManySmallestListsSharesOneValue)
{
    constexpr int count = 100000;
    const auto record = [](const QByteArray &textList, const QByteArray &paraList) {
        ByteBuilder bytes;
        bytes.int32(count);
        for (int i = 0; i < count; ++i)
            bytes.raw(textList);
        bytes.int32(count);
        for (int i = 0; i < count; ++i)
            bytes.raw(paraList);
        return bytes.data();
    };
    // The signature and end byte only, with no entries.
    const QByteArray smallest("TPF0\0", 5);

    TRVStyle styles = makeBuiltInStyleTable();
    loadStylesRecord(styles, record(smallest, smallest));
    EXPECT_EQ(styles.TextStyles().size(), std::size_t(kBuiltInTextStyleCount + count));
    EXPECT_EQ(styles.ParaStyles().size(), std::size_t(kBuiltInParaStyleCount + count));
    EXPECT_TRUE(styles.ParaStyles().sharesValue(kBuiltInParaStyleCount, kBuiltInParaStyleCount + count - 1));
    EXPECT_TRUE(styles.TextStyles().back() == TFontInfo());
    EXPECT_TRUE(styles.ParaStyles().back() == TParaInfo());
    // The writer does not keep the smallest form: each style is written as written() gives a
    // default style, which for a paragraph includes its Options entry.
    EXPECT_EQ(writeStylesRecord(styles), record(written(TFontInfo()), written(TParaInfo())));
}
