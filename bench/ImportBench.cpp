// The question import from sources of every size and shape: the Designer's import wizard runs
// offscreen through its pages (the preview of the first and the last item included) and then
// imports into a new document through the document controller, saves it, closes it and opens
// it again; the saved file is then read and written back by oxatool roundtrip in a process of
// its own.
//
// Sources of 0.5, 5 and 50 MB in six shapes: one long line; one word a line; blank lines;
// numbered questions of every shape (choices, answers in any order, explanations, blank lines,
// descriptions, numbers past 999 that stay text); RTF of paragraph marks only; RTF with PNG
// pictures between formatted paragraphs.
//
// Each import runs in a process of its own, forked before anything was loaded, so its peak
// memory is the child's maximum resident set. Baseline: reading the same file. Reported per
// run: seconds of the import, of the save ("saveSeconds") and of opening the saved file again
// ("reopenSeconds"), the peak MB of the whole child, "withinMemory" (1 when the peak stays within
// 10 x the source + 100 MB), the roundtrip's seconds, peak MB and "roundtripSame" (1 when it
// wrote back the saved file byte for byte) and, on the 50 MB source, "growth" = its time / the
// 5 MB source's time (the target is at most 12). The saved file is also opened in a Designer of a
// fresh process, as a user reopening it does: "freshReopenSeconds", its minor page faults
// ("freshReopenFaults"), its peak MB and, on the 50 MB source, "reopenGrowth" = its time / the
// 5 MB source's.

#include "PictureHarness.h"

#include <ImportWizardFormUnit.h>
#include <MainFormUnit.h>
#include <MessageService.h>
#include <OXAMain.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 megabyte = 1024 * 1024;

QByteArray longLine(qint64 size)
{
    QByteArray bytes;
    bytes.reserve(size);
    while (bytes.size() < size)
        bytes += "lorem ipsum dolor sit amet ";
    return bytes;
}

QByteArray repeated(const QByteArray &unit, qint64 size)
{
    QByteArray bytes;
    bytes.reserve(size + unit.size());
    while (bytes.size() < size)
        bytes += unit;
    return bytes;
}

// Questions in turn of each shape the parser knows, numbered on past 999.
QByteArray questions(qint64 size)
{
    QByteArray bytes = "A description line\n\nand another\n";
    for (int n = 1; bytes.size() < size; ++n) {
        const QByteArray number = QByteArray::number(n);
        switch (n % 5) {
        case 0:
            bytes += number + ". Which two?\nA. one\nB) two\nC. three\nD. four\nAnswer: C, A\nBecause.\n\n";
            break;
        case 1:
            bytes += number + ".  A question over\ntwo lines\n\na) first\nb) second\nAns: b\n";
            break;
        case 2:
            bytes += number + ". No choices\nAnswer: A\nan explanation\nof three\nlines\n";
            break;
        case 3:
            bytes += number + ". Only text\n\n\n";
            break;
        default:
            bytes += "   " + number + ". Indented\n\tA.\ttabbed\n  B. spaced  \nANSWER : A and B\n";
            break;
        }
    }
    return bytes;
}

QByteArray rtfParagraphMarks(qint64 size)
{
    return "{\\rtf1\\ansi " + repeated("\\par ", size) + "}";
}

// A PNG of a photograph-like picture: noise over gradients, which PNG keeps poorly.
QByteArray photoPng()
{
    QImage image(320, 240, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 28);
            image.setPixel(x, y, qRgb((x + noise) & 0xFF, (y + noise) & 0xFF, (x + y) / 3 & 0xFF));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray rtfWithPictures(qint64 size)
{
    const QByteArray picture = "{\\pict\\pngblip\\picwgoal4800\\pichgoal3600 " + photoPng().toHex() + "}";
    QByteArray bytes = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}";
    for (int n = 1; bytes.size() < size; ++n) {
        const QByteArray number = QByteArray::number(n);
        bytes += number + ". Look at {\\b this} picture: " + picture + "\\par A. {\\f1 mono}\\par B. {\\ul under}\\par "
                 "Answer: B\\par\n";
    }
    return bytes + "}";
}

struct Shape
{
    const char *name;
    bool isRtf;
    QByteArray (*make)(qint64 size);
};

const Shape shapes[] = {
    {"longLine", false, longLine},
    {"wordLines", false, [](qint64 size) { return repeated("word\n", size); }},
    {"blankLines", false, [](qint64 size) { return repeated("\n", size); }},
    {"questions", false, questions},
    {"rtfParagraphs", true, rtfParagraphMarks},
    {"rtfPictures", true, rtfWithPictures},
};

struct Run
{
    double seconds = 0;
    double saveSeconds = 0;
    double reopenSeconds = 0;
    double peakMegabytes = 0;
    // The peak of each step, from the resident set at its start.
    double importPeakMegabytes = 0;
    double savePeakMegabytes = 0;
    double reopenPeakMegabytes = 0;
    int questions = 0;
    int reopenedQuestions = 0;
};

// Reads the file: the baseline.
double readSeconds(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    benchmark::DoNotOptimize(bytes.data());
    return double(timer.nsecsElapsed()) / 1e9;
}

int questionCount(TExamFile &file)
{
    return file.IsOpen() && file.Exams().Count() > 0 ? file.Exams().GetExam(0)->Count() : -1;
}

// In the child: the wizard over the source, every page, then the import into a new document,
// which is saved as savedPath, closed and opened again.
void importThroughTheWizard(const QString &path, bool isRtf, const QString &savedPath, Run &run)
{
    RecordingMessageService messages;
    ScopedMessageService scope(messages);
    QElapsedTimer timer;
    timer.start();
    TAppMainForm window({});
    TImportWizardForm wizard(window.ExamFile(), &window);
    wizard.show();
    auto *next = wizard.findChild<QPushButton *>(u"cmdNext"_s);
    wizard.findChild<QRadioButton *>(isRtf ? u"rbRTF"_s : u"rbTXT"_s)->setChecked(true);
    while (wizard.State().Page() < 5) {
        if (wizard.State().Page() == 3)
            wizard.findChild<QLineEdit *>(u"txtImportFileName"_s)->setText(path);
        next->click();
    }
    auto *items = wizard.findChild<QListWidget *>(u"lbItems"_s);
    items->setCurrentRow(items->count() - 1);
    QApplication::processEvents();
    next->click();
    next->click();
    TExamFile &file = window.ExamFile();
    if (!messages.texts().isEmpty() && !wizard.State().IsImported())
        std::fprintf(stderr, "%s\n", qPrintable(messages.texts().join(u'\n')));
    run.questions = questionCount(file);
    run.seconds = double(timer.nsecsElapsed()) / 1e9;
    run.importPeakMegabytes = peakSinceResetMegabytes();
    if (run.questions < 0)
        return;
    resetPeak();
    timer.restart();
    if (!file.SaveToFile(savedPath))
        return;
    run.saveSeconds = double(timer.nsecsElapsed()) / 1e9;
    run.savePeakMegabytes = peakSinceResetMegabytes();
    file.Close();
    QApplication::processEvents();
    resetPeak();
    timer.restart();
    file.OpenFileWithPrompt(savedPath);
    QApplication::processEvents();
    run.reopenedQuestions = questionCount(file);
    run.reopenSeconds = double(timer.nsecsElapsed()) / 1e9;
    run.reopenPeakMegabytes = peakSinceResetMegabytes();
}

struct ToolRun
{
    double seconds = -1;
    double peakMegabytes = 0;
    bool isSame = false;
};

// oxatool roundtrip over the saved file, in a process of its own.
ToolRun roundtrip(const QString &saved)
{
    const QString written = saved + u".roundtrip"_s;
    QElapsedTimer timer;
    timer.start();
    const pid_t child = fork();
    if (child == 0) {
        const QByteArray in = QFile::encodeName(saved);
        const QByteArray out = QFile::encodeName(written);
        execl(OXATOOL_PATH, "oxatool", "roundtrip", in.constData(), out.constData(), static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    ToolRun run;
    run.peakMegabytes = double(usage.ru_maxrss) / 1024;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return run;
    run.seconds = double(timer.nsecsElapsed()) / 1e9;
    QFile in(saved);
    QFile out(written);
    run.isSame = in.open(QIODevice::ReadOnly) && out.open(QIODevice::ReadOnly) && in.readAll() == out.readAll();
    QFile::remove(written);
    return run;
}

// Runs body in a child process, forked before anything was loaded, offscreen with settings and
// history in folder, and hands back what it filled in; peakMegabytes is the child's maximum
// resident set. ok is false when the child failed.
template<typename Result>
Result inChild(const QString &folder, bool &ok, const std::function<void(Result &)> &body)
{
    ok = false;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Settings and history of the child go beside the source, not into the real home.
        const QByteArray home = folder.toLocal8Bit();
        qputenv("XDG_CONFIG_HOME", home + "/config");
        qputenv("XDG_DATA_HOME", home + "/data");
        int argc = 1;
        char name[] = "ImportBench";
        char *argv[] = {name, nullptr};
        QApplication application(argc, argv);
        Result result;
        body(result);
        const ssize_t written = write(pipeEnds[1], &result, sizeof result);
        _exit(written == sizeof result ? 0 : 1);
    }
    close(pipeEnds[1]);
    Result result;
    const ssize_t got = read(pipeEnds[0], &result, sizeof result);
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    ok = got == sizeof result && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok)
        result = Result{};
    result.peakMegabytes = double(usage.ru_maxrss) / 1024;
    return result;
}

Run runChild(const QString &path, bool isRtf, const QString &savedPath)
{
    bool ok = false;
    Run run = inChild<Run>(QFileInfo(path).absolutePath(), ok,
                           [&](Run &result) { importThroughTheWizard(path, isRtf, savedPath, result); });
    if (!ok)
        run.seconds = -1;
    return run;
}

struct Reopen
{
    double seconds = -1;
    double peakMegabytes = 0;
    long pageFaults = 0;
    int questions = -1;
};

long minorPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Opens the saved file in a Designer of a process of its own, as a user reopening it does: no
// memory that an import freed is there to take the file.
Reopen reopenInFreshProcess(const QString &saved)
{
    bool ok = false;
    return inChild<Reopen>(QFileInfo(saved).absolutePath(), ok, [&saved](Reopen &reopen) {
        TAppMainForm window({});
        QApplication::processEvents();
        const long faultsBefore = minorPageFaults();
        QElapsedTimer timer;
        timer.start();
        window.ExamFile().OpenFileWithPrompt(saved);
        QApplication::processEvents();
        reopen.seconds = double(timer.nsecsElapsed()) / 1e9;
        reopen.pageFaults = minorPageFaults() - faultsBefore;
        reopen.questions = questionCount(window.ExamFile());
    });
}

QMap<QString, double> &fiveMegabyteSeconds()
{
    static QMap<QString, double> seconds;
    return seconds;
}

void BM_Import(benchmark::State &state, const Shape &shape)
{
    const qint64 size = state.range(0) * megabyte / 10; // the argument in tenths of a megabyte
    QTemporaryDir dir;
    const QString path = dir.filePath(shape.isRtf ? u"source.rtf"_s : u"source.txt"_s);
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(shape.make(size));
    }
    const double sourceMegabytes = double(QFile(path).size()) / megabyte;
    const QString saved = dir.filePath(u"imported.oxa"_s);
    Run run;
    for (auto _ : state) {
        run = runChild(path, shape.isRtf, saved);
        state.SetIterationTime(std::max(run.seconds, 1e-6));
    }
    const double baseline = readSeconds(path);
    const ToolRun tool = roundtrip(saved);
    const Reopen reopen = reopenInFreshProcess(saved);
    state.counters["sourceMB"] = sourceMegabytes;
    state.counters["seconds"] = run.seconds;
    state.counters["saveSeconds"] = run.saveSeconds;
    state.counters["reopenSeconds"] = run.reopenSeconds;
    state.counters["savedMB"] = double(QFileInfo(saved).size()) / megabyte;
    state.counters["peakMB"] = run.peakMegabytes;
    state.counters["importPeakMB"] = run.importPeakMegabytes;
    state.counters["savePeakMB"] = run.savePeakMegabytes;
    state.counters["reopenPeakMB"] = run.reopenPeakMegabytes;
    state.counters["freshReopenSeconds"] = reopen.seconds;
    state.counters["freshReopenFaults"] = double(reopen.pageFaults);
    state.counters["freshReopenPeakMB"] = reopen.peakMegabytes;
    state.counters["questions"] = run.questions;
    state.counters["reopened"] = run.reopenedQuestions;
    state.counters["roundtripSeconds"] = tool.seconds;
    state.counters["roundtripPeakMB"] = tool.peakMegabytes;
    state.counters["roundtripSame"] = tool.isSame ? 1 : 0;
    state.counters["ratio"] = run.seconds / std::max(baseline, 1e-6);
    state.counters["withinMemory"] = run.peakMegabytes <= 10 * sourceMegabytes + 100 ? 1 : 0;
    const QString name = QString::fromLatin1(shape.name);
    const QString reopenName = name + u"/reopen"_s;
    if (state.range(0) == 50) {
        fiveMegabyteSeconds()[name] = run.seconds;
        fiveMegabyteSeconds()[reopenName] = reopen.seconds;
    }
    if (state.range(0) == 500) {
        state.counters["growth"] = run.seconds / std::max(fiveMegabyteSeconds().value(name), 1e-6);
        state.counters["reopenGrowth"] = reopen.seconds / std::max(fiveMegabyteSeconds().value(reopenName), 1e-6);
    }
}

void registerBenchmarks()
{
    for (const Shape &shape : shapes) {
        const std::string name = "BM_Import/" + std::string(shape.name);
        benchmark::RegisterBenchmark(name.c_str(), [&shape](benchmark::State &state) { BM_Import(state, shape); })
            ->Arg(5)
            ->Arg(50)
            ->Arg(500)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    }
}

} // namespace

int main(int argc, char **argv)
{
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
