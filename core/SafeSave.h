#pragma once

#include "SizedFile.h"

#include <QString>

// Writes a file so that the old copy is never truncated: the bytes go to a temporary file
// in the target's folder, which Commit flushes to disk and renames over the target. Without
// a Commit (a failure or an exception on the way) the temporary file is removed and the
// target stays as it was.
//
// The temporary file is named after the target (".~", a random base-36 number, ".tmp") and
// locked while the save runs; a save first removes what a killed save of the same target
// left behind under such a name.
class SafeSave
{
public:
    // Creates the temporary file. throws EWriteError
    explicit SafeSave(const QString &targetPath);
    ~SafeSave();
    SafeSave(const SafeSave &) = delete;
    SafeSave &operator=(const SafeSave &) = delete;

    QIODevice &Device() { return m_file; }
    const QString &TemporaryPath() const { return m_temporaryPath; }
    // The temporary file's handle, locked exclusively until the save ends.
    int Handle() const { return m_file.handle(); }
    // Flushes, syncs and renames over the target; any write that failed on the way fails it.
    // throws EWriteError
    void Commit();

private:
    QString m_targetPath;
    QString m_temporaryPath;
    SizedFile m_file;
    bool m_isCommitted = false;
};
