#pragma once

#include "ResolvedTarget.h"
#include "SizedFile.h"

#include <Exceptions.h>

#include <QString>

#include <functional>

class FileLock;
class OwnFiles;
struct stat;

// The temporary file of a save. Every write is checked and the first failure is kept with
// the system's error number, so that the save reports why it failed whether or not the
// writer looked at what its writes returned. After a failure every later write fails too.
// The save of the open file found another file, or none, under the file's name: a folder on
// the way was moved or re-linked since the file was opened. Nothing was written.
class ENotTheOpenFile : public EWriteError
{
public:
    using EWriteError::EWriteError;
};

class SaveFile : public SizedFile
{
    Q_OBJECT

public:
    SaveFile() = default;

    // The error number of the first write that failed; 0 while every write succeeded.
    int FailedError() const { return m_error; }
    // Writes out what is buffered; false, with FailedError set, when a write failed.
    bool FlushChecked();

protected:
    qint64 writeData(const char *data, qint64 count) override;

private:
    int m_error = 0;
    qint64 m_written = 0;
};

// The one way the suite writes an output file: exam files, printouts, reports, exports,
// pictures. It never truncates the only copy: the bytes go to a temporary file beside the
// target, which Commit flushes to disk and renames over the target. Without a Commit (a
// failure or an exception on the way) the temporary file is removed and the target stays as
// it was.
//
// The target is found as the system finds it (ResolvedTarget): a link stays a link and the
// file it names gets the new content, ".." is the real parent of a linked folder, and a link
// that another user planted in a shared sticky folder, anywhere on the path, is refused. A target that exists and
// is not a regular file (a folder, a pipe, a device) is refused unopened, as are a file that
// another holder has locked, the file the caller holds open itself (unless this is that
// file's own save), the caller's own files and the suite's own files: its settings and the score history
// with its copies (whatever the caller names: OwnFiles::SuiteFiles). The old target stays locked until it is
// replaced, so no other program takes it in between.
//
// The temporary file is named after the target (".~", seven base-36 digits, ".tmp"; the
// target's part is shortened where the whole would pass the system's limit for a name) and
// locked while the save runs. A save that fails removes its own temporary file, checked to be
// the very file it made. Nothing else is ever removed: what a killed save left beside the
// target stays for the user to look at, since it may hold the newest whole copy of the work.
class SafeSave
{
public:
    // What a save does when the target is the file the caller holds open itself: replace it,
    // refuse it, or (the save of the open file itself) require it, refusing whatever else the
    // name leads to now (ENotTheOpenFile), a missing file included.
    enum class OwnFile { Replace, Refuse, Required };

    // Failures a test makes the following saves meet, as the system would report them; the
    // permission and full-disk cases cannot be met for real by a test that runs as root.
    struct Faults
    {
        int openTarget = 0;        // error number of opening the existing target; 0: none
        int createTemporary = 0;   // error number of creating the temporary file
        qint64 writeLimit = -1;    // bytes the temporary file takes before writes fail; -1: any
        int writeError = 0;        // error number of the writes past writeLimit
        int sync = 0;              // error number of flushing the temporary file to the disk
    };
    static void SetFaults(const Faults &faults);

    // A write past the process's limit on the size of its files (ulimit -f) kills the process
    // by default, with the temporary file of the save left beside the target. Called once at a
    // program's start, such a write fails instead (EFBIG) and the save reports it as any
    // failed write: the temporary file goes, the target stays, the message says why.
    static void ReportFileSizeLimitAsError();

    // Checks the target and creates the temporary file. ownFile is the lock through which
    // the caller holds its open document (or nullptr); ownUse says whether this save may
    // replace that file. throws EWriteError with the message the user sees (ENotTheOpenFile
    // when ownUse is Required and the name leads to another file)
    explicit SafeSave(const QString &targetPath, const FileLock *ownFile = nullptr,
                      OwnFile ownUse = OwnFile::Refuse, const OwnFiles *ownFiles = nullptr);
    // A save that refuses the caller's own files (which may be null). throws EWriteError
    SafeSave(const QString &targetPath, const OwnFiles *ownFiles);

    // The mark of the Manager's own writes of its score history: the history, the copies it
    // keeps beside it and its index. Such a save alone passes the refusal of the history; it
    // refuses the suite's other files as every save does.
    struct ScoreHistoryWrite
    {
        explicit ScoreHistoryWrite() = default;
    };
    // throws EWriteError
    SafeSave(const QString &targetPath, ScoreHistoryWrite);
    ~SafeSave();
    SafeSave(const SafeSave &) = delete;
    SafeSave &operator=(const SafeSave &) = delete;

    QIODevice &Device() { return m_file; }
    const QString &TemporaryPath() const { return m_temporaryPath; }
    // The file that is replaced: the target with its symbolic links followed.
    const QString &TargetPath() const { return m_targetPath; }
    // The temporary file's handle, locked exclusively until the save ends.
    int Handle() const { return m_file.handle(); }
    // Runs the writer over the device. A write that failed on the way is reported with its
    // reason, whatever the writer itself threw. throws EWriteError, and what the writer throws
    void Write(const std::function<void(QIODevice &)> &writer);
    // Flushes, syncs and renames over the target; any write that failed on the way fails it.
    // throws EWriteError
    void Commit();

private:
    SafeSave(const QString &targetPath, const FileLock *ownFile, OwnFile ownUse, const OwnFiles *ownFiles,
             const OwnFiles &suiteFiles);

    void checkTarget(const FileLock *ownFile, OwnFile ownUse, const OwnFiles *ownFiles);
    void refuseOwnFiles(const OwnFiles *ownFiles, const struct stat *existing) const;
    [[noreturn]] void failLocked(quint64 device, quint64 inode) const;
    [[noreturn]] void failNotTheOwnFile() const;
    void createTemporary();
    void removeTemporary();
    void closeTarget();
    [[noreturn]] void failCreate(const QString &reason) const;
    [[noreturn]] void failWrite(int error) const;

    // The suite's files this save refuses besides the caller's own.
    const OwnFiles *m_suiteFiles;
    QString m_requestedPath;
    ResolvedTarget m_target;
    QString m_targetPath;
    QByteArray m_temporaryName;
    QString m_temporaryPath;
    SaveFile m_file;
    bool m_targetExists = false;
    unsigned m_mode = 0666;
    int m_owner = -1;
    int m_group = -1;
    // The old target, opened and locked until it is replaced; -1 when there is none or it is
    // the caller's own file, which the caller holds already.
    int m_targetHandle = -1;
    bool m_isCommitted = false;
};
