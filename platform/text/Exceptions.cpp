/*
 * Gives each stream error its fixed message, and keeps the message's UTF-8 bytes so that what()
 * can return them.
 */
#include "Exceptions.h"

using namespace Qt::Literals::StringLiterals;

Exception::Exception(const QString &message)
    : m_message(message)
    , m_utf8(message.toUtf8())
{
}

EReadError::EReadError()
    : EStreamError(u"Stream read error"_s)
{
}

EWriteError::EWriteError()
    : EStreamError(u"Stream write error"_s)
{
}
