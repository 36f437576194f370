/*
 * Wraps a TreeAnswerPanel, which builds the two trees and the buttons, around a
 * CreateTreeAnswerState that holds the answer. Each button or drop is handed to the state, which
 * reports whether anything changed. On a change, the panel mirrors the state's trees and
 * OnModified is emitted. Button states are re-read from the state after every operation.
 * LoadQuestion fills the state, and StoreAnswer returns data only once the answer has been
 * modified.
 */
#include "CreateTreeAnswerFrameUnit.h"

#include <OXAComponents.h>
#include <TreeAnswerPanel.h>
#include <TreeNodeImages.h>
#include <TreeViewEx.h>

#include <QEvent>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

TCreateTreeAnswerFrame::TCreateTreeAnswerFrame(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"CreateTreeAnswerFrame"_s);
    createControls();
    connectSignals();
    arrangeForKind();
    updateButtons();
}

TCreateTreeAnswerFrame::~TCreateTreeAnswerFrame() = default;

void TCreateTreeAnswerFrame::createControls()
{
    pnlTreeEdit = new TFlatPanel(this);
    pnlTreeEdit->setObjectName(u"pnlTreeEdit"_s);
    QFont panelFont(u"Arial"_s);
    panelFont.setPixelSize(13);
    pnlTreeEdit->setFont(panelFont);
    // The frame watches the panel's own resizes so the trees are laid out again through
    // pnlTreeEditResize.
    pnlTreeEdit->installEventFilter(this);
    TreeAnswerPanel::Metrics metrics;
    metrics.titleFont = panelFont;
    m_panel = std::make_unique<TreeAnswerPanel>(pnlTreeEdit, metrics);
    // The panel creates the controls; the frame keeps copies of the pointers so it can connect and
    // enable them.
    stTarget = m_panel->stTarget;
    stSource = m_panel->stSource;
    cmdCollapseExpand = m_panel->cmdCollapseExpand;
    pnlUpDownButtonHolder = m_panel->pnlUpDownButtonHolder;
    sbUp = m_panel->sbUp;
    sbDown = m_panel->sbDown;
    tveTarget = m_panel->tveTarget;
    tveSource = m_panel->tveSource;
    cmdMove = m_panel->cmdMove;
    cmdRemove = m_panel->cmdRemove;
}

void TCreateTreeAnswerFrame::connectSignals()
{
    connect(cmdMove, &QPushButton::clicked, this, [this] { cmdMoveClick(); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemoveClick(); });
    connect(cmdCollapseExpand, &QPushButton::clicked, this, [this] { cmdCollapseExpandClick(); });
    connect(sbUp, &QToolButton::clicked, this, [this] { sbUpClick(); });
    connect(sbDown, &QToolButton::clicked, this, [this] { sbDownClick(); });
    m_panel->ConnectTrees(m_state.Trees(), [this] { updateButtons(); });
    for (TTreeViewEx *tree : {tveTarget, tveSource})
        connectDrops(tree);
}

void TCreateTreeAnswerFrame::connectDrops(TTreeViewEx *tree)
{
    connect(tree, &TCustomTreeViewEx::OnDragOver, this, [this, tree](QObject *source, TVirtualNode *node, bool &accept) {
        // The state's verdict can only narrow what the tree already allowed, never widen it.
        accept = accept && m_state.AcceptsDrop(tagOf(tree), tagOf(source), itemOf(tree, node));
    });
    connect(tree, &TCustomTreeViewEx::OnDragDrop, this, [this, tree](QObject *source, TVirtualNode *node, QPoint) {
        DropNode(source, tree, node);
    });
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
    // Painting is frozen during the reload; the guard turns it back on however the function
    // leaves.
    const auto thaw = qScopeGuard([this] { pnlTreeEdit->setUpdatesEnabled(true); });
    // Clear empties the state and the trees before Load, so nothing from the previous question
    // remains.
    Clear();
    SetTitles(choicesTitle, structureTitle);
    m_state.Load(kind, dragType, reorderOnly, questionData, answerData);
    arrangeForKind();
    syncTrees();
    updateButtons();
}

std::optional<QByteArray> TCreateTreeAnswerFrame::StoreAnswer() const
{
    // Nothing is returned while unmodified, so the caller can keep the answer it already stores.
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

void TCreateTreeAnswerFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    pnlTreeEditResize();
}

void TCreateTreeAnswerFrame::arrangeForKind()
{
    pnlTreeEdit->setGeometry(rect());
    // Node images are built for the widget's device pixel ratio.
    m_panel->Arrange(m_state.IsTreeKind(), m_state.IsReorderOnly(), TreeNodeImages(devicePixelRatioF()));
}

void TCreateTreeAnswerFrame::pnlTreeEditResize()
{
    // Keeps the panel the same size as the frame, then lays out the trees for the current kind.
    if (width() != pnlTreeEdit->width() || height() != pnlTreeEdit->height())
        pnlTreeEdit->setGeometry(rect());
    m_panel->Layout(m_state.IsTreeKind(), m_state.IsReorderOnly());
}

void TCreateTreeAnswerFrame::syncTrees()
{
    m_panel->Mirror(m_state.Trees());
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
    // Collapsing or expanding only changes the view, so the trees are synced but OnModified is not
    // emitted.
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
    // Uses the same tag and item lookups as the drag-over check, so a drop is judged the same way
    // it was previewed.
    afterOperation(m_state.Drop(tagOf(targetTree), tagOf(sourceTree), itemOf(targetTree, dropNode)));
}

int TCreateTreeAnswerFrame::tagOf(const QObject *tree) const
{
    if (tree == tveTarget)
        return CreateTreeAnswerState::TargetListTag;
    // Any other source, such as a drag from outside both trees, gets tag 0.
    return tree == tveSource ? CreateTreeAnswerState::ChoiceListTag : 0;
}

TreeItem *TCreateTreeAnswerFrame::itemOf(const TTreeViewEx *tree, TVirtualNode *node) const
{
    return m_panel->ItemOf(tree, node);
}
