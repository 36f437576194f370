#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>

// A list of choices with the one that is selected, as a choice-list inspector item shows it.
// Like the inspector's selected string list, a selection outside the list is ignored, so the
// selection never goes back to -1 once set. The list holds its first entries in Strings; a list
// as long as a file's sections reads the entries after them where they live (restCount,
// restText) whenever one is asked for, so that it costs no row of its own.
struct ChoiceList
{
    QStringList Strings;
    int SelectedIndex = -1;
    // The number of entries after Strings and the text of each (index 0 the first after
    // Strings); empty: none.
    std::function<int()> restCount = {};
    std::function<QString(int index)> restText = {};

    int Count() const;
    // The entry at index, "" outside the list.
    QString Text(int index) const;
    // The first entry equal to text ignoring case; -1 when none is.
    int IndexOfText(const QString &text) const;
    // Every entry in order, made now: for a list that drops down.
    QStringList AllStrings() const;
    void SetSelectedIndex(int index)
    {
        if (index >= 0 && index < Count())
            SelectedIndex = index;
    }
    QString SelectedText() const { return Text(SelectedIndex); }
};

// Handle of an item of the inspector; -1 none.
using InspectorItemId = int;

// How an item reads and writes its bound value. validate tests typed text before it is
// applied (false refuses it: nothing changes and the inspector keeps its editor open);
// changed runs after the inspector wrote the value (OnValueChanged). Empty functions are
// skipped.
template<typename Value>
struct InspectorBindingOf
{
    std::function<Value()> get;
    std::function<void(const Value &)> set;
    std::function<bool(const QString &typed)> validate;
    std::function<void()> changed;
};

struct IntegerBinding : InspectorBindingOf<qint32>
{
    qint32 minimum = 0;
    qint32 maximum = 0;
};
using BooleanBinding = InspectorBindingOf<bool>;
using CharBinding = InspectorBindingOf<QChar>;
using StringBinding = InspectorBindingOf<QString>;
// get and set work on the selected index of the list list() answers.
struct ChoiceListBinding
{
    std::function<const ChoiceList &()> list;
    std::function<void(int index)> set;
    std::function<void()> changed;
};
// A text that cannot be typed, with an edit button that opens a dialog.
struct ButtonBinding
{
    std::function<QString()> get;
    std::function<void()> click;
};

// The property inspector as the authoring frames fill it: category or flat mode, categories
// and items of five kinds, enabling, and the two events a frame installs. The Designer
// implements it over its inspector control; the items belong to the inspector, and the
// document clears them before the next node loads.
class IInspectorBinding
{
public:
    enum class CategoryType { Category, Alpha };

    IInspectorBinding(const IInspectorBinding &) = delete;
    IInspectorBinding &operator=(const IInspectorBinding &) = delete;

    virtual CategoryType GetCategoryType() const = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;

    virtual InspectorItemId Root() const = 0;
    // Children of an item are sorted by name or kept in the order added.
    virtual void SetSorted(InspectorItemId item, bool sorted) = 0;
    // A category heading under parent; its children sorted by name, expanded.
    virtual InspectorItemId AddCategory(InspectorItemId parent, const QString &name) = 0;
    virtual InspectorItemId AddInteger(InspectorItemId parent, const QString &name, const IntegerBinding &binding) = 0;
    virtual InspectorItemId AddBoolean(InspectorItemId parent, const QString &name, const BooleanBinding &binding) = 0;
    virtual InspectorItemId AddChar(InspectorItemId parent, const QString &name, const CharBinding &binding) = 0;
    virtual InspectorItemId AddString(InspectorItemId parent, const QString &name, const StringBinding &binding) = 0;
    virtual InspectorItemId AddChoiceList(InspectorItemId parent, const QString &name,
                                          const ChoiceListBinding &binding) = 0;
    virtual InspectorItemId AddButton(InspectorItemId parent, const QString &name, const ButtonBinding &binding) = 0;
    virtual void SetEnabled(InspectorItemId item, bool enabled) = 0;
    // Removes an item (a category with its children) that a frame shows only for a while.
    virtual void DeleteItem(InspectorItemId item) = 0;
    // Shows the bound value again after the frame changed it.
    virtual void Refresh(InspectorItemId item) = 0;

    // OnCategoryTypeChanged and OnItemSelected (-1 when no item is selected).
    virtual void SetOnCategoryTypeChanged(std::function<void()> handler) = 0;
    virtual void SetOnItemSelected(std::function<void(InspectorItemId)> handler) = 0;

protected:
    IInspectorBinding() = default;
    virtual ~IInspectorBinding() = default;
};
