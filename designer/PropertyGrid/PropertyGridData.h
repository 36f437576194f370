#pragma once

#include "PropertyGridTypes.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class InspectorState;
class TJvCustomInspectorData;
class TJvCustomInspectorItem;
class TJvInspectorRegister;

// Creates an item of one kind under a parent (which owns it) for a data object.
using TInspectorItemClass = TJvCustomInspectorItem *(*)(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data);

// Where a value shown by the inspector lives and of which type: reads and writes it by type
// kind and tells the items bound to it when it changed. Owned by the data registry; shared by
// every item bound to the same variable.
class TJvCustomInspectorData
{
public:
    TJvCustomInspectorData(const QString &name, const TTypeInfo *typeInfo);
    virtual ~TJvCustomInspectorData();
    TJvCustomInspectorData(const TJvCustomInspectorData &) = delete;
    TJvCustomInspectorData &operator=(const TJvCustomInspectorData &) = delete;

    const QString &Name() const { return m_name; }
    void SetName(const QString &value);
    const TTypeInfo *TypeInfo() const { return m_typeInfo; }
    void SetTypeInfo(const TTypeInfo *value);

    // Each throws EJvInspectorData for a data that cannot be read or written, or whose type
    // cannot be accessed that way; the writers also throw the range and length errors. Those a
    // data does not override check the access and then refuse the type.
    virtual qint64 AsOrdinal() const = 0;
    virtual void SetAsOrdinal(qint64 value) = 0;
    virtual QString AsString() const;
    virtual void SetAsString(const QString &value);
    virtual double AsFloat() const;
    virtual void SetAsFloat(double value);
    virtual qint64 AsInt64() const;
    virtual void SetAsInt64(qint64 value);
    virtual TMethod AsMethod() const;
    virtual void SetAsMethod(const TMethod &value);
    // Sets: the value's bytes (TTypeInfo::SetSize of them).
    virtual QByteArray GetAsSet() const;
    virtual void SetAsSet(const QByteArray &value);
    virtual bool SupportsMethodPointers() const { return false; }

    virtual bool HasValue() const = 0;
    virtual bool IsAssigned() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsEqualReference(const TJvCustomInspectorData &other) const = 0;

    // The object a class-typed data refers to (none when empty).
    virtual void *AsObject() const;
    // A registered data object is going: whether this one goes with it (a property of the
    // object it held, a member of the set it was).
    virtual bool DataRemoved(const TJvCustomInspectorData &removed) const;
    // The registers that choose the item kind for this data, its own class's first.
    virtual std::vector<const TJvInspectorRegister *> itemRegisters() const;

    // Creates the item of the registered kind under parent; none when no kind serves the type
    // or the inspector's BeforeItemCreate chose none.
    TJvCustomInspectorItem *NewItem(TJvCustomInspectorItem *parent);

    // Items bound to this data, borrowed (their parents own them).
    const std::vector<TJvCustomInspectorItem *> &BoundItems() const { return m_items; }
    void AddItem(TJvCustomInspectorItem *item);
    void RemoveItem(TJvCustomInspectorItem *item);

    std::function<void(TJvCustomInspectorData *sender)> OnValueChanged;

    // Runs the change notification: the data's own event, each inspector's OnDataValueChanged,
    // each bound item's OnValueChanged, then the repaint.
    void NotifyValueChanged();
    void InvalidateData();

protected:
    void CheckReadAccess() const;
    void CheckWriteAccess() const;
    [[noreturn]] void cannotAccessAs(const QString &accessor) const;
    // The access check of a read or a write, then the refusal of the type.
    [[noreturn]] void cannotReadAs(const QString &accessor) const;
    [[noreturn]] void cannotWriteAs(const QString &accessor) const;
    void changed();

private:
    QString m_name;
    const TTypeInfo *m_typeInfo;
    std::vector<TJvCustomInspectorItem *> m_items;
};

// A value kept at an address of memory, read and written by its type kind: the common part of
// variable and property data. A class-typed value is the object itself at that address, or a
// reference to it when the data holds references.
class InspectorFieldData : public TJvCustomInspectorData
{
public:
    using TJvCustomInspectorData::TJvCustomInspectorData;

    qint64 AsOrdinal() const override;
    void SetAsOrdinal(qint64 value) override;
    QString AsString() const override;
    void SetAsString(const QString &value) override;
    double AsFloat() const override;
    void SetAsFloat(double value) override;
    qint64 AsInt64() const override;
    void SetAsInt64(qint64 value) override;
    TMethod AsMethod() const override;
    void SetAsMethod(const TMethod &value) override;
    QByteArray GetAsSet() const override;
    void SetAsSet(const QByteArray &value) override;
    void *AsObject() const override;
    bool SupportsMethodPointers() const override { return true; }
    // Stores an object reference (a data holding references only).
    void SetAsObject(void *object);

protected:
    // Where the value is (none when the data is not initialised).
    virtual void *fieldAddress() const = 0;
    virtual bool holdsReference() const = 0;
    // The accessor name in "cannot be accessed as" errors of method reads and writes.
    virtual QString methodAccessorName(bool writing) const = 0;
};

// A variable of the program, by address. The variable must outlive the items bound to it.
class TJvInspectorVarData : public InspectorFieldData
{
public:
    TJvInspectorVarData(const QString &name, const TTypeInfo *typeInfo, void *address);
    // A variable holding a reference (a pointer) to an object of a class type.
    TJvInspectorVarData(const QString &name, const TTypeInfo *typeInfo, void **address, bool holdsReference);

    // Binds the variable at address (reusing the registered data of the same variable) and
    // returns the new item under parent, or none.
    static TJvCustomInspectorItem *New(TJvCustomInspectorItem *parent, const QString &name,
                                       const TTypeInfo *typeInfo, void *address);
    template<typename T>
    static TJvCustomInspectorItem *New(TJvCustomInspectorItem *parent, const QString &name, T &variable)
    {
        return New(parent, name, TypeInfoOf<T>(), &variable);
    }
    // Binds a variable that holds a reference to an object of typeInfo's class.
    static TJvCustomInspectorItem *NewReference(TJvCustomInspectorItem *parent, const QString &name,
                                                const TTypeInfo *typeInfo, void **address);
    template<typename T>
    static TJvCustomInspectorItem *New(TJvCustomInspectorItem *parent, const QString &name, T *&variable)
    {
        return NewReference(parent, name, TypeInfoOf<T>(), reinterpret_cast<void **>(&variable));
    }

    void *Address() const { return m_address; }

    bool HasValue() const override { return IsInitialized(); }
    bool IsAssigned() const override { return IsInitialized(); }
    bool IsInitialized() const override { return m_address != nullptr && TypeInfo() != nullptr; }
    bool IsEqualReference(const TJvCustomInspectorData &other) const override;

protected:
    void *fieldAddress() const override { return m_address; }
    bool holdsReference() const override { return m_holdsReference; }
    QString methodAccessorName(bool writing) const override;

private:
    static TJvCustomInspectorItem *bind(TJvCustomInspectorItem *parent, const QString &name,
                                        std::unique_ptr<TJvInspectorVarData> data);

    void *m_address;
    bool m_holdsReference = false;
};

// A published property of an object. The object must outlive the items bound to it.
class TJvInspectorPropData : public InspectorFieldData
{
public:
    TJvInspectorPropData(void *instance, const TPropInfo *prop);

    // Binds one property of instance. Throws EJvInspectorData for a missing property.
    static TJvCustomInspectorItem *New(TJvCustomInspectorItem *parent, void *instance, const TPropInfo *prop);
    // Binds every published property of instance's class (classType) whose kind is one of
    // kinds, in name order; returns the items made.
    static std::vector<TJvCustomInspectorItem *> New(TJvCustomInspectorItem *parent, void *instance,
                                                     const TTypeInfo *classType,
                                                     const std::vector<TTypeKind> &kinds);
    // Binds the given properties of instance.
    static std::vector<TJvCustomInspectorItem *> New(TJvCustomInspectorItem *parent, void *instance,
                                                     const std::vector<const TPropInfo *> &props);

    void *Instance() const { return m_instance; }
    const TPropInfo *Prop() const { return m_prop; }

    bool HasValue() const override { return IsInitialized(); }
    bool IsAssigned() const override { return IsInitialized(); }
    bool IsInitialized() const override { return m_instance != nullptr && m_prop != nullptr; }
    bool IsEqualReference(const TJvCustomInspectorData &other) const override;
    bool DataRemoved(const TJvCustomInspectorData &removed) const override;
    std::vector<const TJvInspectorRegister *> itemRegisters() const override;

protected:
    void *fieldAddress() const override;
    bool holdsReference() const override { return true; }
    QString methodAccessorName(bool) const override;

private:
    void *m_instance;
    const TPropInfo *m_prop;
};

// One member of a set: 1 when it is in the set, 0 when not; writing includes or excludes it
// and writes the whole set back. Bound to a Boolean item by the set item.
class TJvInspectorSetMemberData : public TJvCustomInspectorData
{
public:
    TJvInspectorSetMemberData(const QString &name, int ordinal, TJvCustomInspectorData *setData);

    // Throws EJvInspectorData for a missing set data or parent.
    static TJvCustomInspectorItem *New(TJvCustomInspectorItem *parent, int ordinal, TJvCustomInspectorData *setData);

    TJvCustomInspectorData *SetData() const { return m_setData; }
    int Ordinal() const { return m_ordinal; }

    qint64 AsOrdinal() const override;
    void SetAsOrdinal(qint64 value) override;

    bool HasValue() const override { return m_setData->HasValue(); }
    bool IsAssigned() const override { return m_setData->IsAssigned(); }
    bool IsInitialized() const override { return true; }
    bool IsEqualReference(const TJvCustomInspectorData &other) const override;
    bool DataRemoved(const TJvCustomInspectorData &removed) const override;

private:
    int bitIndex() const;

    TJvCustomInspectorData *m_setData;
    int m_ordinal;
};

// The process-wide list of data objects: each variable has at most one.
class TJvInspDataReg
{
public:
    static TJvInspDataReg &instance();
    ~TJvInspDataReg();

    // Keeps data unless an equal reference is registered; returns the registered object.
    TJvCustomInspectorData *Add(std::unique_ptr<TJvCustomInspectorData> data);
    int Count() const { return int(m_data.size()); }
    bool Contains(const TJvCustomInspectorData *data) const;
    // Frees a registered data object with its items; every data that goes with it (the
    // properties of the object it held, the members of its set) goes too. Throws
    // EJvInspectorData when another object is registered for the same reference.
    void Remove(TJvCustomInspectorData *data);
    // Frees every data object and with them their items.
    void Clear();

private:
    TJvInspDataReg() = default;
    std::vector<std::unique_ptr<TJvCustomInspectorData>> m_data;
    bool m_clearing = false;
};

// How a registration chose an item kind: its item class and the defaults it gives a new item.
struct InspectorRegistration
{
    enum class Match { TypeKind, TypeInfo, Caption, Prop };
    Match match = Match::TypeKind;
    TTypeKind kind = TTypeKind::tkUnknown;
    const TTypeInfo *typeInfo = nullptr;
    // Property registrations: each stated condition must hold (none or empty: not stated).
    const TTypeInfo *objectClass = nullptr;
    QString propertyName;
    TInspectorItemClass itemClass = nullptr;

    // 0 (no match) to 100.
    int rate(const TJvCustomInspectorData &data) const;
    // A type-kind registration weighs half its rating against the others.
    int weighted(int rating) const { return match == Match::TypeKind ? rating / 2 : rating; }
    // The defaults a registration gives the item it made (the caption's multi-line text).
    void applyDefaults(TJvCustomInspectorItem *item) const;
};

// Chooses the item kind for a data object from the registrations by type kind and by type.
class TJvInspectorRegister
{
public:
    // The registrations every data class falls back to.
    static TJvInspectorRegister &base();
    // The registrations of property data (the font name).
    static TJvInspectorRegister &propData();

    void AddTypeKind(TTypeKind kind, TInspectorItemClass itemClass);
    void AddTypeInfo(const TTypeInfo *typeInfo, TInspectorItemClass itemClass);
    void AddCaption(const TTypeInfo *typeInfo, TInspectorItemClass itemClass);
    void AddProp(const TTypeInfo *objectClass, const QString &propertyName, const TTypeInfo *typeInfo,
                 TInspectorItemClass itemClass);
    // The best registration of this register alone, with its rating; none when none rates.
    const InspectorRegistration *FindRegistration(const TJvCustomInspectorData &data, int *rating = nullptr) const;
    // Whether candidate (rated candidateRating) replaces best (rated bestRating).
    static bool isBetter(const InspectorRegistration &candidate, int candidateRating,
                         const InspectorRegistration &best, int bestRating);
    // The registration over every register of the data, nearest first.
    static const InspectorRegistration *Find(const TJvCustomInspectorData &data);

private:
    std::vector<InspectorRegistration> m_items;
};
