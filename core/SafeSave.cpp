#include "SafeSave.h"

#include <Exceptions.h>

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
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

} // namespace

SafeSave::SafeSave(const QString &targetPath)
    : m_targetPath(QFileInfo(targetPath).absoluteFilePath())
{
    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    mode_t mode = 0666;
    struct stat existing {};
    if (::stat(QFile::encodeName(m_targetPath).constData(), &existing) == 0)
        mode = existing.st_mode & 07777;

    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        m_temporaryPath = m_targetPath + u".~"_s
            + QString::number(QRandomGenerator::global()->generate(), 36) + u".tmp"_s;
        fd = ::open(QFile::encodeName(m_temporaryPath).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throw EWriteError(systemError());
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
    m_file.close();
    ::unlink(QFile::encodeName(m_temporaryPath).constData());
}

void SafeSave::Commit()
{
    if (!m_file.flush())
        throw EWriteError();
    if (::fsync(m_file.handle()) != 0)
        throw EWriteError(systemError());
    m_file.close();
    if (::rename(QFile::encodeName(m_temporaryPath).constData(), QFile::encodeName(m_targetPath).constData()) != 0)
        throw EWriteError(systemError());
    m_isCommitted = true;
    syncFolder(QFileInfo(m_targetPath).absolutePath());
}
