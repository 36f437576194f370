#pragma once

#include <QString>

#include <cstddef>

#include <functional>
#include <memory>
#include <vector>

class TCasePage;
class TCaseStudyTab;
class TRVStyle;
class TTestlet;

// The case-study tabs a testlet editor or viewer shows, in order. A tab is read from the stored
// testlet it was loaded from until a page is asked for; only then does it cost a TCasePage, so a
// testlet of a million tabs costs a word a tab. The testlet must outlive the list's use of it
// (until the next Load or Clear).
class CasePageList
{
public:
    CasePageList(TRVStyle &style, bool readOnly);
    ~CasePageList();
    CasePageList(const CasePageList &) = delete;
    CasePageList &operator=(const CasePageList &) = delete;

    // The style table of the pages made from here on.
    void SetStyle(TRVStyle &style) { m_style = &style; }
    // Runs with every page the list makes, once its stored content is in.
    void SetOnPageMade(std::function<void(TCasePage &)> handler) { m_onPageMade = std::move(handler); }

    // One tab per tab of the testlet; a missing tab is shown empty, or left out with skipMissing.
    void Load(const TTestlet &testlet, bool skipMissing);
    // Frees every page, the last first.
    void Clear();

    int Count() const { return int(m_pages.size()); }
    QString Title(int index) const;
    // The page of tab index, made now when it was not.
    TCasePage &Page(int index);
    // The page of tab index when it has been made, else null.
    TCasePage *MadePage(int index) const { return m_pages.at(size_t(index)).get(); }
    // Runs read with the page of tab index, or with a page filled from the stored tab for the
    // time of the call, so reading many tabs makes no lasting pages.
    void Read(int index, const std::function<void(const TCasePage &)> &read) const;
    // Runs with every page made so far, in order.
    void ForEachMade(const std::function<void(TCasePage &)> &visit) const;
    // The index of page, -1 when it is not one of the list's.
    int IndexOf(const TCasePage *page) const;

    // Frees the page of tab index, if it has been made, keeping what it holds: an editing page
    // is stored first, and the tab is read from that until its page is asked for again. A search
    // that goes from tab to tab lets go of the tabs it leaves, so that it holds one page at a
    // time however many tabs it visits.
    // throws EWriteError
    void Release(int index);

    // Appends a new empty tab titled title and answers its page.
    TCasePage &Append(const QString &title);
    void Erase(int index);
    void Swap(int a, int b);

    // The stored tabs as they are now, in order, for writing back into testlet: the stored
    // tabs of tabs never made are moved out of testlet (the one loaded), the others made from
    // their pages. Afterwards the list reads from testlet's new tabs.
    // throws EWriteError
    std::vector<std::unique_ptr<TCaseStudyTab>> TakeStoredTabs(TTestlet &testlet);

private:
    // The index in the testlet loaded of tab index, -1 for a tab added since, or the stored
    // form of a released page: ownSource of its index in m_ownTabs.
    int source(int index) const;
    static int ownSource(std::size_t ownIndex) { return -2 - int(ownIndex); }
    static std::size_t ownIndex(int source) { return std::size_t(-2 - source); }
    // Spells out the sources before the tabs change order.
    void listSources();
    const TCaseStudyTab *storedTab(int index) const;
    std::unique_ptr<TCasePage> makePage(int index) const;

    TRVStyle *m_style;
    bool m_isReadOnly;
    const TTestlet *m_testlet = nullptr;
    // The page of each tab, null until it is asked for.
    std::vector<std::unique_ptr<TCasePage>> m_pages;
    // The source of each tab; empty while tab i is the testlet's tab i.
    std::vector<int> m_sources;
    // The stored forms of the released editing pages, one per tab at most.
    std::vector<std::unique_ptr<TCaseStudyTab>> m_ownTabs;
    std::function<void(TCasePage &)> m_onPageMade;
};

// The stored form of a page: its title, and its items with their texts or its own text.
std::unique_ptr<TCaseStudyTab> StoredCaseTab(const TCasePage &page);
