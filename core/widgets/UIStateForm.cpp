/*
 * Keeps each window's keyboard cue flags as dynamic properties and makes painting and keys follow
 * them. A proxy style reads the flags of each widget's window and leaves focus rectangles,
 * underlines and focus state out of what it draws. An application-wide filter records whether the
 * last input came from the keyboard or the mouse, and passes key presses on to the dialog-key rule
 * for marked windows. The base forms mark their window, install both once, and set the flags on
 * each show made by the program.
 */
#include "UIStateForm.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QStyleOption>
#include <QVariant>

namespace {

const char *const kindProperty = "oxaUIStateKind";
const char *const flagsProperty = "oxaUIStateFlags";

// This is false until a key press or setLastInputFromKeyboard sets it, so a dialog shown before
// any input starts with both cues hidden.
bool s_lastInputFromKeyboard = false;

// Paints every control as the base style does, except that the cues its window hides are left
// out: no focus rectangle while focus cues are hidden, no access-key underline while those are.
class UIStateStyle final : public QProxyStyle
{
    Q_OBJECT

public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_UnderlineShortcut && widget && UIState::acceleratorCuesHidden(widget))
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element == PE_FrameFocusRect && widget && UIState::focusCuesHidden(widget))
            return;
        withoutFocus(option, widget, [&] { QProxyStyle::drawPrimitive(element, option, painter, widget); },
                     element == PE_PanelButtonCommand);
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        // Only these controls have their focus state cleared; all other controls are drawn with
        // the option untouched.
        const bool isCueControl = element == CE_PushButton || element == CE_PushButtonBevel
            || element == CE_CheckBox || element == CE_RadioButton || element == CE_TabBarTab;
        withoutFocus(option, widget, [&] { QProxyStyle::drawControl(element, option, painter, widget); },
                     isCueControl);
    }

private:
    // Runs draw with the option's focus state cleared when the widget's window hides its focus
    // cues. The option is the caller's temporary; its state is restored before returning.
    template<typename Draw>
    static void withoutFocus(const QStyleOption *option, const QWidget *widget, Draw draw, bool applies)
    {
        if (!applies || !option || !widget || !UIState::focusCuesHidden(widget)) {
            draw();
            return;
        }
        // The cast writes into the caller's option, and the rollback puts the state back as soon
        // as draw returns.
        auto *mutableOption = const_cast<QStyleOption *>(option);
        const QScopedValueRollback<QStyle::State> rollback(
            mutableOption->state, option->state & ~(QStyle::State_HasFocus | QStyle::State_FocusAtBorder));
        draw();
    }
};

// Watches the input of the whole application: remembers whether the last input came from the
// keyboard and applies the dialog-key rule to key presses that reach a window with cue handling.
class UIStateFilter final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            s_lastInputFromKeyboard = false;
            break;
        case QEvent::KeyPress:
            s_lastInputFromKeyboard = true;
            if (watched->isWidgetType())
                applyKey(static_cast<QWidget *>(watched), static_cast<const QKeyEvent &>(*event));
            break;
        default:
            break;
        }
        // The filter never consumes an event, so every key and click still reaches its target.
        return false;
    }

private:
    static void applyKey(QWidget *widget, const QKeyEvent &event)
    {
        QWidget *window = widget->window();
        const QVariant kind = window->property(kindProperty);
        // A window that was never marked with a kind has no cue handling, so its keys change
        // nothing.
        if (!kind.isValid())
            return;
        UIState::handleDialogKey(window, static_cast<UIState::WindowKind>(kind.toInt()), event);
    }
};

void markWindow(QWidget *window, UIState::WindowKind kind)
{
    window->setProperty(kindProperty, static_cast<int>(kind));
}

void repaintWindow(QWidget *window)
{
    window->update();
    // Every descendant is updated, not only direct children, because the style reads the flags of
    // each widget's window while it paints that widget.
    const auto children = window->findChildren<QWidget *>();
    for (QWidget *child : children)
        child->update();
}

} // namespace

namespace UIState {

void ChangeUIState(QWidget *widget, Action action, int flags)
{
    QWidget *window = widget->window();
    const int oldFlags = window->property(flagsProperty).toInt();
    int newFlags = oldFlags;
    switch (action) {
    case Action::Set:
        newFlags |= flags;
        break;
    case Action::Clear:
        newFlags &= ~flags;
        break;
    case Action::Initialise:
        // Example: after a mouse click the flags become 3 (HideFocus | HideAccelerators); after a
        // key press they become 0.
        newFlags = s_lastInputFromKeyboard ? 0 : (HideFocus | HideAccelerators);
        break;
    }
    window->setProperty(flagsProperty, newFlags);
    if (newFlags != oldFlags)
        repaintWindow(window);
}

int UIStateFlags(const QWidget *widget)
{
    return widget->window()->property(flagsProperty).toInt();
}

bool focusCuesHidden(const QWidget *widget)
{
    return (UIStateFlags(widget) & HideFocus) != 0;
}

bool acceleratorCuesHidden(const QWidget *widget)
{
    return (UIStateFlags(widget) & HideAccelerators) != 0;
}

void setLastInputFromKeyboard(bool fromKeyboard)
{
    s_lastInputFromKeyboard = fromKeyboard;
}

void install()
{
    // The QPointer turns null when the filter dies with its application, which lets a later
    // application install it again.
    static QPointer<UIStateFilter> filter;
    if (filter || !qApp)
        return;
    filter = new UIStateFilter(qApp);
    qApp->installEventFilter(filter);
    // The style is set only when the current one is not a UIStateStyle already, so the proxy is
    // never installed twice.
    if (!qobject_cast<UIStateStyle *>(QApplication::style()))
        QApplication::setStyle(new UIStateStyle);
}

bool handleDialogKey(QWidget *window, WindowKind kind, const QKeyEvent &event)
{
    const int before = UIStateFlags(window);
    const int key = event.key();
    const bool isArrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    // Alt alone or with any other key shows both cues. Tab or Backtab shows focus in any window,
    // and the arrow keys show focus only in a dialog.
    if (key == Qt::Key_Alt || (event.modifiers() & Qt::AltModifier))
        ChangeUIState(window, Action::Clear, HideFocus | HideAccelerators);
    else if (key == Qt::Key_Tab || key == Qt::Key_Backtab || (isArrow && kind == WindowKind::Dialog))
        ChangeUIState(window, Action::Clear, HideFocus);
    // The answer compares the flags before and after, so a key on a window whose cues are already
    // shown returns false.
    return UIStateFlags(window) != before;
}

} // namespace UIState

TUIStateForm::TUIStateForm(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    UIState::install();
    markWindow(this, UIState::WindowKind::Dialog);
}

void TUIStateForm::showEvent(QShowEvent *event)
{
    // A show that comes from the window system leaves the flags as they were; only a show made by
    // the program sets them again.
    if (!event->spontaneous())
        UIState::ChangeUIState(this, UIState::Action::Initialise, 0);
    QDialog::showEvent(event);
}

TUIStateMainForm::TUIStateMainForm(QWidget *parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    UIState::install();
    markWindow(this, UIState::WindowKind::MainWindow);
}

void TUIStateMainForm::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        UIState::ChangeUIState(this, UIState::Action::Set, UIState::HideFocus | UIState::HideAccelerators);
    QMainWindow::showEvent(event);
}

void TUIStateMainForm::dragEnterEvent(QDragEnterEvent *event)
{
    // Only drags that carry URLs are accepted; without that acceptance no drop event follows.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TUIStateMainForm::dropEvent(QDropEvent *event)
{
    QStringList files;
    const QList<QUrl> urls = event->mimeData()->urls();
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    event->acceptProposedAction();
    localFilesDropped(files);
}

void TUIStateMainForm::localFilesDropped(const QStringList &) {}

#include "UIStateForm.moc"
