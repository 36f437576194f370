#pragma once

#include <QString>

#include <exception>

// The line the tool prints for a file it cannot read: the text the Designer shows for a file
// that is no exam file or is of a newer version; where the file cannot be opened or read, the
// system's words after the name of the file, so that a run of many files tells which one.
QString ReadFailureText(const std::exception &error, const QString &fileName);
