/*
 * Builds small questions and decodes their stored streams for the authoring tests. Every text
 * block is a one-item rich-text document made by writeRVFDocument, so plainText can read it back
 * through readRVFDocument. blocksOf and stringsOf walk an inner stream with the block and string
 * readers, the first until the stream ends, the second for a given count of strings.
 */
#include "AuthoringFixtures.h"

#include <OXAQuestions.h>
#include <OXAStream.h>
#include <QuestionLayouts.h>
#include <RVDocument.h>
#include <RVFCodec.h>

#include <QBuffer>

using namespace Qt::Literals::StringLiterals;

namespace AuthoringFixtures {

QByteArray richText(const QString &text)
{
    RVDocument document;
    document.items.append(RVItem::makeText(0, 0, text, true));
    return writeRVFDocument(document);
}

QList<QByteArray> blocksOf(const QByteArray &stream)
{
    QBuffer buffer;
    buffer.setData(stream);
    buffer.open(QIODevice::ReadOnly);
    QList<QByteArray> blocks;
    // Blocks are read until the buffer is exhausted, so an empty stream yields an empty list.
    while (!buffer.atEnd()) {
        QByteArray block;
        ReadBlock(buffer, block);
        blocks.append(block);
    }
    return blocks;
}

QString plainText(const QByteArray &document)
{
    QString text;
    // Default style counts are passed, and the text of every item is joined without separators.
    const RVDocument parsed = readRVFDocument(document, RVStyleCounts{});
    for (const RVItem &item : parsed.items)
        text += item.text;
    return text;
}

std::unique_ptr<TMultipleChoiceQuestion> choiceQuestion(quint8 kind, int choices, const QByteArray &letters,
                                                        bool hasCaseStudy)
{
    auto question = std::make_unique<TMultipleChoiceQuestion>(kind);
    question->SetNumberOfChoices(choices);
    question->SetHasCaseStudy(hasCaseStudy);
    ChoiceQuestionData data;
    data.QuestionText = richText(u"Which one?"_s);
    data.HasCaseStudy = hasCaseStudy;
    if (hasCaseStudy)
        data.CaseStudyText = richText(u"The case."_s);
    // Choice texts follow the letters from A, e.g. five choices give "Choice A" to "Choice E".
    for (int i = 0; i < choices; ++i)
        data.ChoiceTexts.append(richText(u"Choice "_s + QChar(u'A' + i)));
    data.Explanation = richText(u"Because."_s);
    question->SetQuestionData(WriteChoiceQuestionData(data));
    // letters is stored verbatim as the answer data, e.g. "BD" for two correct choices.
    question->SetAnswerData(letters);
    return question;
}

std::unique_ptr<TFillInTheBlankQuestion> blankQuestion(const QStringList &answers)
{
    auto question = std::make_unique<TFillInTheBlankQuestion>(8);
    // The answer count is taken from the list so it agrees with the stored answers.
    question->SetNumberOfAnswers(qint32(answers.size()));
    QuestionTextBlocks blocks;
    blocks.QuestionText = richText(u"The capital of France is?"_s);
    blocks.Explanation = richText(u"It is Paris."_s);
    question->SetQuestionData(WriteQuestionTextBlocks(blocks));
    BlankAnswerList list;
    list.Answers = answers;
    question->SetAnswerData(WriteBlankAnswerList(list));
    return question;
}

QStringList stringsOf(const QByteArray &stream, int count)
{
    QBuffer buffer;
    buffer.setData(stream);
    buffer.open(QIODevice::ReadOnly);
    QStringList strings;
    // Exactly count strings are read, so the caller must know how many the stream holds.
    for (int i = 0; i < count; ++i)
        strings.append(ReadString(buffer));
    return strings;
}

} // namespace AuthoringFixtures
