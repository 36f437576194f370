#pragma once

#include <QString>
#include <StoredDateTime.h>

// What the Manager's Properties dialog shows of an exam file, as text; a field the file does
// not give keeps "N/A".
struct FilePropertiesValues
{
    QString FileName = QStringLiteral("N/A");
    QString Title = QStringLiteral("N/A");
    QString Number = QStringLiteral("N/A");
    QString PassingScore = QStringLiteral("N/A");
    QString TimeLimit = QStringLiteral("N/A");
    QString FileVersion = QStringLiteral("N/A");
    QString ExamType = QStringLiteral("N/A");
    QString Created = QStringLiteral("N/A");
    QString Modified = QStringLiteral("N/A");
    QString Size = QStringLiteral("N/A");
    QString Exams = QStringLiteral("N/A");
    QString Questions = QStringLiteral("N/A");
    QString Sections = QStringLiteral("N/A");
};

// Reads the properties and statistics of an exam file through the exam reader (the password
// is never asked for). throws what the reader throws: EFOpenError, EIncorrectFileFormat,
// ENextFileFormatVersion, EReadError, EUnknownExamType, EUnknownQBlockType, EUnknownQuestionType
FilePropertiesValues ReadFileProperties(const QString &fileName);

// Whether an exam list entry names something that is there to be opened. A missing name and a
// folder are "cannot find" for the Start and Properties commands; anything else goes to the
// reader, which refuses a pipe or a device with its name.
bool IsExamFilePresent(const QString &path);

// "1023 bytes", "1 KB" (whole kilobytes, truncated).
QString FileSizeText(qint64 size);
