/*
 * Checks the tab set's selection rules: assigning tabs, bounds checks on the index, a change that
 * OnChange can refuse, keeping the index valid as the list is edited, fitting tabs to the width,
 * and selecting by mouse or access key. A QSignalSpy on OnClick shows when a selection change is
 * reported.
 */
#include <OXAComponents.h>

#include <Exceptions.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class TabSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_tabs.resize(400, 21);
        m_tabs.SetTabs({u"&Properties"_s, u"&Sections"_s, u"Preview"_s});
    }

    TOXATabSet m_tabs;
    // Declared after m_tabs, so it connects to a widget that already exists. It also records any
    // clicks from SetUp, which is why tests clear it before counting.
    QSignalSpy m_clicks{&m_tabs, &TCustomTabSet::OnClick};
};

} // namespace

TEST_F(TabSetTest, AssigningSelectsTheFirstTab)
{
    EXPECT_EQ(m_tabs.TabIndex(), 0);
    EXPECT_EQ(m_tabs.Tabs().Count(), 3);
    m_tabs.SetTabs({});
    EXPECT_EQ(m_tabs.TabIndex(), -1);
}

TEST_F(TabSetTest, IndexOutOfBoundsThrowsAndMinusOneDeselects)
{
    try {
        // Index 3 equals the tab count and is out of range. The failed calls leave the selection
        // at 0.
        m_tabs.SetTabIndex(3);
        FAIL() << "no exception";
    } catch (const Exception &error) {
        EXPECT_EQ(error.Message(), u"Tab index out of bounds"_s);
    }
    EXPECT_THROW(m_tabs.SetTabIndex(-2), Exception);
    EXPECT_EQ(m_tabs.TabIndex(), 0);
    m_tabs.SetTabIndex(-1);
    EXPECT_EQ(m_tabs.TabIndex(), -1);
}

TEST_F(TabSetTest, RefusedChangeKeepsTheSelectionWithoutAClick)
{
    m_clicks.clear();
    int askedFor = -1;
    QObject listener;  // destroyed before askedFor, taking the connection with it
    // The handler gets the requested index and a reference flag. Clearing the flag must keep the
    // old tab and suppress OnClick.
    QObject::connect(&m_tabs, &TCustomTabSet::OnChange, &listener, [&askedFor](int newTab, bool &allowChange) {
        askedFor = newTab;
        allowChange = false;
    });
    m_tabs.SetTabIndex(2);
    EXPECT_EQ(askedFor, 2);
    EXPECT_EQ(m_tabs.TabIndex(), 0);
    EXPECT_EQ(m_clicks.count(), 0);
}

TEST_F(TabSetTest, SameIndexDoesNothing)
{
    m_clicks.clear();
    m_tabs.SetTabIndex(0);
    EXPECT_EQ(m_clicks.count(), 0);
}

TEST_F(TabSetTest, ListEditsKeepTheSelectionConsistent)
{
    m_tabs.SetTabIndex(2);
    m_clicks.clear();
    // Deleting the selected last tab moves the selection to the new last tab, index 1, and reports
    // a click. Inserting at 0 then shifts the index to 2, still on &Sections.
    m_tabs.Tabs().Delete(2); // the selected last tab
    EXPECT_EQ(m_tabs.TabIndex(), 1);
    EXPECT_EQ(m_clicks.count(), 1);

    m_tabs.Tabs().Insert(0, u"First"_s); // before the selected one
    EXPECT_EQ(m_tabs.TabIndex(), 2);
    EXPECT_EQ(m_tabs.Tabs().Get(2), u"&Sections"_s);

    m_tabs.Tabs().Insert(3, u"Last"_s); // after it
    EXPECT_EQ(m_tabs.TabIndex(), 2);

    m_clicks.clear();
    m_tabs.Tabs().Delete(0); // not the selected one
    EXPECT_EQ(m_tabs.TabIndex(), 2);
    EXPECT_EQ(m_clicks.count(), 0);

    m_tabs.Tabs().Clear();
    EXPECT_EQ(m_tabs.TabIndex(), -1);
}

TEST_F(TabSetTest, TabsThatDoNotFitAreNotShownButTheFirstAlwaysIs)
{
    EXPECT_EQ(m_tabs.VisibleTabs(), 3);
    const auto extents = m_tabs.TabExtents();
    // Each extent is a left edge and a width. The first tab starts at 5 plus a 12-pixel gap, and
    // each later tab starts 12 pixels after the previous one ends.
    EXPECT_EQ(extents.at(0).first, 5 + 12);
    EXPECT_EQ(extents.at(1).first, extents.at(0).first + extents.at(0).second + 12);

    // This width fits the first two tabs plus the trailing gap and the 5-pixel end, but not the
    // third. At 20 pixels even the first does not fit, yet it is still shown.
    m_tabs.resize(extents.at(1).first + extents.at(1).second + 12 + 5, 21);
    EXPECT_EQ(m_tabs.VisibleTabs(), 2);
    m_tabs.resize(20, 21);
    EXPECT_EQ(m_tabs.VisibleTabs(), 1);
}

TEST_F(TabSetTest, ClickAndAccessKeySelectTabs)
{
    m_tabs.show();
    const auto extents = m_tabs.TabExtents();
    QTest::mouseClick(&m_tabs, Qt::LeftButton, {}, QPoint(extents.at(2).first + 3, 15));
    EXPECT_EQ(m_tabs.TabIndex(), 2);
    // Between tabs, the lower half widens each tab by 6 pixels.
    QTest::mouseClick(&m_tabs, Qt::LeftButton, {}, QPoint(extents.at(1).first - 5, 15));
    EXPECT_EQ(m_tabs.TabIndex(), 1);
    // The strip is 21 pixels high, so row 25 misses every tab.
    QTest::mouseClick(&m_tabs, Qt::LeftButton, {}, QPoint(extents.at(0).first + 2, 25)); // below the tabs
    EXPECT_EQ(m_tabs.TabIndex(), 1);

    // p matches the access key of &Properties, and x matches none.
    EXPECT_TRUE(m_tabs.DialogChar(u'p'));
    EXPECT_EQ(m_tabs.TabIndex(), 0);
    EXPECT_FALSE(m_tabs.DialogChar(u'x'));
}

TEST(TOXATabSet, KeepsTheDefaultFontWhateverItsParentUses)
{
    QWidget frame;
    QFont large = frame.font();
    large.setPointSize(large.pointSize() + 9);
    large.setItalic(true);
    frame.setFont(large);
    auto *tabs = new TOXATabSet(&frame);
    // Font changes on the parent, before and after the tab set is created, must not reach it.
    EXPECT_EQ(tabs->font(), QApplication::font());
    frame.setFont(QFont(large.family(), large.pointSize() + 3));
    EXPECT_EQ(tabs->font(), QApplication::font());
    EXPECT_EQ(tabs->size(), QSize(185, 21));
}
