#include "FileNameText.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <memory>

#include <dirent.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The length of the valid UTF-8 character at the start of bytes, 0 when it is none.
qsizetype validCharacterLength(QByteArrayView bytes)
{
    for (qsizetype length = 1; length <= 4 && length <= bytes.size(); ++length) {
        const QByteArrayView part = bytes.first(length);
        const QString text = QString::fromUtf8(part);
        if (!text.isEmpty() && text.size() <= 2 && text.toUtf8() == part)
            return length;
    }
    return 0;
}

// The entry of folder whose name reads as name but is other bytes, if there is one.
std::optional<QByteArray> lookAlikeEntry(const QString &folder, const QString &name)
{
    const QByteArray exact = QFile::encodeName(name);
    const auto closer = [](DIR *dir) { ::closedir(dir); };
    const std::unique_ptr<DIR, decltype(closer)> dir(::opendir(QFile::encodeName(folder).constData()), closer);
    if (!dir)
        return std::nullopt;
    while (const dirent *entry = ::readdir(dir.get())) {
        const QByteArrayView bytes(entry->d_name);
        if (bytes != exact && QFile::decodeName(bytes.toByteArray()) == name)
            return bytes.toByteArray();
    }
    return std::nullopt;
}

} // namespace

bool IsFaithfulFileName(QByteArrayView bytes)
{
    return QFile::encodeName(QFile::decodeName(bytes.toByteArray())) == bytes;
}

QString EscapedFileName(QByteArrayView bytes)
{
    QString text;
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = validCharacterLength(bytes.sliced(at));
        if (length > 0) {
            text += QString::fromUtf8(bytes.sliced(at, length));
            at += length;
        } else {
            text += u"\\x"_s + QString::number(quint8(bytes[at]), 16).rightJustified(2, u'0').toUpper();
            ++at;
        }
    }
    return text;
}

QString NameNotTextMessage(QByteArrayView bytes)
{
    return u"The file name \"%1\" cannot be used: it holds bytes that are not valid text (shown here as \\xNN)."_s
        .arg(EscapedFileName(bytes));
}

CommandLineNames CheckCommandLineNames(int argc, const char *const *argv)
{
    CommandLineNames names;
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView bytes(argv[i]);
        if (IsFaithfulFileName(bytes))
            names.Accepted.append(QFile::decodeName(bytes.toByteArray()));
        else
            names.Refusals.append(NameNotTextMessage(bytes));
    }
    return names;
}

std::optional<QString> LookAlikeNameMessage(const QString &path)
{
    if (!path.contains(QChar::ReplacementCharacter))
        return std::nullopt;
    const QStringList steps = path.split(u'/');
    QString folder = path.startsWith(u'/') ? u"/"_s : u"."_s;
    for (const QString &step : steps) {
        if (step.isEmpty())
            continue;
        if (step.contains(QChar::ReplacementCharacter)) {
            if (const std::optional<QByteArray> other = lookAlikeEntry(folder, step))
                return NameNotTextMessage(*other);
        }
        folder += (folder.endsWith(u'/') ? u""_s : u"/"_s) + step;
    }
    return std::nullopt;
}

QString NonFileKindText(unsigned mode)
{
    if (S_ISFIFO(mode))
        return u"a pipe"_s;
    if (S_ISSOCK(mode))
        return u"a socket"_s;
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
        return qt_error_string(error);
    }
}

QByteArray SideName(const QByteArray &stem)
{
    const QByteArray digits = QByteArray::number(QRandomGenerator::global()->generate(), 36)
                                  .rightJustified(SideNameExtra - 6, '0');
    return stem + ".~" + digits + ".tmp";
}
