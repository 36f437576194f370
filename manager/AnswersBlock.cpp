/*
 * Writes an exam run's answers block and reads it back. The block holds a stored exam path, a
 * checksum and the start options, then entries in one of three layouts chosen by the case-study
 * flag and the start mode. The Fill functions copy a question table and review data into a
 * TAnswersBlock, WriteAnswersBlock and AnswersBlockBytes write it, and ReadAnswersBlock reads the
 * fields back in the same order. Counts are compared with the bytes left before entries are read.
 * The path is stored as ANSI text when it fits and as a system file name otherwise, and reading
 * tries both decodings.
 */
#include "AnswersBlock.h"

#include "ItemReviewRows.h"

#include <CodePage.h>
#include <Exceptions.h>
#include <FileNameText.h>
#include <OXAStream.h>

#include <QBuffer>

namespace {

// The fewest bytes one entry of each layout can take: the fixed fields, an empty string's
// length, and the flags.
constexpr qint64 minimumStandardEntry = 4 + 4 + 1 + 1 + 1;
// A random entry adds a type byte and four more integers to the standard layout: 1 + 20 + 4 + 3 =
// 28 bytes, against 11 for a standard entry.
constexpr qint64 minimumRandomEntry = 1 + 4 * 5 + 4 + 1 + 1 + 1;
constexpr qint64 minimumCaseStudyEntry = 4 + 4 + 1 + 1 + 1;

// A count of entries read from the block: below 1 is none; more than the bytes left could
// hold is a damaged block.
qsizetype readEntryCount(QIODevice &stream, qint64 minimumEntrySize)
{
    // A negative count means no entries, not an error. With 100 bytes left and a minimum of 11, a
    // count of 9 passes (99 bytes) and 10 throws (110 bytes). The qint64 product cannot overflow.
    // A negative bytesLeft skips the check.
    const qint32 count = ReadInteger(stream);
    if (count <= 0)
        return 0;
    const qint64 left = bytesLeft(stream);
    if (left >= 0 && qint64(count) * minimumEntrySize > left)
        throw EReadError();
    return qsizetype(count);
}

void writeStream(const std::optional<QByteArray> &stream, QIODevice &target)
{
    // The flag comes before the block, so an absent stream and an empty one read back differently.
    WriteBoolean(target, stream.has_value());
    if (stream)
        WriteBlock(*stream, target);
}

std::optional<QByteArray> readStream(QIODevice &stream)
{
    if (!ReadBoolean(stream))
        return std::nullopt;
    QByteArray bytes;
    ReadBlock(stream, bytes);
    return bytes;
}

void writeStandardEntry(const AnswersBlockItem &item, QIODevice &stream)
{
    // The order must match readStandardEntry. Here Marked precedes Incomplete, while the random
    // and case-study layouts write Incomplete first.
    WriteInteger(stream, item.EarnedPoints);
    WriteString(item.Text, stream);
    WriteBoolean(stream, item.Marked);
    WriteBoolean(stream, item.Incomplete);
    writeStream(item.Stream, stream);
}

AnswersBlockItem readStandardEntry(QIODevice &stream)
{
    AnswersBlockItem item;
    item.EarnedPoints = ReadInteger(stream);
    item.Text = ReadString(stream);
    item.Marked = ReadBoolean(stream);
    item.Incomplete = ReadBoolean(stream);
    item.Stream = readStream(stream);
    return item;
}

// Stores the question's type, indexes, section and maximum points with each answer, in the order
// readRandomEntry reads them.
void writeRandomEntry(const AnswersBlockItem &item, QIODevice &stream)
{
    WriteByte(stream, item.QuestionType);
    WriteInteger(stream, item.ExamIndex);
    WriteInteger(stream, item.QuestionIndex);
    WriteInteger(stream, item.SectionId);
    WriteInteger(stream, item.MaxPoints);
    WriteInteger(stream, item.EarnedPoints);
    WriteString(item.Text, stream);
    WriteBoolean(stream, item.Incomplete);
    WriteBoolean(stream, item.Marked);
    writeStream(item.Stream, stream);
}

AnswersBlockItem readRandomEntry(QIODevice &stream)
{
    AnswersBlockItem item;
    item.QuestionType = ReadByte(stream);
    item.ExamIndex = ReadInteger(stream);
    item.QuestionIndex = ReadInteger(stream);
    item.SectionId = ReadInteger(stream);
    item.MaxPoints = ReadInteger(stream);
    item.EarnedPoints = ReadInteger(stream);
    item.Text = ReadString(stream);
    item.Incomplete = ReadBoolean(stream);
    item.Marked = ReadBoolean(stream);
    item.Stream = readStream(stream);
    return item;
}

void writeCaseStudyEntry(const AnswersBlockItem &item, bool withOrder, QIODevice &stream)
{
    if (withOrder)
        WriteInteger(stream, item.Order);
    WriteInteger(stream, item.EarnedPoints);
    WriteString(item.Text, stream);
    WriteBoolean(stream, item.Incomplete);
    WriteBoolean(stream, item.Marked);
    writeStream(item.Stream, stream);
}

AnswersBlockItem readCaseStudyEntry(QIODevice &stream, bool withOrder, qint32 position)
{
    AnswersBlockItem item;
    // Without a stored order, Order becomes the entry's position in its block. An entry written
    // without its order reads back as 0, 1, 2 and so on, whatever Order held.
    item.Order = withOrder ? ReadInteger(stream) : position;
    item.EarnedPoints = ReadInteger(stream);
    item.Text = ReadString(stream);
    item.Incomplete = ReadBoolean(stream);
    item.Marked = ReadBoolean(stream);
    item.Stream = readStream(stream);
    return item;
}

// Copies the fields every layout shares. The caller fills text and marks.
AnswersBlockItem entryOf(const TQuestionTableItem &item)
{
    AnswersBlockItem entry;
    entry.QuestionType = item.QuestionType;
    entry.ExamIndex = item.ExamIndex;
    entry.QuestionIndex = item.QuestionIndex;
    entry.SectionId = item.SectionId;
    entry.MaxPoints = item.MaxPoints;
    entry.EarnedPoints = item.EarnedPoints;
    entry.Stream = item.ResponseStream;
    return entry;
}

// Each layout writes a count and then its entries. An Unknown layout throws EWriteError.
void writeItems(const TAnswersBlock &block, AnswersLayout layout, QIODevice &stream)
{
    switch (layout) {
    case AnswersLayout::ExamOrSections:
        WriteInteger(stream, qint32(block.Items.size()));
        for (const AnswersBlockItem &item : block.Items)
            writeStandardEntry(item, stream);
        if (block.RandomizeQuestions) {
            // Reading takes exactly one order index per item, so a mismatched Order would leave
            // the bytes out of step with the reader.
            if (block.Order.size() != qsizetype(block.Items.size()))
                throw EWriteError();
            for (qint32 index : block.Order)
                WriteInteger(stream, index);
        }
        return;
    case AnswersLayout::RandomCount:
        WriteInteger(stream, qint32(block.Items.size()));
        for (const AnswersBlockItem &item : block.Items)
            writeRandomEntry(item, stream);
        return;
    case AnswersLayout::CaseStudy:
        WriteInteger(stream, qint32(block.Blocks.size()));
        for (const std::vector<AnswersBlockItem> &entries : block.Blocks) {
            WriteInteger(stream, qint32(entries.size()));
            for (const AnswersBlockItem &item : entries)
                writeCaseStudyEntry(item, block.RandomizeQuestions, stream);
        }
        return;
    case AnswersLayout::Unknown:
        break;
    }
    throw EWriteError();
}

} // namespace

// A case study uses its own layout whatever the mode. Modes 0 and 1 share the standard layout and
// 2 is the random one; mode 5, for example, gives Unknown, which both writing and reading reject.
AnswersLayout AnswersLayoutOf(bool isCaseStudy, quint8 mode)
{
    if (isCaseStudy)
        return AnswersLayout::CaseStudy;
    switch (mode) {
    case 0:
    case 1:
        return AnswersLayout::ExamOrSections;
    case 2:
        return AnswersLayout::RandomCount;
    default:
        return AnswersLayout::Unknown;
    }
}

// ANSI bytes are stored only when the path encodes and HoldsNonTextBytes is false; otherwise the
// system file-name bytes are stored.
QByteArray StoredExamPath(const QString &path)
{
    if (std::optional<QByteArray> text = CodePage::encodeAnsi(path); text && !HoldsNonTextBytes(path))
        return *text;
    return SystemFileName(path);
}

// Returns candidate paths, preferred first. There is one when both decodings agree. The system
// name comes first when it is text the ANSI code page cannot encode, since StoredExamPath would
// not have stored such a path as ANSI; otherwise the ANSI text comes first.
QStringList ExamPathsOfStored(const QByteArray &bytes)
{
    const QString asText = CodePage::decodeAnsi(bytes);
    const QString asSystemName = FileNameFromSystem(bytes);
    if (asText == asSystemName)
        return {asText};
    if (!HoldsNonTextBytes(asSystemName) && !CodePage::canEncodeAnsi(asSystemName))
        return {asSystemName, asText};
    return {asText, asSystemName};
}

// The order of fields must match ReadAnswersBlock and ReadAnswersRunOptions. The layout of the
// items follows the case-study flag and Mode.
void WriteAnswersBlock(const TAnswersBlock &block, bool isCaseStudy, QIODevice &stream)
{
    const TStartExamOptions &options = block.StartOptions;
    // A string is its length and its bytes, as a block is.
    WriteBlock(StoredExamPath(block.ExamPath), stream);
    WriteUInt32(stream, block.Checksum);
    WriteBoolean(stream, block.RandomizeChoices);
    WriteBoolean(stream, block.RandomizeQuestions);
    WriteString(options.CandidateName, stream);
    WriteByte(stream, options.Mode);
    WriteInteger(stream, options.ExamIndex);
    WriteBoolean(stream, options.IncludeNoSection);
    // The section count precedes one flag per section.
    WriteInteger(stream, qint32(options.Sections.size()));
    for (bool checked : options.Sections)
        WriteBoolean(stream, checked);
    WriteInteger(stream, options.QuestionCount);
    WriteBoolean(stream, options.TimerOn);
    WriteInteger(stream, options.TimeLimit);
    WriteBoolean(stream, block.EnableCalculator);
    writeItems(block, AnswersLayoutOf(isCaseStudy, options.Mode), stream);
}

QByteArray AnswersBlockBytes(const TAnswersBlock &block, bool isCaseStudy)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // If writeItems throws EWriteError, the exception leaves this function and no bytes are
    // returned.
    buffer.open(QIODevice::WriteOnly);
    WriteAnswersBlock(block, isCaseStudy, buffer);
    buffer.close();
    return bytes;
}

// Builds one entry per table item. Items beyond rows.ItemCount keep the entry's defaults for text
// and marks. Order is copied as it stands, and writing checks it against the item count when
// questions are randomized.
void FillStandardAnswers(TAnswersBlock &block, const ExamItemTable &table, const ItemReviewRows &rows)
{
    const TQuestionTableItemArray &items = table.Items();
    block.Items.clear();
    block.Items.reserve(items.size());
    for (std::size_t k = 0; k < items.size(); ++k) {
        AnswersBlockItem entry = entryOf(items[k]);
        if (int(k) < rows.ItemCount()) {
            const ItemForReview &row = rows.row(int(k));
            entry.Text = row.Text;
            entry.Marked = row.Marked;
            entry.Incomplete = row.Incomplete;
        }
        block.Items.push_back(std::move(entry));
    }
    block.Order = table.Order();
}

void FillCaseStudyAnswers(TAnswersBlock &block, const std::vector<TQuestionTableItemArray> &blockItems,
                          const std::vector<QList<qint32>> &blockOrder)
{
    block.Blocks.clear();
    for (std::size_t b = 0; b < blockItems.size(); ++b) {
        std::vector<AnswersBlockItem> entries;
        for (std::size_t j = 0; j < blockItems[b].size(); ++j) {
            const TQuestionTableItem &item = blockItems[b][j];
            AnswersBlockItem entry = entryOf(item);
            entry.Text = item.ResponseText;
            entry.Marked = item.Marked;
            entry.Incomplete = item.Incomplete;
            // Order comes from the block's order list when there is one, otherwise the position. A
            // block order of {2, 0} for three items gives 2, 0, 2.
            entry.Order = b < blockOrder.size() ? blockOrder[b].value(qsizetype(j), qint32(j)) : qint32(j);
            entries.push_back(std::move(entry));
        }
        block.Blocks.push_back(std::move(entries));
    }
}

void ReadAnswersRunOptions(QIODevice &stream, TAnswersBlock &block)
{
    TStartExamOptions &options = block.StartOptions;
    block.RandomizeChoices = ReadBoolean(stream);
    block.RandomizeQuestions = ReadBoolean(stream);
    options.CandidateName = ReadString(stream);
    options.Mode = ReadByte(stream);
    options.ExamIndex = ReadInteger(stream);
    options.IncludeNoSection = ReadBoolean(stream);
    const qint32 sectionCount = ReadInteger(stream);
    // A negative section count throws, unlike an entry count. One byte per flag must then remain
    // before space is reserved.
    if (sectionCount < 0)
        throw EReadError();
    requireBytesLeft(stream, sectionCount);
    options.Sections.clear();
    options.Sections.reserve(sectionCount);
    for (qint32 i = 0; i < sectionCount; ++i)
        options.Sections.append(ReadBoolean(stream));
    options.QuestionCount = ReadInteger(stream);
    options.TimerOn = ReadBoolean(stream);
    options.TimeLimit = ReadInteger(stream);
    block.EnableCalculator = ReadBoolean(stream);
}

// All three containers are cleared first, so afterwards only the chosen layout's containers hold
// data.
void ReadAnswersItems(QIODevice &stream, AnswersLayout layout, TAnswersBlock &block)
{
    block.Items.clear();
    block.Order.clear();
    block.Blocks.clear();
    switch (layout) {
    case AnswersLayout::ExamOrSections: {
        const qsizetype count = readEntryCount(stream, minimumStandardEntry);
        for (qsizetype k = 0; k < count; ++k)
            block.Items.push_back(readStandardEntry(stream));
        if (block.RandomizeQuestions) {
            // One 4-byte index per entry must remain.
            requireBytesLeft(stream, qint64(count) * 4);
            for (qsizetype k = 0; k < count; ++k)
                block.Order.append(ReadInteger(stream));
        }
        return;
    }
    case AnswersLayout::RandomCount: {
        const qsizetype count = readEntryCount(stream, minimumRandomEntry);
        for (qsizetype k = 0; k < count; ++k)
            block.Items.push_back(readRandomEntry(stream));
        return;
    }
    case AnswersLayout::CaseStudy: {
        // A block's entry count may be 0 (an empty block table), so each block takes 4 bytes.
        const qsizetype blocks = readEntryCount(stream, 4);
        // The stored order adds 4 bytes per entry, so the minimum is 15 instead of 11.
        const qint64 entrySize = minimumCaseStudyEntry + (block.RandomizeQuestions ? 4 : 0);
        for (qsizetype b = 0; b < blocks; ++b) {
            const qsizetype count = readEntryCount(stream, entrySize);
            std::vector<AnswersBlockItem> entries;
            for (qsizetype j = 0; j < count; ++j)
                entries.push_back(readCaseStudyEntry(stream, block.RandomizeQuestions, qint32(j)));
            block.Blocks.push_back(std::move(entries));
        }
        return;
    }
    case AnswersLayout::Unknown:
        break;
    }
    throw EReadError();
}

QByteArray ReadStoredExamPath(QIODevice &stream)
{
    QByteArray bytes;
    ReadBlock(stream, bytes);
    return bytes;
}

TAnswersBlock ReadAnswersBlock(QIODevice &stream, bool isCaseStudy)
{
    TAnswersBlock block;
    // ExamPathsOfStored always returns at least one path, so constFirst is defined.
    block.ExamPath = ExamPathsOfStored(ReadStoredExamPath(stream)).constFirst();
    block.Checksum = ReadUInt32(stream);
    ReadAnswersRunOptions(stream, block);
    // The layout depends on the Mode just read, so the run options must be read before the items.
    ReadAnswersItems(stream, AnswersLayoutOf(isCaseStudy, block.StartOptions.Mode), block);
    return block;
}

TAnswersBlock ReadAnswersBlock(const QByteArray &bytes, bool isCaseStudy)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadAnswersBlock(buffer, isCaseStudy);
}
