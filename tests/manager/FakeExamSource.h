#pragma once

#include <CaseStudySource.h>
#include <ExamTable.h>

#include <QList>

#include <vector>

// An exam file's index as a table: per exam, per question its header.
class FakeExamSource : public ExamItemSource
{
public:
    explicit FakeExamSource(std::vector<std::vector<QuestionHeader>> exams = {}) : m_exams(std::move(exams)) {}

    int ExamCount() const override { return int(m_exams.size()); }
    int QuestionCount(int exam) const override { return int(m_exams[size_t(exam)].size()); }
    int SectionIdOf(int exam, int question) const override
    {
        return m_exams[size_t(exam)][size_t(question)].SectionId;
    }
    int TotalQuestionCount() const override
    {
        int total = 0;
        for (const auto &exam : m_exams)
            total += int(exam.size());
        return total;
    }
    int CountInSections(const QList<qint32> &ids) const override
    {
        int n = 0;
        for (const auto &exam : m_exams)
            for (const QuestionHeader &q : exam)
                n += ids.contains(q.SectionId) ? 1 : 0;
        return n;
    }
    QuestionHeader ReadQuestionHeader(int exam, int question) override
    {
        ++headerReads;
        return m_exams[size_t(exam)][size_t(question)];
    }

    int headerReads = 0;

private:
    std::vector<std::vector<QuestionHeader>> m_exams;
};

// Exams of multiple-choice questions whose complexity is 1 + their number in the file, so every
// item tells where it came from.
inline FakeExamSource numberedSource(const std::vector<std::vector<qint32>> &sectionsPerExam)
{
    std::vector<std::vector<QuestionHeader>> exams;
    int number = 0;
    for (const auto &sections : sectionsPerExam) {
        std::vector<QuestionHeader> exam;
        for (qint32 id : sections)
            exam.push_back({0, id, ++number});
        exams.push_back(exam);
    }
    return FakeExamSource(exams);
}

// Blocks of one case-study exam as a table: per block its kind, time limit and the
// complexities of its questions, all of one kind.
class FakeCaseStudySource : public CaseStudyBlockSource
{
public:
    struct Block
    {
        quint8 Kind = 0;
        qint32 TimeLimit = 0;
        std::vector<qint32> Complexities;
        quint8 QuestionKind = 0;
    };

    explicit FakeCaseStudySource(std::vector<Block> blocks) : m_blocks(std::move(blocks)) {}
    int BlockCount(int) const override { return int(m_blocks.size()); }
    int BlockQuestionCount(int, int block) const override
    {
        return int(m_blocks.at(size_t(block)).Complexities.size());
    }
    QuestionHeader ReadBlockQuestionHeader(int, int block, int question) override
    {
        const Block &b = m_blocks.at(size_t(block));
        return {b.QuestionKind, -1, b.Complexities.at(size_t(question))};
    }
    quint8 BlockKind(int, int block) const override { return m_blocks.at(size_t(block)).Kind; }
    qint32 BlockTimeLimit(int, int block) override
    {
        const Block &b = m_blocks.at(size_t(block));
        return b.Kind == 0 ? b.TimeLimit : 0;
    }

private:
    std::vector<Block> m_blocks;
};
