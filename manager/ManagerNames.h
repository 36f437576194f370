#pragma once

#include <QString>

// The caption of the Manager's own message boxes.
inline const QString managerProgramName = QStringLiteral("Orvanta Manager");
