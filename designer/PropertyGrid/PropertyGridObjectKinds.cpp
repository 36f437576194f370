/*
 * Provides grid row kinds for sets, object references, components, fonts, string lists and event
 * handlers. Sets convert between "[a,b]" text and the set's bytes and can carry one child row per
 * member. Class rows rebuild their child rows from the referenced object whenever the value or the
 * class flags change. Component rows list candidates drawn from registered owner component lists.
 * Font and string-list rows edit the referenced object through host dialogs and then notify the
 * data, since the reference itself does not change. Event-handler rows resolve "Instance.Method"
 * text against instances and methods registered with AddInstance and then AddMethod, in that
 * order.
 */
#include "PropertyGridObjectKinds.h"

#include "PropertyGridErrors.h"
#include "PropertyGridHost.h"
#include "PropertyGridState.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace InspectorItemFlag;

namespace {

EInspectorItem invalidValue(const QString &text)
{
    return EInspectorItem(u"Invalid property value '%1'."_s.arg(text));
}

const std::vector<TTypeKind> &everyKind()
{
    // Lists every type kind, so child rows of a class row show properties of all kinds.
    static const std::vector<TTypeKind> kinds = {
        TTypeKind::tkInteger, TTypeKind::tkChar,  TTypeKind::tkEnumeration, TTypeKind::tkFloat,
        TTypeKind::tkString,  TTypeKind::tkSet,   TTypeKind::tkClass,       TTypeKind::tkMethod,
        TTypeKind::tkWChar,   TTypeKind::tkLString, TTypeKind::tkWString,   TTypeKind::tkInt64};
    return kinds;
}

// The bit of a member in a set's bytes: the bytes start at the whole byte holding the lowest
// member.
int bitOf(const TTypeInfo *compType, qint64 ordinal)
{
    // The lowest member's ordinal is rounded down to a multiple of 8 by integer division. With
    // MinValue 10 the base is 8, so ordinal 10 is bit 2 of byte 0 and ordinal 17 is bit 1 of byte
    // 1.
    return int(ordinal - compType->MinValue / 8 * 8);
}

} // namespace

// Set

TJvCustomInspectorItem *TJvInspectorSetItem::Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data)
{
    auto *item = attach(parent, std::unique_ptr<TJvInspectorSetItem>(new TJvInspectorSetItem(data)));
    // Member rows are built only when the set flags ask for them.
    if (item->CreateMemberItems())
        item->createMembers();
    return item;
}

QString TJvInspectorSetItem::SetToString(const TTypeInfo *setType, const QByteArray &bytes)
{
    QStringList names;
    // A null set type, or one with no component type, gives "[]".
    const TTypeInfo *compType = setType ? setType->CompType : nullptr;
    if (compType) {
        for (qint64 ordinal = compType->MinValue; ordinal <= compType->MaxValue; ++ordinal) {
            const int bit = bitOf(compType, ordinal);
            // Bits beyond the byte array count as clear. Names are listed in ordinal order, and a
            // missing name is taken as empty text.
            if (bit / 8 < bytes.size() && (quint8(bytes.at(bit / 8)) >> (bit % 8)) & 1)
                names.append(compType->EnumNames.value(ordinal - compType->MinValue));
        }
    }
    return u'[' + names.join(u',') + u']';
}

QByteArray TJvInspectorSetItem::StringToSet(const TTypeInfo *setType, const QString &text)
{
    const TTypeInfo *compType = setType ? setType->CompType : nullptr;
    // Starts from SetSize() zero bytes, so a member that is not named stays clear.
    QByteArray bytes(setType ? setType->SetSize() : 0, '\0');
    QString inner = text.trimmed();
    // At most one bracket is stripped from each end, so text written with or without brackets
    // parses the same way.
    if (inner.startsWith(u'['))
        inner.remove(0, 1);
    if (inner.endsWith(u']'))
        inner.chop(1);
    const QStringList names = inner.split(u',');
    for (const QString &raw : names) {
        const QString name = raw.trimmed();
        // Empty pieces are skipped, so "[]" gives an empty set and "a,,b" is read as "a,b".
        if (name.isEmpty())
            continue;
        qsizetype index = -1;
        if (compType) {
            for (qsizetype i = 0; i < compType->EnumNames.size() && index < 0; ++i) {
                if (compType->EnumNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
                    index = i;
            }
        }
        // Names are matched case-insensitively. An unknown name, or any name when there is no
        // component type, throws. That is also why compType is not null on the next line.
        if (index < 0)
            throw invalidValue(name);
        const int bit = bitOf(compType, compType->MinValue + index);
        if (bit >= 0 && bit / 8 < bytes.size())
            bytes[bit / 8] = char(quint8(bytes.at(bit / 8)) | (1u << (bit % 8)));
    }
    return bytes;
}

QString TJvInspectorSetItem::DisplayValue() const
{
    return SetToString(Data()->TypeInfo(), Data()->GetAsSet());
}

void TJvInspectorSetItem::SetDisplayValue(const QString &value)
{
    // The text is fully converted before anything is written, so a bad name throws and leaves the
    // stored set unchanged.
    Data()->SetAsSet(StringToSet(Data()->TypeInfo(), value));
}

bool TJvInspectorSetItem::CanEdit() const
{
    // The set can be typed into only when EditString is on.
    return EditString() && TJvCustomInspectorItem::CanEdit();
}

void TJvInspectorSetItem::SetFlags(TInspectorItemFlags value)
{
    TJvCustomInspectorItem::SetFlags(value);
    // The members follow the set's read-only state.
    for (int i = 0; i < Count(); ++i)
        Items(i)->SetReadOnly(ReadOnly());
}

void TJvInspectorSetItem::SetItemSetFlags(TInspectorSetFlags value)
{
    if (value == m_setFlags)
        return;
    // Member rows are created or deleted only when the flag that asks for them actually changes.
    // Changes to other flags just repaint.
    const bool hadMembers = CreateMemberItems();
    m_setFlags = value;
    if (hadMembers && !CreateMemberItems())
        deleteMembers();
    else if (!hadMembers && CreateMemberItems())
        createMembers();
    InvalidateItem();
}

void TJvInspectorSetItem::SetCreateMemberItems(bool value)
{
    SetItemSetFlags(value ? (m_setFlags | TInspectorSetFlag::isfCreateMemberItems)
                          : (m_setFlags & ~TInspectorSetFlag::isfCreateMemberItems));
}

void TJvInspectorSetItem::SetEditString(bool value)
{
    SetItemSetFlags(value ? (m_setFlags | TInspectorSetFlag::isfEditString)
                          : (m_setFlags & ~TInspectorSetFlag::isfEditString));
}

void TJvInspectorSetItem::createMembers()
{
    const TTypeInfo *compType = Data() && Data()->TypeInfo() ? Data()->TypeInfo()->CompType : nullptr;
    if (!compType)
        return;
    // The member rows are added between BeginUpdate and EndUpdate, so the grid updates once for
    // all of them.
    if (Inspector())
        Inspector()->BeginUpdate();
    for (qint64 ordinal = compType->MinValue; ordinal <= compType->MaxValue; ++ordinal) {
        // One row per ordinal from MinValue to MaxValue is created. Each is named from the type's
        // names and copies the set's read-only state.
        TJvCustomInspectorItem *member = TJvInspectorSetMemberData::New(this, int(ordinal), Data());
        if (member) {
            member->SetDisplayName(compType->EnumNames.value(ordinal - compType->MinValue));
            member->SetReadOnly(ReadOnly());
        }
    }
    if (Inspector())
        Inspector()->EndUpdate();
}

void TJvInspectorSetItem::deleteMembers()
{
    Clear();
}

// Class

TJvCustomInspectorItem *TJvInspectorClassItem::Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data)
{
    auto *item = attach(parent, std::unique_ptr<TJvInspectorClassItem>(new TJvInspectorClassItem(data)));
    // Builds the child rows at once, so they exist as soon as the row is created.
    item->rebuildMembers();
    return item;
}

void *TJvInspectorClassItem::object() const
{
    return Data()->AsObject();
}

QString TJvInspectorClassItem::DisplayValue() const
{
    void *instance = object();
    // With ShowClassName set, the text is the referenced object's class name in parentheses.
    // Otherwise it is the name under which the object list gives the object. A null or unlisted
    // object gives empty text.
    if (ShowClassName())
        return u'(' + Data()->TypeInfo()->ClassOf(instance)->Name + u')';
    std::vector<TInspectorObjectEntry> objects;
    // GetObjectList is not const because kinds such as the component row override it, so it is
    // called through a const_cast here.
    const_cast<TJvInspectorClassItem *>(this)->GetObjectList(objects);
    for (const TInspectorObjectEntry &entry : objects) {
        if (entry.Instance == instance && instance)
            return entry.Name;
    }
    return QString();
}

void TJvInspectorClassItem::SetDisplayValue(const QString &value)
{
    // Empty text stores 0, clearing the reference.
    if (value.isEmpty()) {
        Data()->SetAsOrdinal(0);
        return;
    }
    std::vector<TInspectorObjectEntry> objects;
    GetObjectList(objects);
    for (const TInspectorObjectEntry &entry : objects) {
        if (entry.Name.compare(value, Qt::CaseInsensitive) == 0) {
            // Names are matched case-insensitively. The matching object's address is stored as the
            // ordinal value, and an unmatched name throws.
            Data()->SetAsOrdinal(qint64(reinterpret_cast<quintptr>(entry.Instance)));
            return;
        }
    }
    throw invalidValue(value);
}

void TJvInspectorClassItem::GetValueList(QStringList &strings)
{
    std::vector<TInspectorObjectEntry> objects;
    GetObjectList(objects);
    for (const TInspectorObjectEntry &entry : objects)
        strings.append(entry.Name);
}

void TJvInspectorClassItem::GetObjectList(std::vector<TInspectorObjectEntry> &objects)
{
    // The base kind gets candidates only from OnGetObjectList. The handler is copied first and
    // called only when it is set. With no handler the list stays empty.
    if (const GetObjectListEvent handler = OnGetObjectList)
        handler(this, objects);
}

bool TJvInspectorClassItem::CanEdit() const
{
    // Typing is allowed only when the row has an edit button or a choice list.
    return (hasFlag(iifEditButton) || hasFlag(iifValueList)) && TJvCustomInspectorItem::CanEdit();
}

void TJvInspectorClassItem::DataValueChanged()
{
    // The base call can lead to this row being destroyed. The life token shows whether the row is
    // still alive before its children are rebuilt.
    const std::weak_ptr<int> alive = lifeToken();
    TJvCustomInspectorItem::DataValueChanged();
    if (!alive.expired())
        rebuildMembers();
}

void TJvInspectorClassItem::SetItemClassFlags(TInspectorClassFlags value)
{
    if (value == m_classFlags)
        return;
    m_classFlags = value;
    rebuildMembers();
    InvalidateItem();
}

void TJvInspectorClassItem::SetCreateMemberItems(bool value)
{
    SetItemClassFlags(value ? (m_classFlags | TInspectorClassFlag::icfCreateMemberItems)
                            : (m_classFlags & ~TInspectorClassFlag::icfCreateMemberItems));
}

void TJvInspectorClassItem::SetShowClassName(bool value)
{
    SetItemClassFlags(value ? (m_classFlags | TInspectorClassFlag::icfShowClassName)
                            : (m_classFlags & ~TInspectorClassFlag::icfShowClassName));
}

void TJvInspectorClassItem::rebuildMembers()
{
    InspectorState *inspector = Inspector();
    if (inspector)
        inspector->BeginUpdate();
    // Old child rows are always removed first, so a cleared reference or a switched-off flag
    // leaves no children.
    Clear();
    void *instance = nullptr;
    if (CreateMemberItems() && Data() && Data()->IsInitialized() && Data()->HasValue() && Data()->IsAssigned()) {
        // Reading the object can throw. That case is treated like a null reference, and the row is
        // left without children.
        try {
            instance = object();
        } catch (const Exception &) {
            instance = nullptr;
        }
    }
    if (instance)
        TJvInspectorPropData::New(this, instance, Data()->TypeInfo(), everyKind());
    if (inspector)
        inspector->EndUpdate();
}

// Component

TJvCustomInspectorItem *TJvInspectorComponentItem::Create(TJvCustomInspectorItem *parent,
                                                          TJvCustomInspectorData *data)
{
    auto *item = attach(parent, std::unique_ptr<TJvInspectorComponentItem>(new TJvInspectorComponentItem(data)));
    // The flag is cleared directly on the field, not through SetItemClassFlags, which would
    // rebuild the child rows a second time.
    item->m_classFlags &= ~TInspectorClassFlag::icfShowClassName;
    item->rebuildMembers();
    return item;
}

void TJvInspectorComponentItem::SetFlags(TInspectorItemFlags value)
{
    TJvInspectorClassItem::SetFlags(value | iifValueList);
}

void TJvInspectorComponentItem::SetItemClassFlags(TInspectorClassFlags value)
{
    // ShowClassName is always removed, so a component row shows the component's name.
    TJvInspectorClassItem::SetItemClassFlags(value & ~TInspectorClassFlag::icfShowClassName);
}

void TJvInspectorComponentItem::GetObjectList(std::vector<TInspectorObjectEntry> &objects)
{
    const TTypeInfo *propertyClass = Data() ? Data()->TypeInfo() : nullptr;
    // Candidates come from each registered owner list in order. Only components whose class
    // inherits from the property's type are kept.
    for (const std::vector<TInspectorComponent> *owner : m_owners) {
        for (const TInspectorComponent &component : *owner) {
            if (component.ClassType && propertyClass && component.ClassType->InheritsFrom(propertyClass))
                objects.push_back({component.Name, component.Instance});
        }
    }
}

void TJvInspectorComponentItem::AddOwner(const std::vector<TInspectorComponent> *components)
{
    // Null and already registered lists are ignored. The lists are referenced by pointer and read
    // by GetObjectList, so each must stay valid until DeleteOwner removes it.
    if (components && std::find(m_owners.begin(), m_owners.end(), components) == m_owners.end())
        m_owners.push_back(components);
}

void TJvInspectorComponentItem::DeleteOwner(const std::vector<TInspectorComponent> *components)
{
    m_owners.erase(std::remove(m_owners.begin(), m_owners.end(), components), m_owners.end());
}

// Font

TJvCustomInspectorItem *TJvInspectorFontItem::Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data)
{
    auto *item = attach(parent, std::unique_ptr<TJvInspectorFontItem>(new TJvInspectorFontItem(data)));
    item->rebuildMembers();
    return item;
}

void TJvInspectorFontItem::SetFlags(TInspectorItemFlags value)
{
    TJvInspectorClassItem::SetFlags(value | iifEditButton);
}

void TJvInspectorFontItem::Edit()
{
    auto *font = static_cast<TFont *>(object());
    if (!font || !Inspector())
        return;
    // The host edits a copy, so a cancelled dialog leaves the font untouched.
    TFont chosen = *font;
    if (!Inspector()->host().editFont(chosen))
        return;
    *font = chosen;
    TJvCustomInspectorData *data = Data();
    // The font object stays the same, so the change is made known through the data object, not
    // through a write of the property value.
    data->NotifyValueChanged();
    data->InvalidateData();
}

// Font name

TJvCustomInspectorItem *TJvInspectorFontNameItem::Create(TJvCustomInspectorItem *parent,
                                                         TJvCustomInspectorData *data)
{
    return attach(parent, std::unique_ptr<TJvInspectorFontNameItem>(new TJvInspectorFontNameItem(data)));
}

void TJvInspectorFontNameItem::SetFlags(TInspectorItemFlags value)
{
    // The choice list holds the host's screen font names, and typing a name that is not in the
    // list is also allowed.
    TJvInspectorStringItem::SetFlags(value | iifValueList | iifAllowNonListValues | iifOwnerDrawListVariable);
}

void TJvInspectorFontNameItem::GetValueList(QStringList &strings)
{
    if (Inspector())
        strings.append(Inspector()->host().screenFontNames());
}

// String list

TJvCustomInspectorItem *TJvInspectorTStringsItem::Create(TJvCustomInspectorItem *parent,
                                                         TJvCustomInspectorData *data)
{
    auto *item = attach(parent, std::unique_ptr<TJvInspectorTStringsItem>(new TJvInspectorTStringsItem(data)));
    // The row is made at least one item high, and gets an editor button by default.
    item->RowSizing().SetMinHeight(TItemRowSizing::irsItemHeight);
    item->SetFlags(item->Flags() | iifEditButton);
    return item;
}

QStringList *TJvInspectorTStringsItem::strings() const
{
    return static_cast<QStringList *>(Data()->AsObject());
}

QStringList TJvInspectorTStringsItem::linesOf(const QString &text)
{
    if (text.isEmpty())
        return {};
    // Splits on CRLF, CR or LF. One trailing empty line from a final line break is dropped, so
    // "a\r\nb\n" gives ["a", "b"]. Empty text gives no lines at all.
    static const QRegularExpression lineEnd(u"\r\n|\r|\n"_s);
    QStringList lines = text.split(lineEnd);
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString TJvInspectorTStringsItem::DisplayValue() const
{
    const QStringList *list = strings();
    if (MultiLine())
        return list ? list->join(u'\n') : QString();
    // Outside multi-line mode the text is the list's class name in parentheses.
    return u'(' + Data()->TypeInfo()->ClassOf(list)->Name + u')';
}

void TJvInspectorTStringsItem::SetDisplayValue(const QString &value)
{
    // Typed text is taken only in multi-line mode, where it replaces every line of the list.
    if (!MultiLine())
        return;
    QStringList *list = strings();
    if (!list)
        return;
    *list = linesOf(value);
    TJvCustomInspectorData *data = Data();
    data->NotifyValueChanged();
    data->InvalidateData();
}

void TJvInspectorTStringsItem::SetFlags(TInspectorItemFlags value)
{
    // Multi-line text and the editor button exclude each other: the one switched on stays.
    if ((value & iifMultiLine) && (value & iifEditButton)) {
        // When both bits are requested, the one just being switched on wins. A row with multi-line
        // on and no button, asked for both, keeps the edit button and drops multi-line. In every
        // other case multi-line is kept and the button is dropped.
        if (hasFlag(iifMultiLine) && !hasFlag(iifEditButton))
            value &= ~iifMultiLine;
        else
            value &= ~iifEditButton;
    }
    const bool multiLine = value & iifMultiLine;
    TJvCustomInspectorItem::SetFlags(value);
    // Only multi-line rows can be resized, and they size to their value. Switching multi-line off
    // resets the sizing factor only if it was the value-height one.
    RowSizing().SetSizable(multiLine);
    if (multiLine)
        RowSizing().SetSizingFactor(TItemRowSizing::irsValueHeight);
    else if (RowSizing().SizingFactor() == TItemRowSizing::irsValueHeight)
        RowSizing().SetSizingFactor(TItemRowSizing::irsNoReSize);
}

void TJvInspectorTStringsItem::Edit()
{
    QStringList *list = strings();
    if (!list || !Inspector())
        return;
    TJvCustomInspectorData *data = Data();
    const std::weak_ptr<int> alive = lifeToken();
    std::function<void()> autoUpdate;
    if (AutoUpdate()) {
        // With AutoUpdate on, the host can call this during editing to publish changes as they
        // happen. It captures only the data object, not the row.
        autoUpdate = [data] {
            data->NotifyValueChanged();
            data->InvalidateData();
        };
    }
    // The row may be destroyed while the dialog runs, so nothing more is done unless the edit was
    // accepted and the row is still alive.
    if (!Inspector()->host().editStrings(*list, autoUpdate) || alive.expired())
        return;
    data->NotifyValueChanged();
    data->InvalidateData();
}

// Event handler

TJvCustomInspectorItem *TJvInspectorTMethodItem::Create(TJvCustomInspectorItem *parent,
                                                        TJvCustomInspectorData *data)
{
    return attach(parent, std::unique_ptr<TJvInspectorTMethodItem>(new TJvInspectorTMethodItem(data)));
}

bool TJvInspectorTMethodItem::isTextData() const
{
    const TTypeInfo *info = Data() ? Data()->TypeInfo() : nullptr;
    // A handler stored in a string property is shown and set as plain text, with no lookup.
    return info && (info->Kind == TTypeKind::tkString || info->Kind == TTypeKind::tkLString ||
                    info->Kind == TTypeKind::tkWString);
}

TJvInspectorTMethodItem::Instance *TJvInspectorTMethodItem::findInstance(const void *instance)
{
    for (Instance &entry : m_instances) {
        if (entry.instance == instance)
            return &entry;
    }
    return nullptr;
}

const TJvInspectorTMethodItem::Instance *TJvInspectorTMethodItem::findInstance(const void *instance) const
{
    return const_cast<TJvInspectorTMethodItem *>(this)->findInstance(instance);
}

void TJvInspectorTMethodItem::AddInstance(const void *instance, const QString &name)
{
    for (const Instance &entry : m_instances) {
        const bool sameName = entry.name.compare(name, Qt::CaseInsensitive) == 0;
        // Re-adding the same instance under the same name (case-insensitive) does nothing. Adding
        // it under another name, or reusing a name for another instance, throws.
        if (entry.instance == instance && !sameName)
            throw EInspectorItem(u"Instance already exists with another name."_s);
        if (entry.instance != instance && sameName)
            throw EInspectorItem(u"Name already exists for another instance."_s);
        if (entry.instance == instance)
            return;
    }
    m_instances.push_back({instance, name, {}});
}

void TJvInspectorTMethodItem::AddMethod(const void *instance, const void *code, const QString &name)
{
    Instance *entry = findInstance(instance);
    // The instance must already have been added with AddInstance. Method names follow the same
    // uniqueness rules as instance names.
    if (!entry)
        throw EInspectorItem(u"Instance does not exist."_s);
    for (const Method &method : entry->methods) {
        const bool sameName = method.name.compare(name, Qt::CaseInsensitive) == 0;
        if (method.code == code && !sameName)
            throw EInspectorItem(u"Method already exists with another name."_s);
        if (method.code != code && sameName)
            throw EInspectorItem(u"Name already exists for another method."_s);
        if (method.code == code)
            return;
    }
    entry->methods.push_back({code, name});
}

QString TJvInspectorTMethodItem::DisplayValue() const
{
    if (isTextData())
        return Data()->AsString();
    const TMethod method = Data()->AsMethod();
    const Instance *entry = findInstance(method.Data);
    // An unknown instance, a null code, or code not registered for that instance gives empty text.
    if (!entry || !method.Code)
        return QString();
    for (const Method &candidate : entry->methods) {
        if (candidate.code == method.Code)
            return entry->name + u'.' + candidate.name;
    }
    return QString();
}

void TJvInspectorTMethodItem::SetDisplayValue(const QString &value)
{
    if (isTextData()) {
        Data()->SetAsString(value);
        return;
    }
    const QString text = value.trimmed();
    if (text.isEmpty()) {
        Data()->SetAsMethod(TMethod());
        return;
    }
    // The text is split at its first dot. Text with no dot is matched against an instance whose
    // name is empty.
    const qsizetype dot = text.indexOf(u'.');
    const QString instanceName = dot < 0 ? QString() : text.left(dot);
    const QString methodName = dot < 0 ? text : text.mid(dot + 1);
    for (const Instance &entry : m_instances) {
        if (entry.name.compare(instanceName, Qt::CaseInsensitive) != 0)
            continue;
        for (const Method &method : entry.methods) {
            if (method.name.compare(methodName, Qt::CaseInsensitive) == 0) {
                TMethod handler;
                handler.Code = method.code;
                handler.Data = entry.instance;
                // The write happens only when the handler actually differs from the stored one.
                if (!(Data()->AsMethod() == handler))
                    Data()->SetAsMethod(handler);
                return;
            }
        }
    }
    // Text naming no registered instance and method throws.
    throw invalidValue(value);
}

void TJvInspectorTMethodItem::GetValueList(QStringList &strings)
{
    for (const Instance &entry : m_instances) {
        // The list gives every pair as "Instance.Method", in the order the pairs were added.
        for (const Method &method : entry.methods)
            strings.append(entry.name + u'.' + method.name);
    }
}

void TJvInspectorTMethodItem::SetFlags(TInspectorItemFlags value)
{
    TJvCustomInspectorItem::SetFlags(value | iifValueList);
}

void RegisterInspectorPropItemKinds(TJvInspectorRegister &registry)
{
    // The Name property of a font is given the font-name row kind.
    registry.AddProp(TypeInfoTFont(), u"Name"_s, nullptr, &TJvInspectorFontNameItem::Create);
}
