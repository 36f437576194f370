/*
 * Tests editing through the grid's key and mouse handling, using InspectorFixture's rows and
 * FakeInspectorHost's editor, list, focus and clock. Typed text is applied only on Return and
 * after validation, and Escape restores the stored text. Apply errors go to the host's error box.
 * Boolean and choice rows step through their values, and drop-down lists are sized, placed and
 * searched by typing. Edit buttons fire from keys and clicks, disabled rows refuse changes, and a
 * press dragged from a button is handed to the open list.
 */
#include "PropertyGridFixture.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(InspectorEditing, EnterAppliesAfterValidationEscReverts)
{
    InspectorFixture f;
    int changes = 0;
    bool accept = false;
    f.complexityItem->OnValidate = [&](const QString &) { return accept; };
    f.complexityItem->OnValueChanged = [&](TJvCustomInspectorItem *) { ++changes; };
    f.select(4);
    f.editor()->takeFocus(false);
    f.editor()->type(u" 7 "_s);
    // The validator refuses: the stored 5 stays, no change fires, and the editor keeps the trimmed
    // text and its focus.
    f.state->KeyDown(Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(f.complexity, 5);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(f.editor()->text(), u"7"_s); // trimmed before validation, kept when refused
    EXPECT_TRUE(f.editor()->hasFocus());

    accept = true;
    // Now accepted: the value is written once and focus goes back to the control.
    f.state->KeyDown(Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(f.complexity, 7);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(f.host.focus, FakeInspectorHost::Focus::Control);

    f.editor()->type(u"3"_s);
    // Escape drops the unapplied "3" and shows the stored 7 again.
    f.state->KeyDown(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(f.editor()->text(), u"7"_s);
    EXPECT_EQ(f.complexity, 7);
}

TEST(InspectorEditing, ApplyErrorsGoToTheErrorBoxAndKeepTheText)
{
    FakeInspectorHost host;
    InspectorState state(host);
    quint8 byte = 1;
    TJvInspectorVarData::New(state.Root(), u"Byte"_s, byte);
    state.LayoutRows();
    state.SetSelectedIndex(0);
    host.editor()->type(u"300"_s);
    // 300 does not fit a byte. The range error goes to the error box, the typed text stays and the
    // byte keeps 1.
    state.KeyDown(Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(host.errors, (QStringList{u"Value must be between 0 and 255"_s}));
    EXPECT_EQ(host.editor()->text(), u"300"_s);
    EXPECT_EQ(byte, 1);
}

TEST(InspectorEditing, BooleanStepsShowAndApply)
{
    InspectorFixture f;
    f.select(2);
    // Boolean text cannot be typed; it only changes by stepping or choosing.
    EXPECT_TRUE(f.editor()->readOnly);
    // A double-click on the row's name steps the value, true to false, and the editor follows.
    f.state->MouseDown(f.shuffleItem->Rects(iprName).center(), Qt::LeftButton, true);
    EXPECT_FALSE(f.shuffle);
    EXPECT_EQ(f.editor()->text(), u"False"_s);

    // Ctrl+Down steps and applies at once, false back to true.
    f.state->KeyDown(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_TRUE(f.shuffle);
    f.editor()->takeFocus(false);
    // With the editor focused, Up only changes the shown text, and Escape restores the stored
    // True.
    f.state->KeyDown(Qt::Key_Up, Qt::NoModifier);
    EXPECT_EQ(f.editor()->text(), u"False"_s);
    EXPECT_TRUE(f.shuffle);
    f.state->KeyDown(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(f.editor()->text(), u"True"_s);
}

TEST(InspectorEditing, ChoiceListWrapsAndRepeatsNothing)
{
    InspectorFixture f;
    int changes = 0;
    f.sectionItem->OnValueChanged = [&](TJvCustomInspectorItem *) { ++changes; };
    f.section.SetSelectedIndex(2);
    f.select(6);
    // From index 2 the step wraps around to index 0, which counts as one change.
    f.state->MouseDown(f.sectionItem->Rects(iprName).center(), Qt::LeftButton, true);
    EXPECT_EQ(f.section.SelectedIndex(), 0);
    EXPECT_EQ(changes, 1);
    // Choosing the entry already chosen from the list fires nothing.
    f.state->KeyDown(Qt::Key_F4, Qt::NoModifier);
    ASSERT_TRUE(f.sectionItem->DroppedDown());
    // Return in the open list picks the current entry, closes the list and, since that entry is
    // already chosen, fires no change.
    f.sectionItem->ListKeyDown(Qt::Key_Return, Qt::NoModifier);
    EXPECT_FALSE(f.sectionItem->DroppedDown());
    EXPECT_EQ(changes, 1);
}

TEST(InspectorEditing, DropDownSizesAndPlacesTheList)
{
    struct Case
    {
        int entries;
        int entryLength;
        int height;
        int width;
    } cases[] = {
        {20, 3, 13 * 8 + 4, 224}, // eight rows and a scroll bar; the value area is 224 wide
        {0, 3, 13 + 4, 224},      // one row when empty
        {3, 100, 13 * 3 + 4, 500}, // 700 pixels wide becomes 500
        {3, 80, 13 * 3 + 4, 560},  // below 600 it stays
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entries);
        InspectorFixture f;
        f.select(4);
        // The selection moves away and back so the row is selected again after its flags change.
        f.complexityItem->SetFlags(f.complexityItem->Flags() | InspectorItemFlag::iifValueList);
        f.state->SetSelectedIndex(5);
        f.state->SetSelectedIndex(4);
        f.state->LayoutRows();
        f.complexityItem->OnGetValueList = [&](TJvCustomInspectorItem *, QStringList &strings) {
            for (int i = 0; i < c.entries; ++i)
                strings << QString(c.entryLength, QChar(u'a' + i % 26));
        };
        f.complexityItem->DropDown();
        FakeInspectorHost::List *list = f.host.list();
        ASSERT_TRUE(list->shown);
        EXPECT_EQ(list->screenRect.height(), c.height);
        EXPECT_EQ(list->screenRect.width(), c.width);
        const QRect valueArea = f.complexityItem->Rects(iprValueArea);
        // The list opens under the edit area: value area left, edit top plus the host's (100, 100)
        // screen shift, lowered by the value area's height.
        EXPECT_EQ(list->screenRect.topLeft(),
                  QPoint(valueArea.left(), f.complexityItem->Rects(iprEditValue).top()) + QPoint(100, 100) +
                      QPoint(0, valueArea.height()));
    }
}

TEST(InspectorEditing, ListSearchRestartsAfterAPause)
{
    InspectorFixture f;
    f.section = TSelectedStringList{u"(none)"_s, u"Networking"_s, u"Security"_s, u"Servers"_s};
    f.section.SetSelectedIndex(0);
    f.select(6);
    f.state->KeyDown(Qt::Key_F4, Qt::NoModifier);
    FakeInspectorHost::List *list = f.host.list();
    ASSERT_TRUE(list->shown);
    // "s" finds the first entry starting with s, Security at 2.
    f.sectionItem->ListKeyPress(Qt::Key_S, u"s"_s);
    EXPECT_EQ(list->currentIndex(), 2);
    f.host.clock = 1000;
    f.sectionItem->ListKeyPress(Qt::Key_E, u"e"_s);
    // After a 1000 ms pause the letters still extend the search to "ser", which finds Servers at
    // 3.
    f.sectionItem->ListKeyPress(Qt::Key_R, u"r"_s);
    EXPECT_EQ(list->currentIndex(), 3);
    f.host.clock = 6000;
    // After a further 5000 ms the search starts over, so "n" finds Networking at 1.
    f.sectionItem->ListKeyPress(Qt::Key_N, u"n"_s);
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_TRUE(f.sectionItem->ListKeyDown(Qt::Key_Return, Qt::NoModifier));
    EXPECT_EQ(f.section.SelectedIndex(), 1);
    EXPECT_FALSE(list->shown);
}

TEST(InspectorEditing, EditButtonFiresOnceForEachWay)
{
    InspectorFixture f;
    int clicks = 0;
    f.exhibitsItem->OnEditButtonClick = [&](TJvCustomInspectorItem *) { ++clicks; };
    f.select(5);
    EXPECT_TRUE(f.editor()->readOnly);
    f.editor()->takeFocus(false);
    // F4 and Ctrl+Return each count as one click of the edit button.
    f.state->KeyDown(Qt::Key_F4, Qt::NoModifier);
    EXPECT_EQ(clicks, 1);
    f.state->KeyDown(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(clicks, 2);
    const QPoint inside = f.exhibitsItem->Rects(iprEditButton).center();
    f.state->MouseDown(inside, Qt::LeftButton, false);
    EXPECT_TRUE(f.exhibitsItem->Pressed());
    // A press and release both inside the button make the third click.
    f.state->MouseUp(inside, Qt::LeftButton);
    EXPECT_EQ(clicks, 3);
    f.state->MouseDown(inside, Qt::LeftButton, false);
    // Moving off the button while pressed releases it. The release outside adds no click and ends
    // tracking.
    f.state->MouseMove(QPoint(10, 150));
    EXPECT_FALSE(f.exhibitsItem->Pressed());
    f.state->MouseUp(QPoint(10, 150), Qt::LeftButton);
    EXPECT_EQ(clicks, 3);
    EXPECT_FALSE(f.exhibitsItem->Tracking());
}

TEST(InspectorEditing, DisabledItemsCannotChange)
{
    InspectorFixture f;
    f.shuffleItem->SetEnabled(false);
    f.select(2);
    // A disabled row's editor is greyed and read-only, and neither stepping nor dropping down
    // changes the value.
    EXPECT_TRUE(f.editor()->grey);
    EXPECT_TRUE(f.editor()->readOnly);
    f.state->KeyDown(Qt::Key_Down, Qt::ControlModifier);
    f.state->KeyDown(Qt::Key_F4, Qt::NoModifier);
    EXPECT_TRUE(f.shuffle);
    EXPECT_FALSE(f.shuffleItem->DroppedDown());
}

TEST(InspectorEditing, PressOnTheButtonDraggedIntoTheList)
{
    InspectorFixture f;
    f.select(2);
    const QPoint button = f.shuffleItem->Rects(iprEditButton).center();
    // A press on the boolean row's button opens the list and starts tracking the press.
    f.state->MouseDown(button, Qt::LeftButton, false);
    ASSERT_TRUE(f.shuffleItem->DroppedDown());
    const QRect list = f.host.list()->screenRect;
    // The list rect is in screen coordinates. Removing the host's (100, 100) shift gives the
    // client point at the list's centre.
    const QPoint intoList = list.center() - QPoint(100, 100);
    f.state->MouseMove(intoList);
    EXPECT_FALSE(f.shuffleItem->Tracking());
    // Moving into the list ends tracking and passes the press on to the list at its screen
    // position.
    EXPECT_EQ(f.host.list()->pressedAt, list.center());
}
