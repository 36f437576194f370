/*
 * Drives the designer's main window under Google Test and Qt. Every test uses a fixture that gives
 * it a temporary home folder and a recording message service that answers prompts from a queue.
 * makeWindow builds, sizes and shows a TAppMainForm and lets pending events run; closeWindow
 * queues a No before closing, so a save prompt is dismissed without writing. The tests cover the
 * first-start layout, layout settings kept across a restart, files opened by drop and from the
 * command line, the recent-files menu, nested redraw locks, commands that follow the selected
 * node, tree navigation, save prompts, and folders whose names are bytes rather than text.
 */
#include <MainFormUnit.h>

#include <ApplicationTitle.h>
#include <DesignerSeams.h>
#include <ExplorerModel.h>
#include <ExplorerTree.h>
#include <ExplorerView.h>
#include <FileNameText.h>
#include <FrameCollection.h>
#include <MessageService.h>
#include <OXAComponents.h>
#include <OXAMain.h>
#include <OXAProgressBar.h>
#include <RecentFiles.h>
#include <ReadLockedFile.h>
#include <Registry.h>
#include <Screenshots.h>
#include <HangGuard.h>
#include <ProgramStart.h>
#include <SettingsPipe.h>
#include <TempHome.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Removes any old target first, because QFile::copy returns false when the target already exists.
// It then copies from the samples folder and gives the owner read and write, so tests can save
// over the copy whatever the sample's own permission bits are. It returns the target so a call can
// initialise a path constant.
QString copyOf(const QString &sample, const QString &target)
{
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(QStringLiteral(OXA_SAMPLES_DIR "/") + sample, target));
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

// home is declared first, so it outlives the message objects. scope is declared after messages, so
// it is destroyed before the service it installs.
class MainFormTest : public ::testing::Test
{
protected:
    // The title is set before any window is made; the expected window titles below are built from
    // it.
    MainFormTest() { SetApplicationTitle(u"Orvanta Designer"_s); }

    // arguments are passed to the window as its command line. Running events after show lets
    // posted work, such as opening a command-line file, finish before the test looks.
    std::unique_ptr<TAppMainForm> makeWindow(const QStringList &arguments = {})
    {
        auto window = std::make_unique<TAppMainForm>(arguments);
        window->resize(1000, 700);
        window->show();
        QCoreApplication::processEvents();
        return window;
    }

    // Closes the window as the user would, answering the save prompt with No.
    void closeWindow(TAppMainForm &window)
    {
        // The answer is queued before close, so a prompt raised while closing takes it at once
        // instead of waiting for input.
        messages.queueAnswer(IDNO);
        window.close();
        QCoreApplication::processEvents();
    }

    // Sample copies and folders made by the tests go under home.path().
    TempHome home;
    // Records each message text shown and hands out queued answers, such as IDNO and IDCANCEL, in
    // order.
    RecordingMessageService messages;
    ScopedMessageService scope{messages};
};

} // namespace

// The designed layout: a comment panel 60 high, an inspector divider at 50 and a frame splitter at
// 140. Status panels 4 and 5 read CAP and NUM. With no document, Save is disabled and Open is
// enabled.
TEST_F(MainFormTest, FirstStartShowsTheDesignedLayout)
{
    auto window = makeWindow();
    EXPECT_EQ(window->windowTitle(), u"Orvanta Designer"_s);
    EXPECT_FALSE(window->action(u"acViewToolbarsLock"_s)->isChecked());
    EXPECT_TRUE(window->action(u"acPropertiesSortCategorized"_s)->isChecked());
    EXPECT_FALSE(window->action(u"acPropertiesSortAlphabetic"_s)->isChecked());
    EXPECT_EQ(window->findChild<QWidget *>(u"pnlComment"_s)->height(), 60);
    EXPECT_EQ(window->Inspector()->Divider(), 50);
    EXPECT_EQ(window->FrameCollection().GetSplitterHeight(), 140);
    EXPECT_TRUE(window->findChild<QToolBar *>(u"StandardToolbar"_s)->isMovable());
    EXPECT_EQ(window->findChild<QWidget *>(u"sbMainPanel4"_s)->property("text").toString(), u"CAP"_s);
    EXPECT_EQ(window->findChild<QWidget *>(u"sbMainPanel5"_s)->property("text").toString(), u"NUM"_s);
    EXPECT_FALSE(window->action(u"acFileSave"_s)->isEnabled());
    EXPECT_TRUE(window->action(u"acFileOpen"_s)->isEnabled());
}

// A settings file that is a pipe once held the Designer at its start for ever. It starts with
// the designed layout, tells why, and writes nothing through the pipe, which stays one.
TEST_F(MainFormTest, SettingsFileThatIsAPipeStartsWithTheDefaults)
{
    // The guard is made before the pipe and the window, so it covers both start and close.
    const HangGuard guard(120, "the Designer starting on a settings file that is a pipe");
    // The returned text is the message that the start-up report and the close are each expected to
    // show.
    const QString problem = makeSettingsPipe(RegistryHive::CurrentUser);
    {
        auto window = makeWindow();
        EXPECT_EQ(window->Inspector()->Divider(), 50);
        EXPECT_EQ(window->FrameCollection().GetSplitterHeight(), 140);
        // The report is run by hand with the current-user hive named as the problem. Exactly one
        // message, equal to the expected text, must result.
        ReportStartProblems(window.get(), {}, {RegistryHive::CurrentUser});
        EXPECT_EQ(messages.texts(), QStringList{problem});
        // Cleared so that the check after closing sees only what closing itself shows.
        messages.clear();
        closeWindow(*window);
        // Closing could not keep the layout, and says so.
        EXPECT_EQ(messages.texts(), QStringList{problem});
    }
    // Checked after the window is gone: closing did not replace the pipe with an ordinary settings
    // file.
    EXPECT_TRUE(isSettingsPipe(RegistryHive::CurrentUser));
}

// One window changes every kept setting and closes. A second window in the same test must show all
// of them again.
TEST_F(MainFormTest, TheLayoutAndItsSettingsSurviveARestart)
{
    // Kept outside the block because it is measured in the first window and checked against the
    // second.
    int commentHeight = 0;
    {
        auto window = makeWindow();
        window->action(u"acViewToolbarsLock"_s)->trigger();
        window->action(u"acPropertiesSortAlphabetic"_s)->trigger();
        window->Inspector()->SetDivider(80);
        window->FrameCollection().SetSplitterHeight(210);
        auto *splitter = window->findChild<QSplitter *>(u"splProperties"_s);
        const QList<int> sizes = splitter->sizes();
        // Gives the comment pane 90 and the first pane the rest, keeping their sum. For example,
        // {400, 60} becomes {370, 90}, so the splitter does not need to grow.
        splitter->setSizes({sizes.value(0) + sizes.value(1) - 90, 90});
        QCoreApplication::processEvents();
        commentHeight = window->findChild<QWidget *>(u"pnlComment"_s)->height();
        // Without a real change the later checks would also pass on the default height of 60.
        ASSERT_NE(commentHeight, 60);
        // Hiding the dock makes its visibility part of what must survive the restart.
        window->findChild<QDockWidget *>(u"Properties"_s)->hide();
        closeWindow(*window);
    }
    auto window = makeWindow();
    EXPECT_TRUE(window->action(u"acViewToolbarsLock"_s)->isChecked());
    EXPECT_FALSE(window->findChild<QToolBar *>(u"StandardToolbar"_s)->isMovable());
    EXPECT_TRUE(window->action(u"acPropertiesSortAlphabetic"_s)->isChecked());
    EXPECT_FALSE(window->Inspector()->IsCategorized());
    EXPECT_EQ(window->Inspector()->Divider(), 80);
    EXPECT_EQ(window->FrameCollection().GetSplitterHeight(), 210);
    EXPECT_FALSE(window->findChild<QDockWidget *>(u"Properties"_s)->isVisible());
    // The view action brings the hidden dock back; visibility is checked only after events have
    // run.
    window->action(u"acViewProperties"_s)->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->findChild<QDockWidget *>(u"Properties"_s)->isVisible());
    // The height is read straight from the Layout key's Settings section, with 0 when the value is
    // absent.
    EXPECT_EQ(RegistryIniFile(RegistryHive::CurrentUser, u"Software\\Orvanta Suite\\Layout"_s)
                  .ReadInteger(u"Settings"_s, u"CommentHeight"_s, 0),
              commentHeight);
    // The splitter's handle may take a pixel or two when the panel is laid out again.
    EXPECT_NEAR(window->findChild<QWidget *>(u"pnlComment"_s)->height(), commentHeight, 3);
}

// Each drop below shows its outcome through the message list and the open state of the exam file.
TEST_F(MainFormTest, DroppedFilesOpenOnlyTheFirstOxaFile)
{
    auto window = makeWindow();
    QDir folder(home.path());
    // An upper-case .OXA name is refused with the unsupported-type message and opens nothing.
    const QString capitals = copyOf(u"Sample.oxa"_s, folder.filePath(u"CAPITALS.OXA"_s));
    window->DropFiles({capitals});
    EXPECT_EQ(messages.texts(), QStringList{u"Unsupported file type."_s});
    EXPECT_FALSE(window->ExamFile().IsOpen());

    // A missing file adds no message: the count stays at the single refusal from above.
    window->DropFiles({folder.filePath(u"missing.oxa"_s)});
    EXPECT_EQ(messages.texts().size(), 1);

    // A long path is taken whole.
    QString deep = home.path();
    // Each pass appends 33 characters. From a 20-character home path, nine passes give 317, the
    // first length not below 300.
    while (deep.size() < 300)
        deep += u"/a-folder-with-a-rather-long-name"_s;
    // mkpath makes every level of the deep path in one call.
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString first = copyOf(u"CaseStudy.oxa"_s, deep + u"/CaseStudy.oxa"_s);
    const QString second = copyOf(u"Sample.oxa"_s, folder.filePath(u"Sample.oxa"_s));
    // Two files are dropped together. Only the first, the deep one, opens, and the title shows its
    // base name without the extension.
    window->DropFiles({first, second});
    EXPECT_TRUE(window->ExamFile().IsOpen());
    EXPECT_EQ(window->ExamFile().FileName(), first);
    EXPECT_EQ(window->windowTitle(), u"CaseStudy - Orvanta Designer"_s);
    closeWindow(*window);
}

// The file is named relatively and padded with spaces. The window must trim the name and make it
// absolute against the working folder in effect while it is built.
TEST_F(MainFormTest, TheCommandLineFileOpensTrimmedAndMadeAbsolute)
{
    const QString path = copyOf(u"Sample.oxa"_s, QDir(home.path()).filePath(u"Sample.oxa"_s));
    const QString previous = QDir::currentPath();
    // The working folder is changed only around the window's construction and restored at once, so
    // later steps use the old one.
    QDir::setCurrent(home.path());
    auto window = makeWindow({u"  Sample.oxa  "_s});
    QDir::setCurrent(previous);
    // On failure the streamed text lists every message shown, which usually names why the open
    // failed.
    EXPECT_TRUE(window->ExamFile().IsOpen()) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(window->ExamFile().FileName(), path);
    EXPECT_TRUE(window->isMaximized() || window->windowState().testFlag(Qt::WindowMaximized));
    // The Manager cannot take the file while the Designer has it.
    ReadLockedFile manager(path);
    EXPECT_ANY_THROW(manager.openShared());
    closeWindow(*window);
}

// The recent-files entries of the File menu, in menu order.
static QStringList recentFileEntries(TAppMainForm &window)
{
    // Takes the File menu to be the first menu-bar action. It picks entries by the mruMain
    // object-name prefix and returns their texts, which carry the "&n " accelerator.
    QStringList entries;
    for (QAction *entry : window.menuBar()->actions().first()->menu()->actions()) {
        if (entry->objectName().startsWith(u"mruMain"_s))
            entries.append(entry->text());
    }
    return entries;
}

TEST_F(MainFormTest, TheRecentFilesMenuNamesEachFileOnce)
{
    // A file that the last run left in the list, opened again from the command line.
    const QString path = copyOf(u"Sample.oxa"_s, QDir(home.path()).filePath(u"Sample.oxa"_s));
    const QString other = copyOf(u"CaseStudy.oxa"_s, QDir(home.path()).filePath(u"CaseStudy.oxa"_s));
    // Saved before the window exists, as if the last run had left the file in the list.
    RecentFiles last;
    last.Add(path);
    last.Save();
    auto window = makeWindow({path});
    ASSERT_TRUE(window->ExamFile().IsOpen());
    // The file is already in the list and is opened again, yet it appears only once.
    EXPECT_EQ(recentFileEntries(*window), QStringList{u"&1 "_s + path});
    window->ExamFile().OpenFileWithPrompt(other);
    // Opening another file puts that one first and moves the earlier one to second place.
    EXPECT_EQ(recentFileEntries(*window), (QStringList{u"&1 "_s + other, u"&2 "_s + path}));
    // Checked again after events run, so a queued rebuild of the menu cannot add a duplicate
    // unseen.
    QCoreApplication::processEvents();
    EXPECT_EQ(recentFileEntries(*window), (QStringList{u"&1 "_s + other, u"&2 "_s + path}));
    closeWindow(*window);
}

// Locks are counted: updates come back only when the count returns to zero, not at the first End
// call.
TEST_F(MainFormTest, NestedRedrawLocksEndAtTheOutermost)
{
    auto window = makeWindow();
    QWidget *panel = window->WorkPanel();
    window->BeginWorkAreaUpdate();
    window->BeginWorkAreaUpdate();
    EXPECT_FALSE(panel->updatesEnabled());
    window->EndWorkAreaUpdate();
    EXPECT_FALSE(panel->updatesEnabled());
    EXPECT_EQ(window->RedrawLockCount(), 1);
    window->EndWorkAreaUpdate();
    EXPECT_TRUE(panel->updatesEnabled());
    EXPECT_EQ(window->RedrawLockCount(), 0);
}

TEST_F(MainFormTest, CommandsFollowTheSelectedNode)
{
    auto window = makeWindow();
    TExamFile &file = window->ExamFile();
    // Making a case study sets the new-file kind to 1 and renames the New command to match.
    window->action(u"acFileNewCaseStudy"_s)->trigger();
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(window->NewFileKind(), 1);
    EXPECT_EQ(window->action(u"acFileNew"_s)->text(), u"New Case Study Based Exam"_s);
    EXPECT_TRUE(window->action(u"acExamNewTestlet"_s)->isVisible());
    // The cast holds because the command above made a case-study file. Block 0 is the testlet that
    // gets two questions.
    auto *exam = static_cast<TCaseStudyExam *>(file.Exams().GetExam(0));
    TQuestionSet *testlet = exam->GetBlock(0);
    file.AddQuestionToBlock(testlet, 0);
    file.AddQuestionToBlock(testlet, 0);
    TQuestionSet *set = file.AddQuestionBlock(exam, 0);
    file.AddQuestionToBlock(set, 0);

    // One row per node, with the enabled state expected for four commands.
    struct Case
    {
        ExplorerNode *node;
        bool moveDown;
        bool deleteSet;
        bool deleteTestlet;
        bool newQuestion;
    };
    // The testlet's first question may move down but its second, the last, may not. Only the set
    // allows deleting a set, and only the testlet allows deleting a testlet.
    const Case cases[] = {
        {exam->Node(), false, false, false, false},
        {testlet->Node(), true, false, true, true},
        {set->Node(), false, true, false, true},
        {testlet->GetQuestion(1)->Node(), false, false, false, true},
        {testlet->GetQuestion(0)->Node(), true, false, false, true},
    };
    for (const Case &testCase : cases) {
        // The trace names the node's caption, so a failing row can be told apart.
        SCOPED_TRACE(file.Tree().Model().Caption(testCase.node).toStdString());
        file.SelectNode(testCase.node);
        // Refreshing directly checks each row without waiting for the idle update.
        window->refreshActions();
        EXPECT_EQ(window->action(u"acExamMoveDown"_s)->isEnabled(), testCase.moveDown);
        EXPECT_EQ(window->action(u"acExamDeleteQuestionSet"_s)->isEnabled(), testCase.deleteSet);
        EXPECT_EQ(window->action(u"acExamDeleteTestlet"_s)->isEnabled(), testCase.deleteTestlet);
        EXPECT_EQ(window->action(u"acExamNewQuestion"_s)->isEnabled(), testCase.newQuestion);
    }
    // Ctrl+N repeats the kind made last.
    messages.queueAnswer(IDNO);
    window->action(u"acFileNew"_s)->trigger();
    EXPECT_EQ(file.FileKind(), 1);
    EXPECT_EQ(messages.texts().last(), u"Save changes to Exam1.oxa?"_s);
    closeWindow(*window);
}

TEST_F(MainFormTest, NextAndPreviousWalkTheWholeTree)
{
    auto window = makeWindow();
    TExamFile &file = window->ExamFile();
    // Exam 0 is collapsed while its question is selected. The walk must still reach nodes that the
    // collapse hides.
    window->action(u"acFileNewStandard"_s)->trigger();
    TExam *b = file.AddExam(0);
    file.AddQuestion(b, 0);
    file.Tree().SetExpanded(file.Exams().GetExam(0)->Node(), false);
    file.SelectNode(file.Exams().GetExam(0)->GetQuestion(0)->Node());
    // Each step refreshes the actions first. QAction::trigger does nothing on a disabled action,
    // so a stale disabled state would make the step silently do nothing.
    auto step = [&window](const QString &name) {
        window->refreshActions();
        window->action(name)->trigger();
    };
    // From exam 0's question, Next goes to b; two Previous steps from b end on exam 0 itself.
    step(u"acExamNextItem"_s);
    EXPECT_EQ(file.GetSelectedNode(), b->Node());
    step(u"acExamPrevItem"_s);
    step(u"acExamPrevItem"_s);
    EXPECT_EQ(file.GetSelectedNode(), file.Exams().GetExam(0)->Node());
    closeWindow(*window);
}

TEST_F(MainFormTest, ClosingAModifiedDocumentAsksFirst)
{
    auto window = makeWindow();
    window->action(u"acFileNewStandard"_s)->trigger();
    window->ExamFile().MarkModified();
    // The asterisk in the title marks the document as modified.
    EXPECT_EQ(window->windowTitle(), u"Exam1* - Orvanta Designer"_s);
    // Cancel makes close return false and leaves both the window and the document open.
    messages.queueAnswer(IDCANCEL);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->ExamFile().IsOpen());
    // No closes without saving and closes the document. Both prompts stay in the record.
    messages.queueAnswer(IDNO);
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->ExamFile().IsOpen());
    EXPECT_EQ(messages.texts(), (QStringList{u"Save changes to Exam1.oxa?"_s, u"Save changes to Exam1.oxa?"_s}));
}

// Pictures of the window for a person to look at (written when OXA_SCREENSHOT_DIR is set).
TEST_F(MainFormTest, Gallery)
{
    auto window = makeWindow();
    // The grab is passed as a function, so the picture is taken inside saveScreenshot.
    saveScreenshot(u"designer-closed"_s, [&] { return window->grab(); });
    EXPECT_EQ(window->windowTitle(), u"Orvanta Designer"_s);
    for (const QString &name : {u"Sample"_s, u"CaseStudy"_s}) {
        const QString path = copyOf(name + u".oxa"_s, QDir(home.path()).filePath(name + u".oxa"_s));
        window->ExamFile().OpenFileWithPrompt(path);
        ASSERT_TRUE(window->ExamFile().IsOpen());
        // Expanded first, so the selected deepest node is visible in the picture.
        window->ExamTree()->expandAll();
        ExplorerNode *last = window->ExamFile().RootNode();
        // Takes the last child at each level, which ends on the bottom node of the fully expanded
        // tree.
        while (last->childCount() > 0)
            last = last->ChildNode(last->childCount() - 1);
        window->ExamFile().SelectNode(last);
        QCoreApplication::processEvents();
        saveScreenshot(u"designer-"_s + name, [&] { return window->grab(); });
        // The file open with its last node chosen.
        EXPECT_EQ(window->windowTitle(), name + u" - Orvanta Designer"_s);
        EXPECT_EQ(window->ExamFile().GetSelectedNode(), last);
    }
    closeWindow(*window);
}

TEST_F(MainFormTest, DraggingADockedPanelsSplitterHoldsTheWorkAreaRedrawUntilTheRelease)
{
    auto window = makeWindow();
    auto *explorer = window->findChild<QDockWidget *>(u"ExamExplorer"_s);
    QWidget *panel = window->WorkPanel();
    ASSERT_TRUE(panel->updatesEnabled());
    // The splitter between the left panels and the work area.
    const int gapLeft = explorer->geometry().right() + 1;
    const int gapRight = window->centralWidget()->geometry().left() - 1;
    ASSERT_LE(gapLeft, gapRight);
    // The point is the middle of that gap, at the explorer's vertical centre.
    const QPoint splitter((gapLeft + gapRight) / 2, explorer->geometry().center().y());
    // No child widget sits there, so the press reaches the window itself, where the separator is
    // handled.
    ASSERT_EQ(window->childAt(splitter), nullptr);

    // Pressing on the separator starts a dock resize and locks the work panel's redraw.
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, splitter);
    EXPECT_TRUE(window->IsDockResizing());
    EXPECT_FALSE(panel->updatesEnabled());
    // Releasing 20 pixels further on ends the resize, and the lock count falls back to zero.
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, splitter + QPoint(20, 0));
    EXPECT_FALSE(window->IsDockResizing());
    EXPECT_TRUE(panel->updatesEnabled());
    EXPECT_EQ(window->RedrawLockCount(), 0);

    // A press elsewhere on the window is no resize.
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(2, window->height() - 2));
    EXPECT_FALSE(window->IsDockResizing());
    EXPECT_TRUE(panel->updatesEnabled());
    // Released so no button stays pressed when the window closes.
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(2, window->height() - 2));
    closeWindow(*window);
}

TEST_F(MainFormTest, AFileFromTheCommandLineLeavesOneEntryPerRecentFile)
{
    // Added older first, so newer sits above older, as the expected menu order below shows.
    RecentFiles earlier;
    earlier.Add(u"/exams/older.oxa"_s);
    earlier.Add(u"/exams/newer.oxa"_s);
    earlier.Save();
    const QString path = copyOf(u"Sample.oxa"_s, QDir(home.path()).filePath(u"Sample.oxa"_s));
    // Shown as the program starts: the menu is read before any posted event has run.
    auto window = std::make_unique<TAppMainForm>(QStringList{path});
    window->show();
    ASSERT_TRUE(window->ExamFile().IsOpen());

    QMenu *fileMenu = window->menuBar()->actions().value(0)->menu();
    ASSERT_NE(fileMenu, nullptr);
    QStringList entries;
    for (QAction *entry : fileMenu->actions())
        if (entry->objectName().startsWith(u"mruMain"_s))
            entries.append(entry->text());
    EXPECT_EQ(entries, (QStringList{u"&1 "_s + path, u"&2 /exams/newer.oxa"_s, u"&3 /exams/older.oxa"_s}));
    closeWindow(*window);
}

namespace {

// The system's own view of a file named by bytes: its content, inode and permission bits.
struct FileState
{
    // File content, read to the end through a raw descriptor.
    QByteArray bytes;
    ino_t inode = 0;
    mode_t mode = 0;
    // Compares all three fields. An equal state means the same bytes in the same inode with the
    // same mode, so a file replaced by a new copy compares unequal.
    bool operator==(const FileState &) const = default;
};

// Raw POSIX calls take the path bytes unchanged, so names that are not valid text still work. A
// file that cannot be stat'ed or opened leaves those fields at their defaults.
FileState fileStateAt(const QByteArray &path)
{
    FileState state;
    struct stat info {};
    if (::stat(path.constData(), &info) == 0) {
        state.inode = info.st_ino;
        state.mode = info.st_mode;
    }
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char buffer[4096];
        // Reads until read returns 0 at end of file or -1 on an error.
        for (ssize_t n = 0; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            state.bytes.append(buffer, n);
        ::close(fd);
    }
    return state;
}

// Makes folder (named by bytes) with a copy of the sample as x.oxa in it.
void putSampleAt(const QByteArray &folder, const QString &sample, mode_t mode)
{
    // Fails the test if the sample cannot be read or the folder already exists.
    QFile source(QStringLiteral(OXA_SAMPLES_DIR "/") + sample);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    // The created file's mode is filtered by the process umask.
    const int fd = ::open((folder + "/x.oxa").constData(), O_CREAT | O_WRONLY | O_CLOEXEC, mode);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
}

} // namespace

// A folder whose name is not text (Latin-1 "latin\xE9") beside one whose name reads the same as
// text ("latin" and U+FFFD): the file named from the command line in it, also through a link to
// it, is its own and Save replaces that one; the Open dialog takes such a folder where no other
// reads the same and refuses it by name where one does. The look-alike never changes, and no
// name that the recent files could not keep as it is goes into them.
TEST_F(MainFormTest, AFolderNamedWithBytesThatAreNotTextKeepsToItsOwnFile)
{
    // The home path as system bytes, to which raw byte names are appended.
    const QByteArray root = QFile::encodeName(home.path());
    const QByteArray latin = root + "/latin\xE9";
    const QByteArray lookAlike = root + "/latin\xEF\xBF\xBD";
    const QByteArray alone = root + "/alone\xE9";
    putSampleAt(latin, u"Sample.oxa"_s, 0600);
    // The look-alike holds the case study, read-only. Opening it by mistake shows up as file kind
    // 1, not 0.
    putSampleAt(lookAlike, u"CaseStudy.oxa"_s, 0444);
    putSampleAt(alone, u"Sample.oxa"_s, 0600);
    // ln is a symbolic link to the byte-named folder and is used as a second way in.
    ASSERT_EQ(::symlink(latin.constData(), (root + "/ln").constData()), 0);
    // Snapshot compared after every open and save, to prove the look-alike never changes.
    const FileState untouched = fileStateAt(lookAlike + "/x.oxa");
    // Checks that the opened name maps back to exactly the expected bytes and is the sample. It
    // then saves after a change and expects a new inode at that name, with nothing added to the
    // recent files.
    const auto saveAndCheck = [this](TAppMainForm &window, const QByteArray &expected) {
        ASSERT_TRUE(window.ExamFile().IsOpen()) << messages.texts().join(u'\n').toStdString();
        EXPECT_EQ(SystemFileName(window.ExamFile().FileName()), expected);
        EXPECT_EQ(window.ExamFile().FileKind(), 0);   // the sample, not the look-alike's case study
        const FileState before = fileStateAt(expected);
        window.ExamFile().MarkModified();
        QCoreApplication::processEvents();   // the commands follow the document when idle
        window.action(u"acFileSave"_s)->trigger();
        EXPECT_FALSE(window.ExamFile().Modified()) << messages.texts().join(u'\n').toStdString();
        EXPECT_NE(fileStateAt(expected).inode, before.inode);   // a new copy was put in its place
        EXPECT_TRUE(recentFileEntries(window).isEmpty());
    };

    const QByteArray previous = QFile::encodeName(QDir::currentPath());
    // Opens x.oxa relatively, from inside the folder and then through the link. Both must resolve
    // to the file in the byte-named folder.
    for (const QByteArray &folder : {latin, root + "/ln"}) {
        SCOPED_TRACE(folder.toStdString());
        ASSERT_EQ(::chdir(folder.constData()), 0);
        auto window = makeWindow({u"x.oxa"_s});
        // Restored straight after construction, so the save and later steps run from the old
        // folder.
        ASSERT_EQ(::chdir(previous.constData()), 0);
        saveAndCheck(*window, latin + "/x.oxa");
        closeWindow(*window);
        EXPECT_EQ(fileStateAt(lookAlike + "/x.oxa"), untouched);
    }

    auto window = makeWindow();
    QString typed;
    // The handler types the current value of typed into the file-name box and accepts. typed is
    // captured by reference, so each Open uses whatever was set last.
    messages.setDialogHandler([&typed](QDialog &dialog) {
        dialog.findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(typed);
        return int(QDialog::Accepted);
    });
    // Both the byte-named folder and the look-alike read as this text, so the Open is refused by
    // name and nothing opens.
    typed = home.path() + u"/latin\uFFFD/x.oxa"_s;
    window->action(u"acFileOpen"_s)->trigger();
    EXPECT_FALSE(window->ExamFile().IsOpen());
    EXPECT_EQ(messages.texts().value(0), u"The file name \"latin\\xE9\" cannot be used: it holds bytes that are not "
                                          "valid text (shown here as \\xNN)."_s);
    // No other folder reads as this one, so Open takes the byte-named folder behind it.
    typed = home.path() + u"/alone\uFFFD/x.oxa"_s;
    window->action(u"acFileOpen"_s)->trigger();
    saveAndCheck(*window, alone + "/x.oxa");
    // Cleared before closing, so no later dialog is answered by this handler.
    messages.setDialogHandler({});
    closeWindow(*window);
    EXPECT_EQ(fileStateAt(lookAlike + "/x.oxa"), untouched);
    // Qt's removal of the home folder cannot name what is not text.
    for (const QByteArray &folder : {latin, alone}) {
        ::unlink((folder + "/x.oxa").constData());
        ::rmdir(folder.constData());
    }
}
