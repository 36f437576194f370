#include "ReaderCommands.h"

#include <FileErrors.h>
#include <OXACrc.h>
#include <OXAExceptions.h>
#include <OXAReader.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace {

QJsonObject indexDocument(TOXAReader &reader, const QList<ReaderSection> &sections)
{
    QJsonArray exams;
    for (int exam = 0; exam < reader.ExamCount(); ++exam) {
        const TOffsetItem item = reader.GetExamIndex(exam);
        if (item.Kind == 1) {
            QJsonArray blocks;
            for (int block = 0; block < reader.BlockCount(exam); ++block)
                blocks.append(reader.QuestionCount(exam, block));
            exams.append(QJsonObject{{u"kind"_s, 1}, {u"blocks"_s, blocks}});
        } else {
            exams.append(QJsonObject{{u"kind"_s, int(item.Kind)}, {u"questions"_s, reader.QuestionCount(exam, -1)}});
        }
    }
    QJsonObject counts;
    for (const ReaderSection &section : sections)
        counts.insert(QString::number(section.Id), CountSectionQuestions(reader, section.Id));
    counts.insert(u"-1"_s, CountSectionQuestions(reader, -1));
    return QJsonObject{{u"exams"_s, exams}, {u"total"_s, reader.TotalQuestionCount()}, {u"sections"_s, counts}};
}

// The text the Designer shows for a file it cannot read.
QString failureText(const std::exception &error)
{
    if (const auto *newer = dynamic_cast<const ENextFileFormatVersion *>(&error))
        return newer->Message();
    if (const auto *open = dynamic_cast<const EFOpenError *>(&error))
        return open->Message();
    if (const auto *io = dynamic_cast<const EInOutError *>(&error))
        return io->Message();
    return EIncorrectFileFormat().Message();
}

} // namespace

int RunIndexCommand(const QString &fileName, QTextStream &out, QTextStream &err)
{
    try {
        const std::unique_ptr<TOXAReader> reader = TOXAReader::CreateFromFile(fileName);
        const ReaderOutline outline = reader->indexWholeFile();
        if (reader->FileKind() > 1)
            throw EUnknownExamType();
        out << QJsonDocument(indexDocument(*reader, outline.Sections)).toJson(QJsonDocument::Compact) << '\n';
        return 0;
    } catch (const std::exception &error) {
        err << failureText(error) << '\n';
        return 1;
    }
}

int RunCrcCommand(const QString &fileName, QTextStream &out, QTextStream &err)
{
    try {
        out << u"%1"_s.arg(Crc32File(fileName), 8, 16, QChar(u'0')) << '\n';
        return 0;
    } catch (const std::exception &error) {
        err << failureText(error) << '\n';
        return 1;
    }
}
