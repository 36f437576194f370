#include "SuiteFolders.h"

#include <FileNameText.h>

#include <QMap>
#include <QMutex>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray homeFolder()
{
    QByteArray home = qgetenv("HOME");
    if (home.isEmpty()) {
        if (const passwd *user = ::getpwuid(::getuid()); user && user->pw_dir)
            home = user->pw_dir;
    }
    return home;
}

QByteArray withoutClosingSlashes(QByteArray folder)
{
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    return folder;
}

QByteArray folderBytes(SuiteFolder folder)
{
    const char *variable = folder == SuiteFolder::Settings ? "XDG_CONFIG_HOME" : "XDG_DATA_HOME";
    QByteArray bytes = qgetenv(variable);
    if (bytes.isEmpty())
        bytes = homeFolder() + (folder == SuiteFolder::Settings ? "/.config" : "/.local/share");
    return withoutClosingSlashes(bytes);
}

// Makes each missing folder of path, by its bytes, readable by its owner only (as the
// settings folders are made).
void makeFolders(const QByteArray &path)
{
    for (qsizetype slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1))
        ::mkdir(path.left(slash).constData(), 0700);
    ::mkdir(path.constData(), 0700);
}

// The handles held on folders that are not text, by their bytes. A handle stays open for the
// rest of the run; it is opened anew when its name leads to another folder now.
struct HeldFolders
{
    QMutex mutex;
    QMap<QByteArray, int> handles;
};

HeldFolders &heldFolders()
{
    static HeldFolders held;
    return held;
}

bool isStillNamed(const QByteArray &path, int handle)
{
    struct stat named {};
    struct stat opened {};
    return ::stat(path.constData(), &named) == 0 && ::fstat(handle, &opened) == 0 && named.st_dev == opened.st_dev
           && named.st_ino == opened.st_ino;
}

QString handlePath(int handle)
{
    return u"/proc/self/fd/%1"_s.arg(handle);
}

// The folder that is not text through a handle held on it; -1 when it cannot be had.
int heldHandle(const QByteArray &path)
{
    HeldFolders &held = heldFolders();
    const QMutexLocker lock(&held.mutex);
    if (const auto found = held.handles.constFind(path); found != held.handles.cend()) {
        if (isStillNamed(path, *found))
            return *found;
        ::close(*found);
        held.handles.remove(path);
    }
    makeFolders(path);
    const int handle = ::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (handle >= 0)
        held.handles.insert(path, handle);
    return handle;
}

} // namespace

QString SuiteFolderPath(SuiteFolder folder)
{
    const QByteArray bytes = folderBytes(folder);
    if (IsFaithfulFileName(bytes))
        return FileNameFromSystem(bytes);
    const int handle = heldHandle(bytes);
    if (handle < 0)
        return u"/dev/null/"_s + EscapedFileName(bytes);
    return handlePath(handle);
}

QString SuiteFolderName(SuiteFolder folder)
{
    return EscapedFileName(folderBytes(folder));
}

QString SuiteFileName(const QString &path)
{
    for (const SuiteFolder folder : {SuiteFolder::Settings, SuiteFolder::Data}) {
        const QString used = SuiteFolderPath(folder);
        if (path == used || path.startsWith(used + u'/'))
            return SuiteFolderName(folder) + path.mid(used.size());
    }
    return path;
}

QString ScoreHistoryPath()
{
    return SuiteFolderPath(SuiteFolder::Data) + u"/Orvanta Suite/history.dat"_s;
}
