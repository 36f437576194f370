/*
 * Opens an exam file and walks it once to record where each exam, case-study block and question
 * starts, then seeks to those offsets to load single questions or testlets on demand. The
 * sequential readers must run in file order, as indexWholeFile shows: header, properties, raw
 * block, styles, description, sections, exam index and trailer. ReadHeader stores the file kind,
 * which BuildIndex checks every exam against and the count queries use to tell standard files
 * (kind 0) from case-study files. The index keeps flat vectors shared by all exams; each exam and
 * block stores only its first slot, and its range ends where the next one's begins.
 */
#include "OXAReader.h"

#include "ByteCursor.h"
#include "FileErrors.h"
#include "OXACrc.h"
#include "OXAExams.h"
#include "OXAExceptions.h"
#include "OXAQuestions.h"
#include "OXAReadChecks.h"
#include "OXAStream.h"
#include "ReadLockedFile.h"

#include <BuiltInStyles.h>
#include <CodePage.h>
#include <RVPropertyList.h>
#include <RVStyle.h>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// The smallest records the exams record can hold, for checking counts against the file.
constexpr qint64 minimumExamRecord = 1 + 4;
// A block's kind byte, its time limit and its question count.
constexpr qint64 minimumBlockRecord = 1 + 4 + 4;
// Kind, section, complexity, exhibit count, two block lengths, the smallest class part.
constexpr qint64 minimumQuestionRecord = 1 + 4 + 4 + 4 + 4 + 4 + 7;

qint32 saturate(qint64 value)
{
    // Clamps a 64-bit sum into Int32. For example, two blocks of 2,000,000,000 each give
    // 2,147,483,647 instead of a wrapped negative.
    return qint32(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(),
                                     std::numeric_limits<qint32>::max()));
}

// Questions of a question set or testlet, after its count: offsets of their kind bytes.
qint32 skipQuestion(const TQuestionClass &questionClass, QIODevice &stream)
{
    return questionClass.SkipInStream(stream);
}

qint32 skipQuestion(const TQuestionClass &questionClass, ByteCursor &cursor)
{
    return questionClass.SkipInCursor(cursor);
}

template<typename In>
void indexRecords(In &in, qint32 count, std::vector<qint64> &offsets, std::vector<qint32> *sectionIds)
{
    for (qint32 i = 0; i < count; ++i) {
        // The offset is taken before the kind byte is read, so loadQuestionAt can seek there and
        // read the kind again.
        offsets.push_back(in.pos());
        const quint8 type = ReadByte(in);
        // An unknown kind byte throws here, which stops the whole index.
        const qint32 sectionId = skipQuestion(GetQuestionClass(type), in);
        if (sectionIds)
            sectionIds->push_back(sectionId);
    }
}

// Appends the offsets (and section ids) of the questions after their count.
void indexQuestions(QIODevice &stream, std::vector<qint64> &offsets, std::vector<qint32> *sectionIds)
{
    // A count that the bytes left cannot hold throws before any offsets are stored. A count of
    // zero or below adds nothing.
    const qint32 count = OXAReadChecks::ReadCount(stream, minimumQuestionRecord);
    if (count <= 0)
        return;
    // A sequential device goes to the record walk directly, without the buffered cursor.
    if (stream.isSequential()) {
        indexRecords(stream, count, offsets, sectionIds);
        return;
    }
    // The commonest walk of all: the fixed fields of every question go through one buffer
    // instead of one call into the file each.
    ByteCursor cursor(stream);
    indexRecords(cursor, count, offsets, sectionIds);
    // Called once after the last record, when the walk over the buffer is over.
    cursor.Finish();
}

// TQuestionSet.IndexInStream and TTestlet.IndexInStream: returns the block's time limit.
qint32 indexBlock(QIODevice &stream, quint8 kind, std::vector<qint64> &offsets)
{
    // The time limit comes first in both block kinds. A testlet's body follows and is skipped, and
    // a question set goes straight to its question count.
    const qint32 timeLimit = ReadInteger(stream);
    if (GetQuestionBlockClass(kind).ClassId == TQuestionBlockClass::Id::Testlet)
        TTestlet::SkipBody(stream, nullptr);
    indexQuestions(stream, offsets, nullptr);
    return timeLimit;
}

quint32 flatIndex(std::size_t size)
{
    // A file would need more than a hundred gigabytes to pass it.
    if (size > std::numeric_limits<quint32>::max())
        throw EIncorrectFileFormat();
    return quint32(size);
}

} // namespace

// ---- construction ------------------------------------------------------------------------

TOXAReader::TOXAReader(QIODevice *stream, std::unique_ptr<ReadLockedFile> file, const QString &fileName)
    : m_file(std::move(file))
    , m_stream(stream)
    , m_fileName(fileName)
{
}

TOXAReader::~TOXAReader() = default;

std::unique_ptr<TOXAReader> TOXAReader::CreateFromFile(const QString &fileName)
{
    // The reader takes ownership of the file, and m_stream borrows it. The file therefore lives
    // exactly as long as the reader.
    auto file = std::make_unique<ReadLockedFile>(fileName);
    file->openShared();
    QIODevice *stream = file.get();
    return std::unique_ptr<TOXAReader>(new TOXAReader(stream, std::move(file), fileName));
}

std::unique_ptr<TOXAReader> TOXAReader::CreateFromStream(QIODevice &stream)
{
    // The stream is borrowed and rewound to its start; the caller must keep it open while the
    // reader is in use.
    stream.seek(0);
    return std::unique_ptr<TOXAReader>(new TOXAReader(&stream, nullptr, u"(none)"_s));
}

void TOXAReader::DoProgress() const
{
    // Reports the total size and the current position; without a callback set, nothing happens.
    if (m_onProgress)
        m_onProgress(m_stream->size(), m_stream->pos());
}

// ---- sequential reading ------------------------------------------------------------------

quint8 TOXAReader::ReadHeader()
{
    // Each of the two leading bytes must equal its fixed value, or the file is rejected before
    // anything else is read.
    if (ReadByte(*m_stream) != 0x85)
        throw EIncorrectFileFormat();
    if (ReadByte(*m_stream) != 0xA8)
        throw EIncorrectFileFormat();
    const int major = ReadByte(*m_stream);
    const int minor = ReadByte(*m_stream);
    // The version is compared as major × 10 + minor: 1.1 gives 11 and passes, while 1.2 gives 12
    // and throws the newer-format error.
    if (major * 10 + minor > 11)
        throw ENextFileFormatVersion();
    m_fileKind = ReadByte(*m_stream);
    // Only standard (0) and case-study (1) files exist; the Designer refuses any other kind too.
    if (m_fileKind > 1)
        throw EIncorrectFileFormat();
    DoProgress();
    return m_fileKind;
}

ReaderProperties TOXAReader::readProperties()
{
    ReaderProperties properties;
    properties.ExamNumber = ReadScrambledString(*m_stream);
    properties.ExamTitle = ReadScrambledString(*m_stream);
    properties.PassingScore = ReadInteger(*m_stream);
    properties.TimeLimit = ReadInteger(*m_stream);
    properties.FileVersion = ReadScrambledString(*m_stream);
    properties.CreatedDate = ReadDouble(*m_stream);
    properties.CreatedTime = ReadDouble(*m_stream);
    properties.ModifiedDate = ReadDouble(*m_stream);
    properties.ModifiedTime = ReadDouble(*m_stream);
    properties.ShowDescription = ReadBoolean(*m_stream);
    properties.HasPassword = ReadBoolean(*m_stream);
    // The password block is present only when the flag is set. The block is skipped, not kept.
    if (properties.HasPassword)
        SkipBlock(*m_stream);
    return properties;
}

void TOXAReader::ReadRawBlock(QByteArray &target)
{
    // Clears the target first, so that data from an earlier call cannot remain in it.
    target.clear();
    ReadBlock(*m_stream, target);
    DoProgress();
}

void TOXAReader::SkipRawBlock()
{
    SkipBlock(*m_stream);
}

void TOXAReader::ReadStyles(TRVStyle &styles)
{
    QByteArray payload;
    ReadScrambledBlock(*m_stream, payload);
    // An empty stored block means that the built-in styles apply.
    if (payload.isEmpty())
        RestoreBuiltInStyles(styles);
    else
        loadStylesRecord(styles, payload);
    DoProgress();
}

void TOXAReader::SkipStyles()
{
    SkipBlock(*m_stream);
}

QByteArray TOXAReader::ReadDescription()
{
    QByteArray document;
    ReadScrambledBlock(*m_stream, document);
    DoProgress();
    return document;
}

void TOXAReader::SkipDescription()
{
    SkipBlock(*m_stream);
}

QList<ReaderSection> TOXAReader::readSections()
{
    return readSections([](qint32) { return true; });
}

QList<ReaderSection> TOXAReader::readSections(const std::function<bool(qint32 id)> &keep)
{
    const qint32 count = OXAReadChecks::ReadCount(*m_stream, OXAReadChecks::minimumSectionRecord);
    QList<ReaderSection> sections;
    // Every section is read, even one the filter drops, because the stream must still advance past
    // it.
    for (qint32 i = 0; i < count; ++i) {
        ReaderSection section;
        section.Id = ReadInteger(*m_stream);
        section.Name = ReadScrambledString(*m_stream);
        if (keep(section.Id))
            sections.append(std::move(section));
    }
    return sections;
}

ReaderOutline TOXAReader::indexWholeFile()
{
    ReaderOutline outline;
    // Runs the sequential readers in file order. Each skip leaves the stream at the start of the
    // next part.
    outline.FileKind = ReadHeader();
    outline.Properties = readProperties();
    SkipRawBlock();
    SkipStyles();
    SkipDescription();
    outline.Sections = readSections();
    BuildIndex();
    ReadTrailer();
    return outline;
}

void TOXAReader::BuildIndex()
{
    const qint32 count = OXAReadChecks::ReadCount(*m_stream, minimumExamRecord);
    // All vectors are cleared first, so calling this again replaces the index instead of appending
    // to it.
    m_exams.clear();
    m_blocks.clear();
    m_questionOffsets.clear();
    m_sectionIds.clear();
    m_blockQuestionOffsets.clear();
    // The count is checked against the bytes left: each exam takes at least a few of them.
    m_exams.reserve(std::size_t(std::max(count, 0)));
    for (qint32 i = 0; i < count; ++i) {
        const quint8 kind = ReadByte(*m_stream);
        // An unknown exam kind throws from GetExamClass before the file-kind comparison is made.
        const TExamClass &examClass = GetExamClass(kind);
        // An exam of the other kind than its file is damage, as when the Designer reads it.
        if (kind != m_fileKind)
            throw EIncorrectFileFormat();
        IndexedExam exam;
        // The first slots are taken before this exam's entries are appended, so they mark where
        // this exam's range starts.
        exam.FirstBlock = flatIndex(m_blocks.size());
        exam.FirstQuestion = flatIndex(m_questionOffsets.size());
        if (examClass.ClassId == TExamClass::Id::CaseStudy)
            indexCaseStudyExam(exam);
        else
            indexQuestions(*m_stream, m_questionOffsets, &m_sectionIds);
        m_exams.push_back(exam);
    }
    m_blocks.shrink_to_fit();
    m_questionOffsets.shrink_to_fit();
    m_sectionIds.shrink_to_fit();
    m_blockQuestionOffsets.shrink_to_fit();
    // A sorted copy without duplicates lets HasQuestionsInSection use a binary search. For
    // example, ids {3, 1, 3} become {1, 3}.
    m_usedSectionIds = m_sectionIds;
    std::sort(m_usedSectionIds.begin(), m_usedSectionIds.end());
    m_usedSectionIds.erase(std::unique(m_usedSectionIds.begin(), m_usedSectionIds.end()), m_usedSectionIds.end());
    m_usedSectionIds.shrink_to_fit();
}

// TCaseStudyExam.IndexInStream, without the empty question sets.
void TOXAReader::indexCaseStudyExam(IndexedExam &exam)
{
    const qint32 count = OXAReadChecks::ReadCount(*m_stream, minimumBlockRecord);
    qint64 timeLimit = 0;
    for (qint32 i = 0; i < count; ++i) {
        IndexedBlock block;
        // The block's offset is the position of its kind byte, which is where BlockTimeLimit and
        // LoadTestlet seek back to.
        block.Offset = m_stream->pos();
        block.Kind = ReadByte(*m_stream);
        block.FirstQuestion = flatIndex(m_blockQuestionOffsets.size());
        block.TimeLimit = indexBlock(*m_stream, block.Kind, m_blockQuestionOffsets);
        // A question set (kind 0) that added no offsets is dropped along with its time limit. The
        // block numbers callers pass therefore count only the blocks that were kept.
        const bool isEmptySet = block.Kind == 0 && m_blockQuestionOffsets.size() == block.FirstQuestion;
        if (isEmptySet)
            continue;
        timeLimit += block.TimeLimit;
        m_blocks.push_back(block);
    }
    exam.TimeLimit = saturate(timeLimit);
}

void TOXAReader::ReadTrailer()
{
    const qint64 position = m_stream->pos();
    // The file ends with an Int32 equal to the offset at which that Int32 itself starts. For
    // example, a trailer at byte 5000 must read 5000.
    if (qint64(ReadInteger(*m_stream)) != position)
        throw EIncorrectFileFormat();
}

// ---- index queries -----------------------------------------------------------------------

TOXAReader::Range TOXAReader::examBlocks(int exam) const
{
    const std::size_t at = std::size_t(exam);
    // The last exam's range runs to the end of the vector. For example, with FirstBlock values 0,
    // 2 and 2 over 5 blocks, exam 1 has the empty range [2, 2) and exam 2 has [2, 5).
    const std::size_t end = at + 1 < m_exams.size() ? m_exams[at + 1].FirstBlock : m_blocks.size();
    return {m_exams.at(at).FirstBlock, end};
}

TOXAReader::Range TOXAReader::examQuestions(int exam) const
{
    const std::size_t at = std::size_t(exam);
    const std::size_t end = at + 1 < m_exams.size() ? m_exams[at + 1].FirstQuestion : m_questionOffsets.size();
    return {m_exams.at(at).FirstQuestion, end};
}

const TOXAReader::IndexedBlock &TOXAReader::indexedBlock(int exam, int block) const
{
    const Range blocks = examBlocks(exam);
    Q_ASSERT(block >= 0 && std::size_t(block) < blocks.size());
    return m_blocks.at(blocks.first + std::size_t(block));
}

TOXAReader::Range TOXAReader::blockQuestions(int exam, int block) const
{
    const Range blocks = examBlocks(exam);
    Q_ASSERT(block >= 0 && std::size_t(block) < blocks.size());
    const std::size_t at = blocks.first + std::size_t(block);
    // The next block in the flat vector may belong to the next exam. Its FirstQuestion is still
    // this block's end, because the offsets are stored in order.
    const std::size_t end = at + 1 < m_blocks.size() ? m_blocks[at + 1].FirstQuestion : m_blockQuestionOffsets.size();
    return {m_blocks.at(at).FirstQuestion, end};
}

int TOXAReader::BlockCount(int exam) const
{
    return int(examBlocks(exam).size());
}

int TOXAReader::QuestionCount(int exam, int block) const
{
    // A negative block number asks for the exam's flat question list, which only standard files
    // have; case-study files report 0.
    if (block < 0)
        return m_fileKind == 0 ? int(examQuestions(exam).size()) : 0;
    return int(blockQuestions(exam, block).size());
}

qint32 TOXAReader::SectionIdOf(int exam, int question) const
{
    const Range questions = examQuestions(exam);
    Q_ASSERT(question >= 0 && std::size_t(question) < questions.size());
    return m_sectionIds.at(questions.first + std::size_t(question));
}

qint32 TOXAReader::ExamTimeLimit(int exam) const
{
    return m_exams.at(std::size_t(exam)).TimeLimit;
}

quint8 TOXAReader::BlockKind(int exam, int block) const
{
    return indexedBlock(exam, block).Kind;
}

qint32 TOXAReader::BlockTimeLimit(int exam, int block)
{
    const IndexedBlock &item = indexedBlock(exam, block);
    // Only a question set's time limit is read back from the file; a testlet reports 0.
    if (item.Kind != 0)
        return 0;
    // Seeks to the block's kind byte, steps over it and reads the time limit that follows. This
    // moves the stream's position.
    Seek(item.Offset);
    ReadByte(*m_stream);
    return ReadInteger(*m_stream);
}

qint64 TOXAReader::QuestionOffset(int exam, int block, int question) const
{
    // A negative block selects the standard list of offsets, and any other value selects the
    // block's list.
    const bool isStandard = block < 0;
    const Range questions = isStandard ? examQuestions(exam) : blockQuestions(exam, block);
    Q_ASSERT(question >= 0 && std::size_t(question) < questions.size());
    const std::vector<qint64> &offsets = isStandard ? m_questionOffsets : m_blockQuestionOffsets;
    return offsets.at(questions.first + std::size_t(question));
}

TOffsetItem TOXAReader::GetExamIndex(int exam) const
{
    TOffsetItem item;
    item.Kind = m_fileKind;
    item.TimeLimit = ExamTimeLimit(exam);
    const Range blocks = examBlocks(exam);
    // Standard files have no blocks, so this loop runs only for case-study exams.
    for (std::size_t at = blocks.first; at < blocks.end; ++at) {
        const IndexedBlock &block = m_blocks[at];
        TBlockOffsetItem listed{block.Kind, block.TimeLimit, block.Offset, {}};
        const Range questions = blockQuestions(exam, int(at - blocks.first));
        listed.QuestionOffsets = TOffsetList(m_blockQuestionOffsets.begin() + qsizetype(questions.first),
                                             m_blockQuestionOffsets.begin() + qsizetype(questions.end));
        item.Blocks.append(std::move(listed));
    }
    // The question offsets and section ids are filled only for standard files. A case-study item
    // leaves both empty.
    if (m_fileKind == 0) {
        const Range questions = examQuestions(exam);
        item.QuestionOffsets = TOffsetList(m_questionOffsets.begin() + qsizetype(questions.first),
                                           m_questionOffsets.begin() + qsizetype(questions.end));
        item.SectionIds = TIntArray(m_sectionIds.begin() + qsizetype(questions.first),
                                    m_sectionIds.begin() + qsizetype(questions.end));
    }
    return item;
}

int TOXAReader::TotalQuestionCount() const
{
    return m_fileKind == 0 ? int(m_questionOffsets.size()) : 0;
}

int TOXAReader::CountInSections(const TIntArray &ids) const
{
    if (m_fileKind != 0)
        return 0;
    // Linear in the number of questions, with a contains test against ids for each question.
    return int(std::count_if(m_sectionIds.begin(), m_sectionIds.end(), [&ids](qint32 id) { return ids.contains(id); }));
}

bool TOXAReader::HasQuestionsInSection(qint32 id) const
{
    return m_fileKind == 0 && std::binary_search(m_usedSectionIds.begin(), m_usedSectionIds.end(), id);
}

void TOXAReader::Seek(qint64 offset)
{
    // A failed seek throws EReadError instead of leaving the stream at its old position.
    if (!m_stream->seek(offset))
        throw EReadError();
}

qint64 TOXAReader::FileSize() const
{
    return m_stream->size();
}

// ---- on-demand loads ---------------------------------------------------------------------

std::unique_ptr<TQuestion> TOXAReader::loadQuestionAt(qint64 offset)
{
    Seek(offset);
    const quint8 type = ReadByte(*m_stream);
    // The kind byte is read again at the stored offset and picks the class. The rest of the record
    // is read through the class's own ReadFromStream.
    std::unique_ptr<TQuestion> question = GetQuestionClass(type).Create(type);
    question->ReadFromStream(*m_stream);
    return question;
}

std::unique_ptr<TQuestion> TOXAReader::LoadQuestion(int exam, int question)
{
    return loadQuestionAt(QuestionOffset(exam, -1, question));
}

std::unique_ptr<TQuestion> TOXAReader::LoadBlockQuestion(int exam, int block, int question)
{
    return loadQuestionAt(QuestionOffset(exam, block, question));
}

std::unique_ptr<TTestlet> TOXAReader::LoadTestlet(int exam, int block)
{
    const IndexedBlock &item = indexedBlock(exam, block);
    // Only kind 1 blocks are testlets; a question set returns nullptr.
    if (item.Kind != 1)
        return nullptr;
    Seek(item.Offset);
    const quint8 kind = ReadByte(*m_stream);
    // The body is read in the order that indexBlock skipped it: the kind byte, the time limit,
    // then the body.
    auto testlet = std::make_unique<TTestlet>(kind);
    testlet->SetTimeLimit(ReadInteger(*m_stream));
    testlet->ReadBody(*m_stream);
    return testlet;
}

quint32 TOXAReader::Crc32() const
{
    return Crc32Stream(*m_stream);
}

// ---- small routines ----------------------------------------------------------------------

int CountSectionQuestions(const TOXAReader &reader, qint32 id)
{
    // The same count as CountInSections, with a list that holds only this one id.
    return reader.CountInSections(TIntArray{id});
}

QString GetAnswerDataText(const TQuestion &question)
{
    // The answer bytes are decoded with the ANSI code page, not as UTF-8.
    return CodePage::decodeAnsi(question.AnswerData());
}

int TextSizeStep(int textSize)
{
    // Text size 0 shrinks the fonts by 2 points, sizes 2 and 3 enlarge them by 1 and 2 points, and
    // 1 or any other value leaves them as designed.
    switch (textSize) {
    case 0:
        return -2;
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return 0;
    }
}

BuiltInTextSizes SaveBuiltInTextSizes(const TRVStyle &styles)
{
    BuiltInTextSizes sizes{};
    const auto &text = styles.TextStyles();
    // Copies only as many sizes as both the array and the style list hold; the remaining slots
    // stay zero.
    for (size_t i = 0; i < sizes.size() && i < text.size(); ++i)
        sizes[i] = text[i].Size;
    return sizes;
}

void ApplyTextSize(TRVStyle &styles, const BuiltInTextSizes &designed, int textSize)
{
    const int step = TextSizeStep(textSize);
    auto &text = styles.TextStyles();
    // Resets each size to its designed value before adding the step, so repeated calls do not
    // accumulate. For example, applying size 3 twice still adds only 2 points.
    for (size_t i = 0; i < designed.size() && i < text.size(); ++i)
        text.edit(i).Size = designed[i];

    // The marker font is held in pixels at 96 per inch: 10 + step points, rounded.
    const int markerPoints = 10 + step;
    // Adding 36, half of 72, rounds to the nearest pixel. For example, size 0 gives 8 points, and
    // (768 + 36) / 72 = 11 pixels; the default gives 10 points and 13 pixels.
    const int markerHeight = (markerPoints * 96 + 36) / 72;
    auto &lists = styles.ListStyles();
    const auto setMarker = [&lists, markerHeight](size_t list, size_t level) {
        // A list or level that the styles lack is left alone instead of being indexed out of
        // range.
        if (list < lists.size() && level < lists[list].Levels.size())
            lists[list].Levels[level].FontHeight = markerHeight;
    };
    setMarker(RVBuiltIn::Numbering, 0);
    setMarker(RVBuiltIn::Choices, 0);
    setMarker(RVBuiltIn::Instructions, 0);
    setMarker(RVBuiltIn::Instructions, 1);

    // A size a file stores at the end of the range stays there rather than wrap around.
    text.editEach([step](TFontInfo &font) {
        constexpr qint64 least = std::numeric_limits<int>::min();
        constexpr qint64 most = std::numeric_limits<int>::max();
        // The sum is computed in 64 bits and clamped. For example, a stored size of 2,147,483,647
        // with a step of 2 stays 2,147,483,647.
        font.Size = int(std::clamp(qint64(font.Size) + step, least, most));
    });
}
