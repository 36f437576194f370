#pragma once

#include "ItemTree.h"

#include <QuestionLayouts.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class TTreeQuestion;

// What the tree frame takes from a create-a-tree (kind 4) or build-list (kind 5) question:
// copied, so the frame keeps no reference to a question it does not own.
struct TreeQuestionFields
{
    quint8 Kind = 4;
    quint8 DragType = 0;  // kind 4: 0 single instance, 1 multiple instance
    bool OrderIsImportant = true;
    bool ReorderOnly = false;
    qint32 Points = 0;
    QString ChoicesTitle;
    QString StructureTitle;
    QByteArray QuestionData;  // TreeQuestionStructure; the answering state lets it go once read
    QByteArray AnswerData;    // TreeQuestionAnswer
};

// The fields of a question as the tree frame shows it: a build list for kind 5, a tree for
// any other kind.
TreeQuestionFields TreeQuestionFieldsOf(const TTreeQuestion &question);

// The answering state of one tree or list question: the structure tree and the choices as
// two item trees (the target tree: the structure with the placed choices, or the built list;
// the source tree: the choices left, or the whole list when it is only reordered), the
// correct answer, the candidate operations, the response stream and the two scoring rules.
// Tags of the items are indexes: of the structure node for a Fixed item of the target tree,
// of the choice for every other item. The frame mirrors the two trees into its controls.
class CreateTreeState
{
public:
    // Node picture of a choice, and the pictures of the folder that opens.
    static constexpr int ChoiceImage = 4;
    static constexpr int ClosedFolderImage = 6;
    static constexpr int OpenFolderImage = 7;

    enum class FocusedTree { None, Target, Source };

    struct Target
    {
        TreeItem *Node = nullptr;
    };
    struct Choice
    {
        TreeItem *Node = nullptr;  // in the source tree, or in the target tree once placed
        qint32 PlacedOn = -1;      // kind 4, drag type 0: the structure node it is placed on
        qint32 CorrectTarget = -1; // kind 4, drag type 0
    };
    struct ButtonStates
    {
        bool CollapseExpandEnabled = false;
        bool CollapseCaption = true;  // "Collapse", else "Expand"
        bool MoveEnabled = false;
        bool RemoveEnabled = false;
        bool UpEnabled = false;
        bool DownEnabled = false;
        bool RemoveActionEnabled = false;
    };

    CreateTreeState() = default;
    CreateTreeState(const CreateTreeState &) = delete;
    CreateTreeState &operator=(const CreateTreeState &) = delete;

    // Loads the structure, the choices and the correct answer; every tree item's first node
    // is focused. throws EReadError
    void Start(const TreeQuestionFields &question);
    // The same with the structure its host has already read from the question's data (or written
    // it as): kept as given, its lists and captions shared, instead of read again. throws
    // EReadError (answer data)
    void Start(const TreeQuestionFields &question, const TreeQuestionStructure &structure);
    void Clear();

    const TreeQuestionFields &Question() const { return m_question; }
    bool IsTreeKind() const { return m_question.Kind == 4; }
    bool IsReorderOnly() const { return !IsTreeKind() && m_question.ReorderOnly; }
    bool IsMultipleInstance() const { return IsTreeKind() && m_question.DragType != 0; }
    ItemTree &TargetTree() { return m_target; }
    ItemTree &SourceTree() { return m_source; }
    const ItemTree &TargetTree() const { return m_target; }
    const ItemTree &SourceTree() const { return m_source; }
    // The list the candidate orders: the source tree when reorder only, else the target tree.
    ItemTree &ListTree() { return IsReorderOnly() ? m_source : m_target; }
    const std::vector<Target> &Targets() const { return m_targets; }
    // Drag type 1, per structure node: the choices placed under it, in placing order. Kept only
    // for that drag type, as the choices that belong under each node.
    const std::vector<QList<qint32>> &PlacedChoices() const { return m_placed; }
    const std::vector<Choice> &Choices() const { return m_choices; }
    // The choices' texts by choice index: the structure's own list, shared with it.
    const QStringList &ChoiceTexts() const { return m_choiceTexts; }
    const QList<qint32> &CorrectOrder() const { return m_correctOrder; }
    // The question's structure as the trees hold it (the file's, as it was read), its captions
    // shared with the trees' items; nothing for a question without one.
    std::optional<TreeQuestionStructure> Structure() const;

    bool Answered() const { return m_answered; }
    FocusedTree ActiveTree() const { return m_activeTree; }
    // While the answer shows every candidate operation is refused.
    void SetLocked(bool value) { m_isLocked = value; }
    bool IsLocked() const { return m_isLocked; }

    // Candidate operations; each returns whether it changed anything. With select, the
    // node found or made is focused, its tree becomes the active one and the answer counts
    // as changed.
    bool PlaceChoice(TreeItem *sourceNode, TreeItem *dropNode, bool select);
    bool MovePlacedChoice(TreeItem *dragged, TreeItem *dropNode);
    bool RemovePlacedChoice(TreeItem *node, bool select);
    bool AddToList(TreeItem *sourceNode, TreeItem *after, bool select);
    bool RemoveFromList(TreeItem *entry, bool select);
    bool ReorderByDrag(TreeItem *dragged, TreeItem *dropNode);
    bool MoveUp();
    bool MoveDown();
    // The focused choice of the choice list and its neighbour trade places, whatever the kind
    // (the author orders the choices of a tree question too).
    bool MoveChoiceUp();
    bool MoveChoiceDown();
    bool ToggleCollapse();

    // The user's commands, on the focused items.
    bool MoveClick();
    bool RemoveClick();
    bool SourceDoubleClick();
    bool TargetDoubleClick();
    // A node dragged from a tree and dropped on a node (nullptr: empty space) of a tree.
    bool DropOnTarget(bool fromSource, TreeItem *dragged, TreeItem *dropNode);
    bool DropOnSource(bool fromSource, TreeItem *dragged, TreeItem *dropNode);
    // Expansion changed in the control; a collapse that hides the focused node focuses the
    // collapsed node.
    void SetExpanded(TreeItem *item, bool expanded);
    void SetFocused(FocusedTree tree, TreeItem *item);

    ButtonStates Buttons() const;
    // The image shown for an item of the target tree (the folder opens while expanded).
    static int ShownImage(const TreeItem &item);

    // Back to the unanswered state.
    void Reset();
    // Resets, then restores a response from its start (nothing more for an empty one). A
    // response that names a choice or node the question does not have, places a choice
    // twice where it can be placed once, or names a focus position past the trees is
    // refused as a whole: the state stays reset and false is returned. throws EReadError
    // for a response shorter than its counts
    bool LoadResponse(const QByteArray &response);
    QByteArray SaveResponse() const;

    qint32 EarnedPoints() const;
    // "Create a Tree" or "Build List and Reorder" once answered, else empty.
    QString ResponseSummary() const;
    QString ResponseText() const;

private:
    // The question's structure is read once, into the trees; it is not kept beside them unless
    // it was given, and then shared.
    std::optional<TreeQuestionStructure> readStructure() const;
    void startWith(const TreeQuestionStructure *structure);
    void loadStructure(const TreeQuestionStructure &structure);
    void loadAnswer(const TreeQuestionStructure &structure);
    void rebuildSource();
    void select(ItemTree &tree, TreeItem *item);
    // The focused entry of the built list and its sibling trade places; the focus follows.
    bool swapWithSibling(ItemTree &list, TreeItem *sibling);
    TreeItem *neighbour(const ItemTree &tree, const TreeItem *item) const;
    TreeItem *structureNodeFor(TreeItem *dropNode) const;
    TreeItem *placeUnder(qint32 choice, TreeItem *structureNode);
    bool applyResponse(const QByteArray &response);
    qint32 treePlacementCredit() const;
    qint32 listOrderCredit() const;
    QList<qint32> listTags(const ItemTree &tree) const;

    TreeQuestionFields m_question;
    std::optional<TreeQuestionStructure> m_givenStructure;
    ItemTree m_target;
    ItemTree m_source;
    std::vector<Target> m_targets;
    std::vector<QList<qint32>> m_placed;
    std::vector<QList<qint32>> m_correct;
    std::vector<Choice> m_choices;
    QStringList m_choiceTexts;  // the structure's list of choices, shared with it
    QList<qint32> m_correctOrder;
    bool m_hasStructure = false;
    bool m_answered = false;
    bool m_isLocked = false;
    FocusedTree m_activeTree = FocusedTree::None;
};
