/*
 * Shows one create-a-tree or build-list question and records the candidate's answer to it. A
 * splitter divides the question pane from an answer area, whose stack switches between the
 * answering panel (two tree controls, with move, remove, collapse and up/down buttons) and the
 * explanation view with a picture of the correct tree. The answering logic lives in
 * CreateTreeState: the frame forwards each button, double click and drop to it, mirrors its two
 * trees into the controls when the call reports a change, and sets the buttons from its
 * ButtonStates. The explanation and its picture are built only when the answer is shown and are
 * let go again when the answering panel returns, so the picture and the tree controls never hold
 * the tree's rows at the same time.
 */
#include "CreateTreeViewFrameUnit.h"

#include "PictureItems.h"
#include "QuestionView.h"
#include "TreeNodeImages.h"
#include "TreeAnswerPanel.h"
#include "TreeAnswerPictureObject.h"
#include "ViewTables.h"

#include <BuiltInStyles.h>
#include <LongTextEdit.h>
#include <OXAComponents.h>
#include <OXAPictures.h>
#include <OXAQuestions.h>
#include <PictureColors.h>
#include <QuestionLayouts.h>
#include <TreeViewEx.h>

#include <QAction>
#include <QBuffer>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStackedLayout>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <exception>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// The answer section shows the printed answer picture wider, with the folders open as in the
// expanded tree, and a picture even where the question stores no answer.
TreeAnswerPictureOptions answerPictureOptions()
{
    TreeAnswerPictureOptions options;
    options.width = 500;
    options.showOpenFolders = true;
    options.drawWithoutAnswer = true;
    return options;
}

// The title row starts 3 pixels down and is 32 high, so it ends at 35 and the buttons start at 36,
// just below it.
TreeAnswerPanel::Metrics panelMetrics()
{
    TreeAnswerPanel::Metrics metrics;
    metrics.titleTop = 3;
    metrics.titleHeight = 32;
    metrics.buttonTop = 36;
    metrics.titleFont = QFont(u"Arial"_s, 10);
    return metrics;
}

} // namespace

// createControls runs first because connectSignals reads the splitter, the buttons and the trees
// that it sets. showAnswerArea(false) then starts on the answering panel, unlocks the state and
// sets the buttons.
TCreateTreeViewFrame::TCreateTreeViewFrame(QWidget *parent)
    : QuestionViewFrame(parent)
{
    setObjectName(u"CreateTreeViewFrame"_s);
    createControls();
    connectSignals();
    showAnswerArea(false);
    updateButtons();
}

TCreateTreeViewFrame::~TCreateTreeViewFrame() = default;

void TCreateTreeViewFrame::createControls()
{
    // The frame paints its own background in the button-face colour instead of taking its
    // parent's.
    setAutoFillBackground(true);
    QPalette face = palette();
    face.setColor(QPalette::Window, PictureColors::BtnFace());
    setPalette(face);

    // The splitter sets the question pane above the answer area. The area's stack holds the
    // answering panel and the explanation view, and showAnswerArea picks between them.
    splDrag = splitQuestionPane(m_answerArea, m_answerStack);
    rvQuestion->SetMargins(10, 8, 10, 0);
    rvQuestion->setMinimumHeight(60);
    m_answerArea->setMinimumHeight(60);

    pnlTreeEdit = new TFlatPanel(m_answerArea);
    pnlTreeEdit->setObjectName(u"pnlTreeEdit"_s);
    pnlTreeEdit->SetBorderStyle(TBorderStyle::bsSingle);
    pnlTreeEdit->SetBevelOuter(TBevelCut::bvNone);
    // With this filter, a resize of the panel lays it out again, and showing it restores the
    // trees' scroll places (see eventFilter).
    pnlTreeEdit->installEventFilter(this);
    rvExplanation = new QuestionView(m_answerArea);
    rvExplanation->setObjectName(u"rvExplanation"_s);
    // The picture object draws into the explanation view's document, so ClearItem and
    // releaseExplanation clear both together.
    m_answerPicture = new TreeAnswerPictureObject(*rvExplanation->document(), this);
    rvExplanation->SetMargins(10, 10, 10, 0);
    m_answerStack->addWidget(pnlTreeEdit);
    m_answerStack->addWidget(rvExplanation);

    // The panel builds the titles, buttons and tree controls and is owned by the frame. Its
    // pointers are copied into the frame's members so that the rest of this file reaches the
    // controls directly.
    m_panel = std::make_unique<TreeAnswerPanel>(pnlTreeEdit, panelMetrics());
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

    // Delete removes the focused item wherever the focus is inside the frame. updateButtons keeps
    // the action enabled or disabled, and the triggered handler checks it again before acting.
    acRemove = new QAction(this);
    acRemove->setObjectName(u"acRemove"_s);
    acRemove->setShortcut(QKeySequence(Qt::Key_Delete));
    acRemove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(acRemove);
}

void TCreateTreeViewFrame::connectSignals()
{
    // Dragging the splitter keeps the question pane's new height, lays the panel out again and
    // reports the height to the host.
    connect(splDrag, &QSplitter::splitterMoved, this, [this] {
        m_paneHeight = rvQuestion->height();
        pnlTreeEditResize();
        Q_EMIT QuestionPaneHeightChanged(m_paneHeight);
    });
    connect(cmdMove, &QPushButton::clicked, this, [this] { cmdMoveClick(); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemoveClick(); });
    connect(cmdCollapseExpand, &QPushButton::clicked, this, [this] { cmdCollapseExpandClick(); });
    connect(sbUp, &QToolButton::clicked, this, [this] { sbUpClick(); });
    connect(sbDown, &QToolButton::clicked, this, [this] { sbDownClick(); });
    connect(acRemove, &QAction::triggered, this, [this] {
        if (acRemove->isEnabled())
            cmdRemoveClick();
    });
    // The panel is given the state and a callback that refreshes the buttons.
    m_panel->ConnectTrees(m_state, [this] { updateButtons(); });
    // Both trees send their drops to DropNode, which tells the trees apart by the object the drag
    // came from.
    for (TTreeViewEx *tree : {tveTarget, tveSource}) {
        connect(tree, &TCustomTreeViewEx::OnDragDrop, this,
                [this, tree](QObject *source, TVirtualNode *target, QPoint) {
                    DropNode(qobject_cast<TTreeViewEx *>(source), tree, target);
                });
    }
    connect(tveSource, &QAbstractItemView::doubleClicked, this,
            [this] { afterOperation(m_state.SourceDoubleClick()); });
    connect(tveTarget, &QAbstractItemView::doubleClicked, this,
            [this] { afterOperation(m_state.TargetDoubleClick()); });
    // The target tree takes drags from either tree of this frame, and only while answering.
    connect(tveTarget, &TCustomTreeViewEx::OnDragOver, this, [this](QObject *source, TVirtualNode *, bool &accept) {
        accept = accept && !ShowAnswer() && (source == tveSource || source == tveTarget);
    });
    // The source tree takes drags back from the target. It takes drags from itself only when the
    // list is only reordered, because the whole list then lives in the source tree.
    connect(tveSource, &TCustomTreeViewEx::OnDragOver, this, [this](QObject *source, TVirtualNode *, bool &accept) {
        accept = accept && !ShowAnswer()
            && (source == tveTarget || (source == tveSource && m_state.IsReorderOnly()));
    });
}

void TCreateTreeViewFrame::ShowQuestion(TQuestion *question, QBuffer *response, const QString &caption,
                                        bool applyShowAnswer, bool showAnswer)
{
    // Updates stay frozen during the rebuild, and the guard thaws them on every exit: the early
    // return for another question type and a rethrown read error included.
    pnlTreeEdit->setUpdatesEnabled(false);
    const auto thaw = qScopeGuard([this] { pnlTreeEdit->setUpdatesEnabled(true); });
    ClearItem();
    if (applyShowAnswer)
        SetShowAnswer(showAnswer);
    showAnswerArea(ShowAnswer());
    m_panel->ForgetScrollPlaces();
    // A question of any other type leaves the frame cleared and empty.
    const auto *treeQuestion = dynamic_cast<const TTreeQuestion *>(question);
    if (treeQuestion == nullptr)
        return;
    rvExplanation->ScrollToTop();
    takeCommonFields(*treeQuestion, caption);
    // When the host can supply a structure it has already read, the state shares it and does not
    // parse QuestionData again. With no source, or when the source returns nothing, Start reads
    // the structure itself.
    const std::optional<TreeQuestionStructure> known =
        m_structureSource ? m_structureSource(*treeQuestion) : std::nullopt;
    if (known)
        m_state.Start(TreeQuestionFieldsOf(*treeQuestion), *known);
    else
        m_state.Start(TreeQuestionFieldsOf(*treeQuestion));
    m_state.SetLocked(ShowAnswer());
    stSource->setText(treeQuestion->ChoicesTitle());
    stTarget->setText(treeQuestion->StructureTitle());
    // The layout depends on the kind and the reorder flag, so it can only be arranged after Start.
    setLayoutForKind();
    const std::optional<QuestionTextBlocks> blocks = ReadQuestionTextBlocks(treeQuestion->QuestionText());
    buildQuestionPane(blocks.has_value() ? blocks->QuestionText : QByteArray());
    // The explanation and its picture of the correct tree are built when the answer is first
    // shown: a tree of many nodes costs its rows twice over while it is drawn.
    m_pendingExplanation = blocks.has_value() ? blocks->Explanation : QByteArray();
    m_pendingQuestionType = treeQuestion->QuestionType();
    setShown(true);

    // A response that fails to read is caught here, so the trees, layout and buttons still show
    // the state as it was left. The error is rethrown only at the end.
    std::exception_ptr failure;
    if (response != nullptr) {
        try {
            m_state.LoadResponse(response->data());
        } catch (...) {
            failure = std::current_exception();
        }
    }
    syncTrees();
    pnlTreeEditResize();
    updateButtons();
    if (ShowAnswer())
        buildPendingExplanation();
    if (failure)
        std::rethrow_exception(failure);
}

void TCreateTreeViewFrame::SaveResponse(QBuffer &stream)
{
    // The bytes come from the state's SaveResponse, the format that LoadResponse reads back.
    replaceResponse(stream, m_state.SaveResponse());
}

void TCreateTreeViewFrame::ResetResponse()
{
    // The state goes back to unanswered first, then the controls mirror it.
    m_state.Reset();
    syncTrees();
    updateButtons();
}

// The state is cleared before syncTrees so that the controls empty too. Both explanation texts are
// dropped, so the next question builds its own.
void TCreateTreeViewFrame::ClearItem()
{
    clearCommon();
    m_state.Clear();
    syncTrees();
    m_panel->ForgetScrollPlaces();
    rvExplanation->ClearContent();
    m_answerPicture->Clear();
    m_pendingExplanation.reset();
    m_builtExplanation.reset();
    updateButtons();
}

qint32 TCreateTreeViewFrame::GetEarnedPoints()
{
    return m_state.EarnedPoints();
}

QString TCreateTreeViewFrame::GetResponseText()
{
    return m_state.ResponseText();
}

QString TCreateTreeViewFrame::GetResponseSummary()
{
    return m_state.ResponseSummary();
}

void TCreateTreeViewFrame::SetStructureSource(StructureSource source)
{
    m_structureSource = std::move(source);
}

void TCreateTreeViewFrame::FitToParent()
{
    // A frame without a parent has nothing to fit to.
    if (parentWidget() == nullptr)
        return;
    // The frame fills its parent's contents rect, and the splitter covers the whole frame.
    resize(parentWidget()->contentsRect().size());
    splDrag->setGeometry(rect());
    pnlTreeEditResize();
}

void TCreateTreeViewFrame::SetQuestionPaneHeight(int height)
{
    // The height is kept so that QuestionPaneHeight reports it while the frame is hidden and
    // resizeEvent applies it again.
    m_paneHeight = height;
    applyPaneHeight();
}

void TCreateTreeViewFrame::applyPaneHeight()
{
    setQuestionPaneHeight(*splDrag, m_paneHeight);
    pnlTreeEditResize();
}

int TCreateTreeViewFrame::QuestionPaneHeight() const
{
    // A hidden frame has not laid out its splitter yet: the height it will take is the one given.
    return isVisible() ? splDrag->sizes().value(0) : m_paneHeight;
}

QWidget *TCreateTreeViewFrame::AnswerArea() const
{
    return pnlTreeEdit;
}

void TCreateTreeViewFrame::cmdMoveClick()
{
    afterOperation(m_state.MoveClick());
}

void TCreateTreeViewFrame::cmdRemoveClick()
{
    afterOperation(m_state.RemoveClick());
}

void TCreateTreeViewFrame::cmdCollapseExpandClick()
{
    afterOperation(m_state.ToggleCollapse());
}

void TCreateTreeViewFrame::sbUpClick()
{
    afterOperation(m_state.MoveUp());
}

void TCreateTreeViewFrame::sbDownClick()
{
    afterOperation(m_state.MoveDown());
}

void TCreateTreeViewFrame::DropNode(TTreeViewEx *sourceTree, TTreeViewEx *targetTree, TVirtualNode *dropNode)
{
    // Drops whose source or target is not one of this frame's two trees are ignored. The dragged
    // node is the focused node of the tree the drag came from.
    if ((sourceTree != tveSource && sourceTree != tveTarget) || (targetTree != tveSource && targetTree != tveTarget))
        return;
    TreeItem *dragged = itemOf(sourceTree, sourceTree->FocusedNode());
    TreeItem *drop = itemOf(targetTree, dropNode);
    const bool fromSource = sourceTree == tveSource;
    const bool changed = targetTree == tveTarget ? m_state.DropOnTarget(fromSource, dragged, drop)
                                                 : m_state.DropOnSource(fromSource, dragged, drop);
    afterOperation(changed);
}

void TCreateTreeViewFrame::applyShowAnswer(bool value)
{
    showAnswerArea(value);
}

QWidget *TCreateTreeViewFrame::calculatorParent() const
{
    // The frame itself parents the calculator; the cast is there only because the method is const.
    return const_cast<TCreateTreeViewFrame *>(this);
}

void TCreateTreeViewFrame::resizeEvent(QResizeEvent *event)
{
    QuestionViewFrame::resizeEvent(event);
    // The splitter is given the new size first; then the kept pane height is applied again, so the
    // question pane keeps its height instead of the splitter sharing out the change.
    splDrag->setGeometry(rect());
    applyPaneHeight();
}

bool TCreateTreeViewFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pnlTreeEdit && event->type() == QEvent::Resize)
        pnlTreeEditResize();
    else if (watched == pnlTreeEdit && event->type() == QEvent::Show)
        m_panel->RestoreScrollPlaces();
    return QuestionViewFrame::eventFilter(watched, event);
}

void TCreateTreeViewFrame::setLayoutForKind()
{
    m_panel->Arrange(m_state.IsTreeKind(), m_state.IsReorderOnly(), TreeNodeImages(devicePixelRatioF()));
}

void TCreateTreeViewFrame::pnlTreeEditResize()
{
    m_panel->Layout(m_state.IsTreeKind(), m_state.IsReorderOnly());
}

void TCreateTreeViewFrame::showAnswerArea(bool showAnswer)
{
    // The state is locked exactly while the answer shows.
    m_state.SetLocked(showAnswer);
    if (showAnswer) {
        // The answering controls let go of their nodes before the picture of the correct tree
        // is made, so that a question of many nodes is never held by both at once.
        m_panel->Release();
        buildPendingExplanation();
        rvExplanation->ScrollToTop();
        m_answerStack->setCurrentWidget(rvExplanation);
    } else {
        // Updates go back to what they were. When ShowQuestion calls this with updates already
        // frozen, they stay frozen until its own guard thaws them.
        const bool wasUpdating = pnlTreeEdit->updatesEnabled();
        pnlTreeEdit->setUpdatesEnabled(false);
        const auto thaw = qScopeGuard([this, wasUpdating] { pnlTreeEdit->setUpdatesEnabled(wasUpdating); });
        m_answerStack->setCurrentWidget(pnlTreeEdit);
        pnlTreeEditResize();
        // Likewise the answer picture lets go of its rows before the controls take theirs again.
        releaseExplanation();
        // The panel takes the trees again from the state.
        m_panel->Restore(m_state);
        if (pnlTreeEdit->isVisible())
            m_panel->RestoreScrollPlaces();
    }
    updateButtons();
}

void TCreateTreeViewFrame::buildQuestionPane(const QByteArray &questionText)
{
    startQuestionPane(questionText, ExhibitCount() > 0);
    rvQuestion->LayoutControls();
    rvQuestion->ScrollToTop();
}

void TCreateTreeViewFrame::buildExplanation(const QByteArray &explanation)
{
    rvExplanation->ClearContent();
    QTextCursor cursor(rvExplanation->document());
    // The caption names the tree that holds the list: the choices title when the list is only
    // reordered, else the structure title. For example, a caption "Order" becomes the bold line
    // "Order:" above the picture.
    const QString title = m_state.IsReorderOnly() ? stSource->text() : stTarget->text();
    appendAnswerBox(cursor, RVStyle(), explanation, !explanation.isEmpty(), [this, &title](QTextCursor &cell) {
        QTextBlockFormat indented;
        indented.setLeftMargin(30);
        cell.insertBlock(indented);
        insertStyledText(cell, RVStyle(), RVBuiltIn::MainTextBold, title + u':');
        cell.insertBlock(indented);
        m_answerPicture->Insert(cell);
    });
    rvExplanation->CursorToStart();
}

void TCreateTreeViewFrame::buildPendingExplanation()
{
    if (!m_pendingExplanation)
        return;
    // Taking the text out of the pending slot makes a second call do nothing until
    // releaseExplanation hands the text back.
    const QByteArray explanation = *std::exchange(m_pendingExplanation, std::nullopt);
    m_builtExplanation = explanation;
    // The question shown may be gone by now (the exam window frees it once shown): the picture
    // is drawn from the fields the answering state keeps of it and from its trees, whose
    // captions the picture shares instead of reading the question's structure again.
    const TreeQuestionFields &fields = m_state.Question();
    // GetTreeAnswerPictureRows reads a TTreeQuestion, so a local one of the same type is given the
    // drag type and the reorder flag the state kept.
    TTreeQuestion question(m_pendingQuestionType);
    question.SetDragType(fields.DragType);
    question.SetReorderOnly(fields.ReorderOnly);
    std::optional<TreeAnswerPictureRows> rows;
    {
        const std::optional<TreeQuestionStructure> structure = m_state.Structure();
        rows = structure ? GetTreeAnswerPictureRows(question, *structure, fields.AnswerData, answerPictureOptions())
                         : GetTreeAnswerPictureRows(question, fields.AnswerData, answerPictureOptions());
    }
    m_answerPicture->SetPicture(rows, answerPictureOptions());
    buildExplanation(explanation);
}

void TCreateTreeViewFrame::releaseExplanation()
{
    if (!m_builtExplanation)
        return;
    rvExplanation->ClearContent();
    m_answerPicture->Clear();
    // The text goes back to the pending slot, so showing the answer again builds the picture
    // again.
    m_pendingExplanation = std::exchange(m_builtExplanation, std::nullopt);
    giveBackFreedMemory();
}

QImage TCreateTreeViewFrame::AnswerPicture()
{
    // The picture is built on demand even if the answer was never shown.
    buildPendingExplanation();
    return m_answerPicture->WholePicture();
}

void TCreateTreeViewFrame::syncTrees()
{
    m_panel->Mirror(m_state);
}

void TCreateTreeViewFrame::updateButtons()
{
    const CreateTreeState::ButtonStates buttons = m_state.Buttons();
    // Move, remove and up/down stay disabled while the answer shows, whatever the state reports;
    // collapse and expand follow the state alone. The Delete action also needs the frame shown.
    const bool answering = !ShowAnswer();
    cmdCollapseExpand->setEnabled(buttons.CollapseExpandEnabled);
    cmdCollapseExpand->setText(buttons.CollapseCaption ? u"Collapse"_s : u"Expand"_s);
    cmdMove->setEnabled(answering && buttons.MoveEnabled);
    cmdRemove->setEnabled(answering && buttons.RemoveEnabled);
    sbUp->setEnabled(answering && buttons.UpEnabled);
    sbDown->setEnabled(answering && buttons.DownEnabled);
    acRemove->setEnabled(IsShown() && buttons.RemoveActionEnabled);
}

void TCreateTreeViewFrame::afterOperation(bool changed)
{
    // The controls are mirrored only after a change. The buttons are refreshed after every call,
    // changed or not.
    if (changed)
        syncTrees();
    updateButtons();
}

TreeItem *TCreateTreeViewFrame::itemOf(const TTreeViewEx *tree, TVirtualNode *node) const
{
    return m_panel->ItemOf(tree, node);
}
