#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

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

    // Opens and locks the file. throws EFOpenError with the system's message, EFileLocked when
    // another holder's lock is in the way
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
