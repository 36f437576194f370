#include "OwnFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

bool isFile(const QString &path, quint64 device, quint64 inode)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && quint64(info.st_dev) == device
           && quint64(info.st_ino) == inode;
}

} // namespace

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
            return entry.reason;
        if (!entry.copiesBeside)
            continue;
        const QFileInfo file(path);
        const QDir folder = file.dir();
        const QStringList copies =
            folder.entryList({file.fileName() + u".*"_s}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &copy : copies) {
            if (isFile(folder.filePath(copy), device, inode))
                return entry.reason;
        }
    }
    return {};
}
