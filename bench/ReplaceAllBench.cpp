// Replace All in the Designer, offscreen, as an author uses it: the file is opened, the Replace
// dialog's Replace All replaces "Paragraph" with "Para" from the file node down, and the file is
// saved. Files (written by HostileFileBench): one question whose text has 2,000, 20,000, 60,000
// or 200,000 paragraphs (and 9,900 and 99,000, just below the length asked about), each with one hit (the long ones are shown a part at a time and
// replaced in without being taken whole; the author is asked about the longest first, and says yes);
// the same in a testlet's overview, its one tab and the description at 20,000 and 200,000; and
// files of 2,000 and 20,000 questions of three such paragraphs each. Over case studies, "Text"
// is replaced with "Txt": in one testlet of 2,000 and 20,000 tabs of one hit each (a tab left
// behind lets go of its page), and in files of 1,000 and 10,000 testlets of one such tab (the
// explorer unfolds each testlet it visits).
//
// Each file is measured in a process of its own (this program started again with --measure),
// whose high-water mark is its peak memory. Times are processor seconds of the process (on a
// busy machine the wall clock mostly tells how long it waited), the wall clock beside them.
// Reported per file: "hits" (the replacements), "seconds" (Replace All alone), "wall",
// "baseline" (a Find Next of a word the file does not hold, from
// the same start: every text read once), "ratio" = seconds / baseline, "growth" for the 20,000
// and 200,000 hit cells and the 20,000 questions = their seconds / the seconds of the file of
// 10 x fewer hits or questions (at most about 12: nothing a text or a question leaves behind
// makes the next one slower), "peakMB", "fileMB" and "withinMemory" (1 when the peak stays
// within 10 x the file size + 100 MB).
//
// "ReplaceAllBench --measure FILE" measures one file and prints one line of figures.

#include "DesignerHarness.h"
#include "MeasuringProcess.h"

#include <ExamFile.h>
#include <ExplorerNode.h>
#include <FindReplaceState.h>
#include <MainFormUnit.h>

#include <ApplicationTitle.h>
#include <MessageService.h>
#include <OXAExams.h>
#include <OXASearch.h>
#include <TempHome.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double megabyte = 1024.0 * 1024.0;

// Runs in the measuring process: open, the baseline search, Replace All, save. The files of
// case studies (named "tabs..." and "testlets...") replace "Text", the others "Paragraph".
int measure(const QString &path)
{
    const bool isCaseStudy = QFileInfo(path).fileName().startsWith(u"t"_s);
    const QString word = isCaseStudy ? u"Text"_s : u"Paragraph"_s;
    const TempHome home;
    int argc = 1;
    char name[] = "ReplaceAllBench";
    char *argv[] = {name, nullptr};
    QApplication application(argc, argv);
    SetApplicationTitle(u"Orvanta Designer"_s);
    RecordingMessageService messages;
    ScopedMessageService scope(messages);
    TAppMainForm window({});
    window.resize(1000, 700);
    window.show();
    QCoreApplication::processEvents();

    TExamFile &document = window.ExamFile();
    document.OpenFileWithPrompt(path);
    QCoreApplication::processEvents();
    if (!document.IsOpen()) {
        std::printf("failed %s\n", qPrintable(messages.texts().join(u" | "_s)));
        return 1;
    }
    document.SelectNode(document.RootNode());
    QCoreApplication::processEvents();
    double processor = processorSeconds();
    const bool found = document.FindText(u"qzxjvw"_s, SearchFlag::Forwards);
    const double baseline = processorSeconds() - processor;

    // A testlet's overview is searched from its testlet only: the search from the file node
    // reaches testlets by their tabs.
    ExplorerNode *start = document.RootNode();
    if (QFileInfo(path).fileName().startsWith(u"cell-overview"_s))
        start = findNode(*start, [](const ExplorerNode &node) { return dynamic_cast<TTestlet *>(node.Item()) != nullptr; });
    document.SelectNode(start);
    QCoreApplication::processEvents();
    FindReplaceState &state = document.FindState();
    state.ReplaceDialog().FindWhat = word;
    state.ReplaceDialog().ReplaceWith = isCaseStudy ? u"Txt"_s : u"Para"_s;
    state.ReplaceDialog().Down = true;
    messages.clear();
    // The 200,000 paragraphs are asked about before the first replacement is made in them.
    messages.queueAnswer(IDYES);
    QElapsedTimer clock;
    clock.start();
    processor = processorSeconds();
    const int hits = state.ReplaceAllClick();
    QCoreApplication::processEvents();
    const double seconds = processorSeconds() - processor;
    const double wall = clock.nsecsElapsed() / 1e9;
    const bool isEnded = messages.texts().value(messages.texts().size() - 1) == u"Cannot find \"%1\""_s.arg(word);
    const bool saved = document.SaveToFile(home.path() + u"/saved.oxa"_s);
    if (found || !isEnded || !saved) {
        std::printf("failed %s\n", qPrintable(messages.texts().join(u" | "_s)));
        return 1;
    }
    std::printf("%d %.3f %.3f %.1f %.3f\n", hits, seconds, baseline, statusMegabytes("VmHWM"), wall);
    return 0;
}

struct Figures
{
    bool ok = false;
    QString failure;
    int hits = 0;
    double seconds = 0, baseline = 0, peak = 0, wall = 0;
};

Figures runMeasure(const QString &path)
{
    const MeasuredLine line = runMeasuringProcess(path, 5);
    Figures figures;
    figures.failure = line.failure;
    if (line.fields.isEmpty())
        return figures;
    figures.ok = true;
    figures.hits = line.fields[0].toInt();
    figures.seconds = line.fields[1].toDouble();
    figures.baseline = line.fields[2].toDouble();
    figures.peak = line.fields[3].toDouble();
    figures.wall = line.fields[4].toDouble();
    return figures;
}

// The files, written once for the run, and the seconds of each cell by its hits.
class Files
{
public:
    static Files &instance()
    {
        static Files files;
        return files;
    }

    // "cell" COUNT: one question text of COUNT paragraphs ("cell-overview", "cell-tab",
    // "cell-description": the overview, the tab or the description of COUNT paragraphs);
    // "questions" COUNT: COUNT questions of three paragraphs; "tabs" COUNT: one testlet of COUNT
    // tabs; "testlets" COUNT: COUNT testlets.
    QString fileOf(const QString &shape, int count)
    {
        const QString key = shape + QString::number(count);
        if (!m_paths.contains(key)) {
            const QString path = m_dir.filePath(key + u".oxa"_s);
            const QString number = QString::number(count);
            QStringList arguments{u"--write-many-questions"_s, path, number, u"3"_s};
            if (shape == u"cell"_s)
                arguments = {u"--write-long-text"_s, path, u"question"_s, number};
            else if (shape.startsWith(u"cell-"_s))
                arguments = {u"--write-long-text"_s, path, shape.mid(5), number};
            else if (shape == u"tabs"_s)
                arguments = {u"--write-many-tabs"_s, path, number, u"0"_s};
            else if (shape == u"testlets"_s)
                arguments = {u"--write-many-testlets"_s, path, number};
            const bool written = runProgram(QStringLiteral(HOSTILE_FILE_BENCH_PATH), arguments);
            m_paths.insert(key, written ? path : QString());
        }
        return m_paths.value(key);
    }

    // The seconds of each file measured, by shape and count.
    QHash<QString, QHash<int, double>> seconds;

private:
    QTemporaryDir m_dir;
    QHash<QString, QString> m_paths;
};

void BM_ReplaceAll(benchmark::State &state, const QString &shape)
{
    Files &files = Files::instance();
    const int count = int(state.range(0));
    const QString path = files.fileOf(shape, count);
    if (path.isEmpty()) {
        state.SkipWithError("the file could not be written");
        return;
    }
    Figures figures;
    for (auto _ : state) {
        figures = runMeasure(path);
        state.SetIterationTime(figures.ok ? figures.seconds : 0);
    }
    if (!figures.ok) {
        state.SkipWithError(qPrintable(figures.failure));
        return;
    }
    const double fileMegabytes = double(QFile(path).size()) / megabyte;
    state.counters["hits"] = figures.hits;
    state.counters["seconds"] = figures.seconds;
    state.counters["wall"] = figures.wall;
    state.counters["baseline"] = figures.baseline;
    state.counters["ratio"] = figures.seconds / std::max(figures.baseline, 1e-6);
    state.counters["peakMB"] = figures.peak;
    state.counters["fileMB"] = fileMegabytes;
    state.counters["withinMemory"] = figures.peak <= 10 * fileMegabytes + 100 ? 1 : 0;
    QHash<int, double> &measured = files.seconds[shape];
    measured.insert(count, figures.seconds);
    if (measured.contains(count / 10))
        state.counters["growth"] = figures.seconds / std::max(measured.value(count / 10), 1e-6);
}

} // namespace

BENCHMARK_CAPTURE(BM_ReplaceAll, cell, u"cell"_s)
    ->Arg(2000)->Arg(20000)->Arg(60000)->Arg(200000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
// Just below the length past which the author is asked before a text is taken whole, and a tenth of it.
BENCHMARK_CAPTURE(BM_ReplaceAll, cellBelowAsking, u"cell"_s)
    ->Arg(9900)->Arg(99000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_ReplaceAll, overview, u"cell-overview"_s)
    ->Arg(20000)->Arg(200000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_ReplaceAll, tab, u"cell-tab"_s)
    ->Arg(20000)->Arg(200000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_ReplaceAll, description, u"cell-description"_s)
    ->Arg(20000)->Arg(200000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_ReplaceAll, questions, u"questions"_s)
    ->Arg(2000)->Arg(20000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_ReplaceAll, tabs, u"tabs"_s)
    ->Arg(2000)->Arg(20000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_ReplaceAll, testlets, u"testlets"_s)
    ->Arg(1000)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && qstrcmp(argv[1], "--measure") == 0)
        return measure(QFile::decodeName(argv[2]));
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
