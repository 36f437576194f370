#pragma once

#include "PropertyGridKinds.h"

#include <QStringList>

#include <functional>
#include <vector>

// Flags of a set item.
namespace TInspectorSetFlag {
constexpr int isfEditString = 0x01;        // the text may be typed; without it the set is not edited
constexpr int isfCreateMemberItems = 0x02; // one Boolean child per member of the base type
} // namespace TInspectorSetFlag
using TInspectorSetFlags = int;

// The members of a set, as "[fsBold,fsItalic]"; each member also as a Boolean child row.
class TJvInspectorSetItem : public TJvCustomInspectorItem
{
public:
    static TJvCustomInspectorItem *Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data);
    QString DisplayValue() const override;
    // Throws EInspectorItem "Invalid property value '%s'." for a name that is no member.
    void SetDisplayValue(const QString &value) override;
    bool CanEdit() const override;
    void SetFlags(TInspectorItemFlags value) override;

    TInspectorSetFlags ItemSetFlags() const { return m_setFlags; }
    void SetItemSetFlags(TInspectorSetFlags value);
    bool CreateMemberItems() const { return m_setFlags & TInspectorSetFlag::isfCreateMemberItems; }
    void SetCreateMemberItems(bool value);
    bool EditString() const { return m_setFlags & TInspectorSetFlag::isfEditString; }
    void SetEditString(bool value);

    // The set's text for its type and bytes, and back (throws as SetDisplayValue).
    static QString SetToString(const TTypeInfo *setType, const QByteArray &bytes);
    static QByteArray StringToSet(const TTypeInfo *setType, const QString &text);

protected:
    using TJvCustomInspectorItem::TJvCustomInspectorItem;

private:
    void createMembers();
    void deleteMembers();

    TInspectorSetFlags m_setFlags = TInspectorSetFlag::isfCreateMemberItems;
};

// Flags of a class item.
namespace TInspectorClassFlag {
constexpr int icfCreateMemberItems = 0x01; // child rows for the instance's published properties
constexpr int icfShowClassName = 0x02;     // the value shows the instance's class name
} // namespace TInspectorClassFlag
using TInspectorClassFlags = int;

// A named object the value of a class item may be set to.
struct TInspectorObjectEntry
{
    QString Name;
    void *Instance = nullptr;
};

// A component an owner holds: its name, class and the object.
struct TInspectorComponent
{
    QString Name;
    const TTypeInfo *ClassType = nullptr;
    void *Instance = nullptr;
};

// An object reference: shown as its class name or as its name in the list of objects it may be
// set to; edited only through that list or an edit button.
class TJvInspectorClassItem : public TJvCustomInspectorItem
{
public:
    using GetObjectListEvent =
        std::function<void(TJvCustomInspectorItem *sender, std::vector<TInspectorObjectEntry> &objects)>;

    static TJvCustomInspectorItem *Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data);
    QString DisplayValue() const override;
    // Empty text stores no object; throws EInspectorItem "Invalid property value '%s'." for a
    // name not in the list.
    void SetDisplayValue(const QString &value) override;
    void GetValueList(QStringList &strings) override;
    bool CanEdit() const override;
    void DataValueChanged() override;

    TInspectorClassFlags ItemClassFlags() const { return m_classFlags; }
    virtual void SetItemClassFlags(TInspectorClassFlags value);
    bool CreateMemberItems() const { return m_classFlags & TInspectorClassFlag::icfCreateMemberItems; }
    void SetCreateMemberItems(bool value);
    bool ShowClassName() const { return m_classFlags & TInspectorClassFlag::icfShowClassName; }
    void SetShowClassName(bool value);

    // The objects the value may be set to, by name (the host fills them).
    virtual void GetObjectList(std::vector<TInspectorObjectEntry> &objects);
    GetObjectListEvent OnGetObjectList;

protected:
    using TJvCustomInspectorItem::TJvCustomInspectorItem;
    void *object() const;
    void rebuildMembers();

    TInspectorClassFlags m_classFlags = TInspectorClassFlag::icfCreateMemberItems | TInspectorClassFlag::icfShowClassName;
};

// A reference to a component: the list names the components of the listed owners that belong
// to the value's class.
class TJvInspectorComponentItem : public TJvInspectorClassItem
{
public:
    static TJvCustomInspectorItem *Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data);
    void SetFlags(TInspectorItemFlags value) override;
    // A component shows its name, never its class.
    void SetItemClassFlags(TInspectorClassFlags value) override;
    void GetObjectList(std::vector<TInspectorObjectEntry> &objects) override;

    // The owners are the host's; each must outlive the item or be removed first.
    void AddOwner(const std::vector<TInspectorComponent> *components);
    void DeleteOwner(const std::vector<TInspectorComponent> *components);

protected:
    using TJvInspectorClassItem::TJvInspectorClassItem;

private:
    std::vector<const std::vector<TInspectorComponent> *> m_owners;
};

// A font: the edit button opens the font dialog; on OK the font takes the choice and the data
// reports the change.
class TJvInspectorFontItem : public TJvInspectorClassItem
{
public:
    static TJvCustomInspectorItem *Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data);
    void SetFlags(TInspectorItemFlags value) override;
    void Edit() override;

protected:
    using TJvInspectorClassItem::TJvInspectorClassItem;
};

// The name of a font, chosen from the screen's fonts (each drawn in its own font) or typed.
class TJvInspectorFontNameItem : public TJvInspectorStringItem
{
public:
    static TJvCustomInspectorItem *Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data);
    void SetFlags(TInspectorItemFlags value) override;
    void GetValueList(QStringList &strings) override;
    bool listEntriesInOwnFont() const override { return true; }

protected:
    using TJvInspectorStringItem::TJvInspectorStringItem;
};

// A list of strings: one line each in a multi-line row, or the class name with an edit button
// that opens the string list editor.
class TJvInspectorTStringsItem : public TJvCustomInspectorItem
{
public:
    static TJvCustomInspectorItem *Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data);
    QString DisplayValue() const override;
    void SetDisplayValue(const QString &value) override;
    void SetFlags(TInspectorItemFlags value) override;
    void Edit() override;

    // The lines of a text as the list keeps them (CR LF, CR or LF end a line).
    static QStringList linesOf(const QString &text);

protected:
    using TJvCustomInspectorItem::TJvCustomInspectorItem;

private:
    QStringList *strings() const;
};

// An event handler, shown as "Instance.Method" from the instances and methods the host named.
class TJvInspectorTMethodItem : public TJvCustomInspectorItem
{
public:
    static TJvCustomInspectorItem *Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data);
    QString DisplayValue() const override;
    // Empty text stores no handler; throws EInspectorItem "Invalid property value '%s'." for a
    // name that does not resolve.
    void SetDisplayValue(const QString &value) override;
    void GetValueList(QStringList &strings) override;
    void SetFlags(TInspectorItemFlags value) override;

    // Each throws EInspectorItem with the message of the conflict.
    void AddInstance(const void *instance, const QString &name);
    void AddMethod(const void *instance, const void *code, const QString &name);

protected:
    using TJvCustomInspectorItem::TJvCustomInspectorItem;

private:
    struct Method
    {
        const void *code = nullptr;
        QString name;
    };
    struct Instance
    {
        const void *instance = nullptr;
        QString name;
        std::vector<Method> methods;
    };
    Instance *findInstance(const void *instance);
    const Instance *findInstance(const void *instance) const;
    bool isTextData() const;

    std::vector<Instance> m_instances;
};

// The registrations of the property data (the name of a font).
void RegisterInspectorPropItemKinds(TJvInspectorRegister &registry);
