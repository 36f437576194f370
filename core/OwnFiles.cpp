#include "OwnFiles.h"

#include <FileNameText.h>
#include <Registry.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

bool isFile(const QString &path, quint64 device, quint64 inode)
{
    struct stat info {};
    return ::stat(SystemFileName(path).constData(), &info) == 0 && quint64(info.st_dev) == device
           && quint64(info.st_ino) == inode;
}

QString refusalNaming(const QString &reason, const QString &path)
{
    return reason.contains(u"%1"_s) ? reason.arg(path) : reason;
}

} // namespace

const OwnFiles &OwnFiles::SettingsFiles()
{
    // The names are asked at each check: the settings folder follows XDG_CONFIG_HOME.
    static const OwnFiles files = [] {
        OwnFiles settings;
        const QString reason = u"It is the settings file \"%1\" of Orvanta Suite"_s;
        settings.AddFile([] { return RegistryKey::storePath(RegistryHive::CurrentUser); }, reason);
        settings.AddFile([] { return RegistryKey::storePath(RegistryHive::LocalMachine); }, reason);
        settings.AddFile([] { return ToolkitSettingsPath(); }, reason);
        return settings;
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
        if (path.isEmpty())
            continue;
        if (isFile(path, device, inode))
            return refusalNaming(entry.reason, path);
        if (!entry.copiesBeside)
            continue;
        const QFileInfo file(path);
        const QDir folder = file.dir();
        const QStringList copies =
            folder.entryList({file.fileName() + u".*"_s}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &copy : copies) {
            if (isFile(folder.filePath(copy), device, inode))
                return refusalNaming(entry.reason, folder.filePath(copy));
        }
    }
    return {};
}

QString OwnFiles::RefusalForNew(int folder, const QByteArray &name) const
{
    struct stat opened {};
    if (::fstat(folder, &opened) != 0)
        return {};
    for (const Entry &entry : m_entries) {
        const QString path = entry.path();
        if (path.isEmpty())
            continue;
        const QFileInfo file(path);
        if (SystemFileName(file.fileName()) == name
            && isFile(file.path(), quint64(opened.st_dev), quint64(opened.st_ino)))
            return refusalNaming(entry.reason, path);
    }
    return {};
}
