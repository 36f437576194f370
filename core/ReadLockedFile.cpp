#include "ReadLockedFile.h"

#include "FileErrors.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Large enough that an index walk over records of a few kilobytes makes one system call for
// dozens of records, so that it costs about what one read of the file costs; small enough that
// skipping a large picture reads little of it.
constexpr qint64 windowSize = 256 * 1024;

qint64 preadFully(int fd, char *data, qint64 count, qint64 offset)
{
    qint64 done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd, data + done, size_t(count - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

} // namespace

ReadLockedFile::ReadLockedFile(const QString &fileName)
    : m_fileName(fileName)
{
}

ReadLockedFile::~ReadLockedFile()
{
    close();
}

void ReadLockedFile::openShared()
{
    const QByteArray path = QFile::encodeName(m_fileName);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw EFOpenError(SystemErrorText(errno));
    struct stat info {};
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            throw EFileLocked(SystemErrorText(error));
        throw EFOpenError(SystemErrorText(error));
    }
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        throw EFOpenError(SystemErrorText(error));
    }
    if (S_ISDIR(info.st_mode)) {
        ::close(fd);
        throw EFOpenError(qt_error_string(EISDIR));
    }
    m_fd = fd;
    m_size = qint64(info.st_size);
    m_window.clear();
    m_windowStart = 0;
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool ReadLockedFile::atEnd() const
{
    return pos() >= m_size;
}

void ReadLockedFile::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);   // releases the lock
        m_fd = -1;
    }
    m_window.clear();
    QIODevice::close();
}

bool ReadLockedFile::fillWindow(qint64 position)
{
    m_window.resize(windowSize);
    const qint64 count = preadFully(m_fd, m_window.data(), std::min(windowSize, m_size - position), position);
    if (count < 0) {
        m_window.clear();
        setErrorString(qt_error_string(errno));
        return false;
    }
    m_window.resize(count);
    m_windowStart = position;
    return true;
}

qint64 ReadLockedFile::readData(char *data, qint64 maxSize)
{
    qint64 position = pos();
    const qint64 wanted = std::min(maxSize, std::max<qint64>(0, m_size - position));
    qint64 done = 0;
    if (wanted >= windowSize) {
        const qint64 count = preadFully(m_fd, data, wanted, position);
        if (count < 0)
            setErrorString(qt_error_string(errno));
        return count;
    }
    while (done < wanted) {
        const qint64 windowEnd = m_windowStart + m_window.size();
        if (position < m_windowStart || position >= windowEnd) {
            if (!fillWindow(position))
                return done > 0 ? done : -1;
            if (m_window.isEmpty())
                break;
            continue;
        }
        const qint64 step = std::min(wanted - done, windowEnd - position);
        std::memcpy(data + done, m_window.constData() + (position - m_windowStart), size_t(step));
        done += step;
        position += step;
    }
    return done;
}

qint64 ReadLockedFile::writeData(const char *, qint64)
{
    return -1;
}
