#pragma once

#include <QString>
#include <QStringList>

// The exam files of the start-up folder.
struct FolderScanResult
{
    QStringList FileNames; // names inside the folder, by name
    int Error = 0;         // the system's error number when the folder could not be searched
};

// The files of the folder whose names end in ".oxa" (in any letter case, as the search pattern
// "*.oxa" finds them). The folder's name is used as given: file names are case-sensitive here.
FolderScanResult ScanExamFolder(const QString &folder);

// The message for a folder that could not be searched, by the system's error number.
QString FolderScanErrorText(int error);
