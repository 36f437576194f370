#pragma once

#include "ExamTable.h"

class TOXAReader;

// What the run of a case-study exam needs of the open exam file: its blocks, their kinds,
// limits and questions. The exam window hands in an adapter over its reader; tests a table.
class CaseStudyBlockSource
{
public:
    virtual ~CaseStudyBlockSource() = default;

    virtual int BlockCount(int exam) const = 0;
    virtual int BlockQuestionCount(int exam, int block) const = 0;
    // 0 question set, 1 testlet; any other value is a block that cannot be opened.
    virtual quint8 BlockKind(int exam, int block) const = 0;
    // A question set's limit in minutes (a testlet's comes with its testlet). throws EReadError
    virtual qint32 BlockTimeLimit(int exam, int block) = 0;
    // throws EReadError
    virtual QuestionHeader ReadBlockQuestionHeader(int exam, int block, int question) = 0;
};

class OXAReaderCaseStudySource : public CaseStudyBlockSource
{
public:
    explicit OXAReaderCaseStudySource(TOXAReader &reader) : m_reader(reader) {}

    int BlockCount(int exam) const override;
    int BlockQuestionCount(int exam, int block) const override;
    quint8 BlockKind(int exam, int block) const override;
    qint32 BlockTimeLimit(int exam, int block) override;
    QuestionHeader ReadBlockQuestionHeader(int exam, int block, int question) override;

private:
    TOXAReader &m_reader;
};
