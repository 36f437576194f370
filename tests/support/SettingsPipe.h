#pragma once

#include <Registry.h>

#include <QByteArray>
#include <QMap>
#include <QString>

#include <vector>

// Puts a pipe with no writer where the settings file of hive belongs (reading it would wait
// for ever) and answers the message that tells the user of it. A failure fails the test.
QString makeSettingsPipe(RegistryHive hive);
// Whether the settings file of hive is still that pipe (nothing replaced it).
bool isSettingsPipe(RegistryHive hive);

// A name an output may be given that leads to one of the suite's settings files.
struct SettingsTarget
{
    const char *label;
    QString path;       // the name given to the output
    QString settings;   // the settings file it leads to (or the history file, or its copy)
    bool isHistory = false;

    // The refusal of every output onto it.
    QString refusal() const;
};

// Writes the suite's settings files (both stores and Qt's own, each with a line of its own)
// and returns the names that lead to them: each file itself, a symbolic link in folder to
// the local machine's store and a hard link in folder to the current user's.
std::vector<SettingsTarget> makeSettingsTargets(const QString &folder);
// Writes the Manager's score history in the data folder ($XDG_DATA_HOME/Orvanta Suite/
// history.dat) and a copy of it beside it (".bak"), and returns the names that lead to them or
// to a file the Manager would read beside them: the history itself, a symbolic link in folder
// to it, a hard link in folder to the copy, and the index beside it, which is not there.
std::vector<SettingsTarget> makeHistoryTargets(const QString &folder);
// The bytes of the history and of every file beside it, by name, to show that none changed
// and that no file was added.
QMap<QString, QByteArray> historyContents();

// The bytes of each settings file by name, to show that none changed. Qt's own holds only
// its line and what Qt itself keeps there (a file dialog adds its state when it closes).
QMap<QString, QByteArray> settingsContents();
