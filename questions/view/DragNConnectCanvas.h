#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

#include <vector>

class DropAndConnectState;
class QColor;
class QFont;
class QLabel;
class QMouseEvent;
class QWidget;
class TConnectForm;
class TDragObjectControl;
class TFlatScrollBox;
class TSimpleLine;

// The drag area of drop and connect, shared by the view frame and the editor: the scroll box
// with its content widget, the object boxes, the connections' labels and lines, the connectors
// window and the outline a drag shows. It mirrors a DropAndConnectState: presses and drops are
// reported to the owner, which changes the state and syncs the canvas again. Every position is
// in the content's coordinates, never in the scrolled viewport's.
class DragNConnectCanvas : public QObject
{
    Q_OBJECT

public:
    // The outline of a dragged box or label.
    static const QColor &OutlineColour();
    // The font of a connection's label; bold while the connection is selected.
    static QFont LabelFont(bool bold);

    // The state must outlive the canvas; the scroll box is created as a child of parent.
    DragNConnectCanvas(const DropAndConnectState &state, QWidget *parent);
    DragNConnectCanvas(const DragNConnectCanvas &) = delete;
    DragNConnectCanvas &operator=(const DragNConnectCanvas &) = delete;

    TFlatScrollBox *ScrollBox() const { return m_scrollBox; }
    QWidget *Content() const { return m_content; }
    TConnectForm *ConnectForm() const { return m_connectForm; }
    QWidget *Outline() const { return m_outline; }
    TDragObjectControl *Object(int index) const;
    QLabel *ConnectionLabel(int index) const;
    TSimpleLine *ConnectionLine(int index, bool second) const;

    // Drags start only while allowed (not in answer mode).
    void SetDragAllowed(bool value) { m_isDragAllowed = value; }
    // Boxes and connection widgets follow the state: missing ones are made, surplus ones freed
    // from the back, and each takes its caption, place, selection and label text.
    void SyncObjects();
    void SyncConnections();
    void SyncAll();
    // The connectors window to the top-right corner of the visible area.
    void PlaceConnectForm();
    void ScrollToOrigin();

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
    struct ConnectionWidgets
    {
        QPointer<QLabel> label;
        QPointer<TSimpleLine> lineOne;
        QPointer<TSimpleLine> lineTwo;
    };
    struct DragState
    {
        QPointer<QWidget> control;
        QPoint grabOffset;
        QRect screenRect;
        bool isStarted = false;
        bool isDropAllowed = false;
    };

    void updateContentSize();
    void pressControl(QWidget *control, QMouseEvent *event);
    void moveDrag(QMouseEvent *event);
    void releaseDrag();

    const DropAndConnectState &m_state;
    std::vector<QPointer<TDragObjectControl>> m_objects;
    std::vector<ConnectionWidgets> m_connections;
    DragState m_drag;
    bool m_isDragAllowed = true;

    TFlatScrollBox *m_scrollBox;
    QWidget *m_content;
    QWidget *m_outline;
    TConnectForm *m_connectForm;
};
