/*
 * Tests a case-study page that holds a title and either its own text or a list of items, each with
 * a title and stored text. The page shows them in a sheet made on demand: a text view or editor
 * plus a radio panel with one button per item. The PageControl fixture stands in for the area a
 * page control shows sheets in, and it counts modified notifications. Tests check which item is
 * current and checked after adding, deleting, swapping and selecting. They also check that edited
 * text is stored when another item is shown and that a page keeps its data before any widgets are
 * made.
 */
#include "AuthoringFixtures.h"

#include <CasePageUnit.h>

#include <BuiltInStyles.h>
#include <OXASearch.h>
#include <RVDocument.h>
#include <RVFCodec.h>
#include <RadioPanel.h>
#include <RichTextEditor.h>
#include <RichTextView.h>

#include <QPointer>
#include <QTextCursor>
#include <QTextFrame>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

using AuthoringFixtures::richText;

namespace {

// The area a case-study page control shows its pages in, one at a time.
struct PageControl
{
    PageControl() { area.resize(400, 300); }
    std::unique_ptr<TCasePage> page(const QString &title, bool readOnly)
    {
        auto page = std::make_unique<TCasePage>(styles, title, readOnly);
        // Each page made here counts its modified notifications into the fixture, so tests can
        // check that a change counts once and browsing not at all.
        page->SetOnModified([this] { ++modifiedCount; });
        return page;
    }
    // Shows the page's sheet in place of the one shown before.
    void show(TCasePage &page)
    {
        // MakeSheet returns the same sheet on each call for a page, so showing a page again does
        // not hide its own sheet.
        QWidget *sheet = page.MakeSheet(&area);
        if (shownSheet != nullptr && shownSheet != sheet)
            shownSheet->hide();
        sheet->setGeometry(area.rect());
        area.show();
        sheet->show();
        shownSheet = sheet;
    }

    TRVStyle styles = makeBuiltInStyleTable();
    QWidget area;
    // A QPointer, so a sheet deleted with its page reads as null instead of dangling.
    QPointer<QWidget> shownSheet;
    int modifiedCount = 0;
};

QString shown(const TCasePage &page)
{
    return page.View()->toPlainText();
}

// A page with items "One", "Two", "Three" holding texts "1", "2", "3", item 0 shown.
std::unique_ptr<TCasePage> threeItems(PageControl &control, bool readOnly = false)
{
    // Items are added without taking the page's text, and each item's stream is assigned directly
    // before item 0 is selected and shown.
    auto page = control.page(u"Tab"_s, readOnly);
    const QString titles[] = {u"One"_s, u"Two"_s, u"Three"_s};
    for (int i = 0; i < 3; ++i) {
        page->AddItem(titles[i], false);
        page->GetItemStream(i) = richText(QString::number(i + 1));
    }
    page->SelectItem(0);
    return page;
}

} // namespace

// A sheet is made once, parented to the area, and returned again on a second call. Widgets exist
// only once the sheet is shown, and a page with no items hides its radio panel. Destroying the
// page removes the sheet from the area.
TEST(TCasePage, APageMakesItsSheetWhenAskedAndFreesIt)
{
    PageControl control;
    auto first = control.page(u"Overview"_s, true);
    EXPECT_EQ(first->GetTitle(), u"Overview"_s);
    EXPECT_EQ(first->Sheet(), nullptr);
    EXPECT_EQ(first->CurrentItem(), -1);

    QWidget *sheet = first->MakeSheet(&control.area);
    EXPECT_EQ(sheet->parentWidget(), &control.area);
    EXPECT_EQ(first->MakeSheet(&control.area), sheet);
    EXPECT_FALSE(first->HasWidgets());
    control.show(*first);
    EXPECT_TRUE(first->HasWidgets());
    EXPECT_TRUE(first->RadioPanel()->isHidden());

    const QPointer<QWidget> kept(sheet);
    first.reset();
    EXPECT_TRUE(kept.isNull());
    EXPECT_TRUE(control.area.findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty());
}

// In a read-only page the text cannot be selected by mouse. A click on button 2 shows item 2
// without rewriting its stored bytes. The shown document's root frame has margins of 10 on the
// left, top and right and 0 at the bottom.
TEST(TCasePage, ReadOnlyPageShowsTheItemWhoseButtonIsPressed)
{
    PageControl control;
    auto page = threeItems(control, true);
    EXPECT_FALSE(page->RadioPanel()->isHidden());
    EXPECT_FALSE(page->View()->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(shown(*page), u"1"_s);
    EXPECT_EQ(page->GetCheckedIndex(), 0);
    EXPECT_EQ(page->GetItemTitle(2), u"Three"_s);

    control.show(*page);
    // The click lands 5 pixels inside the top-left corner of button 2's rectangle, on the panel's
    // viewport.
    QTest::mouseClick(page->RadioPanel()->viewport(), Qt::LeftButton, {}, page->RadioPanel()->ButtonRect(2).topLeft() + QPoint(5, 5));
    EXPECT_EQ(page->CurrentItem(), 2);
    EXPECT_EQ(shown(*page), u"3"_s);
    EXPECT_EQ(page->GetItemStream(2), richText(u"3"_s)); // a viewer never rewrites an item
    const QTextFrameFormat margins = page->View()->document()->rootFrame()->frameFormat();
    EXPECT_EQ(QMarginsF(margins.leftMargin(), margins.topMargin(), margins.rightMargin(), margins.bottomMargin()),
              QMarginsF(10, 10, 10, 0));
}

// The first item added with true takes the page's own text, becomes current and checked, and
// counts as one modification. An item added with false leaves the current and checked item as they
// were. A later item added with true becomes checked and shows an empty text.
TEST(TCasePage, AddingItemsLeavesTheirButtonsClearUnlessTheyTakeTheText)
{
    PageControl control;
    auto page = control.page(u"Tab"_s, false);
    page->LoadContent(richText(u"own text"_s));
    page->AddItem(u"First"_s, true);
    EXPECT_EQ(page->CurrentItem(), 0);
    EXPECT_EQ(page->GetCheckedIndex(), 0);
    EXPECT_EQ(shown(*page), u"own text"_s);
    EXPECT_EQ(control.modifiedCount, 1);

    page->AddItem(u"Second"_s, false);
    EXPECT_EQ(page->GetCheckedIndex(), 0);
    EXPECT_EQ(page->CurrentItem(), 0);
    page->AddItem(u"Third"_s, true);
    EXPECT_EQ(page->GetCheckedIndex(), 2);
    EXPECT_EQ(shown(*page), QString());
    EXPECT_EQ(page->ItemCount(), 3);
}

TEST(TCasePage, DeletingTheCurrentItemShowsItsNeighbour)
{
    // Each case starts from a fresh page of three items, and shownAfter is the index after the
    // deletion: deleting item 0 while item 2 is current gives 1, because the items after it move
    // up.
    const struct { int current; int deleted; int shownAfter; QString text; } cases[] = {
        {1, 1, 1, u"3"_s}, // the middle of three: the next one, now at 1
        {2, 2, 1, u"2"_s}, // the last: the previous one
        {0, 0, 0, u"2"_s}, // the first: item 1, now at 0
        {2, 0, 1, u"3"_s}, // an earlier one: the current moves up
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.deleted);
        PageControl control;
        auto page = threeItems(control);
        page->SelectItem(c.current);
        page->DeleteItem(c.deleted);
        EXPECT_EQ(page->ItemCount(), 2);
        EXPECT_EQ(page->CurrentItem(), c.shownAfter);
        EXPECT_EQ(page->GetCheckedIndex(), c.shownAfter);
        EXPECT_EQ(shown(*page), c.text);
    }
}

// Deleting the last remaining item hides the panel, empties its buttons and leaves the item's text
// shown as the page's own.
TEST(TCasePage, DeletingTheOnlyItemKeepsItsTextAsTheTabsOwn)
{
    PageControl control;
    auto page = control.page(u"Tab"_s, false);
    page->AddItem(u"Only"_s, false);
    page->GetItemStream(0) = richText(u"only text"_s);
    page->SelectItem(0);
    page->DeleteItem(0);
    EXPECT_EQ(page->ItemCount(), 0);
    EXPECT_EQ(page->CurrentItem(), -1);
    EXPECT_TRUE(page->RadioPanel()->isHidden());
    EXPECT_EQ(page->RadioPanel()->Count(), 0);
    EXPECT_EQ(shown(*page), u"only text"_s);
}

TEST(TCasePage, SwappingKeepsEveryTextWithItsTitle)
{
    // Current item A, B, or neither: each text stays with its title.
    const struct { int current; int a; int b; } cases[] = {{0, 0, 2}, {2, 0, 2}, {1, 0, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.current);
        PageControl control;
        auto page = threeItems(control);
        page->SelectItem(c.current);
        page->SwapItems(c.a, c.b);
        page->StoreCurrent();
        EXPECT_EQ(page->CurrentItem(), c.b);
        EXPECT_EQ(page->GetCheckedIndex(), c.b);
        EXPECT_EQ(page->GetItemTitle(0), u"Three"_s);
        EXPECT_EQ(page->GetItemTitle(2), u"One"_s);
        EXPECT_EQ(shown(*page), u"1"_s);
        page->SelectItem(0);
        EXPECT_EQ(shown(*page), u"3"_s);
        page->SelectItem(1);
        EXPECT_EQ(shown(*page), u"2"_s);
    }
}

// Text inserted at the start of item 0 is stored when item 1 is selected, and it is shown again
// when item 0 returns.
TEST(TCasePage, EditedItemTextIsStoredWhenAnotherItemIsShown)
{
    PageControl control;
    auto page = threeItems(control);
    QTextCursor cursor(page->View()->document());
    cursor.insertText(u"edited "_s);
    page->SelectItem(1);
    page->SelectItem(0);
    EXPECT_EQ(shown(*page), u"edited 1"_s);
    page->SetItemTitle(1, u"Renamed"_s);
    EXPECT_EQ(page->GetItemTitle(1), u"Renamed"_s);
    page->SetTitle(u"New title"_s);
    EXPECT_EQ(page->GetTitle(), u"New title"_s);
}

// A rename alone counts one modification; selecting another item afterwards adds none.
TEST(TCasePage, RenamingOnlyAnItemMarksThePageModified)
{
    PageControl control;
    auto page = threeItems(control);
    control.modifiedCount = 0;
    page->SetItemTitle(2, u"Renamed"_s);
    EXPECT_EQ(control.modifiedCount, 1);
    page->SelectItem(1);
    EXPECT_EQ(control.modifiedCount, 1);
}

// The editor of an editing page is the same object as its view; a read-only page has no editor.
TEST(TCasePage, EditingPagesHoldAnEditorAndReadOnlyPagesAView)
{
    PageControl control;
    auto editing = control.page(u"Edited"_s, false);
    auto shownOnly = control.page(u"Shown"_s, true);
    ASSERT_NE(editing->Editor(), nullptr);
    EXPECT_EQ(static_cast<RichTextView *>(editing->Editor()), editing->View());
    EXPECT_EQ(shownOnly->Editor(), nullptr);
}

// Before its sheet is shown, a page keeps its text, items and checked and current index, answers
// searches and stores without making widgets. Showing one page makes only that page's widgets,
// filled from what it kept, and nothing counts as modified.
TEST(TCasePage, APageNotYetShownKeepsWhatItHoldsUntilItIsShown)
{
    PageControl control;
    const QByteArray own = richText(u"own text"_s);
    auto plain = control.page(u"Plain"_s, false);
    plain->LoadContent(own);
    auto items = control.page(u"Items"_s, false);
    // The titles and streams go in as parallel lists, with index 1 as the item to check.
    items->LoadItems({u"One"_s, u"Two"_s}, {richText(u"1"_s), richText(u"2"_s)}, 1);
    EXPECT_FALSE(plain->HasWidgets());
    EXPECT_FALSE(items->HasWidgets());
    EXPECT_EQ(plain->Content(), own);
    EXPECT_EQ(items->ItemCount(), 2);
    EXPECT_EQ(items->GetItemTitle(1), u"Two"_s);
    EXPECT_EQ(items->GetCheckedIndex(), 1);
    EXPECT_EQ(items->CurrentItem(), 1);
    int found = -1;
    EXPECT_TRUE(plain->SearchText(0, found, SearchFlag::Forwards, u"own"_s));
    // For a page of items, SearchText sets found to the index of the item that holds the hit.
    EXPECT_TRUE(items->SearchText(0, found, SearchFlag::Forwards, u"2"_s));
    EXPECT_EQ(found, 1);
    items->StoreCurrent();
    EXPECT_EQ(items->GetItemStream(1), richText(u"2"_s));
    EXPECT_FALSE(items->HasWidgets());

    // Showing the sheet makes the widgets, filled from what the page kept.
    control.show(*items);
    EXPECT_TRUE(items->HasWidgets());
    EXPECT_FALSE(plain->HasWidgets());
    EXPECT_EQ(shown(*items), u"2"_s);
    EXPECT_EQ(items->RadioPanel()->Caption(1), u"Two"_s);
    EXPECT_EQ(items->RadioPanel()->CheckedIndex(), 1);
    control.show(*plain);
    EXPECT_TRUE(plain->HasWidgets());
    EXPECT_EQ(shown(*plain), u"own text"_s);
    EXPECT_EQ(plain->Content(), own);
    EXPECT_EQ(control.modifiedCount, 0);
}
