#pragma once

#include "ExamTable.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <vector>

// Score of an exam on the 0..1000 scale: the earned points of the complete items over the
// maximum points of all items, rounded half to even. Sums are 64-bit; a maximum of 0 or less
// scores 0 and the result is clamped to 0..1000.
qint32 ComputeScore(const TQuestionTableItemArray &items);

// Number of items whose SectionId is id (-1: the items without section).
qint32 CountSectionItems(const TQuestionTableItemArray &items, qint32 id);

// Percentage 0..100 of one section over all its items, incomplete ones included; -1 when the
// section's maximum is 0 or less.
qint32 SectionPercent(const TQuestionTableItemArray &items, qint32 id);

// "March 5, 2004": English month names, whatever the system's language.
QString FormatReportDate(const QDate &date);
// "12:05 PM": the 12-hour clock.
QString FormatReportTime(const QTime &time);

// One section row of the score report: name, item count and percentage texts.
struct ReportSectionRow
{
    QString Name;
    QString ItemCount;
    QString Percent; // "" when the section has no points
};

// One section of the history record.
struct HistorySection
{
    QString Name;
    qint32 ItemCount = 0;
    qint32 Percent = 0;
};

// What the end of an exam hands to the score report and to the score history.
struct ExamResult
{
    QString ExamTitle;
    QString ExamNumber;
    QString CandidateName;
    QString DateText;
    QString TimeText;
    qint32 PassingScore = 0;
    qint32 Score = 0;
    bool Passed = false;
    qint32 ElapsedSeconds = 0;
    QString ElapsedText; // words form
    std::vector<ReportSectionRow> ReportRows;
    std::vector<HistorySection> HistorySections;
};

// The report and history figures of a finished exam; fills each section's ItemCount.
ExamResult BuildExamResult(const TQuestionTableItemArray &items, std::vector<ExamSection> &sectionList,
                           const QString &examTitle, const QString &examNumber,
                           const QString &candidateName, qint32 passingScore, qint32 elapsedSeconds,
                           const QDateTime &now);
