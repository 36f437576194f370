/*
 * Rebuilds a stored exam run from a Score History record's answers block so the exam window can
 * show it again, and saves a finished run's record and answers to the history. A replay reads the
 * stored exam paths and checksum from the record's answers, finds the exam file whose CRC-32
 * matches, opens it through the ReplayHost, and reads the run options and entries. It then hands
 * them to the Restore function that the file kind and start mode choose. Each Restore function
 * checks the entries against the exam file's counts and indexes and fills the run's items, display
 * order and review rows. Only after that is the score report built from the record and the
 * restored items, and the run passed to the host; ReplayHistoryAnswers wraps this, turning
 * exceptions into message boxes and result codes.
 */
#include "HistoryReplay.h"

#include "ExamRunState.h"
#include "HistoryFile.h"
#include "ManagerNames.h"
#include "OXAReaderItemSource.h"

#include <ChoiceLabel.h>
#include <FileErrors.h>
#include <MessageService.h>
#include <OXACrc.h>
#include <OXAExceptions.h>
#include <OXAStream.h>
#include <ReadLockedFile.h>

#include <QBuffer>
#include <QFileInfo>

#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The exam file among the paths a record names: the first whose CRC-32 is the stored one.
// Nothing when none is; pathTried is then the first that exists (the file changed), or the
// first of all (the file is missing).
std::optional<QString> findExamFile(const QStringList &paths, quint32 checksum, QString &pathTried)
{
    // pathTried starts at the first path, so a list in which no file exists reports that first one
    // as missing.
    pathTried = paths.constFirst();
    bool isAnyFound = false;
    for (const QString &path : paths) {
        if (!IsRegularFile(path))
            continue;
        // Only the first existing path is remembered here: for {A missing, B wrong checksum, C
        // wrong checksum} pathTried ends as B, and the caller reports a changed file rather than a
        // missing one.
        if (!isAnyFound)
            pathTried = path;
        isAnyFound = true;
        // A match returns at once even when later paths exist; the checksum alone decides which
        // copy is the exam.
        if (Crc32File(path) == checksum) {
            pathTried = path;
            return path;
        }
    }
    return std::nullopt;
}

// The order of a run without shuffled questions: position k shows item k, e.g. count 3 gives {0,
// 1, 2}.
QList<qint32> identityOrder(int count)
{
    QList<qint32> order;
    order.reserve(count);
    for (int i = 0; i < count; ++i)
        order.append(i);
    return order;
}

// True when order holds each of 0..count-1 exactly once: {2, 0, 1} passes for count 3, {0, 0, 2}
// fails at the repeated 0 and {0, 3, 1} at the 3. It is checked before any order indexes into the
// items.
bool isPermutation(const QList<qint32> &order, int count)
{
    if (order.size() != count)
        return false;
    std::vector<bool> seen(std::size_t(count), false);
    for (qint32 index : order) {
        if (index < 0 || index >= count || seen[std::size_t(index)])
            return false;
        seen[std::size_t(index)] = true;
    }
    return true;
}

// Item k of a standard run takes entry k's points, flags and response stream.
void takeEntry(TQuestionTableItem &item, const AnswersBlockItem &entry)
{
    item.EarnedPoints = entry.EarnedPoints;
    item.Marked = entry.Marked;
    item.Incomplete = entry.Incomplete;
    item.ResponseStream = entry.Stream;
}

TQuestionTableItem itemOfHeader(int exam, int block, int question, const QuestionHeader &header)
{
    // The static fields come from the exam file's question header, with MaxPoints taken from its
    // Complexity; the answer fields are left to takeEntry.
    TQuestionTableItem item;
    item.QuestionType = header.Kind;
    item.ExamIndex = exam;
    item.BlockIndex = block;
    item.QuestionIndex = question;
    item.SectionId = header.SectionId;
    item.MaxPoints = header.Complexity;
    return item;
}

// Rows k take entry k's summary and flags; row r is correct by the item shown there.
void finishStandard(ReplayRun &run, TQuestionTableItemArray items, QList<qint32> order, const QString &endCaption)
{
    // Rows are rebuilt from scratch, one per stored entry, in entry order.
    run.Rows.clear();
    for (std::size_t k = 0; k < run.Block.Items.size(); ++k) {
        const AnswersBlockItem &entry = run.Block.Items[k];
        ItemForReview row;
        row.Text = entry.Text;
        row.Marked = entry.Marked;
        row.Incomplete = entry.Incomplete;
        // Row k is judged by the item displayed at position k, items[order[k]]: with order {2, 0,
        // 1}, row 0 is correct when item 2 earned its full MaxPoints. order must already be a
        // permutation of the item count, which every caller checks or builds.
        const TQuestionTableItem &shown = items[std::size_t(order.at(qsizetype(k)))];
        row.Correct = shown.EarnedPoints == shown.MaxPoints;
        run.Rows.push_back(std::move(row));
    }
    // items and order are moved into the run only after the rows have read them.
    run.Items = std::move(items);
    run.Order = std::move(order);
    run.EndCaption = endCaption;
}

bool restoreRun(ReplayRun &run, OpenedExamFile &file, ReplayHost &host)
{
    const TStartExamOptions &options = run.Block.StartOptions;
    const QString &title = file.Properties.ExamTitle;
    const RestoreErrorBox errorBox = [&host](const QString &text) { host.errorBox(text); };
    // Case-study files are restored per block through the block source; their end caption is set
    // by RestoreCaseStudyItems.
    if (run.IsCaseStudy) {
        run.Caption = title + u" - Exam "_s + ExamLabel(options.ExamIndex) + u" - "_s + managerProgramName;
        OXAReaderBlockSource source(*file.Reader);
        return RestoreCaseStudyItems(run, source);
    }
    OXAReaderItemSource source(*file.Reader);
    // The start mode chooses how stored entries map onto the file: 0 one exam in question order, 1
    // the questions of chosen sections across all exams, 2 entries that each name their own exam
    // and question. Any other mode yields false.
    switch (options.Mode) {
    case 0:
        run.Caption = title + u" - Exam "_s + ExamLabel(options.ExamIndex) + u" - "_s + managerProgramName;
        return RestoreExamItems(run, source, errorBox);
    case 1:
        run.Caption = title + u" - Custom Exam - "_s + managerProgramName;
        return RestoreSectionItems(run, source, file.SectionList, errorBox);
    case 2:
        run.Caption = title + u" - Custom Exam - "_s + managerProgramName;
        return RestoreRandomItems(run, source, errorBox);
    default:
        return false;
    }
}

} // namespace

std::unique_ptr<OpenedExamFile> OpenExamFileForRun(const QString &path)
{
    auto file = std::make_unique<OpenedExamFile>();
    file->Reader = TOXAReader::CreateFromFile(path);
    TOXAReader &reader = *file->Reader;
    // Kind 1 marks a case-study exam (see ReplayFromHistory); a kind above 1 throws before the
    // rest of the file is read.
    file->FileKind = reader.ReadHeader();
    if (file->FileKind > 1)
        throw EUnknownExamType();
    file->Properties = reader.readProperties();
    reader.SkipRawBlock();
    reader.SkipStyles();
    reader.SkipDescription();
    // The properties are kept, the raw block, styles and description are passed over, and only
    // sections that hold questions are indexed.
    file->SectionList = IndexWithSectionsInUse(reader);
    return file;
}

int OXAReaderBlockSource::ExamCount() const
{
    return m_reader.ExamCount();
}

int OXAReaderBlockSource::BlockCount(int exam) const
{
    return m_reader.BlockCount(exam);
}

int OXAReaderBlockSource::BlockQuestionCount(int exam, int block) const
{
    return m_reader.QuestionCount(exam, block);
}

QuestionHeader OXAReaderBlockSource::ReadBlockQuestionHeader(int exam, int block, int question)
{
    // The question's offset is looked up from its exam, block and question indexes, and the header
    // is read there.
    return ReadQuestionHeaderAt(m_reader, m_reader.QuestionOffset(exam, block, question));
}

bool RestoreExamItems(ReplayRun &run, ExamItemSource &source, const RestoreErrorBox &errorBox)
{
    const TAnswersBlock &block = run.Block;
    const qint32 exam = block.StartOptions.ExamIndex;
    const int count = int(block.Items.size());
    // An empty stored run shows the error box and fails; every other mismatch below fails without
    // a box.
    if (count <= 0) {
        errorBox(u"The selected exam contains no questions."_s);
        return false;
    }
    // The stored exam must exist in the file with exactly as many questions as stored entries, so
    // entry k pairs with question k.
    if (exam < 0 || exam >= source.ExamCount() || source.QuestionCount(exam) != count)
        return false;
    // Without shuffled questions the stored order is ignored and the identity order used.
    QList<qint32> order = block.RandomizeQuestions ? block.Order : identityOrder(count);
    if (!isPermutation(order, count))
        return false;
    TQuestionTableItemArray items;
    for (int k = 0; k < count; ++k) {
        const QuestionHeader header = source.ReadQuestionHeader(exam, k);
        if (!IsShowableQuestionKind(header.Kind))
            return false;
        // All items of this mode lie in block 0 of their exam.
        items.push_back(itemOfHeader(exam, 0, k, header));
        takeEntry(items.back(), block.Items[std::size_t(k)]);
    }
    finishStandard(run, std::move(items), std::move(order), u"Re&turn"_s);
    return true;
}

bool RestoreSectionItems(ReplayRun &run, ExamItemSource &source, const std::vector<ExamSection> &sectionList,
                         const RestoreErrorBox &errorBox)
{
    const TAnswersBlock &block = run.Block;
    const TStartExamOptions &options = block.StartOptions;
    const int count = int(block.Items.size());
    if (count <= 0) {
        errorBox(u"No questions match the specified criteria."_s);
        return false;
    }
    // options.Sections holds one flag per indexed section, in sectionList's order. Flags {true,
    // false, true} over sections with ids 3, 5, 8 give ids {3, 8}; IncludeNoSection adds -1 for
    // questions without a section.
    if (options.Sections.size() != qsizetype(sectionList.size()))
        return false;
    QList<qint32> ids;
    for (std::size_t i = 0; i < sectionList.size(); ++i) {
        if (options.Sections.at(qsizetype(i)))
            ids.append(sectionList[i].Id);
    }
    if (options.IncludeNoSection)
        ids.append(-1);
    // The file must still hold exactly as many questions in the chosen sections as entries were
    // stored.
    if (source.CountInSections(ids) != count)
        return false;
    QList<qint32> order = block.RandomizeQuestions ? block.Order : identityOrder(count);
    if (!isPermutation(order, count))
        return false;
    TQuestionTableItemArray items;
    // Questions are walked in file order, exam by exam, and the n-th matching question pairs with
    // stored entry n.
    for (int exam = 0; exam < source.ExamCount(); ++exam) {
        for (int question = 0; question < source.QuestionCount(exam); ++question) {
            if (!ids.contains(source.SectionIdOf(exam, question)))
                continue;
            // A further match once count items are taken means more matching questions than
            // entries; failing here also keeps block.Items from being indexed past its end.
            if (int(items.size()) == count)
                return false;
            const QuestionHeader header = source.ReadQuestionHeader(exam, question);
            if (!IsShowableQuestionKind(header.Kind))
                return false;
            items.push_back(itemOfHeader(exam, 0, question, header));
            takeEntry(items.back(), block.Items[items.size() - 1]);
        }
    }
    // Fewer matches than entries fails too.
    if (int(items.size()) != count)
        return false;
    finishStandard(run, std::move(items), std::move(order), u"Re&turn"_s);
    return true;
}

bool RestoreRandomItems(ReplayRun &run, ExamItemSource &source, const RestoreErrorBox &errorBox)
{
    const TAnswersBlock &block = run.Block;
    const int count = int(block.Items.size());
    if (count <= 0) {
        errorBox(u"No questions match the specified criteria."_s);
        return false;
    }
    TQuestionTableItemArray items;
    for (const AnswersBlockItem &entry : block.Items) {
        // Each entry names its own exam and question, so the entries, not the file's layout, fix
        // which questions the run held.
        if (entry.ExamIndex < 0 || entry.ExamIndex >= source.ExamCount() || entry.QuestionIndex < 0
            || entry.QuestionIndex >= source.QuestionCount(entry.ExamIndex))
            return false;
        // The stored kind decides the frame; it must be the question's own.
        const QuestionHeader header = source.ReadQuestionHeader(entry.ExamIndex, entry.QuestionIndex);
        if (header.Kind != entry.QuestionType || !IsShowableQuestionKind(header.Kind))
            return false;
        // The item keeps the entry's stored section and maximum points; the header only confirms
        // the kind.
        TQuestionTableItem item;
        item.QuestionType = entry.QuestionType;
        item.ExamIndex = entry.ExamIndex;
        item.QuestionIndex = entry.QuestionIndex;
        item.SectionId = entry.SectionId;
        item.MaxPoints = entry.MaxPoints;
        takeEntry(item, entry);
        items.push_back(std::move(item));
    }
    // These runs keep the entries' own order, so display position k shows item k.
    finishStandard(run, std::move(items), identityOrder(count), u"E&xit"_s);
    return true;
}

bool RestoreCaseStudyItems(ReplayRun &run, CaseStudyItemSource &source)
{
    const TAnswersBlock &block = run.Block;
    const qint32 exam = block.StartOptions.ExamIndex;
    // Block data is cleared first so nothing earlier mixes in; a failure partway leaves the blocks
    // restored so far.
    run.BlockItems.clear();
    run.BlockOrder.clear();
    if (exam < 0 || exam >= source.ExamCount())
        return false;
    const int blockCount = source.BlockCount(exam);
    // The stored run must have one entry list per block of the exam, and the exam at least one
    // block.
    if (blockCount <= 0 || qsizetype(block.Blocks.size()) != blockCount)
        return false;
    for (int b = 0; b < blockCount; ++b) {
        const std::vector<AnswersBlockItem> &entries = block.Blocks[std::size_t(b)];
        const int count = int(entries.size());
        if (source.BlockQuestionCount(exam, b) != count)
            return false;
        QList<qint32> order;
        TQuestionTableItemArray items;
        for (int j = 0; j < count; ++j) {
            const AnswersBlockItem &entry = entries[std::size_t(j)];
            // With shuffled questions each entry carries its display position, otherwise position
            // j shows item j; the block's order is checked once all its entries are read.
            order.append(block.RandomizeQuestions ? entry.Order : j);
            const QuestionHeader header = source.ReadBlockQuestionHeader(exam, b, j);
            if (!IsShowableQuestionKind(header.Kind))
                return false;
            TQuestionTableItem item = itemOfHeader(exam, b, j, header);
            takeEntry(item, entry);
            // Case-study items also keep the entry's response text.
            item.ResponseText = entry.Text;
            items.push_back(std::move(item));
        }
        if (!isPermutation(order, count))
            return false;
        run.BlockItems.push_back(std::move(items));
        run.BlockOrder.push_back(std::move(order));
    }
    run.EndCaption = u"Re&turn"_s;
    return true;
}

ExamResult FillReplayScoreReport(const THistoryItem &record, const ReaderProperties &properties,
                                 const QString &candidate, const TQuestionTableItemArray &items,
                                 std::vector<ExamSection> sectionList)
{
    const QDate date = DateFromDelphi(record.Date);
    const QTime time = TimeFromDelphi(record.Time);
    // BuildExamResult gets the record's time on a fixed date; the date and time texts are then set
    // from the record, with an empty date text when the stored date does not convert to a valid
    // date.
    ExamResult result = BuildExamResult(items, sectionList, properties.ExamTitle, properties.ExamNumber, candidate,
                                        properties.PassingScore, record.Elapsed, QDateTime(QDate(2000, 1, 1), time));
    result.DateText = date.isValid() ? FormatReportDate(date) : QString();
    result.TimeText = FormatReportTime(time);
    // The score is the record's, not one computed from the items, and passing is judged against
    // the exam file's passing score: 700 against 700 passes.
    result.Score = record.Score;
    result.Passed = record.Score >= properties.PassingScore;
    return result;
}

// The run is taken by value so its standard-run fields can be moved out; case-study blocks are not
// carried over.
StoredRun StoredRunOf(ReplayRun run)
{
    StoredRun stored;
    stored.StartOptions = run.Block.StartOptions;
    stored.ShuffleChoices = run.Block.RandomizeChoices;
    stored.CalculatorButton = run.Block.EnableCalculator;
    stored.Items = std::move(run.Items);
    stored.Order = std::move(run.Order);
    stored.Rows = std::move(run.Rows);
    stored.Result = std::move(run.Report);
    stored.Caption = std::move(run.Caption);
    stored.EndCaption = std::move(run.EndCaption);
    return stored;
}

TAnswersBlock AnswersBlockOfRun(const ExamRunState &state, const QString &examPath, quint32 checksum)
{
    TAnswersBlock block;
    block.ExamPath = examPath;
    block.Checksum = checksum;
    block.RandomizeChoices = state.options().RandomizeChoices;
    block.RandomizeQuestions = state.options().RandomizeQuestions;
    block.StartOptions = state.StartOptions();
    block.EnableCalculator = state.options().EnableCalculator;
    // The entries come from the run's table and grid rows.
    FillStandardAnswers(block, state.table(), state.rows());
    return block;
}

int SaveAnswersToHistory(ScoreHistory &history, const ExamResult &result,
                         const std::function<QByteArray()> &buildAnswers, const QDateTime &now,
                         QString *answersProblem)
{
    // Cleared first, so a caller never sees text from an earlier save.
    if (answersProblem)
        answersProblem->clear();
    // The returned index both reaches the record and removes it again when the append fails.
    const int index = history.AddHistoryRecord(result.CandidateName, result.ExamNumber, result.Score,
                                               result.PassingScore, result.Passed, result.ExamTitle, now);
    THistoryItem &record = history.Items()[std::size_t(index)];
    record.Elapsed = result.ElapsedSeconds;
    for (const HistorySection &section : result.HistorySections)
        record.Sections.push_back({section.Name, section.ItemCount, section.Percent});
    std::optional<QByteArray> answers;
    try {
        // Only Exception is caught here; the record is then appended without answers and the
        // message passed back.
        answers = buildAnswers();
    } catch (const Exception &error) {
        // The result itself must not be lost for want of its answers.
        answers.reset();
        if (answersProblem)
            *answersProblem = error.Message();
    }
    try {
        // An empty optional appends the record without an answers block.
        history.AppendHistoryFile(answers);
    } catch (...) {
        // What the file does not hold is not listed either: the message says it was not added.
        history.Items().erase(history.Items().begin() + index);
        throw;
    }
    return index;
}

int ReplayFromHistory(const ScoreHistory &history, int index, const QString &path, ReplayHost &host,
                      QString &pathTried)
{
    // -4 covers a missing history file and an index out of range, before anything is read.
    if (!QFileInfo::exists(history.FileName()) || index < 0 || index >= history.Count())
        return -4;
    const THistoryItem &record = history.Items()[std::size_t(index)];
    QBuffer stream;
    // The record's stored answers are read into memory and parsed through a buffer.
    stream.setData(history.ReadAnswers(index));
    stream.open(QIODevice::ReadOnly);

    ReplayRun run;
    // The stream starts with the stored exam paths and the checksum; the first stored path is kept
    // in the block whichever file is used.
    const QStringList stored = ExamPathsOfStored(ReadStoredExamPath(stream));
    run.Block.ExamPath = stored.constFirst();
    run.Block.Checksum = ReadUInt32(stream);
    // A non-empty path replaces the stored list, so only that file is tried.
    const std::optional<QString> found = findExamFile(path.isEmpty() ? stored : QStringList{path},
                                                      run.Block.Checksum, pathTried);
    if (!found)
        return IsRegularFile(pathTried) ? -2 : -1;
    run.ExamPath = *found;

    // Options are read before the entries, whose layout depends on the file kind and start mode,
    // so the entries can only be read once the exam file is open.
    ReadAnswersRunOptions(stream, run.Block);
    std::unique_ptr<OpenedExamFile> file = host.openExamFile(run.ExamPath);
    run.IsCaseStudy = file->FileKind == 1;
    const AnswersLayout layout = AnswersLayoutOf(run.IsCaseStudy, run.Block.StartOptions.Mode);
    if (layout == AnswersLayout::Unknown)
        return -4;
    ReadAnswersItems(stream, layout, run.Block);
    if (!restoreRun(run, *file, host))
        return -4;

    // The report covers every restored item: the standard items followed by each case-study
    // block's items in block order; for any one run, one of the two groups is empty.
    TQuestionTableItemArray allItems = run.Items;
    for (const TQuestionTableItemArray &items : run.BlockItems)
        allItems.insert(allItems.end(), items.begin(), items.end());
    run.ElapsedSeconds = record.Elapsed;
    run.Report = FillReplayScoreReport(record, file->Properties, run.Block.StartOptions.CandidateName, allItems,
                                       file->SectionList);
    // The file and run are handed to the host, which keeps the file open while its window shows
    // the run.
    return host.showReplay(std::move(file), std::move(run)) ? 1 : -4;
}

int ReplayHistoryAnswers(const ScoreHistory &history, int index, const QString &fileName, ReplayHost &host,
                         QString &pathTried, QWidget *owner)
{
    MessageService &messages = messageService();
    const unsigned errorFlags = MessageBoxFlags::Ok | MessageBoxFlags::IconError;
    try {
        // Each failure shows its own box over owner and maps to the code the header lists.
        return ReplayFromHistory(history, index, fileName, host, pathTried);
    } catch (const EReadError &) {
        messages.showMessageBox(owner, OXAMessages::incorrectFileFormat(), managerProgramName,
                                MessageBoxFlags::Ok | MessageBoxFlags::IconWarning);
        return -4;
    } catch (const EFOpenError &error) {
        messages.showMessageBox(owner, OpenErrorText(error, u"Orvanta Designer"_s), managerProgramName, errorFlags);
        return -3;
    } catch (const EFileNotFound &error) {
        messages.showMessageBox(owner, error.Message(), managerProgramName, errorFlags);
        return -1;
    } catch (const EInOutError &error) {
        // The check of the exam file could not read it to its end: the message names the file.
        messages.showMessageBox(owner, error.Message(), managerProgramName, errorFlags);
        return -3;
    } catch (const std::exception &) {
        messages.showMessageBox(owner, OXAMessages::incorrectFileFormat(), managerProgramName, errorFlags);
        return -4;
    }
}
