#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class TSelectedStringList;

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

    int OrdinalSize() const;
    bool InheritsFrom(const TTypeInfo *ancestor) const;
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
