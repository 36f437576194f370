/*
 * Keeps the explorer tree in step with the exam model and carries out the item commands on it.
 * Nodes hold a record naming their item and a kind: 1 is the file node, 2 an exam, 3 a testlet or
 * question set, and 4 a question. Each item also points back to its node. Commands read the tree
 * selection, check the limits, ask for confirmation or a choice, and then call the add, delete,
 * swap and move operations. Those operations change the model and the tree together and keep
 * m_currentNode, the tree selection and the expansion following the items. m_ignoreTreeChange and
 * m_suppressTreeChange are held true by scoped rollbacks while this happens, and most operations
 * end in MarkModified.
 */
#include "ExamFile.h"

#include "ExplorerModel.h"
#include "ExplorerTree.h"
#include "ExplorerView.h"

#include <FrameInterface.h>
#include <MessageService.h>
#include <OXAMain.h>
#include <OXAMessageDialog.h>
#include <OXAUtils.h>
#include <PropertiesFrameState.h>

#include <QScopedValueRollback>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// The question limit for one exam or one block, checked by NewQuestionCommand and targetIsFull.
constexpr int maximumQuestions = 999;
// The limit on blocks (testlets and question sets together) in one case study exam.
constexpr int maximumBlocks = 99;

// The node record for a question: kind 4, with the question type as its subkind and StoreBack
// always 1.
TExamNodeData questionData(TQuestion *question)
{
    TExamNodeData data;
    data.Item = question;
    data.Kind = 4;
    data.SubKind = question->QuestionType();
    data.StoreBack = 1;
    return data;
}

// The node record for a block: kind 3, with the block kind as its subkind (1 for a testlet, 0 for
// a question set) and StoreBack taken from the block.
TExamNodeData blockData(TQuestionSet *block)
{
    TExamNodeData data;
    data.Item = block;
    data.Kind = 3;
    data.SubKind = block->Kind();
    data.StoreBack = block->StoreBack();
    return data;
}

// The node that shows an item now.
ExplorerNode *nodeOfItem(DocumentItem *item)
{
    // Swaps and moves rebuild child nodes while the item pointers survive, so this finds the new
    // node again from the item; it gives null for any other item.
    if (auto *question = dynamic_cast<TQuestion *>(item))
        return question->Node();
    if (auto *block = dynamic_cast<TQuestionSet *>(item))
        return block->Node();
    if (auto *exam = dynamic_cast<TExam *>(item))
        return exam->Node();
    return nullptr;
}

// Puts the item in place of another of the same owner kind and hands that one back.
std::unique_ptr<TQuestion> putQuestion(TQuestion::Owner ownerKind, TExam *exam, TQuestionSet *block, int index,
                                       std::unique_ptr<TQuestion> question)
{
    // Each owner's SetQuestion takes the new question and hands back the one it replaced, so the
    // caller keeps ownership of the displaced question.
    if (ownerKind == TQuestion::Owner::Exam)
        return exam->SetQuestion(index, std::move(question));
    return block->SetQuestion(index, std::move(question));
}

// A null block means the owner is an exam; otherwise the block kind picks the wording.
QString questionLimitText(const TQuestionSet *block)
{
    if (!block)
        return u"A maximum of %1 questions per exam is permitted."_s.arg(maximumQuestions);
    if (block->Kind() == 1)
        return u"A maximum of %1 questions per testlet is permitted."_s.arg(maximumQuestions);
    return u"A maximum of %1 questions per question set is permitted."_s.arg(maximumQuestions);
}

} // namespace

// ---- the explorer ----------------------------------------------------------------------------

// A node shows the caption and the picture of what its record names: only the file node keeps
// the caption it is given. An exam gets its row now and its node when it is first asked for
// (ExamNode): a file may hold millions of exams.
ExplorerNode *TExamFile::AddExplorerNode(ExplorerNode *parent, const QString &caption, const TExamNodeData &data, int)
{
    // The flag is true while the model changes and goes back to its previous value afterwards,
    // even if a call throws.
    const QScopedValueRollback ignore(m_ignoreTreeChange, true);
    // An exam under the file node is only announced as a row at its index; it gets no node of its
    // own here, and the result may be null.
    if (parent && parent == m_rootNode && data.Kind == 2) {
        TExam *exam = std::get<TExam *>(data.Item);
        m_tree->Model().ExamAdded(parent, exam->Index());
        // The tree may have asked for the new row's node already.
        return exam->NodeIfMade();
    }
    // The model owns the node; only a node without a parent is given a caption.
    return m_tree->Model().AddNode(parent, std::make_unique<ExplorerNode>(data), parent ? QString() : caption);
}

ExplorerNode *TExamFile::ExamNode(qint32 index)
{
    // The file node makes an exam's node when it is first asked for; null while there is no file
    // node.
    return m_rootNode ? m_rootNode->ChildNode(index) : nullptr;
}

void TExamFile::RenameExplorerNode(ExplorerNode *node, const QString &caption)
{
    m_tree->Model().Rename(node, caption);
}

void TExamFile::AddRootNode()
{
    // The file node's item is the exam collection, and it is kept as m_rootNode for the searches
    // and for adding exams.
    TExamNodeData data;
    data.Item = m_exams.get();
    data.Kind = 1;
    data.StoreBack = 1;
    m_rootNode = AddExplorerNode(nullptr, GetTitleName(), data, ExplorerImages::File);
}

void TExamFile::ClearTree()
{
    const QScopedValueRollback ignore(m_ignoreTreeChange, true);
    // The model's nodes are gone, so both pointers are cleared rather than left pointing at freed
    // nodes.
    m_tree->Model().Clear();
    m_rootNode = nullptr;
    m_currentNode = nullptr;
}

void TExamFile::removeNode(ExplorerNode *node)
{
    const QScopedValueRollback ignore(m_ignoreTreeChange, true);
    // The node is freed when removed goes out of scope, which happens before ignore restores the
    // flag.
    const std::unique_ptr<ExplorerNode> removed = m_tree->Model().TakeNode(node);
}

// The exam leaves the collection while the tree takes its row away (the file node lists the
// collection's exams, so no row is ever shown without its exam); the exams after it take their
// new names once the row is gone.
void TExamFile::removeExam(TExam *exam)
{
    // Locals are destroyed in reverse order: first the node, then the taken exam, and last the
    // flag is restored. Renumbering waits until the row is gone.
    const QScopedValueRollback ignore(m_ignoreTreeChange, true);
    const int index = exam->Index();
    std::unique_ptr<TExam> taken;
    const std::unique_ptr<ExplorerNode> removed = m_tree->Model().TakeNode(
        exam->Node(), [this, index, &taken] { taken = m_exams->TakeExamKeepingIndexes(index); });
    m_exams->RenumberFrom(index);
}

ExplorerNode *TExamFile::GetSelectedNode() const
{
    // The tree's current node can differ from m_currentNode, the node whose item the frames show;
    // FindText and selectedNodeFrame compare the two.
    return m_tree->CurrentNode();
}

quint8 TExamFile::GetSelectedNodeKind() const
{
    const ExplorerNode *node = GetSelectedNode();
    // Gives 0 with nothing selected, which DeleteObjectCommand treats as nothing to delete.
    return node ? node->Kind() : 0;
}

void TExamFile::SelectNode(ExplorerNode *node)
{
    {
        // The tree is moved without its change being handled; TreeChanging then runs once, and
        // only if the node is not already current.
        const QScopedValueRollback ignore(m_ignoreTreeChange, true);
        m_tree->SetCurrentNode(node);
        m_tree->ScrollTo(node);
    }
    if (node != m_currentNode)
        TreeChanging(node);
}

void TExamFile::selectAndFocus(ExplorerNode *node)
{
    SelectNode(node);
    focusTree();
}

void TExamFile::focusTree()
{
    ExplorerView &view = m_tree->View();
    // Focus moves only to a visible, enabled view that does not already have it.
    if (view.isVisible() && view.isEnabled() && !view.hasFocus())
        view.setFocus();
}

void TExamFile::UpdateStatusBar(ExplorerNode *node)
{
    QString position;
    QString kind;
    QString section;
    // Exams and blocks show only their caption. A question shows its parent's caption, its own
    // caption and its owner's count, as in " Parent    Caption of 12". Every other case clears all
    // three panes: position, type and section.
    if (node && (node->Kind() == 2 || node->Kind() == 3)) {
        position = u"   "_s + m_tree->Model().Caption(node);
    } else if (node && node->Kind() == 4) {
        // Kind 4 nodes are made by questionData, so their item is taken to be a question.
        auto *question = dynamic_cast<TQuestion *>(node->Item());
        const int count = question->OwnerKind() == TQuestion::Owner::Exam ? question->Exam()->Count()
                                                                          : question->QuestionSet()->Count();
        const ExplorerModel &model = m_tree->Model();
        const QString parentCaption = node->ParentNode() ? model.Caption(node->ParentNode()) : QString();
        position = u" "_s + parentCaption + u"    "_s + model.Caption(node) + u" of "_s + QString::number(count);
        kind = GetQuestionTypeName(question->QuestionType());
        section = m_sections->GetSectionName(question->SectionId());
    }
    m_host.SetStatusText(0, position);
    m_host.SetStatusText(1, kind);
    m_host.SetStatusText(2, section);
}

qint32 TExamFile::GetTotalBlockTimeLimit() const
{
    // Standard files have no blocks, so the total is 0.
    if (m_fileKind != 1)
        return 0;
    // The limits are read from the file as they are: their sum is taken by the rule that
    // keeps it from running past the integer's range.
    QList<qint32> limits;
    for (int i = 0; i < m_exams->Count(); ++i) {
        if (auto *exam = dynamic_cast<TCaseStudyExam *>(m_exams->GetExam(i))) {
            for (int b = 0; b < exam->BlockCount(); ++b)
                limits.append(exam->GetBlock(b)->TimeLimit());
        }
    }
    return PropertiesRules::TotalBlockTimeLimit(limits);
}

void TExamFile::FillSectionList(QStringList &list, int &selected, qint32 sectionId) const
{
    list.clear();
    list.append(u"(none)"_s);
    for (int i = 0; i < m_sections->Count(); ++i)
        list.append(m_sections->GetSection(i).Name);
    // Index 0 is "(none)" for section id -1; any other id is shifted by one for that entry, so a
    // section at index 2 gives 3.
    selected = sectionId == -1 ? 0 : m_sections->IndexOfId(sectionId) + 1;
}

void TExamFile::FillStatistics(QTreeWidget &list) const
{
    list.clear();
    // Five label and value rows, one per top-level item.
    const std::pair<QString, qint32> rows[] = {
        {u"Exams:"_s, m_exams->Count()},
        {u"Sections:"_s, m_sections->Count()},
        {u"Testlets:"_s, GetTestletCount()},
        {u"Question Sets:"_s, GetQuestionSetCount()},
        {u"Questions:"_s, m_exams->GetQuestionCount()},
    };
    for (const auto &[caption, value] : rows)
        list.addTopLevelItem(new QTreeWidgetItem(QStringList{caption, QString::number(value)}));
}

qint32 TExamFile::GetTestletCount() const
{
    qint32 count = 0;
    // The file kind sits in the loop condition, so a standard file gives 0 without looking at any
    // exam.
    for (int i = 0; m_fileKind == 1 && i < m_exams->Count(); ++i) {
        if (auto *exam = dynamic_cast<TCaseStudyExam *>(m_exams->GetExam(i))) {
            for (int b = 0; b < exam->BlockCount(); ++b)
                count += exam->GetBlock(b)->Kind() == 1 ? 1 : 0;
        }
    }
    return count;
}

qint32 TExamFile::GetQuestionSetCount() const
{
    qint32 count = 0;
    // Counts blocks of kind 0, the question sets, in the same way.
    for (int i = 0; m_fileKind == 1 && i < m_exams->Count(); ++i) {
        if (auto *exam = dynamic_cast<TCaseStudyExam *>(m_exams->GetExam(i))) {
            for (int b = 0; b < exam->BlockCount(); ++b)
                count += exam->GetBlock(b)->Kind() == 0 ? 1 : 0;
        }
    }
    return count;
}

void TExamFile::RefreshCurrentFrame()
{
    // The frame redraws its preview, and the status bar is rebuilt for the current selection.
    if (m_frames && m_frames->ActiveFrame())
        m_frames->ActiveFrame()->RefreshPreview();
    UpdateStatusBar(GetSelectedNode());
}

// ---- adding -------------------------------------------------------------------------------

TExam *TExamFile::AddExam(quint8 kind)
{
    // At the limit of 26 the user is warned and null is returned; no exam is added.
    if (m_exams->Count() >= maximumExams) {
        WarningBox(m_host.HostWindow(), u"The maximum number of exams is 26 (A-Z)."_s);
        MarkModified();
        return nullptr;
    }
    // Asking the exam for its node makes it, and the new exam becomes selected.
    TExam *exam = m_exams->Add(GetExamClass(kind).Create(kind));
    selectAndFocus(exam->Node());
    MarkModified();
    return exam;
}

TQuestion *TExamFile::AddQuestion(TExam *exam, quint8 kind)
{
    // Adds without checking maximumQuestions or selecting; callers do both.
    TQuestion *question = exam->AddQuestion(GetQuestionClass(kind).Create(kind));
    MarkModified();
    return question;
}

TQuestionSet *TExamFile::AddQuestionBlock(TExam *exam, quint8 blockKind)
{
    // Only a case study exam holds blocks; for any other exam nothing is added and null is
    // returned.
    auto *caseStudyExam = dynamic_cast<TCaseStudyExam *>(exam);
    if (!caseStudyExam)
        return nullptr;
    TQuestionSet *block = caseStudyExam->AddBlock(GetQuestionBlockClass(blockKind).Create(blockKind));
    MarkModified();
    return block;
}

TQuestion *TExamFile::AddQuestionToBlock(TQuestionSet *block, quint8 kind)
{
    TQuestion *question = block->AddQuestion(GetQuestionClass(kind).Create(kind));
    MarkModified();
    return question;
}

// ---- deleting --------------------------------------------------------------------------------

bool TExamFile::leaveNodeBeforeDelete(ExplorerNode *node)
{
    // Nothing needs to move unless the node, or a node inside it, is the current one. In that case
    // the frames let go of the item, and true tells the caller to choose a new selection.
    if (!m_currentNode || !node->Contains(m_currentNode))
        return false;
    TreeChanging(nullptr);
    // No frame keeps an item that is about to go.
    if (m_frames && m_frames->ActiveFrame())
        m_frames->ActiveFrame()->ClearItem();
    return true;
}

ExplorerNode *TExamFile::nextSelectionAfterDelete(ExplorerNode *node) const
{
    // Picks the next sibling, then the previous one, then the parent. Deleting the last of three
    // children (index 2) picks index 1, and deleting an only child picks its parent. It must run
    // while the node is still in its parent.
    ExplorerNode *parent = node->ParentNode();
    if (!parent)
        return nullptr;
    const int index = parent->indexOfChild(node);
    if (index + 1 < parent->childCount())
        return parent->ChildNode(index + 1);
    if (index > 0)
        return parent->ChildNode(index - 1);
    return parent;
}

void TExamFile::finishDelete(ExplorerNode *chosen, bool focusTreeAfter)
{
    // With no chosen node, the selection was elsewhere and stays as it is.
    if (!chosen)
        return;
    if (focusTreeAfter)
        focusTree();
    m_tree->ScrollTo(chosen);
}

void TExamFile::DeleteQuestion(TQuestion *question)
{
    ExplorerNode *chosen = nullptr;
    {
        // The work area lock ends before finishDelete scrolls. The next selection is chosen while
        // the node still has its place, and the node goes before the question it shows is deleted.
        const WorkAreaUpdate lock(m_host);
        ExplorerNode *node = question->Node();
        if (leaveNodeBeforeDelete(node))
            chosen = nextSelectionAfterDelete(node);
        removeNode(node);
        if (question->OwnerKind() == TQuestion::Owner::Exam)
            question->Exam()->DeleteQuestion(question->Index());
        else
            question->QuestionSet()->DeleteQuestion(question->Index());
        if (chosen)
            selectAndFocus(chosen);
    }
    finishDelete(chosen, true);
    MarkModified();
}

void TExamFile::DeleteExam(TExam *exam)
{
    ExplorerNode *chosen = nullptr;
    {
        const WorkAreaUpdate lock(m_host);
        ExplorerNode *node = exam->Node();
        if (leaveNodeBeforeDelete(node))
            chosen = nextSelectionAfterDelete(node);
        // removeExam takes both the node and the exam, so there is no separate model call.
        removeExam(exam);
        if (chosen)
            selectAndFocus(chosen);
    }
    // After an exam delete, the tree is scrolled but not given focus.
    finishDelete(chosen, false);
    MarkModified();
}

void TExamFile::DeleteQuestionBlock(TQuestionSet *block)
{
    ExplorerNode *chosen = nullptr;
    {
        const WorkAreaUpdate lock(m_host);
        ExplorerNode *node = block->Node();
        if (leaveNodeBeforeDelete(node))
            chosen = nextSelectionAfterDelete(node);
        removeNode(node);
        // The block is deleted from its exam after its node has gone.
        block->Exam()->DeleteBlock(block->Index());
        if (chosen)
            selectAndFocus(chosen);
    }
    finishDelete(chosen, true);
    MarkModified();
}

// ---- swapping --------------------------------------------------------------------------------

void TExamFile::exchangeNodes(ExplorerNode *first, ExplorerNode *second, bool reselect)
{
    // first now carries what second carried and the other way round; the selection follows
    // the item it showed.
    ExplorerNode *selected = GetSelectedNode();
    // Nodes stay where they are while their items change places, so a selected first node becomes
    // the selection of second, and the other way round.
    ExplorerNode *target = selected == first ? second : selected == second ? first : nullptr;
    if (m_currentNode == first || m_currentNode == second)
        m_currentNode = m_currentNode == first ? second : first;
    if (reselect && target)
        selectAndFocus(target);
}

void TExamFile::MoveQuestionUp(TQuestion *question, bool reselect)
{
    // In a case study file the neighbour comes from the question's set; otherwise it comes from
    // its exam. The first question does not move.
    if (question->Index() == 0)
        return;
    TQuestion *other = m_fileKind == 1 ? question->QuestionSet()->GetQuestion(question->Index() - 1)
                                       : question->Exam()->GetQuestion(question->Index() - 1);
    SwapQuestions(question, other, reselect);
}

void TExamFile::MoveQuestionDown(TQuestion *question, bool reselect)
{
    const int count = m_fileKind == 1 ? question->QuestionSet()->Count() : question->Exam()->Count();
    // The last question does not move.
    if (question->Index() >= count - 1)
        return;
    TQuestion *other = m_fileKind == 1 ? question->QuestionSet()->GetQuestion(question->Index() + 1)
                                       : question->Exam()->GetQuestion(question->Index() + 1);
    SwapQuestions(question, other, reselect);
}

void TExamFile::SwapQuestions(TQuestion *question, TQuestion *other, bool reselect)
{
    {
        const QScopedValueRollback suppress(m_suppressTreeChange, true);
        const TQuestion::Owner questionOwner = question->OwnerKind();
        TExam *questionExam = question->Exam();
        TQuestionSet *questionBlock = question->QuestionSet();
        const int questionIndex = question->Index();
        const TQuestion::Owner otherOwner = other->OwnerKind();
        TExam *otherExam = other->Exam();
        TQuestionSet *otherBlock = other->QuestionSet();
        const int otherIndex = other->Index();

        // Ownership moves in three steps through a kind 0 placeholder. The question's slot takes
        // the spare and gives back the question, the other's slot takes the question and gives
        // back the other, and the first slot takes the other and gives back the spare. The spare
        // is then freed at the end of the scope. The owners are read beforehand because the
        // questions may sit in different exams or sets.
        std::unique_ptr<TQuestion> spare = GetQuestionClass(0).Create(0);
        std::unique_ptr<TQuestion> taken =
            putQuestion(questionOwner, questionExam, questionBlock, questionIndex, std::move(spare));
        std::unique_ptr<TQuestion> otherTaken =
            putQuestion(otherOwner, otherExam, otherBlock, otherIndex, std::move(taken));
        spare = putQuestion(questionOwner, questionExam, questionBlock, questionIndex, std::move(otherTaken));

        // Each question takes over the node of the slot it now fills, and the records are rebuilt
        // to match.
        ExplorerNode *questionNode = question->Node();
        ExplorerNode *otherNode = other->Node();
        question->SetNode(otherNode);
        other->SetNode(questionNode);
        m_tree->Model().SetData(otherNode, questionData(question));
        m_tree->Model().SetData(questionNode, questionData(other));
        exchangeNodes(questionNode, otherNode, reselect);
    }
    // Runs after m_suppressTreeChange is restored, so the frame and status bar show the new order.
    RefreshCurrentFrame();
    MarkModified();
}

void TExamFile::MoveQuestionBlockUp(TQuestionSet *block, bool reselect)
{
    // A block moves only within its exam and is swapped with its neighbour in the same way as
    // questions.
    if (block->Index() > 0)
        SwapQuestionBlocks(block, block->Exam()->GetBlock(block->Index() - 1), reselect);
}

void TExamFile::MoveQuestionBlockDown(TQuestionSet *block, bool reselect)
{
    if (block->Index() < block->Exam()->BlockCount() - 1)
        SwapQuestionBlocks(block, block->Exam()->GetBlock(block->Index() + 1), reselect);
}

// Rebuilds the subtree of a node for the item it now carries. A case study exam gets block nodes
// followed by their question nodes, while a block or plain exam gets question nodes.
void TExamFile::recreateChildren(ExplorerNode *to)
{
    const QScopedValueRollback ignore(m_ignoreTreeChange, true);
    // The old child nodes go; new ones are made for what the node's item holds now.
    m_tree->Model().RemoveChildren(to);
    DocumentItem *item = to->Item();
    // Exams and blocks both offer Count and GetQuestion, so one generic lambda serves both.
    auto addQuestions = [this](ExplorerNode *parent, auto *owner) {
        for (int i = 0; i < owner->Count(); ++i) {
            TQuestion *question = owner->GetQuestion(i);
            question->SetNode(AddExplorerNode(parent, QString(), questionData(question), ExplorerImages::Question));
        }
    };
    if (auto *block = dynamic_cast<TQuestionSet *>(item)) {
        addQuestions(to, block);
    } else if (auto *caseStudyExam = dynamic_cast<TCaseStudyExam *>(item)) {
        for (int b = 0; b < caseStudyExam->BlockCount(); ++b) {
            TQuestionSet *child = caseStudyExam->GetBlock(b);
            child->SetNode(AddExplorerNode(to, QString(), blockData(child),
                                           child->Kind() == 1 ? ExplorerImages::Testlet : ExplorerImages::QuestionSet));
            addQuestions(child->Node(), child);
        }
    } else if (auto *exam = dynamic_cast<TExam *>(item)) {
        addQuestions(to, exam);
    }
}

void TExamFile::SwapQuestionBlocks(TQuestionSet *block, TQuestionSet *other, bool reselect)
{
    {
        const QScopedValueRollback suppress(m_suppressTreeChange, true);
        // The current item is saved now because recreateChildren frees the question nodes that
        // point at it.
        DocumentItem *currentItem = m_currentNode ? m_currentNode->Item() : nullptr;
        TCaseStudyExam *exam = block->Exam();
        const int blockIndex = block->Index();
        const int otherIndex = other->Index();
        // The same three-step placeholder exchange as in SwapQuestions, within one exam.
        std::unique_ptr<TQuestionSet> spare = GetQuestionBlockClass(0).Create(0);
        std::unique_ptr<TQuestionSet> taken = exam->SetBlock(blockIndex, std::move(spare));
        std::unique_ptr<TQuestionSet> otherTaken = exam->SetBlock(otherIndex, std::move(taken));
        spare = exam->SetBlock(blockIndex, std::move(otherTaken));

        ExplorerNode *blockNode = block->Node();
        ExplorerNode *otherNode = other->Node();
        // Expansion is read before the data changes, so each block keeps its expanded state on its
        // new node.
        const bool blockExpanded = m_tree->IsExpanded(blockNode);
        const bool otherExpanded = m_tree->IsExpanded(otherNode);
        block->SetNode(otherNode);
        other->SetNode(blockNode);
        m_tree->Model().SetData(otherNode, blockData(block));
        m_tree->Model().SetData(blockNode, blockData(other));
        {
            // Both checks must happen before the children are rebuilt; afterwards the old nodes no
            // longer exist, though their items do.
            const bool wasInside = m_currentNode && m_currentNode->Kind() == 4
                && (blockNode->Contains(m_currentNode) || otherNode->Contains(m_currentNode));
            ExplorerNode *selected = GetSelectedNode();
            const bool selectedInside = selected && selected->Kind() == 4
                && (blockNode->Contains(selected) || otherNode->Contains(selected));
            DocumentItem *selectedItem = selectedInside ? selected->Item() : nullptr;
            recreateChildren(otherNode);
            recreateChildren(blockNode);
            // The current node is found again through its item on the rebuilt children.
            if (wasInside)
                m_currentNode = nodeOfItem(currentItem);
            if (selectedItem) {
                // The tree selection is restored without being handled as a change.
                const QScopedValueRollback ignore(m_ignoreTreeChange, true);
                m_tree->SetCurrentNode(nodeOfItem(selectedItem));
            }
        }
        m_tree->SetExpanded(otherNode, blockExpanded);
        m_tree->SetExpanded(blockNode, otherExpanded);
        exchangeNodes(blockNode, otherNode, reselect);
    }
    MarkModified();
}

void TExamFile::MoveExamUp(TExam *exam)
{
    if (exam->Index() > 0)
        SwapExams(exam, m_exams->GetExam(exam->Index() - 1), true);
}

void TExamFile::MoveExamDown(TExam *exam)
{
    if (exam->Index() < m_exams->Count() - 1)
        SwapExams(exam, m_exams->GetExam(exam->Index() + 1), true);
}

void TExamFile::SwapExams(TExam *exam, TExam *other, bool reselect)
{
    {
        const QScopedValueRollback suppress(m_suppressTreeChange, true);
        // As in SwapQuestionBlocks, the items are saved before the rebuild frees the child nodes.
        DocumentItem *currentItem = m_currentNode ? m_currentNode->Item() : nullptr;
        const int examIndex = exam->Index();
        const int otherIndex = other->Index();
        // The nodes of the rows the two exams leave (made now if nobody asked for them yet).
        ExplorerNode *examNode = exam->Node();
        ExplorerNode *otherNode = other->Node();
        // Exams change places through a kind 0 placeholder exam, exactly as questions do.
        std::unique_ptr<TExam> spare = GetExamClass(0).Create(0);
        std::unique_ptr<TExam> taken = m_exams->SetExam(examIndex, std::move(spare));
        std::unique_ptr<TExam> otherTaken = m_exams->SetExam(otherIndex, std::move(taken));
        spare = m_exams->SetExam(examIndex, std::move(otherTaken));

        const bool examExpanded = m_tree->IsExpanded(examNode);
        const bool otherExpanded = m_tree->IsExpanded(otherNode);
        exam->SetNode(otherNode);
        other->SetNode(examNode);
        // The record is copied so the kind and StoreBack stay, and only the item and subkind
        // change for each node.
        TExamNodeData data = examNode->Data();
        data.Item = exam;
        data.SubKind = exam->Kind();
        m_tree->Model().SetData(otherNode, data);
        data.Item = other;
        data.SubKind = other->Kind();
        m_tree->Model().SetData(examNode, data);
        ExplorerNode *selected = GetSelectedNode();
        // Kind above 2 means a block or question inside either exam; the exam nodes themselves are
        // handled by exchangeNodes.
        const bool selectedInside = selected && selected->Kind() > 2
            && (examNode->Contains(selected) || otherNode->Contains(selected));
        DocumentItem *selectedItem = selectedInside ? selected->Item() : nullptr;
        const bool currentInside = m_currentNode && m_currentNode->Kind() > 2
            && (examNode->Contains(m_currentNode) || otherNode->Contains(m_currentNode));
        recreateChildren(otherNode);
        recreateChildren(examNode);
        if (currentInside)
            m_currentNode = nodeOfItem(currentItem);
        if (selectedItem) {
            const QScopedValueRollback ignore(m_ignoreTreeChange, true);
            m_tree->SetCurrentNode(nodeOfItem(selectedItem));
        }
        m_tree->SetExpanded(otherNode, examExpanded);
        m_tree->SetExpanded(examNode, otherExpanded);
        exchangeNodes(examNode, otherNode, reselect);
    }
    MarkModified();
}

// ---- moving to another parent ----------------------------------------------------------

void TExamFile::MoveQuestionToExam(TQuestion *question, TExam *exam, bool keepFrame)
{
    // Moving a question to the exam it is already in does nothing.
    if (question->OwnerKind() == TQuestion::Owner::Exam && question->Exam() == exam)
        return;
    moveQuestion(question, keepFrame, [exam](std::unique_ptr<TQuestion> moved) { exam->AddQuestion(std::move(moved)); });
}

void TExamFile::MoveQuestionToBlock(TQuestion *question, TQuestionSet *block, bool keepFrame)
{
    // Moving a question to the set it is already in does nothing.
    if (question->OwnerKind() == TQuestion::Owner::QuestionSet && question->QuestionSet() == block)
        return;
    moveQuestion(question, keepFrame, [block](std::unique_ptr<TQuestion> moved) { block->AddQuestion(std::move(moved)); });
}

void TExamFile::moveQuestion(TQuestion *question, bool keepFrame,
                             const std::function<void(std::unique_ptr<TQuestion>)> &addToTarget)
{
    {
        // Suppression is turned on for keepFrame and never turned off here if it was already on;
        // the rollback restores the earlier value.
        const QScopedValueRollback suppress(m_suppressTreeChange, keepFrame || m_suppressTreeChange);
        // Read before the node is removed, since afterwards the question has no node to compare.
        const bool wasCurrent = m_currentNode == question->Node();
        removeNode(question->Node());
        // The question object survives the move; only its owner changes, so the pointer stays
        // valid for the steps that follow.
        std::unique_ptr<TQuestion> moved = question->OwnerKind() == TQuestion::Owner::Exam
            ? question->Exam()->TakeQuestion(question->Index())
            : question->QuestionSet()->TakeQuestion(question->Index());
        addToTarget(std::move(moved));
        // The current node moves to the question's new node made by its target.
        if (wasCurrent)
            m_currentNode = question->Node();
        selectAndFocus(question->Node());
    }
    MarkModified();
    RefreshCurrentFrame();
}

void TExamFile::MoveBlockToExam(TQuestionSet *block, TExam *exam, bool keepFrame)
{
    // Only a case study exam other than the block's own can take it; anything else leaves the
    // block where it is.
    auto *target = dynamic_cast<TCaseStudyExam *>(exam);
    if (!target || block->Exam() == target)
        return;
    {
        const QScopedValueRollback suppress(m_suppressTreeChange, keepFrame || m_suppressTreeChange);
        DocumentItem *currentItem = m_currentNode ? m_currentNode->Item() : nullptr;
        const bool currentInside = m_currentNode && block->Node()->Contains(m_currentNode);
        const bool expanded = m_tree->IsExpanded(block->Node());
        removeNode(block->Node());
        std::unique_ptr<TQuestionSet> moved = block->Exam()->TakeBlock(block->Index());
        target->AddBlock(std::move(moved));
        // The moved block's questions get new nodes under its new node, and its expansion is
        // carried over.
        recreateChildren(block->Node());
        m_tree->SetExpanded(block->Node(), expanded);
        if (currentInside)
            m_currentNode = nodeOfItem(currentItem);
        selectAndFocus(block->Node());
    }
    MarkModified();
}

// ---- the item commands ----------------------------------------------------------------------

TExam *TExamFile::examOfSelection() const
{
    // Maps any selected exam, block or question to its exam; the file node gives null.
    ExplorerNode *node = GetSelectedNode();
    if (!node)
        return nullptr;
    DocumentItem *item = node->Item();
    if (auto *exam = dynamic_cast<TExam *>(item))
        return exam;
    if (auto *block = dynamic_cast<TQuestionSet *>(item))
        return block->Exam();
    if (auto *question = dynamic_cast<TQuestion *>(item))
        return question->OwnerKind() == TQuestion::Owner::Exam ? question->Exam() : question->QuestionSet()->Exam();
    return nullptr;
}

void TExamFile::NewExamCommand()
{
    // A case study file gets case study exams (kind 1); any other file gets kind 0.
    AddExam(m_fileKind == 1 ? 1 : 0);
}

void TExamFile::NewQuestionCommand()
{
    // A selected question adds to its owner, and a selected block adds to that block. A selected
    // exam takes questions only in a standard file, where questions sit directly in exams.
    ExplorerNode *node = GetSelectedNode();
    if (!node)
        return;
    DocumentItem *item = node->Item();
    TExam *exam = nullptr;
    TQuestionSet *block = nullptr;
    if (auto *question = dynamic_cast<TQuestion *>(item)) {
        if (question->OwnerKind() == TQuestion::Owner::Exam)
            exam = question->Exam();
        else
            block = question->QuestionSet();
    } else if (auto *selectedBlock = dynamic_cast<TQuestionSet *>(item)) {
        block = selectedBlock;
    } else if (auto *selectedExam = dynamic_cast<TExam *>(item); selectedExam && m_fileKind == 0) {
        exam = selectedExam;
    }
    if (!exam && !block)
        return;
    // The owner's count is checked before the user is asked for the question type.
    if ((block ? block->Count() : exam->Count()) >= maximumQuestions) {
        WarningBox(m_host.HostWindow(), questionLimitText(block));
        return;
    }
    // An empty choice means the user cancelled, and nothing is added.
    const std::optional<NewQuestionChoice> choice = m_host.ChooseNewQuestion(m_fileKind == 1);
    if (!choice)
        return;
    TQuestion *question = block ? AddQuestionToBlock(block, choice->Kind) : AddQuestion(exam, choice->Kind);
    if (auto *multipleChoice = dynamic_cast<TMultipleChoiceQuestion *>(question))
        multipleChoice->SetHasCaseStudy(choice->HasCaseStudy);
    // -1 is no section, which FillSectionList shows as "(none)".
    question->SetSectionId(-1);
    {
        // m_resetPage is true only while the new node is selected, then the question text takes
        // focus.
        const QScopedValueRollback reset(m_resetPage, true);
        selectAndFocus(question->Node());
    }
    if (m_frames && m_frames->ActiveFrame())
        m_frames->ActiveFrame()->FocusQuestionText();
}

void TExamFile::NewBlockCommand(quint8 blockKind)
{
    // Blocks exist only in case study exams, so any other selection does nothing.
    auto *exam = dynamic_cast<TCaseStudyExam *>(examOfSelection());
    if (!exam)
        return;
    if (exam->BlockCount() >= maximumBlocks) {
        WarningBox(m_host.HostWindow(),
                   u"The exam cannot contain more than %1 testlets and question sets."_s.arg(maximumBlocks));
        return;
    }
    TQuestionSet *block = AddQuestionBlock(exam, blockKind);
    // A question set is just selected; a testlet is selected with m_resetPage held, and then its
    // question text takes focus.
    if (blockKind != 1) {
        selectAndFocus(block->Node());
        return;
    }
    {
        const QScopedValueRollback reset(m_resetPage, true);
        selectAndFocus(block->Node());
    }
    if (m_frames && m_frames->ActiveFrame())
        m_frames->ActiveFrame()->FocusQuestionText();
}

void TExamFile::DeleteQuestionCommand()
{
    ExplorerNode *node = GetSelectedNode();
    auto *question = node ? dynamic_cast<TQuestion *>(node->Item()) : nullptr;
    // Nothing is deleted unless a question is selected and the user answers yes.
    if (question
        && WarningYesNoBoxEx(m_host.HostWindow(), u"Confirm Question Delete"_s,
                             u"Are you sure you want to delete this question?"_s)
            == IDYES)
        DeleteQuestion(question);
}

void TExamFile::DeleteExamCommand()
{
    ExplorerNode *node = GetSelectedNode();
    auto *exam = node ? dynamic_cast<TExam *>(node->Item()) : nullptr;
    // Nothing is deleted unless an exam is selected and the user answers yes.
    if (exam
        && WarningYesNoBoxEx(m_host.HostWindow(), u"Confirm Exam Delete"_s,
                             u"Are you sure you want to delete this exam?"_s)
            == IDYES)
        DeleteExam(exam);
}

void TExamFile::DeleteBlockCommand()
{
    ExplorerNode *node = GetSelectedNode();
    auto *block = node ? dynamic_cast<TQuestionSet *>(node->Item()) : nullptr;
    if (!block)
        return;
    // Block kind 1 is a testlet and is named that way in the confirmation; any other kind is named
    // a question set.
    const bool isTestlet = block->Kind() == 1;
    const QString caption = isTestlet ? u"Confirm Testlet Delete"_s : u"Confirm Question Set Delete"_s;
    const QString text = isTestlet ? u"Are you sure you want to delete this testlet?"_s
                                   : u"Are you sure you want to delete this question set?"_s;
    if (WarningYesNoBoxEx(m_host.HostWindow(), caption, text) == IDYES)
        DeleteQuestionBlock(block);
}

void TExamFile::DeleteObjectCommand()
{
    // Chooses the delete by the kind of the selected node; the file node and an empty selection do
    // nothing.
    switch (GetSelectedNodeKind()) {
    case 2: DeleteExamCommand(); break;
    case 3: DeleteBlockCommand(); break;
    case 4: DeleteQuestionCommand(); break;
    default: break;
    }
}

void TExamFile::MoveCommand(int tag)
{
    ExplorerNode *node = GetSelectedNode();
    if (!node)
        return;
    DocumentItem *item = node->Item();
    // Tag 1 moves up and any other tag moves down; exams move with reselection always on.
    const bool isUp = tag == 1;
    if (auto *question = dynamic_cast<TQuestion *>(item))
        isUp ? MoveQuestionUp(question, true) : MoveQuestionDown(question, true);
    else if (auto *block = dynamic_cast<TQuestionSet *>(item))
        isUp ? MoveQuestionBlockUp(block, true) : MoveQuestionBlockDown(block, true);
    else if (auto *exam = dynamic_cast<TExam *>(item))
        isUp ? MoveExamUp(exam) : MoveExamDown(exam);
}

// Warns and returns true when the target is at its limit: blocks for a block move, questions in
// the block or exam otherwise. A non-case-study exam is never full for blocks.
bool TExamFile::targetIsFull(TExam *exam, TQuestionSet *block, bool movingBlock)
{
    if (movingBlock) {
        auto *caseStudyExam = dynamic_cast<TCaseStudyExam *>(exam);
        if (!caseStudyExam || caseStudyExam->BlockCount() < maximumBlocks)
            return false;
        WarningBox(m_host.HostWindow(),
                   u"The exam cannot contain more than %1 testlets and question sets."_s.arg(maximumBlocks));
        return true;
    }
    if ((block ? block->Count() : exam->Count()) < maximumQuestions)
        return false;
    WarningBox(m_host.HostWindow(), questionLimitText(block));
    return true;
}

bool TExamFile::moveTargetAccepts(const MoveTarget &target, DocumentItem *owner, bool movingBlock)
{
    // A target without an exam is accepted here; MoveItemTo turns it down afterwards.
    if (!target.Exam)
        return true;
    if (movingBlock)
        return target.Exam == owner || !targetIsFull(target.Exam, nullptr, true);
    // In a case study file, a question is accepted when no block is chosen or the block is its own
    // set; only another block has its count checked.
    if (m_fileKind == 1)
        return !target.Block || target.Block == owner || !targetIsFull(target.Exam, target.Block, false);
    // In a standard file, the question's own exam is always accepted.
    return target.Exam == owner || !targetIsFull(target.Exam, nullptr, false);
}

void TExamFile::MoveToCommand()
{
    // The menu command keeps the frame while the item moves.
    if (ExplorerNode *node = GetSelectedNode())
        MoveItemTo(node->Item(), true);
}

void TExamFile::MoveItemTo(DocumentItem *item, bool keepFrame)
{
    // The chosen target is checked again after the picker closes, and a target without an exam or
    // the block's own exam does nothing.
    if (auto *block = dynamic_cast<TQuestionSet *>(item)) {
        auto accepts = [this, block](const MoveTarget &target) { return moveTargetAccepts(target, block->Exam(), true); };
        const std::optional<MoveTarget> target =
            m_host.ChooseMoveTarget(*m_exams, block->Exam(), nullptr, true, accepts);
        if (!target || !target->Exam || target->Exam == block->Exam() || !accepts(*target))
            return;
        MoveBlockToExam(block, target->Exam, keepFrame);
        return;
    }
    auto *question = dynamic_cast<TQuestion *>(item);
    if (!question)
        return;
    const bool inBlock = question->OwnerKind() == TQuestion::Owner::QuestionSet;
    TExam *exam = inBlock ? question->QuestionSet()->Exam() : question->Exam();
    // The owner is the set for a question in a block and the exam otherwise; the acceptance check
    // compares targets against it.
    DocumentItem *owner = inBlock ? static_cast<DocumentItem *>(question->QuestionSet()) : question->Exam();
    auto accepts = [this, owner](const MoveTarget &target) { return moveTargetAccepts(target, owner, false); };
    const std::optional<MoveTarget> target =
        m_host.ChooseMoveTarget(*m_exams, exam, inBlock ? question->QuestionSet() : nullptr, false, accepts);
    if (!target)
        return;
    // In a case study file, questions move only between blocks, so the target must be another set
    // that has room.
    if (m_fileKind == 1) {
        if (!target->Block || target->Block == question->QuestionSet() || !accepts(*target))
            return;
        MoveQuestionToBlock(question, target->Block, keepFrame);
        return;
    }
    // In a standard file, the target must be another exam that has room.
    if (!target->Exam || target->Exam == question->Exam() || !accepts(*target))
        return;
    MoveQuestionToExam(question, target->Exam, keepFrame);
}
