#pragma once

#include <QString>

class QTextStream;

// "oxatool index FILE": the Manager reader's index and counts as one JSON document.
// Returns the exit code; errors go to err as the Designer words them.
int RunIndexCommand(const QString &fileName, QTextStream &out, QTextStream &err);

// "oxatool crc FILE": the file's CRC-32 as the Manager computes it, 8 lower-case hex digits.
int RunCrcCommand(const QString &fileName, QTextStream &out, QTextStream &err);
