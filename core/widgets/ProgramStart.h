#pragma once

#include <QList>
#include <QStringList>

#include <Registry.h>

class QWidget;

// The problems a program meets at its start that the user must hear of: each name of its
// command line that was refused (CheckCommandLineNames), then each of its settings stores
// that is not a file, so its settings are the defaults and are not saved, and Qt's own settings
// file when it is not a file (KeepToolkitSettingsToAFile). Each is told in an
// error box owned by owner; nothing when all is well.
QStringList StartProblems(const QStringList &refusedNames, const QList<RegistryHive> &hives);
void ReportStartProblems(QWidget *owner, const QStringList &refusedNames, const QList<RegistryHive> &hives);
