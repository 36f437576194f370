#include "Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <FileNameText.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString unusableStoreText(const QString &path, mode_t mode)
{
    const QString kind = S_ISDIR(mode) ? u"a folder"_s : NonFileKindText(mode);
    return u"The settings file \"%1\" is %2, not a file. The default settings are used, and no settings are saved."_s
        .arg(path, kind);
}

QString overLimitText()
{
    return u"larger than %1 MB, the most a settings file may hold"_s.arg(SettingsFileSizeLimit / (1024 * 1024));
}

QString oversizedStoreText(const QString &path)
{
    return u"The settings file \"%1\" is %2. The default settings are used, and no settings are saved."_s.arg(
        path, overLimitText());
}

// Why the file described by info cannot be the store at path, or nothing when it can.
std::optional<QString> storeKindProblem(const QString &path, const struct stat &info)
{
    if (!S_ISREG(info.st_mode))
        return unusableStoreText(path, info.st_mode);
    if (info.st_size > SettingsFileSizeLimit)
        return oversizedStoreText(path);
    return std::nullopt;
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
// not ours, and a file past the size limit would take the INI reader minutes and gigabytes:
// it is looked at before anything opens it, and again through the open file (it may have
// been replaced between the two), opened without waiting.
// The settings hold the administrator password's hash, so only their owner may read them. An
// existing store that others could read (left so by an older version, or by hand) is closed
// to them before it is read (isOurs; a file of another program is left as it is).
std::optional<QString> inspectStore(const QString &path, bool isOurs = true)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return std::nullopt;
    if (std::optional<QString> problem = storeKindProblem(path, info))
        return problem;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<QString> problem;
    if (::fstat(fd, &info) != 0) {
        // Left to the INI reader, which finds nothing it can read.
    } else if (std::optional<QString> kindProblem = storeKindProblem(path, info)) {
        problem = std::move(kindProblem);
    } else if (isOurs && (info.st_mode & 077) != 0) {
        [[maybe_unused]] const int moded = ::fchmod(fd, info.st_mode & 07700);
    }
    ::close(fd);
    return problem;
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
// to itself. Empty when the trial succeeds.
QString writeProblem(const QString &path, qint64 size)
{
    const QFileInfo store(path);
    const QByteArray trial =
        QFile::encodeName(store.absolutePath()) + '/' + SideName(QFile::encodeName(store.fileName()));
    const int fd = ::open(trial.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return SystemErrorText(errno);
    const int error = ::posix_fallocate(fd, 0, std::max<qint64>(size, 1));
    ::close(fd);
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

// Another link to the store's file, removed again when this goes.
class StoreLink
{
public:
    explicit StoreLink(const QString &path)
    {
        const QString name = QFile::decodeName(SideName(QFile::encodeName(path)));
        if (::link(QFile::encodeName(path).constData(), QFile::encodeName(name).constData()) == 0)
            m_name = name;
    }
    ~StoreLink()
    {
        if (!m_name.isEmpty())
            ::unlink(QFile::encodeName(m_name).constData());
    }
    StoreLink(const StoreLink &) = delete;
    StoreLink &operator=(const StoreLink &) = delete;

    bool exists() const { return !m_name.isEmpty(); }
    const QString &name() const { return m_name; }
    // Puts the linked file back under path.
    void restoreTo(const QString &path)
    {
        if (!m_name.isEmpty()
            && ::rename(QFile::encodeName(m_name).constData(), QFile::encodeName(path).constData()) == 0)
            m_name.clear();
    }

private:
    QString m_name;
};

// Whether the file at path, read afresh (under a name of its own, as the reader keeps what it
// read of each name), holds every setting as the store has it.
bool readsBack(const QSettings &settings, const QString &path)
{
    const StoreLink fresh(path);
    if (!fresh.exists())
        return true;   // no second name can be made here: nothing to compare with
    const QSettings written(fresh.name(), QSettings::IniFormat);
    const QStringList keys = settings.allKeys();
    if (written.status() != QSettings::NoError || written.allKeys().size() != keys.size())
        return false;
    return std::all_of(keys.begin(), keys.end(),
                       [&](const QString &key) { return written.value(key) == settings.value(key); });
}

// The INI writer checks what it hands to its new file but not the flush that writes it out:
// a full disk there still renames the short or empty new file over the previous one, and
// the sync reports success. So the previous file keeps a second name (a link, which takes no
// room) until the new one reads back whole, and goes back in its place when it does not. A
// new file past the size limit goes the same way: it would not be read at the next start.
void commit(QSettings &settings, const QString &name)
{
    const QString path = settings.fileName();
    const bool isNew = restrictToOwner(path);
    const QString target = QFileInfo(path).canonicalFilePath();
    StoreLink previous(target.isEmpty() ? path : target);
    settings.sync();
    const bool isSynced = settings.status() == QSettings::NoError;
    QString reason;
    if (!isSynced)
        reason = failureReason(settings, u"The file could not be replaced"_s);
    else if (!target.isEmpty() && QFileInfo(target).size() > SettingsFileSizeLimit)
        reason = u"It would be "_s + overLimitText();
    else if (!target.isEmpty() && !readsBack(settings, target))
        reason = failureReason(settings, u"What was written did not read back whole"_s);
    if (reason.isEmpty())
        return;
    if (isSynced && !target.isEmpty()) {
        if (isNew)
            ::unlink(QFile::encodeName(target).constData());
        else
            previous.restoreTo(target);
    } else if (isNew && QFileInfo(path).size() == 0) {
        ::unlink(QFile::encodeName(path).constData());
    }
    throw ERegistryException(
        u"Failed to set data for '%1'. The settings file \"%2\" could not be written: %3."_s.arg(name, path, reason));
}

std::optional<QString> &toolkitSettingsProblem()
{
    static std::optional<QString> problem;
    return problem;
}

} // namespace

QString ToolkitSettingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/QtProject.conf"_s;
}

std::optional<QString> KeepToolkitSettingsToAFile()
{
    // Qt's settings live in the folder set here from now on: the folder that was looked at, or,
    // when its file cannot be used, a folder below a device, which can never exist: the dialogs
    // find nothing there and keep nothing. No folder is made for it, so none is left behind
    // by a program that is killed.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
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
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + u"/Orvanta Suite"_s;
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
    settings->beginGroup(m_group);
    settings->setValue(name, text);
    settings->endGroup();
    commit(*settings, name);
}

void RegistryKey::deleteValue(const QString &name)
{
    const auto settings = openStoreForWriting(m_hive);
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
