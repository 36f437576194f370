#pragma once

#include <QByteArray>
#include <QString>

// Writes bytes to a file for a test, making its folder first; a failure fails the test.
void writeTestFile(const QString &path, const QByteArray &bytes);
// The bytes of a file, or "<unreadable>" when it cannot be read.
QByteArray readTestFile(const QString &path);

// A lock on a file held by another process, as another program holds it: a child process
// opens the file, takes the lock and waits until the object releases it (or is destroyed).
// A lock the test's own process takes counts as the program's own.
class OtherProcessLock
{
public:
    enum class Mode { Shared, Exclusive };
    OtherProcessLock(const QString &path, Mode mode);
    ~OtherProcessLock();
    OtherProcessLock(const OtherProcessLock &) = delete;
    OtherProcessLock &operator=(const OtherProcessLock &) = delete;

    // Whether the child holds the lock.
    bool IsHeld() const { return m_isHeld; }
    // Ends the child, which releases the lock.
    void Release();

private:
    int m_child = -1;
    bool m_isHeld = false;
};
