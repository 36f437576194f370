#pragma once

#include "SizedFile.h"

#include <QString>

// Writes a file so that the old copy is never truncated: the bytes go to a temporary file
// in the target's folder, which Commit flushes to disk and renames over the target. Without
// a Commit (a failure or an exception on the way) the temporary file is removed and the
// target stays as it was.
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
    // Flushes, syncs and renames over the target. throws EWriteError
    void Commit();

private:
    QString m_targetPath;
    QString m_temporaryPath;
    SizedFile m_file;
    bool m_isCommitted = false;
};
