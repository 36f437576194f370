#pragma once

#include <Exceptions.h>
#include <FileNameText.h>

// A file that could not be opened (missing, no access, not a file, or locked by another
// program); the message is the system's.
class EFOpenError : public Exception
{
public:
    using Exception::Exception;
};

// The name leads to a pipe, a device or a socket, not a file: it is refused before a byte is
// read, since reading one may wait for ever. The message names the file and what it is.
class ENotRegularFile : public EFOpenError
{
public:
    using EFOpenError::EFOpenError;
};

// The file is there, but another program holds a lock on it that keeps this one out: the one
// failure to open that the other program of the suite may be the cause of.
class EFileLocked : public EFOpenError
{
public:
    using EFOpenError::EFOpenError;
};

// "Cannot open file "<fileName>". " followed by why.
inline QString CannotOpenFileText(const QString &fileName, const QString &reason)
{
    return QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, reason);
}

// "Cannot write file "<fileName>". " followed by why.
inline QString CannotWriteFileText(const QString &fileName, const QString &reason)
{
    return QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, reason);
}

// What the user is told when a file cannot be opened: the system's message, followed for a
// lock by ". It may be opened in " and the other program's name.
inline QString OpenErrorText(const EFOpenError &error, const QString &otherProgram)
{
    if (dynamic_cast<const EFileLocked *>(&error) == nullptr)
        return error.Message();
    return error.Message() + QStringLiteral(". It may be opened in ") + otherProgram + QLatin1Char('.');
}

// Reading a file that is open failed; the message is the system's.
class EInOutError : public Exception
{
public:
    using Exception::Exception;
};
