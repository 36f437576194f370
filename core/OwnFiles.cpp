/*
 * Keeps a list of entries, each a path computed when asked, a refusal text and a flag saying
 * whether copies beside the file count, and answers whether a file is one of them. RefusalFor
 * matches an existing file by device and inode, so another name or hard link for the same file is
 * still caught; RefusalForNew matches a name about to be created in an open folder. Both return
 * the first matching entry's text with the file name inserted, or an empty string. Two shared sets
 * are built once: the settings files, and those plus the score history with its copies.
 */
#include "OwnFiles.h"

#include <FileNameText.h>
#include <Registry.h>
#include <SuiteFolders.h>

#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// ::stat follows links, so a link to the file counts as the file; a missing path never matches.
bool isFile(const QString &path, quint64 device, quint64 inode)
{
    struct stat info {};
    return ::stat(SystemFileName(path).constData(), &info) == 0 && quint64(info.st_dev) == device
           && quint64(info.st_ino) == inode;
}

QString refusalNaming(const QString &reason, const QString &path)
{
    // Only a reason holding a %1 marker gets the name; any other is returned unchanged.
    return reason.contains(u"%1"_s) ? reason.arg(SuiteFileName(path)) : reason;
}

// The folder part of path and its last name, as the system's bytes.
std::pair<QByteArray, QByteArray> splitPath(const QString &path)
{
    const QByteArray bytes = SystemFileName(path);
    const qsizetype slash = bytes.lastIndexOf('/');
    // "name" gives (".", "name"), "/a" gives ("/", "a") and "/a/b" gives ("/a", "b").
    if (slash < 0)
        return {QByteArray("."), bytes};
    return {slash == 0 ? QByteArray("/") : bytes.left(slash), bytes.mid(slash + 1)};
}

// Whether name is that of a copy kept beside the file named stem: its name and more.
bool isCopyName(const QByteArray &name, const QByteArray &stem)
{
    // The bare stem does not count: for the stem "scores.dat", "scores.dat.bak" is a copy, while
    // "scores.dat" and "scores" are not.
    return name.size() > stem.size() && name.startsWith(stem);
}

// The copy beside the file at path that is the file with these numbers; empty when none is.
QString copyThatIs(const QString &path, quint64 device, quint64 inode)
{
    const auto [folder, stem] = splitPath(path);
    const auto closer = [](DIR *dir) { ::closedir(dir); };
    const std::unique_ptr<DIR, decltype(closer)> dir(::opendir(folder.constData()), closer);
    if (!dir)
        return {};
    while (const dirent *entry = ::readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        struct stat info {};
        // fstatat with flags 0 follows links inside the folder, so what each candidate leads to is
        // compared with the given numbers.
        if (isCopyName(name, stem) && ::fstatat(::dirfd(dir.get()), entry->d_name, &info, 0) == 0
            && quint64(info.st_dev) == device && quint64(info.st_ino) == inode)
            return FileNameFromSystem(folder + '/' + name);
    }
    return {};
}

} // namespace

const OwnFiles &OwnFiles::SuiteFiles()
{
    // Built once from a copy of the settings set, adding the score history as an entry whose
    // copies also count.
    static const OwnFiles files = [] {
        OwnFiles suite = SuiteFilesButTheScoreHistory();
        suite.AddFile([] { return ScoreHistoryPath(); },
                      u"It is \"%1\", the score history of Orvanta Manager or one of its copies"_s, true);
        return suite;
    }();
    return files;
}

const OwnFiles &OwnFiles::SuiteFilesButTheScoreHistory()
{
    // The names are asked at each check: the folders follow XDG_CONFIG_HOME and XDG_DATA_HOME.
    static const OwnFiles files = [] {
        OwnFiles suite;
        const QString reason = u"It is the settings file \"%1\" of Orvanta Suite"_s;
        suite.AddFile([] { return RegistryKey::storePath(RegistryHive::CurrentUser); }, reason);
        suite.AddFile([] { return RegistryKey::storePath(RegistryHive::LocalMachine); }, reason);
        suite.AddFile([] { return ToolkitSettingsPath(); }, reason);
        return suite;
    }();
    return files;
}

void OwnFiles::AddFile(std::function<QString()> path, const QString &reason, bool copiesBeside)
{
    m_entries.push_back({std::move(path), reason, copiesBeside});
}

void OwnFiles::AddFile(const QString &path, const QString &reason, bool copiesBeside)
{
    AddFile([path] { return path; }, reason, copiesBeside);
}

QString OwnFiles::RefusalFor(quint64 device, quint64 inode) const
{
    for (const Entry &entry : m_entries) {
        const QString path = entry.path();
        // An entry whose path is currently empty is skipped rather than compared.
        if (path.isEmpty())
            continue;
        if (isFile(path, device, inode))
            return refusalNaming(entry.reason, path);
        if (!entry.copiesBeside)
            continue;
        if (const QString copy = copyThatIs(path, device, inode); !copy.isEmpty())
            return refusalNaming(entry.reason, copy);
    }
    return {};
}

QString OwnFiles::RefusalForNew(int folder, const QByteArray &name) const
{
    struct stat opened {};
    // folder is an open descriptor; when it cannot be queried no refusal is returned.
    if (::fstat(folder, &opened) != 0)
        return {};
    for (const Entry &entry : m_entries) {
        const QString path = entry.path();
        if (path.isEmpty())
            continue;
        const auto [fileFolder, stem] = splitPath(path);
        const bool isOurName = name == stem || (entry.copiesBeside && isCopyName(name, stem));
        // The entry's folder is compared with the open folder by device and inode, so another
        // spelling of the same folder still matches; the name itself is compared byte for byte.
        if (isOurName && isFile(FileNameFromSystem(fileFolder), quint64(opened.st_dev), quint64(opened.st_ino)))
            return refusalNaming(entry.reason, FileNameFromSystem(fileFolder + '/' + name));
    }
    return {};
}
