/*
 * Checks how the inspector picks an item kind from a value's type record, and how each kind reads,
 * writes and edits its value: sets with their Boolean member rows, class and component references,
 * fonts and font names, string lists and method pointers. Most tests build a FakeInspectorHost and
 * an InspectorState, then create items under its root with TJvInspectorVarData::New or
 * NewReference over local variables, so every write can be checked on the variable itself. Panel
 * and its hand-built type record give a small class with three properties. errorOf turns a thrown
 * error into its message text for comparison.
 */
#include "PropertyGridFixture.h"

#include <PropertyGridDateKinds.h>
#include <PropertyGridErrors.h>
#include <PropertyGridObjectKinds.h>

#include <gtest/gtest.h>

#include <typeinfo>

using namespace Qt::Literals::StringLiterals;
using namespace InspectorItemFlag;

namespace {

// A small component class the tests describe themselves: a caption, a width and a font.
struct Panel
{
    QString Caption;
    qint32 Width = 0;
    // A pointer, so the Font accessor yields the address of this pointer and the Font property is
    // read as a reference that starts out null.
    TFont *Font = nullptr;
};

// Builds the record once in a function-local static, so every call returns the same address; the
// copies tests make of it, such as TShape, get their own addresses.
const TTypeInfo *panelType()
{
    static const TTypeInfo info = [] {
        TTypeInfo result;
        result.Kind = TTypeKind::tkClass;
        result.Name = u"TPanel"_s;
        // With TComponent as parent the class counts as a component, so a reference to it becomes
        // a TJvInspectorComponentItem rather than a plain class item.
        result.ClassParent = TypeInfoTComponent();
        // Each entry pairs a name and type with an accessor that turns an object address into the
        // field's address. Consumers do not see this listing order: member rows come out as
        // Caption, Font, Width, and AllProperties().back() is expected to be Width.
        result.Properties = {
            {u"Width"_s, TypeInfoInteger(), [](void *p) -> void * { return &static_cast<Panel *>(p)->Width; }},
            {u"Caption"_s, TypeInfoString(), [](void *p) -> void * { return &static_cast<Panel *>(p)->Caption; }},
            {u"Font"_s, TypeInfoTFont(), [](void *p) -> void * { return &static_cast<Panel *>(p)->Font; }},
        };
        return result;
    }();
    return &info;
}

const TTypeInfo *buttonType()
{
    // No properties; it serves as a second component class in an owner list and, reparented, as a
    // plain class.
    static const TTypeInfo info = [] {
        TTypeInfo result;
        result.Kind = TTypeKind::tkClass;
        result.Name = u"TButton"_s;
        result.ClassParent = TypeInfoTComponent();
        return result;
    }();
    return &info;
}

// Display names of the direct children in index order, so member rows can be compared in one
// assertion.
QStringList childNames(const TJvCustomInspectorItem *item)
{
    QStringList names;
    for (int i = 0; i < item->Count(); ++i)
        names << item->Items(i)->DisplayName();
    return names;
}

} // namespace

// Each case pairs a freshly created item with the dynamic type its registration is expected to
// produce; the variables only need to outlive the items, which live under the state's root.
TEST(InspectorObjectKinds, KindFollowsTypeForTheOtherTypes)
{
    FakeInspectorHost host;
    InspectorState state(host);
    quint8 styles = 0;
    TFont font;
    TFont *fontReference = &font;
    QStringList lines;
    Panel panel;
    Panel *panelReference = &panel;
    double when = 0;
    TMethod handler;
    QString caption;
    quint8 byteBool = 0;
    // A class derived from the font: the font's type record rates it half, and that still beats
    // the class kind.
    TTypeInfo myFont = *TypeInfoTFont();
    myFont.Name = u"TMyFont"_s;
    myFont.ClassParent = TypeInfoTFont();
    // Its own property list is emptied, so any member rows it gets must come through ClassParent.
    myFont.Properties.clear();
    TTypeInfo plainClass = *buttonType();
    // A TPersistent parent instead of TComponent makes it a class that is no component, which is
    // expected to give TJvInspectorClassItem.
    plainClass.ClassParent = TypeInfoTPersistent();
    int plainObject = 0;
    // NewReference reads the object through a void**, so an unrelated int object is enough for a
    // class record without properties.
    void *plainReference = &plainObject;
    TJvCustomInspectorItem *root = state.Root();
    struct Case
    {
        TJvCustomInspectorItem *item;
        const std::type_info &kind;
    } cases[] = {
        {TJvInspectorVarData::New(root, u"Style"_s, TypeInfoTFontStyles(), &styles), typeid(TJvInspectorSetItem)},
        {TJvInspectorVarData::New(root, u"Font"_s, fontReference), typeid(TJvInspectorFontItem)},
        {TJvInspectorVarData::New(root, u"Lines"_s, lines), typeid(TJvInspectorTStringsItem)},
        {TJvInspectorVarData::NewReference(root, u"Panel"_s, panelType(), reinterpret_cast<void **>(&panelReference)),
         typeid(TJvInspectorComponentItem)},
        {TJvInspectorVarData::New(root, u"Date"_s, TypeInfoTDate(), &when), typeid(TJvInspectorDateItem)},
        {TJvInspectorVarData::New(root, u"Time"_s, TypeInfoTTime(), &when), typeid(TJvInspectorTimeItem)},
        {TJvInspectorVarData::New(root, u"When"_s, TypeInfoTDateTime(), &when), typeid(TJvInspectorDateTimeItem)},
        {TJvInspectorVarData::New(root, u"OnClick"_s, handler), typeid(TJvInspectorTMethodItem)},
        {TJvInspectorVarData::New(root, u"Caption"_s, TypeInfoTCaption(), &caption), typeid(TJvInspectorStringItem)},
        {TJvInspectorVarData::New(root, u"Flag"_s, TypeInfoByteBool(), &byteBool), typeid(TJvInspectorBooleanItem)},
        {TJvInspectorVarData::NewReference(root, u"Mine"_s, &myFont, reinterpret_cast<void **>(&fontReference)),
         typeid(TJvInspectorFontItem)},
        {TJvInspectorVarData::NewReference(root, u"Plain"_s, &plainClass, &plainReference),
         typeid(TJvInspectorClassItem)},
    };
    // ASSERT_NE stops the test before typeid dereferences a null item.
    for (const Case &c : cases) {
        ASSERT_NE(c.item, nullptr);
        SCOPED_TRACE(c.item->DisplayName().toStdString());
        // typeid on the dereferenced item yields its dynamic type, so a base-class item that only
        // carried the right flags would still fail here.
        EXPECT_EQ(typeid(*c.item), c.kind);
    }
    // The caption registration gives its item multi-line, at-once text in a sizable row.
    TJvCustomInspectorItem *captionItem = cases[8].item;
    EXPECT_TRUE(captionItem->MultiLine());
    EXPECT_TRUE(captionItem->AutoUpdate());
    EXPECT_TRUE(captionItem->RowSizing().Sizable());
    EXPECT_EQ(captionItem->RowSizing().SizingFactor(), TItemRowSizing::irsValueHeight);
    EXPECT_EQ(captionItem->RowSizing().MinHeight(), TItemRowSizing::irsItemHeight);

    // A font's members: its Name property is a font-name item, by the property registration.
    TJvCustomInspectorItem *fontItem = cases[1].item;
    EXPECT_EQ(childNames(fontItem), (QStringList{u"Color"_s, u"Name"_s, u"Size"_s, u"Style"_s}));
    EXPECT_EQ(typeid(*fontItem->Items(1)), typeid(TJvInspectorFontNameItem));
    EXPECT_EQ(typeid(*fontItem->Items(3)), typeid(TJvInspectorSetItem));
    // The derived font has the inherited properties, its name a font name too.
    ASSERT_EQ(cases[10].item->Count(), 4);
    EXPECT_EQ(typeid(*cases[10].item->Items(1)), typeid(TJvInspectorFontNameItem));
    // A property named Name of another class stays a text item.
    TJvCustomInspectorItem *panelItem = cases[3].item;
    TJvCustomInspectorItem *panelCaption = panelItem->Items(0);
    ASSERT_NE(panelCaption, nullptr);
    EXPECT_EQ(panelCaption->DisplayName(), u"Caption"_s);
    EXPECT_EQ(typeid(*panelCaption), typeid(TJvInspectorStringItem));
}

TEST(InspectorObjectKinds, SetTextMembersAndReadOnly)
{
    FakeInspectorHost host;
    InspectorState state(host);
    quint8 styles = 0b0101; // fsBold, fsUnderline
    auto *set = dynamic_cast<TJvInspectorSetItem *>(
        TJvInspectorVarData::New(state.Root(), u"Style"_s, TypeInfoTFontStyles(), &styles));
    ASSERT_NE(set, nullptr);
    // Bit i maps to member i in the order fsBold, fsItalic, fsUnderline, fsStrikeOut, so 0b0101
    // lists the first and third.
    EXPECT_EQ(set->DisplayValue(), u"[fsBold,fsUnderline]"_s);
    // Spaces around the brackets and names are tolerated; fsItalic and fsStrikeOut set bits 1 and
    // 3, giving 0b1010.
    set->SetDisplayValue(u" [ fsItalic , fsStrikeOut ] "_s);
    EXPECT_EQ(styles, 0b1010);
    set->SetDisplayValue(u"[]"_s);
    EXPECT_EQ(styles, 0);
    // An unknown member throws before anything is written, so styles keeps the 0 from the empty
    // set.
    EXPECT_EQ(errorOf<EInspectorItem>([&] { set->SetDisplayValue(u"[fsBold,fsWide]"_s); }),
              u"Invalid property value 'fsWide'."_s);
    EXPECT_EQ(styles, 0);

    // One Boolean child per member, named by it, writing the whole set.
    ASSERT_EQ(childNames(set), (QStringList{u"fsBold"_s, u"fsItalic"_s, u"fsUnderline"_s, u"fsStrikeOut"_s}));
    TJvCustomInspectorItem *italic = set->Items(1);
    EXPECT_EQ(typeid(*italic), typeid(TJvInspectorBooleanItem));
    EXPECT_EQ(italic->DisplayValue(), u"False"_s);
    int setChanges = 0;
    // Set on the parent: a write through a member row is expected to raise the parent's change
    // event exactly once.
    set->OnValueChanged = [&](TJvCustomInspectorItem *) { ++setChanges; };
    italic->SetDisplayValue(u"True"_s);
    // Only the italic bit changes; the member writes the whole set, taking the other bits from the
    // current value 0.
    EXPECT_EQ(styles, 0b0010);
    EXPECT_EQ(set->DisplayValue(), u"[fsItalic]"_s);
    EXPECT_EQ(setChanges, 1);
    italic->SetDisplayValue(u"False"_s);
    EXPECT_EQ(styles, 0);

    // The text is edited only with isfEditString; a read-only set makes its members read-only.
    EXPECT_FALSE(set->CanEdit());
    set->SetEditString(true);
    EXPECT_TRUE(set->CanEdit());
    // Read-only reaches the member rows that already exist, at once.
    set->SetReadOnly(true);
    EXPECT_TRUE(italic->ReadOnly());
    EXPECT_FALSE(italic->CanEdit());
    // Switching member creation off deletes the four rows; creating them again after read-only is
    // cleared gives writable members.
    set->SetCreateMemberItems(false);
    EXPECT_EQ(set->Count(), 0);
    set->SetReadOnly(false);
    set->SetCreateMemberItems(true);
    EXPECT_EQ(set->Count(), 4);
    EXPECT_FALSE(set->Items(0)->ReadOnly());
}

// The data accessors throw EJvInspectorData for a kind the data cannot hold, and the New factories
// reject null arguments.
TEST(InspectorObjectKinds, AccessorsRefuseOtherKindsAndMissingParts)
{
    qint32 number = 0;
    TJvInspectorVarData var(u"n"_s, TypeInfoInteger(), &number);
    // The message names the type as each data class spells it: var data says TMethod, property
    // data says Method, so messages must be compared per class.
    EXPECT_EQ(errorOf<EJvInspectorData>([&] { (void)var.AsMethod(); }), u"Data cannot be accessed as TMethod."_s);
    EXPECT_EQ(errorOf<EJvInspectorData>([&] { var.SetAsMethod(TMethod()); }), u"Data cannot be accessed as TMethod."_s);
    EXPECT_EQ(errorOf<EJvInspectorData>([&] { (void)var.GetAsSet(); }), u"Data cannot be accessed as Set."_s);
    Panel panel;
    // back() is expected to be Width; the ASSERT guards that order before Width is written through
    // prop.
    const TPropInfo *width = panelType()->AllProperties().back();
    ASSERT_EQ(width->Name, u"Width"_s);
    TJvInspectorPropData prop(&panel, width);
    EXPECT_EQ(errorOf<EJvInspectorData>([&] { (void)prop.AsMethod(); }), u"Data cannot be accessed as Method."_s);
    // A set member reads as TMethod and writes as Method.
    quint8 styles = 0;
    TJvInspectorVarData set(u"s"_s, TypeInfoTFontStyles(), &styles);
    // Member index 0 of the set; its ordinal reads and writes the single bit 0 of styles.
    TJvInspectorSetMemberData member(u"fsBold"_s, 0, &set);
    EXPECT_EQ(errorOf<EJvInspectorData>([&] { (void)member.AsMethod(); }), u"Data cannot be accessed as TMethod."_s);
    EXPECT_EQ(errorOf<EJvInspectorData>([&] { member.SetAsMethod(TMethod()); }), u"Data cannot be accessed as Method."_s);
    EXPECT_EQ(errorOf<EJvInspectorData>([&] { (void)member.AsString(); }), u"Data cannot be accessed as String."_s);
    member.SetAsOrdinal(1);
    // Writing 1 sets bit 0 only, so the byte goes from 0 to 1.
    EXPECT_EQ(styles, 1);
    EXPECT_EQ(member.AsOrdinal(), 1);
    // Property data writes through the accessor, straight into panel.Width.
    prop.SetAsOrdinal(12);
    EXPECT_EQ(panel.Width, 12);

    FakeInspectorHost host;
    InspectorState state(host);
    // Each factory reports a null argument by its parameter name.
    EXPECT_EQ(errorOf<EJvInspectorData>([&] { TJvInspectorPropData::New(state.Root(), &panel, nullptr); }),
              u"TJvInspectorPropData.New: unexpected PropInfo = nil"_s);
    EXPECT_EQ(errorOf<EJvInspectorData>([&] { TJvInspectorSetMemberData::New(state.Root(), 0, nullptr); }),
              u"TJvInspectorSetMemberData.New: unexpected ADataParent = nil"_s);
    EXPECT_EQ(errorOf<EJvInspectorData>([&] { TJvInspectorSetMemberData::New(nullptr, 0, &var); }),
              u"TJvInspectorSetMemberData.New: unexpected AParent = nil"_s);

    // Properties of a kind list come in name order.
    const std::vector<TJvCustomInspectorItem *> items =
        TJvInspectorPropData::New(state.Root(), &panel, panelType(), {TTypeKind::tkInteger, TTypeKind::tkLString});
    // Only properties whose kind is in the list get items: Width and Caption, not Font. They come
    // back in name order, and Width shows the 12 written above.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->DisplayName(), u"Caption"_s);
    EXPECT_EQ(items[1]->DisplayName(), u"Width"_s);
    EXPECT_EQ(items[1]->DisplayValue(), u"12"_s);
}

TEST(InspectorObjectKinds, RemovingAnObjectDataFreesItsPropertiesAndSetMembers)
{
    FakeInspectorHost host;
    InspectorState state(host);
    TFont font;
    TFont *reference = &font;
    TJvCustomInspectorItem *fontItem = TJvInspectorVarData::New(state.Root(), u"Font"_s, reference);
    ASSERT_EQ(fontItem->Count(), 4);
    TJvCustomInspectorData *styleData = fontItem->Items(3)->Data();
    TJvCustomInspectorData *boldData = fontItem->Items(3)->Items(0)->Data();
    TJvInspDataReg &registry = TJvInspDataReg::instance();
    ASSERT_TRUE(registry.Contains(styleData));
    ASSERT_TRUE(registry.Contains(boldData));
    // Counting before the removal lets the test check the exact number of entries freed.
    const int before = registry.Count();

    // Removing the font's data cascades to the data of its properties and of each style member,
    // and their rows are deleted with them.
    registry.Remove(fontItem->Data());
    // The font's data, its four properties and the four style members are gone with their rows.
    EXPECT_EQ(registry.Count(), before - 9);
    EXPECT_FALSE(registry.Contains(styleData));
    EXPECT_FALSE(registry.Contains(boldData));
    EXPECT_EQ(state.Root()->Count(), 0);
    EXPECT_EQ(state.VisibleCount(), 0);
}

TEST(InspectorObjectKinds, ClassItemShowsClassOrNameAndTakesANameFromItsList)
{
    FakeInspectorHost host;
    InspectorState state(host);
    // The panel's properties on a class that is no component.
    TTypeInfo shapeType = *panelType();
    shapeType.Name = u"TShape"_s;
    // A copy of the panel record with a TPersistent parent keeps the three properties but is no
    // component, so the reference gets a class item.
    shapeType.ClassParent = TypeInfoTPersistent();
    // Aggregate initialisation fills Caption only, so the member rows can tell the two panels
    // apart by it.
    Panel left{u"L"_s}, right{u"R"_s};
    Panel *current = &left;
    TJvCustomInspectorItem *bound = TJvInspectorVarData::NewReference(state.Root(), u"Target"_s, &shapeType,
                                                                       reinterpret_cast<void **>(&current));
    ASSERT_EQ(typeid(*bound), typeid(TJvInspectorClassItem));
    auto *item = static_cast<TJvInspectorClassItem *>(bound);
    // With icfShowClassName the value shows the type's name in parentheses.
    item->SetItemClassFlags(TInspectorClassFlag::icfShowClassName);
    EXPECT_EQ(item->DisplayValue(), u"(TShape)"_s);
    // The handler fills the list of named objects; the display, the value list and the name lookup
    // all come from it.
    item->OnGetObjectList = [&](TJvCustomInspectorItem *, std::vector<TInspectorObjectEntry> &objects) {
        objects.push_back({u"LeftPanel"_s, &left});
        objects.push_back({u"RightPanel"_s, &right});
    };
    item->SetShowClassName(false);
    // With the class name off, the display is the list name of the object current points to.
    EXPECT_EQ(item->DisplayValue(), u"LeftPanel"_s);
    QStringList list;
    item->GetValueList(list);
    EXPECT_EQ(list, (QStringList{u"LeftPanel"_s, u"RightPanel"_s}));
    // Lookup ignores case: rightpanel matches RightPanel and stores its pointer.
    item->SetDisplayValue(u"rightpanel"_s);
    EXPECT_EQ(current, &right);
    EXPECT_EQ(errorOf<EInspectorItem>([&] { item->SetDisplayValue(u"Nowhere"_s); }),
              u"Invalid property value 'Nowhere'."_s);
    EXPECT_EQ(current, &right);
    // Empty text stores a null pointer, and the display is then empty.
    item->SetDisplayValue(QString());
    EXPECT_EQ(current, nullptr);
    EXPECT_EQ(item->DisplayValue(), QString());
    item->SetShowClassName(true);
    // The class name comes from the type record, so it shows even while the reference is null.
    EXPECT_EQ(item->DisplayValue(), u"(TShape)"_s);

    // Editable only through a list or an edit button.
    EXPECT_FALSE(item->CanEdit());
    // CanEdit turns true once iifEditButton is set; setting OnGetObjectList alone did not make the
    // item editable.
    item->SetFlags(item->Flags() | iifEditButton);
    EXPECT_TRUE(item->CanEdit());

    // Member rows follow the object the value holds.
    item->SetDisplayValue(u"LeftPanel"_s);
    // Member rows come in name order and read the current object; after a switch they read the new
    // object, and a null reference leaves none.
    item->SetCreateMemberItems(true);
    EXPECT_EQ(childNames(item), (QStringList{u"Caption"_s, u"Font"_s, u"Width"_s}));
    EXPECT_EQ(item->Items(0)->DisplayValue(), u"L"_s);
    item->SetDisplayValue(u"RightPanel"_s);
    EXPECT_EQ(item->Items(0)->DisplayValue(), u"R"_s);
    item->SetDisplayValue(QString());
    EXPECT_EQ(item->Count(), 0);
}

TEST(InspectorObjectKinds, ComponentListNamesTheOwnersComponentsOfTheClass)
{
    FakeInspectorHost host;
    InspectorState state(host);
    Panel a, b;
    int button = 0;
    // An owner's components as name, type record and address; Button1 is of another class.
    const std::vector<TInspectorComponent> form = {
        {u"Panel1"_s, panelType(), &a}, {u"Button1"_s, buttonType(), &button}, {u"Panel2"_s, panelType(), &b}};
    Panel *current = &b;
    auto *item = dynamic_cast<TJvInspectorComponentItem *>(TJvInspectorVarData::NewReference(
        state.Root(), u"Partner"_s, panelType(), reinterpret_cast<void **>(&current)));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->hasFlag(iifValueList));
    // Before any owner is added, the current object's name cannot be found, so the display is
    // empty although current is set.
    EXPECT_EQ(item->DisplayValue(), QString());
    item->AddOwner(&form);
    QStringList list;
    item->GetValueList(list);
    EXPECT_EQ(list, (QStringList{u"Panel1"_s, u"Panel2"_s}));
    // Never the class name: the component's name.
    item->SetShowClassName(true);
    EXPECT_EQ(item->DisplayValue(), u"Panel2"_s);
    item->SetDisplayValue(u"Panel1"_s);
    EXPECT_EQ(current, &a);
    // Button1 is in the owner list but not of the panel class, so it counts as unknown and current
    // stays at a.
    EXPECT_EQ(errorOf<EInspectorItem>([&] { item->SetDisplayValue(u"Button1"_s); }),
              u"Invalid property value 'Button1'."_s);
    // With the owner gone the name is unknown again and the display goes back to empty.
    item->DeleteOwner(&form);
    EXPECT_EQ(item->DisplayValue(), QString());
}

TEST(InspectorObjectKinds, FontDialogWritesOnOkOnlyAndReports)
{
    FakeInspectorHost host;
    InspectorState state(host);
    TFont font;
    TFont *reference = &font;
    TJvCustomInspectorItem *item = TJvInspectorVarData::New(state.Root(), u"Font"_s, reference);
    EXPECT_TRUE(item->hasFlag(iifEditButton));
    EXPECT_EQ(item->DisplayValue(), u"(TFont)"_s);
    int changes = 0;
    item->OnValueChanged = [&](TJvCustomInspectorItem *) { ++changes; };
    // chosen is not font itself: returning false cancels, so font keeps its defaults and no change
    // is reported.
    host.fontDialog = [](TFont &chosen) {
        chosen.Name = u"Arial"_s;
        chosen.Size = 12;
        return false;
    };
    item->Edit();
    EXPECT_EQ(font, TFont());
    EXPECT_EQ(changes, 0);
    host.fontDialog = [](TFont &chosen) {
        chosen.Name = u"Arial"_s;
        chosen.Size = 12;
        // Style 1 is bit 0, which the Style member row shows as [fsBold].
        chosen.Style = 1;
        return true;
    };
    // An accepted dialog writes the font once, reports one change, and the member rows read the
    // new values.
    item->Edit();
    EXPECT_EQ(font.Name, u"Arial"_s);
    EXPECT_EQ(font.Size, 12);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(item->Items(1)->DisplayValue(), u"Arial"_s);
    EXPECT_EQ(item->Items(3)->DisplayValue(), u"[fsBold]"_s);

    // The font name offers the screen's fonts, each drawn in its own font, and takes others.
    TJvCustomInspectorItem *name = item->Items(1);
    // The value list is host.fonts as given; iifAllowNonListValues lets a name outside it, Tahoma,
    // be written.
    host.fonts = {u"Arial"_s, u"Courier New"_s};
    QStringList list;
    name->GetValueList(list);
    EXPECT_EQ(list, host.fonts);
    EXPECT_TRUE(name->listEntriesInOwnFont());
    EXPECT_TRUE(name->hasFlag(iifAllowNonListValues));
    name->SetDisplayValue(u"Tahoma"_s);
    EXPECT_EQ(font.Name, u"Tahoma"_s);
}

TEST(InspectorObjectKinds, StringListTextButtonAndEditor)
{
    FakeInspectorHost host;
    InspectorState state(host);
    QStringList lines{u"one"_s, u"two"_s};
    TJvCustomInspectorItem *item = TJvInspectorVarData::New(state.Root(), u"Lines"_s, lines);
    EXPECT_EQ(item->DisplayValue(), u"(TStringList)"_s);
    EXPECT_TRUE(item->hasFlag(iifEditButton));
    EXPECT_EQ(item->RowSizing().MinHeight(), TItemRowSizing::irsItemHeight);
    // Without multi-line text is not written.
    item->SetDisplayValue(u"x"_s);
    EXPECT_EQ(lines, (QStringList{u"one"_s, u"two"_s}));

    int changes = 0;
    item->OnValueChanged = [&](TJvCustomInspectorItem *) { ++changes; };
    // With AutoUpdate off the dialog gets an empty callback; returning true applies its strings
    // and reports one change.
    host.stringsDialog = [](QStringList &strings, const std::function<void()> &autoUpdate) {
        EXPECT_FALSE(autoUpdate);
        strings = {u"three"_s};
        return true;
    };
    item->Edit();
    EXPECT_EQ(lines, QStringList{u"three"_s});
    EXPECT_EQ(changes, 1);
    item->SetAutoUpdate(true);
    // With AutoUpdate on, the callback writes the dialog's strings at once, so they stay although
    // the dialog then returns false, and the counter reaches 2.
    host.stringsDialog = [](QStringList &strings, const std::function<void()> &autoUpdate) {
        strings = {u"a"_s};
        autoUpdate();
        return false;
    };
    item->Edit();
    EXPECT_EQ(lines, QStringList{u"a"_s});
    EXPECT_EQ(changes, 2);

    // Multi-line and the button exclude each other; the one switched on stays.
    item->SetMultiline(true);
    EXPECT_TRUE(item->MultiLine());
    EXPECT_FALSE(item->hasFlag(iifEditButton));
    EXPECT_TRUE(item->RowSizing().Sizable());
    EXPECT_EQ(item->RowSizing().SizingFactor(), TItemRowSizing::irsValueHeight);
    // Text is split at CRLF and at bare LF; reading back joins the lines with LF only.
    item->SetDisplayValue(u"x\r\ny\nz"_s);
    EXPECT_EQ(lines, (QStringList{u"x"_s, u"y"_s, u"z"_s}));
    EXPECT_EQ(item->DisplayValue(), u"x\ny\nz"_s);
    item->SetFlags(item->Flags() | iifEditButton);
    EXPECT_FALSE(item->MultiLine());
    EXPECT_TRUE(item->hasFlag(iifEditButton));
}

TEST(InspectorObjectKinds, MethodNamesResolveThroughInstancesAndMethods)
{
    FakeInspectorHost host;
    InspectorState state(host);
    TMethod handler;
    auto *item = dynamic_cast<TJvInspectorTMethodItem *>(TJvInspectorVarData::New(state.Root(), u"OnClick"_s, handler));
    ASSERT_NE(item, nullptr);
    // Four objects used only for their distinct addresses: instances go into Data, methods into
    // Code.
    const int form = 0, other = 0, click = 0, close = 0;
    item->AddInstance(&form, u"Form1"_s);
    // Adding the same instance under the same name again is accepted without an error.
    item->AddInstance(&form, u"Form1"_s);
    item->AddMethod(&form, &click, u"ButtonClick"_s);
    item->AddMethod(&form, &close, u"FormClose"_s);
    struct Case
    {
        std::function<void()> action;
        QString message;
    } cases[] = {
        {[&] { item->AddInstance(&form, u"MainForm"_s); }, u"Instance already exists with another name."_s},
        {[&] { item->AddInstance(&other, u"form1"_s); }, u"Name already exists for another instance."_s},
        {[&] { item->AddMethod(&other, &click, u"X"_s); }, u"Instance does not exist."_s},
        {[&] { item->AddMethod(&form, &click, u"Clicked"_s); }, u"Method already exists with another name."_s},
        {[&] { item->AddMethod(&form, &other, u"FormClose"_s); }, u"Name already exists for another method."_s},
    };
    // Each case breaks one uniqueness rule; form1 clashes with Form1, so instance names compare
    // without regard to case.
    for (const Case &c : cases)
        EXPECT_EQ(errorOf<EInspectorItem>(c.action), c.message);

    EXPECT_EQ(item->DisplayValue(), QString());
    // Text has the form Instance.Method and resolves to the method's address in Code and the
    // instance's in Data.
    item->SetDisplayValue(u"Form1.ButtonClick"_s);
    EXPECT_EQ(handler.Code, &click);
    EXPECT_EQ(handler.Data, &form);
    EXPECT_EQ(item->DisplayValue(), u"Form1.ButtonClick"_s);
    QStringList list;
    // One entry per registered method, each prefixed with its instance's name.
    item->GetValueList(list);
    EXPECT_EQ(list, (QStringList{u"Form1.ButtonClick"_s, u"Form1.FormClose"_s}));
    EXPECT_EQ(errorOf<EInspectorItem>([&] { item->SetDisplayValue(u"Form1.Nothing"_s); }),
              u"Invalid property value 'Form1.Nothing'."_s);
    // Empty text resets the handler to a default TMethod.
    item->SetDisplayValue(QString());
    EXPECT_EQ(handler, TMethod());

    // Bound to text, the item shows and stores the text.
    QString text = u"Form1.FormClose"_s;
    // TJvInspDataReg::Add registers the data and yields the pointer that Create binds the item to;
    // over string data the item stores the text as typed, with no lookup.
    TJvCustomInspectorItem *textItem =
        TJvInspectorTMethodItem::Create(state.Root(), TJvInspDataReg::instance().Add(
                                                          std::make_unique<TJvInspectorVarData>(u"T"_s, TypeInfoString(), &text)));
    EXPECT_EQ(textItem->DisplayValue(), u"Form1.FormClose"_s);
    textItem->SetDisplayValue(u"anything"_s);
    EXPECT_EQ(text, u"anything"_s);
}
