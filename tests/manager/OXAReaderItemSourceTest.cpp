/*
 * Checks OXAReaderItemSource, which feeds ExamItemTable from a TOXAReader reading an in-memory
 * exam file built with ReaderFixtures, and checks IndexWithSectionsInUse. The file is indexed
 * first. The table then builds items for one exam, for chosen sections or for a random selection,
 * taking kind, section and points from the reader. A question of an unshowable kind makes a build
 * throw UnshowableQuestionError and leaves the table empty. A separate test walks the reader
 * through the file's leading blocks by hand and checks which sections are kept and where the
 * stream ends.
 */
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
    // Section ids 1 and 2 are declared in that order, so file.sections lists Routing first.
    FileOptions o;
    o.sections = {{1, "Routing"}, {2, "Switching"}};
    TExamCollection exams;
    auto a = std::make_unique<TExam>(0);
    a->AddQuestion(question(0, 1, 4));
    a->AddQuestion(question(9, 2, 3));
    // Section -1 stands for no section, and the item keeps SectionId -1.
    a->AddQuestion(question(4, -1, 7));
    exams.Add(std::move(a));
    auto b = std::make_unique<TExam>(0);
    b->AddQuestion(question(8, 2, 2));
    b->AddQuestion(question(lastKind, 1, 5));
    exams.Add(std::move(b));
    return withExams(o, exams);
}

// The reader reads from buffer, and buffer holds bytes. Members are destroyed in reverse order, so
// the reader is gone before the buffer and data it uses.
struct IndexedFile
{
    explicit IndexedFile(const QByteArray &data)
        : bytes(data)
    {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        reader = TOXAReader::CreateFromStream(buffer);
        // Indexing the whole file fills the list of sections that BuildSectionItems selects from.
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

    // Builds the items for exam 0 only, in file order: kinds 0, 9 and 4.
    ASSERT_EQ(table.BuildExamItems(source, 0), ExamItemTable::BuildResult::Built);
    ASSERT_EQ(table.count(), 3);
    EXPECT_EQ(table.itemAt(1).QuestionType, 9);
    EXPECT_EQ(table.itemAt(1).SectionId, 2);
    EXPECT_EQ(table.itemAt(1).MaxPoints, 3);
    EXPECT_EQ(table.itemAt(2).SectionId, -1);

    // The mask follows file.sections, so {false, true} selects section 2 only. That matches kind 9
    // in exam A and kind 8 in exam B, and the second item records ExamIndex 1.
    ASSERT_EQ(table.BuildSectionItems(source, file.sections, {false, true}, false), ExamItemTable::BuildResult::Built);
    ASSERT_EQ(table.count(), 2);
    EXPECT_EQ(table.itemAt(0).QuestionType, 9);
    EXPECT_EQ(table.itemAt(1).QuestionType, 8);
    EXPECT_EQ(table.itemAt(1).ExamIndex, 1);

    // Four of the five questions are taken. The expected kinds are the first four in file order.
    ASSERT_EQ(table.BuildRandomItems(source, 4), ExamItemTable::BuildResult::Built);
    QList<int> kinds;
    for (int p = 0; p < table.count(); ++p)
        kinds.append(table.itemAt(p).QuestionType);
    EXPECT_EQ(kinds, (QList<int>{0, 9, 4, 8}));
}

TEST(OXAReaderItemSource, AQuestionWithoutFrameRefusesTheExam)
{
    // Exam B's last question gets kind 0x81, which makes that exam unshowable.
    IndexedFile file(twoExams(0x81));
    OXAReaderItemSource source(*file.reader);
    ExamItemTable table;
    EXPECT_EQ(table.BuildExamItems(source, 0), ExamItemTable::BuildResult::Built) << "exam A is sound";
    // After a failed build the table holds no items, not exam A's from before.
    EXPECT_THROW(table.BuildExamItems(source, 1), UnshowableQuestionError);
    EXPECT_TRUE(table.isEmpty());
    // A random build of five reaches the fifth question and throws, while four stops short of it.
    EXPECT_THROW(table.BuildRandomItems(source, 5), UnshowableQuestionError);
    EXPECT_EQ(table.BuildRandomItems(source, 4), ExamItemTable::BuildResult::Built)
        << "the first four questions can all be shown";
}

TEST(OXAReaderItemSource, SectionsWithoutQuestionsAreNotKept)
{
    struct Case
    {
        const char *name;
        quint8 kind;
        QStringList kept;
    };
    // A case-study file's questions are not counted by section, so none of its sections is kept.
    const Case cases[] = {{"standard", 0, {u"Switching"_s, u"Routing"_s}}, {"case study", 1, {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FileOptions o;
        o.kind = c.kind;
        o.sections = {{4, "Unused"}, {2, "Switching"}, {1, "Routing"}, {9, "Empty"}};
        TExamCollection exams;
        // The exam class is picked by kind. A case-study exam holds its questions inside a block
        // added to it.
        std::unique_ptr<TExam> exam = GetExamClass(c.kind).Create(c.kind);
        if (c.kind == 0) {
            exam->AddQuestion(question(0, 1));
            exam->AddQuestion(question(0, 2));
            exam->AddQuestion(question(0, -1));
        } else {
            TQuestionSet *set = static_cast<TCaseStudyExam *>(exam.get())->AddBlock(GetQuestionBlockClass(0).Create(0));
            set->AddQuestion(question(0, 1));
        }
        exams.Add(std::move(exam));
        QByteArray bytes = withExams(o, exams);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const std::unique_ptr<TOXAReader> reader = TOXAReader::CreateFromStream(buffer);
        // The reader is stepped past header, properties, raw block, styles and description, so
        // that IndexWithSectionsInUse starts at the exams.
        reader->ReadHeader();
        reader->readProperties();
        reader->SkipRawBlock();
        reader->SkipStyles();
        reader->SkipDescription();

        const std::vector<ExamSection> sections = IndexWithSectionsInUse(*reader);
        QStringList names;
        for (const ExamSection &section : sections)
            names.append(section.Name);
        EXPECT_EQ(names, c.kept);
        // The index is built and the stream stands after the trailer.
        EXPECT_EQ(reader->ExamCount(), 1);
        // Indexing has consumed the whole stream, trailer included.
        EXPECT_EQ(buffer.pos(), buffer.size());
        EXPECT_EQ(reader->HasQuestionsInSection(1), c.kind == 0);
        EXPECT_FALSE(reader->HasQuestionsInSection(4));
    }
}
