#pragma once

#include <PropertyGridHost.h>
#include <PropertyGridTypes.h>

#include <functional>
#include <memory>
#include <vector>

// A screenless host: a client area of a chosen size, a focus that is the control's, the editor's,
// the list's or elsewhere, plain editors and lists, recorded error boxes and a clock the test sets.
class FakeInspectorHost : public InspectorHost
{
public:
    enum class Focus { Elsewhere, Control, Editor, List };

    class Editor : public InspectorEditor
    {
    public:
        explicit Editor(FakeInspectorHost &host) : m_host(host) {}
        QString text() const override { return m_text; }
        void setText(const QString &text) override { m_text = text; }
        bool isModified() const override { return m_modified; }
        void setModified(bool value) override { m_modified = value; }
        void clearUndo() override { }
        // True only while the host's focus is Editor and this is the editor that last took it, so
        // an older editor stops reporting focus once a newer one takes it.
        bool hasFocus() const override { return m_host.focus == Focus::Editor && m_host.focusedEditor == this; }
        // The flag is ignored; taking focus always makes this the host's focused editor.
        void takeFocus(bool) override
        {
            m_host.focus = Focus::Editor;
            m_host.focusedEditor = this;
        }
        void selectAllText() override { }
        void setReadOnly(bool value) override { readOnly = value; }
        void setLook(bool fixed, bool disabled) override
        {
            fixedValue = fixed;
            grey = disabled;
        }
        void setMaxLength(int value) override { maxLength = value; }
        void setBounds(const QRect &rect) override { bounds = rect; }
        // Typing as a person does: the text changes and is marked modified.
        void type(const QString &text)
        {
            m_text = text;
            m_modified = true;
        }

        bool readOnly = false;
        bool fixedValue = false;
        bool grey = false;
        int maxLength = 0;
        QRect bounds;

    private:
        FakeInspectorHost &m_host;
        QString m_text;
        bool m_modified = false;
    };

    class List : public InspectorList
    {
    public:
        explicit List(FakeInspectorHost &host) : m_host(host) {}
        // Replaces the whole contents on each call, copying the entries through count and At.
        void setEntries(const InspectorEntries &values) override
        {
            entries.clear();
            for (int i = 0; i < values.count; ++i)
                entries.append(values.At(i));
        }
        int entryCount() const override { return int(entries.size()); }
        // QStringList::value returns an empty string for an index out of range, so no bounds check
        // is needed here.
        QString entry(int index) const override { return entries.value(index); }
        int currentIndex() const override { return current; }
        void setCurrentIndex(int index) override { current = index; }
        void showAt(const QRect &rect) override
        {
            shown = true;
            screenRect = rect;
            // Showing the list moves focus to it, which hideList relies on to hand focus back.
            m_host.focus = Focus::List;
        }
        void hideList() override
        {
            shown = false;
            // Focus returns to Editor only if the list still had it, so hiding does not pull focus
            // away from the control or elsewhere. focusedEditor is left as it was.
            if (m_host.focus == Focus::List)
                m_host.focus = Focus::Editor;
        }
        void pressAt(QPoint point) override { pressedAt = point; }

        QStringList entries;
        int current = -1;
        bool shown = false;
        QRect screenRect;
        QPoint pressedAt;

    private:
        FakeInspectorHost &m_host;
    };

    QSize clientSize() const override { return size; }
    void invalidate() override { ++repaints; }
    void scrollBarsChanged() override { }
    bool controlHasFocus() const override { return focus == Focus::Control; }
    void focusControl() override { focus = Focus::Control; }
    // One height for every font, so row and list heights in tests are multiples of 13.
    int textHeight(bool) const override { return 13; }
    // For example, "abc" measures 3 * 7 = 21 pixels.
    int textWidth(const QString &text) const override { return int(text.size()) * 7; }
    // Tests undo this by subtracting QPoint(100, 100) when they turn a list's screen rect back
    // into client coordinates.
    QPoint mapToScreen(QPoint point) const override { return point + QPoint(100, 100); }
    int screenBottom() const override { return 1000; }
    // The editor stays in the vector after release; only liveEditors records whether one is in
    // use.
    InspectorEditor *createEditor(bool) override
    {
        editors.push_back(std::make_unique<Editor>(*this));
        ++liveEditors;
        return editors.back().get();
    }
    // Nothing is freed. If the released editor had focus, focus falls to Elsewhere so a later
    // hasFocus cannot report a dead editor.
    void releaseEditor(InspectorEditor *editor) override
    {
        --liveEditors;
        if (focusedEditor == editor) {
            focusedEditor = nullptr;
            if (focus == Focus::Editor)
                focus = Focus::Elsewhere;
        }
    }
    InspectorList *createList() override
    {
        lists.push_back(std::make_unique<List>(*this));
        return lists.back().get();
    }
    void releaseList(InspectorList *) override { }
    void showError(const QString &text) override { errors.append(text); }
    qint64 currentMilliseconds() const override { return clock; }
    // With no dialog answer set, the dialog counts as cancelled.
    bool editFont(TFont &font) override { return fontDialog ? fontDialog(font) : false; }
    bool editStrings(QStringList &strings, const std::function<void()> &autoUpdate) override
    {
        return stringsDialog ? stringsDialog(strings, autoUpdate) : false;
    }
    QStringList screenFontNames() const override { return fonts; }

    // Assumes the newest editor is the live one; returns null once every created editor has been
    // released.
    Editor *editor() const { return liveEditors > 0 ? editors.back().get() : nullptr; }
    // releaseList does nothing, so this keeps returning the newest list even after it is released.
    List *list() const { return lists.empty() ? nullptr : lists.back().get(); }

    QSize size{300, 200};
    Focus focus = Focus::Elsewhere;
    Editor *focusedEditor = nullptr;
    int repaints = 0;
    // Creations minus releases; tests use it to see whether the grid currently holds an editor.
    int liveEditors = 0;
    QStringList errors;
    qint64 clock = 0;
    // The dialogs as the test answers them.
    std::function<bool(TFont &)> fontDialog;
    std::function<bool(QStringList &, const std::function<void()> &)> stringsDialog;
    QStringList fonts;
    std::vector<std::unique_ptr<Editor>> editors;
    std::vector<std::unique_ptr<List>> lists;
};
