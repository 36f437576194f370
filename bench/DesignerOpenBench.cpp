// The Designer on large and many-record files: its main window, offscreen, opens a file,
// selects the first and the last node of the explorer, expands the node of the most children,
// presses "*" on the file node (everything below it unfolds), shows the first testlet's last case-study tab and saves the file under another name.
// Files: the hostile case-study files of 2 and 20 MB that HostileFileBench writes (every record
// kind multiplied: empty exams, question sets, sections, style lists, tabs, exhibits), its files
// of one record kind at 2 and 20 MB (empty exams, empty question sets, sections, tabs of one
// testlet), and the 34 MB generated standard file of LargeExamFile.
//
// Each file is measured in a process of its own (this program started again with --measure),
// whose own high-water mark is its peak memory. Reported per file: the seconds of each step,
// the peak MB, "withinMemory" (1 when the peak stays within 10 x the file size + 100 MB) and,
// for each 20 MB file, "growth" = its time / the time of the 2 MB file before it (at most 12).
// Then, as a user meets them: "switchMs", the mean milliseconds of a switch from one question
// to the next (with the window's command refresh; "-" in a file without questions), and
// "findS", the seconds Find Next takes from the file node to report a word no item holds.
// Last, the item list: "listS", the seconds of selecting the exam or question set with the
// most items (its frame lists them), "listItems" their number and "listMB" the growth of the
// resident set that the selection caused (the peak of the whole run may hide it), and
// "peakAfterMB" the process's peak once the list is shown; then the milliseconds of moving its
// first item down ("moveMs") and of deleting it ("deleteMs") from the list.
//
// "DesignerOpenBench --measure FILE" measures one file and prints one line of figures;
// "DesignerOpenBench --open FILE" only opens it and prints the seconds of the open: wall clock,
// user and system processor time (for perf and taskset).

#include "MeasuringProcess.h"

#include <CaseStudyFrameUnit.h>
#include <ExamFile.h>
#include <ExplorerTree.h>
#include <ExamFrameUnit.h>
#include <ExamItemListModel.h>
#include <ExplorerNode.h>
#include <ExplorerView.h>
#include <FrameCollection.h>
#include <MainFormUnit.h>

#include <ApplicationTitle.h>
#include <FlatBorderReportView.h>
#include <MessageService.h>
#include <OXAComponents.h>
#include <OXASearch.h>
#include <TempHome.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <utility>

#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double megabyte = 1024.0 * 1024.0;

double peakMegabytes()
{
    return statusMegabytes("VmHWM");
}

// The first child of parent from row on whose node is made; null without any.
ExplorerNode *firstMadeChild(const ExplorerNode *parent, int row)
{
    for (; row < parent->childCount(); ++row) {
        if (ExplorerNode *child = parent->MadeChildNode(row))
            return child;
    }
    return nullptr;
}

// The node after node in the tree, passing the exams whose nodes are not made (they hold no
// items): a walk over the tree makes no node the user did not ask for.
ExplorerNode *nextMadeInTree(const ExplorerNode *node)
{
    if (ExplorerNode *child = firstMadeChild(node, 0))
        return child;
    for (; node->ParentNode(); node = node->ParentNode()) {
        if (ExplorerNode *sibling = firstMadeChild(node->ParentNode(), node->Row() + 1))
            return sibling;
    }
    return nullptr;
}

// The node with the most children; null in a file without nodes.
ExplorerNode *largestNode(ExplorerNode *root)
{
    ExplorerNode *largest = root;
    for (ExplorerNode *node = root; node; node = nextMadeInTree(node)) {
        if (node->childCount() > largest->childCount())
            largest = node;
    }
    return largest;
}

ExplorerNode *firstTestlet(ExplorerNode *root)
{
    for (ExplorerNode *node = root; node; node = nextMadeInTree(node)) {
        if (node->Kind() == 3 && node->Data().SubKind == 1)
            return node;
    }
    return nullptr;
}

// Selects the first testlet, shows its case-study tabs and its last tab; false without a testlet.
bool showLastTab(TAppMainForm &window)
{
    ExplorerNode *testlet = firstTestlet(window.ExamFile().RootNode());
    if (testlet == nullptr)
        return false;
    window.ExamFile().SelectNode(testlet);
    auto *frame = dynamic_cast<TCaseStudyFrame *>(window.FrameCollection().ActiveFrame());
    if (frame == nullptr)
        return false;
    frame->SelectStripTab(TCaseStudyFrame::caseStudyTab);
    frame->ActivatePage(frame->PageCount() - 1);
    QCoreApplication::processEvents();
    return true;
}

// "*" pressed in the explorer on the file node.
void pressStarOnFileNode(TAppMainForm &window)
{
    TExamFile &document = window.ExamFile();
    document.SelectNode(document.RootNode());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Asterisk, Qt::NoModifier, u"*"_s);
    QCoreApplication::sendEvent(window.ExamTree(), &press);
    QCoreApplication::processEvents();
}

ExplorerNode *lastNode(ExplorerNode *node)
{
    while (node && node->childCount() > 0)
        node = node->ChildNode(node->childCount() - 1);
    return node;
}

// The mean milliseconds of selecting each of the first question nodes in turn; -1 without any.
double questionSwitchMilliseconds(TExamFile &document)
{
    QList<ExplorerNode *> questions;
    for (ExplorerNode *node = document.RootNode(); node && questions.size() < 21; node = nextMadeInTree(node)) {
        if (node->Kind() == 4)
            questions.append(node);
    }
    if (questions.size() < 2)
        return -1;
    document.SelectNode(questions.first());
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    for (qsizetype i = 1; i < questions.size(); ++i) {
        document.SelectNode(questions.at(i));
        QCoreApplication::processEvents();
    }
    return clock.nsecsElapsed() / 1e6 / double(questions.size() - 1);
}

// The seconds of a Find Next from the file node for a word no item holds.
double missingWordFindSeconds(TExamFile &document)
{
    document.SelectNode(document.RootNode());
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    const bool found = document.FindText(u"qzxjvw"_s, SearchFlag::Forwards);
    const double seconds = clock.nsecsElapsed() / 1e9;
    return found ? -1 : seconds;
}

// The exam or question-set node with the most children; null in a file without any.
ExplorerNode *largestListNode(TExamFile &document)
{
    ExplorerNode *largest = nullptr;
    for (ExplorerNode *node = document.RootNode(); node; node = nextMadeInTree(node)) {
        const bool isList = node->Kind() == 2 || (node->Kind() == 3 && node->Data().SubKind == 0);
        if (isList && (largest == nullptr || node->childCount() > largest->childCount()))
            largest = node;
    }
    return largest;
}

struct ListFigures
{
    double seconds = -1;
    int items = 0;
    double growthMegabytes = 0;
    double moveMilliseconds = -1;
    double deleteMilliseconds = -1;
};

// Moves the list's first item down, then deletes it (answering Yes).
void moveAndDelete(TAppMainForm &window, RecordingMessageService &messages, ListFigures &figures)
{
    auto *frame = static_cast<TExamFrame *>(window.FrameCollection().FrameWidget(FrameSlot::Exam));
    if (frame->Model()->rowCount() < 2)
        return;
    frame->List()->selectionModel()->setCurrentIndex(frame->Model()->index(0, 0),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QElapsedTimer clock;
    clock.start();
    frame->acMoveExecute(2);
    QCoreApplication::processEvents();
    figures.moveMilliseconds = clock.nsecsElapsed() / 1e6;
    messages.queueAnswer(IDYES);
    clock.restart();
    frame->acDeleteExecute();
    QCoreApplication::processEvents();
    figures.deleteMilliseconds = clock.nsecsElapsed() / 1e6;
}

// Selecting the largest list from the file node, with the list drawn once.
ListFigures largestListSelection(TAppMainForm &window, RecordingMessageService &messages)
{
    TExamFile &document = window.ExamFile();
    ListFigures figures;
    ExplorerNode *node = largestListNode(document);
    if (node == nullptr)
        return figures;
    document.SelectNode(document.RootNode());
    QCoreApplication::processEvents();
    const double before = statusMegabytes("VmRSS");
    QElapsedTimer clock;
    clock.start();
    document.SelectNode(node);
    QCoreApplication::processEvents();
    figures.seconds = clock.nsecsElapsed() / 1e9;
    figures.items = node->childCount();
    figures.growthMegabytes = statusMegabytes("VmRSS") - before;
    moveAndDelete(window, messages, figures);
    return figures;
}

// The processor seconds the process has used so far, user and system.
std::pair<double, double> processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval &time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

// Runs in the measuring process: start-up, open, first node, last node, save; only start-up
// and open when openOnly.
int measure(const QString &path, bool openOnly)
{
    const TempHome home;
    int argc = 1;
    char name[] = "DesignerOpenBench";
    char *argv[] = {name, nullptr};
    QElapsedTimer clock;
    clock.start();
    QApplication application(argc, argv);
    SetApplicationTitle(u"Orvanta Designer"_s);
    RecordingMessageService messages;
    ScopedMessageService scope(messages);
    TAppMainForm window({});
    window.resize(1000, 700);
    window.show();
    QCoreApplication::processEvents();
    const double startup = clock.nsecsElapsed() / 1e9;

    TExamFile &document = window.ExamFile();
    const auto [userBefore, systemBefore] = processorSeconds();
    clock.restart();
    document.OpenFileWithPrompt(path);
    QCoreApplication::processEvents();
    const double open = clock.nsecsElapsed() / 1e9;
    if (openOnly) {
        const auto [user, system] = processorSeconds();
        std::printf("open %.3f s, user %.3f s, system %.3f s, peak %.1f MB\n", open, user - userBefore,
                    system - systemBefore, peakMegabytes());
        return document.IsOpen() ? 0 : 1;
    }
    std::fprintf(stderr, "peak after open %.1f MB\n", peakMegabytes());
    if (!document.IsOpen()) {
        std::printf("failed %s\n", qPrintable(messages.texts().join(u" | "_s)));
        return 1;
    }

    ExplorerNode *root = document.RootNode();
    clock.restart();
    document.SelectNode(root->childCount() > 0 ? root->ChildNode(0) : root);
    QCoreApplication::processEvents();
    const double first = clock.nsecsElapsed() / 1e9;
    std::fprintf(stderr, "peak after first node %.1f MB\n", peakMegabytes());
    clock.restart();
    document.SelectNode(lastNode(root));
    QCoreApplication::processEvents();
    const double last = clock.nsecsElapsed() / 1e9;
    std::fprintf(stderr, "peak after last node %.1f MB\n", peakMegabytes());
    clock.restart();
    document.Tree().SetExpanded(largestNode(root), true);
    QCoreApplication::processEvents();
    const double expand = clock.nsecsElapsed() / 1e9;
    std::fprintf(stderr, "peak after expand %.1f MB\n", peakMegabytes());
    clock.restart();
    pressStarOnFileNode(window);
    const double star = clock.nsecsElapsed() / 1e9;
    std::fprintf(stderr, "peak after * on the file node %.1f MB\n", peakMegabytes());
    clock.restart();
    const double testlet = showLastTab(window) ? clock.nsecsElapsed() / 1e9 : -1;

    clock.restart();
    const bool saved = document.SaveToFile(home.path() + u"/saved.oxa"_s);
    QCoreApplication::processEvents();
    const double save = clock.nsecsElapsed() / 1e9;
    if (!saved) {
        std::printf("failed %s\n", qPrintable(messages.texts().join(u" | "_s)));
        return 1;
    }
    const double peak = peakMegabytes();
    const double switchMs = questionSwitchMilliseconds(document);
    const double find = missingWordFindSeconds(document);
    const ListFigures list = largestListSelection(window, messages);
    std::printf("%.3f %.3f %.3f %.3f %.3f %.1f %.2f %.3f %.3f %d %.1f %.1f %.1f %.1f %.3f %.3f %.3f\n", startup, open,
                first, last, save, peak, switchMs, find, list.seconds, list.items, list.growthMegabytes, peakMegabytes(),
                list.moveMilliseconds, list.deleteMilliseconds, expand, testlet, star);
    return 0;
}

struct Figures
{
    bool ok = false;
    QString failure;
    double startup = 0, open = 0, first = 0, last = 0, save = 0, peak = 0, switchMs = -1, find = -1;
    double list = -1, listGrowth = 0, peakAfterList = 0, moveMs = -1, deleteMs = -1, expand = 0, testlet = -1, star = 0;
    int listItems = 0;
    double total() const { return open + first + last + expand + star + std::max(testlet, 0.0) + save; }
};

Figures runMeasure(const QString &path)
{
    const MeasuredLine line = runMeasuringProcess(path, 17);
    Figures figures;
    if (line.fields.isEmpty()) {
        figures.failure = line.failure;
        return figures;
    }
    const QStringList &fields = line.fields;
    figures.ok = true;
    figures.startup = fields[0].toDouble();
    figures.open = fields[1].toDouble();
    figures.first = fields[2].toDouble();
    figures.last = fields[3].toDouble();
    figures.save = fields[4].toDouble();
    figures.peak = fields[5].toDouble();
    figures.switchMs = fields[6].toDouble();
    figures.find = fields[7].toDouble();
    figures.list = fields[8].toDouble();
    figures.listItems = fields[9].toInt();
    figures.listGrowth = fields[10].toDouble();
    figures.peakAfterList = fields[11].toDouble();
    figures.moveMs = fields[12].toDouble();
    figures.deleteMs = fields[13].toDouble();
    figures.expand = fields[14].toDouble();
    figures.testlet = fields[15].toDouble();
    figures.star = fields[16].toDouble();
    return figures;
}

struct File
{
    QString label;
    QString path;
};

// Writes the files of one record kind, 2 and 20 MB of each, and adds them to files.
bool writeOneKindFiles(const QTemporaryDir &folder, QList<File> &files)
{
    for (const char *family : {"exams", "sets", "sections", "tabs"}) {
        for (const int megabytes : {2, 20}) {
            const QString name = QString::fromLatin1(family);
            File file{u"%1 %2 MB"_s.arg(name).arg(megabytes), folder.filePath(u"%1-%2.oxa"_s.arg(name).arg(megabytes))};
            if (!runProgram(QStringLiteral(HOSTILE_FILE_BENCH_PATH),
                         {u"--write-one-kind"_s, file.path, name, QString::number(megabytes)}))
                return false;
            files.append(file);
        }
    }
    return true;
}

int measureAll()
{
    QTemporaryDir folder;
    QList<File> files{{u"hostile 2 MB"_s, folder.filePath(u"hostile-2.oxa"_s)},
                      {u"hostile 20 MB"_s, folder.filePath(u"hostile-20.oxa"_s)},
                      {u"generated 34 MB"_s, folder.filePath(u"large.oxa"_s)}};
    if (!runProgram(QStringLiteral(HOSTILE_FILE_BENCH_PATH), {u"--write"_s, files[0].path, u"2048"_s})
        || !runProgram(QStringLiteral(HOSTILE_FILE_BENCH_PATH), {u"--write"_s, files[1].path, u"20480"_s})
        || !runProgram(QStringLiteral(LARGE_EXAM_FILE_PATH), {files[2].path}) || !writeOneKindFiles(folder, files)) {
        std::fprintf(stderr, "the files could not be written\n");
        return 1;
    }

    QTextStream out(stdout);
    out << "file               MB   start   open  first   last  expand    star testlet   save  peakMB  bound  withinMemory  switchMs   findS  growth\n";
    QStringList lists;
    double smallTotal = 0;
    bool allWithin = true;
    for (const File &file : files) {
        const double size = double(QFile(file.path).size()) / megabyte;
        const Figures figures = runMeasure(file.path);
        if (!figures.ok) {
            out << file.label << ": " << figures.failure << '\n';
            allWithin = false;
            continue;
        }
        const double bound = 10 * size + 100;
        const bool within = figures.peak <= bound;
        allWithin = allWithin && within;
        out << qSetFieldWidth(17) << Qt::left << file.label << qSetFieldWidth(0) << Qt::right
            << qSetRealNumberPrecision(3) << Qt::fixed << qSetFieldWidth(6) << size << qSetFieldWidth(8)
            << figures.startup << figures.open << figures.first << figures.last << figures.expand << figures.star << figures.testlet
            << figures.save
            << qSetRealNumberPrecision(0) << figures.peak << bound << qSetFieldWidth(14)
            << (within ? 1 : 0) << qSetFieldWidth(10) << qSetRealNumberPrecision(1)
            << (figures.switchMs < 0 ? u"-"_s : QString::number(figures.switchMs, 'f', 1)) << qSetFieldWidth(8)
            << (figures.find < 0 ? u"-"_s : QString::number(figures.find, 'f', 2));
        if (file.path.endsWith(u"-2.oxa"_s))
            smallTotal = figures.total();
        else if (file.path.endsWith(u"-20.oxa"_s))
            out << qSetFieldWidth(8) << qSetRealNumberPrecision(1) << figures.total() / qMax(smallTotal, 1e-6);
        out << qSetFieldWidth(0) << '\n';
        lists.append(u"%1 listS %2 listItems %3 listMB %4 peakAfterMB %5 moveMs %6 deleteMs %7"_s.arg(file.label)
                         .arg(figures.list, 0, 'f', 3)
                         .arg(figures.listItems)
                         .arg(figures.listGrowth, 0, 'f', 1)
                         .arg(figures.peakAfterList, 0, 'f', 0)
                         .arg(figures.moveMs, 0, 'f', 1)
                         .arg(figures.deleteMs, 0, 'f', 1));
    }
    for (const QString &line : std::as_const(lists))
        out << line << '\n';
    return allWithin ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && (qstrcmp(argv[1], "--measure") == 0 || qstrcmp(argv[1], "--open") == 0))
        return measure(QFile::decodeName(argv[2]), qstrcmp(argv[1], "--open") == 0);
    QCoreApplication application(argc, argv);
    return measureAll();
}
