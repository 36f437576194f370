#include "SafeSave.h"

#include <Exceptions.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The temporary name of a save: the target's name, ".~", a random number in base 36, ".tmp".
QString temporaryName(const QString &targetPath)
{
    return targetPath + u".~"_s + QString::number(QRandomGenerator::global()->generate(), 36) + u".tmp"_s;
}

// Removes the temporary files an earlier save of the target left when it was killed. A save
// in progress holds a lock on its temporary file until the file has its final name, so a
// file that can be locked here belongs to nobody; one that has meanwhile been renamed is
// no longer found under its temporary name and is left alone.
void removeStaleTemporaries(const QString &targetPath)
{
    const QFileInfo target(targetPath);
    const QRegularExpression ours(u"^"_s + QRegularExpression::escape(target.fileName())
                                  + u"\\.~[0-9a-z]{1,7}\\.tmp$"_s);
    const QDir folder = target.absoluteDir();
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!ours.match(name).hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        struct stat opened {};
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0
            && ::lstat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev
            && opened.st_ino == named.st_ino)
            ::unlink(path.constData());
        ::close(fd);
    }
}

} // namespace

SafeSave::SafeSave(const QString &targetPath)
    : m_targetPath(QFileInfo(targetPath).absoluteFilePath())
{
    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    mode_t mode = 0666;
    struct stat existing {};
    if (::stat(QFile::encodeName(m_targetPath).constData(), &existing) == 0)
        mode = existing.st_mode & 07777;

    removeStaleTemporaries(m_targetPath);
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        m_temporaryPath = temporaryName(m_targetPath);
        fd = ::open(QFile::encodeName(m_temporaryPath).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throw EWriteError(systemError());
    // Held until the file has its final name: the mark of a save still in progress.
    ::flock(fd, LOCK_EX | LOCK_NB);
    if (!m_file.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(QFile::encodeName(m_temporaryPath).constData());
        throw EWriteError(m_file.errorString());
    }
}

SafeSave::~SafeSave()
{
    if (m_isCommitted)
        return;
    ::unlink(QFile::encodeName(m_temporaryPath).constData());
    m_file.close();
}

void SafeSave::Commit()
{
    // A writer that does not look at what each write returns still leaves the failure here.
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError)
        throw EWriteError(m_file.errorString());
    if (::fsync(m_file.handle()) != 0)
        throw EWriteError(systemError());
    if (::rename(QFile::encodeName(m_temporaryPath).constData(), QFile::encodeName(m_targetPath).constData()) != 0)
        throw EWriteError(systemError());
    m_isCommitted = true;
    m_file.close();
    syncFolder(QFileInfo(m_targetPath).absolutePath());
}
