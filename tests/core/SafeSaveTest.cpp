#include <Exceptions.h>
#include <FileLock.h>
#include <OwnFiles.h>
#include <Registry.h>
#include <SafeSave.h>
#include <TempHome.h>

#include <TestFiles.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include <cerrno>

#include <fcntl.h>
#include <stdio.h>
#include <sys/mman.h>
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

// A file's entry in a snapshot: its permission bits and its bytes.
QString fileEntry(unsigned mode, const QByteArray &bytes)
{
    return u"file %1: "_s.arg(mode & 07777, 4, 8, QChar(u'0')) + QString::fromLatin1(bytes);
}

// Every entry of a folder and its subfolders as what it is: a link with its text, a file
// with its permissions and content, or the kind of a special file. Two snapshots are equal when nothing in
// the folder changed.
// The entry of a file written with bytes where old was: a replaced file keeps its permissions;
// a new one has what the umask leaves.
QString writtenEntry(const QString &old, const QByteArray &bytes)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const unsigned mode = old.startsWith(u"file "_s) ? old.mid(5, 4).toUInt(nullptr, 8) : (0666 & ~mask);
    return fileEntry(mode, bytes);
}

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
            entries[key] = fileEntry(info.st_mode, readFile(path));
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
const QString protectedLink =
    u"It is a link that another user made in a folder everyone may write to, and such a link is not followed"_s;
// The first bytes of every exam file.
const QByteArray examStart("\x85\xa8\x01\x01", 4);
const QString inUse = u"The file is in use by another program"_s;

// Users other than the caller, for files that belong to someone else ("nobody" for the
// stranger).
constexpr uid_t folderOwner = 4601;
constexpr uid_t otherUser = 65534;

bool changeOwner(const QString &path, uid_t owner)
{
    return ::lchown(QFile::encodeName(path).constData(), owner, owner) == 0;
}

// A folder everyone may write to, with the sticky bit, that belongs to owner. False when
// owners cannot be set here.
bool makeSharedFolder(const QString &path, uid_t owner)
{
    return QDir().mkpath(path) && changeOwner(path, owner) && ::chmod(QFile::encodeName(path).constData(), 01777) == 0;
}

// w/dl is a link to ../deep/sub; deep/report.pdf and the decoy w/report.pdf both exist.
void linkedFolders(Folder &f)
{
    QDir(f.dir.path()).mkpath(u"deep/sub"_s);
    QDir(f.dir.path()).mkpath(u"w"_s);
    QFile::link(u"../deep/sub"_s, f.path(u"w/dl"_s));
    writeTestFile(f.path(u"deep/report.pdf"_s), "old deep report");
    writeTestFile(f.path(u"w/report.pdf"_s), "unrelated report");
}

// The shared folder "shared" of folderOwner; in it a link owned by linkOwner to the caller's
// victim.txt. Empty when owners cannot be set.
QString sharedFolderLink(Folder &f, uid_t linkOwner)
{
    writeTestFile(f.path(u"victim.txt"_s), "the caller's own file");
    if (!makeSharedFolder(f.path(u"shared"_s), folderOwner) || !QFile::link(f.path(u"victim.txt"_s), f.path(u"shared/report.pdf"_s))
        || !changeOwner(f.path(u"shared/report.pdf"_s), linkOwner))
        return {};
    return f.path(u"shared/report.pdf"_s);
}

// The caller's folder vdir with its report.pdf, and the shared folder "st" of folderOwner in
// which a link "evildir" of linkOwner leads to ../vdir. The path written is st/ plus tail.
// Empty when owners cannot be set.
QString sharedFolderPartLink(Folder &f, uid_t linkOwner, const QString &tail)
{
    writeTestFile(f.path(u"vdir/report.pdf"_s), "%PDF-1.4 the caller's own report");
    if (!makeSharedFolder(f.path(u"st"_s), folderOwner) || !QFile::link(u"../vdir"_s, f.path(u"st/evildir"_s))
        || !changeOwner(f.path(u"st/evildir"_s), linkOwner))
        return {};
    return f.path(u"st/"_s + tail);
}

void setMode(const QString &path, mode_t mode)
{
    ::chmod(QFile::encodeName(path).constData(), mode);
}

// The target notes.txt beside files of the temporary name shape that begin as the new content
// does: a killed save's cut copy and its whole copy, an empty one, a read-only one, a set-uid
// one, one of another user, a link and a second name of a kept file, a pipe; and files of
// near shapes. None is the save's own: all stay. Empty when owners cannot be set.
QString lookAlikes(Folder &f)
{
    writeTestFile(f.path(u"notes.txt"_s), "old notes");
    writeTestFile(f.path(u"notes.txt.~k1ll3d0.tmp"_s), newContent.left(6));
    writeTestFile(f.path(u"notes.txt.~backup1.tmp"_s), newContent);
    writeTestFile(f.path(u"notes.txt.~0000000.tmp"_s), {});
    const QByteArray kind = newContent.left(4) + " of the user's";
    for (const char *name : {"notes.txt.~old.tmp", "notes.txt.~k1ll3d00.tmp", "notes.txt.~K1LL3D0.tmp",
                             "notes.txt~k1ll3d0.tmp", "notes.txt.~k1ll3d0.tmp.bak", "other.txt.~k1ll3d0.tmp"})
        writeTestFile(f.path(QString::fromLatin1(name)), kind);
    writeTestFile(f.path(u"notes.txt.~k1ll3d1.tmp"_s), kind + " read-only notes");
    setMode(f.path(u"notes.txt.~k1ll3d1.tmp"_s), 0444);
    writeTestFile(f.path(u"notes.txt.~setuid1.tmp"_s), kind + " program");
    setMode(f.path(u"notes.txt.~setuid1.tmp"_s), 04755);
    writeTestFile(f.path(u"kept.txt"_s), kind);
    QFile::link(f.path(u"kept.txt"_s), f.path(u"notes.txt.~k1ll3d3.tmp"_s));
    ::link(QFile::encodeName(f.path(u"kept.txt"_s)).constData(),
           QFile::encodeName(f.path(u"notes.txt.~k1ll3d4.tmp"_s)).constData());
    ::mkfifo(QFile::encodeName(f.path(u"notes.txt.~k1ll3d5.tmp"_s)).constData(), 0600);
    writeTestFile(f.path(u"notes.txt.~k1ll3d2.tmp"_s), kind);
    if (!changeOwner(f.path(u"notes.txt.~k1ll3d2.tmp"_s), otherUser))
        return {};
    return f.path(u"notes.txt"_s);
}

// A file of one kind beside the user's own read-only file of the same kind under a name of the
// temporary shape (a PDF beside a PDF, another exam beside an exam).
std::function<QString(Folder &)> sameKindBeside(const QString &target, const QString &lookAlike,
                                                const QByteArray &kind)
{
    return [=](Folder &f) {
        writeTestFile(f.path(target), kind + " old");
        writeTestFile(f.path(lookAlike), kind + " the user's own, another one");
        setMode(f.path(lookAlike), 0444);
        return f.path(target);
    };
}

// Two names of 255 bytes that differ only past the part their temporary names keep: the
// second's look-alike (and its own killed save's copy) share the first's cut stem.
const QString longStem = QString(242, u's');

QString longNamesSharingAStem(Folder &f)
{
    writeTestFile(f.path(longStem + QString(13, u'a')), "new of the first");
    writeTestFile(f.path(longStem + QString(13, u'b')), "new of the second");
    writeTestFile(f.path(longStem + u".~0other2.tmp"_s), "new of the second, cut");
    return f.path(longStem + QString(13, u'a'));
}

} // namespace

// Every kind of target either takes the new content (through its links, which stay links)
// or is refused with a message that says why; nothing else in the folder changes, whatever
// its name, permissions, owner or bytes, and no temporary file is left behind.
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
        // What the writer writes when it is writtenBy; else newContent.
        QByteArray content = {};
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
        {"new file in a folder without write permission", [](Folder &f) { return f.path(u"new.oxa"_s); },
         {.createTemporary = EACCES}, checkedWriter,
         u"Cannot create file %1. Its folder does not allow new files to be created in it."_s, {}},
        // "dl" leads to deep/sub: its ".." is deep, wherever the text of the path seems to point.
        {"folder link followed by .. in the path",
         [](Folder &f) {
             linkedFolders(f);
             return f.path(u"w/dl/../report.pdf"_s);
         },
         {}, checkedWriter, {}, u"deep/report.pdf"_s},
        {"new file through a folder link and ..",
         [](Folder &f) {
             linkedFolders(f);
             return f.path(u"w/dl/../new.pdf"_s);
         },
         {}, checkedWriter, {}, u"deep/new.pdf"_s},
        {"folder link followed by .. in a link's text",
         [](Folder &f) {
             linkedFolders(f);
             QFile::link(u"dl/../report.pdf"_s, f.path(u"w/link.pdf"_s));
             return f.path(u"w/link.pdf"_s);
         },
         {}, checkedWriter, {}, u"deep/report.pdf"_s},
        {"link of another user in a shared sticky folder",
         [](Folder &f) { return sharedFolderLink(f, otherUser); }, {}, checkedWriter,
         u"Cannot create file %1. It is a link that another user made in a folder everyone may write to, and "
         "such a link is not followed."_s,
         {}},
        {"link of the shared folder's owner",
         [](Folder &f) { return sharedFolderLink(f, folderOwner); }, {}, checkedWriter, {}, u"victim.txt"_s},
        {"another user's link in the folder part",
         [](Folder &f) { return sharedFolderPartLink(f, otherUser, u"evildir/report.pdf"_s); }, {}, checkedWriter,
         u"Cannot create file %1. "_s + protectedLink + u"."_s, {}},
        {"another user's link in the folder part, then ..",
         [](Folder &f) { return sharedFolderPartLink(f, otherUser, u"evildir/../x.pdf"_s); }, {}, checkedWriter,
         u"Cannot create file %1. "_s + protectedLink + u"."_s, {}},
        {"the shared folder owner's link in the folder part",
         [](Folder &f) { return sharedFolderPartLink(f, folderOwner, u"evildir/report.pdf"_s); }, {}, checkedWriter,
         {}, u"vdir/report.pdf"_s},
        {"the shared folder owner's link in the folder part, then ..",
         [](Folder &f) { return sharedFolderPartLink(f, folderOwner, u"evildir/../x.pdf"_s); }, {}, checkedWriter,
         {}, u"x.pdf"_s},
        {"the caller's link in the folder part",
         [](Folder &f) { return sharedFolderPartLink(f, ::geteuid(), u"evildir/report.pdf"_s); }, {},
         checkedWriter, {}, u"vdir/report.pdf"_s},
        {"another user's folder link in a folder that is not shared",
         [](Folder &f) {
             writeTestFile(f.path(u"vdir/report.pdf"_s), "old report");
             QDir(f.dir.path()).mkdir(u"plain"_s);
             QFile::link(u"../vdir"_s, f.path(u"plain/dl"_s));
             return changeOwner(f.path(u"plain/dl"_s), otherUser) ? f.path(u"plain/dl/report.pdf"_s) : QString();
         },
         {}, checkedWriter, {}, u"vdir/report.pdf"_s},
        {"folder links in a loop",
         [](Folder &f) {
             QFile::link(u"b"_s, f.path(u"a"_s));
             QFile::link(u"a"_s, f.path(u"b"_s));
             return f.path(u"a/report.pdf"_s);
         },
         {}, checkedWriter, u"Cannot create file %1. "_s + qt_error_string(ELOOP) + u"."_s, {}},
        {"a file where a folder belongs",
         [](Folder &f) {
             writeTestFile(f.path(u"notes.txt"_s), "notes");
             return f.path(u"notes.txt/report.pdf"_s);
         },
         {}, checkedWriter, u"Cannot create file %1. "_s + qt_error_string(ENOTDIR) + u"."_s, {}},
        {"a folder's name ending in a slash",
         [](Folder &f) {
             QFile::link(u"."_s, f.path(u"here"_s));
             return f.path(u"here/"_s);
         },
         {}, checkedWriter, u"Cannot create file %1. "_s + notRegular + u"."_s, {}},
        {"leftovers and look-alikes beside the target", lookAlikes, {}, checkedWriter, {}, u"notes.txt"_s},
        {"a PDF beside the user's own PDF",
         sameKindBeside(u"report.pdf"_s, u"report.pdf.~userpdf.tmp"_s, "%PDF-1.7"), {}, nullptr, {},
         u"report.pdf"_s, "%PDF-1.4 the new report"},
        {"an exam beside another exam",
         sameKindBeside(u"out.oxa"_s, u"out.oxa.~mycopy1.tmp"_s, examStart), {}, nullptr, {}, u"out.oxa"_s,
         examStart + " the new exam"},
        {"names of 255 bytes sharing the temporary names' cut stem", longNamesSharingAStem, {}, checkedWriter, {},
         longStem + QString(13, u'a')},
        {"name of 250 characters", [](Folder &f) { return f.path(QString(250, u'n')); }, {}, checkedWriter, {},
         QString(250, u'n')},
        {"existing name of 255 bytes",
         [](Folder &f) {
             const QString name = QString(127, u'\u00e9') + u'x';
             writeTestFile(f.path(name), "old");
             return f.path(name);
         },
         {}, checkedWriter, {}, QString(127, u'\u00e9') + u'x'},
    };
    int skipped = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        const QString target = c.prepare(folder);
        if (target.isEmpty()) {
            ++skipped;   // files of other users cannot be made here
            continue;
        }
        const QMap<QString, QString> before = snapshot(folder.dir.path());
        const QByteArray content = c.content.isEmpty() ? newContent : c.content;
        const auto writer = c.writer ? c.writer : [&content](QIODevice &device) { device.write(content); };
        std::string message;
        {
            const FaultScope faults(c.faults);
            message = save(target, writer);
        }
        QMap<QString, QString> expected = before;
        if (c.message.isEmpty()) {
            EXPECT_EQ(message, "saved");
            expected[c.receiver] = writtenEntry(before.value(c.receiver), content);
        } else {
            EXPECT_EQ(message, c.message.arg(target).toStdString());
        }
        EXPECT_EQ(snapshot(folder.dir.path()), expected);
    }
    if (skipped > 0)
        GTEST_SKIP() << skipped << " cases need files of another user, which cannot be made here";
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
    OtherProcessLock manager(held, OtherProcessLock::Mode::Shared);
    ASSERT_TRUE(manager.IsHeld());
    FileLock designer;
    ASSERT_TRUE(designer.Lock(own, FileLock::Mode::Exclusive, FileLock::Access::ReadWrite));

    EXPECT_EQ(save(held, checkedWriter), refusal(held, inUse));
    EXPECT_EQ(save(held, checkedWriter, &designer, SafeSave::OwnFile::Replace), refusal(held, inUse));
    // The open file under any name: a printout or a report must not replace it.
    for (const QString &name : {own, folder.path(u"link.oxa"_s)}) {
        EXPECT_EQ(save(name, checkedWriter, &designer), refusal(name, u"It is the exam file that is open"_s));
        // Held by this program without being named as the caller's: still not another program's.
        EXPECT_EQ(save(name, checkedWriter), refusal(name, u"This program has the file open itself"_s));
    }
    EXPECT_EQ(readFile(held), QByteArray("held"));
    EXPECT_EQ(readFile(own), QByteArray("own"));

    EXPECT_EQ(save(folder.path(u"link.oxa"_s), checkedWriter, &designer, SafeSave::OwnFile::Replace), "saved");
    EXPECT_EQ(readFile(own), newContent);
    EXPECT_TRUE(QFileInfo(folder.path(u"link.oxa"_s)).isSymLink());
    manager.Release();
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

// The caller's own files are refused under any name (the file, a link, a hard link, a path
// through a linked folder), its copies beside it too, also after the file was replaced; what
// a function names counts only while it names it. Every file stays as it was.
TEST(SafeSave, RefusesTheCallersOwnFilesUnderAnyName)
{
    Folder folder;
    const QString history = folder.path(u"data/history.dat"_s);
    writeTestFile(history, "history");
    writeTestFile(history + u".bak"_s, "backup");
    writeTestFile(history + u".damaged"_s, "damaged");
    writeTestFile(folder.path(u"exam.oxa"_s), "exam");
    QFile::link(history, folder.path(u"link.txt"_s));
    ::link(QFile::encodeName(history + u".bak"_s).constData(), QFile::encodeName(folder.path(u"hard.txt"_s)).constData());
    QDir(folder.dir.path()).mkpath(u"deep/sub"_s);
    QFile::link(u"../deep/sub"_s, folder.path(u"data/dl"_s));
    QFile::link(u"../data/history.dat"_s, folder.path(u"deep/history.dat"_s));
    QString exam;
    OwnFiles own;
    own.AddFile(history, u"It is the history"_s, true);
    own.AddFile([&exam] { return exam; }, u"It is the exam being taken"_s);

    const auto saveOwn = [&own](const QString &target) {
        try {
            SafeSave file(target, &own);
            file.Write(checkedWriter);
            file.Commit();
            return std::string("saved");
        } catch (const EWriteError &error) {
            return error.Message().toStdString();
        }
    };
    // The history is rewritten by its own program: a new file under the old name.
    {
        SafeSave rewrite(history);
        rewrite.Device().write("history");
        rewrite.Commit();
    }
    const QMap<QString, QString> before = snapshot(folder.dir.path());
    for (const QString &name : {u"data/history.dat"_s, u"link.txt"_s, u"hard.txt"_s, u"data/history.dat.damaged"_s,
                                u"data/dl/../history.dat"_s}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(saveOwn(folder.path(name)), refusal(folder.path(name), u"It is the history"_s));
    }
    exam = folder.path(u"exam.oxa"_s);
    EXPECT_EQ(saveOwn(exam), refusal(exam, u"It is the exam being taken"_s));
    EXPECT_EQ(snapshot(folder.dir.path()), before);
    exam.clear();
    EXPECT_EQ(saveOwn(folder.path(u"exam.oxa"_s)), "saved");
}

// The suite's settings files are refused as outputs whoever saves and whatever own files the
// caller names: under their own names, through a link, a hard link or a linked folder, and a
// missing one under its name. The refusal names the settings file; nothing changes, and a
// file beside them is saved as any other.
TEST(SafeSave, RefusesTheSettingsFilesUnderAnyName)
{
    const TempHome home;
    Folder folder;
    const QString user = RegistryKey::storePath(RegistryHive::CurrentUser);
    const QString machine = RegistryKey::storePath(RegistryHive::LocalMachine);
    const QString toolkit = ToolkitSettingsPath();
    writeTestFile(user, "[General]\nuser=1\n");
    writeTestFile(toolkit, "[FileDialog]\nshown=1\n");
    QFile::link(user, folder.path(u"user.oxa"_s));
    QFile::link(machine, folder.path(u"machine.oxa"_s));
    ::link(QFile::encodeName(toolkit).constData(), QFile::encodeName(folder.path(u"hard.pdf"_s)).constData());
    QFile::link(QFileInfo(user).path(), folder.path(u"settings"_s));
    OwnFiles history;
    history.AddFile(folder.path(u"history.dat"_s), u"It is the history"_s);

    const auto save = [](const QString &target, const OwnFiles *own) {
        try {
            SafeSave file(target, own);
            file.Write(checkedWriter);
            file.Commit();
            return std::string("saved");
        } catch (const EWriteError &error) {
            return error.Message().toStdString();
        }
    };
    const QMap<QString, QString> before = snapshot(home.path());
    const QMap<QString, QString> beforeHere = snapshot(folder.dir.path());
    const struct
    {
        QString target;
        QString settings;
    } cases[] = {{user, user},
                 {machine, machine},
                 {toolkit, toolkit},
                 {folder.path(u"user.oxa"_s), user},
                 {folder.path(u"machine.oxa"_s), machine},
                 {folder.path(u"hard.pdf"_s), toolkit},
                 {folder.path(u"settings/CurrentUser.ini"_s), user},
                 {folder.path(u"settings/../Orvanta Suite/LocalMachine.ini"_s), machine}};
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.target.toStdString());
        const std::string refused =
            refusal(entry.target, u"It is the settings file \"%1\" of Orvanta Suite"_s.arg(entry.settings));
        EXPECT_EQ(save(entry.target, nullptr), refused);
        EXPECT_EQ(save(entry.target, &history), refused);
    }
    EXPECT_EQ(snapshot(home.path()), before);
    EXPECT_EQ(snapshot(folder.dir.path()), beforeHere);
    EXPECT_EQ(save(QFileInfo(user).path() + u"/exam.oxa"_s, nullptr), "saved");
}

// Another user swaps a folder of a shared sticky folder for a link to the caller's own folder,
// again and again, while the caller saves into it: each save lands in the shared folder or is
// refused, and the caller's folder outside never changes.
TEST(SafeSave, AFolderSwappedForAnotherUsersLinkNeverLeadsOutOfTheSharedFolder)
{
    Folder folder;
    writeTestFile(folder.path(u"victim/report.pdf"_s), "%PDF-1.4 the caller's own report");
    QDir(folder.dir.path()).mkpath(u"st/out"_s);
    if (!makeSharedFolder(folder.path(u"st"_s), folderOwner) || !QFile::link(u"../victim"_s, folder.path(u"st/swap"_s))
        || !changeOwner(folder.path(u"st/swap"_s), otherUser))
        GTEST_SKIP() << "files of another user cannot be made here";
    const QMap<QString, QString> victim = snapshot(folder.path(u"victim"_s));
    const QByteArray out = QFile::encodeName(folder.path(u"st/out"_s));
    const QByteArray swap = QFile::encodeName(folder.path(u"st/swap"_s));
    const QByteArray spare = QFile::encodeName(folder.path(u"st/spare"_s));
    std::atomic<bool> isDone = false;
    std::atomic<int> swaps = 0;
    std::thread swapper([&] {
        while (!isDone) {
            // One step where the system can; else in three, with moments of no folder at all.
            if (::renameat2(AT_FDCWD, out.constData(), AT_FDCWD, swap.constData(), RENAME_EXCHANGE) != 0) {
                ::rename(out.constData(), spare.constData());
                ::rename(swap.constData(), out.constData());
                ::rename(spare.constData(), swap.constData());
            }
            ++swaps;
        }
    });
    int saved = 0;
    for (int round = 0; round < 50; ++round) {
        const std::string message = save(folder.path(u"st/out/report.pdf"_s), checkedWriter);
        saved += message == "saved";
    }
    isDone = true;
    swapper.join();
    EXPECT_EQ(snapshot(folder.path(u"victim"_s)), victim);
    EXPECT_GT(swaps, 0);
    RecordProperty("saved", saved);
}

namespace {

// A descriptor the test holds open, closed on every path out.
class HeldDescriptor
{
public:
    explicit HeldDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~HeldDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    HeldDescriptor(const HeldDescriptor &) = delete;
    HeldDescriptor &operator=(const HeldDescriptor &) = delete;
    QString path() const { return u"/proc/self/fd/"_s + QString::number(m_fd); }

private:
    int m_fd;
};

HeldDescriptor openHeld(const QString &path, int flags)
{
    return HeldDescriptor(::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC));
}

} // namespace

// A path through the process folder's link of an open file or folder is followed as the system
// follows it, never by the link's text, which for a deleted file reads "name (deleted)": a file
// or folder some name still leads to is written there, a deleted one (or one that only ever
// lived in memory) is refused by the name given, and the look-alike that its text names stays
// as it was, bytes and mode.
TEST(SafeSave, AnOpenFilesLinkLeadsToThatFileOrIsRefused)
{
    Folder f;
    writeTestFile(f.path(u"victim.pdf"_s), "%PDF-1.4 the victim");
    writeTestFile(f.path(u"victim.pdf (deleted)"_s), "%PDF-1.4 unrelated, read-only");
    setMode(f.path(u"victim.pdf (deleted)"_s), 0444);
    writeTestFile(f.path(u"gd/x.oxa"_s), "in the deleted folder");
    writeTestFile(f.path(u"gd (deleted)/x.oxa"_s), "unrelated exam");
    writeTestFile(f.path(u"kept.pdf"_s), "old kept");
    QDir(f.dir.path()).mkdir(u"live"_s);
    int pipeEnds[2] = {-1, -1};
    ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
    const HeldDescriptor pipeIn(pipeEnds[0]);
    const HeldDescriptor pipeOut(pipeEnds[1]);
    const HeldDescriptor deletedFile = openHeld(f.path(u"victim.pdf"_s), O_RDWR);
    const HeldDescriptor deletedFolder = openHeld(f.path(u"gd"_s), O_RDONLY | O_DIRECTORY);
    const HeldDescriptor keptFile = openHeld(f.path(u"kept.pdf"_s), O_RDONLY);
    const HeldDescriptor liveFolder = openHeld(f.path(u"live"_s), O_RDONLY | O_DIRECTORY);
    const QByteArray memoryName = "oxa-test-" + QByteArray::number(::getpid());
    const HeldDescriptor memory(::memfd_create(memoryName.constData(), MFD_CLOEXEC));
    ASSERT_EQ(::write(pipeEnds[1], "x", 1), 1);
    ASSERT_EQ(::unlink(QFile::encodeName(f.path(u"victim.pdf"_s)).constData()), 0);
    ASSERT_EQ(::unlink(QFile::encodeName(f.path(u"gd/x.oxa"_s)).constData()), 0);
    ASSERT_EQ(::rmdir(QFile::encodeName(f.path(u"gd"_s)).constData()), 0);
    const QString memoryLookAlike = u"/memfd:"_s + QString::fromLatin1(memoryName) + u" (deleted)"_s;
    ASSERT_FALSE(QFileInfo::exists(memoryLookAlike));

    const QString gone = u"It is an open file that no folder holds any more (it was deleted, or it only ever lived "
                         "in memory), and a file is only ever replaced by a complete new copy made beside it in "
                         "its folder"_s;
    const struct
    {
        QString target;
        QString reason;   // empty: written
        QString receiver = {};
    } cases[] = {
        {deletedFile.path(), gone},
        {u"/dev/fd/"_s + deletedFile.path().section(u'/', -1), gone},
        {deletedFolder.path() + u"/x.oxa"_s,
         u"A folder on the way is an open folder that was deleted, and nothing can be made in it"_s},
        {memory.path(), gone},
        {pipeOut.path(), notRegular},
        {liveFolder.path(), notRegular},
        {keptFile.path(), {}, u"kept.pdf"_s},
        {liveFolder.path() + u"/new.pdf"_s, {}, u"live/new.pdf"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        QMap<QString, QString> expected = snapshot(f.dir.path());
        const std::string message = save(c.target, checkedWriter);
        if (c.reason.isEmpty()) {
            EXPECT_EQ(message, "saved");
            expected[c.receiver] = writtenEntry(expected.value(c.receiver), newContent);
        } else {
            EXPECT_EQ(message, refusal(c.target, c.reason));
        }
        EXPECT_EQ(snapshot(f.dir.path()), expected);
    }
    EXPECT_EQ(snapshot(f.dir.path()).value(u"victim.pdf (deleted)"_s), fileEntry(0444, "%PDF-1.4 unrelated, read-only"));
    EXPECT_FALSE(QFileInfo::exists(memoryLookAlike));
    QFile::remove(memoryLookAlike);
}
