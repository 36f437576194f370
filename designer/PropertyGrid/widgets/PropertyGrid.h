#pragma once

#include <PropertyGridHost.h>
#include <PropertyGridState.h>
#include <OXAComponents.h>

#include <QAbstractScrollArea>
#include <QPointer>

#include <functional>
#include <memory>

class TJvInspectorPainter;

// The property inspector control: rows of named values under collapsible categories, with an
// in-place editor on the selected row. The rows, selection and input decisions live in
// InspectorState; this widget paints through its painter, hosts the editor and the list, and
// turns Qt's input, focus and activation into calls on the state.
class TCustomInspector : public FlatBorderControl<QAbstractScrollArea>, public InspectorHost
{
    Q_OBJECT

public:
    explicit TCustomInspector(QWidget *parent = nullptr);
    ~TCustomInspector() override;

    InspectorState &State() { return *m_state; }
    const InspectorState &State() const { return *m_state; }

    // The operations hosts use, as the state has them.
    TJvCustomInspectorItem *Root() const { return m_state->Root(); }
    TJvCustomInspectorItem *Selected() const { return m_state->Selected(); }
    int SelectedIndex() const { return m_state->SelectedIndex(); }
    void SetSelectedIndex(int index) { m_state->SetSelectedIndex(index); }
    void SelectItem(TJvCustomInspectorItem *item) { m_state->SelectItem(item); }
    int VisibleCount() const { return m_state->VisibleCount(); }
    TJvCustomInspectorItem *VisibleItems(int index) const { return m_state->VisibleItems(index); }
    int TopIndex() const { return m_state->TopIndex(); }
    void SetTopIndex(int index) { m_state->SetTopIndex(index); }
    void BeginUpdate() { m_state->BeginUpdate(); }
    void EndUpdate() { m_state->EndUpdate(); }
    void CloseDropDown() { m_state->CloseDropDown(); }
    bool Focused() const { return m_state->Focused(); }
    int Divider() const { return m_state->Divider(); }
    void SetDivider(int value) { m_state->SetDivider(value); }
    bool RelativeDivider() const { return m_state->RelativeDivider(); }
    void SetRelativeDivider(bool value) { m_state->SetRelativeDivider(value); }
    int ItemHeight() const { return m_state->ItemHeight(); }
    void SetItemHeight(int value) { m_state->SetItemHeight(value); }
    int BandWidth() const { return m_state->BandWidth(); }
    void SetBandWidth(int value) { m_state->SetBandWidth(value); }
    bool UseBands() const { return m_state->UseBands(); }
    void SetUseBands(bool value) { m_state->SetUseBands(value); }
    bool ReadOnly() const { return m_state->ReadOnly(); }
    void SetReadOnly(bool value) { m_state->SetReadOnly(value); }
    bool WantTabs() const { return m_state->WantTabs(); }
    void SetWantTabs(bool value) { m_state->SetWantTabs(value); }

    // The painter draws the rows; it serves one inspector. Throws EInspector "Inspector
    // painter can only be linked to one inspector." for a painter of another inspector.
    TJvInspectorPainter *Painter() const { return m_painter; }
    void SetPainter(TJvInspectorPainter *painter);
    void painterDestroyed(TJvInspectorPainter *painter);

    // Whether the focus lies in the control, its editor or its list (the selection colours).
    bool focusInside() const;
    // The clock of the list's incremental search (tests set their own).
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

    // InspectorHost
    QSize clientSize() const override;
    int horizontalScrollBarHeight() const override;
    int verticalScrollBarWidth() const override;
    bool hasWindow() const override { return !m_destroying; }
    void invalidate() override;
    void scrollBarsChanged() override;
    bool controlHasFocus() const override { return hasFocus(); }
    bool canFocus() const override { return isVisible() && isEnabled(); }
    void focusControl() override;
    int textHeight(bool bold) const override;
    int textWidth(const QString &text) const override;
    QPoint mapToScreen(QPoint point) const override;
    int screenBottom() const override;
    InspectorEditor *createEditor(bool multiLine) override;
    void releaseEditor(InspectorEditor *editor) override;
    InspectorList *createList() override;
    void releaseList(InspectorList *list) override;
    void showError(const QString &text) override;
    qint64 currentMilliseconds() const override;
    bool editFont(TFont &font) override;
    bool editStrings(QStringList &strings, const std::function<void()> &autoUpdate) override;
    QStringList screenFontNames() const override;

    // The font a TFont stands for, and back (the colour stays the TFont's).
    static QFont toQFont(const TFont &font);
    static void fromQFont(const QFont &chosen, TFont &font);

    // From the editor and the list.
    bool editorKeyDown(QKeyEvent *event);
    void focusMayLeave(Qt::FocusReason reason);

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateCursor(InspectorCursor cursor);
    bool listIsActivePopup() const;

    std::unique_ptr<InspectorState> m_state;
    TJvInspectorPainter *m_painter = nullptr;
    QPointer<QWidget> m_list;
    std::function<qint64()> m_clock;
    bool m_updatingScrollBars = false;
    bool m_destroying = false;
};

// The inspector as the Designer places it: a border style and the grouping mode.
class TInspector : public TCustomInspector
{
    Q_OBJECT

public:
    explicit TInspector(QWidget *parent = nullptr);

    TInspectorCategoryType CategoryType() const { return State().CategoryType(); }
    // Clears every item and tells OnCategoryTypeChanged; a refused deselection changes nothing.
    void SetCategoryType(TInspectorCategoryType value) { State().SetCategoryType(value); }
};
