/*
 * Gives each simple property type a grid row kind that turns the stored value into the row's text
 * and parses typed text back into the stored value. DisplayValue reads through Data() and
 * SetDisplayValue writes through Data(); some kinds also fill a choice list or force flags in
 * SetFlags. The integer and 64-bit kinds share parseInteger. The Boolean kind builds on the
 * enumeration kind and can also draw its value as a check box that is toggled by clicks or Space.
 * RegisterInspectorItemKinds maps type kinds and particular types to the Create factories.
 */
#include "PropertyGridKinds.h"

#include "PropertyGridDateKinds.h"
#include "PropertyGridErrors.h"
#include "PropertyGridHost.h"
#include "PropertyGridObjectKinds.h"
#include "PropertyGridState.h"
#include "SelectedStringList.h"

#include <QLocale>

#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace InspectorItemFlag;

namespace {

// Reads decimal, or hexadecimal after a leading "$", once surrounding blanks are removed: " 42 "
// gives 42 and "$FF" gives 255. Text that is not a number, or that overflows qint64, makes
// toLongLong report failure, and the result is then nullopt.
std::optional<qint64> parseInteger(const QString &text)
{
    bool ok = false;
    const QString trimmed = text.trimmed();
    qint64 value = 0;
    if (trimmed.startsWith(u'$'))
        value = trimmed.mid(1).toLongLong(&ok, 16);
    else
        value = trimmed.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

// Text

TJvCustomInspectorItem *TJvInspectorStringItem::Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data)
{
    return attach(parent, std::unique_ptr<TJvInspectorStringItem>(new TJvInspectorStringItem(data)));
}

QString TJvInspectorStringItem::DisplayValue() const
{
    return Data()->AsString();
}

void TJvInspectorStringItem::SetDisplayValue(const QString &value)
{
    Data()->SetAsString(value);
}

// Integer

TJvCustomInspectorItem *TJvInspectorIntegerItem::Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data)
{
    return attach(parent, std::unique_ptr<TJvInspectorIntegerItem>(new TJvInspectorIntegerItem(data)));
}

QString TJvInspectorIntegerItem::DisplayValue() const
{
    const qint64 value = Data()->AsOrdinal();
    for (const auto &[identifierValue, name] : Data()->TypeInfo()->Identifiers) {
        if (identifierValue == value)
            return name;
    }
    return QString::number(value);
}

void TJvInspectorIntegerItem::SetDisplayValue(const QString &value)
{
    const qint64 current = Data()->AsOrdinal();
    // Numbers come first; only text that is not a number is looked up among the type's identifier
    // names, compared case-insensitively after trimming. The loop does not stop at a match, so
    // when several names match, the last one wins.
    std::optional<qint64> parsed = parseInteger(value);
    if (!parsed) {
        for (const auto &[identifierValue, name] : Data()->TypeInfo()->Identifiers) {
            if (name.compare(value.trimmed(), Qt::CaseInsensitive) == 0)
                parsed = identifierValue;
        }
    }
    // Unreadable text keeps the current value and raises no error. The write happens only on a
    // real change, so retyping the same value stores nothing.
    const qint64 next = parsed.value_or(current);
    if (next != current)
        Data()->SetAsOrdinal(next);
}

QString TJvInspectorIntegerItem::editorValueText() const
{
    // The editor starts with the base text minus any surrounding blanks.
    return TJvCustomInspectorItem::editorValueText().trimmed();
}

// Enumeration

TJvCustomInspectorItem *TJvInspectorEnumItem::Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data)
{
    return attach(parent, std::unique_ptr<TJvInspectorEnumItem>(new TJvInspectorEnumItem(data)));
}

QString TJvInspectorEnumItem::DisplayValue() const
{
    const TTypeInfo *info = Data()->TypeInfo();
    // Names are indexed from the type's lowest ordinal. With MinValue 1 and a stored 3, the index
    // is 2. An ordinal outside the name list is shown as its number.
    const qint64 index = Data()->AsOrdinal() - info->MinValue;
    if (index < 0 || index >= info->EnumNames.size())
        return QString::number(Data()->AsOrdinal());
    return info->EnumNames.at(index);
}

void TJvInspectorEnumItem::SetDisplayValue(const QString &value)
{
    const TTypeInfo *info = Data()->TypeInfo();
    for (qsizetype i = 0; i < info->EnumNames.size(); ++i) {
        // The match is case-insensitive but untrimmed, and the first match wins. The stored
        // ordinal adds MinValue back, so index 2 with MinValue 1 stores 3.
        if (info->EnumNames.at(i).compare(value, Qt::CaseInsensitive) == 0) {
            Data()->SetAsOrdinal(info->MinValue + i);
            return;
        }
    }
    throw EInspectorItem(u"Invalid property value '%1'."_s.arg(value));
}

void TJvInspectorEnumItem::GetValueList(QStringList &strings)
{
    for (const QString &name : std::as_const(Data()->TypeInfo()->EnumNames)) {
        // Blank names are left out of the choice list.
        if (!name.trimmed().isEmpty())
            strings.append(name);
    }
}

void TJvInspectorEnumItem::SetFlags(TInspectorItemFlags value)
{
    TJvCustomInspectorItem::SetFlags(value | iifValueList);
}

// Boolean

TJvCustomInspectorItem *TJvInspectorBooleanItem::Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data)
{
    return attach(parent, std::unique_ptr<TJvInspectorBooleanItem>(new TJvInspectorBooleanItem(data)));
}

void TJvInspectorBooleanItem::SetFlags(TInspectorItemFlags value)
{
    // Goes through the enumeration's SetFlags, which adds iifValueList again, so the row always
    // keeps a fixed choice list.
    TJvInspectorEnumItem::SetFlags(value | iifValueList | iifFixedValue);
}

void TJvInspectorBooleanItem::NameDoubleClick()
{
    SelectValue(1);
}

void TJvInspectorBooleanItem::InitEdit()
{
    if (!m_showAsCheckbox) {
        TJvInspectorEnumItem::InitEdit();
        return;
    }
    // A check box row has no editor: a click in the box or Space changes the value.
    markEditing(CanEdit());
}

QRect TJvInspectorBooleanItem::checkboxRect() const
{
    const QRect value = Rects(iprValue);
    const QRect area = Rects(iprValueArea);
    if (value.isNull() || area.isNull())
        return QRect();
    // Lies two pixels right of the value rect's left edge and is centred vertically in the value
    // area. With value.left() 100, area top 20 and height 21, the offset is (21 - 13) / 2 = 4,
    // giving a 13 by 13 box at (102, 24). Either rect being null means the row has no layout yet,
    // and the result is an empty rect.
    return QRect(value.left() + 2, area.top() + (area.height() - checkboxSize) / 2, checkboxSize, checkboxSize);
}

void TJvInspectorBooleanItem::toggle()
{
    if (!Enabled() || !Editing())
        return;
    // Any nonzero ordinal counts as true. The new value goes through SetDisplayValue, so it must
    // match one of the type's names case-insensitively, or that call throws.
    SetDisplayValue(Data()->AsOrdinal() != 0 ? u"False"_s : u"True"_s);
    InvalidateItem();
}

bool TJvInspectorBooleanItem::EditKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (!m_showAsCheckbox)
        return TJvInspectorEnumItem::EditKeyDown(key, modifiers);
    // Only Space with no modifier other than the keypad one toggles. Any other key returns false
    // in check box mode, so no other key edits the value.
    if (key == Qt::Key_Space && (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier) {
        toggle();
        return true;
    }
    return false;
}

void TJvInspectorBooleanItem::MouseDown(QPoint point, Qt::MouseButton button, bool doubleClick)
{
    if (!m_showAsCheckbox) {
        TJvInspectorEnumItem::MouseDown(point, button, doubleClick);
        return;
    }
    // A press flagged as a double click is ignored, so only single left presses inside the box
    // toggle.
    if (button == Qt::LeftButton && !doubleClick && checkboxRect().contains(point))
        toggle();
}

void TJvInspectorBooleanItem::SetShowAsCheckbox(bool value)
{
    if (value == m_showAsCheckbox)
        return;
    // The two modes set up editing differently: one uses the enumeration's editor, the other has
    // no editor at all. So editing is ended before the mode changes and started again afterwards
    // in the new mode.
    const bool wasEditing = Editing();
    if (wasEditing)
        DoneEdit(false);
    m_showAsCheckbox = value;
    InvalidateItem();
    if (wasEditing)
        InitEdit();
}

// Character

TJvCustomInspectorItem *TJvInspectorCharItem::Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data)
{
    return attach(parent, std::unique_ptr<TJvInspectorCharItem>(new TJvInspectorCharItem(data)));
}

QString TJvInspectorCharItem::DisplayValue() const
{
    const qint64 code = Data()->AsOrdinal();
    // Only printable ASCII from 33 to 126 is shown as the character itself. Space and every other
    // code is shown as "#" and a number, for example 32 as "#32".
    if (code >= 33 && code <= 126)
        return QString(QChar(char16_t(code)));
    return u"#"_s + QString::number(code);
}

void TJvInspectorCharItem::SetDisplayValue(const QString &value)
{
    // Text of two or more characters has its first character dropped, and the rest is read as a
    // decimal number, so "#65" stores 65. A single character stores its own code. Empty text
    // changes nothing.
    if (value.size() >= 2) {
        bool ok = false;
        const qint64 code = value.mid(1).toLongLong(&ok);
        if (!ok)
            throw EConvertError::invalidInteger(value.mid(1));
        Data()->SetAsOrdinal(code);
    } else if (value.size() == 1) {
        Data()->SetAsOrdinal(value.at(0).unicode());
    }
}

void TJvInspectorCharItem::InitEdit()
{
    TJvCustomInspectorItem::InitEdit();
    // Limits the editor to one character when an editor exists.
    if (EditCtrl())
        EditCtrl()->setMaxLength(1);
}

bool TJvInspectorCharItem::EditKeyPress(QChar &character)
{
    // Backspace (8) and tab (9) return true unchanged. Other characters return true only when
    // their upper case is A to Z, and they are then replaced by that capital.
    if (character == QChar(8) || character == QChar(9))
        return true;
    const QChar upper = character.toUpper();
    if (upper < u'A' || upper > u'Z')
        return false;
    character = upper;
    return true;
}

// Choice list

TJvCustomInspectorItem *TJvInspectorSelListItem::Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data)
{
    return attach(parent, std::unique_ptr<TJvInspectorSelListItem>(new TJvInspectorSelListItem(data)));
}

TSelectedStringList *TJvInspectorSelListItem::list() const
{
    // The property holds the list object itself, and the row reads and changes that object's
    // selection.
    return static_cast<TSelectedStringList *>(Data()->AsObject());
}

QString TJvInspectorSelListItem::DisplayValue() const
{
    const TSelectedStringList *strings = list();
    const int index = strings->SelectedIndex();
    // No selection, index -1, throws here instead of returning text.
    if (index < 0 || index >= strings->size())
        throw EStringListError(index);
    return strings->at(index);
}

void TJvInspectorSelListItem::SetDisplayValue(const QString &value)
{
    TSelectedStringList *strings = list();
    const int index = strings->IndexOfText(value);
    // Text not in the list, or the entry already chosen, changes nothing. Otherwise the selection
    // is changed inside the same object, with no write through Data(), so the row repaints and
    // reports the change itself.
    if (index < 0 || index == strings->SelectedIndex())
        return;
    strings->SetSelectedIndex(index);
    InvalidateItem();
    DoValueChanged();
}

void TJvInspectorSelListItem::GetValueList(QStringList &strings)
{
    strings.append(*list());
}

void TJvInspectorSelListItem::SetFlags(TInspectorItemFlags value)
{
    TJvCustomInspectorItem::SetFlags(value | iifValueList | iifFixedValue);
}

void TJvInspectorSelListItem::NameDoubleClick()
{
    SelectValue(1);
}

// Float

TJvCustomInspectorItem *TJvInspectorFloatItem::Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data)
{
    return attach(parent, std::unique_ptr<TJvInspectorFloatItem>(new TJvInspectorFloatItem(data)));
}

QString TJvInspectorFloatItem::DisplayValue() const
{
    // Up to 15 significant digits, switching to exponent form for large or small values.
    return QString::number(Data()->AsFloat(), 'g', 15);
}

void TJvInspectorFloatItem::SetDisplayValue(const QString &value)
{
    bool ok = false;
    // Parsed with the C locale, so a dot is the decimal point whatever the user's locale is.
    const double number = QLocale::c().toDouble(value.trimmed(), &ok);
    if (!ok)
        throw EConvertError(u"'%1' is not a valid floating point value"_s.arg(value));
    Data()->SetAsFloat(number);
}

// Int64

TJvCustomInspectorItem *TJvInspectorInt64Item::Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data)
{
    return attach(parent, std::unique_ptr<TJvInspectorInt64Item>(new TJvInspectorInt64Item(data)));
}

QString TJvInspectorInt64Item::DisplayValue() const
{
    return QString::number(Data()->AsInt64());
}

void TJvInspectorInt64Item::SetDisplayValue(const QString &value)
{
    // Unlike the integer kind, text that is not a number, or that overflows, throws here instead
    // of keeping the old value.
    const std::optional<qint64> parsed = parseInteger(value);
    if (!parsed)
        throw EConvertError::invalidInteger(value);
    Data()->SetAsInt64(*parsed);
}

void RegisterInspectorItemKinds(TJvInspectorRegister &registry)
{
    // The three string kinds share the text row, and the two character kinds share the character
    // row.
    registry.AddTypeKind(TTypeKind::tkLString, &TJvInspectorStringItem::Create);
    registry.AddTypeKind(TTypeKind::tkWString, &TJvInspectorStringItem::Create);
    registry.AddTypeKind(TTypeKind::tkString, &TJvInspectorStringItem::Create);
    registry.AddTypeKind(TTypeKind::tkInteger, &TJvInspectorIntegerItem::Create);
    registry.AddTypeKind(TTypeKind::tkEnumeration, &TJvInspectorEnumItem::Create);
    registry.AddTypeKind(TTypeKind::tkFloat, &TJvInspectorFloatItem::Create);
    registry.AddTypeKind(TTypeKind::tkSet, &TJvInspectorSetItem::Create);
    registry.AddTypeKind(TTypeKind::tkChar, &TJvInspectorCharItem::Create);
    registry.AddTypeKind(TTypeKind::tkWChar, &TJvInspectorCharItem::Create);
    registry.AddTypeKind(TTypeKind::tkInt64, &TJvInspectorInt64Item::Create);
    registry.AddTypeKind(TTypeKind::tkClass, &TJvInspectorClassItem::Create);
    registry.AddTypeKind(TTypeKind::tkMethod, &TJvInspectorTMethodItem::Create);
    // The entries by caption and by type info name particular types, such as the four Boolean
    // types, each with its own row kind.
    registry.AddCaption(TypeInfoTCaption(), &TJvInspectorStringItem::Create);
    registry.AddTypeInfo(TypeInfoTFont(), &TJvInspectorFontItem::Create);
    registry.AddTypeInfo(TypeInfoBoolean(), &TJvInspectorBooleanItem::Create);
    registry.AddTypeInfo(TypeInfoByteBool(), &TJvInspectorBooleanItem::Create);
    registry.AddTypeInfo(TypeInfoWordBool(), &TJvInspectorBooleanItem::Create);
    registry.AddTypeInfo(TypeInfoLongBool(), &TJvInspectorBooleanItem::Create);
    registry.AddTypeInfo(TypeInfoTStrings(), &TJvInspectorTStringsItem::Create);
    registry.AddTypeInfo(TypeInfoTComponent(), &TJvInspectorComponentItem::Create);
    registry.AddTypeInfo(TypeInfoTDate(), &TJvInspectorDateItem::Create);
    registry.AddTypeInfo(TypeInfoTTime(), &TJvInspectorTimeItem::Create);
    registry.AddTypeInfo(TypeInfoTDateTime(), &TJvInspectorDateTimeItem::Create);
    registry.AddTypeInfo(TypeInfoTSelectedStringList(), &TJvInspectorSelListItem::Create);
}
