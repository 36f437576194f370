#include <ApplicationTitle.h>
#include <DropInput.h>
#include <ExamFile.h>
#include <MainFormUnit.h>
#include <MessageService.h>
#include <OXAComponents.h>
#include <OXASections.h>
#include <PropertiesFrameUnit.h>
#include <RichTextEditor.h>
#include <TempHome.h>
#include <TypedInput.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Selects the first occurrence of part in the editor's text.
void selectText(QTextEdit &editor, const QString &part)
{
    const int start = int(editor.toPlainText().indexOf(part));
    QTextCursor cursor(editor.document());
    cursor.setPosition(start);
    cursor.setPosition(start + int(part.size()), QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
}

// The ways text reaches a field from the author's hands.
enum class Way { Typed, Pasted, Dropped };

class SingleByteFieldPathsTest : public ::testing::Test
{
protected:
    SingleByteFieldPathsTest() { SetApplicationTitle(u"Orvanta Designer"_s); }

    TempHome home;
    RecordingMessageService messages;
    ScopedMessageService scope{messages};
};

} // namespace

// Every way the author's text reaches a field the file stores in the single-byte code page, for
// every such field of the Properties page: typed, pasted, and dragged out of the Description (a
// rich-text editor, which moves what it drags). What the code page cannot hold is refused where
// it enters; a refused drag leaves the Description, its undo and its save as they were; what the
// field can hold comes in (a drag moves it). The saved file holds what the fields show.
TEST_F(SingleByteFieldPathsTest, EveryWayIntoAFieldRefusesWhatTheFileCannotHold)
{
    TAppMainForm window({});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    TExamFile &file = window.ExamFile();
    window.action(u"acFileNewStandard"_s)->trigger();
    auto &frame = dynamic_cast<TPropertiesFrame &>(file.Properties());
    RichTextEditor &description = *frame.DescriptionEditor();
    const QString described = u"Описание Café 日本"_s;
    description.setFocus();
    typeText(&description, described);
    ASSERT_EQ(description.toPlainText(), described);

    const auto enter = [&](QLineEdit *field, Way way, const QString &text) {
        field->setFocus();
        field->end(false);
        switch (way) {
        case Way::Typed:
            typeText(field, text);
            return Qt::CopyAction;
        case Way::Pasted:
            pasteText(field, text);
            return Qt::CopyAction;
        case Way::Dropped:
            selectText(description, text);
            return dragSelection(description, field, QPoint(field->width() - 4, field->height() / 2));
        }
        return Qt::IgnoreAction;
    };
    const auto checkField = [&](QLineEdit *field) {
        SCOPED_TRACE(field->objectName().toStdString());
        for (const Way way : {Way::Typed, Way::Pasted, Way::Dropped}) {
            SCOPED_TRACE(int(way));
            field->clear();
            for (const QString &foreign : {u"Описание"_s, u"日本"_s}) {
                const QString before = field->text();
                const int undoSteps = description.document()->availableUndoSteps();
                const Qt::DropAction action = enter(field, way, foreign);
                EXPECT_EQ(field->text(), before);
                if (way == Way::Dropped) {
                    EXPECT_EQ(action, Qt::IgnoreAction);
                    EXPECT_EQ(description.toPlainText(), described);
                    EXPECT_EQ(description.document()->availableUndoSteps(), undoSteps);
                }
            }
            // What the field can hold comes in; a drag moves it, and Undo puts it back.
            const Qt::DropAction action = enter(field, way, u"Café"_s);
            EXPECT_EQ(field->text(), u"Café"_s);
            if (way == Way::Dropped) {
                EXPECT_EQ(action, Qt::MoveAction);
                EXPECT_EQ(description.toPlainText(), u"Описание  日本"_s);
                description.undoChange();
                EXPECT_EQ(description.toPlainText(), described);
            }
        }
    };
    checkField(frame.findChild<QLineEdit *>(u"txtExamTitle"_s));
    checkField(frame.findChild<QLineEdit *>(u"txtExamNumber"_s));
    checkField(frame.findChild<QLineEdit *>(u"txtFileVersion"_s));
    const QString title = frame.findChild<QLineEdit *>(u"txtExamTitle"_s)->text();
    // A number takes no letters, dropped as typed; the Description keeps them.
    auto *timeLimit = frame.findChild<QLineEdit *>(u"txtTimeLimit"_s);
    const QString limit = timeLimit->text();
    selectText(description, u"Café"_s);
    EXPECT_EQ(dragSelection(description, timeLimit, QPoint(4, timeLimit->height() / 2)), Qt::IgnoreAction);
    EXPECT_EQ(timeLimit->text(), limit);
    EXPECT_EQ(description.toPlainText(), described);

    frame.PageStrip()->SetTabIndex(1);
    frame.AddSection();
    auto *sectionEditor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(sectionEditor, nullptr);
    checkField(sectionEditor);
    const QString section = sectionEditor->text();
    QTest::keyClick(sectionEditor, Qt::Key_Return);
    QCoreApplication::processEvents();
    frame.PageStrip()->SetTabIndex(0);

    const QString path = home.path() + u"/Ways.oxa"_s;
    ASSERT_TRUE(file.SaveToFile(path)) << messages.texts().join(u'\n').toStdString();
    file.CloseCommand();
    file.OpenFileWithPrompt(path);
    ASSERT_TRUE(file.IsOpen());
    auto &reopened = dynamic_cast<TPropertiesFrame &>(file.Properties());
    EXPECT_EQ(reopened.GetExamTitle(), title);
    EXPECT_EQ(title, u"Café"_s);
    ASSERT_EQ(file.SectionList().Count(), 1);
    EXPECT_EQ(file.SectionList().GetSection(0).Name, section);
    EXPECT_EQ(reopened.DescriptionEditor()->toPlainText(), described);
    file.CloseCommand();
}
