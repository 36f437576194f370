/*
 * Checks the scoring helpers: the 0 to 1000 exam score with its rounding and clamping, per-section
 * percents and item counts, the report date and time texts, and the ExamResult assembled from
 * items and sections with its report and history rows.
 */
#include <ExamScoring.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sets only points, the incomplete flag and the section; section -1 is the no-section group.
TQuestionTableItem item(qint32 maxPoints, qint32 earned, bool incomplete = false, qint32 section = -1)
{
    TQuestionTableItem result;
    result.MaxPoints = maxPoints;
    result.EarnedPoints = earned;
    result.Incomplete = incomplete;
    result.SectionId = section;
    return result;
}

} // namespace

TEST(ExamScoring, ScoreRoundsHalfToEven)
{
    struct Case { qint32 earned, max, score; };
    // The score is earned over maximum times 1000, rounded half to even: 1/16 is 62.5 and gives
    // 62, 3/16 is 187.5 and gives 188, 203/400 is 507.5 and gives 508.
    const Case cases[] = {
        {1, 8, 125}, {1, 16, 62}, {3, 16, 188}, {203, 400, 508}, {0, 10, 0}, {10, 10, 1000}, {5, 1000, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(u"%1/%2"_s.arg(c.earned).arg(c.max).toStdString());
        EXPECT_EQ(ComputeScore({item(c.max, c.earned)}), c.score);
    }
}

TEST(ExamScoring, IncompleteAndUnsavedItemsCountOnlyTheirMaximum)
{
    // 5 never saved, 3 right, 2 with one point of partial credit.
    EXPECT_EQ(ComputeScore({item(5, 0), item(3, 3), item(2, 1)}), 400);
    // An incomplete item loses its earned point but keeps its maximum, so 3 of 10 gives 300.
    EXPECT_EQ(ComputeScore({item(5, 0), item(3, 3), item(2, 1, true)}), 300);
}

TEST(ExamScoring, UntrustedComplexitiesStayInRange)
{
    EXPECT_EQ(ComputeScore({}), 0);
    EXPECT_EQ(ComputeScore({item(0, 0)}), 0);
    EXPECT_EQ(ComputeScore({item(-5, 0), item(2, 2)}), 0) << "a maximum below 1 scores 0";
    // Earned points are clamped between zero and the maximum: 9 of 3 gives 1000 and -9 of 3 gives
    // 0.
    EXPECT_EQ(ComputeScore({item(3, 9)}), 1000);
    EXPECT_EQ(ComputeScore({item(3, -9)}), 0);
    // Sums beyond 32 bits.
    EXPECT_EQ(ComputeScore({item(2000000000, 2000000000), item(2000000000, 0)}), 500);
    // Both maxima add to 4e9, past 32 bits; 3e9 of 4e9 gives 75.
    EXPECT_EQ(SectionPercent({item(2000000000, 2000000000), item(2000000000, 1000000000)}, -1), 75);
}

TEST(ExamScoring, SectionFigures)
{
    const TQuestionTableItemArray items{item(1, 1, false, 7), item(2, 0, true, 7), item(4, 4, false, 8),
                                        item(0, 0, false, 9), item(40, 23, false, -1)};
    // Section 7 has 1 of 3 points, so 33; a section whose maximum is 0, or which has no items,
    // gives -1.
    EXPECT_EQ(CountSectionItems(items, 7), 2);
    EXPECT_EQ(CountSectionItems(items, -1), 1);
    EXPECT_EQ(CountSectionItems(items, 5), 0);
    EXPECT_EQ(SectionPercent(items, 7), 33);
    EXPECT_EQ(SectionPercent(items, 8), 100);
    EXPECT_EQ(SectionPercent(items, 9), -1);
    EXPECT_EQ(SectionPercent(items, -1), 58) << "23/40 is 57.5";
    EXPECT_EQ(SectionPercent(items, 5), -1);
}

TEST(ExamScoring, ReportDateAndTimeTexts)
{
    EXPECT_EQ(FormatReportDate(QDate(2004, 3, 5)), u"March 5, 2004"_s);
    EXPECT_EQ(FormatReportDate(QDate(1999, 12, 31)), u"December 31, 1999"_s);
    struct Case { int h, m; const char16_t *text; };
    // Hours 0 and 12 both show as 12 with AM and PM; minutes keep two digits, hours do not.
    const Case cases[] = {{0, 40, u"12:40 AM"}, {12, 40, u"12:40 PM"}, {13, 5, u"1:05 PM"},
                          {12, 5, u"12:05 PM"}, {11, 59, u"11:59 AM"}, {23, 0, u"11:00 PM"}};
    for (const Case &c : cases)
        EXPECT_EQ(FormatReportTime(QTime(c.h, c.m)), QString::fromUtf16(c.text));
}

TEST(ExamScoring, ResultRowsWithAndWithoutTheNoneRow)
{
    const TQuestionTableItemArray items{item(3, 1, false, 1), item(2, 2, false, 2), item(1, 0, false, 2),
                                        item(0, 0, false, 3), item(4, 2, false, -1)};
    std::vector<ExamSection> sections{{1, u"One"_s}, {2, u"Two"_s}, {3, u"Three"_s}};
    const QDateTime now(QDate(2004, 3, 5), QTime(0, 40));
    // Totals are 5 of 10, so 500, which passes at 500; 3725 seconds is 1 h 2 min 5 s.
    ExamResult result = BuildExamResult(items, sections, u"Networking"_s, u"070"_s, u"Ann"_s, 500, 3725, now);
    EXPECT_EQ(result.Score, 500);
    EXPECT_TRUE(result.Passed);
    EXPECT_EQ(result.ElapsedText, u"1 hr 2 min 5 sec"_s);
    EXPECT_EQ(result.TimeText, u"12:40 AM"_s);
    ASSERT_EQ(result.ReportRows.size(), 4u);
    EXPECT_EQ(result.ReportRows[0].Percent, u"33%"_s);
    EXPECT_EQ(result.ReportRows[1].ItemCount, u"2"_s);
    EXPECT_EQ(result.ReportRows[1].Percent, u"67%"_s);
    // Section 3 has a maximum of 0, so its report percent is empty while its history percent is 0.
    EXPECT_EQ(result.ReportRows[2].Percent, QString());
    EXPECT_EQ(result.ReportRows[3].Name, u"(none)"_s);
    EXPECT_EQ(result.ReportRows[3].ItemCount, u"1"_s);
    EXPECT_EQ(result.ReportRows[3].Percent, u"50%"_s);
    ASSERT_EQ(result.HistorySections.size(), 3u) << "the history has no (none) row";
    EXPECT_EQ(result.HistorySections[2].Percent, 0);
    // BuildExamResult writes item counts back into the sections it was given.
    EXPECT_EQ(sections[1].ItemCount, 2);

    std::vector<ExamSection> noSections;
    // A score of 500 against 501 does not pass.
    result = BuildExamResult(items, noSections, u"N"_s, u"1"_s, u"A"_s, 501, 0, now);
    EXPECT_TRUE(result.ReportRows.empty()) << "a file without sections has no section rows";
    EXPECT_FALSE(result.Passed);
}
