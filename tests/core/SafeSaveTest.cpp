#include <Exceptions.h>
#include <FileLock.h>
#include <SafeSave.h>

#include <TestFiles.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <functional>
#include <string>

#include <cerrno>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QByteArray newContent = "new content";

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Every entry of a folder and its subfolders as what it is: a link with its text, a file
// with its content, or the kind of a special file. Two snapshots are equal when nothing in
// the folder changed.
void addEntries(const QString &folder, const QString &prefix, QMap<QString, QString> &entries)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        const QString key = prefix + name;
        struct stat info {};
        ::lstat(QFile::encodeName(path).constData(), &info);
        if (S_ISLNK(info.st_mode)) {
            entries[key] = u"link to "_s + QFile::symLinkTarget(path);
        } else if (S_ISFIFO(info.st_mode)) {
            entries[key] = u"pipe"_s;
        } else if (S_ISCHR(info.st_mode)) {
            entries[key] = u"device"_s;
        } else if (S_ISDIR(info.st_mode)) {
            entries[key] = u"folder"_s;
            addEntries(path, key + u'/', entries);
        } else {
            entries[key] = u"file: "_s + QString::fromLatin1(readFile(path));
        }
    }
}

QMap<QString, QString> snapshot(const QString &folder)
{
    QMap<QString, QString> entries;
    addEntries(folder, QString(), entries);
    return entries;
}

// Undoes the failures a case made the writer meet, also when the case fails.
class FaultScope
{
public:
    explicit FaultScope(const SafeSave::Faults &faults) { SafeSave::SetFaults(faults); }
    ~FaultScope() { SafeSave::SetFaults({}); }
    FaultScope(const FaultScope &) = delete;
    FaultScope &operator=(const FaultScope &) = delete;
};

struct Folder
{
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
};

// A writer that looks at what each write returns, as the stream routines do, and one that
// does not: the save must report a failed write with its reason either way.
void checkedWriter(QIODevice &device)
{
    for (const char c : newContent) {
        if (device.write(&c, 1) != 1)
            throw EWriteError();
    }
}

void carelessWriter(QIODevice &device)
{
    device.write(newContent);
}

// Writes the target with the writer. The error message, or "saved" when it succeeded.
std::string save(const QString &target, const std::function<void(QIODevice &)> &writer,
                            const FileLock *own = nullptr, SafeSave::OwnFile use = SafeSave::OwnFile::Refuse)
{
    try {
        SafeSave file(target, own, use);
        file.Write(writer);
        file.Commit();
        return "saved";
    } catch (const EWriteError &error) {
        return error.Message().toStdString();
    }
}

// The message of a target refused before anything was written.
std::string refusal(const QString &path, const QString &reason)
{
    return (u"Cannot create file "_s + path + u". "_s + reason + u"."_s).toStdString();
}

const QString notRegular = u"It is not a regular file but a folder, a device or a pipe"_s;
const QString inUse = u"The file is in use by another program"_s;

} // namespace

// Every kind of target either takes the new content (through its links, which stay links)
// or is refused with a message that says why; nothing else in the folder changes, and no
// temporary file is left behind.
TEST(SafeSave, WritesThroughOrRefusesEveryKindOfTarget)
{
    struct Case
    {
        const char *name;
        // Makes the target's surroundings in the folder; answers the name written to.
        std::function<QString(Folder &)> prepare;
        SafeSave::Faults faults;
        std::function<void(QIODevice &)> writer;
        // Empty: the save succeeds and the named file gets the content.
        QString message;
        QString receiver;
    };
    const auto plainFile = [](Folder &f) {
        writeTestFile(f.path(u"exam.oxa"_s), "old exam");
        return f.path(u"exam.oxa"_s);
    };
    const QString fullDisk = u". There is not enough space on the disk. The file on the disk was not changed."_s;
    const Case cases[] = {
        {"new file", [](Folder &f) { return f.path(u"new.oxa"_s); }, {}, checkedWriter, {}, u"new.oxa"_s},
        {"existing file", plainFile, {}, checkedWriter, {}, u"exam.oxa"_s},
        {"symbolic link to a file",
         [](Folder &f) {
             writeTestFile(f.path(u"real.oxa"_s), "old real");
             QFile::link(u"real.oxa"_s, f.path(u"link.oxa"_s));
             return f.path(u"link.oxa"_s);
         },
         {}, checkedWriter, {}, u"real.oxa"_s},
        {"link to a link in another folder",
         [](Folder &f) {
             QDir(f.dir.path()).mkdir(u"sub"_s);
             writeTestFile(f.path(u"sub/real.oxa"_s), "old real");
             QFile::link(u"sub/real.oxa"_s, f.path(u"middle.oxa"_s));
             QFile::link(f.path(u"middle.oxa"_s), f.path(u"link.oxa"_s));
             return f.path(u"link.oxa"_s);
         },
         {}, checkedWriter, {}, u"sub/real.oxa"_s},
        {"dangling symbolic link",
         [](Folder &f) {
             QFile::link(u"missing.oxa"_s, f.path(u"link.oxa"_s));
             return f.path(u"link.oxa"_s);
         },
         {}, checkedWriter, {}, u"missing.oxa"_s},
        {"links in a loop",
         [](Folder &f) {
             QFile::link(u"b.oxa"_s, f.path(u"a.oxa"_s));
             QFile::link(u"a.oxa"_s, f.path(u"b.oxa"_s));
             return f.path(u"a.oxa"_s);
         },
         {}, checkedWriter, u"Cannot create file %1. "_s + qt_error_string(ELOOP) + u"."_s, {}},
        {"folder",
         [](Folder &f) {
             QDir(f.dir.path()).mkdir(u"exam.oxa"_s);
             return f.path(u"exam.oxa"_s);
         },
         {}, checkedWriter, u"Cannot create file %1. It is not a regular file but a folder, a device or a pipe."_s, {}},
        {"pipe",
         [](Folder &f) {
             ::mkfifo(QFile::encodeName(f.path(u"pipe"_s)).constData(), 0600);
             return f.path(u"pipe"_s);
         },
         {}, checkedWriter, u"Cannot create file %1. It is not a regular file but a folder, a device or a pipe."_s, {}},
        {"read-only file", plainFile, {.openTarget = EACCES}, checkedWriter,
         u"Cannot create file %1. Access to the file is denied."_s, {}},
        {"folder without write permission", plainFile, {.createTemporary = EACCES}, checkedWriter,
         u"Cannot create file %1. Its folder does not allow a new file to be created, and a file is only ever "
         "replaced by a complete new copy made beside it; the file was not changed."_s,
         {}},
        {"disk full, writer checks", plainFile, {.writeLimit = 4, .writeError = ENOSPC}, checkedWriter,
         u"Cannot write file %1"_s + fullDisk, {}},
        {"disk full, writer does not check", plainFile, {.writeLimit = 4, .writeError = ENOSPC}, carelessWriter,
         u"Cannot write file %1"_s + fullDisk, {}},
        {"disk full when flushed", plainFile, {.sync = ENOSPC}, carelessWriter, u"Cannot write file %1"_s + fullDisk,
         {}},
        {"disk full, new file", [](Folder &f) { return f.path(u"new.oxa"_s); }, {.writeLimit = 0, .writeError = ENOSPC},
         checkedWriter, u"Cannot write file %1. There is not enough space on the disk."_s, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        const QString target = c.prepare(folder);
        const QMap<QString, QString> before = snapshot(folder.dir.path());
        std::string message;
        {
            const FaultScope faults(c.faults);
            message = save(target, c.writer);
        }
        QMap<QString, QString> expected = before;
        if (c.message.isEmpty()) {
            EXPECT_EQ(message, "saved");
            expected[c.receiver] = u"file: "_s + QString::fromLatin1(newContent);
        } else {
            EXPECT_EQ(message, c.message.arg(target).toStdString());
        }
        EXPECT_EQ(snapshot(folder.dir.path()), expected);
    }
}

// A character device made in the temporary folder (never a real one): refused unopened.
TEST(SafeSave, RefusesADeviceWithoutOpeningIt)
{
    Folder folder;
    const QString device = folder.path(u"device"_s);
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
        GTEST_SKIP() << "device nodes cannot be made here: " << qt_error_string(errno).toStdString();
    EXPECT_EQ(save(device, checkedWriter), refusal(device, notRegular));
    EXPECT_EQ(snapshot(folder.dir.path()), (QMap<QString, QString>{{u"device"_s, u"device"_s}}));
}

// The file another holder has locked, and the caller's own open file, are refused; the own
// file's own save replaces it and the caller's lock stays on the old file until then.
TEST(SafeSave, HeldFilesAreRefusedUnlessItIsTheOwnFilesSave)
{
    Folder folder;
    const QString held = folder.path(u"held.oxa"_s);
    const QString own = folder.path(u"own.oxa"_s);
    writeTestFile(held, "held");
    writeTestFile(own, "own");
    QFile::link(u"own.oxa"_s, folder.path(u"link.oxa"_s));
    FileLock manager;
    ASSERT_TRUE(manager.Lock(held, FileLock::Mode::Shared));
    FileLock designer;
    ASSERT_TRUE(designer.Lock(own, FileLock::Mode::Exclusive, FileLock::Access::ReadWrite));

    EXPECT_EQ(save(held, checkedWriter), refusal(held, inUse));
    EXPECT_EQ(save(held, checkedWriter, &designer, SafeSave::OwnFile::Replace), refusal(held, inUse));
    // The open file under any name: a printout or a report must not replace it.
    for (const QString &name : {own, folder.path(u"link.oxa"_s)}) {
        EXPECT_EQ(save(name, checkedWriter, &designer), refusal(name, u"It is the exam file that is open"_s));
        // Held without being named as the caller's, it is just a held file.
        EXPECT_EQ(save(name, checkedWriter), refusal(name, inUse));
    }
    EXPECT_EQ(readFile(held), QByteArray("held"));
    EXPECT_EQ(readFile(own), QByteArray("own"));

    EXPECT_EQ(save(folder.path(u"link.oxa"_s), checkedWriter, &designer, SafeSave::OwnFile::Replace), "saved");
    EXPECT_EQ(readFile(own), newContent);
    EXPECT_TRUE(QFileInfo(folder.path(u"link.oxa"_s)).isSymLink());
    manager.Unlock();
    EXPECT_EQ(save(held, checkedWriter), "saved");
    EXPECT_EQ(readFile(held), newContent);
}

// The replacement keeps the permissions of the file it replaces, whatever the umask.
TEST(SafeSave, ReplacementKeepsThePermissions)
{
    Folder folder;
    const QString path = folder.path(u"exam.oxa"_s);
    writeTestFile(path, "old");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
    const mode_t oldMask = ::umask(022);
    const std::string message = save(path, checkedWriter);
    ::umask(oldMask);
    EXPECT_EQ(message, "saved");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666u);
}
