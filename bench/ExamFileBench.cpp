// Reading a whole exam file into the model against a baseline that only reads the same bytes
// and unscrambles them. Reports "ratio" = model read time / baseline time.

#include <ExamDocument.h>
#include <OXAMain.h>
#include <OXAStream.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray randomBytes(QRandomGenerator &random, qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

// A case-study file and a standard file share the generator: 40000 questions of every class,
// with rich text of a few hundred bytes, exhibits on every tenth and a picture on every
// picture question.
QString writeLargeFile(const QTemporaryDir &folder)
{
    QRandomGenerator random(7);
    const QByteArray text = randomBytes(random, 600);
    const QByteArray picture = randomBytes(random, 4000);
    const QByteArray exhibits = randomBytes(random, 2000);
    const quint8 kinds[] = {0, 1, 2, 3, 4, 5, 7, 8, 9};

    ExamDocument document;
    for (int s = 0; s < 20; ++s)
        document.Sections().Add(u"Section "_s + QString::number(s + 1));
    for (int e = 0; e < 20; ++e) {
        TExam *exam = document.Exams().Add(GetExamClass(0).Create(0));
        for (int q = 0; q < 2000; ++q) {
            const int n = e * 2000 + q;
            const quint8 kind = kinds[n % 9];
            std::unique_ptr<TQuestion> question = GetQuestionClass(kind).Create(kind);
            question->SetSectionId(n % 20 + 1);
            question->SetQuestionData(text);
            question->SetAnswerData("AB");
            if (n % 10 == 0) {
                question->SetExhibitCount(2);
                question->SetExhibits(exhibits);
            }
            if (auto *image = dynamic_cast<TImageQuestion *>(question.get())) {
                image->SetQuestionText(text);
                image->SetPicture(picture);
            }
            exam->AddQuestion(std::move(question));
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
