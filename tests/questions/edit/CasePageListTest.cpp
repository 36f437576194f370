#include "AuthoringFixtures.h"

#include <CasePageList.h>
#include <CasePageUnit.h>

#include <BuiltInStyles.h>
#include <OXAExams.h>
#include <RVStyle.h>

#include <QBuffer>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

using AuthoringFixtures::richText;

namespace {

// Tabs "A", "B", "C", "D" holding their own letter as text; tab slot 1 ("B") left empty when
// withGap is set.
std::unique_ptr<TTestlet> letters(bool withGap)
{
    auto testlet = std::make_unique<TTestlet>();
    testlet->SetTabCount(4);
    for (int t = 0; t < 4; ++t) {
        if (withGap && t == 1)
            continue;
        auto tab = std::make_unique<TCaseStudyTab>();
        tab->SetName(QString(QChar(u'A' + t)));
        tab->SetContent(richText(QString(QChar(u'A' + t))));
        testlet->SetTab(t, std::move(tab));
    }
    return testlet;
}

QByteArray written(const TCaseStudyTab &tab)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    tab.WriteToStream(buffer);
    return buffer.data();
}

QStringList titles(const CasePageList &pages)
{
    QStringList result;
    for (int i = 0; i < pages.Count(); ++i)
        result.append(pages.Title(i));
    return result;
}

} // namespace

TEST(CasePageList, ReadsTabsFromTheTestletUntilAPageIsAskedFor)
{
    TRVStyle styles = makeBuiltInStyleTable();
    const std::unique_ptr<TTestlet> testlet = letters(true);
    CasePageList shown(styles, true);
    shown.Load(*testlet, true);
    EXPECT_EQ(titles(shown), (QStringList{u"A"_s, u"C"_s, u"D"_s}));
    CasePageList edited(styles, false);
    int made = 0;
    edited.SetOnPageMade([&made](TCasePage &) { ++made; });
    edited.Load(*testlet, false);
    EXPECT_EQ(titles(edited), (QStringList{u"A"_s, QString(), u"C"_s, u"D"_s}));

    // Reading makes no lasting page; asking for one does, filled from its tab.
    QByteArray content;
    edited.Read(2, [&content](const TCasePage &page) { content = page.Content(); });
    EXPECT_EQ(content, richText(u"C"_s));
    EXPECT_EQ(edited.MadePage(2), nullptr);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(shown.Page(1).Content(), richText(u"C"_s));
    EXPECT_EQ(edited.Page(3).GetTitle(), u"D"_s);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(edited.IndexOf(edited.MadePage(3)), 3);
}

TEST(CasePageList, StoredTabsFollowDeletionsSwapsAndAdditionsAndMoveUnshownTabsAsRead)
{
    TRVStyle styles = makeBuiltInStyleTable();
    const std::unique_ptr<TTestlet> testlet = letters(false);
    const std::unique_ptr<TTestlet> original = letters(false);
    CasePageList pages(styles, false);
    pages.Load(*testlet, false);
    pages.Page(0).SetTitle(u"A2"_s);
    pages.Erase(1);         // A2 C D
    pages.Swap(0, 2);       // D C A2
    pages.Append(u"E"_s);   // D C A2 E
    EXPECT_EQ(titles(pages), (QStringList{u"D"_s, u"C"_s, u"A2"_s, u"E"_s}));

    std::vector<std::unique_ptr<TCaseStudyTab>> tabs = pages.TakeStoredTabs(*testlet);
    ASSERT_EQ(tabs.size(), 4u);
    EXPECT_EQ(written(*tabs[0]), written(*original->GetTab(3)));
    EXPECT_EQ(written(*tabs[1]), written(*original->GetTab(2)));
    EXPECT_EQ(tabs[2]->Name(), u"A2"_s);
    EXPECT_EQ(tabs[2]->Content(), richText(u"A"_s));
    EXPECT_EQ(tabs[3]->Name(), u"E"_s);
    // The unshown tabs were moved out of the testlet, not copied.
    EXPECT_EQ(testlet->GetTab(3), nullptr);

    // Written back, the list reads from the testlet's new tabs in order.
    testlet->ClearTabs();
    testlet->SetTabCount(int(tabs.size()));
    for (size_t i = 0; i < tabs.size(); ++i)
        testlet->SetTab(int(i), std::move(tabs[i]));
    EXPECT_EQ(titles(pages), (QStringList{u"D"_s, u"C"_s, u"A2"_s, u"E"_s}));
    QByteArray content;
    pages.Read(1, [&content](const TCasePage &page) { content = page.Content(); });
    EXPECT_EQ(content, richText(u"C"_s));
}

// A released page goes and its tab keeps what the page held: its title and text as changed, read
// back when the page is made again and written back with the other tabs; released again, the
// tab keeps one stored form. A read-only page goes without a stored form.
TEST(CasePageList, ReleasedPagesKeepTheirChangesUntilTheTabsAreWrittenBack)
{
    TRVStyle styles = makeBuiltInStyleTable();
    const std::unique_ptr<TTestlet> testlet = letters(false);
    CasePageList pages(styles, false);
    pages.Load(*testlet, false);
    pages.Page(1).SetTitle(u"B2"_s);
    pages.Page(1).LoadContent(richText(u"changed"_s));
    pages.Append(u"E"_s).LoadContent(richText(u"new"_s));
    pages.Swap(0, 1); // B2 A C D E
    pages.Release(0);
    pages.Release(4);
    pages.Release(2); // never made: nothing to release
    EXPECT_EQ(pages.MadePage(0), nullptr);
    EXPECT_EQ(pages.MadePage(4), nullptr);
    EXPECT_EQ(titles(pages), (QStringList{u"B2"_s, u"A"_s, u"C"_s, u"D"_s, u"E"_s}));
    EXPECT_EQ(pages.Page(0).Content(), richText(u"changed"_s));
    pages.Page(0).LoadContent(richText(u"changed again"_s));
    pages.Release(0);
    QByteArray content;
    pages.Read(0, [&content](const TCasePage &page) { content = page.Content(); });
    EXPECT_EQ(content, richText(u"changed again"_s));

    std::vector<std::unique_ptr<TCaseStudyTab>> tabs = pages.TakeStoredTabs(*testlet);
    ASSERT_EQ(tabs.size(), 5u);
    EXPECT_EQ(tabs[0]->Name(), u"B2"_s);
    EXPECT_EQ(tabs[0]->Content(), richText(u"changed again"_s));
    EXPECT_EQ(tabs[1]->Name(), u"A"_s);
    EXPECT_EQ(tabs[4]->Name(), u"E"_s);
    EXPECT_EQ(tabs[4]->Content(), richText(u"new"_s));

    const std::unique_ptr<TTestlet> read = letters(false);
    CasePageList shown(styles, true);
    shown.Load(*read, false);
    const TCasePage &made = shown.Page(3);
    EXPECT_EQ(made.GetTitle(), u"D"_s);
    shown.Release(3);
    EXPECT_EQ(shown.MadePage(3), nullptr);
    EXPECT_EQ(shown.Page(3).Content(), richText(u"D"_s));
}
