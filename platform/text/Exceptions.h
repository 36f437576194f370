#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// Root of every error the suite raises on purpose: it carries the exact text the user sees.
// The stream errors below are raised by every reader and writer of persistent bytes; the
// exam document core derives its own family from Exception as well.
class Exception : public std::exception
{
public:
    explicit Exception(const QString &message);

    const QString &Message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

class EStreamError : public Exception
{
public:
    using Exception::Exception;
};

// A read that ran past the end of its stream, or bytes that do not have the expected form.
class EReadError : public EStreamError
{
public:
    // "Stream read error"
    EReadError();
    using EStreamError::EStreamError;
};

// A stream that took fewer bytes than it was given.
class EWriteError : public EStreamError
{
public:
    // "Stream write error"
    EWriteError();
    using EStreamError::EStreamError;
};
