#include "CreateTreeViewFrameUnit.h"

#include "ItemTreeMirror.h"

#include "QuestionView.h"
#include "TreeNodeImages.h"
#include "TreePicturePainter.h"
#include "ViewTables.h"

#include <BuiltInStyles.h>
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
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int questionPaneHeight = 140;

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

const QString answerPictureName = u"oxa-tree-answer"_s;

TreeQuestionFields fieldsOf(const TTreeQuestion &question)
{
    TreeQuestionFields fields;
    fields.Kind = question.QuestionType() == 5 ? 5 : 4;
    fields.DragType = question.DragType();
    fields.OrderIsImportant = question.OrderIsImportant();
    fields.ReorderOnly = question.ReorderOnly();
    fields.Points = question.Complexity();
    fields.ChoicesTitle = question.ChoicesTitle();
    fields.StructureTitle = question.StructureTitle();
    fields.QuestionData = question.QuestionData();
    fields.AnswerData = question.AnswerData();
    return fields;
}

QLabel *createTitle(QWidget *parent, const QString &name)
{
    auto *title = new QLabel(parent);
    title->setObjectName(name);
    QFont font(u"Arial"_s, 10);
    font.setBold(true);
    title->setFont(font);
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return title;
}

// A rectangle from its left-top corner to its right-bottom corner, both edges exclusive.
QRect span(int left, int top, int right, int bottom)
{
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

} // namespace

TCreateTreeViewFrame::TCreateTreeViewFrame(QWidget *parent)
    : QuestionViewFrame(parent)
    , m_picturePainter(std::make_unique<TreePicturePainter>(this))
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
    setAutoFillBackground(true);
    QPalette face = palette();
    face.setColor(QPalette::Window, PictureColors::BtnFace());
    setPalette(face);

    splDrag = new QSplitter(Qt::Vertical, this);
    splDrag->setObjectName(u"splDrag"_s);
    splDrag->setHandleWidth(3);
    splDrag->setChildrenCollapsible(false);
    splDrag->setOpaqueResize(false);
    splDrag->addWidget(rvQuestion);
    rvQuestion->SetMargins(10, 8, 10, 0);
    rvQuestion->setMinimumHeight(60);
    m_answerArea = new QWidget(splDrag);
    m_answerArea->setMinimumHeight(60);
    splDrag->addWidget(m_answerArea);
    splDrag->setStretchFactor(0, 0);
    splDrag->setStretchFactor(1, 1);
    splDrag->setSizes({questionPaneHeight, 400});
    m_answerStack = new QStackedLayout(m_answerArea);
    m_answerStack->setContentsMargins(0, 0, 0, 0);

    pnlTreeEdit = new TFlatPanel(m_answerArea);
    pnlTreeEdit->setObjectName(u"pnlTreeEdit"_s);
    pnlTreeEdit->SetBorderStyle(TBorderStyle::bsSingle);
    pnlTreeEdit->SetBevelOuter(TBevelCut::bvNone);
    pnlTreeEdit->installEventFilter(this);
    rvExplanation = new QuestionView(m_answerArea);
    rvExplanation->setObjectName(u"rvExplanation"_s);
    rvExplanation->SetMargins(10, 10, 10, 0);
    m_answerStack->addWidget(pnlTreeEdit);
    m_answerStack->addWidget(rvExplanation);

    stTarget = createTitle(pnlTreeEdit, u"stTarget"_s);
    stSource = createTitle(pnlTreeEdit, u"stSource"_s);
    cmdCollapseExpand = new QPushButton(u"Collapse"_s, pnlTreeEdit);
    cmdCollapseExpand->setObjectName(u"cmdCollapseExpand"_s);
    cmdCollapseExpand->setGeometry(6, 36, 75, 23);
    pnlUpDownButtonHolder = new QWidget(pnlTreeEdit);
    pnlUpDownButtonHolder->setObjectName(u"pnlUpDownButtonHolder"_s);
    pnlUpDownButtonHolder->setGeometry(6, 36, 18, 37);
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
    tveSource->SetDropMode(1);
    cmdMove = new QPushButton(u"<< Move"_s, pnlTreeEdit);
    cmdMove->setObjectName(u"cmdMove"_s);
    cmdMove->resize(81, 23);
    cmdRemove = new QPushButton(u"Remove >>"_s, pnlTreeEdit);
    cmdRemove->setObjectName(u"cmdRemove"_s);
    cmdRemove->resize(81, 23);

    acRemove = new QAction(this);
    acRemove->setObjectName(u"acRemove"_s);
    acRemove->setShortcut(QKeySequence(Qt::Key_Delete));
    acRemove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(acRemove);
}

void TCreateTreeViewFrame::connectSignals()
{
    connect(splDrag, &QSplitter::splitterMoved, this, [this] {
        pnlTreeEditResize();
        Q_EMIT QuestionPaneHeightChanged(rvQuestion->height());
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
    connectTree(tveTarget, CreateTreeState::FocusedTree::Target);
    connectTree(tveSource, CreateTreeState::FocusedTree::Source);
    connect(tveSource, &QAbstractItemView::doubleClicked, this,
            [this] { afterOperation(m_state.SourceDoubleClick()); });
    connect(tveTarget, &QAbstractItemView::doubleClicked, this,
            [this] { afterOperation(m_state.TargetDoubleClick()); });
    connect(tveTarget, &TCustomTreeViewEx::OnGetImageIndex, this, [this](TVirtualNode *node, int &image) {
        if (const TreeItem *item = itemOf(tveTarget, node))
            image = CreateTreeState::ShownImage(*item);
    });
    connect(tveTarget, &TCustomTreeViewEx::OnDragOver, this, [this](QObject *source, TVirtualNode *, bool &accept) {
        accept = accept && !ShowAnswer() && (source == tveSource || source == tveTarget);
    });
    connect(tveSource, &TCustomTreeViewEx::OnDragOver, this, [this](QObject *source, TVirtualNode *, bool &accept) {
        accept = accept && !ShowAnswer()
            && (source == tveTarget || (source == tveSource && m_state.IsReorderOnly()));
    });
}

void TCreateTreeViewFrame::connectTree(TTreeViewEx *tree, CreateTreeState::FocusedTree which)
{
    connect(tree, &TCustomTreeViewEx::OnFocusChanged, this, [this, tree, which](TVirtualNode *node) {
        m_state.SetFocused(which, itemOf(tree, node));
        updateButtons();
    });
    connect(tree, &TCustomTreeViewEx::OnDragDrop, this, [this, tree](QObject *source, TVirtualNode *target, QPoint) {
        DropNode(qobject_cast<TTreeViewEx *>(source), tree, target);
    });
    const auto expansion = [this, tree](const QModelIndex &index, bool expanded) {
        const auto *model = static_cast<const TreeViewExModel *>(tree->model());
        TreeItem *item = itemOf(tree, model->nodeOf(index));
        if (item == nullptr)
            return;
        TreeItem *focused = m_state.TargetTree().Focused();
        m_state.SetExpanded(item, expanded);
        if (m_state.TargetTree().Focused() != focused)
            tree->SetFocusedNode(m_targetItems.key(m_state.TargetTree().Focused()));
        updateButtons();
    };
    connect(tree, &QTreeView::expanded, this, [expansion](const QModelIndex &index) { expansion(index, true); });
    connect(tree, &QTreeView::collapsed, this, [expansion](const QModelIndex &index) { expansion(index, false); });
}

void TCreateTreeViewFrame::ShowQuestion(TQuestion *question, QBuffer *response, const QString &caption,
                                        bool applyShowAnswer, bool showAnswer)
{
    pnlTreeEdit->setUpdatesEnabled(false);
    const auto thaw = qScopeGuard([this] { pnlTreeEdit->setUpdatesEnabled(true); });
    ClearItem();
    if (applyShowAnswer)
        SetShowAnswer(showAnswer);
    showAnswerArea(ShowAnswer());
    const auto *treeQuestion = dynamic_cast<const TTreeQuestion *>(question);
    if (treeQuestion == nullptr)
        return;
    rvExplanation->ScrollToTop();
    takeCommonFields(*treeQuestion, caption);
    m_state.Start(fieldsOf(*treeQuestion));
    m_state.SetLocked(ShowAnswer());
    stSource->setText(treeQuestion->ChoicesTitle());
    stTarget->setText(treeQuestion->StructureTitle());
    setLayoutForKind();
    const std::optional<QuestionTextBlocks> blocks = ReadQuestionTextBlocks(treeQuestion->QuestionText());
    buildQuestionPane(blocks.has_value() ? blocks->QuestionText : QByteArray());
    m_answerPicture = paintAnswerPicture(*treeQuestion);
    buildExplanation(blocks.has_value() ? blocks->Explanation : QByteArray());
    setShown(true);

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
    if (failure)
        std::rethrow_exception(failure);
}

void TCreateTreeViewFrame::SaveResponse(QBuffer &stream)
{
    replaceResponse(stream, m_state.SaveResponse());
}

void TCreateTreeViewFrame::ResetResponse()
{
    m_state.Reset();
    syncTrees();
    updateButtons();
}

void TCreateTreeViewFrame::ClearItem()
{
    clearCommon();
    m_state.Clear();
    syncTrees();
    rvExplanation->ClearContent();
    m_answerPicture = QImage();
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

void TCreateTreeViewFrame::FitToParent()
{
    if (parentWidget() == nullptr)
        return;
    resize(parentWidget()->contentsRect().size());
    splDrag->setGeometry(rect());
    pnlTreeEditResize();
}

void TCreateTreeViewFrame::SetQuestionPaneHeight(int height)
{
    const QList<int> sizes = splDrag->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    splDrag->setSizes({height, std::max(0, total - height)});
    pnlTreeEditResize();
}

int TCreateTreeViewFrame::QuestionPaneHeight() const
{
    return splDrag->sizes().value(0);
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
    return const_cast<TCreateTreeViewFrame *>(this);
}

void TCreateTreeViewFrame::resizeEvent(QResizeEvent *event)
{
    QuestionViewFrame::resizeEvent(event);
    splDrag->setGeometry(rect());
}

bool TCreateTreeViewFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pnlTreeEdit && event->type() == QEvent::Resize)
        pnlTreeEditResize();
    return QuestionViewFrame::eventFilter(watched, event);
}

void TCreateTreeViewFrame::setLayoutForKind()
{
    const bool isTree = m_state.IsTreeKind();
    const bool reorderOnly = m_state.IsReorderOnly();
    tveTarget->SetShowTreeLines(isTree);
    tveTarget->SetShowButtons(isTree);
    tveTarget->SetShowRoot(isTree);
    tveTarget->SetImages(isTree ? TreeNodeImages(devicePixelRatioF()) : QList<QPixmap>());
    tveTarget->SetMargin(isTree ? 4 : 0);
    tveTarget->SetDropMode(0);
    tveTarget->SetRefuseEmptyDrop(isTree);
    tveSource->SetShowTreeLines(false);
    tveSource->SetShowButtons(false);
    tveSource->SetShowRoot(false);
    tveSource->SetMargin(0);
    tveSource->SetDropMode(reorderOnly ? 0 : 1);
    tveTarget->setVisible(!reorderOnly);
    stTarget->setVisible(!reorderOnly);
    cmdMove->setVisible(!reorderOnly);
    cmdRemove->setVisible(!reorderOnly);
    cmdCollapseExpand->setVisible(isTree);
    pnlUpDownButtonHolder->setVisible(!isTree);
    pnlTreeEditResize();
}

void TCreateTreeViewFrame::pnlTreeEditResize()
{
    const int width = pnlTreeEdit->width();
    const int height = pnlTreeEdit->height();
    const int moveWidth = cmdMove->width();
    const int holderRight = pnlUpDownButtonHolder->geometry().left() + pnlUpDownButtonHolder->width();
    int centre = width / 2;
    if (m_state.IsTreeKind()) {
        const int top = cmdCollapseExpand->y() + cmdCollapseExpand->height() + 4;
        tveTarget->setGeometry(span(6, top, centre - moveWidth / 2 - 6, height - 6));
        tveSource->setGeometry(span(centre + moveWidth / 2 + 6, top, width - 6, height - 6));
    } else if (m_state.IsReorderOnly()) {
        tveSource->setGeometry(span(holderRight + 2, cmdCollapseExpand->y(), width - 6, height - 6));
    } else {
        centre = holderRight + (width - holderRight) / 2;
        tveTarget->setGeometry(span(holderRight + 2, cmdCollapseExpand->y(), centre - moveWidth / 2 - 6, height - 6));
        tveSource->setGeometry(span(centre + moveWidth / 2 + 6, cmdCollapseExpand->y(), width - 6, height - 6));
    }
    stTarget->setGeometry(tveTarget->x() + 2, 3, std::max(0, tveTarget->width() - 2), 32);
    stSource->setGeometry(tveSource->x() + 2, 3, std::max(0, tveSource->width() - 2), 32);
    cmdMove->move(centre - moveWidth / 2, std::max(height / 2 - cmdMove->height(), tveSource->y() + 30));
    cmdRemove->move(cmdMove->x(), cmdMove->y() + cmdMove->height() + 6);
}

void TCreateTreeViewFrame::showAnswerArea(bool showAnswer)
{
    m_state.SetLocked(showAnswer);
    if (showAnswer) {
        rvExplanation->ScrollToTop();
        m_answerStack->setCurrentWidget(rvExplanation);
    } else {
        m_answerStack->setCurrentWidget(pnlTreeEdit);
        pnlTreeEditResize();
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
    QTextDocument *document = rvExplanation->document();
    document->addResource(QTextDocument::ImageResource, QUrl(answerPictureName), m_answerPicture);
    QTextCursor cursor(document);
    QTextTable *answer = appendTable(cursor, 1);
    styleInfoBox(answer, 0, false, !explanation.isEmpty());
    QTextCursor cell = answer->cellAt(0, 0).firstCursorPosition();
    insertStyledText(cell, RVStyle(), RVBuiltIn::MainText, u"Answer: "_s);
    QTextBlockFormat indented;
    indented.setLeftMargin(30);
    cell.insertBlock(indented);
    const QString title = m_state.IsReorderOnly() ? stSource->text() : stTarget->text();
    insertStyledText(cell, RVStyle(), RVBuiltIn::MainTextBold, title + u':');
    cell.insertBlock(indented);
    QTextImageFormat picture;
    picture.setName(answerPictureName);
    picture.setWidth(m_answerPicture.width());
    picture.setHeight(m_answerPicture.height());
    cell.insertImage(picture);
    cursor.movePosition(QTextCursor::End);
    if (!explanation.isEmpty()) {
        QTextTable *table = appendBlockTable(cursor, RVStyle(), explanation, true, clWindowText);
        styleInfoBox(table, 0, true, false);
    }
}

QImage TCreateTreeViewFrame::paintAnswerPicture(const TTreeQuestion &question)
{
    return CreateAnswerPicture(question, question.AnswerData(), *m_picturePainter, answerPictureOptions());
}

void TCreateTreeViewFrame::syncTrees()
{
    syncTree(tveTarget, m_state.TargetTree(), m_targetItems, m_state.ActiveTree() == CreateTreeState::FocusedTree::Target);
    syncTree(tveSource, m_state.SourceTree(), m_sourceItems, m_state.ActiveTree() == CreateTreeState::FocusedTree::Source);
}

void TCreateTreeViewFrame::syncTree(TTreeViewEx *view, const ItemTree &tree, QHash<TVirtualNode *, TreeItem *> &items,
                                    bool isActive)
{
    MirrorItemTree(view, tree, items, isActive);
}

void TCreateTreeViewFrame::updateButtons()
{
    const CreateTreeState::ButtonStates buttons = m_state.Buttons();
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
    if (changed)
        syncTrees();
    updateButtons();
}

TreeItem *TCreateTreeViewFrame::itemOf(const TTreeViewEx *tree, TVirtualNode *node) const
{
    if (node == nullptr)
        return nullptr;
    return tree == tveTarget ? m_targetItems.value(node) : m_sourceItems.value(node);
}
