#pragma once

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
