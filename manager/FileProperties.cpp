/*
 * Gathers what the Properties dialog shows of an exam file. The reader is walked from the header
 * through the properties, raw block, styles, description and sections, and its index is then built
 * to count exams and questions; every value is turned into text.
 */
#include "FileProperties.h"

#include <OXAReader.h>
#include <StoredDateTime.h>

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

bool IsExamFilePresent(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

// Whole kilobytes of 1024 bytes, truncated: 1536 gives "1 KB", 1023 gives "1023 bytes".
QString FileSizeText(qint64 size)
{
    if (size >= 1024)
        return QString::number(size / 1024) + u" KB"_s;
    return QString::number(size) + u" bytes"_s;
}

FilePropertiesValues ReadFileProperties(const QString &fileName)
{
    FilePropertiesValues values;
    values.FileName = fileName;
    const std::unique_ptr<TOXAReader> reader = TOXAReader::CreateFromFile(fileName);
    const quint8 kind = reader->ReadHeader();
    values.Size = FileSizeText(reader->FileSize());

    const ReaderProperties properties = reader->readProperties();
    values.Number = properties.ExamNumber;
    values.Title = properties.ExamTitle;
    values.PassingScore = QString::number(properties.PassingScore);
    values.TimeLimit = QString::number(properties.TimeLimit);
    values.FileVersion = properties.FileVersion;
    values.Created = StoredDateTimeText(properties.CreatedDate, properties.CreatedTime);
    values.Modified = StoredDateTimeText(properties.ModifiedDate, properties.ModifiedTime);

    // The skips carry the reader past the blocks between the properties and the sections, which
    // are read only after them.
    reader->SkipRawBlock();
    reader->SkipStyles();
    reader->SkipDescription();
    values.Sections = QString::number(reader->readSections().size());

    reader->BuildIndex();
    values.Exams = QString::number(reader->ExamCount());
    int questions = 0;
    // Kind 0 counts all questions at once; kind 1 sums them over every block of every exam; any
    // other kind leaves the type "N/A" and the count 0.
    if (kind == 0) {
        values.ExamType = u"Standard Exam"_s;
        questions = reader->TotalQuestionCount();
    } else if (kind == 1) {
        values.ExamType = u"Case Study Based Exam"_s;
        for (int exam = 0; exam < reader->ExamCount(); ++exam) {
            for (int block = 0; block < reader->BlockCount(exam); ++block)
                questions += reader->QuestionCount(exam, block);
        }
    }
    values.Questions = QString::number(questions);
    return values;
}
