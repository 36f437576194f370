/*
 * Saves both XDG variables when built, makes config and data folders inside the temporary folder
 * and points the variables at them, then restores the saved values when destroyed, so each test's
 * settings and data stay apart.
 */
#include "TempHome.h"

#include <QDir>

TempHome::TempHome()
    : m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
    , m_oldData(qgetenv("XDG_DATA_HOME"))
{
    QDir(m_dir.path()).mkpath(QStringLiteral("config"));
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    qputenv("XDG_CONFIG_HOME", configPath().toLocal8Bit());
    qputenv("XDG_DATA_HOME", dataPath().toLocal8Bit());
}

TempHome::~TempHome()
{
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
    qputenv("XDG_DATA_HOME", m_oldData);
}

QString TempHome::configPath() const
{
    return m_dir.path() + QStringLiteral("/config");
}

QString TempHome::dataPath() const
{
    return m_dir.path() + QStringLiteral("/data");
}
