/*
 * Shows the items of one exam or question set in a read-only, single-selection, three-column list
 * and runs the item operations on the selected row. The constructor builds the list over an
 * ExamItemListModel, and createActions wires each action to its handler and to the popup menu.
 * LoadItem picks what to list and, for a question set, adds a Time Limit entry to the inspector.
 * Every operation changes the document first and then tells the model which rows changed, so the
 * model's row count stays in step with the document. UpdateActions recomputes enabling after each
 * selection, focus or content change.
 */
#include "ExamFrameUnit.h"

#include "ExamFile.h"
#include "ExamItemListModel.h"
#include "ExplorerNode.h"
#include "ExplorerTree.h"
#include "ExplorerView.h"
#include "ScopeGuard.h"

#include <AuthoringHost.h>
#include <AuthoringRules.h>
#include <FlatBorderReportView.h>
#include <HelpSystem.h>
#include <OXAExams.h>
#include <OXAMessageDialog.h>
#include <OXAQuestions.h>
#include <OXASections.h>
#include <OXAUtils.h>

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Lower bound for the Item column; fitItemColumn never sets it narrower than this.
constexpr int itemColumnWidth = 100;
constexpr int typeColumnWidth = 150;
// The work area's help topic: the list and its rows have none of their own.
constexpr int frameHelpContext = 303;
// Range of the Time Limit entry, used both as the editor's bounds and in the check on typed text.
constexpr qint32 minimumTimeLimit = 1;
constexpr qint32 maximumTimeLimit = 180;

// Suspends the list's updates; they come back on every path out of the scope. (The list
// answers false while the work panel's redraw is locked, so no state is taken from it.)
auto suspendUpdates(QWidget &list)
{
    list.setUpdatesEnabled(false);
    // The guard holds the list by reference, so it must not outlive it; each caller keeps it in a
    // local.
    return ScopeGuard([&list] { list.setUpdatesEnabled(true); });
}

} // namespace

// The model's section getter calls document.SectionList() on each use, so the Section column
// always reads the document's current sections; the document must outlive this frame.
TExamFrame::TExamFrame(TExamFile &document, QWidget *parent)
    : QFrame(parent)
    , m_document(document)
    , m_rows(new ExamItemListModel([&document]() -> const TSectionCollection & { return document.SectionList(); },
                                   this))
{
    setObjectName(u"ExamFrame"_s);
    HelpSystem::setHelpContext(this, frameHelpContext);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new FlatBorderReportView(this);
    m_list->setObjectName(u"lvExamItems"_s);
    // The selection model used in the connect below comes from this setModel call, so the order
    // matters.
    m_list->setModel(m_rows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // At most one row can be selected, which SelectedRow and every operation rely on.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->header()->setSectionsClickable(false);
    // The last column is not stretched because FrameResize gives column 2 whatever width is left.
    m_list->header()->setStretchLastSection(false);
    m_list->setColumnWidth(0, itemColumnWidth);
    m_list->setColumnWidth(1, typeColumnWidth);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_list);

    // createActions needs m_list to exist, because it attaches the Del-key action to it.
    createActions();
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this] { OpenSelected(true); });
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateActions(); });
    // Visibility and enabling are refreshed just before the menu opens; the position arrives in
    // viewport coordinates, hence the mapping.
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        mnuExamFramePopUpPopup();
        mnuExamFramePopUp->popup(m_list->viewport()->mapToGlobal(position));
    });
    // Lets the frame see the list's focus and key events, so enabling follows focus and Return or
    // Enter open the selected item.
    m_list->installEventFilter(this);
}

void TExamFrame::createActions()
{
    // A negative image index leaves the action without an icon.
    auto make = [this](const QString &name, const QString &caption, int image) {
        auto *action = new QAction(caption, this);
        action->setObjectName(name);
        if (image >= 0)
            action->setIcon(DesignerImage(image));
        return action;
    };
    acNewQuestion = make(u"acNewQuestion"_s, u"New &Question..."_s, 15);
    acNewQuestion->setToolTip(u"New Question"_s);
    acNewTestlet = make(u"acNewTestlet"_s, u"New &Testlet"_s, -1);
    acNewQuestionSet = make(u"acNewQuestionSet"_s, u"New Question &Set"_s, -1);
    acMoveUp = make(u"acMoveUp"_s, u"Move &Up"_s, 51);
    // The Tag value matches the argument acMoveExecute receives: 1 for up, 2 for down.
    acMoveUp->setProperty("Tag", 1);
    acMoveDown = make(u"acMoveDown"_s, u"Move &Down"_s, 52);
    acMoveDown->setProperty("Tag", 2);
    acMoveTo = make(u"acMoveTo"_s, u"Move To..."_s, -1);
    acDelete = make(u"acDelete"_s, u"&Delete"_s, -1);
    // This action is not in the menu; bound to Del with a widget shortcut context and added only
    // to the list, it fires only while the list has the focus.
    acDeleteKey = make(u"acDeleteKey"_s, u"acDeleteKey"_s, -1);
    acDeleteKey->setShortcut(QKeySequence(Qt::Key_Delete));
    acDeleteKey->setShortcutContext(Qt::WidgetShortcut);
    m_list->addAction(acDeleteKey);
    acProperties = make(u"acProperties"_s, u"&Properties"_s, 12);

    connect(acNewQuestion, &QAction::triggered, this, [this] { acNewQuestionExecute(); });
    connect(acNewTestlet, &QAction::triggered, this, [this] { acNewTestletExecute(); });
    connect(acNewQuestionSet, &QAction::triggered, this, [this] { acNewQuestionSetExecute(); });
    connect(acMoveUp, &QAction::triggered, this, [this] { acMoveExecute(1); });
    connect(acMoveDown, &QAction::triggered, this, [this] { acMoveExecute(2); });
    connect(acMoveTo, &QAction::triggered, this, [this] { acMoveToExecute(); });
    connect(acDelete, &QAction::triggered, this, [this] { acDeleteExecute(); });
    connect(acDeleteKey, &QAction::triggered, this, [this] { acDeleteExecute(); });
    connect(acProperties, &QAction::triggered, this, [this] { acPropertiesExecute(); });

    mnuExamFramePopUp = new QMenu(this);
    mnuExamFramePopUp->setObjectName(u"mnuExamFramePopUp"_s);
    mnuExamFramePopUp->addAction(acNewQuestion);
    mnuExamFramePopUp->addAction(acNewTestlet);
    mnuExamFramePopUp->addAction(acNewQuestionSet);
    mnuExamFramePopUp->addSeparator();
    mnuExamFramePopUp->addAction(acMoveUp);
    mnuExamFramePopUp->addAction(acMoveDown);
    mnuExamFramePopUp->addAction(acMoveTo);
    mnuExamFramePopUp->addSeparator();
    mnuExamFramePopUp->addAction(acDelete);
    mnuExamFramePopUp->addSeparator();
    mnuExamFramePopUp->addAction(acProperties);
    // Sets the initial enabling: with no selection, the move and item actions start disabled,
    // while the New actions are left as they are.
    UpdateActions();
}

bool TExamFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            UpdateActions();
            break;
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Return and Enter are consumed so the view does not handle them as well; all other
            // keys and the focus events go on to the base filter.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                OpenSelected(true);
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

// ---- IQuestionDesignerFrame ------------------------------------------------------------------

void TExamFrame::SetVisible(bool value)
{
    // On first showing, the frame takes the parent's content size and fits column 2 so it appears
    // already laid out; hiding, or showing an already visible frame, changes only the visibility.
    if (value && !isVisible()) {
        if (QWidget *panel = parentWidget())
            resize(panel->contentsRect().size());
        FrameResize();
    }
    setVisible(value);
}

quint8 TExamFrame::GetActivePage() const
{
    return m_document.DocumentActivePage();
}

bool TExamFrame::GetShowAnswer() const
{
    return m_document.DocumentShowAnswer();
}

void TExamFrame::ResetView()
{
    // Empties the model so that no row refers to document items any more, then disables the item
    // actions.
    m_rows->Clear();
    UpdateActions();
}

void TExamFrame::ClearItem()
{
    ResetView();
}

TExam *TExamFrame::Exam() const
{
    return m_rows->Exam();
}

TQuestionSet *TExamFrame::QuestionSet() const
{
    return m_rows->QuestionSet();
}

void TExamFrame::LoadItem(DocumentItem *item)
{
    {
        // Updates stay off while the model resets and the column is refitted; the inner block ends
        // the guard before the inspector is built.
        const auto update = suspendUpdates(*m_list);
        TExam *exam = nullptr;
        TQuestionSet *set = nullptr;
        // Anything that is neither an exam nor a kind-0 question set leaves both pointers null,
        // and Show then empties the list.
        if (auto *block = dynamic_cast<TQuestionSet *>(item)) {
            // A testlet has a frame of its own; only question sets are listed here.
            if (block->Kind() == 0)
                set = block;
        } else {
            exam = dynamic_cast<TExam *>(item);
        }
        m_rows->Show(exam, set);
        fitItemColumn();
    }
    // Only a listed question set gets an inspector entry; an exam gets none.
    if (QuestionSet() != nullptr)
        buildInspector();
    UpdateActions();
}

void TExamFrame::fitItemColumn()
{
    // The column is at least 100 pixels wide, room for "Question Set 12" in a small dialog font;
    // a wider desktop font would cut the number off, so it grows to its widest caption. The
    // widest captions are those of the highest positions, so only their rows are measured.
    int width = m_list->header()->sectionSizeHint(0);
    const QList<int> widest = m_rows->WidestCaptionRows();
    for (int row : widest)
        width = std::max(width, m_list->sizeHintForIndex(m_rows->index(row, 0)).width());
    m_list->setColumnWidth(0, std::max(itemColumnWidth, width));
    // Refits column 2 so that it takes the width left over after the change.
    FrameResize();
}

void TExamFrame::buildInspector()
{
    // Needs both an inspector supplied through SetInspector and a listed question set; the method
    // runs again whenever the category type changes.
    if (m_inspector == nullptr || QuestionSet() == nullptr)
        return;
    // The edited value lives in m_timeLimit, seeded from the set; the set itself is written only
    // in the changed handler.
    m_timeLimit = QuestionSet()->TimeLimit();
    InspectorItemId parent = m_inspector->Root();
    // In category view the entry goes under a Question Set category, otherwise directly under the
    // root.
    if (m_inspector->GetCategoryType() == IInspectorBinding::CategoryType::Category)
        parent = m_inspector->AddCategory(parent, u"Question Set"_s);
    IntegerBinding timeLimit;
    timeLimit.minimum = minimumTimeLimit;
    timeLimit.maximum = maximumTimeLimit;
    timeLimit.get = [this] { return m_timeLimit; };
    timeLimit.set = [this](const qint32 &value) { m_timeLimit = value; };
    // Rejects typed text outside 1 to 180, showing the rule's warning when there is one, and
    // returns whether the text is accepted.
    timeLimit.validate = [this](const QString &typed) {
        const InputVerdict verdict = AuthoringRules::CheckIntegerInRange(typed, minimumTimeLimit, maximumTimeLimit);
        if (!verdict.warning.isEmpty())
            WarningBox(m_document.MainWindow(), verdict.warning);
        return verdict.isAccepted;
    };
    // Writes the value to the set listed at that moment, if there is one, and marks the document
    // modified.
    timeLimit.changed = [this] {
        if (QuestionSet() == nullptr)
            return;
        QuestionSet()->SetTimeLimit(m_timeLimit);
        m_document.MarkModified();
    };
    const InspectorItemId item = m_inspector->AddInteger(parent, u"Time Limit (min.)"_s, timeLimit);
    // A category-type switch rebuilds the entry between BeginUpdate and EndUpdate, which also
    // re-registers both handlers with the new item id, then restores the inspector selection.
    m_inspector->SetOnCategoryTypeChanged([this] {
        m_inspector->BeginUpdate();
        buildInspector();
        m_inspector->EndUpdate();
        m_document.RestoreInspectorSelection();
    });
    // The item id is captured so that the description labels show only for this entry and are
    // cleared for any other.
    m_inspector->SetOnItemSelected([this, item](InspectorItemId selected) {
        if (selected == item)
            m_document.SetPropertyLabels(u"Time Limit (min.)"_s,
                                         u"Defines the time limit for answering question set questions."_s);
        else
            m_document.SetPropertyLabels(QString(), QString());
    });
}

// ---- fitting the list --------------------------------------------------------------------------

void TExamFrame::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // The base handling runs first, then column 2 is refitted to the new width.
    FrameResize();
}

void TExamFrame::FrameResize()
{
    // The list fills the frame; its layout may not have followed the frame's size yet.
    const int clientWidth = contentsRect().width() - 2 * m_list->frameWidth();
    const int rest = clientWidth - m_list->columnWidth(0) - m_list->columnWidth(1);
    // With 10 pixels or less to spare, the Section column keeps its current width.
    if (rest > 10)
        m_list->setColumnWidth(2, rest);
}

// ---- selection, enabling -----------------------------------------------------------------------

int TExamFrame::SelectedRow() const
{
    const QModelIndex current = m_list->currentIndex();
    // The current index counts only while it is also selected, so a current row that is not
    // selected reads as -1.
    return current.isValid() && m_list->selectionModel()->isSelected(current) ? current.row() : -1;
}

void TExamFrame::selectRow(int row)
{
    const QModelIndex index = m_rows->index(row, 0);
    // An out-of-range row gives an invalid index and changes nothing.
    if (!index.isValid())
        return;
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The list takes the focus because the item actions are enabled only while it has it.
    m_list->setFocus(Qt::OtherFocusReason);
}

void TExamFrame::acActionItemUpdate()
{
    // Item actions need both a selected row and the list's focus.
    const bool enabled = SelectedRow() >= 0 && m_list->hasFocus();
    for (QAction *action : {acMoveTo, acDelete, acDeleteKey, acProperties})
        action->setEnabled(enabled);
}

void TExamFrame::acMoveUpUpdate()
{
    // Fails for row 0 and for no selection (-1).
    acMoveUp->setEnabled(SelectedRow() > 0);
}

void TExamFrame::acMoveDownUpdate()
{
    const int row = SelectedRow();
    // For example, with 5 rows only rows 0 to 3 can move down.
    acMoveDown->setEnabled(row >= 0 && row < m_rows->rowCount() - 1);
}

void TExamFrame::UpdateActions()
{
    acActionItemUpdate();
    acMoveUpUpdate();
    acMoveDownUpdate();
}

void TExamFrame::mnuExamFramePopUpPopup()
{
    // A case-study exam offers New Testlet and New Question Set; any other listing, including a
    // question set, offers New Question.
    const bool isCaseStudy = m_rows->IsCaseStudy();
    acNewQuestion->setVisible(!isCaseStudy);
    acNewTestlet->setVisible(isCaseStudy);
    acNewQuestionSet->setVisible(isCaseStudy);
    UpdateActions();
}

// ---- the operations ----------------------------------------------------------------------------

void TExamFrame::OpenSelected(bool focusTree)
{
    // ItemAt returns null for -1, so with no selection nothing happens.
    DocumentItem *item = m_rows->ItemAt(SelectedRow());
    if (item == nullptr)
        return;
    ExplorerNode *node = nullptr;
    // Only blocks and questions carry an explorer node; any other item, or an item without a node,
    // stops at the check below.
    if (auto *block = dynamic_cast<TQuestionSet *>(item))
        node = block->Node();
    else if (auto *question = dynamic_cast<TQuestion *>(item))
        node = question->Node();
    if (node == nullptr)
        return;
    ExplorerTree &explorer = m_document.Tree();
    ExplorerView &tree = explorer.View();
    // The tree is focused before the selection and again after the frame switch that the selection
    // runs.
    if (focusTree && tree.isVisible() && tree.isEnabled())
        tree.setFocus(Qt::OtherFocusReason);
    if (dynamic_cast<TQuestionSet *>(item) != nullptr)
        explorer.SetExpanded(node, true);
    // The selection runs the frame switch, which replaces this list with the item's frame.
    m_document.SelectNode(node);
    if (focusTree && tree.isVisible() && tree.isEnabled())
        tree.setFocus(Qt::OtherFocusReason);
}

void TExamFrame::acPropertiesExecute()
{
    // Selecting the node first makes the item's frame current; the Properties panel is then shown
    // only when commands have been set.
    OpenSelected(false);
    if (m_commands != nullptr)
        m_commands->ShowPropertiesWindow();
}

void TExamFrame::acDeleteExecute()
{
    const int row = SelectedRow();
    DocumentItem *item = m_rows->ItemAt(row);
    // The Del key reaches here only while the list has the focus (a widget shortcut).
    if (item == nullptr)
        return;
    // The guard is taken before the dialog, so the list does not repaint until the method returns,
    // and that includes on No.
    const auto update = suspendUpdates(*m_list);
    auto *block = dynamic_cast<TQuestionSet *>(item);
    QString caption = u"Confirm Question Delete"_s;
    QString text = u"Are you sure you want to delete this question?"_s;
    // Kind 1 is worded as a testlet, any other block as a question set, and anything that is not a
    // block as a question.
    if (block != nullptr && block->Kind() == 1) {
        caption = u"Confirm Testlet Delete"_s;
        text = u"Are you sure you want to delete this testlet?"_s;
    } else if (block != nullptr) {
        caption = u"Confirm Question Set Delete"_s;
        text = u"Are you sure you want to delete this question set?"_s;
    }
    // Any answer other than Yes leaves the document and the list unchanged.
    if (WarningYesNoBoxEx(m_document.MainWindow(), caption, text) != IDYES)
        return;
    if (block != nullptr)
        m_document.DeleteQuestionBlock(block);
    else
        m_document.DeleteQuestion(static_cast<TQuestion *>(item));
    // The document changes first; the model then drops its last row and repaints from the gap
    // onwards.
    m_rows->RemoveRow(row);
    fitItemColumn();
    const int count = m_rows->rowCount();
    // The selection stays at the same position, or moves to the new last row; for example,
    // deleting row 4 of 5 selects row 3.
    if (count > 0)
        selectRow(qMin(row, count - 1));
    UpdateActions();
}

void TExamFrame::acMoveExecute(int tag)
{
    const int row = SelectedRow();
    DocumentItem *item = m_rows->ItemAt(row);
    // Tag 1 means the row above and any other tag the row below; moving the first row up or the
    // last row down returns before anything changes.
    const int other = tag == 1 ? row - 1 : row + 1;
    if (item == nullptr || other < 0 || other >= m_rows->rowCount())
        return;
    const auto update = suspendUpdates(*m_list);
    if (auto *block = dynamic_cast<TQuestionSet *>(item)) {
        if (tag == 1)
            m_document.MoveQuestionBlockUp(block, false);
        else
            m_document.MoveQuestionBlockDown(block, false);
    } else {
        auto *question = static_cast<TQuestion *>(item);
        if (tag == 1)
            m_document.MoveQuestionUp(question, false);
        else
            m_document.MoveQuestionDown(question, false);
    }
    // Captions are positional and stay; the other columns, and a block's kind, travel with the
    // item.
    m_rows->SwapRows(row, other);
    fitItemColumn();
    // The selection follows the moved item to its new position.
    selectRow(other);
    UpdateActions();
}

void TExamFrame::acMoveToExecute()
{
    DocumentItem *item = m_rows->ItemAt(SelectedRow());
    if (item == nullptr)
        return;
    // The move is left to the document; this method does not touch the list.
    m_document.MoveItemTo(item, false);
}

void TExamFrame::acNewQuestionExecute()
{
    // Each New action is forwarded to the main window's commands and does nothing before
    // SetCommands is called.
    if (m_commands != nullptr)
        m_commands->NewQuestionCommand();
}

void TExamFrame::acNewTestletExecute()
{
    if (m_commands != nullptr)
        m_commands->NewTestletCommand();
}

void TExamFrame::acNewQuestionSetExecute()
{
    if (m_commands != nullptr)
        m_commands->NewQuestionSetCommand();
}
