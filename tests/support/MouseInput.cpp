/*
 * Builds each QMouseEvent and delivers it synchronously with QApplication::sendEvent, so a whole
 * drag has run before dragControl returns.
 */
#include "MouseInput.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

void sendMouse(QWidget *widget, QEvent::Type type, QPoint local, Qt::MouseButtons buttons, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers)
{
    // A move event carries no button of its own; the buttons held are passed in buttons.
    const Qt::MouseButton pressed = type == QEvent::MouseMove ? Qt::NoButton : button;
    QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)), pressed, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

void dragControl(QWidget *control, QPoint grab, QWidget *viewport, QPoint target)
{
    sendMouse(control, QEvent::MouseButtonPress, grab, Qt::LeftButton);
    // This small first move lets the control begin its drag before the jump to the target.
    sendMouse(control, QEvent::MouseMove, grab + QPoint(3, 3), Qt::LeftButton);
    const QPoint global = viewport->mapToGlobal(target);
    // The target is converted through global coordinates into the control's own, because every
    // event goes to the control.
    sendMouse(control, QEvent::MouseMove, control->mapFromGlobal(global), Qt::LeftButton);
    sendMouse(control, QEvent::MouseButtonRelease, control->mapFromGlobal(global), Qt::NoButton);
}
