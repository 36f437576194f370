/*
 * Opens an exam file, or duplicates a handle, and holds an advisory flock on the descriptor until
 * Unlock or destruction. holdLocked is the single place that takes the lock and stores m_fd. The
 * other queries work through fstat or the /proc link of that same descriptor.
 */
#include "FileLock.h"

#include "FileErrors.h"
#include "ReadLockedFile.h"

#include <FileNameText.h>

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

FileLock::~FileLock()
{
    Unlock();
}

bool FileLock::Lock(const QString &path, Mode mode, Access access)
{
    // Drops any lock already held, so one object never keeps two descriptors.
    Unlock();
    int fd = -1;
    try {
        fd = openRegularFile(path, access == Access::ReadWrite ? O_RDWR : O_RDONLY);
    } catch (const ENotRegularFile &) {
        throw;
    } catch (const EFOpenError &error) {
        m_errorString = error.Message();
        return false;
    }
    return holdLocked(fd, mode);
}

bool FileLock::Adopt(int handle, Mode mode)
{
    Unlock();
    // The duplicate shares the open file and so the lock already held through it.
    return holdLocked(::fcntl(handle, F_DUPFD_CLOEXEC, 0), mode);
}

bool FileLock::holdLocked(int fd, Mode mode)
{
    if (fd < 0) {
        m_errorString = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // LOCK_NB makes a lock held by someone else fail at once instead of waiting.
    const int operation = (mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    if (::flock(fd, operation) != 0) {
        m_errorString = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_errorString.clear();
    return true;
}

bool FileLock::HoldsFile(quint64 device, quint64 inode) const
{
    struct stat info {};
    return m_fd >= 0 && ::fstat(m_fd, &info) == 0 && quint64(info.st_dev) == device && quint64(info.st_ino) == inode;
}

QString FileLock::HeldPath() const
{
    if (m_fd < 0)
        return {};
    struct stat info {};
    // A link count of 0 means the file has been deleted, so it has no name to give.
    if (::fstat(m_fd, &info) != 0 || info.st_nlink == 0)
        return {};
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(m_fd);
    QByteArray path(PATH_MAX, Qt::Uninitialized);
    const ssize_t length = ::readlink(link.constData(), path.data(), size_t(path.size()));
    if (length <= 0 || !path.startsWith('/'))
        return {};
    // readlink does not add a terminator, so the buffer is cut to the length it returned.
    path.truncate(length);
    return FileNameFromSystem(path);
}

void FileLock::Unlock()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    // Resetting m_fd makes a second Unlock, including the destructor's, do nothing.
    m_fd = -1;
}
