#include "OXASearch.h"

#include "OXAExams.h"
#include "OXAQuestions.h"
#include "OXARender.h"
#include "OXAStream.h"
#include "QuestionLayouts.h"

#include <RVDocument.h>
#include <RVDocumentBridge.h>

#include <QBuffer>
#include <QTextCursor>

using namespace Qt::Literals::StringLiterals;

namespace {

bool isWordSeparator(QChar character)
{
    static const QString separators = u" .;,:(){}\"/\\"_s;
    return separators.contains(character);
}

bool searchDocument(const QString &Text, const QByteArray &bytes, QTextDocument::FindFlags options,
                    const TRVStyle &styles)
{
    const RVDocument document = LoadRenderDocument(bytes, styles);
    if (document.isEmpty() || Text.isEmpty())
        return false;
    QTextDocument scratch;
    loadRVDocument(scratch, document, styles);
    return !scratch.find(Text, 0, options).isNull();
}

// SearchRVFBlock over each block of a stream in turn, as many as given; stops at the end of
// the stream.
bool searchBlocks(const QString &Text, const QByteArray &stream, qint64 count, QTextDocument::FindFlags options,
                  const TRVStyle &styles)
{
    QBuffer buffer;
    buffer.setData(stream);
    buffer.open(QIODevice::ReadOnly);
    for (qint64 i = 0; i < count && !buffer.atEnd(); ++i) {
        if (SearchRVFBlock(Text, buffer, options, styles))
            return true;
    }
    return false;
}

bool searchAnswers(const TFillInTheBlankQuestion &question, const QString &Text, int Flags)
{
    const std::optional<BlankAnswerList> answers =
        ReadBlankAnswerList(question.AnswerData(), question.NumberOfAnswers());
    if (!answers)
        return false;
    const bool matchCase = Flags & SearchFlag::MatchCase;
    const QString text = matchCase ? Text : Text.toUpper();
    for (const QString &stored : answers->Answers) {
        const QString answer = matchCase ? stored : stored.toUpper();
        const bool found = (Flags & SearchFlag::WholeWords) ? WholeWordPos(text, answer) > 0 : answer.contains(text);
        if (found)
            return true;
    }
    return false;
}

} // namespace

QTextDocument::FindFlags SearchFlagsToRVOptions(int Flags)
{
    QTextDocument::FindFlags options;
    if (Flags & SearchFlag::MatchCase)
        options |= QTextDocument::FindCaseSensitively;
    if (Flags & SearchFlag::WholeWords)
        options |= QTextDocument::FindWholeWords;
    return options;
}

bool SearchRVFBlock(const QString &Text, QIODevice &Stream, QTextDocument::FindFlags options, const TRVStyle &styles)
{
    QByteArray block;
    ReadBlock(Stream, block);
    return searchDocument(Text, block, options, styles);
}

bool SearchRVFStream(const QString &Text, QIODevice &Stream, QTextDocument::FindFlags options, const TRVStyle &styles)
{
    Stream.seek(0);
    return searchDocument(Text, Stream.readAll(), options, styles);
}

bool SearchRVFStream(const QString &Text, const QByteArray &Stream, QTextDocument::FindFlags options,
                     const TRVStyle &styles)
{
    return searchDocument(Text, Stream, options, styles);
}

qint32 WholeWordPos(const QString &Text, const QString &S)
{
    if (Text.isEmpty())
        return 0;
    for (qsizetype at = S.indexOf(Text); at >= 0; at = S.indexOf(Text, at + 1)) {
        const qsizetype after = at + Text.size();
        const bool startsWord = at == 0 || isWordSeparator(S[at - 1]);
        const bool endsWord = after >= S.size() || isWordSeparator(S[after]);
        if (startsWord && endsWord)
            return qint32(at + 1);
    }
    return 0;
}

bool Search(const TQuestion &question, const QString &Text, int Flags, const TRVStyle &styles)
{
    const QTextDocument::FindFlags options = SearchFlagsToRVOptions(Flags);
    if (const auto *choice = dynamic_cast<const TMultipleChoiceQuestion *>(&question)) {
        const qint64 blocks = 2 + (choice->HasCaseStudy() ? 1 : 0) + qMax(0, choice->NumberOfChoices());
        return searchBlocks(Text, choice->QuestionData(), blocks, options, styles);
    }
    if (const auto *blank = dynamic_cast<const TFillInTheBlankQuestion *>(&question))
        return searchBlocks(Text, blank->QuestionData(), 2, options, styles) || searchAnswers(*blank, Text, Flags);
    if (const auto *image = dynamic_cast<const TImageQuestion *>(&question))
        return searchBlocks(Text, image->QuestionText(), 2, options, styles);
    if (const auto *tree = dynamic_cast<const TTreeQuestion *>(&question))
        return searchBlocks(Text, tree->QuestionText(), 2, options, styles);
    if (const auto *connect = dynamic_cast<const TDropAndConnectQuestion *>(&question))
        return searchBlocks(Text, connect->QuestionText(), 2, options, styles);
    return false;
}

bool Search(const TTestlet &testlet, const QString &Text, int Flags, const TRVStyle &styles)
{
    for (int i = 0; i < testlet.TabCount(); ++i) {
        const TCaseStudyTab *tab = testlet.GetTab(i);
        if (tab && Search(*tab, Text, Flags, styles))
            return true;
    }
    return false;
}

bool Search(const TCaseStudyTab &tab, const QString &Text, int Flags, const TRVStyle &styles)
{
    if (tab.ChildCount() == 0)
        return SearchRVFStream(Text, tab.Content(), SearchFlagsToRVOptions(Flags), styles);
    for (int i = 0; i < tab.ChildCount(); ++i) {
        const TCaseStudyTab *child = tab.GetChild(i);
        if (child && Search(*child, Text, Flags, styles))
            return true;
    }
    return false;
}
