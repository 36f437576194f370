#pragma once

#include <QString>
#include <QtGlobal>

// Holds an advisory lock on an open exam file for as long as the object lives: exclusive
// while the Designer edits it, shared while the Manager runs an exam from it.
class FileLock
{
public:
    enum class Mode { Exclusive, Shared };
    // The Designer opens what it holds for writing, so a file it could not write is refused
    // when it is opened, not when it is saved.
    enum class Access { ReadOnly, ReadWrite };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Opens path and takes the lock without waiting. False when the file cannot be opened
    // or another holder's lock is in the way; ErrorString then says why.
    // throws ENotRegularFile for a pipe, device or socket, which is never opened
    bool Lock(const QString &path, Mode mode, Access access = Access::ReadOnly);
    // Takes over the lock held through an open handle (a save's temporary file): the handle
    // is duplicated, so the lock stays when the handle is closed. False when that fails.
    bool Adopt(int handle, Mode mode);
    void Unlock();
    bool IsLocked() const { return m_fd >= 0; }
    // Whether the file held is the one with the device and inode numbers (under any name).
    bool HoldsFile(quint64 device, quint64 inode) const;
    // Where the file held is now, whatever it was opened as and wherever it was moved since;
    // empty when nothing is held or the file has no name any more.
    QString HeldPath() const;
    const QString &ErrorString() const { return m_errorString; }

private:
    // Locks fd (a descriptor just opened or duplicated, or -1 after a failure, errno set)
    // and keeps it; a descriptor that cannot be locked is closed.
    bool holdLocked(int fd, Mode mode);

    int m_fd = -1;
    QString m_errorString;
};
