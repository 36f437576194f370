/*
 * Lists the .oxa exam files of a start-up folder sorted by name, or reports the system's error
 * number when the folder cannot be opened, and turns that number into the message shown to the
 * user.
 */
#include "StartupFolderScan.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <dirent.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Whether the folder can be opened for listing; the error number when not.
int openError(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    // The folder is opened once only to learn why it fails, since a QDir listing of a missing
    // folder is just an empty list with no error number.
    DIR *directory = opendir(path.constData());
    if (!directory)
        return errno != 0 ? errno : EIO;
    closedir(directory);
    return 0;
}

} // namespace

FolderScanResult ScanExamFolder(const QString &folder)
{
    FolderScanResult result;
    result.Error = openError(folder);
    if (result.Error != 0)
        return result;
    QDir directory(folder);
    directory.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    directory.setNameFilters({u"*.oxa"_s});
    directory.setSorting(QDir::Name);
    result.FileNames = directory.entryList();
    return result;
}

QString FolderScanErrorText(int error)
{
    QString reason;
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        reason = u" The system cannot find the path specified."_s;
        break;
    case EACCES:
    case EPERM:
        reason = u" Access is denied."_s;
        break;
    case EHOSTUNREACH:
    case ENETUNREACH:
    case EHOSTDOWN:
        reason = u" The network path was not found."_s;
        break;
    default:
        reason = u" Error Code: "_s + QString::number(error);
        break;
    }
    return u"An error occurred while loading files to the exam list."_s + reason
           + u"\nMake sure the \"On startup load files from the specified folder to the Exam List:\" option in "
             u"the Options dialog box is specified correctly."_s;
}
