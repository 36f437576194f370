#include "CreateTreeAnswerFrameUnit.h"

#include <ItemTreeMirror.h>
#include <OXAComponents.h>
#include <TreeNodeImages.h>
#include <TreeViewEx.h>

#include <QEvent>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

QLabel *createTitle(QWidget *parent, const QString &name)
{
    auto *title = new QLabel(parent);
    title->setObjectName(name);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    return title;
}

QRect span(int left, int top, int right, int bottom)
{
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

} // namespace

TCreateTreeAnswerFrame::TCreateTreeAnswerFrame(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"CreateTreeAnswerFrame"_s);
    createControls();
    connectSignals();
    arrangeForKind();
    updateButtons();
}

void TCreateTreeAnswerFrame::createControls()
{
    pnlTreeEdit = new TFlatPanel(this);
    pnlTreeEdit->setObjectName(u"pnlTreeEdit"_s);
    QFont panelFont(u"Arial"_s);
    panelFont.setPixelSize(13);
    pnlTreeEdit->setFont(panelFont);
    pnlTreeEdit->installEventFilter(this);
    stTarget = createTitle(pnlTreeEdit, u"stTarget"_s);
    stSource = createTitle(pnlTreeEdit, u"stSource"_s);
    cmdCollapseExpand = new QPushButton(u"Collapse"_s, pnlTreeEdit);
    cmdCollapseExpand->setObjectName(u"cmdCollapseExpand"_s);
    cmdCollapseExpand->setGeometry(6, 30, 75, 23);
    cmdCollapseExpand->setEnabled(false);
    pnlUpDownButtonHolder = new QWidget(pnlTreeEdit);
    pnlUpDownButtonHolder->setObjectName(u"pnlUpDownButtonHolder"_s);
    pnlUpDownButtonHolder->setGeometry(6, 30, 18, 37);
    sbUp = new TOXASpeedButton(pnlUpDownButtonHolder);
    sbUp->setObjectName(u"sbUp"_s);
    sbUp->SetSpeedButtonType(TOXASpeedButtonType::vstUp);
    sbUp->setGeometry(0, 0, 18, 18);
    sbDown = new TOXASpeedButton(pnlUpDownButtonHolder);
    sbDown->setObjectName(u"sbDown"_s);
    sbDown->SetSpeedButtonType(TOXASpeedButtonType::vstDown);
    sbDown->setGeometry(0, 19, 18, 18);
    tveTarget = new TTreeViewEx(pnlTreeEdit);
    tveTarget->setObjectName(u"tveTarget"_s);
    tveSource = new TTreeViewEx(pnlTreeEdit);
    tveSource->setObjectName(u"tveSource"_s);
    tveSource->SetShowButtons(false);
    tveSource->SetShowRoot(false);
    tveSource->SetShowTreeLines(false);
    tveSource->SetMargin(0);
    cmdMove = new QPushButton(u"<< Move"_s, pnlTreeEdit);
    cmdMove->setObjectName(u"cmdMove"_s);
    cmdMove->resize(81, 23);
    cmdMove->setEnabled(false);
    cmdRemove = new QPushButton(u"Remove >>"_s, pnlTreeEdit);
    cmdRemove->setObjectName(u"cmdRemove"_s);
    cmdRemove->resize(81, 23);
    cmdRemove->setEnabled(false);
}

void TCreateTreeAnswerFrame::connectSignals()
{
    connect(cmdMove, &QPushButton::clicked, this, [this] { cmdMoveClick(); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemoveClick(); });
    connect(cmdCollapseExpand, &QPushButton::clicked, this, [this] { cmdCollapseExpandClick(); });
    connect(sbUp, &QToolButton::clicked, this, [this] { sbUpClick(); });
    connect(sbDown, &QToolButton::clicked, this, [this] { sbDownClick(); });
    connectTree(tveTarget, CreateTreeState::FocusedTree::Target);
    connectTree(tveSource, CreateTreeState::FocusedTree::Source);
    connect(tveTarget, &TCustomTreeViewEx::OnGetImageIndex, this, [this](TVirtualNode *node, int &image) {
        if (const TreeItem *item = itemOf(tveTarget, node))
            image = CreateTreeState::ShownImage(*item);
    });
}

void TCreateTreeAnswerFrame::connectTree(TTreeViewEx *tree, CreateTreeState::FocusedTree which)
{
    connect(tree, &TCustomTreeViewEx::OnFocusChanged, this, [this, tree, which](TVirtualNode *node) {
        m_state.Trees().SetFocused(which, itemOf(tree, node));
        updateButtons();
    });
    connect(tree, &TCustomTreeViewEx::OnDragOver, this, [this, tree](QObject *source, TVirtualNode *node, bool &accept) {
        accept = accept && m_state.AcceptsDrop(tagOf(tree), tagOf(source), itemOf(tree, node));
    });
    connect(tree, &TCustomTreeViewEx::OnDragDrop, this, [this, tree](QObject *source, TVirtualNode *node, QPoint) {
        DropNode(source, tree, node);
    });
    const auto expansion = [this, tree](const QModelIndex &index, bool expanded) {
        const auto *model = static_cast<const TreeViewExModel *>(tree->model());
        TreeItem *item = itemOf(tree, model->nodeOf(index));
        if (item == nullptr)
            return;
        TreeItem *focused = m_state.Trees().TargetTree().Focused();
        m_state.Trees().SetExpanded(item, expanded);
        if (m_state.Trees().TargetTree().Focused() != focused)
            tree->SetFocusedNode(m_targetItems.key(m_state.Trees().TargetTree().Focused()));
        updateButtons();
    };
    connect(tree, &QTreeView::expanded, this, [expansion](const QModelIndex &index) { expansion(index, true); });
    connect(tree, &QTreeView::collapsed, this, [expansion](const QModelIndex &index) { expansion(index, false); });
}

void TCreateTreeAnswerFrame::SetTitles(const QString &choicesTitle, const QString &structureTitle)
{
    stSource->setText(choicesTitle);
    stTarget->setText(structureTitle);
}

void TCreateTreeAnswerFrame::LoadQuestion(quint8 kind, quint8 dragType, bool reorderOnly,
                                          const QString &choicesTitle, const QString &structureTitle,
                                          const QByteArray &questionData, const QByteArray &answerData)
{
    pnlTreeEdit->setUpdatesEnabled(false);
    const auto thaw = qScopeGuard([this] { pnlTreeEdit->setUpdatesEnabled(true); });
    Clear();
    SetTitles(choicesTitle, structureTitle);
    m_state.Load(kind, dragType, reorderOnly, questionData, answerData);
    arrangeForKind();
    syncTrees();
    updateButtons();
}

std::optional<QByteArray> TCreateTreeAnswerFrame::StoreAnswer() const
{
    if (!m_state.IsModified())
        return std::nullopt;
    return m_state.AnswerData();
}

void TCreateTreeAnswerFrame::Clear()
{
    m_state.Clear();
    syncTrees();
    updateButtons();
}

void TCreateTreeAnswerFrame::FitToParent()
{
    if (parentWidget() != nullptr)
        setGeometry(parentWidget()->contentsRect());
    pnlTreeEdit->setGeometry(rect());
    pnlTreeEditResize();
}

bool TCreateTreeAnswerFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pnlTreeEdit && event->type() == QEvent::Resize)
        pnlTreeEditResize();
    return QWidget::eventFilter(watched, event);
}

void TCreateTreeAnswerFrame::arrangeForKind()
{
    const bool isTree = m_state.IsTreeKind();
    const bool reorderOnly = m_state.IsReorderOnly();
    tveTarget->SetShowTreeLines(isTree);
    tveTarget->SetShowButtons(isTree);
    tveTarget->SetShowRoot(isTree);
    tveTarget->SetImages(isTree ? TreeNodeImages() : QList<QPixmap>());
    tveTarget->SetMargin(isTree ? 4 : 0);
    tveTarget->SetDropMode(m_state.TargetListDropMode());
    tveTarget->SetRefuseEmptyDrop(m_state.TargetRefusesEmptyDrop());
    tveSource->SetDropMode(m_state.ChoiceListDropMode());
    tveTarget->setVisible(!reorderOnly);
    stTarget->setVisible(!reorderOnly);
    cmdMove->setVisible(!reorderOnly);
    cmdRemove->setVisible(!reorderOnly);
    cmdCollapseExpand->setVisible(isTree);
    pnlUpDownButtonHolder->setVisible(!isTree);
    pnlTreeEditResize();
}

void TCreateTreeAnswerFrame::pnlTreeEditResize()
{
    if (width() != pnlTreeEdit->width() || height() != pnlTreeEdit->height())
        pnlTreeEdit->setGeometry(rect());
    const int width = pnlTreeEdit->width();
    const int height = pnlTreeEdit->height();
    const int moveWidth = cmdMove->width();
    const int holderRight = pnlUpDownButtonHolder->geometry().left() + pnlUpDownButtonHolder->width();
    int centre = width / 2;
    if (m_state.IsTreeKind()) {
        const int top = cmdCollapseExpand->y() + cmdCollapseExpand->height() + 4;
        tveTarget->setGeometry(span(6, top, centre - moveWidth / 2 - 6, height - 6));
        tveSource->setGeometry(span(centre + moveWidth / 2 + 6, top, width - 6, height - 6));
        pnlUpDownButtonHolder->move(tveSource->x() - 2 - pnlUpDownButtonHolder->width(), top);
    } else if (m_state.IsReorderOnly()) {
        pnlUpDownButtonHolder->move(6, cmdCollapseExpand->y());
        tveSource->setGeometry(span(holderRight + 2, cmdCollapseExpand->y(), width - 6, height - 6));
    } else {
        pnlUpDownButtonHolder->move(6, cmdCollapseExpand->y());
        centre = holderRight + (width - holderRight) / 2;
        tveTarget->setGeometry(span(holderRight + 2, cmdCollapseExpand->y(), centre - moveWidth / 2 - 6, height - 6));
        tveSource->setGeometry(span(centre + moveWidth / 2 + 6, cmdCollapseExpand->y(), width - 6, height - 6));
    }
    stTarget->setGeometry(tveTarget->x() + 2, 6, std::max(0, tveTarget->width() - 2), 20);
    stSource->setGeometry(tveSource->x() + 2, 6, std::max(0, tveSource->width() - 2), 20);
    cmdMove->move(centre - moveWidth / 2, std::max(height / 2 - cmdMove->height(), tveSource->y() + 30));
    cmdRemove->move(cmdMove->x(), cmdMove->y() + cmdMove->height() + 6);
}

void TCreateTreeAnswerFrame::syncTrees()
{
    const CreateTreeState::FocusedTree active = m_state.Trees().ActiveTree();
    MirrorItemTree(tveTarget, m_state.Trees().TargetTree(), m_targetItems,
                   active == CreateTreeState::FocusedTree::Target);
    MirrorItemTree(tveSource, m_state.Trees().SourceTree(), m_sourceItems,
                   active == CreateTreeState::FocusedTree::Source);
}

void TCreateTreeAnswerFrame::updateButtons()
{
    const CreateTreeAnswerState::ButtonStates buttons = m_state.Buttons();
    cmdCollapseExpand->setEnabled(buttons.CollapseExpandEnabled);
    cmdCollapseExpand->setText(buttons.CollapseCaption ? u"Collapse"_s : u"Expand"_s);
    cmdMove->setEnabled(buttons.MoveEnabled);
    cmdRemove->setEnabled(buttons.RemoveEnabled);
    sbUp->setEnabled(buttons.UpEnabled);
    sbDown->setEnabled(buttons.DownEnabled);
}

void TCreateTreeAnswerFrame::afterOperation(bool changed)
{
    if (changed) {
        syncTrees();
        Q_EMIT OnModified(this);
    }
    updateButtons();
}

void TCreateTreeAnswerFrame::cmdMoveClick()
{
    afterOperation(m_state.MoveClick());
}

void TCreateTreeAnswerFrame::cmdRemoveClick()
{
    afterOperation(m_state.RemoveClick());
}

void TCreateTreeAnswerFrame::cmdCollapseExpandClick()
{
    if (m_state.CollapseExpandClick())
        syncTrees();
    updateButtons();
}

void TCreateTreeAnswerFrame::sbUpClick()
{
    afterOperation(m_state.MoveUp());
}

void TCreateTreeAnswerFrame::sbDownClick()
{
    afterOperation(m_state.MoveDown());
}

void TCreateTreeAnswerFrame::DropNode(QObject *sourceTree, TTreeViewEx *targetTree, TVirtualNode *dropNode)
{
    afterOperation(m_state.Drop(tagOf(targetTree), tagOf(sourceTree), itemOf(targetTree, dropNode)));
}

int TCreateTreeAnswerFrame::tagOf(const QObject *tree) const
{
    if (tree == tveTarget)
        return CreateTreeAnswerState::TargetListTag;
    return tree == tveSource ? CreateTreeAnswerState::ChoiceListTag : 0;
}

TreeItem *TCreateTreeAnswerFrame::itemOf(const TTreeViewEx *tree, TVirtualNode *node) const
{
    if (node == nullptr)
        return nullptr;
    return tree == tveTarget ? m_targetItems.value(node) : m_sourceItems.value(node);
}
