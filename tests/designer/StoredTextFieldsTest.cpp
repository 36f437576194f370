#include <ApplicationTitle.h>
#include <ExamFile.h>
#include <FilePropertiesFormUnit.h>
#include <FlatBorderReportView.h>
#include <MainFormUnit.h>
#include <MessageService.h>
#include <OXAMain.h>
#include <OXAReader.h>
#include <OXAComponents.h>
#include <PropertiesFrameUnit.h>
#include <TempHome.h>
#include <TypedInput.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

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
        pasteText(edit, foreign);
        EXPECT_EQ(edit->text(), start);
    }
    // A paste is taken whole or not at all.
    pasteText(edit, u"ab Ωmega"_s);
    EXPECT_EQ(edit->text(), start);
    typeText(edit, u"é"_s);
    pasteText(edit, u"€"_s);
    EXPECT_EQ(edit->text(), start + u"é€"_s);
    stored = edit->text();
}

// The properties record of a saved file. The Designer holds its file locked: a copy is read.
ReaderProperties savedProperties(const QString &path)
{
    QFile stored(path);
    if (!stored.open(QIODevice::ReadOnly))
        return {};
    QBuffer copy;
    copy.setData(stored.readAll());
    copy.open(QIODevice::ReadOnly);
    const std::unique_ptr<TOXAReader> reader = TOXAReader::CreateFromStream(copy);
    reader->ReadHeader();
    return reader->readProperties();
}

class StoredTextFieldsTest : public ::testing::Test
{
protected:
    StoredTextFieldsTest() { SetApplicationTitle(u"Orvanta Designer"_s); }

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
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    TExamFile &file = window.ExamFile();
    window.action(u"acFileNewStandard"_s)->trigger();
    auto &frame = dynamic_cast<TPropertiesFrame &>(file.Properties());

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
        const ReaderProperties properties = savedProperties(path);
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

// A file made elsewhere may hold texts longer than the Properties page lets one type (the format
// stores them with lengths of 32 bits). Opened, changed elsewhere and saved, it keeps them whole:
// the limits hold for typing, which cannot take a text past them, and File > Properties shows
// them whole too.
TEST_F(StoredTextFieldsTest, TextsLongerThanTheTypingLimitsSurviveASaveWhole)
{
    TAppMainForm window({});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    TExamFile &file = window.ExamFile();
    window.action(u"acFileNewStandard"_s)->trigger();
    auto *frame = &dynamic_cast<TPropertiesFrame &>(file.Properties());
    // Past a line edit's own default limit as well.
    const QString title = u"Géographie "_s.repeated(3001);
    const QString number = u"GEO-0123456789-ABCDEFGHIJ-XYZ9"_s;
    const QString version = u"2.0.1-beta.1234"_s;
    frame->SetExamTitle(title);
    frame->SetExamNumber(number);
    frame->SetFileVersion(version);
    const QString path = home.path() + u"/Long.oxa"_s;
    ASSERT_TRUE(file.SaveToFile(path)) << messages.texts().join(u'\n').toStdString();
    file.CloseCommand();
    file.OpenFileWithPrompt(path);
    ASSERT_TRUE(file.IsOpen());
    frame = &dynamic_cast<TPropertiesFrame &>(file.Properties());

    const struct
    {
        const char *name;
        QString text;
    } fields[] = {{"txtExamTitle", title.trimmed()}, {"txtExamNumber", number}, {"txtFileVersion", version}};
    for (const auto &field : fields) {
        SCOPED_TRACE(field.name);
        auto *edit = frame->findChild<QLineEdit *>(QString::fromLatin1(field.name));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), field.text);
        edit->setFocus();
        edit->end(false);
        typeText(edit, u"x"_s);
        pasteText(edit, u"xy"_s);
        EXPECT_EQ(edit->text(), field.text);
    }
    EXPECT_FALSE(file.Modified());

    messages.setDialogHandler([&](QDialog &dialog) {
        auto &form = static_cast<TFilePropertiesForm &>(dialog);
        EXPECT_EQ(form.txtTitle->text(), title.trimmed());
        EXPECT_EQ(form.txtNumber->text(), number);
        EXPECT_EQ(form.txtFileVersion->text(), version);
        return int(QDialog::Rejected);
    });
    window.action(u"acFileProperties"_s)->trigger();
    messages.setDialogHandler({});

    file.MarkModified();
    ASSERT_TRUE(file.SaveToFile(path)) << messages.texts().join(u'\n').toStdString();
    const ReaderProperties properties = savedProperties(path);
    EXPECT_EQ(properties.ExamTitle, title.trimmed());
    EXPECT_EQ(properties.ExamNumber, number);
    EXPECT_EQ(properties.FileVersion, version);
    file.CloseCommand();
}
