/*
 * Opens the exhibit and case-study dialogs from a shown multiple-choice frame, photographs them
 * and checks their layout. It also checks that a focused QuestionView with no question draws
 * nothing. gifPicture draws a test pattern that writeTestGif encodes, and gifExhibits wraps such
 * pictures into an exhibit list. shootDialog clicks a button and inspects the modal dialog it
 * opens from a zero-delay timer. expectControlsInside checks that every visible direct child of a
 * dialog fits inside it.
 */
#include "ViewFrameFixtures.h"

#include <CaseStudyFormUnit.h>
#include <ExhibitFormUnit.h>
#include <MultiplyExhibitFormUnit.h>
#include <OXAQuestions.h>
#include <QuestionLayouts.h>
#include <QuestionView.h>
#include <TextQuestionViewFrameUnit.h>

#include <GifWriter.h>
#include <Screenshots.h>

#include <QApplication>
#include <QDialog>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace ViewFrameFixtures;

// The exhibit and case-study viewers as a candidate opens them from a multiple-choice frame.
// The pictures are written only when OXA_SCREENSHOT_DIR names a folder; the checks run always.
namespace {

// This overload takes a QString and adds a prefix, so "case-study" is saved as
// "viewer-case-study".
void saveShot(QWidget &widget, const QString &name)
{
    saveScreenshot(u"viewer-"_s + name, [&widget] { return widget.grab(); });
}

// A picture of few colours with a frame and a cross, so its edges show where it is cut.
QByteArray gifPicture(int width, int height, const QColor &colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The fill is inset 10 pixels, the frame is drawn with a 3-pixel pen just inside the edges,
    // and both diagonals are drawn, so cropping or scaling shows up at the borders.
    painter.fillRect(image.rect().adjusted(10, 10, -10, -10), colour);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawRect(image.rect().adjusted(1, 1, -2, -2));
    painter.drawLine(image.rect().topLeft(), image.rect().bottomRight());
    painter.drawLine(image.rect().topRight(), image.rect().bottomLeft());
    painter.end();
    return writeTestGif(image);
}

QByteArray gifExhibits(const QList<std::tuple<QString, int, int>> &pictures)
{
    ExhibitList list;
    // The colours cycle every three exhibits: the fourth exhibit reuses the first colour.
    const QColor colours[] = {QColor(90, 150, 220), QColor(230, 180, 60), QColor(120, 190, 120)};
    int index = 0;
    for (const auto &[title, width, height] : pictures) {
        Exhibit exhibit;
        exhibit.Title = title;
        // The format is set to the GIF value so the viewer decodes the pictures.
        exhibit.Format = quint8(ExhibitFormat::Gif);
        exhibit.Picture = gifPicture(width, height, colours[index++ % 3]);
        list.Exhibits.append(exhibit);
    }
    return WriteExhibitList(list);
}

// Presses the button; the modal dialog it opens is photographed, checked and closed.
void shootDialog(QPushButton *button, const QString &name, const std::function<void(QDialog &)> &check)
{
    // On a null button, ASSERT_NE returns from this function before anything is clicked.
    ASSERT_NE(button, nullptr) << name.toStdString();
    bool isShot = false;
    // The timer is queued before the click. The modal dialog's own event loop fires it while the
    // dialog is open, and the captured references stay valid because mouseClick only returns once
    // reject has closed the dialog. If no modal dialog is active, the lambda does nothing and
    // isShot stays false, which fails the test.
    QTimer::singleShot(0, qApp, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Posted events are flushed before the grab so the dialog's pending layout is applied.
        QCoreApplication::sendPostedEvents();
        saveShot(*dialog, name);
        check(*dialog);
        isShot = true;
        dialog->reject();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(isShot) << name.toStdString();
}

// No control of the dialog reaches past its window.
void expectControlsInside(QDialog &dialog)
{
    // Only visible, direct children are checked, against the dialog's own rectangle; deeper
    // descendants are skipped.
    for (QWidget *child : dialog.findChildren<QWidget *>()) {
        if (!child->isVisibleTo(&dialog) || child->parentWidget() != &dialog)
            continue;
        EXPECT_TRUE(dialog.rect().contains(child->geometry()))
            << child->metaObject()->className() << " " << child->objectName().toStdString();
    }
}

} // namespace

TEST(ViewersGallery, SingleAndTabbedExhibits)
{
    QWidget host;
    host.resize(700, 500);
    auto *frame = new TTextQuestionViewFrame(&host);
    frame->SetVisible(true);
    host.show();

    auto question = choiceQuestion(0, 3, "A");
    question->SetExhibitCount(1);
    question->SetExhibits(gifExhibits({{u"Plan"_s, 240, 160}}));
    frame->ShowQuestion(question.get(), nullptr, u"Item 1"_s, false, false);
    shootDialog(frame->ExhibitButton(), u"exhibit-single"_s, [](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"Exhibit"_s);
        expectControlsInside(dialog);
    });

    question->SetExhibitCount(1);
    question->SetExhibits(gifExhibits({{u"Plan"_s, 1600, 1200}}));
    frame->ShowQuestion(question.get(), nullptr, u"Item 1"_s, false, false);
    shootDialog(frame->ExhibitButton(), u"exhibit-large"_s, [](QDialog &dialog) {
        expectControlsInside(dialog);
        // A picture larger than the box scrolls: both bars are there and reach its far edges.
        auto *box = dialog.findChild<QScrollArea *>(u"scrlHoster"_s);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->horizontalScrollBar()->isVisible());
        EXPECT_TRUE(box->verticalScrollBar()->isVisible());
        // The scroll maximum plus the viewport extent equals the picture size, so the full
        // 1600x1200 picture is reachable by scrolling.
        EXPECT_EQ(box->horizontalScrollBar()->maximum() + box->viewport()->width(), 1600);
        EXPECT_EQ(box->verticalScrollBar()->maximum() + box->viewport()->height(), 1200);
    });

    question->SetExhibitCount(3);
    // Three exhibits produce one tab each in the pcExhibit tab widget; tab 1 carries the second
    // title.
    question->SetExhibits(gifExhibits({{u"Site plan"_s, 300, 200}, {u"Wiring"_s, 500, 320}, {u"Racks"_s, 200, 150}}));
    frame->ShowQuestion(question.get(), nullptr, u"Item 1"_s, false, false);
    shootDialog(frame->ExhibitButton(), u"exhibit-tabs"_s, [](QDialog &dialog) {
        auto *tabs = dialog.findChild<QTabWidget *>(u"pcExhibit"_s);
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->count(), 3);
        EXPECT_EQ(tabs->tabText(1), u"Wiring"_s);
        expectControlsInside(dialog);
        // Every picture fits its page: no page shows a scroll bar.
        for (int i = 0; i < tabs->count(); ++i) {
            // Each page is made current and posted events are flushed before its scroll bars are
            // read, so the bars reflect that page after layout.
            tabs->setCurrentIndex(i);
            QCoreApplication::sendPostedEvents();
            auto *box = tabs->widget(i)->findChild<QScrollArea *>();
            ASSERT_NE(box, nullptr);
            EXPECT_FALSE(box->horizontalScrollBar()->isVisible()) << i;
            EXPECT_FALSE(box->verticalScrollBar()->isVisible()) << i;
        }
        // Tab 1 holds the largest of the three pictures, 500x320, and is the one photographed.
        tabs->setCurrentIndex(1);
        saveShot(dialog, u"exhibit-tabs-largest"_s);
    });
}

TEST(ViewersGallery, CaseStudyWithAndWithoutExhibits)
{
    QWidget host;
    host.resize(700, 500);
    auto *frame = new TTextQuestionViewFrame(&host);
    frame->SetVisible(true);
    host.show();

    auto question = choiceQuestion(0, 3, "A", true);
    frame->ShowQuestion(question.get(), nullptr, u"Item 1"_s, false, false);
    frame->SetSelectedLetters(u"B"_s);
    frame->QuestionPane()->LayoutControls();
    saveShot(host, u"frame-with-case-study-button"_s);
    // The button is looked up by object name first and by its text as a fallback; in the fallback,
    // the last match wins.
    auto *caseStudy = frame->QuestionPane()->findChild<QPushButton *>(u"cmdCaseStudy"_s);
    if (!caseStudy) {
        for (QPushButton *button : frame->QuestionPane()->findChildren<QPushButton *>())
            if (button->text() == u"Case Study"_s)
                caseStudy = button;
    }
    shootDialog(caseStudy, u"case-study"_s, [](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"Case Study"_s);
        expectControlsInside(dialog);
    });

    question->SetExhibitCount(2);
    question->SetExhibits(gifExhibits({{u"Site plan"_s, 300, 200}, {u"Wiring"_s, 900, 700}}));
    frame->ShowQuestion(question.get(), nullptr, u"Item 1"_s, false, false);
    caseStudy = nullptr;
    // After the question is shown again, only a visible button with that text is accepted.
    for (QPushButton *button : frame->QuestionPane()->findChildren<QPushButton *>())
        if (button->text() == u"Case Study"_s && button->isVisible())
            caseStudy = button;
    shootDialog(caseStudy, u"case-study-tabs"_s, [](QDialog &dialog) {
        auto *form = qobject_cast<TCaseStudyForm *>(&dialog);
        ASSERT_NE(form, nullptr);
        ASSERT_NE(form->PageControl(), nullptr);
        // Three tabs means the case study page plus the two exhibit pages; the first tab carries
        // the case study title that choiceQuestion sets, and tab 2 shows the 900x700 picture.
        EXPECT_EQ(form->PageControl()->count(), 3);
        EXPECT_EQ(form->PageControl()->tabText(0), u"Contoso"_s);
        expectControlsInside(dialog);
        form->PageControl()->setCurrentIndex(2);
        saveShot(dialog, u"case-study-tabs-exhibit"_s);
    });
}

TEST(ViewersGallery, FocusedViewShowsNoCaret)
{
    QWidget host;
    host.resize(300, 120);
    auto *view = new QuestionView(&host);
    view->setGeometry(host.rect());
    host.show();
    // The window is activated and the empty view given focus, so a caret would be drawn if the
    // view showed one. Every pixel that differs from the bottom-right pixel counts as a mark, and
    // zero marks are expected.
    QApplication::setActiveWindow(&host);
    view->setFocus();
    QCoreApplication::sendPostedEvents();
    const QImage picture = view->viewport()->grab().toImage();
    const QRgb base = picture.pixel(picture.width() - 1, picture.height() - 1);
    int marks = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            marks += picture.pixel(x, y) != base ? 1 : 0;
    EXPECT_EQ(marks, 0);
}
