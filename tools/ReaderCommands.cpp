/*
 * Implements the index and crc commands. RunIndexCommand reads the whole file's outline, refuses
 * file kinds above 1, then streams one JSON document: each exam's kind with per-block or
 * whole-exam question counts, the total, and question counts per section id gathered by
 * sectionCounts. Any std::exception from these steps becomes ReadFailureText on err with exit code
 * 1. RunCrcCommand prints the file's CRC the same way, with errors handled alike.
 */
#include "ReaderCommands.h"

#include "JsonOut.h"
#include "ToolMessages.h"

#include <FileErrors.h>
#include <OXACrc.h>
#include <OXAExceptions.h>
#include <OXAReader.h>

#include <QHash>
#include <QSet>
#include <QTextStream>

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace {

// Questions per section id in one pass over the index (only standard files count sections).
QHash<qint32, int> sectionCounts(const TOXAReader &reader)
{
    QHash<qint32, int> counts;
    // For any other kind the hash stays empty, so every section member is written as 0.
    if (reader.FileKind() != 0)
        return counts;
    for (int exam = 0; exam < reader.ExamCount(); ++exam) {
        const TOffsetItem item = reader.GetExamIndex(exam);
        for (const qint32 id : item.SectionIds)
            ++counts[id];
    }
    return counts;
}

// Written as it goes: a file of millions of empty exams or sections never holds its whole
// JSON tree. Each section id is one member, where it first appears.
void writeIndexDocument(TOXAReader &reader, const QList<ReaderSection> &sections, QTextStream &out)
{
    JsonOut json(&out);
    json.beginObject();
    json.key(u"exams"_s);
    json.beginArray();
    for (int exam = 0; exam < reader.ExamCount(); ++exam) {
        const TOffsetItem item = reader.GetExamIndex(exam);
        json.beginObject();
        json.member(u"kind"_s, int(item.Kind));
        // Kind 1 exams list one count per block; other kinds write a single count asked for with
        // block -1.
        if (item.Kind == 1) {
            json.key(u"blocks"_s);
            json.beginArray();
            for (int block = 0; block < reader.BlockCount(exam); ++block)
                json.value(reader.QuestionCount(exam, block));
            json.endArray();
        } else {
            json.member(u"questions"_s, reader.QuestionCount(exam, -1));
        }
        json.endObject();
    }
    json.endArray();
    json.member(u"total"_s, reader.TotalQuestionCount());
    const QHash<qint32, int> counts = sectionCounts(reader);
    QSet<qint32> written;
    json.key(u"sections"_s);
    json.beginObject();
    for (const ReaderSection &section : sections) {
        // Id -1 is skipped here because it is always written once after the loop.
        if (section.Id == -1 || written.contains(section.Id))
            continue;
        written.insert(section.Id);
        // A section with no counted questions gets 0 from value's default.
        json.member(QString::number(section.Id), counts.value(section.Id));
    }
    json.member(u"-1"_s, counts.value(-1));
    json.endObject();
    json.endObject();
}

} // namespace

int RunIndexCommand(const QString &fileName, QTextStream &out, QTextStream &err)
{
    try {
        const std::unique_ptr<TOXAReader> reader = TOXAReader::CreateFromFile(fileName);
        // The outline's sections set the order of the section members written below.
        const ReaderOutline outline = reader->indexWholeFile();
        if (reader->FileKind() > 1)
            throw EUnknownExamType();
        writeIndexDocument(*reader, outline.Sections, out);
        out << '\n';
        return 0;
    } catch (const std::exception &error) {
        err << ReadFailureText(error, fileName) << '\n';
        return 1;
    }
}

int RunCrcCommand(const QString &fileName, QTextStream &out, QTextStream &err)
{
    try {
        // The value is padded to 8 hexadecimal digits with zeros, so 0x1a2b prints as 00001a2b.
        out << u"%1"_s.arg(Crc32File(fileName), 8, 16, QChar(u'0')) << '\n';
        return 0;
    } catch (const std::exception &error) {
        err << ReadFailureText(error, fileName) << '\n';
        return 1;
    }
}
