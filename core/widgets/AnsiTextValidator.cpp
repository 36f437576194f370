#include "AnsiTextValidator.h"

#include "RefusedDrops.h"

#include <StoredText.h>

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolTip>

#include <algorithm>
#include <limits>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// Whether a change that left input, with the caret at position just behind what it brought,
// brought more than one character (a surrogate pair is one), from a text of lengthBefore.
bool bringsSeveralCharacters(const QString &input, int position, qsizetype lengthBefore)
{
    const qsizetype added = input.size() - lengthBefore;
    if (added <= 1)
        return false;
    if (added > 2 || position < 2 || position > input.size())
        return true;
    return !(input.at(position - 2).isHighSurrogate() && input.at(position - 1).isLowSurrogate());
}

qsizetype lineBreakCount(const QString &text)
{
    return text.count(u'\n') + text.count(u'\r');
}

// What a change that turned before into after brought: the part of after between what the two
// texts share at their starts and at their ends.
QString broughtPart(const QString &before, const QString &after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype start = 0;
    while (start < shorter && before.at(start) == after.at(start))
        ++start;
    qsizetype end = 0;
    while (end < shorter - start && before.at(before.size() - 1 - end) == after.at(after.size() - 1 - end))
        ++end;
    return after.mid(start, after.size() - start - end);
}

bool isDigits(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

AnsiTextValidator::AnsiTextValidator(QObject *parent)
    : QValidator(parent)
    , m_edit(qobject_cast<QLineEdit *>(parent))
{
    if (!m_edit)
        return;
    refuseDropsTheEditRefuses(m_edit);
    m_textBefore = m_edit->text();
    connect(m_edit, &QLineEdit::textChanged, this, &AnsiTextValidator::textChanged);
    connect(m_edit, &QLineEdit::inputRejected, this, &AnsiTextValidator::inputRejected);
    m_edit->installEventFilter(this);
}

AnsiTextValidator *AnsiTextValidator::Attach(QLineEdit *edit, int typingLimit)
{
    auto *validator = new AnsiTextValidator(edit);
    validator->install(typingLimit);
    return validator;
}

AnsiTextValidator *AnsiTextValidator::AttachNumber(QLineEdit *edit, int typingLimit)
{
    auto *validator = new AnsiTextValidator(edit);
    validator->m_isNumber = true;
    validator->install(typingLimit);
    return validator;
}

void AnsiTextValidator::install(int typingLimit)
{
    SetTypingLimit(typingLimit);
    m_edit->setMaxLength(std::numeric_limits<int>::max());
    m_edit->setValidator(this);
}

int AnsiTextValidator::TypingLimitOf(const QLineEdit *edit)
{
    const auto *validator = qobject_cast<const AnsiTextValidator *>(edit->validator());
    return validator != nullptr && validator->TypingLimit() > 0 ? int(validator->m_allowedLength) : edit->maxLength();
}

void AnsiTextValidator::SetTypingLimit(int typingLimit)
{
    m_typingLimit = typingLimit;
    m_allowedLength = std::max<qsizetype>(typingLimit, m_edit ? m_edit->text().size() : 0);
}

void AnsiTextValidator::TellRefusalsAs(const QString &subject)
{
    m_subject = subject;
}

QValidator::State AnsiTextValidator::validate(QString &input, int &position) const
{
    m_refusal.reset();
    const std::optional<QString> taken = TextForSingleByteField(input, FieldLines::Many);
    const QString composed = taken ? *taken : input.normalized(QString::NormalizationForm_C);
    const int composedPosition =
        composed == input ? position
                          : int(std::min(input.left(position).normalized(QString::NormalizationForm_C).size(),
                                         composed.size()));
    const bool isSeveral = bringsSeveralCharacters(composed, composedPosition, m_textBefore.size());
    // A change the person makes comes with an undo step, or is one the edit asks about before it
    // happens (a drop): the text the program shows is taken whole.
    const bool isPersonsChange = m_edit && (m_edit->isUndoAvailable() || input != m_edit->text());
    // What a person cannot give the edit (a character the code page cannot hold, a line break,
    // in a number edit anything but a digit) is refused as it comes; what of it stands in a text
    // the program shows (a setting made elsewhere) stays, and a change that brings no more of it
    // is taken.
    if (!m_edit || isPersonsChange) {
        const QString brought = broughtPart(m_edit ? m_textBefore : QString(), composed);
        const QString character = FirstUnstorableCharacter(brought);
        if (!character.isEmpty()) {
            m_refusal = Refusal{character, isSeveral};
            return Invalid;
        }
        const bool bringsLineBreak = !m_takesLineBreaks && lineBreakCount(brought) > 0;
        if (bringsLineBreak || (m_isNumber && !isDigits(brought))) {
            m_refusal = Refusal{QString(), isSeveral, bringsLineBreak};
            return Invalid;
        }
    }
    if (m_typingLimit > 0 && isPersonsChange && composed.size() > m_allowedLength) {
        m_refusal = Refusal{QString(), isSeveral};
        return Invalid;
    }
    input = composed;
    position = composedPosition;
    return Acceptable;
}

void AnsiTextValidator::textChanged(const QString &text)
{
    m_textBefore = text;
    if (!m_edit->isUndoAvailable())
        m_allowedLength = std::max<qsizetype>(m_typingLimit, text.size());
}

void AnsiTextValidator::inputRejected()
{
    // The edit checks a change before it reports a refusal: a refusal the check did not record
    // was the edit's own maximum length cutting the text.
    const std::optional<Refusal> refusal = std::exchange(m_refusal, std::nullopt);
    if (!m_subject.isEmpty())
        showNotice(refusalText(refusal.value_or(Refusal{QString(), false})));
}

QString AnsiTextValidator::refusalText(const Refusal &refusal) const
{
    if (refusal.isLineBreak) {
        return refusal.isSeveral
                   ? u"%1 cannot hold a line break: none of the text that holds it was added."_s.arg(m_subject)
                   : u"%1 cannot hold a line break: it was not added."_s.arg(m_subject);
    }
    if (!refusal.character.isEmpty()) {
        return refusal.isSeveral
                   ? u"%1 cannot hold the character \"%2\": none of the text that holds it was added."_s.arg(
                         m_subject, refusal.character)
                   : u"%1 cannot hold the character \"%2\": it was not added."_s.arg(m_subject, refusal.character);
    }
    const qsizetype limit = m_typingLimit > 0 ? m_allowedLength : qsizetype(m_edit->maxLength());
    return refusal.isSeveral ? u"%1 holds at most %2 characters: none of the text was added."_s.arg(m_subject).arg(limit)
                             : u"%1 holds at most %2 characters: the rest was not added."_s.arg(m_subject).arg(limit);
}

void AnsiTextValidator::showNotice(const QString &text)
{
    if (!m_balloon) {
        // Clicks pass through it to what it covers (the next field, as a rule).
        m_balloon = new QLabel(m_edit, Qt::ToolTip | Qt::BypassGraphicsProxyWidget | Qt::WindowTransparentForInput);
        m_balloon->setObjectName(u"RefusalNotice"_s);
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
}

void AnsiTextValidator::hideNotice()
{
    if (m_balloon)
        m_balloon->hide();
}

QString AnsiTextValidator::Notice() const
{
    return isNoticeShown() ? m_balloon->text() : QString();
}

bool AnsiTextValidator::isNoticeShown() const
{
    return m_balloon && m_balloon->isVisible();
}

bool AnsiTextValidator::eventFilter(QObject *watched, QEvent *event)
{
    // The edit is the parent: compared as an object, also while it is being destroyed.
    if (watched == parent() && (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide))
        hideNotice();
    return QValidator::eventFilter(watched, event);
}
