/*
 * Tests the exhibit sizing rules against fixed screen metrics, then checks that the single, tabbed
 * and case-study exhibit dialogs apply them. The pure functions SingleExhibitSizing,
 * MultipleExhibitsSizing and DesktopCentredPosition turn picture sizes and a work area into
 * client, image and border choices. The dialog tests feed the same Desk metrics through
 * SetScreenMetrics before adding pictures, so their expected sizes match the pure results. Stored
 * pictures go through a shared PictureBudget, whose counters show that fitting reads only headers
 * and that only a painted tab is decoded.
 */
#include <CaseStudyFormUnit.h>
#include <ExhibitFormUnit.h>
#include <ExhibitSizing.h>
#include <MultiplyExhibitFormUnit.h>
#include <OXAComponents.h>
#include <PictureBudget.h>
#include <QuestionView.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

// Fixed metrics keep results independent of the test machine's display: the first size is used as
// the work area and the second as the screen, whose 740-pixel height sets the tabbed dialog's
// minimum height.
const ScreenMetrics Desk{QSize(1000, 700), QSize(1000, 740)};

// Builds a plain gray picture of the given size; only its dimensions matter to the sizing rules.
QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::gray);
    return image;
}

} // namespace

TEST(ExhibitSizing, SinglePictureRules)
{
    // A small picture gets the 400x280 minimum client; the image area inside it is 14 pixels
    // narrower and 44 pixels lower, and no border is drawn because the picture fits.
    const ExhibitSizing small = SingleExhibitSizing(QSize(100, 80), Desk.workArea, 23);
    EXPECT_EQ(small.client, QSize(400, 280));
    EXPECT_EQ(small.image, QSize(386, 236));
    EXPECT_FALSE(small.border);

    // Taller than the minimum, the client grows to the picture height plus the same 44 pixels: 500
    // + 44 = 544, while the width stays at the 400 minimum.
    const ExhibitSizing tall = SingleExhibitSizing(QSize(100, 500), Desk.workArea, 23);
    EXPECT_EQ(tall.client, QSize(400, 544));

    // A 1200-pixel-wide picture exceeds the 1000-pixel work area, so the width stops at 900 (nine
    // tenths of it), the height is 300 + 44, and the bordered image keeps the full picture size
    // for scrolling.
    const ExhibitSizing large = SingleExhibitSizing(QSize(1200, 300), Desk.workArea, 23);
    EXPECT_EQ(large.client, QSize(900, 344));
    EXPECT_TRUE(large.border);
    EXPECT_EQ(large.image, QSize(1200, 300));
}

TEST(ExhibitSizing, TabbedDialogTakesTheLargestPicture)
{
    // The tabbed client is sized for the widest and tallest pictures: 500 + 24 = 524 wide and 450
    // + 72 = 522 high.
    const MultipleExhibitSizing sizing =
        MultipleExhibitsSizing({QSize(300, 200), QSize(500, 100), QSize(200, 450)}, Desk.workArea, Desk.screen);
    EXPECT_EQ(sizing.client, QSize(524, 522));
    ASSERT_EQ(sizing.tabs.size(), 3);
    for (const ExhibitTabSizing &tab : sizing.tabs) {
        // Every tab gets the same image area, the client less 20 by 68, whatever its own picture's
        // size.
        EXPECT_EQ(tab.image, QSize(504, 454));
        EXPECT_FALSE(tab.border);
    }
    // The 2000-pixel picture caps the width at 904 on this work area, and only that tab is
    // bordered.
    const MultipleExhibitSizing oversize =
        MultipleExhibitsSizing({QSize(300, 200), QSize(2000, 100)}, Desk.workArea, Desk.screen);
    EXPECT_EQ(oversize.client, QSize(904, 296));  // height: 200 + 72, raised to 2/5 of 740
    EXPECT_FALSE(oversize.tabs[0].border);
    EXPECT_TRUE(oversize.tabs[1].border);
    // The bordered tab keeps its picture's width but takes the common image height, 296 - 68 =
    // 228.
    EXPECT_EQ(oversize.tabs[1].image, QSize(2000, 228));
    // No pictures yields no tabs rather than a failure.
    EXPECT_TRUE(MultipleExhibitsSizing({}, Desk.workArea, Desk.screen).tabs.isEmpty());
}

TEST(ExhibitViewers, SingleExhibitDialogSizesItself)
{
    // Metrics must be set before SetPicture, since the picture triggers the sizing.
    TExhibitForm form;
    form.SetScreenMetrics(Desk);
    form.SetPicture(picture(100, 80));
    EXPECT_EQ(form.size(), QSize(400, 280));
    EXPECT_EQ(form.windowTitle(), u"Exhibit"_s);
    EXPECT_EQ(form.scrlHoster->BorderStyle(), TBorderStyle::bsNone);
    EXPECT_EQ(form.imgExhibit->pixmap().size(), QSize(100, 80));

    TExhibitForm large;
    large.SetScreenMetrics(Desk);
    large.SetPicture(picture(1500, 900));
    // 1500x900 exceeds the work area in both directions, so both sides stop at nine tenths of it:
    // 900 by 630.
    EXPECT_EQ(large.size(), QSize(900, 630));
    EXPECT_EQ(large.scrlHoster->BorderStyle(), TBorderStyle::bsSingle);
    // The image widget keeps the picture's full size inside the bordered scroll area.
    EXPECT_EQ(large.imgExhibit->size(), QSize(1500, 900));
}

TEST(ExhibitViewers, TabbedDialogBordersOnlyOversizeTabs)
{
    // Pictures are only collected by AddExhibit; the dialog is sized once by FitToPictures.
    TMultiplyExhibitForm form;
    form.SetScreenMetrics(Desk);
    form.AddExhibit(picture(300, 200), u"One"_s);
    form.AddExhibit(picture(1200, 100), u"Two"_s);
    form.AddExhibit(picture(200, 450), u"Three"_s);
    form.FitToPictures();
    EXPECT_EQ(form.pcExhibit->count(), 3);
    EXPECT_EQ(form.pcExhibit->tabText(1), u"Two"_s);
    EXPECT_EQ(form.size(), QSize(904, 522));
    EXPECT_EQ(form.ExhibitScrollBox(0)->frameShape(), QFrame::NoFrame);
    EXPECT_NE(form.ExhibitScrollBox(1)->frameShape(), QFrame::NoFrame);
    // The oversize tab's image is 1200 wide and takes the shared image height, 522 - 68 = 454.
    EXPECT_EQ(form.ExhibitImage(1)->size(), QSize(1200, 454));
}

// Stored exhibits size the dialog from their headers; only the tab shown is decoded.
TEST(ExhibitViewers, TabbedDialogOfStoredPicturesDecodesTheShownTabOnly)
{
    // Encodes a gray picture as JPEG bytes in memory, so the budget holds compressed data whose
    // header gives the size.
    const auto jpeg = [](int width, int height) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture(width, height).save(&buffer, "JPG");
        return bytes;
    };
    auto pictures = std::make_shared<PictureBudget>();
    TMultiplyExhibitForm form;
    form.SetScreenMetrics(Desk);
    for (const QSize size : {QSize(300, 200), QSize(1200, 100), QSize(200, 450)})
        form.AddExhibit(pictures, pictures->add(jpeg(size.width(), size.height()), PictureCoding::Jpeg), u"x"_s);
    form.FitToPictures();
    EXPECT_EQ(form.size(), QSize(904, 522));
    EXPECT_EQ(form.ExhibitImage(1)->size(), QSize(1200, 454));
    // Fitting the dialog read only the headers, so nothing has been decoded yet.
    EXPECT_EQ(pictures->decodeCount(), 0);
    form.show();
    // The tab is switched before grab renders the dialog, so the single decode belongs to tab 2,
    // and tab 0 was never decoded.
    form.pcExhibit->setCurrentIndex(2);
    form.grab();
    EXPECT_EQ(pictures->decodeCount(), 1);
    // The budget holds just the decoded pixels of the 200x450 picture shown.
    EXPECT_EQ(pictures->heldPixels(), 200 * 450);
    form.hide();
}

TEST(ExhibitViewers, ExhibitDialogsOpenFixedInTheMiddleOfTheScreen)
{
    // Worked example: x = 100 + (1001 - 400) / 2 = 400 and y = (700 - 281) / 2 = 209, so odd
    // leftovers round down.
    EXPECT_EQ(DesktopCentredPosition(QSize(400, 281), QRect(100, 0, 1001, 700)), QPoint(400, 209));

    // The owner sits in a corner: the dialogs still open in the middle of the screen.
    QWidget owner;
    owner.setGeometry(0, 0, 200, 100);
    owner.show();
    // The real primary screen is used here, not Desk, because placement is checked against where
    // the window actually appears.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    TExhibitForm single(&owner);
    single.SetScreenMetrics(Desk);
    single.SetPicture(picture(100, 80));
    TMultiplyExhibitForm tabbed(&owner);
    tabbed.SetScreenMetrics(Desk);
    tabbed.AddExhibit(picture(300, 200), u"One"_s);
    tabbed.AddExhibit(picture(200, 450), u"Two"_s);
    tabbed.FitToPictures();
    for (QDialog *dialog : {static_cast<QDialog *>(&single), static_cast<QDialog *>(&tabbed)}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        dialog->show();
        // Equal minimum and maximum sizes mean the dialog cannot be resized.
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
        // Placed before the window frame is known: centred within the frame's few pixels.
        const QPoint offCentre = dialog->frameGeometry().center() - screen.center();
        EXPECT_LE(std::abs(offCentre.x()), 3);
        EXPECT_LE(std::abs(offCentre.y()), 3);
        dialog->hide();
    }
    // Showing and hiding the dialog left the size it computed from Desk unchanged.
    EXPECT_EQ(single.size(), QSize(400, 280));
}

TEST(ExhibitViewers, CaseStudyTabsAreBuiltOnRequest)
{
    TCaseStudyForm form;
    EXPECT_EQ(form.windowTitle(), u"Case Study"_s);
    EXPECT_FALSE(form.HasTabs());
    // Disabling tabs before any exist creates no page control.
    form.EnableTabs(false);
    EXPECT_EQ(form.PageControl(), nullptr);

    // The title is set before tabs are enabled; the first tab shows it.
    form.SetCaseStudyTitle(u"Contoso"_s);
    form.EnableTabs(true);
    ASSERT_NE(form.PageControl(), nullptr);
    form.AddExhibitTab(picture(50, 40), u"Network"_s);
    EXPECT_EQ(form.PageControl()->count(), 2);
    EXPECT_EQ(form.PageControl()->tabText(0), u"Contoso"_s);
    // Enabling tabs moves the case-study text onto the first tab, ahead of the exhibit tab added
    // next.
    EXPECT_TRUE(form.PageControl()->widget(0)->isAncestorOf(form.rvCaseStudy));
    // QRect::bottom is inclusive, so bottom + 1 is the first row below the tabs, which sits 7
    // pixels above the Close button.
    EXPECT_EQ(form.PageControl()->geometry().bottom() + 1, form.cmdClose->y() - 7);

    // Around the picture the exhibit tab shows the window colour.
    form.show();
    form.PageControl()->setCurrentIndex(1);
    auto *box = form.PageControl()->widget(1)->findChild<TFlatScrollBox *>();
    ASSERT_NE(box, nullptr);
    const QImage shown = box->grab().toImage();
    // A pixel near the bottom-right corner of the 50x40 picture's tab lies outside the picture, so
    // it shows the background.
    EXPECT_EQ(shown.pixelColor(shown.width() - 5, shown.height() - 5), form.palette().color(QPalette::Base));
}
