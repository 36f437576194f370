// Loading the Manager's score history: 20,000 records (each with an answers block of 1,000
// bytes) against 2,000. Reports "ms20000" (the target is below 500), "ratio" = time(20,000) /
// time(2,000) (the target is at most 12: a load costs in proportion to the file), and
// "msTorn20000", the load of the large file without its index and with its last record torn
// (the records read up to the tear, the file copied aside and rewritten without the tail), and
// "msIndexedDamaged20000", the records of the large file with a byte inserted in its first
// record found through its index (every record moved by the byte).

#include "HistoryRecords.h"

#include <HistoryFile.h>
#include <HistoryIndex.h>
#include <HistoryScan.h>
#include <TempHome.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

// Milliseconds of the best of a few loads of a history of the given records.
double loadMs(int records)
{
    const TempHome home;
    const QString fileName = home.dataPath() + u"/Orvanta Suite/history.dat"_s;
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(historyBytes(records, 1000)) < 0)
        std::abort();
    file.close();
    double best = 0;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        ScoreHistory history(fileName);
        if (history.LoadHistory() != ScoreHistory::LoadResult::Loaded || history.Count() != records)
            std::abort();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        best = run == 0 ? ms : std::min(best, ms);
    }
    return best;
}

double tornLoadMs(int records)
{
    const TempHome home;
    const QString fileName = home.dataPath() + u"/Orvanta Suite/history.dat"_s;
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(historyBytes(records, 1000).chopped(17)) < 0)
        std::abort();
    file.close();
    QElapsedTimer timer;
    timer.start();
    ScoreHistory history(fileName);
    if (history.LoadHistory() != ScoreHistory::LoadResult::Damaged || history.Count() != records - 1)
        std::abort();
    return double(timer.nsecsElapsed()) / 1e6;
}

double indexedDamagedMs(int records)
{
    const QByteArray written = historyBytes(records, 1000);
    const HistoryIndex index = HistoryIndexOf(written, ReadHistoryRecordRun(written, 3).records);
    QByteArray bytes = written;
    bytes.insert(3 + 2, char(0xBE));
    QElapsedTimer timer;
    timer.start();
    const IndexedRecords found = FindIndexedRecords(bytes, index);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (int(found.records.size()) != records - 1 || found.unreadable != 1)
        std::abort();
    return ms;
}

void HistoryLoad(benchmark::State &state)
{
    double small = 0;
    double large = 0;
    double torn = 0;
    double indexedDamaged = 0;
    for (auto _ : state) {
        small = loadMs(2000);
        large = loadMs(20000);
        torn = tornLoadMs(20000);
        indexedDamaged = indexedDamagedMs(20000);
    }
    state.counters["ms2000"] = small;
    state.counters["ms20000"] = large;
    state.counters["ratio"] = large / small;
    state.counters["msTorn20000"] = torn;
    state.counters["msIndexedDamaged20000"] = indexedDamaged;
}

} // namespace

BENCHMARK(HistoryLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
