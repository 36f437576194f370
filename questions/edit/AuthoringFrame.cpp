/*
 * Holds a question editor page and a preview page above a tab strip along the bottom edge.
 * LoadItem builds the editor's tables from a question while change signals and layout are held
 * back; each cell change marks the frame modified, and StoreItem writes back only then. Choosing
 * the last tab stores the question and shows it in the preview. Search and insert work on the
 * editor's document, but long cells are searched in their own view or editor, or in the text
 * Replace All is replacing. BeginReplaceAll and EndReplaceAll bracket one replace run, with layout
 * put off until its end. Page codes 0 to 2 map onto either two or three tabs.
 */
#include "AuthoringFrame.h"

#include "AuthoringHost.h"
#include "AuthoringRules.h"
#include "LongCells.h"
#include "QuestionLimit.h"
#include "QuestionTableEditor.h"

#include <BuiltInStyles.h>
#include <Exceptions.h>
#include <HelpSystem.h>
#include <OXAComponents.h>
#include <OXAMessageDialog.h>
#include <OXAQuestions.h>
#include <QuestionViewFrame.h>
#include <RVPagedDocument.h>
#include <RichTextPagedView.h>
#include <RichTextView.h>
#include <ScopedLayoutPutOff.h>
#include <StoredText.h>
#include <SystemColors.h>

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The strip's height, taken from the bottom of the contents rect.
constexpr int pageStripHeight = 20;
constexpr int frameHelpContext = 303;

} // namespace

QuestionAuthoringFrame::EditorQuiet::EditorQuiet(QuestionAuthoringFrame &frame)
    : m_frame(frame)
    , m_wasConnected(frame.m_isEditorEnterConnected)
    , m_wasFocusTaking(frame.oxaQuestion->FocusTaking())
{
    // While the guard lives, OnEditorEnter is not emitted, changes are locked and the editor does
    // not take focus.
    m_frame.m_isEditorEnterConnected = false;
    m_frame.oxaQuestion->LockChanges();
    m_frame.oxaQuestion->SetFocusTaking(false);
}

QuestionAuthoringFrame::EditorQuiet::~EditorQuiet()
{
    // Restores the saved states in the reverse order of the constructor.
    m_frame.oxaQuestion->SetFocusTaking(m_wasFocusTaking);
    m_frame.oxaQuestion->UnlockChanges();
    m_frame.m_isEditorEnterConnected = m_wasConnected;
}

QuestionAuthoringFrame::QuestionAuthoringFrame(QWidget *parent, const QStringList &tabs, bool remembersPage)
    : QFrame(parent)
    , oxaQuestion(nullptr)
    , tsQuestion(new TOXATabSet(this))
    , m_ownStyles(makeBuiltInStyleTable())
    , m_remembersPage(remembersPage)
{
    // The flat border: one button-shadow line round the frame, painted by the frame itself so
    // that its colour never reaches the text of the pages inside.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    // Every question frame opens the same help page.
    HelpSystem::setHelpContext(this, frameHelpContext);

    tsQuestion->setObjectName(u"tsQuestion"_s);
    // The same margin and soft top that setBorderVariant gives the plain border.
    tsQuestion->SetStartMargin(-2);
    tsQuestion->SetSoftTop(true);
    tsQuestion->SetTabs(tabs);
    connect(tsQuestion, &TCustomTabSet::OnChange, this,
            [this](int newTab, bool &allowChange) { pageChanging(newTab, allowChange); });

    oxaQuestion = new QuestionTableEditor(*m_styles, this);
    oxaQuestion->setFont(QFont(u"Tahoma"_s, 8));
    connect(oxaQuestion, &QuestionTableEditor::CellChanged, this, [this] { markModified(); });
    connect(oxaQuestion, &QuestionTableEditor::CellEditorEntered, this, [this](int tag) {
        // Editor entries are passed on only while no EditorQuiet is held.
        if (m_isEditorEnterConnected)
            Q_EMIT OnEditorEnter(oxaQuestion, tag);
    });
    connect(oxaQuestion, &QuestionTableEditor::LongCellEditorEntered, this, [this](TOXAdit *editor, int tag) {
        // A long cell's own editor offers the menu of the editor it stands in.
        bindEditorMenu(*editor);
        if (m_isEditorEnterConnected)
            Q_EMIT OnEditorEnter(editor, tag);
    });
    connect(oxaQuestion, &QuestionTableEditor::CaretLeft, this,
            [this](bool forward) { Q_EMIT OnCaretLeave(oxaQuestion, forward); });
    // The frame stays hidden until SetVisible shows it.
    hide();
}

QuestionAuthoringFrame::~QuestionAuthoringFrame() = default;

void QuestionAuthoringFrame::setPreview(QuestionViewFrame *preview)
{
    m_preview = preview;
    preview->setParent(this);
    // The preview stays hidden until the last tab is chosen.
    preview->hide();
    preview->SetDetached(false);
    static_cast<IQuestionFrame *>(preview)->SetShowAnswerButton(true);
    preview->SetCalculatorButton(true);
    preview->SetRVStyle(m_styles);
    layoutPages();
}

void QuestionAuthoringFrame::setEditorPage(QWidget *page)
{
    m_editorPage = page;
    layoutPages();
}

QWidget *QuestionAuthoringFrame::editorPage() const
{
    if (m_editorPage)
        return m_editorPage;
    // Without a page of its own, the question editor itself is the page.
    return oxaQuestion;
}

QuestionViewFrame *QuestionAuthoringFrame::Preview() const
{
    return m_preview;
}

bool QuestionAuthoringFrame::GetVisible() const
{
    return isVisible();
}

void QuestionAuthoringFrame::SetVisible(bool value)
{
    // On first showing, the frame fills its parent's contents rect.
    if (value && isHidden() && parentWidget() != nullptr)
        setGeometry(parentWidget()->contentsRect());
    setVisible(value);
}

int QuestionAuthoringFrame::tabOfCode(quint8 code) const
{
    const int tabs = tsQuestion->Tabs().Count();
    // Codes above 2 give -1, and SetActivePage then ignores them.
    if (code > 2)
        return -1;
    if (tabs == 3)
        return code;
    // With two tabs, code 2 goes to tab 1, and codes 0 and 1 both go to tab 0.
    return code == 2 ? 1 : 0;
}

quint8 QuestionAuthoringFrame::codeOfTab(int index) const
{
    if (tsQuestion->Tabs().Count() == 3)
        return quint8(std::max(index, 0));
    // The inverse for two tabs: tab 1 gives 2, and any other tab gives 0. With three tabs, a
    // negative index gives 0.
    return index == 1 ? 2 : 0;
}

void QuestionAuthoringFrame::selectTab(int index)
{
    // Flags the change as the program's for the length of SetTabIndex, so pageChanging does not
    // count it as the user's.
    const QScopedValueRollback<bool> selecting(m_isSelectingPage, true);
    tsQuestion->SetTabIndex(index);
}

void QuestionAuthoringFrame::SetActivePage(quint8 page)
{
    const int tab = tabOfCode(page);
    if (tab < 0)
        return;
    selectTab(tab);
    // While remembering, GetActivePage reports this code until the user picks a tab. Code 1 with
    // two tabs shows tab 0 yet still reports 1.
    if (m_remembersPage) {
        m_pageCode = page;
        m_isPageChangedByUser = false;
    }
}

quint8 QuestionAuthoringFrame::GetActivePage() const
{
    if (m_remembersPage && !m_isPageChangedByUser)
        return m_pageCode;
    return codeOfTab(tsQuestion->TabIndex());
}

void QuestionAuthoringFrame::SetShowAnswer(bool value)
{
    if (m_preview)
        m_preview->SetShowAnswer(value);
}

bool QuestionAuthoringFrame::GetShowAnswer() const
{
    return m_preview && m_preview->ShowAnswer();
}

bool QuestionAuthoringFrame::IsPreviewShown() const
{
    // The last tab is always the preview.
    return tsQuestion->TabIndex() == tsQuestion->Tabs().Count() - 1;
}

void QuestionAuthoringFrame::ResetView()
{
    CloseCalculator();
    ClearItem();
    selectTab(0);
}

void QuestionAuthoringFrame::ShowEditorPage()
{
    selectTab(0);
}

void QuestionAuthoringFrame::FocusQuestionText()
{
    selectTab(0);
    if (oxaQuestion->isVisible() && oxaQuestion->isEnabled() && oxaQuestion->TableCount() > 0)
        oxaQuestion->PutCaretInCell(oxaQuestion->Table(0), 1, 0);
}

bool QuestionAuthoringFrame::SearchText(const QString &text, int flags)
{
    if (IsPreviewShown())
        selectTab(0);
    // Flag bits: 1 is case-sensitive, 2 is forward (without it the search runs backward), 4 is
    // whole words. Flags 3, for example, means case-sensitive and forward.
    QTextDocument::FindFlags findFlags;
    if (flags & 1)
        findFlags |= QTextDocument::FindCaseSensitively;
    if (!(flags & 2))
        findFlags |= QTextDocument::FindBackward;
    if (flags & 4)
        findFlags |= QTextDocument::FindWholeWords;
    const bool isBackward = findFlags & QTextDocument::FindBackward;
    QTextCursor from = oxaQuestion->textCursor();
    const QTextTableCell current = oxaQuestion->CurrentCell();
    RichTextPagedView *view = oxaQuestion->LongCellView(current);
    TOXAdit *editor = oxaQuestion->LongCellEditor(current);
    // The current cell is a long cell, shown by a view or held in its own editor.
    if (view != nullptr || editor != nullptr) {
        // A long text is searched on from its own selection, then what follows it.
        const QTextCursor selection = heldSelection(current);
        const qsizetype start = !selection.isNull() ? selection.selectionStart() : view->selectionStart();
        const qsizetype end = !selection.isNull() ? selection.selectionEnd() : view->selectionEnd();
        // Searching from the selection's start when going back, or its end when going forward,
        // skips the hit already selected.
        if (searchLongCell(current, text, findFlags, isBackward ? start : end))
            return true;
        // Nothing more in that cell: the document search goes on from the cell's far edge in the
        // search direction.
        from.setPosition(isBackward ? current.firstCursorPosition().position()
                                    : current.lastCursorPosition().position());
    }
    for (;;) {
        // Each round takes the next document hit, but first searches the long cells lying between
        // the start and that hit.
        const QTextCursor hit = oxaQuestion->document()->find(text, from, findFlags);
        if (searchLongCellsBetween(text, findFlags, from, hit))
            return true;
        // QTextDocument::find does not wrap, so a null hit ends the search.
        if (hit.isNull())
            return false;
        // Headers, letters and the paragraphs between the tables are not searched.
        const QTextTableCell cell = oxaQuestion->ContentCellAt(hit.selectionStart());
        // A hit counts only when it lies wholly inside one content cell.
        if (cell.isValid() && hit.selectionEnd() <= cell.lastCursorPosition().position()) {
            leaveReplacedCell(cell);
            oxaQuestion->setTextCursor(hit);
            if (oxaQuestion->isVisible() && oxaQuestion->isEnabled() && !oxaQuestion->hasFocus())
                oxaQuestion->setFocus(Qt::OtherFocusReason);
            return true;
        }
        from = hit;
        // Backward, the cursor moves to the hit's start so the same hit is not found again.
        // Forward, the hit's selection already makes the search go on after it.
        if (findFlags & QTextDocument::FindBackward)
            from.setPosition(hit.selectionStart());
    }
}

QTextCursor QuestionAuthoringFrame::heldSelection(const QTextTableCell &cell) const
{
    // The run's selection in a cell editor comes first, then the selection in the text being
    // replaced; otherwise the result is a null cursor.
    if (TOXAdit *editor = oxaQuestion->LongCellEditor(cell))
        return m_replaceRun.selection(*editor);
    if (oxaQuestion->LongTexts().replacingText(cell) != nullptr)
        return oxaQuestion->LongTexts().replacing().selection();
    return QTextCursor();
}

bool QuestionAuthoringFrame::searchLongCell(const QTextTableCell &cell, const QString &text,
                                            QTextDocument::FindFlags flags, qsizetype from)
{
    if (oxaQuestion->LongTexts().replacingText(cell) != nullptr) {
        // Replace All holds the hits in the text it replaces in; the view shows them when it ends.
        return oxaQuestion->LongTexts().replacing().find(text, from, flags);
    }
    if (TOXAdit *editor = oxaQuestion->LongCellEditor(cell)) {
        const QTextCursor hit = editor->document()->find(text, int(from), flags);
        if (hit.isNull())
            return false;
        // Moving to a hit in another cell ends the replace run held in the current one.
        leaveReplacedCell(cell);
        // Replace All's run holds the hits in a text it replaces in.
        if (m_replaceRun.holds(*editor->document()))
            m_replaceRun.select(*editor, hit);
        else
            oxaQuestion->SelectInLongCellEditor(editor, hit.selectionStart(), hit.selectionEnd());
        return true;
    }
    RichTextPagedView *view = oxaQuestion->LongCellView(cell);
    // The view's find gives a position, or -1 when there is no match.
    const qsizetype found = view != nullptr ? view->document()->find(text, from, flags) : -1;
    if (found < 0)
        return false;
    leaveReplacedCell(cell);
    oxaQuestion->SelectInLongCell(view, found, text.size());
    return true;
}

bool QuestionAuthoringFrame::searchLongCellsBetween(const QString &text, QTextDocument::FindFlags flags,
                                                    const QTextCursor &from, const QTextCursor &hit)
{
    const bool isBackward = flags & QTextDocument::FindBackward;
    QList<int> positions = oxaQuestion->LongCellPositions();
    // Reversed when searching backward, so the nearest cell comes first.
    if (isBackward)
        std::reverse(positions.begin(), positions.end());
    const int start = isBackward ? from.selectionStart() : from.selectionEnd();
    for (const int position : std::as_const(positions)) {
        // Only cells between the search start and the hit are searched; a null hit means up to the
        // document's end.
        const bool isAfterStart = isBackward ? position < start : position >= start;
        const bool isBeforeHit = hit.isNull() || (isBackward ? position >= hit.selectionEnd()
                                                             : position < hit.selectionStart());
        if (!isAfterStart || !isBeforeHit)
            continue;
        // From the end of the cell's text backwards; positions past it are kept inside.
        const QTextTableCell cell = oxaQuestion->ContentCellAt(position);
        // A forward search starts at 0, a backward one at the end of the cell's text.
        if (searchLongCell(cell, text, flags, isBackward ? longCellLength(cell) : 0))
            return true;
    }
    return false;
}

void QuestionAuthoringFrame::leaveReplacedCell(const QTextTableCell &cell)
{
    if (m_replaceRun.isActive() && cell != oxaQuestion->CurrentCell())
        closeReplaceRun();
}

void QuestionAuthoringFrame::closeReplaceRun()
{
    m_replaceRun.close();
    oxaQuestion->LongTexts().endReplacing();
}

qsizetype QuestionAuthoringFrame::longCellLength(const QTextTableCell &cell) const
{
    if (const QTextDocument *replacing = oxaQuestion->LongTexts().replacingText(cell))
        return replacing->characterCount() - 1;
    if (const TOXAdit *editor = oxaQuestion->LongCellEditor(cell))
        return editor->document()->characterCount() - 1;
    const RichTextPagedView *view = oxaQuestion->LongCellView(cell);
    return view != nullptr ? view->document()->plainText().size() : 0;
}

bool QuestionAuthoringFrame::InsertText(const QString &text)
{
    selectTab(0);
    // A text the current one-line cell refuses is dropped, and the method still returns true.
    if (!TextRefusal(text).isEmpty())
        return true;
    // During a replace run, a view's text is replaced through replaceInLongView.
    if (RichTextPagedView *view = oxaQuestion->LongCellView(oxaQuestion->CurrentCell());
        view != nullptr && m_replaceRun.isActive())
        return replaceInLongView(*view, text);
    // A text shown a part at a time is taken whole into an editor of its own first, after asking;
    // the question shows laid out behind the question.
    if (oxaQuestion->LongCellView(oxaQuestion->CurrentCell()) != nullptr)
        m_replaceRunLayout.reset();
    // False when the long text is not taken whole.
    if (!oxaQuestion->TakeLongCellWhole(oxaQuestion->CurrentCell()))
        return false;
    TOXAdit *longEditor = oxaQuestion->LongCellEditor(oxaQuestion->CurrentCell());
    // The long cell's own editor when it has one, otherwise the question editor.
    RichTextEditor &editor = longEditor != nullptr ? *longEditor : *oxaQuestion;
    // Nothing is inserted without a valid cell, or where the selection cannot be edited.
    if (!oxaQuestion->CurrentCell().isValid() || !editor.canEditAtCursor(m_replaceRun.selection(editor)))
        return true;
    // A one-line cell takes the text composed, as it takes typed text.
    const QString taken = isSingleByteCell() ? TextForSingleByteField(text, FieldLines::Many).value_or(text) : text;
    // The question editor's own selection tells the cell it is in.
    m_replaceRun.replaceSelection(editor, taken,
                                  longEditor != nullptr ? EditRun::Selection::MayHold : EditRun::Selection::Shown);
    return true;
}

bool QuestionAuthoringFrame::replaceInLongView(RichTextPagedView &view, const QString &text)
{
    LongCells &texts = oxaQuestion->LongTexts();
    // The first replacement in this view starts replacing; later ones reuse that text.
    if (texts.replacingText(oxaQuestion->CurrentCell()) == nullptr) {
        // Asked about first when very long; the question shows laid out behind the question.
        m_replaceRunLayout.reset();
        if (!texts.startReplacing(&view, styles()))
            return false;
    }
    // The question editor shares the text's styles, which say which paragraphs are read-only.
    if (!oxaQuestion->canEditAtCursor(texts.replacing().selection()))
        return true;
    texts.replacing().replaceSelection(m_replaceRun, text);
    return true;
}

bool QuestionAuthoringFrame::isSingleByteCell() const
{
    // The long cells hold rich text, which takes any text.
    const QTextTableCell cell = oxaQuestion->CurrentCell();
    return oxaQuestion->LongCellView(cell) == nullptr && oxaQuestion->LongCellEditor(cell) == nullptr
        && oxaQuestion->IsOneLineCell();
}

QString QuestionAuthoringFrame::TextRefusal(const QString &text) const
{
    // Only one-line cells refuse text; every other cell gives an empty refusal.
    return isSingleByteCell() ? AuthoringRules::OneLineRefusal(text) : QString();
}

QString QuestionAuthoringFrame::GetSelectedText() const
{
    const QTextTableCell cell = oxaQuestion->CurrentCell();
    const RichTextPagedView *view = oxaQuestion->LongCellView(cell);
    QTextCursor selection = heldSelection(cell);
    // With no held selection, the view's page cursor or the editor's own cursor is used.
    if (selection.isNull())
        selection = view != nullptr ? view->pageView()->textCursor() : oxaQuestion->textCursor();
    QString text = selection.selectedText();
    // selectedText marks breaks with U+2029, which are turned into \n here.
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

void QuestionAuthoringFrame::BeginReplaceAll()
{
    m_replaceRun.start();
    // Layout stays put off for the whole run, until EndReplaceAll resets it.
    putOffReplaceRunLayout();
}

void QuestionAuthoringFrame::putOffReplaceRunLayout()
{
    // emplace replaces any earlier put-off first.
    m_replaceRunLayout.emplace(*oxaQuestion->document());
    m_replaceRunLayout->putOff();
}

void QuestionAuthoringFrame::CloseReplaceEdit()
{
    closeReplaceRun();
}

void QuestionAuthoringFrame::EndReplaceAll()
{
    closeReplaceRun();
    // The long text's replacement is closed before the run finishes, and layout is restored only
    // after both.
    m_replaceRun.finish();
    m_replaceRunLayout.reset();
    // The steps left the last replacement selected; now that the text is laid out it shows.
    if (TOXAdit *editor = oxaQuestion->LongCellEditor(oxaQuestion->CurrentCell()))
        editor->ensureCursorVisible();
    else
        oxaQuestion->ensureCursorVisible();
}

void QuestionAuthoringFrame::MoveCaretToEnd()
{
    const bool wasFocusTaking = oxaQuestion->FocusTaking();
    // Placing the caret must not take focus; the earlier setting comes back afterwards.
    oxaQuestion->SetFocusTaking(false);
    const int last = oxaQuestion->TableCount() - 1;
    if (last >= 0)
        oxaQuestion->PutCaretInCell(oxaQuestion->Table(last), 1, 0, true);
    oxaQuestion->SetFocusTaking(wasFocusTaking);
}

void QuestionAuthoringFrame::LoadItem(DocumentItem *item)
{
    auto *question = dynamic_cast<TQuestion *>(item);
    // Items that are not questions, or that acceptsItem refuses, leave the frame unchanged.
    if (question == nullptr || !acceptsItem(*item))
        return;
    // Any replace run left in the previous question is closed before loading.
    closeReplaceRun();
    // A run still active whose layout was reset gets its layout put off again.
    if (m_replaceRun.isActive() && !m_replaceRunLayout) {
        // Replace All goes on to another question after asking about a long text.
        putOffReplaceRunLayout();
    }
    m_isModified = false;
    m_question = question;
    m_kind = question->QuestionType();
    layoutPages();
    bool isReadable = true;
    // The default refusal; only a QuestionLimitError replaces it with its own message.
    QString refusal = u"Invalid file format or corrupted file."_s;
    {
        // The quiet guard and the put-off layout end with this block, before any warning box or
        // preview.
        const EditorQuiet quiet(*this);
        // The tables are built cell by cell; laid out at every step they would be laid out
        // again as many times as they have cells. They are laid out once, when built.
        ScopedLayoutPutOff layout(*oxaQuestion->document());
        layout.putOff();
        oxaQuestion->ClearTables();
        clearKindState();
        if (m_preview)
            m_preview->ClearItem();
        try {
            buildEditor(*question);
            if (oxaQuestion->TableCount() > 0)
                oxaQuestion->PutCaretInCell(oxaQuestion->Table(0), 1, 0);
        } catch (const Exception &error) {
            isReadable = false;
            if (dynamic_cast<const QuestionLimitError *>(&error) != nullptr)
                refusal = error.Message();
            // Clears any tables built partly, so the editor is left empty.
            oxaQuestion->ClearTables();
            clearKindState();
        }
        // Undo cannot step back into the previous question or into the building of this one.
        oxaQuestion->ClearUndo();
    }
    if (!isReadable) {
        // A question that failed to build is not kept, so StoreItem ignores it.
        m_question = nullptr;
        m_isModified = false;
        WarningBox(boxOwner(), refusal);
        return;
    }
    if (IsPreviewShown())
        RefreshPreview();
    if (m_inspector != nullptr) {
        // The inspector's callbacks are set again on each load.
        m_inspector->SetOnCategoryTypeChanged([this] { RebuildInspector(); });
        m_inspector->SetOnItemSelected([this](InspectorItemId selected) { ShowPropertyHelp(selected); });
    }
    buildInspector();
}

void QuestionAuthoringFrame::StoreItem(DocumentItem *item)
{
    // Writes only the loaded question, and only after a change.
    if (item == nullptr || item != m_question || !m_isModified)
        return;
    writeBlocks(*m_question);
    m_isModified = staysModifiedAfterStore();
}

void QuestionAuthoringFrame::ClearItem()
{
    closeReplaceRun();
    m_question = nullptr;
    m_itemHelp.clear();
    {
        const EditorQuiet quiet(*this);
        oxaQuestion->ClearTables();
        clearKindState();
    }
    if (m_preview)
        m_preview->ClearItem();
}

void QuestionAuthoringFrame::RefreshPreview()
{
    if (m_question == nullptr || !m_preview)
        return;
    // Stores pending edits first, so the preview shows the current text.
    StoreItem(m_question);
    if (m_preview->isHidden())
        m_preview->setGeometry(editorPage()->geometry());
    m_preview->ShowQuestion(m_question, nullptr, QString(), false, false);
    m_preview->ScrollToTop();
}

void QuestionAuthoringFrame::CloseCalculator()
{
    if (m_preview)
        m_preview->CloseCalculator();
}

void QuestionAuthoringFrame::SetRVStyle(TRVStyle *style)
{
    // A null style falls back to the frame's own built-in table.
    m_styles = style != nullptr ? style : &m_ownStyles;
    oxaQuestion->setStyles(*m_styles);
    if (m_preview)
        m_preview->SetRVStyle(m_styles);
}

void QuestionAuthoringFrame::SetHost(IAuthoringHost *host)
{
    m_host = host;
    hostChanged();
}

void QuestionAuthoringFrame::SetEditorPopupMenu(QMenu *menu)
{
    m_editorMenu = menu;
    bindEditorMenu(*oxaQuestion);
}

void QuestionAuthoringFrame::bindEditorMenu(QTextEdit &editor)
{
    // Drops this frame's earlier connection, so repeated binding never opens the menu twice.
    disconnect(&editor, &QWidget::customContextMenuRequested, this, nullptr);
    if (m_editorMenu == nullptr) {
        editor.setContextMenuPolicy(Qt::DefaultContextMenu);
        return;
    }
    editor.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&editor, &QWidget::customContextMenuRequested, this, [this, &editor](const QPoint &point) {
        // Checked again at request time, since the menu may have been cleared since binding.
        if (m_editorMenu != nullptr)
            m_editorMenu->popup(editor.viewport()->mapToGlobal(point));
    });
}

void QuestionAuthoringFrame::pageChanging(int newTab, bool &allowChange)
{
    allowChange = true;
    // The leaving hook runs before either page is shown or hidden.
    pageLeaving(tsQuestion->TabIndex(), newTab);
    const bool toPreview = newTab == tsQuestion->Tabs().Count() - 1;
    if (toPreview) {
        // Refreshed before it is shown, so the preview never shows stale content.
        RefreshPreview();
        if (m_preview)
            static_cast<IQuestionFrame *>(m_preview.data())->SetVisible(true);
        // The view frame fits itself to the whole frame; the page strip keeps its place below.
        layoutPages();
        // The editor is hidden only after the preview has been laid out.
        editorPage()->hide();
    } else {
        layoutPages();
        editorPage()->show();
        if (m_preview)
            static_cast<IQuestionFrame *>(m_preview.data())->SetVisible(false);
    }
    pageShown(newTab);
    // Qt leaves the focus in a hidden text editor, where typed keys would change text nobody
    // sees: the page strip takes it, as the strip the author just clicked.
    QWidget *focused = QApplication::focusWidget();
    if (focused && isVisible() && isAncestorOf(focused) && !focused->isVisible())
        tsQuestion->setFocus(Qt::OtherFocusReason);
    // Only tab changes made outside selectTab count as the user's.
    if (m_remembersPage && !m_isSelectingPage)
        m_isPageChangedByUser = true;
}

void QuestionAuthoringFrame::layoutPages()
{
    const QRect area = contentsRect();
    // With contents at top 0 and 400 tall, bottom() is 399, so the strip starts at y 380 and the
    // page gets a height of 380.
    tsQuestion->setGeometry(area.left(), area.bottom() + 1 - pageStripHeight, area.width(), pageStripHeight);
    // The page height never goes below 0.
    const QRect page(area.left(), area.top(), area.width(), std::max(0, area.height() - pageStripHeight));
    layoutPage(page);
    if (m_preview)
        m_preview->setGeometry(page);
}

void QuestionAuthoringFrame::setBorderVariant(BorderVariant variant)
{
    m_borderVariant = variant;
    // The client edge is a 2 px sunken panel, and the strip's margin moves out one more pixel to
    // match.
    if (variant == BorderVariant::ClientEdge) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(2);
        tsQuestion->SetStartMargin(-3);
        tsQuestion->SetSoftTop(false);
    } else {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
        tsQuestion->SetStartMargin(-2);
        tsQuestion->SetSoftTop(true);
    }
    layoutPages();
    update();
}

void QuestionAuthoringFrame::layoutPage(const QRect &page)
{
    editorPage()->setGeometry(page);
}

void QuestionAuthoringFrame::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    layoutPages();
}

void QuestionAuthoringFrame::paintEvent(QPaintEvent *)
{
    // The frame paints its border itself (QFrame would take the text colour for it): one
    // button-shadow line, and with the client edge a button-face line inside it, so that the
    // sunken edge looks flat.
    QPainter painter(this);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(SystemColors::BtnShadow(this));
    // drawRect's outline covers one pixel past the rect, hence the -1 adjustment.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (m_borderVariant == BorderVariant::ClientEdge) {
        painter.setPen(SystemColors::BtnFace(this));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void QuestionAuthoringFrame::markModified()
{
    m_isModified = true;
    // Every cell change emits OnModified, not just the first.
    Q_EMIT OnModified(this);
}

void QuestionAuthoringFrame::refreshPreviewIfShown()
{
    if (IsPreviewShown())
        RefreshPreview();
}

QWidget *QuestionAuthoringFrame::boxOwner() const
{
    // Message boxes belong to the host's main window when there is one, otherwise to this frame's
    // window.
    if (m_host != nullptr && m_host->MainWindow() != nullptr)
        return m_host->MainWindow();
    return window();
}

bool QuestionAuthoringFrame::confirm(const InputVerdict &verdict)
{
    // The warning shows even when the input is accepted.
    if (!verdict.warning.isEmpty())
        WarningBox(boxOwner(), verdict.warning);
    if (!verdict.isAccepted)
        return false;
    // An accepted input with no confirmation text passes without asking; otherwise only Yes
    // passes.
    if (verdict.confirmation.isEmpty())
        return true;
    return WarningYesNoBox(boxOwner(), verdict.confirmation) == IDYES;
}
