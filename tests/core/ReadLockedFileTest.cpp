#include <FileErrors.h>
#include <FileNameText.h>
#include <FileLock.h>
#include <OXACrc.h>
#include <OXAUtils.h>
#include <ReadLockedFile.h>
#include <HangGuard.h>
#include <NonRegularFiles.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Fixture
{
    QTemporaryDir dir;
    QString path = dir.filePath(u"f.oxa"_s);
    QByteArray bytes;

    explicit Fixture(qsizetype size)
    {
        QRandomGenerator random(9);
        bytes.resize(size);
        for (char &byte : bytes)
            byte = char(random.bounded(256));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
};

} // namespace

TEST(ReadLockedFile, ReadsAnyRangeAsTheFileHoldsIt)
{
    Fixture f(100000);
    ReadLockedFile file(f.path);
    file.openShared();
    EXPECT_EQ(file.size(), f.bytes.size());

    QRandomGenerator random(3);
    struct Range { qint64 at, count; };
    std::vector<Range> ranges{{0, 4}, {16382, 4}, {16384, 1}, {99998, 4}, {5, 40000}, {16000, 16384}, {100000, 4}};
    for (int i = 0; i < 300; ++i)
        ranges.push_back({random.bounded(100000), random.bounded(1, 3000)});
    for (const Range &r : ranges) {
        SCOPED_TRACE(testing::Message() << r.at << " " << r.count);
        ASSERT_TRUE(file.seek(r.at));
        const QByteArray read = file.read(r.count);
        EXPECT_EQ(read, f.bytes.mid(r.at, r.count));
        EXPECT_EQ(file.pos(), r.at + read.size());
    }
    EXPECT_TRUE(file.seek(100000));
    EXPECT_TRUE(file.atEnd());
    EXPECT_TRUE(file.read(4).isEmpty());
}

TEST(ReadLockedFile, HoldsASharedLockUntilClosed)
{
    Fixture f(10);
    QFile writer(f.path);
    ASSERT_TRUE(writer.open(QIODevice::ReadWrite));
    {
        ReadLockedFile file(f.path);
        file.openShared();
        ReadLockedFile second(f.path);
        EXPECT_NO_THROW(second.openShared());
        EXPECT_NE(::flock(writer.handle(), LOCK_EX | LOCK_NB), 0);
    }
    ASSERT_EQ(::flock(writer.handle(), LOCK_EX | LOCK_NB), 0);
    ReadLockedFile blocked(f.path);
    EXPECT_THROW(blocked.openShared(), EFileLocked);
}

TEST(ReadLockedFile, MissingFileAndFolderAreOpenErrors)
{
    Fixture f(1);
    ReadLockedFile missing(f.dir.filePath(u"none.oxa"_s));
    try {
        missing.openShared();
        FAIL();
    } catch (const EFOpenError &error) {
        EXPECT_EQ(error.Message(), u"No such file or directory"_s);
    }
    ReadLockedFile folder(f.dir.path());
    EXPECT_THROW(folder.openShared(), EFOpenError);
}

TEST(ReadLockedFile, OnlyALockNamesTheOtherProgram)
{
    Fixture f(1);
    QFile writer(f.path);
    ASSERT_TRUE(writer.open(QIODevice::ReadWrite));
    ASSERT_EQ(::flock(writer.handle(), LOCK_EX | LOCK_NB), 0);
    const struct
    {
        QString path;
        QString text;
    } cases[] = {
        {f.path, u"The file is in use by another program. It may be opened in Orvanta Designer."_s},
        {f.dir.path(), qt_error_string(EISDIR)},
        {f.dir.filePath(u"none.oxa"_s), qt_error_string(ENOENT)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ReadLockedFile file(c.path);
        try {
            file.openShared();
            FAIL();
        } catch (const EFOpenError &error) {
            EXPECT_EQ(OpenErrorText(error, u"Orvanta Designer"_s), c.text);
        }
    }
}

// Every way the core opens a file named from outside refuses a pipe, a socket or a device with
// a message naming it, at once: a reader that opened a pipe with no writer would wait in the
// open or the first read for ever (the test's time limit catches that).
TEST(ReadLockedFile, EveryReaderRefusesWhatIsNoFileWithoutWaiting)
{
    QTemporaryDir dir;
    const struct
    {
        const char *name;
        std::function<void(const QString &)> open;
    } readers[] = {
        {"shared read", [](const QString &path) { ReadLockedFile(path).openShared(); }},
        {"plain read",
         [](const QString &path) {
             QFile file(path);
             openForReading(file);
         }},
        {"exclusive lock for writing",
         [](const QString &path) { FileLock().Lock(path, FileLock::Mode::Exclusive, FileLock::Access::ReadWrite); }},
        {"shared lock", [](const QString &path) { FileLock().Lock(path, FileLock::Mode::Shared); }},
        {"look only", [](const QString &path) { checkNotSpecialFile(path); }},
        {"checksum", [](const QString &path) { Crc32File(path); }},
        {"size", [](const QString &path) { FileSizeByName(path); }},
    };
    for (const SpecialFile &special : makeSpecialFiles(dir.path(), u"exam.oxa"_s)) {
        for (const auto &reader : readers) {
            SCOPED_TRACE(testing::Message() << special.label << ", " << reader.name);
            try {
                reader.open(special.path);
                ADD_FAILURE() << "not refused";
            } catch (const Exception &error) {
                EXPECT_EQ(error.Message(), special.refusal());
            }
        }
    }
}

// A file reached through a link is read as usual. The descriptor the caller gets stays
// non-blocking, which a plain file never notices; a file of the system that waits for data
// (see below) fails its read instead.
TEST(ReadLockedFile, RegularFilesStillOpenAndReadAsFilesDo)
{
    Fixture f(64);
    const QString link = f.dir.filePath(u"link.oxa"_s);
    ASSERT_TRUE(QFile::link(f.path, link));
    for (const QString &path : {f.path, link}) {
        SCOPED_TRACE(path.toStdString());
        const int fd = openRegularFile(path, O_RDONLY);
        EXPECT_NE(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
        ::close(fd);
        EXPECT_EQ(readWholeFile(path, 1024), f.bytes);
        QFile file(path);
        openForReading(file);
        EXPECT_EQ(file.readAll(), f.bytes);
        EXPECT_NO_THROW(checkNotSpecialFile(path));
    }
    // Missing names and folders are left to the open, which says what is wrong.
    EXPECT_NO_THROW(checkNotSpecialFile(f.dir.filePath(u"none.oxa"_s)));
    EXPECT_NO_THROW(checkNotSpecialFile(f.dir.path()));
    QFile folder(f.dir.path());
    EXPECT_THROW(openForReading(folder), EFOpenError);
}

// A whole read stops one byte past its limit, so the caller tells a file that is too large.
TEST(ReadLockedFile, WholeReadStopsPastItsLimit)
{
    Fixture f(200 * 1024);
    EXPECT_EQ(readWholeFile(f.path, 200 * 1024), f.bytes);
    EXPECT_EQ(readWholeFile(f.path, 100 * 1024), f.bytes.first(100 * 1024 + 1));
    EXPECT_EQ(readWholeFile(f.path, 0), f.bytes.first(1));
    EXPECT_THROW(readWholeFile(f.dir.filePath(u"none"_s), 10), EFOpenError);
}

// A regular file of size 0 whose read waits for data that may never come (/proc/kmsg) once
// held every reader of a name a person gives for ever. The whole read takes what it holds and
// then refuses the file instead of waiting; so does a plain read through openForReading.
TEST(ReadLockedFile, FileWhoseReadWaitsCannotBeRead)
{
    const std::optional<QString> waiting = waitingSystemFile();
    if (!waiting)
        GTEST_SKIP() << "no file of the system that waits on read can be opened here";
    const HangGuard guard(60, "reading /proc/kmsg");
    try {
        readWholeFile(*waiting, qint64(64) * 1024 * 1024);
        FAIL() << "read";
    } catch (const EInOutError &error) {
        EXPECT_EQ(error.Message(), readWouldWaitText(*waiting));
        EXPECT_EQ(error.Message(), u"Cannot read file \"/proc/kmsg\". It is not a plain file: reading it waits for "
                                   u"data that may never come."_s);
    }
    QFile file(*waiting);
    openForReading(file);
    char byte = 0;
    EXPECT_EQ(file.read(&byte, 1), -1);
}

// A file read by a name a person gives is read within what it may hold: a file that gives its
// size is read whole, and one that gives none and never ends (a picture or an exam linked to
// /proc/self/pagemap) only up to the limit for such files, then refused by name, by the whole
// read and the checksum alike. Without the limit the read took all memory, the checksum minutes.
TEST(ReadLockedFile, BoundedReadRefusesAFileThatGivesNoSizeAndNeverEnds)
{
    Fixture f(3 * 1024 * 1024 + 17);
    EXPECT_EQ(readBoundedFile(f.path), f.bytes);
    EXPECT_EQ(Crc32File(f.path), Crc32Bytes(f.bytes));
    const QString empty = f.dir.filePath(u"empty.jpg"_s);
    ASSERT_TRUE(QFile(empty).open(QIODevice::WriteOnly));
    EXPECT_TRUE(readBoundedFile(empty).isEmpty());

    const QString link = f.dir.filePath(u"pic.jpg"_s);
    if (!linkToEndlessFile(link))
        GTEST_SKIP() << "no endless file of the system can be read here";
    const HangGuard guard(60, "reading a link to an endless file");
    const QString refusal = endlessFileRefusal(link);
    qint64 taken = 0;
    const struct
    {
        const char *name;
        std::function<void()> read;
    } readers[] = {
        {"whole", [&link] { readBoundedFile(link); }},
        {"checksum", [&link] { Crc32File(link); }},
        {"chunks", [&link, &taken] { readFileWithinSize(link, [&taken](QByteArrayView chunk) { taken += chunk.size(); }); }},
    };
    for (const auto &reader : readers) {
        SCOPED_TRACE(reader.name);
        try {
            reader.read();
            ADD_FAILURE() << "read";
        } catch (const EInOutError &error) {
            EXPECT_EQ(error.Message(), refusal);
        }
    }
    EXPECT_EQ(taken, UnsizedFileReadLimit + 1);
}

TEST(ReadLockedFile, IsRegularFileFollowsLinksAndLooksUpTheNamesOwnBytes)
{
    QTemporaryDir dir;
    const QByteArray folder = SystemFileName(dir.path());
    const auto bytesOf = [&folder](const char *name) { return folder + '/' + name; };
    QFile(dir.filePath(u"file"_s)).open(QIODevice::WriteOnly);
    ASSERT_EQ(::mkdir(bytesOf("folder").constData(), 0700), 0);
    ASSERT_EQ(::mkfifo(bytesOf("pipe").constData(), 0600), 0);
    ASSERT_EQ(::symlink("file", bytesOf("link to file").constData()), 0);
    ASSERT_EQ(::symlink("pipe", bytesOf("link to pipe").constData()), 0);
    ASSERT_EQ(::symlink("nothing", bytesOf("dangling link").constData()), 0);
    const struct
    {
        const char *name;
        bool isRegular;
        std::optional<unsigned> type;
    } cases[] = {
        {"file", true, S_IFREG},          {"link to file", true, S_IFREG}, {"folder", false, S_IFDIR},
        {"pipe", false, S_IFIFO},         {"link to pipe", false, S_IFIFO}, {"dangling link", false, std::nullopt},
        {"missing", false, std::nullopt}, {"/dev/null", false, S_IFCHR},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.name[0] == '/' ? QString::fromLatin1(c.name) : FileNameFromSystem(bytesOf(c.name));
        EXPECT_EQ(IsRegularFile(path), c.isRegular);
        const std::optional<unsigned> mode = NamedFileMode(path);
        EXPECT_EQ(mode ? std::optional<unsigned>(*mode & S_IFMT) : std::nullopt, c.type);
    }

    // A name whose bytes are not text beside the name it would read as: each is itself.
    const QByteArray latin1 = bytesOf("caf\xe9");
    const QByteArray lookAlike = bytesOf("caf\xef\xbf\xbd");
    for (const bool isTheLatin1NameAFile : {true, false}) {
        SCOPED_TRACE(isTheLatin1NameAFile);
        ::unlink(latin1.constData());
        ::unlink(lookAlike.constData());
        const QByteArray &file = isTheLatin1NameAFile ? latin1 : lookAlike;
        const QByteArray &pipe = isTheLatin1NameAFile ? lookAlike : latin1;
        const int fd = ::open(file.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
        ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
        EXPECT_EQ(IsRegularFile(FileNameFromSystem(latin1)), isTheLatin1NameAFile);
        EXPECT_EQ(IsRegularFile(FileNameFromSystem(lookAlike)), !isTheLatin1NameAFile);
    }
    // The temporary folder cannot remove a name that is not text itself.
    ::unlink(latin1.constData());
    ::unlink(lookAlike.constData());
}
