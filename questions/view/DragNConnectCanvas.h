#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

class DropAndConnectState;
class QColor;
class QFont;
class QMouseEvent;
class QPainter;
class QSize;
class QString;
class QWidget;
class TConnectForm;
class TFlatScrollBox;

// The drag area of drop and connect, shared by the view frame and the editor: the scroll box
// with its content, the connectors window and the outline a drag shows. The object boxes, the
// connections' lines and their labels are no widgets: the content paints, from the
// DropAndConnectState it shows, only those that cross the area being painted (lines lowest,
// labels highest), and finds the box or label under a press in the state. Presses and drops are
// reported to the owner, which changes the state and has the canvas follow it. Every position
// is in the content's coordinates, never in the scrolled viewport's.
class DragNConnectCanvas : public QObject
{
    Q_OBJECT

public:
    // The outline of a dragged box or label.
    static const QColor &OutlineColour();
    // The font of a connection's label; bold while the connection is selected.
    static QFont LabelFont(bool bold);
    // The size of a label showing text in that font.
    static QSize LabelSize(const QString &text, bool bold);

    // The state must outlive the canvas; the scroll box is created as a child of parent.
    DragNConnectCanvas(const DropAndConnectState &state, QWidget *parent);
    DragNConnectCanvas(const DragNConnectCanvas &) = delete;
    DragNConnectCanvas &operator=(const DragNConnectCanvas &) = delete;

    TFlatScrollBox *ScrollBox() const { return m_scrollBox; }
    QWidget *Content() const { return m_content; }
    TConnectForm *ConnectForm() const { return m_connectForm; }
    QWidget *Outline() const { return m_outline; }

    // Drags start only while allowed (not in answer mode).
    void SetDragAllowed(bool value) { m_isDragAllowed = value; }
    // The content follows the state: what is in view is painted again (a change of the boxes'
    // selection), and with the connections also its size takes in every box and label again. A
    // change of one box repaints only where it was and is.
    void SyncObjects();
    void SyncConnections();
    void SyncAll();
    void RepaintObject(int index, const QRect &before);
    // The connectors window to the top-right corner of the visible area.
    void PlaceConnectForm();
    void ScrollToOrigin();

    // Paints the boxes, lines and labels that cross area (content coordinates).
    void PaintItems(QPainter &painter, const QRect &area) const;

Q_SIGNALS:
    void ObjectPressed(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint globalPoint);
    void LabelPressed(int connection, Qt::MouseButton button, QPoint globalPoint);
    void CanvasPressed(Qt::MouseButton button, QPoint globalPoint);
    // A drag ended where dropping is allowed; position in content coordinates.
    void ObjectDropped(int index, QPoint position);
    void LabelDropped(int connection, QPoint position);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A box or a label of the content, as found under a point.
    struct Item
    {
        enum class Kind { None, Object, Label };
        Kind kind = Kind::None;
        int index = -1;
    };
    struct DragState
    {
        Item item;
        QPoint grabOffset;
        QRect screenRect;
        bool isStarted = false;
        bool isDropAllowed = false;
    };

    // The topmost label or box under a point of the content.
    Item itemAt(QPoint position) const;
    QRect itemRect(const Item &item) const;
    void updateContentSize();
    void pressItem(const Item &item, QPoint position, QMouseEvent *event);
    void moveDrag(QMouseEvent *event);
    void releaseDrag();

    const DropAndConnectState &m_state;
    DragState m_drag;
    bool m_isDragAllowed = true;

    TFlatScrollBox *m_scrollBox;
    // The scroll box's viewport, only to recognise it among the watched objects.
    const QObject *m_viewport = nullptr;
    QWidget *m_content;
    QWidget *m_outline;
    TConnectForm *m_connectForm;
};
