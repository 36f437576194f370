/*
 * Builds, changes and stores the exam tree of a file: a collection owns its exams, a standard exam
 * owns questions, a case-study exam owns question sets and testlets, and a testlet also owns
 * nested case-study tabs. While reading, a kind byte picks a class from a fixed table, and the new
 * object is added to its parent before its body is read, so it already has its owner, index and
 * explorer node. The Skip functions walk the same layout without building objects. Add, Take and
 * Delete keep indexes and explorer captions in step. Writing counts saved questions through the
 * collection.
 */
#include "OXAExams.h"

#include "DocumentHost.h"
#include "OXAExceptions.h"
#include "OXAReadChecks.h"
#include "OXAStream.h"
#include "StoredText.h"

#include <QIODevice>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The smallest records the file can hold, for checking counts against the bytes left.
constexpr qint64 minimumExamRecord = 1 + 4;
// Smallest record sizes: 5 bytes for an exam, 9 for a block, 28 for a question and 8 for a tab.
// ReadCount uses them to reject counts that the remaining bytes cannot hold.
constexpr qint64 minimumBlockRecord = 1 + 4 + 4;
constexpr qint64 minimumQuestionRecord = 1 + 4 + 4 + 4 + 4 + 4 + 7;
constexpr qint64 minimumTabRecord = 4 + 4;

// Image numbers passed to AddExplorerNode, one for each kind of node.
constexpr int examImage = 62;
constexpr int questionSetImage = 63;
constexpr int testletImage = 61;
constexpr int questionImage = 59;

// Destroys the items from last to first, so later items go before earlier ones.
template<typename Item>
void popBackAll(std::vector<std::unique_ptr<Item>> &items)
{
    while (!items.empty())
        items.pop_back();
}

// Gives the host the stream's size and position; with no host it does nothing.
void reportProgress(IDocumentHost *host, const QIODevice &stream)
{
    if (host)
        host->LoadProgress(stream.size(), stream.pos());
}

// Returns null without a host, so a tree read without a document has no nodes. Otherwise the node
// goes under the owner's node, with a caption taken from the question's current index.
template<typename Owner>
ExplorerNode *addQuestionNode(Owner *owner, TQuestion *question)
{
    IDocumentHost *host = owner->Host();
    if (!host)
        return nullptr;
    TExamNodeData data;
    data.Item = question;
    data.Kind = 4;
    data.SubKind = question->QuestionType();
    data.StoreBack = 1;
    return host->AddExplorerNode(owner->Node(), QuestionCaption(question->Index()), data, questionImage);
}

// An exam and a question set own their questions alike; these serve both owners.
using QuestionList = OwnedItems<TQuestion>;

// Shifts the questions after a removed one down and renames their nodes.
void renumberQuestions(IDocumentHost *host, const QuestionList &questions, int from)
{
    // Each question from the gap on gets its position as its index. Example: removing index 1 of
    // four questions makes the former 2 and 3 become "Question 2" and "Question 3". Null entries
    // are skipped.
    for (int i = from; i < int(questions.size()); ++i) {
        TQuestion *question = questions[std::size_t(i)].get();
        if (!question)
            continue;
        question->SetIndex(i);
        if (host && question->Node())
            host->RenameExplorerNode(question->Node(), QuestionCaption(i));
    }
}

// Valid range is 0 to size - 1, so -1 and size both fail. A debug build stops at the assert first;
// otherwise the call throws EOXAException.
void checkIndex(int index, std::size_t size)
{
    Q_ASSERT(index >= 0 && std::size_t(index) < size);
    if (index < 0 || std::size_t(index) >= size)
        throw EOXAException();
}

TQuestion *questionAt(const QuestionList &questions, int index)
{
    checkIndex(index, questions.size());
    return questions[std::size_t(index)].get();
}

// The index is set to the size before the push, which is the position the question takes. The node
// is made only after the question is stored and numbered, because its caption uses that index.
template<typename Owner>
TQuestion *appendQuestion(Owner *owner, QuestionList &questions, std::unique_ptr<TQuestion> question)
{
    TQuestion *added = question.get();
    added->SetOwner(owner);
    added->SetIndex(qint32(questions.size()));
    questions.push_back(std::move(question));
    added->SetNode(addQuestionNode(owner, added));
    return added;
}

// The question is removed first, then the ones after it are shifted down. Its own node is not
// touched here.
std::unique_ptr<TQuestion> takeQuestionAt(IDocumentHost *host, QuestionList &questions, int index)
{
    checkIndex(index, questions.size());
    std::unique_ptr<TQuestion> question = questions.take(std::size_t(index));
    renumberQuestions(host, questions, index);
    return question;
}

// Puts question in place of the one at index and hands that one back.
template<typename Owner>
std::unique_ptr<TQuestion> replaceQuestionAt(Owner *owner, QuestionList &questions, int index,
                                             std::unique_ptr<TQuestion> question)
{
    // No node is made, moved or renamed here. The question handed back keeps its old owner and
    // index fields.
    checkIndex(index, questions.size());
    question->SetOwner(owner);
    question->SetIndex(index);
    std::swap(questions[std::size_t(index)], question);
    return question;
}

// Counts exact matches only; cleared questions hold -1.
qint32 countInSection(const QuestionList &questions, qint32 sectionId)
{
    qint32 count = 0;
    for (const auto &question : questions)
        count += question->SectionId() == sectionId ? 1 : 0;
    return count;
}

// Puts -1 in place of the section id of each question that had it.
void clearSection(const QuestionList &questions, qint32 sectionId)
{
    for (const auto &question : questions) {
        if (question->SectionId() == sectionId)
            question->SetSectionId(-1);
    }
}

// The count and the question records. throws EWriteError, EUnstorableText naming the question
void writeQuestionList(QIODevice &stream, const QuestionList &questions, const TExamCollection *collection)
{
    // Layout is an integer count followed by each question record in order. After each question is
    // written, the collection, if given, steps save progress.
    WriteInteger(stream, qint32(questions.size()));
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const auto &question = questions[i];
        WriteInItem(QuestionCaption(int(i)), [&stream, &question] { question->WriteToStream(stream); });
        if (collection)
            collection->NotifyQuestionDone();
    }
}

template<typename Owner>
void readQuestionList(Owner *owner, QIODevice &stream)
{
    // Each record starts with a question type byte that picks the class. The question is added
    // before its body is read, so it has an owner and a node while reading, and progress is
    // reported after each one.
    const qint32 count = OXAReadChecks::ReadCount(stream, minimumQuestionRecord);
    for (qint32 i = 0; i < count; ++i) {
        const quint8 type = ReadByte(stream);
        TQuestion *question = owner->AddQuestion(GetQuestionClass(type).Create(type));
        question->ReadFromStream(stream);
        reportProgress(owner->Host(), stream);
    }
}

// Same layout as readQuestionList, but the bytes are passed over and no objects are made.
void skipQuestionList(QIODevice &stream, IDocumentHost *host)
{
    const qint32 count = OXAReadChecks::ReadCount(stream, minimumQuestionRecord);
    for (qint32 i = 0; i < count; ++i) {
        const quint8 type = ReadByte(stream);
        GetQuestionClass(type).SkipInStream(stream);
        reportProgress(host, stream);
    }
}

} // namespace

// Kind 0 is a standard exam and kind 1 a case study; any other byte throws.
const TExamClass &GetExamClass(quint8 kind)
{
    switch (kind) {
    case 0:
        return TExam::Class();
    case 1:
        return TCaseStudyExam::Class();
    default:
        throw EUnknownExamType();
    }
}

// Kind 0 is a question set and kind 1 a testlet; any other byte throws.
const TQuestionBlockClass &GetQuestionBlockClass(quint8 kind)
{
    switch (kind) {
    case 0:
        return TQuestionSet::Class();
    case 1:
        return TTestlet::Class();
    default:
        throw EUnknownQBlockType();
    }
}

// ---- TExamCollection ------------------------------------------------------------------

TExamCollection::TExamCollection(IDocumentHost *document)
    : m_document(document)
{
}

// Exams are freed from last to first.
TExamCollection::~TExamCollection()
{
    popBackAll(m_exams);
}

TExam *TExamCollection::GetExam(int index) const
{
    checkIndex(index, m_exams.size());
    return m_exams[std::size_t(index)].get();
}

// The exam gets the collection and its index (the count before the push) first, so Host and
// Caption work when its node is made. Without a document, no node is made.
TExam *TExamCollection::Add(std::unique_ptr<TExam> exam)
{
    TExam *added = exam.get();
    added->SetCollection(this, Count());
    m_exams.push_back(std::move(exam));
    if (m_document) {
        TExamNodeData data;
        data.Item = added;
        data.Kind = 2;
        data.SubKind = added->Kind();
        data.StoreBack = 0;
        added->SetNode(m_document->AddExplorerNode(m_document->FileNode(), added->Caption(),
                                                   data, examImage));
    }
    return added;
}

void TExamCollection::Delete(int index)
{
    // The exam handed back is freed when this scope ends.
    std::unique_ptr<TExam> removed = TakeExam(index);
}

// Remove, then renumber: the exams after it get their new indexes and captions.
std::unique_ptr<TExam> TExamCollection::TakeExam(int index)
{
    std::unique_ptr<TExam> exam = TakeExamKeepingIndexes(index);
    RenumberFrom(index);
    return exam;
}

std::unique_ptr<TExam> TExamCollection::TakeExamKeepingIndexes(int index)
{
    checkIndex(index, m_exams.size());
    std::unique_ptr<TExam> exam = std::move(m_exams[std::size_t(index)]);
    m_exams.erase(m_exams.begin() + index);
    return exam;
}

// The exam handed back keeps its old collection and index fields.
std::unique_ptr<TExam> TExamCollection::SetExam(int index, std::unique_ptr<TExam> exam)
{
    checkIndex(index, m_exams.size());
    exam->SetCollection(this, index);
    std::swap(m_exams[std::size_t(index)], exam);
    return exam;
}

// Exams are freed from last to first; no explorer node is removed here.
void TExamCollection::Clear()
{
    popBackAll(m_exams);
}

// Only nodes that already exist are renamed, so renumbering never makes lazy nodes. Example: after
// removing the exam at 0, the former exam 1 becomes index 0 and its node is renamed to the new
// letter caption.
void TExamCollection::RenumberFrom(int index)
{
    for (int i = index; i < Count(); ++i) {
        TExam *exam = m_exams[std::size_t(i)].get();
        exam->SetIndex(i);
        if (m_document && exam->NodeIfMade())
            m_document->RenameExplorerNode(exam->NodeIfMade(), exam->Caption());
    }
}

qint32 TExamCollection::CountInSection(qint32 sectionId) const
{
    qint32 count = 0;
    for (const auto &exam : m_exams)
        count += exam->CountInSection(sectionId);
    return count;
}

// Each exam's own questions are counted, and for a case study the questions of each block as well.
// Cleared questions are counted under -1. Example: two questions in section 3 and one cleared give
// {3: 2, -1: 1}.
QHash<qint32, qint32> TExamCollection::CountsBySection() const
{
    QHash<qint32, qint32> counts;
    const auto countQuestions = [&counts](auto &owner) {
        for (int i = 0; i < owner.Count(); ++i)
            ++counts[owner.GetQuestion(i)->SectionId()];
    };
    for (const auto &exam : m_exams) {
        countQuestions(*exam);
        if (const auto *caseStudy = dynamic_cast<const TCaseStudyExam *>(exam.get())) {
            for (int i = 0; i < caseStudy->BlockCount(); ++i)
                countQuestions(*caseStudy->GetBlock(i));
        }
    }
    return counts;
}

void TExamCollection::ClearSection(qint32 sectionId)
{
    for (const auto &exam : m_exams)
        exam->ClearSection(sectionId);
}

qint32 TExamCollection::GetQuestionCount() const
{
    qint32 count = 0;
    for (const auto &exam : m_exams)
        count += exam->GetQuestionCount();
    return count;
}

// Called once for each written question; it steps the document's save progress.
void TExamCollection::NotifyQuestionDone() const
{
    if (m_document)
        m_document->StepSaveProgress();
}

void TExamCollection::LoadProgress(const QIODevice &stream) const
{
    reportProgress(m_document, stream);
}

void TExamCollection::WriteToStream(QIODevice &stream) const
{
    // The save-progress total is the document's question count, set before any byte is written.
    if (m_document)
        m_document->StartSaveProgress(m_document->GetQuestionCount());
    WriteInteger(stream, Count());
    for (const auto &exam : m_exams)
        WriteInItem(exam->Caption(), [&stream, &exam] { exam->WriteToStream(stream); });
}

// The record is a count followed by one record per exam, each starting with its kind byte.
void TExamCollection::ReadFromStream(QIODevice &stream, quint8 fileKind)
{
    const qint32 count = OXAReadChecks::ReadCount(stream, minimumExamRecord);
    // The count is checked against the bytes left: the list takes what it holds, without the
    // spare room and the second copy of growing by doubling (a file may hold millions).
    m_exams.reserve(m_exams.size() + std::size_t(std::max(count, 0)));
    for (qint32 i = 0; i < count; ++i) {
        const quint8 kind = ReadByte(stream);
        const TExamClass &examClass = GetExamClass(kind);
        // The class lookup comes before this check, so an unknown byte throws EUnknownExamType
        // rather than EIncorrectFileFormat.
        if (kind != fileKind)
            throw EIncorrectFileFormat();
        // The exam is added before its body is read, so it has its index, host and node while its
        // questions are read.
        TExam *exam = Add(examClass.Create(kind));
        exam->ReadFromStream(stream);
    }
}

// ---- TExam ----------------------------------------------------------------------------

const TExamClass &TExam::Class()
{
    // Built once, on first call. The table pairs the class id and name with a factory and the
    // static skip function.
    static const TExamClass info{TExamClass::Id::Standard, "TExam",
                                 [](quint8 kind) -> std::unique_ptr<TExam> { return std::make_unique<TExam>(kind); },
                                 &TExam::SkipInStream};
    return info;
}

TExam::TExam(quint8 kind)
    : m_kind(kind)
{
}

TExam::~TExam()
{
    clearQuestions();
}

void TExam::clearQuestions()
{
    m_questions.clear();
}

// When no node is stored, the host is asked for the node at the exam's index. The result is null
// without a collection or document.
ExplorerNode *TExam::Node() const
{
    if (m_node)
        return m_node;
    IDocumentHost *host = Host();
    return host ? host->ExamNode(m_index) : nullptr;
}

// The host is the document of the owning collection; a loose exam has none.
IDocumentHost *TExam::Host() const
{
    return m_collection ? m_collection->Document() : nullptr;
}

void TExam::SetCollection(TExamCollection *collection, qint32 index)
{
    m_collection = collection;
    m_index = index;
}

// Counts only the exam's own list; a case study overrides this to count its blocks.
qint32 TExam::GetQuestionCount() const
{
    return Count();
}

qint32 TExam::CountInSection(qint32 sectionId) const
{
    return countInSection(m_questions, sectionId);
}

void TExam::ClearSection(qint32 sectionId)
{
    clearSection(m_questions, sectionId);
}

TQuestion *TExam::GetQuestion(int index) const
{
    return questionAt(m_questions, index);
}

TQuestion *TExam::AddQuestion(std::unique_ptr<TQuestion> question)
{
    return appendQuestion(this, m_questions, std::move(question));
}

void TExam::DeleteQuestion(int index)
{
    std::unique_ptr<TQuestion> removed = TakeQuestion(index);
}

std::unique_ptr<TQuestion> TExam::TakeQuestion(int index)
{
    return takeQuestionAt(Host(), m_questions, index);
}

std::unique_ptr<TQuestion> TExam::SetQuestion(int index, std::unique_ptr<TQuestion> question)
{
    return replaceQuestionAt(this, m_questions, index, std::move(question));
}

// The kind byte comes first, then the question list. The collection is passed so save progress
// steps per question.
void TExam::WriteToStream(QIODevice &stream) const
{
    WriteByte(stream, Kind());
    writeQuestionList(stream, m_questions, m_collection);
}

// The caller has already read the kind byte, so only the question list remains.
void TExam::ReadFromStream(QIODevice &stream)
{
    readQuestionList(this, stream);
}

void TExam::SkipInStream(QIODevice &stream, IDocumentHost *host)
{
    skipQuestionList(stream, host);
}

// ---- TCaseStudyExam -------------------------------------------------------------------

const TExamClass &TCaseStudyExam::Class()
{
    // Same table shape as TExam::Class, with a factory that makes a case-study exam.
    static const TExamClass info{
        TExamClass::Id::CaseStudy, "TCaseStudyExam",
        [](quint8 kind) -> std::unique_ptr<TExam> { return std::make_unique<TCaseStudyExam>(kind); },
        &TCaseStudyExam::SkipInStream};
    return info;
}

TCaseStudyExam::TCaseStudyExam(quint8 kind)
    : TExam(kind)
{
}

TCaseStudyExam::~TCaseStudyExam()
{
    m_blocks.clear();
}

// Sums the block question counts; the exam's own question list is not included.
qint32 TCaseStudyExam::GetQuestionCount() const
{
    qint32 count = 0;
    for (const auto &block : m_blocks)
        count += block->Count();
    return count;
}

qint32 TCaseStudyExam::CountInSection(qint32 sectionId) const
{
    qint32 count = 0;
    for (const auto &block : m_blocks)
        count += block->CountInSection(sectionId);
    return count;
}

void TCaseStudyExam::ClearSection(qint32 sectionId)
{
    for (const auto &block : m_blocks)
        block->ClearSection(sectionId);
}

TQuestionSet *TCaseStudyExam::GetBlock(int index) const
{
    checkIndex(index, m_blocks.size());
    return m_blocks[std::size_t(index)].get();
}

// The block gets this exam and its index (the count before the push) first, so Caption and Host
// work. Its node goes under the exam's node, which may be asked for from the host here. A testlet
// gets the testlet image; other blocks get the question-set image.
TQuestionSet *TCaseStudyExam::AddBlock(std::unique_ptr<TQuestionSet> block)
{
    TQuestionSet *added = block.get();
    added->SetExam(this, BlockCount());
    m_blocks.push_back(std::move(block));
    if (IDocumentHost *host = Host()) {
        TExamNodeData data;
        data.Item = added;
        data.Kind = 3;
        data.SubKind = added->Kind();
        data.StoreBack = added->StoreBack();
        const int image = added->Kind() == 1 ? testletImage : questionSetImage;
        added->SetNode(host->AddExplorerNode(Node(), added->Caption(), data, image));
    }
    return added;
}

void TCaseStudyExam::DeleteBlock(int index)
{
    std::unique_ptr<TQuestionSet> removed = TakeBlock(index);
}

// After removal, each later block takes its new position and its existing node is renamed.
// Example: removing index 0 of two blocks turns the remaining block's caption into "... 1".
std::unique_ptr<TQuestionSet> TCaseStudyExam::TakeBlock(int index)
{
    checkIndex(index, m_blocks.size());
    std::unique_ptr<TQuestionSet> block = m_blocks.take(std::size_t(index));
    IDocumentHost *host = Host();
    for (int i = index; i < BlockCount(); ++i) {
        TQuestionSet *moved = m_blocks[std::size_t(i)].get();
        moved->SetIndex(i);
        if (host && moved->Node())
            host->RenameExplorerNode(moved->Node(), moved->Caption());
    }
    return block;
}

std::unique_ptr<TQuestionSet> TCaseStudyExam::SetBlock(int index, std::unique_ptr<TQuestionSet> block)
{
    checkIndex(index, m_blocks.size());
    block->SetExam(this, index);
    std::swap(m_blocks[std::size_t(index)], block);
    return block;
}

// Layout is the kind byte, the block count, then each block, and each block writes its own kind
// byte.
void TCaseStudyExam::WriteToStream(QIODevice &stream) const
{
    WriteByte(stream, Kind());
    WriteInteger(stream, BlockCount());
    for (const auto &block : m_blocks)
        WriteInItem(block->Caption(), [&stream, &block] { block->WriteToStream(stream); });
}

void TCaseStudyExam::ReadFromStream(QIODevice &stream)
{
    const qint32 count = OXAReadChecks::ReadCount(stream, minimumBlockRecord);
    m_blocks.reserve(m_blocks.size() + std::size_t(std::max(count, 0)));
    for (qint32 i = 0; i < count; ++i) {
        // The block's kind byte is read here, so the block's ReadFromStream starts after it.
        const quint8 kind = ReadByte(stream);
        TQuestionSet *block = AddBlock(GetQuestionBlockClass(kind).Create(kind));
        block->ReadFromStream(stream);
    }
}

void TCaseStudyExam::SkipInStream(QIODevice &stream, IDocumentHost *host)
{
    const qint32 count = OXAReadChecks::ReadCount(stream, minimumBlockRecord);
    for (qint32 i = 0; i < count; ++i) {
        const quint8 kind = ReadByte(stream);
        GetQuestionBlockClass(kind).SkipInStream(stream, host);
    }
}

// ---- TQuestionSet ---------------------------------------------------------------------

const TQuestionBlockClass &TQuestionSet::Class()
{
    static const TQuestionBlockClass info{
        TQuestionBlockClass::Id::QuestionSet, "TQuestionSet",
        [](quint8 kind) -> std::unique_ptr<TQuestionSet> { return std::make_unique<TQuestionSet>(kind); },
        &TQuestionSet::SkipInStream};
    return info;
}

// The kind is not stored; Kind() comes from the class, so the constructor argument has no effect.
TQuestionSet::TQuestionSet(quint8 kind)
{
    Q_UNUSED(kind);
}

TQuestionSet::~TQuestionSet()
{
    m_questions.clear();
}

void TQuestionSet::SetExam(TCaseStudyExam *exam, qint32 index)
{
    m_exam = exam;
    m_index = index;
}

// Example: index 0 gives "Question 1".
QString QuestionCaption(int index)
{
    return u"Question "_s + QString::number(index + 1);
}

QString TExam::Caption() const
{
    return u"Exam "_s + Letter();
}

// Example: a testlet at index 2 gives "Testlet 3", and a question set there gives "Question Set
// 3".
QString TQuestionSet::Caption() const
{
    return (Kind() == 1 ? u"Testlet "_s : u"Question Set "_s) + QString::number(m_index + 1);
}

// Reaches the host through the owning exam; a block not in an exam has none.
IDocumentHost *TQuestionSet::Host() const
{
    return m_exam ? m_exam->Host() : nullptr;
}

TQuestion *TQuestionSet::GetQuestion(int index) const
{
    return questionAt(m_questions, index);
}

TQuestion *TQuestionSet::AddQuestion(std::unique_ptr<TQuestion> question)
{
    return appendQuestion(this, m_questions, std::move(question));
}

void TQuestionSet::DeleteQuestion(int index)
{
    std::unique_ptr<TQuestion> removed = TakeQuestion(index);
}

std::unique_ptr<TQuestion> TQuestionSet::TakeQuestion(int index)
{
    return takeQuestionAt(Host(), m_questions, index);
}

std::unique_ptr<TQuestion> TQuestionSet::SetQuestion(int index, std::unique_ptr<TQuestion> question)
{
    return replaceQuestionAt(this, m_questions, index, std::move(question));
}

qint32 TQuestionSet::CountInSection(qint32 sectionId) const
{
    return countInSection(m_questions, sectionId);
}

void TQuestionSet::ClearSection(qint32 sectionId)
{
    clearSection(m_questions, sectionId);
}

void TQuestionSet::writeQuestions(QIODevice &stream) const
{
    // Save progress steps only when the block belongs to an exam that is in a collection.
    writeQuestionList(stream, m_questions, m_exam ? m_exam->Collection() : nullptr);
}

void TQuestionSet::readQuestions(QIODevice &stream)
{
    readQuestionList(this, stream);
}

void TQuestionSet::skipQuestions(QIODevice &stream, IDocumentHost *host)
{
    skipQuestionList(stream, host);
}

// Layout is the kind byte, the time limit integer, then the question list.
void TQuestionSet::WriteToStream(QIODevice &stream) const
{
    WriteByte(stream, Kind());
    WriteInteger(stream, m_timeLimit);
    writeQuestions(stream);
}

// The kind byte was consumed by the caller; the time limit comes next.
void TQuestionSet::ReadFromStream(QIODevice &stream)
{
    m_timeLimit = ReadInteger(stream);
    readQuestions(stream);
}

// Skips the time limit, then the questions.
void TQuestionSet::SkipInStream(QIODevice &stream, IDocumentHost *host)
{
    SkipInteger(stream);
    skipQuestions(stream, host);
}

// ---- TCaseStudyTab --------------------------------------------------------------------

TCaseStudyTab::TCaseStudyTab() = default;

// Children are freed from last to first; a tab with no children has no vector at all.
TCaseStudyTab::~TCaseStudyTab()
{
    if (m_children)
        popBackAll(*m_children);
}

TCaseStudyTab *TCaseStudyTab::GetChild(int index) const
{
    // With no vector, ChildCount is 0, so any index throws here before the null vector could be
    // used.
    checkIndex(index, std::size_t(ChildCount()));
    return (*m_children)[std::size_t(index)].get();
}

void TCaseStudyTab::SetChild(int index, std::unique_ptr<TCaseStudyTab> tab)
{
    checkIndex(index, std::size_t(ChildCount()));
    (*m_children)[std::size_t(index)] = std::move(tab);
}

// Negative counts act as 0. Extra children are freed from the end, a count of 0 drops the vector,
// and growing adds null slots. Example: from 1 child, SetChildCount(5) adds 4 null slots.
void TCaseStudyTab::SetChildCount(int count)
{
    count = std::max(count, 0);
    while (ChildCount() > count)
        m_children->pop_back();
    if (count == 0) {
        m_children.reset();
        return;
    }
    if (!m_children)
        m_children = std::make_unique<std::vector<std::unique_ptr<TCaseStudyTab>>>();
    m_children->resize(std::size_t(count));
}

// The record is the name, the child count, then either the content (for a tab with no children) or
// each child in order. ActiveItem is not written.
void TCaseStudyTab::WriteToStream(QIODevice &stream) const
{
    WriteScrambledField(u"tab name \"%1\""_s.arg(m_name), m_name, stream);
    WriteInteger(stream, ChildCount());
    if (ChildCount() == 0) {
        WriteScrambledBlock(m_content, stream);
        return;
    }
    for (const auto &child : *m_children) {
        if (child) {
            child->WriteToStream(stream);
        } else {
            // A null slot is written as a default tab, so the number of child records matches the
            // count written above.
            const TCaseStudyTab empty;
            empty.WriteToStream(stream);
        }
    }
}

// The depth is checked before any byte is read, which bounds recursion on nested tabs.
void TCaseStudyTab::ReadFromStream(QIODevice &stream, int depth)
{
    if (depth > OXAReadChecks::maximumTabDepth)
        throw EIncorrectFileFormat();
    m_name = ReadScrambledString(stream);
    const qint32 count = OXAReadChecks::ReadCount(stream, minimumTabRecord);
    if (count < 0)
        throw EIncorrectFileFormat();
    // Slots are made before reading, and each child is stored before its body is read. If reading
    // fails partway, the children read so far stay owned by this tab.
    SetChildCount(count);
    if (count == 0) {
        ReadScrambledBlock(stream, m_content);
        return;
    }
    for (qint32 i = 0; i < count; ++i) {
        auto child = std::make_unique<TCaseStudyTab>();
        TCaseStudyTab *stored = child.get();
        SetChild(i, std::move(child));
        stored->ReadFromStream(stream, depth + 1);
    }
}

// Mirrors ReadFromStream, checking depth and count the same way while reading nothing into
// objects.
void TCaseStudyTab::SkipInStream(QIODevice &stream, int depth)
{
    if (depth > OXAReadChecks::maximumTabDepth)
        throw EIncorrectFileFormat();
    SkipString(stream);
    const qint32 count = OXAReadChecks::ReadCount(stream, minimumTabRecord);
    if (count < 0)
        throw EIncorrectFileFormat();
    if (count == 0) {
        SkipBlock(stream);
        return;
    }
    for (qint32 i = 0; i < count; ++i)
        SkipInStream(stream, depth + 1);
}

// ---- TTestlet -------------------------------------------------------------------------

const TQuestionBlockClass &TTestlet::Class()
{
    static const TQuestionBlockClass info{
        TQuestionBlockClass::Id::Testlet, "TTestlet",
        [](quint8 kind) -> std::unique_ptr<TQuestionSet> { return std::make_unique<TTestlet>(kind); },
        &TTestlet::SkipInStream};
    return info;
}

// A new testlet starts titled "Case Study".
TTestlet::TTestlet(quint8 kind)
    : TQuestionSet(kind)
    , m_title(u"Case Study"_s)
{
}

TTestlet::~TTestlet()
{
    popBackAll(m_tabs);
}

TCaseStudyTab *TTestlet::GetTab(int index) const
{
    checkIndex(index, m_tabs.size());
    return m_tabs[std::size_t(index)].get();
}

void TTestlet::SetTab(int index, std::unique_ptr<TCaseStudyTab> tab)
{
    checkIndex(index, m_tabs.size());
    m_tabs[std::size_t(index)] = std::move(tab);
}

// The slot stays in place as null, so TabCount does not change.
std::unique_ptr<TCaseStudyTab> TTestlet::TakeTab(int index)
{
    checkIndex(index, m_tabs.size());
    return std::move(m_tabs[std::size_t(index)]);
}

// Negative counts act as 0. Extra tabs are freed from the end, and growing fills the new slots
// with null.
void TTestlet::SetTabCount(int count)
{
    count = std::max(count, 0);
    while (TabCount() > count)
        m_tabs.pop_back();
    m_tabs.resize(std::size_t(count));
}

// The title, the exhibits and the exhibit count are kept.
void TTestlet::ClearTabs()
{
    m_caseStudy.clear();
    popBackAll(m_tabs);
}

// Order is the title, the exhibit count, the exhibits block, the case-study block, the tab count,
// then each tab. ActivePage is not written.
void TTestlet::WriteBody(QIODevice &stream) const
{
    WriteScrambledField(u"Title"_s, m_title, stream);
    WriteInteger(stream, m_exhibitCount);
    WriteScrambledBlock(m_exhibits, stream);
    WriteScrambledBlock(m_caseStudy, stream);
    WriteInteger(stream, TabCount());
    for (const auto &tab : m_tabs) {
        if (tab) {
            tab->WriteToStream(stream);
        } else {
            // A null slot is written as a default tab, so the tab records match the count.
            const TCaseStudyTab empty;
            empty.WriteToStream(stream);
        }
    }
}

void TTestlet::ReadBody(QIODevice &stream)
{
    m_title = ReadScrambledString(stream);
    m_exhibitCount = ReadInteger(stream);
    ReadScrambledBlock(stream, m_exhibits);
    ReadScrambledBlock(stream, m_caseStudy);
    // Each tab is stored in its slot before being read, and progress is reported after each
    // top-level tab.
    const qint32 count = OXAReadChecks::ReadCount(stream, minimumTabRecord);
    if (count < 0)
        throw EIncorrectFileFormat();
    SetTabCount(count);
    for (qint32 i = 0; i < count; ++i) {
        auto tab = std::make_unique<TCaseStudyTab>();
        TCaseStudyTab *stored = tab.get();
        SetTab(i, std::move(tab));
        stored->ReadFromStream(stream);
        reportProgress(Host(), stream);
    }
}

// Skips the fields in the order WriteBody writes them.
void TTestlet::SkipBody(QIODevice &stream, IDocumentHost *host)
{
    SkipString(stream);
    SkipInteger(stream);
    SkipBlock(stream);
    SkipBlock(stream);
    const qint32 count = OXAReadChecks::ReadCount(stream, minimumTabRecord);
    if (count < 0)
        throw EIncorrectFileFormat();
    for (qint32 i = 0; i < count; ++i) {
        TCaseStudyTab::SkipInStream(stream);
        reportProgress(host, stream);
    }
}

// The testlet body sits between the time limit and the questions, so the layout differs from a
// plain question set's.
void TTestlet::WriteToStream(QIODevice &stream) const
{
    WriteByte(stream, Kind());
    WriteInteger(stream, TimeLimit());
    WriteBody(stream);
    writeQuestions(stream);
}

// Reads in the order WriteToStream writes, after the kind byte.
void TTestlet::ReadFromStream(QIODevice &stream)
{
    SetTimeLimit(ReadInteger(stream));
    ReadBody(stream);
    readQuestions(stream);
}

// Skips the time limit, the body and the questions, in that order.
void TTestlet::SkipInStream(QIODevice &stream, IDocumentHost *host)
{
    SkipInteger(stream);
    SkipBody(stream, host);
    skipQuestions(stream, host);
}
