// The score report of an exam of many sections, in the Manager offscreen as a candidate meets it:
// the exam (one question in each of 300, 1,000 and 3,000 sections) is started and ended with End
// Exam, which builds the report and shows it laid out whole; then Print Report prints it to a
// PDF file. The History's Score Report and Print Report build the same document.
//
// Each file is measured in a process of its own (this program started again with --measure),
// whose high-water mark is its peak memory. Times are processor seconds of the process.
// Reported per file: "seconds" (End Exam up to the report laid out), "printSeconds" (Print
// Report to a file), "peakMB", "fileMB", "withinMemory" (1 when the peak stays within 10 x the
// file size + 100 MB), "underOneSecond" (1 when End Exam took less than a second) and, for the
// 3,000 sections, "growth" = its seconds / the seconds of the 300 (at most about 12: a section
// costs the same however many there are).
//
// Then the History: a score history of 10,000 and 100,000 records whose last record is an exam of
// 1,000 sections, of the usual records and of the shortest the Manager writes (kind 1), measured
// the same way. Reported per file: "historySeconds" (the history read
// and its dialog shown with every record listed), "reportSeconds" (the last record selected and
// its Score Report shown laid out whole), "printSeconds" (its Print Report to a file through the
// print dialog's "Print to File..."), "peakMB", "fileMB", "withinMemory", "underOneSecond" (1 when
// the Score Report took less than a second) and, for the 100,000 records, "growth" = its
// historySeconds / those of the 10,000 of the same kind.
//
// "ScoreReportBench --measure FILE" measures one file (an exam, or a history: FILE.dat, also a
// damaged one, which the load rewrites beside its damaged copy) and prints one line of figures;
// "ScoreReportBench --write FILE SECTIONS" writes the exam of SECTIONS sections, to try by hand;
// "ScoreReportBench --write-history FILE RECORDS [shortest]" the history of RECORDS records
// measured here.

#include "HistoryRecords.h"
#include "MeasuringProcess.h"

#include <ExamFormUnit.h>
#include <HistoryFile.h>
#include <HistoryFormUnit.h>
#include <ScoreReportFrameUnit.h>
#include <ScoreReportViewerUnit.h>

#include <BuiltInStyles.h>
#include <ExamDocument.h>
#include <MessageService.h>
#include <OXAMain.h>
#include <OXAQuestions.h>
#include <OXAReader.h>
#include <QuestionLayouts.h>
#include <RVDocument.h>
#include <RVFCodec.h>
#include <RVPropertyList.h>
#include <TempHome.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QHash>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double megabyte = 1024.0 * 1024.0;

QByteArray oneParagraph(const QString &text)
{
    RVDocument document;
    document.items.append(RVItem::makeText(0, 0, text, false));
    return writeRVFDocument(document);
}

// One exam of one multiple-choice question in each of the given number of sections.
void writeSectionsExam(const QString &path, int sections)
{
    ExamDocument document;
    TFileProperties &properties = document.Properties();
    properties.ExamNumber = u"070-640"_s;
    properties.ExamTitle = u"Exam of many sections"_s;
    properties.PassingScore = 700;
    document.Styles() = writeStylesRecord(makeBuiltInStyleTable());
    TExam *exam = document.Exams().Add(GetExamClass(0).Create(0));
    for (int s = 1; s <= sections; ++s) {
        document.Sections().Add(u"Section %1 of the exam"_s.arg(s));
        auto question = std::make_unique<TMultipleChoiceQuestion>(quint8(0));
        question->SetNumberOfChoices(2);
        question->SetComplexity(1);
        question->SetSectionId(s);
        ChoiceQuestionData data;
        data.QuestionText = oneParagraph(u"Question %1?"_s.arg(s));
        data.ChoiceTexts = {oneParagraph(u"Yes"_s), oneParagraph(u"No"_s)};
        data.Explanation = oneParagraph(QString());
        question->SetQuestionData(WriteChoiceQuestionData(data));
        question->SetAnswerData("A");
        exam->AddQuestion(std::move(question));
    }
    document.SaveToFile(path, ExamDocument::DateStamp::KeepAsRead);
}

// Runs in the measuring process: the exam started, ended, its report laid out and printed.
int measureExam(const QString &path, const TempHome &home, RecordingMessageService &messages)
{
    TExamForm form;
    form.resize(1000, 700);
    form.show();
    QCoreApplication::processEvents();
    std::unique_ptr<TOXAReader> reader = TOXAReader::CreateFromFile(path);
    reader->indexWholeFile();
    if (!form.StartExam(path, std::move(reader), {})) {
        std::printf("failed to start: %s\n", qPrintable(messages.texts().join(u" | "_s)));
        return 1;
    }
    form.cmdNextClick();
    QCoreApplication::processEvents();

    // Ending with items unanswered is confirmed.
    messages.queueAnswer(IDYES);
    double processor = processorSeconds();
    form.cmdEndExamClick();
    QTextDocument &report = form.ScoreReport->Document();
    const QSizeF size = report.documentLayout()->documentSize();
    QCoreApplication::processEvents();
    const double seconds = processorSeconds() - processor;
    if (form.ScoreReport->SectionCount() < 1 || size.height() <= 0) {
        std::printf("failed to end: %s\n", qPrintable(messages.texts().join(u" | "_s)));
        return 1;
    }

    QPrinter printer;
    printer.setOutputFileName(home.path() + u"/report.pdf"_s);
    processor = processorSeconds();
    PrintScoreReport(report, printer, u"070-640"_s);
    const double printSeconds = processorSeconds() - processor;
    if (QFile(printer.outputFileName()).size() <= 0) {
        std::printf("failed to print\n");
        return 1;
    }
    std::printf("%d %.3f %.3f %.1f\n", form.ScoreReport->SectionCount(), seconds, printSeconds,
                statusMegabytes("VmHWM"));
    return 0;
}

// Answers the History's dialogs as the candidate does: the Score Report viewer is shown with its
// report laid out, the print dialog is left through "Print to File..." and the file dialog
// behind it names pdf.
void answerHistoryDialogs(RecordingMessageService &messages, const QString &pdf)
{
    messages.setDialogHandler([pdf](QDialog &dialog) {
        if (auto *viewer = qobject_cast<TScoreReportViewer *>(&dialog)) {
            viewer->show();
            viewer->ScoreReport()->Document().documentLayout()->documentSize();
            QCoreApplication::processEvents();
            viewer->hide();
            return int(QDialog::Accepted);
        }
        if (auto *print = qobject_cast<QPrintDialog *>(&dialog)) {
            if (auto *toFile = print->findChild<QPushButton *>(u"PrintToFileButton"_s))
                toFile->click();
            return int(QDialog::Rejected);
        }
        if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
            files->selectFile(pdf);
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    });
}

// Runs in the measuring process: the history read and listed, its last record's Score Report
// shown and printed.
int measureHistory(const QString &path, const TempHome &home, RecordingMessageService &messages)
{
    const QString pdf = home.path() + u"/history-report.pdf"_s;
    answerHistoryDialogs(messages, pdf);

    double processor = processorSeconds();
    ScoreHistory history(path);
    // A damaged one (say torn, without its index) is measured as the Manager takes it: read up
    // to the damage, copied aside and rewritten.
    const ScoreHistory::LoadResult loaded = history.LoadHistory();
    if (loaded != ScoreHistory::LoadResult::Loaded && loaded != ScoreHistory::LoadResult::Damaged) {
        std::printf("failed to read the history\n");
        return 1;
    }
    THistoryForm form(history, false, {});
    form.show();
    QCoreApplication::processEvents();
    const double historySeconds = processorSeconds() - processor;
    auto *list = form.findChild<QTreeView *>(u"lvHistory"_s);
    if (list == nullptr || list->model()->rowCount() != history.Count()) {
        std::printf("the records are not listed\n");
        return 1;
    }

    processor = processorSeconds();
    list->setCurrentIndex(list->model()->index(history.Count() - 1, 0));
    list->scrollTo(list->currentIndex());
    QCoreApplication::processEvents();
    if (form.selectedIndex() != history.Count() - 1) {
        std::printf("the last record is not selected\n");
        return 1;
    }
    form.acViewExecute();
    const double reportSeconds = processorSeconds() - processor;

    processor = processorSeconds();
    form.acPrintExecute();
    const double printSeconds = processorSeconds() - processor;
    if (QFile(pdf).size() <= 0 || !messages.texts().isEmpty()) {
        std::printf("failed to print: %s\n", qPrintable(messages.texts().join(u" | "_s)));
        return 1;
    }
    std::printf("%d %.3f %.3f %.3f %.1f\n", history.Count(), historySeconds, reportSeconds, printSeconds,
                statusMegabytes("VmHWM"));
    return 0;
}

// The measuring process: offscreen, in a home of its own, its boxes answered through a recording
// service; a history (FILE.dat) or an exam measured.
int measure(const QString &path)
{
    const TempHome home;
    int argc = 1;
    char name[] = "ScoreReportBench";
    char *argv[] = {name, nullptr};
    QApplication application(argc, argv);
    RecordingMessageService messages;
    ScopedMessageService scope(messages);
    return path.endsWith(u".dat"_s) ? measureHistory(path, home, messages) : measureExam(path, home, messages);
}

// The exam file of the given sections, written once for the run.
QString sectionsExamFile(int sections)
{
    static QTemporaryDir folder;
    static QHash<int, QString> paths;
    if (!paths.contains(sections)) {
        const QString path = folder.filePath(u"sections%1.oxa"_s.arg(sections));
        writeSectionsExam(path, sections);
        paths.insert(sections, path);
    }
    return paths.value(sections);
}

// Runs the measuring process on path for each iteration, timed by the second field of its line,
// and answers the fields of the line, empty when it failed (the benchmark then skips with what it
// said). Sets "peakMB" from the last field, "fileMB" and "withinMemory".
QStringList measureInProcess(benchmark::State &state, const QString &path, qsizetype fieldCount)
{
    MeasuredLine line;
    for (auto _ : state) {
        line = runMeasuringProcess(path, fieldCount);
        state.SetIterationTime(line.fields.isEmpty() ? 0 : line.fields[1].toDouble());
    }
    if (line.fields.isEmpty()) {
        state.SkipWithError(qPrintable(line.failure));
        return {};
    }
    const double peak = line.fields.last().toDouble();
    const double fileMegabytes = double(QFile(path).size()) / megabyte;
    state.counters["peakMB"] = peak;
    state.counters["fileMB"] = fileMegabytes;
    state.counters["withinMemory"] = peak <= 10 * fileMegabytes + 100 ? 1 : 0;
    return line.fields;
}

// Remembers the seconds of count and sets "growth" against those of a tenth of count, when that
// was measured before.
void setGrowth(benchmark::State &state, QHash<int, double> &secondsByCount, int count, double seconds)
{
    secondsByCount.insert(count, seconds);
    if (secondsByCount.contains(count / 10))
        state.counters["growth"] = seconds / std::max(secondsByCount.value(count / 10), 1e-6);
}

void BM_ScoreReport(benchmark::State &state)
{
    static QHash<int, double> secondsBySections;
    const int sections = int(state.range(0));
    const QStringList fields = measureInProcess(state, sectionsExamFile(sections), 4);
    if (fields.isEmpty())
        return;
    const double seconds = fields[1].toDouble();
    state.counters["rows"] = fields[0].toInt();
    state.counters["seconds"] = seconds;
    state.counters["printSeconds"] = fields[2].toDouble();
    state.counters["underOneSecond"] = seconds < 1 ? 1 : 0;
    setGrowth(state, secondsBySections, sections, seconds);
}

// A history of the given records of a kind, the last of 1,000 sections.
void writeHistory(const QString &path, int records, HistoryRecordKind kind)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(historyBytes(records, 0, 1000, kind)) < 0)
        std::abort();
}

// The history of the given records of a kind, written once for the run.
QString historyFile(int records, HistoryRecordKind kind)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(u"history%1-%2.dat"_s.arg(records).arg(int(kind)));
    if (!QFile::exists(path))
        writeHistory(path, records, kind);
    return path;
}

// Arguments: the records, and their kind (0 the usual, 1 the shortest).
void BM_HistoryReport(benchmark::State &state)
{
    static QHash<int, double> secondsByRecords[2];
    const int records = int(state.range(0));
    const auto kind = HistoryRecordKind(state.range(1));
    const QStringList fields = measureInProcess(state, historyFile(records, kind), 5);
    if (fields.isEmpty())
        return;
    const double seconds = fields[1].toDouble();
    const double reportSeconds = fields[2].toDouble();
    state.counters["records"] = fields[0].toInt();
    state.counters["historySeconds"] = seconds;
    state.counters["reportSeconds"] = reportSeconds;
    state.counters["printSeconds"] = fields[3].toDouble();
    state.counters["underOneSecond"] = reportSeconds < 1 ? 1 : 0;
    setGrowth(state, secondsByRecords[state.range(1)], records, seconds);
}

} // namespace

BENCHMARK(BM_ScoreReport)->Arg(300)->Arg(1000)->Arg(3000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_HistoryReport)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && qstrcmp(argv[1], "--measure") == 0)
        return measure(QFile::decodeName(argv[2]));
    if (argc == 4 && qstrcmp(argv[1], "--write") == 0) {
        writeSectionsExam(QFile::decodeName(argv[2]), std::max(1, std::atoi(argv[3])));
        return 0;
    }
    if ((argc == 4 || argc == 5) && qstrcmp(argv[1], "--write-history") == 0) {
        const bool isShortest = argc == 5 && qstrcmp(argv[4], "shortest") == 0;
        writeHistory(QFile::decodeName(argv[2]), std::max(1, std::atoi(argv[3])),
                     isShortest ? HistoryRecordKind::Shortest : HistoryRecordKind::Usual);
        return 0;
    }
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
