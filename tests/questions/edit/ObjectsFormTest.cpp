/*
 * Tests TObjectsForm, the dialog that lists, adds, renames and deletes a connect question's
 * objects, over the frame and message service of ConnectDialogsFixture. The fixture's frame starts
 * with the objects Server, Client and Database; the dialog is tied to it by SetEditFrame and shown
 * before List() is read. Each check confirms changes both in the list's captions and in the
 * frame's state, and reads prompts and answers through the recording message service.
 */
#include "CaptionListTesting.h"
#include "ConnectDialogsFixture.h"

#include <ObjectsFormUnit.h>

#include <FlatBorderReportView.h>
#include <OXAComponents.h>
#include <Screenshots.h>

#include <QPushButton>

#include <functional>
#include <utility>

using namespace Qt::Literals::StringLiterals;
using namespace CaptionListTesting;

namespace {

class ObjectsFormTest : public ConnectDialogsFixture
{
protected:
    ObjectsFormTest()
    {
        dialog.SetEditFrame(frame);
        dialog.show();
        list = dialog.List();
    }

    // Finds a button by object name; a missing name gives null, which the tests do not guard
    // against.
    QPushButton *button(const char *name) { return dialog.findChild<QPushButton *>(QLatin1StringView(name)); }

    TObjectsForm dialog{frame};
    FlatBorderReportView *list = nullptr;
};

} // namespace

TEST_F(ObjectsFormTest, ListsTheBoxesAndStartsOnTheSelectedOne)
{
    EXPECT_EQ(dialog.windowTitle(), u"Objects"_s);
    EXPECT_EQ(captions(list), (QStringList{u"Server"_s, u"Client"_s, u"Database"_s}));
    EXPECT_EQ(currentRow(list), 0);
    // A frame whose first selection is Database opens on it.
    QTest::mouseClick(frame->DragContent(), Qt::LeftButton, Qt::NoModifier, frame->State().ObjectRect(2).topLeft() + QPoint(5, 5));
    TObjectsForm again(frame);
    again.SetEditFrame(frame);
    EXPECT_EQ(currentRow(again.List()), 2);
}

TEST_F(ObjectsFormTest, AddStartsAnEditThatEnterEndsWithoutClosing)
{
    // Add appends Object 4 and opens its caption for editing at once.
    QTest::mouseClick(button("cmdAdd"), Qt::LeftButton);
    ASSERT_EQ(frame->ObjectCount(), 4);
    EXPECT_EQ(frame->State().Objects()[3].Caption, u"Object 4"_s);
    ASSERT_TRUE(dialog.IsEditing());
    // While editing, Close stops being the default button, so Enter ends the edit instead of
    // closing.
    EXPECT_FALSE(button("cmdClose")->isDefault());
    EXPECT_EQ(captionEditor(list)->text(), u"Object 4"_s);

    // The typed caption is trimmed before it is stored, and the frame is marked modified.
    typeAndEnd(list, u"  Router  "_s);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.IsEditing());
    EXPECT_TRUE(button("cmdClose")->isDefault());
    EXPECT_EQ(caption(list, 3, 0), u"Router"_s);
    EXPECT_EQ(frame->State().Objects()[3].Caption, u"Router"_s);
    EXPECT_TRUE(frame->IsModified());
}

TEST_F(ObjectsFormTest, ClickNeverEditsF2DoesAndEscapeKeepsTheCaption)
{
    clickItem(list, 1);
    // Neither a click nor a double click opens the editor.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                       rowRect(list, 1).center());
    EXPECT_FALSE(dialog.IsEditing());
    EXPECT_EQ(captionEditor(list), nullptr);

    QTest::keyClick(list, Qt::Key_F2);
    ASSERT_TRUE(dialog.IsEditing());
    // Escape ends the edit and keeps the old caption in both the list and the frame.
    typeAndEnd(list, u"Browser"_s, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.IsEditing());
    EXPECT_EQ(caption(list, 1, 0), u"Client"_s);
    EXPECT_EQ(frame->State().Objects()[1].Caption, u"Client"_s);
}

TEST_F(ObjectsFormTest, BlankNamesAndTextOutsideTheCodePageAreRefused)
{
    clickItem(list, 0);
    QTest::keyClick(list, Qt::Key_F2);
    typeAndEnd(list, u"   "_s);
    // A blank caption is refused with a message and the old one kept.
    EXPECT_EQ(messages.texts(), QStringList{u"You must type the object title."_s});
    EXPECT_EQ(caption(list, 0, 0), u"Server"_s);
    EXPECT_EQ(frame->State().Objects()[0].Caption, u"Server"_s);

    QTest::keyClick(list, Qt::Key_F2);
    typeAndEnd(list, u"Caf\u00e9 \u03a9 \u20ac"_s);  // the Greek letter cannot be stored
    // Characters the code page cannot hold are dropped, not replaced, so the spaces around the
    // Greek letter remain as two.
    EXPECT_EQ(frame->State().Objects()[0].Caption, u"Caf\u00e9  \u20ac"_s);
}

TEST_F(ObjectsFormTest, ThirtyObjectsAtMost)
{
    while (frame->ObjectCount() < 30)
        frame->AddObject(u"Object %1"_s.arg(frame->ObjectCount() + 1));
    // SetEditFrame again so the list shows all 30 objects.
    dialog.SetEditFrame(frame);
    QTest::mouseClick(button("cmdAdd"), Qt::LeftButton);
    EXPECT_EQ(frame->ObjectCount(), 30);
    EXPECT_EQ(rowCount(list), 30);
    // At 30 objects, Add only shows the limit message and starts no edit.
    EXPECT_EQ(messages.texts(), QStringList{u"A maximum of 30 objects is permitted."_s});
    EXPECT_FALSE(dialog.IsEditing());
}

TEST_F(ObjectsFormTest, DeleteAsksAndSelectsTheNeighbour)
{
    clickItem(list, 2);
    // Answering no keeps the object; the same prompt appears on both the Delete key and the
    // button.
    messages.queueAnswer(IDNO);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(frame->ObjectCount(), 3);
    EXPECT_EQ(messages.texts(), QStringList{u"Are you sure you want to delete this object?"_s});

    messages.queueAnswer(IDYES);
    QTest::mouseClick(button("cmdDelete"), Qt::LeftButton);
    ASSERT_EQ(frame->ObjectCount(), 2);
    // After the last row is deleted, the row before it becomes current.
    EXPECT_EQ(currentRow(list), 1);  // the last went: the one before it
    clickItem(list, 0);
    messages.queueAnswer(IDYES);
    QTest::mouseClick(button("cmdDelete"), Qt::LeftButton);
    ASSERT_EQ(captions(list), QStringList{u"Client"_s});
    EXPECT_EQ(currentRow(list), 0);
    EXPECT_EQ(frame->State().Objects()[0].Caption, u"Client"_s);
    // With one object left, no connection remains.
    EXPECT_TRUE(frame->State().Connections().empty());
    messages.queueAnswer(IDYES);
    QTest::mouseClick(button("cmdDelete"), Qt::LeftButton);
    EXPECT_EQ(rowCount(list), 0);
    EXPECT_FALSE(button("cmdRename")->isEnabled());
    // With no objects, rename and delete are both disabled.
    EXPECT_FALSE(button("cmdDelete")->isEnabled());
}

TEST_F(ObjectsFormTest, OpenedFromTheCanvasMenuThroughTheMessageService)
{
    int runs = 0;
    // The handler stands in for running the dialog modally, checks it is an objects form with
    // three rows, and accepts it.
    messages.setDialogHandler([&runs](QDialog &shown) {
        auto *objects = qobject_cast<TObjectsForm *>(&shown);
        EXPECT_NE(objects, nullptr);
        if (objects != nullptr) {
            EXPECT_EQ(rowCount(objects->List()), 3);
        }
        ++runs;
        return int(QDialog::Accepted);
    });
    // The canvas menu command opens the form through the message service, exactly once.
    frame->mnuObjectsClick();
    EXPECT_EQ(runs, 1);
}

TEST_F(ObjectsFormTest, Gallery)
{
    // The picture shows the three boxes with the second one chosen and its commands open.
    clickItem(list, 1);
    // The screenshot is taken with Client selected, and the checks after it confirm that state.
    saveScreenshot(u"connect-objects-dialog"_s, [this] { return dialog.grab(); });
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(captions(list), (QStringList{u"Server"_s, u"Client"_s, u"Database"_s}));
    ASSERT_GE(currentRow(list), 0);
    EXPECT_EQ(caption(list, currentRow(list)), u"Client"_s);
    EXPECT_TRUE(isRowSelected(list, currentRow(list)));
    EXPECT_TRUE(button("cmdRename")->isEnabled());
    EXPECT_TRUE(button("cmdDelete")->isEnabled());
}

TEST_F(ObjectsFormTest, ClosingDuringABlankEditWarnsAndClosesTheSameByButtonOrTitleBar)
{
    // Both ways of closing must behave the same, so each runs on its own fresh form.
    const std::pair<const char *, std::function<void(TObjectsForm &)>> closes[] = {
        {"Close button", [](TObjectsForm &objects) {
             QTest::mouseClick(objects.findChild<QPushButton *>(u"cmdClose"_s), Qt::LeftButton);
         }},
        {"title bar", [](TObjectsForm &objects) { objects.close(); }},
    };
    for (const auto &[how, close] : closes) {
        SCOPED_TRACE(how);
        // Cleared so each pass sees only its own message.
        messages.clear();
        TObjectsForm objects(frame);
        objects.SetEditFrame(frame);
        objects.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&objects));
        objects.acRenameObjectExecute();
        ASSERT_TRUE(objects.IsEditing());
        QLineEdit *editor = captionEditor(objects.List());
        ASSERT_NE(editor, nullptr);
        // Emptying the editor makes the pending caption blank when the form closes.
        editor->clear();
        close(objects);
        // Lets the close, which ends the edit, finish before the checks.
        QApplication::processEvents();
        // The warning still appears, but the form closes and the caption stays Server.
        EXPECT_EQ(messages.texts(), QStringList{u"You must type the object title."_s});
        EXPECT_FALSE(objects.isVisible());
        EXPECT_FALSE(objects.IsEditing());
        EXPECT_EQ(frame->State().Objects()[0].Caption, u"Server"_s);
    }

    // A caption typed before the close is kept, as Enter would keep it.
    TObjectsForm objects(frame);
    objects.SetEditFrame(frame);
    objects.show();
    objects.acRenameObjectExecute();
    captionEditor(objects.List())->setText(u"Gateway"_s);
    // A close that ends the edit keeps a non-blank caption, as Enter would.
    objects.close();
    EXPECT_FALSE(objects.isVisible());
    EXPECT_EQ(frame->State().Objects()[0].Caption, u"Gateway"_s);
}
