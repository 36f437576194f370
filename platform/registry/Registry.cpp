#include "Registry.h"

#include "SuiteFolders.h"

#include <FileNameText.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSettings>

#include <algorithm>
#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// What a settings file, or the lock file beside it, is when it cannot be used.
enum class StoreFile { Settings, Lock };

// The largest lock file beside a settings file that is looked into: the toolkit's lock holds a
// process number and two names.
constexpr qint64 lockFileSizeLimit = 64 * 1024;

QString unusedStoreText(const QString &path, StoreFile which, const QString &what)
{
    const QString text = which == StoreFile::Settings ? u"The settings file \"%1\" is %2."_s
                                                      : u"The lock file \"%1\" of the settings is %2."_s;
    return text.arg(SuiteFileName(path), what) + u" The default settings are used, and no settings are saved."_s;
}

QString overLimitText()
{
    return u"larger than %1 MB, the most a settings file may hold"_s.arg(SettingsFileSizeLimit / (1024 * 1024));
}

QString overLimitText(StoreFile which)
{
    return which == StoreFile::Settings
               ? overLimitText()
               : u"larger than %1 KB, more than a lock file holds"_s.arg(lockFileSizeLimit / 1024);
}

qint64 sizeLimit(StoreFile which)
{
    return which == StoreFile::Settings ? SettingsFileSizeLimit : lockFileSizeLimit;
}

// Why the file described by info cannot be the store (or its lock), or nothing when it can.
std::optional<QString> storeKindProblem(const QString &path, const struct stat &info, StoreFile which)
{
    if (!S_ISREG(info.st_mode)) {
        const QString kind = S_ISDIR(info.st_mode) ? u"a folder"_s : NonFileKindText(info.st_mode);
        return unusedStoreText(path, which, kind + u", not a file"_s);
    }
    if (info.st_size > sizeLimit(which))
        return unusedStoreText(path, which, overLimitText(which));
    return std::nullopt;
}

// A file of the system says it holds nothing whatever it holds (/proc/self/pagemap holds
// gigabytes, /proc/kmsg waits for more): such a file is read, without waiting, as far as the
// limit; a file that is empty indeed ends at once.
std::optional<QString> unsizedContentProblem(int fd, const QString &path, StoreFile which)
{
    constexpr qint64 chunkSize = 64 * 1024;
    QByteArray chunk(chunkSize, Qt::Uninitialized);
    for (qint64 done = 0; done <= sizeLimit(which);) {
        const ssize_t n = ::read(fd, chunk.data(), size_t(chunkSize));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return unusedStoreText(path, which, u"not a plain file: reading it waits for data that may never come"_s);
        if (n <= 0)
            return std::nullopt;
        done += n;
        if (done > sizeLimit(which))
            return unusedStoreText(path, which, overLimitText(which));
    }
    return std::nullopt;
}

// Why the file at name (the store or its lock) cannot be used, or nothing when it can (also
// when it is missing). It is looked at before anything opens it, and again through the open
// file (it may have been replaced between the two), opened without waiting. closeToOthers: an
// existing file that others could read is made readable by its owner only, unless its name is
// a link (the file it leads to is someone else's to set).
std::optional<QString> inspectFile(const QString &path, StoreFile which, bool closeToOthers)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return std::nullopt;
    if (std::optional<QString> problem = storeKindProblem(path, info, which))
        return problem;
    struct stat named {};
    const bool isLink = ::lstat(name.constData(), &named) == 0 && S_ISLNK(named.st_mode);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<QString> problem;
    if (::fstat(fd, &info) != 0) {
        // Left to the INI reader, which finds nothing it can read.
    } else if (std::optional<QString> kindProblem = storeKindProblem(path, info, which)) {
        problem = std::move(kindProblem);
    } else if (info.st_size == 0) {
        problem = unsizedContentProblem(fd, path, which);
    } else if (closeToOthers && !isLink && (info.st_mode & 077) != 0) {
        [[maybe_unused]] const int moded = ::fchmod(fd, info.st_mode & 07700);
    }
    ::close(fd);
    return problem;
}

QString groupOf(const QString &keyPath)
{
    QString group = keyPath;
    group.replace(u'\\', u'/');
    while (group.startsWith(u'/'))
        group.remove(0, 1);
    while (group.endsWith(u'/'))
        group.chop(1);
    return group;
}

// Why the store at path cannot be used, or nothing when it can (also when it is missing).
// A pipe or a device in its place would make the INI reader wait for ever, or read what is
// not ours, and a file past the size limit would take the INI reader minutes and gigabytes.
// The lock file the INI writer keeps beside it ("CurrentUser.ini.lock") is read whole, without
// a bound, at each write, so it is held to the same rule (with a limit of its own).
// The settings hold the administrator password's hash, so only their owner may read them. An
// existing store that others could read (left so by an older version, or by hand) is closed
// to them before it is read (isOurs; a file of another program is left as it is).
std::optional<QString> inspectStore(const QString &path, bool isOurs = true)
{
    if (std::optional<QString> problem = inspectFile(path, StoreFile::Settings, isOurs))
        return problem;
    return inspectFile(path + u".lock"_s, StoreFile::Lock, false);
}

// QSettings writes its INI file through QSaveFile (atomic sync is required by default and
// is requested again here), so the previous file survives an interrupted write; a write that
// the disk did not take is caught by commit below.
std::unique_ptr<QSettings> settingsAt(const QString &path)
{
    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    settings->setAtomicSyncRequired(true);
    return settings;
}

// The store of a hive, or nothing when its file is not a file (reads then find nothing).
std::unique_ptr<QSettings> openStore(RegistryHive hive)
{
    const QString path = RegistryKey::storePath(hive);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (inspectStore(path))
        return nullptr;
    return settingsAt(path);
}

// The store of a hive for a write. throws ERegistryException when its file is not a file:
// nothing is written through it, nor is it replaced.
std::unique_ptr<QSettings> openStoreForWriting(RegistryHive hive)
{
    const QString path = RegistryKey::storePath(hive);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (const std::optional<QString> problem = inspectStore(path))
        throw ERegistryException(*problem);
    return settingsAt(path);
}

// A new store is made readable by its owner only before the settings are written into it
// (the INI writer keeps the permissions of the file it replaces). Whether it was made here.
bool restrictToOwner(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Why a store at path cannot take about size bytes, found as the INI writer would meet it (a
// new file in its folder that takes those bytes), since that writer keeps the system's reason
// to itself. The trial file has no name where the system allows it, so a program killed on
// the way leaves nothing. Empty when the trial succeeds.
QString writeProblem(const QString &path, qint64 size)
{
    const QFileInfo store(path);
    const QByteArray folder = QFile::encodeName(store.absolutePath());
    QByteArray trial;
    int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        trial = folder + '/' + SideName(QFile::encodeName(store.fileName()));
        fd = ::open(trial.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    }
    if (fd < 0)
        return SystemErrorText(errno);
    const int error = ::posix_fallocate(fd, 0, std::max<qint64>(size, 1));
    ::close(fd);
    if (!trial.isEmpty())
        ::unlink(trial.constData());
    return error != 0 ? SystemErrorText(error) : QString();
}

// The bytes the INI text of settings takes, about.
qint64 textSize(const QSettings &settings)
{
    qint64 size = 0;
    const QStringList keys = settings.allKeys();
    for (const QString &key : keys)
        size += key.toUtf8().size() + settings.value(key).toString().toUtf8().size() + 2;
    return size;
}

// The system's reason why the store of settings could not be written, or else fallback.
QString failureReason(const QSettings &settings, const QString &fallback)
{
    const QString reason = writeProblem(settings.fileName(), textSize(settings));
    return reason.isEmpty() ? fallback : reason;
}

QString failedText(const QString &name, const QString &path, const QString &reason)
{
    return u"Failed to set data for '%1'. The settings file \"%2\" could not be written: %3."_s.arg(
        name, SuiteFileName(path), reason);
}

// The bytes of the store before a write, to put back when the new file does not read back.
// They are kept in memory only: a second name of the file, or a copy, would outlive a program
// killed on the way, with the administrator password's hash in it.
std::optional<QByteArray> storeBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.read(SettingsFileSizeLimit + 1);
    if (bytes.size() > SettingsFileSizeLimit)
        return std::nullopt;
    return bytes;
}

// Puts bytes back as the whole store at path, replaced at once as the INI writer replaces it.
void putBack(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        file.commit();
}

// Whether the file at path, read afresh, holds every setting as the store has it. It is read
// through the system's name of a handle of its own: the INI reader keeps what it read of each
// name, and the store's own name is the writer's.
bool readsBack(const QSettings &settings, const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return true;   // nothing to compare with
    const auto closer = qScopeGuard([fd] { ::close(fd); });
    const QSettings written(u"/proc/self/fd/%1"_s.arg(fd), QSettings::IniFormat);
    const QStringList keys = settings.allKeys();
    if (written.status() != QSettings::NoError || written.allKeys().size() != keys.size())
        return false;
    return std::all_of(keys.begin(), keys.end(),
                       [&](const QString &key) { return written.value(key) == settings.value(key); });
}

qint64 fileSize(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? qint64(info.st_size) : -1;
}

// A disk that cannot take the new file (the settings as they are and about extra bytes more)
// is found before anything is changed: the INI writer would put a short file in place of the
// previous one, and putting the previous bytes back needs room too. An unsaved change would be
// written when the settings object goes, so none is made before this. throws ERegistryException
void requireRoom(const QSettings &settings, qint64 extra, const QString &name)
{
    const QString path = settings.fileName();
    if (const QString problem = writeProblem(path, textSize(settings) + extra); !problem.isEmpty())
        throw ERegistryException(failedText(name, path, problem));
}

// The bytes a value adds to the INI text, about.
qint64 valueSize(const QString &name, const QString &text)
{
    return name.toUtf8().size() + text.toUtf8().size() + 2;
}

// The INI writer checks what it hands to its new file but not the flush that writes it out:
// a full disk there still renames the short or empty new file over the previous one, and
// the sync reports success. So the previous file's bytes are kept until the new one reads
// back whole, and go back in its place when it does not. A new file past the size limit goes
// the same way: it would not be read at the next start.
void commit(QSettings &settings, const QString &name)
{
    const QString path = settings.fileName();
    const bool isNew = restrictToOwner(path);
    const std::optional<QByteArray> previous = isNew ? std::nullopt : storeBytes(path);
    settings.sync();
    const bool isSynced = settings.status() == QSettings::NoError;
    QString reason;
    if (!isSynced)
        reason = failureReason(settings, u"The file could not be replaced"_s);
    else if (fileSize(path) > SettingsFileSizeLimit)
        reason = u"It would be "_s + overLimitText();
    else if (!readsBack(settings, path))
        reason = failureReason(settings, u"What was written did not read back whole"_s);
    if (reason.isEmpty())
        return;
    if (isSynced && isNew)
        ::unlink(QFile::encodeName(path).constData());
    else if (isSynced && previous)
        putBack(path, *previous);
    else if (isNew && fileSize(path) == 0)
        ::unlink(QFile::encodeName(path).constData());
    throw ERegistryException(failedText(name, path, reason));
}

std::optional<QString> &toolkitSettingsProblem()
{
    static std::optional<QString> problem;
    return problem;
}

} // namespace

QString ToolkitSettingsPath()
{
    return SuiteFolderPath(SuiteFolder::Settings) + u"/QtProject.conf"_s;
}

std::optional<QString> KeepToolkitSettingsToAFile()
{
    // Qt's settings live in the folder set here from now on: the folder that was looked at, or,
    // when its file cannot be used, a folder below a device, which can never exist: the dialogs
    // find nothing there and keep nothing. No folder is made for it, so none is left behind
    // by a program that is killed.
    const QString folder = SuiteFolderPath(SuiteFolder::Settings);
    std::optional<QString> problem = inspectStore(ToolkitSettingsPath(), false);
    SetToolkitSettingsFolder(problem ? u"/dev/null"_s : folder);
    toolkitSettingsProblem() = problem;
    return problem;
}

void SetToolkitSettingsFolder(const QString &folder)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

std::optional<QString> ToolkitSettingsProblem()
{
    return toolkitSettingsProblem();
}

RegistryKey::RegistryKey(RegistryHive hive, const QString &keyPath)
    : m_group(groupOf(keyPath))
    , m_keyPath(keyPath)
    , m_hive(hive)
{
}

std::optional<QString> RegistryKey::storeProblem(RegistryHive hive)
{
    return inspectStore(storePath(hive));
}

QString RegistryKey::storePath(RegistryHive hive)
{
    const QString folder = SuiteFolderPath(SuiteFolder::Settings) + u"/Orvanta Suite"_s;
    return folder + (hive == RegistryHive::LocalMachine ? u"/LocalMachine.ini"_s : u"/CurrentUser.ini"_s);
}

bool RegistryKey::valueExists(const QString &name) const
{
    const auto settings = openStore(m_hive);
    if (!settings)
        return false;
    settings->beginGroup(m_group);
    return settings->childKeys().contains(name);
}

QStringList RegistryKey::valueNames() const
{
    const auto settings = openStore(m_hive);
    if (!settings)
        return {};
    settings->beginGroup(m_group);
    return settings->childKeys();
}

QStringList RegistryKey::subKeyNames() const
{
    const auto settings = openStore(m_hive);
    if (!settings)
        return {};
    settings->beginGroup(m_group);
    return settings->childGroups();
}

std::optional<QByteArray> RegistryKey::readBinary(const QString &name) const
{
    const std::optional<QString> text = readString(name);
    if (!text)
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(text->toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return decoded.decoded;
}

std::optional<QString> RegistryKey::readString(const QString &name) const
{
    const auto settings = openStore(m_hive);
    if (!settings)
        return std::nullopt;
    settings->beginGroup(m_group);
    const QVariant value = settings->value(name);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

QList<std::pair<QString, QString>> RegistryKey::readStrings() const
{
    const auto settings = openStore(m_hive);
    if (!settings)
        return {};
    settings->beginGroup(m_group);
    const QStringList names = settings->childKeys();
    QList<std::pair<QString, QString>> values;
    values.reserve(names.size());
    for (const QString &name : names)
        values.append({name, settings->value(name).toString()});
    return values;
}

void RegistryKey::writeBinary(const QString &name, const QByteArray &data)
{
    writeString(name, QString::fromLatin1(data.toBase64()));
}

void RegistryKey::writeString(const QString &name, const QString &text)
{
    const auto settings = openStoreForWriting(m_hive);
    requireRoom(*settings, valueSize(m_group + u'/' + name, text), name);
    settings->beginGroup(m_group);
    settings->setValue(name, text);
    settings->endGroup();
    commit(*settings, name);
}

void RegistryKey::deleteValue(const QString &name)
{
    const auto settings = openStoreForWriting(m_hive);
    requireRoom(*settings, 0, name);
    settings->beginGroup(m_group);
    if (!settings->childKeys().contains(name))
        return;
    settings->remove(name);
    settings->endGroup();
    commit(*settings, name);
}

void RegistryKey::writeStrings(const QList<std::pair<QString, QString>> &values, const QStringList &deletedNames)
{
    const auto settings = openStoreForWriting(m_hive);
    qint64 added = 0;
    for (const auto &[name, text] : values)
        added += valueSize(m_group + u'/' + name, text);
    requireRoom(*settings, added, values.isEmpty() ? m_keyPath : values.front().first);
    settings->beginGroup(m_group);
    for (const auto &[name, text] : values)
        settings->setValue(name, text);
    for (const QString &name : deletedNames)
        settings->remove(name);
    settings->endGroup();
    commit(*settings, values.isEmpty() ? m_keyPath : values.front().first);
}

void RegistryKey::deleteKey()
{
    const auto settings = openStoreForWriting(m_hive);
    requireRoom(*settings, 0, m_keyPath);
    settings->remove(m_group);
    commit(*settings, m_keyPath);
}

RegistryIniFile::RegistryIniFile(RegistryHive hive, const QString &keyPath)
    : m_keyPath(keyPath)
    , m_hive(hive)
{
}

RegistryKey RegistryIniFile::sectionKey(const QString &section) const
{
    return RegistryKey(m_hive, m_keyPath + u'\\' + section);
}

QString RegistryIniFile::ReadString(const QString &section, const QString &ident,
                                    const QString &defaultValue) const
{
    return sectionKey(section).readString(ident).value_or(defaultValue);
}

int RegistryIniFile::ReadInteger(const QString &section, const QString &ident, int defaultValue) const
{
    const std::optional<QString> text = sectionKey(section).readString(ident);
    if (!text)
        return defaultValue;
    bool isNumber = false;
    const int value = text->trimmed().toInt(&isNumber);
    return isNumber ? value : defaultValue;
}

bool RegistryIniFile::ReadBool(const QString &section, const QString &ident, bool defaultValue) const
{
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

QStringList RegistryIniFile::ReadSection(const QString &section) const
{
    return sectionKey(section).valueNames();
}

void RegistryIniFile::WriteString(const QString &section, const QString &ident, const QString &value)
{
    sectionKey(section).writeString(ident, value);
}

void RegistryIniFile::WriteInteger(const QString &section, const QString &ident, int value)
{
    sectionKey(section).writeString(ident, QString::number(value));
}

void RegistryIniFile::WriteBool(const QString &section, const QString &ident, bool value)
{
    sectionKey(section).writeString(ident, value ? u"1"_s : u"0"_s);
}

void RegistryIniFile::EraseSection(const QString &section)
{
    sectionKey(section).deleteKey();
}
