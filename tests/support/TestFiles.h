#pragma once

#include <QByteArray>
#include <QString>

// Writes bytes to a file for a test, making its folder first; a failure fails the test.
void writeTestFile(const QString &path, const QByteArray &bytes);
