/*
 * Checks the move up and move down speed buttons in the exhibit and case study dialogs, and the
 * button CreateMoveButton builds. arrowPixels grabs a button and counts the pixels clearly darker
 * than its background, so a test can see that the arrow glyph is painted whether the button is
 * enabled or not.
 */
#include <CaptionListEditing.h>
#include <CaseStudyItemEditorUnit.h>
#include <ExhibitEditorFormUnit.h>

#include <MessageService.h>
#include <OXAComponents.h>
#include <Screenshots.h>

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Pixels of the button painted darker than its background: the arrow.
int arrowPixels(TXPSpeedButton &button)
{
    // The grab paints the button as it stands, so the count follows its current enabled state.
    const QImage image = button.grab().toImage();
    // Inside the button's frame only.
    const QColor background = image.pixelColor(4, 4);
    int count = 0;
    for (int y = 4; y < image.height() - 4; ++y) {
        for (int x = 4; x < image.width() - 4; ++x) {
            // A pixel counts only when it is more than 60 lightness units darker than the
            // background, which skips faint shading.
            if (image.pixelColor(x, y).lightness() + 60 < background.lightness())
                ++count;
        }
    }
    return count;
}

} // namespace

TEST(MoveButtonsTest, BothDialogsShowTheirArrowsEnabledOrNot)
{
    RecordingMessageService messages;
    // Messages from the dialogs go to the recording service for the test's scope.
    ScopedMessageService scope(messages);
    TExhibitEditorForm exhibits(nullptr);
    TCaseStudyPagesForm tabs(nullptr);
    for (QWidget *dialog : {static_cast<QWidget *>(&exhibits), static_cast<QWidget *>(&tabs)}) {
        dialog->show();
        // The dialogs must be exposed before their buttons can be grabbed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    }
    const QList<TXPSpeedButton *> buttons{exhibits.cmdMoveUp, exhibits.cmdMoveDown, tabs.sbPageMoveUp,
                                          tabs.sbPageMoveDown, tabs.sbSubitemsMoveUp, tabs.sbSubitemsMoveDown};
    for (TXPSpeedButton *button : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_TRUE(button->isVisible());
        EXPECT_FALSE(button->Glyph().isNull());
        // Nothing is selected: the arrows show greyed, and still show.
        EXPECT_FALSE(button->isEnabled());
        // More than 5 dark pixels, first disabled and then enabled, shows the greyed arrow is
        // still drawn.
        EXPECT_GT(arrowPixels(*button), 5);
        button->setEnabled(true);
        EXPECT_GT(arrowPixels(*button), 5);
    }
    saveScreenshot(u"exhibit-dialog-move-buttons"_s, [&] { return exhibits.grab(); });
    saveScreenshot(u"tabs-dialog-move-buttons"_s, [&] { return tabs.grab(); });
}

TEST(MoveButtonsTest, AButtonFollowsItsActionAndTriggersIt)
{
    QWidget parent;
    QAction action(&parent);
    int triggered = 0;
    QObject::connect(&action, &QAction::triggered, &parent, [&triggered] { ++triggered; });
    action.setEnabled(false);
    // The button takes its enabled state from the action, stores 7 in its Tag property and
    // triggers the action when clicked.
    TXPSpeedButton *button = CreateMoveButton(&parent, &action, u"sbUp"_s, true, 7, QRect(0, 0, 26, 26));
    EXPECT_FALSE(button->isEnabled());
    action.setEnabled(true);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->property("Tag").toInt(), 7);
    parent.show();
    QTest::mouseClick(button, Qt::LeftButton);
    // One click triggers the action exactly once.
    EXPECT_EQ(triggered, 1);
}
