// Index building of the Manager's reader against reading the same file's bytes once.
// Reports "ratio" = index time / read time; the target is at most 1.5.

#include "LargeExam.h"

#include <OXAExams.h>
#include <OXAQuestions.h>
#include <OXAReader.h>
#include <OXAStream.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// A standard file of 26 exams with 4000 questions: rich text of a few KB each, a background
// picture on every fourth question and exhibits on every tenth (about 80 MB).
QString writeLargeFile(const QTemporaryDir &dir)
{
    const LargeExamPayloads payloads = makeLargeExamPayloads(42, 4096, 60000, 20000);

    TExamCollection exams;
    // 26 exams of 154 questions give 4004 questions, numbered n = e * 154 + q across the whole
    // file.
    for (int e = 0; e < 26; ++e) {
        auto exam = std::make_unique<TExam>(0);
        for (int q = 0; q < 154; ++q) {
            const int n = e * 154 + q;
            // Every fourth question is kind 2; the rest follow n's parity: n = 4 gives 2, n = 5
            // gives 1, n = 6 gives 0.
            const quint8 kind = n % 4 == 0 ? 2 : quint8(n % 2);
            exam->AddQuestion(makeLargeExamQuestion(n, kind, n % 7, payloads, 2));
        }
        exams.Add(std::move(exam));
    }

    const QString path = dir.filePath(u"large.oxa"_s);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // The header and file fields are written in a fixed order, so moving any write shifts every
    // field after it.
    for (const int byte : {0x85, 0xA8, 1, 1, 0})
        WriteByte(file, quint8(byte));
    WriteScrambledString(u"000-000"_s, file);
    WriteScrambledString(u"Large"_s, file);
    WriteInteger(file, 800);
    WriteInteger(file, 120);
    WriteScrambledString(u"1.0"_s, file);
    for (int i = 0; i < 4; ++i)
        WriteDouble(file, 45000);
    WriteBoolean(file, false);
    WriteBoolean(file, false);
    WriteBlock(QByteArray(), file);
    QByteArray styles;
    {
        QBuffer buffer(&styles);
        buffer.open(QIODevice::WriteOnly);
        WriteInteger(buffer, 0);
        WriteInteger(buffer, 0);
    }
    WriteScrambledBlock(styles, file);
    WriteScrambledBlock(payloads.Text, file);
    // Seven sections follow, each written as its number and then its name.
    WriteInteger(file, 7);
    for (int s = 0; s < 7; ++s) {
        WriteInteger(file, s);
        WriteScrambledString(u"Section %1"_s.arg(s), file);
    }
    exams.WriteToStream(file);
    // The file ends with the position reached after the exams, stored as a 32-bit integer.
    WriteInteger(file, qint32(file.pos()));
    return path;
}

qint64 readFileOnce(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    std::vector<char> buffer(1 << 20);
    qint64 total = 0;
    // Reads 1 MiB chunks until read answers 0 at the end or -1 on error; only the byte count is
    // kept.
    for (qint64 n; (n = file.read(buffer.data(), qint64(buffer.size()))) > 0;)
        total += n;
    return total;
}

int buildIndex(const QString &path)
{
    const std::unique_ptr<TOXAReader> reader = TOXAReader::CreateFromFile(path);
    // Each timed call creates the reader and builds the whole index, so the index time includes
    // opening the file.
    reader->indexWholeFile();
    return reader->TotalQuestionCount();
}

void BM_IndexAgainstReadingTheFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = writeLargeFile(dir);
    readFileOnce(path);   // both measurements start from the page cache
    qint64 readNs = 0;
    qint64 indexNs = 0;
    QElapsedTimer timer;
    // Each iteration times one plain read and then one index build, and sums nanoseconds over all
    // iterations.
    for (auto _ : state) {
        timer.start();
        benchmark::DoNotOptimize(readFileOnce(path));
        readNs += timer.nsecsElapsed();
        timer.start();
        benchmark::DoNotOptimize(buildIndex(path));
        indexNs += timer.nsecsElapsed();
    }
    state.counters["fileMB"] = double(QFile(path).size()) / 1e6;
    state.counters["readMs"] = double(readNs) / 1e6 / double(state.iterations());
    state.counters["indexMs"] = double(indexNs) / 1e6 / double(state.iterations());
    // ratio divides the sums, so the iteration count cancels: 10 reads of 50 ms against 10 builds
    // of 60 ms give 1.2.
    state.counters["ratio"] = double(indexNs) / double(readNs);
}

} // namespace

// A fixed 10 iterations keeps both sums over the same number of runs.
BENCHMARK(BM_IndexAgainstReadingTheFile)->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
