/*
 * Authors tree and list questions through three pages, Question, Answer and Preview, and moves the
 * question's data between them as the author switches pages. The edit frame holds the structure
 * and the correct answer, and writeBlocks writes them into the question with the text tables. The
 * answer frame is loaded from the question in showAnswer, and takeAnswerPage writes its answer
 * back before the page is left or the question stored. m_structureBytes records which question
 * data the edit frame's structure matches, so the preview can share that structure through
 * storedStructure; any edit-frame change clears it. buildKindItems adds inspector items whose
 * changes go into the question and the edit frame.
 */
#include "CreateTreeFrameUnit.h"

#include "CreateTreeAnswerFrameUnit.h"
#include "CreateTreeEditFrameUnit.h"
#include "QuestionTableEditor.h"

#include <CodePage.h>
#include <CreateTreeViewFrameUnit.h>
#include <Exceptions.h>
#include <LongTextEdit.h>
#include <MessageService.h>
#include <OXAComponents.h>
#include <OXAMessageDialog.h>
#include <OXAQuestions.h>
#include <SystemColors.h>
#include <TreeNodeImages.h>
#include <TreeViewEx.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Shown in a yes/no box before a drag type change; any answer but yes puts the old selection back
// in the inspector.
const QString dragTypeWarning = u"Setting the Drag Type property will result in resetting the correct answer. Are you "
                                "sure you want to change the Drag Type property?"_s;
const QString reorderOnlyWarning = u"Setting the Reorder Only property will result in resetting the correct answer. "
                                   "Are you sure you want to change Reorder Only property?"_s;

// Shared by buildKindItems, which adds these items, and enableListItems, which finds them by name,
// so both lookups follow any change to the text.
const QString orderIsImportantName = u"Order is Important"_s;
const QString orderedListTitleName = u"Ordered List Title"_s;

} // namespace

// m_dragTypes starts with two entries and index 0 selected; the selected index is the drag type
// value the question stores, so the entries' order must follow those values.
TCreateTreeFrame::TCreateTreeFrame(QWidget *parent)
    : QuestionAuthoringFrame(parent, {u"Question"_s, u"Answer"_s, u"Preview"_s}, false)
    , m_editFrame(new TCreateTreeEditFrame(this))
    , m_answerFrame(new TCreateTreeAnswerFrame(this))
    , m_preview(new TCreateTreeViewFrame(this))
    , m_dragTypes{{u"Single Instance"_s, u"Multiple Instance"_s}, 0}
{
    setObjectName(u"CreateTreeFrame"_s);
    setBorderVariant(BorderVariant::ClientEdge);
    m_editFrame->SetQuestionEditor(oxaQuestion);
    // The answer frame lies over the edit page's geometry and is shown only on the Answer page.
    m_answerFrame->hide();
    // The border's shadow colour is the frame's own; the pages write in the window text colour.
    for (QWidget *page : {static_cast<QWidget *>(m_editFrame), static_cast<QWidget *>(m_answerFrame)}) {
        QPalette colors = page->palette();
        colors.setColor(QPalette::WindowText, SystemColors::WindowText(page));
        page->setPalette(colors);
    }
    setPreview(m_preview);

    // The preview asks here before reading a structure itself; it gets one only when
    // storedStructure finds the edit frame's copy is the one the question holds.
    m_preview->SetStructureSource([this](const TTreeQuestion &question) { return storedStructure(question); });

    connect(m_editFrame, &TCreateTreeEditFrame::OnModified, this, [this] {
        // After any edit the edit frame's structure may differ from the stored bytes, so sharing
        // stops until writeBlocks writes them again.
        m_structureBytes.clear();
        Q_EMIT OnModified(this);
    });
    connect(m_answerFrame, &TCreateTreeAnswerFrame::OnModified, this, [this] { Q_EMIT OnModified(this); });
    // Splitter heights are mirrored both ways: a move in the edit frame sets the preview's pane, a
    // move in the preview sets the edit frame's, and the frame passes the height on.
    connect(m_editFrame, &TCreateTreeEditFrame::QuestionPaneHeightChanged, this, [this](int height) {
        m_preview->SetQuestionPaneHeight(height);
        Q_EMIT QuestionPaneHeightChanged(height);
    });
    connect(m_preview, &TCreateTreeViewFrame::QuestionPaneHeightChanged, this, [this](int height) {
        m_editFrame->SetQuestionPaneHeight(height);
        Q_EMIT QuestionPaneHeightChanged(height);
    });
    // Leaving the explanation forwards goes on into the author's tree, not out of the frame.
    disconnect(oxaQuestion, &QuestionTableEditor::CaretLeft, this, nullptr);
    // Only a backward leave goes out as OnCaretLeave; a forward leave moves focus into the target
    // tree.
    connect(oxaQuestion, &QuestionTableEditor::CaretLeft, this, [this](bool forward) {
        if (!forward) {
            Q_EMIT OnCaretLeave(oxaQuestion, false);
            return;
        }
        TTreeViewEx *tree = m_editFrame->TargetTree();
        // A hidden or disabled tree is not given focus, and focus stays where it was.
        if (tree->isVisible() && tree->isEnabled())
            tree->setFocus(Qt::TabFocusReason);
    });
}

TCreateTreeFrame::~TCreateTreeFrame() = default;

bool TCreateTreeFrame::acceptsItem(const DocumentItem &item) const
{
    // Only tree questions are accepted; LoadItem returns early for any other item.
    return dynamic_cast<const TTreeQuestion *>(&item) != nullptr;
}

QString TCreateTreeFrame::kindCategoryName() const
{
    return QString();
}

QWidget *TCreateTreeFrame::editorPage() const
{
    return m_editFrame;
}

TTreeQuestion *TCreateTreeFrame::treeQuestion() const
{
    return static_cast<TTreeQuestion *>(Question());
}

int TCreateTreeFrame::currentPage() const
{
    return tsQuestion->TabIndex();
}

void TCreateTreeFrame::clearKindState()
{
    // Link, text tables and edit frame are emptied together so nothing of the previous question is
    // shared or written.
    m_structureBytes.clear();
    m_textTables.clear();
    m_editFrame->Clear();
}

void TCreateTreeFrame::LoadItem(DocumentItem *item)
{
    if (item == nullptr || !acceptsItem(*item))
        return;
    // pageChanging takes the Answer page's answer only while m_isLoaded is true, so it stays false
    // until the base load and the answer reload are done.
    m_isLoaded = false;
    QuestionAuthoringFrame::LoadItem(item);
    if (Question() == nullptr)
        return;
    // When the Answer page is already showing, it is loaded from the new question here.
    if (currentPage() == AnswerPage)
        showAnswer();
    m_isLoaded = true;
}

void TCreateTreeFrame::buildEditor(TQuestion &question)
{
    auto &tree = static_cast<TTreeQuestion &>(question);
    // When append reports false the frame is marked modified, so the text is written on the next
    // store.
    if (!m_textTables.append(*oxaQuestion, tree.QuestionText()))
        setModified(true);
    m_editFrame->LoadQuestion(tree.QuestionType(), tree.DragType(), tree.ReorderOnly(), tree.ChoicesTitle(),
                              tree.StructureTitle(), tree.QuestionData(), tree.AnswerData());
    // A structure that could not be read leaves the edit frame modified: it is written before it is
    // shared.
    m_structureBytes = m_editFrame->IsModified() ? QByteArray() : tree.QuestionData();
}

// Called with the loaded question; writes the text, the structure and the answer in one go.
void TCreateTreeFrame::writeBlocks(TQuestion &question)
{
    // With no built text tables nothing is written, and the link is cleared because the structure
    // was not written either.
    if (!m_textTables.isBuilt()) {
        m_structureBytes.clear();
        return;
    }
    auto &tree = static_cast<TTreeQuestion &>(question);
    tree.SetQuestionText(m_textTables.write(styles()));
    // The same QByteArray goes to m_structureBytes and to the question, so both share one buffer,
    // which storedStructure checks with isSharedWith.
    m_structureBytes = m_editFrame->State().QuestionData();
    tree.SetQuestionData(m_structureBytes);
    tree.SetAnswerData(m_editFrame->State().AnswerData());
}

std::optional<TreeQuestionStructure> TCreateTreeFrame::storedStructure(const TTreeQuestion &question) const
{
    const CreateTreeEditState &edited = m_editFrame->State();
    // The view reads a structure in the form its own kind gives: shared only where both agree.
    const bool isShownAsTree = TreeQuestionFieldsOf(question).Kind == 4;
    // Each check must pass: the question is the loaded one, the link is set, edit frame and view
    // agree on tree or list, and the question still holds the very buffer last read or written.
    // Any failure gives nullopt and the preview reads its own.
    if (&question != treeQuestion() || m_structureBytes.isEmpty() || edited.IsTreeKind() != isShownAsTree
        || !question.QuestionData().isSharedWith(m_structureBytes))
        return std::nullopt;
    return edited.Structure();
}

void TCreateTreeFrame::storeEditFrame()
{
    // Neither modified flag is cleared here, so every later store writes the blocks again.
    if (Question() != nullptr && (IsModified() || m_editFrame->IsModified()))
        writeBlocks(*Question());
}

void TCreateTreeFrame::StoreItem(DocumentItem *item)
{
    if (item == nullptr || item != Question())
        return;
    // The answer is taken first and reloaded into the edit frame, so writeBlocks then writes the
    // Answer page's answer and not an older one.
    if (currentPage() == AnswerPage)
        takeAnswerPage(true);
    storeEditFrame();
}

void TCreateTreeFrame::takeAnswerPage(bool reloadEditFrame)
{
    TTreeQuestion *question = treeQuestion();
    if (question == nullptr)
        return;
    // When StoreAnswer gives nothing, the question's answer data stays as it was.
    if (const std::optional<QByteArray> answer = m_answerFrame->StoreAnswer())
        question->SetAnswerData(*answer);
    if (reloadEditFrame)
        m_editFrame->State().ReloadAnswer(question->AnswerData());
}

void TCreateTreeFrame::showAnswer()
{
    TTreeQuestion *question = treeQuestion();
    if (question == nullptr)
        return;
    // Stored first so the answer frame reads the edit frame's current structure from the question.
    storeEditFrame();
    // Set only while hidden; once shown, resizeEvent keeps the geometry matched.
    if (m_answerFrame->isHidden())
        m_answerFrame->setGeometry(editorPage()->geometry());
    m_answerFrame->LoadQuestion(question->QuestionType(), question->DragType(), question->ReorderOnly(),
                                question->ChoicesTitle(), question->StructureTitle(), question->QuestionData(),
                                question->AnswerData());
}

void TCreateTreeFrame::ClearItem()
{
    m_isLoaded = false;
    QuestionAuthoringFrame::ClearItem();
    m_answerFrame->Clear();
}

void TCreateTreeFrame::pageChanging(int newTab, bool &allowChange)
{
    allowChange = true;
    // Leaving the Answer page writes its answer; the edit frame is reloaded only when the new page
    // is not the Answer page.
    if (m_isLoaded && currentPage() == AnswerPage)
        takeAnswerPage(newTab != AnswerPage);
    auto *preview = static_cast<IQuestionFrame *>(m_preview);
    if (currentPage() == PreviewPage && newTab != PreviewPage)
        leavePreview();
    switch (newTab) {
    case QuestionPage:
        layoutPages();
        // Builds the edit trees again if they were released for the Preview page.
        m_editFrame->RestoreTrees();
        m_editFrame->show();
        m_answerFrame->hide();
        preview->SetVisible(false);
        break;
    case AnswerPage:
        layoutPages();
        showAnswer();
        m_answerFrame->setGeometry(editorPage()->geometry());
        m_answerFrame->show();
        m_editFrame->hide();
        preview->SetVisible(false);
        break;
    case PreviewPage:
        // The preview builds its own trees of the question: the editor's are let go meanwhile,
        // so that a question of many nodes is held in one pair of tree controls at a time.
        m_editFrame->ReleaseTrees();
        RefreshPreview();
        preview->SetVisible(true);
        // The view frame fits itself to the whole frame; the page strip keeps its place below.
        layoutPages();
        m_editFrame->hide();
        m_answerFrame->hide();
        break;
    default:
        break;
    }
}

void TCreateTreeFrame::leavePreview()
{
    // The preview is built anew from the question each time it is shown: what it holds is let go
    // as soon as it is left.
    m_preview->ClearItem();
    giveBackFreedMemory();
}

void TCreateTreeFrame::resizeEvent(QResizeEvent *event)
{
    QuestionAuthoringFrame::resizeEvent(event);
    // The answer frame follows the edit page's geometry on every resize, whether shown or hidden.
    m_answerFrame->setGeometry(editorPage()->geometry());
}

void TCreateTreeFrame::SetQuestionPaneHeight(int height)
{
    m_editFrame->SetQuestionPaneHeight(height);
    m_preview->SetQuestionPaneHeight(height);
}

QList<QPixmap> TCreateTreeFrame::GetNodeImages() const
{
    return TreeNodeImages();
}

void TCreateTreeFrame::refreshShownPage()
{
    if (currentPage() == AnswerPage)
        showAnswer();
    else if (currentPage() == PreviewPage)
        RefreshPreview();
}

void TCreateTreeFrame::titleChanged()
{
    TTreeQuestion *question = treeQuestion();
    if (question == nullptr)
        return;
    // The question, the edit frame and a shown answer frame get the titles; a hidden answer frame
    // reads them from the question when showAnswer loads it.
    question->SetChoicesTitle(m_choicesTitle);
    question->SetStructureTitle(m_structureTitle);
    m_editFrame->SetTitles(m_choicesTitle, m_structureTitle);
    if (currentPage() == AnswerPage)
        m_answerFrame->SetTitles(m_choicesTitle, m_structureTitle);
    refreshPreviewIfShown();
    Q_EMIT OnModified(this);
}

void TCreateTreeFrame::dragTypeChanged()
{
    TTreeQuestion *question = treeQuestion();
    // Selecting the drag type already stored is no change and raises no warning.
    if (question == nullptr || m_dragTypes.SelectedIndex == question->DragType())
        return;
    if (WarningYesNoBox(boxOwner(), dragTypeWarning) != IDYES) {
        m_dragTypes.SetSelectedIndex(question->DragType());
        inspector()->Refresh(ItemNamed(u"Drag Type"_s));
        return;
    }
    const auto dragType = quint8(m_dragTypes.SelectedIndex);
    question->SetDragType(dragType);
    // The edit frame resets its answer and is stored at once, so the question's data and answer
    // agree before the shown page is reloaded.
    m_editFrame->ResetAnswerForDragType(dragType);
    storeEditFrame();
    refreshShownPage();
    Q_EMIT OnModified(this);
}

void TCreateTreeFrame::reorderOnlyChanged()
{
    TTreeQuestion *question = treeQuestion();
    if (question == nullptr || m_reorderOnly == question->ReorderOnly())
        return;
    if (WarningYesNoBox(boxOwner(), reorderOnlyWarning) != IDYES) {
        m_reorderOnly = question->ReorderOnly();
        inspector()->Refresh(ItemNamed(u"Reorder Only"_s));
        return;
    }
    question->SetReorderOnly(m_reorderOnly);
    m_editFrame->ResetAnswerForReorderOnly(m_reorderOnly);
    storeEditFrame();
    refreshShownPage();
    Q_EMIT OnModified(this);
    // Reorder-only forces Order is Important on, both in the bound value and in the question,
    // before the list items are disabled.
    if (m_reorderOnly) {
        m_orderIsImportant = true;
        question->SetOrderIsImportant(true);
        inspector()->Refresh(ItemNamed(orderIsImportantName));
    }
    enableListItems();
}

void TCreateTreeFrame::enableListItems()
{
    for (const QString &name : {orderIsImportantName, orderedListTitleName}) {
        const InspectorItemId item = ItemNamed(name);
        // A negative id is skipped: for a tree question these items were never added.
        if (item >= 0)
            inspector()->SetEnabled(item, !m_reorderOnly);
    }
}

void TCreateTreeFrame::buildKindItems(InspectorItemId questionCategory, InspectorItemId kindCategory)
{
    Q_UNUSED(kindCategory);
    const TTreeQuestion *question = treeQuestion();
    // Kind 4 gets Drag Type and the tree title; the other kind gets the list title and the two
    // booleans.
    const bool isTree = question->QuestionType() == 4;
    m_dragTypes.SetSelectedIndex(question->DragType());
    m_choicesTitle = question->ChoicesTitle();
    m_structureTitle = question->StructureTitle();
    m_orderIsImportant = question->OrderIsImportant();
    m_reorderOnly = question->ReorderOnly();

    const auto addTitle = [this, questionCategory](const QString &name, QString *value, const QString &description) {
        StringBinding binding;
        binding.get = [value] { return *value; };
        binding.set = [value](const QString &text) { *value = text; };
        // A title is accepted only if the ANSI code page can encode it.
        binding.validate = [](const QString &typed) { return CodePage::canEncodeAnsi(typed); };
        binding.changed = [this] { titleChanged(); };
        remember(inspector()->AddString(questionCategory, name, binding), name, description);
    };
    addTitle(u"Answer Choices Title"_s, &m_choicesTitle, u"Defines the title above the list of choices."_s);

    if (isTree) {
        ChoiceListBinding dragType;
        dragType.list = [this]() -> const ChoiceList & { return m_dragTypes; };
        dragType.set = [this](int index) { m_dragTypes.SetSelectedIndex(index); };
        dragType.changed = [this] { dragTypeChanged(); };
        remember(inspector()->AddChoiceList(questionCategory, u"Drag Type"_s, dragType), u"Drag Type"_s,
                 u"Defines the logic of item dragging. If Multiple Instance, each item that is dragged can be used "
                 "more than once."_s);
        addTitle(u"Tree Structure Title"_s, &m_structureTitle, u"Defines the title above the tree structure."_s);
        // Tree questions end here, so the list items below are never added for them.
        return;
    }

    addTitle(orderedListTitleName, &m_structureTitle, u"Defines the title above the list of ordered items."_s);
    BooleanBinding order;
    order.get = [this] { return m_orderIsImportant; };
    order.set = [this](const bool &value) { m_orderIsImportant = value; };
    order.changed = [this] {
        if (TTreeQuestion *tree = treeQuestion()) {
            tree->SetOrderIsImportant(m_orderIsImportant);
            Q_EMIT OnModified(this);
        }
    };
    remember(inspector()->AddBoolean(questionCategory, orderIsImportantName, order), orderIsImportantName,
             u"Defines whether the order of choices should be taken into consideration when estimating the "
             "user's score."_s);
    BooleanBinding reorder;
    reorder.get = [this] { return m_reorderOnly; };
    reorder.set = [this](const bool &value) { m_reorderOnly = value; };
    reorder.changed = [this] { reorderOnlyChanged(); };
    remember(inspector()->AddBoolean(questionCategory, u"Reorder Only"_s, reorder), u"Reorder Only"_s,
             u"Defines the question subtype. If True, the question requires only reordering the given list of "
             "choices."_s);
    // Sets the list items' enabled state from the loaded Reorder Only value.
    enableListItems();
}
