#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class ReadLockedFile;
class TQuestion;
class TRVStyle;
class TTestlet;

using TIntArray = QList<qint32>;
// Absolute positions in the exam stream; 64-bit so a large file indexes correctly.
using TOffsetList = QList<qint64>;

// One question set or testlet of a case-study exam.
struct TBlockOffsetItem
{
    quint8 Kind = 0;        // 0 question set, 1 testlet
    qint32 TimeLimit = 0;   // minutes, as stored
    qint64 Offset = 0;      // the block's kind byte
    TOffsetList QuestionOffsets;
};

Q_DECLARE_TYPEINFO(TBlockOffsetItem, Q_RELOCATABLE_TYPE);

using TBlockOffsetArray = QList<TBlockOffsetItem>;

// One exam of the index. Copies share their lists by reference count.
struct TOffsetItem
{
    quint8 Kind = 0;                // the exam's kind byte: 0 standard, 1 case study
    TBlockOffsetArray Blocks;       // case-study exam only
    TOffsetList QuestionOffsets;    // standard exam only: each question's kind byte
    TIntArray SectionIds;           // standard exam only, parallel to QuestionOffsets
    qint32 TimeLimit = 0;           // case-study exam only: sum over the remaining blocks
};

Q_DECLARE_TYPEINFO(TOffsetItem, Q_RELOCATABLE_TYPE);

using TOffsetArray = QList<TOffsetItem>;

// The fields of the properties record after the kind byte. The password block is skipped
// unread: the Manager never asks for a file's password.
struct ReaderProperties
{
    QString ExamNumber;
    QString ExamTitle;
    qint32 PassingScore = 0;
    qint32 TimeLimit = 0;
    QString FileVersion;
    double CreatedDate = 0;
    double CreatedTime = 0;
    double ModifiedDate = 0;
    double ModifiedTime = 0;
    bool ShowDescription = false;
    bool HasPassword = false;
};

struct ReaderSection
{
    qint32 Id = -1;
    QString Name;
};
Q_DECLARE_TYPEINFO(ReaderSection, Q_RELOCATABLE_TYPE);

// What indexWholeFile reads on its way: the records a caller keeps beside the index.
struct ReaderOutline
{
    quint8 FileKind = 0;
    ReaderProperties Properties;
    QList<ReaderSection> Sections;
};

// The Manager's exam reader. It opens an exam file for reading with writing denied (a shared
// lock held for the reader's whole life), reads the records before the exams, and walks the
// exams once to index the stream offset of every exam, block and question without reading
// their texts or pictures; questions and testlets are then loaded one at a time on demand.
//
// Every count and length is checked against the bytes left in the file before it is used,
// so a damaged file is refused quickly and with little memory.
class TOXAReader
{
public:
    using ProgressHandler = std::function<void(qint64 size, qint64 position)>;

    // Opens the file read-only with a shared lock. throws EFOpenError (missing, no access,
    // or held by a program that writes it)
    [[nodiscard]] static std::unique_ptr<TOXAReader> CreateFromFile(const QString &fileName);
    // Reads a stream the caller owns and keeps open; rewinds it. FileName is "(none)".
    [[nodiscard]] static std::unique_ptr<TOXAReader> CreateFromStream(QIODevice &stream);
    ~TOXAReader();
    TOXAReader(const TOXAReader &) = delete;
    TOXAReader &operator=(const TOXAReader &) = delete;

    QIODevice &Stream() const { return *m_stream; }
    quint8 FileKind() const { return m_fileKind; }
    const QString &FileName() const { return m_fileName; }
    void SetOnProgress(ProgressHandler handler) { m_onProgress = std::move(handler); }

    // ---- sequential reading, in file order ---------------------------------------------
    // Signature, version, and the kind byte (the first field of the properties record).
    // throws EIncorrectFileFormat, ENextFileFormatVersion, EReadError
    quint8 ReadHeader();
    // The rest of the properties record. throws EReadError
    ReaderProperties readProperties();
    // throws EReadError
    void ReadRawBlock(QByteArray &target);
    void SkipRawBlock();
    // Cuts the table back to its built-in styles and appends the file's added styles.
    // throws EReadError
    void ReadStyles(TRVStyle &styles);
    void SkipStyles();
    // The description's rich-text bytes (the native format). throws EReadError
    QByteArray ReadDescription();
    void SkipDescription();
    // throws EReadError, EIncorrectFileFormat
    QList<ReaderSection> readSections();
    // The sections record, keeping only the sections whose id keep answers true for: a file
    // may hold millions of sections of which a caller wants a few. Every record is still read
    // and checked. throws EReadError, EIncorrectFileFormat
    QList<ReaderSection> readSections(const std::function<bool(qint32 id)> &keep);
    // The exams record. throws EReadError, EIncorrectFileFormat, EUnknownExamType,
    // EUnknownQBlockType, EUnknownQuestionType
    void BuildIndex();
    // throws EIncorrectFileFormat, EReadError
    void ReadTrailer();
    // The whole file in order from the start: header and properties, the raw block, styles
    // and description passed over, the sections, the index and the trailer.
    // throws what the steps throw
    ReaderOutline indexWholeFile();

    // ---- index queries ----------------------------------------------------------------
    int ExamCount() const { return int(m_exams.size()); }
    int BlockCount(int exam) const;
    // block < 0: the questions of a standard exam; else those of one block.
    int QuestionCount(int exam, int block) const;
    qint32 SectionIdOf(int exam, int question) const;
    qint32 ExamTimeLimit(int exam) const;
    // 0 question set, 1 testlet.
    quint8 BlockKind(int exam, int block) const;
    // 0 for a testlet; a question set's time limit as stored. throws EReadError
    qint32 BlockTimeLimit(int exam, int block);
    // The stream offset of a question's kind byte; block < 0: a question of a standard exam.
    qint64 QuestionOffset(int exam, int block, int question) const;
    // The exam's index as lists (made on each call; for a question's offset, QuestionOffset).
    TOffsetItem GetExamIndex(int exam) const;
    int TotalQuestionCount() const;
    int CountInSections(const TIntArray &ids) const;
    // Whether a question of a standard exam is in the section; always false in a case-study
    // file, whose questions are not counted by section (as CountInSections).
    bool HasQuestionsInSection(qint32 id) const;
    // throws EReadError
    void Seek(qint64 offset);
    qint64 FileSize() const;

    // ---- on-demand loads (the caller owns the result) ----------------------------------
    // throws EReadError, EIncorrectFileFormat, EUnknownQuestionType
    [[nodiscard]] std::unique_ptr<TQuestion> LoadQuestion(int exam, int question);
    [[nodiscard]] std::unique_ptr<TQuestion> LoadBlockQuestion(int exam, int block, int question);
    // Nothing for a question set. throws EReadError, EIncorrectFileFormat
    [[nodiscard]] std::unique_ptr<TTestlet> LoadTestlet(int exam, int block);

    // The CRC-32 of the whole file through the open handle. throws EInOutError
    quint32 Crc32() const;

private:
    TOXAReader(QIODevice *stream, std::unique_ptr<ReadLockedFile> file, const QString &fileName);
    void DoProgress() const;
    std::unique_ptr<TQuestion> loadQuestionAt(qint64 offset);

    // The index lies in flat arrays, so that an exam or a block costs a few words however
    // many of them a file holds. Exam E's blocks run from m_exams[E].FirstBlock to the next
    // exam's first (or the end), its questions likewise in m_questionOffsets; a block's
    // questions in m_blockQuestionOffsets.
    struct IndexedExam
    {
        quint32 FirstBlock = 0;
        quint32 FirstQuestion = 0;
        qint32 TimeLimit = 0;  // case-study exam only: sum over the remaining blocks
    };
    struct IndexedBlock
    {
        qint64 Offset = 0;     // the block's kind byte
        quint32 FirstQuestion = 0;
        qint32 TimeLimit = 0;  // minutes, as stored
        quint8 Kind = 0;       // 0 question set, 1 testlet
    };
    struct Range
    {
        std::size_t first;
        std::size_t end;
        std::size_t size() const { return end - first; }
    };

    Range examBlocks(int exam) const;
    Range examQuestions(int exam) const;
    Range blockQuestions(int exam, int block) const;
    const IndexedBlock &indexedBlock(int exam, int block) const;
    void indexCaseStudyExam(IndexedExam &exam);

    std::unique_ptr<ReadLockedFile> m_file;   // set when the reader opened the file; closing releases the lock
    QIODevice *m_stream;
    quint8 m_fileKind = 0;
    QString m_fileName;
    std::vector<IndexedExam> m_exams;
    std::vector<IndexedBlock> m_blocks;
    std::vector<qint64> m_questionOffsets;       // standard exams' questions
    std::vector<qint32> m_sectionIds;            // parallel to m_questionOffsets
    std::vector<qint64> m_blockQuestionOffsets;  // blocks' questions
    std::vector<qint32> m_usedSectionIds;        // m_sectionIds sorted, each once
    ProgressHandler m_onProgress;
};

// TOXAReader.CountInSections with the single id.
int CountSectionQuestions(const TOXAReader &reader, qint32 id);


// The question's whole answer-data block as text (for a multiple-choice question, its
// correct letters).
QString GetAnswerDataText(const TQuestion &question);

// The Manager's text size (0 Small, 1 Normal, 2 Large, 3 Very Large) as a step in points:
// -2, 0, +1, +2; any other value gives 0.
int TextSizeStep(int textSize);

// The sizes of the built-in text styles as designed, taken once from a fresh table.
using BuiltInTextSizes = std::array<int, 17>;
BuiltInTextSizes SaveBuiltInTextSizes(const TRVStyle &styles);

// Restores the designed sizes of the built-in text styles (undoing the previous file's
// step), sets the marker font of the numbered, choice and instruction lists to 10 + step
// points, and adds the step to every text style, the file's added ones included.
void ApplyTextSize(TRVStyle &styles, const BuiltInTextSizes &designed, int textSize);
