#pragma once

#include "AnswersBlock.h"
#include "ExamScoring.h"
#include "ExamTable.h"
#include "ItemReviewRows.h"

#include <OXAReader.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class ExamRunState;
class QIODevice;
class QWidget;
class ScoreHistory;
struct StoredRun;
struct THistoryItem;

// An exam file opened for a run: held for reading with writing denied for as long as the
// object lives, read as far as the exams' index, with the sections that have questions.
struct OpenedExamFile
{
    std::unique_ptr<TOXAReader> Reader;
    quint8 FileKind = 0;
    ReaderProperties Properties;
    std::vector<ExamSection> SectionList;
};

// Opens and reads the records an exam run needs: header, properties, the data block, the
// styles, the description, the sections, the index and the trailer; sections without questions
// are dropped. throws EFOpenError, EIncorrectFileFormat, ENextFileFormatVersion,
// EUnknownExamType, EUnknownQBlockType, EUnknownQuestionType, EReadError
[[nodiscard]] std::unique_ptr<OpenedExamFile> OpenExamFileForRun(const QString &path);

// The blocks of a case-study exam, as the restore of such a run needs them.
class CaseStudyItemSource
{
public:
    virtual ~CaseStudyItemSource() = default;
    virtual int ExamCount() const = 0;
    virtual int BlockCount(int exam) const = 0;
    virtual int BlockQuestionCount(int exam, int block) const = 0;
    // throws EReadError
    virtual QuestionHeader ReadBlockQuestionHeader(int exam, int block, int question) = 0;
};

class OXAReaderBlockSource : public CaseStudyItemSource
{
public:
    explicit OXAReaderBlockSource(TOXAReader &reader) : m_reader(reader) {}
    int ExamCount() const override;
    int BlockCount(int exam) const override;
    int BlockQuestionCount(int exam, int block) const override;
    QuestionHeader ReadBlockQuestionHeader(int exam, int block, int question) override;

private:
    TOXAReader &m_reader;
};

// A stored run rebuilt from its answers block, ready for the exam window to show in its
// answer-viewing mode.
struct ReplayRun
{
    TAnswersBlock Block;      // the options and the stored entries
    bool IsCaseStudy = false;
    QString ExamPath;
    QString Caption;          // the window caption
    QString EndCaption;       // "Re&turn" or "E&xit"
    qint32 ElapsedSeconds = 0;
    ExamResult Report;        // the record's score report

    // Standard runs.
    TQuestionTableItemArray Items;
    QList<qint32> Order;
    std::vector<ItemForReview> Rows;

    // Case-study runs: per block its items and display order.
    std::vector<TQuestionTableItemArray> BlockItems;
    std::vector<QList<qint32>> BlockOrder;
};

// The rebuilding of each kind of run from the block's entries over the unchanged exam file.
// Each answers false when the block does not fit the file (counts that differ, indexes out of
// range, orders that are not permutations, kinds that cannot be shown); a stored count below 1
// first shows the mode's error box through errorBox.
// throws what the sources throw while reading question headers
using RestoreErrorBox = std::function<void(const QString &text)>;
bool RestoreExamItems(ReplayRun &run, ExamItemSource &source, const RestoreErrorBox &errorBox);
bool RestoreSectionItems(ReplayRun &run, ExamItemSource &source, const std::vector<ExamSection> &sectionList,
                         const RestoreErrorBox &errorBox);
bool RestoreRandomItems(ReplayRun &run, ExamItemSource &source, const RestoreErrorBox &errorBox);
bool RestoreCaseStudyItems(ReplayRun &run, CaseStudyItemSource &source);

// The replayed record's score report: the record's date, time, score and elapsed time, the
// exam file's title, number and passing score, the stored candidate, and section rows computed
// from the restored items.
ExamResult FillReplayScoreReport(const THistoryItem &record, const ReaderProperties &properties,
                                 const QString &candidate, const TQuestionTableItemArray &items,
                                 std::vector<ExamSection> sectionList);

// The rebuilt standard run in the form the exam window's run state shows.
StoredRun StoredRunOf(ReplayRun run);

// ---- the end of an exam ----------------------------------------------------------------

// The answers block of a finished standard run: the options in force, the Exam Mode dialog's
// result and every item with its grid row.
TAnswersBlock AnswersBlockOfRun(const ExamRunState &state, const QString &examPath, quint32 checksum);

// Adds the record of a finished exam (with its elapsed time and sections) and appends it to the
// file with the answers block that buildAnswers makes. When the block cannot be made, the
// record is still written, without answers, and answersProblem (where given) says why; else it
// is cleared. Returns the record's index.
// throws EFOpenError, EWriteError (the append itself)
int SaveAnswersToHistory(ScoreHistory &history, const ExamResult &result,
                         const std::function<QByteArray()> &buildAnswers,
                         const QDateTime &now = QDateTime::currentDateTime(), QString *answersProblem = nullptr);

// What a replay needs of the exam window.
class ReplayHost
{
public:
    virtual ~ReplayHost() = default;
    // Opens the exam file for the run (OpenExamFileForRun, and the window's own reading of
    // styles and texts). throws as OpenExamFileForRun
    virtual std::unique_ptr<OpenedExamFile> openExamFile(const QString &path) = 0;
    // Error box over the main window.
    virtual void errorBox(const QString &text) = 0;
    // Shows the rebuilt run; the host keeps the file open until its window closes. False when
    // it cannot be shown (a case-study block that cannot be opened).
    // throws what showing the first item throws
    virtual bool showReplay(std::unique_ptr<OpenedExamFile> file, ReplayRun run) = 0;
};

// The exam window's replay of record index: 1 shown, -1 the exam file does not exist, -2 its
// CRC-32 differs from the stored one, -4 "history.dat" does not exist or the restore failed.
// A non-empty path replaces the stored exam path; pathTried is the path tried, whatever the
// result.
// throws EFOpenError, EReadError, EInOutError and the exam file's errors
int ReplayFromHistory(const ScoreHistory &history, int index, const QString &path, ReplayHost &host,
                      QString &pathTried);

// The main window's replay: ReplayFromHistory with its exceptions turned into boxes (owned by
// owner) and results: a stream read error -4, a file that cannot be opened -3, a missing file
// -1, anything else -4.
int ReplayHistoryAnswers(const ScoreHistory &history, int index, const QString &fileName, ReplayHost &host,
                         QString &pathTried, QWidget *owner);
