#include "ReadLockedFile.h"

#include "FileErrors.h"

#include <FileNameText.h>

#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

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

// throws ENotRegularFile for a pipe, device or socket, EFOpenError for a folder
void refuseUnlessRegular(const QString &fileName, mode_t mode)
{
    if (S_ISREG(mode))
        return;
    if (S_ISDIR(mode))
        throw EFOpenError(qt_error_string(EISDIR));
    throw ENotRegularFile(CannotOpenFileText(fileName, u"It is %1, not a file."_s.arg(NonFileKindText(mode))));
}

// Reads from fd until its end or until more than limit bytes came, handing each chunk to take
// (limit + 1 bytes at most in all); answers the bytes handed. Each read asks for a whole chunk:
// some files of the system refuse a read of a size that is not a multiple of their records.
// throws EInOutError
qint64 readChunks(int fd, const QString &fileName, qint64 limit, const std::function<void(QByteArrayView)> &take)
{
    constexpr qint64 chunkSize = 1024 * 1024;
    std::vector<char> buffer(static_cast<std::size_t>(chunkSize));
    qint64 done = 0;
    while (done <= limit) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            throw EInOutError(readWouldWaitText(fileName));
        if (n < 0)
            throw EInOutError(SystemErrorText(errno));
        if (n == 0)
            break;
        const qint64 kept = std::min(qint64(n), limit + 1 - done);
        take(QByteArrayView(buffer.data(), kept));
        done += kept;
    }
    return done;
}

QString pastItsSizeText(const QString &fileName, qint64 size)
{
    return u"Cannot read file \"%1\". It goes on past its size of %2 bytes."_s.arg(fileName).arg(size);
}

QString pastUnsizedLimitText(const QString &fileName)
{
    return u"Cannot read file \"%1\". It gives no size and goes on past %2 MB, the most read from such a file."_s
        .arg(fileName)
        .arg(UnsizedFileReadLimit / (1024 * 1024));
}

} // namespace

std::optional<unsigned> NamedFileMode(const QString &path)
{
    struct stat info {};
    if (::stat(SystemFileName(path).constData(), &info) != 0)
        return std::nullopt;
    return unsigned(info.st_mode);
}

bool IsRegularFile(const QString &path)
{
    const std::optional<unsigned> mode = NamedFileMode(path);
    return mode && S_ISREG(*mode);
}

int openRegularFile(const QString &fileName, int flags, unsigned createMode)
{
    // Looking first keeps a device from being opened at all: opening some has effects.
    if (const std::optional<unsigned> mode = NamedFileMode(fileName))
        refuseUnlessRegular(fileName, mode_t(*mode));
    const QByteArray path = SystemFileName(fileName);
    // Not waiting in the open itself either: a pipe put in the file's place since the look
    // would otherwise wait there for a writer. The descriptor stays non-blocking: some files
    // of the system (such as /proc/kmsg) are regular files of size 0 whose reads wait for
    // ever, and a read of one must fail rather than wait; a plain file never makes a read or
    // write wait, so it reads and writes as before.
    const int fd = ::open(path.constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode_t(createMode));
    if (fd < 0)
        throw EFOpenError(SystemErrorText(errno));
    try {
        struct stat info {};
        if (::fstat(fd, &info) != 0)
            throw EFOpenError(SystemErrorText(errno));
        refuseUnlessRegular(fileName, info.st_mode);
    } catch (const EFOpenError &) {
        ::close(fd);
        throw;
    }
    return fd;
}

void checkNotSpecialFile(const QString &fileName)
{
    if (const std::optional<unsigned> mode = NamedFileMode(fileName); mode && !S_ISDIR(*mode))
        refuseUnlessRegular(fileName, mode_t(*mode));
}

void openForReading(QFile &file)
{
    const int fd = openRegularFile(file.fileName(), O_RDONLY);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw EFOpenError(file.errorString());
    }
}

QString readWouldWaitText(const QString &fileName)
{
    return u"Cannot read file \"%1\". It is not a plain file: reading it waits for data that may never come."_s
        .arg(fileName);
}

QByteArray readWholeFile(const QString &fileName, qint64 maxSize)
{
    const int fd = openRegularFile(fileName, O_RDONLY);
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    QByteArray bytes;
    // Room for what the file says it holds, up to what is read of it, taken at once: grown a
    // chunk at a time, the buffer of a file at the limit would pass twice its size on the way.
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        bytes.reserve(qsizetype(std::min(qint64(info.st_size), maxSize + 1)));
    readChunks(fd, fileName, maxSize, [&bytes](QByteArrayView chunk) { bytes.append(chunk); });
    return bytes;
}

void readFileWithinSize(const QString &fileName, const std::function<void(QByteArrayView chunk)> &take)
{
    const int fd = openRegularFile(fileName, O_RDONLY);
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw EInOutError(SystemErrorText(errno));
    const bool givesSize = info.st_size > 0;
    const qint64 limit = givesSize ? qint64(info.st_size) : UnsizedFileReadLimit;
    if (readChunks(fd, fileName, limit, take) > limit)
        throw EInOutError(givesSize ? pastItsSizeText(fileName, limit) : pastUnsizedLimitText(fileName));
}

QByteArray readBoundedFile(const QString &fileName)
{
    QByteArray bytes;
    readFileWithinSize(fileName, [&bytes](QByteArrayView chunk) { bytes.append(chunk); });
    return bytes;
}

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
    const int fd = openRegularFile(m_fileName, O_RDONLY);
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
