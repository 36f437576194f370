/*
 * Turns a finished run's item table into the figures of the score report and the score history.
 * These figures are a 0..1000 exam score, per-section item counts and percentages, and the date,
 * time and elapsed texts. BuildExamResult is the entry point and calls the other functions here.
 * For each section it walks the items twice, once for the count and once for the percentage, and
 * it writes each section's ItemCount back into the caller's list.
 */
#include "ExamScoring.h"

#include "ExamClock.h"

#include <OXAUtils.h>

#include <QDateTime>

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

// Running totals are kept in 64 bits, so the sums scaled by 1000 and 100 below are computed at
// that width.
struct PointSums
{
    qint64 max = 0;
    qint64 earned = 0;
};

QString percentText(qint32 percent)
{
    // A negative percent, which is SectionPercent's no-points value, becomes an empty text rather
    // than "-1%".
    return percent < 0 ? QString() : QString::number(percent) + u'%';
}

} // namespace

qint32 ComputeScore(const TQuestionTableItemArray &items)
{
    PointSums sums;
    for (const TQuestionTableItem &item : items) {
        sums.max += item.MaxPoints;
        // Incomplete items still add to the maximum, so an unfinished item lowers the score.
        // Example: maxima 10 and 20, with only the 20-point item complete and 15 earned, gives
        // 15000/30 = 500.
        if (!item.Incomplete)
            sums.earned += item.EarnedPoints;
    }
    if (sums.max <= 0)
        return 0;
    const qint64 score = RoundHalfEven(sums.earned * 1000, sums.max);
    return qint32(std::clamp<qint64>(score, 0, 1000));
}

qint32 CountSectionItems(const TQuestionTableItemArray &items, qint32 id)
{
    return qint32(std::count_if(items.begin(), items.end(),
                                [id](const TQuestionTableItem &item) { return item.SectionId == id; }));
}

qint32 SectionPercent(const TQuestionTableItemArray &items, qint32 id)
{
    PointSums sums;
    for (const TQuestionTableItem &item : items) {
        if (item.SectionId != id)
            continue;
        sums.max += item.MaxPoints;
        sums.earned += item.EarnedPoints;
    }
    if (sums.max <= 0)
        return -1;
    // Example: 7 of 9 points gives 700/9 ≈ 77.8, which becomes 78.
    const qint64 percent = RoundHalfEven(sums.earned * 100, sums.max);
    return qint32(std::clamp<qint64>(percent, 0, 100));
}

QString FormatReportDate(const QDate &date)
{
    static const std::array<const char16_t *, 12> months = {
        u"January", u"February", u"March",     u"April",   u"May",      u"June",
        u"July",    u"August",   u"September", u"October", u"November", u"December"};
    // Month names come from the fixed table, not the locale. The year is zero-padded to four
    // digits, so year 987 prints as "0987".
    return u"%1 %2, %3"_s.arg(QString::fromUtf16(months[size_t(date.month() - 1)]))
        .arg(date.day())
        .arg(date.year(), 4, 10, QChar(u'0'));
}

QString FormatReportTime(const QTime &time)
{
    const int hour = time.hour();
    // Hour 0 maps to 12 AM, 12 stays 12 PM and 13 becomes 1 PM. Minutes are zero-padded, as in
    // "9:05".
    int shown = hour % 12;
    if (shown == 0)
        shown = 12;
    return u"%1:%2 %3"_s.arg(shown)
        .arg(time.minute(), 2, 10, QChar(u'0'))
        .arg(hour < 12 ? u"AM"_s : u"PM"_s);
}

ExamResult BuildExamResult(const TQuestionTableItemArray &items, std::vector<ExamSection> &sectionList,
                           const QString &examTitle, const QString &examNumber,
                           const QString &candidateName, qint32 passingScore, qint32 elapsedSeconds,
                           const QDateTime &now)
{
    ExamResult result;
    result.ExamTitle = examTitle;
    result.ExamNumber = examNumber;
    result.CandidateName = candidateName;
    result.DateText = FormatReportDate(now.date());
    result.TimeText = FormatReportTime(now.time());
    result.PassingScore = passingScore;
    result.Score = ComputeScore(items);
    result.Passed = result.Score >= passingScore;
    result.ElapsedSeconds = elapsedSeconds;
    result.ElapsedText = FormatSeconds(elapsedSeconds, false);

    // Items with SectionId -1 have no section. They get a "(none)" report row only when at least
    // one named section exists, so an exam without sections shows no section rows at all.
    const qint32 noneCount = CountSectionItems(items, -1);
    const bool hasNoneRow = noneCount > 0 && !sectionList.empty();
    for (ExamSection &section : sectionList) {
        section.ItemCount = CountSectionItems(items, section.Id);
        const qint32 percent = SectionPercent(items, section.Id);
        result.ReportRows.push_back({section.Name, QString::number(section.ItemCount), percentText(percent)});
        // The history stores 0 where the report shows an empty percentage, because this field is a
        // number. The "(none)" row is added only to ReportRows, not to HistorySections.
        result.HistorySections.push_back({section.Name, section.ItemCount, percent < 0 ? 0 : percent});
    }
    if (hasNoneRow)
        result.ReportRows.push_back({u"(none)"_s, QString::number(noneCount), percentText(SectionPercent(items, -1))});
    return result;
}
