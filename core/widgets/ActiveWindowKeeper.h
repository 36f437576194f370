#pragma once

#include <QObject>

class QEvent;

// Keeps the application's active window with the window that has the keyboard focus when a
// popup closes. Qt does not follow a change of the focused window while a popup is open (the
// completion list of a file dialog's name box, a menu): the dialog is accepted and hidden with
// the list still up, the desktop gives the focus back to the main window, and once the list
// closes no window is active although the main window has the focus. Typing still reaches its
// focused control, but the window's shortcuts, focus events and everything that follows the
// focus widget stay dead until another window is activated. Installed on the application, this
// makes the focused window the active one again as the last popup closes.
class ActiveWindowKeeper : public QObject
{
    Q_OBJECT

public:
    explicit ActiveWindowKeeper(QObject *parent = nullptr);

    // Makes the top-level widget whose window has the focus the active window, unless a popup
    // is still open or it already is.
    static void SyncWithFocusWindow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
