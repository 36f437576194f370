#include "MessageService.h"

#include "OXAMessageDialog.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace {

// A standard box that moves itself once, when it is first shown, to the centre of its owner.
class CenteredMessageBox final : public QMessageBox
{
    Q_OBJECT

public:
    CenteredMessageBox(QWidget *owner, const QString &text, const QString &caption, unsigned flags)
        : QMessageBox(iconOf(flags), caption, text, NoButton, owner)
        , m_owner(owner)
    {
        addButtons(flags);
    }

    int resultCode() const
    {
        const auto *button = clickedButton();
        if (button == m_yes)
            return IDYES;
        if (button == m_no)
            return IDNO;
        if (button == m_cancel)
            return IDCANCEL;
        return IDOK;
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        if (m_isPlaced)
            return;
        m_isPlaced = true;
        // A control handed in as the owner stands for its window: its own geometry is relative
        // to its parent and would put the box near the screen's corner.
        QWidget *ownerWindow = m_owner ? m_owner->window() : nullptr;
        QScreen *screen = ownerWindow ? ownerWindow->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect ownerRect = ownerWindow ? ownerWindow->frameGeometry() : screen->availableGeometry();
        move(CenteredBoxPosition(ownerRect, frameGeometry().size(), screen->availableGeometry()));
    }

private:
    static Icon iconOf(unsigned flags)
    {
        switch (flags & MessageBoxFlags::IconMask) {
        case MessageBoxFlags::IconError:
            return Critical;
        case MessageBoxFlags::IconWarning:
            return Warning;
        case MessageBoxFlags::IconInformation:
            return Information;
        default:
            return NoIcon;
        }
    }

    void addButtons(unsigned flags)
    {
        QList<QPushButton *> buttons;
        switch (flags & MessageBoxFlags::ButtonMask) {
        case MessageBoxFlags::YesNoCancel:
            m_cancel = addButton(Cancel);
            m_yes = addButton(Yes);
            m_no = addButton(No);
            buttons = {m_yes, m_no, m_cancel};
            break;
        case MessageBoxFlags::YesNo:
            m_yes = addButton(Yes);
            m_no = addButton(No);
            buttons = {m_yes, m_no};
            break;
        default:
            buttons = {addButton(Ok)};
            break;
        }
        const qsizetype defaultIndex = (flags & MessageBoxFlags::DefaultMask) >> 8;
        setDefaultButton(buttons.value(defaultIndex, buttons.first()));
    }

    QWidget *m_owner;
    QPushButton *m_yes = nullptr;
    QPushButton *m_no = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_isPlaced = false;
};

// A closed box or dialog hands the activation back to its owner's window. A desktop that leaves
// it elsewhere (no window manager, or one that activates no window on its own) would keep the
// window's shortcuts and focus changes dead, while the keys typed still reach the control that
// had the focus: Ctrl+B, Ctrl+O and the editors' binding to the formatting commands would not
// follow.
void reactivateOwner(QWidget *owner)
{
    QWidget *window = owner ? owner->window() : nullptr;
    if (window && window->isVisible() && !window->isActiveWindow())
        window->activateWindow();
}

class ScreenMessageService final : public MessageService
{
public:
    int showMessageBox(QWidget *owner, const QString &text, const QString &caption, unsigned flags) override
    {
        int result = IDOK;
        {
            CenteredMessageBox box(owner, text, caption, flags);
            box.exec();
            result = box.resultCode();
        }
        reactivateOwner(owner);
        return result;
    }

    int execDialog(QDialog &dialog) override
    {
        const int result = dialog.exec();
        reactivateOwner(dialog.parentWidget());
        return result;
    }
};

MessageService *&installedService()
{
    static MessageService *service = nullptr;
    return service;
}

int defaultAnswer(unsigned flags)
{
    const unsigned defaultIndex = (flags & MessageBoxFlags::DefaultMask) >> 8;
    switch (flags & MessageBoxFlags::ButtonMask) {
    case MessageBoxFlags::YesNoCancel:
        return defaultIndex == 2 ? IDCANCEL : (defaultIndex == 1 ? IDNO : IDYES);
    case MessageBoxFlags::YesNo:
        return defaultIndex == 1 ? IDNO : IDYES;
    default:
        return IDOK;
    }
}

} // namespace

MessageService &messageService()
{
    static ScreenMessageService screenService;
    MessageService *service = installedService();
    return service ? *service : screenService;
}

ScopedMessageService::ScopedMessageService(MessageService &service)
    : m_previous(installedService())
{
    installedService() = &service;
}

ScopedMessageService::~ScopedMessageService()
{
    installedService() = m_previous;
}

int RecordingMessageService::showMessageBox(QWidget *owner, const QString &text, const QString &caption,
                                            unsigned flags)
{
    m_requests.append(Request{owner, text, caption, flags});
    return m_answers.isEmpty() ? defaultAnswer(flags) : m_answers.takeFirst();
}

QStringList RecordingMessageService::texts() const
{
    QStringList result;
    for (const Request &request : m_requests)
        result.append(request.text);
    return result;
}

int RecordingMessageService::execDialog(QDialog &dialog)
{
    if (!m_dialogHandler)
        return QDialog::Rejected;
    const int result = m_dialogHandler(dialog);
    // The dialog closes as a modal one does.
    dialog.hide();
    reactivateOwner(dialog.parentWidget());
    return result;
}

#include "MessageService.moc"
