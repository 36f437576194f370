#pragma once

#include <QDialog>
#include <QMainWindow>

class QDragEnterEvent;
class QDropEvent;
class QKeyEvent;
class QShowEvent;

// Keyboard cues of a window: focus rectangles and underlined access keys, hidden until the user
// works with the keyboard. The state belongs to the window (a dynamic property of it); one
// application-wide proxy style reads it while painting the window's controls, and one
// application-wide filter watches the keys that reach the window.
namespace UIState {

// The two cue flags of a window.
enum Flag : int {
    HideFocus = 1,       // focus rectangles hidden
    HideAccelerators = 2 // access-key underlines hidden
};

// The window kinds: a dialog initialises its cues from the last input, a main window hides both.
enum class WindowKind { Dialog, MainWindow };

// The actions of the change-UI-state request.
enum class Action { Set = 1, Clear = 2, Initialise = 3 };

// Applies an action to the window of widget: Set hides the given cues, Clear shows them,
// Initialise hides both after mouse input and shows both after keyboard input. Repaints the
// window's controls when the state changed.
void ChangeUIState(QWidget *widget, Action action, int flags);

// The cue flags of the window that holds widget (0 for a window without cue handling).
int UIStateFlags(const QWidget *widget);
bool focusCuesHidden(const QWidget *widget);
bool acceleratorCuesHidden(const QWidget *widget);

void setLastInputFromKeyboard(bool fromKeyboard);

// Installs the proxy style and the key filter once; the base forms call it when created.
void install();

// The rule of the dialog keys: marks a window of the given kind and applies its response to
// one key press. Returns true when the cues changed. Used by the filter; public for tests.
bool handleDialogKey(QWidget *window, WindowKind kind, const QKeyEvent &event);

} // namespace UIState

// Base of every dialog and tool window: cues start as the last input decides and appear once
// Tab, an arrow key or Alt is pressed.
class TUIStateForm : public QDialog
{
    Q_OBJECT

public:
    explicit TUIStateForm(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

protected:
    void showEvent(QShowEvent *event) override;
};

// Base of the main windows: both cues are hidden every time the window is shown; Tab shows the
// focus rectangles, Alt both cues, arrow keys nothing. A window that accepts drops takes files
// dragged from a file manager.
class TUIStateMainForm : public QMainWindow
{
    Q_OBJECT

public:
    explicit TUIStateMainForm(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

protected:
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // The local files of a drop on the window, in the drop's order (nothing by default).
    virtual void localFilesDropped(const QStringList &files);
};
