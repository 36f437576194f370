/*
 * Tests how values bound to an inspector become typed rows and how reads and writes reach the
 * bound memory. TJvInspectorVarData::New chooses the item class from the bound type, unless a
 * BeforeItemCreate handler replaces or vetoes it. Data objects are shared per variable and type.
 * Writes check range, length and kind, and notify the data, then the inspector, then the item.
 * Further cases check the text each kind shows and accepts, and the key filter of character items.
 */
#include "PropertyGridFixture.h"

#include <PropertyGridErrors.h>

#include <gtest/gtest.h>

#include <typeinfo>

using namespace Qt::Literals::StringLiterals;

TEST(TSelectedStringList, SelectionMovesOnlyToExistingEntries)
{
    TSelectedStringList list{u"a"_s, u"b"_s, u"c"_s};
    EXPECT_EQ(list.SelectedIndex(), -1);
    // Index 3 is past the end and is ignored.
    list.SetSelectedIndex(3);
    EXPECT_EQ(list.SelectedIndex(), -1);
    list.SetSelectedIndex(2);
    list.SetSelectedIndex(-1);
    // Once entry 2 is selected, neither -1 nor the out-of-range 3 changes it.
    list.SetSelectedIndex(3);
    EXPECT_EQ(list.SelectedIndex(), 2);
    // Text lookup ignores case: "B" finds "b" at index 1.
    EXPECT_EQ(list.IndexOfText(u"B"_s), 1);
}

TEST(InspectorBinding, KindFollowsTheBoundType)
{
    FakeInspectorHost host;
    InspectorState state(host);
    QString text;
    qint32 number = 0;
    quint8 byte = 0;
    bool flag = false;
    char letter = 'A';
    TSelectedStringList choices{u"x"_s};
    double real = 0;
    qint64 big = 0;
    TTypeInfo colours;
    colours.Kind = TTypeKind::tkEnumeration;
    colours.OrdType = TOrdType::otUByte;
    colours.MaxValue = 2;
    colours.EnumNames = {u"Red"_s, u"Green"_s, u"Blue"_s};
    quint8 colour = 1;
    struct Case
    {
        TJvCustomInspectorItem *item;
        const std::type_info &kind;
    } cases[] = {
        {TJvInspectorVarData::New(state.Root(), u"Text"_s, text), typeid(TJvInspectorStringItem)},
        {TJvInspectorVarData::New(state.Root(), u"Number"_s, number), typeid(TJvInspectorIntegerItem)},
        {TJvInspectorVarData::New(state.Root(), u"Byte"_s, byte), typeid(TJvInspectorIntegerItem)},
        {TJvInspectorVarData::New(state.Root(), u"Flag"_s, flag), typeid(TJvInspectorBooleanItem)},
        {TJvInspectorVarData::New(state.Root(), u"Letter"_s, letter), typeid(TJvInspectorCharItem)},
        {TJvInspectorVarData::New(state.Root(), u"Choices"_s, choices), typeid(TJvInspectorSelListItem)},
        {TJvInspectorVarData::New(state.Root(), u"Real"_s, real), typeid(TJvInspectorFloatItem)},
        {TJvInspectorVarData::New(state.Root(), u"Big"_s, big), typeid(TJvInspectorInt64Item)},
        {TJvInspectorVarData::New(state.Root(), u"Colour"_s, &colours, &colour), typeid(TJvInspectorEnumItem)},
    };
    for (const Case &c : cases) {
        ASSERT_NE(c.item, nullptr);
        SCOPED_TRACE(c.item->DisplayName().toStdString());
        // typeid compares the exact class, so a subclass of the expected kind would fail.
        EXPECT_EQ(typeid(*c.item), c.kind);
    }
    // The boolean row offers a value list and accepts only values from it.
    EXPECT_EQ(cases[3].item->Flags() & (InspectorItemFlag::iifValueList | InspectorItemFlag::iifFixedValue),
              InspectorItemFlag::iifValueList | InspectorItemFlag::iifFixedValue);
    EXPECT_EQ(cases[8].item->DisplayValue(), u"Green"_s);
}

TEST(InspectorBinding, OneDataPerVariableAndTypeAndBeforeItemCreateMayReplaceTheKind)
{
    FakeInspectorHost host;
    InspectorState state(host);
    qint32 number = 7;
    TJvCustomInspectorItem *first = TJvInspectorVarData::New(state.Root(), u"N"_s, number);
    TJvCustomInspectorItem *second = TJvInspectorVarData::New(state.Root(), u"N"_s, number);
    // Binding the same variable with the same type twice yields one shared data object.
    EXPECT_EQ(first->Data(), second->Data());
    state.Root()->Clear();
    TJvCustomInspectorItem *again = TJvInspectorVarData::New(state.Root(), u"N"_s, number);
    // After the root is cleared, the data bound again holds only the new item.
    ASSERT_EQ(again->Data()->BoundItems().size(), 1u);
    // Bound again under another name, the row shows the new name.
    EXPECT_EQ(TJvInspectorVarData::New(state.Root(), u"Renamed"_s, number)->DisplayName(), u"Renamed"_s);

    // The same memory bound again with a narrower type is another variable: a write takes the
    // narrower width, not the width of the data bound there before.
    alignas(4) quint8 bytes[4] = {1, 2, 3, 4};
    TJvCustomInspectorItem *asInteger = TJvInspectorVarData::New(state.Root(), u"I"_s, TypeInfoInteger(), bytes);
    TJvCustomInspectorItem *asByte = TJvInspectorVarData::New(state.Root(), u"B"_s, TypeInfoByte(), bytes);
    EXPECT_NE(asByte->Data(), asInteger->Data());
    // Only the first byte is written. Bytes 1 and 3 keep their values, so the 4-byte binding at
    // the same address did not decide the width.
    asByte->SetDisplayValue(u"9"_s);
    EXPECT_EQ(bytes[0], 9);
    EXPECT_EQ(bytes[1], 2);
    EXPECT_EQ(bytes[3], 4);

    // The handler returns the class to create. Here every binding becomes a string row, whatever
    // its type.
    state.BeforeItemCreate = [](TJvCustomInspectorData *, TInspectorItemClass) -> TInspectorItemClass {
        return &TJvInspectorStringItem::Create;
    };
    QString text = u"t"_s;
    EXPECT_EQ(typeid(*TJvInspectorVarData::New(state.Root(), u"T"_s, text)), typeid(TJvInspectorStringItem));
    state.BeforeItemCreate = [](TJvCustomInspectorData *, TInspectorItemClass) -> TInspectorItemClass {
        return nullptr;
    };
    // A null class from the handler means no item is created, and New returns null.
    EXPECT_EQ(TJvInspectorVarData::New(state.Root(), u"T"_s, text), nullptr);
}

TEST(InspectorBinding, WritesCheckRangeLengthAndKind)
{
    quint8 byte = 1;
    TJvInspectorVarData byteData(u"b"_s, TypeInfoByte(), &byte);
    // 300 is outside the byte's 0..255 range, so the write throws and the byte keeps 1.
    EXPECT_EQ(errorOf<ERangeError>([&] { byteData.SetAsOrdinal(300); }), u"Value must be between 0 and 255"_s);
    EXPECT_EQ(byte, 1);

    TTypeInfo shortString;
    shortString.Kind = TTypeKind::tkString;
    shortString.MaxLength = 10;
    QString text;
    TJvInspectorVarData textData(u"s"_s, &shortString, &text);
    // With MaxLength 10, nine characters are accepted and ten are refused, and the text keeps the
    // last accepted value.
    textData.SetAsString(u"123456789"_s);
    EXPECT_EQ(errorOf<EJvInspectorData>([&] { textData.SetAsString(u"1234567890"_s); }), u"String too long."_s);
    EXPECT_EQ(text, u"123456789"_s);

    EXPECT_EQ(errorOf<EJvInspectorData>([&] { (void)textData.AsFloat(); }), u"Data cannot be accessed as Float."_s);
    EXPECT_EQ(errorOf<EJvInspectorData>([&] { (void)byteData.AsString(); }), u"Data cannot be accessed as String."_s);
    // A null address makes every access fail with the same error.
    TJvInspectorVarData empty(u"e"_s, TypeInfoInteger(), nullptr);
    EXPECT_EQ(errorOf<EJvInspectorData>([&] { (void)empty.AsOrdinal(); }), u"Data not initialized."_s);
}

TEST(InspectorBinding, AWriteNotifiesDataInspectorThenItem)
{
    FakeInspectorHost host;
    InspectorState state(host);
    qint32 number = 1;
    TJvCustomInspectorItem *item = TJvInspectorVarData::New(state.Root(), u"N"_s, number);
    QStringList order;
    item->Data()->OnValueChanged = [&](TJvCustomInspectorData *) { order << u"data"_s; };
    state.OnDataValueChanged = [&](TJvCustomInspectorData *) { order << u"inspector"_s; };
    item->OnValueChanged = [&](TJvCustomInspectorItem *) { order << u"item"_s; };
    item->SetDisplayValue(u"2"_s);
    // One write fires all three handlers in this fixed order.
    EXPECT_EQ(order, (QStringList{u"data"_s, u"inspector"_s, u"item"_s}));
    // Cleared so the data no longer holds a handler that refers to the local list.
    item->Data()->OnValueChanged = nullptr;
}

TEST(InspectorKinds, TextsAndWrites)
{
    InspectorFixture f;
    struct Case
    {
        TJvCustomInspectorItem *item;
        QString written;
        QString shown;
    } cases[] = {
        {f.complexityItem, u" 12 "_s, u"12"_s},
        {f.complexityItem, u"abc"_s, u"12"_s}, // no number: the value stays
        {f.letterItem, u"#10"_s, u"#10"_s},
        {f.letterItem, u"#65"_s, u"A"_s},
        {f.letterItem, u""_s, u"A"_s},
        {f.sectionItem, u"security"_s, u"Security"_s},
        {f.sectionItem, u"Elsewhere"_s, u"Security"_s},
        {f.shuffleItem, u"false"_s, u"False"_s},
        {f.exhibitsItem, u"(collection)"_s, u"(collection)"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        c.item->SetDisplayValue(c.written);
        EXPECT_EQ(c.item->DisplayValue(), c.shown);
    }
    EXPECT_EQ(f.letter, 'A');
    EXPECT_EQ(f.section.SelectedIndex(), 2);
    EXPECT_FALSE(f.shuffle);

    // Any text other than the boolean's names throws.
    EXPECT_EQ(errorOf<EInspectorItem>([&] { f.shuffleItem->SetDisplayValue(u"Maybe"_s); }),
              u"Invalid property value 'Maybe'."_s);
    EXPECT_EQ(errorOf<EConvertError>([&] { f.letterItem->SetDisplayValue(u"#x"_s); }),
              u"'x' is not a valid integer value"_s);
}

TEST(InspectorKinds, RowSizingIdentifiersReadAndWriteByName)
{
    FakeInspectorHost host;
    InspectorState state(host);
    qint32 sizing = TItemRowSizing::irsItemHeight;
    TJvCustomInspectorItem *item =
        TJvInspectorVarData::New(state.Root(), u"MinHeight"_s, TypeInfoItemRowSizing(), &sizing);
    // The bound qint32 shows as its identifier, and identifiers are written back as their values.
    EXPECT_EQ(item->DisplayValue(), u"irsItemHeight"_s);
    item->SetDisplayValue(u"irsValueHeight"_s);
    EXPECT_EQ(sizing, TItemRowSizing::irsValueHeight);
    // A plain number is accepted too and shown as a number, since it matches no identifier.
    item->SetDisplayValue(u"17"_s);
    EXPECT_EQ(item->DisplayValue(), u"17"_s);
}

TEST(InspectorKinds, ChoiceListWithoutSelectionShowsTheError)
{
    FakeInspectorHost host;
    InspectorState state(host);
    TSelectedStringList list{u"a"_s};
    TJvCustomInspectorItem *item = TJvInspectorVarData::New(state.Root(), u"L"_s, list);
    // No entry is selected, so reading the value fails and the row shows the exception's class and
    // message in place of a value.
    EXPECT_EQ(item->ValueText(), u"Exception EStringListError: List index out of bounds (-1)"_s);
}

TEST(InspectorKinds, CharacterKeysTakeOneCapitalLetter)
{
    InspectorFixture f;
    struct Case
    {
        QChar typed;
        bool accepted;
        QChar result;
    } cases[] = {{u'b', true, u'B'}, {u'Q', true, u'Q'}, {u'7', false, u'7'}, {QChar(0xE9), false, QChar(0xE9)},
                 {QChar(8), true, QChar(8)}, {u' ', false, u' '}};
    for (const Case &c : cases) {
        QChar character = c.typed;
        SCOPED_TRACE(int(c.typed.unicode()));
        // EditKeyPress may rewrite the character in place, which is why it is passed as a
        // variable.
        EXPECT_EQ(f.letterItem->EditKeyPress(character), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(character, c.result);
        }
    }
}
