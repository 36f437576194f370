#pragma once

#include <QString>
#include <QtGlobal>

#include <variant>

class TExam;
class TExamCollection;
class TQuestion;
class TQuestionSet;

// A node of the host's exam explorer and a row of its section list. The model keeps these
// only as handles it hands back to the host; the host defines and owns them.
class ExplorerNode;

// The record every explorer node carries: which model object it shows and how.
struct TExamNodeData
{
    std::variant<std::monostate, TExamCollection *, TExam *, TQuestionSet *, TQuestion *> Item;
    qint32 SubKind = 0;  // exam kind, block kind or question kind
    quint8 Kind = 0;     // 1 file, 2 exam, 3 question block, 4 question
    quint8 StoreBack = 0;
};

// What the exam model needs from the document that holds it (the Designer's document
// controller): its explorer tree, its section list, load and save progress and the modified
// notifier. The Manager and the tests hand in no host; the model then makes none of these calls.
class IDocumentHost
{
public:
    virtual ~IDocumentHost() = default;

    // The parent of every exam node.
    virtual ExplorerNode *FileNode() = 0;
    // A new node under parent; imageIndex picks the normal and the selected picture.
    virtual ExplorerNode *AddExplorerNode(ExplorerNode *parent, const QString &caption,
                                          const TExamNodeData &data, int imageIndex) = 0;
    virtual void RenameExplorerNode(ExplorerNode *node, const QString &caption) = 0;
    // The node of the exam at index. A host whose AddExplorerNode gives an exam no node yet makes
    // it here, when it is first asked for; by default every exam has its node from the start.
    virtual ExplorerNode *ExamNode(qint32 index)
    {
        Q_UNUSED(index);
        return nullptr;
    }
    // 0 standard, 1 case study.
    virtual quint8 FileKind() const = 0;

    virtual void LoadProgress(qint64 size, qint64 position) = 0;
    // Resets the save counter and makes total the number of steps of the coming save.
    virtual void StartSaveProgress(qint32 total) = 0;
    virtual void StepSaveProgress() = 0;
    virtual qint32 GetQuestionCount() = 0;

    virtual void MarkModified() = 0;

    // The section list: a row appended for the section at index; a host without one ignores
    // these calls.
    virtual void AddSectionRow(const QString &caption, const QString &subItem, qint32 id, qint32 index,
                               int imageIndex) = 0;
    virtual void ClearSectionRows() = 0;
};
