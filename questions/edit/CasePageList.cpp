/*
 * Keeps one slot per case-study tab, each holding a page that is made only on demand, and maps
 * every slot to where its stored content lives. That place is a tab of the loaded testlet, a new
 * tab (-1), or a released page's stored tab in m_ownTabs, coded as -2 minus its index. While the
 * tabs keep the testlet's order m_sources stays empty and a slot's index is its source.
 * listSources writes the mapping out before Append, Erase, Swap or Release changes it.
 * TakeStoredTabs gathers the final tabs for writing back and then points the mapping at the new
 * testlet.
 */
#include "CasePageList.h"

#include "CasePageUnit.h"

#include <OXAExams.h>

#include <utility>

CasePageList::CasePageList(TRVStyle &style, bool readOnly)
    : m_style(&style)
    , m_isReadOnly(readOnly)
{
}

CasePageList::~CasePageList()
{
    Clear();
}

void CasePageList::Load(const TTestlet &testlet, bool skipMissing)
{
    Clear();
    m_testlet = &testlet;
    int missing = 0;
    // The loop runs only with skipMissing. Without it missing stays 0, and a null tab keeps its
    // slot, whose page is made empty because storedTab answers null for it.
    for (int i = 0; skipMissing && i < testlet.TabCount(); ++i)
        missing += testlet.GetTab(i) == nullptr ? 1 : 0;
    m_pages.resize(size_t(testlet.TabCount() - missing));
    // With nothing skipped, slot i is testlet tab i and m_sources can stay empty. Otherwise it
    // lists the indices of the non-null tabs: tabs [A, null, C] give the sources [0, 2].
    if (missing == 0)
        return;
    m_sources.reserve(m_pages.size());
    for (int i = 0; i < testlet.TabCount(); ++i) {
        if (testlet.GetTab(i) != nullptr)
            m_sources.push_back(i);
    }
}

void CasePageList::Clear()
{
    while (!m_pages.empty())
        m_pages.pop_back();
    m_sources.clear();
    m_ownTabs.clear();
    m_testlet = nullptr;
}

int CasePageList::source(int index) const
{
    // An empty list stands for the identity mapping, so slot 3 reads testlet tab 3.
    return m_sources.empty() ? index : m_sources.at(size_t(index));
}

void CasePageList::listSources()
{
    if (!m_sources.empty() || m_pages.empty())
        return;
    // From the identity, three slots become [0, 1, 2]. With no slots the list stays empty and
    // Append then pushes both vectors, which keeps their sizes equal.
    m_sources.resize(m_pages.size());
    for (size_t i = 0; i < m_sources.size(); ++i)
        m_sources[i] = int(i);
}

const TCaseStudyTab *CasePageList::storedTab(int index) const
{
    const int stored = source(index);
    // Sources below -1 decode to indices in m_ownTabs: -2 is 0 and -3 is 1.
    if (stored < -1)
        return m_ownTabs.at(ownIndex(stored)).get();
    // A new tab (-1), no loaded testlet, or an index past the testlet's tabs leaves no stored tab,
    // so the page is made empty and untitled.
    if (m_testlet == nullptr || stored < 0 || stored >= m_testlet->TabCount())
        return nullptr;
    return m_testlet->GetTab(stored);
}

QString CasePageList::Title(int index) const
{
    // A made page may hold changes not yet stored, so its title takes precedence over the stored
    // tab's name.
    if (const TCasePage *page = MadePage(index))
        return page->GetTitle();
    const TCaseStudyTab *tab = storedTab(index);
    return tab != nullptr ? tab->Name() : QString();
}

std::unique_ptr<TCasePage> CasePageList::makePage(int index) const
{
    const TCaseStudyTab *tab = storedTab(index);
    // The page takes the style current at this moment, which can differ from earlier pages after
    // SetStyle.
    auto page = std::make_unique<TCasePage>(*m_style, tab != nullptr ? tab->Name() : QString(), m_isReadOnly);
    if (tab != nullptr)
        FillCasePage(*page, *tab);
    return page;
}

TCasePage &CasePageList::Page(int index)
{
    std::unique_ptr<TCasePage> &page = m_pages.at(size_t(index));
    if (!page) {
        page = makePage(index);
        // The handler runs only when the page is first made, after FillCasePage has put in the
        // stored content.
        if (m_onPageMade)
            m_onPageMade(*page);
    }
    return *page;
}

void CasePageList::Read(int index, const std::function<void(const TCasePage &)> &read) const
{
    if (const TCasePage *page = MadePage(index)) {
        read(*page);
        return;
    }
    // The temporary page is destroyed when Read returns, so reading leaves m_pages unchanged.
    const std::unique_ptr<TCasePage> standIn = makePage(index);
    read(*standIn);
}

void CasePageList::ForEachMade(const std::function<void(TCasePage &)> &visit) const
{
    for (const std::unique_ptr<TCasePage> &page : m_pages) {
        if (page)
            visit(*page);
    }
}

int CasePageList::IndexOf(const TCasePage *page) const
{
    if (page == nullptr)
        return -1;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i].get() == page)
            return int(i);
    }
    return -1;
}

void CasePageList::Release(int index)
{
    if (index < 0 || index >= Count() || !m_pages[size_t(index)])
        return;
    TCasePage &page = *m_pages[size_t(index)];
    // A read-only page shows its stored tab unchanged: there is nothing to keep.
    if (!m_isReadOnly || source(index) == -1) {
        // StoreCurrent moves the view's text into the current item's stream before StoredCaseTab
        // reads it.
        page.StoreCurrent();
        std::unique_ptr<TCaseStudyTab> stored = StoredCaseTab(page);
        listSources();
        int &tabSource = m_sources[size_t(index)];
        // A tab released before reuses its own entry, so each tab has at most one. Otherwise a new
        // entry is appended and coded: the third own tab (index 2) gets the source -4.
        if (tabSource < -1) {
            m_ownTabs[ownIndex(tabSource)] = std::move(stored);
        } else {
            m_ownTabs.push_back(std::move(stored));
            tabSource = ownSource(m_ownTabs.size() - 1);
        }
    }
    // Out of the list first: freeing the page may run handlers that walk the list.
    std::unique_ptr<TCasePage> released = std::move(m_pages[size_t(index)]);
}

TCasePage &CasePageList::Append(const QString &title)
{
    listSources();
    m_pages.push_back(std::make_unique<TCasePage>(*m_style, title, m_isReadOnly));
    // -1 marks a tab with no stored form; its page is the only copy of its content until it is
    // released or taken.
    m_sources.push_back(-1);
    TCasePage &page = *m_pages.back();
    if (m_onPageMade)
        m_onPageMade(page);
    return page;
}

void CasePageList::Erase(int index)
{
    if (index < 0 || index >= Count())
        return;
    listSources();
    // Out of the list first: freeing the page may run handlers that walk the list.
    std::unique_ptr<TCasePage> page = std::move(m_pages[size_t(index)]);
    m_pages.erase(m_pages.begin() + index);
    // Both vectors lose the same index, so pages and sources stay paired. The erased tab's entry
    // in m_ownTabs stays in place, which keeps the other tabs' codes valid.
    m_sources.erase(m_sources.begin() + index);
}

void CasePageList::Swap(int a, int b)
{
    if (a < 0 || b < 0 || a >= Count() || b >= Count())
        return;
    listSources();
    std::swap(m_pages[size_t(a)], m_pages[size_t(b)]);
    // The sources are swapped with the pages, so each page keeps its stored tab.
    std::swap(m_sources[size_t(a)], m_sources[size_t(b)]);
}

std::vector<std::unique_ptr<TCaseStudyTab>> CasePageList::TakeStoredTabs(TTestlet &testlet)
{
    std::vector<std::unique_ptr<TCaseStudyTab>> tabs;
    tabs.reserve(m_pages.size());
    // Loaded-testlet indices mean something only when writing back into the same testlet they were
    // read from.
    const bool isLoaded = m_testlet == &testlet;
    for (int i = 0; i < Count(); ++i) {
        const int stored = source(i);
        // The order of precedence is: a made page is stored afresh; then an own stored tab is
        // moved out; then a loaded tab is taken from the testlet; anything else becomes an empty
        // tab.
        if (const TCasePage *page = MadePage(i))
            tabs.push_back(StoredCaseTab(*page));
        else if (stored < -1)
            tabs.push_back(std::move(m_ownTabs.at(ownIndex(stored))));
        else if (isLoaded && stored >= 0 && stored < testlet.TabCount() && testlet.GetTab(stored) != nullptr)
            tabs.push_back(testlet.TakeTab(stored));
        else
            tabs.push_back(std::make_unique<TCaseStudyTab>());
    }
    // The testlet's new tabs are the list's, in order.
    m_sources.clear();
    // The own tabs have all been moved out by now, and the sources are cleared so that slot i
    // reads the testlet's new tab i.
    m_ownTabs.clear();
    m_testlet = &testlet;
    return tabs;
}

std::unique_ptr<TCaseStudyTab> StoredCaseTab(const TCasePage &page)
{
    auto tab = std::make_unique<TCaseStudyTab>();
    tab->SetName(page.GetTitle());
    // A page without items stores its text as the tab's content. A page with items stores them as
    // child tabs, each with its title and stream, and keeps which item is active.
    if (page.ItemCount() == 0) {
        tab->SetContent(page.Content());
        return tab;
    }
    tab->SetChildCount(page.ItemCount());
    tab->SetActiveItem(page.CurrentItem());
    for (int j = 0; j < page.ItemCount(); ++j) {
        auto child = std::make_unique<TCaseStudyTab>();
        child->SetName(page.GetItemTitle(j));
        child->SetContent(page.GetItemStream(j));
        tab->SetChild(j, std::move(child));
    }
    return tab;
}
