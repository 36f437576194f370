#pragma once

#include <AuthoringHost.h>
#include <PropertyGridBinding.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <variant>

class QDialog;

// A dialog handler for the picture questions' tests: the Background Image dialog loads the
// picture file at path through its file chooser and closes with OK; any other dialog is
// refused.
std::function<int(QDialog &)> backgroundImageChooser(const QString &path);

// A host that records what the frames ask of it.
class FakeAuthoringHost : public IAuthoringHost
{
public:
    FakeAuthoringHost() = default;

    QWidget *MainWindow() const override { return mainWindow; }
    int SectionCount() const override { return int(sections.size()); }
    AuthoringSection SectionAt(int index) const override { return sections.at(index); }
    void SetStatusSection(const QString &text) override { statusSections.append(text); }
    void SetPropertyLabels(const QString &name, const QString &description) override
    {
        propertyName = name;
        propertyDescription = description;
    }
    void DetachFormatting() override { ++detachCount; }
    void RestoreInspectorSelection() override { ++restoreCount; }
    bool EditExhibits(QWidget *, QByteArray &stream, qint32 &count) override;

    QWidget *mainWindow = nullptr;
    QList<AuthoringSection> sections;
    QStringList statusSections;
    QString propertyName;
    QString propertyDescription;
    int detachCount = 0;
    int restoreCount = 0;
    // What the exhibit editor does: nothing (cancelled) when empty.
    std::function<bool(QByteArray &stream, qint32 &count)> exhibitEditor;
};

// An inspector that keeps the items a frame adds and lets a test type into them as a user
// would: the typed text is validated, written and then applied.
class FakeInspector : public IInspectorBinding
{
public:
    enum class Kind { Category, Integer, Boolean, Char, String, ChoiceList, Button };
    struct Item
    {
        Item(Kind kind, const QString &name, InspectorItemId parent) : kind(kind), name(name), parent(parent) {}

        Kind kind;
        QString name;
        InspectorItemId parent;
        bool isEnabled = true;
        IntegerBinding integer;
        BooleanBinding boolean;
        CharBinding character;
        StringBinding string;
        ChoiceListBinding choices;
        ButtonBinding button;
        bool isSorted = false;
        int refreshCount = 0;
    };

    FakeInspector() = default;

    CategoryType GetCategoryType() const override { return categoryType; }
    void BeginUpdate() override { ++updateDepth; }
    void EndUpdate() override { --updateDepth; }
    InspectorItemId Root() const override { return 0; }
    void SetSorted(InspectorItemId item, bool sorted) override;
    InspectorItemId AddCategory(InspectorItemId parent, const QString &name) override;
    InspectorItemId AddInteger(InspectorItemId parent, const QString &name, const IntegerBinding &binding) override;
    InspectorItemId AddBoolean(InspectorItemId parent, const QString &name, const BooleanBinding &binding) override;
    InspectorItemId AddChar(InspectorItemId parent, const QString &name, const CharBinding &binding) override;
    InspectorItemId AddString(InspectorItemId parent, const QString &name, const StringBinding &binding) override;
    InspectorItemId AddChoiceList(InspectorItemId parent, const QString &name, const ChoiceListBinding &binding) override;
    InspectorItemId AddButton(InspectorItemId parent, const QString &name, const ButtonBinding &binding) override;
    void SetEnabled(InspectorItemId item, bool enabled) override { items[item].isEnabled = enabled; }
    // The item and its children leave the tree (their handles stay unused).
    void DeleteItem(InspectorItemId item) override;
    void Refresh(InspectorItemId item) override;
    void SetOnCategoryTypeChanged(std::function<void()> handler) override { onCategoryTypeChanged = std::move(handler); }
    void SetOnItemSelected(std::function<void(InspectorItemId)> handler) override { onItemSelected = std::move(handler); }

    // Removes every item, as the document does before the next node loads.
    void clear();
    InspectorItemId find(const QString &name) const;
    const Item &item(const QString &name) const { return items.at(find(name)); }
    // The text the row shows.
    QString display(const QString &name) const;
    // Types text into an item and presses Enter: false when validation refused it.
    bool type(const QString &name, const QString &text);
    // Picks an entry of a choice-list item.
    void choose(const QString &name, const QString &entry);
    void click(const QString &name);
    // Names of the items under parent, in the order added.
    QStringList childrenOf(InspectorItemId parent) const;

    CategoryType categoryType = CategoryType::Category;
    // Index 0 is the root.
    QList<Item> items{Item{Kind::Category, QString(), -1}};
    int updateDepth = 0;
    int deleteCount = 0;
    std::function<void()> onCategoryTypeChanged;
    std::function<void(InspectorItemId)> onItemSelected;

private:
    InspectorItemId add(Item item);
};
