#pragma once

#include <DocumentHost.h>
#include <ModelHeap.h>

#include <QIcon>

#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

class DocumentItem;

// A node of the exam explorer: the record tying it to its model object and its place among its
// siblings. A file may hold millions of nodes, so a node is four words carved from the model
// heap: its record is kept packed (the object's address, which kind of object it is, the kinds),
// its caption and its picture follow from its object when the tree draws it (ExplorerModel),
// and a node without children keeps no list for them. The file node lists its collection's exams
// without a list of its own: an exam's node is made when it is first asked for (shown, selected,
// or the parent of the exam's items). The explorer's item model owns the nodes and makes every
// change to them.
class ExplorerNode
{
public:
    OXA_MODEL_HEAP_ALLOCATED

    explicit ExplorerNode(const TExamNodeData &data);
    ~ExplorerNode();
    ExplorerNode(const ExplorerNode &) = delete;
    ExplorerNode &operator=(const ExplorerNode &) = delete;

    TExamNodeData Data() const;
    quint8 Kind() const { return m_kind; }
    quint8 SubKind() const { return m_subKind; }
    // The node's object when it is a T (an exam, a question set, a question), else null.
    template<typename T>
    T *ItemAs() const
    {
        return m_itemType == itemTypeOf<T>() ? static_cast<T *>(m_item) : nullptr;
    }
    // The node's object as the frames take it; the file node has none.
    DocumentItem *Item() const;
    // The picture of the node's kind: the file, an exam, a testlet, a question set, a question.
    int ImageIndex() const;

    ExplorerNode *ParentNode() const { return m_parent; }
    // The child at index; under the file node, the exam's node is made now if it is not yet.
    ExplorerNode *ChildNode(int index) const;
    // The child at index when its node is made; null for an exam whose node is not made yet,
    // which then has no items either.
    ExplorerNode *MadeChildNode(int index) const;
    int childCount() const;
    // The node's row under its parent (0 for the top node).
    int Row() const { return m_parent ? m_row : 0; }
    // The row of child under this node, -1 when it is not a child of it.
    int indexOfChild(const ExplorerNode *child) const;
    // Whether node is this node or lies below it.
    bool Contains(const ExplorerNode *node) const;
    // The node after this one and the one before it, in the order the tree lists every node
    // whether shown or folded; null past either end.
    ExplorerNode *NextInTree() const;
    ExplorerNode *PreviousInTree() const;

private:
    friend class ExplorerModel;
    using Children = std::vector<std::unique_ptr<ExplorerNode>>;

    // The alternative of TExamNodeData::Item that a T * is.
    template<typename T, typename... Alternatives>
    static constexpr quint8 alternativeOf(const std::variant<Alternatives...> *)
    {
        quint8 index = 0;
        bool found = false;
        ((found = found || std::is_same_v<T *, Alternatives>, index += found ? 0 : 1), ...);
        return index;
    }
    template<typename T>
    static constexpr quint8 itemTypeOf()
    {
        return alternativeOf<T>(static_cast<const decltype(TExamNodeData::Item) *>(nullptr));
    }
    void setData(const TExamNodeData &data);
    // Whether the node's children are its collection's exams: the file node.
    bool listsExams() const;

    ExplorerNode *m_parent = nullptr;
    void *m_item = nullptr;
    // Under the file node: the exam nodes made so far, in the order they were made.
    mutable std::unique_ptr<Children> m_children;
    // The node's row under its parent. The file node has none: it keeps the number of exam rows
    // the tree shows here, which follows the collection's count within the model's brackets.
    qint32 m_row = 0;
    quint8 m_subKind = 0; // an exam, block or question kind: a byte in the file
    quint8 m_kind = 0;
    quint8 m_storeBack = 0;
    quint8 m_itemType = 0; // the alternative of TExamNodeData::Item that m_item is
};

// The explorer pictures the Designer draws itself, by their index in the main window's list.
namespace ExplorerImages {
constexpr int File = 56;
constexpr int Question = 59;
constexpr int Testlet = 61;
constexpr int Exam = 62;
constexpr int QuestionSet = 63;
constexpr int Section = 65;
// Command pictures of the same list that the item list's menu shows; the Designer takes them
// from the desktop style, as the main window does for the same commands.
constexpr int Properties = 12;
constexpr int NewQuestion = 15;
constexpr int MoveUp = 51;
constexpr int MoveDown = 52;
} // namespace ExplorerImages

// The picture of an index; an index without a picture of its own gives an empty icon.
QIcon DesignerImage(int index);
