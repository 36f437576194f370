#pragma once

#include "PropertyGridData.h"
#include "PropertyGridHost.h"
#include "PropertyGridItems.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TJvInspectorCustomCompoundItem;

enum class TInspectorCategoryType { iktCategory = 0, iktAlpha = 1 };

// What the pointer would do at a point: the cursor the control shows.
enum class InspectorCursor { Default, HorizontalSplit, VerticalSplit };

// Scroll bar actions.
enum class InspectorScroll { LineUp, LineDown, PageUp, PageDown, ThumbPosition, Top, Bottom };

// The state of the property inspector without a screen: the item tree under its root, the rows,
// selection, scrolling, divider, bands, update locks and deferred sorts, and the decisions of
// keys and pointer. The widget paints it and turns input into calls; the editor and the list are
// reached through the host.
class InspectorState
{
public:
    using ItemEvent = std::function<void(TJvCustomInspectorItem *item)>;
    using DataEvent = std::function<void(TJvCustomInspectorData *data)>;
    using BeforeItemCreateEvent =
        std::function<TInspectorItemClass(TJvCustomInspectorData *data, TInspectorItemClass itemClass)>;
    using BeforeSelectionEvent = std::function<bool(TJvCustomInspectorItem *newItem)>; // returns Allow
    using NotifyEvent = std::function<void()>;

    explicit InspectorState(InspectorHost &host);
    ~InspectorState();
    InspectorState(const InspectorState &) = delete;
    InspectorState &operator=(const InspectorState &) = delete;

    // Whether an inspector state at this address is alive (data notifications after a rebuild).
    static bool isAlive(const InspectorState *state);
    InspectorHost &host() const { return m_host; }

    TJvCustomInspectorItem *Root() const { return m_root.get(); }

    // Properties.
    int BandWidth() const { return m_bandWidth; }
    void SetBandWidth(int value);
    TInspectorCategoryType CategoryType() const { return m_categoryType; }
    void SetCategoryType(TInspectorCategoryType value);
    bool RelativeDivider() const { return m_relativeDivider; }
    void SetRelativeDivider(bool value);
    int Divider() const { return m_divider; }
    void SetDivider(int value);
    int ItemHeight() const { return m_itemHeight; }
    void SetItemHeight(int value);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value) { m_readOnly = value; }
    bool UseBands() const { return m_useBands; }
    void SetUseBands(bool value);
    bool WantTabs() const { return m_wantTabs; }
    void SetWantTabs(bool value) { m_wantTabs = value; }
    const QImage &CollapseButton() const { return m_collapseButton; }
    void SetCollapseButton(const QImage &image);
    const QImage &ExpandButton() const { return m_expandButton; }
    void SetExpandButton(const QImage &image);

    // Events (an empty one is skipped; hosts clear them by assigning nothing).
    DataEvent AfterDataCreate;
    ItemEvent AfterItemCreate;
    BeforeItemCreateEvent BeforeItemCreate;
    BeforeSelectionEvent BeforeSelection;
    DataEvent OnDataValueChanged;
    NotifyEvent OnItemSelected;
    ItemEvent OnItemValueChanged;
    NotifyEvent OnCategoryTypeChanged;

    // Rows and selection.
    int VisibleCount() const { return int(m_visible.size()); }
    TJvCustomInspectorItem *VisibleItems(int index) const;
    int VisibleIndex(const TJvCustomInspectorItem *item) const;
    int SelectedIndex() const { return m_selectedIndex; }
    TJvCustomInspectorItem *Selected() const { return m_selected; }
    // The selected item, or for a compound item the item of its selected column: the one that edits.
    TJvCustomInspectorItem *FocusedItem() const { return m_selected ? m_selected->focusedPart() : nullptr; }
    void SetSelectedIndex(int value);
    void SelectItem(TJvCustomInspectorItem *item);
    void ScrollIntoView(TJvCustomInspectorItem *item);
    bool Focused() const;

    // Geometry.
    int TopIndex() const { return m_topIndex; }
    void SetTopIndex(int value);
    int ImageHeight();
    void CalcImageHeight();
    const std::vector<int> &BandStarts();
    int BandForIndex(int index);
    int IdxToY(int index) const;
    int YToIdx(int y) const;
    int DividerAbs() const;
    void SetDividerAbs(int x);
    int LastFullVisible() const;
    int ItemAtPoint(QPoint point, QRect *rect = nullptr);
    QRect GetItemRect(const TJvCustomInspectorItem *item) const;
    QRect GetButtonRect(int index) const;
    QRect GetPaintRect() const;
    int rowWidth() const;

    // Scroll bars: range, page and position of the vertical (no bands) or horizontal bar.
    struct ScrollBarState
    {
        bool horizontal = false;
        int maximum = 0;
        int page = 0;
        int position = 0;
    };
    ScrollBarState scrollBar();
    void VerticalScroll(InspectorScroll action, int position = 0);
    void HorizontalScroll(InspectorScroll action, int position = 0);
    void MouseWheel(int delta);
    void Resized();
    // 1 below a client height of 32768 pixels, else the client height / 32767.
    double ScaleFactor() const;

    // Updates.
    void BeginUpdate();
    void EndUpdate();
    int LockCount() const { return m_lockCount; }
    void SetLockCount(int value);
    void InvalidateView();
    void InvalidateVisibleList();
    void InvalidateHeight();
    void NotifySort(TJvCustomInspectorItem *item);
    void RemoveNotifySort(TJvCustomInspectorItem *item);
    void RebuildVisible();
    quint32 PaintGeneration() const { return m_paintGeneration; }
    void IncPaintGeneration() { ++m_paintGeneration; }
    // Before a paint: a pending rebuild runs, the generation advances.
    void preparePaint();
    // The rows a paint lays out: every row from TopIndex on that starts inside the client area
    // (band by band with bands), each with its row rectangle.
    std::vector<std::pair<int, QRect>> paintRows();
    // Lays out one row's rectangles (name, value, button, editor) as the painter draws them.
    void LayoutRow(TJvCustomInspectorItem *item, const QRect &row);
    // Lays out every row of a paint without painting (tests, hit testing before a paint).
    void LayoutRows();
    // The button image of a row: collapse, expand or none.
    QImage buttonImage(const TJvCustomInspectorItem *item) const;
    static QImage defaultButtonImage(bool expand, QRgb fill);

    // Keys; true when the key is consumed.
    bool KeyDown(int key, Qt::KeyboardModifiers modifiers);
    bool KeyUp(int key, Qt::KeyboardModifiers modifiers) const;

    // Pointer, in client coordinates.
    void MouseDown(QPoint point, Qt::MouseButton button, bool doubleClick);
    InspectorCursor MouseMove(QPoint point);
    void MouseUp(QPoint point, Qt::MouseButton button);
    bool isDraggingDivider() const { return m_draggingDivider; }

    // Focus and activation.
    void FocusEnter();
    void FocusLeave();
    void Activate();
    void Deactivate();
    void CloseDropDown();
    void PointerEnterOrLeave(QPoint point);

    // From items and data.
    void DoAfterItemCreate(TJvCustomInspectorItem *item);
    TInspectorItemClass DoBeforeItemCreate(TJvCustomInspectorData *data, TInspectorItemClass itemClass);
    bool DoBeforeSelection(TJvCustomInspectorItem *newItem);
    void DoDataValueChanged(TJvCustomInspectorData *data);
    void DoItemSelected();
    void itemDestroying(TJvCustomInspectorItem *item);
    // An applied value failed: the error box, the text stays.
    void reportError(const QString &text);

private:
    bool validatePending();
    void forceDeselect();
    void selectPrevious();
    void selectNext();
    // Tab and Shift+Tab: the next or previous column of a compound row, else the next or
    // previous row (a compound row reached so starts at its first or last column).
    void tabForward();
    void tabBackward();
    void layoutColumns(TJvInspectorCustomCompoundItem *compound, const QRect &row);
    void pageUp();
    void pageDown();
    bool keyTable(int key, TJvCustomInspectorItem *selected, bool editorFocused);
    int clientWidth() const;
    int clientHeight() const;
    int bandCount();
    void computeBandStarts();
    int maxTopIndex();
    void updateScrollBars();

    InspectorHost &m_host;
    std::unique_ptr<TJvCustomInspectorItem> m_root;
    std::vector<std::pair<QString, TJvCustomInspectorItem *>> m_visible;
    std::vector<TJvCustomInspectorItem *> m_pendingSorts;
    std::vector<int> m_bandStartsWithScrollBar;
    std::vector<int> m_bandStartsWithoutScrollBar;
    QImage m_collapseButton;
    QImage m_expandButton;
    TJvCustomInspectorItem *m_selected = nullptr;
    TJvCustomInspectorItem *m_sizingItem = nullptr;
    int m_bandWidth = 150;
    TInspectorCategoryType m_categoryType = TInspectorCategoryType::iktCategory;
    bool m_relativeDivider = false;
    int m_divider = 75;
    int m_itemHeight = 17;
    bool m_readOnly = false;
    bool m_useBands = false;
    bool m_wantTabs = false;
    int m_selectedIndex = -1;
    int m_topIndex = 0;
    int m_imageHeight = 0;
    bool m_bandsValid = false;
    int m_lockCount = 0;
    bool m_needRebuild = false;
    bool m_needRedraw = false;
    quint32 m_paintGeneration = 1;
    bool m_draggingDivider = false;
    bool m_sizingBand = false;
    int m_sizingBandIndex = 0;
    int m_wheelRemainder = 0;
    bool m_destroying = false;
};
