#pragma once

#include <QByteArray>
#include <QString>

// A file about to be written, found as the system finds it: the folder that holds it, held
// open, and the file's name in that folder. Everything a save does afterwards (checking,
// creating its temporary file, renaming, tidying) works relative to that folder, so nothing
// between the check and the rename can send the bytes elsewhere.
//
// The path is walked one name at a time, as the system walks it: each link's text is read
// relative to the folder that holds the link, so ".." in the path or in a link's text means the
// real parent of a linked folder, never a step back taken on the text. Every link met, in the
// folder part as well as at the end, is followed only where the system's rule for shared
// folders allows it: in a folder that everyone may write to and that carries the sticky bit
// (the shared temporary folder), only a link of the caller or of the folder's owner. The rule
// is checked on the link that is then read, so a name swapped during the walk cannot get past
// it; at most 40 links are followed.
//
// The links of the system's process folder (an open file's or folder's, /proc/self/fd/N) are
// no paths: their text only describes what they lead to, and reads "name (deleted)" for a file
// that was deleted. Such a link is followed by the system: a folder is entered as it is (one
// that was deleted is refused, nothing can be made in it), and a file is written under the name
// its text gives only where that name leads to the very file the link does. An open file that
// no folder holds (deleted, or only in memory) is refused: there is nowhere to make its new copy.
//
// The path is carried as FileNameFromSystem carries names, so a name that is not text is found
// by its own bytes.
class ResolvedTarget
{
public:
    ResolvedTarget() = default;
    ~ResolvedTarget();
    ResolvedTarget(ResolvedTarget &&other) noexcept;
    ResolvedTarget &operator=(ResolvedTarget &&other) noexcept;
    ResolvedTarget(const ResolvedTarget &) = delete;
    ResolvedTarget &operator=(const ResolvedTarget &) = delete;

    // Finds the file path names. When that fails the result is not valid and reason holds the
    // sentence (without a closing full stop) that says why.
    static ResolvedTarget Resolve(const QString &path, QString &reason);

    bool IsValid() const { return m_folder >= 0; }
    // The folder's handle, opened for path look-ups only.
    int Folder() const { return m_folder; }
    // The file's name in the folder, as the system's bytes.
    const QByteArray &Name() const { return m_name; }
    // The file's full name, for showing and for callers that need a path.
    QString Path() const;

private:
    void reset();

    int m_folder = -1;
    QByteArray m_name;
};
