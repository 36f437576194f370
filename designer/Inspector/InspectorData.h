#pragma once

#include "InspectorTypes.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class InspectorState;
class TJvCustomInspectorData;
class TJvCustomInspectorItem;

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
    // cannot be accessed that way; the writers also throw the range and length errors.
    virtual qint64 AsOrdinal() const = 0;
    virtual void SetAsOrdinal(qint64 value) = 0;
    virtual QString AsString() const = 0;
    virtual void SetAsString(const QString &value) = 0;
    virtual double AsFloat() const = 0;
    virtual void SetAsFloat(double value) = 0;
    virtual qint64 AsInt64() const = 0;
    virtual void SetAsInt64(qint64 value) = 0;

    virtual bool HasValue() const = 0;
    virtual bool IsAssigned() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsEqualReference(const TJvCustomInspectorData &other) const = 0;

    // The object a class-typed data refers to (none when empty).
    virtual void *AsObject() const;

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
    void changed();

private:
    QString m_name;
    const TTypeInfo *m_typeInfo;
    std::vector<TJvCustomInspectorItem *> m_items;
};

// A variable of the program, by address. The variable must outlive the items bound to it.
class TJvInspectorVarData : public TJvCustomInspectorData
{
public:
    TJvInspectorVarData(const QString &name, const TTypeInfo *typeInfo, void *address);

    // Binds the variable at address (reusing the registered data of the same variable) and
    // returns the new item under parent, or none.
    static TJvCustomInspectorItem *New(TJvCustomInspectorItem *parent, const QString &name,
                                       const TTypeInfo *typeInfo, void *address);
    template<typename T>
    static TJvCustomInspectorItem *New(TJvCustomInspectorItem *parent, const QString &name, T &variable)
    {
        return New(parent, name, TypeInfoOf<T>(), &variable);
    }

    void *Address() const { return m_address; }

    qint64 AsOrdinal() const override;
    void SetAsOrdinal(qint64 value) override;
    QString AsString() const override;
    void SetAsString(const QString &value) override;
    double AsFloat() const override;
    void SetAsFloat(double value) override;
    qint64 AsInt64() const override;
    void SetAsInt64(qint64 value) override;
    void *AsObject() const override;

    bool HasValue() const override { return IsInitialized(); }
    bool IsAssigned() const override { return IsInitialized(); }
    bool IsInitialized() const override { return m_address != nullptr && TypeInfo() != nullptr; }
    bool IsEqualReference(const TJvCustomInspectorData &other) const override;

private:
    void *m_address;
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
    // Frees every data object and with them their items.
    void Clear();

private:
    TJvInspDataReg() = default;
    std::vector<std::unique_ptr<TJvCustomInspectorData>> m_data;
    bool m_clearing = false;
};

// Chooses the item kind for a data object from the registrations by type kind and by type.
class TJvInspectorRegister
{
public:
    static TJvInspectorRegister &base();

    void AddTypeKind(TTypeKind kind, TInspectorItemClass itemClass);
    void AddTypeInfo(const TTypeInfo *typeInfo, TInspectorItemClass itemClass);
    // The item class for a data object, or none.
    TInspectorItemClass FindMatch(const TJvCustomInspectorData &data) const;

private:
    struct Registration
    {
        bool byTypeInfo = false;
        TTypeKind kind = TTypeKind::tkUnknown;
        const TTypeInfo *typeInfo = nullptr;
        TInspectorItemClass itemClass = nullptr;
        int rate(const TJvCustomInspectorData &data) const;
    };
    std::vector<Registration> m_items;
};
