// Reading a whole exam file into the model against a baseline that only reads the same bytes
// and unscrambles them. Reports "ratio" = model read time / baseline time.

#include "LargeExam.h"

#include <ExamDocument.h>
#include <OXAMain.h>
#include <OXAStream.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// A case-study file and a standard file share the generator: 40000 questions of every class,
// with rich text of a few hundred bytes, exhibits on every tenth and a picture on every
// picture question.
QString writeLargeFile(const QTemporaryDir &folder)
{
    const LargeExamPayloads payloads = makeLargeExamPayloads(7, 600, 4000, 2000);
    const quint8 kinds[] = {0, 1, 2, 3, 4, 5, 7, 8, 9};

    ExamDocument document;
    for (int s = 0; s < 20; ++s)
        document.Sections().Add(u"Section "_s + QString::number(s + 1));
    for (int e = 0; e < 20; ++e) {
        TExam *exam = document.Exams().Add(GetExamClass(0).Create(0));
        for (int q = 0; q < 2000; ++q) {
            const int n = e * 2000 + q;
            exam->AddQuestion(makeLargeExamQuestion(n, kinds[n % 9], n % 20 + 1, payloads));
        }
    }
    const QString path = folder.filePath(u"large.oxa"_s);
    document.SaveToFile(path, ExamDocument::DateStamp::KeepAsRead);
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void ExamFileReadIntoModel(benchmark::State &state)
{
    const QTemporaryDir folder;
    const QString path = writeLargeFile(folder);
    qint64 modelNanoseconds = 0;
    qint64 baselineNanoseconds = 0;
    qint64 questions = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        {
            QByteArray bytes = readFile(path);
            UnscrambleBuffer(bytes);
            benchmark::DoNotOptimize(bytes.data());
        }
        baselineNanoseconds += timer.nsecsElapsed();

        timer.restart();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        QBuffer buffer;
        buffer.setData(file.readAll());
        buffer.open(QIODevice::ReadOnly);
        const std::unique_ptr<ExamDocument> document = ExamDocument::Read(buffer);
        questions = document->Exams().GetQuestionCount();
        modelNanoseconds += timer.nsecsElapsed();
    }
    state.counters["questions"] = double(questions);
    state.counters["model_ms"] = double(modelNanoseconds) / 1e6 / double(state.iterations());
    state.counters["baseline_ms"] = double(baselineNanoseconds) / 1e6 / double(state.iterations());
    state.counters["ratio"] = baselineNanoseconds > 0 ? double(modelNanoseconds) / double(baselineNanoseconds) : 0.0;
}

} // namespace

BENCHMARK(ExamFileReadIntoModel)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
