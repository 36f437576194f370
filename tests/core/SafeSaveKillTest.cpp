#include <ChildTest.h>
#include <SafeSave.h>
#include <TestFiles.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr const char *fileVariable = "OXA_CHILD_SAVE";
constexpr qsizetype contentSize = 4 << 20;

// The beginning every save shares, as files of one kind do.
const QByteArray header = "KIND";

// The content of the n-th save: the header, then one byte repeated, so any mix of two saves
// shows.
QByteArray contentOf(int number)
{
    return header + QByteArray(contentSize - header.size(), char(1 + number % 250));
}

void save(const QString &path, const QByteArray &bytes)
{
    SafeSave file(path);
    file.Device().write(bytes);
    file.Commit();
}

bool isOneWholeSave(const QByteArray &bytes)
{
    const QByteArray body = bytes.mid(header.size());
    return bytes.size() == contentSize && bytes.startsWith(header) && body.count(body.front()) == body.size();
}

} // namespace

// The child: saves the target again and again until it is killed.
TEST(SafeSaveKill, DISABLED_SavesUntilKilled)
{
    const QString path = qEnvironmentVariable(fileVariable);
    for (int number = 0; number < 10000; ++number) {
        save(path, contentOf(number));
        ChildTest::markStep();
    }
}

// A save killed on its way leaves the target as one whole earlier save. What it left beside the
// target (perhaps the newest whole copy) stays through later saves, as do files of the same
// name shape that no save made.
TEST(SafeSaveKill, KilledSaveLeavesTheTargetWholeAndItsCopyStays)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"exam.oxa"_s);
    save(path, contentOf(0));
    for (const QString &name : {u"other.oxa.~abc1234.tmp"_s, u"exam.oxa.~stale12.tmp"_s}) {
        QFile leftover(folder.filePath(name));
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(fileVariable), path);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        {
            ChildTest child(u"SafeSaveKill.DISABLED_SavesUntilKilled"_s, environment);
            ASSERT_TRUE(child.waitForSteps(1 + round % 2));
            child.killNow();
        }
        QFile target(path);
        ASSERT_TRUE(target.open(QIODevice::ReadOnly));
        EXPECT_TRUE(isOneWholeSave(target.readAll()));
    }
    QMap<QString, QByteArray> beside;
    const QStringList names = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : names) {
        if (name != u"exam.oxa"_s)
            beside[name] = readTestFile(folder.filePath(name));
    }
    save(path, contentOf(7));
    for (auto it = beside.cbegin(); it != beside.cend(); ++it)
        EXPECT_EQ(readTestFile(folder.filePath(it.key())), it.value()) << it.key().toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), beside.size() + 1);
}

// A save in progress keeps its temporary file while another save of the same target starts.
TEST(SafeSave, SaveInProgressKeepsItsTemporaryFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"exam.oxa"_s);
    SafeSave first(path);
    first.Device().write("first");
    save(path, "second");
    ASSERT_TRUE(QFile::exists(first.TemporaryPath()));
    first.Commit();
    QFile target(path);
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), QByteArray("first"));
}
