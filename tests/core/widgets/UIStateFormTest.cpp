/*
 * Tests how forms hide and reveal focus and accelerator cues. Each test first sets the global
 * last-input flag with UIState::setLastInputFromKeyboard and only then shows the form, because the
 * starting cues depend on that flag. A TUIStateForm opened with the mouse starts with both cues
 * hidden; Tab or an arrow key reveals focus, and Alt reveals accelerators. Opened from the
 * keyboard, it shows both at once. A TUIStateMainForm starts with both hidden whatever the flag
 * says; arrows change nothing, and each new show hides both again. A window that is neither form
 * keeps no hidden cues.
 */
#include <UIStateForm.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds the same label, line edit and button inside either form type, so each test drives
// identical controls.
template<typename Form>
struct Window
{
    Window()
    {
        // A main window has a layout of its own: the controls go on its central widget.
        QWidget *host = &form;
        if constexpr (std::is_same_v<Form, TUIStateMainForm>) {
            host = new QWidget(&form);
            form.setCentralWidget(host);
        }
        auto *layout = new QVBoxLayout(host);
        label = new QLabel(u"&Name:"_s);
        edit = new QLineEdit;
        button = new QPushButton(u"&OK"_s);
        layout->addWidget(label);
        layout->addWidget(edit);
        layout->addWidget(button);
        // Binds the label's "&Name" shortcut to the edit, so the label has an underlined letter
        // whose drawing the tests can check.
        label->setBuddy(edit);
    }

    // Asks the application style whether shortcut underlines are drawn for this label; a nonzero
    // hint means they are.
    bool underlines() const { return QApplication::style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, label) != 0; }

    Form form;
    QLabel *label = nullptr;
    QLineEdit *edit = nullptr;
    QPushButton *button = nullptr;
};

} // namespace

TEST(TUIStateForm, OpenedWithTheMouseShowsCuesOnlyAfterTabOrAlt)
{
    Window<TUIStateForm> window;
    // Must come before show(): the form reads the flag when it opens, so here it opens as if
    // clicked.
    UIState::setLastInputFromKeyboard(false);
    window.form.show();
    EXPECT_TRUE(UIState::focusCuesHidden(window.edit));
    EXPECT_TRUE(UIState::acceleratorCuesHidden(window.edit));
    EXPECT_FALSE(window.underlines());

    // Tab reveals only focus cues; accelerators stay hidden until Alt.
    QTest::keyClick(window.edit, Qt::Key_Tab);
    EXPECT_FALSE(UIState::focusCuesHidden(window.edit));
    EXPECT_TRUE(UIState::acceleratorCuesHidden(window.edit));

    // Only the press is sent, so the checks below see the state while Alt is held.
    QTest::keyPress(window.button, Qt::Key_Alt);
    EXPECT_FALSE(UIState::acceleratorCuesHidden(window.edit));
    EXPECT_TRUE(window.underlines());
}

TEST(TUIStateForm, ArrowKeysRevealFocusOnADialogAndKeyboardOpeningShowsBoth)
{
    Window<TUIStateForm> window;
    UIState::setLastInputFromKeyboard(false);
    window.form.show();
    // On a TUIStateForm an arrow key reveals focus, unlike on a main form.
    QTest::keyClick(window.edit, Qt::Key_Down);
    EXPECT_FALSE(UIState::focusCuesHidden(window.edit));
    window.form.hide();

    UIState::setLastInputFromKeyboard(true);
    window.form.show();
    // Zero flags means neither focus nor accelerator cues are hidden.
    EXPECT_EQ(UIState::UIStateFlags(window.edit), 0);
}

TEST(TUIStateMainForm, StartsHiddenArrowsChangeNothingTabShowsFocusOnly)
{
    Window<TUIStateMainForm> window;
    UIState::setLastInputFromKeyboard(true);
    window.form.show();
    // Keyboard input before showing does not help a main form: it still starts with both cues
    // hidden.
    EXPECT_EQ(UIState::UIStateFlags(window.edit), UIState::HideFocus | UIState::HideAccelerators);

    for (const auto key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down})
        QTest::keyClick(window.edit, key);
    EXPECT_EQ(UIState::UIStateFlags(window.edit), UIState::HideFocus | UIState::HideAccelerators);

    QTest::keyClick(window.edit, Qt::Key_Tab);
    EXPECT_EQ(UIState::UIStateFlags(window.edit), UIState::HideAccelerators);

    // Alt with X, a letter that matches neither "&Name" nor "&OK", is enough to reveal
    // accelerators.
    QTest::keyClick(window.edit, Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(UIState::UIStateFlags(window.edit), 0);

    // Hiding and showing again resets both cues to hidden, discarding what Tab and Alt revealed.
    window.form.hide();
    window.form.show();
    EXPECT_EQ(UIState::UIStateFlags(window.edit), UIState::HideFocus | UIState::HideAccelerators);
}

TEST(UIState, WindowsWithoutCueHandlingAreLeftAlone)
{
    QWidget plain;
    auto *edit = new QLineEdit(&plain);
    plain.show();
    // Installed after the plain widget is shown; since it is neither form type, Tab leaves its
    // flags at zero.
    UIState::install();
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(UIState::UIStateFlags(edit), 0);
    EXPECT_FALSE(UIState::focusCuesHidden(edit));
}
