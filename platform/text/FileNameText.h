#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

// The program carries file names as text, and the system's names are bytes: bytes that are
// not valid UTF-8 become U+FFFD on the way in, and U+FFFD goes back out as other bytes, so
// such a name would reach another file (or none). Names that cannot make the round trip are
// refused by name, never used.

// Whether bytes come back unchanged from the program's text form of a file name.
bool IsFaithfulFileName(QByteArrayView bytes);
// A name for a message: its valid text as it is, each byte that is not valid text as \xNN.
QString EscapedFileName(QByteArrayView bytes);
// The refusal of a name that is not valid text.
QString NameNotTextMessage(QByteArrayView bytes);

// The arguments of a command line (without the program's own name) as text, and the refusal
// of each one that cannot be carried as text exactly (such an argument is left out).
struct CommandLineNames
{
    QStringList Accepted;
    QStringList Refusals;
};
CommandLineNames CheckCommandLineNames(int argc, const char *const *argv);

// A path chosen in a file dialog, which lists names as text: where a step of it stands for
// bytes that are not valid text (it holds U+FFFD) and its folder holds another name that reads
// the same, the path may lead to the other one. Then the refusal naming the one that is not
// text; nothing when every step is what it reads.
std::optional<QString> LookAlikeNameMessage(const QString &path);

// A name for a file the program makes beside another and removes again: stem, ".~", seven
// random letters and digits, ".tmp" (SideNameExtra bytes longer than stem).
constexpr qsizetype SideNameExtra = 2 + 7 + 4;
QByteArray SideName(const QByteArray &stem);

// What a name that leads to no file is, for a message: "a pipe", "a socket", "a device".
QString NonFileKindText(unsigned mode);

// The system's message for an error number, without a closing full stop. The cases a user
// meets and can act on (another program holds the file, no permission, a full disk, a
// read-only disk) say so in plain words; every other error has the system's own text.
QString SystemErrorText(int error);
