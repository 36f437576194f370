#include "SettingsPipe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

QString makeSettingsPipe(RegistryHive hive)
{
    const QString store = RegistryKey::storePath(hive);
    EXPECT_TRUE(QDir().mkpath(QFileInfo(store).absolutePath()));
    EXPECT_EQ(::mkfifo(QFile::encodeName(store).constData(), 0600), 0);
    return u"The settings file \"%1\" is a pipe, not a file. The default settings are used, and no settings are "
           u"saved."_s.arg(store);
}

bool isSettingsPipe(RegistryHive hive)
{
    struct stat info {};
    return ::stat(QFile::encodeName(RegistryKey::storePath(hive)).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}
