#pragma once

class QString;
class TCasePage;

// What the Tabs dialog needs of the testlet editor it works on: the case-study tabs in order
// (the "All" sheet has no index) and the operations that change them. Every change takes effect
// in the editor at once and marks it modified.
class ICaseStudyPages
{
public:
    virtual int PageCount() const = 0;
    virtual TCasePage &Page(int index) = 0;
    // The title of tab index, without making its page.
    virtual QString PageTitle(int index) const = 0;
    // The index of the active tab; -1 while "All" is active.
    virtual int ActivePageIndex() const = 0;
    virtual void ActivatePage(int index) = 0;
    // Appends a tab before "All" and activates it.
    virtual void AddPage(const QString &title) = 0;
    virtual void DeletePage(int index) = 0;
    virtual void SwapPages(int a, int b) = 0;
    virtual void BuildAllView() = 0;

protected:
    ~ICaseStudyPages() = default;
};
