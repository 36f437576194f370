#include <FileErrors.h>
#include <ReadLockedFile.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/file.h>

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
