/*
 * Adapts the open exam file's reader to the item-table interface, and adds free functions that
 * read a question's header and the sections in use. The ExamItemSource counts pass straight
 * through to the reader. ReadQuestionHeader looks up the question's offset and decodes the header
 * there. IndexWithSectionsInUse needs the stream at the sections record, and it leaves the stream
 * after the trailer.
 */
#include "OXAReaderItemSource.h"

#include <OXAReader.h>
#include <OXAStream.h>

#include <QIODevice>

int OXAReaderItemSource::ExamCount() const
{
    return m_reader.ExamCount();
}

int OXAReaderItemSource::QuestionCount(int exam) const
{
    return m_reader.QuestionCount(exam, -1);
}

int OXAReaderItemSource::SectionIdOf(int exam, int question) const
{
    return m_reader.SectionIdOf(exam, question);
}

int OXAReaderItemSource::TotalQuestionCount() const
{
    return m_reader.TotalQuestionCount();
}

int OXAReaderItemSource::CountInSections(const QList<qint32> &ids) const
{
    return m_reader.CountInSections(ids);
}

QuestionHeader ReadQuestionHeaderAt(TOXAReader &reader, qint64 offset)
{
    reader.Seek(offset);
    QIODevice &stream = reader.Stream();
    QuestionHeader header;
    // The fields are read in file order: one byte of kind, then section id, then complexity.
    // Reordering these lines would misread the record.
    header.Kind = ReadByte(stream);
    header.SectionId = ReadInteger(stream);
    header.Complexity = ReadInteger(stream);
    return header;
}

QuestionHeader OXAReaderItemSource::ReadQuestionHeader(int exam, int question)
{
    return ReadQuestionHeaderAt(m_reader, m_reader.QuestionOffset(exam, -1, question));
}

std::vector<ExamSection> ReadSectionsWithQuestions(TOXAReader &reader)
{
    // The filter lambda captures a const view of the reader, so it only queries the index while
    // readSections advances the same stream.
    const TOXAReader &indexed = reader;
    const QList<ReaderSection> read =
        reader.readSections([&indexed](qint32 id) { return indexed.HasQuestionsInSection(id); });
    std::vector<ExamSection> sections;
    sections.reserve(std::size_t(read.size()));
    for (const ReaderSection &section : read)
        sections.push_back({section.Id, section.Name, 0});
    return sections;
}

std::vector<ExamSection> IndexWithSectionsInUse(TOXAReader &reader)
{
    // The first pass discards every section (its filter always returns false) only to move the
    // stream to what BuildIndex reads. The second pass, run once the index exists, can then filter
    // sections by it.
    const qint64 sectionsAt = reader.Stream().pos();
    reader.readSections([](qint32) { return false; });
    reader.BuildIndex();
    reader.ReadTrailer();
    const qint64 end = reader.Stream().pos();
    reader.Seek(sectionsAt);
    std::vector<ExamSection> sections = ReadSectionsWithQuestions(reader);
    reader.Seek(end);
    return sections;
}
