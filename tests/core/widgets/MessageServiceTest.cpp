#include <MessageService.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// A dialog closed with the keyboard leaves its owner's window active again, with the focus
// where it was: the window's shortcuts and the focus events of its editors go on working. The
// activation is taken away while the dialog is open, as a desktop without a window manager
// leaves it when the dialog goes.
TEST(MessageService, AClosedDialogGivesTheActivationBackToItsOwnersWindow)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new QLineEdit(&window);
    layout->addWidget(edit);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());

    QDialog dialog(&window);
    QTimer::singleShot(0, &dialog, [&dialog] {
        QApplication::setActiveWindow(nullptr);
        dialog.accept();
    });
    EXPECT_EQ(messageService().execDialog(dialog), int(QDialog::Accepted));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &window);
    EXPECT_TRUE(edit->hasFocus());
}
