/*
 * Drives the calculator through LoadCalc and FindCalc on a shown parent widget, checking that it
 * opens, where it is placed, how it is found again, that closing frees it, and that key and button
 * input reach its display. Each test builds its own parent, opens one calculator at a given point
 * and finds it again through FindCalc. QPointer watches the widget so that its deletion after
 * closing can be observed.
 */
#include <Calquin.h>
#include <SciCalcWindow.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Counts only direct children named "SciCalc", so grandchildren are left out. A result of 1
// therefore means LoadCalc placed exactly one calculator directly under the parent.
int calculatorCount(QWidget &parent)
{
    return int(parent.findChildren<QWidget *>(u"SciCalc"_s, Qt::FindDirectChildrenOnly).size());
}

} // namespace

TEST(Calquin, LoadCalcOpensOneChildNamedSciCalcWithItsTopRightAtThePoint)
{
    QWidget parent;
    parent.resize(600, 400);
    parent.show();
    ASSERT_NE(LoadCalc(&parent, 500, 40, 133), 0);
    QWidget *calculator = FindCalc(&parent);
    ASSERT_NE(calculator, nullptr);
    EXPECT_EQ(calculator->parentWidget(), &parent);
    EXPECT_TRUE(calculator->isVisible());
    // QRect::right() is left + width - 1, so adding 1 gives the first x past the widget. Equal to
    // 500, it shows that the x given to LoadCalc is the calculator's right-hand edge and that the
    // widget extends to the left of it.
    EXPECT_EQ(calculator->geometry().right() + 1, 500);
    EXPECT_EQ(calculator->y(), 40);
    EXPECT_EQ(calculatorCount(parent), 1);
}

TEST(Calquin, LoadCalcFailsWithoutParentAndFindCalcFindsNothing)
{
    // Without a parent LoadCalc reports failure as 0, and FindCalc takes a null parent or an empty
    // parent to mean no calculator.
    EXPECT_EQ(LoadCalc(nullptr, 0, 0, 133), 0);
    EXPECT_EQ(FindCalc(nullptr), nullptr);
    QWidget parent;
    EXPECT_EQ(FindCalc(&parent), nullptr);
}

TEST(Calquin, ClosingTheCalculatorFreesIt)
{
    QWidget parent;
    parent.resize(600, 400);
    parent.show();
    ASSERT_NE(LoadCalc(&parent, 300, 10, 133), 0);
    QPointer<QWidget> calculator = FindCalc(&parent);
    ASSERT_TRUE(calculator);
    calculator->close();
    // Deletion after closing arrives as a deferred-delete event. Dispatching those events here
    // lets the QPointer see the deletion before the check below; without this call the pointer
    // would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(calculator.isNull());
    EXPECT_EQ(FindCalc(&parent), nullptr);
}

TEST(Calquin, CaptionCloseButtonClosesTheCalculator)
{
    QWidget parent;
    parent.resize(600, 400);
    parent.show();
    ASSERT_NE(LoadCalc(&parent, 300, 10, 133), 0);
    QPointer<QWidget> calculator = FindCalc(&parent);
    // The caption's close button is found by its object name, not by its text or icon.
    auto *closeButton = calculator->findChild<QToolButton *>(u"cmdCalcClose"_s);
    ASSERT_NE(closeButton, nullptr);
    QTest::mouseClick(closeButton, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(calculator.isNull());
}

TEST(SciCalcWindow, KeysAndTypingReachTheDisplay)
{
    QWidget parent;
    parent.resize(600, 400);
    parent.show();
    ASSERT_NE(LoadCalc(&parent, 300, 10, 133), 0);
    auto *calculator = qobject_cast<SciCalcWindow *>(FindCalc(&parent));
    ASSERT_NE(calculator, nullptr);

    // Each key is found by its caption, and the last button with matching text wins. Clicking 1,
    // 2, +, 3, = computes 12 + 3, so the display shows 15.
    for (const char *caption : {"1", "2", "+", "3", "="}) {
        QPushButton *key = nullptr;
        for (QPushButton *button : calculator->findChildren<QPushButton *>())
            if (button->text() == QLatin1StringView(caption))
                key = button;
        ASSERT_NE(key, nullptr) << caption;
        QTest::mouseClick(key, Qt::LeftButton);
    }
    EXPECT_EQ(calculator->DisplayText(), u"15"_s);

    // Typing goes to the calculator widget itself and carries on from the shown 15: *2 then Return
    // gives 30, the same path the buttons take.
    QTest::keyClicks(calculator, u"*2"_s);
    QTest::keyClick(calculator, Qt::Key_Return);
    EXPECT_EQ(calculator->DisplayText(), u"30"_s);
    QTest::keyClick(calculator, Qt::Key_Escape);
    // Escape resets the display. The check reads the edtDisplay line edit directly rather than
    // DisplayText.
    EXPECT_EQ(calculator->findChild<QLineEdit *>(u"edtDisplay"_s)->text(), u"0"_s);
}
