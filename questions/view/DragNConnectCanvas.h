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
// The lines, boxes and labels lie on three sheets over the content (lines lowest, labels
// highest), each sheet split into groups of a bounded number of widgets, so that painting
// never walks thousands of siblings at one level however many objects a question holds. The
// sheets let the mouse through: a press on the content finds the box or label beneath itself.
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
        // The widget the pointer's moves and release go to: the control, or the content when
        // the press came to the content and was found to be on the control.
        QPointer<QWidget> receiver;
        QPoint grabOffset;
        QRect screenRect;
        bool isStarted = false;
        bool isDropAllowed = false;
    };

    QWidget *newSheet();
    // The group of the sheet that holds its child number index, made when missing.
    QWidget *groupFor(QWidget *sheet, size_t index) const;
    void resizeSheets();
    // The topmost label or box under a point of the content, or null.
    QWidget *controlAt(QPoint position) const;
    void updateContentSize();
    void pressControl(QWidget *control, QWidget *receiver, QPoint position, QMouseEvent *event);
    void moveDrag(QMouseEvent *event);
    void releaseDrag();

    const DropAndConnectState &m_state;
    std::vector<QPointer<TDragObjectControl>> m_objects;
    std::vector<ConnectionWidgets> m_connections;
    DragState m_drag;
    bool m_isDragAllowed = true;

    TFlatScrollBox *m_scrollBox;
    // The scroll box's viewport, only to recognise it among the watched objects.
    const QObject *m_viewport = nullptr;
    QWidget *m_content;
    QWidget *m_lineSheet;
    QWidget *m_objectSheet;
    QWidget *m_labelSheet;
    QWidget *m_outline;
    TConnectForm *m_connectForm;
};
