#include <Registry.h>
#include <SuiteFolders.h>
#include <TempHome.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray contentAt(const QByteArray &path)
{
    QByteArray bytes;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0)
        return bytes;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    ::close(fd);
    return bytes;
}

bool existsAt(const QByteArray &path)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0;
}

void writeAt(const QByteArray &path, const QByteArray &bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path.toStdString()).parent_path());
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
}

// Points XDG_CONFIG_HOME and XDG_DATA_HOME at folders named by bytes while it lives.
class BytesHome
{
public:
    BytesHome(const QByteArray &config, const QByteArray &data)
    {
        qputenv("XDG_CONFIG_HOME", config);
        qputenv("XDG_DATA_HOME", data);
        SetToolkitSettingsFolder(SuiteFolderPath(SuiteFolder::Settings));
    }

private:
    TempHome m_home;   // restores the folders before it when it goes
};

} // namespace

// The settings folder named in Latin-1 bytes ("cfg\xE9") beside a look-alike whose name reads
// the same as text ("cfg" and U+FFFD, in UTF-8): the settings are written into the folder the
// environment names and read back from it, and the look-alike's settings never change. Where
// there is no look-alike, none is made. The data folder and the score history follow the same
// rule; a message names the folder by its bytes.
TEST(SuiteFolders, AFolderNamedWithBytesThatAreNotTextIsThatFolder)
{
    for (const bool hasLookAlike : {true, false}) {
        SCOPED_TRACE(hasLookAlike ? "beside a look-alike" : "alone");
        TempHome outer;
        const QByteArray root = QFile::encodeName(outer.path());
        const QByteArray latin = root + "/cfg\xE9";
        const QByteArray lookAlike = root + "/cfg\xEF\xBF\xBD";
        const QByteArray data = root + "/data\xE9";
        const auto removeFolders = qScopeGuard([&] {
            for (const QByteArray &folder : {latin, lookAlike, data})
                std::filesystem::remove_all(std::filesystem::path(folder.toStdString()));
        });
        const QByteArray lookAlikeSettings = "[Software]\nName=look-alike\n";
        if (hasLookAlike)
            writeAt(lookAlike + "/Orvanta Suite/CurrentUser.ini", lookAlikeSettings);
        {
            const BytesHome home(latin, data);
            RegistryKey key(RegistryHive::CurrentUser, u"Software"_s);
            EXPECT_FALSE(key.readString(u"Name"_s).has_value());
            key.writeString(u"Name"_s, u"own"_s);
            EXPECT_EQ(key.readString(u"Name"_s), u"own"_s);
            EXPECT_TRUE(contentAt(latin + "/Orvanta Suite/CurrentUser.ini").contains("Name=own"));

            EXPECT_EQ(SuiteFileName(RegistryKey::storePath(RegistryHive::LocalMachine)),
                      outer.path() + u"/cfg\\xE9/Orvanta Suite/LocalMachine.ini"_s);
            ASSERT_EQ(::mkfifo((latin + "/Orvanta Suite/LocalMachine.ini").constData(), 0600), 0);
            EXPECT_EQ(RegistryKey::storeProblem(RegistryHive::LocalMachine),
                      u"The settings file \"%1/cfg\\xE9/Orvanta Suite/LocalMachine.ini\" is a pipe, not a file. The "
                      u"default settings are used, and no settings are saved."_s.arg(outer.path()));

            ASSERT_TRUE(QDir().mkpath(QFileInfo(ScoreHistoryPath()).path()));
            QFile history(ScoreHistoryPath());
            ASSERT_TRUE(history.open(QIODevice::WriteOnly)) << qPrintable(history.errorString());
            history.write("records");
            history.close();
            EXPECT_EQ(contentAt(data + "/Orvanta Suite/history.dat"), "records");
        }
        if (hasLookAlike)
            EXPECT_EQ(contentAt(lookAlike + "/Orvanta Suite/CurrentUser.ini"), lookAlikeSettings);
        else
            EXPECT_FALSE(existsAt(lookAlike));
        EXPECT_FALSE(existsAt(root + "/data\xEF\xBF\xBD"));
    }
}

// Folders named as text are used by that text, as the environment gives it.
TEST(SuiteFolders, FoldersNamedAsTextAreTheirText)
{
    TempHome home;
    EXPECT_EQ(SuiteFolderPath(SuiteFolder::Settings), home.configPath());
    EXPECT_EQ(SuiteFolderPath(SuiteFolder::Data), home.dataPath());
    EXPECT_EQ(ScoreHistoryPath(), home.dataPath() + u"/Orvanta Suite/history.dat"_s);
    EXPECT_EQ(SuiteFileName(ScoreHistoryPath()), ScoreHistoryPath());
    // Without the variables, the folders below the home folder.
    const QByteArray previousHome = qgetenv("HOME");
    const auto restoreHome = qScopeGuard([&previousHome] { qputenv("HOME", previousHome); });
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", "");
    qputenv("XDG_DATA_HOME", "");
    EXPECT_EQ(SuiteFolderPath(SuiteFolder::Settings), home.path() + u"/.config"_s);
    EXPECT_EQ(SuiteFolderPath(SuiteFolder::Data), home.path() + u"/.local/share"_s);
}
