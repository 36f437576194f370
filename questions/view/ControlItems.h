#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTextCursor>

#include <optional>

class QTextEdit;
class QWidget;

// Control items of a rich-text pane: widgets (buttons, radio buttons, check boxes) that stand
// in the text at a placeholder of their size and float over it, following every scroll,
// resize, reflow and edit made before them. The question pane of the view frames and the
// question editor of the authoring frames both place their choice buttons this way. The
// widgets become children of the pane's viewport, which owns them.
class ControlItems : public QObject
{
    Q_OBJECT

public:
    explicit ControlItems(QTextEdit &pane);
    ControlItems(const ControlItems &) = delete;
    ControlItems &operator=(const ControlItems &) = delete;

    // Inserts a placeholder of the widget's size at the cursor (the cursor ends after it).
    void InsertControl(QTextCursor &cursor, QWidget *widget);
    // Between these two the text only grows behind the controls inserted: they keep their
    // position as a number and get the cursor that follows edits at the end, so that
    // building a pane of n controls does not move n cursors at each of its edits.
    void BeginAppending();
    void EndAppending();
    // Inserts an empty placeholder of the given height, centred on the text of its line.
    void InsertLineSpacer(QTextCursor &cursor, int height);
    // Frees every control widget (later: a clear may run inside one's click handler).
    void ClearControls();
    // Forgets the controls whose placeholder is gone from the text (its row was deleted)
    // and frees their widgets.
    void DropRemovedControls();
    // Places every control over its placeholder.
    void LayoutControls();
    // Moves every control by the pane's scroll from where LayoutControls last placed it: a
    // scroll leaves the text where it was, so the placeholders need not be looked up again.
    void FollowScroll();
    // Places them once the event loop runs again; several requests make one layout.
    void ScheduleLayout();
    // The widget's placeholder rectangle in viewport coordinates; null when not laid out.
    QRect ControlRect(const QWidget *widget) const;
    // The rectangle of an object of the size standing at position of the pane's text, in
    // viewport coordinates; null when its line is not laid out.
    static QRectF PlaceholderRect(const QTextEdit &pane, int position, const QSizeF &size);

Q_SIGNALS:
    void ControlsLaidOut();

private:
    struct Control
    {
        QPointer<QWidget> widget;
        QTextCursor anchor;  // follows edits made before the placeholder; null while appending
        int position = 0;    // the placeholder's position while appending
        // Where the last layout placed the widget, in document coordinates; empty when it
        // found no placeholder.
        std::optional<QPoint> place;
    };

    static int positionOf(const Control &control);
    // The pane's scroll bar values, in pixels.
    QPoint scrollOffset() const;
    bool isPlaceholderAt(int position) const;

    QTextEdit &m_pane;
    QList<Control> m_controls;
    bool m_isLayoutScheduled = false;
    bool m_isAppending = false;
};
