#include <ApplicationTitle.h>
#include <DropInput.h>
#include <ExamFile.h>
#include <FilePropertiesFormUnit.h>
#include <MainFormUnit.h>
#include <MessageService.h>
#include <OXAMain.h>
#include <OXAReader.h>
#include <OXAComponents.h>
#include <PropertiesFrameUnit.h>
#include <RichTextEditor.h>
#include <TempHome.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Types text a character at a time (a surrogate pair as one), as a keyboard of any language.
void typeText(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        i += length - 1;
    }
}

void paste(QWidget *widget, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
}

// Cyrillic, CJK, Greek and a character beyond the first plane.
const QString foreignTexts[] = {u"Ж"_s, u"日本"_s, u"Ω"_s, u"\U0001F600"_s};

// The field refuses every foreign character, typed or pasted, keeping its text, and takes the
// code page's own ones beyond ASCII: stored ends with what the field shows.
void expectOnlyStorableText(QLineEdit *edit, const QString &start, QString &stored)
{
    SCOPED_TRACE(edit->objectName().toStdString());
    edit->setFocus();
    edit->selectAll();
    typeText(edit, start);
    ASSERT_EQ(edit->text(), start);
    for (const QString &foreign : foreignTexts) {
        SCOPED_TRACE(foreign.toStdString());
        typeText(edit, foreign);
        EXPECT_EQ(edit->text(), start);
        paste(edit, foreign);
        EXPECT_EQ(edit->text(), start);
    }
    // A paste is taken whole or not at all.
    paste(edit, u"ab Ωmega"_s);
    EXPECT_EQ(edit->text(), start);
    typeText(edit, u"é"_s);
    paste(edit, u"€"_s);
    EXPECT_EQ(edit->text(), start + u"é€"_s);
    stored = edit->text();
}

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

class StoredTextFieldsTest : public ::testing::Test
{
protected:
    StoredTextFieldsTest() { SetApplicationTitle(u"Orvanta Designer"_s); }

    // Shows the window with a new standard file; its Properties page.
    static TPropertiesFrame &newStandardFile(TAppMainForm &window)
    {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        window.action(u"acFileNewStandard"_s)->trigger();
        return dynamic_cast<TPropertiesFrame &>(window.ExamFile().Properties());
    }

    TempHome home;
    RecordingMessageService messages;
    ScopedMessageService scope{messages};
};

} // namespace

// Every field whose text the exam file stores in the single-byte code page: the Properties
// page's three texts, a section's name typed into the list, and the password of File >
// Properties. Nothing typed or pasted that the file cannot hold gets into them, and the saved
// file holds exactly what they show.
TEST_F(StoredTextFieldsTest, FieldsRefuseWhatTheFileCannotHoldAndSaveWhatTheyShow)
{
    TAppMainForm window({});
    TExamFile &file = window.ExamFile();
    auto &frame = newStandardFile(window);

    QString title, number, version, section, password, confirmation;
    expectOnlyStorableText(frame.findChild<QLineEdit *>(u"txtExamTitle"_s), u"Géographie"_s, title);
    expectOnlyStorableText(frame.findChild<QLineEdit *>(u"txtExamNumber"_s), u"GEO-1"_s, number);
    expectOnlyStorableText(frame.findChild<QLineEdit *>(u"txtFileVersion"_s), u"2."_s, version);

    frame.PageStrip()->SetTabIndex(1);
    frame.AddSection();
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    expectOnlyStorableText(editor, u"Flüsse"_s, section);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(file.SectionList().Count(), 1);
    EXPECT_EQ(frame.SectionView()->model()->index(0, 0).data().toString(), section);
    // A name that reaches the list another way is refused with the character named.
    frame.SectionView()->model()->setData(frame.SectionView()->model()->index(0, 0), u"Ωmega"_s);
    EXPECT_EQ(messages.texts(), QStringList{u"The section name holds the character \"Ω\" (U+03A9), which cannot be "_s
                                            u"stored in the file."_s});
    EXPECT_EQ(file.SectionList().GetSection(0).Name, section);
    messages.clear();

    messages.setDialogHandler([&](QDialog &dialog) {
        auto &form = static_cast<TFilePropertiesForm &>(dialog);
        dialog.show();
        form.chkUsePassword->setChecked(true);
        expectOnlyStorableText(form.txtPassword, u"Geheim"_s, password);
        expectOnlyStorableText(form.txtConfirmPassword, u"Geheim"_s, confirmation);
        form.accept();
        return form.result();
    });
    window.action(u"acFileProperties"_s)->trigger();
    messages.setDialogHandler({});
    EXPECT_EQ(file.Password(), password);

    const QString path = home.path() + u"/Stored.oxa"_s;
    ASSERT_TRUE(file.SaveToFile(path)) << messages.texts().join(u'\n').toStdString();
    EXPECT_TRUE(messages.texts().isEmpty());

    {
        // The Designer holds its file locked: read a copy.
        QFile stored(path);
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        QBuffer copy;
        copy.setData(stored.readAll());
        copy.open(QIODevice::ReadOnly);
        const std::unique_ptr<TOXAReader> reader = TOXAReader::CreateFromStream(copy);
        reader->ReadHeader();
        const ReaderProperties properties = reader->readProperties();
        EXPECT_EQ(properties.ExamTitle, title);
        EXPECT_EQ(properties.ExamNumber, number);
        EXPECT_EQ(properties.FileVersion, version);
        EXPECT_TRUE(properties.HasPassword);
    }
    file.CloseCommand();
    messages.setDialogHandler([&password](QDialog &dialog) {
        dialog.findChild<QLineEdit *>(u"txtPassword"_s)->setText(password);
        dialog.accept();
        return int(QDialog::Accepted);
    });
    file.OpenFileWithPrompt(path);
    messages.setDialogHandler({});
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Password(), password);
    ASSERT_EQ(file.SectionList().Count(), 1);
    EXPECT_EQ(file.SectionList().GetSection(0).Name, section);
    file.CloseCommand();
}

// Text that reached a field some other way (the program's own setters) stops the save with the
// field and the character named, and the file on the disk stays as it was.
TEST_F(StoredTextFieldsTest, ASaveThatMeetsSuchTextNamesTheFieldAndTheCharacter)
{
    TAppMainForm window({});
    window.show();
    TExamFile &file = window.ExamFile();
    window.action(u"acFileNewStandard"_s)->trigger();
    const QString path = home.path() + u"/Named.oxa"_s;
    ASSERT_TRUE(file.SaveToFile(path));
    const QByteArray saved = [&path] {
        QFile stored(path);
        return stored.open(QIODevice::ReadOnly) ? stored.readAll() : QByteArray();
    }();
    auto &frame = dynamic_cast<TPropertiesFrame &>(file.Properties());
    frame.SetExamTitle(u"Ωmega"_s);
    messages.clear();
    EXPECT_FALSE(file.SaveToFile(path));
    EXPECT_EQ(messages.texts(),
              QStringList{u"The Title holds the character \"Ω\" (U+03A9), which cannot be stored in the file."_s});
    QFile stored(path);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), saved);
    frame.SetExamTitle(u"Omega"_s);
    file.CloseCommand();
}

// Every way the author's text reaches a field the file stores in the single-byte code page, for
// every such field of the Properties page: typed, pasted, and dragged out of the Description (a
// rich-text editor, which moves what it drags). What the code page cannot hold is refused where
// it enters; a refused drag leaves the Description, its undo and its save as they were; what the
// field can hold comes in (a drag moves it). The saved file holds what the fields show.
TEST_F(StoredTextFieldsTest, EveryWayIntoAFieldRefusesWhatTheFileCannotHold)
{
    TAppMainForm window({});
    TExamFile &file = window.ExamFile();
    auto &frame = newStandardFile(window);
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
            paste(field, text);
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
