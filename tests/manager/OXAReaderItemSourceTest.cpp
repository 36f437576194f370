#include "../core/ReaderFixtures.h"

#include <ExamTable.h>
#include <OXAReader.h>
#include <OXAReaderItemSource.h>

#include <gtest/gtest.h>

#include <QBuffer>

using namespace Qt::Literals::StringLiterals;
using namespace ReaderFixtures;

namespace {

// Exam A: kinds 0, 9, 4 (sections 1, 2, none; complexities 4, 3, 7); exam B: kinds 8 and
// either 7 or 0x81 (sections 2, 1).
QByteArray twoExams(quint8 lastKind)
{
    FileOptions o;
    o.sections = {{1, "Routing"}, {2, "Switching"}};
    TExamCollection exams;
    auto a = std::make_unique<TExam>(0);
    a->AddQuestion(question(0, 1, 4));
    a->AddQuestion(question(9, 2, 3));
    a->AddQuestion(question(4, -1, 7));
    exams.Add(std::move(a));
    auto b = std::make_unique<TExam>(0);
    b->AddQuestion(question(8, 2, 2));
    b->AddQuestion(question(lastKind, 1, 5));
    exams.Add(std::move(b));
    return withExams(o, exams);
}

struct IndexedFile
{
    explicit IndexedFile(const QByteArray &data)
        : bytes(data)
    {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        reader = TOXAReader::CreateFromStream(buffer);
        for (const ReaderSection &s : reader->indexWholeFile().Sections)
            sections.push_back({s.Id, s.Name});
    }

    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<TOXAReader> reader;
    std::vector<ExamSection> sections;
};

} // namespace

TEST(OXAReaderItemSource, BuildsTheThreeModesFromTheFile)
{
    IndexedFile file(twoExams(7));
    OXAReaderItemSource source(*file.reader);
    ExamItemTable table;

    ASSERT_EQ(table.BuildExamItems(source, 0), ExamItemTable::BuildResult::Built);
    ASSERT_EQ(table.count(), 3);
    EXPECT_EQ(table.itemAt(1).QuestionType, 9);
    EXPECT_EQ(table.itemAt(1).SectionId, 2);
    EXPECT_EQ(table.itemAt(1).MaxPoints, 3);
    EXPECT_EQ(table.itemAt(2).SectionId, -1);

    ASSERT_EQ(table.BuildSectionItems(source, file.sections, {false, true}, false), ExamItemTable::BuildResult::Built);
    ASSERT_EQ(table.count(), 2);
    EXPECT_EQ(table.itemAt(0).QuestionType, 9);
    EXPECT_EQ(table.itemAt(1).QuestionType, 8);
    EXPECT_EQ(table.itemAt(1).ExamIndex, 1);

    ASSERT_EQ(table.BuildRandomItems(source, 4), ExamItemTable::BuildResult::Built);
    QList<int> kinds;
    for (int p = 0; p < table.count(); ++p)
        kinds.append(table.itemAt(p).QuestionType);
    EXPECT_EQ(kinds, (QList<int>{0, 9, 4, 8}));
}

TEST(OXAReaderItemSource, AQuestionWithoutFrameRefusesTheExam)
{
    IndexedFile file(twoExams(0x81));
    OXAReaderItemSource source(*file.reader);
    ExamItemTable table;
    EXPECT_EQ(table.BuildExamItems(source, 0), ExamItemTable::BuildResult::Built) << "exam A is sound";
    EXPECT_THROW(table.BuildExamItems(source, 1), UnshowableQuestionError);
    EXPECT_TRUE(table.isEmpty());
    EXPECT_THROW(table.BuildRandomItems(source, 5), UnshowableQuestionError);
    EXPECT_EQ(table.BuildRandomItems(source, 4), ExamItemTable::BuildResult::Built)
        << "the first four questions can all be shown";
}
