/*
 * Tests the exam manager's main window by driving its public methods. A FakeExamWindow stands in
 * for exam runs, and a recording message service stands in for message boxes and dialogs. Exam
 * files are built in memory by examFile and written into a temporary folder with writeFile.
 * stored() reads the exam list straight from the LocalMachine store, so saving can be checked
 * while a form is still open. A few tests swap the fake for ExamModeLauncher to reach the real
 * opening path, including the exam choice dialog and the errors it throws.
 */
#include <ChangeExamListItemFormUnit.h>
#include <ExamModeLauncher.h>
#include <ManagerMainFormUnit.h>
#include <ManagerProgram.h>

#include "../core/ReaderFixtures.h"

#include <FileErrors.h>
#include <FileLock.h>
#include <FileNameText.h>
#include <HelpSystem.h>
#include <MessageService.h>
#include <OXAExceptions.h>
#include <OXAReader.h>
#include <Registry.h>
#include <NonRegularFiles.h>
#include <HangGuard.h>
#include <ProgramStart.h>
#include <SettingsPipe.h>
#include <TempHome.h>
#include <TestFiles.h>
#include <TypedInput.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScreen>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <cerrno>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace ReaderFixtures;

namespace {

// An exam window that records what it was asked and answers as scripted.
class FakeExamWindow : public ManagerExamWindow
{
public:
    // The path is recorded before the scripted error runs, so a throwing call still shows up in
    // opened; without an error the scripted result is returned.
    bool OpenExam(const QString &path) override
    {
        opened.append(path);
        if (error)
            error();
        return result;
    }
    // Always hands back the same member widget, so tests can read its visibility as the form shows
    // and hides it around an exam.
    QWidget *ExamWindow() override { return &window; }

    QStringList opened;
    // What OpenExam returns when no error is scripted.
    bool result = true;
    // When set, it runs inside OpenExam; tests put a throwing lambda here to check how the form
    // reports each exception type.
    std::function<void()> error;
    QWidget window;
};

// Exams A (two questions), B (none) and C (one question); number "070-210", title "Networks".
QByteArray examFile(bool withQuestions = true)
{
    // With withQuestions false, the same three exams are written with no questions at all, which
    // the launcher test uses to reach its "no questions" message.
    TExamCollection exams;
    auto a = std::make_unique<TExam>(0);
    auto c = std::make_unique<TExam>(0);
    if (withQuestions) {
        a->AddQuestion(question(0, -1));
        a->AddQuestion(question(8, -1));
        c->AddQuestion(question(1, -1));
    }
    exams.Add(std::move(a));
    exams.Add(std::make_unique<TExam>(0));
    exams.Add(std::move(c));
    return withExams(FileOptions{}, exams);
}

class ManagerMainFormTest : public ::testing::Test
{
protected:
    // Parent folders are created first, so names with a subfolder such as "MixedCase/s1.oxa" work.
    // A failed open is only an expectation, so the test goes on and the path is still returned.
    QString writeFile(const QString &name, const QByteArray &bytes = examFile())
    {
        const QString path = QDir(folder.path()).filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // The list becomes the form's command line, and the fake window is attached before the form is
    // handed back, so any exam start reaches the fake.
    std::unique_ptr<TOXAManagerMainForm> makeForm(const QStringList &arguments = {})
    {
        // Forms made here are locals of a test body, so they are destroyed before the fixture's
        // fake window that they were given.
        auto form = std::make_unique<TOXAManagerMainForm>(arguments);
        form->SetExamWindow(&examWindow);
        return form;
    }

    static QStringList stored()
    {
        // Entries come back as "path|title" strings, one per saved row, which is why a path
        // holding a bar cannot be kept.
        return ExamList::ReadStoredEntries(RegistryKey(RegistryHive::LocalMachine, ExamList::KeyPath()));
    }

    static QStringList titles(const TOXAManagerMainForm &form)
    {
        // Titles are read in list order, so a comparison also checks where new rows went.
        QStringList result;
        for (const TExamListItem &entry : form.examList().entries())
            result.append(entry.Title);
        return result;
    }

    // Members are built in declaration order, and the scope is given the service declared just
    // before it; the fake window comes last.
    TempHome home;
    QTemporaryDir folder;
    RecordingMessageService service;
    ScopedMessageService scope{service};
    FakeExamWindow examWindow;
};

} // namespace

// A settings file that is a pipe once held the Manager at its start for ever. It starts with
// an empty exam list, tells why, lists a file given to it for this run without writing
// through the pipe (a failed save is told as any other), and the pipe stays one. Its exit
// does not tell it once more.
TEST_F(ManagerMainFormTest, SettingsFileThatIsAPipeStartsWithTheDefaults)
{
    const HangGuard guard(120, "the Manager starting on a settings file that is a pipe");
    const QString problem = makeSettingsPipe(RegistryHive::LocalMachine);
    // The problem passed in first keeps its place, and the pipe's problem is appended after it.
    EXPECT_EQ(StartProblems({u"refused"_s}, {RegistryHive::LocalMachine}), (QStringList{u"refused"_s, problem}));
    {
        auto form = makeForm();
        form->show();
        EXPECT_EQ(form->examList().count(), 0);
        // Start problems are reported only after the window is shown; exactly one text is
        // expected, not one per hive check.
        ReportStartProblems(form.get(), {}, {RegistryHive::LocalMachine});
        EXPECT_EQ(service.texts(), QStringList{problem});
        form->close();
        EXPECT_EQ(service.texts(), QStringList{problem});
    }
    // The recorded texts are cleared so the second start's report is counted on its own.
    service.clear();
    const QString path = writeFile(u"net.oxa"_s);
    {
        // The file given on the command line is listed; the start tells the problem once.
        auto form = makeForm({path});
        form->show();
        // The command-line file is listed even though the store behind it cannot take the save.
        EXPECT_EQ(form->examList().count(), 1);
        ReportStartProblems(form.get(), {}, {RegistryHive::LocalMachine});
        EXPECT_EQ(service.texts(), QStringList{problem});
        form->close();
        EXPECT_EQ(service.texts(), QStringList{problem});
    }
    // Neither run replaced the pipe with a regular file.
    EXPECT_TRUE(isSettingsPipe(RegistryHive::LocalMachine));
}

// An exam list that cannot be written is told with the settings file and the reason (here a
// file stands where the settings folder belongs); the exam stays listed for this run.
TEST_F(ManagerMainFormTest, ExamListThatCannotBeWrittenNamesTheFileAndTheReason)
{
    // The folder that holds the LocalMachine store file is taken, and a plain file is written at
    // that path in its place.
    const QString settingsFolder = QFileInfo(RegistryKey::storePath(RegistryHive::LocalMachine)).path();
    writeTestFile(settingsFolder, "not a folder");
    const QString path = writeFile(u"net.oxa"_s);
    auto form = makeForm({path});
    form->show();
    EXPECT_EQ(form->examList().count(), 1);
    // The whole text is compared, with the store path filled in through arg, so the reason must be
    // the system's own wording.
    EXPECT_EQ(service.texts(), QStringList{u"Failed to set data for 'Title1'. The settings file \"%1\" could not be "
                                           u"written: Not a directory."_s.arg(
                                               RegistryKey::storePath(RegistryHive::LocalMachine))});
}

TEST_F(ManagerMainFormTest, CommandLineFileIsListedSelectedAndKeptOverARestart)
{
    const QString path = writeFile(u"net.oxa"_s);
    {
        auto form = makeForm({path});
        // The window title is fixed before the window is shown.
        EXPECT_EQ(form->windowTitle(), u"Orvanta Manager"_s);
        form->show();
        ASSERT_EQ(form->examList().count(), 1);
        EXPECT_EQ(form->examList().at(0).Title, u"070-210 Networks"_s);
        EXPECT_EQ(form->selectedRow(), 0);
        // Column 1 holds the full path and column 0 the title.
        EXPECT_EQ(form->listView()->topLevelItem(0)->text(1), path);
        // Saved at once, not only on closing.
        EXPECT_EQ(stored(), QStringList{path + u"|070-210 Networks"_s});
    }
    // A form with no arguments gets its list back from the store alone and selects the first row.
    auto restarted = makeForm();
    ASSERT_EQ(restarted->examList().count(), 1);
    EXPECT_EQ(restarted->examList().at(0).FileName, path);
    EXPECT_EQ(restarted->selectedRow(), 0);
}

TEST_F(ManagerMainFormTest, MissingCommandLineFileIsListedWithItsPath)
{
    const QString missing = QDir(folder.path()).filePath(u"gone.oxa"_s);
    auto form = makeForm({missing});
    form->show();
    ASSERT_EQ(form->examList().count(), 1);
    // A file that cannot be read keeps its full path as its title.
    EXPECT_EQ(form->examList().at(0).Title, missing);
}

TEST_F(ManagerMainFormTest, TitleNeedsOnlyTheFirstFieldsOfTheFile)
{
    // Signature, version and kind (5 bytes), then "070-210" and "Networks" as scrambled strings;
    // the file is damaged right after them.
    const QString path = writeFile(u"cut.oxa"_s, examFile().left(5 + 4 + 7 + 4 + 8 + 3));
    auto form = makeForm({path});
    form->show();
    ASSERT_EQ(form->examList().count(), 1);
    EXPECT_EQ(form->examList().at(0).Title, u"070-210 Networks"_s);
}

TEST_F(ManagerMainFormTest, PathWithBarIsRefused)
{
    const QString path = writeFile(u"a|b.oxa"_s);
    auto form = makeForm();
    // Adding goes through the chosen-files path directly, with no dialog.
    form->AddChosenExamFiles({path});
    EXPECT_EQ(form->examList().count(), 0);
    ASSERT_EQ(service.requests().size(), 1);
    // Exactly one message is raised, and it quotes the bar character.
    EXPECT_TRUE(service.requests().first().text.contains(u"\"|\""_s));
    EXPECT_TRUE(stored().isEmpty());
}

// A file named from the command line in a folder whose name is not text (beside a folder whose
// name reads the same) cannot be kept in the exam list, which holds text: it is refused by its
// name, and neither it nor the look-alike is listed.
TEST_F(ManagerMainFormTest, PathThatIsNotTextIsRefusedByName)
{
    // The folder path in the system's byte form, so raw bytes can be appended to it.
    const QByteArray root = QFile::encodeName(folder.path());
    // A folder whose name only looks like the byte-named one; it must not be listed in its place.
    writeFile(u"latin\uFFFD/x.oxa"_s);
    ASSERT_EQ(::mkdir((root + "/latin\xE9").constData(), 0700), 0);
    // The raw bytes are turned into a QString path the way names from the system are.
    const QString path = FileNameFromSystem(root + "/latin\xE9/x.oxa");
    auto form = makeForm({path});
    form->show();
    EXPECT_EQ(form->examList().count(), 0);
    // The bad byte appears in the message as a backslash-x escape with two hex digits, not as a
    // replacement character.
    EXPECT_EQ(service.texts(), QStringList{u"The file '"_s + folder.path() + u"/latin\\xE9/x.oxa' cannot be added to "
                                           "the exam list because its path holds bytes that are not valid text (shown "
                                           "here as \\xNN)."_s});
    EXPECT_TRUE(stored().isEmpty());
    ::rmdir((root + "/latin\xE9").constData());
}

// Of several files chosen at once, one whose name is not text is looked at by its own bytes: it
// is an exam file, so it is refused by name as such a file always is, not passed over unsaid.
TEST_F(ManagerMainFormTest, AChosenFileNamedWithBytesThatAreNotTextIsRefusedByName)
{
    const QString one = writeFile(u"one.oxa"_s);
    const QString two = writeFile(u"two.oxa"_s);
    const QByteArray latin1 = QFile::encodeName(folder.path()) + "/latin\xE9.oxa";
    // A hard link gives the byte-named file the same exam content as one.oxa, so it is refused for
    // its name and not for its content.
    ASSERT_EQ(::link(QFile::encodeName(one).constData(), latin1.constData()), 0);
    auto form = makeForm();
    // The bad name sits in the middle, so the files on both sides must still be added, with two
    // landing at row 1.
    form->AddChosenExamFiles({one, FileNameFromSystem(latin1), two});
    ASSERT_EQ(form->examList().count(), 2);
    EXPECT_EQ(form->examList().at(1).FileName, two);
    EXPECT_EQ(service.texts(), QStringList{u"The file '"_s + folder.path() + u"/latin\\xE9.oxa' cannot be added to "
                                           "the exam list because its path holds bytes that are not valid text (shown "
                                           "here as \\xNN)."_s});
    ::unlink(latin1.constData());
}

TEST_F(ManagerMainFormTest, AddingChosenFiles)
{
    const QString one = writeFile(u"one.oxa"_s);
    const QString two = writeFile(u"two.oxa"_s);
    const QString upper = writeFile(u"three.OXA"_s);
    auto form = makeForm();

    // Even with the upper-case extension, a file chosen alone is listed.
    form->AddChosenExamFiles({upper});   // one file alone: its extension is not tested
    EXPECT_EQ(form->examList().count(), 1);
    // In a multi-file choice, the already-listed upper-case file is passed over with no message,
    // leaving three rows, and the last new row is selected.
    form->AddChosenExamFiles({one, upper, two});
    EXPECT_EQ(titles(*form), (QStringList{u"070-210 Networks"_s, u"070-210 Networks"_s, u"070-210 Networks"_s}));
    EXPECT_EQ(form->examList().at(1).FileName, one);
    EXPECT_EQ(form->examList().at(2).FileName, two);
    EXPECT_EQ(form->selectedRow(), 2);
    EXPECT_TRUE(service.texts().isEmpty());

    // Choosing an already-listed file alone raises the duplicate message and moves the selection
    // to that file's row.
    form->AddChosenExamFiles({one});
    EXPECT_EQ(service.texts(), QStringList{u"The file is already added to the exam list."_s});
    EXPECT_EQ(form->selectedRow(), 1);
    // The repeated choices added nothing to the store.
    EXPECT_EQ(stored().size(), 3);
}

TEST_F(ManagerMainFormTest, DroppedFilesNeedTheExactExtensionAndOnlyTheLastIsSelected)
{
    const QString first = writeFile(u"first.oxa"_s);
    const QString dropped = writeFile(u"dropped.oxa"_s);
    const QString upper = writeFile(u"upper.Oxa"_s);
    auto form = makeForm();
    form->AddChosenExamFiles({first});
    // Of the three dropped names, only the one with the exact lower-case extension that exists is
    // added; the selection stays on row 0.
    form->DropFiles({dropped, upper, QDir(folder.path()).filePath(u"missing.oxa"_s)});
    ASSERT_EQ(form->examList().count(), 2);
    EXPECT_EQ(form->examList().at(1).FileName, dropped);
    EXPECT_EQ(form->selectedRow(), 0);
    // Dropping two files that are both listed selects the row of the last one.
    form->DropFiles({first, dropped});
    EXPECT_EQ(form->selectedRow(), 1);
    EXPECT_EQ(stored().size(), 2);
}

TEST_F(ManagerMainFormTest, RemoveAsksAndSavesAtOnce)
{
    const QString a = writeFile(u"a.oxa"_s);
    const QString b = writeFile(u"b.oxa"_s);
    auto form = makeForm();
    form->AddChosenExamFiles({a, b});
    form->selectRow(1);

    // Answering No leaves the list untouched but still records one confirmation request.
    service.queueAnswer(IDNO);
    form->acFileRemoveExecute();
    EXPECT_EQ(form->examList().count(), 2);
    ASSERT_EQ(service.requests().size(), 1);
    EXPECT_EQ(service.requests().first().caption, u"Confirm Exam File Remove"_s);
    EXPECT_EQ(service.requests().first().text, u"Are you sure you want to remove this exam file from the list?"_s);

    // Answering Yes removes the selected row 1; the selection falls back to row 0 and the store is
    // rewritten at once.
    service.queueAnswer(IDYES);
    form->acFileRemoveExecute();
    ASSERT_EQ(form->examList().count(), 1);
    EXPECT_EQ(form->examList().at(0).FileName, a);
    EXPECT_EQ(form->selectedRow(), 0);
    EXPECT_EQ(stored(), QStringList{a + u"|070-210 Networks"_s});
}

TEST_F(ManagerMainFormTest, FolderScanEntriesAreNotSavedAndSurviveRemovalsBeforeThem)
{
    const QString saved = writeFile(u"saved.oxa"_s);
    writeFile(u"MixedCase/s1.oxa"_s);
    writeFile(u"MixedCase/notes.txt"_s, "x");
    auto form = makeForm();
    form->AddChosenExamFiles({saved});
    form->Options().ScanFolder = true;
    // The trailing spaces test that the folder name is trimmed before the scan; notes.txt is
    // skipped because it is not an exam file.
    form->Options().ScanFolderName = QDir(folder.path()).filePath(u"MixedCase"_s) + u"  "_s;
    form->ScanStartupFolder();
    ASSERT_EQ(form->examList().count(), 2);
    EXPECT_EQ(form->examList().at(1).FileName, QDir(folder.path()).filePath(u"MixedCase/s1.oxa"_s));
    EXPECT_TRUE(form->examList().at(1).FromFolder);
    EXPECT_TRUE(service.texts().isEmpty());

    // Removing the saved row that sits before the scanned one must leave the scanned entry intact
    // and unsaved, so the store ends up empty.
    form->selectRow(0);
    service.queueAnswer(IDYES);
    form->acFileRemoveExecute();
    ASSERT_EQ(form->examList().count(), 1);
    EXPECT_TRUE(form->examList().at(0).FromFolder);
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(ManagerMainFormTest, FolderScanOfAMissingFolderTellsThePath)
{
    auto form = makeForm();
    form->Options().ScanFolder = true;
    form->Options().ScanFolderName = QDir(folder.path()).filePath(u"nowhere"_s);
    form->ScanStartupFolder();
    // A missing folder yields one request with the system's reason and a pointer to the option.
    ASSERT_EQ(service.requests().size(), 1);
    EXPECT_EQ(service.requests().first().text,
              u"An error occurred while loading files to the exam list. The system cannot find the path specified.\n"
              u"Make sure the \"On startup load files from the specified folder to the Exam List:\" option in the "
              u"Options dialog box is specified correctly."_s);

    service.clear();
    // A folder that exists but holds no exam file produces no message at all.
    form->Options().ScanFolderName = folder.path();   // no exam file in it
    form->ScanStartupFolder();
    EXPECT_TRUE(service.texts().isEmpty());
}

TEST_F(ManagerMainFormTest, ChangeUpdatesTheRowAndTheStore)
{
    const QString a = writeFile(u"a.oxa"_s);
    auto form = makeForm();
    form->AddChosenExamFiles({a});
    // The handler edits the Change dialog's fields by object name and accepts it; the spaces
    // around the title must be trimmed away.
    service.setDialogHandler([](QDialog &dialog) {
        dialog.findChild<QLineEdit *>(u"txtTitle"_s)->setText(u"  Renamed  "_s);
        dialog.findChild<QLineEdit *>(u"txtFileName"_s)->setText(u"/elsewhere/x.oxa"_s);
        dialog.accept();
        return dialog.result();
    });
    form->acFileChangeExecute();
    // Both the file name and the title are replaced, and the entry is not marked as coming from a
    // folder.
    EXPECT_EQ(form->examList().at(0), (TExamListItem{u"/elsewhere/x.oxa"_s, u"Renamed"_s, false}));
    EXPECT_EQ(form->listView()->topLevelItem(0)->text(0), u"Renamed"_s);
    EXPECT_EQ(stored(), QStringList{u"/elsewhere/x.oxa|Renamed"_s});
}

TEST_F(ManagerMainFormTest, ChangeDialogRefusesEmptyFieldsAndABar)
{
    // One dialog is reused for every case, and the service is cleared each round so each case
    // counts its own single message.
    TChangeExamListItemForm dialog(nullptr);
    const struct
    {
        QString title;
        QString fileName;
        QString message;
    } cases[] = {
        {u"  "_s, u"/a.oxa"_s, u"You must type the title."_s},
        {u"T"_s, u" "_s, u"You must type a filename."_s},
        {u"T"_s, u"/a|b.oxa"_s, u"The exam list cannot store a filename that contains the character \"|\"."_s},
        {u"T"_s, FileNameFromSystem("/latin\xe9/x.oxa"),
         u"The exam list cannot store a filename whose path holds bytes that are not valid text."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        service.clear();
        dialog.SetTitle(c.title);
        dialog.SetFileName(c.fileName);
        // A false result keeps the dialog open; each case must also show its message under the
        // "Change" caption.
        EXPECT_FALSE(dialog.FormCloseQuery());
        ASSERT_EQ(service.requests().size(), 1);
        EXPECT_EQ(service.requests().first().text, c.message);
        EXPECT_EQ(service.requests().first().caption, u"Change"_s);
    }
}

// The title of an exam list entry is one line of text the code page holds, however it comes
// into the Change dialog; a title from settings made elsewhere is shown whole and stays
// editable.
TEST_F(ManagerMainFormTest, ChangeDialogTitleTakesOneLineOfStorableText)
{
    TChangeExamListItemForm dialog(nullptr);
    dialog.show();
    auto *title = dialog.findChild<QLineEdit *>(u"txtTitle"_s);
    // Focus is set so the commit, paste and drop routes reach the field as input would.
    title->setFocus();
    const QString stored = u"Routing \u65E5\nPart 2"_s;
    // A title set in code keeps its character outside the code page and its line break.
    dialog.SetTitle(stored);
    EXPECT_EQ(title->text(), stored);
    // Every route tries a character outside the code page and a CR-LF pair at the end; each must
    // leave the text as it was.
    for (const TextWayIn &way : {byCommit, byPaste, byDrop}) {
        SCOPED_TRACE(way.name);
        for (const QString &given : {u"\u0416"_s, u"a\r\nb"_s}) {
            title->end(false);
            way.give(title, given);
            EXPECT_EQ(title->text(), stored);
        }
    }
    title->end(false);
    // Plain typing still works after the refused inputs, and the dialog then accepts the edited
    // title.
    typeText(title, u" (old)"_s);
    dialog.SetFileName(u"/a.oxa"_s);
    EXPECT_TRUE(dialog.FormCloseQuery());
    EXPECT_EQ(dialog.Title(), stored + u" (old)"_s);
}

TEST_F(ManagerMainFormTest, StartHidesTheMainWindowUntilTheExamWindowCloses)
{
    const QString path = writeFile(u"a.oxa"_s);
    auto form = makeForm({path});
    form->show();
    // Starting hands the selected row's path to the exam window and hides the main window.
    form->acExamBeginExecute();
    EXPECT_EQ(examWindow.opened, QStringList{path});
    EXPECT_TRUE(form->ExamRunning());
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(examWindow.window.isVisible());

    // Closing the main window now closes the exam window instead.
    EXPECT_FALSE(form->close());
    EXPECT_FALSE(examWindow.window.isVisible());

    // The selection is cleared on purpose; ending the exam must pick the command-line file's row
    // again.
    form->selectRow(-1);
    form->listView()->clearSelection();
    form->ExamWindowClosed();
    EXPECT_FALSE(form->ExamRunning());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->selectedRow(), 0);   // the command-line file again
}

TEST_F(ManagerMainFormTest, WindowIsCentredOnTheDesktopAndStaysThereAfterAnExam)
{
    const QString path = writeFile(u"a.oxa"_s);
    auto form = makeForm({path});
    form->show();
    const QPoint desktopCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The window centre may be off the desktop centre by up to 20 pixels in Manhattan distance,
    // which allows for frame sizes.
    EXPECT_LE((form->geometry().center() - desktopCentre).manhattanLength(), 20);
    const QPoint before = form->pos();
    form->acExamBeginExecute();
    ASSERT_FALSE(form->isVisible());
    form->ExamWindowClosed();
    // Hiding for the exam and showing again must not move the window.
    EXPECT_EQ(form->pos(), before);
}

TEST_F(ManagerMainFormTest, StartShowsTheErrorsThatEscapeTheOpening)
{
    const QString path = writeFile(u"a.oxa"_s);
    auto form = makeForm({path});
    form->show();
    const struct
    {
        std::function<void()> error;
        QString text;
        unsigned icon;
    } cases[] = {
        {[] { throw EReadError(); }, u"Invalid file format or corrupted file."_s, MessageBoxFlags::IconWarning},
        {[] { throw EFileLocked(u"Resource temporarily unavailable"_s); },
         u"Resource temporarily unavailable. It may be opened in Orvanta Designer."_s, MessageBoxFlags::IconError},
        {[] { throw EFOpenError(u"Permission denied"_s); }, u"Permission denied"_s, MessageBoxFlags::IconError},
        {[] { throw EFileNotFound(u"Cannot find it"_s); }, u"Cannot find it"_s, MessageBoxFlags::IconError},
        {[] { throw EUnknownExamType(); }, u"Invalid file format or corrupted file."_s, MessageBoxFlags::IconError},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        service.clear();
        // The error is thrown from OpenExam itself, so the form must catch it, stay visible and
        // not count as running.
        examWindow.error = c.error;
        form->acExamBeginExecute();
        ASSERT_EQ(service.requests().size(), 1);
        EXPECT_EQ(service.requests().first().text, c.text);
        EXPECT_EQ(service.requests().first().flags & MessageBoxFlags::IconMask, c.icon);
        EXPECT_FALSE(form->ExamRunning());
        EXPECT_TRUE(form->isVisible());
    }
}

TEST_F(ManagerMainFormTest, PasswordGates)
{
    const QString path = writeFile(u"a.oxa"_s);
    auto form = makeForm({path});
    form->show();
    form->Options().UseAdminPassword = true;
    form->Options().AdminPassword = u"Secret"_s;
    int asked = 0;
    QString typed = u"Secret"_s;
    // Only dialogs that have a password field are counted and answered; any other dialog is
    // rejected.
    service.setDialogHandler([&](QDialog &dialog) {
        if (auto *password = dialog.findChild<QLineEdit *>(u"txtPassword"_s)) {
            ++asked;
            EXPECT_EQ(dialog.windowTitle(), u"Administration Protect"_s);
            password->setText(typed);
            dialog.accept();
            return dialog.result();   // a wrong password keeps the dialog open: Rejected
        }
        return int(QDialog::Rejected);
    });

    // Start asks only with PasswordToStartExam on.
    form->acExamBeginExecute();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(examWindow.opened.size(), 1);
    form->ExamWindowClosed();

    form->Options().PasswordToStartExam = true;
    // The password is compared with case sensitivity, so this attempt is asked but opens nothing.
    typed = u"secret"_s;   // wrong case
    form->acExamBeginExecute();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(examWindow.opened.size(), 1);
    typed = u"Secret"_s;
    form->acExamBeginExecute();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(examWindow.opened.size(), 2);
    form->ExamWindowClosed();

    // Options ask whenever the administrator password is in use.
    form->acExamOptionsExecute();
    EXPECT_EQ(asked, 3);
}

TEST_F(ManagerMainFormTest, ClosingSavesListAndOptionsAndTheColumnFollowsTheOption)
{
    const QString a = writeFile(u"a.oxa"_s);
    {
        auto form = makeForm();
        form->AddChosenExamFiles({a});
        form->Options().HideFilenameColumn = true;
        form->SetLastCandidateName(u"Ann"_s);
        // Closing must succeed with no exam running, and it writes the list, the options and the
        // last candidate name.
        EXPECT_TRUE(form->close());
    }
    auto form = makeForm();
    EXPECT_EQ(form->Options().LastCandidateName, u"Ann"_s);
    // The column is hidden in the new form but still holds the path.
    EXPECT_TRUE(form->listView()->isColumnHidden(1));
    EXPECT_EQ(form->listView()->topLevelItem(0)->text(1), a);
}

TEST_F(ManagerMainFormTest, CommandsFollowTheSelectionAndTheOptions)
{
    const QString a = writeFile(u"a.oxa"_s);
    auto form = makeForm();
    // Actions are looked up by their object names as set in the form.
    const auto action = [&form](const char *name) { return form->findChild<QAction *>(QString::fromLatin1(name)); };
    // With an empty list, only the add command is available.
    EXPECT_FALSE(action("acExamBegin")->isEnabled());
    EXPECT_FALSE(action("acFileRemove")->isEnabled());
    EXPECT_TRUE(action("acFileAdd")->isEnabled());
    form->AddChosenExamFiles({a});
    EXPECT_TRUE(action("acExamBegin")->isEnabled());
    EXPECT_TRUE(action("acFileChange")->isEnabled());
    EXPECT_TRUE(action("acFileProperteis")->isEnabled());
    form->Options().DisableEditExamList = true;
    form->Options().DisableFileProperties = true;
    // Option changes take effect on the actions only after refreshActions; starting stays allowed.
    form->refreshActions();
    EXPECT_FALSE(action("acFileAdd")->isEnabled());
    EXPECT_FALSE(action("acFileChange")->isEnabled());
    EXPECT_FALSE(action("acFileRemove")->isEnabled());
    EXPECT_FALSE(action("acFileProperteis")->isEnabled());
    EXPECT_TRUE(action("acExamBegin")->isEnabled());
    EXPECT_EQ(action("acFileAdd")->shortcut(), QKeySequence(Qt::Key_Insert));
    EXPECT_EQ(action("acExamBegin")->shortcut(), QKeySequence(Qt::Key_F5));
}

TEST_F(ManagerMainFormTest, LauncherOffersTheExamsThatHaveQuestions)
{
    const QString path = writeFile(u"a.oxa"_s);
    // The form is built directly because the launcher, not the fake, must be its exam window; the
    // launcher is declared after the form and destroyed before it.
    auto form = std::make_unique<TOXAManagerMainForm>(QStringList{});
    ExamModeLauncher launcher(*form);
    form->SetExamWindow(&launcher);
    TStartExamOptions started;
    // The starter records the options it is given and returns false, so OpenExam reports false
    // without running an exam.
    launcher.SetStarter([&started](const QString &, std::unique_ptr<TOXAReader> reader, const TStartExamOptions &o) {
        EXPECT_NE(reader, nullptr);
        started = o;
        return false;
    });
    QStringList entries;
    service.setDialogHandler([&entries](QDialog &dialog) {
        auto *exams = dialog.findChild<QComboBox *>(u"cmbSelectedExam"_s);
        dialog.show();
        for (int i = 0; i < exams->count(); ++i)
            entries.append(exams->itemText(i));
        // The dialog lists only the exams that have questions (A and C), so picking its second
        // item selects file index 2.
        exams->setCurrentIndex(1);
        dialog.accept();
        return dialog.result();
    });
    EXPECT_FALSE(launcher.OpenExam(path));
    EXPECT_EQ(entries, (QStringList{u"Exam A"_s, u"Exam C"_s}));
    EXPECT_EQ(started.ExamIndex, 2);
    // 90 is what the options carry when the dialog's time limit is left untouched.
    EXPECT_EQ(started.TimeLimit, 90);

    const QString empty = writeFile(u"empty.oxa"_s, examFile(false));
    entries.clear();
    // A file whose exams have no questions shows one message and no exam dialog.
    EXPECT_FALSE(launcher.OpenExam(empty));
    EXPECT_TRUE(entries.isEmpty());
    EXPECT_EQ(service.texts(), QStringList{u"The exam file contains no questions."_s});

    // The launcher lets a missing file's exception escape; the form's start command is what turns
    // such errors into messages.
    EXPECT_THROW(launcher.OpenExam(QDir(folder.path()).filePath(u"missing.oxa"_s)), EFileNotFound);
}

TEST_F(ManagerMainFormTest, FoldersPipesAndDevicesAreNoExamFilesAndOnlyALockNamesTheDesigner)
{
    // A list entry that names a folder, a file the Designer holds, and names of a pipe, a
    // socket or a device (opening a pipe once froze the Manager).
    const QString folderPath = QDir(folder.path()).filePath(u"exams.oxa"_s);
    ASSERT_TRUE(QDir().mkpath(folderPath));
    const QString lockedPath = writeFile(u"locked.oxa"_s);
    FileLock designer;
    // An exclusive lock stands in for the designer holding the file.
    ASSERT_TRUE(designer.Lock(lockedPath, FileLock::Mode::Exclusive));

    struct Case
    {
        QString path;
        QString text;
    };
    std::vector<Case> cases{
        {folderPath, u"Cannot find the file '%1'. Make sure the path and filename are correct."_s.arg(folderPath)},
        {lockedPath, u"The file is in use by another program. It may be opened in Orvanta Designer."_s},
    };
    // Special files are named with an exam extension, so only their file type can get them
    // refused.
    for (const SpecialFile &special : makeSpecialFiles(folder.path(), u"pipe.oxa"_s))
        cases.push_back({special.path, special.refusal()});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // The standard dialogs are used so the real Properties path runs.
        auto form = std::make_unique<TOXAManagerMainForm>(QStringList{c.path}, StandardManagerDialogs());
        ExamModeLauncher launcher(*form);
        form->SetExamWindow(&launcher);
        form->show();
        // Clearing after show leaves only the messages from the two commands.
        service.clear();
        form->acExamBeginExecute();
        form->acFileProperteisExecute();
        // Start and Properties say the same.
        EXPECT_EQ(service.texts(), (QStringList{c.text, c.text}));
        for (const RecordingMessageService::Request &request : service.requests()) {
            EXPECT_EQ(request.flags & MessageBoxFlags::IconMask, MessageBoxFlags::IconError);
            EXPECT_EQ(request.caption, u"Orvanta Manager"_s);
        }
        EXPECT_FALSE(form->ExamRunning());
    }
}

TEST_F(ManagerMainFormTest, HelpBoxesCarryTheProgramName)
{
    // Help pages that are not installed are reported in a box of the help layer, captioned with
    // the application's display name.
    QTemporaryDir helpFolder;
    // An empty temporary folder stands in as the help folder, and the guard puts back the empty
    // setting when the test ends.
    HelpSystem::setHelpFolder(helpFolder.path());
    const auto restore = qScopeGuard([] { HelpSystem::setHelpFolder(QString()); });
    auto form = makeForm();
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), u"Orvanta Manager"_s);
    form->show();
    for (const char *name : {"acHelpContents", "acHelpQuickStart"}) {
        SCOPED_TRACE(name);
        QString caption;
        QString text;
        // The zero-delay timer fires inside the modal loop that trigger starts; it reads the box
        // and accepts it. If no modal box appears, both strings stay empty and the checks fail.
        QTimer::singleShot(0, [&caption, &text] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                caption = box->windowTitle();
                text = box->text();
                box->accept();
            }
        });
        form->findChild<QAction *>(QLatin1StringView(name))->trigger();
        EXPECT_TRUE(text.contains(u"is not installed"_s));
        EXPECT_EQ(caption, u"Orvanta Manager"_s);
    }
}
