// Opening and saving a large exam file against what its bytes cost. The file is the rich large
// exam (22,500 questions of every kind, rich text in every block, pictures; about 34 MB).
//
// Baselines, measured in the same run on the same file:
//   plain read  - read the whole file into memory and unscramble every byte in one loop;
//   plain write - scramble the bytes in one loop and save them as the save does (temporary
//                 file, fsync, rename);
//   plain pass  - both: read, unscramble and rescramble in one loop, write, fsync.
// Measured:
//   read      - the whole file into the model, as the Designer opens it   / plain read
//   write     - the model saved to a file                                   / plain write
//   roundtrip - `oxatool roundtrip` (read, parse every block, write back)   / plain pass
//   dump      - `oxatool dump` (read, parse, print)                         / plain pass
//   index     - `oxatool index` (the Manager's reader)                      / one read of the file
// and the peak memory of `oxatool roundtrip` in a process of its own, against
// 2.5 × the file size + 60 MB ("peakRatio" at most 1 meets it), with that process's wall time
// against the plain pass ("processRatio": start-up, reading, parsing and writing as a user
// meets them).
//
// "ratio" compares the best wall times, "cpuRatio" the best CPU times of the process. Targets: roundtrip at
// most 4, dump at most 3, index at most 1.5, peakRatio at most 1.

#include "LargeExam.h"

#include <DocumentCommands.h>
#include <ExamDocument.h>
#include <HeapPolicy.h>
#include <OXAStream.h>
#include <ReaderCommands.h>
#include <SafeSave.h>
#include <SizedFile.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include <spawn.h>
#include <time.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

extern char **environ;

namespace {

constexpr int largeExamQuestions = 22500;

// The file is written once for the whole run.
class LargeFile
{
public:
    static const LargeFile &instance()
    {
        static const LargeFile file;
        return file;
    }

    QString path() const { return m_folder.filePath(u"large.oxa"_s); }
    QString outputPath() const { return m_folder.filePath(u"out.oxa"_s); }
    qint64 size() const { return QFile(path()).size(); }

private:
    // Written by a child process, so that this one never holds the document: the peak memory of
    // the tool is read from a process started by this one, which starts with this one's peak.
    LargeFile()
    {
        const pid_t child = fork();
        if (child == 0) {
            int code = 0;
            try {
                writeRichLargeExamFile(path(), largeExamQuestions);
            } catch (const std::exception &) {
                code = 1;
            }
            _exit(code);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            qFatal("the large exam file could not be written");
    }

    QTemporaryDir m_folder;
};

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The baselines work in one buffer kept across the runs, as the model's side reuses the memory
// its previous run gave back: both are measured on memory the process already has.
class PlainBuffer
{
public:
    char *data() { return m_bytes.data(); }
    qint64 size() const { return m_size; }

    // Reads the whole file into the buffer.
    void read(const QString &path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        m_size = file.size();
        if (qint64(m_bytes.size()) < m_size)
            m_bytes.resize(std::size_t(m_size));
        m_size = file.read(m_bytes.data(), m_size);
    }

    void fill(const QByteArray &bytes)
    {
        m_size = bytes.size();
        if (qint64(m_bytes.size()) < m_size)
            m_bytes.resize(std::size_t(m_size));
        std::memcpy(m_bytes.data(), bytes.constData(), std::size_t(m_size));
    }

    // Writes the buffer as the save does: temporary file, fsync, rename.
    void save(const QString &path)
    {
        SafeSave save(path);
        writeExactly(save.Device(), m_bytes.data(), m_size);
        save.Commit();
    }

private:
    std::vector<char> m_bytes;
    qint64 m_size = 0;
};

void plainRead(PlainBuffer &buffer, const QString &path)
{
    buffer.read(path);
    UnscrambleBuffer(buffer.data(), buffer.size());
}

void plainWrite(PlainBuffer &buffer, const QByteArray &plainBytes, const QString &path)
{
    buffer.fill(plainBytes);
    ScrambleBuffer(buffer.data(), buffer.size());
    buffer.save(path);
}

void plainPass(PlainBuffer &buffer, const QString &in, const QString &out)
{
    buffer.read(in);
    // One loop over the bytes: the key is applied to unscramble and again to rescramble.
    UnscrambleBuffer(buffer.data(), buffer.size());
    ScrambleBuffer(buffer.data(), buffer.size());
    buffer.save(out);
}

qint64 readFileOnce(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    std::vector<char> buffer(1 << 20);
    qint64 total = 0;
    for (qint64 n; (n = file.read(buffer.data(), qint64(buffer.size()))) > 0;)
        total += n;
    return total;
}

std::unique_ptr<ExamDocument> readModel(const QString &path)
{
    SizedFile file(path);
    file.open(QIODevice::ReadOnly);
    return ExamDocument::Read(file);
}

// Times one run of each step, alternating so that both see the same state of the machine.
// Wall time and the process's CPU time (user and system) of each side: on a busy machine the
// CPU time shows the work when the wall time mostly shows the wait for a processor; the wall
// time also holds what the disk takes to sync. Each side keeps its best run: on a shared
// machine the other processes only ever add to a run, so the fastest one is the closest to
// what the work itself costs.
struct Span
{
    qint64 wall = 0;
    qint64 cpu = 0;
    qint64 pageFaults = 0;
};

struct Best
{
    qint64 wall = std::numeric_limits<qint64>::max();
    qint64 cpu = std::numeric_limits<qint64>::max();
    qint64 pageFaults = std::numeric_limits<qint64>::max();

    Best &operator+=(const Span &run)
    {
        wall = std::min(wall, run.wall);
        cpu = std::min(cpu, run.cpu);
        pageFaults = std::min(pageFaults, run.pageFaults);
        return *this;
    }
};

struct Timing
{
    Best measured;
    Best baseline;
};

qint64 processCpuNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Page faults of the process so far: on a virtual machine each first touch of a page can
// cost more than the bytes it holds.
qint64 processPageFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_minflt) + qint64(usage.ru_majflt);
}

Span timed(const std::function<void()> &step)
{
    QElapsedTimer timer;
    const qint64 cpuStart = processCpuNanoseconds();
    const qint64 faultsStart = processPageFaults();
    timer.start();
    step();
    return {timer.nsecsElapsed(), processCpuNanoseconds() - cpuStart, processPageFaults() - faultsStart};
}

// Both steps once to warm up, then each run of the benchmark times the baseline and the
// measured step one after the other.
Timing timedPairs(benchmark::State &state, const std::function<void()> &baseline, const std::function<void()> &measured)
{
    baseline();
    measured();
    Timing timing;
    for (auto _ : state) {
        timing.baseline += timed(baseline);
        timing.measured += timed(measured);
    }
    return timing;
}

void report(benchmark::State &state, const Timing &timing, const char *name, const char *baselineName)
{
    state.counters[name] = double(timing.measured.wall) / 1e6;
    state.counters[baselineName] = double(timing.baseline.wall) / 1e6;
    state.counters["ratio"] = timing.baseline.wall > 0 ? double(timing.measured.wall) / double(timing.baseline.wall) : 0.0;
    state.counters["cpuRatio"] = timing.baseline.cpu > 0 ? double(timing.measured.cpu) / double(timing.baseline.cpu) : 0.0;
    state.counters["pageFaults"] = double(timing.measured.pageFaults);
    state.counters["plainPageFaults"] = double(timing.baseline.pageFaults);
    state.counters["fileMB"] = double(LargeFile::instance().size()) / 1e6;
}

QTextStream &nullStream()
{
    static QFile null(u"/dev/null"_s);
    if (!null.isOpen())
        null.open(QIODevice::WriteOnly);
    static QTextStream stream(&null);
    return stream;
}

void ExamFileRead(benchmark::State &state)
{
    const LargeFile &file = LargeFile::instance();
    PlainBuffer buffer;
    const auto baseline = [&] { plainRead(buffer, file.path()); };
    const auto measured = [&] { benchmark::DoNotOptimize(readModel(file.path()).get()); };
    const Timing timing = timedPairs(state, baseline, measured);
    report(state, timing, "read_ms", "plainRead_ms");
}

void ExamFileWrite(benchmark::State &state)
{
    const LargeFile &file = LargeFile::instance();
    const std::unique_ptr<ExamDocument> document = readModel(file.path());
    QByteArray plainBytes = readWholeFile(file.path());
    UnscrambleBuffer(plainBytes);
    PlainBuffer buffer;
    const auto baseline = [&] { plainWrite(buffer, plainBytes, file.outputPath()); };
    const auto measured = [&] { document->SaveToFile(file.outputPath(), ExamDocument::DateStamp::KeepAsRead); };
    const Timing timing = timedPairs(state, baseline, measured);
    report(state, timing, "write_ms", "plainWrite_ms");
}

void ExamFileRoundtrip(benchmark::State &state)
{
    const LargeFile &file = LargeFile::instance();
    PlainBuffer buffer;
    const auto baseline = [&] { plainPass(buffer, file.path(), file.outputPath()); };
    const auto measured = [&] {
        if (RunRoundtripCommand(file.path(), file.outputPath(), nullStream()) != 0)
            state.SkipWithError("roundtrip failed");
    };
    const Timing timing = timedPairs(state, baseline, measured);
    report(state, timing, "roundtrip_ms", "plainPass_ms");
    state.counters["identical"] = readWholeFile(file.path()) == readWholeFile(file.outputPath()) ? 1 : 0;
}

void ExamFileDump(benchmark::State &state)
{
    const LargeFile &file = LargeFile::instance();
    PlainBuffer buffer;
    const auto baseline = [&] { plainPass(buffer, file.path(), file.outputPath()); };
    const auto measured = [&] {
        if (RunDumpCommand(file.path(), nullStream(), nullStream()) != 0)
            state.SkipWithError("dump failed");
    };
    const Timing timing = timedPairs(state, baseline, measured);
    report(state, timing, "dump_ms", "plainPass_ms");
}

void ExamFileIndex(benchmark::State &state)
{
    const LargeFile &file = LargeFile::instance();
    const auto baseline = [&] { benchmark::DoNotOptimize(readFileOnce(file.path())); };
    const auto measured = [&] {
        if (RunIndexCommand(file.path(), nullStream(), nullStream()) != 0)
            state.SkipWithError("index failed");
    };
    const Timing timing = timedPairs(state, baseline, measured);
    report(state, timing, "index_ms", "readOnce_ms");
}

// One `oxatool roundtrip` in a fresh process: its peak resident memory in bytes (-1 when it
// failed) and its wall time from start to exit.
struct ToolRun
{
    qint64 peak = -1;
    qint64 wall = 0;
};

ToolRun roundtripProcess(const QString &in, const QString &out)
{
    const QByteArray tool = QByteArray(OXATOOL_PATH);
    const QByteArray inPath = QFile::encodeName(in);
    const QByteArray outPath = QFile::encodeName(out);
    char command[] = "roundtrip";
    std::vector<char *> arguments = {const_cast<char *>(tool.constData()), command,
                                     const_cast<char *>(inPath.constData()),
                                     const_cast<char *>(outPath.constData()), nullptr};
    QElapsedTimer timer;
    timer.start();
    pid_t child = 0;
    if (posix_spawn(&child, tool.constData(), nullptr, nullptr, arguments.data(), environ) != 0)
        return {};
    int status = 0;
    rusage usage {};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return {qint64(usage.ru_maxrss) * 1024, timer.nsecsElapsed()};
}

// The tool as a user meets it: each run a process of its own, against the plain pass of the
// same run. "processRatio" compares the best wall times (the target is at most 5).
void ExamFileRoundtripPeakMemory(benchmark::State &state)
{
    const LargeFile &file = LargeFile::instance();
    PlainBuffer buffer;
    qint64 peak = 0;
    Best process;
    Best plain;
    for (auto _ : state) {
        plain += timed([&] { plainPass(buffer, file.path(), file.outputPath()); });
        const ToolRun run = roundtripProcess(file.path(), file.outputPath());
        if (run.peak < 0) {
            state.SkipWithError("oxatool roundtrip failed");
            return;
        }
        peak = std::max(peak, run.peak);
        process += Span{run.wall, 0, 0};
    }
    const double limit = 2.5 * double(file.size()) + 60e6;
    state.counters["peakMB"] = double(peak) / 1e6;
    state.counters["limitMB"] = limit / 1e6;
    state.counters["peakRatio"] = double(peak) / limit;
    state.counters["fileMB"] = double(file.size()) / 1e6;
    state.counters["process_ms"] = double(process.wall) / 1e6;
    state.counters["plainPass_ms"] = double(plain.wall) / 1e6;
    state.counters["processRatio"] = double(process.wall) / double(std::max<qint64>(plain.wall, 1));
}

} // namespace

BENCHMARK(ExamFileRoundtripPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ExamFileRead)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ExamFileWrite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ExamFileRoundtrip)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ExamFileDump)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ExamFileIndex)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    configureHeapForDocuments();
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
