#include <ActiveWindowKeeper.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Counts the focus the watched widget gains.
class FocusInCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// A dialog accepted while a popup of its own is open (the completion list of its name box)
// goes, and the desktop gives the focus back to the main window before the popup closes: once
// it closes, the main window is the active one again and its focused control has the focus.
TEST(ActiveWindowKeeper, TheFocusedWindowIsActiveAgainWhenThePopupOpenDuringItsActivationCloses)
{
    ActiveWindowKeeper keeper;
    qApp->installEventFilter(&keeper);
    QWidget window;
    auto *edit = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(edit);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    FocusInCounter focusIns;
    edit->installEventFilter(&focusIns);

    QDialog dialog(&window);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QCoreApplication::processEvents();
    QWidget popup(&dialog, Qt::Popup);
    popup.resize(100, 50);
    popup.show();
    QCoreApplication::processEvents();
    dialog.hide();
    window.activateWindow();
    QCoreApplication::processEvents();
    // What the desktop did passed unseen while the popup was open.
    ASSERT_EQ(QGuiApplication::focusWindow(), window.windowHandle());
    ASSERT_NE(QApplication::activeWindow(), &window);

    popup.hide();
    EXPECT_EQ(QApplication::activeWindow(), &window);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(focusIns.count, 1);
    qApp->removeEventFilter(&keeper);
}
