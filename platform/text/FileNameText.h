#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

// The program carries file names as text, and the system's names are bytes: bytes that are
// not valid UTF-8 become U+FFFD on the way in, and U+FFFD goes back out as other bytes, so
// such a name would reach another file (or none). Names that cannot make the round trip are
// refused by name, never used.

// A name or path of the system as the program carries it: valid text as it is, and each byte
// that is not valid text as the lone surrogate U+DC80 to U+DCFF (which no valid text decodes
// to), so SystemFileName gives back exactly the bytes. Such a path is used with the system
// only through SystemFileName: Qt's own file classes would turn the escapes into U+FFFD.
QString FileNameFromSystem(QByteArrayView bytes);
QByteArray SystemFileName(QStringView path);
// Whether path holds bytes that are not valid text, escaped as FileNameFromSystem does, and so
// cannot be stored or shown as text without becoming another name.
bool HoldsNonTextBytes(QStringView path);
// The current folder as the program carries names.
QString CurrentFolder();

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

// A path chosen in a file dialog, which lists names as text: a step that holds U+FFFD stands
// for the entry of its folder that reads so, whose name may be bytes that are not valid text
// (Path then carries them as FileNameFromSystem does). Where two entries of a folder read the
// same, the path may lead to either: Refusal then names the one that is not text.
struct ChosenFileName
{
    QString Path;
    std::optional<QString> Refusal;
};
ChosenFileName ResolveChosenFileName(const QString &path);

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
