/*
 * Implements the readers and writers of the text-block, multiple-choice, fill-in-the-blank and
 * exhibit layouts, plus the picture-format helpers. Each reader wraps the stream in a LayoutReader
 * and checks its count through checkCount, with the fewest bytes one item can take. It then reads
 * the items in stored order and keeps every remaining byte as Trailing. Each writer emits the same
 * fields in the same order and appends Trailing, so unchanged data gives back the stream that was
 * read. Writers size their LayoutWriter up front from the field lengths.
 */
#include "QuestionLayouts.h"

#include "LayoutIO.h"
#include "OXAExceptions.h"
#include "OXAStream.h"
#include "StoredText.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Passed to checkCount as the least one item needs, so a count too large for the bytes left is
// refused before reading.
constexpr qint64 BlockBytes = 4;  // the smallest block or string: its length alone
// One letter per choice, 'A' to 'Z'; a choice count above 26 still accepts only up to 'Z'.
constexpr qsizetype MaximumLetters = 26;

RichTextBlock readRichTextBlock(LayoutReader &reader)
{
    RichTextBlock block;
    ReadBlock(reader.stream(), block);
    return block;
}

bool isBlankOrControl(char byte)
{
    // Covers bytes 0x00 to 0x20. Through the unsigned cast, bytes 0x80 and above count as neither
    // blank nor control.
    return static_cast<quint8>(byte) <= 0x20;
}

QByteArray trimmedLetters(const QByteArray &stream)
{
    qsizetype first = 0;
    qsizetype last = stream.size();
    // Trims only the two ends. Blanks between letters stay and are dropped later by the letter
    // filter.
    while (first < last && isBlankOrControl(stream.at(first)))
        ++first;
    while (last > first && isBlankOrControl(stream.at(last - 1)))
        --last;
    return stream.mid(first, last - first);
}

} // namespace

// ---- counts without bytes --------------------------------------------------------------

qint32 CheckCountWithoutData(qint32 count)
{
    // 1000 itself is allowed. Counts below 1 become 0 rather than an error.
    if (count > MostItemsWithoutData)
        throw EIncorrectFileFormat();
    return std::max<qint32>(count, 0);
}

// ---- rich-text blocks ------------------------------------------------------------------

std::optional<QuestionTextBlocks> ReadQuestionTextBlocks(const QByteArray &stream)
{
    if (stream.isEmpty())
        return std::nullopt;
    LayoutReader reader(stream);
    QuestionTextBlocks blocks;
    blocks.QuestionText = readRichTextBlock(reader);
    blocks.Explanation = readRichTextBlock(reader);
    blocks.Trailing = reader.takeRest();
    return blocks;
}

QByteArray WriteQuestionTextBlocks(const QuestionTextBlocks &blocks)
{
    // Two 4-byte length prefixes plus each payload plus Trailing.
    LayoutWriter writer(2 * BlockBytes + blocks.QuestionText.size() + blocks.Explanation.size()
                        + blocks.Trailing.size());
    WriteBlock(blocks.QuestionText, writer.stream());
    WriteBlock(blocks.Explanation, writer.stream());
    writer.writeRaw(blocks.Trailing);
    return writer.bytes();
}

// ---- multiple choice -------------------------------------------------------------------

std::optional<ChoiceQuestionData> ReadChoiceQuestionData(const QByteArray &stream,
                                                         qint32 numberOfChoices, bool hasCaseStudy)
{
    if (stream.isEmpty())
        return std::nullopt;
    LayoutReader reader(stream);
    ChoiceQuestionData data;
    data.HasCaseStudy = hasCaseStudy;
    data.QuestionText = readRichTextBlock(reader);
    // The case-study block is present only when the record says so. The flag is stored in the data
    // so the writer emits the same blocks.
    if (hasCaseStudy)
        data.CaseStudyText = readRichTextBlock(reader);
    // The record's choice count is checked against the bytes left, at 4 bytes a block at least.
    const qint32 choices = reader.checkCount(numberOfChoices, BlockBytes);
    for (qint32 i = 0; i < choices; ++i)
        data.ChoiceTexts.append(readRichTextBlock(reader));
    data.Explanation = readRichTextBlock(reader);
    data.Trailing = reader.takeRest();
    return data;
}

QByteArray WriteChoiceQuestionData(const ChoiceQuestionData &data)
{
    qsizetype expectedSize = 3 * BlockBytes + data.QuestionText.size() + data.CaseStudyText.size()
        + data.Explanation.size() + data.Trailing.size();
    for (const RichTextBlock &choice : data.ChoiceTexts)
        expectedSize += BlockBytes + choice.size();
    LayoutWriter writer(expectedSize);
    WriteBlock(data.QuestionText, writer.stream());
    if (data.HasCaseStudy)
        WriteBlock(data.CaseStudyText, writer.stream());
    for (const RichTextBlock &choice : data.ChoiceTexts)
        WriteBlock(choice, writer.stream());
    WriteBlock(data.Explanation, writer.stream());
    writer.writeRaw(data.Trailing);
    return writer.bytes();
}

QList<qint32> ChoiceAnswerLetters::choiceIndexes() const
{
    QList<qint32> indexes;
    for (const char letter : Letters)
        indexes.append(letter - 'A');
    return indexes;
}

ChoiceAnswerLetters ReadChoiceAnswerLetters(const QByteArray &stream, quint8 questionType,
                                            qint32 numberOfChoices)
{
    // Clamped to 0..26, so lastLetter stays within 'A'..'Z'. With 0 choices lastLetter is '@' and
    // no letter passes.
    const qsizetype choices = std::clamp<qsizetype>(numberOfChoices, 0, MaximumLetters);
    const char lastLetter = static_cast<char>('A' + choices - 1);
    ChoiceAnswerLetters answer;
    // Example with 4 choices: " B,d D\n" trims to "B,d D". Only B and D pass, giving "BD"; the
    // lower-case d is dropped.
    for (const char letter : trimmedLetters(stream)) {
        if (letter >= 'A' && letter <= lastLetter)
            answer.Letters.append(letter);
    }
    const bool isSingleSelect = (questionType & 0x7F) == 0;
    // Kind 0 is single select, so only the first valid letter stays: "BD" becomes "B".
    if (isSingleSelect)
        answer.Letters.truncate(1);
    return answer;
}

QByteArray WriteChoiceAnswerLetters(const ChoiceAnswerLetters &answer)
{
    // Written as held. Reading them back trims and filters again.
    return answer.Letters;
}

// ---- fill in the blank -----------------------------------------------------------------

std::optional<BlankAnswerList> ReadBlankAnswerList(const QByteArray &stream, qint32 numberOfAnswers)
{
    if (stream.isEmpty())
        return std::nullopt;
    LayoutReader reader(stream);
    BlankAnswerList answer;
    const qint32 count = reader.checkCount(numberOfAnswers, BlockBytes);
    for (qint32 i = 0; i < count; ++i)
        answer.Answers.append(ReadString(reader.stream()));
    answer.Trailing = reader.takeRest();
    return answer;
}

QByteArray WriteBlankAnswerList(const BlankAnswerList &answer)
{
    LayoutWriter writer;
    for (qsizetype i = 0; i < answer.Answers.size(); ++i)
        WriteStringField(u"answer %1"_s.arg(i + 1), answer.Answers.at(i), writer.stream());
    writer.writeRaw(answer.Trailing);
    return writer.bytes();
}

// ---- exhibits and pictures -------------------------------------------------------------

bool Exhibit::hasPicture() const
{
    // Only format bytes 0 and 1 with non-empty bytes make a picture. Other format bytes are still
    // kept and written back.
    return (Format == quint8(ExhibitFormat::Gif) || Format == quint8(ExhibitFormat::Jpeg))
           && !Picture.isEmpty();
}

std::optional<ExhibitList> ReadExhibitList(const QByteArray &stream, qint32 exhibitCount)
{
    if (stream.isEmpty())
        return std::nullopt;
    LayoutReader reader(stream);
    ExhibitList list;
    // title, format byte, picture block
    const qint32 count = reader.checkCount(exhibitCount, BlockBytes + 1 + BlockBytes);
    // With 4 + 1 + 4 = 9 bytes as the least per exhibit, a 20-byte stream can hold at most 2
    // exhibits.
    for (qint32 i = 0; i < count; ++i) {
        Exhibit exhibit;
        exhibit.Title = ReadString(reader.stream());
        exhibit.Format = ReadByte(reader.stream());
        ReadBlock(reader.stream(), exhibit.Picture);
        list.Exhibits.append(exhibit);
    }
    list.Trailing = reader.takeRest();
    return list;
}

QByteArray WriteExhibitList(const ExhibitList &list)
{
    qsizetype expectedSize = list.Trailing.size();
    for (const Exhibit &exhibit : list.Exhibits)
        expectedSize += BlockBytes + exhibit.Title.size() + 1 + BlockBytes + exhibit.Picture.size();
    LayoutWriter writer(expectedSize);
    for (qsizetype i = 0; i < list.Exhibits.size(); ++i) {
        const Exhibit &exhibit = list.Exhibits.at(i);
        WriteStringField(u"title of exhibit %1"_s.arg(i + 1), exhibit.Title, writer.stream());
        WriteByte(writer.stream(), exhibit.Format);
        WriteBlock(exhibit.Picture, writer.stream());
    }
    writer.writeRaw(list.Trailing);
    return writer.bytes();
}

bool BackgroundPicture::hasPicture() const
{
    // Background pictures number GIF 1 and JPEG 2, unlike the exhibit format byte's 0 and 1.
    return (Format == quint8(PictureFormat::Gif) || Format == quint8(PictureFormat::Jpeg))
           && !Bytes.isEmpty();
}

std::optional<PictureFormat> PictureFormatOfFileName(const QString &fileName)
{
    // Takes the part after the last '/' and lower-cases it, so "dir/Photo.JPEG" gives JPEG and a
    // name without an extension gives nullopt.
    const QString name = fileName.mid(fileName.lastIndexOf(u'/') + 1).toLower();
    if (name.endsWith(u".gif"_s))
        return PictureFormat::Gif;
    if (name.endsWith(u".jpg"_s) || name.endsWith(u".jpeg"_s))
        return PictureFormat::Jpeg;
    return std::nullopt;
}
