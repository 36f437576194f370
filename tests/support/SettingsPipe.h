#pragma once

#include <Registry.h>

#include <QString>

// Puts a pipe with no writer where the settings file of hive belongs (reading it would wait
// for ever) and answers the message that tells the user of it. A failure fails the test.
QString makeSettingsPipe(RegistryHive hive);
// Whether the settings file of hive is still that pipe (nothing replaced it).
bool isSettingsPipe(RegistryHive hive);
