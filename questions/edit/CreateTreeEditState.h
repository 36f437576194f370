#pragma once

#include <QuestionLayouts.h>

#include <QByteArray>
#include <QList>
#include <QString>

// The Question page of a create-a-tree (kind 4) or build-list (kind 5) question without any
// widget: the author's tree and choices as the stored structure, the correct answer as the
// stored answer, and the author's operations on them. Node and choice indexes are positions
// in the structure; every delete renumbers the later nodes' parents and every index the
// answer holds, so what is written is always consistent. The frame mirrors this state into
// its two tree controls.
class CreateTreeEditState
{
public:
    // The values of one node as the Node dialog edits them.
    struct NodeFields
    {
        QString Text;
        qint32 Shape = 0;
        bool AcceptsChoices = false;
    };

    // Loads a question's data blocks; an empty block marks the state modified. A reorder-only
    // order is completed (repeats dropped, missing choices appended in list order), which
    // marks the state modified so the full order is written. throws EReadError
    void Load(quint8 kind, quint8 dragType, bool reorderOnly, const QByteArray &questionData,
              const QByteArray &answerData);
    // Takes the answer again from a stored answer block (after the Answer page wrote it); the
    // modified flag is left as it is. throws EReadError
    void ReloadAnswer(const QByteArray &answerData);
    void Clear();

    bool IsTreeKind() const { return m_kind == 4; }
    quint8 Kind() const { return m_kind; }
    quint8 DragType() const { return m_dragType; }
    bool IsReorderOnly() const { return !IsTreeKind() && m_reorderOnly; }
    const TreeQuestionStructure &Structure() const { return m_structure; }
    const TreeQuestionAnswer &Answer() const { return m_answer; }
    bool IsModified() const { return m_isModified; }
    void SetModified(bool value) { m_isModified = value; }

    // Selection: a node index and a choice index, -1 for none.
    qint32 SelectedNode() const { return m_selectedNode; }
    qint32 SelectedChoice() const { return m_selectedChoice; }
    void SelectNode(qint32 index);
    void SelectChoice(qint32 index);

    // The shape the Node dialog proposes for a child of a node: "Folder" under a folder,
    // else "Category".
    qint32 ProposedChildShape(qint32 parent) const;

    // Tree operations (kind 4); each returns the new or changed node's index, -1 when
    // nothing was done, and marks the state modified.
    qint32 AddNode(const NodeFields &fields);
    qint32 AddChildNode(qint32 parent, const NodeFields &fields);
    qint32 ChangeNode(qint32 index, const NodeFields &fields);
    NodeFields NodeAt(qint32 index) const;
    // Removes the node with its subtree; choices placed under any of them are unplaced. The
    // next sibling, else the previous sibling, else the parent becomes selected.
    bool DeleteNode(qint32 index);
    // The node indexes of the subtree of a node, the node first.
    QList<qint32> Subtree(qint32 index) const;

    // Choice operations.
    qint32 AddChoice(const QString &text);
    qint32 ChangeChoice(qint32 index, const QString &text);
    // The choice leaves the answer wherever it is named, however often.
    bool DeleteChoice(qint32 index);
    // Kind 5: the selected choice and its neighbour trade texts and the answer follows the
    // texts; the neighbour becomes selected.
    bool CanMoveChoiceUp() const;
    bool CanMoveChoiceDown() const;
    bool MoveChoiceUp();
    bool MoveChoiceDown();

    // A new drag type or reorder-only subtype resets the correct answer (no placement; all
    // choices in list order for reorder only, else an empty list) and marks the state modified.
    void SetDragType(quint8 dragType);
    void SetReorderOnly(bool value);

    // The blocks to store.
    QByteArray QuestionData() const;
    QByteArray AnswerData() const;

    // The nodes of a parent (-1: the top level) in tree order.
    QList<qint32> ChildrenOf(qint32 parent) const;

private:
    void resetAnswer();
    void normalizeAnswer();
    void swapChoices(qint32 a, qint32 b);

    quint8 m_kind = 4;
    quint8 m_dragType = 0;
    bool m_reorderOnly = false;
    TreeQuestionStructure m_structure;
    TreeQuestionAnswer m_answer;
    QByteArray m_storedAnswer;  // kept for a drag type that stores no known answer form
    bool m_isModified = false;
    qint32 m_selectedNode = -1;
    qint32 m_selectedChoice = -1;
};

// Completes a reorder-only order: repeated entries and indexes outside the choices dropped,
// missing choices appended in list order. Returns whether anything changed.
bool CompleteTreeOrder(QList<qint32> &order, qsizetype choiceCount);

// The values in their order, each kept only where it first appears.
QList<qint32> WithoutRepeats(const QList<qint32> &values);
