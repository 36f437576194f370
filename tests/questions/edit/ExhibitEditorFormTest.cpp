/*
 * Tests the exhibit editor: the static helpers of ExhibitEditorState for size and format captions
 * and for reading picture files, and TExhibitEditorForm driven through its action handlers with
 * fake file dialogs and a recording message service. A stream of exhibits is built with
 * WriteExhibitList, loaded into the dialog, edited by adding, moving, renaming, removing or saving
 * a copy, and on OK written back into the same byte array and count; cancelling, or a stream that
 * cannot be read, leaves both as they were. Tests that go through EditExhibits let the message
 * service's dialog handler stand in for the modal run and act on the dialog it is shown. Message
 * texts, list captions and written bytes are compared exactly.
 */
#include "CaptionListTesting.h"

#include <ExhibitEditorFormUnit.h>

#include <Exceptions.h>
#include <FlatBorderReportView.h>
#include <GifWriter.h>
#include <MessageService.h>
#include <MultiplyExhibitFormUnit.h>
#include <OXAComponents.h>
#include <QuestionLayouts.h>
#include <SafeSave.h>
#include <Screenshots.h>
#include <HangGuard.h>
#include <NonRegularFiles.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace {

// Stands in for the file dialogs: OpenPicture hands out the queued paths in order and counts each
// call, and SavePicture records what it was asked and returns the one chosen path.
class FakeFileDialogs : public IExhibitFileDialogs
{
public:
    QString OpenPicture(QWidget *) override
    {
        ++opened;
        // An empty QString comes back once the queue is used up.
        return toOpen.isEmpty() ? QString() : toOpen.takeFirst();
    }
    QString SavePicture(QWidget *, const QString &fileName, const QString &filter, const QString &extension) override
    {
        // Kept as a three-element list (name, filter, extension) so a test can compare one request
        // in a single check.
        saveRequests.append({fileName, filter, extension});
        return toSave;
    }

    QStringList toOpen;
    QString toSave;
    int opened = 0;
    QList<QStringList> saveRequests;
};

// A plain colour with a black rectangle over the middle half; for 120 x 80 that is 60 x 40 at (30,
// 20), so the encoded picture is not a single flat colour.
QImage picture(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.fillRect(width / 4, height / 4, width / 2, height / 2, Qt::black);
    return image;
}

// Encodes in memory with Qt's JPEG writer; an empty result means no writer was available, which
// the first form test asserts against.
QByteArray jpegBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

class ExhibitEditorFormTest : public ::testing::Test
{
protected:
    // Writes the bytes under the temporary folder and returns the full path, ready to queue as a
    // dialog's answer.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static QStringList column(const QAbstractItemView *list, int column)
    {
        return CaptionListTesting::captions(list, column);
    }

    // Serialises exhibits the way the form writes them, giving the exact bytes a stream should
    // hold.
    static QByteArray block(const QList<Exhibit> &exhibits)
    {
        ExhibitList list;
        list.Exhibits = exhibits;
        return WriteExhibitList(list);
    }

    QTemporaryDir folder;
    FakeFileDialogs dialogs;
    RecordingMessageService messages;
    ScopedMessageService scopedMessages{messages};
    // These sizes are what the list's dimension column must show: "120 x 80" for the GIF and "64 x
    // 48" for the JPEG.
    QByteArray gif = writeTestGif(picture(120, 80, Qt::yellow));
    QByteArray jpeg = jpegBytes(picture(64, 48, Qt::cyan));
};

} // namespace

TEST(ExhibitEditorStateTest, SizeIsInKilobytesWithHalvesToEven)
{
    // Kilobytes are bytes over 1024 rounded half to even: 1536 is 1.5 and gives 2, 2560 is 2.5 and
    // also gives 2, 3584 is 3.5 and gives 4, while 1500 (about 1.46) gives 1 and 511 gives 0.
    const std::pair<qint64, QString> cases[] = {
        {1536, u"2 KB"_s}, {2560, u"2 KB"_s}, {1500, u"1 KB"_s}, {3584, u"4 KB"_s}, {0, u"0 KB"_s}, {511, u"0 KB"_s},
    };
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(ExhibitEditorState::SizeText(bytes), text) << bytes;
    EXPECT_EQ(ExhibitEditorState::FormatText(0), u"GIF"_s);
    EXPECT_EQ(ExhibitEditorState::FormatText(1), u"JPEG"_s);
    EXPECT_EQ(ExhibitEditorState::FormatText(2), u"-"_s);
}

TEST(ExhibitEditorStateTest, PipesAndSocketsNamedLikePicturesAreRefusedWithTheirNames)
{
    QTemporaryDir dir;
    // Only the special files named like a JPEG are tried; each must be refused with the message
    // the helper gives for its kind.
    for (const SpecialFile &special : makeSpecialFiles(dir.path(), u"exhibit.jpg"_s)) {
        if (!special.path.endsWith(u".jpg"_s))
            continue;   // the system's devices have no picture's name
        SCOPED_TRACE(special.label);
        try {
            ExhibitEditorState::ReadPictureFile(special.path);
            ADD_FAILURE() << "read";
        } catch (const Exception &error) {
            EXPECT_EQ(error.Message(), special.refusal());
        }
    }
}

// A picture linked to a file of the system that never ends is read only up to the limit for a
// file that gives no size, then refused by name; it once took all memory.
TEST(ExhibitEditorStateTest, APictureThatNeverEndsIsRefusedWithItsName)
{
    QTemporaryDir dir;
    const QString link = dir.filePath(u"pic.jpg"_s);
    // The test is skipped where no endless file of the system can be linked to.
    if (!linkToEndlessFile(link))
        GTEST_SKIP() << "no endless file of the system can be read here";
    // The guard is set up before the read, with a limit and a description of what is running.
    const HangGuard guard(60, "adding an exhibit that never ends");
    try {
        ExhibitEditorState::ReadPictureFile(link);
        ADD_FAILURE() << "read";
    } catch (const Exception &error) {
        EXPECT_EQ(error.Message(), endlessFileRefusal(link));
    }
}

TEST_F(ExhibitEditorFormTest, AddedFilesAreWrittenOnOkAsTheirBytesInListOrder)
{
    ASSERT_FALSE(jpeg.isEmpty());
    // Two files are queued in order; each acAddExecute takes the next one.
    dialogs.toOpen = {writeFile(u"Floor plan.gif"_s, gif), writeFile(u"Rack.jpg"_s, jpeg)};
    QByteArray stream;
    qint32 count = 0;
    TExhibitEditorForm dialog(nullptr, dialogs);
    dialog.LoadExhibits(stream, count);
    // Preview stays disabled while the list is empty and becomes enabled with the first exhibit.
    EXPECT_FALSE(dialog.cmdTestExhibit->isEnabled());
    dialog.acAddExecute();
    EXPECT_TRUE(dialog.cmdTestExhibit->isEnabled());
    dialog.acAddExecute();
    const QAbstractItemView *list = dialog.List();
    // Titles are the file names without their extensions.
    EXPECT_EQ(column(list, 0), (QStringList{u"Floor plan"_s, u"Rack"_s}));
    EXPECT_EQ(column(list, 1), (QStringList{u"120 x 80"_s, u"64 x 48"_s}));
    EXPECT_EQ(column(list, 2), (QStringList{u"GIF"_s, u"JPEG"_s}));
    EXPECT_EQ(CaptionListTesting::caption(list, 1, 3), ExhibitEditorState::SizeText(jpeg.size()));
    // The exhibit added last is the selected one.
    EXPECT_EQ(dialog.SelectedRow(), 1);

    // Moving the selected row up swaps the two rows and the selection follows to row 0, so Move Up
    // is disabled there and Move Down enabled.
    dialog.acMoveUpExecute();
    EXPECT_EQ(column(list, 0), (QStringList{u"Rack"_s, u"Floor plan"_s}));
    EXPECT_EQ(column(list, 2), (QStringList{u"JPEG"_s, u"GIF"_s}));
    EXPECT_EQ(dialog.SelectedRow(), 0);
    EXPECT_FALSE(dialog.acMoveUp->isEnabled());
    EXPECT_TRUE(dialog.acMoveDown->isEnabled());

    QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ExhibitCount(), 2);
    // OK writes in list order after the move: Rack with format 1 (JPEG) first, then Floor plan
    // with format 0 (GIF), each with the bytes of its file.
    EXPECT_EQ(stream, block({{u"Rack"_s, 1, jpeg}, {u"Floor plan"_s, 0, gif}}));
}

TEST_F(ExhibitEditorFormTest, CancelAfterAddingRemovingAndMovingLeavesTheStreamAsItWas)
{
    QByteArray stream = block({{u"One"_s, 0, gif}, {u"Two"_s, 1, jpeg}, {u"Three"_s, 0, gif}});
    const QByteArray before = stream;
    qint32 count = 3;
    dialogs.toOpen = {writeFile(u"Extra.gif"_s, gif)};
    // Instead of a modal run the handler adds a fourth exhibit, moves it up and confirms a removal
    // with a queued Yes, leaving three, then answers Rejected.
    messages.setDialogHandler([this](QDialog &shown) {
        auto &dialog = static_cast<TExhibitEditorForm &>(shown);
        dialog.acAddExecute();
        dialog.acMoveUpExecute();
        messages.queueAnswer(IDYES);
        dialog.acRemoveExecute();
        EXPECT_EQ(dialog.State().Count(), 3);
        return int(QDialog::Rejected);
    });
    // A rejected dialog returns false and neither stream nor count is written.
    EXPECT_FALSE(EditExhibits(nullptr, stream, count, dialogs));
    EXPECT_EQ(stream, before);
    EXPECT_EQ(count, 3);
}

TEST_F(ExhibitEditorFormTest, OkThroughTheHostCallCopiesTheNewCount)
{
    QByteArray stream = block({{u"One"_s, 0, gif}, {u"Two"_s, 1, jpeg}});
    qint32 count = 2;
    // The confirmed removal takes One, leaving Two; OK then writes the stream and the host call
    // copies the new count of 1.
    messages.setDialogHandler([this](QDialog &shown) {
        auto &dialog = static_cast<TExhibitEditorForm &>(shown);
        messages.queueAnswer(IDYES);
        dialog.acRemoveExecute();
        dialog.cmdOKClick();
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(EditExhibits(nullptr, stream, count, dialogs));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(stream, block({{u"Two"_s, 1, jpeg}}));
}

TEST_F(ExhibitEditorFormTest, TheTwentyFirstExhibitIsRefusedWithoutAFileDialog)
{
    QList<Exhibit> twenty;
    for (int i = 0; i < 20; ++i)
        twenty.append({u"Exhibit %1"_s.arg(i + 1), 0, gif});
    QByteArray stream = block(twenty);
    TExhibitEditorForm dialog(nullptr, dialogs);
    dialog.LoadExhibits(stream, 20);
    dialogs.toOpen = {writeFile(u"More.gif"_s, gif)};
    // At twenty exhibits the add is refused with a message before any file dialog opens, so opened
    // stays 0.
    dialog.acAddExecute();
    EXPECT_EQ(messages.texts(), QStringList{u"A maximum of 20 exhibits is permitted."_s});
    EXPECT_EQ(dialogs.opened, 0);
    EXPECT_EQ(dialog.State().Count(), 20);
}

TEST_F(ExhibitEditorFormTest, ExhibitsThatCannotBeDecodedAreKeptAndWrittenBackUnchanged)
{
    // The first twenty bytes of the GIF keep its format but cannot be decoded; format 7 with text
    // bytes is a format the list does not know.
    const QByteArray damaged = gif.left(20);
    QByteArray stream = block({{u"Unknown"_s, 7, "not a picture"_ba}, {u"Damaged"_s, 0, damaged}, {u"Good"_s, 1, jpeg}});
    const QByteArray before = stream;
    qint32 count = 3;
    TExhibitEditorForm dialog(nullptr, dialogs);
    dialog.LoadExhibits(stream, count);
    EXPECT_EQ(column(dialog.List(), 0), (QStringList{u"Unknown"_s, u"Damaged"_s, u"Good"_s}));
    // Neither undecodable exhibit has dimensions, so both show "0 x 0"; the format column still
    // shows GIF for the damaged one and "-" for the unknown one.
    EXPECT_EQ(column(dialog.List(), 1), (QStringList{u"0 x 0"_s, u"0 x 0"_s, u"64 x 48"_s}));
    EXPECT_EQ(column(dialog.List(), 2), (QStringList{u"-"_s, u"GIF"_s, u"JPEG"_s}));
    // Save As offers nothing for an unknown format.
    dialog.acSaveAsExecute();
    EXPECT_TRUE(dialogs.saveRequests.isEmpty());
    dialog.cmdOKClick();
    // OK writes every exhibit back, so the stream stays byte for byte as loaded.
    EXPECT_EQ(stream, before);
    EXPECT_EQ(count, 3);
}

TEST_F(ExhibitEditorFormTest, AStreamThatCannotBeReadIsReportedAndTheDialogNotOpened)
{
    // Twelve bytes of a stream cannot be read, and the count of 2 does not match it; one message
    // is expected and the dialog handler is never reached.
    QByteArray stream = block({{u"One"_s, 0, gif}}).left(12);
    const QByteArray before = stream;
    qint32 count = 2;
    bool opened = false;
    messages.setDialogHandler([&opened](QDialog &) {
        opened = true;
        return int(QDialog::Accepted);
    });
    EXPECT_FALSE(EditExhibits(nullptr, stream, count, dialogs));
    EXPECT_FALSE(opened);
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(stream, before);
    EXPECT_EQ(count, 2);
}

TEST_F(ExhibitEditorFormTest, RenameRemoveAndUnsupportedFiles)
{
    QByteArray stream = block({{u"Only"_s, 0, gif}});
    TExhibitEditorForm dialog(nullptr, dialogs);
    dialog.LoadExhibits(stream, 1);
    dialog.show();
    EXPECT_TRUE(dialog.cmdTestExhibit->isEnabled());

    // Blanks keep the old title.
    dialog.lvExhibitEdited(0, u"   "_s);
    EXPECT_EQ(messages.texts(), QStringList{u"You must type the title."_s});
    EXPECT_EQ(CaptionListTesting::caption(dialog.List(), 0), u"Only"_s);
    // A title with outer blanks is stored trimmed.
    dialog.lvExhibitEdited(0, u"  Network  "_s);
    EXPECT_EQ(dialog.State().Record(0).Title, u"Network"_s);

    // A file of another kind is refused.
    messages.clear();
    // A .bmp file holding only "BM" is refused with the unsupported-format message and nothing is
    // added.
    dialogs.toOpen = {writeFile(u"Notes.bmp"_s, "BM")};
    dialog.acAddExecute();
    EXPECT_EQ(messages.texts(), QStringList{u"Unsupported image file format."_s});
    EXPECT_EQ(dialog.State().Count(), 1);

    // No removes nothing; Yes removes the only exhibit, selects nothing and disables Preview.
    messages.clear();
    // The removal asks for confirmation; a queued No keeps the exhibit and the following Yes
    // removes it.
    messages.queueAnswer(IDNO);
    dialog.acRemoveExecute();
    EXPECT_EQ(dialog.State().Count(), 1);
    messages.queueAnswer(IDYES);
    dialog.acRemoveExecute();
    EXPECT_EQ(messages.requests().last().caption, u"Confirm Exhibit Remove"_s);
    EXPECT_EQ(messages.requests().last().text, u"Are you sure you want to remove this exhibit?"_s);
    EXPECT_EQ(dialog.State().Count(), 0);
    EXPECT_EQ(dialog.SelectedRow(), -1);
    EXPECT_FALSE(dialog.cmdTestExhibit->isEnabled());
    EXPECT_FALSE(dialog.acRemove->isEnabled());
    dialog.cmdOKClick();
    EXPECT_EQ(dialog.ExhibitCount(), 0);
    EXPECT_TRUE(stream.isEmpty());
}

// A picture named in a script the file cannot store is titled with what the file can store of
// its name; with nothing left, the title editor opens for the author to type one, refusing what
// the file cannot store there too. A title that still cannot be stored keeps the dialog open on
// OK, the exhibit named.
TEST_F(ExhibitEditorFormTest, APictureNamedInAnotherScriptIsTitledWithWhatTheFileCanStore)
{
    // In the first name only "Café" can be stored, so it becomes the title; in the second nothing
    // can, so the exhibit is added untitled and the caption editor takes focus.
    dialogs.toOpen = {writeFile(u"Жизнь Café.gif"_s, gif), writeFile(u"Жизнь 日本.gif"_s, gif)};
    QByteArray stream;
    TExhibitEditorForm dialog(nullptr, dialogs);
    dialog.LoadExhibits(stream, 0);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.acAddExecute();
    EXPECT_EQ(column(dialog.List(), 0), QStringList{u"Café"_s});
    dialog.acAddExecute();
    EXPECT_EQ(column(dialog.List(), 0), (QStringList{u"Café"_s, QString()}));
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->objectName(), u"CaptionEditor"_s);
    // A key event carrying characters the file cannot store is refused in the caption editor; the
    // Latin text typed after it is taken and committed with Return without any message.
    QKeyEvent foreign(QEvent::KeyPress, 0, Qt::NoModifier, u"日本"_s);
    QApplication::sendEvent(editor, &foreign);
    QTest::keyClicks(editor, u"Tokyo"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(column(dialog.List(), 0), (QStringList{u"Café"_s, u"Tokyo"_s}));
    EXPECT_TRUE(messages.texts().isEmpty());

    // Setting the title directly bypasses the editor's refusal, so OK finds it: the message names
    // exhibit 2 and the character, the dialog stays open and the stream stays empty.
    dialog.lvExhibitEdited(1, u"日本"_s);
    QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.texts(), QStringList{u"The title of exhibit 2 holds the character \"日\" (U+65E5), which "_s
                                            u"cannot be stored in the file."_s});
    EXPECT_TRUE(stream.isEmpty());
    dialog.lvExhibitEdited(1, u"Tokyo"_s);
    QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(stream, block({{u"Café"_s, 0, gif}, {u"Tokyo"_s, 0, gif}}));
}

TEST_F(ExhibitEditorFormTest, SaveAsWritesTheBytesAsLoaded)
{
    QByteArray stream = block({{u"Rack"_s, 1, jpeg}});
    TExhibitEditorForm dialog(nullptr, dialogs);
    dialog.LoadExhibits(stream, 1);
    dialogs.toSave = folder.filePath(u"saved.jpg"_s);
    dialog.acSaveAsExecute();
    ASSERT_EQ(dialogs.saveRequests.size(), 1);
    // The suggested name is the title, and filter and extension follow the exhibit's JPEG format.
    EXPECT_EQ(dialogs.saveRequests.first(), (QStringList{u"Rack"_s, u"JPEG Image File (*.jpg)"_s, u"jpg"_s}));
    QFile saved(dialogs.toSave);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The saved file holds exactly the bytes loaded from the stream.
    EXPECT_EQ(saved.readAll(), jpeg);
}

// A write that fails (a full disk) names the file and the reason, and the earlier file stays.
TEST_F(ExhibitEditorFormTest, SaveAsOnAFullDiskNamesTheFileAndTheReason)
{
    QByteArray stream = block({{u"Rack"_s, 1, jpeg}});
    TExhibitEditorForm dialog(nullptr, dialogs);
    dialog.LoadExhibits(stream, 1);
    dialogs.toSave = writeFile(u"saved.jpg"_s, "earlier picture");
    // SafeSave is made to fail after ten bytes with ENOSPC, and the faults are reset right after
    // the save so later tests write normally.
    SafeSave::SetFaults({.writeLimit = 10, .writeError = ENOSPC});
    dialog.acSaveAsExecute();
    SafeSave::SetFaults({});
    EXPECT_EQ(messages.texts(), QStringList{u"Cannot write file "_s + dialogs.toSave
                                            + u". There is not enough space on the disk. The file on the disk was "
                                              "not changed."_s});
    QFile saved(dialogs.toSave);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The failed save leaves the earlier file's content in place.
    EXPECT_EQ(saved.readAll(), QByteArray("earlier picture"));
}

TEST_F(ExhibitEditorFormTest, PreviewShowsOneTabPerExhibit)
{
    QByteArray stream = block({{u"Floor plan"_s, 0, gif}, {u"Rack"_s, 1, jpeg}});
    TExhibitEditorForm dialog(nullptr, dialogs);
    dialog.LoadExhibits(stream, 2);
    dialog.show();
    // The screenshot helper is given a grab of the shown dialog.
    saveScreenshot(u"exhibit-editor-dialog"_s, [&dialog] { return dialog.grab(); });
    QStringList tabs;
    // The preview is shown through the message service, so the handler receives it and collects
    // the tab titles of each tab widget inside it.
    messages.setDialogHandler([&tabs](QDialog &shown) {
        auto *preview = qobject_cast<TMultiplyExhibitForm *>(&shown);
        EXPECT_NE(preview, nullptr);
        if (preview != nullptr) {
            for (QTabWidget *tabWidget : preview->findChildren<QTabWidget *>())
                for (int i = 0; i < tabWidget->count(); ++i)
                    tabs.append(tabWidget->tabText(i));
            preview->show();
            saveScreenshot(u"exhibit-editor-preview"_s, [preview] { return preview->grab(); });
        }
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(dialog.cmdTestExhibit, Qt::LeftButton);
    // One tab per exhibit, titled and ordered as in the list.
    EXPECT_EQ(tabs, (QStringList{u"Floor plan"_s, u"Rack"_s}));
}
