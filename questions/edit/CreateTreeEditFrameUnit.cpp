/*
 * Edits the structure of a tree or list question. A vertical splitter holds the question editor
 * above a panel with the author's tree (target), the choice list (source), their buttons, up/down
 * buttons and context menus. Each edit first changes m_state, then m_trees mirrors that change
 * into the two tree controls. After that, changed() marks the state modified and emits OnModified.
 * The tree controls can be released, which replaces them with fresh empty ones, and later rebuilt
 * from m_state with RestoreTrees. The panel is laid out by hand in pnlTreeEditResize, which the
 * event filter calls on every panel resize.
 */
#include "CreateTreeEditFrameUnit.h"

#include "AddNodeFormUnit.h"
#include "CreateTreeEditTrees.h"

#include <CreateTreeState.h>
#include <LongTextEdit.h>
#include <OXAComponents.h>
#include <OXAMessageDialog.h>
#include <TreeNodeImages.h>
#include <TreeViewEx.h>

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sizes in pixels for the hand layout: buttons are 75 by 25, titles 18 high, and lists and the
// first buttons start 24 pixels below the panel top.
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr int TitleHeight = 18;
constexpr int ListTop = 24;

QLabel *createTitle(QWidget *parent, const QString &name)
{
    auto *title = new QLabel(parent);
    title->setObjectName(name);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    return title;
}

QPushButton *createButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->resize(ButtonWidth, ButtonHeight);
    return button;
}

// Builds a rectangle from its edges, clamping width and height to zero on a narrow panel; left 6
// and right 3 give width 0.
QRect span(int left, int top, int right, int bottom)
{
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

} // namespace

// Controls must exist before signals are connected; the empty state then sets the kind-dependent
// visibility and the buttons.
TCreateTreeEditFrame::TCreateTreeEditFrame(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"CreateTreeEditFrame"_s);
    createControls();
    connectSignals();
    arrangeForKind();
    updateButtons();
}

TCreateTreeEditFrame::~TCreateTreeEditFrame() = default;

void TCreateTreeEditFrame::createControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    splDrag = new QSplitter(Qt::Vertical, this);
    splDrag->setObjectName(u"splDrag"_s);
    splDrag->setHandleWidth(3);
    // The panes cannot be dragged down to zero height.
    splDrag->setChildrenCollapsible(false);
    layout->addWidget(splDrag);
    m_editorHolder = new QWidget(splDrag);
    m_editorHolder->setMinimumHeight(60);
    auto *editorLayout = new QVBoxLayout(m_editorHolder);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    pnlTreeEdit = new TFlatPanel(splDrag);
    pnlTreeEdit->setObjectName(u"pnlTreeEdit"_s);
    QFont panelFont(u"Arial"_s);
    panelFont.setPixelSize(13);
    pnlTreeEdit->setFont(panelFont);
    // The frame filters the panel's resize events to lay out its children by hand.
    pnlTreeEdit->installEventFilter(this);
    splDrag->addWidget(m_editorHolder);
    splDrag->addWidget(pnlTreeEdit);
    // Extra height goes to the tree panel, not to the question editor.
    splDrag->setStretchFactor(1, 1);
    splDrag->setSizes({140, 300});

    stTarget = createTitle(pnlTreeEdit, u"stTarget"_s);
    tveTarget = createTargetTree();
    cmdAdd = createButton(pnlTreeEdit, u"cmdAdd"_s, u"Add"_s);
    cmdAddChild = createButton(pnlTreeEdit, u"cmdAddChild"_s, u"Add Child"_s);
    cmdChange = createButton(pnlTreeEdit, u"cmdChange"_s, u"Change"_s);
    cmdDelete = createButton(pnlTreeEdit, u"cmdDelete"_s, u"Delete"_s);

    stSource = createTitle(pnlTreeEdit, u"stSource"_s);
    tveSource = createSourceTree();
    // Made after both tree controls exist, because it is given both.
    m_trees = std::make_unique<CreateTreeEditTrees>(tveTarget, tveSource);
    cmdAddS = createButton(pnlTreeEdit, u"cmdAddS"_s, u"Add"_s);
    cmdChangeS = createButton(pnlTreeEdit, u"cmdChangeS"_s, u"Change"_s);
    cmdDeleteS = createButton(pnlTreeEdit, u"cmdDeleteS"_s, u"Delete"_s);

    pnlUpDownButtonHolder = new QWidget(pnlTreeEdit);
    pnlUpDownButtonHolder->setObjectName(u"pnlUpDownButtonHolder"_s);
    // The holder is 37 high: two 18-pixel buttons with a 1-pixel gap.
    pnlUpDownButtonHolder->setGeometry(6, ListTop, 18, 37);
    sbUp = new TOXASpeedButton(pnlUpDownButtonHolder);
    sbUp->setObjectName(u"sbUp"_s);
    sbUp->SetSpeedButtonType(TOXASpeedButtonType::vstUp);
    sbUp->setGeometry(0, 0, 18, 18);
    sbDown = new TOXASpeedButton(pnlUpDownButtonHolder);
    sbDown->setObjectName(u"sbDown"_s);
    sbDown->SetSpeedButtonType(TOXASpeedButtonType::vstDown);
    sbDown->setGeometry(0, 19, 18, 18);

    acTargetAdd = new QAction(u"Add"_s, this);
    acTargetAddChild = new QAction(u"Add Child"_s, this);
    acTargetChange = new QAction(u"Change"_s, this);
    acTargetRemove = new QAction(u"Remove"_s, this);
    acSourceAdd = new QAction(u"Add"_s, this);
    acSourceChange = new QAction(u"Change"_s, this);
    acSourceRemove = new QAction(u"Remove"_s, this);
    popTarget = new QMenu(this);
    popTarget->addActions({acTargetAdd, acTargetAddChild, acTargetChange});
    popTarget->addSeparator();
    popTarget->addAction(acTargetRemove);
    popSource = new QMenu(this);
    popSource->addActions({acSourceAdd, acSourceChange});
    popSource->addSeparator();
    popSource->addAction(acSourceRemove);
}

// Also used by ReleaseTrees to make the fresh controls, so these settings define both the first
// and every replacement control.
TTreeViewEx *TCreateTreeEditFrame::createTargetTree()
{
    auto *tree = new TTreeViewEx(pnlTreeEdit);
    tree->setObjectName(u"tveTarget"_s);
    tree->SetImages(TreeNodeImages());
    tree->setIndentation(23);
    tree->SetShowButtons(true);
    tree->SetShowRoot(true);
    tree->SetShowTreeLines(true);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    return tree;
}

TTreeViewEx *TCreateTreeEditFrame::createSourceTree()
{
    auto *tree = new TTreeViewEx(pnlTreeEdit);
    tree->setObjectName(u"tveSource"_s);
    tree->SetShowButtons(false);
    tree->SetShowRoot(false);
    tree->SetShowTreeLines(false);
    tree->SetMargin(0);
    // The choice list is not a drag source on this page.
    tree->SetDragSource(false);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    return tree;
}

void TCreateTreeEditFrame::connectSignals()
{
    // The editor pane's height is recorded whenever the user moves the splitter and announced to
    // the owner.
    connect(splDrag, &QSplitter::splitterMoved, this, [this] {
        m_paneHeight = m_editorHolder->height();
        Q_EMIT QuestionPaneHeightChanged(m_paneHeight);
    });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAddClick(); });
    connect(cmdAddChild, &QPushButton::clicked, this, [this] { cmdAddChildClick(); });
    connect(cmdChange, &QPushButton::clicked, this, [this] { cmdChangeClick(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDeleteClick(); });
    connect(cmdAddS, &QPushButton::clicked, this, [this] { cmdAddSClick(); });
    connect(cmdChangeS, &QPushButton::clicked, this, [this] { cmdChangeSClick(); });
    connect(cmdDeleteS, &QPushButton::clicked, this, [this] { cmdDeleteSClick(); });
    connect(sbUp, &QToolButton::clicked, this, [this] { sbUpClick(); });
    connect(sbDown, &QToolButton::clicked, this, [this] { sbDownClick(); });
    connect(acTargetAdd, &QAction::triggered, this, [this] { cmdAddClick(); });
    connect(acTargetAddChild, &QAction::triggered, this, [this] { cmdAddChildClick(); });
    connect(acTargetChange, &QAction::triggered, this, [this] { cmdChangeClick(); });
    connect(acTargetRemove, &QAction::triggered, this, [this] { cmdDeleteClick(); });
    connect(acSourceAdd, &QAction::triggered, this, [this] { cmdAddSClick(); });
    connect(acSourceChange, &QAction::triggered, this, [this] { cmdChangeSClick(); });
    connect(acSourceRemove, &QAction::triggered, this, [this] { cmdDeleteSClick(); });
    connectTreeSignals();
}

// Kept apart from connectSignals because ReleaseTrees reconnects the fresh tree controls through
// it.
void TCreateTreeEditFrame::connectTreeSignals()
{
    connect(tveTarget, &TCustomTreeViewEx::OnFocusChanged, this, [this](TVirtualNode *node) {
        // The focused node's Tag becomes the selected index in the state, or -1 when nothing is
        // focused.
        m_state.SelectNode(node != nullptr ? node->Data.Tag : -1);
        updateButtons();
    });
    connect(tveSource, &TCustomTreeViewEx::OnFocusChanged, this, [this](TVirtualNode *node) {
        m_state.SelectChoice(node != nullptr ? node->Data.Tag : -1);
        updateButtons();
    });
    connect(tveTarget, &QAbstractItemView::doubleClicked, this, [this] { cmdChangeClick(); });
    connect(tveSource, &QAbstractItemView::doubleClicked, this, [this] { cmdChangeSClick(); });
    connect(tveTarget, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        // A right click on a node focuses it first, so the menu actions work on that node; on
        // empty space the focus stays where it was.
        if (TVirtualNode *node = tveTarget->NodeAt(point))
            tveTarget->SetFocusedNode(node);
        tveTarget->setFocus();
        popTarget->popup(tveTarget->viewport()->mapToGlobal(point));
    });
    connect(tveSource, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        if (TVirtualNode *node = tveSource->NodeAt(point))
            tveSource->SetFocusedNode(node);
        tveSource->setFocus();
        popSource->popup(tveSource->viewport()->mapToGlobal(point));
    });
    // Nodes and choices are placed on the Answer page, never dragged here.
    connect(tveTarget, &TCustomTreeViewEx::OnDragAllowed, this, [](TVirtualNode *, bool &allowed) { allowed = false; });
}

void TCreateTreeEditFrame::SetQuestionEditor(QWidget *editor)
{
    // The editor is moved into the holder's layout at the top of the splitter.
    editor->setParent(m_editorHolder);
    m_editorHolder->layout()->addWidget(editor);
}

void TCreateTreeEditFrame::SetQuestionPaneHeight(int height)
{
    m_paneHeight = height;
    applyPaneHeight();
}

void TCreateTreeEditFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyPaneHeight();
}

void TCreateTreeEditFrame::applyPaneHeight()
{
    // Keeps the splitter's total and gives the editor pane the asked height, the rest to the
    // panel: sizes 140 and 300 with height 200 become 200 and 240; a height above the total leaves
    // the panel 0.
    const int height = m_paneHeight;
    const QList<int> sizes = splDrag->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    splDrag->setSizes({height, std::max(0, total - height)});
}

int TCreateTreeEditFrame::QuestionPaneHeight() const
{
    // A hidden frame has not laid out its splitter yet: the height it will take is the one given.
    return isVisible() ? splDrag->sizes().value(0) : m_paneHeight;
}

void TCreateTreeEditFrame::SetTitles(const QString &choicesTitle, const QString &structureTitle)
{
    stSource->setText(choicesTitle);
    stTarget->setText(structureTitle);
}

void TCreateTreeEditFrame::LoadQuestion(quint8 kind, quint8 dragType, bool reorderOnly, const QString &choicesTitle,
                                        const QString &structureTitle, const QByteArray &questionData,
                                        const QByteArray &answerData)
{
    // Repaints stay off during the rebuild and the guard turns them back on even when Load throws.
    pnlTreeEdit->setUpdatesEnabled(false);
    const auto thaw = qScopeGuard([this] { pnlTreeEdit->setUpdatesEnabled(true); });
    Clear();
    SetTitles(choicesTitle, structureTitle);
    m_state.Load(kind, dragType, reorderOnly, questionData, answerData);
    // The layout depends on the kind just loaded, so the controls are arranged before the trees
    // are built.
    arrangeForKind();
    m_trees->Build(m_state);
    updateButtons();
}

void TCreateTreeEditFrame::Clear()
{
    m_state.Clear();
    m_trees->Clear();
    updateButtons();
}

// Does nothing when the trees are already released.
void TCreateTreeEditFrame::ReleaseTrees()
{
    if (m_trees->IsReleased())
        return;
    // Qt's tree view keeps the room of its row list for as long as it lives, emptied or not: the
    // emptied controls are let go and fresh ones, which never held a row, take their places.
    TTreeViewEx *target = createTargetTree();
    TTreeViewEx *source = createSourceTree();
    m_trees->Release(target, source);
    replaceTree(tveTarget, target);
    replaceTree(tveSource, source);
    // The old connections went away with the deleted controls, so the fresh ones are connected
    // here.
    connectTreeSignals();
    giveBackFreedMemory();
}

// The member is taken by reference, so after the exchange it names the fresh control and the
// frame's handlers see only that one.
void TCreateTreeEditFrame::replaceTree(TTreeViewEx *&tree, TTreeViewEx *fresh)
{
    TTreeViewEx *released = std::exchange(tree, fresh);
    fresh->setGeometry(released->geometry());
    // Puts the fresh control right after the released one in the tab chain, so it keeps that place
    // once the released one is deleted.
    QWidget::setTabOrder(released, fresh);
    // Read before any hiding, so the fresh control takes the visibility the released one had.
    const bool isShown = !released->isHidden();
    // The keyboard focus leaves the control as it leaves a control hidden.
    if (released->hasFocus())
        released->hide();
    fresh->setVisible(isShown);
    // Nothing the released control emits while it is destroyed reaches the frame's handlers.
    released->blockSignals(true);
    // Deleted at once: the room of its rows is wanted by the page shown next.
    delete released;
}

void TCreateTreeEditFrame::RestoreTrees()
{
    pnlTreeEdit->setUpdatesEnabled(false);
    const auto thaw = qScopeGuard([this] { pnlTreeEdit->setUpdatesEnabled(true); });
    m_trees->Restore(m_state);
    // Scroll places need a shown control; a hidden frame restores them in showEvent.
    if (isVisible())
        m_trees->RestoreScrollPlaces();
    updateButtons();
}

bool TCreateTreeEditFrame::AreTreesReleased() const
{
    return m_trees->IsReleased();
}

void TCreateTreeEditFrame::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_trees->RestoreScrollPlaces();
}

void TCreateTreeEditFrame::arrangeForKind()
{
    // The target tree, its title and buttons are shown only for the tree kind, the up/down buttons
    // only for the other kinds; the layout is redone because the source list's left edge depends
    // on which is shown.
    const bool isTree = m_state.IsTreeKind();
    for (QWidget *widget : {static_cast<QWidget *>(tveTarget), static_cast<QWidget *>(stTarget),
                            static_cast<QWidget *>(cmdAdd), static_cast<QWidget *>(cmdAddChild),
                            static_cast<QWidget *>(cmdChange), static_cast<QWidget *>(cmdDelete)})
        widget->setVisible(isTree);
    pnlUpDownButtonHolder->setVisible(!isTree);
    pnlTreeEditResize();
}

void TCreateTreeEditFrame::pnlTreeEditResize()
{
    const int width = pnlTreeEdit->width();
    const int height = pnlTreeEdit->height();
    // On a 600-pixel panel the source buttons stand at x 515, stacked every 31 pixels from y 24.
    const int sourceButtons = width - ButtonWidth - 10;
    cmdAddS->move(sourceButtons, ListTop);
    cmdChangeS->move(sourceButtons, ListTop + ButtonHeight + 6);
    cmdDeleteS->move(sourceButtons, ListTop + 2 * (ButtonHeight + 6));
    int sourceLeft = 0;
    if (m_state.IsTreeKind()) {
        // For the tree kind the panel is split in halves: at width 600 the tree buttons stand at x
        // 220, the target tree spans 6 to 214 and the source list starts at 305.
        const int treeButtons = width / 2 - ButtonWidth - 5;
        cmdAdd->move(treeButtons, ListTop);
        cmdAddChild->move(treeButtons, ListTop + ButtonHeight + 6);
        cmdChange->move(treeButtons, ListTop + 2 * (ButtonHeight + 6));
        cmdDelete->move(treeButtons, ListTop + 3 * (ButtonHeight + 6));
        tveTarget->setGeometry(span(6, ListTop, treeButtons - 6, height - 6));
        stTarget->setGeometry(tveTarget->x() + 2, ListTop - TitleHeight - 2, tveTarget->width() - 2, TitleHeight);
        sourceLeft = width / 2 + 5;
    } else {
        // Without the target tree the list starts 2 pixels right of the up/down holder, at x 26
        // for the holder at 6 with width 18.
        sourceLeft = pnlUpDownButtonHolder->geometry().right() + 1 + 2;
    }
    tveSource->setGeometry(span(sourceLeft, ListTop, sourceButtons - 6, height - 6));
    stSource->setGeometry(tveSource->x() + 2, ListTop - TitleHeight - 2, std::max(0, tveSource->width() - 2),
                          TitleHeight);
}

bool TCreateTreeEditFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pnlTreeEdit && event->type() == QEvent::Resize)
        pnlTreeEditResize();
    // The event is only observed, never consumed.
    return QWidget::eventFilter(watched, event);
}

// m_trees focuses the nodes the state has selected; the edited control takes the keyboard focus
// only when shown.
void TCreateTreeEditFrame::showSelection(TTreeViewEx *edited)
{
    m_trees->ShowSelection(m_state);
    if (edited->isVisible())
        edited->setFocus(Qt::OtherFocusReason);
}

// Add stays enabled; only node-dependent and choice-dependent commands follow the selection, and
// up and down follow the state's own checks.
void TCreateTreeEditFrame::updateButtons()
{
    const bool hasNode = m_state.SelectedNode() >= 0;
    const bool hasChoice = m_state.SelectedChoice() >= 0;
    for (QPushButton *button : {cmdAddChild, cmdChange, cmdDelete})
        button->setEnabled(hasNode);
    for (QAction *action : {acTargetAddChild, acTargetChange, acTargetRemove})
        action->setEnabled(hasNode);
    cmdChangeS->setEnabled(hasChoice);
    cmdDeleteS->setEnabled(hasChoice);
    acSourceChange->setEnabled(hasChoice);
    acSourceRemove->setEnabled(hasChoice);
    sbUp->setEnabled(m_state.CanMoveChoiceUp());
    sbDown->setEnabled(m_state.CanMoveChoiceDown());
}

void TCreateTreeEditFrame::changed()
{
    m_state.SetModified(true);
    updateButtons();
    Q_EMIT OnModified(this);
}

// The fields are both the dialog's input and, only on OK, its output; on cancel they stay as they
// were and false is returned.
bool TCreateTreeEditFrame::editNode(const QString &caption, bool nodeFieldsVisible,
                                    CreateTreeEditState::NodeFields &fields)
{
    TAddNodeForm dialog(window());
    dialog.setWindowTitle(caption);
    dialog.SetNodeFieldsVisible(nodeFieldsVisible);
    dialog.SetText(fields.Text);
    dialog.SetCanAccept(fields.AcceptsChoices);
    dialog.SetShape(fields.Shape);
    if (messageService().execDialog(dialog) != QDialog::Accepted)
        return false;
    fields.Text = dialog.GetText();
    fields.AcceptsChoices = dialog.GetCanAccept();
    fields.Shape = dialog.GetShape();
    return true;
}

void TCreateTreeEditFrame::cmdAddClick()
{
    CreateTreeEditState::NodeFields fields{QString(), 0, false};
    // Does nothing for the list kinds, which have no target tree; a new top node starts with no
    // text, shape 0 and not taking choices.
    if (!m_state.IsTreeKind() || !editNode(u"Add Node"_s, true, fields))
        return;
    m_trees->NodeAdded(m_state, m_state.AddNode(fields));
    showSelection(tveTarget);
    changed();
}

void TCreateTreeEditFrame::cmdAddChildClick()
{
    const qint32 parent = m_state.SelectedNode();
    if (parent < 0)
        return;
    // A child node starts out taking choices, with the shape the state proposes for a child of
    // this parent.
    CreateTreeEditState::NodeFields fields{QString(), m_state.ProposedChildShape(parent), true};
    if (!editNode(u"Add Child Node"_s, true, fields))
        return;
    m_trees->NodeAdded(m_state, m_state.AddChildNode(parent, fields));
    showSelection(tveTarget);
    changed();
}

void TCreateTreeEditFrame::cmdChangeClick()
{
    const qint32 index = m_state.SelectedNode();
    if (index < 0)
        return;
    CreateTreeEditState::NodeFields fields = m_state.NodeAt(index);
    if (!editNode(u"Node Properties"_s, true, fields))
        return;
    m_trees->NodeChanged(m_state, m_state.ChangeNode(index, fields));
    showSelection(tveTarget);
    changed();
}

void TCreateTreeEditFrame::cmdDeleteClick()
{
    const qint32 index = m_state.SelectedNode();
    if (index < 0)
        return;
    if (WarningYesNoBox(this, u"Are you sure you want to delete this node?"_s) == IDYES) {
        // The subtree's indices are taken before the delete, which removes them from the state, so
        // m_trees can drop the matching nodes.
        const QList<qint32> subtree = m_state.Subtree(index);
        m_state.DeleteNode(index);
        m_trees->SubtreeDeleted(subtree);
        showSelection(tveTarget);
    }
    changed();
}

void TCreateTreeEditFrame::cmdAddSClick()
{
    CreateTreeEditState::NodeFields fields;
    if (!editNode(u"Add Answer Choice"_s, false, fields))
        return;
    m_trees->ChoiceAdded(m_state, m_state.AddChoice(fields.Text));
    showSelection(tveSource);
    changed();
}

void TCreateTreeEditFrame::cmdChangeSClick()
{
    const qint32 index = m_state.SelectedChoice();
    if (index < 0)
        return;
    CreateTreeEditState::NodeFields fields{m_state.Structure().Choices.value(index), 0, false};
    if (!editNode(u"Answer Choice Properties"_s, false, fields))
        return;
    m_trees->ChoiceChanged(m_state, m_state.ChangeChoice(index, fields.Text));
    showSelection(tveSource);
    changed();
}

void TCreateTreeEditFrame::cmdDeleteSClick()
{
    const qint32 index = m_state.SelectedChoice();
    // Nothing changes and no modification is signalled when nothing is selected or the user
    // answers No.
    if (index < 0 || WarningYesNoBox(this, u"Are you sure you want to delete this answer choice?"_s) != IDYES)
        return;
    m_state.DeleteChoice(index);
    m_trees->ChoiceDeleted(index);
    showSelection(tveSource);
    changed();
}

void TCreateTreeEditFrame::sbUpClick()
{
    // The index before the move is kept, so ChoicesSwapped gets it together with the selected
    // index after the move.
    const qint32 moved = m_state.SelectedChoice();
    if (!m_state.MoveChoiceUp())
        return;
    m_trees->ChoicesSwapped(m_state, moved, m_state.SelectedChoice());
    showSelection(tveSource);
    changed();
}

void TCreateTreeEditFrame::sbDownClick()
{
    const qint32 moved = m_state.SelectedChoice();
    if (!m_state.MoveChoiceDown())
        return;
    m_trees->ChoicesSwapped(m_state, moved, m_state.SelectedChoice());
    showSelection(tveSource);
    changed();
}

void TCreateTreeEditFrame::ResetAnswerForDragType(quint8 dragType)
{
    // Only the state is changed here; the frame still marks it modified and signals, whatever the
    // old drag type was.
    m_state.SetDragType(dragType);
    changed();
}

void TCreateTreeEditFrame::ResetAnswerForReorderOnly(bool value)
{
    m_state.SetReorderOnly(value);
    changed();
}
