/*
 * Tests how TCaseStudyViewFrame shows a loaded testlet. They cover the case study tabs and their
 * items, the "All" tab built on first show, exhibit tabs decoded only when shown, switching
 * between the two tab sets, frame colours, views created on demand for thousands of tabs, and
 * paged read-only display of long content. The helpers above the tests build RVF text content,
 * named tabs, a small single-colour picture, JPEG bytes and a standard two-tab testlet. Pane gives
 * each test a 600x400 host widget with the frame as its child.
 */
#include <CasePageUnit.h>
#include <CaseStudyViewFrameUnit.h>

#include <BuiltInStyles.h>
#include <GifWriter.h>
#include <OXAExams.h>
#include <QuestionLayouts.h>
#include <RVDocument.h>
#include <RVFCodec.h>
#include <PictureBudget.h>
#include <RadioPanel.h>
#include <RichTextPagedView.h>
#include <RichTextView.h>
#include <StoredPictureView.h>
#include <TabPageControl.h>

#include <QBuffer>
#include <QImageWriter>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextBlock>
#include <QTextFrame>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Encodes value as the only item of a new RVDocument and returns the RVF bytes, the form that tab
// content is stored in.
QByteArray text(const QString &value)
{
    RVDocument document;
    document.items.append(RVItem::makeText(0, 0, value, true));
    return writeRVFDocument(document);
}

// Returns a tab that owns its content; callers move it into a testlet or a parent tab with SetTab
// or SetChild.
std::unique_ptr<TCaseStudyTab> tab(const QString &name, const QByteArray &content)
{
    auto result = std::make_unique<TCaseStudyTab>();
    result->SetName(name);
    result->SetContent(content);
    return result;
}

// The colour table has one entry, so fill(0) paints every pixel in colour; the 6x4 size is what
// the tests later expect from a decoded exhibit.
QImage picture(QColor colour)
{
    QImage image(6, 4, QImage::Format_Indexed8);
    image.setColorTable({colour.rgb()});
    image.fill(0);
    return image;
}

// Writes the red picture as JPEG into an in-memory buffer, converted to RGB32 first; the exhibit
// test stores these bytes as a readable format 1 exhibit.
QByteArray jpegBytes()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.write(picture(Qt::red).convertToFormat(QImage::Format_RGB32));
    return bytes;
}

// A testlet titled "Contoso" with a plain tab "Overview" and a tab "Requirements" of two
// items (the second remembered as active), and the given exhibits.
std::unique_ptr<TTestlet> testlet(const QList<Exhibit> &exhibits)
{
    // The tab count is set before SetTab fills the slots, and SetChildCount likewise before
    // SetChild.
    auto result = std::make_unique<TTestlet>();
    result->SetTitle(u"Contoso"_s);
    result->SetTabCount(2);
    result->SetTab(0, tab(u"Overview"_s, text(u"Company text"_s)));
    auto requirements = tab(u"Requirements"_s, {});
    requirements->SetChildCount(2);
    requirements->SetChild(0, tab(u"Business"_s, text(u"Grow"_s)));
    requirements->SetChild(1, tab(u"Technical"_s, text(u"Scale"_s)));
    requirements->SetActiveItem(1);
    result->SetTab(1, std::move(requirements));
    ExhibitList list;
    list.Exhibits = exhibits;
    // With no exhibits the block stays empty instead of holding an encoded empty list. The count
    // is stored apart from the block, so a test can later make the two disagree.
    result->SetExhibits(exhibits.isEmpty() ? QByteArray() : WriteExhibitList(list));
    result->SetExhibitCount(qint32(exhibits.size()));
    return result;
}

// Works on any container with count() and tabText(), so it serves both the case study tabs and the
// exhibit tabs.
template <class Tabs>
QStringList tabTitles(const Tabs &tabs)
{
    QStringList titles;
    for (int i = 0; i < tabs.count(); ++i)
        titles.append(tabs.tabText(i));
    return titles;
}

struct Pane
{
    Pane()
    {
        host.resize(600, 400);
        // The frame is parented to host, so host deletes it; frame is a non-owning pointer.
        frame = new TCaseStudyViewFrame(styles, &host);
        frame->resize(600, 400);
    }
    // Declared before host, so the styles exist when the frame is built and are destroyed only
    // after host has deleted the frame.
    TRVStyle styles = makeBuiltInStyleTable();
    QWidget host;
    TCaseStudyViewFrame *frame;
};

} // namespace

TEST(TCaseStudyViewFrame, LoadsTabsItemsAndTheAllTab)
{
    Pane pane;
    pane.frame->LoadTestlet(testlet({}));
    EXPECT_EQ(pane.frame->GetTitle(), u"Contoso"_s);
    // "All" comes after the testlet's two tabs but is not a page, so PageCount stays 2.
    EXPECT_EQ(tabTitles(*pane.frame->CaseStudyTabs()), (QStringList{u"Overview"_s, u"Requirements"_s, u"All"_s}));
    EXPECT_EQ(pane.frame->CaseStudyTabs()->currentIndex(), 0);
    ASSERT_EQ(pane.frame->PageCount(), 2);
    TCasePage &requirements = pane.frame->Page(1);
    EXPECT_TRUE(requirements.isReadOnly());
    EXPECT_EQ(requirements.ItemCount(), 2);
    // The stored active item 1 selects "Technical", so the view shows its text "Scale" rather than
    // the first item's.
    EXPECT_EQ(requirements.CurrentItem(), 1);
    EXPECT_EQ(requirements.View()->toPlainText(), u"Scale"_s);
    EXPECT_EQ(pane.frame->Page(0).View()->toPlainText(), u"Company text"_s);

    // "All" is built when it is first shown.
    pane.frame->CaseStudyTabs()->setCurrentIndex(2);
    // The list markers of the item headings stand in the text as objects.
    EXPECT_EQ(pane.frame->AllView()->toPlainText().remove(QChar(0xFFFC)).toStdString(),
              "Overview\nCompany text\nRequirements\nBusiness:\nGrow\nTechnical:\nScale");
    // The root frame of the All document has 10 px left and right margins and none at top or
    // bottom.
    const QTextFrameFormat margins = pane.frame->AllView()->document()->rootFrame()->frameFormat();
    EXPECT_EQ(QMarginsF(margins.leftMargin(), margins.topMargin(), margins.rightMargin(), margins.bottomMargin()),
              QMarginsF(10, 0, 10, 0));
    // Headings in "Main Text Bold": a plain tab's in "Case Study Header", a tab with items in
    // "Case Study Header With Subitem", each item's in "Case Study SubHeader" as a list item.
    const RVDocument all = pane.frame->AllView()->rvDocument();
    // paraNo holds the paragraph style each heading is expected to use; both item headings share
    // 6.
    struct Heading { QString text; int paraNo; bool isListItem; };
    const Heading headings[] = {{u"Overview"_s, 4, false}, {u"Requirements"_s, 5, false},
                                {u"Business:"_s, 6, true}, {u"Technical:"_s, 6, true}};
    for (const Heading &heading : headings) {
        SCOPED_TRACE(heading.text.toStdString());
        const auto found = std::find_if(all.items.begin(), all.items.end(),
                                        [&heading](const RVItem &item) { return item.text == heading.text; });
        ASSERT_NE(found, all.items.end());
        EXPECT_EQ(found->styleNo, RVBuiltIn::MainTextBold);
        EXPECT_EQ(found->paraNo, heading.paraNo);
        // A heading counts as a list item only when the item just before it is a list marker;
        // testing begin first keeps std::prev from stepping before the start.
        const bool afterMarker = found != all.items.begin() && std::prev(found)->kind == RVItemKind::ListMarker;
        EXPECT_EQ(afterMarker, heading.isListItem);
        if (afterMarker) {
            // The marker must belong to the CaseStudySubHeader list.
            EXPECT_EQ(std::prev(found)->listNo(), RVBuiltIn::CaseStudySubHeader);
        }
    }
}

TEST(TCaseStudyViewFrame, OnlyExhibitsOfAKnownFormatThatCanBeReadGetATab)
{
    const QByteArray gif = writeTestGif(picture(Qt::blue));
    Pane pane;
    // Five exhibits: a GIF under format 0, the same GIF under unknown format 7, a JPEG under
    // format 1, unreadable bytes under format 1, and GIF bytes under format 1. Only "Network" and
    // "Photo" are expected to get tabs.
    pane.frame->LoadTestlet(testlet({{u"Network"_s, 0, gif},
                                      {u"Unknown format"_s, 7, gif},
                                      {u"Photo"_s, 1, jpegBytes()},
                                      {u"Broken"_s, 1, QByteArray("not a picture")},
                                      {u"Wrong coding"_s, 1, gif}}));
    // ExhibitCount reports the stored count of 5, not the 2 tabs made.
    EXPECT_EQ(pane.frame->ExhibitCount(), 5);
    EXPECT_EQ(tabTitles(*pane.frame->ExhibitTabs()), (QStringList{u"Network"_s, u"Photo"_s}));
    // The picture view on the current exhibit page takes the picture's own 6x4 size.
    const auto *image = pane.frame->ExhibitTabs()->CurrentPage()->findChild<StoredPictureView *>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), QSize(6, 4));
}

// Opening a case study decodes no exhibit; showing a tab decodes its picture only.
TEST(TCaseStudyViewFrame, ExhibitsAreDecodedWhenTheirTabIsShown)
{
    const QByteArray gif = writeTestGif(picture(Qt::blue));
    Pane pane;
    // The host is shown so that grab below paints real widgets.
    pane.host.show();
    pane.frame->LoadTestlet(testlet({{u"One"_s, 0, gif}, {u"Two"_s, 0, gif}, {u"Three"_s, 0, gif}}));
    EXPECT_EQ(pane.frame->ExhibitPictures().decodeCount(), 0);
    // The exhibit tab set is shown while tab 0 is current, but the switch to tab 1 happens before
    // anything is painted.
    pane.frame->ShowExhibits(1);
    pane.frame->ExhibitTabs()->setCurrentIndex(1);
    // Painting the current tab is what decodes its picture; tab 0 was never painted, so the count
    // is 1, holding 6 * 4 = 24 pixels.
    pane.frame->grab();
    EXPECT_EQ(pane.frame->ExhibitPictures().decodeCount(), 1);
    EXPECT_EQ(pane.frame->ExhibitPictures().heldPixels(), 6 * 4);
}

TEST(TCaseStudyViewFrame, ADamagedExhibitBlockKeepsTheExhibitsBeforeTheDamage)
{
    const QByteArray gif = writeTestGif(picture(Qt::blue));
    auto damaged = testlet({{u"First"_s, 0, gif}, {u"Second"_s, 0, gif}});
    // Cuts the last 5 bytes of the encoded block, so the damage falls in the second exhibit's
    // record while the first lies wholly before the cut.
    damaged->SetExhibits(damaged->Exhibits().left(damaged->Exhibits().size() - 5));
    Pane pane;
    pane.frame->LoadTestlet(std::move(damaged));
    EXPECT_EQ(tabTitles(*pane.frame->ExhibitTabs()), QStringList{u"First"_s});

    // A count beyond the block reads what is there.
    auto overCounted = testlet({{u"First"_s, 0, gif}});
    // A count of 1000 with a block of one exhibit: reading stops at the block's end and keeps what
    // it read.
    overCounted->SetExhibitCount(1000);
    // Loading into the same frame replaces the earlier testlet's exhibit tabs.
    pane.frame->LoadTestlet(std::move(overCounted));
    EXPECT_EQ(tabTitles(*pane.frame->ExhibitTabs()), QStringList{u"First"_s});
}

TEST(TCaseStudyViewFrame, ShowsOneTabSetAtATimeAndClearsEverything)
{
    Pane pane;
    pane.host.show();
    pane.frame->LoadTestlet(testlet({{u"Network"_s, 0, writeTestGif(picture(Qt::blue))}}));
    // 0 means the case study tab set is the one shown after loading.
    EXPECT_EQ(pane.frame->ExhibitsShown(), 0);
    EXPECT_TRUE(pane.frame->CaseStudyTabs()->isVisible());
    EXPECT_FALSE(pane.frame->ExhibitTabs()->isVisible());
    pane.frame->ShowExhibits(1);
    EXPECT_FALSE(pane.frame->CaseStudyTabs()->isVisible());
    EXPECT_TRUE(pane.frame->ExhibitTabs()->isVisible());
    // In the 600x400 frame the tab set is inset 4 px at left, right and bottom (right edge 595,
    // pixels 596 to 599 free) and 30 px at top.
    EXPECT_EQ(pane.frame->ExhibitTabs()->geometry(), QRect(QPoint(4, 30), QPoint(595, 395)));
    // The picture stands in the top left corner of its tab, however large the tab.
    const auto *image = pane.frame->ExhibitTabs()->CurrentPage()->findChild<StoredPictureView *>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->geometry(), QRect(0, 0, 6, 4));
    pane.frame->ShowExhibits(0);
    EXPECT_TRUE(pane.frame->CaseStudyTabs()->isVisible());

    pane.frame->resize(500, 300);
    // The same insets follow a resize: 500x300 gives right 495 and bottom 295.
    EXPECT_EQ(pane.frame->CaseStudyTabs()->geometry(), QRect(QPoint(4, 30), QPoint(495, 295)));

    pane.frame->Clear();
    EXPECT_EQ(pane.frame->GetTitle(), QString());
    EXPECT_EQ(pane.frame->PageCount(), 0);
    // Clear keeps only the "All" tab and empties its view, along with the title, the pages and the
    // exhibit tabs.
    EXPECT_EQ(tabTitles(*pane.frame->CaseStudyTabs()), QStringList{u"All"_s});
    EXPECT_EQ(pane.frame->ExhibitTabCount(), 0);
    EXPECT_TRUE(pane.frame->AllView()->toPlainText().isEmpty());
}

TEST(TCaseStudyViewFrame, SetVisibleTakesTheParentsClientArea)
{
    Pane pane;
    pane.host.show();
    pane.frame->hide();
    // Showing through SetVisible also moves the frame to fill the host's contents rectangle.
    pane.frame->SetVisible(true);
    EXPECT_TRUE(pane.frame->isVisible());
    EXPECT_EQ(pane.frame->geometry(), pane.host.contentsRect());
}

TEST(TCaseStudyViewFrame, PaneAndTitleAreFramedInTheButtonShadowColour)
{
    Pane pane;
    pane.host.show();
    // The button shadow colour is taken as the palette's Dark role.
    const QColor shadow = pane.frame->palette().color(QPalette::Dark);
    const QImage frame = pane.frame->grab().toImage();
    // (0, 0) and (300, 399) lie on the top and bottom edges of the 600x400 frame.
    EXPECT_EQ(frame.pixelColor(0, 0).rgb(), shadow.rgb());
    EXPECT_EQ(frame.pixelColor(300, 399).rgb(), shadow.rgb());
    auto *background = pane.frame->findChild<QWidget *>(u"shpBackground"_s);
    ASSERT_NE(background, nullptr);
    const QImage title = background->grab().toImage();
    EXPECT_EQ(title.pixelColor(0, 0).rgb(), shadow.rgb());
    // Inside its shadow border, the title background is painted in the Base colour.
    EXPECT_EQ(title.pixelColor(2, 12).rgb(), pane.frame->palette().color(QPalette::Base).rgb());
}

TEST(TCaseStudyViewFrame, ManyTabsGetViewsOnlyWhenShown)
{
    constexpr int count = 2000;
    auto testlet = std::make_unique<TTestlet>();
    testlet->SetTabCount(count);
    for (int t = 0; t < count; ++t) {
        const QString name = u"Tab "_s + QString::number(t + 1);
        auto page = tab(name, text(u"text of "_s + name));
        if (t == count - 1) {
            // More items than the Designer's dialog allows: all of them are shown.
            page = tab(name, {});
            page->SetChildCount(40);
            for (int i = 0; i < 40; ++i)
                page->SetChild(i, tab(u"Item %1"_s.arg(i + 1), text(u"item %1"_s.arg(i + 1))));
            page->SetActiveItem(39);
        }
        testlet->SetTab(t, std::move(page));
    }
    Pane pane;
    pane.host.show();
    pane.frame->LoadTestlet(std::move(testlet));
    ASSERT_EQ(pane.frame->PageCount(), count);
    TabPageControl *tabs = pane.frame->CaseStudyTabs();
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(tabs->tabText(count), u"All"_s);
    // Counts the pages whose widgets have been built.
    const auto withViews = [&pane] {
        int views = 0;
        for (int t = 0; t < pane.frame->PageCount(); ++t)
            views += pane.frame->Page(t).HasWidgets() ? 1 : 0;
        return views;
    };
    // After loading, only the current tab 0 has views.
    EXPECT_EQ(withViews(), 1);
    EXPECT_EQ(pane.frame->Page(0).View()->toPlainText(), u"text of Tab 1"_s);

    tabs->setCurrentIndex(1500);
    EXPECT_EQ(pane.frame->Page(1500).View()->toPlainText(), u"text of Tab 1501"_s);
    tabs->setCurrentIndex(count - 1);
    TCasePage &last = pane.frame->Page(count - 1);
    EXPECT_EQ(last.RadioPanel()->Count(), 40);
    EXPECT_EQ(last.View()->toPlainText(), u"item 40"_s);
    // Tabs 0, 1500 and 1999 each built their views when shown and keep them after being left.
    EXPECT_EQ(withViews(), 3);
    // "All" has not been shown yet, so it is still empty.
    EXPECT_TRUE(pane.frame->AllView()->toPlainText().isEmpty());
    // Index count is the "All" tab, placed after the 2000 pages.
    tabs->setCurrentIndex(count);
    EXPECT_TRUE(pane.frame->AllView()->toPlainText().contains(u"text of Tab 1999"_s));
    EXPECT_TRUE(pane.frame->AllView()->toPlainText().contains(u"item 40"_s));
}

TEST(TCaseStudyViewFrame, ALongTabIsShownReadOnlyAPartAtATime)
{
    Pane pane;
    pane.host.show();
    // Waits for the window to be exposed so that isVisible and key handling reflect a real
    // display.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane.host));
    RVDocument document;
    // 20000 paragraphs make the tab long enough to be shown in paged form.
    for (int n = 1; n <= 20000; ++n)
        document.items.append(RVItem::makeText(0, 0, u"para %1"_s.arg(n), false));
    const QByteArray bytes = writeRVFDocument(document);
    auto stored = testlet({});
    // Replaces the "Overview" tab's content with the long document.
    stored->GetTab(0)->SetContent(bytes);
    pane.frame->LoadTestlet(std::move(stored));
    TCasePage &page = pane.frame->Page(0);
    ASSERT_TRUE(page.IsPaged());
    RichTextPagedView &paged = *page.PagedView();
    EXPECT_TRUE(paged.isVisible());
    // The edit button stays hidden because the page is read-only.
    EXPECT_FALSE(paged.findChild<QPushButton *>(u"btnPagedEdit"_s)->isVisible());
    QTextDocument &shown = *paged.pageView()->document();
    EXPECT_EQ(shown.firstBlock().text(), u"para 1"_s);

    // The caret keys turn the pages; typing changes nothing.
    QTest::keyClick(paged.pageView(), Qt::Key_End, Qt::ControlModifier);
    // Ctrl+End puts the caret at the end of the whole document's text, and the part shown moves to
    // the last paragraph.
    EXPECT_EQ(paged.caretPosition(), paged.document()->plainText().size());
    EXPECT_EQ(shown.lastBlock().text(), u"para 20000"_s);
    QTest::keyClick(paged.pageView(), Qt::Key_X);
    EXPECT_TRUE(page.IsPaged());
    EXPECT_EQ(shown.lastBlock().text(), u"para 20000"_s);
    // The typed X changes neither the shown part nor the stored bytes.
    EXPECT_EQ(page.Content(), bytes);

    // "All" holds it a part at a time too.
    pane.frame->CaseStudyTabs()->setCurrentIndex(2);
    RichTextPagedView &all = *pane.frame->PagedAllView();
    ASSERT_NE(all.document(), nullptr);
    EXPECT_TRUE(all.isVisible());
    EXPECT_FALSE(pane.frame->AllView()->isVisible());
    // The paged document separates paragraphs with U+2029: the Overview heading, then the long
    // tab's first paragraph, and at the end "Scale", the last Requirements item.
    EXPECT_TRUE(all.document()->plainText().startsWith(u"Overview\u2029para 1\u2029"_s));
    EXPECT_TRUE(all.document()->plainText().endsWith(u"Scale"_s));
}
