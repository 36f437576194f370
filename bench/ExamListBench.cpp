// Opening the Manager's main window with a long exam list: the list of 10,000 entries against
// the list of 1,000. Reports "ratio" = time(10,000) / time(1,000); the target is at most 12
// (a list loaded in one pass costs ten times the small one, plus the window's own start).

#include <ExamList.h>
#include <ManagerMainFormUnit.h>
#include <Registry.h>
#include <TempHome.h>

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

// Stores a list of the given length in the local-machine settings of the current home.
void storeExamList(int entries)
{
    ExamList list;
    for (int i = 0; i < entries; ++i)
        list.AddExamListEntry(u"/exams/folder %1/exam file %1.oxa|Exam %1 of the long list"_s.arg(i), false);
    RegistryKey key(RegistryHive::LocalMachine, ExamList::KeyPath());
    list.Save(key);
}

// Milliseconds from creating the main window to its list being filled, the best of a few runs.
double openWindowMs(int entries)
{
    const TempHome home;
    storeExamList(entries);
    double best = 0;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        TOXAManagerMainForm form({});
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (form.examList().count() != entries)
            std::abort();
        best = run == 0 ? ms : std::min(best, ms);
    }
    return best;
}

void ExamListLoad(benchmark::State &state)
{
    double small = 0;
    double large = 0;
    for (auto _ : state) {
        small = openWindowMs(1000);
        large = openWindowMs(10000);
    }
    state.counters["ms1000"] = small;
    state.counters["ms10000"] = large;
    state.counters["ratio"] = large / small;
}

} // namespace

BENCHMARK(ExamListLoad)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    // Each window below gets a home of its own; this one holds what the application writes.
    const TempHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
