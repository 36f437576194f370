/*
 * Points both XDG folder variables and the toolkit settings folder at subfolders of a fresh
 * temporary folder while the object lives, and restores the earlier values when it ends.
 */
#include "TempHome.h"

#include "Registry.h"
#include "SuiteFolders.h"

#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

TempHome::TempHome()
    : m_dir(QDir::tempPath() + u"/oxa-home-XXXXXX"_s)
    , m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
    , m_oldData(qgetenv("XDG_DATA_HOME"))
{
    QDir(m_dir.path()).mkpath(u"config"_s);
    QDir(m_dir.path()).mkpath(u"data"_s);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configPath()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataPath()));
    SetToolkitSettingsFolder(configPath());
}

TempHome::~TempHome()
{
    // An unset variable was saved as empty and comes back as empty, which the suite's folder
    // lookup treats as unset.
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
    qputenv("XDG_DATA_HOME", m_oldData);
    SetToolkitSettingsFolder(SuiteFolderPath(SuiteFolder::Settings));
}

QString TempHome::configPath() const
{
    return m_dir.path() + u"/config"_s;
}

QString TempHome::dataPath() const
{
    return m_dir.path() + u"/data"_s;
}
