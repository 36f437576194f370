#pragma once

#include <QString>

class QTextStream;

// "oxatool dump FILE": the whole file as the Designer reads it, as one JSON document.
// Returns the exit code; a file that cannot be read gives the Designer's message on err.
int RunDumpCommand(const QString &fileName, QTextStream &out, QTextStream &err);

// "oxatool roundtrip IN OUT": reads IN, parses every rich-text document, inner question
// layout and added style and writes them back, then saves OUT as the Designer saves,
// keeping the dates as read.
int RunRoundtripCommand(const QString &inName, const QString &outName, QTextStream &err);
