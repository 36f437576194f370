/*
 * Watches hide events of top-level popups and, once no popup is left, activates the top-level
 * widget whose QWindow holds the keyboard focus; SyncWithFocusWindow is static, so it can also be
 * called without the filter installed.
 */
#include "ActiveWindowKeeper.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

ActiveWindowKeeper::ActiveWindowKeeper(QObject *parent)
    : QObject(parent)
{
}

void ActiveWindowKeeper::SyncWithFocusWindow()
{
    // Another popup still open means this hide was not the last one; the sync waits for that
    // popup's own hide.
    if (QApplication::activePopupWidget())
        return;
    QWindow *focused = QGuiApplication::focusWindow();
    if (!focused)
        return;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->windowHandle() != focused)
            continue;
        if (window->isVisible() && QApplication::activeWindow() != window)
            QApplication::setActiveWindow(window);
        return;
    }
}

bool ActiveWindowKeeper::eventFilter(QObject *watched, QEvent *event)
{
    // A popup is taken off the application's list of popups before its hide event.
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        const auto *widget = static_cast<QWidget *>(watched);
        if (widget->windowType() == Qt::Popup && widget->isWindow())
            SyncWithFocusWindow();
    }
    return QObject::eventFilter(watched, event);
}
