/*
 * Compares the buttons a move event reports with those the application holds as pressed now, and
 * builds a left-button release at the move's positions with its modifiers.
 */
#include "MissedRelease.h"

#include <QGuiApplication>
#include <QMouseEvent>

bool IsMoveAfterMissedRelease(const QMouseEvent &event)
{
    return event.type() == QEvent::MouseMove && event.buttons().testFlag(Qt::LeftButton)
           && !QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
}

std::unique_ptr<QMouseEvent> MissedReleaseFor(const QMouseEvent &event)
{
    return std::make_unique<QMouseEvent>(QEvent::MouseButtonRelease, event.position(), event.scenePosition(),
                                         event.globalPosition(), Qt::LeftButton, Qt::NoButton, event.modifiers());
}
