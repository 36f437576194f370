#pragma once

#include "ExamTable.h"

#include <vector>

class TOXAReader;

// The kind, section and complexity at the start of the question record at offset, as the
// item tables read them. throws EReadError
QuestionHeader ReadQuestionHeaderAt(TOXAReader &reader, qint64 offset);

// The sections record the reader stands at, keeping only the sections that questions of the
// reader's index are in: a file may hold millions of sections, and only these are listed.
// throws EReadError, EIncorrectFileFormat
std::vector<ExamSection> ReadSectionsWithQuestions(TOXAReader &reader);
// For a reader standing at the sections record that has no index yet: passes over the
// sections, builds the index, reads the trailer, then reads the sections again as
// ReadSectionsWithQuestions does and leaves the stream after the trailer.
// throws what the reader's steps throw
std::vector<ExamSection> IndexWithSectionsInUse(TOXAReader &reader);

// The item-table builds over the open exam file's reader.
class OXAReaderItemSource : public ExamItemSource
{
public:
    explicit OXAReaderItemSource(TOXAReader &reader) : m_reader(reader) {}

    int ExamCount() const override;
    int QuestionCount(int exam) const override;
    int SectionIdOf(int exam, int question) const override;
    int TotalQuestionCount() const override;
    int CountInSections(const QList<qint32> &ids) const override;
    // throws EReadError
    QuestionHeader ReadQuestionHeader(int exam, int question) override;

private:
    TOXAReader &m_reader;
};
