#pragma once

#include "DesignerSeams.h"

#include <PropertyGrid.h>
#include <PropertyGridBinding.h>

#include <QPointer>

#include <memory>
#include <vector>

class BoundInspectorData;
class TJvCustomInspectorItem;
class TJvInspectorDotNETPainter;

// The property inspector of the "Properties" panel: a TInspector made inside its host panel
// with the Designer's settings, the frame switch's view of it (items, selection, events) and
// the authoring frames' view (categories and items bound to the frames' values).
//
// Each item reads and writes its value through the frame's get and set functions, so a row
// always shows the value the frame holds. The data objects behind the items belong to this
// object and are freed once the items bound to them are gone.
class DesignerInspector : public IDesignerInspector, public IInspectorBinding
{
public:
    // The inspector and its painter are made as children of host, which owns them.
    explicit DesignerInspector(QWidget *host);
    ~DesignerInspector() override;

    TInspector *Inspector() const { return m_inspector; }
    TJvInspectorDotNETPainter *Painter() const { return m_painter; }
    // The item of a handle, or none when it is unknown or already freed.
    TJvCustomInspectorItem *ItemOf(InspectorItemId item) const;

    // IDesignerInspector
    QWidget *widget() override;
    bool HasItems() const override;
    int VisibleItemCount() const override;
    QString DisplayName(int index) const override;
    bool IsCategory(int index) const override;
    int SelectedIndex() const override;
    void SelectItem(int index) override;
    void ClearItems() override;
    void ClearEvents() override;
    void BeginUpdate() override;
    void EndUpdate() override;
    bool IsCategorized() const override;
    void SetCategorized(bool categorized) override;
    int Divider() const override;
    void SetDivider(int divider) override;
    void CloseDropDown() override;
    void Activate() override;
    void Deactivate() override;

    // IInspectorBinding
    CategoryType GetCategoryType() const override;
    InspectorItemId Root() const override;
    void SetSorted(InspectorItemId item, bool sorted) override;
    InspectorItemId AddCategory(InspectorItemId parent, const QString &name) override;
    InspectorItemId AddInteger(InspectorItemId parent, const QString &name, const IntegerBinding &binding) override;
    InspectorItemId AddBoolean(InspectorItemId parent, const QString &name, const BooleanBinding &binding) override;
    InspectorItemId AddChar(InspectorItemId parent, const QString &name, const CharBinding &binding) override;
    InspectorItemId AddString(InspectorItemId parent, const QString &name, const StringBinding &binding) override;
    InspectorItemId AddChoiceList(InspectorItemId parent, const QString &name,
                                  const ChoiceListBinding &binding) override;
    InspectorItemId AddButton(InspectorItemId parent, const QString &name, const ButtonBinding &binding) override;
    void SetEnabled(InspectorItemId item, bool enabled) override;
    void DeleteItem(InspectorItemId item) override;
    void Refresh(InspectorItemId item) override;
    void SetOnCategoryTypeChanged(std::function<void()> handler) override;
    void SetOnItemSelected(std::function<void(InspectorItemId)> handler) override;

private:
    struct ItemHandle
    {
        TJvCustomInspectorItem *item = nullptr;
        std::weak_ptr<int> life;
    };

    // Makes the item of a value bound to a frame under parent and hands out its handle.
    template<typename Binding>
    InspectorItemId addBound(InspectorItemId parent, const QString &name, const Binding &binding);
    template<typename Binding>
    InspectorItemId addValue(InspectorItemId parent, const QString &name, const Binding &binding);
    InspectorItemId handleOf(TJvCustomInspectorItem *item);
    TJvCustomInspectorItem *parentItem(InspectorItemId parent) const;
    // Frees the data objects no item is bound to any more.
    void releaseUnboundData();

    QPointer<TInspector> m_inspector;
    TJvInspectorDotNETPainter *m_painter = nullptr;
    std::vector<ItemHandle> m_handles;
    std::vector<std::unique_ptr<BoundInspectorData>> m_data;
};
