#pragma once

#include <QString>

// The caption of the Manager's own message boxes.
inline const QString managerProgramName = QStringLiteral("Orvanta Manager");

// The letter of an exam by its index from 0: A for the first.
inline QString examLetter(qint32 exam)
{
    return QString(QChar(char16_t(u'A' + exam)));
}
