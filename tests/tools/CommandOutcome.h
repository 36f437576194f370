#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// What one run of a command gave: its exit code and the text of its two streams.
struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
    QJsonObject json() const { return QJsonDocument::fromJson(out.toUtf8()).object(); }
};

// The error line of a file that cannot be read.
inline const QString corrupt = QStringLiteral("Invalid file format or corrupted file.\n");
