/*
 * Makes pipes, sockets, links and folders for tests and probes two /proc files, reporting failures
 * through googletest expectations. waitingSystemFile and endlessSystemFile open their file without
 * blocking and return its name only when fstat shows a regular file of size 0. The refusal texts
 * built here are the exact messages that tests compare readers' errors against.
 */
#include "NonRegularFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

void makeSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The name must be shorter than sun_path, so the zeroed address keeps a terminating zero. An
    // ASSERT_ failure returns from this void helper, not from the test.
    ASSERT_LT(size_t(name.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // The name stays when the socket is closed.
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
}

} // namespace

QString makeNonFile(const QString &path, NonFile what)
{
    switch (what) {
    case NonFile::Pipe:
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return u"a pipe"_s;
    case NonFile::DeviceLink:
        EXPECT_TRUE(QFile::link(u"/dev/zero"_s, path));
        return u"a device"_s;
    case NonFile::Folder:
        EXPECT_TRUE(QDir().mkpath(path));
        return u"a folder"_s;
    }
    // This line is reached only for a value outside the enum.
    return QString();
}

QString SpecialFile::refusal() const
{
    return u"Cannot open file \"%1\". It is %2, not a file."_s.arg(path, kind);
}

std::vector<SpecialFile> makeSpecialFiles(const QString &folder, const QString &baseName)
{
    const QString pipe = QDir(folder).filePath(baseName);
    const QString socket = QDir(folder).filePath(u"socket-"_s + baseName);
    const QString link = QDir(folder).filePath(u"link-"_s + baseName);
    EXPECT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    makeSocket(socket);
    // The link points at the pipe, so following it leads to a FIFO with no writer.
    EXPECT_TRUE(QFile::link(pipe, link));
    return {
        {"pipe", pipe, u"a pipe"_s},
        {"socket", socket, u"a socket"_s},
        {"link to a pipe", link, u"a pipe"_s},
        {"null device", u"/dev/null"_s, u"a device"_s},
        {"endless device", u"/dev/zero"_s, u"a device"_s},
    };
}

std::optional<QString> waitingSystemFile()
{
    // O_NONBLOCK keeps the open from waiting. The file is closed without any read, so no kernel
    // message is taken.
    const int fd = ::open("/proc/kmsg", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    const bool isRegular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0;
    ::close(fd);
    if (!isRegular)
        return std::nullopt;
    return u"/proc/kmsg"_s;
}

std::optional<QString> endlessSystemFile()
{
    const int fd = ::open("/proc/self/pagemap", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    char bytes[8];
    // Reading a full 8 bytes checks that this process may read the file, not only open it.
    const bool isEndless = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0
                        && ::read(fd, bytes, sizeof bytes) == sizeof bytes;
    ::close(fd);
    if (!isEndless)
        return std::nullopt;
    return u"/proc/self/pagemap"_s;
}

bool linkToEndlessFile(const QString &path)
{
    const std::optional<QString> endless = endlessSystemFile();
    if (!endless)
        return false;
    EXPECT_TRUE(QFile::link(*endless, path)) << path.toStdString();
    return true;
}

QString endlessFileRefusal(const QString &path)
{
    // This text must match the readers' message word for word.
    return u"Cannot read file \"%1\". It gives no size and goes on past 32 MB, the most read from such a file."_s
        .arg(path);
}
