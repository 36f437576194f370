/*
 * Drives the case study tabs dialog through fake testlet editors and checks both the dialog's
 * lists and the editor's state afterwards. The fixture builds three tabs (one holding text, one
 * holding three items, one empty), leaves "All" showing, zeroes the modification count and only
 * then sets up and shows the dialog, so every fixture test starts bound to that state. Tests act
 * through the dialog's action handlers, list selections, keys and mouse clicks, and read results
 * back from the fake's pages and counters and from the recorded message boxes. Two standalone
 * tests use a lazily built editor of a million tabs and a tab of a hundred thousand items.
 */
#include "AuthoringFixtures.h"
#include "CaptionListTesting.h"

#include <CaseStudyItemEditorUnit.h>

#include <CasePageUnit.h>
#include <CaseStudyPagesHost.h>

#include <BuiltInStyles.h>
#include <MessageService.h>
#include <FlatBorderReportView.h>
#include <OXAComponents.h>
#include <RadioPanel.h>
#include <RVDocument.h>
#include <RVFCodec.h>
#include <RichTextView.h>
#include <Screenshots.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

using AuthoringFixtures::richText;
using namespace CaptionListTesting;

namespace {

// The testlet editor's tabs as the dialog sees them: editing pages before an "All" sheet.
class FakeCaseStudy : public ICaseStudyPages
{
public:
    int PageCount() const override { return int(pages.size()); }
    TCasePage &Page(int index) override { return *pages.at(size_t(index)); }
    QString PageTitle(int index) const override { return pages.at(size_t(index))->GetTitle(); }
    // Any index at or past PageCount() means "All" is showing, which is reported as -1.
    int ActivePageIndex() const override { return active < PageCount() ? active : -1; }
    void ActivatePage(int index) override
    {
        // Out-of-range indices, including -1, fall back to "All" rather than failing; the raw
        // argument is still logged in activations.
        active = index >= 0 && index < PageCount() ? index : PageCount();
        activations.append(index);
    }
    void AddPage(const QString &title) override
    {
        pages.push_back(std::make_unique<TCasePage>(styles, title, false));
        // Each page reports its own later edits into modifiedCount, on top of the count for the
        // add itself.
        pages.back()->SetOnModified([this] { ++modifiedCount; });
        active = PageCount() - 1;
        ++modifiedCount;
    }
    void DeletePage(int index) override
    {
        pages.erase(pages.begin() + index);
        // Keeps the same tab active when an earlier one goes and steps back when the active tab
        // was last: with three tabs and tab 2 active, deleting 2 leaves active 2 >= PageCount() 2,
        // so it becomes 1. With "All" active (3) and tab 1 deleted, active drops to 2, which is
        // still "All".
        if (active > index || active >= PageCount())
            --active;
        ++modifiedCount;
    }
    void SwapPages(int a, int b) override
    {
        // Both pages store their current content before trading places, so what the editor shows
        // is kept with its own page.
        pages[size_t(a)]->StoreCurrent();
        pages[size_t(b)]->StoreCurrent();
        std::swap(pages[size_t(a)], pages[size_t(b)]);
        // The active index follows the moved page, so the same tab stays active after a swap.
        if (active == a || active == b)
            active = active == a ? b : a;
        ++modifiedCount;
    }
    // Counts rebuilds of "All"; the deleting test expects exactly one, after the last tab goes.
    void BuildAllView() override { ++allBuilt; }
    // Not part of the interface; the fixture uses it to open the dialog with "All" showing.
    void ShowAll() { active = PageCount(); }

    // The tab captions with "All" last.
    QStringList titles() const
    {
        QStringList result;
        for (const auto &page : pages)
            result.append(page->GetTitle());
        result.append(u"All"_s);
        return result;
    }

    // Declared before pages, so it is built before and destroyed after every page made from it.
    TRVStyle styles = makeBuiltInStyleTable();
    // The tab shown; PageCount() for "All".
    int active = 0;
    std::vector<std::unique_ptr<TCasePage>> pages;
    // Every ActivatePage argument in call order, including out-of-range ones.
    QList<int> activations;
    // Raised by adds, deletes, swaps and any page's modified callback; tests zero it to prove an
    // action marks nothing.
    int modifiedCount = 0;
    int allBuilt = 0;
};

class CaseStudyPagesFormTest : public ::testing::Test
{
protected:
    CaseStudyPagesFormTest()
    {
        frame.AddPage(u"Background"_s);
        // Page 0 gets text but no items, which the adding test relies on when it adds the first
        // item.
        frame.Page(0).LoadContent(richText(u"Company background"_s));
        frame.AddPage(u"Network"_s);
        frame.Page(1).AddItem(u"Servers"_s, true);
        frame.Page(1).AddItem(u"Clients"_s, true);
        frame.Page(1).AddItem(u"Links"_s, true);
        frame.AddPage(u"Requirements"_s);
        // "All" is active when the dialog opens, so the first test can check that the dialog moves
        // to the first tab.
        frame.ShowAll();
        // Zeroed so the setup's own adds are not counted against the tests.
        frame.modifiedCount = 0;
        dialog.Setup(frame);
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    TCasePage &network() { return frame.Page(1); }

    // Types the text into the running caption editor and presses the key.
    void typeIntoEditor(QAbstractItemView *list, const QString &typed, int key)
    {
        QLineEdit *editor = nullptr;
        // An earlier editor may linger until its deferred deletion, so only a visible one is
        // taken; if several are visible the last found wins.
        for (QLineEdit *candidate : list->findChildren<QLineEdit *>(u"CaptionEditor"_s))
            if (candidate->isVisible())
                editor = candidate;
        ASSERT_NE(editor, nullptr);
        // Clears by select-all and Delete, then types key by key, so the text passes through the
        // editor's own input handling.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key(key));
        QApplication::processEvents();
        // Flushes deferred deletes so the finished editor is gone before the next lookup.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    RecordingMessageService messages;
    // Declared after messages, so the recorder exists before it is installed and outlives the
    // scope that installs it.
    ScopedMessageService scopedMessages{messages};
    FakeCaseStudy frame;
    // Declared last, so the dialog is destroyed before the fake and the message service it uses.
    TCaseStudyPagesForm dialog{nullptr};
};

} // namespace

TEST_F(CaseStudyPagesFormTest, OpensOnTheFirstTabWhenAllIsActiveAndFollowsTheSelection)
{
    EXPECT_EQ(dialog.windowTitle(), u"Tabs"_s);
    EXPECT_EQ(captions(dialog.lvPages), (QStringList{u"Background"_s, u"Network"_s, u"Requirements"_s}));
    // With "All" active on opening, the first row is selected and its tab activated.
    EXPECT_EQ(dialog.SelectedPageRow(), 0);
    EXPECT_EQ(frame.ActivePageIndex(), 0);
    // Background holds no items, so its item list is empty and the move action is off.
    EXPECT_TRUE(captions(dialog.lvPageItems).isEmpty());
    EXPECT_FALSE(dialog.acItemMoveUp->isEnabled());

    // Choosing a tab row activates that tab and lists its items with the current one selected.
    chooseRow(dialog.lvPages, 1);
    EXPECT_EQ(frame.ActivePageIndex(), 1);
    EXPECT_EQ(captions(dialog.lvPageItems), (QStringList{u"Servers"_s, u"Clients"_s, u"Links"_s}));
    // The list selects Network's current item, row 2 (Links).
    EXPECT_EQ(dialog.SelectedItemRow(), 2);
    // Choosing an item row shows that item behind the dialog, without marking anything.
    chooseRow(dialog.lvPageItems, 0);
    EXPECT_EQ(network().CurrentItem(), 0);
    EXPECT_EQ(frame.modifiedCount, 0);
    saveScreenshot(u"case-study-tabs-dialog"_s, [this] { return dialog.grab(); });
}

TEST_F(CaseStudyPagesFormTest, AddingAndRenamingTabsAndItemsEndsWithEnterWithoutClosing)
{
    dialog.acAddPageExecute();
    // The new tab goes before "All" and its caption editor opens at once.
    EXPECT_EQ(frame.titles().last(2), (QStringList{u"New Tab"_s, u"All"_s}));
    EXPECT_TRUE(dialog.IsEditingPages());
    typeIntoEditor(dialog.lvPages, u"Costs"_s, Qt::Key_Return);
    EXPECT_FALSE(dialog.IsEditingPages());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(frame.Page(3).GetTitle(), u"Costs"_s);
    EXPECT_EQ(caption(dialog.lvPages, 3), u"Costs"_s);

    // The first item of a tab that holds text keeps that text.
    chooseRow(dialog.lvPages, 0);
    dialog.acAddItemExecute();
    // Adding to a text-only tab makes a single item that keeps the tab's text.
    EXPECT_EQ(frame.Page(0).ItemCount(), 1);
    EXPECT_EQ(frame.Page(0).View()->toPlainText().trimmed(), u"Company background"_s);
    // Escape cancels, so the item keeps its default title.
    typeIntoEditor(dialog.lvPageItems, u"History"_s, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.IsEditingItems());
    EXPECT_EQ(frame.Page(0).GetItemTitle(0), u"New Tab Item"_s);

    // Renaming only an item marks the editor modified.
    frame.modifiedCount = 0;
    dialog.acRenameItemExecute();
    typeIntoEditor(dialog.lvPageItems, u"History"_s, Qt::Key_Return);
    EXPECT_EQ(frame.Page(0).GetItemTitle(0), u"History"_s);
    EXPECT_GT(frame.modifiedCount, 0);

    // Blanks are refused; the title stays.
    dialog.lvPagesEdited(0, u"   "_s);
    dialog.lvPageItemsEdited(0, u"  "_s);
    EXPECT_EQ(messages.texts(), (QStringList{u"You must type the title."_s, u"You must type the title."_s}));
    EXPECT_EQ(frame.Page(0).GetTitle(), u"Background"_s);
    EXPECT_EQ(caption(dialog.lvPageItems, 0), u"History"_s);
}

TEST_F(CaseStudyPagesFormTest, TitlesRefuseWhatTheCodePageCannotHold)
{
    dialog.acRenamePageExecute();
    auto *editor = dialog.lvPages->findChild<QLineEdit *>(u"CaptionEditor"_s);
    ASSERT_NE(editor, nullptr);
    editor->clear();
    // Characters arrive one key event at a time, as typing would send them; the one outside the
    // code page is dropped while the accented letter and the space are kept.
    for (const QChar character : u"Caf\u00e9 \u4e2d"_s) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(editor, &press);
    }
    EXPECT_EQ(editor->text(), u"Caf\u00e9 "_s);
}

TEST_F(CaseStudyPagesFormTest, ADialogDestroyedDuringAnEditDropsTheTextAndShowsNoBox)
{
    // A blank title would be refused with a warning; a dialog going away warns no one.
    auto closing = std::make_unique<TCaseStudyPagesForm>(nullptr);
    closing->Setup(frame);
    closing->show();
    // The window must be active for the editor to take focus, which the blank edit needs to be
    // pending when the dialog goes.
    closing->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(closing.get()));
    closing->acRenamePageExecute();
    auto *editor = closing->lvPages->findChild<QLineEdit *>(u"CaptionEditor"_s);
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    ASSERT_TRUE(editor->hasFocus());
    editor->clear();
    // Destroying the dialog with a blank edit pending must neither warn nor write the blank title.
    closing.reset();
    QApplication::processEvents();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(frame.Page(0).GetTitle(), u"Background"_s);
}

TEST_F(CaseStudyPagesFormTest, TheThirtyFirstTabAndItemAreRefused)
{
    while (frame.PageCount() < 30)
        frame.AddPage(u"More"_s);
    dialog.Setup(frame);
    dialog.acAddPageExecute();
    EXPECT_EQ(frame.PageCount(), 30);
    EXPECT_EQ(messages.texts(), QStringList{u"A maximum of 30 case study tabs is permitted."_s});

    messages.clear();
    chooseRow(dialog.lvPages, 1);
    // Items are added straight to the page, so the tab is left and chosen again to reload the item
    // list.
    while (network().ItemCount() < 30)
        network().AddItem(u"Item"_s, true);
    chooseRow(dialog.lvPages, 2);
    chooseRow(dialog.lvPages, 1);
    EXPECT_EQ(rowCount(dialog.lvPageItems), 30);
    dialog.acAddItemExecute();
    EXPECT_EQ(network().ItemCount(), 30);
    EXPECT_EQ(messages.texts(), QStringList{u"A maximum of 30 items per case study tab is permitted."_s});
}

TEST_F(CaseStudyPagesFormTest, MovingTheCurrentItemKeepsItCurrentWithItsUnsavedText)
{
    chooseRow(dialog.lvPages, 1);
    ASSERT_EQ(network().CurrentItem(), 2);
    // Text typed into the view but not yet stored with Links must survive the move.
    network().View()->setPlainText(u"Unsaved links"_s);
    dialog.acItemMoveUpExecute();
    EXPECT_EQ(captions(dialog.lvPageItems), (QStringList{u"Servers"_s, u"Links"_s, u"Clients"_s}));
    EXPECT_EQ(dialog.SelectedItemRow(), 1);
    EXPECT_EQ(network().CurrentItem(), 1);
    EXPECT_EQ(network().GetItemTitle(1), u"Links"_s);
    EXPECT_EQ(network().View()->toPlainText().trimmed(), u"Unsaved links"_s);

    // Tabs move with their rows; the moved tab stays active.
    dialog.acPageMoveDownExecute();
    EXPECT_EQ(captions(dialog.lvPages), (QStringList{u"Background"_s, u"Requirements"_s, u"Network"_s}));
    EXPECT_EQ(frame.titles(), (QStringList{u"Background"_s, u"Requirements"_s, u"Network"_s, u"All"_s}));
    EXPECT_EQ(dialog.SelectedPageRow(), 2);
    EXPECT_EQ(frame.ActivePageIndex(), 2);
    // Network is now the last row, so it cannot move further down.
    EXPECT_FALSE(dialog.acPageMoveDown->isEnabled());
}

TEST_F(CaseStudyPagesFormTest, DeletingAsksAndSelectsTheNeighbour)
{
    chooseRow(dialog.lvPages, 1);
    // Del in the item list asks; No keeps the item.
    messages.queueAnswer(IDNO);
    QTest::keyClick(dialog.lvPageItems, Qt::Key_Delete);
    EXPECT_EQ(messages.texts(), QStringList{u"Are you sure you want to delete this tab item?"_s});
    EXPECT_EQ(network().ItemCount(), 3);
    messages.queueAnswer(IDYES);
    dialog.acDeleteItemExecute();
    EXPECT_EQ(captions(dialog.lvPageItems), (QStringList{u"Servers"_s, u"Clients"_s}));
    // After deleting Links the selected row matches whichever item the page made current.
    EXPECT_EQ(dialog.SelectedItemRow(), network().CurrentItem());

    // The last tab goes: the one before is selected and active.
    chooseRow(dialog.lvPages, 2);
    messages.queueAnswer(IDYES);
    dialog.acDeletePageExecute();
    EXPECT_EQ(messages.texts().last(), u"Are you sure you want to delete this tab?"_s);
    EXPECT_EQ(captions(dialog.lvPages), (QStringList{u"Background"_s, u"Network"_s}));
    EXPECT_EQ(dialog.SelectedPageRow(), 1);
    EXPECT_EQ(frame.ActivePageIndex(), 1);

    // Deleting every tab leaves "All", rebuilt.
    for (int i = 0; i < 2; ++i) {
        messages.queueAnswer(IDYES);
        dialog.acDeletePageExecute();
    }
    EXPECT_EQ(frame.PageCount(), 0);
    EXPECT_EQ(frame.titles(), QStringList{u"All"_s});
    EXPECT_EQ(frame.allBuilt, 1);
    EXPECT_EQ(dialog.SelectedPageRow(), -1);
    // With no tab selected, items cannot be added.
    EXPECT_FALSE(dialog.acAddItem->isEnabled());
}

TEST_F(CaseStudyPagesFormTest, ClickingRowsWithTheMouseShowsThatTabAndItemInTheEditor)
{
    // A mouse press makes a row current before it selects it; the editor must still follow.
    auto click = [](QAbstractItemView *list, int row) {
        // rowRect gives the row's area in viewport coordinates, so the click lands on the row's
        // centre.
        const QRect area = rowRect(list, row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, area.center());
        QApplication::processEvents();
    };
    click(dialog.lvPages, 1);
    EXPECT_EQ(dialog.SelectedPageRow(), 1);
    EXPECT_EQ(frame.ActivePageIndex(), 1);
    EXPECT_EQ(captions(dialog.lvPageItems), (QStringList{u"Servers"_s, u"Clients"_s, u"Links"_s}));
    EXPECT_EQ(dialog.SelectedItemRow(), 2);

    click(dialog.lvPageItems, 0);
    EXPECT_EQ(dialog.SelectedItemRow(), 0);
    EXPECT_EQ(network().CurrentItem(), 0);

    // Down arrow in the tab list moves on to the next tab as well.
    QTest::keyClick(dialog.lvPages, Qt::Key_Down);
    EXPECT_EQ(frame.ActivePageIndex(), 2);
    EXPECT_TRUE(captions(dialog.lvPageItems).isEmpty());

    click(dialog.lvPages, 0);
    EXPECT_EQ(frame.ActivePageIndex(), 0);
    // Moving between tabs and items by mouse and keys marks nothing modified.
    EXPECT_EQ(frame.modifiedCount, 0);
}

TEST_F(CaseStudyPagesFormTest, ClosingDuringABlankEditWarnsAndClosesTheSameByButtonOrTitleBar)
{
    // Both ways of closing run the same checks, each on a fresh dialog bound to the shared fake.
    const std::pair<const char *, std::function<void(TCaseStudyPagesForm &)>> closes[] = {
        {"Close button", [](TCaseStudyPagesForm &tabs) { QTest::mouseClick(tabs.cmdClose, Qt::LeftButton); }},
        {"title bar", [](TCaseStudyPagesForm &tabs) { tabs.close(); }},
    };
    for (const auto &[how, close] : closes) {
        SCOPED_TRACE(how);
        messages.clear();
        // Built on the stack inside the loop, so each dialog is destroyed before the next pass.
        TCaseStudyPagesForm tabs(nullptr);
        tabs.Setup(frame);
        tabs.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
        tabs.acRenamePageExecute();
        ASSERT_TRUE(tabs.IsEditingPages());
        auto *editor = tabs.lvPages->findChild<QLineEdit *>(u"CaptionEditor"_s);
        ASSERT_NE(editor, nullptr);
        editor->clear();
        close(tabs);
        QApplication::processEvents();
        // Closing with a blank edit warns exactly once, and the dialog still closes as accepted.
        EXPECT_EQ(messages.texts(), QStringList{u"You must type the title."_s});
        EXPECT_FALSE(tabs.isVisible());
        EXPECT_EQ(tabs.result(), int(QDialog::Accepted));
        // The blank title is refused, so Background keeps its name.
        EXPECT_EQ(frame.Page(0).GetTitle(), u"Background"_s);
    }
}

namespace {

// A testlet editor of very many tabs that counts the titles read; a tab's page is made only
// when asked for.
class ManyTabs : public ICaseStudyPages
{
public:
    explicit ManyTabs(int count) : m_count(count) { }

    int PageCount() const override { return m_count; }
    TCasePage &Page(int index) override
    {
        if (!m_pages.contains(index))
            m_pages[index] = std::make_unique<TCasePage>(m_styles, PageTitle(index), false);
        return *m_pages[index];
    }
    QString PageTitle(int index) const override
    {
        // Counted for made and unmade tabs alike, so the tests measure every title the dialog asks
        // for.
        ++titlesRead;
        const auto made = m_pages.find(index);
        // A made page answers with its own title, so renames show; others get a 1-based name,
        // index 999'999 giving "Tab 1000000".
        return made != m_pages.end() ? made->second->GetTitle() : u"Tab %1"_s.arg(index + 1);
    }
    int ActivePageIndex() const override { return m_active; }
    void ActivatePage(int index) override { m_active = index; }
    // Only the count changes; no pages are made, so the dialog must cope with indices that have
    // never been made.
    void AddPage(const QString &) override { ++m_count; }
    void DeletePage(int) override { --m_count; }
    void SwapPages(int, int) override { }
    void BuildAllView() override { }

    // Mutable because PageTitle is const and still counts its calls.
    mutable int titlesRead = 0;

private:
    TRVStyle m_styles = makeBuiltInStyleTable();
    int m_count;
    int m_active = 0;
    std::map<int, std::unique_ptr<TCasePage>> m_pages;
};

// Replaces the text of the caption editor a rename opened in list, which shows old, and ends
// the edit with Enter; the delegate commits the typed text once the key press is handled.
void renameInEditor(QAbstractItemView *list, const QString &old, const QString &text)
{
    auto *editor = list->findChild<QLineEdit *>(u"CaptionEditor"_s);
    ASSERT_NE(editor, nullptr);
    // Confirms the editor opened on the row's current title before replacing it.
    EXPECT_EQ(editor->text(), old);
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

} // namespace

TEST(CaseStudyPagesFormManyTabs, AMillionTabsAreReadOnlyAsTheyAreShown)
{
    RecordingMessageService messages;
    ScopedMessageService scopedMessages{messages};
    ManyTabs tabs(1'000'000);
    TCaseStudyPagesForm dialog(nullptr);
    dialog.Setup(tabs);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QApplication::processEvents();
    // The model reports every row without reading all their titles.
    EXPECT_EQ(rowCount(dialog.lvPages), 1'000'000);
    // A screenful of rows is read, not the list.
    EXPECT_LT(tabs.titlesRead, 1000);

    // End selects the last row and activates that tab.
    QTest::keyClick(dialog.lvPages, Qt::Key_End);
    QApplication::processEvents();
    EXPECT_EQ(dialog.SelectedPageRow(), 999'999);
    EXPECT_EQ(tabs.ActivePageIndex(), 999'999);
    dialog.acRenamePageExecute();
    renameInEditor(dialog.lvPages, u"Tab 1000000"_s, u"Last"_s);
    // Had the dialog not stored the title through Page(), this call would make a fresh page titled
    // "Tab 1000000" and fail.
    EXPECT_EQ(tabs.Page(999'999).GetTitle(), u"Last"_s);
    EXPECT_EQ(caption(dialog.lvPages, 999'999), u"Last"_s);
    // The rename and the jump to the end may read another screenful of titles, but not the list.
    EXPECT_LT(tabs.titlesRead, 2000);
}

// A tab read from a file may hold far more items than the dialog adds. Its items are shown in the
// dialog's list and in the page's radio panel behind it without a widget for each (a widget each
// once crashed the painter at 30,000 items, and the panel made its window taller than any
// screen); the last item is reached with End, shown in the page and renamed.
TEST(CaseStudyPagesFormManyItems, ATabOfAHundredThousandItemsIsShownScrolledToItsEndAndEdited)
{
    constexpr int count = 100'000;
    RecordingMessageService messages;
    ScopedMessageService scopedMessages{messages};
    FakeCaseStudy frame;
    frame.AddPage(u"Items"_s);
    std::vector<QString> titles;
    titles.reserve(count);
    for (int i = 0; i < count; ++i)
        titles.push_back(u"Item %1"_s.arg(i + 1));
    // Each item gets an empty content block, and item 0 starts current.
    frame.Page(0).LoadItems(std::move(titles), std::vector<QByteArray>(count), 0);
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    // The page's sheet, holding its radio panel, is shown behind the dialog as in the editor.
    layout->addWidget(frame.Page(0).MakeSheet(&host));
    host.resize(600, 400);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    TRadioPanel *panel = frame.Page(0).RadioPanel();
    // The panel draws its items itself, so it holds no button widgets at all.
    EXPECT_TRUE(panel->findChildren<QAbstractButton *>().isEmpty());
    // The host stays shorter than a screen, whatever the number of items.
    EXPECT_LT(host.minimumSizeHint().height(), 1000);

    TCaseStudyPagesForm dialog(nullptr);
    dialog.Setup(frame);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(rowCount(dialog.lvPageItems), count);
    // The click focuses the item list so End is delivered to it.
    QTest::mouseClick(dialog.lvPageItems->viewport(), Qt::LeftButton, {}, rowRect(dialog.lvPageItems, 0).center());
    QTest::keyClick(dialog.lvPageItems, Qt::Key_End);
    QApplication::processEvents();
    EXPECT_EQ(dialog.SelectedItemRow(), count - 1);
    EXPECT_EQ(frame.Page(0).CurrentItem(), count - 1);
    EXPECT_EQ(panel->CheckedIndex(), count - 1);
    // The panel has scrolled so the checked last item lies inside its viewport.
    EXPECT_TRUE(panel->viewport()->rect().contains(panel->ButtonRect(count - 1)));
    // Paints the panel scrolled to its end while the page's last item is current.
    host.repaint();

    dialog.acRenameItemExecute();
    renameInEditor(dialog.lvPageItems, u"Item 100000"_s, u"Last item"_s);
    EXPECT_EQ(frame.Page(0).GetItemTitle(count - 1), u"Last item"_s);
    // The renamed caption reaches the radio panel and the dialog's list as well as the page.
    EXPECT_EQ(panel->Caption(count - 1), u"Last item"_s);
    EXPECT_EQ(caption(dialog.lvPageItems, count - 1), u"Last item"_s);
    EXPECT_TRUE(messages.texts().isEmpty());
}
