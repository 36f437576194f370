#pragma once

#include <QByteArray>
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
    // The suite's own files, which every output of every program refuses: both settings
    // stores, whose writer would turn what was saved there into settings text when it next
    // writes them, the file Qt keeps its file dialogs' state in, which it rewrites likewise, and
    // the Manager's score history with every file beside it whose name begins with its name
    // (its copies and its index), which the Manager would read as damage or as other records.
    // The refusal names the file, also when the output was chosen through a link or a hard link.
    static const OwnFiles &SuiteFiles();
    // The suite's own files less the score history and the files beside it: what the Manager's
    // writes of its history, its copies and its index still refuse (SafeSave::ScoreHistoryWrite).
    static const OwnFiles &SuiteFilesButTheScoreHistory();

    // A file found at each check by asking path (an empty answer: none at the moment); with
    // copiesBeside also the files beside it whose names begin with its name and go on
    // ("history.dat.bak", "history.dat.damaged", "history.dat.index"), existing or new. reason is the sentence a refusal gives; a
    // "%1" in it is the name of the file found.
    void AddFile(std::function<QString()> path, const QString &reason, bool copiesBeside = false);
    void AddFile(const QString &path, const QString &reason, bool copiesBeside = false);

    // Why the file with these numbers must not be written; empty when it is none of ours.
    QString RefusalFor(quint64 device, quint64 inode) const;
    // Why no file may be made under name in the open folder: one of ours is missing, and that
    // is its name. Empty when it is none of ours.
    QString RefusalForNew(int folder, const QByteArray &name) const;

private:
    struct Entry
    {
        std::function<QString()> path;
        QString reason;
        bool copiesBeside = false;
    };
    std::vector<Entry> m_entries;
};
