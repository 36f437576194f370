#pragma once

#include <QEvent>
#include <QPoint>

class QWidget;

// Mouse input sent straight to a widget, for drags the test library's clicks cannot make.

// Sends a mouse event of type at local (the widget's own coordinates): a move carries no
// button of its own, the other events button; buttons are those held down after the event.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint local, Qt::MouseButtons buttons,
               Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// A left-button drag of a control grabbed at grab, moved a few pixels to start the drag, then
// released over target, a point of viewport.
void dragControl(QWidget *control, QPoint grab, QWidget *viewport, QPoint target);
