/*
 * Edits a testlet's case study: an overview editor, or a paged view when the overview text is
 * long, above a page control with one tab per case-study page and a last "All" tab, and a two-tab
 * strip that chooses between the overview and the tabs. LoadItem fills everything from a testlet,
 * with tab pages made only when first shown; StoreItem writes back the active page and each tab's
 * item choice, and the overview and tabs only when something was modified. m_quiet counts nested
 * loads and restylings during which editor changes mark nothing, and EditorChange is where the
 * modified flag is set and the host is told. Replace All works through m_replaceRun and, in paged
 * texts, m_pagedReplace, whose replacements reach the overview or a page through keepReplaced.
 */
#include "CaseStudyFrameUnit.h"

#include "AuthoringHost.h"
#include "AuthoringRules.h"
#include "CasePageUnit.h"
#include "CaseStudyItemEditorUnit.h"

#include <BuiltInStyles.h>
#include <HelpSystem.h>
#include <LongTextEdit.h>
#include <MessageService.h>
#include <OXAComponents.h>
#include <OXAExams.h>
#include <OXAMessageDialog.h>
#include <OXASearch.h>
#include <PagedTextUndo.h>
#include <RVDocument.h>
#include <RVFCodec.h>
#include <RVPagedDocument.h>
#include <RichTextEditor.h>
#include <RichTextPagedView.h>
#include <RichTextView.h>
#include <TabPageControl.h>
#include <TabStrip.h>

#include <QEvent>
#include <QMenu>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Bounds, in minutes, for the inspector's Time Limit field; its validate step and its integer
// binding both use them.
constexpr qint32 minimumTimeLimit = 1;
constexpr qint32 maximumTimeLimit = 180;
// The work area's help topic: overview, tabs and items have none of their own.
constexpr int frameHelpContext = 303;

// The inspector's caption for a collection button: "(collection)" when it holds at least one
// entry, "(empty)" otherwise.
QString collectionText(bool hasAny)
{
    return hasAny ? u"(collection)"_s : u"(empty)"_s;
}

// The template of a new testlet's overview.
RVDocument defaultOverview(const QString &title)
{
    // The document is built item by item; paragraph starts a new paragraph and continued joins the
    // previous one in another style, so "Title: " and the bold title share one line.
    RVDocument document;
    auto paragraph = [&document](const QString &text) {
        document.items.append(RVItem::makeText(RVBuiltIn::MainText, 0, text, true));
    };
    auto continued = [&document](int style, const QString &text) {
        document.items.append(RVItem::makeText(style, 0, text, true, RVItemOption::ContinuesParagraph));
    };
    paragraph(u"TESTLET OVERVIEW"_s);
    // Each empty text adds a blank paragraph between the template's sections.
    paragraph(QString());
    paragraph(u"Title: "_s);
    continued(RVBuiltIn::MainTextBold, title);
    paragraph(QString());
    paragraph(u"The following testlet will present a Case Study followed by [count] multiple choice question(s), "
              "[count] create a tree question(s), [count] build list and reorder question(s) and [count] drop and "
              "connect question(s)."_s);
    paragraph(QString());
    paragraph(u"You will have [count] minutes to complete the testlet."_s);
    paragraph(QString());
    paragraph(u"For help on how to answer the questions, click the "_s);
    continued(RVBuiltIn::MainTextBold, u"Instuctions"_s);
    continued(RVBuiltIn::MainText, u" button on the question screen."_s);
    return document;
}

} // namespace

// The page list takes the frame's own style table here; SetRVStyle can later switch both the pages
// and every view to a style supplied from outside.
TCaseStudyFrame::TCaseStudyFrame(QWidget *parent)
    : QFrame(parent)
    , m_ownStyles(makeBuiltInStyleTable())
    , m_pages(m_ownStyles, false)
{
    setObjectName(u"CaseStudyFrame"_s);
    HelpSystem::setHelpContext(this, frameHelpContext);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    // The overview's content changes mark the frame modified only while m_quiet is zero, so
    // loading or restyling it is not taken as an edit.
    m_overview = new RichTextEditor(*m_styles, this);
    m_overview->setObjectName(u"rveOverview"_s);
    m_overview->document()->setUndoRedoEnabled(true);
    m_overview->setTextMargins(QMarginsF(2, 2, 2, 1));
    m_overview->installEventFilter(this);
    connect(m_overview->document(), &QTextDocument::contentsChanged, this, [this] {
        if (m_quiet == 0)
            EditorChange();
    });
    layout->addWidget(m_overview, 1);
    // Hidden until loadOverview gives it a long text; applyStripTab then shows it in place of the
    // editor.
    m_pagedOverview = new RichTextPagedView(*m_styles, this);
    m_pagedOverview->setObjectName(u"pgOverview"_s);
    m_pagedOverview->hide();
    connect(m_pagedOverview, &RichTextPagedView::editRequested, this,
            [this](qsizetype start, qsizetype end) { editPagedOverview(start, end); });
    // Undoing a Replace All run on the paged overview puts the old bytes back with the caret at
    // one spot, through putOverview.
    m_overviewUndo = new PagedTextUndo(
        *m_pagedOverview, [this](const QByteArray &bytes, qsizetype caret) { putOverview(bytes, caret, caret); });
    layout->addWidget(m_pagedOverview, 1);

    pcCaseStudy = new TabPageControl(this);
    pcCaseStudy->setObjectName(u"pcCaseStudy"_s);
    QFont font(u"Arial"_s);
    font.setPixelSize(13);
    pcCaseStudy->setFont(font);
    // "All" is the last tab.
    pcCaseStudy->Strip()->setCaptions([this](int index) { return index < PageCount() ? m_pages.Title(index) : u"All"_s; });
    tshAll = new QWidget(pcCaseStudy->PageArea());
    tshAll->setObjectName(u"tshAll"_s);
    auto *allLayout = new QVBoxLayout(tshAll);
    allLayout->setContentsMargins(0, 0, 0, 0);
    rvAll = new RichTextView(*m_styles, tshAll);
    rvAll->setObjectName(u"rvAll"_s);
    rvAll->setReadOnly(true);
    rvAll->setFrameShape(QFrame::NoFrame);
    ApplyAllViewMargins(*rvAll);
    allLayout->addWidget(rvAll);
    m_pagedAll = MakePagedAllView(*tshAll, *m_styles);
    tshAll->hide();
    // With no pages yet, the only tab is "All", and it is shown.
    pcCaseStudy->Strip()->setCount(1);
    pcCaseStudy->ShowPage(tshAll);
    pcCaseStudy->hide();
    // Every page the list makes is bound to the frame's change handlers and editor setup before it
    // is used.
    m_pages.SetOnPageMade([this](TCasePage &page) { BindPageEditor(page); });
    connect(pcCaseStudy, &TabPageControl::currentChanged, this, [this](int index) { pageChanged(index); });
    layout->addWidget(pcCaseStudy, 1);

    tsQuestion = new TOXATabSet(this);
    tsQuestion->setObjectName(u"tsQuestion"_s);
    tsQuestion->setFixedHeight(20);
    tsQuestion->SetTabs({u"Overview"_s, u"Case Study"_s});
    tsQuestion->SetStartMargin(-2);
    tsQuestion->SetSoftTop(true);
    tsQuestion->SetTabIndex(overviewTab);
    connect(tsQuestion, &TOXATabSet::OnClick, this, [this] { applyStripTab(); });
    layout->addWidget(tsQuestion);
}

// m_lastPage is cleared so no later page change stores into a page that Clear has freed.
TCaseStudyFrame::~TCaseStudyFrame()
{
    // The pages free their sheets while the page control still exists; the focus moving among
    // them tells the host nothing, as the host may be going too.
    m_isEnterConnected = false;
    m_editorEnter = nullptr;
    pcCaseStudy->ShowPage(nullptr);
    m_lastPage = nullptr;
    m_pages.Clear();
}

void TCaseStudyFrame::SetDocumentPageState(std::function<quint8()> page, std::function<bool()> showAnswer)
{
    m_documentPage = std::move(page);
    m_documentShowAnswer = std::move(showAnswer);
}

void TCaseStudyFrame::SetRVStyle(TRVStyle *style)
{
    // A null style restores the frame's own table. The restyling runs quietly, so it does not mark
    // the testlet modified.
    m_styles = style != nullptr ? style : &m_ownStyles;
    m_pages.SetStyle(*m_styles);
    const QScopedValueRollback quiet(m_quiet, m_quiet + 1);
    m_overview->setStyles(*m_styles);
    m_pagedOverview->pageView()->setStyles(*m_styles);
    rvAll->setStyles(*m_styles);
    m_pagedAll->pageView()->setStyles(*m_styles);
}

// A null menu is only recorded. A page's editor reads m_editorMenu when it is made, so page
// editors made before the menu is set do not get it.
void TCaseStudyFrame::SetEditorPopupMenu(QMenu *menu)
{
    m_editorMenu = menu;
    if (menu == nullptr)
        return;
    m_overview->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_overview, &QWidget::customContextMenuRequested, menu,
            [menu, editor = m_overview](const QPoint &at) { menu->popup(editor->mapToGlobal(at)); });
}

// ---- modification and the editors -----------------------------------------------------------

void TCaseStudyFrame::EditorChange()
{
    // The modified flag is set even while the notifier is disconnected, as LoadItem does with it;
    // only the host callback is skipped.
    m_isModified = true;
    if (m_isNotifierConnected && m_modifiedNotifier)
        m_modifiedNotifier();
}

void TCaseStudyFrame::BindPageEditor(TCasePage &page)
{
    // Loading an item or a page's own text into an editor comes through here too, so it is ignored
    // while m_quiet is nonzero.
    page.SetOnEditorChange([this] {
        if (m_quiet == 0)
            EditorChange();
    });
    page.SetOnModified([this] {
        // A tab may have a new title.
        pcCaseStudy->Strip()->captionsChanged();
        if (m_quiet == 0)
            EditorChange();
    });
    // A page makes its editor when it is first shown.
    page.SetOnEditorCreated([this](RichTextEditor &editor) {
        // The same event filter as the overview's, so focusing a page editor also reports it to
        // the host through m_editorEnter.
        editor.installEventFilter(this);
        editor.document()->setUndoRedoEnabled(true);
        if (QMenu *menu = m_editorMenu) {
            editor.setContextMenuPolicy(Qt::CustomContextMenu);
            connect(&editor, &QWidget::customContextMenuRequested, menu,
                    [menu, editor = &editor](const QPoint &at) { menu->popup(editor->mapToGlobal(at)); });
        }
    });
}

// Any watched RichTextView gaining focus is reported to the host. The event is still passed on, so
// nothing is filtered out.
bool TCaseStudyFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && m_isEnterConnected && m_editorEnter) {
        if (auto *editor = qobject_cast<RichTextView *>(watched))
            m_editorEnter(editor);
    }
    return QFrame::eventFilter(watched, event);
}

// ---- the page strip and the page control ----------------------------------------------------

void TCaseStudyFrame::SelectStripTab(int tab)
{
    // The index is set only when it differs, but the visibility is applied every time, so a change
    // in whether the overview is paged takes effect even on the same tab.
    if (tsQuestion->TabIndex() != tab)
        tsQuestion->SetTabIndex(tab);
    applyStripTab();
}

void TCaseStudyFrame::applyStripTab()
{
    // On the Overview tab exactly one of the editor and the paged view is visible, chosen by
    // IsOverviewPaged.
    const bool showTabs = tsQuestion->TabIndex() == caseStudyTab;
    m_overview->setVisible(!showTabs && !IsOverviewPaged());
    m_pagedOverview->setVisible(!showTabs && IsOverviewPaged());
    pcCaseStudy->setVisible(showTabs);
}

bool TCaseStudyFrame::isAllActive() const
{
    // "All" sits at index PageCount(), for example 3 with three pages.
    return pcCaseStudy->currentIndex() == PageCount();
}

// Read answers from what the list holds, so a page that was never shown is not made just to count
// its items.
int TCaseStudyFrame::pageItemCount(int index) const
{
    int count = 0;
    m_pages.Read(index, [&count](const TCasePage &page) { count = page.ItemCount(); });
    return count;
}

// -1 for "All" or when nothing is current, so callers can tell a real page from the "All" tab.
int TCaseStudyFrame::ActivePageIndex() const
{
    const int current = pcCaseStudy->currentIndex();
    return current >= 0 && current < PageCount() ? current : -1;
}

// An index out of range shows "All": with three pages, 5 or -1 both become 3.
void TCaseStudyFrame::ActivatePage(int index)
{
    pcCaseStudy->setCurrentIndex(index >= 0 && index < PageCount() ? index : PageCount());
}

void TCaseStudyFrame::setTabCount()
{
    // The count changes with the strip's signals blocked, so resizing it does not act as a tab
    // change.
    const QSignalBlocker blocker(pcCaseStudy->Strip());
    pcCaseStudy->Strip()->setCount(PageCount() + 1);
}

// With no page active the "All" sheet is shown. Otherwise the page's sheet is made on first need;
// that runs quietly because making it loads stored text into the editor.
void TCaseStudyFrame::showCurrentSheet()
{
    const int index = ActivePageIndex();
    if (index < 0) {
        pcCaseStudy->ShowPage(tshAll);
        return;
    }
    const QScopedValueRollback quiet(m_quiet, m_quiet + 1);
    pcCaseStudy->ShowPage(m_pages.Page(index).MakeSheet(pcCaseStudy->PageArea()));
}

// Runs on every page-control change; m_lastPage is the page that was shown, or null when it was
// "All".
void TCaseStudyFrame::pageChanged(int)
{
    // The tab left stores its current item now, before "All" is built from the items.
    if (m_lastPage != nullptr)
        m_lastPage->StoreCurrent();
    showCurrentSheet();
    const int index = ActivePageIndex();
    // Only a page the list has already made is remembered; showCurrentSheet has just made the
    // active one.
    m_lastPage = index >= 0 ? m_pages.MadePage(index) : nullptr;
    if (isAllActive())
        BuildAllView();
}

// Appending and inserting the tab run quietly, so the new tab is selected and then marked modified
// exactly once.
void TCaseStudyFrame::AddPage(const QString &title)
{
    {
        const QScopedValueRollback quiet(m_quiet, m_quiet + 1);
        m_pages.Append(title);
        pcCaseStudy->Strip()->insertTabs(PageCount() - 1, 1);
    }
    ActivatePage(PageCount() - 1);
    EditorChange();
}

// An index out of range does nothing and marks nothing.
void TCaseStudyFrame::DeletePage(int index)
{
    if (index < 0 || index >= PageCount())
        return;
    {
        const QScopedValueRollback quiet(m_quiet, m_quiet + 1);
        // Cleared before the erase, so a tab change raised while removing the tab does not store
        // into the erased page.
        if (m_lastPage == m_pages.MadePage(index))
            m_lastPage = nullptr;
        m_pages.Erase(index);
        pcCaseStudy->Strip()->removeTab(index);
        showCurrentSheet();
        const int active = ActivePageIndex();
        // The page now shown becomes the one whose current item is stored on the next change.
        m_lastPage = active >= 0 ? m_pages.MadePage(active) : nullptr;
    }
    EditorChange();
}

void TCaseStudyFrame::SwapPages(int a, int b)
{
    // Swapping a page with itself or with an index out of range does nothing.
    if (a < 0 || b < 0 || a >= PageCount() || b >= PageCount() || a == b)
        return;
    {
        const QScopedValueRollback quiet(m_quiet, m_quiet + 1);
        // The page shown stays shown, under its new index.
        const int current = pcCaseStudy->currentIndex();
        m_pages.Swap(a, b);
        pcCaseStudy->Strip()->captionsChanged();
        // The shown page's index moves with it: with current == a it becomes b. Signals are
        // blocked, so pageChanged does not store the item or rebuild the sheet of what is still
        // the same page.
        if (current == a || current == b) {
            const QSignalBlocker blocker(pcCaseStudy->Strip());
            pcCaseStudy->setCurrentIndex(current == a ? b : a);
        }
    }
    EditorChange();
}

void TCaseStudyFrame::BuildAllView()
{
    ::BuildAllView(*rvAll, *m_pagedAll, m_pages);
}

// ---- redraw lock -------------------------------------------------------------------------------

void TCaseStudyFrame::BeginRedrawLock()
{
    // Nested locks count up. Only the outermost one turns off updates, and only while the frame is
    // visible.
    if (m_redrawLock++ == 0 && isVisible())
        setUpdatesEnabled(false);
}

void TCaseStudyFrame::EndRedrawLock()
{
    // An unmatched end is ignored, so the count never goes below zero.
    if (m_redrawLock == 0)
        return;
    // The last end turns updates back on, lays the frame out again and repaints it once.
    if (--m_redrawLock == 0 && isVisible()) {
        setUpdatesEnabled(true);
        if (layout() != nullptr)
            layout()->activate();
        update();
    }
}

// ---- loading, storing, clearing ----------------------------------------------------------------

bool TCaseStudyFrame::IsOverviewPaged() const
{
    // The paged view has a document only while the overview is too long for the editor.
    return m_pagedOverview->document() != nullptr;
}

void TCaseStudyFrame::loadOverview(const QByteArray &bytes)
{
    // readIfLong gives a document only for a long text. Its bytes are then kept as the overview's
    // stored form, and the editor is emptied so only one widget holds the text.
    std::unique_ptr<RVPagedDocument> paged = RVPagedDocument::readIfLong(bytes, styleCountsOf(*m_styles));
    m_overviewBytes = paged ? bytes : QByteArray();
    // Undo steps from an earlier text would not fit the new one.
    m_overviewUndo->clear();
    if (paged)
        m_overview->clearDocument();
    else
        m_overview->loadDocument(bytes);
    m_pagedOverview->setDocument(std::move(paged));
    applyStripTab();
}

// Answers true at once when the overview is not paged. Otherwise takeIntoEditor decides, with the
// callback loading the kept bytes into the editor. On success the bytes are dropped, as the editor
// now holds the text and StoreItem saves from it.
bool TCaseStudyFrame::editPagedOverview(qsizetype start, qsizetype end)
{
    if (!IsOverviewPaged())
        return true;
    const QScopedValueRollback quiet(m_quiet, m_quiet + 1);
    const bool isTaken = takeIntoEditor(this, *m_pagedOverview, *m_overview, u"overview"_s, start, end,
                                        [this] { m_overview->loadDocument(m_overviewBytes); });
    if (isTaken)
        m_overviewBytes = QByteArray();
    return isTaken;
}

void TCaseStudyFrame::FillDefaultOverview()
{
    const QScopedValueRollback quiet(m_quiet, m_quiet + 1);
    // The title comes from the loaded testlet, or is empty when none is loaded.
    m_overview->setRVDocument(defaultOverview(m_testlet != nullptr ? m_testlet->Title() : QString()));
    // The template goes into the testlet at the next store.
    m_isModified = true;
}

void TCaseStudyFrame::LoadItem(DocumentItem *item)
{
    // Any Replace All run is closed first, even when the item turns out not to be a testlet and
    // nothing else changes.
    closeReplaceRun();
    auto *testlet = dynamic_cast<TTestlet *>(item);
    if (testlet == nullptr)
        return;
    {
        // The host is not notified and editor changes mark nothing for the whole load. The scope
        // guard ends the redraw lock on every way out of the block.
        const QScopedValueRollback disconnect(m_isNotifierConnected, false);
        const QScopedValueRollback quiet(m_quiet, m_quiet + 1);
        BeginRedrawLock();
        const auto unlock = qScopeGuard([this] { EndRedrawLock(); });
        ClearItem();
        m_isModified = false;
        m_testlet = testlet;
        if (testlet->CaseStudy().isEmpty()) {
            FillDefaultOverview();
        } else {
            loadOverview(testlet->CaseStudy());
        }
        // The tabs are read from the testlet; a tab makes its page when it is first shown.
        m_pages.Load(*testlet, false);
        setTabCount();
        // Adding pages marks nothing; only the template does.
        m_isModified = testlet->CaseStudy().isEmpty();
        // The page remembered while the program runs ("All" included); 0 for a testlet read from a file.
        {
            const QSignalBlocker blocker(pcCaseStudy->Strip());
            // Bounded to 0..PageCount(): with two pages a stored 5 becomes 2, the "All" tab. The
            // signal is blocked, so the steps pageChanged would take follow by hand.
            pcCaseStudy->setCurrentIndex(qBound(0, testlet->ActivePage(), PageCount()));
        }
        showCurrentSheet();
        const int active = ActivePageIndex();
        m_lastPage = active >= 0 ? m_pages.MadePage(active) : nullptr;
        if (isAllActive())
            BuildAllView();
    }
    // The inspector is built after the block, once the notifier and m_quiet are back to what they
    // were.
    buildInspector();
}

// Only the testlet that was loaded is written; any other item is ignored.
void TCaseStudyFrame::StoreItem(DocumentItem *item)
{
    auto *testlet = dynamic_cast<TTestlet *>(item);
    if (testlet == nullptr || testlet != m_testlet)
        return;
    // The active page and each made page's item choice are written even when nothing was modified.
    // -1, when nothing is current, is stored as 0.
    testlet->SetActivePage(qMax(0, pcCaseStudy->currentIndex()));
    m_pages.ForEachMade([](TCasePage &page) { page.StoreCurrent(); });
    for (int i = 0; i < PageCount() && i < testlet->TabCount(); ++i) {
        const TCasePage *page = m_pages.MadePage(i);
        // Only tabs whose page was made and has items get an active item; tabs never shown keep
        // what they had.
        if (TCaseStudyTab *tab = testlet->GetTab(i); tab != nullptr && page != nullptr && page->ItemCount() > 0)
            tab->SetActiveItem(page->CurrentItem());
    }
    if (!m_isModified)
        return;
    // The tabs never shown move over as they were read.
    std::vector<std::unique_ptr<TCaseStudyTab>> tabs = m_pages.TakeStoredTabs(*testlet);
    testlet->ClearTabs();
    // A paged overview is saved from its kept bytes, because the editor is empty while the paged
    // view shows it.
    testlet->SetCaseStudy(IsOverviewPaged() ? m_overviewBytes : m_overview->saveDocument());
    testlet->SetTabCount(int(tabs.size()));
    for (size_t i = 0; i < tabs.size(); ++i)
        testlet->SetTab(int(i), std::move(tabs[i]));
    m_isModified = false;
}

void TCaseStudyFrame::ClearItem()
{
    // The replace runs end before their texts are cleared.
    m_replaceRun.close();
    // The texts go: what a run replaced in them goes with them.
    m_pagedReplace.cancel();
    BeginRedrawLock();
    // Focus moving while the editors empty is not reported to the host.
    const QScopedValueRollback noEnter(m_isEnterConnected, false);
    const QScopedValueRollback quiet(m_quiet, m_quiet + 1);
    const auto unlock = qScopeGuard([this] { EndRedrawLock(); });
    m_testlet = nullptr;
    m_overview->clearDocument();
    m_pagedOverview->clearDocument();
    m_overviewBytes = QByteArray();
    m_overviewUndo->clear();
    applyStripTab();
    m_lastPage = nullptr;
    // The "All" sheet is shown before the pages are freed, so the page control never holds a freed
    // sheet.
    pcCaseStudy->ShowPage(tshAll);
    m_pages.Clear();
    setTabCount();
    rvAll->clearDocument();
    m_pagedAll->clearDocument();
    m_itemHelp.clear();
}

// ---- IQuestionDesignerFrame ------------------------------------------------------------------

void TCaseStudyFrame::SetVisible(bool value)
{
    // Before showing, the frame takes the size of its parent's contents area.
    if (value) {
        if (QWidget *panel = parentWidget())
            resize(panel->contentsRect().size());
    }
    setVisible(value);
}

quint8 TCaseStudyFrame::GetActivePage() const
{
    // Without a provider the active page is 0 and the answer is not shown.
    return m_documentPage ? m_documentPage() : 0;
}

bool TCaseStudyFrame::GetShowAnswer() const
{
    return m_documentShowAnswer ? m_documentShowAnswer() : false;
}

void TCaseStudyFrame::ResetView()
{
    ClearItem();
    SelectStripTab(overviewTab);
}

void TCaseStudyFrame::ShowEditorPage()
{
    SelectStripTab(overviewTab);
}

void TCaseStudyFrame::FocusQuestionText()
{
    // Focuses whichever overview widget is in use, and only when it can take focus.
    QWidget *overview = IsOverviewPaged() ? static_cast<QWidget *>(m_pagedOverview) : m_overview;
    if (overview->isVisible() && overview->isEnabled())
        overview->setFocus(Qt::OtherFocusReason);
}

// The overview editor on the Overview tab, even while the overview is paged. On the Case Study tab
// View() makes the page's widgets when needed; "All" gives null.
RichTextView *TCaseStudyFrame::ActiveEditor() const
{
    if (tsQuestion->TabIndex() == overviewTab)
        return m_overview;
    const int index = ActivePageIndex();
    return index >= 0 ? m_pages.Page(index).View() : nullptr;
}

// A page is returned only on the Case Study tab, with a page active and its text shown a part at a
// time.
TCasePage *TCaseStudyFrame::activePagedPage() const
{
    const int index = ActivePageIndex();
    if (tsQuestion->TabIndex() == overviewTab || index < 0)
        return nullptr;
    TCasePage &page = m_pages.Page(index);
    return page.IsPaged() ? &page : nullptr;
}

RichTextPagedView *TCaseStudyFrame::activePagedView() const
{
    if (tsQuestion->TabIndex() == overviewTab)
        return IsOverviewPaged() ? m_pagedOverview : nullptr;
    const TCasePage *page = activePagedPage();
    return page != nullptr ? page->PagedView() : nullptr;
}

// Replacement during a run is done in the paged text itself. Otherwise a paged overview or page is
// first moved into its editor with its selection, and a refusal there leaves the text untouched
// and answers false.
bool TCaseStudyFrame::InsertText(const QString &text)
{
    // Replace All replaces in a text shown a part at a time without taking it whole.
    if (RichTextPagedView *paged = activePagedView(); paged != nullptr && m_replaceRun.isActive())
        return replaceInPaged(*paged, text);
    if (tsQuestion->TabIndex() == overviewTab
        && !editPagedOverview(m_pagedOverview->selectionStart(), m_pagedOverview->selectionEnd()))
        return false;
    // A text shown a part at a time goes into the editor first, the selection with it.
    if (TCasePage *page = activePagedPage();
        page != nullptr
        && !page->EditPaged(page->PagedView()->selectionStart(), page->PagedView()->selectionEnd()))
        return false;
    // The replacement goes through the run, so a Replace All run can track what it replaced.
    if (RichTextView *editor = ActiveEditor())
        m_replaceRun.replaceSelection(*editor, text);
    return true;
}

bool TCaseStudyFrame::replaceInPaged(RichTextPagedView &paged, const QString &text)
{
    // A new paged view ends the run held for any other text before starting on this one. On the
    // Case Study tab without a paged page there is nothing to replace, and true is answered.
    if (!m_pagedReplace.holds(&paged)) {
        closeReplaceRun();
        const TCasePage *page = activePagedPage();
        const bool isOverview = &paged == m_pagedOverview;
        if (!isOverview && page == nullptr)
            return true;
        const QByteArray bytes = isOverview ? m_overviewBytes : page->PagedBytes();
        const QString what = isOverview ? u"overview"_s : u"case study text"_s;
        // Starting can fail, and then nothing is replaced. A started run hands each change to
        // keepReplaced.
        if (!m_pagedReplace.start(this, paged, bytes, what, *m_styles,
                                  [this](const PagedTextReplace::Change &change) { keepReplaced(change); }))
            return false;
    }
    m_pagedReplace.replaceSelection(m_replaceRun, text);
    return true;
}

void TCaseStudyFrame::keepReplaced(const PagedTextReplace::Change &change)
{
    // The overview's new bytes are kept and shown, and the change goes into the overview's own
    // undo.
    if (change.view == m_pagedOverview) {
        putOverview(change.after.bytes, change.selectionStart, change.selectionEnd);
        m_overviewUndo->add(change);
        return;
    }
    // The page whose paged view made the change takes its text. Pages not yet made have no paged
    // view and are skipped.
    m_pages.ForEachMade([&change](TCasePage &page) {
        if (page.PagedView() == change.view)
            page.KeepReplacedText(change);
    });
}

void TCaseStudyFrame::putOverview(const QByteArray &bytes, qsizetype start, qsizetype end)
{
    // Ignored once the overview has moved into the editor; the undo callback can still call it
    // then.
    if (!IsOverviewPaged())
        return;
    m_overviewBytes = bytes;
    showPagedBytes(*m_pagedOverview, bytes, start, end, *m_styles);
    if (m_quiet == 0)
        EditorChange();
}

void TCaseStudyFrame::closeReplaceRun()
{
    // The run's block in the copy ends before the copy goes.
    m_replaceRun.close();
    m_pagedReplace.finish();
}

void TCaseStudyFrame::BeginReplaceAll()
{
    // m_leftTabs counts the tabs a run leaves, which searchHitPage releases along the way.
    m_replaceRun.start();
    m_leftTabs.restart();
}

void TCaseStudyFrame::EndReplaceAll()
{
    // Closing first ends the paged edit before the run itself finishes; the caret is then scrolled
    // into view.
    closeReplaceRun();
    m_replaceRun.finish();
    if (RichTextView *editor = ActiveEditor())
        editor->ensureCursorVisible();
}

QString TCaseStudyFrame::GetSelectedText() const
{
    // In order: a selection held by a paged Replace All run, then a paged overview's or paged
    // page's own selection, then the editor's selection as the run sees it.
    if (m_pagedReplace.holds(activePagedView()) && activePagedView() != nullptr)
        return m_pagedReplace.selection().selectedText();
    if (tsQuestion->TabIndex() == overviewTab && IsOverviewPaged())
        return m_pagedOverview->pageView()->textCursor().selectedText();
    if (const TCasePage *page = activePagedPage())
        return page->PagedView()->pageView()->textCursor().selectedText();
    RichTextView *editor = ActiveEditor();
    return editor != nullptr ? m_replaceRun.selection(*editor).selectedText() : QString();
}

void TCaseStudyFrame::MoveCaretToEnd()
{
    GoToLastTab();
    if (PageCount() == 0)
        return;
    if (const TCasePage *page = activePagedPage()) {
        RichTextPagedView &paged = *page->PagedView();
        // A zero-length selection at the end of the plain text puts the paged view's caret after
        // its last character.
        paged.selectRange(paged.document()->plainText().size(), 0);
        return;
    }
    if (RichTextView *editor = ActiveEditor())
        editor->moveCursor(QTextCursor::End);
}

void TCaseStudyFrame::GoToFirstTab()
{
    // Selects the first item and the first page; the strip tab is left as it is.
    if (PageCount() == 0)
        return;
    TCasePage &first = m_pages.Page(0);
    if (first.ItemCount() > 0)
        first.SelectItem(0);
    ActivatePage(0);
}

void TCaseStudyFrame::GoToLastTab()
{
    // Switches to the Case Study tab first, even when there are no pages. The last item is
    // selected only when there is more than one.
    SelectStripTab(caseStudyTab);
    if (PageCount() == 0)
        return;
    TCasePage &last = m_pages.Page(PageCount() - 1);
    if (last.ItemCount() > 1)
        last.SelectItem(last.ItemCount() - 1);
    ActivatePage(PageCount() - 1);
}

// ---- inspector ---------------------------------------------------------------------------------

InspectorItemId TCaseStudyFrame::remember(InspectorItemId item, const QString &name, const QString &description)
{
    // Records the inspector item's name and help text; ItemNamed answers a negative id for a name
    // not recorded.
    return m_itemHelp.remember(item, name, description);
}

InspectorItemId TCaseStudyFrame::ItemNamed(const QString &name) const
{
    return m_itemHelp.itemNamed(name);
}

void TCaseStudyFrame::refreshItem(const QString &name)
{
    // Nothing is refreshed without an inspector or for a name never recorded.
    if (m_inspector != nullptr && ItemNamed(name) >= 0)
        m_inspector->Refresh(ItemNamed(name));
}

void TCaseStudyFrame::RebuildInspector()
{
    RebuildInspectorItems(m_inspector, m_host, [this] { buildInspector(); });
}

void TCaseStudyFrame::ShowPropertyHelp(InspectorItemId item)
{
    m_itemHelp.show(m_host, item);
}

void TCaseStudyFrame::buildInspector()
{
    // Old item ids are forgotten first, so without an inspector or a testlet the help map stays
    // empty.
    m_itemHelp.clear();
    if (m_inspector == nullptr || m_testlet == nullptr)
        return;
    m_inspector->SetOnCategoryTypeChanged([this] { RebuildInspector(); });
    m_inspector->SetOnItemSelected([this](InspectorItemId item) { ShowPropertyHelp(item); });
    // The inspector reads copies held in the frame; a field's changed handler writes its copy back
    // to the testlet and marks the frame modified.
    m_exhibitsText = collectionText(m_testlet->ExhibitCount() >= 1);
    m_tabsText = collectionText(PageCount() >= 1);
    m_title = m_testlet->Title();
    m_timeLimit = m_testlet->TimeLimit();

    InspectorItemId parent = m_inspector->Root();
    // In category mode the root is unsorted and the fields go under a "Testlet" category;
    // otherwise they sit sorted at the root.
    if (m_inspector->GetCategoryType() == IInspectorBinding::CategoryType::Category) {
        m_inspector->SetSorted(parent, false);
        parent = m_inspector->AddCategory(parent, u"Testlet"_s);
    } else {
        m_inspector->SetSorted(parent, true);
    }

    ButtonBinding exhibits;
    exhibits.get = [this] { return m_exhibitsText; };
    exhibits.click = [this] { EditExhibits(); };
    remember(m_inspector->AddButton(parent, u"Exhibits"_s, exhibits), u"Exhibits"_s,
             u"A collection of exhibits associated with the case study."_s);

    ButtonBinding tabs;
    tabs.get = [this] { return m_tabsText; };
    tabs.click = [this] { EditTabs(); };
    remember(m_inspector->AddButton(parent, u"Tabs"_s, tabs), u"Tabs"_s, u"A collection of case study tabs."_s);

    StringBinding title;
    title.get = [this] { return m_title; };
    title.set = [this](const QString &value) { m_title = value; };
    title.changed = [this] {
        if (m_testlet == nullptr)
            return;
        m_testlet->SetTitle(m_title);
        EditorChange();
    };
    remember(m_inspector->AddString(parent, u"Title"_s, title), u"Title"_s, u"Defines the title for the case study."_s);

    IntegerBinding timeLimit;
    timeLimit.minimum = minimumTimeLimit;
    timeLimit.maximum = maximumTimeLimit;
    timeLimit.get = [this] { return m_timeLimit; };
    timeLimit.set = [this](const qint32 &value) { m_timeLimit = value; };
    timeLimit.validate = [this](const QString &typed) {
        // The typed text must be an integer from 1 to 180. Any warning is shown before the verdict
        // is returned, over the host's main window, or this frame's window without a host.
        const InputVerdict verdict = AuthoringRules::CheckIntegerInRange(typed, minimumTimeLimit, maximumTimeLimit);
        if (!verdict.warning.isEmpty())
            WarningBox(m_host != nullptr ? m_host->MainWindow() : window(), verdict.warning);
        return verdict.isAccepted;
    };
    timeLimit.changed = [this] {
        if (m_testlet == nullptr)
            return;
        m_testlet->SetTimeLimit(m_timeLimit);
        EditorChange();
    };
    remember(m_inspector->AddInteger(parent, u"Time Limit (min.)"_s, timeLimit), u"Time Limit (min.)"_s,
             u"Defines the time limit for answering the testlet questions."_s);
}

void TCaseStudyFrame::EditExhibits()
{
    if (m_testlet == nullptr || m_host == nullptr)
        return;
    // The host edits copies: when it answers false, the testlet, the caption and the modified flag
    // stay as they were.
    QByteArray stream = m_testlet->Exhibits();
    qint32 count = m_testlet->ExhibitCount();
    if (!m_host->EditExhibits(this, stream, count))
        return;
    m_testlet->SetExhibits(stream);
    m_testlet->SetExhibitCount(count);
    m_exhibitsText = collectionText(count >= 1);
    refreshItem(u"Exhibits"_s);
    EditorChange();
}

void TCaseStudyFrame::EditTabs()
{
    if (m_testlet == nullptr)
        return;
    {
        // The dialog is destroyed at the end of this block, before the captions, "All" and the
        // Tabs caption are refreshed. This method marks nothing modified itself.
        TCaseStudyPagesForm dialog(this);
        dialog.Setup(*this);
        messageService().execDialog(dialog);
    }
    pcCaseStudy->Strip()->captionsChanged();
    if (isAllActive())
        BuildAllView();
    m_tabsText = collectionText(PageCount() >= 1);
    refreshItem(u"Tabs"_s);
}
