#include <Registry.h>

#include <ChildTest.h>
#include <FileSizeLimit.h>
#include <HangGuard.h>
#include <NonRegularFiles.h>
#include <TempHome.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString managerKey = u"Software\\Orvanta Suite\\Manager"_s;

} // namespace

TEST(Registry, StoresLiveUnderTheConfigurationFolder)
{
    TempHome home;
    EXPECT_EQ(RegistryKey::storePath(RegistryHive::LocalMachine),
              home.configPath() + u"/Orvanta Suite/LocalMachine.ini"_s);
    EXPECT_EQ(RegistryKey::storePath(RegistryHive::CurrentUser),
              home.configPath() + u"/Orvanta Suite/CurrentUser.ini"_s);

    RegistryKey key(RegistryHive::LocalMachine, managerKey);
    key.writeString(u"Name"_s, u"x"_s);
    EXPECT_TRUE(QFile::exists(RegistryKey::storePath(RegistryHive::LocalMachine)));
    EXPECT_FALSE(QFile::exists(RegistryKey::storePath(RegistryHive::CurrentUser)));
}

// The settings hold the administrator password's hash: only their owner reads them, also
// when an older file was readable by everyone.
TEST(Registry, SettingsFilesAreReadableByTheirOwnerOnly)
{
    TempHome home;
    const QString path = RegistryKey::storePath(RegistryHive::LocalMachine);
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    RegistryKey key(RegistryHive::LocalMachine, managerKey);
    key.writeString(u"Name"_s, u"x"_s);
    EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser), ownerOnly);

    ASSERT_TRUE(QFile::setPermissions(path, ownerOnly | QFile::ReadGroup | QFile::ReadOther));
    key.writeString(u"Name"_s, u"y"_s);
    EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser), ownerOnly);
    EXPECT_EQ(key.readString(u"Name"_s), u"y"_s);
}

// A store that others could read (an older version's, or one copied by hand) is closed to
// them by the first read, before anything of it is read; its content stays as it was.
TEST(Registry, ReadingClosesAStoreThatOthersCouldRead)
{
    TempHome home;
    const QString path = RegistryKey::storePath(RegistryHive::LocalMachine);
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    RegistryKey(RegistryHive::LocalMachine, managerKey).writeString(u"Name"_s, u"x"_s);
    QFile store(path);
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    const QByteArray content = store.readAll();
    store.close();

    const struct
    {
        const char *name;
        std::function<void(const RegistryKey &)> read;
    } reads[] = {
        {"readString", [](const RegistryKey &key) { EXPECT_EQ(key.readString(u"Name"_s), u"x"_s); }},
        {"valueExists", [](const RegistryKey &key) { EXPECT_TRUE(key.valueExists(u"Name"_s)); }},
        {"readStrings", [](const RegistryKey &key) { EXPECT_EQ(key.readStrings().size(), 1); }},
        {"ini", [](const RegistryKey &) {
             EXPECT_EQ(RegistryIniFile(RegistryHive::LocalMachine, u"Software\\Orvanta Suite"_s)
                           .ReadString(u"Manager"_s, u"Name"_s, QString()),
                       u"x"_s);
         }},
    };
    for (const auto &read : reads) {
        SCOPED_TRACE(read.name);
        for (const auto open : {QFile::ReadGroup | QFile::ReadOther, QFile::ReadOther | QFile::WriteOther,
                                QFileDevice::Permissions(QFile::ReadGroup)}) {
            ASSERT_TRUE(QFile::setPermissions(path, ownerOnly | open));
            read.read(RegistryKey(RegistryHive::LocalMachine, managerKey));
            EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser), ownerOnly);
        }
    }
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    EXPECT_EQ(store.readAll(), content);
}

TEST(Registry, BinaryValuesRoundTripEveryByte)
{
    TempHome home;
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    RegistryKey key(RegistryHive::LocalMachine, managerKey);
    EXPECT_FALSE(key.readBinary(u"Parameters"_s).has_value());
    key.writeBinary(u"Parameters"_s, all);
    key.writeBinary(u"Empty"_s, QByteArray());

    RegistryKey again(RegistryHive::LocalMachine, managerKey);
    EXPECT_EQ(again.readBinary(u"Parameters"_s), all);
    EXPECT_EQ(again.readBinary(u"Empty"_s), QByteArray());
    EXPECT_TRUE(again.valueExists(u"Empty"_s));
    EXPECT_EQ(again.valueNames().size(), 2);
}

TEST(Registry, BinaryValueThatIsNotBase64ReadsAsMissing)
{
    TempHome home;
    RegistryKey key(RegistryHive::LocalMachine, managerKey);
    key.writeString(u"Parameters"_s, u"not*base64!"_s);
    EXPECT_FALSE(key.readBinary(u"Parameters"_s).has_value());
}

TEST(Registry, StringsKeepTextThatLooksLikeSettingsSyntax)
{
    TempHome home;
    RegistryKey key(RegistryHive::LocalMachine, u"Software\\Orvanta Suite\\ExamList"_s);
    const QStringList texts{u"/home/u/a b.oxa|Title"_s, u"@Variant(x)"_s, u"a=b;c\\d\"e"_s, u"é ü ß"_s, u""_s};
    for (int i = 0; i < texts.size(); ++i)
        key.writeString(u"Title%1"_s.arg(i + 1), texts[i]);
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(key.readString(u"Title%1"_s.arg(i + 1)), texts[i]) << i;
}

TEST(Registry, DeleteValueAndKey)
{
    TempHome home;
    RegistryKey key(RegistryHive::LocalMachine, managerKey);
    key.writeBinary(u"Parameters"_s, "abc");
    key.writeString(u"Other"_s, u"x"_s);
    key.deleteValue(u"Parameters"_s);
    key.deleteValue(u"Missing"_s);
    EXPECT_FALSE(key.valueExists(u"Parameters"_s));
    EXPECT_TRUE(key.valueExists(u"Other"_s));

    RegistryKey parent(RegistryHive::LocalMachine, u"Software\\Orvanta Suite"_s);
    EXPECT_EQ(parent.subKeyNames(), QStringList{u"Manager"_s});
    key.deleteKey();
    EXPECT_TRUE(key.valueNames().isEmpty());
    EXPECT_TRUE(parent.subKeyNames().isEmpty());
}

TEST(Registry, WriteStringsWritesAndDeletesTogether)
{
    TempHome home;
    RegistryKey key(RegistryHive::LocalMachine, managerKey);
    key.writeString(u"Old"_s, u"x"_s);
    key.writeString(u"Kept"_s, u"y"_s);
    key.writeStrings({{u"A"_s, u"1"_s}, {u"Kept"_s, u"z"_s}}, {u"Old"_s, u"Missing"_s});
    EXPECT_EQ(key.valueNames(), QStringList({u"A"_s, u"Kept"_s}));
    EXPECT_EQ(key.readString(u"Kept"_s), u"z"_s);
    // Read back together: every value of this key, none of a subkey.
    RegistryKey(RegistryHive::LocalMachine, managerKey + u"\\Sub"_s).writeString(u"Inner"_s, u"w"_s);
    using Values = QList<std::pair<QString, QString>>;
    EXPECT_EQ(key.readStrings(), (Values{{u"A"_s, u"1"_s}, {u"Kept"_s, u"z"_s}}));
}

TEST(Registry, WriteThatCannotReachTheStoreRaises)
{
    TempHome home;
    // A plain file where the settings folder belongs: nothing can be written below it.
    QFile blocker(home.configPath() + u"/Orvanta Suite"_s);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    RegistryKey key(RegistryHive::LocalMachine, managerKey);
    EXPECT_FALSE(key.readBinary(u"Parameters"_s).has_value());
    try {
        key.writeBinary(u"Parameters"_s, "abc");
        FAIL() << "no exception";
    } catch (const ERegistryException &error) {
        EXPECT_EQ(error.Message(), u"Failed to set data for 'Parameters'. The settings file \"%1\" could not be "
                                   u"written: Not a directory."_s.arg(RegistryKey::storePath(RegistryHive::LocalMachine)));
    }
}

TEST(RegistryIniFile, SectionsAreSubkeysAndMalformedValuesReadAsDefaults)
{
    TempHome home;
    RegistryIniFile ini(RegistryHive::CurrentUser, u"Software\\Orvanta Suite\\Layout"_s);
    ini.WriteInteger(u"Settings"_s, u"Divider"_s, 50);
    ini.WriteBool(u"Settings"_s, u"LockToolbars"_s, true);
    ini.WriteString(u"Settings"_s, u"Bad"_s, u"12x"_s);

    RegistryKey settings(RegistryHive::CurrentUser, u"Software\\Orvanta Suite\\Layout\\Settings"_s);
    EXPECT_EQ(settings.readString(u"Divider"_s), u"50"_s);
    EXPECT_EQ(settings.readString(u"LockToolbars"_s), u"1"_s);

    EXPECT_EQ(ini.ReadInteger(u"Settings"_s, u"Divider"_s, 7), 50);
    EXPECT_TRUE(ini.ReadBool(u"Settings"_s, u"LockToolbars"_s, false));
    EXPECT_EQ(ini.ReadInteger(u"Settings"_s, u"Bad"_s, 7), 7);
    EXPECT_EQ(ini.ReadInteger(u"Settings"_s, u"Missing"_s, -3), -3);
    EXPECT_TRUE(ini.ReadBool(u"Settings"_s, u"Missing"_s, true));
    EXPECT_EQ(ini.ReadString(u"MRU"_s, u"MRU1"_s, u"none"_s), u"none"_s);
    EXPECT_EQ(ini.ReadSection(u"Settings"_s).size(), 3);

    ini.EraseSection(u"Settings"_s);
    EXPECT_TRUE(ini.ReadSection(u"Settings"_s).isEmpty());
}

// A settings file that is a pipe once held the program at its start for ever (the INI reader
// waited for a writer). A store that is no file is never opened: reads find the defaults, a
// write is refused saying why, and the pipe, device or folder stays as it was.
TEST(Registry, StoreThatIsNoFileGivesDefaultsAndIsNotWritten)
{
    const HangGuard guard(60, "a settings file that is no file");
    const struct
    {
        const char *label;
        NonFile what;
    } stores[] = {{"pipe", NonFile::Pipe}, {"link to a device", NonFile::DeviceLink}, {"folder", NonFile::Folder}};
    for (const auto &store : stores) {
        SCOPED_TRACE(store.label);
        TempHome home;
        const QString path = RegistryKey::storePath(RegistryHive::LocalMachine);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        const QString kind = makeNonFile(path, store.what);
        const QString problem = u"The settings file \"%1\" is %2, not a file. The default settings are used, "
                                u"and no settings are saved."_s.arg(path, kind);
        EXPECT_EQ(RegistryKey::storeProblem(RegistryHive::LocalMachine), problem);
        EXPECT_FALSE(RegistryKey::storeProblem(RegistryHive::CurrentUser).has_value());

        RegistryKey key(RegistryHive::LocalMachine, managerKey);
        EXPECT_FALSE(key.readString(u"Name"_s).has_value());
        EXPECT_TRUE(key.readStrings().isEmpty());
        EXPECT_FALSE(key.valueExists(u"Name"_s));
        EXPECT_EQ(RegistryIniFile(RegistryHive::LocalMachine, u"Software\\Orvanta Suite"_s)
                      .ReadInteger(u"Manager"_s, u"Size"_s, 7),
                  7);
        for (const auto &write : std::initializer_list<std::function<void()>>{
                 [&key] { key.writeString(u"Name"_s, u"x"_s); }, [&key] { key.deleteKey(); },
                 [&key] { key.writeStrings({{u"A"_s, u"1"_s}}, {}); }}) {
            try {
                write();
                ADD_FAILURE() << "written";
            } catch (const ERegistryException &error) {
                EXPECT_EQ(error.Message(), problem);
            }
        }
        const QFileInfo after(path);
        EXPECT_FALSE(after.isFile() && !after.isSymLink());
        // The other store is a file as before.
        RegistryKey(RegistryHive::CurrentUser, managerKey).writeString(u"Name"_s, u"y"_s);
        EXPECT_EQ(RegistryKey(RegistryHive::CurrentUser, managerKey).readString(u"Name"_s), u"y"_s);
    }
}

// A disk that fills while the settings are written (here: a limit on the size of this
// process's files, which the INI writer meets as it meets a full disk) leaves the previous
// settings file as it was, or no file where there was none, and says so, naming the file and
// the reason.
TEST(Registry, WriteThatTheDiskCannotHoldKeepsThePreviousSettings)
{
    for (const bool hasPrevious : {true, false}) {
        SCOPED_TRACE(hasPrevious ? "previous settings" : "no settings yet");
        TempHome home;
        const QString path = RegistryKey::storePath(RegistryHive::LocalMachine);
        RegistryKey key(RegistryHive::LocalMachine, managerKey);
        QByteArray before;
        if (hasPrevious) {
            key.writeString(u"Kept"_s, QString(1000, u'k'));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            before = file.readAll();
        }
        try {
            const FileSizeLimit full(300);
            key.writeString(u"Added"_s, QString(1000, u'a'));
            ADD_FAILURE() << "written";
        } catch (const ERegistryException &error) {
            EXPECT_EQ(error.Message(), u"Failed to set data for 'Added'. The settings file \"%1\" could not be "
                                       u"written: File too large."_s.arg(path));
        }
        const QStringList left = QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden);
        if (hasPrevious) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), before);
            EXPECT_EQ(left, QStringList{QFileInfo(path).fileName()});
            EXPECT_EQ(key.readString(u"Kept"_s), QString(1000, u'k'));
        } else {
            EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
        }
        EXPECT_FALSE(key.readString(u"Added"_s).has_value());

        key.writeString(u"Added"_s, QString(1000, u'a'));
        EXPECT_EQ(key.readString(u"Added"_s), QString(1000, u'a'));
    }
}

// A settings file far larger than any the programs write (here a sparse one, which costs no
// disk) once took the INI reader many seconds and gigabytes at every start. It is not read:
// reads find the defaults, a write is refused saying why, and the file stays as it was. A
// file of exactly the limit is still a settings file.
TEST(Registry, StoreLargerThanTheLimitIsNotRead)
{
    TempHome home;
    const QString path = RegistryKey::storePath(RegistryHive::CurrentUser);
    RegistryKey key(RegistryHive::CurrentUser, managerKey);
    key.writeString(u"Name"_s, u"x"_s);
    ASSERT_TRUE(QFile::resize(path, SettingsFileSizeLimit));
    EXPECT_FALSE(RegistryKey::storeProblem(RegistryHive::CurrentUser).has_value());

    ASSERT_TRUE(QFile::resize(path, SettingsFileSizeLimit + 1));
    const QString problem = u"The settings file \"%1\" is larger than 4 MB, the most a settings file may hold. "
                            u"The default settings are used, and no settings are saved."_s.arg(path);
    EXPECT_EQ(RegistryKey::storeProblem(RegistryHive::CurrentUser), problem);
    EXPECT_FALSE(key.readString(u"Name"_s).has_value());
    EXPECT_TRUE(key.valueNames().isEmpty());
    try {
        key.writeString(u"Name"_s, u"y"_s);
        ADD_FAILURE() << "written";
    } catch (const ERegistryException &error) {
        EXPECT_EQ(error.Message(), problem);
    }
    EXPECT_EQ(QFileInfo(path).size(), SettingsFileSizeLimit + 1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(64).contains("Name=x"));
}

// Nor does a write make a settings file past the limit, which the next start would not read:
// the previous file stays.
TEST(Registry, WriteThatWouldPassTheLimitKeepsThePreviousSettings)
{
    TempHome home;
    const QString path = RegistryKey::storePath(RegistryHive::CurrentUser);
    RegistryKey key(RegistryHive::CurrentUser, managerKey);
    key.writeString(u"Name"_s, u"x"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    try {
        key.writeString(u"Huge"_s, QString(SettingsFileSizeLimit, u'h'));
        ADD_FAILURE() << "written";
    } catch (const ERegistryException &error) {
        EXPECT_EQ(error.Message(), u"Failed to set data for 'Huge'. The settings file \"%1\" could not be written: It "
                                   u"would be larger than 4 MB, the most a settings file may hold."_s.arg(path));
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
}

// Qt's settings file, when it cannot be used, is not replaced by a folder made for the run:
// a program that is killed left one behind at every start. Nothing is made in the temporary
// folder, whether the file is used or not.
TEST(Registry, ToolkitSettingsMakeNoFolder)
{
    TempHome home;
    QTemporaryDir temporary;
    const bool hadFolder = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    const QString path = ToolkitSettingsPath();
    EXPECT_FALSE(KeepToolkitSettingsToAFile().has_value());
    makeNonFile(path, NonFile::Pipe);
    EXPECT_TRUE(KeepToolkitSettingsToAFile().has_value());
    EXPECT_TRUE(QDir(temporary.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    if (hadFolder)
        qputenv("TMPDIR", previous);
    else
        qunsetenv("TMPDIR");
}

// A lock file beside a settings file (the INI writer's "LocalMachine.ini.lock", which it reads
// whole at each write, and Qt's own "QtProject.conf.lock") once held a start for ever: a pipe
// kept it waiting, a link to /dev/zero spun, a link to /proc/self/pagemap grew without end. It
// is checked as the settings file is: the default settings and a message, nothing written.
// A lock file of a few bytes (left by a program that was killed) is no problem.
TEST(Registry, LockFileBesideTheSettingsIsCheckedAsTheSettingsAre)
{
    const HangGuard guard(120, "a lock file beside the settings");
    struct Kind
    {
        const char *label;
        std::function<QString(const QString &)> make;   // puts it at the path, answers what it is
    };
    std::vector<Kind> kinds = {
        {"pipe", [](const QString &path) { return makeNonFile(path, NonFile::Pipe) + u", not a file"_s; }},
        {"link to a device",
         [](const QString &path) { return makeNonFile(path, NonFile::DeviceLink) + u", not a file"_s; }},
        {"folder", [](const QString &path) { return makeNonFile(path, NonFile::Folder) + u", not a file"_s; }},
        {"large file", [](const QString &path) {
             QFile file(path);
             EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(64 * 1024 + 1));
             return u"larger than 64 KB, more than a lock file holds"_s;
         }},
    };
    if (endlessSystemFile())
        kinds.push_back({"link to an endless file of the system", [](const QString &path) {
                             EXPECT_TRUE(linkToEndlessFile(path));
                             return u"larger than 64 KB, more than a lock file holds"_s;
                         }});
    for (const Kind &kind : kinds) {
        for (const RegistryHive hive : {RegistryHive::LocalMachine, RegistryHive::CurrentUser}) {
            SCOPED_TRACE(std::string(kind.label) + (hive == RegistryHive::LocalMachine ? " local" : " user"));
            TempHome home;
            const QString path = RegistryKey::storePath(hive);
            RegistryKey key(hive, managerKey);
            key.writeString(u"Name"_s, u"x"_s);
            const QString lock = path + u".lock"_s;
            QFile::remove(lock);
            const QString problem = u"The lock file \"%1\" of the settings is %2. The default settings are used, "
                                    u"and no settings are saved."_s.arg(lock, kind.make(lock));
            EXPECT_EQ(RegistryKey::storeProblem(hive), problem);
            EXPECT_FALSE(key.readString(u"Name"_s).has_value());
            try {
                key.writeString(u"Name"_s, u"y"_s);
                ADD_FAILURE() << "written";
            } catch (const ERegistryException &error) {
                EXPECT_EQ(error.Message(), problem);
            }
        }
        SCOPED_TRACE(std::string(kind.label) + " toolkit");
        TempHome home;
        const QString lock = ToolkitSettingsPath() + u".lock"_s;
        const QString problem = u"The lock file \"%1\" of the settings is %2. The default settings are used, and "
                                u"no settings are saved."_s.arg(lock, kind.make(lock));
        EXPECT_EQ(KeepToolkitSettingsToAFile(), problem);
    }

    TempHome home;
    const QString path = RegistryKey::storePath(RegistryHive::LocalMachine);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile stale(path + u".lock"_s);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("99999999\nOrvanta Manager\nhost\n");
    stale.close();
    EXPECT_FALSE(RegistryKey::storeProblem(RegistryHive::LocalMachine).has_value());
    RegistryKey key(RegistryHive::LocalMachine, managerKey);
    key.writeString(u"Name"_s, u"x"_s);
    EXPECT_EQ(key.readString(u"Name"_s), u"x"_s);
}

// A settings file that is a link to a file of the system which says it is empty and never ends
// is not read past the limit: the defaults and a message.
TEST(Registry, SettingsFileThatNeverEndsIsNotRead)
{
    if (!endlessSystemFile())
        GTEST_SKIP() << "no endless file of the system here";
    const HangGuard guard(60, "a settings file that never ends");
    TempHome home;
    const QString path = RegistryKey::storePath(RegistryHive::LocalMachine);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_TRUE(linkToEndlessFile(path));
    EXPECT_EQ(RegistryKey::storeProblem(RegistryHive::LocalMachine),
              u"The settings file \"%1\" is larger than 4 MB, the most a settings file may hold. The default "
              u"settings are used, and no settings are saved."_s.arg(path));
    EXPECT_FALSE(RegistryKey(RegistryHive::LocalMachine, managerKey).readString(u"Name"_s).has_value());
}

// A settings file kept elsewhere and linked into the settings folder (as a person's own
// settings often are) is read and written through the link, and the file it leads to keeps
// its permissions: they are its owner's to set.
TEST(Registry, SettingsFileThatIsALinkKeepsTheModeOfItsFile)
{
    TempHome home;
    const QString path = RegistryKey::storePath(RegistryHive::CurrentUser);
    const QString kept = home.path() + u"/kept.ini"_s;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Software]\nName=x\n");
    file.close();
    const auto shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(kept, shared));
    ASSERT_TRUE(QFile::link(kept, path));

    RegistryKey key(RegistryHive::CurrentUser, u"Software"_s);
    EXPECT_EQ(key.readString(u"Name"_s), u"x"_s);
    key.writeString(u"Name"_s, u"y"_s);
    EXPECT_EQ(key.readString(u"Name"_s), u"y"_s);
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_EQ(QFile::permissions(kept) & ~(QFile::ReadUser | QFile::WriteUser), shared);
}

namespace {

constexpr const char *secretVariable = "OXA_CHILD_SETTINGS_SECRET";
constexpr const char *folderVariable = "OXA_CHILD_SETTINGS_FOLDER";

// The files of folder (by their bytes) that hold text.
QStringList filesHolding(const QString &folder, const QByteArray &text)
{
    QStringList found;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        QFile file(folder + u'/' + name);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            found.append(name);
    }
    return found;
}

} // namespace

// The child: writes the local machine's settings over and over until it is killed.
TEST(RegistryKill, DISABLED_WritesUntilKilled)
{
    const QString secret = qEnvironmentVariable(secretVariable);
    qputenv("XDG_CONFIG_HOME", qgetenv(folderVariable));
    RegistryKey key(RegistryHive::LocalMachine, managerKey);
    for (int round = 0; round < 100000; ++round) {
        key.writeStrings({{u"Password"_s, secret}, {u"Padding"_s, QString(200000 + round % 7, u'p')}}, {});
        ChildTest::markStep();
    }
}

// The settings hold the administrator password's hash. A program killed while it writes them
// once left a second name of the whole file beside it ("LocalMachine.ini.~XXXXXXX.tmp"), with
// the hash in it: now the only file that holds it is the settings file, with one name.
TEST(RegistryKill, KilledWritesLeaveNoOtherFileWithTheSettings)
{
    TempHome home;
    const QByteArray secret = "hash-1f2e3d4c5b6a";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(secretVariable), QString::fromLatin1(secret));
    environment.insert(QString::fromLatin1(folderVariable), home.configPath());
    const QString path = RegistryKey::storePath(RegistryHive::LocalMachine);
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        {
            ChildTest child(u"RegistryKill.DISABLED_WritesUntilKilled"_s, environment);
            ASSERT_TRUE(child.waitForSteps(1 + round % 3));
            child.killNow();
        }
        EXPECT_EQ(filesHolding(QFileInfo(path).path(), secret), QStringList{QFileInfo(path).fileName()});
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        EXPECT_EQ(info.st_nlink, 1u);
        EXPECT_EQ(RegistryKey(RegistryHive::LocalMachine, managerKey).readString(u"Password"_s),
                  QString::fromLatin1(secret));
    }
}
