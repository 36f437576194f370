/*
 * Builds a score history's bytes for the benchmarks: the history magic, then one record per index
 * whose fields cycle with that index, each encoded by HistoryRecordBytes.
 */
#include "HistoryRecords.h"

#include <HistoryFile.h>

#include <QString>

using namespace Qt::Literals::StringLiterals;

QByteArray historyBytes(int records, int answerBytes, int lastSections, HistoryRecordKind kind)
{
    const bool isShortest = kind == HistoryRecordKind::Shortest;
    QByteArray bytes = HistoryMagic();
    for (int i = 0; i < records; ++i) {
        THistoryItem item;
        item.ExamTitle = isShortest ? u"N"_s : u"Networking Essentials"_s;
        item.ExamNumber = isShortest ? QString() : u"070-210"_s;
        item.Candidate = isShortest ? QString(QChar(u'A' + i % 26)) : u"Candidate "_s + QString::number(i);
        item.Date = 45000 + i % 300;
        item.Time = double(i % 1440) / 1440;
        item.Elapsed = 60 * (i % 90);
        item.PassingScore = 700;
        item.Score = i % 1001;
        // Score cycles through 0 to 1000, so record 1700 scores 699 and fails.
        item.Passed = item.Score >= 700;
        // Only the last record takes lastSections sections, with scores alternating 100 and 0;
        // this replaces the usual two sections.
        if (i == records - 1 && lastSections > 0) {
            for (int s = 1; s <= lastSections; ++s)
                item.Sections.push_back({u"Section %1 of the exam"_s.arg(s), 1, s % 2 ? 100 : 0});
        } else if (!isShortest) {
            item.Sections = {{u"Routing"_s, 3, 67}, {u"Switching"_s, 1, i % 2 ? 100 : 0}};
        }
        // An answerBytes of 0 passes no answers block at all, not an empty one.
        const QByteArray answers(answerBytes, char(i));
        bytes += HistoryRecordBytes(item, answerBytes > 0 ? &answers : nullptr);
    }
    return bytes;
}
