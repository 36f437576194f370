/*
 * Tests the date and time item kinds and the compound item that lays child items out as columns of
 * one row. The date and time tests check that text is shown and parsed through the chosen format,
 * that writing one part keeps the other part of the stored day number, and that bad formats and
 * bad text throw without changing state. The compound tests cover moving items between the child
 * list and the columns, percentage widths and their pixel split, and the date-time row that edits
 * and tabs column by column. They also cover the boolean checkbox mode and the scale factor for
 * tall client areas.
 */
#include "PropertyGridFixture.h"

#include <PropertyGridCompound.h>
#include <PropertyGridDateKinds.h>
#include <PropertyGridErrors.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace InspectorItemFlag;

namespace {

// 14 March 2021, 15:07:09 as days since 30 December 1899.
constexpr double piDay = 44269.0 + (15 * 3600 + 7 * 60 + 9) / 86400.0;

} // namespace

TEST(InspectorDateKinds, DateTextKeepsTheTimeAndFormatsAreChecked)
{
    FakeInspectorHost host;
    InspectorState state(host);
    double when = piDay;
    auto *item = dynamic_cast<TJvInspectorDateItem *>(
        TJvInspectorVarData::New(state.Root(), u"Date"_s, TypeInfoTDate(), &when));
    ASSERT_NE(item, nullptr);
    // With no format set, the date shows as month/day/year without leading zeros.
    EXPECT_EQ(item->DisplayValue(), u"3/14/2021"_s);
    item->SetFormat(u"dd/mm/yy"_s);
    EXPECT_EQ(item->DisplayValue(), u"14/03/21"_s);
    item->SetDisplayValue(u"1/2/99"_s);
    EXPECT_EQ(item->DisplayValue(), u"01/02/99"_s);
    EXPECT_EQ(TJvInspectorTimeItem::FormatTime(when, true, false), u"15:07:09"_s);
    // 31 February fails the calendar check, not only the text pattern.
    EXPECT_EQ(errorOf<EConvertError>([&] { item->SetDisplayValue(u"31/02/2021"_s); }),
              u"'31/02/2021' is not a valid date"_s);
    EXPECT_EQ(errorOf<EConvertError>([&] { item->SetDisplayValue(u"today"_s); }), u"'today' is not a valid date"_s);

    struct Case
    {
        QString format;
        QString message;
    } cases[] = {
        {u"/d/m/yy"_s, u"A specifier should be placed before and after a separator."_s},
        {u"d//m/yy"_s, u"A specifier should be placed before and after a separator."_s},
        {u"d/m/yy/"_s, u"A specifier should be placed before and after a separator."_s},
        {u"d/m/yy/d"_s, u"Only two separators are allowed."_s},
        {u"d/d/yy"_s, u"'d' or 'dd' should appear only once."_s},
        {u"ddd/m/yy"_s, u"Only 'd' or 'dd' are allowed."_s},
        {u"d/m/m"_s, u"'m' or 'mm' should appear only once."_s},
        {u"d/mmm/yy"_s, u"Only 'm' or 'mm' are allowed."_s},
        {u"yy/m/yyyy"_s, u"'yy' or 'yyyy' should appear only once."_s},
        {u"d/m/yyy"_s, u"Only 'yy' or 'yyyy' are allowed."_s},
        {u"d-m-yy"_s, u"Only 'd', 'm', 'y' and '/' are allowed"_s},
        {u"m/yy"_s, u"'d' or 'dd' are required."_s},
        {u"d/yy"_s, u"'m' or 'mm' are required."_s},
        {u"d/m"_s, u"'yy' or 'yyyy' are required."_s},
        {u"dm/yy"_s, u"Only two separators are allowed."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format.toStdString());
        EXPECT_EQ(errorOf<EInspectorItem>([&] { item->SetFormat(c.format); }), c.message);
    }
    EXPECT_EQ(item->Format(), u"dd/mm/yy"_s);
    item->SetFormat(u"yyyy/mm/dd"_s);
    // The two-digit year 99 was stored as 1999, as the four-digit format now shows.
    EXPECT_EQ(item->DisplayValue(), u"1999/02/01"_s);
}

TEST(InspectorDateKinds, TimeTextKeepsTheDate)
{
    FakeInspectorHost host;
    InspectorState state(host);
    double when = piDay;
    auto *item = dynamic_cast<TJvInspectorTimeItem *>(
        TJvInspectorVarData::New(state.Root(), u"Time"_s, TypeInfoTTime(), &when));
    ASSERT_NE(item, nullptr);
    struct Case
    {
        bool seconds;
        bool ampm;
        QString text;
    } cases[] = {{true, false, u"15:07:09"_s}, {false, false, u"15:07"_s}, {true, true, u"03:07:09 PM"_s},
                 {false, true, u"03:07 PM"_s}};
    // All four combinations of the seconds and AM/PM switches, applied to the same stored time.
    for (const Case &c : cases) {
        item->SetShowSeconds(c.seconds);
        item->SetShowAMPM(c.ampm);
        EXPECT_EQ(item->DisplayValue(), c.text);
    }
    // Lower-case "am" is accepted. 12:30 AM is half past midnight, and the whole-day part of when
    // stays 44269.
    item->SetDisplayValue(u"12:30 am"_s);
    EXPECT_EQ(SplitDatePart(when), 44269.0);
    EXPECT_EQ(item->DisplayValue(), u"12:30 AM"_s);
    item->SetDisplayValue(u"23:59:58"_s);
    item->SetShowAMPM(false);
    item->SetShowSeconds(true);
    EXPECT_EQ(item->DisplayValue(), u"23:59:58"_s);
    for (const QString &bad : {u"25:00"_s, u"13:00 PM"_s, u"noon"_s, u"1:2:3:4"_s}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_EQ(errorOf<EConvertError>([&] { item->SetDisplayValue(bad); }), u"'%1' is not a valid time"_s.arg(bad));
    }
    EXPECT_EQ(item->DisplayValue(), u"23:59:58"_s);
}

TEST(InspectorCompound, ColumnWidthsAndTheirPixels)
{
    FakeInspectorHost host;
    InspectorState state(host);
    TJvInspectorCustomCompoundItem *compound = TJvInspectorCustomCompoundItem::Create(state.Root());
    qint32 a = 1, b = 2, c = 3;
    TJvCustomInspectorItem *first = TJvInspectorVarData::New(compound, u"A"_s, a);
    TJvCustomInspectorItem *second = TJvInspectorVarData::New(compound, u"B"_s, b);
    TJvCustomInspectorItem *third = TJvInspectorVarData::New(compound, u"C"_s, c);
    // Adding a column takes the item out of the child list. AddColumn(1) then picks by child
    // index.
    compound->AddColumn(first);
    compound->AddColumn(1); // "C" is child 1 now that "A" left the list
    EXPECT_EQ(compound->Count(), 1);
    EXPECT_EQ(compound->Columns(1)->Item(), third);
    EXPECT_TRUE(first->IsCompoundColumn());
    EXPECT_FALSE(second->IsCompoundColumn());
    // B goes between A and C, which empties the child list.
    compound->InsertColumn(1, second);
    EXPECT_EQ(compound->Count(), 0);
    const auto widths = [&] {
        std::vector<int> result;
        for (int i = 0; i < compound->ColumnCount(); ++i)
            result.push_back(compound->Columns(i)->WidthSet());
        return result;
    };
    // Equal shares, the first of the sharing columns taking the remainder.
    EXPECT_EQ(widths(), (std::vector<int>{34, 33, 33}));
    compound->Columns(1)->SetWidth(50);
    // Column 1 keeps its 50, and the other two share the remaining 50 equally.
    EXPECT_EQ(widths(), (std::vector<int>{25, 50, 25}));
    compound->Columns(2)->SetWidth(80);
    // The newest setting, 80, is kept whole. Column 1 is cut to the 20 left, and column 0 gets
    // nothing.
    EXPECT_EQ(widths(), (std::vector<int>{0, 20, 80}));

    // 101 pixels less two dividers, split 25/50/25 with the fractions carried.
    compound->Columns(2)->SetWidth(0);
    compound->Columns(1)->SetWidth(50);
    state.IncPaintGeneration();
    // The rects below cover 10..33, 35..84 and 86..109, with dividers at 34 and 85. The rect runs
    // to 110, so that last pixel belongs to no column.
    compound->DivideRect(iprValue, QRect(10, 0, 101, 17));
    EXPECT_EQ(first->Rects(iprValue), QRect(10, 0, 24, 17));
    EXPECT_EQ(second->Rects(iprValue), QRect(35, 0, 50, 17));
    EXPECT_EQ(third->Rects(iprValue), QRect(86, 0, 24, 17));

    // The root is not among the compound's children, so it cannot become a column.
    EXPECT_EQ(errorOf<EInspectorItem>([&] { compound->AddColumn(state.Root()); }),
              u"Specified Item is not a child of this item."_s);
    EXPECT_EQ(errorOf<EInspectorItem>([&] { compound->DeleteColumn(state.Root()); }),
              u"Specified item is not a column of this compound item."_s);
    EXPECT_EQ(errorOf<EInspectorItem>([&] { compound->DeleteColumn(static_cast<TJvInspectorCompoundColumn *>(nullptr)); }),
              u"Specified column does not belong to this compound item."_s);
    // A removed column's item is a child again; the selection stays in range.
    compound->SetSelectedColumnIndex(2);
    compound->DeleteColumn(third);
    EXPECT_EQ(compound->Count(), 1);
    // B is still a column, so the returned C is the only child.
    EXPECT_EQ(compound->Items(0), third);
    EXPECT_EQ(compound->SelectedColumnIndex(), 1);
    EXPECT_TRUE(compound->ReadOnly());
}

TEST(InspectorCompound, DateTimeRowEditsInTheSelectedColumnAndTabsThroughColumns)
{
    FakeInspectorHost host;
    host.size = QSize(300, 200);
    InspectorState state(host);
    // Tab is wanted by the grid, so it moves between columns and rows instead of leaving the
    // control.
    state.SetWantTabs(true);
    double when = piDay;
    qint32 number = 4;
    auto *item = dynamic_cast<TJvInspectorDateTimeItem *>(
        TJvInspectorVarData::New(state.Root(), u"A When"_s, TypeInfoTDateTime(), &when));
    ASSERT_NE(item, nullptr);
    // A second row gives Tab somewhere to go after the last column.
    TJvInspectorVarData::New(state.Root(), u"B Number"_s, number);
    ASSERT_EQ(state.VisibleCount(), 2);
    EXPECT_EQ(item->ColumnCount(), 2);
    EXPECT_TRUE(item->SingleName());
    EXPECT_EQ(item->dateItem()->DisplayValue(), u"3/14/2021"_s);
    EXPECT_EQ(item->timeItem()->DisplayValue(), u"15:07:09"_s);
    item->SetTimeShowSeconds(false);
    item->SetDateFormat(u"dd/mm/yyyy"_s);
    // Both texts follow the new settings and are joined with a space: the date as dd/mm/yyyy, the
    // time without seconds.
    EXPECT_EQ(item->ValueText(), u"14/03/2021 15:07"_s);

    state.LayoutRows();
    state.SetSelectedIndex(0);
    state.LayoutRows();
    // Selecting the row focuses its first column, the date.
    EXPECT_EQ(state.FocusedItem(), item->dateItem());
    ASSERT_NE(host.editor(), nullptr);
    EXPECT_EQ(host.editor()->text(), u"14/03/2021"_s);
    // The two columns share the value area; the date column's editor sits in its half.
    const QRect value = item->Rects(iprValueArea);
    EXPECT_EQ(item->dateItem()->Rects(iprValueArea).left(), value.left());
    // The carried fractions may leave the last pixel of the area to no column.
    EXPECT_GE(item->timeItem()->Rects(iprValueArea).right(), value.right() - 1);
    EXPECT_LT(item->dateItem()->Rects(iprValueArea).right(), item->timeItem()->Rects(iprValueArea).left());
    EXPECT_EQ(host.editor()->bounds, item->dateItem()->Rects(iprEditValue));

    host.editor()->takeFocus(false);
    host.editor()->type(u"15/03/2021"_s);
    state.KeyDown(Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(SplitDatePart(when), 44270.0);
    EXPECT_EQ(item->timeItem()->DisplayValue(), u"15:07"_s);

    // Tab: the time column, then the next row; Shift+Tab back lands on the last column.
    state.KeyDown(Qt::Key_Tab, Qt::NoModifier);
    EXPECT_EQ(state.SelectedIndex(), 0);
    EXPECT_EQ(state.FocusedItem(), item->timeItem());
    EXPECT_EQ(host.editor()->text(), u"15:07"_s);
    state.KeyDown(Qt::Key_Tab, Qt::NoModifier);
    EXPECT_EQ(state.SelectedIndex(), 1);
    // Coming back into row 0 lands on its last column, and a second Shift+Tab reaches the date.
    state.KeyDown(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(state.SelectedIndex(), 0);
    EXPECT_EQ(state.FocusedItem(), item->timeItem());
    state.KeyDown(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(state.FocusedItem(), item->dateItem());

    // A click in the time column's value selects that column.
    state.LayoutRows();
    // A press inside the time column's value area selects that column directly.
    state.MouseDown(item->timeItem()->Rects(iprValueArea).center(), Qt::LeftButton, false);
    EXPECT_EQ(state.FocusedItem(), item->timeItem());
    EXPECT_EQ(host.liveEditors, 1);
    // Clearing the selection releases the single editor and ends editing.
    state.SetSelectedIndex(-1);
    EXPECT_EQ(host.liveEditors, 0);
    EXPECT_FALSE(item->Editing());
}

TEST(InspectorKinds, BooleanAsCheckboxHasNoEditorAndTogglesByClickOrSpace)
{
    InspectorFixture f;
    auto *item = dynamic_cast<TJvInspectorBooleanItem *>(f.shuffleItem);
    ASSERT_NE(item, nullptr);
    // Row 2 is the boolean row, which starts with an editor.
    f.select(2);
    ASSERT_NE(f.editor(), nullptr);
    // Switching to checkbox mode releases the editor while the item stays in editing state.
    item->SetShowAsCheckbox(true);
    EXPECT_EQ(f.host.liveEditors, 0);
    EXPECT_TRUE(item->Editing());
    f.state->LayoutRows();
    const QRect box = item->checkboxRect();
    // The box is 13 by 13 and sits 2 pixels inside the value rect's left edge.
    EXPECT_EQ(box.size(), QSize(13, 13));
    EXPECT_EQ(box.left(), item->Rects(iprValue).left() + 2);

    // Space toggles the value while the control, not an editor, has focus: true becomes false.
    f.host.focusControl();
    f.state->KeyDown(Qt::Key_Space, Qt::NoModifier);
    EXPECT_FALSE(f.shuffle);
    f.state->MouseDown(box.center(), Qt::LeftButton, false);
    EXPECT_TRUE(f.shuffle);
    // With the last argument true, a press inside the box leaves the value as it is.
    f.state->MouseDown(box.center(), Qt::LeftButton, true);
    EXPECT_TRUE(f.shuffle);
    // Outside the box a click changes nothing.
    f.state->MouseDown(QPoint(item->Rects(iprValueArea).right() - 2, box.center().y()), Qt::LeftButton, false);
    EXPECT_TRUE(f.shuffle);
    item->SetShowAsCheckbox(false);
    // Leaving checkbox mode brings the editor back.
    EXPECT_EQ(f.host.liveEditors, 1);
}

TEST(InspectorState, ScaleFactorGrowsPastTheScrollRange)
{
    FakeInspectorHost host;
    InspectorState state(host);
    // A height of 32767 keeps a factor of 1. Twice that height, 65534, gives exactly 2.
    host.size = QSize(100, 32767);
    EXPECT_EQ(state.ScaleFactor(), 1.0);
    host.size = QSize(100, 65534);
    EXPECT_EQ(state.ScaleFactor(), 2.0);
}
