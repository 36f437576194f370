/*
 * Tests a background-picture dialog that loads a picture file through a file chooser, keeps its
 * bytes and format, saves them back unchanged, clears them after a yes/no question and refuses
 * pictures under 100x100 at accept. The fixture routes every dialog the form opens through a
 * recording message service. File choosers are answered from a queue of paths, and their name
 * filters are recorded. Messages and questions are recorded or answered from queued replies. Each
 * test fills the path queue before the click that opens a chooser.
 */
#include <BackgroundImageFormUnit.h>

#include <GifWriter.h>

#include <ImageView32.h>
#include <MessageService.h>
#include <HangGuard.h>
#include <NonRegularFiles.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds a GIF of the given size with a two-colour table and every pixel set to colour index 1, so
// tests can check the loaded width and compare the bytes exactly.
QByteArray gifOf(int width, int height)
{
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    image.fill(1);
    return writeTestGif(image);
}

class BackgroundImageFormTest : public ::testing::Test
{
protected:
    // The scope member takes m_messages, which is declared before it, so the recording service is
    // built first and the scope installs it for the fixture's whole life.
    BackgroundImageFormTest() : m_scope(m_messages)
    {
        // Every file chooser returns the next queued path.
        m_messages.setDialogHandler([this](QDialog &dialog) {
            // Any dialog that is not a file chooser is rejected, and so is a chooser opened once
            // the queue is empty, so a surplus click loads nothing.
            auto *chooser = qobject_cast<QFileDialog *>(&dialog);
            if (chooser == nullptr || m_paths.isEmpty())
                return int(QDialog::Rejected);
            // Each chooser's filters are joined by ";;" into one recorded entry, so a test can
            // check which extensions that chooser offered.
            m_filters.append(chooser->nameFilters().join(u";;"));
            chooser->selectFile(m_paths.takeFirst());
            return int(QDialog::Accepted);
        });
    }

    // Writes the bytes to a file of that name in the temporary directory and returns its path; a
    // failed open is reported as a test failure, but the path is still returned.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir m_dir;
    RecordingMessageService m_messages;
    ScopedMessageService m_scope;
    QStringList m_paths;
    QStringList m_filters;
};

// Starting from no picture, Save and Clear are disabled. A GIF with an upper-case extension then
// loads as format 1 with its bytes kept as read and a width of 120, and the first chooser's filter
// includes *.GIF. Save As then writes the same bytes, and no message is shown at any point.
TEST_F(BackgroundImageFormTest, LoadKeepsTheFileBytesAndSaveAsWritesThemUnchanged)
{
    const QByteArray gif = gifOf(120, 110);
    TBackgroundImageForm form;
    form.SetPicture({}, 2);
    EXPECT_FALSE(form.cmdSave()->isEnabled());
    EXPECT_FALSE(form.cmdClear()->isEnabled());

    m_paths = {write(u"picture.GIF"_qs, gif)};
    form.cmdLoadClick();
    EXPECT_TRUE(form.Changed());
    EXPECT_EQ(form.PictureFormat(), 1);
    EXPECT_EQ(form.GetPicture(), gif);
    EXPECT_EQ(form.ScrollView()->Model().BitmapWidth(), 120);
    EXPECT_TRUE(form.cmdSave()->isEnabled());
    EXPECT_TRUE(m_filters.value(0).contains(u"*.GIF"_qs));

    const QString copy = m_dir.filePath(u"copy.gif"_qs);
    m_paths = {copy};
    form.cmdSaveClick();
    QFile saved(copy);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), gif);
    // Neither the load nor the save may record any message or question.
    EXPECT_TRUE(m_messages.requests().isEmpty());
}

TEST_F(BackgroundImageFormTest, FilesThatCannotBeUsedChangeNothing)
{
    const QByteArray gif = gifOf(120, 110);
    TBackgroundImageForm form;
    form.SetPicture(gif, 1);
    EXPECT_FALSE(form.Changed());

    m_paths = {write(u"broken.jpg"_qs, "not a picture"), write(u"notes.txt"_qs, "text"),
               m_dir.filePath(u"missing.gif"_qs)};
    form.cmdLoadClick();
    ASSERT_EQ(m_messages.requests().size(), 1);
    form.cmdLoadClick();
    EXPECT_EQ(m_messages.requests().size(), 1) << "another extension is ignored";
    form.cmdLoadClick();
    ASSERT_EQ(m_messages.requests().size(), 2);
    EXPECT_EQ(m_messages.requests().at(1).text,
              u"Cannot find the file '%1'. Make sure the path and filename are correct."_qs.arg(
                  m_dir.filePath(u"missing.gif"_qs)));
    EXPECT_FALSE(form.Changed());
    EXPECT_EQ(form.PictureFormat(), 1);
    EXPECT_EQ(form.GetPicture(), gif);

    m_paths = {m_dir.filePath(u"no folder/copy.gif"_qs)};
    form.cmdSaveClick();
    EXPECT_EQ(m_messages.requests().size(), 3) << "a failed write is reported";
}

// A pipe, a socket or a link to a pipe named like a picture is refused with its name; reading
// the pipe would wait for ever.
TEST_F(BackgroundImageFormTest, PipesAndSocketsAreRefusedWithTheirNames)
{
    const QByteArray gif = gifOf(120, 110);
    TBackgroundImageForm form;
    form.SetPicture(gif, 1);
    // Only the special files named with .gif are tried; the trace names each one in a failure, and
    // the messages are cleared so each load's refusal is checked alone.
    for (const SpecialFile &special : makeSpecialFiles(m_dir.path(), u"picture.gif"_qs)) {
        if (!special.path.endsWith(u".gif"_qs))
            continue;   // the system's devices have no picture's name
        SCOPED_TRACE(special.label);
        m_messages.clear();
        m_paths = {special.path};
        form.cmdLoadClick();
        EXPECT_EQ(m_messages.texts(), QStringList{special.refusal()});
        EXPECT_FALSE(form.Changed());
        EXPECT_EQ(form.GetPicture(), gif);
    }
}

// A picture linked to a file of the system that never ends is refused with its name once the
// limit for a file that gives no size is read; the picture shown stays.
TEST_F(BackgroundImageFormTest, APictureThatNeverEndsIsRefusedWithItsName)
{
    const QByteArray gif = gifOf(120, 110);
    TBackgroundImageForm form;
    form.SetPicture(gif, 1);
    const QString link = m_dir.filePath(u"pic.jpg"_qs);
    // Where no endless file can be linked, the test is skipped rather than failed.
    if (!linkToEndlessFile(link))
        GTEST_SKIP() << "no endless file of the system can be read here";
    // The guard is held across the load, with 60 and a description of the step being guarded.
    const HangGuard guard(60, "loading a background picture that never ends");
    m_paths = {link};
    form.cmdLoadClick();
    EXPECT_EQ(m_messages.texts(), QStringList{endlessFileRefusal(link)});
    EXPECT_FALSE(form.Changed());
    EXPECT_EQ(form.GetPicture(), gif);
}

// A 120x99 picture fails the 100x100 minimum at accept, leaving the dialog rejected with one
// message. Clear asks first: No keeps the picture, while Yes empties it, keeps format 1 and
// disables Clear. An empty picture is then accepted, and a 100x100 picture shows that the minimum
// itself is allowed.
TEST_F(BackgroundImageFormTest, ClearKeepsTheFormatAndSmallPicturesAreRefused)
{
    TBackgroundImageForm form;
    form.SetPicture(gifOf(120, 99), 1);
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    ASSERT_EQ(m_messages.texts().size(), 1);
    EXPECT_EQ(m_messages.texts().at(0),
              u"The minimal size of a background image is 100x100 pixels. Please select another image."_qs);

    // Each answer is queued before its click, so the question Clear asks takes it. The texts then
    // run: the minimum-size message at 0, the first question at 1, the second at 2.
    m_messages.queueAnswer(IDNO);
    form.cmdClearClick();
    EXPECT_FALSE(form.Changed());
    m_messages.queueAnswer(IDYES);
    form.cmdClearClick();
    EXPECT_EQ(m_messages.texts().at(2), u"Are you sure you want to clear the background image?"_qs);
    EXPECT_TRUE(form.Changed());
    EXPECT_TRUE(form.GetPicture().isEmpty());
    EXPECT_EQ(form.PictureFormat(), 1);
    EXPECT_FALSE(form.cmdClear()->isEnabled());
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted) << "an empty picture may be confirmed";

    TBackgroundImageForm smallest;
    smallest.SetPicture(gifOf(100, 100), 1);
    smallest.accept();
    EXPECT_EQ(smallest.result(), QDialog::Accepted);
}

} // namespace
