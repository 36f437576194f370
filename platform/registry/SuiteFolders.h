#pragma once

#include <QByteArray>
#include <QString>

// The folders the suite keeps its files in, as the environment names them: the settings
// folder ($XDG_CONFIG_HOME, else "$HOME/.config") and the data folder ($XDG_DATA_HOME, else
// "$HOME/.local/share"). The environment holds bytes. A folder whose name is valid text is
// carried as that text. One whose name is not (a Latin-1 "cfg\xE9") would read as another
// name, whose bytes lead to a look-alike folder or to none, so it is reached through the
// system's own name of a handle the program holds open on it ("/proc/self/fd/N"), which every
// file class can use; the folder is made, by its bytes, when it is missing.

enum class SuiteFolder { Settings, Data };

// The folder as the program's file classes use it; no slash at its end. When a folder that is
// not text cannot be reached, a name below /dev/null, where no file can ever be made.
QString SuiteFolderPath(SuiteFolder folder);
// The folder's name for a message: its bytes, each one that is not valid text as \xNN.
QString SuiteFolderName(SuiteFolder folder);
// The path of a file below a suite folder turned into its name for a message.
QString SuiteFileName(const QString &path);

// The Manager's score history, "history.dat" in the suite's data folder.
QString ScoreHistoryPath();
