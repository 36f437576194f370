/*
 * Builds the type descriptors that the inspector reads values through. Each accessor returns the
 * address of a function-local static built on its first call, so every call gives the same
 * pointer. The data registry and the item-kind ratings compare these pointers for type identity.
 * The class descriptors form a chain through ClassParent, from TSelectedStringList up to
 * TPersistent.
 */
#include "InspectorTypes.h"

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

TTypeInfo ordinal(TTypeKind kind, const QString &name, TOrdType ordType, qint64 minimum, qint64 maximum)
{
    TTypeInfo info;
    info.Kind = kind;
    info.Name = name;
    info.OrdType = ordType;
    info.MinValue = minimum;
    info.MaxValue = maximum;
    return info;
}

TTypeInfo classType(const QString &name, const TTypeInfo *parent)
{
    TTypeInfo info;
    info.Kind = TTypeKind::tkClass;
    info.Name = name;
    info.ClassParent = parent;
    return info;
}

} // namespace

int TTypeInfo::OrdinalSize() const
{
    // OrdType values outside the listed cases fall through the switch and count as four bytes.
    switch (OrdType) {
    case TOrdType::otSByte:
    case TOrdType::otUByte:
        return 1;
    case TOrdType::otSWord:
    case TOrdType::otUWord:
        return 2;
    case TOrdType::otSLong:
    case TOrdType::otULong:
        return 4;
    }
    return 4;
}

bool TTypeInfo::InheritsFrom(const TTypeInfo *ancestor) const
{
    // The walk starts at the type itself, so a type inherits from itself. TSelectedStringList
    // reaches TPersistent in three steps, while TPersistent does not inherit from TStrings.
    for (const TTypeInfo *info = this; info; info = info->ClassParent) {
        if (info == ancestor)
            return true;
    }
    return false;
}

const TTypeInfo *TypeInfoString()
{
    static const TTypeInfo info = [] {
        TTypeInfo result;
        // This is a long string kind, so SetAsString applies no MaxLength limit to values of this
        // type.
        result.Kind = TTypeKind::tkLString;
        result.Name = u"string"_s;
        return result;
    }();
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
    // Byte and Char both span 0..255 in one unsigned byte and differ only in kind and name.
    static const TTypeInfo info = ordinal(TTypeKind::tkInteger, u"Byte"_s, TOrdType::otUByte, 0, 255);
    return &info;
}

const TTypeInfo *TypeInfoBoolean()
{
    static const TTypeInfo info = [] {
        // An enumeration of 0..1 whose EnumNames list the names in ordinal order.
        TTypeInfo result = ordinal(TTypeKind::tkEnumeration, u"Boolean"_s, TOrdType::otUByte, 0, 1);
        result.EnumNames = {u"False"_s, u"True"_s};
        return result;
    }();
    return &info;
}

const TTypeInfo *TypeInfoChar()
{
    static const TTypeInfo info = ordinal(TTypeKind::tkChar, u"Char"_s, TOrdType::otUByte, 0, 255);
    return &info;
}

const TTypeInfo *TypeInfoDouble()
{
    static const TTypeInfo info = [] {
        TTypeInfo result;
        result.Kind = TTypeKind::tkFloat;
        result.Name = u"Double"_s;
        return result;
    }();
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
    // The root of the class chain, with no parent.
    static const TTypeInfo info = classType(u"TPersistent"_s, nullptr);
    return &info;
}

const TTypeInfo *TypeInfoTStrings()
{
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
    static const TTypeInfo info = [] {
        // Keeps the whole qint32 range and adds Identifiers pairing each listed value with its
        // name; values outside that list still pass the range check.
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
