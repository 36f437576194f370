/*
 * Builds the runtime type descriptors the property grid reads: scalar, string, float, boolean,
 * set, enumeration, event and class types, each returned by an accessor as a function-local static
 * that is built once on first call. The accessors for class descriptors call their parent's
 * accessor, so a parent is always built before its child and is linked through ClassParent. The
 * TTypeInfo methods walk that parent chain to gather properties, test ancestry and resolve an
 * instance's actual class.
 */
#include "PropertyGridTypes.h"


#include <algorithm>
#include <limits>
#include <map>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// A type known by its kind and name alone.
TTypeInfo named(TTypeKind kind, const QString &name)
{
    // Only Kind and Name are set; every other field keeps its default.
    TTypeInfo info;
    info.Kind = kind;
    info.Name = name;
    return info;
}

// The range is inclusive, so Byte's 0 and 255 are both valid values.
TTypeInfo ordinal(TTypeKind kind, const QString &name, TOrdType ordType, qint64 minimum, qint64 maximum)
{
    TTypeInfo info = named(kind, name);
    info.OrdType = ordType;
    info.MinValue = minimum;
    info.MaxValue = maximum;
    return info;
}

TTypeInfo classType(const QString &name, const TTypeInfo *parent)
{
    TTypeInfo info = named(TTypeKind::tkClass, name);
    info.ClassParent = parent;
    return info;
}

// Ordinal 0 is named False and ordinal 1 True. Only the storage width (ordType) separates Boolean,
// ByteBool, WordBool and LongBool.
TTypeInfo booleanType(const QString &name, TOrdType ordType, qint64 maximum)
{
    TTypeInfo result = ordinal(TTypeKind::tkEnumeration, name, ordType, 0, maximum);
    result.EnumNames = {u"False"_s, u"True"_s};
    return result;
}

} // namespace

// Counts the bytes the component range touches, from byte minimum/8 to byte maximum/8. For
// example, TFontStyle's range of 0..3 gives 3/8 - 0/8 + 1 = 1 byte. Without a component type the
// result is 0.
int TTypeInfo::SetSize() const
{
    if (!CompType)
        return 0;
    return int(CompType->MaxValue / 8 - CompType->MinValue / 8 + 1);
}

// Collects this type's properties first, then each ancestor's, as pointers into the descriptors.
// The stable case-insensitive sort keeps that order for equal names, so a derived class's entry
// precedes an ancestor's, and both are kept.
std::vector<const TPropInfo *> TTypeInfo::AllProperties() const
{
    std::vector<const TPropInfo *> result;
    for (const TTypeInfo *info = this; info; info = info->ClassParent) {
        for (const TPropInfo &prop : info->Properties)
            result.push_back(&prop);
    }
    std::stable_sort(result.begin(), result.end(), [](const TPropInfo *a, const TPropInfo *b) {
        return a->Name.compare(b->Name, Qt::CaseInsensitive) < 0;
    });
    return result;
}

// Falls back to this descriptor when the instance is null, when there is no ClassOfInstance hook,
// or when the hook returns null.
const TTypeInfo *TTypeInfo::ClassOf(const void *instance) const
{
    if (instance && ClassOfInstance) {
        if (const TTypeInfo *actual = ClassOfInstance(instance))
            return actual;
    }
    return this;
}

// A type counts as inheriting from itself, because the walk starts at this.
bool TTypeInfo::InheritsFrom(const TTypeInfo *ancestor) const
{
    for (const TTypeInfo *info = this; info; info = info->ClassParent) {
        if (info == ancestor)
            return true;
    }
    return false;
}

const TTypeInfo *TypeInfoString()
{
    static const TTypeInfo info = named(TTypeKind::tkLString, u"string"_s);
    return &info;
}

const TTypeInfo *TypeInfoInteger()
{
    static const TTypeInfo info = ordinal(TTypeKind::tkInteger, u"Integer"_s, TOrdType::otSLong,
                                          std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    return &info;
}

const TTypeInfo *TypeInfoByte()
{
    static const TTypeInfo info = ordinal(TTypeKind::tkInteger, u"Byte"_s, TOrdType::otUByte, 0, 255);
    return &info;
}

const TTypeInfo *TypeInfoBoolean()
{
    static const TTypeInfo info = booleanType(u"Boolean"_s, TOrdType::otUByte, 1);
    return &info;
}

const TTypeInfo *TypeInfoChar()
{
    static const TTypeInfo info = ordinal(TTypeKind::tkChar, u"Char"_s, TOrdType::otUByte, 0, 255);
    return &info;
}

const TTypeInfo *TypeInfoDouble()
{
    static const TTypeInfo info = named(TTypeKind::tkFloat, u"Double"_s);
    return &info;
}

const TTypeInfo *TypeInfoInt64()
{
    static const TTypeInfo info = ordinal(TTypeKind::tkInt64, u"Int64"_s, TOrdType::otSLong,
                                          std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    return &info;
}

const TTypeInfo *TypeInfoTPersistent()
{
    static const TTypeInfo info = classType(u"TPersistent"_s, nullptr);
    return &info;
}

const TTypeInfo *TypeInfoTStrings()
{
    // The chain runs TSelectedStringList, then TStringList, then TStrings, then TPersistent;
    // InheritsFrom and AllProperties follow it upward.
    static const TTypeInfo info = classType(u"TStrings"_s, TypeInfoTPersistent());
    return &info;
}

const TTypeInfo *TypeInfoTStringList()
{
    static const TTypeInfo info = classType(u"TStringList"_s, TypeInfoTStrings());
    return &info;
}

const TTypeInfo *TypeInfoTSelectedStringList()
{
    static const TTypeInfo info = classType(u"TSelectedStringList"_s, TypeInfoTStringList());
    return &info;
}

const TTypeInfo *TypeInfoItemRowSizing()
{
    // The Identifiers table pairs these values with names. The ordinal range is still the full
    // signed 32-bit range, so any stored value stays within bounds.
    static const TTypeInfo info = [] {
        TTypeInfo result = ordinal(TTypeKind::tkInteger, u"TItemRowSizing"_s, TOrdType::otSLong,
                                   std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
        result.Identifiers = {{0, u"irsNoReSize"_s},
                              {0x10000000, u"irsNameHeight"_s},
                              {0x20000000, u"irsValueHeight"_s},
                              {0x40000000, u"irsItemHeight"_s}};
        return result;
    }();
    return &info;
}

const TTypeInfo *TypeInfoTCaption()
{
    static const TTypeInfo info = named(TTypeKind::tkLString, u"TCaption"_s);
    return &info;
}

const TTypeInfo *TypeInfoTComponent()
{
    static const TTypeInfo info = classType(u"TComponent"_s, TypeInfoTPersistent());
    return &info;
}

const TTypeInfo *TypeInfoTFontStyle()
{
    static const TTypeInfo info = [] {
        TTypeInfo result = ordinal(TTypeKind::tkEnumeration, u"TFontStyle"_s, TOrdType::otUByte, 0, 3);
        result.EnumNames = {u"fsBold"_s, u"fsItalic"_s, u"fsUnderline"_s, u"fsStrikeOut"_s};
        return result;
    }();
    return &info;
}

const TTypeInfo *TypeInfoTFontStyles()
{
    static const TTypeInfo info = [] {
        // The set's own ordinal range of 0..0 is not what SetSize reads; the element range comes
        // from CompType.
        TTypeInfo result = ordinal(TTypeKind::tkSet, u"TFontStyles"_s, TOrdType::otUByte, 0, 0);
        result.CompType = TypeInfoTFontStyle();
        return result;
    }();
    return &info;
}

const TTypeInfo *TypeInfoTFont()
{
    static const TTypeInfo info = [] {
        TTypeInfo result = classType(u"TFont"_s, TypeInfoTPersistent());
        // Each property accessor casts the instance to TFont and returns the address of one field,
        // so the instance passed in must be a TFont. Callers then read or write that field through
        // the property's type descriptor.
        const auto font = [](void *instance) { return static_cast<TFont *>(instance); };
        result.Properties = {
            {u"Color"_s, TypeInfoInteger(), [font](void *instance) -> void * { return &font(instance)->Color; }},
            {u"Name"_s, TypeInfoString(), [font](void *instance) -> void * { return &font(instance)->Name; }},
            {u"Size"_s, TypeInfoInteger(), [font](void *instance) -> void * { return &font(instance)->Size; }},
            {u"Style"_s, TypeInfoTFontStyles(), [font](void *instance) -> void * { return &font(instance)->Style; }},
        };
        return result;
    }();
    return &info;
}

const TTypeInfo *TypeInfoByteBool()
{
    static const TTypeInfo info = booleanType(u"ByteBool"_s, TOrdType::otUByte, 1);
    return &info;
}

const TTypeInfo *TypeInfoWordBool()
{
    static const TTypeInfo info = booleanType(u"WordBool"_s, TOrdType::otUWord, 1);
    return &info;
}

const TTypeInfo *TypeInfoLongBool()
{
    static const TTypeInfo info = booleanType(u"LongBool"_s, TOrdType::otSLong, 1);
    return &info;
}

// TDate, TTime and TDateTime share the float kind with Double and differ only by name.
const TTypeInfo *TypeInfoTDate()
{
    static const TTypeInfo info = named(TTypeKind::tkFloat, u"TDate"_s);
    return &info;
}

const TTypeInfo *TypeInfoTTime()
{
    static const TTypeInfo info = named(TTypeKind::tkFloat, u"TTime"_s);
    return &info;
}

const TTypeInfo *TypeInfoTDateTime()
{
    static const TTypeInfo info = named(TTypeKind::tkFloat, u"TDateTime"_s);
    return &info;
}

const TTypeInfo *TypeInfoTNotifyEvent()
{
    // A method-kind type with no properties; only its name identifies the event signature.
    static const TTypeInfo info = named(TTypeKind::tkMethod, u"TNotifyEvent"_s);
    return &info;
}
