#pragma once

#include "ChoiceLabel.h"
#include "ModelHeap.h"
#include "OXAQuestions.h"
#include "OwnedItems.h"

#include <QByteArray>
#include <QChar>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class ExplorerNode;
class IDocumentHost;
class QIODevice;
class TCaseStudyExam;
class TExam;
class TExamCollection;
class TQuestionSet;

// "Question " followed by index + 1: the caption of the question at index of its exam or block,
// as the explorer shows it.
QString QuestionCaption(int index);

// An exam class as its kind byte picks it. Create: caller owns the result.
struct TExamClass
{
    enum class Id { Standard, CaseStudy };
    Id ClassId;
    const char *Name;
    std::unique_ptr<TExam> (*Create)(quint8 kind);
    // Moves past the record after its kind byte, reporting progress to host when given.
    // throws EReadError, EIncorrectFileFormat, EUnknownQuestionType, EUnknownQBlockType
    void (*SkipInStream)(QIODevice &stream, IDocumentHost *host);
};

// A question-block class (question set or testlet) as its kind byte picks it.
struct TQuestionBlockClass
{
    enum class Id { QuestionSet, Testlet };
    Id ClassId;
    const char *Name;
    std::unique_ptr<TQuestionSet> (*Create)(quint8 kind);
    void (*SkipInStream)(QIODevice &stream, IDocumentHost *host);
};

// throws EUnknownExamType
const TExamClass &GetExamClass(quint8 kind);
// throws EUnknownQBlockType
const TQuestionBlockClass &GetQuestionBlockClass(quint8 kind);

// The exams of a file, in file order; owns them. The document that holds the collection is
// its host (explorer nodes, progress); a collection without a host makes no host calls.
class TExamCollection
{
public:
    explicit TExamCollection(IDocumentHost *document = nullptr);
    ~TExamCollection();
    TExamCollection(const TExamCollection &) = delete;
    TExamCollection &operator=(const TExamCollection &) = delete;

    IDocumentHost *Document() const { return m_document; }
    qint32 Count() const { return qint32(m_exams.size()); }
    TExam *GetExam(int index) const;

    // The collection owns the exam from here; returns it, borrowed.
    TExam *Add(std::unique_ptr<TExam> exam);
    void Delete(int index);
    // Removes the exam like Delete, but hands it to the caller.
    [[nodiscard]] std::unique_ptr<TExam> TakeExam(int index);
    // Removes the exam like TakeExam, but the exams after it keep their indexes (and names)
    // until RenumberFrom(index): a host whose tree lists the exams takes the row away in
    // between, while every other row still shows what it showed.
    [[nodiscard]] std::unique_ptr<TExam> TakeExamKeepingIndexes(int index);
    void RenumberFrom(int index);
    // Stores exam at index and hands back the one that was there; nodes are the caller's.
    [[nodiscard]] std::unique_ptr<TExam> SetExam(int index, std::unique_ptr<TExam> exam);
    void Clear();

    qint32 CountInSection(qint32 sectionId) const;
    // The questions of every section in one walk over the exams: section id to count (ids no
    // question has are absent).
    QHash<qint32, qint32> CountsBySection() const;
    void ClearSection(qint32 sectionId);
    qint32 GetQuestionCount() const;
    void NotifyQuestionDone() const;
    void LoadProgress(const QIODevice &stream) const;

    // throws EWriteError
    void WriteToStream(QIODevice &stream) const;
    // Reads the exams record. Every exam must be of fileKind (0 standard, 1 case study).
    // throws EReadError, EIncorrectFileFormat, EUnknownExamType, EUnknownQuestionType,
    // EUnknownQBlockType
    void ReadFromStream(QIODevice &stream, quint8 fileKind);

private:
    IDocumentHost *m_document;
    std::vector<std::unique_ptr<TExam>> m_exams;
};

// A standard exam (kind 0): a list of questions it owns.
class TExam : public DocumentItem
{
public:
    OXA_MODEL_HEAP_ALLOCATED
    static const TExamClass &Class();
    explicit TExam(quint8 kind = 0);
    virtual ~TExam();
    TExam(const TExam &) = delete;
    TExam &operator=(const TExam &) = delete;

    virtual const TExamClass &ExamClass() const { return Class(); }
    virtual qint32 GetQuestionCount() const;
    virtual qint32 CountInSection(qint32 sectionId) const;
    virtual void ClearSection(qint32 sectionId);
    virtual void DeleteQuestion(int index);
    // Writes the record, kind byte first. throws EWriteError
    virtual void WriteToStream(QIODevice &stream) const;
    // Reads the record after its kind byte.
    virtual void ReadFromStream(QIODevice &stream);
    static void SkipInStream(QIODevice &stream, IDocumentHost *host);

    quint8 Kind() const { return m_kind; }
    TExamCollection *Collection() const { return m_collection; }
    qint32 Index() const { return m_index; }
    // Files may hold more exams than letters; the caption character wraps instead of overflowing.
    QString Letter() const { return ExamLabel(m_index); }
    // "Exam " followed by the letter, as the explorer shows it.
    QString Caption() const;
    // The exam's explorer node. A host may make it only when it is first asked for (a file may
    // hold millions of exams, few of them shown): it is made here then.
    ExplorerNode *Node() const;
    // The node when it is made already, else null; never makes one.
    ExplorerNode *NodeIfMade() const { return m_node; }
    void SetNode(ExplorerNode *node) { m_node = node; }
    IDocumentHost *Host() const;
    // Set by the collection that holds the exam.
    void SetCollection(TExamCollection *collection, qint32 index);
    void SetIndex(qint32 index) { m_index = index; }

    qint32 Count() const { return qint32(m_questions.size()); }
    TQuestion *GetQuestion(int index) const;
    // The exam owns the question from here; returns it, borrowed.
    TQuestion *AddQuestion(std::unique_ptr<TQuestion> question);
    [[nodiscard]] std::unique_ptr<TQuestion> TakeQuestion(int index);
    [[nodiscard]] std::unique_ptr<TQuestion> SetQuestion(int index, std::unique_ptr<TQuestion> question);

protected:
    void clearQuestions();

private:
    // Pointers first and the small fields together: a file may hold millions of exams.
    TExamCollection *m_collection = nullptr;
    ExplorerNode *m_node = nullptr;
    OwnedItems<TQuestion> m_questions;
    qint32 m_index = 0;
    quint8 m_kind;
};

// A case-study exam (kind 1): a list of question sets and testlets it owns.
class TCaseStudyExam : public TExam
{
public:
    static const TExamClass &Class();
    explicit TCaseStudyExam(quint8 kind = 1);
    ~TCaseStudyExam() override;

    const TExamClass &ExamClass() const override { return Class(); }
    qint32 GetQuestionCount() const override;
    qint32 CountInSection(qint32 sectionId) const override;
    void ClearSection(qint32 sectionId) override;
    void WriteToStream(QIODevice &stream) const override;
    void ReadFromStream(QIODevice &stream) override;
    static void SkipInStream(QIODevice &stream, IDocumentHost *host);

    qint32 BlockCount() const { return qint32(m_blocks.size()); }
    TQuestionSet *GetBlock(int index) const;
    TQuestionSet *AddBlock(std::unique_ptr<TQuestionSet> block);
    void DeleteBlock(int index);
    [[nodiscard]] std::unique_ptr<TQuestionSet> TakeBlock(int index);
    [[nodiscard]] std::unique_ptr<TQuestionSet> SetBlock(int index, std::unique_ptr<TQuestionSet> block);

private:
    OwnedItems<TQuestionSet> m_blocks;
};

// A question set (block kind 0) of a case-study exam: questions under one time limit.
class TQuestionSet : public DocumentItem
{
public:
    OXA_MODEL_HEAP_ALLOCATED
    static const TQuestionBlockClass &Class();
    // kind is the block kind byte the class table creates with; the class is the kind.
    explicit TQuestionSet(quint8 kind = 0);
    virtual ~TQuestionSet();
    TQuestionSet(const TQuestionSet &) = delete;
    TQuestionSet &operator=(const TQuestionSet &) = delete;

    virtual const TQuestionBlockClass &BlockClass() const { return Class(); }
    // Writes the record, kind byte first. throws EWriteError
    virtual void WriteToStream(QIODevice &stream) const;
    // Reads the record after its kind byte.
    virtual void ReadFromStream(QIODevice &stream);
    static void SkipInStream(QIODevice &stream, IDocumentHost *host);

    // The block kind byte, which is the class: 0 a question set, 1 a testlet.
    quint8 Kind() const { return quint8(BlockClass().ClassId); }
    quint8 StoreBack() const { return Kind() == 1 ? 1 : 0; }
    TCaseStudyExam *Exam() const { return m_exam; }
    qint32 Index() const { return m_index; }
    void SetIndex(qint32 index) { m_index = index; }
    void SetExam(TCaseStudyExam *exam, qint32 index);
    ExplorerNode *Node() const { return m_node; }
    void SetNode(ExplorerNode *node) { m_node = node; }
    qint32 TimeLimit() const { return m_timeLimit; }
    void SetTimeLimit(qint32 minutes) { m_timeLimit = minutes; }
    // "Question Set " or "Testlet " followed by Index + 1.
    QString Caption() const;
    IDocumentHost *Host() const;

    qint32 Count() const { return qint32(m_questions.size()); }
    TQuestion *GetQuestion(int index) const;
    TQuestion *AddQuestion(std::unique_ptr<TQuestion> question);
    void DeleteQuestion(int index);
    [[nodiscard]] std::unique_ptr<TQuestion> TakeQuestion(int index);
    [[nodiscard]] std::unique_ptr<TQuestion> SetQuestion(int index, std::unique_ptr<TQuestion> question);
    qint32 CountInSection(qint32 sectionId) const;
    void ClearSection(qint32 sectionId);

protected:
    void writeQuestions(QIODevice &stream) const;
    void readQuestions(QIODevice &stream);
    static void skipQuestions(QIODevice &stream, IDocumentHost *host);

private:
    // Five words: a file may hold millions of empty question sets. The kind is not kept, the
    // class says it.
    TCaseStudyExam *m_exam = nullptr;
    ExplorerNode *m_node = nullptr;
    OwnedItems<TQuestion> m_questions;
    qint32 m_index = 0;
    qint32 m_timeLimit = 25;
};

// One case-study tab, or an item inside a tab: either children or a rich-text content.
class TCaseStudyTab
{
public:
    TCaseStudyTab();
    ~TCaseStudyTab();
    TCaseStudyTab(const TCaseStudyTab &) = delete;
    TCaseStudyTab &operator=(const TCaseStudyTab &) = delete;

    // throws EWriteError
    void WriteToStream(QIODevice &stream) const;
    // depth is the nesting level of this tab (0 for a top-level tab); nesting beyond
    // OXAReadChecks::maximumTabDepth is a corrupt file.
    // throws EReadError, EIncorrectFileFormat
    void ReadFromStream(QIODevice &stream, int depth = 0);
    static void SkipInStream(QIODevice &stream, int depth = 0);

    const QString &Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    const QByteArray &Content() const { return m_content; }
    void SetContent(const QByteArray &bytes) { m_content = bytes; }
    qint32 ActiveItem() const { return m_activeItem; }
    void SetActiveItem(qint32 value) { m_activeItem = value; }

    qint32 ChildCount() const { return m_children ? qint32(m_children->size()) : 0; }
    // May be null for a slot that SetChildCount made and nothing filled yet.
    TCaseStudyTab *GetChild(int index) const;
    void SetChild(int index, std::unique_ptr<TCaseStudyTab> tab);
    void SetChildCount(int count);

private:
    QString m_name;
    // Made for a tab with items only: a testlet may hold millions of tabs without any, and a
    // tab then costs its name, its text and a word.
    std::unique_ptr<std::vector<std::unique_ptr<TCaseStudyTab>>> m_children;
    QByteArray m_content;
    qint32 m_activeItem = 0;
};

// A testlet (block kind 1): a question set with a case study, its tabs and its exhibits.
class TTestlet : public TQuestionSet
{
public:
    static const TQuestionBlockClass &Class();
    explicit TTestlet(quint8 kind = 1);
    ~TTestlet() override;

    const TQuestionBlockClass &BlockClass() const override { return Class(); }
    void WriteToStream(QIODevice &stream) const override;
    void ReadFromStream(QIODevice &stream) override;
    static void SkipInStream(QIODevice &stream, IDocumentHost *host);

    void WriteBody(QIODevice &stream) const;
    void ReadBody(QIODevice &stream);
    static void SkipBody(QIODevice &stream, IDocumentHost *host);

    const QString &Title() const { return m_title; }
    void SetTitle(const QString &title) { m_title = title; }
    const QByteArray &CaseStudy() const { return m_caseStudy; }
    void SetCaseStudy(const QByteArray &bytes) { m_caseStudy = bytes; }
    const QByteArray &Exhibits() const { return m_exhibits; }
    void SetExhibits(const QByteArray &bytes) { m_exhibits = bytes; }
    qint32 ExhibitCount() const { return m_exhibitCount; }
    void SetExhibitCount(qint32 count) { m_exhibitCount = count; }
    qint32 ActivePage() const { return m_activePage; }
    void SetActivePage(qint32 page) { m_activePage = page; }

    qint32 TabCount() const { return qint32(m_tabs.size()); }
    // May be null for a slot that SetTabCount made and nothing filled yet.
    TCaseStudyTab *GetTab(int index) const;
    void SetTab(int index, std::unique_ptr<TCaseStudyTab> tab);
    // The tab at index, leaving its slot empty; the caller owns it.
    [[nodiscard]] std::unique_ptr<TCaseStudyTab> TakeTab(int index);
    void SetTabCount(int count);
    // Empties the case-study text and frees every tab.
    void ClearTabs();

private:
    QString m_title;
    std::vector<std::unique_ptr<TCaseStudyTab>> m_tabs;
    QByteArray m_caseStudy;
    QByteArray m_exhibits;
    qint32 m_exhibitCount = 0;
    qint32 m_activePage = 0;
};
