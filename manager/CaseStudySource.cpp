#include "CaseStudySource.h"

#include <OXAReader.h>
#include <OXAStream.h>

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
    return m_reader.GetExamIndex(exam).Blocks.at(block).Kind;
}

qint32 OXAReaderCaseStudySource::BlockTimeLimit(int exam, int block)
{
    return m_reader.BlockTimeLimit(exam, block);
}

QuestionHeader OXAReaderCaseStudySource::ReadBlockQuestionHeader(int exam, int block, int question)
{
    const TOffsetItem index = m_reader.GetExamIndex(exam);
    m_reader.Seek(index.Blocks.at(block).QuestionOffsets.at(question));
    QIODevice &stream = m_reader.Stream();
    QuestionHeader header;
    header.Kind = ReadByte(stream);
    header.SectionId = ReadInteger(stream);
    header.Complexity = ReadInteger(stream);
    return header;
}
