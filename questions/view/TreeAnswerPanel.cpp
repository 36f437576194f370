/*
 * Builds the answer panel's controls as children of the given panel. Arrange then shows and sets
 * up the ones a question kind uses, and Layout places them from the panel's current size. Two
 * ItemTreeMirror objects keep the target and source tree controls in step with a CreateTreeState:
 * Mirror pushes the state into the controls, and the connections made by ConnectTrees carry focus
 * and expansion changes back into the state. Release empties both controls after keeping their
 * scroll places, and Restore refills them. m_isReleased gates Mirror, Restore and
 * RestoreScrollPlaces, so each runs only in its matching phase.
 */
#include "TreeAnswerPanel.h"

#include "ItemTreeMirror.h"

#include <LongTextEdit.h>
#include <OXAComponents.h>
#include <TreeViewEx.h>

#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// A rectangle from its left-top corner to its right-bottom corner, both edges exclusive.
QRect span(int left, int top, int right, int bottom)
{
    // A negative width or height is clamped to 0, so a panel too narrow for its margins gives an
    // empty control rather than an inverted rectangle; e.g. span(10, 5, 4, 20) is QRect(10, 5, 0,
    // 15).
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

QLabel *createTitle(QWidget *parent, const QString &name, const QFont &font)
{
    auto *title = new QLabel(parent);
    title->setObjectName(name);
    title->setFont(font);
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return title;
}

QPushButton *createButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->resize(81, 23);
    return button;
}

} // namespace

TreeAnswerPanel::TreeAnswerPanel(QWidget *panel, const Metrics &metrics)
    : pnlTreeEdit(panel)
    , m_metrics(metrics)
{
    // m_metrics is the panel's own copy, so bolding its font leaves the caller's Metrics
    // untouched; both titles get the bold font.
    m_metrics.titleFont.setBold(true);
    stTarget = createTitle(panel, u"stTarget"_s, m_metrics.titleFont);
    stSource = createTitle(panel, u"stSource"_s, m_metrics.titleFont);
    cmdCollapseExpand = new QPushButton(u"Collapse"_s, panel);
    cmdCollapseExpand->setObjectName(u"cmdCollapseExpand"_s);
    // The collapse button and the up/down holder share the same top-left corner, and Arrange shows
    // only one of them. Layout reads this button's y as the top of the lists even while it is
    // hidden.
    cmdCollapseExpand->setGeometry(6, metrics.buttonTop, 75, 23);
    cmdCollapseExpand->setEnabled(false);
    pnlUpDownButtonHolder = new QWidget(panel);
    pnlUpDownButtonHolder->setObjectName(u"pnlUpDownButtonHolder"_s);
    pnlUpDownButtonHolder->setGeometry(6, metrics.buttonTop, 18, 37);
    sbUp = new TOXASpeedButton(pnlUpDownButtonHolder);
    sbUp->setObjectName(u"sbUp"_s);
    sbUp->SetSpeedButtonType(TOXASpeedButtonType::vstUp);
    sbUp->setGeometry(0, 0, 18, 18);
    sbDown = new TOXASpeedButton(pnlUpDownButtonHolder);
    sbDown->setObjectName(u"sbDown"_s);
    sbDown->SetSpeedButtonType(TOXASpeedButtonType::vstDown);
    sbDown->setGeometry(0, 19, 18, 18);
    tveTarget = new TTreeViewEx(panel);
    tveTarget->setObjectName(u"tveTarget"_s);
    tveSource = new TTreeViewEx(panel);
    tveSource->setObjectName(u"tveSource"_s);
    tveSource->SetShowTreeLines(false);
    tveSource->SetShowButtons(false);
    tveSource->SetShowRoot(false);
    tveSource->SetMargin(0);
    tveSource->SetDropMode(1);
    cmdMove = createButton(panel, u"cmdMove"_s, u"<< Move"_s);
    cmdMove->setEnabled(false);
    cmdRemove = createButton(panel, u"cmdRemove"_s, u"Remove >>"_s);
    cmdRemove->setEnabled(false);
    // The mirrors are made only after both tree controls exist, and each stays bound to one
    // control for the panel's lifetime.
    m_targetMirror = std::make_unique<ItemTreeMirror>(tveTarget);
    m_sourceMirror = std::make_unique<ItemTreeMirror>(tveSource);
}

TreeAnswerPanel::~TreeAnswerPanel() = default;

void TreeAnswerPanel::Arrange(bool isTree, bool reorderOnly, const QList<QPixmap> &nodeImages)
{
    tveTarget->SetShowTreeLines(isTree);
    tveTarget->SetShowButtons(isTree);
    tveTarget->SetShowRoot(isTree);
    // A non-tree kind gets an empty image list, so the nodes of the built list show no pictures.
    tveTarget->SetImages(isTree ? nodeImages : QList<QPixmap>());
    tveTarget->SetMargin(isTree ? 4 : 0);
    // The tree takes drops on its nodes only; the built list also on its empty space, which
    // appends. The choices take drops anywhere, except a list that is only reordered.
    tveTarget->SetDropMode(0);
    tveTarget->SetRefuseEmptyDrop(isTree);
    tveSource->SetDropMode(reorderOnly ? 0 : 1);
    tveTarget->setVisible(!reorderOnly);
    stTarget->setVisible(!reorderOnly);
    cmdMove->setVisible(!reorderOnly);
    cmdRemove->setVisible(!reorderOnly);
    cmdCollapseExpand->setVisible(isTree);
    pnlUpDownButtonHolder->setVisible(!isTree);
    // Layout runs last, so the placement always matches the kind just arranged.
    Layout(isTree, reorderOnly);
}

void TreeAnswerPanel::Layout(bool isTree, bool reorderOnly)
{
    const int width = pnlTreeEdit->width();
    const int height = pnlTreeEdit->height();
    const int moveWidth = cmdMove->width();
    // With the constructor's geometry this is 6 + 18 = 24, so the lists of the non-tree kinds
    // start at x 26.
    const int holderRight = pnlUpDownButtonHolder->geometry().left() + pnlUpDownButtonHolder->width();
    const int top = cmdCollapseExpand->y();
    // For the tree kind the panel is split at its middle; the built list recomputes centre over
    // the space right of the holder.
    int centre = width / 2;
    if (isTree) {
        const int treeTop = top + cmdCollapseExpand->height() + 4;
        // E.g. width 600 and Move 81 wide: centre 300, target from 6 to 300 - 40 - 6 = 254, source
        // from 346 to 594. With default metrics the trees start at 30 + 23 + 4 = 57, below the
        // collapse button.
        tveTarget->setGeometry(span(6, treeTop, centre - moveWidth / 2 - 6, height - 6));
        tveSource->setGeometry(span(centre + moveWidth / 2 + 6, treeTop, width - 6, height - 6));
    } else if (reorderOnly) {
        tveSource->setGeometry(span(holderRight + 2, top, width - 6, height - 6));
    } else {
        // E.g. width 600 and holderRight 24: centre = 24 + 576 / 2 = 312, so the gap for Move and
        // Remove is centred in the space right of the holder.
        centre = holderRight + (width - holderRight) / 2;
        tveTarget->setGeometry(span(holderRight + 2, top, centre - moveWidth / 2 - 6, height - 6));
        tveSource->setGeometry(span(centre + moveWidth / 2 + 6, top, width - 6, height - 6));
    }
    // The titles sit 2 pixels inside their list and keep the Metrics top and height, whatever the
    // list's own top is.
    stTarget->setGeometry(tveTarget->x() + 2, m_metrics.titleTop, std::max(0, tveTarget->width() - 2),
                          m_metrics.titleHeight);
    stSource->setGeometry(tveSource->x() + 2, m_metrics.titleTop, std::max(0, tveSource->width() - 2),
                          m_metrics.titleHeight);
    // Move is centred in the gap with its bottom at mid-height, but its top is never less than 30
    // pixels below the top of the choices; Remove follows 6 pixels under it.
    cmdMove->move(centre - moveWidth / 2, std::max(height / 2 - cmdMove->height(), tveSource->y() + 30));
    cmdRemove->move(cmdMove->x(), cmdMove->y() + cmdMove->height() + 6);
}

void TreeAnswerPanel::Mirror(CreateTreeState &state)
{
    // While released the controls hold no nodes; syncing now would refill them before Restore
    // does.
    if (m_isReleased)
        return;
    const CreateTreeState::FocusedTree active = state.ActiveTree();
    // Only the control of the state's active tree is allowed to take the focus.
    m_targetMirror->Sync(state.TargetTree(), active == CreateTreeState::FocusedTree::Target);
    m_sourceMirror->Sync(state.SourceTree(), active == CreateTreeState::FocusedTree::Source);
}

void TreeAnswerPanel::Release()
{
    if (m_isReleased)
        return;
    // The scroll places are kept before Clear empties the controls.
    m_scrolled.Keep({tveTarget, tveSource});
    m_targetMirror->Clear();
    m_sourceMirror->Clear();
    m_isReleased = true;
    giveBackFreedMemory();
}

void TreeAnswerPanel::Restore(CreateTreeState &state)
{
    if (!m_isReleased)
        return;
    // The flag is cleared first, so Mirror works again. Both syncs pass false, so restoring never
    // takes the keyboard focus.
    m_isReleased = false;
    m_targetMirror->Sync(state.TargetTree(), false);
    m_sourceMirror->Sync(state.SourceTree(), false);
}

void TreeAnswerPanel::RestoreScrollPlaces()
{
    // Only after Restore; while released the controls have no nodes to scroll to.
    if (!m_isReleased)
        m_scrolled.Restore();
}

TreeItem *TreeAnswerPanel::ItemOf(const TTreeViewEx *tree, TVirtualNode *node) const
{
    if (node == nullptr)
        return nullptr;
    // Any control other than tveTarget is looked up in the source mirror.
    return tree == tveTarget ? m_targetMirror->ItemOf(node) : m_sourceMirror->ItemOf(node);
}

void TreeAnswerPanel::ConnectTrees(CreateTreeState &state, const std::function<void()> &changed)
{
    connectTree(tveTarget, CreateTreeState::FocusedTree::Target, state, changed);
    connectTree(tveSource, CreateTreeState::FocusedTree::Source, state, changed);
    // Only the target control asks for node pictures, and they follow the state's rule for the
    // item. A node with no item keeps the image index it was given.
    connect(tveTarget, &TCustomTreeViewEx::OnGetImageIndex, this, [this](TVirtualNode *node, int &image) {
        if (const TreeItem *item = ItemOf(tveTarget, node))
            image = CreateTreeState::ShownImage(*item);
    });
}

void TreeAnswerPanel::connectTree(TTreeViewEx *tree, CreateTreeState::FocusedTree which,
                                  CreateTreeState &state, const std::function<void()> &changed)
{
    // state is captured by reference, so it must outlive these connections; changed is copied into
    // each handler.
    connect(tree, &TCustomTreeViewEx::OnFocusChanged, this, [this, tree, which, &state, changed](TVirtualNode *node) {
        state.SetFocused(which, ItemOf(tree, node));
        changed();
    });
    const auto expansion = [this, tree, &state, changed](const QModelIndex &index, bool expanded) {
        const auto *model = static_cast<const TreeViewExModel *>(tree->model());
        TreeItem *item = ItemOf(tree, model->nodeOf(index));
        if (item == nullptr)
            return;
        // Expanding or collapsing may move the target tree's focused item in the state; when it
        // does, the control's focused node is set to the node of the new focused item.
        TreeItem *focused = state.TargetTree().Focused();
        state.SetExpanded(item, expanded);
        if (state.TargetTree().Focused() != focused)
            tree->SetFocusedNode(m_targetMirror->NodeOf(state.TargetTree().Focused()));
        changed();
    };
    // Both signals share one handler, differing only in the expanded flag.
    connect(tree, &QTreeView::expanded, this, [expansion](const QModelIndex &index) { expansion(index, true); });
    connect(tree, &QTreeView::collapsed, this, [expansion](const QModelIndex &index) { expansion(index, false); });
}
