#include "DesignerFixture.h"

#include <BuiltInStyles.h>
#include <ByteBuilder.h>
#include <EnterPasswordFormUnit.h>
#include <ExamDocument.h>
#include <ExamFileGenerator.h>
#include <ExplorerTree.h>
#include <FileErrors.h>
#include <OXAFile.h>
#include <OXAMain.h>
#include <OXAStream.h>
#include <ReadLockedFile.h>
#include <RVPropertyList.h>
#include <SafeSave.h>
#include <SaveDialogPath.h>
#include <SettingsPipe.h>
#include <SettingsRefusal.h>
#include <NonRegularFiles.h>
#include <TestFiles.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

#include <cerrno>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <new>

using namespace Qt::Literals::StringLiterals;

namespace {

TFileProperties propertiesOf(const QByteArray &file)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(4);
    return ReadFileProperties(buffer);
}

// Another program holding the file as the Manager does while it runs an exam.
bool otherProgramCanRead(const QString &path)
{
    ReadLockedFile file(path);
    try {
        file.openShared();
        return true;
    } catch (const EFOpenError &) {
        return false;
    }
}

class ExamFileTest : public ::testing::Test
{
protected:
    ExamFileTest()
    {
        fixture.messages.setDialogHandler([this](QDialog &dialog) -> int {
            if (dynamic_cast<TEnterPasswordForm *>(&dialog))
                return acceptPassword ? QDialog::Accepted : QDialog::Rejected;
            if (auto *files = dynamic_cast<QFileDialog *>(&dialog)) {
                ++saveDialogs;
                dialogFolder = files->directory().absolutePath();
                if (saveAs.isEmpty())
                    return QDialog::Rejected;
                files->selectFile(saveAs);
                // A path typed into the name field is taken as typed.
                if (saveAs.contains(u'/'))
                    files->findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(saveAs);
                return QDialog::Accepted;
            }
            return QDialog::Rejected;
        });
    }

    // Save As of a modified sample onto each target is refused with the target's refusal, the
    // document keeping its name and its changes.
    void expectSaveAsRefused(const std::vector<SettingsTarget> &targets)
    {
        const QString path = copySample(u"Sample.oxa"_s);
        file.OpenFile(path);
        file.MarkModified();
        for (const SettingsTarget &target : targets) {
            SCOPED_TRACE(target.label);
            fixture.messages.clear();
            saveAs = target.path;
            const QStringList expected = answerSettingsOutput(fixture.messages, target);
            EXPECT_FALSE(file.SaveAsCommand());
            EXPECT_EQ(fixture.messages.texts(), expected);
            EXPECT_EQ(file.FileName(), path);
            EXPECT_TRUE(file.Modified());
        }
    }

    QString copySample(const QString &name)
    {
        const QString path = fixture.temporaryPath(name);
        writeAll(path, readAll(QStringLiteral(OXA_SAMPLES_DIR "/") + name));
        return path;
    }

    DesignerFixture fixture{false};
    TExamFile &file = fixture.file();
    QString saveAs;
    int saveDialogs = 0;
    // The folder the last file dialog opened in.
    QString dialogFolder;
    bool acceptPassword = true;
};

} // namespace

TEST_F(ExamFileTest, OpenThenSaveOfTheSamplesChangesOnlyTheModifiedStamp)
{
    for (const QString &name : {u"Sample.oxa"_s, u"CaseStudy.oxa"_s}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = copySample(name);
        const QByteArray before = readAll(path);
        file.OpenFile(path);
        ASSERT_TRUE(file.IsOpen()) << fixture.messages.texts().join(u'\n').toStdString();
        ASSERT_TRUE(file.SaveToFile(path));
        const QByteArray after = readAll(path);
        ASSERT_EQ(after.size(), before.size());
        const qint64 stamp = modifiedStampOffset(before);
        EXPECT_EQ(after.left(stamp), before.left(stamp));
        EXPECT_EQ(after.mid(stamp + 16), before.mid(stamp + 16));
        EXPECT_NE(after.mid(stamp, 16), before.mid(stamp, 16));
        file.Close();
    }
}

TEST_F(ExamFileTest, SavingRewritesTheHeaderTextsBooleansLengthsAndTrailer)
{
    // Every record of the generated file, with its styles record in the written form.
    std::unique_ptr<ExamDocument> document = ExamFileGenerator::makeDocument(0);
    TRVStyle styles;
    styles = makeBuiltInStyleTable();
    loadStylesRecord(styles, document->Styles());
    document->Styles() = writeStylesRecord(styles);
    QBuffer generatedFile;
    generatedFile.open(QIODevice::ReadWrite);
    document->Write(generatedFile, ExamDocument::DateStamp::KeepAsRead);
    const QByteArray generated = generatedFile.data();
    QBuffer parse;
    parse.setData(generated);
    parse.open(QIODevice::ReadOnly);
    parse.seek(4);
    const TFileProperties original = ReadFileProperties(parse);
    ASSERT_TRUE(original.HasPassword);
    const QByteArray rest = generated.mid(parse.pos(), generated.size() - parse.pos() - 4);

    QBuffer password;
    password.open(QIODevice::ReadWrite);
    WriteScrambledString(original.Password, password);
    ByteBuilder properties;
    properties.byte(0)
        .string(" 000-123 ", true)
        .string("\tTitle  ", true)
        .int32(900)
        .int32(60)
        .int32(-3) // a negative length: an empty version
        .float64(original.CreatedDate)
        .float64(original.CreatedTime)
        .float64(original.ModifiedDate)
        .float64(original.ModifiedTime)
        .byte(2) // show description, stored as 2
        .byte(1)
        .block(password.data(), true);
    QByteArray input = ByteBuilder().bytes({0x85, 0xA8, 1, 0}).raw(properties.data()).raw(rest);
    ByteBuilder trailer;
    trailer.int32(qint32(input.size()));
    input += trailer.data() + QByteArray("after the trailer");
    const QString path = fixture.temporaryPath(u"rewrite.oxa"_s);
    writeAll(path, input);

    file.OpenFile(path);
    ASSERT_TRUE(file.IsOpen()) << fixture.messages.texts().join(u'\n').toStdString();
    ASSERT_TRUE(file.SaveToFile(path));
    const QByteArray output = readAll(path);

    EXPECT_EQ(output.left(4), ByteBuilder::hex("85 A8 01 01"));
    const TFileProperties saved = propertiesOf(output);
    EXPECT_EQ(saved.ExamNumber, u"000-123"_s);
    EXPECT_EQ(saved.ExamTitle, u"Title"_s);
    EXPECT_EQ(saved.FileVersion, QString());
    EXPECT_EQ(saved.PassingScore, 900);
    EXPECT_EQ(saved.TimeLimit, 60);
    EXPECT_EQ(saved.CreatedDate, original.CreatedDate);
    EXPECT_EQ(saved.CreatedTime, original.CreatedTime);
    EXPECT_TRUE(saved.ShowDescription);
    EXPECT_EQ(saved.Password, original.Password);
    ByteBuilder expected;
    expected.byte(0)
        .string("000-123", true)
        .string("Title", true)
        .int32(900)
        .int32(60)
        .int32(0)
        .float64(original.CreatedDate)
        .float64(original.CreatedTime)
        .float64(saved.ModifiedDate)
        .float64(saved.ModifiedTime)
        .byte(1)
        .byte(1)
        .block(password.data(), true)
        .raw(rest);
    const QByteArray written = output.mid(4, expected.size());
    qsizetype firstDifference = 0;
    while (firstDifference < written.size() && written.at(firstDifference) == expected.data().at(firstDifference))
        ++firstDifference;
    EXPECT_EQ(written, expected.data()) << "sizes " << output.size() << " " << expected.size() << " differ at "
                                        << firstDifference;
    ByteBuilder expectedTrailer;
    expectedTrailer.int32(qint32(4 + expected.size()));
    EXPECT_EQ(output.mid(4 + expected.size()), expectedTrailer.data());
}

TEST_F(ExamFileTest, TheOpenFileIsHeldUntilClosedAndFollowsSaveAs)
{
    const QString path = copySample(u"Sample.oxa"_s);
    file.OpenFile(path);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_FALSE(otherProgramCanRead(path));
    const QString other = fixture.temporaryPath(u"Other.oxa"_s);
    saveAs = other;
    ASSERT_TRUE(file.SaveAsCommand());
    EXPECT_EQ(file.FileName(), other);
    EXPECT_TRUE(otherProgramCanRead(path));
    EXPECT_FALSE(otherProgramCanRead(other));
    file.Close();
    EXPECT_TRUE(otherProgramCanRead(other));
}

TEST_F(ExamFileTest, AFileHeldByTheManagerIsRefusedAndKeptInTheRecentList)
{
    const QString path = copySample(u"Sample.oxa"_s);
    file.MRU().Add(path);
    ReadLockedFile manager(path);
    manager.openShared();
    file.OpenFile(path);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(fixture.messages.texts(),
              QStringList{u"Cannot open file "_s + path + u". It may be opened in Orvanta Manager."_s});
    EXPECT_TRUE(file.MRU().Items().contains(path));
}

// A name that is a pipe, a socket or a device is refused with its name before anything is
// read or locked (a pipe once froze the Designer in its open); it is no lock of the Manager.
TEST_F(ExamFileTest, PipesAndDevicesAreRefusedWithTheirNames)
{
    const QString folder = fixture.temporaryPath(u"special"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const SpecialFile &special : makeSpecialFiles(folder, u"exam.oxa"_s)) {
        SCOPED_TRACE(special.label);
        fixture.messages.clear();
        file.OpenFile(special.path);
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(fixture.messages.texts(), QStringList{special.refusal()});
    }
}

TEST_F(ExamFileTest, ADamagedFileIsReportedAndLeavesTheRecentList)
{
    const QString path = fixture.temporaryPath(u"damaged.oxa"_s);
    writeAll(path, ExamFileGenerator::makeFile(1).left(300));
    file.MRU().Add(path);
    file.OpenFile(path);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(fixture.messages.texts(), QStringList{u"Invalid file format or corrupted file."_s});
    EXPECT_FALSE(file.MRU().Items().contains(path));
    EXPECT_EQ(fixture.host.tree->model()->rowCount(), 0);
}

TEST_F(ExamFileTest, RunningOutOfMemoryWhileOpeningRefusesTheFileAndTheProgramGoesOn)
{
    const QString path = copySample(u"Sample.oxa"_s);
    fixture.host.progressHook = [](int position) {
        if (position > 0)
            throw std::bad_alloc();
    };
    file.OpenFile(path);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Tree().TopLevelCount(), 0);
    EXPECT_EQ(file.Exams().Count(), 0);
    EXPECT_EQ(fixture.messages.texts(), QStringList{u"There is not enough memory to open "_s + path + u"."_s});
    EXPECT_TRUE(otherProgramCanRead(path));

    // Nothing is left of the failed open: with memory there the same file opens.
    fixture.host.progressHook = nullptr;
    fixture.messages.clear();
    file.OpenFile(path);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_TRUE(fixture.messages.texts().isEmpty());
}

TEST_F(ExamFileTest, SaveToATargetAnotherProgramHoldsFailsAndKeepsTheDocument)
{
    const QString path = copySample(u"Sample.oxa"_s);
    file.OpenFile(path);
    file.MarkModified();
    const QString held = copySample(u"CaseStudy.oxa"_s);
    const QByteArray heldBytes = readAll(held);
    OtherProcessLock manager(held, OtherProcessLock::Mode::Shared);
    ASSERT_TRUE(manager.IsHeld());
    saveAs = held;
    fixture.messages.queueAnswer(IDYES);   // to replace the file
    EXPECT_FALSE(file.SaveAsCommand());
    EXPECT_EQ(fixture.messages.texts().last(),
              u"Cannot create file "_s + held + u". The file is in use by another program."_s);
    EXPECT_EQ(file.FileName(), path);
    EXPECT_TRUE(file.Modified());
    EXPECT_EQ(readAll(held), heldBytes);
    EXPECT_FALSE(otherProgramCanRead(path));
}

TEST_F(ExamFileTest, AFailedSaveLeavesTheOldFileItsLockAndTheState)
{
    const QString folder = fixture.temporaryPath(u"work"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + u"/Sample.oxa"_s;
    writeAll(path, readAll(QStringLiteral(OXA_SAMPLES_DIR "/Sample.oxa")));
    const QByteArray before = readAll(path);
    file.OpenFile(path);
    file.MarkModified();
    // The folder goes away while the file is open: nothing can be written beside it.
    const QString moved = fixture.temporaryPath(u"moved"_s);
    ASSERT_TRUE(QDir().rename(folder, moved));
    EXPECT_FALSE(file.SaveToFile(path));
    ASSERT_TRUE(QDir().rename(moved, folder));
    EXPECT_EQ(fixture.messages.texts().last(), u"Cannot create file "_s + path + u". No such file or directory."_s);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_TRUE(file.Modified());
    EXPECT_EQ(readAll(path), before);
    EXPECT_FALSE(otherProgramCanRead(path));
    EXPECT_TRUE(file.SaveToFile(path));
    EXPECT_FALSE(file.Modified());
}

// A file opened through a symbolic link is saved through it: the link stays a link and the
// file it names gets the edit.
TEST_F(ExamFileTest, SaveThroughASymbolicLinkWritesTheFileItNames)
{
    const QString real = copySample(u"Sample.oxa"_s);
    const QString link = fixture.temporaryPath(u"link.oxa"_s);
    ASSERT_TRUE(QFile::link(real, link));
    file.OpenFile(link);
    ASSERT_TRUE(file.IsOpen());
    file.Properties().SetExamTitle(u"Through the link"_s);
    file.MarkModified();
    EXPECT_TRUE(file.SaveToFile(link));
    EXPECT_TRUE(fixture.messages.texts().isEmpty()) << fixture.messages.texts().join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(propertiesOf(readAll(real)).ExamTitle, u"Through the link"_s);
    // The new file is held as the old one was.
    EXPECT_FALSE(otherProgramCanRead(real));
    file.Close();
    EXPECT_TRUE(otherProgramCanRead(real));
}

// A link whose text steps back out of a linked folder ("dl/../exam.oxa", dl leading to
// deep/sub) names deep/exam.oxa: Save replaces that file, the one that is open, and leaves
// the unrelated w/exam.oxa that the text seems to name alone.
TEST_F(ExamFileTest, SaveThroughALinkWithDotDotInItsTextReplacesTheFileThatIsOpen)
{
    const QString open = fixture.temporaryPath(u"deep/exam.oxa"_s);
    const QString unrelated = fixture.temporaryPath(u"w/exam.oxa"_s);
    writeTestFile(open, readAll(QStringLiteral(OXA_SAMPLES_DIR "/Sample.oxa")));
    writeTestFile(unrelated, readAll(QStringLiteral(OXA_SAMPLES_DIR "/CaseStudy.oxa")));
    const QByteArray unrelatedBytes = readAll(unrelated);
    ASSERT_TRUE(QDir().mkpath(fixture.temporaryPath(u"deep/sub"_s)));
    ASSERT_TRUE(QFile::link(u"../deep/sub"_s, fixture.temporaryPath(u"w/dl"_s)));
    const QString link = fixture.temporaryPath(u"w/link.oxa"_s);
    ASSERT_TRUE(QFile::link(u"dl/../exam.oxa"_s, link));
    file.OpenFile(link);
    ASSERT_TRUE(file.IsOpen());
    file.Properties().SetExamTitle(u"Saved where it is open"_s);
    file.MarkModified();
    EXPECT_TRUE(file.SaveCommand());
    EXPECT_TRUE(fixture.messages.texts().isEmpty()) << fixture.messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(propertiesOf(readAll(open)).ExamTitle, u"Saved where it is open"_s);
    EXPECT_EQ(readAll(unrelated), unrelatedBytes);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(otherProgramCanRead(open));
    EXPECT_TRUE(otherProgramCanRead(unrelated));
}

// A full disk: the message says so, the file on the disk and its lock stay, the document
// stays modified, and no temporary copy is left beside it.
TEST_F(ExamFileTest, SaveOnAFullDiskSaysSoAndKeepsTheFile)
{
    const QString path = copySample(u"Sample.oxa"_s);
    const QByteArray before = readAll(path);
    file.OpenFile(path);
    file.MarkModified();
    SafeSave::SetFaults({.writeLimit = 1000, .writeError = ENOSPC});
    const bool saved = file.SaveToFile(path);
    SafeSave::SetFaults({});
    EXPECT_FALSE(saved);
    EXPECT_EQ(fixture.messages.texts().last(),
              u"Cannot write file "_s + path
                  + u". There is not enough space on the disk. The file on the disk was not changed."_s);
    EXPECT_TRUE(file.Modified());
    EXPECT_EQ(readAll(path), before);
    EXPECT_FALSE(otherProgramCanRead(path));
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList({u"Sample.oxa*"_s}, QDir::Files | QDir::Hidden),
              QStringList{u"Sample.oxa"_s});
}

// Save As onto a settings file of the suite, by its name, a link or a hard link, is refused
// naming the settings file (the settings writer once turned the exam written there into
// settings text at Exit); the settings stay as they were and the exam keeps its name.
TEST_F(ExamFileTest, SaveAsOntoASettingsFileIsRefused)
{
    const std::vector<SettingsTarget> targets = makeSettingsTargets(fixture.home.path());
    const QMap<QString, QByteArray> before = settingsContents();
    expectSaveAsRefused(targets);
    EXPECT_EQ(settingsContents(), before);
}

// Save As onto the Manager's score history, its copy or its index, by its name, a link or a
// hard link, is refused naming that file (the exam written there once took the place of every
// record at the Manager's next start); nothing beside the history changes or is added.
TEST_F(ExamFileTest, SaveAsOntoTheScoreHistoryIsRefused)
{
    const std::vector<SettingsTarget> targets = makeHistoryTargets(fixture.home.path());
    const QMap<QString, QByteArray> before = historyContents();
    expectSaveAsRefused(targets);
    EXPECT_EQ(historyContents(), before);
}

// Save As onto a pipe or the file another program holds is refused and changes neither.
TEST_F(ExamFileTest, SaveAsOntoAPipeIsRefused)
{
    const QString path = copySample(u"Sample.oxa"_s);
    file.OpenFile(path);
    file.MarkModified();
    const QString pipe = fixture.temporaryPath(u"pipe.oxa"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    saveAs = pipe;
    EXPECT_FALSE(file.SaveAsCommand());
    EXPECT_EQ(fixture.messages.texts().last(),
              u"Cannot create file "_s + pipe + u". It is not a regular file but a folder, a device or a pipe."_s);
    EXPECT_EQ(QFileInfo(pipe).isFile(), false);
    EXPECT_EQ(file.FileName(), path);
    EXPECT_TRUE(file.Modified());
}

// Files beside the exam in the shape of a save's temporary file (a killed save's cut copy, the
// user's own read-only backup of the whole exam) are the user's: neither opening the exam nor
// saving it removes or changes them.
TEST_F(ExamFileTest, OpeningAndSavingAFileLeaveTheFilesBesideItAlone)
{
    const QString path = copySample(u"Sample.oxa"_s);
    const QString cut = path + u".~k1ll3d0.tmp"_s;
    const QString backup = path + u".~backup1.tmp"_s;
    writeAll(cut, readAll(path).left(100));
    writeAll(backup, readAll(path));
    ASSERT_EQ(::chmod(QFile::encodeName(backup).constData(), 0444), 0);
    const QByteArray cutBytes = readAll(cut);
    const QByteArray backupBytes = readAll(backup);
    file.OpenFile(path);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(readAll(cut), cutBytes);
    EXPECT_EQ(readAll(backup), backupBytes);
    file.MarkModified();
    ASSERT_TRUE(file.SaveCommand());
    EXPECT_EQ(readAll(cut), cutBytes);
    EXPECT_EQ(readAll(backup), backupBytes);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(backup).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0444u);
}

namespace {

const QString notTheOpenFile = u"Cannot save file %1. The name no longer leads to the exam file that is open, and "
                               "nothing was written there. Do you want to save the exam under another name?"_s;

} // namespace

// Save As to a typed path through a folder link and ".." writes the file the system finds, and
// that file becomes the document's name. Once the link leads elsewhere, Save leaves the file the
// typed path now names alone, says so and offers Save As; the next dialog opens in the folder
// really written to.
TEST_F(ExamFileTest, SaveAfterSaveAsThroughARelinkedFolderReplacesNoOtherFile)
{
    const QString root = QFileInfo(fixture.temporaryPath(QString())).canonicalFilePath();
    ASSERT_TRUE(QDir().mkpath(root + u"/c"_s) && QDir().mkpath(root + u"/deep/sub"_s)
                && QDir().mkpath(root + u"/other2/sub"_s));
    ASSERT_TRUE(QFile::link(u"../deep/sub"_s, root + u"/c/dl"_s));
    const QString unrelated = root + u"/other2/other.oxa"_s;
    writeAll(unrelated, readAll(QStringLiteral(OXA_SAMPLES_DIR "/CaseStudy.oxa")));
    const QByteArray unrelatedBytes = readAll(unrelated);
    file.OpenFile(copySample(u"Sample.oxa"_s));
    ASSERT_TRUE(file.IsOpen());
    saveAs = root + u"/c/dl/../other.oxa"_s;
    ASSERT_TRUE(file.SaveAsCommand());
    const QString written = root + u"/deep/other.oxa"_s;
    EXPECT_EQ(file.FileName(), written);
    ASSERT_EQ(propertiesOf(readAll(written)).ExamTitle, file.Properties().GetExamTitle());
    saveAs.clear();
    EXPECT_FALSE(file.SaveAsCommand());
    EXPECT_EQ(dialogFolder.toStdString(), (root + u"/deep"_s).toStdString());

    // "dl" leads elsewhere now: Save still replaces the file written, which is the one open.
    ASSERT_TRUE(QFile::remove(root + u"/c/dl"_s));
    ASSERT_TRUE(QFile::link(u"../other2/sub"_s, root + u"/c/dl"_s));
    file.Properties().SetExamTitle(u"Edited after Save As"_s);
    file.MarkModified();
    EXPECT_TRUE(file.SaveCommand());
    EXPECT_TRUE(fixture.messages.texts().isEmpty()) << fixture.messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(readAll(unrelated), unrelatedBytes);
    EXPECT_EQ(propertiesOf(readAll(written)).ExamTitle, u"Edited after Save As"_s);
    EXPECT_FALSE(file.Modified());

    // The folder itself is swapped for a link to the folder of the unrelated file: Save
    // refuses, says why and offers Save As; declined, nothing changes.
    ASSERT_TRUE(QDir().rename(root + u"/deep"_s, root + u"/deep.moved"_s));
    ASSERT_TRUE(QFile::link(u"other2"_s, root + u"/deep"_s));
    file.MarkModified();
    fixture.messages.queueAnswer(IDNO);
    EXPECT_FALSE(file.SaveCommand());
    EXPECT_EQ(fixture.messages.texts(), QStringList{notTheOpenFile.arg(written)});
    EXPECT_EQ(readAll(unrelated), unrelatedBytes);
    EXPECT_TRUE(file.Modified());
    EXPECT_EQ(saveDialogs, 2);
    // Accepted: Save As opens where the open file is now and writes the file chosen, which
    // becomes the one open.
    fixture.messages.queueAnswer(IDYES);
    saveAs = root + u"/saved.oxa"_s;
    EXPECT_TRUE(file.SaveCommand());
    EXPECT_EQ(saveDialogs, 3);
    EXPECT_EQ(dialogFolder.toStdString(), (root + u"/deep.moved"_s).toStdString());
    EXPECT_EQ(file.FileName(), saveAs);
    EXPECT_FALSE(file.Modified());
    EXPECT_EQ(readAll(unrelated), unrelatedBytes);
    EXPECT_EQ(propertiesOf(readAll(root + u"/deep.moved/other.oxa"_s)).ExamTitle, u"Edited after Save As"_s);
}

TEST_F(ExamFileTest, AFailedSaveInThePromptStopsEveryCommand)
{
    const QString held = copySample(u"CaseStudy.oxa"_s);
    OtherProcessLock manager(held, OtherProcessLock::Mode::Shared);
    ASSERT_TRUE(manager.IsHeld());
    const QString other = copySample(u"Sample.oxa"_s);
    struct Command
    {
        const char *name;
        std::function<bool(TExamFile &)> run; // true when the window may close
    };
    const Command commands[] = {
        {"New", [](TExamFile &f) { f.NewFileWithPrompt(1); return false; }},
        {"Open", [other](TExamFile &f) { f.OpenFileWithPrompt(other); return false; }},
        {"Close", [](TExamFile &f) { f.CloseCommand(); return false; }},
        {"Exit", [](TExamFile &f) { return f.CloseQuery(); }},
    };
    for (const Command &command : commands) {
        SCOPED_TRACE(command.name);
        file.NewFile(u"Exam1.oxa"_s, 0);
        file.MarkModified();
        fixture.messages.clear();
        fixture.messages.queueAnswer(IDYES);
        fixture.messages.queueAnswer(IDYES);   // to replace the file
        saveAs = held;
        EXPECT_FALSE(command.run(file));
        EXPECT_TRUE(file.IsOpen());
        EXPECT_TRUE(file.Modified());
        EXPECT_TRUE(file.Untitled());
        EXPECT_EQ(file.FileName(), u"Exam1.oxa"_s);
        EXPECT_EQ(fixture.messages.texts(),
                  (QStringList{u"Save changes to Exam1.oxa?"_s, ReplaceQuestion(held),
                               u"Cannot create file "_s + held + u". The file is in use by another program."_s}));
        // Cancelling the save dialog stops the command just the same.
        fixture.messages.queueAnswer(IDYES);
        saveAs.clear();
        EXPECT_FALSE(command.run(file));
        EXPECT_TRUE(file.IsOpen());
        file.Close();
    }
}

TEST_F(ExamFileTest, ANewFileKeepsTheCreationStampOfItsFirstSave)
{
    file.NewFile(u"Exam1.oxa"_s, 0);
    const QString path = fixture.temporaryPath(u"new.oxa"_s);
    ASSERT_TRUE(file.SaveToFile(path));
    const TFileProperties first = propertiesOf(readAll(path));
    ASSERT_TRUE(file.SaveToFile(path));
    const TFileProperties second = propertiesOf(readAll(path));
    EXPECT_EQ(second.CreatedDate, first.CreatedDate);
    EXPECT_EQ(second.CreatedTime, first.CreatedTime);
    EXPECT_EQ(first.CreatedTime, first.ModifiedTime);
}

TEST_F(ExamFileTest, ANewStandardFileHasItsDefaultsAndFirstQuestion)
{
    file.NewFile(u"Exam1.oxa"_s, 0);
    EXPECT_EQ(fixture.host.window.windowTitle(), u"Exam1 - Orvanta Designer"_s);
    file.MarkModified();
    EXPECT_EQ(fixture.host.window.windowTitle(), u"Exam1* - Orvanta Designer"_s);
    ASSERT_EQ(file.Exams().Count(), 1);
    ASSERT_EQ(file.Exams().GetExam(0)->Count(), 1);
    EXPECT_EQ(file.Exams().GetExam(0)->GetQuestion(0)->QuestionData(), QByteArray("first"));
    EXPECT_EQ(fixture.childCaptions({}), QStringList{u"Exam A"_s});
    EXPECT_EQ(fixture.childCaptions({u"Exam A"_s}), QStringList{u"Question 1"_s});
    EXPECT_EQ(file.Properties().GetExamTitle(), u"Untitled Exam"_s);
    EXPECT_FALSE(fixture.host.caseStudyCommandsVisible);
    file.Close();
    EXPECT_EQ(fixture.host.window.windowTitle(), u"Orvanta Designer"_s);
    file.NewFile(u"Exam1.oxa"_s, 1);
    EXPECT_EQ(fixture.childCaptions({u"Exam A"_s}), QStringList{u"Testlet 1"_s});
    EXPECT_TRUE(fixture.host.caseStudyCommandsVisible);
}

TEST_F(ExamFileTest, SaveProgressStepsForwardAndEndsAtZero)
{
    struct Case
    {
        int questions;
        QList<int> targets; // the positions the bar is moved to, in order
    };
    const Case cases[] = {{0, {5, 0}}, {3, {5, 37, 68, 100, 0}}};
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.questions);
        file.NewFile(u"Exam1.oxa"_s, 0);
        TExam *exam = file.Exams().GetExam(0);
        file.DeleteQuestion(exam->GetQuestion(0));
        for (int i = 0; i < testCase.questions; ++i)
            file.AddQuestion(exam, 0);
        fixture.host.progress.clear();
        ASSERT_TRUE(file.SaveToFile(fixture.temporaryPath(u"progress.oxa"_s)));
        QList<int> expected;
        int position = 0;
        for (int target : testCase.targets) {
            if (target == 0) {
                expected.append(0);
                position = 0;
            }
            while (position < target)
                expected.append(++position);
        }
        EXPECT_EQ(fixture.host.progress, expected);
        file.Close();
    }
}

TEST_F(ExamFileTest, RecentFilesKeepFourAndSurviveARestart)
{
    for (int i = 1; i <= 5; ++i)
        file.MRU().Add(u"/exams/%1.oxa"_s.arg(i));
    file.MRU().Add(u"/exams/3.oxa"_s);
    EXPECT_EQ(file.MRU().Items(),
              (QStringList{u"/exams/3.oxa"_s, u"/exams/5.oxa"_s, u"/exams/4.oxa"_s, u"/exams/2.oxa"_s}));
    file.MRU().Save();
    RecentFiles loaded;
    loaded.Load();
    EXPECT_EQ(loaded.Items(), file.MRU().Items());
}

TEST_F(ExamFileTest, CancellingThePasswordClosesTheFileWithoutAMessage)
{
    const QString path = fixture.temporaryPath(u"protected.oxa"_s);
    writeAll(path, ExamFileGenerator::makeFile(0));
    acceptPassword = false;
    file.OpenFile(path);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(fixture.messages.texts().isEmpty());
    EXPECT_TRUE(otherProgramCanRead(path));
    EXPECT_EQ(fixture.host.tree->model()->rowCount(), 0);
    acceptPassword = true;
    file.OpenFile(path);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_TRUE(file.HasPassword());
}
