/*
 * Adapts an open exam reader to the block source a case-study run uses. Each call is passed
 * straight to the reader, and a question's header is read at the offset the reader gives for that
 * question.
 */
#include "CaseStudySource.h"

#include "OXAReaderItemSource.h"

#include <OXAReader.h>

int OXAReaderCaseStudySource::BlockCount(int exam) const
{
    return m_reader.BlockCount(exam);
}

int OXAReaderCaseStudySource::BlockQuestionCount(int exam, int block) const
{
    return m_reader.QuestionCount(exam, block);
}

quint8 OXAReaderCaseStudySource::BlockKind(int exam, int block) const
{
    return m_reader.BlockKind(exam, block);
}

qint32 OXAReaderCaseStudySource::BlockTimeLimit(int exam, int block)
{
    return m_reader.BlockTimeLimit(exam, block);
}

QuestionHeader OXAReaderCaseStudySource::ReadBlockQuestionHeader(int exam, int block, int question)
{
    return ReadQuestionHeaderAt(m_reader, m_reader.QuestionOffset(exam, block, question));
}
