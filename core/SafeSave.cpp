#include "SafeSave.h"

#include "FileErrors.h"
#include "FileLock.h"
#include "OwnFiles.h"

#include <Exceptions.h>
#include <FileNameText.h>

#include <QFile>

#include <cerrno>
#include <climits>
#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

SafeSave::Faults s_faults;

// The system's limit for one name in a folder, in bytes.
constexpr qsizetype nameLimit = NAME_MAX;

// The target's part of its temporary names: the target's name, cut (at a character's
// boundary) where the whole temporary name would pass the system's limit.
QByteArray temporaryStem(const QByteArray &name)
{
    if (name.size() + SideNameExtra <= nameLimit)
        return name;
    qsizetype cut = nameLimit - SideNameExtra;
    while (cut > 0 && (quint8(name.at(cut)) & 0xC0) == 0x80)
        --cut;
    return name.left(cut);
}

void syncFolder(int folder)
{
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Removes the temporary file this save made, and only that file: the name must still lead to
// the file the save holds open. Nothing else is ever removed, whatever its name or content,
// so a copy that a killed save left (which may be the newest whole copy of the work) stays.
void removeIfMadeHere(int folder, const QByteArray &name, int handle)
{
    struct stat made {};
    struct stat named {};
    if (::fstat(handle, &made) == 0 && ::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
        && made.st_dev == named.st_dev && made.st_ino == named.st_ino)
        ::unlinkat(folder, name.constData(), 0);
}

// Whether this process itself holds a lock on the file: then the file is one the program has
// open, not one another program uses.
bool isLockedByThisProcess(quint64 device, quint64 inode)
{
    QFile locks(u"/proc/locks"_s);
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pid = QByteArray::number(::getpid());
    const QByteArray file = QByteArray::number(major(dev_t(device)), 16).rightJustified(2, '0') + ':'
                            + QByteArray::number(minor(dev_t(device)), 16).rightJustified(2, '0') + ':'
                            + QByteArray::number(inode);
    const QList<QByteArray> lines = locks.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // "1: FLOCK ADVISORY WRITE pid maj:min:inode 0 EOF"; waiting requests carry "->".
        if (fields.size() >= 6 && fields.at(1) != "->" && fields.at(4) == pid && fields.at(5) == file)
            return true;
    }
    return false;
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

void SafeSave::ReportFileSizeLimitAsError()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

SafeSave::SafeSave(const QString &targetPath, const FileLock *ownFile, OwnFile ownUse, const OwnFiles *ownFiles)
    : SafeSave(targetPath, ownFile, ownUse, ownFiles, OwnFiles::SuiteFiles())
{
}

SafeSave::SafeSave(const QString &targetPath, ScoreHistoryWrite)
    : SafeSave(targetPath, nullptr, OwnFile::Refuse, nullptr, OwnFiles::SuiteFilesButTheScoreHistory())
{
}

SafeSave::SafeSave(const QString &targetPath, const FileLock *ownFile, OwnFile ownUse, const OwnFiles *ownFiles,
                   const OwnFiles &suiteFiles)
    : m_suiteFiles(&suiteFiles)
    , m_requestedPath(targetPath)
{
    QString reason;
    m_target = ResolvedTarget::Resolve(targetPath, reason);
    if (!m_target.IsValid())
        failCreate(reason);
    m_targetPath = m_target.Path();
    checkTarget(ownFile, ownUse, ownFiles);
    try {
        createTemporary();
    } catch (const EWriteError &) {
        // The destructor does not run for an object never made: the old target's lock goes here.
        closeTarget();
        throw;
    }
}

SafeSave::SafeSave(const QString &targetPath, const OwnFiles *ownFiles)
    : SafeSave(targetPath, nullptr, OwnFile::Refuse, ownFiles)
{
}

SafeSave::~SafeSave()
{
    if (!m_isCommitted) {
        removeTemporary();
        m_file.close();
    }
    closeTarget();
}

void SafeSave::removeTemporary()
{
    if (!m_temporaryName.isEmpty() && m_file.isOpen())
        removeIfMadeHere(m_target.Folder(), m_temporaryName, m_file.handle());
}

void SafeSave::closeTarget()
{
    if (m_targetHandle >= 0)
        ::close(m_targetHandle);
    m_targetHandle = -1;
}

// What is there under the target's name may be replaced: nothing, or a regular file that
// nobody else holds, that is none of the caller's own files, and that we may write.
void SafeSave::checkTarget(const FileLock *ownFile, OwnFile ownUse, const OwnFiles *ownFiles)
{
    const int folder = m_target.Folder();
    const QByteArray &name = m_target.Name();
    struct stat info {};
    if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            failCreate(SystemErrorText(errno));
        if (ownUse == OwnFile::Required)
            failNotTheOwnFile();
        refuseOwnFiles(ownFiles, nullptr);
        return;
    }
    if (ownUse == OwnFile::Required && !(ownFile && ownFile->HoldsFile(quint64(info.st_dev), quint64(info.st_ino))))
        failNotTheOwnFile();
    if (S_ISLNK(info.st_mode))
        failCreate(u"The file changed while it was being checked"_s);
    if (!S_ISREG(info.st_mode))
        failCreate(u"It is not a regular file but a folder, a device or a pipe"_s);
    m_targetExists = true;
    m_mode = info.st_mode & 07777;
    m_owner = int(info.st_uid);
    m_group = int(info.st_gid);
    if (ownFile && ownFile->HoldsFile(quint64(info.st_dev), quint64(info.st_ino))) {
        if (ownUse != OwnFile::Refuse)
            return;   // the caller holds it, locked, and saves it anew
        failCreate(u"It is the exam file that is open"_s);
    }
    refuseOwnFiles(ownFiles, &info);
    // Opened for writing (nothing is written through it) so that a file we may not write is
    // refused as the system would refuse it, and locked so that no other program has it open.
    int fd = -1;
    if (const int error = injected(&Faults::openTarget); error != 0)
        errno = error;
    else
        fd = ::openat(folder, name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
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
        if (error == EWOULDBLOCK)
            failLocked(quint64(info.st_dev), quint64(info.st_ino));
        failCreate(SystemErrorText(error));
    }
    m_targetHandle = fd;
}

// The caller's own files and the suite's own files are refused under any name, and a
// missing one under its own name too: the program would read what the save made there as
// its own data, and in the end write over it.
void SafeSave::refuseOwnFiles(const OwnFiles *ownFiles, const struct stat *existing) const
{
    for (const OwnFiles *files : {ownFiles, m_suiteFiles}) {
        if (!files)
            continue;
        const QString refusal = existing
                                    ? files->RefusalFor(quint64(existing->st_dev), quint64(existing->st_ino))
                                    : files->RefusalForNew(m_target.Folder(), m_target.Name());
        if (!refusal.isEmpty())
            failCreate(refusal);
    }
}

void SafeSave::failLocked(quint64 device, quint64 inode) const
{
    if (isLockedByThisProcess(device, inode))
        failCreate(u"This program has the file open itself"_s);
    failCreate(SystemErrorText(EWOULDBLOCK));
}

void SafeSave::createTemporary()
{
    const QByteArray stem = temporaryStem(m_target.Name());
    int fd = -1;
    int error = injected(&Faults::createTemporary);
    for (int attempt = 0; attempt < 100 && fd < 0 && error == 0; ++attempt) {
        m_temporaryName = SideName(stem);
        fd = ::openat(m_target.Folder(), m_temporaryName.constData(),
                      O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, m_mode);
        if (fd < 0 && errno != EEXIST)
            error = errno;
    }
    if (fd < 0) {
        m_temporaryName.clear();
        if (error == EACCES || error == EPERM) {
            // The file itself might be writable, but it is never written in place.
            if (m_targetExists)
                failCreate(u"Its folder does not allow a new file to be created, and a file is only ever "
                           "replaced by a complete new copy made beside it; the file was not changed"_s);
            failCreate(u"Its folder does not allow new files to be created in it"_s);
        }
        failCreate(SystemErrorText(error != 0 ? error : EEXIST));
    }
    const qsizetype slash = m_targetPath.lastIndexOf(u'/');
    m_temporaryPath = m_targetPath.left(slash + 1) + FileNameFromSystem(m_temporaryName);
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
        removeIfMadeHere(m_target.Folder(), m_temporaryName, fd);
        ::close(fd);
        failCreate(m_file.errorString());
    }
}

void SafeSave::failNotTheOwnFile() const
{
    throw ENotTheOpenFile(u"Cannot create file "_s + m_requestedPath
                          + u". The name no longer leads to the file that is open."_s);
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
    const int folder = m_target.Folder();
    if (::renameat(folder, m_temporaryName.constData(), folder, m_target.Name().constData()) != 0)
        failWrite(errno);
    m_isCommitted = true;
    m_file.close();
    closeTarget();
    syncFolder(folder);
}
