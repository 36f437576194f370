/*
 * Checks the message-box routines and where real boxes appear. The fixture sets the program's
 * title and installs a recording message service, so each routine's request (flags, caption, text,
 * owner) is captured and answered without a box being shown. CenteredBoxPosition is checked on
 * numbers alone; ShowCenteredMessageBox is checked on real boxes, which a zero-delay timer closes
 * once they are the active modal widget.
 */
#include <ApplicationTitle.h>
#include <OXAMessageDialog.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

class MessageDialogTest : public ::testing::Test
{
protected:
    // The routines without a caption of their own take this title; TearDown clears it so later
    // tests see no title.
    void SetUp() override { SetApplicationTitle(u"Orvanta Manager"_s); }
    void TearDown() override { SetApplicationTitle(QString()); }

    RecordingMessageService m_service;
    // Built after m_service, which it is given, and destroyed before it, so the service outlives
    // its installation.
    ScopedMessageService m_scope{m_service};
};

} // namespace

TEST_F(MessageDialogTest, EachRoutineShowsItsButtonsIconAndCaption)
{
    using namespace MessageBoxFlags;
    QWidget window;
    // The child is owned by window; every case below except the ForWindow ones passes the child,
    // yet the recorded owner must be window itself.
    auto *child = new QWidget(&window);
    struct Case
    {
        const char *name;
        std::function<int()> show;
        unsigned flags;
        QString caption;
        // With no answer queued, the recording service answers with the box's default button:
        // DefaultButton2 on a Yes/No box gives IDNO, every other case its first button.
        int defaultResult;
    };
    const QString own = u"Own Caption"_s;
    const QString title = u"Orvanta Manager"_s;
    const QString text = u"Text"_s;
    const Case cases[] = {
        {"WarningYesNoCancelBox", [&] { return WarningYesNoCancelBox(child, text); }, IconWarning | YesNoCancel, title, IDYES},
        {"WarningYesNoBox", [&] { return WarningYesNoBox(child, text); }, IconWarning | YesNo, title, IDYES},
        {"WarningYesNoBoxEx", [&] { return WarningYesNoBoxEx(child, own, text); }, IconWarning | YesNo, own, IDYES},
        {"ErrorBox", [&] { return ErrorBox(child, text); }, IconError | Ok, title, IDOK},
        {"WarningBox", [&] { return WarningBox(child, text); }, IconWarning | Ok, title, IDOK},
        {"WarningBoxEx", [&] { return WarningBoxEx(child, own, text); }, IconWarning | Ok, own, IDOK},
        {"InformationBox", [&] { return InformationBox(child, text); }, IconInformation | Ok, title, IDOK},
        {"InformationBoxForWindow", [&] { return InformationBoxForWindow(&window, text); }, IconInformation | Ok, title, IDOK},
        {"InformationBoxEx", [&] { return InformationBoxEx(child, own, text); }, IconInformation | Ok, own, IDOK},
        {"WarningYesNoBoxDefaultNo", [&] { return WarningYesNoBoxDefaultNo(child, text); },
         IconWarning | YesNo | DefaultButton2, title, IDNO},
        {"ErrorBoxForWindow", [&] { return ErrorBoxForWindow(&window, text); }, IconError | Ok, title, IDOK},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Emptied before each case, so requests().first() is the request of this case alone.
        m_service.clear();
        EXPECT_EQ(testCase.show(), testCase.defaultResult);
        ASSERT_EQ(m_service.requests().size(), 1);
        const auto &request = m_service.requests().first();
        EXPECT_EQ(request.flags, testCase.flags);
        EXPECT_EQ(request.caption, testCase.caption);
        EXPECT_EQ(request.text, text);
        EXPECT_EQ(request.owner, &window);
    }
}

TEST_F(MessageDialogTest, CaptionFollowsTheProgramNotTheWindowTitle)
{
    QWidget window;
    // A title that names the open file must not leak into the caption.
    window.setWindowTitle(u"exam.oxa - Orvanta Designer"_s);
    SetApplicationTitle(u"Orvanta Designer"_s);
    // The queued answer replaces the default, so IDCANCEL comes back instead of IDYES.
    m_service.queueAnswer(IDCANCEL);
    EXPECT_EQ(WarningYesNoCancelBox(&window, u"Save changes to %s?"_s), IDCANCEL);
    EXPECT_EQ(m_service.requests().first().caption, u"Orvanta Designer"_s);
}

TEST(CenteredBoxPosition, CentresAndKeepsTenPixelsInsideTheWorkArea)
{
    const QRect workArea(0, 0, 1024, 768);
    const QSize box(200, 100);
    struct Case
    {
        const char *name;
        QRect owner;
        QRect area;
        QPoint expected;
    };
    // Worked numbers: the 401 by 301 owner at (100, 100) puts the 200 by 100 box at (201, 201); at
    // the right edge, 1024 - 200 - 10 = 814; on the second screen the box centred at 1950 would
    // start at 1850 and is pushed to 1920 + 10 = 1930.
    const Case cases[] = {
        {"centred", QRect(100, 100, 401, 301), workArea, QPoint(100 + 401 - 200 - 100, 100 + 301 - 150 - 50)},
        {"owner at the right edge", QRect(900, 300, 300, 200), workArea, QPoint(1024 - 200 - 10, 350)},
        {"owner below the bottom", QRect(300, 700, 300, 200), workArea, QPoint(350, 768 - 100 - 10)},
        {"small owner in the corner", QRect(0, 0, 20, 20), workArea, QPoint(10, 10)},
        // A second screen to the right of the first: its origin counts.
        {"second screen, right edge", QRect(2800, 100, 200, 100), QRect(1920, 0, 1024, 768),
         QPoint(1920 + 1024 - 200 - 10, 100)},
        {"second screen, left edge", QRect(1900, 100, 100, 100), QRect(1920, 0, 1024, 768), QPoint(1930, 100)},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(CenteredBoxPosition(testCase.owner, box, testCase.area), testCase.expected);
    }
}

TEST(ShowCenteredMessageBox, RealBoxAtTheScreenEdgeStaysInsideAndReturnsTheButton)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    // The owner straddles the right edge of the work area, so the centred box must be pushed back
    // inside.
    owner.setGeometry(area.right() - 60, area.top() + 40, 120, 80);
    owner.show();

    QPoint shownAt;
    QSize shownSize;
    // The timer fires inside the box's own modal loop; a failed ASSERT there only leaves the
    // lambda, not the test.
    QTimer::singleShot(0, &owner, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownAt = box->frameGeometry().topLeft();
        shownSize = box->frameGeometry().size();
        box->button(QMessageBox::No)->click();
    });
    const int result = ShowCenteredMessageBox(&owner, u"Delete?"_s, u"Orvanta Manager"_s,
                                              MessageBoxFlags::YesNo | MessageBoxFlags::IconWarning);
    EXPECT_EQ(result, IDNO);
    // The frame's right edge, x plus width, ends exactly ten pixels inside the work area.
    EXPECT_EQ(shownAt.x() + shownSize.width(), area.x() + area.width() - 10);
    EXPECT_GE(shownAt.y(), area.y() + 10);
}

// A box handed a control of a window as its owner is centred over that window, not over the
// control's position inside it.
TEST(ShowCenteredMessageBox, ControlAsOwnerCentresOverItsWindow)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.setGeometry(area.left() + 300, area.top() + 200, 500, 360);
    QWidget control(&window);
    // The control sits at (10, 10) inside the window, far from the window's centre, so centring
    // over the control would fail the checks below.
    control.setGeometry(10, 10, 100, 20);
    window.show();

    QPoint shownCentre;
    QTimer::singleShot(0, &window, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownCentre = box->frameGeometry().center();
        box->button(QMessageBox::Ok)->click();
    });
    ShowCenteredMessageBox(&control, u"Cannot open file."_s, u"Orvanta Manager"_s,
                           MessageBoxFlags::Ok | MessageBoxFlags::IconError);
    const QPoint windowCentre = window.frameGeometry().center();
    // One pixel of slack allows for rounding the centre of odd frame sizes.
    EXPECT_LE(std::abs(shownCentre.x() - windowCentre.x()), 1);
    EXPECT_LE(std::abs(shownCentre.y() - windowCentre.y()), 1);
}
