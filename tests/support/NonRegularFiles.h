#pragma once

#include <QString>

#include <optional>
#include <vector>

// A name that leads to no regular file, for the tests that every reader refuses it at once
// instead of waiting on it.
struct SpecialFile
{
    const char *label;
    QString path;
    QString kind;   // "a pipe", "a device", "a socket"

    // The refusal every reader gives for it.
    QString refusal() const;
};

// In folder, all named baseName plus a suffix: a pipe with no writer (reading it would wait
// for ever), a socket, and a link to the pipe; and the system's devices /dev/null and
// /dev/zero (an endless stream). A failure to make one fails the test.
std::vector<SpecialFile> makeSpecialFiles(const QString &folder, const QString &baseName);

// What makeNonFile puts at a name.
enum class NonFile { Pipe, DeviceLink, Folder };

// Puts at path a pipe with no writer, a link to /dev/zero or a folder, and returns what the
// programs call it ("a pipe", "a device", "a folder"). A failure fails the test.
QString makeNonFile(const QString &path, NonFile what);

// A regular file of the system whose size says 0 and whose reads wait (for kernel messages)
// once what it holds is read: /proc/kmsg, where this user may open it (as root); nothing
// elsewhere. Reading it takes the messages it holds from the next reader.
std::optional<QString> waitingSystemFile();

// A regular file of the system whose size says 0 and that holds far more than any limit a
// reader keeps (/proc/self/pagemap: 8 bytes for every page the process could map); nothing
// where it cannot be read.
std::optional<QString> endlessSystemFile();

// A link at path to endlessSystemFile(), as a person's picture or exam file might be; false
// (and nothing made) where there is no such file.
bool linkToEndlessFile(const QString &path);

// The refusal every reader of a name a person gives answers for such a link at path.
QString endlessFileRefusal(const QString &path);
