#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

struct TFont;

// The entries of a value list, read one at a time where they live: a list as long as a file's
// sections is never copied into the drop-down.
struct InspectorEntries
{
    int count = 0;
    std::function<QString(int index)> entry;

    // The entries of a list of strings, kept with them.
    static InspectorEntries Of(const QStringList &strings);
    QString At(int index) const { return index >= 0 && index < count && entry ? entry(index) : QString(); }
    // The first entry equal to text ignoring case; -1 when none is.
    int IndexOfText(const QString &text) const;
};

// The in-place editor of the selected row as the inspector's state drives it. The widgets give
// a line edit or a memo; tests give a plain fake.
class InspectorEditor
{
public:
    virtual ~InspectorEditor() = default;
    virtual QString text() const = 0;
    // Replaces the text without a change notification.
    virtual void setText(const QString &text) = 0;
    virtual bool isModified() const = 0;
    virtual void setModified(bool value) = 0;
    virtual void clearUndo() = 0;
    virtual bool hasFocus() const = 0;
    virtual void takeFocus(bool selectText) = 0;
    virtual void selectAllText() = 0;
    virtual void setReadOnly(bool value) = 0;
    virtual void setLook(bool fixedValue, bool disabled) = 0;
    virtual void setMaxLength(int value) = 0;
    virtual void setBounds(const QRect &rect) = 0;
};

// The drop-down list of the selected row.
class InspectorList
{
public:
    virtual ~InspectorList() = default;
    virtual void setEntries(const InspectorEntries &entries) = 0;
    virtual int entryCount() const = 0;
    virtual QString entry(int index) const = 0;
    virtual int currentIndex() const = 0;
    virtual void setCurrentIndex(int index) = 0;
    // Shows the list at a rectangle in screen coordinates and gives it the focus.
    virtual void showAt(const QRect &screenRect) = 0;
    virtual void hideList() = 0;
    // A left-button press at a point in screen coordinates (a press on the button dragged into
    // the list).
    virtual void pressAt(QPoint screenPoint) = 0;
    // Entries that are font names are drawn each in its own font.
    virtual void setEntriesInOwnFont(bool) { }
};

// What the inspector's state needs from the window that shows it.
class InspectorHost
{
public:
    virtual ~InspectorHost() = default;
    virtual QSize clientSize() const = 0;
    virtual int horizontalScrollBarHeight() const { return 17; }
    virtual int verticalScrollBarWidth() const { return 17; }
    virtual bool hasWindow() const { return true; }
    // Repaint the control and its scroll bars from the state.
    virtual void invalidate() = 0;
    virtual void scrollBarsChanged() = 0;
    virtual bool controlHasFocus() const = 0;
    virtual bool canFocus() const { return true; }
    virtual void focusControl() = 0;
    // The height of "Wy" in the inspector's font, bold or not.
    virtual int textHeight(bool bold) const = 0;
    virtual int textWidth(const QString &text) const = 0;
    virtual QPoint mapToScreen(QPoint point) const = 0;
    virtual int screenBottom() const = 0;
    // The editor and list are the host's widgets; release hides them and frees them later, so
    // that one may be released from its own handler.
    virtual InspectorEditor *createEditor(bool multiLine) = 0;
    virtual void releaseEditor(InspectorEditor *editor) = 0;
    virtual InspectorList *createList() = 0;
    virtual void releaseList(InspectorList *list) = 0;
    // Shows an error box for an applied value that failed.
    virtual void showError(const QString &text) = 0;
    virtual qint64 currentMilliseconds() const = 0;
    virtual void capturePointer(bool capture) { }
    // The dialogs of the kinds that own one; each returns false when the user cancelled.
    // The font dialog on font (screen fonts); font is changed only on OK.
    virtual bool editFont(TFont &font) { return false; }
    // The string list editor on strings; with autoUpdate set, each change of the text is
    // written to strings at once and autoUpdate is called after it.
    virtual bool editStrings(QStringList &strings, const std::function<void()> &autoUpdate) { return false; }
    // The names of the fonts the screen offers.
    virtual QStringList screenFontNames() const { return {}; }
};
