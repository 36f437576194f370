#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

// The files a program works on itself: its data files, the copies it keeps of them beside
// them, the document it has open. An output is never written onto one of them, under whatever
// name it is chosen (a link, a hard link, a relative path): the check compares the files
// themselves. The program names them once; each check looks them up anew, so a file that was
// replaced since (a rewritten history) is still known.
class OwnFiles
{
public:
    // A file found at each check by asking path (an empty answer: none at the moment); with
    // copiesBeside also the files beside it whose names are its name, a dot and more
    // ("history.dat.bak", "history.dat.damaged"). reason is the sentence a refusal gives.
    void AddFile(std::function<QString()> path, const QString &reason, bool copiesBeside = false);
    void AddFile(const QString &path, const QString &reason, bool copiesBeside = false);

    // Why the file with these numbers must not be written; empty when it is none of ours.
    QString RefusalFor(quint64 device, quint64 inode) const;

private:
    struct Entry
    {
        std::function<QString()> path;
        QString reason;
        bool copiesBeside = false;
    };
    std::vector<Entry> m_entries;
};
