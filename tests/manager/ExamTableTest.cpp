/*
 * Checks how ExamItemTable builds its items for one exam, for chosen sections and for a random
 * count, what it refuses, and how its display order relates to the stored items. numberedSource
 * gives each question its 1-based number across the whole file as complexity, so shownNumbers
 * reads back which questions were taken and in what order; the inner lists give each question's
 * section, -1 for none.
 */
#include "FakeExamSource.h"

#include <ExamTable.h>

#include <gtest/gtest.h>

#include <OXAUtils.h>

#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

// Complexities of the items in display order: the file number of each question.
QList<int> shownNumbers(const ExamItemTable &table)
{
    QList<int> numbers;
    for (int p = 0; p < table.count(); ++p)
        numbers.append(table.itemAt(p).MaxPoints);
    return numbers;
}

} // namespace

TEST(ExamTable, ExamModeTakesEveryQuestionOfTheExamInOrder)
{
    // Exam 0 has two questions, so exam 1's are numbered 3 to 5; without randomizing the order is
    // the identity and no response is stored yet.
    FakeExamSource source = numberedSource({{1, 2}, {-1, 1, 2}});
    ExamItemTable table;
    ASSERT_EQ(table.BuildExamItems(source, 1), ExamItemTable::BuildResult::Built);
    EXPECT_EQ(shownNumbers(table), (QList<int>{3, 4, 5}));
    EXPECT_EQ(table.Order(), (QList<qint32>{0, 1, 2}));
    const TQuestionTableItem &item = table.itemAt(2);
    EXPECT_EQ(item.ExamIndex, 1);
    EXPECT_EQ(item.QuestionIndex, 2);
    EXPECT_EQ(item.SectionId, 2);
    EXPECT_EQ(item.EarnedPoints, 0);
    EXPECT_FALSE(item.ResponseStream.has_value());
}

TEST(ExamTable, ExamModeRandomizesTheOrderOnlyNotTheItems)
{
    FakeExamSource source = numberedSource({{-1, -1, -1, -1, -1, -1, -1, -1}});
    ExamItemTable table;
    table.setRandomizeQuestions(true);
    // Items stay in file order; only Order is shuffled, and it is still a permutation of 0 to 7.
    SetRandomSeed(7);
    ASSERT_EQ(table.BuildExamItems(source, 0), ExamItemTable::BuildResult::Built);
    for (size_t i = 0; i < table.Items().size(); ++i)
        EXPECT_EQ(table.Items()[i].QuestionIndex, int(i));
    QList<qint32> sorted = table.Order();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (QList<qint32>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_NE(table.Order(), sorted) << "seed 7 gives a non-identity order";
}

TEST(ExamTable, EmptyExamAndNoMatchAreRefusedWithTheirTexts)
{
    // Exam 0 is empty; exam 1's single question is in section 3, which is unchecked, and no
    // question lacks a section, so nothing matches.
    FakeExamSource source = numberedSource({{}, {3}});
    ExamItemTable table;
    EXPECT_EQ(table.BuildExamItems(source, 0), ExamItemTable::BuildResult::ExamIsEmpty);
    EXPECT_EQ(BuildFailureText(ExamItemTable::BuildResult::ExamIsEmpty), u"The selected exam contains no questions."_s);
    const std::vector<ExamSection> sections{{3, u"Networking"_s}};
    EXPECT_EQ(table.BuildSectionItems(source, sections, {false}, true), ExamItemTable::BuildResult::NothingMatches);
    EXPECT_EQ(BuildFailureText(ExamItemTable::BuildResult::NothingMatches), u"No questions match the specified criteria."_s);
    FakeExamSource none;
    EXPECT_EQ(table.BuildRandomItems(none, 5), ExamItemTable::BuildResult::NothingMatches);
    // A refused build leaves the table empty.
    EXPECT_TRUE(table.isEmpty());
}

TEST(ExamTable, SectionModeTakesCheckedSectionsAcrossExamsInFileOrder)
{
    // Numbers 1 to 4 have sections 1, -1, 2, 1 and numbers 5 to 7 have 2, 3, -1; checks match the
    // sections list by position, and items come out in file order.
    FakeExamSource source = numberedSource({{1, -1, 2, 1}, {2, 3, -1}});
    const std::vector<ExamSection> sections{{1, u"One"_s}, {2, u"Two"_s}, {3, u"Three"_s}};
    ExamItemTable table;

    struct Case { QList<bool> checked; bool none; QList<int> numbers; };
    const Case cases[] = {
        {{true, false, false}, false, {1, 4}},
        {{false, true, true}, false, {3, 5, 6}},
        {{false, false, false}, true, {2, 7}},     // only "(none)": exactly the questions without section
        {{true, false, false}, true, {1, 2, 4, 7}},
        {{true}, false, {1, 4}},                    // fewer check entries than rows
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.numbers.size());
        ASSERT_EQ(table.BuildSectionItems(source, sections, c.checked, c.none), ExamItemTable::BuildResult::Built);
        EXPECT_EQ(shownNumbers(table), c.numbers);
    }
}

TEST(ExamTable, RandomModeWithoutRandomizingTakesTheFirstQuestionsOfTheFile)
{
    std::vector<qint32> forty(40, -1);
    FakeExamSource source = numberedSource({std::vector<qint32>(forty.begin(), forty.begin() + 15),
                                            std::vector<qint32>(forty.begin(), forty.begin() + 25)});
    ExamItemTable table;
    // Without randomizing the first ten questions of the file are taken, all of them from exam 0.
    ASSERT_EQ(table.BuildRandomItems(source, 10), ExamItemTable::BuildResult::Built);
    EXPECT_EQ(shownNumbers(table), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(ExamTable, RandomModeStoresDistinctRandomQuestionsInDisplayOrder)
{
    FakeExamSource source = numberedSource({std::vector<qint32>(15, -1), std::vector<qint32>(25, -1)});
    ExamItemTable table;
    table.setRandomizeQuestions(true);
    // With randomizing the chosen questions are stored already shuffled, so Order stays the
    // identity; exam 0 has 15 questions, so a question's number is exam*15 + index + 1.
    SetRandomSeed(12345);
    ASSERT_EQ(table.BuildRandomItems(source, 10), ExamItemTable::BuildResult::Built);
    ASSERT_EQ(table.count(), 10);
    EXPECT_EQ(table.Order(), (QList<qint32>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    std::set<int> distinct;
    for (const TQuestionTableItem &item : table.Items()) {
        distinct.insert(item.MaxPoints);
        // The item still names its own question.
        EXPECT_EQ(item.MaxPoints, item.ExamIndex * 15 + item.QuestionIndex + 1);
    }
    EXPECT_EQ(distinct.size(), 10u);
    EXPECT_NE(shownNumbers(table), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(ExamTable, RandomModeCountAboveTheFileIsCutToTheFile)
{
    FakeExamSource source = numberedSource({{-1, -1, -1}});
    ExamItemTable table;
    // Asking for 99 from a three-question file yields three items.
    ASSERT_EQ(table.BuildRandomItems(source, 99), ExamItemTable::BuildResult::Built);
    EXPECT_EQ(table.count(), 3);
}

TEST(ExamTable, QuestionWithoutFrameRefusesTheTable)
{
    // Kinds 6, 0x81 and 10 are refused with an error naming the 1-based question and the exam
    // letter, and the table stays empty.
    for (quint8 kind : {quint8(6), quint8(0x81), quint8(10)}) {
        SCOPED_TRACE(int(kind));
        FakeExamSource source({{{0, -1, 1}, {kind, -1, 1}}});
        ExamItemTable table;
        try {
            table.BuildExamItems(source, 0);
            FAIL() << "no error";
        } catch (const UnshowableQuestionError &error) {
            EXPECT_EQ(error.Message(),
                      u"Question 2 of exam A is of a type that cannot be shown (%1). The exam cannot be taken."_s.arg(kind));
        }
        EXPECT_TRUE(table.isEmpty());
    }
    // Kinds 0 to 5 and 7 to 9 count as showable.
    for (quint8 kind : {0, 1, 2, 3, 4, 5, 7, 8, 9})
        EXPECT_TRUE(IsShowableQuestionKind(kind)) << int(kind);
}

TEST(ExamTable, TheRefusalNamesAnExamPastZByItsNumber)
{
    const struct
    {
        int exam;
        const char16_t *label;
    } cases[] = {{0, u"A"}, {25, u"Z"}, {26, u"27"}, {27, u"28"}, {99, u"100"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.exam);
        // Earlier exams each hold one showable question, so the refused question is always
        // question 2 of the last exam; labels are letters up to index 25 and index plus one from
        // 26 on.
        std::vector<std::vector<QuestionHeader>> exams(size_t(c.exam + 1), {{0, -1, 1}});
        exams.back() = {{0, -1, 1}, {6, -1, 1}};
        FakeExamSource source(exams);
        ExamItemTable table;
        try {
            table.BuildExamItems(source, c.exam);
            FAIL() << "no error";
        } catch (const UnshowableQuestionError &error) {
            EXPECT_EQ(error.Message(), u"Question 2 of exam %1 is of a type that cannot be shown (6). The exam "
                                       u"cannot be taken."_s.arg(QString::fromUtf16(c.label)));
        }
    }
}
