/*
 * Prepares the settings and score-history files that tests try to write over. It creates the files
 * named by RegistryKey::storePath, ToolkitSettingsPath and ScoreHistoryPath with known contents,
 * adds a symbolic and a hard link to them in the test folder, and pairs each target name with the
 * file it really is. settingsContents and historyContents read those files back, so a test can
 * compare before and after. makeSettingsPipe instead puts a FIFO where a store belongs and returns
 * the warning expected for it.
 */
#include "SettingsPipe.h"

#include <SuiteFolders.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

QString makeSettingsPipe(RegistryHive hive)
{
    const QString store = RegistryKey::storePath(hive);
    EXPECT_TRUE(QDir().mkpath(QFileInfo(store).absolutePath()));
    // mkfifo fails if the store already exists, so the store must be absent beforehand.
    EXPECT_EQ(::mkfifo(QFile::encodeName(store).constData(), 0600), 0);
    return u"The settings file \"%1\" is a pipe, not a file. The default settings are used, and no settings are "
           u"saved."_s.arg(store);
}

bool isSettingsPipe(RegistryHive hive)
{
    struct stat info {};
    // stat follows links. The result is true only while the store is still a FIFO, not a regular
    // file written over it.
    return ::stat(QFile::encodeName(RegistryKey::storePath(hive)).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

namespace {

QStringList settingsFiles()
{
    // Lists the three settings files in the order that both makeSettingsTargets writes them and
    // settingsContents reads them.
    return {RegistryKey::storePath(RegistryHive::CurrentUser), RegistryKey::storePath(RegistryHive::LocalMachine),
            ToolkitSettingsPath()};
}

} // namespace

QString SettingsTarget::refusal() const
{
    // isHistory picks the history message; settings is the real file shown in quotes.
    if (isHistory)
        return u"Cannot create file %1. It is \"%2\", the score history of Orvanta Manager or one of its copies."_s
            .arg(path, settings);
    return u"Cannot create file %1. It is the settings file \"%2\" of Orvanta Suite."_s.arg(path, settings);
}

std::vector<SettingsTarget> makeHistoryTargets(const QString &folder)
{
    const QString history = ScoreHistoryPath();
    const QString copy = history + u".bak"_s;
    EXPECT_TRUE(QDir().mkpath(QFileInfo(history).absolutePath()));
    for (const QString &path : {history, copy}) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Each file's contents name the file itself, so a swap between the history and its copy
        // shows up in historyContents.
        file.write("records of " + QFile::encodeName(QFileInfo(path).fileName()));
    }
    const QString link = QDir(folder).filePath(u"history-link.oxa"_s);
    const QString hard = QDir(folder).filePath(u"history-copy-hard.oxa"_s);
    EXPECT_TRUE(QFile::link(history, link));
    // The hard link is the copy's own file under another name, so no link can be followed to reach
    // it.
    EXPECT_EQ(::link(QFile::encodeName(copy).constData(), QFile::encodeName(hard).constData()), 0);
    // The index is never created; it stands for a history file that does not exist yet.
    const QString index = history + u".index"_s;
    return {{"the score history", history, history, true},
            {"its copy", copy, copy, true},
            {"link to the score history", link, history, true},
            {"hard link to its copy", hard, copy, true},
            {"its index, not there", index, index, true}};
}

QMap<QString, QByteArray> historyContents()
{
    QMap<QString, QByteArray> contents;
    const QDir folder = QFileInfo(ScoreHistoryPath()).absoluteDir();
    // Hidden and System are included so that every file in the folder is compared, each keyed by
    // its bare name.
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        QFile file(folder.filePath(name));
        // An unreadable file is recorded with a marker, so it still shows in a comparison.
        contents[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    return contents;
}

std::vector<SettingsTarget> makeSettingsTargets(const QString &folder)
{
    const QString user = RegistryKey::storePath(RegistryHive::CurrentUser);
    const QString machine = RegistryKey::storePath(RegistryHive::LocalMachine);
    const QString toolkit = ToolkitSettingsPath();
    for (const QString &path : settingsFiles()) {
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // For example, a store named user.ini holds "[General]\nfile=user.ini\n".
        file.write("[General]\nfile=" + QFile::encodeName(QFileInfo(path).fileName()) + '\n');
    }
    const QString link = QDir(folder).filePath(u"machine-link.oxa"_s);
    const QString hard = QDir(folder).filePath(u"user-hard.oxa"_s);
    EXPECT_TRUE(QFile::link(machine, link));
    // The hard link is made to the current user's store, as the symbolic link is to the machine's
    // store.
    EXPECT_EQ(::link(QFile::encodeName(user).constData(), QFile::encodeName(hard).constData()), 0);
    return {{"current user's store", user, user},
            {"local machine's store", machine, machine},
            {"Qt's own settings", toolkit, toolkit},
            {"link to the local machine's store", link, machine},
            {"hard link to the current user's store", hard, user}};
}

QMap<QString, QByteArray> settingsContents()
{
    QMap<QString, QByteArray> contents;
    for (const QString &path : settingsFiles()) {
        QFile file(path);
        QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
        if (path == ToolkitSettingsPath()) {
            // Only the toolkit file is cut, from its "[FileDialog]" section onward, and only when
            // that section is not at the very start.
            const qsizetype dialogState = bytes.indexOf("[FileDialog]");
            if (dialogState > 0)
                bytes.truncate(dialogState);
            // Trimming is done even when no section was cut, so leading and trailing whitespace
            // never affect a comparison.
            bytes = bytes.trimmed();
        }
        contents[path] = bytes;
    }
    return contents;
}
