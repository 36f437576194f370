#pragma once

#include <CasePageList.h>

#include <QFrame>
#include <QImage>
#include <QString>

#include <memory>
#include <vector>

class PictureBudget;
class QLabel;
class TabPageControl;
class RichTextPagedView;
class RichTextView;
class TCasePage;
class TRVStyle;
class TTestlet;

// The case-study pane of a testlet in the exam window: the testlet's title, one read-only tab
// per case-study tab with "All" always last, and a second set of tabs holding the exhibits.
// One of the two tab sets is shown at a time. Both strips are drawn, and an exhibit tab makes
// its page only while it is the current one, so a testlet of any number of exhibits costs what
// the tabs in view cost.
class TCaseStudyViewFrame : public QFrame
{
    Q_OBJECT

public:
    TCaseStudyViewFrame(TRVStyle &styles, QWidget *parent);
    ~TCaseStudyViewFrame() override;
    TCaseStudyViewFrame(const TCaseStudyViewFrame &) = delete;
    TCaseStudyViewFrame &operator=(const TCaseStudyViewFrame &) = delete;

    // Fills the pane from the testlet, which it keeps: title, tabs (with their items), exhibits
    // and "All". A tab makes its page when it is first shown, "All" its text. Exhibits of an
    // unknown format, or whose picture cannot be read, get no tab.
    void LoadTestlet(std::unique_ptr<TTestlet> testlet);
    void Clear();
    TCasePage &AddPage(const QString &title);
    void BuildAllTab();
    // 0 shows the case-study tabs, 1 the exhibit tabs.
    void ShowExhibits(quint8 value);
    void SetVisible(bool value);
    void Arrange();
    QString GetTitle() const;
    // A tab showing picture number index of the frame's exhibit pictures, decoded when shown.
    void AddExhibitTab(int picture, const QString &title);
    // The stored exhibit pictures of the testlet shown and their decoded bitmaps.
    const PictureBudget &ExhibitPictures() const { return *m_exhibitPictures; }

    int PageCount() const { return m_pages.Count(); }
    // The page of tab index, made now when it was not.
    TCasePage &Page(int index) { return m_pages.Page(index); }
    qint32 ExhibitCount() const { return m_exhibitCount; }
    int ExhibitTabCount() const;
    quint8 ExhibitsShown() const { return m_exhibitsShown; }
    TabPageControl *CaseStudyTabs() const { return pcCaseStudy; }
    TabPageControl *ExhibitTabs() const { return pcExhibits; }
    RichTextView *AllView() const { return rvAll; }
    // Shows "All" a part at a time where it is long.
    RichTextPagedView *PagedAllView() const { return m_pagedAll; }

protected:
    // The frame's border is a flat line in the button-shadow colour.
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void pcCaseStudyChange(int index);
    // Puts the sheet of the current tab into the page control.
    void showCurrentSheet();
    void setTabCount();
    // Puts the page of the current exhibit tab into the exhibit tabs, in place of the one before.
    void showCurrentExhibit();

    TRVStyle &m_styles;
    QFrame *shpBackground;
    QLabel *lblCaseStudyTitle;
    TabPageControl *pcCaseStudy;
    QWidget *tshAll;
    RichTextView *rvAll;
    RichTextPagedView *m_pagedAll;
    TabPageControl *pcExhibits;
    struct ExhibitTab
    {
        int picture;
        QString title;
    };
    std::vector<ExhibitTab> m_exhibitTabs;
    std::unique_ptr<TTestlet> m_testlet;
    CasePageList m_pages;
    bool m_isAllBuilt = false;
    std::shared_ptr<PictureBudget> m_exhibitPictures;
    qint32 m_exhibitCount = 0;
    quint8 m_exhibitsShown = 0;
};
