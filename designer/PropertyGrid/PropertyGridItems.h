#pragma once

#include "PropertyGridData.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class InspectorEditor;
class InspectorList;
struct InspectorEntries;
class InspectorState;

// Item flags.
namespace InspectorItemFlag {
constexpr quint16 iifReadOnly = 0x0001;
constexpr quint16 iifHidden = 0x0002;
constexpr quint16 iifExpanded = 0x0004;
constexpr quint16 iifVisible = 0x0008;
constexpr quint16 iifQualifiedNames = 0x0010;
constexpr quint16 iifAutoUpdate = 0x0020;
constexpr quint16 iifMultiLine = 0x0040;
constexpr quint16 iifValueList = 0x0080;
constexpr quint16 iifAllowNonListValues = 0x0100;
constexpr quint16 iifOwnerDrawListFixed = 0x0200;
constexpr quint16 iifOwnerDrawListVariable = 0x0400;
constexpr quint16 iifEditButton = 0x0800;
constexpr quint16 iifFixedValue = 0x1000;
} // namespace InspectorItemFlag
using TInspectorItemFlags = quint16;

// Row-sizing identifiers that stand for a measured height.
namespace TItemRowSizing {
constexpr int irsNoReSize = 0;
constexpr int irsNameHeight = 0x10000000;
constexpr int irsValueHeight = 0x20000000;
constexpr int irsItemHeight = 0x40000000;
} // namespace TItemRowSizing

// Kinds of the rectangles an item keeps from the last paint.
enum TInspectorPaintRect {
    iprItem = 0,
    iprButtonArea,
    iprBtnSrcRect,
    iprBtnDstRect,
    iprNameArea,
    iprName,
    iprValueArea,
    iprValue,
    iprEditValue,
    iprEditButton,
    iprCount
};

class TJvCustomInspectorItem;

// The height rules of one row.
class TJvInspectorItemSizing
{
public:
    explicit TJvInspectorItemSizing(TJvCustomInspectorItem *item) : m_item(item) {}

    int MinHeight() const { return m_minHeight; }
    void SetMinHeight(int value);
    int SizingFactor() const { return m_sizingFactor; }
    void SetSizingFactor(int value);
    bool Sizable() const { return m_sizable; }
    void SetSizable(bool value) { m_sizable = value; }

private:
    TJvCustomInspectorItem *m_item;
    int m_minHeight = 0;
    int m_sizingFactor = 0;
    bool m_sizable = false;
};

// One row of the inspector and the node of its item tree: owns its children, keeps its flags,
// names, order, height and the rectangles of the last paint, and carries the in-place editor
// while it is selected. Hosts create items through TJvInspectorVarData::New or a kind's Create.
class TJvCustomInspectorItem
{
public:
    using ValueChangedEvent = std::function<void(TJvCustomInspectorItem *sender)>;
    using ValidateEvent = std::function<bool(const QString &text)>; // returns Accept
    using GetValueListEvent = std::function<void(TJvCustomInspectorItem *sender, QStringList &strings)>;
    using CompareEvent = std::function<int(TJvCustomInspectorItem *sender, TJvCustomInspectorItem *item1,
                                           TJvCustomInspectorItem *item2)>;

    // Creates an item of this base class under parent (which owns it).
    static TJvCustomInspectorItem *Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data);
    virtual ~TJvCustomInspectorItem();
    TJvCustomInspectorItem(const TJvCustomInspectorItem &) = delete;
    TJvCustomInspectorItem &operator=(const TJvCustomInspectorItem &) = delete;

    // Tree.
    int Count() const { return int(m_items.size()); }
    TJvCustomInspectorItem *Items(int index) const;
    int IndexOf(const TJvCustomInspectorItem *item) const;
    int IndexOf(const TJvCustomInspectorData *data) const;
    // Takes an item that has no parent yet.
    void Add(std::unique_ptr<TJvCustomInspectorItem> item);
    void Insert(int index, std::unique_ptr<TJvCustomInspectorItem> item);
    void Delete(int index);
    void Delete(TJvCustomInspectorItem *item);
    void Delete(TJvCustomInspectorData *data);
    void Clear();
    TJvCustomInspectorItem *Parent() const { return m_parent; }
    InspectorState *Inspector() const { return m_inspector; }
    void SetInspector(InspectorState *inspector) { m_inspector = inspector; }
    TJvCustomInspectorData *Data() const { return m_data; }
    // The data went first: the row shows it has none.
    void ForgetData()
    {
        m_data = nullptr;
        m_dataForgotten = true;
    }

    // Names and levels.
    virtual QString DisplayName() const;
    void SetDisplayName(const QString &value);
    int Level() const;
    TJvCustomInspectorItem *DisplayParent() const;
    TJvCustomInspectorItem *ParentCategory() const;
    TJvCustomInspectorItem *Category() const;
    TJvCustomInspectorItem *NextSibling() const;
    bool HasVisibleChildren() const;
    virtual bool IsCategory() const { return false; }
    // A column of a compound item: shown inside its compound's row, never a row itself.
    bool IsCompoundColumn() const;
    // The item that edits for this row: itself, or a compound item's selected column.
    virtual TJvCustomInspectorItem *focusedPart() { return this; }
    // A compound item: selects the column under point (inspector coordinates).
    virtual void selectColumnAt(QPoint) { }

    // Flags.
    TInspectorItemFlags Flags() const { return m_flags; }
    virtual void SetFlags(TInspectorItemFlags value);
    bool hasFlag(TInspectorItemFlags flag) const { return (m_flags & flag) != 0; }
    bool ReadOnly() const { return hasFlag(InspectorItemFlag::iifReadOnly); }
    void SetReadOnly(bool value) { setFlag(InspectorItemFlag::iifReadOnly, value); }
    bool Hidden() const { return hasFlag(InspectorItemFlag::iifHidden); }
    void SetHidden(bool value) { setFlag(InspectorItemFlag::iifHidden, value); }
    bool Expanded() const { return hasFlag(InspectorItemFlag::iifExpanded); }
    void SetExpanded(bool value) { setFlag(InspectorItemFlag::iifExpanded, value); }
    bool Visible() const { return hasFlag(InspectorItemFlag::iifVisible); }
    void SetVisible(bool value) { setFlag(InspectorItemFlag::iifVisible, value); }
    bool QualifiedNames() const { return hasFlag(InspectorItemFlag::iifQualifiedNames); }
    void SetQualifiedNames(bool value) { setFlag(InspectorItemFlag::iifQualifiedNames, value); }
    bool AutoUpdate() const { return hasFlag(InspectorItemFlag::iifAutoUpdate); }
    void SetAutoUpdate(bool value) { setFlag(InspectorItemFlag::iifAutoUpdate, value); }
    bool MultiLine() const { return hasFlag(InspectorItemFlag::iifMultiLine); }
    void SetMultiline(bool value) { setFlag(InspectorItemFlag::iifMultiLine, value); }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool value);

    // Order of the children.
    int SortKind() const { return m_sortKind; }
    void SetSortKind(int value);
    void SetOnCompare(CompareEvent handler);
    int DisplayIndex() const { return m_displayIndex; }
    void SetDisplayIndex(int value);
    void SetDisplayIndexValue(int value) { m_displayIndex = value; }
    QString SortName() const;
    void BuildSortList(std::vector<TJvCustomInspectorItem *> &list) const;
    void ApplySortOrder();
    void InvalidateSort();

    // Height.
    int Height() const;
    void SetHeight(int value);
    int RowCount() const { return m_rowCount; }
    void SetRowCount(int value);
    TJvInspectorItemSizing &RowSizing() { return m_rowSizing; }
    const TJvInspectorItemSizing &RowSizing() const { return m_rowSizing; }

    // Rectangles of the last paint (empty when the item was not painted then).
    QRect Rects(int kind) const;
    void SetRects(int kind, const QRect &rect);

    // Notifications.
    void InvalidateItem();
    void InvalidateList();
    virtual void DataValueChanged();
    void DoValueChanged();

    // Value as text (kinds override). DisplayValue throws the data's errors.
    virtual QString DisplayValue() const;
    virtual void SetDisplayValue(const QString &value);
    virtual void GetValueList(QStringList &strings);
    // The value list as the drop-down and the stepping keys read it: by default GetValueList's;
    // a kind whose list may be very long reads its entries where they live.
    virtual InspectorEntries GetValueEntries();
    // Whether the value list's entries are font names, each drawn in its own font.
    virtual bool listEntriesInOwnFont() const { return false; }
    // The text a row shows: the value, or what went wrong reading it.
    QString ValueText() const;

    // Editing (selected row).
    bool Editing() const { return m_editing; }
    InspectorEditor *EditCtrl() const { return m_editCtrl; }
    InspectorList *ListBox() const { return m_listBox; }
    bool DroppedDown() const { return m_droppedDown; }
    bool Pressed() const { return m_pressed; }
    bool Tracking() const { return m_tracking; }
    bool hasButton() const;
    virtual bool CanEdit() const;
    virtual void InitEdit();
    virtual void DoneEdit(bool cancel);
    // Throws what writing the value throws; the editor keeps its text then.
    virtual void Apply();
    virtual void Undo();
    void SetFocus();
    bool EditFocused() const;
    virtual void SetEditText(const QString &text, bool select);
    virtual void SelectValue(int delta);
    virtual void StepEditText(int delta);
    virtual void NameDoubleClick();
    virtual void Edit();
    void DoEditButton();
    void DropDown();
    void CloseUp(bool apply);
    bool DoValidate(const QString &text);
    // The text the editor holds as it would be applied (integers are trimmed).
    virtual QString editorValueText() const;
    // The editor's own keys after the inspector's table; true when consumed.
    virtual bool EditKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // Filters a typed character; false rejects it. May change the character.
    virtual bool EditKeyPress(QChar &character);
    void EditChange();
    // Keys reaching the editor while the item has a value list; true when consumed.
    bool ListKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // The list's own typing: incremental search; true when consumed.
    bool ListKeyPress(int key, const QString &text);
    void ListMouseUp(bool inside);
    void ListExit();
    void DoDeactivate();
    // Pointer on the row (inspector coordinates).
    virtual void MouseDown(QPoint point, Qt::MouseButton button, bool doubleClick);
    void MouseMove(QPoint point);
    void MouseUp(QPoint point, Qt::MouseButton button);
    void TrackButton(QPoint point);
    void StopTracking();
    void RefreshButtonHotState(QPoint point);
    bool isButtonHot() const { return m_buttonHot; }
    // Tells whether the item still exists after a handler ran.
    std::weak_ptr<int> lifeToken() const { return m_life; }

    ValueChangedEvent OnValueChanged;
    ValidateEvent OnValidate;
    ValueChangedEvent OnEditButtonClick;
    GetValueListEvent OnGetValueList;

protected:
    explicit TJvCustomInspectorItem(TJvCustomInspectorData *data);
    // Puts an item made by a kind's constructor under parent and runs what follows creation.
    template<typename T>
    static T *attach(TJvCustomInspectorItem *parent, std::unique_ptr<T> item)
    {
        T *raw = item.get();
        raw->SetFlags(raw->Flags());
        if (parent)
            parent->Add(std::move(item));
        raw->afterCreate();
        return raw;
    }
    void setFlag(TInspectorItemFlags flag, bool value);
    void storeFlags(TInspectorItemFlags value);
    // Editing without an editor (a check box row).
    void markEditing(bool value) { m_editing = value; }
    void moveItem(TJvCustomInspectorItem *item, int displayIndex);

private:
    void afterCreate();
    void setParent(TJvCustomInspectorItem *parent);
    void sortChildren();
    void freeEditor();
    // Puts the entry of the value list delta places on (wrapping round) from the item's value,
    // or from the editor's text, into the editor, marked changed; false when there was none.
    bool stepInValueList(int delta, bool fromValue);

    TJvCustomInspectorData *m_data;
    int m_displayIndex = -1;
    QString m_displayName;
    bool m_droppedDown = false;
    InspectorEditor *m_editCtrl = nullptr;
    bool m_editing = false;
    TInspectorItemFlags m_flags = InspectorItemFlag::iifVisible;
    int m_rowCount = 0;
    InspectorState *m_inspector = nullptr;
    std::vector<std::unique_ptr<TJvCustomInspectorItem>> m_items;
    InspectorList *m_listBox = nullptr;
    CompareEvent m_onCompare;
    TJvCustomInspectorItem *m_parent = nullptr;
    quint32 m_rectStamp = 0;
    bool m_pressed = false;
    bool m_buttonHot = false;
    std::array<QRect, iprCount> m_rects{};
    TJvInspectorItemSizing m_rowSizing{this};
    int m_sortKind = 1;
    bool m_tracking = false;
    bool m_enabled = true;
    bool m_destroying = false;
    bool m_endingEdit = false;
    bool m_dataForgotten = false;
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
    QRect m_listScreenRect;
    QRect m_editorPlace;
    QString m_searchText;
    qint64 m_lastSearchKey = 0;

    friend class InspectorState;
    friend class TJvInspectorCustomCompoundItem;
};

// A group header: never editable.
class TJvInspectorCustomCategoryItem : public TJvCustomInspectorItem
{
public:
    static TJvInspectorCustomCategoryItem *Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data = nullptr);
    bool IsCategory() const override { return true; }
    void SetFlags(TInspectorItemFlags value) override;

protected:
    using TJvCustomInspectorItem::TJvCustomInspectorItem;
};

using TJvInspectorCategoryItem = TJvInspectorCustomCategoryItem;
