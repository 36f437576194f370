/*
 * Keeps the values the inspector shows and picks the item kind that displays each one. A data
 * object reads and writes its value through its type descriptor and keeps a borrowed list of bound
 * items. Every write runs changed(), which notifies the handler, inspectors and items and then
 * invalidates the items. The process-wide registry owns the data objects and hands back an
 * existing one for an equal reference. The item-kind register rates its registrations against a
 * data's type to give the creator that NewItem calls.
 */
#include "InspectorData.h"

#include "InspectorErrors.h"
#include "InspectorItems.h"
#include "InspectorKinds.h"
#include "InspectorState.h"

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
        // Works from the back: a parented item is freed by its parent, which removes it from this
        // list, and an orphan is just dropped. The check after it pops the entry when the parent's
        // Delete left it last, so the loop does not revisit the same pointer.
        TJvCustomInspectorItem *item = m_items.back();
        if (item->Parent())
            item->Parent()->Delete(item);
        else
            m_items.pop_back();
        if (!m_items.empty() && m_items.back() == item)
            m_items.pop_back();
    }
}

void TJvCustomInspectorData::SetName(const QString &value)
{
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
    return nullptr;
}

// Binding the same item twice keeps one entry, so it is told of a change only once.
void TJvCustomInspectorData::AddItem(TJvCustomInspectorItem *item)
{
    if (!contains(m_items, item))
        m_items.push_back(item);
}

void TJvCustomInspectorData::RemoveItem(TJvCustomInspectorItem *item)
{
    m_items.erase(std::remove(m_items.begin(), m_items.end(), item), m_items.end());
}

// Reads need the data initialised, assigned and holding a value, tested in that order so the first
// failing test gives the message; writes skip the assigned test.
void TJvCustomInspectorData::CheckReadAccess() const
{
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

void TJvCustomInspectorData::changed()
{
    NotifyValueChanged();
    InvalidateData();
}

void TJvCustomInspectorData::NotifyValueChanged()
{
    // The handler is copied before the call, so it runs to its end even if it replaces
    // OnValueChanged.
    if (const auto handler = OnValueChanged)
        handler(this);
    // A handler may rebuild the inspector: only items still bound are told.
    const std::vector<TJvCustomInspectorItem *> items = m_items;
    // Each inspector is collected once, so three items in one inspector give a single
    // DoDataValueChanged call, and an inspector freed by the handler is skipped through isAlive.
    std::vector<InspectorState *> inspectors;
    for (TJvCustomInspectorItem *item : items) {
        InspectorState *inspector = item->Inspector();
        if (inspector && std::find(inspectors.begin(), inspectors.end(), inspector) == inspectors.end())
            inspectors.push_back(inspector);
    }
    for (InspectorState *inspector : inspectors) {
        if (InspectorState::isAlive(inspector))
            inspector->DoDataValueChanged(this);
    }
    // Membership is tested against the live list, not the copy taken above.
    for (TJvCustomInspectorItem *item : items) {
        if (contains(m_items, item))
            item->DataValueChanged();
    }
}

void TJvCustomInspectorData::InvalidateData()
{
    const std::vector<TJvCustomInspectorItem *> items = m_items;
    // Iterates a copy, as InvalidateItem may unbind items; an item removed in the meantime is not
    // touched.
    for (TJvCustomInspectorItem *item : items) {
        if (contains(m_items, item))
            item->InvalidateItem();
    }
}

TJvCustomInspectorItem *TJvCustomInspectorData::NewItem(TJvCustomInspectorItem *parent)
{
    // The register proposes the kind, and when the parent has an inspector, that inspector may
    // replace it or return none; a null at either step gives no item.
    TInspectorItemClass itemClass = TJvInspectorRegister::base().FindMatch(*this);
    if (!itemClass)
        return nullptr;
    if (parent && parent->Inspector())
        itemClass = parent->Inspector()->DoBeforeItemCreate(this, itemClass);
    if (!itemClass)
        return nullptr;
    return itemClass(parent, this);
}

// Variable data

TJvInspectorVarData::TJvInspectorVarData(const QString &name, const TTypeInfo *typeInfo, void *address)
    : TJvCustomInspectorData(name, typeInfo)
    , m_address(address)
{
}

TJvCustomInspectorItem *TJvInspectorVarData::New(TJvCustomInspectorItem *parent, const QString &name,
                                                 const TTypeInfo *typeInfo, void *address)
{
    // Add returns the data already registered with the same address and type and drops the new
    // one, so two bindings of one variable share a data object and see each other's writes.
    TJvCustomInspectorData *data =
        TJvInspDataReg::instance().Add(std::make_unique<TJvInspectorVarData>(name, typeInfo, address));
    TJvCustomInspectorItem *item = data->NewItem(parent);
    // A registered data object may carry the name of an earlier binding of the same variable;
    // the new row shows the name it was bound with.
    if (item && item->DisplayName() != name)
        item->SetDisplayName(name);
    return item;
}

bool TJvInspectorVarData::IsEqualReference(const TJvCustomInspectorData &other) const
{
    // The same address with another type is another variable (a freed frame's memory reused):
    // sharing the data would read and write it with the old type's size.
    const auto *var = dynamic_cast<const TJvInspectorVarData *>(&other);
    // For example, one address bound once as Byte and once as Integer gives two data objects.
    return var && var->m_address == m_address && var->TypeInfo() == TypeInfo();
}

qint64 TJvInspectorVarData::AsOrdinal() const
{
    CheckReadAccess();
    const TTypeInfo *info = TypeInfo();
    // Ordinals are read at the width their OrdType gives and widened with sign for the signed
    // types: the byte 0xFF reads as 255 under otUByte and as -1 under otSByte.
    switch (info->Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkChar:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkSet:
    case TTypeKind::tkWChar:
        switch (info->OrdType) {
        case TOrdType::otSByte: return *static_cast<const qint8 *>(m_address);
        case TOrdType::otUByte: return *static_cast<const quint8 *>(m_address);
        case TOrdType::otSWord: return *static_cast<const qint16 *>(m_address);
        case TOrdType::otUWord: return *static_cast<const quint16 *>(m_address);
        case TOrdType::otSLong: return *static_cast<const qint32 *>(m_address);
        case TOrdType::otULong: return *static_cast<const quint32 *>(m_address);
        }
        break;
    case TTypeKind::tkClass:
        return qint64(reinterpret_cast<quintptr>(m_address));
    default:
        break;
    }
    // Kinds without a case, and an OrdType outside the six, reach here and throw.
    cannotAccessAs(u"Ordinal"_s);
}

void TJvInspectorVarData::SetAsOrdinal(qint64 value)
{
    CheckWriteAccess();
    const TTypeInfo *info = TypeInfo();
    switch (info->Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkChar:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkWChar: {
        // An otULong type is checked from 0 whatever its MinValue says. The range test keeps each
        // narrowing cast below in range, so 300 for a Byte (0..255) throws ERangeError.
        const qint64 minimum = info->OrdType == TOrdType::otULong ? 0 : info->MinValue;
        if (value < minimum || value > info->MaxValue)
            throw ERangeError(minimum, info->MaxValue);
        switch (info->OrdType) {
        case TOrdType::otSByte: *static_cast<qint8 *>(m_address) = qint8(value); break;
        case TOrdType::otUByte: *static_cast<quint8 *>(m_address) = quint8(value); break;
        case TOrdType::otSWord: *static_cast<qint16 *>(m_address) = qint16(value); break;
        case TOrdType::otUWord: *static_cast<quint16 *>(m_address) = quint16(value); break;
        case TOrdType::otSLong: *static_cast<qint32 *>(m_address) = qint32(value); break;
        case TOrdType::otULong: *static_cast<quint32 *>(m_address) = quint32(value); break;
        }
        changed();
        return;
    }
    default:
        cannotAccessAs(u"Ordinal"_s);
    }
}

QString TJvInspectorVarData::AsString() const
{
    CheckReadAccess();
    switch (TypeInfo()->Kind) {
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
        return *static_cast<const QString *>(m_address);
    default:
        cannotAccessAs(u"String"_s);
    }
}

void TJvInspectorVarData::SetAsString(const QString &value)
{
    CheckWriteAccess();
    switch (TypeInfo()->Kind) {
    case TTypeKind::tkString:
        // A short string must hold fewer characters than MaxLength: with MaxLength 10, nine
        // characters fit and ten throw.
        if (value.size() >= TypeInfo()->MaxLength)
            throw EJvInspectorData(u"String too long."_s);
        [[fallthrough]];
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
        *static_cast<QString *>(m_address) = value;
        changed();
        return;
    default:
        cannotAccessAs(u"String"_s);
    }
}

double TJvInspectorVarData::AsFloat() const
{
    CheckReadAccess();
    if (TypeInfo()->Kind != TTypeKind::tkFloat)
        cannotAccessAs(u"Float"_s);
    return *static_cast<const double *>(m_address);
}

void TJvInspectorVarData::SetAsFloat(double value)
{
    CheckWriteAccess();
    if (TypeInfo()->Kind != TTypeKind::tkFloat)
        cannotAccessAs(u"Float"_s);
    *static_cast<double *>(m_address) = value;
    changed();
}

qint64 TJvInspectorVarData::AsInt64() const
{
    CheckReadAccess();
    if (TypeInfo()->Kind != TTypeKind::tkInt64)
        cannotAccessAs(u"Int64"_s);
    return *static_cast<const qint64 *>(m_address);
}

void TJvInspectorVarData::SetAsInt64(qint64 value)
{
    CheckWriteAccess();
    if (TypeInfo()->Kind != TTypeKind::tkInt64)
        cannotAccessAs(u"Int64"_s);
    // The bounds are the type's own; with the standard Int64 descriptor they span the whole qint64
    // range, so this test never throws for it.
    if (value < TypeInfo()->MinValue || value > TypeInfo()->MaxValue)
        throw ERangeError(TypeInfo()->MinValue, TypeInfo()->MaxValue);
    *static_cast<qint64 *>(m_address) = value;
    changed();
}

void *TJvInspectorVarData::AsObject() const
{
    CheckReadAccess();
    if (TypeInfo()->Kind != TTypeKind::tkClass)
        cannotAccessAs(u"Ordinal"_s);
    return m_address;
}

// Registry

TJvInspDataReg &TJvInspDataReg::instance()
{
    static TJvInspDataReg registry;
    return registry;
}

TJvInspDataReg::~TJvInspDataReg()
{
    Clear();
}

TJvCustomInspectorData *TJvInspDataReg::Add(std::unique_ptr<TJvCustomInspectorData> data)
{
    // Registered objects are compared newest first, and the argument is dropped when one matches.
    for (auto it = m_data.rbegin(); it != m_data.rend(); ++it) {
        if ((*it)->IsEqualReference(*data))
            return it->get();
    }
    m_data.push_back(std::move(data));
    return m_data.back().get();
}

void TJvInspDataReg::Clear()
{
    m_clearing = true;
    while (!m_data.empty()) {
        // Each object is moved out and popped before it is destroyed at the end of the pass, so
        // the list no longer holds it while its destructor frees its items; objects go newest
        // first.
        std::unique_ptr<TJvCustomInspectorData> last = std::move(m_data.back());
        m_data.pop_back();
    }
    m_clearing = false;
}

// Item-kind register

int TJvInspectorRegister::Registration::rate(const TJvCustomInspectorData &data) const
{
    // Ratings are 0 with no type info or no match. A by-kind registration gives 100 for an equal
    // kind. A by-type registration gives 100 for the same descriptor and 50 when both are classes
    // and the data's class descends from the registered one.
    const TTypeInfo *info = data.TypeInfo();
    if (!info)
        return 0;
    if (!byTypeInfo)
        return info->Kind == kind ? 100 : 0;
    if (info == typeInfo)
        return 100;
    if (info->Kind == TTypeKind::tkClass && typeInfo->Kind == TTypeKind::tkClass && info->InheritsFrom(typeInfo))
        return 50;
    return 0;
}

TJvInspectorRegister &TJvInspectorRegister::base()
{
    // Built once, on the first call, with the item kinds that RegisterInspectorItemKinds adds.
    static TJvInspectorRegister registry = [] {
        TJvInspectorRegister result;
        RegisterInspectorItemKinds(result);
        return result;
    }();
    return registry;
}

void TJvInspectorRegister::AddTypeKind(TTypeKind kind, TInspectorItemClass itemClass)
{
    Registration registration;
    registration.kind = kind;
    registration.itemClass = itemClass;
    m_items.push_back(registration);
}

void TJvInspectorRegister::AddTypeInfo(const TTypeInfo *typeInfo, TInspectorItemClass itemClass)
{
    Registration registration;
    registration.byTypeInfo = true;
    registration.typeInfo = typeInfo;
    registration.itemClass = itemClass;
    m_items.push_back(registration);
}

TInspectorItemClass TJvInspectorRegister::FindMatch(const TJvCustomInspectorData &data) const
{
    const Registration *best = nullptr;
    int bestRating = 0;
    // Walks the newest registration first and replaces the best only on a strictly higher rating,
    // so a tie keeps the later registration. A by-kind entry never displaces a by-type best. For
    // example, with a by-kind tkClass entry registered after a by-type TStrings entry, TStringList
    // data first meets the kind match at 100, and the TStrings match at 50 does not displace it.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        const int rating = it->rate(data);
        if (rating <= 0)
            continue;
        bool better = false;
        if (!best || it->byTypeInfo == best->byTypeInfo || it->byTypeInfo)
            better = !best || rating > bestRating;
        if (better) {
            best = &*it;
            bestRating = rating;
        }
    }
    return best ? best->itemClass : nullptr;
}
