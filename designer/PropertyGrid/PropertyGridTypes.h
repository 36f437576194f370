#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class TSelectedStringList;
struct TTypeInfo;

// The description of a bound variable's type: what the inspector needs to read, write and
// choose an item kind for a value it does not own.
enum class TTypeKind {
    tkUnknown,
    tkInteger,
    tkChar,
    tkEnumeration,
    tkFloat,
    tkString, // short string with a maximum length
    tkSet,
    tkClass,
    tkMethod,
    tkWChar,
    tkLString,
    tkWString,
    tkInt64
};

// Width and sign of an ordinal in memory.
enum class TOrdType { otSByte, otUByte, otSWord, otUWord, otSLong, otULong };

// An event handler: the routine and the object it runs on. Two are equal when both match.
struct TMethod
{
    const void *Code = nullptr;
    const void *Data = nullptr;
    bool operator==(const TMethod &other) const = default;
};

// A published property of a class: its name, its type and where an instance keeps its value.
// A class-typed property keeps a reference (a pointer) at that place.
struct TPropInfo
{
    QString Name;
    const TTypeInfo *PropType = nullptr;
    std::function<void *(void *instance)> Field;
};

struct TTypeInfo
{
    TTypeKind Kind = TTypeKind::tkUnknown;
    QString Name;
    TOrdType OrdType = TOrdType::otSLong;
    qint64 MinValue = 0;
    qint64 MaxValue = 0;
    QStringList EnumNames;   // enumerations: the name of each value from MinValue
    int MaxLength = 0;       // short strings: the declared length (text must be shorter)
    const TTypeInfo *ClassParent = nullptr; // classes: the class inherited from
    // Integers with named values (the row-sizing identifiers): value and name.
    std::vector<std::pair<qint64, QString>> Identifiers;
    const TTypeInfo *CompType = nullptr; // sets: the enumeration of the members
    std::vector<TPropInfo> Properties;   // classes: the published properties this class adds
    // Classes: the class of an instance when it may be a descendant (none: the type itself).
    std::function<const TTypeInfo *(const void *instance)> ClassOfInstance;

    bool InheritsFrom(const TTypeInfo *ancestor) const;
    // Sets: the bytes a value takes (the members' range rounded out to whole bytes).
    int SetSize() const;
    // Classes: every published property, inherited ones included, in name order.
    std::vector<const TPropInfo *> AllProperties() const;
    // Classes: the class of an instance (the type itself when it cannot tell).
    const TTypeInfo *ClassOf(const void *instance) const;
};

// The font a class-typed value may hold: the stand-in for the platform's font object, with its
// published properties Color, Name, Size and Style.
struct TFont
{
    qint32 Color = qint32(0x80000008); // clWindowText
    QString Name = QStringLiteral("MS Sans Serif");
    qint32 Size = 8;
    quint8 Style = 0; // the set TFontStyles: fsBold, fsItalic, fsUnderline, fsStrikeOut
    bool operator==(const TFont &other) const = default;
};

// The descriptions of the types the Designer binds, and of a few more for the other kinds.
const TTypeInfo *TypeInfoString();
const TTypeInfo *TypeInfoInteger();
const TTypeInfo *TypeInfoByte();
const TTypeInfo *TypeInfoBoolean();
const TTypeInfo *TypeInfoChar();
const TTypeInfo *TypeInfoDouble();
const TTypeInfo *TypeInfoInt64();
const TTypeInfo *TypeInfoTPersistent();
const TTypeInfo *TypeInfoTStrings();
const TTypeInfo *TypeInfoTStringList();
const TTypeInfo *TypeInfoTSelectedStringList();
const TTypeInfo *TypeInfoItemRowSizing();
const TTypeInfo *TypeInfoTCaption();
const TTypeInfo *TypeInfoTComponent();
const TTypeInfo *TypeInfoTFont();
const TTypeInfo *TypeInfoTFontStyle();
const TTypeInfo *TypeInfoTFontStyles();
const TTypeInfo *TypeInfoByteBool();
const TTypeInfo *TypeInfoWordBool();
const TTypeInfo *TypeInfoLongBool();
const TTypeInfo *TypeInfoTDate();
const TTypeInfo *TypeInfoTTime();
const TTypeInfo *TypeInfoTDateTime();
const TTypeInfo *TypeInfoTNotifyEvent();

// The description of a C++ type bound by address: QString (long string), qint32, quint8 (Byte),
// bool, char (a single-byte character), double, qint64 and TSelectedStringList (the object itself).
template<typename T>
const TTypeInfo *TypeInfoOf();
template<> inline const TTypeInfo *TypeInfoOf<QString>() { return TypeInfoString(); }
template<> inline const TTypeInfo *TypeInfoOf<qint32>() { return TypeInfoInteger(); }
template<> inline const TTypeInfo *TypeInfoOf<quint8>() { return TypeInfoByte(); }
template<> inline const TTypeInfo *TypeInfoOf<bool>() { return TypeInfoBoolean(); }
template<> inline const TTypeInfo *TypeInfoOf<char>() { return TypeInfoChar(); }
template<> inline const TTypeInfo *TypeInfoOf<double>() { return TypeInfoDouble(); }
template<> inline const TTypeInfo *TypeInfoOf<qint64>() { return TypeInfoInt64(); }
template<> inline const TTypeInfo *TypeInfoOf<TSelectedStringList>() { return TypeInfoTSelectedStringList(); }
template<> inline const TTypeInfo *TypeInfoOf<QStringList>() { return TypeInfoTStringList(); }
template<> inline const TTypeInfo *TypeInfoOf<TFont>() { return TypeInfoTFont(); }
template<> inline const TTypeInfo *TypeInfoOf<TMethod>() { return TypeInfoTNotifyEvent(); }
