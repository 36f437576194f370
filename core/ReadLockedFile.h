#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <functional>
#include <optional>

class QFile;

// The type bits (st_mode) of what path leads to, links followed as an open follows them; nothing
// when it leads nowhere. path is carried as FileNameFromSystem carries it, so a name whose bytes
// are not text is looked up as those bytes, never as a look-alike.
std::optional<unsigned> NamedFileMode(const QString &path);
// Whether path leads to a regular file, looked up as NamedFileMode does.
bool IsRegularFile(const QString &path);

// Opens a file named by a person or by a settings file without ever waiting on it: the name
// is looked at before the open and the open file again after it (it may have been replaced
// between the two), so a pipe, a device or a socket is refused without a byte read or
// written, and a folder too. flags are open(2)'s (O_CREAT makes a new file with createMode).
// Returns the descriptor, non-blocking (a read that would wait fails with EAGAIN instead); the
// caller owns it.
// throws ENotRegularFile, EFOpenError with the system's message
int openRegularFile(const QString &fileName, int flags, unsigned createMode = 0600);

// Refuses a name that leads to a pipe, a device or a socket, by looking at it only; a missing
// name or a folder passes (opening it says what is wrong). For a form that checks a name
// before it goes on; the read itself goes through openRegularFile all the same.
// throws ENotRegularFile
void checkNotSpecialFile(const QString &fileName);

// Opens file (a QFile given its name) read-only as openRegularFile does.
// throws ENotRegularFile, EFOpenError with the system's message
void openForReading(QFile &file);

// The bytes of a file named by a person, read to its end without ever waiting: a file that
// makes its reader wait (a regular file of the system such as /proc/kmsg, whose size says 0)
// cannot be read. At most maxSize + 1 bytes are read, so a caller tells a file past its limit.
// throws ENotRegularFile, EFOpenError with the system's message, EInOutError
QByteArray readWholeFile(const QString &fileName, qint64 maxSize);

// The most bytes read from a file that gives no size: a file of the system (such as those under
// /proc) says 0 whatever it holds, and some of them never end.
constexpr qint64 UnsizedFileReadLimit = qint64(32) * 1024 * 1024;

// Reads a file named by a person to its end, a chunk at a time handed to take, within what the
// file may hold: the size it gave when it was opened, or UnsizedFileReadLimit when it gave none.
// A file that goes on past that (one that never ends, or grows while it is read) is refused by
// name, after at most one byte more than the limit; like readWholeFile, it never waits.
// throws ENotRegularFile, EFOpenError with the system's message, EInOutError naming the file
void readFileWithinSize(const QString &fileName, const std::function<void(QByteArrayView chunk)> &take);
// The bytes of such a file, read as readFileWithinSize reads them.
// throws ENotRegularFile, EFOpenError with the system's message, EInOutError naming the file
QByteArray readBoundedFile(const QString &fileName);
// The refusal of a file whose reading would wait.
QString readWouldWaitText(const QString &fileName);

// A file opened read-only under a shared lock (writers, which take an exclusive lock, are
// kept out until it closes), read through a window of its own. While the lock is held the
// file cannot change, so its size is taken once, a seek is only a new position, and the
// many small reads of an index walk are served from the window without a system call each.
class ReadLockedFile : public QIODevice
{
    Q_OBJECT

public:
    explicit ReadLockedFile(const QString &fileName);
    ~ReadLockedFile() override;

    // Opens and locks the file. throws ENotRegularFile, EFOpenError with the system's message,
    // EFileLocked when another holder's lock is in the way
    void openShared();
    const QString &fileName() const { return m_fileName; }
    // The descriptor, for tests and for other readers of the same open file.
    int handle() const { return m_fd; }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }
    bool atEnd() const override;
    void close() override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    bool fillWindow(qint64 position);

    QString m_fileName;
    int m_fd = -1;
    qint64 m_size = 0;
    QByteArray m_window;
    qint64 m_windowStart = 0;
};
