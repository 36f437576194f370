/*
 * Drives InspectorState through a FakeInspectorHost to check row building, selection and its
 * editor, the divider, paging and bands, keys and mouse clicks. Tree and selection tests mostly
 * use InspectorFixture, whose category mode gives seven rows; paging tests use PagingFixture's
 * twenty integer rows in a short client. Several tests set host callbacks such as BeforeSelection,
 * OnValidate and OnValueChanged to refuse moves or to rebuild the whole tree while a value is
 * applied, then check that no freed item stays selected and that at most one editor lives.
 */
#include "PropertyGridFixture.h"

#include <PropertyGridErrors.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Names of the visible rows from row 0 down, after collapsing, hiding and sorting have been
// applied.
QStringList rowNames(const InspectorState &state)
{
    QStringList names;
    for (int i = 0; i < state.VisibleCount(); ++i)
        names << state.VisibleItems(i)->DisplayName();
    return names;
}

} // namespace

TEST(InspectorTree, RowsFollowSortKindsAndCategories)
{
    InspectorFixture f;
    EXPECT_EQ(rowNames(*f.state), (QStringList{u"Choice"_s, u"Last Choice Letter"_s, u"Shuffle"_s, u"Question"_s,
                                               u"Complexity"_s, u"Exhibits"_s, u"Section"_s}));
    // Sort kind 0 keeps creation order at the root, and Question was created before Choice, so it
    // comes first.
    f.state->Root()->SetSortKind(0);
    EXPECT_EQ(rowNames(*f.state).first(), u"Question"_s);
    EXPECT_EQ(f.complexityItem->Level(), 1);
    EXPECT_EQ(f.questionCategory->Level(), 0);
    EXPECT_EQ(f.complexityItem->Category(), f.questionCategory);

    // Collapsing Question leaves Choice, its two items and Question itself: four rows.
    f.questionCategory->SetExpanded(false);
    EXPECT_EQ(f.state->VisibleCount(), 4);
    f.questionCategory->SetSortKind(3); // no comparison handler: creation order
    EXPECT_EQ(f.questionCategory->SortKind(), 0);
}

TEST(InspectorTree, HiddenItemsLendTheirChildrenTheirPlace)
{
    FakeInspectorHost host;
    InspectorState state(host);
    qint32 a = 0, b = 0, c = 0;
    // An item without data; iifHidden keeps its own row out while iifExpanded still lets its
    // children show.
    TJvCustomInspectorItem *hidden = TJvCustomInspectorItem::Create(state.Root(), nullptr);
    hidden->SetDisplayName(u"Group"_s);
    hidden->SetFlags(hidden->Flags() | InspectorItemFlag::iifHidden | InspectorItemFlag::iifExpanded);
    TJvInspectorVarData::New(state.Root(), u"Zeta"_s, a);
    TJvCustomInspectorItem *inner = TJvInspectorVarData::New(hidden, u"Alpha"_s, b);
    TJvInspectorVarData::New(hidden, u"Mid"_s, c);
    // A hidden parent adds no level, so its child stands at level 0 beside the root's items.
    EXPECT_EQ(inner->Level(), 0);
    // The hidden item's children are sorted together with the root's own items, so Zeta comes
    // last.
    EXPECT_EQ(rowNames(state), (QStringList{u"Alpha"_s, u"Mid"_s, u"Zeta"_s}));
}

TEST(InspectorTree, NamesAndFlags)
{
    FakeInspectorHost host;
    InspectorState state(host);
    qint32 value = 0;
    TJvCustomInspectorItem *parent = TJvInspectorCategoryItem::Create(state.Root());
    parent->SetDisplayName(u"Parent"_s);
    // With qualified names a child's name shows the parent's display name and a dot before its
    // own.
    parent->SetQualifiedNames(true);
    TJvCustomInspectorItem *child = TJvInspectorVarData::New(parent, u"Child"_s, value);
    EXPECT_EQ(child->DisplayName(), u"Parent.Child"_s);
    // A name that already carries the prefix is kept as it is, not prefixed twice.
    child->SetDisplayName(u"Parent.X"_s);
    EXPECT_EQ(child->DisplayName(), u"Parent.X"_s);

    // The two owner-draw list flags exclude each other: setting both keeps the variable one, and
    // the value-list flag comes with it.
    child->SetFlags(child->Flags() | InspectorItemFlag::iifOwnerDrawListFixed |
                    InspectorItemFlag::iifOwnerDrawListVariable);
    EXPECT_FALSE(child->hasFlag(InspectorItemFlag::iifOwnerDrawListFixed));
    EXPECT_TRUE(child->hasFlag(InspectorItemFlag::iifValueList));
    // Categories keep only their own flags and are never editable.
    parent->SetFlags(parent->Flags() | InspectorItemFlag::iifValueList);
    EXPECT_FALSE(parent->hasFlag(InspectorItemFlag::iifValueList));
    EXPECT_TRUE(parent->ReadOnly());
}

TEST(InspectorTree, UpdateLockDefersRebuildsAndSorts)
{
    FakeInspectorHost host;
    InspectorState state(host);
    qint32 a = 0, b = 0;
    // Items added under the lock produce no rows until the outermost EndUpdate; the inner
    // Begin/End pair does not release it.
    state.BeginUpdate();
    TJvInspectorVarData::New(state.Root(), u"B"_s, a);
    TJvInspectorVarData::New(state.Root(), u"A"_s, b);
    state.BeginUpdate();
    state.EndUpdate();
    EXPECT_EQ(state.VisibleCount(), 0);
    state.EndUpdate();
    // The outer EndUpdate builds the rows and sorts them by name.
    EXPECT_EQ(rowNames(state), (QStringList{u"A"_s, u"B"_s}));
}

TEST(InspectorSelection, IndexIsClampedAndEditingFollows)
{
    InspectorFixture f;
    // Out-of-range indices clamp: 50 becomes the last row, 6 (Section); anything below zero
    // becomes -1, which deselects and frees the editor.
    f.state->SetSelectedIndex(50);
    EXPECT_EQ(f.state->SelectedIndex(), 6);
    EXPECT_EQ(f.state->Selected(), f.sectionItem);
    EXPECT_TRUE(f.sectionItem->Editing());
    f.state->SetSelectedIndex(-5);
    EXPECT_EQ(f.state->SelectedIndex(), -1);
    EXPECT_FALSE(f.sectionItem->Editing());
    EXPECT_EQ(f.host.liveEditors, 0);
    f.state->SetSelectedIndex(0);
    EXPECT_FALSE(f.choiceCategory->Editing()); // categories get no editor
}

TEST(InspectorSelection, TypedTextIsValidatedAppliedThenTheRowMoves)
{
    InspectorFixture f;
    QStringList events;
    f.complexityItem->OnValidate = [&](const QString &text) {
        events << u"validate "_s + text;
        return text.toInt() >= 1 && text.toInt() <= 10;
    };
    f.complexityItem->OnValueChanged = [&](TJvCustomInspectorItem *) { events << u"changed"_s; };
    f.state->OnItemSelected = [&] { events << u"selected"_s; };
    f.select(4);
    events.clear();
    // Typed text stays in the editor until the row is left; moving away is what validates and
    // applies it.
    f.editor()->type(u" 12 "_s);
    // The validator sees the trimmed text 12 and refuses it, so the move is cancelled: row 4 stays
    // and the editor keeps the text as typed.
    f.state->SetSelectedIndex(5);
    EXPECT_EQ(f.state->SelectedIndex(), 4);
    EXPECT_EQ(f.editor()->text(), u" 12 "_s);
    EXPECT_EQ(events, (QStringList{u"validate 12"_s}));

    events.clear();
    f.editor()->type(u"8"_s);
    // Accepted text is applied before the move, in the order validation, value change, selection
    // event.
    f.state->SetSelectedIndex(5);
    EXPECT_EQ(f.complexity, 8);
    EXPECT_EQ(events, (QStringList{u"validate 8"_s, u"changed"_s, u"selected"_s}));
}

TEST(InspectorSelection, HostRefusalKeepsRowItemsAndMode)
{
    InspectorFixture f;
    f.select(4);
    bool allow = false;
    // BeforeSelection returning false blocks every path away from row 4: the arrow key, a click on
    // another row, and the category-mode switch, which would drop the rows.
    f.state->BeforeSelection = [&](TJvCustomInspectorItem *) { return allow; };
    int modeChanges = 0;
    f.state->OnCategoryTypeChanged = [&] { ++modeChanges; };
    f.state->KeyDown(Qt::Key_Down, Qt::NoModifier);
    f.state->MouseDown(f.exhibitsItem->Rects(iprNameArea).center(), Qt::LeftButton, false);
    f.state->SetCategoryType(TInspectorCategoryType::iktAlpha);
    EXPECT_EQ(f.state->SelectedIndex(), 4);
    EXPECT_EQ(f.state->CategoryType(), TInspectorCategoryType::iktCategory);
    EXPECT_EQ(f.state->VisibleCount(), 7);
    EXPECT_EQ(modeChanges, 0);

    allow = true;
    // Once allowed, switching to alphabetical mode clears the tree, so VisibleCount is 0 until
    // build() refills it without categories, sorted by name.
    f.state->SetCategoryType(TInspectorCategoryType::iktAlpha);
    EXPECT_EQ(modeChanges, 1);
    EXPECT_EQ(f.state->VisibleCount(), 0);
    f.build();
    EXPECT_EQ(rowNames(*f.state), (QStringList{u"Complexity"_s, u"Exhibits"_s, u"Last Choice Letter"_s, u"Section"_s,
                                               u"Shuffle"_s}));
}

TEST(InspectorSelection, RefusedValidationKeepsTheCategoryMode)
{
    InspectorFixture f;
    f.complexityItem->OnValidate = [](const QString &) { return false; };
    f.select(4);
    // With validation refusing the text, the mode switch is cancelled and the editor keeps both
    // the text and the focus.
    f.editor()->type(u"99"_s);
    f.state->SetCategoryType(TInspectorCategoryType::iktAlpha);
    EXPECT_EQ(f.state->CategoryType(), TInspectorCategoryType::iktCategory);
    EXPECT_EQ(f.state->Selected(), f.complexityItem);
    EXPECT_EQ(f.editor()->text(), u"99"_s);
    EXPECT_TRUE(f.editor()->hasFocus());
}

TEST(InspectorSelection, FocusLeavingDropsUnappliedText)
{
    InspectorFixture f;
    f.select(4);
    f.editor()->takeFocus(false);
    f.editor()->type(u"9"_s);
    f.host.focus = FakeInspectorHost::Focus::Elsewhere;
    // Losing focus to something outside resets the editor to the item's current value, so the
    // later move applies nothing and complexity stays 5.
    f.state->FocusLeave();
    EXPECT_EQ(f.editor()->text(), u"5"_s);
    f.state->SetSelectedIndex(5);
    EXPECT_EQ(f.complexity, 5);
}

// Deleting a subtree that holds the selection never leaves a freed item selected or as a row.
TEST(InspectorSelection, DeletingTheSelectedSubtree)
{
    {
        InspectorFixture f;
        f.select(5);
        // Deleting the selected Exhibits row moves the selection to its parent category.
        f.questionCategory->Delete(f.exhibitsItem);
        EXPECT_EQ(f.state->Selected(), f.questionCategory);
    }
    {
        InspectorFixture f;
        f.select(4);
        // Removing the whole Question category takes the selected Complexity with it: nothing is
        // selected, its editor is freed, and Choice with its two items remains.
        f.state->Root()->Delete(f.questionCategory);
        EXPECT_EQ(f.state->Selected(), nullptr);
        EXPECT_EQ(f.state->VisibleCount(), 3);
        EXPECT_EQ(f.host.liveEditors, 0);
    }
    {
        InspectorFixture f;
        f.complexityItem->OnValidate = [](const QString &) { return false; };
        f.select(4);
        f.editor()->type(u"77"_s);
        f.state->BeforeSelection = [](TJvCustomInspectorItem *) { return false; };
        // Clear goes through although the host refuses selection changes and the typed text fails
        // validation; the text is dropped rather than applied.
        f.state->Root()->Clear();
        EXPECT_EQ(f.state->Selected(), nullptr);
        EXPECT_EQ(f.state->SelectedIndex(), -1);
        EXPECT_EQ(f.state->VisibleCount(), 0);
        EXPECT_EQ(f.complexity, 5); // the refused text is dropped
        EXPECT_EQ(f.host.liveEditors, 0);
    }
}

// A rebuild keeps the selected item: its editor stays, only its row number moves.
TEST(InspectorSelection, RebuildKeepsTheSelectedItem)
{
    InspectorFixture f;
    f.select(4);
    FakeInspectorHost::Editor *editor = f.editor();
    f.editor()->type(u"6"_s);
    int selections = 0;
    f.state->OnItemSelected = [&] { ++selections; };
    // Collapsing Choice removes rows 1 and 2, so Complexity moves from row 4 to row 2, keeping its
    // editor and typed text without a selection event.
    f.choiceCategory->SetExpanded(false);
    EXPECT_EQ(f.state->Selected(), f.complexityItem);
    EXPECT_EQ(f.state->SelectedIndex(), 2);
    EXPECT_EQ(f.editor(), editor);
    EXPECT_EQ(f.host.liveEditors, 1);
    EXPECT_EQ(f.editor()->text(), u"6"_s);
    EXPECT_EQ(selections, 0);

    // Collapsing Question hides the selected row: the selection is cleared, the editor freed, and
    // that counts as one selection change.
    f.questionCategory->SetExpanded(false);
    EXPECT_EQ(f.state->Selected(), nullptr);
    EXPECT_EQ(f.host.liveEditors, 0);
    EXPECT_EQ(selections, 1);
}

TEST(InspectorDivider, WritesDragsAndClamps)
{
    // written is the value given to SetDivider, stored what Divider() returns (a percent in
    // relative mode, pixels otherwise), and absolute the pixel position from DividerAbs().
    struct Case
    {
        const char *name;
        int width;
        bool relative;
        int written;
        int stored;
        int absolute;
    } cases[] = {
        {"relative below the bound", 100, true, 10, 34, 34},
        {"relative half keeps its percent", 301, true, 50, 50, 150},
        {"relative above the bound", 300, true, 95, 88, 264},
        {"absolute", 300, false, 120, 120, 120},
        {"absolute past the right", 300, false, 290, 266, 266},
        {"absolute on a narrow control", 50, false, 30, 34, 34},
        {"no width at all", 0, true, 40, 40, 0},
    };
    // Relative values map to pixels as width times stored over 100, truncated: 301*50/100 gives
    // 150 and 300*88/100 gives 264; with width 0 the percent is kept but the position is 0.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeInspectorHost host;
        host.size = QSize(c.width, 100);
        InspectorState state(host);
        state.SetRelativeDivider(c.relative);
        state.SetDivider(c.written);
        EXPECT_EQ(state.Divider(), c.stored);
        EXPECT_EQ(state.DividerAbs(), c.absolute);
    }
}

TEST(InspectorDivider, DraggingStoresPercentAndResizeKeepsHalf)
{
    InspectorFixture f;
    f.state->SetRelativeDivider(true);
    f.state->SetDivider(50);
    EXPECT_EQ(f.state->DividerAbs(), 150);
    f.host.size = QSize(400, 200);
    // Resized keeps the percent, so the position follows the width: 400*50/100 = 200.
    f.state->Resized();
    EXPECT_EQ(f.state->DividerAbs(), 200);
    f.host.size = QSize(300, 200);
    f.state->LayoutRows();
    // At width 300 the divider sits at 150, so a press at x=151 lands on it and starts a drag.
    f.state->MouseDown(QPoint(151, 30), Qt::LeftButton, false);
    EXPECT_TRUE(f.state->isDraggingDivider());
    EXPECT_EQ(f.state->MouseMove(QPoint(200, 30)), InspectorCursor::HorizontalSplit);
    // Releasing at x=200 stores 200*100/300 = 66, truncated.
    f.state->MouseUp(QPoint(200, 30), Qt::LeftButton);
    EXPECT_EQ(f.state->Divider(), 66);
}

// Twenty rows of 17 pixels in a client 100 pixels high.
struct PagingFixture
{
    // Sort kind 0 keeps creation order, so row i holds values[i] and is named i.
    PagingFixture()
    {
        host.size = QSize(300, 100);
        state = std::make_unique<InspectorState>(host);
        state->Root()->SetSortKind(0);
        // The pointer difference gives each value's index, used as the row name.
        for (qint32 &value : values)
            TJvInspectorVarData::New(state->Root(), QString::number(&value - values), value);
    }
    FakeInspectorHost host;
    qint32 values[20] = {};
    std::unique_ptr<InspectorState> state;
};

TEST(InspectorPaging, PageKeysAndScrollNumbers)
{
    struct Case
    {
        int key;
        int top;
        int selected;
        int expectedSelected;
        int expectedTop;
    } cases[] = {
        {Qt::Key_PageDown, 0, 0, 4, 0},     // to the last whole row first
        {Qt::Key_PageDown, 0, 4, 10, 6},    // then a page further
        {Qt::Key_PageDown, 15, 19, 19, 15}, // the last row stays
        {Qt::Key_PageUp, 5, 10, 5, 5},      // to the top row first
        {Qt::Key_PageUp, 5, 5, 0, 0},       // then a page back
        {Qt::Key_End, 0, 0, 19, 15},
        {Qt::Key_Home, 15, 19, 0, 0},
        {Qt::Key_Up, 0, 0, 0, 0},
    };
    // With 100 pixels and 17-pixel rows five rows fit whole (100/17 = 5), so the last full row is
    // top+4 and the highest top index is 20-5 = 15.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        PagingFixture f;
        f.state->SetSelectedIndex(c.selected);
        f.state->SetTopIndex(c.top);
        EXPECT_TRUE(f.state->KeyDown(c.key, Qt::NoModifier));
        EXPECT_EQ(f.state->SelectedIndex(), c.expectedSelected);
        EXPECT_EQ(f.state->TopIndex(), c.expectedTop);
    }
    PagingFixture f;
    EXPECT_EQ(f.state->LastFullVisible(), 4);
    // Top indices past the end clamp to 15.
    f.state->SetTopIndex(100);
    EXPECT_EQ(f.state->TopIndex(), 15);
    // -120 is one notch downwards while already at the end; two deltas of 60 add up to one notch
    // the other way, moving to 14.
    f.state->MouseWheel(-120);
    EXPECT_EQ(f.state->TopIndex(), 15); // one notch down at the end stays
    f.state->MouseWheel(60);
    EXPECT_EQ(f.state->TopIndex(), 15);
    f.state->MouseWheel(60); // deltas add up to a notch
    EXPECT_EQ(f.state->TopIndex(), 14);
}

TEST(InspectorPaging, DegenerateSizesDoNotFail)
{
    PagingFixture f;
    f.host.size = QSize(0, 0);
    f.state->SetItemHeight(0);
    f.state->SetUseBands(true);
    f.state->SetBandWidth(0);
    // Zero size, zero item height and zero band width go through resizing, scrolling and layout
    // without failing.
    f.state->Resized();
    (void)f.state->scrollBar();
    f.state->VerticalScroll(InspectorScroll::PageDown);
    f.state->LayoutRows();
    f.state->SetUseBands(false);
    EXPECT_TRUE(f.state->KeyDown(Qt::Key_PageDown, Qt::NoModifier)); // no row shown whole, none selected
    EXPECT_EQ(f.state->SelectedIndex(), 0);
}

TEST(InspectorBands, RowsFlowIntoBands)
{
    PagingFixture f;
    f.host.size = QSize(320, 100);
    // With bands on, rows flow into columns; BandStarts gives the first row of each column.
    f.state->SetUseBands(true);
    f.state->Resized();
    const std::vector<int> starts = f.state->BandStarts();
    ASSERT_GE(starts.size(), 4u);
    EXPECT_EQ(starts[1], 4); // 83 pixels with a scroll bar hold four rows
    // A top index inside a band lands on that band's start, 4, and the scroll bar turns
    // horizontal.
    f.state->SetTopIndex(5);
    EXPECT_EQ(f.state->TopIndex(), 4);
    EXPECT_TRUE(f.state->scrollBar().horizontal);
}

// Keys by focus and item kind: which key is consumed and what it does.
TEST(InspectorKeys, KeyTable)
{
    // Focus says whether the control or the row's editor holds focus before the key; editorText,
    // when not empty, is the editor's expected text afterwards.
    enum Focus { Control, Editor };
    struct Case
    {
        const char *name;
        int row;
        Focus focus;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool consumed;
        int selected;
        QString editorText;
    } cases[] = {
        {"down moves", 4, Control, Qt::Key_Down, Qt::NoModifier, true, 5, {}},
        {"down in an integer editor is the editor's", 4, Editor, Qt::Key_Down, Qt::NoModifier, false, 4, u"5"_s},
        {"down in a list editor shows the next", 2, Editor, Qt::Key_Down, Qt::NoModifier, true, 2, u"False"_s},
        {"left on an expanded category collapses", 3, Control, Qt::Key_Left, Qt::NoModifier, true, 3, {}},
        {"right on an expanded category moves", 3, Control, Qt::Key_Right, Qt::NoModifier, true, 4, {}},
        {"home in the editor is the editor's", 4, Editor, Qt::Key_Home, Qt::NoModifier, false, 4, u"5"_s},
        {"end on the control", 4, Control, Qt::Key_End, Qt::NoModifier, true, 6, {}},
        {"tab without tabs wanted", 4, Control, Qt::Key_Tab, Qt::NoModifier, false, 4, {}},
        {"shift+home is not consumed", 4, Control, Qt::Key_Home, Qt::ShiftModifier, false, 4, {}},
        {"shift+letter is consumed", 4, Editor, Qt::Key_A, Qt::ShiftModifier, true, 4, u"5"_s},
        {"ctrl+left is not consumed", 4, Editor, Qt::Key_Left, Qt::ControlModifier, false, 4, u"5"_s},
        {"ctrl+down steps and applies", 2, Editor, Qt::Key_Down, Qt::ControlModifier, true, 2, u"False"_s},
        {"alt+key consumes nothing", 4, Control, Qt::Key_Down, Qt::AltModifier, false, 4, {}},
        {"f2 focuses the editor", 4, Control, Qt::Key_F2, Qt::NoModifier, true, 4, u"5"_s},
        {"pad minus collapses", 3, Control, Qt::Key_Minus, Qt::KeypadModifier, true, 3, {}},
    };
    // Rows come from InspectorFixture: 2 is Shuffle, a Boolean list editor holding true so a step
    // shows False; 3 is the Question category; 4 is Complexity, holding 5.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        InspectorFixture f;
        f.select(c.row);
        // A row without an editor, such as a category, falls back to focusing the control.
        if (c.focus == Editor && f.editor())
            f.editor()->takeFocus(false);
        else
            f.host.focusControl();
        EXPECT_EQ(f.state->KeyDown(c.key, c.modifiers), c.consumed);
        EXPECT_EQ(f.state->SelectedIndex(), c.selected);
        if (!c.editorText.isEmpty()) {
            ASSERT_NE(f.editor(), nullptr);
            EXPECT_EQ(f.editor()->text(), c.editorText);
        }
    }
}

TEST(InspectorKeys, CategoryKeysAndKeyUp)
{
    InspectorFixture f;
    // Row 3 is the expanded Question category.
    f.select(3);
    f.host.focusControl();
    f.state->KeyDown(Qt::Key_Left, Qt::NoModifier);
    EXPECT_FALSE(f.questionCategory->Expanded());
    f.state->KeyDown(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_TRUE(f.questionCategory->Expanded());
    // KeyUp reports Down as handled, and Tab only once WantTabs is on.
    EXPECT_TRUE(f.state->KeyUp(Qt::Key_Down, Qt::NoModifier));
    EXPECT_FALSE(f.state->KeyUp(Qt::Key_Tab, Qt::NoModifier));
    f.state->SetWantTabs(true);
    EXPECT_TRUE(f.state->KeyUp(Qt::Key_Tab, Qt::NoModifier));
    // With tabs wanted, Tab moves to the next row and Shift+Backtab moves back.
    EXPECT_TRUE(f.state->KeyDown(Qt::Key_Tab, Qt::NoModifier));
    EXPECT_EQ(f.state->SelectedIndex(), 4);
    EXPECT_TRUE(f.state->KeyDown(Qt::Key_Backtab, Qt::ShiftModifier));
    EXPECT_EQ(f.state->SelectedIndex(), 3);
}

TEST(InspectorMouse, ClicksSelectFocusAndToggle)
{
    InspectorFixture f;
    f.state->LayoutRows();
    // A name click selects and focuses the control; a value click focuses the editor.
    f.state->MouseDown(f.complexityItem->Rects(iprName).center(), Qt::LeftButton, false);
    EXPECT_EQ(f.state->Selected(), f.complexityItem);
    EXPECT_EQ(f.host.focus, FakeInspectorHost::Focus::Control);
    // Lays out again so the value rect belongs to the newly selected row before it is clicked.
    f.state->LayoutRows();
    f.state->MouseDown(f.complexityItem->Rects(iprEditValue).center(), Qt::LeftButton, false);
    EXPECT_EQ(f.host.focus, FakeInspectorHost::Focus::Editor);
    // The box of a category toggles it; so does a double click left of the divider.
    f.state->MouseDown(f.questionCategory->Rects(iprButtonArea).center(), Qt::LeftButton, false);
    EXPECT_FALSE(f.questionCategory->Expanded());
    f.state->LayoutRows();
    // A double click at the name rect's centre is right of the divider, so the category stays
    // collapsed; at x=40 it is left of it and expands.
    f.state->MouseDown(f.questionCategory->Rects(iprName).center(), Qt::LeftButton, true);
    EXPECT_FALSE(f.questionCategory->Expanded()); // right of the divider
    f.state->MouseDown(QPoint(40, f.questionCategory->Rects(iprName).center().y()), Qt::LeftButton, true);
    EXPECT_TRUE(f.questionCategory->Expanded());
    // The drawn button box sits 2 pixels right of and 3 below the top-left of its clickable area.
    EXPECT_EQ(f.questionCategory->Rects(iprBtnDstRect).topLeft(),
              f.questionCategory->Rects(iprButtonArea).topLeft() + QPoint(2, 3));
}

TEST(InspectorTree, EmptyInspectorAndManualOrder)
{
    FakeInspectorHost host;
    InspectorState state(host);
    EXPECT_EQ(state.VisibleCount(), 0);
    // The paint rect starts at 0 with no rows and at 1 once there are rows.
    EXPECT_EQ(state.GetPaintRect().top(), 0);
    // Home and End are consumed on an empty inspector but select nothing.
    EXPECT_TRUE(state.KeyDown(Qt::Key_Home, Qt::NoModifier));
    EXPECT_TRUE(state.KeyDown(Qt::Key_End, Qt::NoModifier));
    EXPECT_EQ(state.SelectedIndex(), -1);

    qint32 a = 0, b = 0, c = 0;
    TJvInspectorVarData::New(state.Root(), u"A"_s, a);
    TJvInspectorVarData::New(state.Root(), u"B"_s, b);
    TJvCustomInspectorItem *last = TJvInspectorVarData::New(state.Root(), u"C"_s, c);
    EXPECT_EQ(state.GetPaintRect().top(), 1);
    // SetDisplayIndex moves C to the front; the others keep their order.
    last->SetDisplayIndex(0);
    EXPECT_EQ(rowNames(state), (QStringList{u"C"_s, u"A"_s, u"B"_s}));
}

TEST(InspectorPaging, ASelectedRowOutOfViewHidesItsEditor)
{
    PagingFixture f;
    f.state->LayoutRows();
    f.state->SetSelectedIndex(0);
    f.state->LayoutRows();
    ASSERT_NE(f.host.editor(), nullptr);
    EXPECT_FALSE(f.host.editor()->bounds.isNull());
    // Scrolling to row 10 puts the selected row 0 out of view; after the next paint generation the
    // layout gives its editor empty bounds.
    f.state->SetTopIndex(10);
    f.state->IncPaintGeneration();
    f.state->LayoutRows();
    EXPECT_TRUE(f.host.editor()->bounds.isNull());
    // The point at y=5 lies in the first shown row, now row 10.
    EXPECT_EQ(f.state->ItemAtPoint(QPoint(10, 5)), 10);
}

// A host that rebuilds every row when a value is applied: the applying item is gone afterwards.
TEST(InspectorSelection, HostRebuildWhileApplying)
{
    InspectorFixture f;
    // Clears and rebuilds every item from inside the change event, so the item that fired it is
    // freed before the apply returns; build() also repoints the fixture's item fields.
    const auto rebuild = [&f](TJvCustomInspectorItem *) {
        f.state->BeginUpdate();
        f.state->Root()->Clear();
        f.build();
        f.state->EndUpdate();
    };
    f.complexityItem->OnValueChanged = rebuild;
    f.select(4);
    f.editor()->type(u"8"_s);
    f.state->SetSelectedIndex(5);
    EXPECT_EQ(f.complexity, 8);
    EXPECT_LE(f.host.liveEditors, 1);
    EXPECT_TRUE(f.state->Selected() == nullptr || f.state->Selected()->Editing());

    // complexityItem now points to the rebuilt item, so the handler is set again on it.
    f.complexityItem->OnValueChanged = rebuild;
    f.select(4);
    f.editor()->type(u"9"_s);
    f.state->LayoutRows();
    // A double click on Shuffle's name applies Complexity's text first; 9 must land even though
    // the rebuild frees both items.
    f.state->MouseDown(f.shuffleItem->Rects(iprName).center(), Qt::LeftButton, true);
    EXPECT_EQ(f.complexity, 9);
    EXPECT_LE(f.host.liveEditors, 1);
}

// Deleting the selected row applies its text first; the host's rebuild frees the deleting parent.
TEST(InspectorSelection, HostRebuildWhileDeleting)
{
    InspectorFixture f;
    // No update lock here: the rebuild runs unguarded inside the Delete call.
    f.complexityItem->OnValueChanged = [&f](TJvCustomInspectorItem *) {
        f.state->Root()->Clear();
        f.build();
    };
    f.select(4);
    f.editor()->type(u"8"_s);
    // Delete applies the typed 8 first; the rebuild it triggers leaves all seven rows of a fresh
    // tree.
    f.questionCategory->Delete(f.complexityItem);
    EXPECT_EQ(f.complexity, 8);
    EXPECT_EQ(f.state->VisibleCount(), 7);
    EXPECT_LE(f.host.liveEditors, 1);
}
