#include "CaseStudyFrameUnit.h"

#include "CasePageUnit.h"

#include <OXAComponents.h>
#include <OXASearch.h>
#include <RVPagedDocument.h>
#include <RichTextEditor.h>
#include <RichTextPagedView.h>
#include <RichTextView.h>
#include <TabPageControl.h>
#include <TabStrip.h>

#include <QTextCursor>
#include <QTextDocument>

namespace {

QTextDocument::FindFlags findOptions(int flags)
{
    QTextDocument::FindFlags options = SearchFlagsToRVOptions(flags);
    if ((flags & SearchFlag::Forwards) == 0)
        options |= QTextDocument::FindBackward;
    return options;
}

bool isForward(int flags)
{
    return (flags & SearchFlag::Forwards) != 0;
}

} // namespace

// ---- search ------------------------------------------------------------------------------------

void TCaseStudyFrame::enterEditor(RichTextView &editor)
{
    if (editor.isVisible() && editor.isEnabled())
        editor.setFocus(Qt::OtherFocusReason);
    if (m_isEnterConnected && m_editorEnter)
        m_editorEnter(&editor);
}

bool TCaseStudyFrame::searchFromCaret(RichTextView &editor, int flags, const QString &text)
{
    const QTextCursor hit = editor.document()->find(text, m_replaceRun.selection(editor), findOptions(flags));
    if (hit.isNull())
        return false;
    // Replace All's run holds the hits in the text it replaces in; any other hit is shown.
    if (!m_replaceRun.select(editor, hit))
        enterEditor(editor);
    return true;
}

bool TCaseStudyFrame::searchFromEdge(RichTextView &editor, int flags, const QString &text)
{
    editor.moveCursor(isForward(flags) ? QTextCursor::Start : QTextCursor::End);
    return searchFromCaret(editor, flags, text);
}

bool TCaseStudyFrame::searchPage(TCasePage &page, int flags, const QString &text, bool fromEdge)
{
    RichTextView &view = *page.View();
    if (!page.IsPaged())
        return fromEdge ? searchFromEdge(view, flags, text) : searchFromCaret(view, flags, text);
    return searchPaged(*page.PagedView(), flags, text, fromEdge);
}

bool TCaseStudyFrame::searchPaged(RichTextPagedView &paged, int flags, const QString &text, bool fromEdge)
{
    const qsizetype start = paged.selectionStart();
    const qsizetype end = paged.selectionEnd();
    if (fromEdge)
        paged.selectRange(isForward(flags) ? 0 : paged.document()->plainText().size(), 0);
    if (!paged.findFromSelection(text, findOptions(flags))) {
        paged.selectRange(start, end - start);
        return false;
    }
    if (paged.isVisible() && paged.isEnabled())
        paged.setFocus(Qt::OtherFocusReason);
    return true;
}

bool TCaseStudyFrame::searchHitPage(int pageIndex, int item, int flags, const QString &text)
{
    const int left = ActivePageIndex();
    TCasePage &page = m_pages.Page(pageIndex);
    if (item >= 0)
        page.SelectItem(item);
    ActivatePage(pageIndex);
    SelectStripTab(caseStudyTab);
    const bool isHit = searchPage(page, flags, text, true);
    // The tab the search left is out of view: its page goes, what it holds stays, so a search
    // through many tabs keeps no more pages than the one it shows.
    if (left >= 0 && left != pageIndex) {
        m_pages.Release(left);
        // Replace All goes on without returning to the event loop.
        if (m_replaceRun.isActive())
            m_leftTabs.itemLeft();
    }
    return isHit;
}

bool TCaseStudyFrame::searchPagesForward(int firstPage, int firstItem, int flags, const QString &text)
{
    for (int p = firstPage; p < PageCount(); ++p) {
        // A tab never shown is searched in its stored texts and makes its page only on a hit.
        int found = -1;
        bool isHit = false;
        m_pages.Read(p, [&](const TCasePage &page) {
            isHit = page.SearchText(p == firstPage ? firstItem : 0, found, flags, text);
        });
        if (isHit && searchHitPage(p, found, flags, text))
            return true;
    }
    return false;
}

bool TCaseStudyFrame::searchPagesBackward(int firstPage, int firstItem, int flags, const QString &text)
{
    for (int p = firstPage; p >= 0; --p) {
        int found = -1;
        bool isHit = false;
        m_pages.Read(p, [&](const TCasePage &page) {
            const int start = p == firstPage ? firstItem : page.ItemCount() - 1;
            isHit = (page.ItemCount() == 0 || start >= 0) && page.SearchText(start, found, flags, text);
        });
        if (isHit && searchHitPage(p, found, flags, text))
            return true;
    }
    return false;
}

bool TCaseStudyFrame::searchOverviewFromEnd(int flags, const QString &text)
{
    if (IsOverviewPaged()) {
        if (!searchPaged(*m_pagedOverview, flags, text, true))
            return false;
        SelectStripTab(overviewTab);
        m_pagedOverview->setFocus(Qt::OtherFocusReason);
        return true;
    }
    const QTextCursor kept = m_overview->textCursor();
    m_overview->moveCursor(QTextCursor::End);
    const QTextCursor hit = m_overview->document()->find(text, m_overview->textCursor(), findOptions(flags));
    if (hit.isNull()) {
        m_overview->setTextCursor(kept);
        return false;
    }
    SelectStripTab(overviewTab);
    m_overview->setTextCursor(hit);
    enterEditor(*m_overview);
    return true;
}

bool TCaseStudyFrame::SearchText(const QString &text, int flags)
{
    // Replace All goes on in the text it replaces in while that has hits; its edit there ends
    // before the search moves to another text (which may load another item into the editor).
    if (m_replaceRun.isActive()) {
        if (m_pagedReplace.holds() && m_pagedReplace.findFromSelection(text, findOptions(flags)))
            return true;
        RichTextView *editor = ActiveEditor();
        if (editor != nullptr && m_replaceRun.holds(*editor->document()) && searchFromCaret(*editor, flags, text))
            return true;
        closeReplaceRun();
    }
    const bool forward = isForward(flags);
    if (tsQuestion->TabIndex() == overviewTab) {
        const bool isHit = IsOverviewPaged() ? searchPaged(*m_pagedOverview, flags, text, false)
                                             : searchFromCaret(*m_overview, flags, text);
        if (isHit)
            return true;
        return forward && searchPagesForward(0, 0, flags, text);
    }
    // From "All" the search starts at the first text of the first tab, or the last text of the last.
    const bool isFromAll = isAllActive();
    if (isFromAll) {
        if (forward)
            GoToFirstTab();
        else
            GoToLastTab();
    }
    if (PageCount() == 0)
        return !forward && searchOverviewFromEnd(flags, text);
    const int active = ActivePageIndex();
    if (active < 0)
        return false;
    TCasePage &page = m_pages.Page(active);
    if (searchPage(page, flags, text, isFromAll))
        return true;
    if (forward) {
        if (page.ItemCount() > 0 && searchPagesForward(active, page.CurrentItem() + 1, flags, text))
            return true;
        return searchPagesForward(active + 1, 0, flags, text);
    }
    if (page.ItemCount() > 0 && page.CurrentItem() > 0
        && searchPagesBackward(active, page.CurrentItem() - 1, flags, text))
        return true;
    if (active > 0 && searchPagesBackward(active - 1, pageItemCount(active - 1) - 1, flags, text))
        return true;
    return searchOverviewFromEnd(flags, text);
}
