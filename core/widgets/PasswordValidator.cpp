#include "PasswordValidator.h"

#include <StoredText.h>

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// Long enough to be read, short enough not to stand over the dialog once the author moved on.
constexpr int noticeMilliseconds = 6000;

} // namespace

PasswordValidator *PasswordValidator::Attach(QLineEdit *edit, int maxLength)
{
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(maxLength);
    // An edit made by a helper of plain fields comes with the plain validator: it goes.
    auto *plain = edit->findChild<AnsiTextValidator *>(QString(), Qt::FindDirectChildrenOnly);
    auto *validator = new PasswordValidator(edit);
    edit->setValidator(validator);
    if (plain)
        plain->deleteLater();
    return validator;
}

PasswordValidator::PasswordValidator(QLineEdit *edit)
    : AnsiTextValidator(edit)
    , m_edit(edit)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(noticeMilliseconds);
    connect(m_timer, &QTimer::timeout, this, [this] { hideNotice(); });
    connect(edit, &QLineEdit::inputRejected, this, [this] { inputRejected(); });
    connect(edit, &QLineEdit::textChanged, this, [this] { hideNotice(); });
    edit->installEventFilter(this);
}

QValidator::State PasswordValidator::validate(QString &input, int &position) const
{
    const State state = AnsiTextValidator::validate(input, position);
    m_refusedCharacter = state == Invalid ? FirstUnstorableCharacter(input) : QString();
    return state;
}

void PasswordValidator::inputRejected()
{
    // The edit checks a change before it reports a refusal: a refused character is the
    // validator's, anything else was cut at the length limit.
    const QString character = std::exchange(m_refusedCharacter, QString());
    if (!character.isEmpty())
        showNotice(u"A password cannot hold the character \"%1\": it was not added."_s.arg(character));
    else
        showNotice(u"A password holds at most %1 characters: the rest was not added."_s.arg(m_edit->maxLength()));
}

void PasswordValidator::showNotice(const QString &text)
{
    if (!m_balloon) {
        // Clicks pass through it to what it covers (the next field, as a rule).
        m_balloon = new QLabel(m_edit, Qt::ToolTip | Qt::BypassGraphicsProxyWidget | Qt::WindowTransparentForInput);
        m_balloon->setObjectName(u"PasswordNotice"_s);
        m_balloon->setPalette(QToolTip::palette());
        m_balloon->setForegroundRole(QPalette::ToolTipText);
        m_balloon->setBackgroundRole(QPalette::ToolTipBase);
        m_balloon->setAutoFillBackground(true);
        m_balloon->setFrameShape(QFrame::Box);
        m_balloon->setMargin(4);
        m_balloon->setWordWrap(true);
    }
    m_balloon->setText(text);
    // As wide as the edit it speaks of, so it reads in a line or two.
    const int width = std::max(m_edit->width(), 240);
    m_balloon->resize(width, m_balloon->heightForWidth(width));
    m_balloon->move(m_edit->mapToGlobal(QPoint(0, m_edit->height())));
    m_balloon->show();
    m_timer->start();
}

void PasswordValidator::hideNotice()
{
    m_timer->stop();
    if (m_balloon)
        m_balloon->hide();
}

QString PasswordValidator::Notice() const
{
    return isNoticeShown() ? m_balloon->text() : QString();
}

bool PasswordValidator::isNoticeShown() const
{
    return m_balloon && m_balloon->isVisible();
}

bool PasswordValidator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide))
        hideNotice();
    return AnsiTextValidator::eventFilter(watched, event);
}
