/*
 * Binds inspector items to values. TJvCustomInspectorData keeps a name, type info and the items
 * bound to it, telling them of changes; its typed accessors throw unless a subclass overrides
 * them. InspectorFieldData reads and writes a value at an address as the type info describes, the
 * address coming from a variable or an object property, while set-member data reads one bit of
 * another data's set. Data objects go through the TJvInspDataReg singleton, which reuses an equal
 * registered instance and cascades removal through DataRemoved; NewItem picks the item class from
 * TJvInspectorRegister registrations rated against the data.
 */
#include "PropertyGridData.h"

#include "PropertyGridErrors.h"
#include "PropertyGridItems.h"
#include "PropertyGridKinds.h"
#include "PropertyGridObjectKinds.h"
#include "PropertyGridState.h"

#include <algorithm>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

bool contains(const std::vector<TJvCustomInspectorItem *> &items, const TJvCustomInspectorItem *item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

} // namespace

TJvCustomInspectorData::TJvCustomInspectorData(const QString &name, const TTypeInfo *typeInfo)
    : m_name(name)
    , m_typeInfo(typeInfo)
{
}

TJvCustomInspectorData::~TJvCustomInspectorData()
{
    // The items go first; each leaves this list as its parent frees it.
    while (!m_items.empty()) {
        // Comparing the back after the Delete below tells whether freeing the item already took it
        // off the list; popping without that check could drop a different item.
        TJvCustomInspectorItem *item = m_items.back();
        // Only a parent that still lists the item deletes it.
        if (item->Parent() && item->Parent()->IndexOf(item) >= 0)
            item->Parent()->Delete(item);
        // An item its parent does not list (a compound item's column) stays, without data.
        if (!m_items.empty() && m_items.back() == item) {
            // The kept item must stop pointing at this data, which is being destroyed.
            item->ForgetData();
            m_items.pop_back();
        }
    }
}

void TJvCustomInspectorData::SetName(const QString &value)
{
    // An equal name leaves the bound items untouched; a new one invalidates each of them.
    if (value == m_name)
        return;
    m_name = value;
    InvalidateData();
}

void TJvCustomInspectorData::SetTypeInfo(const TTypeInfo *value)
{
    if (value == m_typeInfo)
        return;
    m_typeInfo = value;
    InvalidateData();
}

void *TJvCustomInspectorData::AsObject() const
{
    // Unlike the other base accessors, the object read does not throw; it gives null.
    return nullptr;
}

QString TJvCustomInspectorData::AsString() const
{
    // cannotReadAs always throws, so nothing is returned; access errors (not initialized, not
    // assigned, no value) are reported before the type error.
    cannotReadAs(u"String"_s);
}

void TJvCustomInspectorData::SetAsString(const QString &)
{
    // Writes check only initialization and value, not assignment, before the type error.
    cannotWriteAs(u"String"_s);
}

double TJvCustomInspectorData::AsFloat() const
{
    cannotReadAs(u"Float"_s);
}

void TJvCustomInspectorData::SetAsFloat(double)
{
    cannotWriteAs(u"Float"_s);
}

qint64 TJvCustomInspectorData::AsInt64() const
{
    cannotReadAs(u"Int64"_s);
}

void TJvCustomInspectorData::SetAsInt64(qint64)
{
    cannotWriteAs(u"Int64"_s);
}

TMethod TJvCustomInspectorData::AsMethod() const
{
    cannotReadAs(u"TMethod"_s);
}

void TJvCustomInspectorData::SetAsMethod(const TMethod &)
{
    cannotWriteAs(u"Method"_s);
}

QByteArray TJvCustomInspectorData::GetAsSet() const
{
    cannotReadAs(u"Set"_s);
}

void TJvCustomInspectorData::SetAsSet(const QByteArray &)
{
    cannotWriteAs(u"Set"_s);
}

bool TJvCustomInspectorData::DataRemoved(const TJvCustomInspectorData &) const
{
    // By default a data depends on no other, so TJvInspDataReg::Remove takes nothing else with it.
    return false;
}

std::vector<const TJvInspectorRegister *> TJvCustomInspectorData::itemRegisters() const
{
    // Plain data consults only the general register; TJvInspectorRegister::Find walks this list in
    // order.
    return {&TJvInspectorRegister::base()};
}

void TJvCustomInspectorData::AddItem(TJvCustomInspectorItem *item)
{
    // An item is listed once, however often it is added.
    if (!contains(m_items, item))
        m_items.push_back(item);
}

void TJvCustomInspectorData::RemoveItem(TJvCustomInspectorItem *item)
{
    m_items.erase(std::remove(m_items.begin(), m_items.end(), item), m_items.end());
}

void TJvCustomInspectorData::CheckReadAccess() const
{
    // Checked in this order, so the first unmet condition names the error; CheckWriteAccess skips
    // the assigned check.
    if (!IsInitialized())
        throw EJvInspectorData(u"Data not initialized."_s);
    if (!IsAssigned())
        throw EJvInspectorData(u"Data not assigned."_s);
    if (!HasValue())
        throw EJvInspectorData(u"Data has no value."_s);
}

void TJvCustomInspectorData::CheckWriteAccess() const
{
    if (!IsInitialized())
        throw EJvInspectorData(u"Data not initialized."_s);
    if (!HasValue())
        throw EJvInspectorData(u"Data has no value."_s);
}

void TJvCustomInspectorData::cannotAccessAs(const QString &accessor) const
{
    throw EJvInspectorData(u"Data cannot be accessed as %1."_s.arg(accessor));
}

void TJvCustomInspectorData::cannotReadAs(const QString &accessor) const
{
    CheckReadAccess();
    cannotAccessAs(accessor);
}

void TJvCustomInspectorData::cannotWriteAs(const QString &accessor) const
{
    CheckWriteAccess();
    cannotAccessAs(accessor);
}

void TJvCustomInspectorData::changed()
{
    // Listeners are told before each bound item's InvalidateItem runs.
    NotifyValueChanged();
    InvalidateData();
}

void TJvCustomInspectorData::NotifyValueChanged()
{
    if (const auto handler = OnValueChanged)
        handler(this);
    // A handler may rebuild the inspector: only items still bound are told.
    const std::vector<TJvCustomInspectorItem *> items = m_items;
    // Each inspector is collected once, so one shared by several items gets a single
    // DoDataValueChanged.
    std::vector<InspectorState *> inspectors;
    for (TJvCustomInspectorItem *item : items) {
        InspectorState *inspector = item->Inspector();
        if (inspector && std::find(inspectors.begin(), inspectors.end(), inspector) == inspectors.end())
            inspectors.push_back(inspector);
    }
    for (InspectorState *inspector : inspectors) {
        // An inspector may have been destroyed by the handler or by another inspector's
        // notification.
        if (InspectorState::isAlive(inspector))
            inspector->DoDataValueChanged(this);
    }
    for (TJvCustomInspectorItem *item : items) {
        if (contains(m_items, item))
            item->DataValueChanged();
    }
}

void TJvCustomInspectorData::InvalidateData()
{
    // Iterates a copy because InvalidateItem may change the bound list; only items still bound are
    // invalidated.
    const std::vector<TJvCustomInspectorItem *> items = m_items;
    for (TJvCustomInspectorItem *item : items) {
        if (contains(m_items, item))
            item->InvalidateItem();
    }
}

TJvCustomInspectorItem *TJvCustomInspectorData::NewItem(TJvCustomInspectorItem *parent)
{
    // No registration, or one without an item class, gives no item: null is returned.
    const InspectorRegistration *registration = TJvInspectorRegister::Find(*this);
    if (!registration || !registration->itemClass)
        return nullptr;
    TInspectorItemClass itemClass = registration->itemClass;
    // An inspector may replace the item class before creation; a null replacement cancels the
    // item.
    if (parent && parent->Inspector())
        itemClass = parent->Inspector()->DoBeforeItemCreate(this, itemClass);
    if (!itemClass)
        return nullptr;
    TJvCustomInspectorItem *item = itemClass(parent, this);
    // The chosen registration's defaults, such as those of caption registrations, go onto the new
    // item.
    if (item)
        registration->applyDefaults(item);
    return item;
}

// Values at an address

qint64 InspectorFieldData::AsOrdinal() const
{
    CheckReadAccess();
    const TTypeInfo *info = TypeInfo();
    const void *address = fieldAddress();
    // Ordinal kinds are read with the width and sign OrdType states and widened to qint64: a byte
    // holding 0xFF reads as -1 for otSByte and 255 for otUByte.
    switch (info->Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkChar:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkSet:
    case TTypeKind::tkWChar:
        switch (info->OrdType) {
        case TOrdType::otSByte: return *static_cast<const qint8 *>(address);
        case TOrdType::otUByte: return *static_cast<const quint8 *>(address);
        case TOrdType::otSWord: return *static_cast<const qint16 *>(address);
        case TOrdType::otUWord: return *static_cast<const quint16 *>(address);
        case TOrdType::otSLong: return *static_cast<const qint32 *>(address);
        case TOrdType::otULong: return *static_cast<const quint32 *>(address);
        }
        break;
    case TTypeKind::tkClass:
        // A class value reads as the object's address converted to an integer.
        return qint64(reinterpret_cast<quintptr>(AsObject()));
    default:
        break;
    }
    // Other kinds, and an OrdType not listed above, end in this error.
    cannotAccessAs(u"Ordinal"_s);
}

void InspectorFieldData::SetAsOrdinal(qint64 value)
{
    CheckWriteAccess();
    const TTypeInfo *info = TypeInfo();
    void *address = fieldAddress();
    switch (info->Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkChar:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkWChar: {
        // For otULong the lower bound is 0 whatever MinValue says. Example, otUByte with range
        // 0..255: 256 throws ERangeError(0, 255) and nothing is written.
        const qint64 minimum = info->OrdType == TOrdType::otULong ? 0 : info->MinValue;
        if (value < minimum || value > info->MaxValue)
            throw ERangeError(minimum, info->MaxValue);
        switch (info->OrdType) {
        case TOrdType::otSByte: *static_cast<qint8 *>(address) = qint8(value); break;
        case TOrdType::otUByte: *static_cast<quint8 *>(address) = quint8(value); break;
        case TOrdType::otSWord: *static_cast<qint16 *>(address) = qint16(value); break;
        case TOrdType::otUWord: *static_cast<quint16 *>(address) = quint16(value); break;
        case TOrdType::otSLong: *static_cast<qint32 *>(address) = qint32(value); break;
        case TOrdType::otULong: *static_cast<quint32 *>(address) = quint32(value); break;
        }
        changed();
        return;
    }
    case TTypeKind::tkClass:
        // The value is taken as an object address and stored through SetAsObject.
        SetAsObject(reinterpret_cast<void *>(quintptr(value)));
        return;
    default:
        // tkSet is readable as an ordinal but not writable this way; it reaches this error.
        cannotAccessAs(u"Ordinal"_s);
    }
}

void InspectorFieldData::SetAsObject(void *object)
{
    CheckWriteAccess();
    // An object bound by itself (not through a reference) cannot be replaced.
    if (TypeInfo()->Kind != TTypeKind::tkClass || !holdsReference())
        cannotAccessAs(u"Ordinal"_s);
    *static_cast<void **>(fieldAddress()) = object;
    changed();
}

QString InspectorFieldData::AsString() const
{
    CheckReadAccess();
    switch (TypeInfo()->Kind) {
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
        // All three string kinds are stored as QString at the field address.
        return *static_cast<const QString *>(fieldAddress());
    default:
        cannotAccessAs(u"String"_s);
    }
}

void InspectorFieldData::SetAsString(const QString &value)
{
    CheckWriteAccess();
    switch (TypeInfo()->Kind) {
    case TTypeKind::tkString:
        // Short strings accept fewer characters than MaxLength: with MaxLength 10, at most 9.
        if (value.size() >= TypeInfo()->MaxLength)
            throw EJvInspectorData(u"String too long."_s);
        [[fallthrough]];
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
        *static_cast<QString *>(fieldAddress()) = value;
        changed();
        return;
    default:
        cannotAccessAs(u"String"_s);
    }
}

double InspectorFieldData::AsFloat() const
{
    CheckReadAccess();
    if (TypeInfo()->Kind != TTypeKind::tkFloat)
        cannotAccessAs(u"Float"_s);
    return *static_cast<const double *>(fieldAddress());
}

void InspectorFieldData::SetAsFloat(double value)
{
    CheckWriteAccess();
    if (TypeInfo()->Kind != TTypeKind::tkFloat)
        cannotAccessAs(u"Float"_s);
    *static_cast<double *>(fieldAddress()) = value;
    changed();
}

qint64 InspectorFieldData::AsInt64() const
{
    CheckReadAccess();
    if (TypeInfo()->Kind != TTypeKind::tkInt64)
        cannotAccessAs(u"Int64"_s);
    return *static_cast<const qint64 *>(fieldAddress());
}

void InspectorFieldData::SetAsInt64(qint64 value)
{
    CheckWriteAccess();
    if (TypeInfo()->Kind != TTypeKind::tkInt64)
        cannotAccessAs(u"Int64"_s);
    // Range checked against the type's MinValue and MaxValue before anything is written.
    if (value < TypeInfo()->MinValue || value > TypeInfo()->MaxValue)
        throw ERangeError(TypeInfo()->MinValue, TypeInfo()->MaxValue);
    *static_cast<qint64 *>(fieldAddress()) = value;
    changed();
}

TMethod InspectorFieldData::AsMethod() const
{
    CheckReadAccess();
    if (TypeInfo()->Kind != TTypeKind::tkMethod)
        cannotAccessAs(methodAccessorName(false));
    return *static_cast<const TMethod *>(fieldAddress());
}

void InspectorFieldData::SetAsMethod(const TMethod &value)
{
    CheckWriteAccess();
    if (TypeInfo()->Kind != TTypeKind::tkMethod)
        cannotAccessAs(methodAccessorName(true));
    *static_cast<TMethod *>(fieldAddress()) = value;
    changed();
}

QByteArray InspectorFieldData::GetAsSet() const
{
    CheckReadAccess();
    if (TypeInfo()->Kind != TTypeKind::tkSet)
        cannotAccessAs(u"Set"_s);
    // Copies exactly SetSize bytes of the stored set.
    return QByteArray(static_cast<const char *>(fieldAddress()), TypeInfo()->SetSize());
}

void InspectorFieldData::SetAsSet(const QByteArray &value)
{
    CheckWriteAccess();
    if (TypeInfo()->Kind != TTypeKind::tkSet)
        cannotAccessAs(u"Set"_s);
    const int size = TypeInfo()->SetSize();
    // The value is cut or zero-padded to SetSize bytes: with SetSize 4, two bytes get two zero
    // bytes appended and six bytes keep the first four.
    QByteArray bytes = value.left(size);
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    std::memcpy(fieldAddress(), bytes.constData(), size_t(size));
    changed();
}

void *InspectorFieldData::AsObject() const
{
    CheckReadAccess();
    if (TypeInfo()->Kind != TTypeKind::tkClass)
        cannotAccessAs(u"Ordinal"_s);
    // With a reference the field holds a pointer to the object, which is read; otherwise the field
    // itself is the object and its address is returned.
    return holdsReference() ? *static_cast<void *const *>(fieldAddress()) : fieldAddress();
}

// Variable data

TJvInspectorVarData::TJvInspectorVarData(const QString &name, const TTypeInfo *typeInfo, void *address)
    : InspectorFieldData(name, typeInfo)
    , m_address(address)
{
}

// The stored address points at a pointer variable; holdsReference tells the accessors to go
// through it.
TJvInspectorVarData::TJvInspectorVarData(const QString &name, const TTypeInfo *typeInfo, void **address,
                                         bool holdsReference)
    : InspectorFieldData(name, typeInfo)
    , m_address(address)
    , m_holdsReference(holdsReference)
{
}

TJvCustomInspectorItem *TJvInspectorVarData::bind(TJvCustomInspectorItem *parent, const QString &name,
                                                  std::unique_ptr<TJvInspectorVarData> data)
{
    // Add returns an already registered equal data when there is one, and the object passed in is
    // then destroyed.
    TJvCustomInspectorData *registered = TJvInspDataReg::instance().Add(std::move(data));
    TJvCustomInspectorItem *item = registered->NewItem(parent);
    // A registered data object may carry the name of an earlier binding of the same variable;
    // the new row shows the name it was bound with.
    if (item && item->DisplayName() != name)
        item->SetDisplayName(name);
    return item;
}

TJvCustomInspectorItem *TJvInspectorVarData::New(TJvCustomInspectorItem *parent, const QString &name,
                                                 const TTypeInfo *typeInfo, void *address)
{
    return bind(parent, name, std::make_unique<TJvInspectorVarData>(name, typeInfo, address));
}

TJvCustomInspectorItem *TJvInspectorVarData::NewReference(TJvCustomInspectorItem *parent, const QString &name,
                                                          const TTypeInfo *typeInfo, void **address)
{
    return bind(parent, name, std::make_unique<TJvInspectorVarData>(name, typeInfo, address, true));
}

bool TJvInspectorVarData::IsEqualReference(const TJvCustomInspectorData &other) const
{
    // The same address with another type is another variable (a freed frame's memory reused):
    // sharing the data would read and write it with the old type's size.
    const auto *var = dynamic_cast<const TJvInspectorVarData *>(&other);
    return var && var->m_address == m_address && var->TypeInfo() == TypeInfo() &&
           var->m_holdsReference == m_holdsReference;
}

QString TJvInspectorVarData::methodAccessorName(bool) const
{
    return u"TMethod"_s;
}

// Property data

TJvInspectorPropData::TJvInspectorPropData(void *instance, const TPropInfo *prop)
    : InspectorFieldData(prop ? prop->Name : QString(), prop ? prop->PropType : nullptr)
    , m_instance(instance)
    , m_prop(prop)
{
}

TJvCustomInspectorItem *TJvInspectorPropData::New(TJvCustomInspectorItem *parent, void *instance,
                                                  const TPropInfo *prop)
{
    // A null property throws before anything is registered.
    if (!prop)
        throw EJvInspectorData(u"TJvInspectorPropData.New: unexpected PropInfo = nil"_s);
    TJvCustomInspectorData *data =
        TJvInspDataReg::instance().Add(std::make_unique<TJvInspectorPropData>(instance, prop));
    return data->NewItem(parent);
}

std::vector<TJvCustomInspectorItem *> TJvInspectorPropData::New(TJvCustomInspectorItem *parent, void *instance,
                                                               const TTypeInfo *classType,
                                                               const std::vector<TTypeKind> &kinds)
{
    std::vector<const TPropInfo *> props;
    if (classType) {
        // Properties come from the instance's actual class and are kept when their type kind is
        // one of kinds; a null classType gives an empty list.
        for (const TPropInfo *prop : classType->ClassOf(instance)->AllProperties()) {
            if (prop->PropType && std::find(kinds.begin(), kinds.end(), prop->PropType->Kind) != kinds.end())
                props.push_back(prop);
        }
    }
    return New(parent, instance, props);
}

std::vector<TJvCustomInspectorItem *> TJvInspectorPropData::New(TJvCustomInspectorItem *parent, void *instance,
                                                               const std::vector<const TPropInfo *> &props)
{
    std::vector<TJvCustomInspectorItem *> items;
    // Properties that yield no item are skipped, so the result may be shorter than props.
    for (const TPropInfo *prop : props) {
        if (TJvCustomInspectorItem *item = New(parent, instance, prop))
            items.push_back(item);
    }
    return items;
}

void *TJvInspectorPropData::fieldAddress() const
{
    // Null when the property, its field accessor or the instance is null.
    return m_prop && m_prop->Field && m_instance ? m_prop->Field(m_instance) : nullptr;
}

QString TJvInspectorPropData::methodAccessorName(bool) const
{
    return u"Method"_s;
}

bool TJvInspectorPropData::IsEqualReference(const TJvCustomInspectorData &other) const
{
    const auto *prop = dynamic_cast<const TJvInspectorPropData *>(&other);
    // Same instance and same property descriptor, compared by pointer.
    return prop && prop->m_instance == m_instance && prop->m_prop == m_prop;
}

bool TJvInspectorPropData::DataRemoved(const TJvCustomInspectorData &removed) const
{
    // A property of the object a class-typed data held goes with that data.
    const TTypeInfo *info = removed.TypeInfo();
    // Data that cannot be read removes nothing; the try below also turns a throwing AsObject into
    // false.
    if (!info || info->Kind != TTypeKind::tkClass || !removed.IsInitialized() || !removed.HasValue() ||
        !removed.IsAssigned())
        return false;
    try {
        return removed.AsObject() == m_instance;
    } catch (const Exception &) {
        return false;
    }
}

std::vector<const TJvInspectorRegister *> TJvInspectorPropData::itemRegisters() const
{
    // Property registrations are searched first, the general ones after.
    return {&TJvInspectorRegister::propData(), &TJvInspectorRegister::base()};
}

// Set-member data

TJvInspectorSetMemberData::TJvInspectorSetMemberData(const QString &name, int ordinal,
                                                     TJvCustomInspectorData *setData)
    : TJvCustomInspectorData(name, TypeInfoBoolean())
    , m_setData(setData)
    , m_ordinal(ordinal)
{
}

TJvCustomInspectorItem *TJvInspectorSetMemberData::New(TJvCustomInspectorItem *parent, int ordinal,
                                                       TJvCustomInspectorData *setData)
{
    if (!setData)
        throw EJvInspectorData(u"TJvInspectorSetMemberData.New: unexpected ADataParent = nil"_s);
    if (!parent)
        throw EJvInspectorData(u"TJvInspectorSetMemberData.New: unexpected AParent = nil"_s);
    // The member name comes from the set's element type: with MinValue 2, ordinal 4 takes
    // EnumNames[2]; an ordinal outside the names, or no element type, leaves the name empty.
    const TTypeInfo *compType = setData->TypeInfo() ? setData->TypeInfo()->CompType : nullptr;
    QString name;
    if (compType) {
        const qint64 index = ordinal - compType->MinValue;
        if (index >= 0 && index < compType->EnumNames.size())
            name = compType->EnumNames.at(index);
    }
    TJvCustomInspectorData *data =
        TJvInspDataReg::instance().Add(std::make_unique<TJvInspectorSetMemberData>(name, ordinal, setData));
    return data->NewItem(parent);
}

int TJvInspectorSetMemberData::bitIndex() const
{
    const TTypeInfo *compType = m_setData->TypeInfo() ? m_setData->TypeInfo()->CompType : nullptr;
    // Set bytes start at the byte holding the element type's MinValue. Example: MinValue 10 gives
    // first 8, so ordinal 12 is bit 4 of byte 0.
    const int first = compType ? int(compType->MinValue / 8) * 8 : 0;
    return m_ordinal - first;
}

qint64 TJvInspectorSetMemberData::AsOrdinal() const
{
    CheckReadAccess();
    const QByteArray bytes = m_setData->GetAsSet();
    const int bit = bitIndex();
    // A bit outside the stored bytes reads as unset.
    if (bit < 0 || bit / 8 >= bytes.size())
        return 0;
    return (quint8(bytes.at(bit / 8)) >> (bit % 8)) & 1;
}

void TJvInspectorSetMemberData::SetAsOrdinal(qint64 value)
{
    CheckWriteAccess();
    // The whole set is read, one bit changed and written back, so the set data reports its own
    // change before this data's changed().
    QByteArray bytes = m_setData->GetAsSet();
    const int bit = bitIndex();
    // An out-of-range bit is ignored without error or notification.
    if (bit < 0 || bit / 8 >= bytes.size())
        return;
    char &byte = bytes[bit / 8];
    if (value != 0)
        byte = char(quint8(byte) | (1u << (bit % 8)));
    else
        byte = char(quint8(byte) & ~(1u << (bit % 8)));
    m_setData->SetAsSet(bytes);
    changed();
}

bool TJvInspectorSetMemberData::IsEqualReference(const TJvCustomInspectorData &other) const
{
    const auto *member = dynamic_cast<const TJvInspectorSetMemberData *>(&other);
    return member && member->m_setData == m_setData && member->m_ordinal == m_ordinal;
}

bool TJvInspectorSetMemberData::DataRemoved(const TJvCustomInspectorData &removed) const
{
    // A member data goes when the set data it reads from is removed.
    return &removed == m_setData;
}

// Registry

TJvInspDataReg &TJvInspDataReg::instance()
{
    // Created on first use and destroyed at program exit, its destructor clearing all data.
    static TJvInspDataReg registry;
    return registry;
}

TJvInspDataReg::~TJvInspDataReg()
{
    Clear();
}

TJvCustomInspectorData *TJvInspDataReg::Add(std::unique_ptr<TJvCustomInspectorData> data)
{
    // Searched newest first; the same pointer or an equal reference returns the registered
    // instance instead of storing a second.
    for (auto it = m_data.rbegin(); it != m_data.rend(); ++it) {
        if (it->get() == data.get() || (*it)->IsEqualReference(*data))
            return it->get();
    }
    m_data.push_back(std::move(data));
    return m_data.back().get();
}

bool TJvInspDataReg::Contains(const TJvCustomInspectorData *data) const
{
    // Pointer identity only, unlike Add and Remove.
    return std::any_of(m_data.begin(), m_data.end(), [data](const auto &entry) { return entry.get() == data; });
}

void TJvInspDataReg::Remove(TJvCustomInspectorData *data)
{
    // Matched by pointer or by equal reference; a match that is another instance throws, since Add
    // keeps one instance per reference.
    auto found = std::find_if(m_data.begin(), m_data.end(), [data](const auto &entry) {
        return entry.get() == data || entry->IsEqualReference(*data);
    });
    if (found == m_data.end())
        return;
    if (found->get() != data)
        throw EJvInspectorData(u"Internal error: two data instances pointing to the same data are registered."_s);
    // Moved out before erasing so it stays alive while the others are asked whether they depend on
    // it.
    std::unique_ptr<TJvCustomInspectorData> removed = std::move(*found);
    m_data.erase(found);
    // Clear removes everything anyway, so no cascade runs then.
    if (!m_clearing) {
        // Those that go with it are found while it still exists, then removed the same way.
        std::vector<TJvCustomInspectorData *> following;
        // Dependents are collected first and removed afterwards, since each Remove changes m_data.
        for (const auto &entry : m_data) {
            if (entry->DataRemoved(*removed))
                following.push_back(entry.get());
        }
        for (TJvCustomInspectorData *next : following) {
            // A dependent may already have gone in an earlier nested Remove.
            if (Contains(next))
                Remove(next);
        }
    }
    // Destroyed only after its dependents are gone.
    removed.reset();
}

void TJvInspDataReg::Clear()
{
    m_clearing = true;
    // Each data leaves the vector before it is destroyed, newest first; m_clearing stops any
    // Remove made meanwhile from cascading.
    while (!m_data.empty()) {
        std::unique_ptr<TJvCustomInspectorData> last = std::move(m_data.back());
        m_data.pop_back();
    }
    m_clearing = false;
}

// Item-kind registers

int InspectorRegistration::rate(const TJvCustomInspectorData &data) const
{
    const TTypeInfo *info = data.TypeInfo();
    // Data without type info matches nothing.
    if (!info)
        return 0;
    switch (match) {
    case Match::TypeKind:
        // Kind registrations rate any type of that kind 100.
        return info->Kind == kind ? 100 : 0;
    case Match::TypeInfo:
    case Match::Caption:
        if (info == typeInfo)
            return 100;
        // A subclass of the registered class rates 50, the exact type 100.
        if (info->Kind == TTypeKind::tkClass && typeInfo->Kind == TTypeKind::tkClass && info->InheritsFrom(typeInfo))
            return 50;
        return 0;
    case Match::Prop:
        break;
    }
    // A property registration: every stated condition must hold; an exact one counts fully,
    // an inherited class or a type of the same kind half.
    const auto *prop = dynamic_cast<const TJvInspectorPropData *>(&data);
    if (!prop || !prop->Prop())
        return 0;
    // stated counts the conditions set and the result is their average. Example: property declared
    // by the class itself (100), name matching (100), a type of the same kind but another type
    // (50) gives 250 / 3 = 83.
    int stated = 0;
    int score = 0;
    if (objectClass) {
        ++stated;
        // The property is declared by the registered class (exact) or by one of its ancestors.
        const TTypeInfo *instanceClass = nullptr;
        for (const TTypeInfo *owner = objectClass; owner && !instanceClass; owner = owner->ClassParent) {
            for (const TPropInfo &declared : owner->Properties) {
                if (&declared == prop->Prop())
                    instanceClass = owner;
            }
        }
        if (instanceClass == objectClass)
            score += 100;
        else if (instanceClass)
            score += 50;
        else
            return 0;
    }
    if (!propertyName.isEmpty()) {
        ++stated;
        // Names compare case-insensitively; a mismatch rejects the registration.
        if (propertyName.compare(prop->Prop()->Name, Qt::CaseInsensitive) != 0)
            return 0;
        score += 100;
    }
    if (typeInfo) {
        ++stated;
        if (info == typeInfo)
            score += 100;
        else if (info->Kind == typeInfo->Kind &&
                 (info->Kind != TTypeKind::tkClass || info->InheritsFrom(typeInfo)))
            score += 50;
        else
            return 0;
    }
    // A property registration with no condition set rates 0 and never matches.
    return stated > 0 ? score / stated : 0;
}

void InspectorRegistration::applyDefaults(TJvCustomInspectorItem *item) const
{
    // Only caption registrations change the item: flags iifAutoUpdate and iifMultiLine are added
    // and its row is made sizable.
    if (match != Match::Caption)
        return;
    item->SetFlags(item->Flags() | InspectorItemFlag::iifAutoUpdate | InspectorItemFlag::iifMultiLine);
    item->RowSizing().SetSizingFactor(TItemRowSizing::irsValueHeight);
    item->RowSizing().SetMinHeight(TItemRowSizing::irsItemHeight);
    item->RowSizing().SetSizable(true);
}

TJvInspectorRegister &TJvInspectorRegister::base()
{
    // Filled once, on first use, by RegisterInspectorItemKinds.
    static TJvInspectorRegister registry = [] {
        TJvInspectorRegister result;
        RegisterInspectorItemKinds(result);
        return result;
    }();
    return registry;
}

TJvInspectorRegister &TJvInspectorRegister::propData()
{
    static TJvInspectorRegister registry = [] {
        TJvInspectorRegister result;
        RegisterInspectorPropItemKinds(result);
        return result;
    }();
    return registry;
}

void TJvInspectorRegister::AddTypeKind(TTypeKind kind, TInspectorItemClass itemClass)
{
    // Only kind and class are set; match keeps its default.
    InspectorRegistration registration;
    registration.kind = kind;
    registration.itemClass = itemClass;
    m_items.push_back(registration);
}

void TJvInspectorRegister::AddTypeInfo(const TTypeInfo *typeInfo, TInspectorItemClass itemClass)
{
    InspectorRegistration registration;
    registration.match = InspectorRegistration::Match::TypeInfo;
    registration.typeInfo = typeInfo;
    registration.itemClass = itemClass;
    m_items.push_back(registration);
}

void TJvInspectorRegister::AddCaption(const TTypeInfo *typeInfo, TInspectorItemClass itemClass)
{
    AddTypeInfo(typeInfo, itemClass);
    // A caption registration is a type-info one whose match is then switched, so it rates the same
    // way.
    m_items.back().match = InspectorRegistration::Match::Caption;
}

void TJvInspectorRegister::AddProp(const TTypeInfo *objectClass, const QString &propertyName,
                                   const TTypeInfo *typeInfo, TInspectorItemClass itemClass)
{
    InspectorRegistration registration;
    registration.match = InspectorRegistration::Match::Prop;
    registration.objectClass = objectClass;
    registration.propertyName = propertyName;
    registration.typeInfo = typeInfo;
    registration.itemClass = itemClass;
    m_items.push_back(registration);
}

bool TJvInspectorRegister::isBetter(const InspectorRegistration &candidate, int candidateRating,
                                    const InspectorRegistration &best, int bestRating)
{
    using Match = InspectorRegistration::Match;
    const bool candidateKind = candidate.match == Match::TypeKind;
    const bool bestKind = best.match == Match::TypeKind;
    // Same match kind: the higher rating wins, and a tie keeps the current best.
    if (candidate.match == best.match)
        return candidateRating > bestRating;
    // A type-info or caption candidate competes with a kind registration by plain rating.
    if (!candidateKind && candidate.match != Match::Prop && bestKind)
        return candidateRating > bestRating;
    // A kind registration never displaces a type-info or caption one.
    if (candidateKind && !bestKind && best.match != Match::Prop)
        return false;
    // Remaining mixes, those involving property registrations, compare weighted ratings.
    return candidate.weighted(candidateRating) > best.weighted(bestRating);
}

const InspectorRegistration *TJvInspectorRegister::FindRegistration(const TJvCustomInspectorData &data,
                                                                    int *rating) const
{
    const InspectorRegistration *best = nullptr;
    int bestRating = 0;
    // Newest registrations are tried first and only a strictly better one replaces the best, so on
    // a tie the later registration wins.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        const int candidateRating = it->rate(data);
        if (candidateRating <= 0)
            continue;
        if (!best || isBetter(*it, candidateRating, *best, bestRating)) {
            best = &*it;
            bestRating = candidateRating;
        }
    }
    // rating is optional; it receives 0 when nothing matched.
    if (rating)
        *rating = bestRating;
    return best;
}

const InspectorRegistration *TJvInspectorRegister::Find(const TJvCustomInspectorData &data)
{
    const InspectorRegistration *best = nullptr;
    int bestRating = 0;
    for (const TJvInspectorRegister *registry : data.itemRegisters()) {
        // A full match of a nearer register ends the search.
        if (best && best->weighted(bestRating) >= 100)
            break;
        int rating = 0;
        const InspectorRegistration *found = registry->FindRegistration(data, &rating);
        // Results of different registers are compared by the same rule as within one.
        if (found && (!best || isBetter(*found, rating, *best, bestRating))) {
            best = found;
            bestRating = rating;
        }
    }
    return best;
}
