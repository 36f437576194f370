/*
 * Checks that SizedFile reports the right size after writes inside the file and past its end,
 * after a resize, and after another handle appends while it is closed.
 */
#include <SizedFile.h>

#include <OXAStream.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// The size is kept between queries, so each change of the file must make it learn again.
TEST(SizedFile, SizeFollowsWritesResizesAndReopens)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(u"sized.bin"_s);
    SizedFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    EXPECT_EQ(file.size(), 0);
    writeExactly(file, QByteArray(100, 'a'));
    EXPECT_EQ(file.size(), 100);
    file.seek(40);
    writeExactly(file, QByteArray(10, 'b'));
    // Ten bytes written at offset 40 end at 50, inside the 100 already there, so the size must not
    // grow.
    EXPECT_EQ(file.size(), 100);
    file.seek(100);
    writeExactly(file, QByteArray(20000, 'c'));
    EXPECT_EQ(file.size(), 20100);
    ASSERT_TRUE(file.resize(7));
    EXPECT_EQ(file.size(), 7);
    file.close();

    QFile other(path);
    ASSERT_TRUE(other.open(QIODevice::Append));
    other.write("12345");
    other.close();
    // The resize left 7 bytes and the other handle appended 5, so the closed file must report 12.
    EXPECT_EQ(file.size(), 12);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.size(), 12);
    EXPECT_EQ(bytesLeft(file), 12);
    file.seek(10);
    // The expected count is the size minus the position: 12 - 10 = 2.
    EXPECT_EQ(bytesLeft(file), 2);
}
