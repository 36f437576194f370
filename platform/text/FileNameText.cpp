/*
 * Converts between the system's byte file names and the text the program carries. Runs of valid
 * UTF-8 decode as text, and each other byte becomes a lone surrogate that SystemFileName turns
 * back into that exact byte. The remaining functions check whether a name survives Qt's own decode
 * and encode round trip, and build refusals that show bad bytes as \xNN. ResolveChosenFileName
 * reads folder entries to find the real bytes behind dialog steps that show U+FFFD. The rest give
 * message texts for file kinds and error numbers, and random side names beside a stem.
 */
#include "FileNameText.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <climits>
#include <cstring>
#include <cerrno>
#include <memory>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The length of the valid UTF-8 character at the start of bytes, 0 when it is none.
qsizetype validCharacterLength(QByteArrayView bytes)
{
    // Tries lengths 1 to 4, so the shortest valid prefix wins. A length counts when the bytes
    // decode to one or two UTF-16 units (a surrogate pair) that encode back to the same bytes. For
    // bytes C3 A9, length 1 decodes to U+FFFD, whose UTF-8 EF BF BD differs from C3; length 2
    // decodes to é and round-trips, giving 2.
    for (qsizetype length = 1; length <= 4 && length <= bytes.size(); ++length) {
        const QByteArrayView part = bytes.first(length);
        const QString text = QString::fromUtf8(part);
        if (!text.isEmpty() && text.size() <= 2 && text.toUtf8() == part)
            return length;
    }
    // Also 0 for empty input.
    return 0;
}

// The entries of folder whose names read as name.
QList<QByteArray> entriesReadingAs(const QByteArray &folder, const QString &name)
{
    QList<QByteArray> found;
    const auto closer = [](DIR *dir) { ::closedir(dir); };
    // The unique_ptr closes the directory on every return.
    const std::unique_ptr<DIR, decltype(closer)> dir(::opendir(folder.constData()), closer);
    // A folder that cannot be opened gives an empty list, and the caller then keeps the step's own
    // encoding.
    if (!dir)
        return found;
    while (const dirent *entry = ::readdir(dir.get())) {
        const QByteArray bytes(entry->d_name);
        // Matches by Qt's decoding, so every entry whose bytes decode to this text is found, not
        // just one.
        if (QFile::decodeName(bytes) == name)
            found.append(bytes);
    }
    return found;
}

// The escape of a byte that is not valid text.
constexpr char16_t escapeBase = 0xDC00;

// Only U+DC80 to U+DCFF: a byte below 0x80 is always a valid one-byte character, so it is never
// escaped.
bool isEscape(char16_t unit)
{
    return unit >= escapeBase + 0x80 && unit <= escapeBase + 0xFF;
}

// A name's valid text as it is, each byte that is not valid text as escape gives it.
template <typename Escape>
QString decodedName(QByteArrayView bytes, Escape escape)
{
    QString text;
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = validCharacterLength(bytes.sliced(at));
        if (length > 0) {
            text += QString::fromUtf8(bytes.sliced(at, length));
            at += length;
        } else {
            // One escape per bad byte, advancing a single byte, so a valid character right after
            // it is still found.
            text += escape(quint8(bytes[at]));
            ++at;
        }
    }
    return text;
}

} // namespace

QString FileNameFromSystem(QByteArrayView bytes)
{
    // Byte 0xFF, for example, becomes U+DCFF.
    return decodedName(bytes, [](quint8 byte) { return QString(QChar(char16_t(escapeBase + byte))); });
}

QByteArray SystemFileName(QStringView path)
{
    QByteArray bytes;
    qsizetype start = 0;   // of the text not yet encoded
    for (qsizetype at = 0; at < path.size(); ++at) {
        const char16_t unit = path[at].unicode();
        // A valid pair's low half can fall in the escape range, so a whole pair is skipped before
        // the escape test.
        if (QChar::isHighSurrogate(unit) && at + 1 < path.size() && QChar::isLowSurrogate(path[at + 1].unicode())) {
            ++at;   // a pair: one character
            continue;
        }
        if (!isEscape(unit))
            continue;
        // The text before the escape is encoded as UTF-8, and then the escaped byte itself is
        // written raw.
        bytes += path.sliced(start, at - start).toUtf8();
        // For example, U+DCFF minus 0xDC00 gives the byte 0xFF.
        bytes += char(unit - escapeBase);
        start = at + 1;
    }
    bytes += path.sliced(start).toUtf8();
    return bytes;
}

bool HoldsNonTextBytes(QStringView path)
{
    // Plain UTF-8 encoding can never produce a lone byte of 0x80 or above, so the two differ
    // exactly when an escape is present.
    return SystemFileName(path) != path.toUtf8();
}

QString CurrentFolder()
{
    QByteArray folder(PATH_MAX, Qt::Uninitialized);
    // When getcwd fails (for example, when the folder is longer than PATH_MAX), Qt's path is used
    // instead; it carries bad bytes as U+FFFD, not as escapes.
    if (::getcwd(folder.data(), size_t(folder.size())) == nullptr)
        return QDir::currentPath();
    // Cuts the buffer at the terminating NUL that getcwd wrote.
    folder.truncate(qsizetype(std::strlen(folder.constData())));
    return FileNameFromSystem(folder);
}

bool IsFaithfulFileName(QByteArrayView bytes)
{
    return QFile::encodeName(QFile::decodeName(bytes.toByteArray())) == bytes;
}

QString EscapedFileName(QByteArrayView bytes)
{
    return decodedName(bytes, [](quint8 byte) {
        // Two uppercase hex digits, so byte 0x0A shows as \x0A.
        return u"\\x"_s + QString::number(byte, 16).rightJustified(2, u'0').toUpper();
    });
}

QString NameNotTextMessage(QByteArrayView bytes)
{
    return u"The file name \"%1\" cannot be used: it holds bytes that are not valid text (shown here as \\xNN)."_s
        .arg(EscapedFileName(bytes));
}

CommandLineNames CheckCommandLineNames(int argc, const char *const *argv)
{
    CommandLineNames names;
    // Starts at 1 to skip the program's own name in argv[0].
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView bytes(argv[i]);
        if (IsFaithfulFileName(bytes))
            names.Accepted.append(QFile::decodeName(bytes.toByteArray()));
        else
            names.Refusals.append(NameNotTextMessage(bytes));
    }
    return names;
}

ChosenFileName ResolveChosenFileName(const QString &path)
{
    // A path without U+FFFD is returned as given; only paths with U+FFFD walk the folders.
    if (!path.contains(QChar::ReplacementCharacter))
        return {path, std::nullopt};
    const QStringList steps = path.split(u'/');
    // For "/a/b", the split gives "", "a" and "b". The empty first step adds nothing to "/", and
    // the endsWith check keeps the slash from doubling.
    QByteArray folder = path.startsWith(u'/') ? QByteArray("/") : QByteArray();
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const QString &step = steps.at(i);
        QByteArray bytes = QFile::encodeName(step);
        if (step.contains(QChar::ReplacementCharacter)) {
            // A relative path is looked up from the current folder.
            const QList<QByteArray> entries = entriesReadingAs(folder.isEmpty() ? QByteArray(".") : folder, step);
            for (const QByteArray &entry : entries) {
                // With several matches, the first entry whose bytes differ from Qt's encoding of
                // the step is refused by name.
                if (entries.size() > 1 && entry != bytes)
                    return {path, NameNotTextMessage(entry)};
            }
            // Exactly one match supplies its real bytes. With no match, the step keeps Qt's
            // encoding.
            if (entries.size() == 1)
                bytes = entries.first();
        }
        folder += bytes;
        // A separator goes between steps, never after the last one.
        if (i + 1 < steps.size() && !folder.endsWith('/'))
            folder += '/';
    }
    // Any bad bytes taken from the entries come out as escapes.
    return {FileNameFromSystem(folder), std::nullopt};
}

QString NonFileKindText(unsigned mode)
{
    if (S_ISFIFO(mode))
        return u"a pipe"_s;
    if (S_ISSOCK(mode))
        return u"a socket"_s;
    // Any mode that is neither a pipe nor a socket reads as a device.
    return u"a device"_s;
}

QString SystemErrorText(int error)
{
    switch (error) {
    case EWOULDBLOCK:
        return u"The file is in use by another program"_s;
    case EACCES:
    case EPERM:
        return u"Access to the file is denied"_s;
    case ENOSPC:
    case EDQUOT:
        return u"There is not enough space on the disk"_s;
    case EROFS:
        return u"The disk is read-only"_s;
    default:
        // Any other error number gets the system's own text.
        return qt_error_string(error);
    }
}

QByteArray SideName(const QByteArray &stem)
{
    // A 32-bit value has at most 7 digits in base 36 (36^7 exceeds 2^32), so padding to
    // SideNameExtra - 6 = 7 always gives exactly 7. Adding ".~" and ".tmp" makes 13 bytes.
    const QByteArray digits = QByteArray::number(QRandomGenerator::global()->generate(), 36)
                                  .rightJustified(SideNameExtra - 6, '0');
    return stem + ".~" + digits + ".tmp";
}
