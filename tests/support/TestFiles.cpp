/*
 * Test helpers that write and read whole files and hold a flock from a forked child process. The
 * constructor makes a pipe and forks. The child opens the file, tries the lock without blocking,
 * sends one byte saying whether it got it, and then sleeps until killed. The parent reads that
 * byte into the held flag and keeps the child's id. Release, which the destructor also runs, kills
 * and reaps the child, and that drops the lock.
 */
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

void writeTestFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

OtherProcessLock::OtherProcessLock(const QString &path, Mode mode)
{
    const QByteArray name = QFile::encodeName(path);
    int channel[2];
    // Without a pipe no child is started, so IsHeld stays false.
    if (::pipe(channel) != 0)
        return;
    const pid_t child = ::fork();
    if (child == 0) {
        // Only system calls from here: the child shares nothing else with the test.
        ::close(channel[0]);
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        const char result = fd >= 0 && ::flock(fd, (mode == Mode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0 ? 1 : 0;
        [[maybe_unused]] const ssize_t written = ::write(channel[1], &result, 1);
        for (;;)
            ::pause();
    }
    ::close(channel[1]);
    if (child > 0) {
        m_child = int(child);
        char result = 0;
        // A short read, as when the child died before writing, counts as not held.
        m_isHeld = ::read(channel[0], &result, 1) == 1 && result == 1;
    }
    ::close(channel[0]);
}

OtherProcessLock::~OtherProcessLock()
{
    Release();
}

void OtherProcessLock::Release()
{
    // After a failed fork or an earlier Release the id is -1, so nothing is killed twice.
    if (m_child > 0) {
        ::kill(pid_t(m_child), SIGKILL);
        ::waitpid(pid_t(m_child), nullptr, 0);
    }
    m_child = -1;
    m_isHeld = false;
}

QByteArray readTestFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}
