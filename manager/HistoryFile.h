#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

#include <optional>
#include <vector>

class OwnFiles;
class QIODevice;

// One section row of a history record.
struct TSectionHistoryItem
{
    QString Name;
    qint32 Items = 0;
    qint32 PercentCorrect = 0;

    bool operator==(const TSectionHistoryItem &) const = default;
};

// One finished exam of the score history.
struct THistoryItem
{
    QString ExamTitle{};
    QString ExamNumber{};
    QString Candidate{};
    double Date = 0;          // whole days since 30 December 1899
    double Time = 0;          // fraction of a day
    qint32 Elapsed = 0;       // seconds
    qint32 PassingScore = 0;  // 0..1000
    qint32 Score = 0;         // 0..1000
    bool Passed = false;
    qint64 AnswersOffset = 0; // offset in the file of the answers block's length field; 0 none
    bool HasAnswers = false;
    std::vector<TSectionHistoryItem> Sections{};

    bool operator==(const THistoryItem &) const = default;
};

// Day counts and day fractions as the history file stores them.
double DelphiDate(const QDate &date);
double DelphiTime(const QTime &time);
QDate DateFromDelphi(double date);
QTime TimeFromDelphi(double time);

// "1 hr 2 min 5 sec": the elapsed form of the export and the report.
QString HistoryElapsedText(qint32 seconds);

// The three bytes at the start of the current layout of "history.dat".
QByteArray HistoryMagic();

// Record codec of the current layout (fields as the file stores them). The reader checks every
// count and length against the bytes left. A record with answers keeps the position of its
// block's length field in AnswersOffset and is skipped past the block.
// throws EReadError
THistoryItem ReadHistoryRecord(QIODevice &stream);
// The bytes of one record; answers, when given, are written as a scrambled block whose length
// field lies at answersOffset bytes into the result. throws EWriteError
QByteArray HistoryRecordBytes(const THistoryItem &item, const QByteArray *answers, qint64 *answersOffset = nullptr);

// The history, its copies and its index hold or tell of candidates' names and answers (the
// index keeps each record's checksum): only their owner reads them. A file that others could
// read is closed to them when it is next written; a save's new copy is closed while it is
// still empty.
void RestrictHistoryFileToOwner(int fd);

// The score history of the Manager: the records in memory and the file "history.dat" that
// keeps them. The file is opened only for each load, append and clear.
//
// A record is appended in one write and flushed, so a crash can at worst leave one torn record
// at the end. Every append and rewrite then writes the index beside the file (HistoryIndex.h).
// A file that reads record after record to its end is taken as written. A damaged one keeps
// exactly the records its index knows whose bytes are as written; without an index, the
// records that read one after another from the first up to the damage (behind it no place is
// known to start a record: see ReadHistoryRecordRun; with the magic damaged, only when they
// read to the end). Bytes that are no part of such a record
// are taken out by the load (or, when the file is held elsewhere, by the next append): the
// file as it was is first copied aside under a name no earlier damage has used, the copy is
// never replaced, and the file is then rewritten in one piece with the records kept.
class ScoreHistory
{
public:
    enum class LoadResult {
        NoFile,    // nothing to read: the history is empty
        Loaded,    // every record read
        Converted, // the earlier layout was read and the file rewritten in the current one
        Damaged,   // the complete records were kept; the rest could not be read
        NotAFile   // the name leads to a pipe, a device or a socket: nothing read, nothing changed
    };

    // The file in the Manager's data folder ($XDG_DATA_HOME/Orvanta Suite/history.dat).
    static QString DefaultFileName();

    explicit ScoreHistory(QString fileName = DefaultFileName());

    const QString &FileName() const { return m_fileName; }
    const std::vector<THistoryItem> &Items() const { return m_items; }
    std::vector<THistoryItem> &Items() { return m_items; }
    int Count() const { return int(m_items.size()); }

    // Reads the file. Damaged: the caller shows DamageMessage() once; the damaged bytes are
    // taken out at once when the file can be had alone (the file as it was is kept in
    // DamagedCopy()). A failed conversion keeps the records read and leaves the earlier file as
    // it was. NotAFile: the caller shows RefusalText().
    LoadResult LoadHistory();
    static QString LoadErrorText();
    // The copy the last load kept of a damaged file; empty when it made none.
    const QString &DamagedCopy() const { return m_damagedCopy; }
    // LoadErrorText(), followed by how many records were kept and how many could not be read
    // (when the index beside the file tells), and by the name of the copy when the load made one.
    QString DamageMessage() const;
    // The reason an output onto the history file or one of its copies is refused.
    static QString OwnFileRefusal();
    // Why the last load read nothing from a name that is no file; names the file.
    const QString &RefusalText() const { return m_refusal; }

    // A record in memory with the moment's date and time, Elapsed 0, no sections, no answers;
    // returns its index.
    int AddHistoryRecord(const QString &candidate, const QString &examNumber, qint32 score, qint32 passingScore,
                         bool passed, const QString &examTitle, const QDateTime &now = QDateTime::currentDateTime());
    // Appends the last record in memory to the file (created with the magic when missing,
    // readable by its owner only), with the answers block when given.
    // throws EFOpenError (the file cannot be opened or created, or is no file), EWriteError
    void AppendHistoryFile(const std::optional<QByteArray> &answers);
    // Replaces the file by one holding only the magic and empties the records; a failure
    // leaves both as they were. throws EWriteError
    void ClearHistory();
    // The text export, lines ended by CR LF, single-byte text.
    // Never onto one of ownFiles (null: the history file and its copies). throws EWriteError
    void ExportHistory(const QString &fileName, const QLocale &locale = QLocale::system(),
                       const OwnFiles *ownFiles = nullptr) const;
    static QString ExportText(const std::vector<THistoryItem> &items, const QLocale &locale);

    // The scrambled answers block of a record, read from the file (opened for reading only for
    // the moment). throws EFOpenError, EReadError
    QByteArray ReadAnswers(int index) const;

private:
    // Rewrites a damaged or earlier-layout file (see above) and takes its records as it now
    // holds them; false when it could not be done, leaving file and records as they were.
    bool repair();

    QString m_fileName;
    std::vector<THistoryItem> m_items;
    QString m_refusal;
    QString m_damagedCopy;
    qint64 m_unreadable = -1; // records the last load knew to be lost; -1 none known
};
