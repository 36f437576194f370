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
    m_slots.reserve(size_t(testlet.TabCount()));
    for (int i = 0; i < testlet.TabCount(); ++i) {
        if (skipMissing && testlet.GetTab(i) == nullptr)
            continue;
        m_slots.push_back({i, nullptr});
    }
}

void CasePageList::Clear()
{
    while (!m_slots.empty())
        m_slots.pop_back();
    m_testlet = nullptr;
}

const TCaseStudyTab *CasePageList::storedTab(const Slot &slot) const
{
    if (m_testlet == nullptr || slot.source < 0 || slot.source >= m_testlet->TabCount())
        return nullptr;
    return m_testlet->GetTab(slot.source);
}

QString CasePageList::Title(int index) const
{
    const Slot &slot = m_slots.at(size_t(index));
    if (slot.page)
        return slot.page->GetTitle();
    const TCaseStudyTab *tab = storedTab(slot);
    return tab != nullptr ? tab->Name() : QString();
}

std::unique_ptr<TCasePage> CasePageList::makePage(const Slot &slot) const
{
    const TCaseStudyTab *tab = storedTab(slot);
    auto page = std::make_unique<TCasePage>(*m_style, tab != nullptr ? tab->Name() : QString(), m_isReadOnly);
    if (tab != nullptr)
        FillCasePage(*page, *tab);
    return page;
}

TCasePage &CasePageList::Page(int index)
{
    Slot &slot = m_slots.at(size_t(index));
    if (!slot.page) {
        slot.page = makePage(slot);
        if (m_onPageMade)
            m_onPageMade(*slot.page);
    }
    return *slot.page;
}

void CasePageList::Read(int index, const std::function<void(const TCasePage &)> &read) const
{
    const Slot &slot = m_slots.at(size_t(index));
    if (slot.page) {
        read(*slot.page);
        return;
    }
    const std::unique_ptr<TCasePage> standIn = makePage(slot);
    read(*standIn);
}

void CasePageList::ForEachMade(const std::function<void(TCasePage &)> &visit) const
{
    for (const Slot &slot : m_slots) {
        if (slot.page)
            visit(*slot.page);
    }
}

int CasePageList::IndexOf(const TCasePage *page) const
{
    if (page == nullptr)
        return -1;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].page.get() == page)
            return int(i);
    }
    return -1;
}

TCasePage &CasePageList::Append(const QString &title)
{
    Slot slot;
    slot.page = std::make_unique<TCasePage>(*m_style, title, m_isReadOnly);
    m_slots.push_back(std::move(slot));
    TCasePage &page = *m_slots.back().page;
    if (m_onPageMade)
        m_onPageMade(page);
    return page;
}

void CasePageList::Erase(int index)
{
    if (index < 0 || index >= Count())
        return;
    // Out of the list first: freeing the page may run handlers that walk the list.
    Slot slot = std::move(m_slots[size_t(index)]);
    m_slots.erase(m_slots.begin() + index);
}

void CasePageList::Swap(int a, int b)
{
    if (a < 0 || b < 0 || a >= Count() || b >= Count())
        return;
    std::swap(m_slots[size_t(a)], m_slots[size_t(b)]);
}

std::vector<std::unique_ptr<TCaseStudyTab>> CasePageList::TakeStoredTabs(TTestlet &testlet)
{
    std::vector<std::unique_ptr<TCaseStudyTab>> tabs;
    tabs.reserve(m_slots.size());
    const bool isLoaded = m_testlet == &testlet;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        Slot &slot = m_slots[i];
        if (slot.page) {
            tabs.push_back(StoredCaseTab(*slot.page));
        } else if (isLoaded && slot.source >= 0 && slot.source < testlet.TabCount() && testlet.GetTab(slot.source)) {
            tabs.push_back(testlet.TakeTab(slot.source));
        } else {
            tabs.push_back(std::make_unique<TCaseStudyTab>());
        }
        slot.source = int(i);
    }
    m_testlet = &testlet;
    return tabs;
}

std::unique_ptr<TCaseStudyTab> StoredCaseTab(const TCasePage &page)
{
    auto tab = std::make_unique<TCaseStudyTab>();
    tab->SetName(page.GetTitle());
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
