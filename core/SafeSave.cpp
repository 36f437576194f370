#include "SafeSave.h"

#include "FileErrors.h"
#include "FileLock.h"

#include <Exceptions.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

SafeSave::Faults s_faults;

// Links followed at most before the target counts as a loop, as the system counts them.
constexpr int maximumLinks = 40;

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The file a path names once its symbolic links are followed: the path itself when it is
// no link (or does not exist), else where the chain of links ends, also when that file does
// not exist yet. Answers an error number for a chain that does not end.
QString followLinks(const QString &path, int &error)
{
    error = 0;
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops <= maximumLinks; ++hops) {
        struct stat info {};
        if (::lstat(encoded(current).constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        const QString next = QFile::symLinkTarget(current);
        // symLinkTarget answers an absolute path; a link whose text cannot be read is left as is.
        if (next.isEmpty())
            return current;
        current = QDir::cleanPath(next);
    }
    error = ELOOP;
    return current;
}

// The temporary name of a save: the target's name, ".~", a random number in base 36, ".tmp".
QString temporaryName(const QString &targetPath)
{
    return targetPath + u".~"_s + QString::number(QRandomGenerator::global()->generate(), 36) + u".tmp"_s;
}

void removeStaleTemporariesOf(const QString &targetPath)
{
    const QFileInfo target(targetPath);
    const QRegularExpression ours(u"^"_s + QRegularExpression::escape(target.fileName())
                                  + u"\\.~[0-9a-z]{1,7}\\.tmp$"_s);
    const QDir folder = target.absoluteDir();
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!ours.match(name).hasMatch())
            continue;
        const QByteArray path = encoded(folder.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat opened {};
        struct stat named {};
        // A save in progress holds a lock on its temporary file until the file has its final
        // name, so a file that can be locked here belongs to nobody; one that has meanwhile
        // been renamed is no longer found under its temporary name and is left alone.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)
            && ::lstat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev
            && opened.st_ino == named.st_ino)
            ::unlink(path.constData());
        ::close(fd);
    }
}

// The error a test asked an operation to fail with, or 0.
int injected(int SafeSave::Faults::*which)
{
    return s_faults.*which;
}

} // namespace

// ---- SaveFile ---------------------------------------------------------------------------

bool SaveFile::FlushChecked()
{
    if (m_error != 0)
        return false;
    errno = 0;
    if (!flush() || error() != QFileDevice::NoError) {
        m_error = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}

qint64 SaveFile::writeData(const char *data, qint64 count)
{
    if (m_error != 0)
        return -1;
    if (s_faults.writeLimit >= 0 && m_written + count > s_faults.writeLimit) {
        m_error = s_faults.writeError != 0 ? s_faults.writeError : ENOSPC;
        setErrorString(SystemErrorText(m_error));
        return -1;
    }
    errno = 0;
    const qint64 written = SizedFile::writeData(data, count);
    if (written != count) {
        m_error = errno != 0 ? errno : EIO;
        return -1;
    }
    m_written += written;
    return written;
}

// ---- SafeSave ---------------------------------------------------------------------------

void SafeSave::SetFaults(const Faults &faults)
{
    s_faults = faults;
}

SafeSave::SafeSave(const QString &targetPath, const FileLock *ownFile, OwnFile ownUse)
    : m_requestedPath(targetPath)
{
    int error = 0;
    m_targetPath = followLinks(targetPath, error);
    if (error != 0)
        failCreate(SystemErrorText(error));
    checkTarget(ownFile, ownUse);
    removeStaleTemporariesOf(m_targetPath);
    try {
        createTemporary();
    } catch (const EWriteError &) {
        // The destructor does not run for an object never made: the old target's lock goes here.
        if (m_targetHandle >= 0)
            ::close(m_targetHandle);
        throw;
    }
}

SafeSave::~SafeSave()
{
    if (!m_isCommitted) {
        ::unlink(encoded(m_temporaryPath).constData());
        m_file.close();
    }
    if (m_targetHandle >= 0)
        ::close(m_targetHandle);
}

// What is there under the target's name may be replaced: nothing, or a regular file that
// nobody else holds and that we may write.
void SafeSave::checkTarget(const FileLock *ownFile, OwnFile ownUse)
{
    const QByteArray path = encoded(m_targetPath);
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) {
        if (errno == ENOENT)
            return;
        failCreate(SystemErrorText(errno));
    }
    if (!S_ISREG(info.st_mode))
        failCreate(u"It is not a regular file but a folder, a device or a pipe"_s);
    m_targetExists = true;
    m_mode = info.st_mode & 07777;
    m_owner = int(info.st_uid);
    m_group = int(info.st_gid);
    if (ownFile && ownFile->HoldsFile(quint64(info.st_dev), quint64(info.st_ino))) {
        if (ownUse == OwnFile::Replace)
            return;   // the caller holds it, locked, and saves it anew
        failCreate(u"It is the exam file that is open"_s);
    }
    // Opened for writing (nothing is written through it) so that a file we may not write is
    // refused as the system would refuse it, and locked so that no other program has it open.
    int fd = -1;
    if (const int error = injected(&Faults::openTarget); error != 0)
        errno = error;
    else
        fd = ::open(path.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        failCreate(SystemErrorText(errno));
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || opened.st_dev != info.st_dev || opened.st_ino != info.st_ino) {
        ::close(fd);
        failCreate(u"The file changed while it was being checked"_s);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        failCreate(SystemErrorText(error));
    }
    m_targetHandle = fd;
}

void SafeSave::createTemporary()
{
    int fd = -1;
    int error = injected(&Faults::createTemporary);
    for (int attempt = 0; attempt < 100 && fd < 0 && error == 0; ++attempt) {
        m_temporaryPath = temporaryName(m_targetPath);
        fd = ::open(encoded(m_temporaryPath).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, m_mode);
        if (fd < 0 && errno != EEXIST)
            error = errno;
    }
    if (fd < 0) {
        // The file itself might be writable, but it is never written in place.
        if (error == EACCES || error == EPERM)
            failCreate(u"Its folder does not allow a new file to be created, and a file is only ever replaced "
                       "by a complete new copy made beside it; the file was not changed"_s);
        failCreate(SystemErrorText(error != 0 ? error : EEXIST));
    }
    // The replacement keeps the owner and the permissions of the file it replaces, the owner
    // where the system allows it (else the copy belongs to whoever saves it). The mode is set
    // after the owner, whose change clears the set-id bits, and past the umask.
    if (m_targetExists) {
        [[maybe_unused]] const int owned = ::fchown(fd, uid_t(m_owner), gid_t(m_group));
        [[maybe_unused]] const int moded = ::fchmod(fd, mode_t(m_mode));
    }
    // Held until the file has its final name: the mark of a save still in progress.
    ::flock(fd, LOCK_EX | LOCK_NB);
    if (!m_file.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(encoded(m_temporaryPath).constData());
        failCreate(m_file.errorString());
    }
}

void SafeSave::failCreate(const QString &reason) const
{
    throw EWriteError(u"Cannot create file "_s + m_requestedPath + u". "_s + reason + u"."_s);
}

void SafeSave::failWrite(int error) const
{
    QString message = u"Cannot write file "_s + m_requestedPath + u". "_s + SystemErrorText(error) + u"."_s;
    if (m_targetExists)
        message += u" The file on the disk was not changed."_s;
    throw EWriteError(message);
}

void SafeSave::Write(const std::function<void(QIODevice &)> &writer)
{
    try {
        writer(m_file);
    } catch (const EWriteError &) {
        if (m_file.FailedError() != 0)
            failWrite(m_file.FailedError());
        throw;
    }
    if (m_file.FailedError() != 0)
        failWrite(m_file.FailedError());
}

void SafeSave::Commit()
{
    // A writer that does not look at what each write returns still leaves the failure here.
    if (!m_file.FlushChecked())
        failWrite(m_file.FailedError());
    errno = injected(&Faults::sync);
    if (errno != 0 || ::fsync(m_file.handle()) != 0)
        failWrite(errno);
    if (::rename(encoded(m_temporaryPath).constData(), encoded(m_targetPath).constData()) != 0)
        failWrite(errno);
    m_isCommitted = true;
    m_file.close();
    if (m_targetHandle >= 0) {
        ::close(m_targetHandle);
        m_targetHandle = -1;
    }
    syncFolder(QFileInfo(m_targetPath).absolutePath());
}

void SafeSave::RemoveStaleTemporaries(const QString &targetPath)
{
    int error = 0;
    const QString target = followLinks(targetPath, error);
    if (error == 0)
        removeStaleTemporariesOf(target);
}
