#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Points the settings and data folders (XDG_CONFIG_HOME, XDG_DATA_HOME, and the folder Qt keeps
// its own settings in, such as the file dialogs' history) at a fresh temporary folder while it
// lives, so that a test or a benchmark never touches the real home folder. When it goes, the
// folders before it are in force again before its own is removed, so that nothing written
// later (Qt writes its settings when the application ends) makes the removed folder anew.
class TempHome
{
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome &) = delete;
    TempHome &operator=(const TempHome &) = delete;

    QString path() const { return m_dir.path(); }
    QString configPath() const;
    QString dataPath() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldConfig;
    QByteArray m_oldData;
};
