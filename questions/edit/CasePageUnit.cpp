/*
 * TCasePage holds a case-study tab's title, its item titles and streams, and either its raw
 * content bytes or, once shown, the widgets that display them. MakeSheet makes only an empty
 * sheet. Its first show, or any accessor that needs the view, builds the radio panel and a viewer
 * or editor, and moves the kept bytes into it. A long text goes into a paged view instead of the
 * document; edits are taken into the editor on request, and paged replacements are recorded for
 * undo. The free functions fill a page from a stored tab, build the combined "All" view, and
 * search either the shown widget or the stored streams.
 */
#include "CasePageUnit.h"

#include "CasePageList.h"

#include <BuiltInStyles.h>
#include <LongTextEdit.h>
#include <OXAExams.h>
#include <PagedTextUndo.h>
#include <RVDocument.h>
#include <RVFCodec.h>
#include <RVPagedDocument.h>
#include <RadioPanel.h>
#include <RichTextEditor.h>
#include <RichTextPagedView.h>
#include <RichTextView.h>

#include <OXASearch.h>

#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// Paragraph styles of the "All" view's headings.
constexpr int caseStudyHeader = 4;
constexpr int caseStudyHeaderWithSubitem = 5;
constexpr int caseStudySubHeader = 6;

// Builds a one-paragraph stored document holding text in bold. A list item gets a list marker
// first, with the text continuing its paragraph. paraNo is passed through to every item, and the
// serialized bytes can be joined with stored texts.
QByteArray heading(const QString &text, int paraNo, bool isListItem)
{
    RVDocument document;
    if (isListItem) {
        document.items.append(RVItem::makeListMarker(RVBuiltIn::CaseStudySubHeader, 0, 1, false, paraNo));
        document.items.append(RVItem::makeText(RVBuiltIn::MainTextBold, paraNo, text, true,
                                               RVItemOption::ContinuesParagraph));
    } else {
        document.items.append(RVItem::makeText(RVBuiltIn::MainTextBold, paraNo, text, true));
    }
    return writeRVFDocument(document);
}

// A case-study sheet: the first time it is shown, its page makes the widgets on it.
class CaseSheet : public QWidget
{
public:
    CaseSheet(std::function<void()> onShow, QWidget *parent)
        : QWidget(parent)
        , m_onShow(std::move(onShow))
    {
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        // The callback runs before the base handler, so the widgets exist by the time the sheet is
        // shown; after the first time createWidgets returns at once.
        m_onShow();
        QWidget::showEvent(event);
    }

private:
    std::function<void()> m_onShow;
};

} // namespace

TCasePage::TCasePage(TRVStyle &style, const QString &title, bool readOnly)
    : m_title(title)
    , m_style(style)
    , m_isReadOnly(readOnly)
{
}

TCasePage::~TCasePage()
{
    // The sheet may have been made with no parent, so the page deletes it itself.
    delete m_sheet.data();
}

void TCasePage::makeSheet()
{
    if (m_sheet == nullptr)
        m_sheet = new CaseSheet([this] { createWidgets(); }, nullptr);
}

QWidget *TCasePage::MakeSheet(QWidget *parent)
{
    makeSheet();
    // setParent hides a widget, so it is called only when the parent really changes, which leaves
    // a sheet already in place visible.
    if (m_sheet->parentWidget() != parent)
        m_sheet->setParent(parent);
    return m_sheet;
}

void TCasePage::createWidgets()
{
    // A non-null m_view marks widgets already made, which makes repeated calls return at once.
    if (m_view != nullptr)
        return;
    makeSheet();
    QWidget *sheet = m_sheet;
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_radioPanel = new TRadioPanel(sheet);
    m_radioPanel->SetTopMargin(5);
    m_radioPanel->SetBottomMargin(5);
    // The panel is hidden while there are no items; AddItem shows it.
    m_radioPanel->setVisible(!m_itemTitles.empty());
    layout->addWidget(m_radioPanel);
    for (const QString &title : m_itemTitles)
        m_radioPanel->AddButton(title);
    // Checks the current item's button, or none when m_currentItem is -1.
    m_radioPanel->SetChecked(m_currentItem);
    QObject::connect(m_radioPanel, &TCustomRadioPanel::OnChange, sheet, [this] { RadioClick(); });

    // An editing page types into an editor; the Manager's pages only show their text.
    if (m_isReadOnly)
        m_view = new RichTextView(m_style, sheet);
    else
        m_view = new RichTextEditor(m_style, sheet);
    m_view->setFrameShape(QFrame::NoFrame);
    applyViewMargins();
    if (m_isReadOnly) {
        m_view->setReadOnly(true);
        m_view->setTextInteractionFlags(Qt::NoTextInteraction);
        m_view->setContextMenuPolicy(Qt::NoContextMenu);
    }
    layout->addWidget(m_view, 1);
    // The text kept so far, the current item's or the tab's own, lives in the view from here on.
    const QByteArray own = std::exchange(m_content, {});
    // With items, the view loads the current item's stream and the tab's own bytes are dropped;
    // m_currentItem 1 loads m_streams[1].
    LoadContent(m_currentItem >= 0 ? m_streams[size_t(m_currentItem)] : own);
    // A child added to a sheet that is already visible would stay hidden unless shown explicitly.
    if (sheet->isVisible())
        TextWidget()->show();
    if (!m_isReadOnly) {
        QObject::connect(m_view->document(), &QTextDocument::contentsChanged, sheet, [this] {
            // m_isLoading keeps content that is loaded into the view from counting as the author's
            // edit.
            if (!m_isLoading && m_onEditorChange)
                m_onEditorChange();
        });
        if (m_onEditorCreated)
            m_onEditorCreated(*Editor());
    }
}

void TCasePage::createWidgetsShown() const
{
    // Making the widgets changes nothing the page holds, only how it is shown.
    const_cast<TCasePage *>(this)->createWidgets();
}

RichTextView *TCasePage::View() const
{
    createWidgetsShown();
    return m_view;
}

TRadioPanel *TCasePage::RadioPanel() const
{
    createWidgetsShown();
    return m_radioPanel;
}

void TCasePage::SetOnEditorCreated(std::function<void(RichTextEditor &)> handler)
{
    m_onEditorCreated = std::move(handler);
    // A handler set after the editor exists runs at once, so it sees the editor whichever of the
    // two comes first.
    if (m_onEditorCreated && HasWidgets() && !m_isReadOnly)
        m_onEditorCreated(*Editor());
}

void TCasePage::applyViewMargins()
{
    // A viewer: 10 on the left, top and right, none below; an editor: 1 all round.
    m_view->setTextMargins(m_isReadOnly ? QMarginsF(10, 10, 10, 0) : QMarginsF(1, 1, 1, 1));
}

RichTextEditor *TCasePage::Editor() const
{
    return m_isReadOnly ? nullptr : static_cast<RichTextEditor *>(View());
}

void TCasePage::modified()
{
    if (m_onModified)
        m_onModified();
}

void TCasePage::AddItem(const QString &title, bool takeEditor)
{
    createWidgets();
    QByteArray stream;
    // Only the first item taken into the editor inherits the text shown so far; every later item
    // starts empty.
    if (ItemCount() == 0 && takeEditor)
        stream = Content();
    m_streams.push_back(stream);
    m_itemTitles.push_back(title);
    const int added = m_radioPanel->AddButton(title);
    m_radioPanel->show();
    // Without takeEditor the item is only added, and the current item stays as it was, -1 for a
    // first item.
    if (takeEditor) {
        // The first item already holds what the view shows.
        if (ItemCount() == 1)
            m_currentItem = 0;
        m_radioPanel->SetChecked(added);
        ShowItem(ItemCount() - 1);
    }
    modified();
}

void TCasePage::DeleteItem(int index)
{
    if (index < 0 || index >= ItemCount())
        return;
    createWidgets();
    // Removing the only item turns the page back into a single-text tab, and the view's text then
    // becomes its content.
    if (ItemCount() == 1) {
        m_radioPanel->hide();
        m_radioPanel->ClearButtons();
        m_streams.clear();
        m_itemTitles.clear();
        m_currentItem = -1;
        modified();
        return;
    }
    if (index == m_currentItem) {
        // A neighbour is shown first, which stores the view's text under the doomed index and not
        // under a survivor. It is the next item, or the previous one for the last: deleting 1 of
        // 0..2 shows 2, and deleting 2 shows 1.
        const int neighbour = index == 0 ? 1 : (index == ItemCount() - 1 ? index - 1 : index + 1);
        SelectItem(neighbour);
    }
    m_streams.erase(m_streams.begin() + index);
    m_itemTitles.erase(m_itemTitles.begin() + index);
    m_radioPanel->DeleteButton(index);
    // Later indices shift down: current 3 becomes 2 after item 1 is deleted.
    if (index < m_currentItem)
        --m_currentItem;
    modified();
}

void TCasePage::StoreCurrent()
{
    // Without a view the streams are the text.
    // A paged text is the stream it was read from.
    if (m_isReadOnly || !HasWidgets() || IsPaged() || m_currentItem < 0 || m_currentItem >= ItemCount())
        return;
    // Only the current item's stream is refreshed; the others already hold their texts.
    m_streams[size_t(m_currentItem)] = m_view->saveDocument();
}

QString TCasePage::GetTitle() const
{
    return m_title;
}

void TCasePage::SetTitle(const QString &title)
{
    m_title = title;
    modified();
}

void TCasePage::SetItemTitle(int index, const QString &title)
{
    createWidgets();
    m_itemTitles.at(size_t(index)) = title;
    m_radioPanel->SetCaption(index, title);
    m_radioPanel->UpdateButtonWidth(index);
    m_radioPanel->ArrangeButtons();
    modified();
}

int TCasePage::GetCheckedIndex() const
{
    // A page not yet shown sets the current item's button when it makes its buttons.
    if (!HasWidgets())
        return m_currentItem;
    return m_radioPanel->CheckedIndex();
}

void TCasePage::ShowItem(int index)
{
    // Asking for the current item again does nothing, so its edits are not replaced by its older
    // stream.
    if (index < 0 || index == m_currentItem || index >= ItemCount())
        return;
    createWidgets();
    // The outgoing item is stored before the new one loads; otherwise its edits would be lost.
    StoreCurrent();
    LoadContent(m_streams[size_t(index)]);
    m_currentItem = index;
}

void TCasePage::SelectItem(int index)
{
    if (index < 0 || index == m_currentItem || index >= ItemCount())
        return;
    createWidgets();
    m_radioPanel->SetChecked(index);
    ShowItem(index);
}

void TCasePage::RadioClick()
{
    ShowItem(GetCheckedIndex());
}

void TCasePage::SwapItems(int a, int b)
{
    if (a < 0 || b < 0 || a >= ItemCount() || b >= ItemCount() || a == b)
        return;
    createWidgets();
    StoreCurrent();
    std::swap(m_itemTitles[size_t(a)], m_itemTitles[size_t(b)]);
    m_radioPanel->SetCaption(a, m_itemTitles[size_t(a)]);
    m_radioPanel->SetCaption(b, m_itemTitles[size_t(b)]);
    std::swap(m_streams[size_t(a)], m_streams[size_t(b)]);
    // The text shown may have moved with the swap (or belong to neither item): show item B
    // afresh from its stream, so that the next store cannot write one item's text into another.
    m_currentItem = -1;
    m_radioPanel->SetChecked(b);
    ShowItem(b);
    m_radioPanel->UpdateButtonWidth(a);
    m_radioPanel->UpdateButtonWidth(b);
    m_radioPanel->ArrangeButtons();
    modified();
}

bool TCasePage::LoadContent(const QByteArray &bytes)
{
    if (!HasWidgets()) {
        m_content = bytes;
        return true;
    }
    // m_isLoading is true for the whole load and is restored on every return, so loading raises no
    // change notices.
    const QScopedValueRollback loading(m_isLoading, true);
    // readIfLong answers a document only for a long text; a null answer sends the bytes to the
    // ordinary view.
    if (std::unique_ptr<RVPagedDocument> paged = RVPagedDocument::readIfLong(bytes, styleCountsOf(m_style))) {
        const bool isComplete = paged->isComplete();
        showPaged(std::move(paged), bytes);
        // false tells the caller that the bytes could not be read in full.
        return isComplete;
    }
    showView();
    bool isComplete = true;
    if (bytes.isEmpty())
        m_view->clearDocument();
    else
        isComplete = m_view->loadDocument(bytes);
    // An editor that is only looked at writes back what it was given, an empty text as empty.
    m_view->document()->setModified(false);
    return isComplete;
}

QByteArray TCasePage::Content() const
{
    if (!HasWidgets())
        return m_content;
    // A paged text is answered as the bytes it was read from, because the view's document does not
    // hold it.
    return IsPaged() ? m_pagedBytes : m_view->saveDocument();
}

bool TCasePage::IsPaged() const
{
    // The paged view is kept once made, but it counts as paged only while it holds a document.
    return m_paged != nullptr && m_paged->document() != nullptr;
}

QWidget *TCasePage::TextWidget() const
{
    createWidgetsShown();
    return IsPaged() ? static_cast<QWidget *>(m_paged) : m_view;
}

void TCasePage::showPaged(std::unique_ptr<RVPagedDocument> document, const QByteArray &bytes)
{
    if (m_paged == nullptr) {
        // The paged view is made once, on the page's first long text, and reused after that. An
        // editing page also wires edit requests, and an undo whose undo writes the bytes back with
        // the caret.
        m_paged = new RichTextPagedView(m_style, m_sheet);
        m_paged->setObjectName(u"pgCaseText"_s);
        m_paged->setReadOnly(m_isReadOnly);
        m_sheet->layout()->addWidget(m_paged);
        static_cast<QVBoxLayout *>(m_sheet->layout())->setStretchFactor(m_paged, 1);
        if (!m_isReadOnly) {
            QObject::connect(m_paged, &RichTextPagedView::editRequested, m_sheet,
                             [this](qsizetype start, qsizetype end) { EditPaged(start, end); });
            m_pagedUndo = new PagedTextUndo(
                *m_paged, [this](const QByteArray &bytes, qsizetype caret) { putPagedText(bytes, caret, caret); });
        }
    }
    if (m_pagedUndo != nullptr)
        m_pagedUndo->clear();
    // The view lets its old text go before the paged view shows the new one.
    m_view->clearDocument();
    m_view->hide();
    // The source bytes are kept, so Content and saving answer them unchanged.
    m_pagedBytes = bytes;
    m_paged->setDocument(std::move(document));
    m_paged->show();
}

void TCasePage::showView()
{
    if (m_paged == nullptr)
        return;
    // Going back to the plain view empties the paged view, its bytes and its undo, so no old long
    // text lingers or is undone into the new one.
    m_paged->clearDocument();
    m_paged->hide();
    m_pagedBytes = QByteArray();
    if (m_pagedUndo != nullptr)
        m_pagedUndo->clear();
    m_view->show();
}

void TCasePage::KeepReplacedText(const PagedTextReplace::Change &change)
{
    // Only replacements made in this page's own paged view are taken.
    if (!IsPaged() || change.view != m_paged)
        return;
    putPagedText(change.after.bytes, change.selectionStart, change.selectionEnd);
    if (m_pagedUndo != nullptr)
        m_pagedUndo->add(change);
}

void TCasePage::putPagedText(const QByteArray &bytes, qsizetype start, qsizetype end)
{
    if (!IsPaged())
        return;
    m_pagedBytes = bytes;
    // The current item's stream follows the replaced bytes, so switching items keeps the change.
    if (m_currentItem >= 0 && m_currentItem < ItemCount())
        m_streams[size_t(m_currentItem)] = bytes;
    showPagedBytes(*m_paged, bytes, start, end, m_style);
    if (!m_isLoading && m_onEditorChange)
        m_onEditorChange();
}

bool TCasePage::EditPaged(qsizetype start, qsizetype end)
{
    // Without a paged text there is nothing to take, and the answer is true; a read-only page
    // refuses.
    if (!IsPaged())
        return true;
    if (m_isReadOnly)
        return false;
    const QScopedValueRollback loading(m_isLoading, true);
    const bool isTaken = takeIntoEditor(m_sheet, *m_paged, *m_view, u"case study text"_s, start, end,
                                        [this] { m_view->loadDocument(m_pagedBytes); });
    // When takeIntoEditor answers true the kept paged bytes are dropped, and Content then reads
    // the editor.
    if (isTaken)
        m_pagedBytes = QByteArray();
    return isTaken;
}

void TCasePage::LoadItems(std::vector<QString> titles, std::vector<QByteArray> streams, int active)
{
    // titles and streams must pair one to one.
    Q_ASSERT(titles.size() == streams.size());
    if (HasWidgets()) {
        // A page already shown takes them one by one, as the author would add them.
        for (size_t i = 0; i < titles.size(); ++i) {
            // Adding without takeEditor makes the buttons without showing the item; the empty
            // stream is then replaced by the stored one.
            AddItem(titles[i], false);
            m_streams.back() = std::move(streams[i]);
        }
        // active is clamped into range: with 3 items, 7 selects 2 and -1 selects 0.
        SelectItem(qBound(0, active, ItemCount() - 1));
        return;
    }
    m_itemTitles = std::move(titles);
    m_streams = std::move(streams);
    m_content = QByteArray();
    // An unshown page just keeps the vectors and drops its own content, which the items replace;
    // the same clamp applies, and -1 with no items.
    m_currentItem = m_streams.empty() ? -1 : qBound(0, active, ItemCount() - 1);
}

void FillCasePage(TCasePage &page, const TCaseStudyTab &tab)
{
    if (tab.ChildCount() == 0) {
        page.LoadContent(tab.Content());
        return;
    }
    std::vector<QString> titles;
    std::vector<QByteArray> streams;
    titles.reserve(size_t(tab.ChildCount()));
    streams.reserve(size_t(tab.ChildCount()));
    for (int c = 0; c < tab.ChildCount(); ++c) {
        const TCaseStudyTab *child = tab.GetChild(c);
        // A null child gives an untitled empty item, so item indices stay in step with ChildCount.
        titles.push_back(child ? child->Name() : QString());
        streams.push_back(child ? child->Content() : QByteArray());
    }
    page.LoadItems(std::move(titles), std::move(streams), tab.ActiveItem());
}

void ApplyAllViewMargins(RichTextView &all)
{
    all.setTextMargins(QMarginsF(10, 0, 10, 0));
}

RichTextPagedView *MakePagedAllView(QWidget &sheet, TRVStyle &styles)
{
    // The paged "All" view starts hidden; BuildAllView decides which of the two views is shown.
    auto *paged = new RichTextPagedView(styles, &sheet);
    paged->setObjectName(u"pgAll"_s);
    paged->setReadOnly(true);
    paged->hide();
    sheet.layout()->addWidget(paged);
    return paged;
}

void BuildAllView(RichTextView &all, RichTextPagedView &pagedAll, const CasePageList &pages)
{
    // The stored texts one after another; long, they are shown a part at a time.
    std::vector<QByteArray> parts;
    // Empty parts are skipped, so they add nothing to the combined text.
    const auto add = [&parts](const QByteArray &bytes) {
        if (!bytes.isEmpty())
            parts.push_back(bytes);
    };
    for (int p = 0; p < pages.Count(); ++p) {
        // Read uses the made page or a temporary one, so building the view makes no lasting pages,
        // and a made page is read as it holds now.
        pages.Read(p, [&add](const TCasePage &page) {
            if (page.ItemCount() > 0) {
                add(heading(page.GetTitle(), caseStudyHeaderWithSubitem, false));
                for (int i = 0; i < page.ItemCount(); ++i) {
                    add(heading(page.GetItemTitle(i) + u":"_s, caseStudySubHeader, true));
                    add(page.GetItemStream(i));
                }
            } else {
                add(heading(page.GetTitle(), caseStudyHeader, false));
                add(page.Content());
            }
        });
    }
    all.clearDocument();
    // readIfLong decides from the parts as a whole; for a short text it answers null, and the
    // plain view shows the parts appended in order.
    std::unique_ptr<RVPagedDocument> paged = RVPagedDocument::readIfLong(parts, styleCountsOf(all.styles()));
    all.setVisible(paged == nullptr);
    pagedAll.setVisible(paged != nullptr);
    pagedAll.setDocument(std::move(paged));
    if (pagedAll.document() != nullptr)
        return;
    for (const QByteArray &part : parts)
        all.appendDocument(part);
}

bool SearchEditorQuietly(RichTextView &editor, int flags, const QString &text)
{
    QTextDocument::FindFlags options = SearchFlagsToRVOptions(flags);
    // The search starts at the document's start going forward or at its end going backward, so it
    // covers the whole text wherever the caret is. The found cursor is thrown away, which leaves
    // the editor's selection alone.
    const bool forward = (flags & SearchFlag::Forwards) != 0;
    if (!forward)
        options |= QTextDocument::FindBackward;
    QTextCursor from(editor.document());
    from.movePosition(forward ? QTextCursor::Start : QTextCursor::End);
    return !editor.document()->find(text, from, options).isNull();
}

bool TCasePage::searchShown(int flags, const QString &text) const
{
    if (IsPaged())
        return m_paged->document()->find(text, 0, SearchFlagsToRVOptions(flags)) >= 0;
    return SearchEditorQuietly(*m_view, flags, text);
}

bool TCasePage::searchStored(const QByteArray &bytes, int flags, const QString &text) const
{
    // A long text is searched as the paged view holds it, never laid out in a document.
    return SearchRVFStream(text, bytes, SearchFlagsToRVOptions(flags), m_style);
}

bool TCasePage::SearchText(int start, int &found, int flags, const QString &text) const
{
    // A single-text tab searches its shown widget when it has one, otherwise the kept bytes.
    if (ItemCount() == 0)
        return HasWidgets() ? searchShown(flags, text) : searchStored(m_content, flags, text);
    const bool forward = (flags & SearchFlag::Forwards) != 0;
    const int step = forward ? 1 : -1;
    for (int i = start; i >= 0 && i < ItemCount(); i += step) {
        // Only the current item, when shown in an editor or a paged view, is searched live,
        // because its latest text may not be in its stream yet. A read-only plain view and every
        // other item use the stored stream. Starting at 2 backward with 4 items checks 2, 1 and 0.
        const bool hit = i == m_currentItem && HasWidgets() && (IsPaged() || !m_isReadOnly)
                             ? searchShown(flags, text)
                             : searchStored(m_streams[size_t(i)], flags, text);
        if (hit) {
            // found is written only on a hit.
            found = i;
            return true;
        }
    }
    return false;
}
