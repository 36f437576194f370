#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

// Flags of a message box, as the message-box routines pass them: one button set, one icon and
// optionally the default button.
namespace MessageBoxFlags {
constexpr unsigned Ok = 0x000;
constexpr unsigned YesNoCancel = 0x003;
constexpr unsigned YesNo = 0x004;
constexpr unsigned ButtonMask = 0x00F;
constexpr unsigned IconError = 0x010;
constexpr unsigned IconWarning = 0x030;
constexpr unsigned IconInformation = 0x040;
constexpr unsigned IconMask = 0x0F0;
constexpr unsigned DefaultButton2 = 0x100;
constexpr unsigned DefaultButton3 = 0x200;
constexpr unsigned DefaultMask = 0xF00;
} // namespace MessageBoxFlags

// The result codes of a message box: the button that closed it.
enum MessageBoxResult : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Every message box and every one-use modal dialog of both programs goes through this service,
// so a test can answer them. The application's service shows real boxes; a test installs its own
// with ScopedMessageService.
class MessageService
{
public:
    virtual ~MessageService() = default;
    // Shows a box owned by owner (may be null) and returns the result code of the button pressed.
    virtual int showMessageBox(QWidget *owner, const QString &text, const QString &caption, unsigned flags) = 0;
    // Runs a one-use dialog modally and returns its result (QDialog::Accepted or Rejected).
    virtual int execDialog(QDialog &dialog) = 0;
};

// The service in use: the installed one, else the one that shows real boxes.
MessageService &messageService();

// Installs a service until the object is destroyed; the service is borrowed.
class ScopedMessageService
{
public:
    explicit ScopedMessageService(MessageService &service);
    ~ScopedMessageService();
    ScopedMessageService(const ScopedMessageService &) = delete;
    ScopedMessageService &operator=(const ScopedMessageService &) = delete;

private:
    MessageService *m_previous;
};

// A service for tests: records every box and answers it from a queue of result codes (IDOK, or
// the default button, when the queue is empty); dialogs are handed to a callback that may fill
// them in and close them, else they are rejected.
class RecordingMessageService : public MessageService
{
public:
    struct Request
    {
        QWidget *owner = nullptr;
        QString text;
        QString caption;
        unsigned flags = 0;
    };

    int showMessageBox(QWidget *owner, const QString &text, const QString &caption, unsigned flags) override;
    int execDialog(QDialog &dialog) override;

    void queueAnswer(int result) { m_answers.append(result); }
    void setDialogHandler(std::function<int(QDialog &)> handler) { m_dialogHandler = std::move(handler); }
    const QList<Request> &requests() const { return m_requests; }
    // The texts of the boxes shown so far, in order.
    QStringList texts() const;
    void clear() { m_requests.clear(); }

private:
    QList<Request> m_requests;
    QList<int> m_answers;
    std::function<int(QDialog &)> m_dialogHandler;
};
