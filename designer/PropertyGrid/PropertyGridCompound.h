#pragma once

#include "PropertyGridItems.h"

#include <memory>
#include <vector>

class TJvInspectorCustomCompoundItem;

// One column of a compound row: the item shown there (owned while it is a column) and its width
// in percent, as requested (0: an equal share of what is left) and as computed.
class TJvInspectorCompoundColumn
{
public:
    TJvInspectorCompoundColumn(TJvInspectorCustomCompoundItem *parent, std::unique_ptr<TJvCustomInspectorItem> item);
    ~TJvInspectorCompoundColumn();
    TJvInspectorCompoundColumn(const TJvInspectorCompoundColumn &) = delete;
    TJvInspectorCompoundColumn &operator=(const TJvInspectorCompoundColumn &) = delete;

    TJvCustomInspectorItem *Item() const { return m_item.get(); }
    std::unique_ptr<TJvCustomInspectorItem> takeItem() { return std::move(m_item); }
    int Width() const { return m_width; }
    void SetWidth(int value);
    int WidthSet() const { return m_widthSet; }
    void setWidthSet(int value) { m_widthSet = value; }

private:
    TJvInspectorCustomCompoundItem *m_parent;
    std::unique_ptr<TJvCustomInspectorItem> m_item;
    int m_width = 0;
    int m_widthSet = 0;
};

// A row that shows several child items side by side in its value area. A child made a column
// leaves the child list (it is not a row) and returns to it when the column goes. Editing,
// keys and the list are those of the selected column's item.
class TJvInspectorCustomCompoundItem : public TJvCustomInspectorItem
{
public:
    static TJvInspectorCustomCompoundItem *Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data = nullptr);
    ~TJvInspectorCustomCompoundItem() override;

    void SetFlags(TInspectorItemFlags value) override;

    // Columns. Each throws EInspectorItem when the item or column does not belong here.
    void AddColumn(TJvCustomInspectorItem *item);
    void AddColumn(int childIndex);
    void InsertColumn(int index, TJvCustomInspectorItem *item);
    void InsertColumn(int index, int childIndex);
    void DeleteColumn(TJvInspectorCompoundColumn *column);
    void DeleteColumn(int index);
    void DeleteColumn(TJvCustomInspectorItem *item);
    int ColumnCount() const { return int(m_columns.size()); }
    TJvInspectorCompoundColumn *Columns(int index) const;
    int IndexOfColumn(const TJvInspectorCompoundColumn *column) const;
    int IndexOfColumn(const TJvCustomInspectorItem *item) const;
    int SelectedColumnIndex() const { return m_selectedColumnIndex; }
    TJvInspectorCompoundColumn *SelectedColumn() const { return Columns(m_selectedColumnIndex); }
    void SetSelectedColumnIndex(int index);
    void SetSelectedColumn(TJvInspectorCompoundColumn *column);
    // Shares out the percentages; changed keeps what it asked for.
    void RecalcColumnWidths(TJvInspectorCompoundColumn *changed = nullptr);
    // Gives each column's item its piece of rect as its own rectangle of kind, the pieces
    // separated by dividerWidth pixels.
    void DivideRect(int kind, const QRect &rect, int dividerWidth = 1);

    bool SingleName() const { return m_singleName; }
    void SetSingleName(bool value);
    QString DisplayName() const override;

    QString DisplayValue() const override;
    void InitEdit() override;
    void DoneEdit(bool cancel) override;
    TJvCustomInspectorItem *focusedPart() override;
    void selectColumnAt(QPoint point) override;
    void MouseDown(QPoint point, Qt::MouseButton button, bool doubleClick) override;
    void NameDoubleClick() override;

protected:
    using TJvCustomInspectorItem::TJvCustomInspectorItem;

private:
    std::unique_ptr<TJvCustomInspectorItem> takeChild(TJvCustomInspectorItem *item);

    std::vector<std::unique_ptr<TJvInspectorCompoundColumn>> m_columns;
    int m_selectedColumnIndex = -1;
    bool m_singleName = false;
    bool m_singleNameUseFirstCol = false;

    friend class InspectorState;
};
