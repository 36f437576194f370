#pragma once

#include <QByteArray>

// The bytes of a score history of records, as the Manager writes them: each record a candidate's
// exam of two sections with an answers block of answerBytes bytes (none for 0), the last one of
// lastSections sections instead when it is above 0.
QByteArray historyBytes(int records, int answerBytes, int lastSections = 0);
