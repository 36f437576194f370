/*
 * Drives the main window's item frames end to end. Each test builds a shown main window, which may
 * carry a replaced exhibit-editing dialog. It then creates or opens a case-study file and selects
 * a node so the matching frame becomes visible. Finally it checks what that frame's commands do to
 * the file's data and its Modified flag. The fixture's recording message service stays installed
 * for the whole test, and closeWindow queues a No answer before closing so a prompt raised on
 * close does not wait for input. Gallery works on a writable copy of a sample file in the
 * temporary home and saves screenshots of the item list and of one testlet's tabs.
 */
#include <MainFormUnit.h>

#include <ApplicationTitle.h>
#include <CasePageUnit.h>
#include <CaseStudyFrameUnit.h>
#include <ExamFrameUnit.h>
#include <ExhibitEditorFormUnit.h>
#include <ExplorerNode.h>
#include <FlatBorderReportView.h>
#include <FrameCollection.h>
#include <MessageService.h>
#include <OXAComponents.h>
#include <OXAExams.h>
#include <Screenshots.h>
#include <TempHome.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTest>

#include <RadioPanel.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Fixture giving every test a temporary home, a recording message service made current through
// ScopedMessageService, and helpers to build, close and inspect a main window.
class ItemFramesInMainFormTest : public ::testing::Test
{
protected:
    // The title is set before any window is built, so windows made by makeWindow see it.
    ItemFramesInMainFormTest() { SetApplicationTitle(u"Orvanta Designer"_s); }

    // Resizes, shows and processes pending events before returning, so layout and visibility are
    // settled when the test first reads them; an empty Dialogs keeps the window's own dialogs.
    std::unique_ptr<TAppMainForm> makeWindow(TAppMainForm::Dialogs dialogs = {})
    {
        auto window = std::make_unique<TAppMainForm>(QStringList{}, std::move(dialogs));
        window->resize(1000, 700);
        window->show();
        QCoreApplication::processEvents();
        return window;
    }
    // The answer is queued before close() so that any question asked while closing is answered No
    // from the recording service.
    void closeWindow(TAppMainForm &window)
    {
        messages.queueAnswer(IDNO);
        window.close();
        QCoreApplication::processEvents();
    }
    // Casts the widget in the CaseStudy slot without a check, so it must be called only when that
    // slot holds a TCaseStudyFrame.
    static TCaseStudyFrame &caseFrame(TAppMainForm &window)
    {
        return *static_cast<TCaseStudyFrame *>(window.FrameCollection().FrameWidget(FrameSlot::CaseStudy));
    }
    // Same unchecked cast for the Exam slot, which must hold a TExamFrame.
    static TExamFrame &examFrame(TAppMainForm &window)
    {
        return *static_cast<TExamFrame *>(window.FrameCollection().FrameWidget(FrameSlot::Exam));
    }

    TempHome home;
    RecordingMessageService messages;
    // Declared after messages because it binds to it at construction; members are destroyed in
    // reverse, so the scope ends before the service it refers to.
    ScopedMessageService scope{messages};
};

} // namespace

TEST_F(ItemFramesInMainFormTest, ExhibitsOfATestletGoThroughTheMainWindowsDialog)
{
    int opened = 0;
    bool accept = false;
    TAppMainForm::Dialogs dialogs;
    // The hook counts each call; while accept is false it returns false and leaves stream and
    // count as they were, otherwise it fills in one exhibit and reports success.
    dialogs.EditExhibits = [&](QWidget *, QByteArray &stream, qint32 &count) {
        ++opened;
        if (!accept)
            return false;
        stream = QByteArrayLiteral("exhibits");
        count = 1;
        return true;
    };
    auto window = makeWindow(dialogs);
    TExamFile &file = window->ExamFile();
    window->action(u"acFileNewCaseStudy"_s)->trigger();
    // A new case-study file is assumed to hold one exam whose block 0 is a testlet, so both casts
    // rely on that layout.
    auto *testlet = static_cast<TTestlet *>(static_cast<TCaseStudyExam *>(file.Exams().GetExam(0))->GetBlock(0));
    file.SelectNode(testlet->Node());
    ASSERT_TRUE(caseFrame(*window).isVisible());
    ASSERT_FALSE(file.Modified());

    // Cancel changes nothing.
    caseFrame(*window).EditExhibits();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(file.Modified());
    EXPECT_EQ(testlet->ExhibitCount(), 0);
    // From here the hook accepts, so the same command must store the returned bytes and count on
    // the testlet and mark the file modified.
    accept = true;
    caseFrame(*window).EditExhibits();
    EXPECT_EQ(testlet->Exhibits(), QByteArrayLiteral("exhibits"));
    EXPECT_EQ(testlet->ExhibitCount(), 1);
    EXPECT_TRUE(file.Modified());
    closeWindow(*window);
}

// With no EditExhibits hook the file falls back to the real dialog; the handler records the
// dialog's class and rejects it, so EditExhibits returns false.
TEST_F(ItemFramesInMainFormTest, WithoutAHookTheExhibitsDialogItselfOpens)
{
    auto window = makeWindow();
    QString shown;
    messages.setDialogHandler([&shown](QDialog &dialog) {
        shown = QString::fromLatin1(dialog.metaObject()->className());
        return int(QDialog::Rejected);
    });
    QByteArray stream;
    qint32 count = 0;
    EXPECT_FALSE(window->ExamFile().EditExhibits(window.get(), stream, count));
    EXPECT_EQ(shown, u"TExhibitEditorForm"_s);
    closeWindow(*window);
}

TEST_F(ItemFramesInMainFormTest, TheItemListRunsTheMainWindowsNewCommands)
{
    auto window = makeWindow();
    TExamFile &file = window->ExamFile();
    window->action(u"acFileNewCaseStudy"_s)->trigger();
    auto *exam = static_cast<TCaseStudyExam *>(file.Exams().GetExam(0));
    file.SelectNode(exam->Node());
    ASSERT_TRUE(examFrame(*window).isVisible());
    // Filled while the work area's redraw was locked, the list paints again afterwards.
    EXPECT_TRUE(examFrame(*window).List()->updatesEnabled());
    // The new case-study file has a single block, so the list shows one row.
    EXPECT_EQ(examFrame(*window).List()->model()->rowCount(), 1);
    // The frame's own action adds a block through the main window, so the exam goes from one block
    // to two and the new one reports Kind 0.
    examFrame(*window).acNewQuestionSet->trigger();
    ASSERT_EQ(exam->BlockCount(), 2);
    EXPECT_EQ(exam->GetBlock(1)->Kind(), 0);
    closeWindow(*window);
}

TEST_F(ItemFramesInMainFormTest, Gallery)
{
    auto window = makeWindow();
    const QString path = QDir(home.path()).filePath(u"CaseStudy.oxa"_s);
    ASSERT_TRUE(QFile::copy(QStringLiteral(OXA_SAMPLES_DIR "/CaseStudy.oxa"), path));
    // The copy is made owner read-write, since a copied sample may keep a read-only mode that
    // would stop the file from being changed.
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    TExamFile &file = window->ExamFile();
    file.OpenFileWithPrompt(path);
    ASSERT_TRUE(file.IsOpen());
    auto *exam = static_cast<TCaseStudyExam *>(file.Exams().GetExam(0));
    file.SelectNode(exam->Node());
    QCoreApplication::processEvents();
    saveScreenshot(u"designer-item-list"_s, [&] { return window->grab(); });

    // Only the first block of Kind 1 is visited: the loop breaks at its end.
    for (int b = 0; b < exam->BlockCount(); ++b) {
        if (exam->GetBlock(b)->Kind() != 1)
            continue;
        file.SelectNode(exam->GetBlock(b)->Node());
        TCaseStudyFrame &frame = caseFrame(*window);
        frame.SelectStripTab(TCaseStudyFrame::caseStudyTab);
        // Finds the first page that has items, activates it and clicks its last item, e.g. a page
        // with 3 items gets Click(2).
        for (int p = 0; p < frame.PageCount(); ++p) {
            if (frame.Page(p).ItemCount() > 0) {
                frame.ActivatePage(p);
                frame.Page(p).RadioPanel()->Click(frame.Page(p).ItemCount() - 1);
                break;
            }
        }
        QCoreApplication::processEvents();
        saveScreenshot(u"designer-testlet-tab"_s, [&] { return window->grab(); });
        // PageCount() is one past the last page index; the screenshot taken after it is saved as
        // the testlet's all view.
        frame.ActivatePage(frame.PageCount());
        QCoreApplication::processEvents();
        saveScreenshot(u"designer-testlet-all"_s, [&] { return window->grab(); });
        // Switching tabs and clicking items must not mark the file modified; only the AddItem
        // calls below do.
        EXPECT_FALSE(file.Modified()) << "looking marks nothing";
        // A tab with items: its text becomes the first item's, the second is new.
        const int last = frame.PageCount() - 1;
        frame.Page(last).AddItem(u"Security"_s, true);
        frame.Page(last).AddItem(u"Mail"_s, true);
        frame.Page(last).SelectItem(0);
        frame.ActivatePage(last);
        QCoreApplication::processEvents();
        saveScreenshot(u"designer-testlet-items"_s, [&] { return window->grab(); });
        EXPECT_TRUE(file.Modified());
        break;
    }
    closeWindow(*window);
}
