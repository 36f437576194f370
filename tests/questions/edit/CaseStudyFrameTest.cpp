/*
 * Tests the testlet editor frame. It holds an overview editor on one strip tab and, on the
 * case-study strip tab, a page control with one page per testlet tab followed by an "All" page
 * showing every tab together. The fixture builds a shown frame with built-in styles, a fake host
 * and a fake inspector, counts modified notifications and records each editor entered. Tests drive
 * loading, browsing, editing, searching across overview, tabs and items, the inspector's
 * properties and the Tabs dialog. They check that StoreItem writes tabs that were not changed back
 * byte for byte, even in testlets of thousands of tabs and in long texts shown a part at a time.
 */
#include "AuthoringFakes.h"
#include "AuthoringFixtures.h"
#include "CaptionListTesting.h"

#include <CasePageUnit.h>
#include <CaseStudyFrameUnit.h>
#include <CaseStudyItemEditorUnit.h>

#include <BuiltInStyles.h>
#include <FlatBorderReportView.h>
#include <HelpSystem.h>
#include <LongTextLimits.h>
#include <MessageService.h>
#include <OXAComponents.h>
#include <OXAExams.h>
#include <OXASearch.h>
#include <RVDocument.h>
#include <RVFCodec.h>
#include <RadioPanel.h>
#include <RichTextEditor.h>
#include <RichTextPagedView.h>
#include <RichTextView.h>

#include <QApplication>
#include <QBuffer>
#include <TabPageControl.h>
#include <TabStrip.h>

#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

using AuthoringFixtures::richText;

namespace {

// Makes a tab with a name and content; tabs whose text lives in their children get empty content.
std::unique_ptr<TCaseStudyTab> tab(const QString &name, const QByteArray &content)
{
    auto result = std::make_unique<TCaseStudyTab>();
    result->SetName(name);
    result->SetContent(content);
    return result;
}

// A testlet with an overview, a plain tab "Background" and a tab "Systems" of three items.
std::unique_ptr<TTestlet> threeItemTestlet()
{
    auto testlet = std::make_unique<TTestlet>();
    testlet->SetTitle(u"Contoso"_s);
    testlet->SetCaseStudy(richText(u"overview alpha"_s));
    testlet->SetTabCount(2);
    testlet->SetTab(0, tab(u"Background"_s, richText(u"background beta"_s)));
    // Systems has no text of its own; its three children are the items, and two of them share
    // "gamma", so a search can land in either.
    auto systems = tab(u"Systems"_s, QByteArray());
    systems->SetChildCount(3);
    systems->SetChild(0, tab(u"Servers"_s, richText(u"servers gamma"_s)));
    systems->SetChild(1, tab(u"Clients"_s, richText(u"clients delta"_s)));
    systems->SetChild(2, tab(u"Network"_s, richText(u"network gamma"_s)));
    testlet->SetTab(1, std::move(systems));
    return testlet;
}

// A testlet of count tabs "Tab 1"...: every third tab and the one before the last hold items
// "Item 1"... (that one 40, more than the Tabs dialog allows, the others two), the rest a text of their own.
std::unique_ptr<TTestlet> manyTabTestlet(int count)
{
    auto testlet = std::make_unique<TTestlet>();
    testlet->SetCaseStudy(richText(u"overview"_s));
    testlet->SetTabCount(count);
    for (int t = 0; t < count; ++t) {
        const QString name = u"Tab "_s + QString::number(t + 1);
        auto page = tab(name, QByteArray());
        // Tabs at t % 3 == 2 and the tab at count - 2 hold items. For a count of 30, the tabs at
        // indexes 2, 5, ..., 29 hold two items and index 28 ("Tab 29") holds forty. The rest, such
        // as index 27 ("Tab 28"), hold text.
        if (t % 3 != 2 && t != count - 2) {
            page->SetContent(richText(u"text of "_s + name));
        } else {
            const int items = t == count - 2 ? 40 : 2;
            page->SetChildCount(items);
            for (int i = 0; i < items; ++i)
                page->SetChild(i, tab(u"Item %1"_s.arg(i + 1), richText(u"item %1 of %2"_s.arg(i + 1).arg(name))));
            // Each items tab remembers item 1, the second, as its active item.
            page->SetActiveItem(1);
        }
        testlet->SetTab(t, std::move(page));
    }
    return testlet;
}

// Whether two tabs have the same name, text and items, byte for byte.
void expectSameTab(const TCaseStudyTab &stored, const TCaseStudyTab &original)
{
    EXPECT_EQ(stored.Name(), original.Name());
    EXPECT_EQ(stored.Content(), original.Content());
    // An ASSERT here ends only this helper, not the calling test, when the child counts differ.
    ASSERT_EQ(stored.ChildCount(), original.ChildCount());
    for (int i = 0; i < stored.ChildCount(); ++i) {
        EXPECT_EQ(stored.GetChild(i)->Name(), original.GetChild(i)->Name());
        EXPECT_EQ(stored.GetChild(i)->Content(), original.GetChild(i)->Content());
    }
}

// Counts the pages that have made their widgets, so tests can check that pages are made when shown
// and let go when left.
int pagesWithWidgets(TCaseStudyFrame &frame)
{
    int count = 0;
    for (int i = 0; i < frame.PageCount(); ++i)
        count += frame.Page(i).HasWidgets() ? 1 : 0;
    return count;
}

class CaseStudyFrameTest : public ::testing::Test
{
protected:
    // The frame is shown and waited on until exposed, so tests can check visibility and send it
    // real key, mouse and wheel events.
    CaseStudyFrameTest()
    {
        styles = makeBuiltInStyleTable();
        frame = std::make_unique<TCaseStudyFrame>(nullptr);
        frame->SetRVStyle(&styles);
        frame->SetHost(&host);
        frame->SetInspector(&inspector);
        frame->SetModifiedNotifier([this] { ++notified; });
        frame->SetOnEditorEnter([this](QWidget *editor) { entered.append(editor); });
        frame->resize(600, 400);
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }

    // The inspector is cleared first, so its items are only those LoadItem adds for this testlet.
    void load(TTestlet &testlet)
    {
        inspector.clear();
        frame->LoadItem(&testlet);
    }
    QString shown(int page) const { return frame->Page(page).View()->toPlainText(); }
    QString all() const { return frame->AllView()->toPlainText(); }

    // Declared before the frame, so the recording service and its scope are built before the frame
    // and destroyed after it.
    RecordingMessageService messages;
    ScopedMessageService scope{messages};
    TRVStyle styles;
    FakeAuthoringHost host;
    FakeInspector inspector;
    std::unique_ptr<TCaseStudyFrame> frame;
    int notified = 0;
    QList<QWidget *> entered;
};

} // namespace

// A testlet with no overview gets a template holding its title in bold. This counts as modified
// without sending a notification, and the next store writes the template into the testlet and
// clears the modified state.
TEST_F(CaseStudyFrameTest, NewTestletGetsTheDefaultOverviewWithoutMarkingTheDocument)
{
    TTestlet testlet;
    testlet.SetTitle(u"Fabrikam"_s);
    load(testlet);
    const QString overview = frame->OverviewEditor()->toPlainText();
    EXPECT_TRUE(overview.startsWith(u"TESTLET OVERVIEW"_s));
    EXPECT_TRUE(overview.contains(u"Title: Fabrikam"_s));
    EXPECT_TRUE(overview.contains(u"click the Instuctions button on the question screen."_s));
    const RVDocument document = frame->OverviewEditor()->rvDocument();
    bool isTitleBold = false;
    for (const RVItem &item : document.items)
        isTitleBold |= item.text == u"Fabrikam"_s && item.styleNo == RVBuiltIn::MainTextBold;
    EXPECT_TRUE(isTitleBold);
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(frame->IsModified());
    // The template goes into the testlet at the next store.
    frame->StoreItem(&testlet);
    EXPECT_FALSE(testlet.CaseStudy().isEmpty());
    EXPECT_FALSE(frame->IsModified());
}

// Browsing tabs, items and All marks nothing. After a forced EditorChange, the store still writes
// the overview and tabs as read, and item 2, the one shown last, becomes the tab's active item.
TEST_F(CaseStudyFrameTest, ClickingItemsAndTabsMarksNothingAndStoresTheSameBytes)
{
    const std::unique_ptr<TTestlet> testlet = threeItemTestlet();
    const QByteArray overview = testlet->CaseStudy();
    load(*testlet);
    ASSERT_EQ(frame->PageCount(), 2);
    EXPECT_EQ(frame->ActivePageIndex(), 0);
    EXPECT_EQ(shown(0), u"background beta"_s);
    EXPECT_EQ(shown(1), u"servers gamma"_s);
    EXPECT_EQ(frame->Page(1).RadioPanel()->Count(), 3);

    // Switches from the overview to the page control; page index 2 is All, the page after the two
    // tabs.
    frame->SelectStripTab(TCaseStudyFrame::caseStudyTab);
    frame->ActivatePage(1);
    frame->Page(1).RadioPanel()->Click(2);
    EXPECT_EQ(shown(1), u"network gamma"_s);
    frame->ActivatePage(2);
    EXPECT_TRUE(all().contains(u"Systems"_s));
    frame->ActivatePage(0);
    EXPECT_EQ(notified, 0);
    EXPECT_FALSE(frame->IsModified());

    // Stored even so, everything comes back as it was read.
    frame->EditorChange();
    frame->StoreItem(testlet.get());
    EXPECT_EQ(testlet->CaseStudy(), overview);
    const std::unique_ptr<TTestlet> original = threeItemTestlet();
    ASSERT_EQ(testlet->TabCount(), 2);
    EXPECT_EQ(testlet->GetTab(0)->Content(), original->GetTab(0)->Content());
    ASSERT_EQ(testlet->GetTab(1)->ChildCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(testlet->GetTab(1)->GetChild(i)->Name(), original->GetTab(1)->GetChild(i)->Name());
        EXPECT_EQ(testlet->GetTab(1)->GetChild(i)->Content(), original->GetTab(1)->GetChild(i)->Content());
    }
    EXPECT_EQ(testlet->GetTab(1)->ActiveItem(), 2);
}

// Keystrokes at the end of item 0 of Systems send a notification and record that editor as
// entered. Going to All stores the item first, so both All and the tab show the edit, and the
// store writes it to child 0.
TEST_F(CaseStudyFrameTest, AnEditedItemShowsInAllAndBackAndIsStored)
{
    const std::unique_ptr<TTestlet> testlet = threeItemTestlet();
    load(*testlet);
    frame->SelectStripTab(TCaseStudyFrame::caseStudyTab);
    frame->ActivatePage(1);
    RichTextView *editor = frame->Page(1).View();
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, u" edited"_s);
    EXPECT_GE(notified, 1);
    EXPECT_TRUE(entered.contains(editor));
    // Leaving the tab for "All" stores the item first.
    frame->ActivatePage(2);
    EXPECT_TRUE(all().contains(u"servers gamma edited"_s));
    frame->ActivatePage(1);
    EXPECT_EQ(shown(1), u"servers gamma edited"_s);
    frame->StoreItem(testlet.get());
    // The stored bytes are expected to load before their text is checked.
    EXPECT_EQ(RichTextView(styles, nullptr).loadDocument(testlet->GetTab(1)->GetChild(0)->Content()), true);
    RichTextView check(styles, nullptr);
    check.loadDocument(testlet->GetTab(1)->GetChild(0)->Content());
    EXPECT_EQ(check.toPlainText(), u"servers gamma edited"_s);
}

TEST_F(CaseStudyFrameTest, SearchRunsAcrossOverviewTabsAndItems)
{
    const std::unique_ptr<TTestlet> testlet = threeItemTestlet();
    load(*testlet);
    // The direction is passed as a plain number in this test: 2 searches forward and 0 backward.
    constexpr int forward = 2;
    constexpr int backward = 0;

    // From "All" forward: the first tab first.
    frame->SelectStripTab(TCaseStudyFrame::caseStudyTab);
    frame->ActivatePage(2);
    entered.clear();
    ASSERT_TRUE(frame->SearchText(u"beta"_s, forward));
    EXPECT_EQ(frame->ActivePageIndex(), 0);
    EXPECT_EQ(frame->Page(0).View()->textCursor().selectedText(), u"beta"_s);
    EXPECT_EQ(entered.value(0), frame->Page(0).View());

    // Forward again into an item of the next tab: the item stored but not shown is found.
    ASSERT_TRUE(frame->SearchText(u"delta"_s, forward));
    EXPECT_EQ(frame->ActivePageIndex(), 1);
    EXPECT_EQ(frame->Page(1).CurrentItem(), 1);
    EXPECT_EQ(frame->Page(1).RadioPanel()->CheckedIndex(), 1);

    // From "All" backward: the last item of the last tab.
    frame->ActivatePage(2);
    // Backward from All starts at the last item of the last tab, so of the two "gamma" items, item
    // 2 is found first.
    ASSERT_TRUE(frame->SearchText(u"gamma"_s, backward));
    EXPECT_EQ(frame->ActivePageIndex(), 1);
    EXPECT_EQ(frame->Page(1).CurrentItem(), 2);

    // Backward from the first tab continues in the overview, from its end.
    frame->ActivatePage(0);
    frame->Page(0).View()->moveCursor(QTextCursor::Start);
    ASSERT_TRUE(frame->SearchText(u"alpha"_s, backward));
    EXPECT_EQ(frame->PageStrip()->TabIndex(), TCaseStudyFrame::overviewTab);
    EXPECT_EQ(frame->OverviewEditor()->textCursor().selectedText(), u"alpha"_s);

    // Forward from the overview into the tabs; nothing found leaves it unfound.
    ASSERT_TRUE(frame->SearchText(u"network"_s, forward));
    EXPECT_EQ(frame->Page(1).CurrentItem(), 2);
    // A term found nowhere returns false, and none of the searches sends a notification or marks
    // the frame.
    EXPECT_FALSE(frame->SearchText(u"omega"_s, forward));
    EXPECT_EQ(notified, 0);
    EXPECT_FALSE(frame->IsModified());
}

// Without tabs, MoveCaretToEnd only switches to the case-study strip, which shows the page control
// and hides the overview.
TEST_F(CaseStudyFrameTest, CaretToEndWithoutTabsOnlySwitchesToTheCaseStudyStrip)
{
    TTestlet testlet;
    testlet.SetCaseStudy(richText(u"overview"_s));
    load(testlet);
    frame->MoveCaretToEnd();
    EXPECT_EQ(frame->PageStrip()->TabIndex(), TCaseStudyFrame::caseStudyTab);
    EXPECT_TRUE(frame->PageControl()->isVisible());
    EXPECT_FALSE(frame->OverviewEditor()->isVisible());
    // Backward without tabs searches the overview from its end.
    EXPECT_TRUE(frame->SearchText(u"over"_s, 0));
    EXPECT_EQ(frame->PageStrip()->TabIndex(), TCaseStudyFrame::overviewTab);
}

// The inspector lists four properties under Testlet. A time limit of 181 is refused with a message
// and leaves 25 without a notification, while 40 and a new title are each taken with one
// notification. Exhibits changes nothing until the host's editor returns true, and then it takes
// that editor's stream and count.
TEST_F(CaseStudyFrameTest, InspectorItemsEditTheTestlet)
{
    const std::unique_ptr<TTestlet> testlet = threeItemTestlet();
    testlet->SetTimeLimit(25);
    load(*testlet);
    EXPECT_EQ(inspector.childrenOf(inspector.find(u"Testlet"_s)),
              (QStringList{u"Exhibits"_s, u"Tabs"_s, u"Title"_s, u"Time Limit (min.)"_s}));
    EXPECT_EQ(inspector.display(u"Exhibits"_s), u"(empty)"_s);
    EXPECT_EQ(inspector.display(u"Tabs"_s), u"(collection)"_s);

    EXPECT_FALSE(inspector.type(u"Time Limit (min.)"_s, u"181"_s));
    EXPECT_EQ(messages.texts(), QStringList{u"Please enter an integer value from 1 to 180."_s});
    EXPECT_EQ(testlet->TimeLimit(), 25);
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(inspector.type(u"Time Limit (min.)"_s, u"40"_s));
    EXPECT_EQ(testlet->TimeLimit(), 40);
    EXPECT_TRUE(inspector.type(u"Title"_s, u"Tailspin"_s));
    EXPECT_EQ(testlet->Title(), u"Tailspin"_s);
    EXPECT_EQ(notified, 2);

    // Exhibits: Cancel changes nothing, OK takes stream and count.
    inspector.click(u"Exhibits"_s);
    EXPECT_EQ(testlet->ExhibitCount(), 0);
    EXPECT_EQ(notified, 2);
    host.exhibitEditor = [](QByteArray &stream, qint32 &count) {
        stream = QByteArrayLiteral("pictures");
        count = 2;
        return true;
    };
    inspector.click(u"Exhibits"_s);
    EXPECT_EQ(testlet->Exhibits(), QByteArrayLiteral("pictures"));
    EXPECT_EQ(testlet->ExhibitCount(), 2);
    EXPECT_EQ(inspector.display(u"Exhibits"_s), u"(collection)"_s);
    EXPECT_EQ(notified, 3);

    // Property help passes the property's name and description to the host.
    frame->ShowPropertyHelp(inspector.find(u"Tabs"_s));
    EXPECT_EQ(host.propertyName, u"Tabs"_s);
    EXPECT_EQ(host.propertyDescription, u"A collection of case study tabs."_s);
}

// The dialog handler stands in for the user: it picks tab 1 and its item 1, renames that item and
// rejects the dialog. The rename still reaches the page and marks the frame, and the store writes
// the new name while the item's text stays.
TEST_F(CaseStudyFrameTest, TabsDialogRenamingOnlyAnItemIsStored)
{
    const std::unique_ptr<TTestlet> testlet = threeItemTestlet();
    load(*testlet);
    messages.setDialogHandler([](QDialog &dialog) {
        auto &tabs = static_cast<TCaseStudyPagesForm &>(dialog);
        CaptionListTesting::chooseRow(tabs.lvPages, 1);
        CaptionListTesting::chooseRow(tabs.lvPageItems, 1);
        tabs.lvPageItemsEdited(1, u"Desktops"_s);
        return int(QDialog::Rejected);
    });
    inspector.click(u"Tabs"_s);
    EXPECT_EQ(frame->Page(1).GetItemTitle(1), u"Desktops"_s);
    EXPECT_TRUE(frame->IsModified());
    frame->StoreItem(testlet.get());
    EXPECT_EQ(testlet->GetTab(1)->GetChild(1)->Name(), u"Desktops"_s);
    RichTextView check(styles, nullptr);
    check.loadDocument(testlet->GetTab(1)->GetChild(1)->Content());
    EXPECT_EQ(check.toPlainText(), u"clients delta"_s);
}

// After the swap, Systems is page 0 and All stays last, at index 2. Deleting both pages leaves
// only All, with empty text, and the store then writes no tabs. ClearItem leaves no redraw lock
// and no testlet.
TEST_F(CaseStudyFrameTest, DeletingAndSwappingPagesKeepsTheAllViewInStep)
{
    const std::unique_ptr<TTestlet> testlet = threeItemTestlet();
    load(*testlet);
    frame->SwapPages(0, 1);
    EXPECT_EQ(frame->Page(0).GetTitle(), u"Systems"_s);
    EXPECT_EQ(frame->PageControl()->tabText(0), u"Systems"_s);
    EXPECT_EQ(frame->PageControl()->tabText(2), u"All"_s);
    frame->ActivatePage(0);
    frame->DeletePage(0);
    ASSERT_EQ(frame->PageCount(), 1);
    frame->DeletePage(0);
    EXPECT_EQ(frame->PageCount(), 0);
    EXPECT_EQ(frame->PageControl()->count(), 1);
    EXPECT_TRUE(all().trimmed().isEmpty());
    frame->StoreItem(testlet.get());
    EXPECT_EQ(testlet->TabCount(), 0);
    frame->ClearItem();
    EXPECT_EQ(frame->RedrawLockCount(), 0);
    EXPECT_EQ(frame->Testlet(), nullptr);
}

TEST_F(CaseStudyFrameTest, OverviewTabsAndItemsTakeTheWorkAreasHelpTopic)
{
    // "What's this?" on any part of the testlet editor ends at the frame's topic.
    auto topicOf = [](const QWidget *widget) {
        // Walks up the parents to the first widget with a nonzero help context and returns 0 when
        // none has one.
        for (; widget != nullptr; widget = widget->parentWidget())
            if (const int context = HelpSystem::helpContext(widget); context != 0)
                return context;
        return 0;
    };
    const std::unique_ptr<TTestlet> testlet = threeItemTestlet();
    load(*testlet);
    EXPECT_EQ(HelpSystem::helpContext(frame.get()), 303);
    EXPECT_EQ(topicOf(frame->OverviewEditor()), 303);
    EXPECT_EQ(topicOf(frame->PageControl()->CurrentPage()), 303);
}

// With 2000 tabs, no page has widgets while the overview is shown, and switching to the case-study
// strip makes one. Showing tabs 1000 and 1998 brings the count to three, and nothing is notified
// until a tab is edited.
TEST_F(CaseStudyFrameTest, ManyTabsGetEditorsOnlyWhenShownAndAreStoredAsRead)
{
    constexpr int count = 2000;
    const std::unique_ptr<TTestlet> testlet = manyTabTestlet(count);
    load(*testlet);
    ASSERT_EQ(frame->PageCount(), count);
    EXPECT_EQ(frame->PageControl()->tabText(count - 1), u"Tab 2000"_s);
    EXPECT_EQ(frame->PageControl()->tabText(count), u"All"_s);
    // The overview is shown: no tab has made its editor yet.
    EXPECT_EQ(pagesWithWidgets(*frame), 0);
    frame->SelectStripTab(TCaseStudyFrame::caseStudyTab);
    EXPECT_EQ(pagesWithWidgets(*frame), 1);
    EXPECT_EQ(frame->ActivePageIndex(), 0);

    // A tab shown late shows its own text, or its remembered item with every item's button.
    frame->ActivatePage(1000);
    EXPECT_EQ(shown(1000), u"text of Tab 1001"_s);
    frame->ActivatePage(count - 2);
    // The tab at index 1998 ("Tab 1999") shows 40 buttons with item 1 checked, as stored; clicking
    // button 35 shows item 36.
    EXPECT_EQ(frame->Page(count - 2).RadioPanel()->Count(), 40);
    EXPECT_EQ(frame->Page(count - 2).GetCheckedIndex(), 1);
    EXPECT_EQ(shown(count - 2), u"item 2 of Tab 1999"_s);
    frame->Page(count - 2).RadioPanel()->Click(35);
    EXPECT_EQ(shown(count - 2), u"item 36 of Tab 1999"_s);
    EXPECT_EQ(pagesWithWidgets(*frame), 3);
    EXPECT_EQ(notified, 0);

    // "All" holds every tab, shown or not.
    frame->ActivatePage(-1);
    // Text from tabs never shown, such as Tab 2000 and item 40 of the tab of 40 items, is expected
    // in All.
    EXPECT_TRUE(all().contains(u"text of Tab 2000"_s));
    EXPECT_TRUE(all().contains(u"item 40 of Tab 1999"_s));
    EXPECT_EQ(notified, 0);

    // An edit in a shown tab is stored; every other tab comes back byte for byte, also the
    // tab of 40 items.
    frame->ActivatePage(1000);
    RichTextView *editor = frame->Page(1000).View();
    editor->moveCursor(QTextCursor::End);
    editor->textCursor().insertText(u" edited"_s);
    EXPECT_GE(notified, 1);
    frame->StoreItem(testlet.get());
    const std::unique_ptr<TTestlet> original = manyTabTestlet(count);
    ASSERT_EQ(testlet->TabCount(), count);
    EXPECT_EQ(testlet->CaseStudy(), original->CaseStudy());
    for (int t = 0; t < count; ++t) {
        SCOPED_TRACE(t);
        // Index 1000 is "Tab 1001", the tab edited: its text is compared as plain text, and every
        // other tab is compared name, text and items.
        if (t == 1000)
            EXPECT_EQ(AuthoringFixtures::plainText(testlet->GetTab(t)->Content()), u"text of Tab 1001 edited"_s);
        else
            expectSameTab(*testlet->GetTab(t), *original->GetTab(t));
    }
    // The tab of 40 items stores 35, the button clicked, as its active item, while index 1997, an
    // items tab never changed, keeps its stored 1.
    EXPECT_EQ(testlet->GetTab(count - 2)->ActiveItem(), 35);
    EXPECT_EQ(testlet->GetTab(count - 3)->ActiveItem(), 1);
}

// Searching 30 tabs from the start reaches index 27 ("Tab 28") and selects the hit in its editor,
// then item 1 of index 29 ("Tab 30"). Afterwards only one page has widgets, and nothing is marked
// modified.
TEST_F(CaseStudyFrameTest, SearchFindsTextInTabsNotYetShown)
{
    const std::unique_ptr<TTestlet> testlet = manyTabTestlet(30);
    load(*testlet);
    EXPECT_TRUE(frame->SearchText(u"text of Tab 28"_s, SearchFlag::Forwards));
    EXPECT_EQ(frame->ActivePageIndex(), 27);
    EXPECT_EQ(frame->ActiveEditor()->textCursor().selectedText(), u"text of Tab 28"_s);
    EXPECT_TRUE(frame->SearchText(u"item 2 of Tab 30"_s, SearchFlag::Forwards));
    EXPECT_EQ(frame->ActivePageIndex(), 29);
    EXPECT_EQ(frame->Page(29).CurrentItem(), 1);
    // The tabs the search left let go of their pages.
    EXPECT_EQ(pagesWithWidgets(*frame), 1);
    EXPECT_FALSE(frame->IsModified());
}

// A search that goes from tab to tab holds the page of the tab it shows only; a change made in
// a tab it left is kept, shown again when the search comes back and stored with the testlet.
TEST_F(CaseStudyFrameTest, SearchThroughManyTabsKeepsOnePageAndTheChangesOfTheOthers)
{
    const std::unique_ptr<TTestlet> testlet = manyTabTestlet(30);
    load(*testlet);
    ASSERT_TRUE(frame->SearchText(u"text of Tab 5"_s, SearchFlag::Forwards));
    // Inserting at the cursor replaces the selected "text of Tab 5" in index 4 with the new words.
    frame->ActiveEditor()->textCursor().insertText(u"changed five"_s);
    EXPECT_TRUE(frame->IsModified());
    for (int t = 6; t <= 28; ++t) {
        // Tab numbers divisible by 3 sit at indexes 2, 5, ... and hold items, not a text of their
        // own, so they are skipped; t = 6, for example, is index 5.
        if (t % 3 != 0)
            ASSERT_TRUE(frame->SearchText(u"text of Tab %1"_s.arg(t), SearchFlag::Forwards)) << t;
    }
    EXPECT_EQ(frame->ActivePageIndex(), 27);
    EXPECT_EQ(pagesWithWidgets(*frame), 1);
    // The backward search from index 27 finds the change in index 4, shown again from what that
    // tab kept.
    ASSERT_TRUE(frame->SearchText(u"changed five"_s, 0));
    EXPECT_EQ(frame->ActivePageIndex(), 4);
    EXPECT_EQ(frame->ActiveEditor()->textCursor().selectedText(), u"changed five"_s);
    ASSERT_TRUE(frame->SearchText(u"text of Tab 28"_s, SearchFlag::Forwards));
    frame->StoreItem(testlet.get());
    EXPECT_EQ(testlet->TabCount(), 30);
    EXPECT_EQ(testlet->GetTab(4)->Name(), u"Tab 5"_s);
    // After reloading the stored testlet, searching back finds the change as stored, and the
    // replaced text is gone.
    load(*testlet);
    ASSERT_TRUE(frame->SearchText(u"changed five"_s, 0)); // back from the tab shown last
    EXPECT_EQ(frame->ActivePageIndex(), 4);
    EXPECT_FALSE(frame->SearchText(u"text of Tab 5"_s, SearchFlag::Forwards));
}

namespace {

// The stored bytes of each tab of the testlet.
std::vector<QByteArray> tabBytes(const TTestlet &testlet)
{
    // Writes each tab on its own through WriteToStream, so tabs can be compared one by one.
    std::vector<QByteArray> bytes;
    for (int t = 0; t < testlet.TabCount(); ++t) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        testlet.GetTab(t)->WriteToStream(buffer);
        bytes.push_back(buffer.data());
    }
    return bytes;
}

QByteArray testletBytes(const TTestlet &testlet)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    testlet.WriteToStream(buffer);
    return buffer.data();
}

} // namespace

// With 20,000 tabs, five wheel steps on the strip move from index 0 to 5, Left from the last tab
// goes to 19998, and Home goes to 0. Browsing marks nothing, and the store writes the whole
// testlet byte for byte.
TEST_F(CaseStudyFrameTest, TabsBrowsedAndStoredComeBackByteForByte)
{
    constexpr int count = 20'000;
    const std::unique_ptr<TTestlet> testlet = manyTabTestlet(count);
    const QByteArray original = testletBytes(*testlet);
    const std::vector<QByteArray> originalTabs = tabBytes(*testlet);
    load(*testlet);
    frame->SelectStripTab(TCaseStudyFrame::caseStudyTab);
    // Browse by the wheel, the keys and the page list, as a reader would.
    TabStrip *strip = frame->PageControl()->Strip();
    for (int i = 0; i < 5; ++i) {
        // Each event carries an angle delta of -120 in y, one wheel notch.
        QWheelEvent wheel(QPointF(5, 5), strip->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(strip, &wheel);
    }
    EXPECT_EQ(frame->ActivePageIndex(), 5);
    frame->ActivatePage(count - 1);
    QTest::keyClick(strip, Qt::Key_Left);
    EXPECT_EQ(frame->ActivePageIndex(), count - 2);
    QTest::keyClick(strip, Qt::Key_Home);
    EXPECT_EQ(frame->ActivePageIndex(), 0);
    frame->ActivatePage(count / 2);
    EXPECT_EQ(shown(count / 2), u"text of Tab 10001"_s);
    EXPECT_FALSE(frame->IsModified());
    frame->StoreItem(testlet.get());
    EXPECT_EQ(testletBytes(*testlet), original);

    // An edit in one tab: every other tab is written as it was read, and so again at the next
    // store of the tabs moved over.
    RichTextView *editor = frame->ActiveEditor();
    editor->moveCursor(QTextCursor::End);
    editor->textCursor().insertText(u" edited"_s);
    // Each of the two stores leaves only index 10000 different from the original. EditorChange
    // before the second pass makes it store again, this time from the tabs the first store moved
    // over.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        frame->StoreItem(testlet.get());
        const std::vector<QByteArray> storedTabs = tabBytes(*testlet);
        ASSERT_EQ(storedTabs.size(), originalTabs.size());
        int differing = 0;
        for (int t = 0; t < count; ++t)
            differing += storedTabs[size_t(t)] != originalTabs[size_t(t)] ? 1 : 0;
        EXPECT_EQ(differing, 1);
        EXPECT_NE(storedTabs[count / 2], originalTabs[count / 2]);
        EXPECT_EQ(AuthoringFixtures::plainText(testlet->GetTab(count / 2)->Content()), u"text of Tab 10001 edited"_s);
        frame->EditorChange();
    }
}

namespace {

// A stored text of count paragraphs "<word> 1", "<word> 2"...
QByteArray paragraphs(int count, const QString &word)
{
    // Builds the paragraphs as text items and writes them in the stored format, so tests can make
    // a text of any length.
    RVDocument document;
    for (int n = 1; n <= count; ++n)
        document.items.append(RVItem::makeText(0, 0, u"%1 %2"_s.arg(word).arg(n), false));
    return writeRVFDocument(document);
}

// A testlet of a tab "Long" holding text and a tab "Short".
std::unique_ptr<TTestlet> longTabTestlet(const QByteArray &text)
{
    auto testlet = std::make_unique<TTestlet>();
    testlet->SetCaseStudy(richText(u"overview"_s));
    testlet->SetTabCount(2);
    testlet->SetTab(0, tab(u"Long"_s, text));
    testlet->SetTab(1, tab(u"Short"_s, richText(u"short text"_s)));
    return testlet;
}

// The paragraphs of a stored text, one a line.
QStringList storedLines(const QByteArray &bytes)
{
    QStringList lines;
    // Reads the stored text with the built-in table's style counts and returns each item's text;
    // as paragraphs builds it, each item is one paragraph.
    for (const RVItem &item : readRVFDocument(bytes, styleCountsOf(makeBuiltInStyleTable())).items)
        lines.append(item.text);
    return lines;
}

} // namespace

// A tab of 1500 paragraphs is shown through the paged view instead of the plain view, and the page
// shown holds PageParagraphs blocks starting at "para 1".
TEST_F(CaseStudyFrameTest, ALongTabIsShownAPartAtATimeFoundInAndStoredByteForByte)
{
    const SmallLongTextLimits limits;
    const QByteArray text = paragraphs(1500, u"para"_s);
    const std::unique_ptr<TTestlet> testlet = longTabTestlet(text);
    load(*testlet);
    frame->SelectStripTab(TCaseStudyFrame::caseStudyTab);
    TCasePage &page = frame->Page(0);
    ASSERT_TRUE(page.IsPaged());
    RichTextPagedView &paged = *page.PagedView();
    EXPECT_TRUE(paged.isVisible());
    EXPECT_FALSE(page.View()->isVisible());
    EXPECT_EQ(page.TextWidget(), &paged);
    QTextDocument &shownPage = *paged.pageView()->document();
    EXPECT_EQ(shownPage.blockCount(), RichTextPagedView::PageParagraphs);
    EXPECT_EQ(shownPage.firstBlock().text(), u"para 1"_s);

    // Ctrl+End reaches the last paragraph.
    paged.pageView()->setFocus();
    // Ctrl+End puts the caret at the length of the whole text, not just of the page shown, and the
    // page then shown ends at "para 1500".
    QTest::keyClick(paged.pageView(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(paged.caretPosition(), paged.document()->plainText().size());
    EXPECT_EQ(shownPage.lastBlock().text(), u"para 1500"_s);

    // Finding selects on the page that holds the hit, from the tab and from "All".
    EXPECT_FALSE(frame->SearchText(u"para 1200"_s, SearchFlag::Forwards | SearchFlag::WholeWords));
    EXPECT_TRUE(frame->SearchText(u"para 1200"_s, SearchFlag::WholeWords));
    EXPECT_EQ(frame->GetSelectedText(), u"para 1200"_s);
    frame->ActivatePage(2);
    RichTextPagedView &all = *frame->PagedAllView();
    ASSERT_NE(all.document(), nullptr);
    EXPECT_TRUE(all.isVisible());
    EXPECT_FALSE(frame->AllView()->isVisible());
    EXPECT_EQ(all.pageView()->document()->firstBlock().text(), u"Long"_s);
    // The paragraph separator U+2029 marks each paragraph break: All ends with the long tab's last
    // paragraph, then the Short tab's title and its text.
    EXPECT_TRUE(all.document()->plainText().endsWith(u"para 1500\u2029Short\u2029short text"_s));
    // With whole words, "para 7" matches only that paragraph and not "para 70" or "para 700", so
    // the selection starts where "para 7" followed by a separator first occurs.
    EXPECT_TRUE(frame->SearchText(u"para 7"_s, SearchFlag::Forwards | SearchFlag::WholeWords));
    EXPECT_EQ(frame->ActivePageIndex(), 0);
    EXPECT_EQ(paged.selectionStart(), paged.document()->plainText().indexOf(u"para 7\u2029"_s));
    EXPECT_EQ(notified, 0);
    EXPECT_FALSE(frame->IsModified());

    // Stored with a change elsewhere, the long tab is written back as it was read.
    frame->Page(1).View()->textCursor().insertText(u"more "_s);
    EXPECT_TRUE(frame->IsModified());
    frame->StoreItem(testlet.get());
    ASSERT_EQ(testlet->TabCount(), 2);
    EXPECT_EQ(testlet->GetTab(0)->Content(), text);
    EXPECT_EQ(storedLines(testlet->GetTab(1)->Content()), QStringList{u"more short text"_s});
}

TEST_F(CaseStudyFrameTest, TypingIntoAVeryLongTabAsksFirstAndYesKeepsTheKeystroke)
{
    const SmallLongTextLimits limits;
    // One paragraph past SlowEditItems makes the tab long enough that a key in it asks first.
    const int count = int(SmallLongTextLimits::SlowEditItems) + 1;
    const QByteArray text = paragraphs(count, u"w"_s);
    const std::unique_ptr<TTestlet> testlet = longTabTestlet(text);
    load(*testlet);
    frame->SelectStripTab(TCaseStudyFrame::caseStudyTab);
    TCasePage &page = frame->Page(0);
    ASSERT_TRUE(page.IsPaged());
    RichTextView &shownPage = *page.PagedView()->pageView();
    shownPage.setFocus();

    // No leaves the tab paged, unmarked and stored as read.
    messages.queueAnswer(IDNO);
    QTest::keyClick(&shownPage, Qt::Key_X);
    EXPECT_EQ(messages.texts(), QStringList{u"This case study text is very long. Changing it here may take minutes and "
                                            "much memory. Do you want to change it anyway?"_s});
    EXPECT_TRUE(page.IsPaged());
    EXPECT_EQ(notified, 0);
    EXPECT_FALSE(frame->IsModified());
    frame->StoreItem(testlet.get());
    EXPECT_EQ(testlet->GetTab(0)->Content(), text);

    // Yes takes the text into the editor, where the key that asked lands at the caret.
    messages.queueAnswer(IDYES);
    QTest::keyClick(&shownPage, Qt::Key_End, Qt::ControlModifier);
    // After Ctrl+End, Yes moves the text into the editor, where this X lands at the end and the
    // typed "yz" follows it, so only the last paragraph changes.
    QTest::keyClick(&shownPage, Qt::Key_X);
    ASSERT_EQ(messages.texts().size(), 2);
    ASSERT_FALSE(page.IsPaged());
    EXPECT_TRUE(page.View()->isVisible());
    EXPECT_TRUE(frame->IsModified());
    QTest::keyClicks(page.View(), u"yz"_s);
    frame->StoreItem(testlet.get());
    const QStringList lines = storedLines(testlet->GetTab(0)->Content());
    ASSERT_EQ(lines.size(), count);
    EXPECT_EQ(lines.first(), u"w 1"_s);
    EXPECT_EQ(lines.at(count - 2), u"w %1"_s.arg(count - 1));
    EXPECT_EQ(lines.last(), u"w %1xyz"_s.arg(count));
}

// A 1500-line overview is paged while it is shown: it is hidden with the case-study strip and
// shown again with the overview strip. Searching and storing keep its bytes, and a key replaces
// the found selection once the editor holds the overview.
TEST_F(CaseStudyFrameTest, ALongOverviewIsShownAPartAtATimeUntilTheAuthorTypes)
{
    const SmallLongTextLimits limits;
    const QByteArray overview = paragraphs(1500, u"line"_s);
    const std::unique_ptr<TTestlet> testlet = longTabTestlet(richText(u"tab text"_s));
    testlet->SetCaseStudy(overview);
    load(*testlet);
    ASSERT_TRUE(frame->IsOverviewPaged());
    RichTextPagedView &paged = *frame->PagedOverview();
    EXPECT_TRUE(paged.isVisible());
    EXPECT_FALSE(frame->OverviewEditor()->isVisible());
    EXPECT_EQ(paged.pageView()->document()->firstBlock().text(), u"line 1"_s);
    frame->SelectStripTab(TCaseStudyFrame::caseStudyTab);
    EXPECT_FALSE(paged.isVisible());
    frame->SelectStripTab(TCaseStudyFrame::overviewTab);
    EXPECT_TRUE(paged.isVisible());

    EXPECT_TRUE(frame->SearchText(u"line 1234"_s, SearchFlag::Forwards));
    EXPECT_EQ(frame->GetSelectedText(), u"line 1234"_s);
    frame->EditorChange();
    frame->StoreItem(testlet.get());
    EXPECT_EQ(testlet->CaseStudy(), overview);

    // A key replaces the selection in the editor, which now holds the overview.
    QTest::keyClick(paged.pageView(), Qt::Key_X);
    EXPECT_FALSE(frame->IsOverviewPaged());
    EXPECT_FALSE(paged.isVisible());
    EXPECT_TRUE(frame->OverviewEditor()->isVisible());
    frame->StoreItem(testlet.get());
    const QStringList lines = storedLines(testlet->CaseStudy());
    ASSERT_EQ(lines.size(), 1500);
    // Index 1233 is the 1234th paragraph, the one found and replaced by the key; the next one is
    // untouched.
    EXPECT_EQ(lines.at(1233), u"x"_s);
    EXPECT_EQ(lines.at(1234), u"line 1235"_s);
}
