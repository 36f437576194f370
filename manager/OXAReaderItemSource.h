#pragma once

#include "ExamTable.h"

class TOXAReader;

// The kind, section and complexity at the start of the question record at offset, as the
// item tables read them. throws EReadError
QuestionHeader ReadQuestionHeaderAt(TOXAReader &reader, qint64 offset);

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
