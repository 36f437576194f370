/*
 * Answers whether exam content holds a text, and finds the next or previous item that does. Each
 * stored rich-text block goes through searchDocument: a long block is searched in its paged form,
 * and a short one is first checked against its joined text items and laid out in a scratch
 * QTextDocument only if that check passes. Search picks the blocks a question holds by its kind,
 * and testlets and tabs search their parts in turn. FindNext turns From into a SearchStart, then
 * walkDown or walkUp moves through exams, blocks and questions, asking one ItemSearch at each
 * item.
 */
#include "OXASearch.h"

#include "OXAExams.h"
#include "OXAQuestions.h"
#include "OXARender.h"
#include "OXAStream.h"
#include "QuestionLayouts.h"

#include <BuiltInStyles.h>
#include <RVDocument.h>
#include <RVDocumentBridge.h>
#include <RVPagedDocument.h>

#include <QBuffer>
#include <QTextCursor>

#include <climits>

using namespace Qt::Literals::StringLiterals;

namespace {

bool isWordSeparator(QChar character)
{
    // Built once on first use and shared by every later call; these are the only characters
    // WholeWordPos accepts as word bounds.
    static const QString separators = u" .;,:(){}\"/\\"_s;
    return separators.contains(character);
}

// Whether the text items of a document could hold Text. Laid out, they stand verbatim, with
// only objects and line and paragraph ends between them, none of which a typed text holds: a
// text that their joined text does not hold in any case is not in the document, which then
// need not be laid out. A search text with such a character is always looked for in full.
bool textItemsMayHold(const RVDocument &document, const QString &Text)
{
    for (const QChar character : Text) {
        if (character == QChar::ObjectReplacementCharacter || character == QChar::LineSeparator
            || character == QChar::ParagraphSeparator || character == u'\n' || character == u'\r')
            return true;
    }
    QString text;
    for (const RVItem &item : document.items) {
        if (item.kind == RVItemKind::Text)
            text += item.text;
    }
    // The check ignores case even for a case-sensitive or whole-word search, because any real
    // match is also a case-insensitive substring. A miss here can rule the document out, while a
    // hit only means it must be laid out and searched.
    return text.contains(Text, Qt::CaseInsensitive);
}

bool searchDocument(const QString &Text, const QByteArray &bytes, QTextDocument::FindFlags options,
                    const TRVStyle &styles)
{
    // A long text is searched as the paged views hold it: laid out in a document it would cost
    // many times its length.
    if (const std::unique_ptr<RVPagedDocument> paged = RVPagedDocument::readIfLong(bytes, styleCountsOf(styles)))
        return paged->find(Text, 0, options) >= 0;
    const RVDocument document = LoadRenderDocument(bytes, styles);
    // An empty search text is never found on this path, and neither is an empty document.
    if (document.isEmpty() || Text.isEmpty() || !textItemsMayHold(document, Text))
        return false;
    // A fresh scratch document is built for each block and discarded on return, so no layout state
    // carries over between searches.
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
    // Each SearchRVFBlock call reads one length-prefixed block and leaves the buffer at the next
    // one. A count larger than the number of stored blocks ends early when the buffer runs out.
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
    // An answer list that cannot be read counts as no match.
    if (!answers)
        return false;
    const bool matchCase = Flags & SearchFlag::MatchCase;
    // Without MatchCase both the search text and every answer are upper-cased, so the comparison
    // ignores case.
    const QString text = matchCase ? Text : Text.toUpper();
    for (const QString &stored : answers->Answers) {
        const QString answer = matchCase ? stored : stored.toUpper();
        // WholeWordPos is 1-based and returns 0 for no match, so any positive value is a hit.
        const bool found = (Flags & SearchFlag::WholeWords) ? WholeWordPos(text, answer) > 0 : answer.contains(text);
        if (found)
            return true;
    }
    return false;
}

// Where a FindNext walk starts: the exam, the block (case-study exams) and the question index
// in that block or exam; an index past the end stands for the last one. SkipTestlet leaves
// out the start block's own testlet tabs.
struct SearchStart
{
    // The index of the exam in the collection. walkDown clamps a negative value to 0 and walkUp
    // clamps one past the end to the last exam.
    int Exam = 0;
    // Only read for case-study exams. A value of -1 with an upward walk skips every block of the
    // start exam.
    int Block = 0;
    // Upward, INT_MAX means the last question; downward, a negative value means the first.
    int Question = 0;
    bool SkipTestlet = false;
};

int indexOfExam(const TExamCollection &exams, const TExam *exam)
{
    // A null exam gives -1 without scanning the collection.
    for (int i = 0; exam && i < exams.Count(); ++i) {
        if (exams.GetExam(i) == exam)
            return i;
    }
    return -1;
}

int indexOfBlock(const TCaseStudyExam &exam, const TQuestionSet *block)
{
    for (int i = 0; i < exam.BlockCount(); ++i) {
        if (exam.GetBlock(i) == block)
            return i;
    }
    return -1;
}

template <typename Owner>
int indexOfQuestion(const Owner &owner, const TQuestion *question)
{
    for (int i = 0; i < owner.Count(); ++i) {
        if (owner.GetQuestion(i) == question)
            return i;
    }
    return -1;
}

// The start of a walk from a block or from a question; false for an object outside exams.
bool blockStart(const TExamCollection &exams, const TQuestionSet &block, bool forwards, SearchStart &start)
{
    const int exam = indexOfExam(exams, block.Exam());
    // The block is only looked up once its exam is found, so block.Exam() is never dereferenced
    // when it is null.
    const int index = exam < 0 ? -1 : indexOfBlock(*block.Exam(), &block);
    if (index < 0)
        return false;
    // Down: the block's own questions; up: the block before it, from its last question.
    start = forwards ? SearchStart{exam, index, 0, true} : SearchStart{exam, index - 1, INT_MAX, false};
    return true;
}

bool questionStart(const TExamCollection &exams, const TQuestion &question, bool forwards, SearchStart &start)
{
    const int step = forwards ? 1 : -1;
    if (question.OwnerKind() == TQuestion::Owner::QuestionSet) {
        const TQuestionSet *block = question.QuestionSet();
        const TCaseStudyExam *exam = block ? block->Exam() : nullptr;
        const int examIndex = indexOfExam(exams, exam);
        const int blockIndex = examIndex < 0 ? -1 : indexOfBlock(*exam, block);
        // Each step of the lookup runs only when the previous one succeeded, so a question whose
        // set or exam is missing yields false before anything null is dereferenced.
        const int index = blockIndex < 0 ? -1 : indexOfQuestion(*block, &question);
        if (index < 0)
            return false;
        // Up passes the block's earlier questions and then its testlet tabs.
        start = SearchStart{examIndex, blockIndex, index + step, forwards};
        return true;
    }
    const int examIndex = indexOfExam(exams, question.Exam());
    const int index = examIndex < 0 ? -1 : indexOfQuestion(*question.Exam(), &question);
    if (index < 0)
        return false;
    start = SearchStart{examIndex, 0, index + step, false};
    return true;
}

// Bundles the search text, flags and styles for the walks. It keeps references, so it must not
// outlive the arguments of FindNext, which keeps it on its own stack.
class ItemSearch
{
public:
    ItemSearch(const QString &text, int flags, const TRVStyle &styles)
        : m_text(text)
        , m_flags(flags)
        , m_styles(styles)
    {
    }

    // A question without a frame of its own (top bit of its kind byte) is never an answer.
    bool question(const TQuestion *question) const
    {
        return question && !(question->QuestionType() & 0x80) && Search(*question, m_text, m_flags, m_styles);
    }
    bool testlet(const TQuestionSet *block) const
    {
        // A block that is not a TTestlet is never reported as a testlet.
        const auto *testlet = dynamic_cast<const TTestlet *>(block);
        return testlet && Search(*testlet, m_text, m_flags, m_styles);
    }

private:
    const QString &m_text;
    int m_flags;
    const TRVStyle &m_styles;
};

TFoundItem foundQuestion(TQuestion *question)
{
    return {TFoundItem::Place::Question, question};
}

TFoundItem foundTestlet(TQuestionSet *block)
{
    return {TFoundItem::Place::Testlet, block};
}

template <typename Owner>
TFoundItem questionsDown(const Owner &owner, int from, const ItemSearch &search)
{
    // A negative start is clamped to the first question, and a start at or past Count() searches
    // nothing.
    for (int q = qMax(0, from); q < owner.Count(); ++q) {
        if (search.question(owner.GetQuestion(q)))
            return foundQuestion(owner.GetQuestion(q));
    }
    return {};
}

template <typename Owner>
TFoundItem questionsUp(const Owner &owner, int from, const ItemSearch &search)
{
    // INT_MAX or any index past the end starts at the last question. An empty owner gives -1, so
    // the loop does not run.
    for (int q = qMin(from, owner.Count() - 1); q >= 0; --q) {
        if (search.question(owner.GetQuestion(q)))
            return foundQuestion(owner.GetQuestion(q));
    }
    return {};
}

TFoundItem walkDown(const TExamCollection &exams, const SearchStart &start, const ItemSearch &search)
{
    for (int e = qMax(0, start.Exam); e < exams.Count(); ++e) {
        const bool startExam = e == start.Exam;
        const TExam *exam = exams.GetExam(e);
        const auto *caseStudy = dynamic_cast<const TCaseStudyExam *>(exam);
        if (!caseStudy) {
            if (TFoundItem found = questionsDown(*exam, startExam ? start.Question : 0, search); found.Item)
                return found;
            continue;
        }
        for (int b = startExam ? qMax(0, start.Block) : 0; b < caseStudy->BlockCount(); ++b) {
            const bool startBlock = startExam && b == start.Block;
            TQuestionSet *block = caseStudy->GetBlock(b);
            // In a downward walk the block's testlet is searched before its questions, except for
            // the start block when the walk began at that block or at one of its questions.
            if (!(startBlock && start.SkipTestlet) && search.testlet(block))
                return foundTestlet(block);
            if (TFoundItem found = questionsDown(*block, startBlock ? start.Question : 0, search); found.Item)
                return found;
        }
    }
    return {};
}

TFoundItem walkUp(const TExamCollection &exams, const SearchStart &start, const ItemSearch &search)
{
    for (int e = qMin(start.Exam, exams.Count() - 1); e >= 0; --e) {
        const bool startExam = e == start.Exam;
        const TExam *exam = exams.GetExam(e);
        const auto *caseStudy = dynamic_cast<const TCaseStudyExam *>(exam);
        if (!caseStudy) {
            // For a plain exam, INT_MAX starts every earlier exam from its last question.
            if (TFoundItem found = questionsUp(*exam, startExam ? start.Question : INT_MAX, search); found.Item)
                return found;
            continue;
        }
        // An earlier exam starts at its last block's last question.
        for (int b = startExam ? qMin(start.Block, caseStudy->BlockCount() - 1) : caseStudy->BlockCount() - 1; b >= 0;
             --b) {
            const bool startBlock = startExam && b == start.Block;
            TQuestionSet *block = caseStudy->GetBlock(b);
            // In an upward walk a block's questions come before its testlet, mirroring the
            // downward order.
            if (TFoundItem found = questionsUp(*block, startBlock ? start.Question : INT_MAX, search); found.Item)
                return found;
            if (!(startBlock && start.SkipTestlet) && search.testlet(block))
                return foundTestlet(block);
        }
    }
    return {};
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
    // The search restarts one character after each hit, so occurrences that overlap are also
    // tried.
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
        // Two blocks always, one more when a case study is present, and one per choice, with a
        // negative choice count treated as zero. For example, 4 choices and a case study give 7
        // blocks.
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
    // A question of any other kind never matches.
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
    // Only leaf tabs have their Content searched. A tab with children is searched through them
    // alone.
    if (tab.ChildCount() == 0)
        return SearchRVFStream(Text, tab.Content(), SearchFlagsToRVOptions(Flags), styles);
    for (int i = 0; i < tab.ChildCount(); ++i) {
        const TCaseStudyTab *child = tab.GetChild(i);
        if (child && Search(*child, Text, Flags, styles))
            return true;
    }
    return false;
}

TFoundItem FindNext(const TExamCollection &exams, const QString &Text, const DocumentItem *From, int Flags,
                    const TRVStyle &styles, const DescriptionSearch &searchDescription)
{
    const bool forwards = Flags & SearchFlag::Forwards;
    SearchStart start;
    // With no From and a downward search, the default SearchStart begins at the first exam's first
    // question.
    if (!From) {
        // The file node: nothing comes before it.
        if (!forwards)
            return {};
    } else if (const auto *exam = dynamic_cast<const TExam *>(From)) {
        // Both ways the exam's first question (and its first block's testlet) comes first.
        start.Exam = indexOfExam(exams, exam);
        if (start.Exam < 0)
            return {};
    } else if (const auto *block = dynamic_cast<const TQuestionSet *>(From)) {
        if (!blockStart(exams, *block, forwards, start))
            return {};
    } else if (const auto *question = dynamic_cast<const TQuestion *>(From)) {
        if (!questionStart(exams, *question, forwards, start))
            return {};
    } else {
        // Any other kind of DocumentItem gives nothing.
        return {};
    }

    const ItemSearch search(Text, Flags, styles);
    if (forwards)
        return walkDown(exams, start, search);
    // Only an upward walk that finds nothing falls through to the description.
    if (TFoundItem found = walkUp(exams, start, search); found.Item)
        return found;
    if (searchDescription && searchDescription(Text, Flags))
        return {TFoundItem::Place::Description, nullptr};
    return {};
}
