/*
 * Checks ExamList's parsing of "path|title" text into items, its lookup by path, and its removal
 * and change of entries. It also checks the round trip through the registry key at
 * ExamList::KeyPath(). Registry tests build a TempHome before opening that key. They then compare
 * what ReadStoredEntries returns, or what Save leaves behind, including the raw ini file that Save
 * writes.
 */
#include <ExamList.h>

#include <Registry.h>
#include <TempHome.h>

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The local-machine key the list is stored under; ReadStoredEntries and Save are both handed this
// key.
RegistryKey listKey()
{
    return RegistryKey(RegistryHive::LocalMachine, ExamList::KeyPath());
}

} // namespace

TEST(ExamList, ParsesPathAndTitleAtTheFirstBar)
{
    ExamList list;
    // Text with no bar is refused and adds nothing, which is why count() is 2 below rather than 3.
    EXPECT_FALSE(list.AddExamListEntry(u"no bar here"_s, false));
    // Only the first bar splits the text: path and title are trimmed, and the second bar stays
    // inside the title.
    EXPECT_TRUE(list.AddExamListEntry(u"  /exams/a.oxa  |  070-210 Networks | part 2 "_s, false));
    // A lone bar is accepted as an empty path and an empty title; the flag is kept as the item's
    // third field.
    EXPECT_TRUE(list.AddExamListEntry(u"|"_s, true));
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.at(0), (TExamListItem{u"/exams/a.oxa"_s, u"070-210 Networks | part 2"_s, false}));
    EXPECT_EQ(list.at(1), (TExamListItem{QString(), QString(), true}));
    EXPECT_EQ(list.FindExamListEntry(u"/exams/a.oxa"_s), 0);
    // Path lookup is case-sensitive and gives -1 when nothing matches.
    EXPECT_EQ(list.FindExamListEntry(u"/exams/A.oxa"_s), -1);
}

TEST(ExamList, ReadsEveryNumberedTitleInOrderDespiteGaps)
{
    TempHome home;
    RegistryKey key = listKey();
    key.writeString(u"Title3"_s, u"/c.oxa|C"_s);
    key.writeString(u"Title1"_s, u"/a.oxa|A"_s);
    key.writeString(u"Title10"_s, u"/d.oxa|D"_s);
    key.writeString(u"Title2"_s, QString());        // empty: left out
    key.writeString(u"Title02"_s, u"/x.oxa|X"_s);   // not a title number
    key.writeString(u"Other"_s, u"/y.oxa|Y"_s);
    // Titles come back in numeric order 1, 3, 10, where text order would put Title10 before
    // Title3; Title02 and Other are not read as numbered titles.
    EXPECT_EQ(ExamList::ReadStoredEntries(key),
              (QStringList{u"/a.oxa|A"_s, u"/c.oxa|C"_s, u"/d.oxa|D"_s}));
}

TEST(ExamList, SaveWritesOwnEntriesAndDropsEveryLeftoverTitle)
{
    TempHome home;
    RegistryKey key = listKey();
    // Stale Title1 to Title3, plus a Title7 past a gap, none of which the list below holds.
    for (int i = 1; i <= 3; ++i)
        key.writeString(u"Title"_s + QString::number(i), u"/old%1.oxa|Old"_s.arg(i));
    key.writeString(u"Title7"_s, u"/gap.oxa|Gap"_s);
    key.writeString(u"Other"_s, u"kept"_s);

    ExamList list;
    list.AddExamListEntry(u"/one.oxa|One"_s, false);
    // Entries added with the flag set stay in memory but are never written.
    list.AddExamListEntry(u"/scan/s1.oxa|S1"_s, true);
    list.AddExamListEntry(u"/two.oxa|Two"_s, false);
    list.AddExamListEntry(u"/scan/s2.oxa|S2"_s, true);
    // Save numbers the unflagged entries from Title1 in list order and removes every other TitleN,
    // here Title3 and Title7, while leaving Other alone.
    list.Save(key);

    // The file on disk holds the numbered titles and the foreign value, nothing of the scanned folder.
    QFile ini(RegistryKey::storePath(RegistryHive::LocalMachine));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The values sit under the [Software] group, with the space in the key path written as %20,
    // and Other comes before the titles.
    EXPECT_EQ(QString::fromUtf8(ini.readAll()).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{u"[Software]"_s, u"Orvanta%20Suite\\ExamList\\Other=kept"_s,
                           u"Orvanta%20Suite\\ExamList\\Title1=/one.oxa|One"_s,
                           u"Orvanta%20Suite\\ExamList\\Title2=/two.oxa|Two"_s}));
    EXPECT_EQ(key.readString(u"Title1"_s), u"/one.oxa|One"_s);
    EXPECT_EQ(key.readString(u"Title2"_s), u"/two.oxa|Two"_s);
    EXPECT_FALSE(key.valueExists(u"Title3"_s));
    EXPECT_FALSE(key.valueExists(u"Title7"_s));
    EXPECT_EQ(key.readString(u"Other"_s), u"kept"_s);
    EXPECT_EQ(ExamList::ReadStoredEntries(key), (QStringList{u"/one.oxa|One"_s, u"/two.oxa|Two"_s}));
}

TEST(ExamList, RemoveKeepsTheLaterEntriesFields)
{
    ExamList list;
    list.AddExamListEntry(u"/a.oxa|A"_s, false);
    list.AddExamListEntry(u"/b.oxa|B"_s, true);
    // Removing index 0 shifts the second entry down with its path, title and flag unchanged.
    list.Remove(0);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.at(0), (TExamListItem{u"/b.oxa"_s, u"B"_s, true}));
    // Change takes the title before the path and leaves the flag as it was.
    list.Change(0, u"Bee"_s, u"/bee.oxa"_s);
    EXPECT_EQ(list.at(0), (TExamListItem{u"/bee.oxa"_s, u"Bee"_s, true}));
    // A path containing a bar cannot be stored, since reading splits at the first bar.
    EXPECT_FALSE(ExamList::IsStorablePath(u"/a|b.oxa"_s));
}

TEST(ExamList, FindsTheFirstEntryOfAPathAsEntriesComeAndGo)
{
    ExamList list;
    for (const char *text : {"/a.oxa|A", "/b.oxa|B", "/a.oxa|A again", "/c.oxa|C"})
        list.AddExamListEntry(QString::fromLatin1(text), false);
    // With two entries on /a.oxa, lookup returns the lower index.
    EXPECT_EQ(list.FindExamListEntry(u"/a.oxa"_s), 0);
    list.Remove(0);
    // After index 0 is removed, the second /a.oxa entry has moved to index 1.
    EXPECT_EQ(list.FindExamListEntry(u"/a.oxa"_s), 1);
    EXPECT_EQ(list.FindExamListEntry(u"/c.oxa"_s), 2);
    list.Change(1, u"Moved"_s, u"/d.oxa"_s);
    // Changing the only remaining /a.oxa entry leaves no match.
    EXPECT_EQ(list.FindExamListEntry(u"/a.oxa"_s), -1);
    EXPECT_EQ(list.FindExamListEntry(u"/d.oxa"_s), 1);
    list.Change(0, u"Bee"_s, u"/d.oxa"_s);
    // Indices 0 and 1 now both hold /d.oxa, and the first wins; /b.oxa, replaced at index 0, is
    // gone.
    EXPECT_EQ(list.FindExamListEntry(u"/d.oxa"_s), 0);
    EXPECT_EQ(list.FindExamListEntry(u"/b.oxa"_s), -1);
}
