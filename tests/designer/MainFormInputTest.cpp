/*
 * Tests the Designer's main window through real input: toolbar and panel commands and their
 * checks, key-state panels, focus moves out of the editor, files dropped on editors, the question
 * frames' help and borders, and the shared splitter height. Most tests loop over a table of cases
 * with SCOPED_TRACE, so a failure names its case. A second group drives the formatting commands in
 * the focused editor: Ctrl+B after various earlier steps, undo after only looking at case-study
 * texts, copy and paste between questions and files, the font boxes with typed names and arrows,
 * and Ctrl+D. Prompts shown on closing or opening are answered ahead with queueAnswer(IDNO), and
 * some tests check afterwards which messages were shown.
 */
#include "MainFormInputFixture.h"

#include <MainFormUnit.h>

#include <ApplicationTitle.h>
#include <BuiltInStyles.h>
#include <AuthoringFrame.h>
#include <CasePageUnit.h>
#include <CaseStudyFrameUnit.h>
#include <CreateTreeEditFrameUnit.h>
#include <CreateTreeFrameUnit.h>
#include <DesignerPropertyGrid.h>
#include <DragNConnectEditFrameUnit.h>
#include <DragNConnectFrameUnit.h>
#include <DragNConnectViewFrameUnit.h>
#include <ExamDocument.h>
#include <ExplorerNode.h>
#include <ExplorerTree.h>
#include <ExplorerView.h>
#include <FillInTheBlankFrameUnit.h>
#include <FindDialogs.h>
#include <FrameCollection.h>
#include <HelpSystem.h>
#include <HotAreaFrameUnit.h>
#include <HotAreaViewFrameUnit.h>
#include <ImageQuestionFrameUnit.h>
#include <MessageService.h>
#include <OXAComponents.h>
#include <OXAMain.h>
#include <OXAQuestions.h>
#include <OXARVF.h>
#include <PointAndShotFrameUnit.h>
#include <PropertiesFrameUnit.h>
#include <QuestionLayouts.h>
#include <QuestionTableEditor.h>
#include <RVDocumentBridge.h>
#include <RVFCodec.h>
#include <RVPropertyList.h>
#include <RichTextEditor.h>
#include <TempHome.h>
#include <TextQuestionFrameUnit.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include <deque>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drags a splitter's first handle by dy pixels with the mouse.
void dragSplitter(QSplitter &splitter, int dy)
{
    // Handle 1 sits between the first and second widget; a splitter never shows handle 0.
    QSplitterHandle *handle = splitter.handle(1);
    // Pressed in the middle of the handle's width, one pixel from its top.
    const QPoint from(handle->width() / 2, 1);
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    // Built by hand so the move carries the held left button; the handle moves the splitter only
    // on moves with that button down.
    QMouseEvent move(QEvent::MouseMove, from + QPoint(0, dy), handle->mapToGlobal(from + QPoint(0, dy)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(0, dy));
}

QStringList captionsOf(const QMenu &menu)
{
    QStringList captions;
    for (const QAction *entry : menu.actions())
        captions.append(entry->isSeparator() ? u"|"_s : entry->text());
    return captions;
}

} // namespace

TEST_F(MainFormInputTest, TheDocksPopupOffersTheToolbarCommandsAndKeepsTheirChecks)
{
    auto *standard = window->findChild<QToolBar *>(u"StandardToolbar"_s);
    auto *previewBar = window->findChild<QToolBar *>(u"PreviewToolbar"_s);
    QMenuBar *bar = window->menuBar();
    auto rightClickMenuBar = [bar] {
        // A point inside the bar near its right edge; the popup is read back as the active popup,
        // or null when none opened.
        const QPoint inside(bar->width() - 5, bar->height() / 2);
        QContextMenuEvent click(QContextMenuEvent::Mouse, inside, bar->mapToGlobal(inside));
        QApplication::sendEvent(bar, &click);
        QCoreApplication::processEvents();
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    };

    QMenu *popup = rightClickMenuBar();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(captionsOf(*popup),
              (QStringList{u"&Standard"_s, u"&Formatting"_s, u"&Navigation"_s, u"|"_s, u"&Lock the Toolbars"_s}));
    // The first entry is the Standard toolbar's, checked while it shows, so one click hides it.
    QAction *hideStandard = popup->actions().value(0);
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(hideStandard).center());
    QCoreApplication::processEvents();
    EXPECT_TRUE(standard->isHidden());
    EXPECT_FALSE(act(u"acViewToolbarsStandard"_s)->isChecked());
    // The preview toolbar shows only in print preview, and it is not offered in the popup.
    EXPECT_TRUE(previewBar->isHidden());
    act(u"acViewToolbarsStandard"_s)->trigger();
    EXPECT_FALSE(standard->isHidden());

    // The print preview has no such popup.
    act(u"acFileNewStandard"_s)->trigger();
    act(u"acFilePrintPreview"_s)->trigger();
    ASSERT_TRUE(window->IsPreviewMode());
    EXPECT_EQ(rightClickMenuBar(), nullptr);
    act(u"acPreviewClose"_s)->trigger();
}

TEST_F(MainFormInputTest, LeavingThePrintPreviewKeepsTheToolbarChecks)
{
    const QStringList toolbars{u"StandardToolbar"_s, u"FormattingToolbar"_s, u"NavigationToolbar"_s};
    const QStringList commands{u"acViewToolbarsStandard"_s, u"acViewToolbarsFormatting"_s,
                               u"acViewToolbarNavigation"_s};
    // Navigation is hidden first, so the expected states are shown, shown, hidden, and entering
    // and leaving preview must keep that mix.
    act(u"acViewToolbarNavigation"_s)->trigger();
    const QList<bool> shown{true, true, false};
    act(u"acFileNewStandard"_s)->trigger();
    act(u"acFilePrintPreview"_s)->trigger();
    ASSERT_TRUE(window->IsPreviewMode());
    act(u"acPreviewClose"_s)->trigger();
    QCoreApplication::processEvents();
    for (int i = 0; i < toolbars.size(); ++i) {
        SCOPED_TRACE(toolbars.at(i).toStdString());
        EXPECT_EQ(!window->findChild<QToolBar *>(toolbars.at(i))->isHidden(), shown.at(i));
        EXPECT_EQ(act(commands.at(i))->isChecked(), shown.at(i));
    }
    // The first click on a command shows its effect.
    act(u"acViewToolbarsFormatting"_s)->trigger();
    // Formatting was shown, so one trigger hides it; a check out of step with the toolbar would
    // take two.
    EXPECT_TRUE(window->findChild<QToolBar *>(u"FormattingToolbar"_s)->isHidden());
}

TEST_F(MainFormInputTest, ThePanelCommandsAreCheckedWhileTheirPanelsShow)
{
    for (const auto &[panelName, command] : {std::pair{u"ExamExplorer"_s, u"acViewExamExplorer"_s},
                                             std::pair{u"Properties"_s, u"acViewProperties"_s}}) {
        SCOPED_TRACE(panelName.toStdString());
        auto *panel = window->findChild<QDockWidget *>(panelName);
        EXPECT_TRUE(act(command)->isChecked());
        // Qt gives a dock widget's close button this object name.
        auto *closeButton = panel->findChild<QAbstractButton *>(u"qt_dockwidget_closebutton"_s);
        ASSERT_NE(closeButton, nullptr);
        QTest::mouseClick(closeButton, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(panel->isHidden());
        EXPECT_FALSE(act(command)->isChecked());
        // The command shows the panel; used again, it leaves it shown.
        for (int use = 0; use < 2; ++use) {
            act(command)->trigger();
            EXPECT_FALSE(panel->isHidden());
            EXPECT_TRUE(act(command)->isChecked());
        }
    }
}

TEST_F(MainFormInputTest, TheKeyStatePanelsFollowTheKeysAtOnce)
{
    unsigned indicators = 0;
    // A fake reader replaces the key indicators; in the steps, value 1 is Caps Lock alone, 2 Num
    // Lock alone, 3 both and 0 neither, and panel 4 follows Caps while panel 5 follows Num.
    window->KeyStateReader().setIndicatorReader([&indicators] { return indicators; });
    window->UpdateKeyStatePanels();
    struct Step
    {
        Qt::Key key;
        unsigned after;
        bool caps;
        bool num;
    };
    const Step steps[] = {{Qt::Key_CapsLock, 1, true, false},
                          {Qt::Key_NumLock, 3, true, true},
                          {Qt::Key_CapsLock, 2, false, true},
                          {Qt::Key_NumLock, 0, false, false}};
    for (const Step &step : steps) {
        indicators = step.after;
        // No event loop between the key and the look.
        QTest::keyClick(window->ExamTree(), step.key);
        // Checked right after the key with no processEvents, so the panels must be updated while
        // the key event is handled.
        EXPECT_EQ(window->IsKeyPanelEnabled(4), step.caps);
        EXPECT_EQ(window->IsKeyPanelEnabled(5), step.num);
    }
    // The fake reader is removed before indicators, which it holds by reference, goes out of
    // scope.
    window->KeyStateReader().setIndicatorReader({});
}

TEST_F(MainFormInputTest, LeavingTheEditorFollowsThePanelsTabOrder)
{
    newFileWith({});
    QWidget *tree = window->ExamTree();
    QWidget *inspector = window->PropertyInspector().widget();
    file().SelectNode(file().Exams().GetExam(0)->GetQuestion(0)->Node());
    QCoreApplication::processEvents();
    struct Case
    {
        const char *order;
        bool forward;
        QWidget *focused;
    };
    // With the panels as built, leaving the editor forward reaches the explorer and backward the
    // property inspector.
    const Case asBuilt[] = {{"explorer first", true, tree}, {"explorer first", false, inspector}};
    const Case swapped[] = {{"properties first", true, inspector}, {"properties first", false, tree}};
    auto run = [this](const Case &testCase) {
        SCOPED_TRACE(testCase.order);
        SCOPED_TRACE(testCase.forward);
        // Each case starts from the question text, so only the direction and tab order differ.
        activeFrame()->FocusQuestionText();
        QCoreApplication::processEvents();
        window->FocusNextPane(testCase.forward);
        EXPECT_TRUE(testCase.focused->hasFocus());
    };
    for (const Case &testCase : asBuilt)
        run(testCase);
    // Puts the explorer after the inspector in the tab order, which swaps both expected targets.
    QWidget::setTabOrder(inspector, tree);
    for (const Case &testCase : swapped)
        run(testCase);
}

TEST_F(MainFormInputTest, AFileDroppedOnAnEditorOpensInTheWindow)
{
    // A writable copy in the home folder, the same file for both cases.
    const QString dropped = copyOfSample(u"Sample.oxa"_s, u"Dropped.oxa"_s);
    struct Case
    {
        const char *where;
        std::function<RichTextEditor *()> editor;
    };
    const Case cases[] = {
        {"question text",
         [this]() -> RichTextEditor * {
             newFileWith({});
             file().SelectNode(file().Exams().GetExam(0)->GetQuestion(0)->Node());
             QCoreApplication::processEvents();
             return activeFrame()->Editor();
         }},
        {"description",
         [this]() -> RichTextEditor * {
             newFileWith({});
             file().SelectNode(file().RootNode());
             QCoreApplication::processEvents();
             return window->findChild<TPropertiesFrame *>()->DescriptionEditor();
         }},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.where);
        RichTextEditor *editor = testCase.editor();
        ASSERT_TRUE(editor->isVisible());
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(dropped)});
        const QPoint at = editor->viewport()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor->viewport(), &enter);
        // The editor must accept the drag, or no drop would follow.
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor->viewport(), &drop);
        QCoreApplication::processEvents();
        // The dropped file's URL must not be inserted into the text; instead the file opens,
        // unmodified.
        EXPECT_FALSE(editor->toPlainText().contains(u"file:"_s));
        EXPECT_EQ(file().FileName(), dropped);
        EXPECT_FALSE(file().Modified());
        // Closes the dropped file so the next case starts with a new file.
        act(u"acFileClose"_s)->trigger();
    }
    // Opening by drop must show no message at all.
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'\n').toStdString();
}

TEST_F(MainFormInputTest, EveryQuestionFrameHasTheAuthoringHelpAndItsBorder)
{
    using Border = QuestionAuthoringFrame::BorderVariant;
    // Two slots expect a flat border and the other five a client edge.
    const std::pair<FrameSlot, Border> frames[] = {
        {FrameSlot::TextQuestion, Border::FlatBorder},   {FrameSlot::FillInTheBlank, Border::FlatBorder},
        {FrameSlot::ImageQuestion, Border::ClientEdge},  {FrameSlot::PointAndShot, Border::ClientEdge},
        {FrameSlot::CreateTree, Border::ClientEdge},     {FrameSlot::DragNConnect, Border::ClientEdge},
        {FrameSlot::HotArea, Border::ClientEdge},
    };
    for (const auto &[slot, border] : frames) {
        auto *frame = qobject_cast<QuestionAuthoringFrame *>(window->FrameCollection().FrameWidget(slot));
        ASSERT_NE(frame, nullptr);
        SCOPED_TRACE(frame->objectName().toStdString());
        EXPECT_EQ(HelpSystem::helpContext(frame), 303);
        EXPECT_EQ(frame->Border(), border);
    }
}

TEST_F(MainFormInputTest, AMovedSplitterOfAnyPaneSetsEveryFrameAndIsKeptForTheNextStart)
{
    // Adds questions 1 and 2 after question 0; the cases select them by these indices.
    newFileWith({7, 9});
    auto *connect = qobject_cast<TDragNConnectFrame *>(window->FrameCollection().FrameWidget(FrameSlot::DragNConnect));
    auto *hotArea = qobject_cast<THotAreaFrame *>(window->FrameCollection().FrameWidget(FrameSlot::HotArea));
    auto *tree = qobject_cast<TCreateTreeFrame *>(window->FrameCollection().FrameWidget(FrameSlot::CreateTree));
    TExam *exam = file().Exams().GetExam(0);
    struct Case
    {
        const char *pane;
        int question;
        quint8 page;
        std::function<QSplitter *()> splitter;
    };
    const Case cases[] = {
        {"drop and connect, editing", 1, 0,
         [connect] { return connect->EditFrame()->findChild<QSplitter *>(u"splDrag"_s); }},
        {"drop and connect, preview", 1, 2,
         [connect] { return connect->Preview()->findChild<QSplitter *>(u"splDrag"_s); }},
        {"hot area, preview", 2, 2, [hotArea] { return hotArea->findChild<THotAreaViewFrame *>()->findChild<QSplitter *>(u"splDrag"_s); }},
    };
    int height = window->FrameCollection().GetSplitterHeight();
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.pane);
        file().SelectNode(exam->GetQuestion(testCase.question)->Node());
        // Page 0 is the editing page and page 2 the preview, as the case names say.
        window->FrameCollection().ActiveFrame()->SetActivePage(testCase.page);
        QCoreApplication::processEvents();
        QSplitter *splitter = testCase.splitter();
        ASSERT_NE(splitter, nullptr);
        ASSERT_TRUE(splitter->isVisible());
        const int before = splitter->sizes().value(0);
        dragSplitter(*splitter, 30);
        const int after = splitter->sizes().value(0);
        // Within two pixels of the 30-pixel drag, as the handle's layout can round.
        EXPECT_NEAR(after, before + 30, 2);
        // Each drag must change the shared height, and it becomes the value the next case compares
        // against.
        EXPECT_NE(window->FrameCollection().GetSplitterHeight(), height);
        height = window->FrameCollection().GetSplitterHeight();
        EXPECT_EQ(height, after);
        // Frames not shown follow too: the hot-area and create-tree frames read the same height.
        EXPECT_EQ(hotArea->GetQuestionPaneHeight(), height);
        EXPECT_EQ(tree->EditFrame()->QuestionPaneHeight(), height);
    }
    // A new window after closing the old one must start with the last dragged height.
    closeWindow();
    window = makeWindow();
    EXPECT_EQ(window->FrameCollection().GetSplitterHeight(), height);
}

// ---- the formatting commands in the editor that has the focus ---------------------------------

TEST_F(MainFormInputTest, CtrlBBoldsInTheClickedEditorWhateverCameBefore)
{
    struct Case
    {
        const char *before;
        std::function<RichTextEditor *()> reach;
    };
    const Case cases[] = {
        {"a file opened and a question chosen in the explorer",
         [this]() -> RichTextEditor * {
             // Opens a copy of the sample and chooses its first question by a click on its
             // explorer row.
             file().OpenFileWithPrompt(copyOfSample(u"Sample.oxa"_s, u"Opened.oxa"_s));
             window->ExamTree()->expandAll();
             ExplorerNode *question = file().RootNode()->ChildNode(0)->ChildNode(0);
             const QRect row = file().Tree().VisualRect(question);
             QTest::mouseClick(window->ExamTree()->viewport(), Qt::LeftButton, {}, row.center());
             QCoreApplication::processEvents();
             return clickIntoQuestionText();
         }},
        {"another question chosen while the editor kept the focus",
         [this]() -> RichTextEditor * {
             newFileWith({0});
             QuestionTableEditor *editor = clickIntoQuestionText();
             file().SelectNode(file().Exams().GetExam(0)->GetQuestion(0)->Node());
             QCoreApplication::processEvents();
             // The author goes on typing there.
             return editor;
         }},
        {"a dialog closed",
         [this]() -> RichTextEditor * {
             QuestionTableEditor *editor = newFileAndClickIntoFirstQuestion();
             {
                 QDialog dialog(window.get());
                 auto *line = new QLineEdit(&dialog);
                 dialog.show();
                 QApplication::setActiveWindow(&dialog);
                 line->setFocus();
                 QCoreApplication::processEvents();
                 dialog.close();
             }
             QApplication::setActiveWindow(window.get());
             QCoreApplication::processEvents();
             // The author's click back into the text gives the editor the focus again.
             QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, editor->cursorRect().center());
             return editor;
         }},
        {"a file closed while a testlet was edited",
         [this]() -> RichTextEditor * {
             act(u"acFileNewCaseStudy"_s)->trigger();
             auto *exam = static_cast<TCaseStudyExam *>(file().Exams().GetExam(0));
             file().SelectNode(exam->GetBlock(0)->Node());
             QCoreApplication::processEvents();
             RichTextEditor *testlet = nullptr;
             for (auto *editor : window->findChild<TCaseStudyFrame *>()->findChildren<RichTextEditor *>())
                 if (editor->isVisible() && !editor->isReadOnly())
                     testlet = editor;
             EXPECT_NE(testlet, nullptr);
             if (testlet) {
                 QTest::mouseClick(testlet->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
                 QTest::keyClicks(testlet, u"Case"_s);
             }
             // Answers the prompt to save the typed-in case-study file, so Ctrl+F4 closes it
             // without saving.
             messages.queueAnswer(IDNO);
             QTest::keyClick(testlet, Qt::Key_F4, Qt::ControlModifier);
             EXPECT_FALSE(file().IsOpen());
             return newFileAndClickIntoFirstQuestion();
         }},
        {"Replace All ended in a testlet question, then a standard file opened with Ctrl+O",
         [this]() -> RichTextEditor * {
             file().OpenFileWithPrompt(copyOfSample(u"CaseStudy.oxa"_s, u"Case.oxa"_s));
             act(u"acEditReplace"_s)->trigger();
             FindReplaceDialog *replace = file().ReplaceDialog();
             EXPECT_NE(replace, nullptr);
             if (!replace)
                 return nullptr;
             // The find box is emptied first, so only the typed word is searched for.
             replace->FindEdit()->setText(QString());
             QTest::keyClicks(replace->FindEdit(), u"warehouse"_s);
             QTest::keyClicks(replace->ReplaceEdit(), u"depot"_s);
             QTest::mouseClick(replace->findChild<QPushButton *>(u"cmdReplaceAll"_s), Qt::LeftButton);
             QCoreApplication::processEvents();
             // Replace All must have changed the file; the messages shown are printed on failure.
             EXPECT_TRUE(file().Modified()) << messages.texts().join(u'\n').toStdString();
             replace->reject();
             QApplication::setActiveWindow(window.get());
             QCoreApplication::processEvents();
             // The case-study file is modified, so the save prompt answered No by openWithCtrlO
             // drops its changes.
             openWithCtrlO(copyOfSample(u"Sample.oxa"_s, u"Opened.oxa"_s));
             EXPECT_TRUE(file().FileName().endsWith(u"Opened.oxa"_s));
             clickNode(file().RootNode()->ChildNode(0)->ChildNode(0));
             QuestionTableEditor *editor = clickIntoQuestionText();
             for (const QString &name : {u"acEditPaste"_s, u"acEditSelectAll"_s, u"acFontBold"_s})
                 EXPECT_TRUE(act(name)->isEnabled()) << name.toStdString();
             return editor;
         }},
        {"a case-study tab typed in, then a standard file opened with Ctrl+O",
         [this]() -> RichTextEditor * {
             file().OpenFileWithPrompt(copyOfSample(u"CaseStudy.oxa"_s, u"Case.oxa"_s));
             RichTextEditor *tab = clickIntoFirstCaseStudyTab();
             if (tab)
                 QTest::keyClicks(tab, u"Shop "_s);
             EXPECT_TRUE(file().Modified());
             openWithCtrlO(copyOfSample(u"Sample.oxa"_s, u"Opened.oxa"_s));
             EXPECT_TRUE(file().FileName().endsWith(u"Opened.oxa"_s));
             clickNode(file().RootNode()->ChildNode(0)->ChildNode(0));
             QuestionTableEditor *editor = clickIntoQuestionText();
             // The commands on the clicked editor follow it at once.
             for (const QString &name : {u"acEditPaste"_s, u"acEditSelectAll"_s, u"acFontBold"_s})
                 EXPECT_TRUE(act(name)->isEnabled()) << name.toStdString();
             return editor;
         }},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.before);
        RichTextEditor *editor = testCase.reach();
        ASSERT_NE(editor, nullptr);
        QCoreApplication::processEvents();
        EXPECT_TRUE(editor->hasFocus());
        typeAndBold(editor);
        // Typing left an undo step, and these commands follow the clicked editor.
        for (const QString &name : {u"acEditUndo"_s, u"acEditPaste"_s, u"acEditSelectAll"_s, u"acEditInsertImage"_s})
            EXPECT_TRUE(act(name)->isEnabled()) << name.toStdString();
        // The typing modified the file, so its save prompt is answered No before closing.
        messages.queueAnswer(IDNO);
        act(u"acFileClose"_s)->trigger();
    }
}

TEST_F(MainFormInputTest, LookingAtTheCaseStudyTextsLeavesNothingToUndo)
{
    file().OpenFileWithPrompt(copyOfSample(u"CaseStudy.oxa"_s, u"Case.oxa"_s));
    ASSERT_NE(clickIntoFirstCaseStudyTab(), nullptr);
    auto *frame = window->findChild<TCaseStudyFrame *>();
    struct Case
    {
        const char *text;
        int stripTab;
        int page;
    };
    // Strip tab 1 pages 0 and 1 are the case-study tabs; strip tab 0 shows the overview, marked by
    // page -1.
    const Case cases[] = {{"first tab", 1, 0}, {"second tab, made when first shown", 1, 1}, {"overview", 0, -1}};
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.text);
        frame->SelectStripTab(testCase.stripTab);
        if (testCase.page >= 0)
            frame->ActivatePage(testCase.page);
        QCoreApplication::processEvents();
        RichTextEditor *editor = testCase.page >= 0 ? frame->Page(testCase.page).Editor() : frame->OverviewEditor();
        ASSERT_TRUE(editor && editor->isVisible());
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QCoreApplication::processEvents();
        ASSERT_TRUE(editor->hasFocus());
        // Showing and clicking into a text must leave nothing to undo, so Undo is disabled.
        EXPECT_FALSE(act(u"acEditUndo"_s)->isEnabled());
        const QRect caret = editor->cursorRect();
        // Ctrl+Z must change neither the caret nor the file's modified state.
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(editor->cursorRect(), caret);
        EXPECT_FALSE(file().Modified());
    }
}

// Copied text keeps its styles when pasted into another question, of the same file or of
// another one whose style table is a different one.
TEST_F(MainFormInputTest, CopyAndPasteBetweenQuestionsKeepsTheFormatting)
{
    struct Case
    {
        const char *where;
        QString copied;
        // Formats the copied text further in the source question (may do nothing).
        std::function<void(QuestionTableEditor &)> format;
        // Opens what is pasted into and chooses its question; answers the question.
        std::function<int()> target;
        std::function<bool(const TFontInfo &)> hasStyle;
    };
    const Case cases[] = {
        {"another question of the file", u"mail.example.com"_s, [](QuestionTableEditor &) {},
         [this] {
             clickNode(file().RootNode()->ChildNode(0)->ChildNode(1));
             return 1;
         },
         [](const TFontInfo &font) { return font.FontName == u"Courier New"_s && !(font.Style & RVFontStyle::fsBold); }},
        {"a question of a new file", u"host name"_s,
         [](QuestionTableEditor &editor) {
             QTest::keyClick(&editor, Qt::Key_B, Qt::ControlModifier);
             QTest::keyClick(&editor, Qt::Key_I, Qt::ControlModifier);
         },
         [this] {
             messages.queueAnswer(IDNO);
             newFileWith({});
             clickNode(file().RootNode()->ChildNode(0)->ChildNode(0));
             return 0;
         },
         [](const TFontInfo &font) {
             return font.FontName == u"Arial"_s && (font.Style & RVFontStyle::fsBold) && (font.Style & RVFontStyle::fsItalic);
         }},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.where);
        file().OpenFileWithPrompt(copyOfSample(u"Sample.oxa"_s, u"Source.oxa"_s));
        clickNode(file().RootNode()->ChildNode(0)->ChildNode(0));
        QuestionTableEditor *source = clickIntoQuestionText();
        ASSERT_NE(source, nullptr);
        // Finds the first occurrence and selects it in the editor, so Ctrl+C copies exactly that
        // text.
        QTextCursor found = source->document()->find(testCase.copied);
        ASSERT_FALSE(found.isNull());
        source->setTextCursor(found);
        // In the second case this bolds and italicizes the selection, which modifies the source,
        // so opening a new file prompts to save it.
        testCase.format(*source);
        QTest::keyClick(source, Qt::Key_C, Qt::ControlModifier);

        const int question = testCase.target();
        QuestionTableEditor *target = clickIntoQuestionText();
        ASSERT_NE(target, nullptr);
        // Pasted at the end of the cell, after the text already there.
        QTest::keyClick(target, Qt::Key_End);
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_TRUE(file().Modified());

        const auto saved = savedChoiceQuestion(u"Pasted.oxa"_s, question);
        ASSERT_TRUE(saved.has_value());
        const auto &[data, styles] = *saved;
        // The question text is read with the saved table's style counts, so each item's style
        // number is looked up in the saved file's own table.
        const RVDocument text = readRVFDocument(data.QuestionText, styleCountsOf(styles));
        const auto pasted = std::find_if(text.items.cbegin(), text.items.cend(),
                                         [&testCase](const RVItem &item) { return item.text == testCase.copied; });
        ASSERT_NE(pasted, text.items.cend()) << documentPlainText(text).toStdString();
        // The pasted run must keep its look: Courier New not bold in the first case, Arial bold
        // and italic in the second.
        EXPECT_TRUE(testCase.hasStyle(styles.textStyle(pasted->styleNo)));
        // It goes on in the paragraph it was pasted into.
        EXPECT_TRUE(pasted == text.items.cbegin() || !pasted->startsParagraph());
        act(u"acFileClose"_s)->trigger();
    }
    // Only the prompt to save the formatted source was shown.
    for (const QString &text : messages.texts())
        EXPECT_TRUE(text.startsWith(u"Save changes"_s)) << text.toStdString();
}

TEST_F(MainFormInputTest, TheFontBoxesTakeTypedNames)
{
    QuestionTableEditor *editor = newFileAndClickIntoFirstQuestion();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, u"Word"_s);
    QTest::keyClick(editor, Qt::Key_Left);
    auto *size = window->findChild<QComboBox *>(u"tbfFontSize"_s);
    auto *style = window->findChild<QComboBox *>(u"tbfFontStyle"_s);
    // The starting size, checked at the end to differ from the 8 points of the last step.
    const int normalSize = fontAtCaret(*editor).Size;

    struct Step
    {
        QString keys;
        QComboBox *box;
        QString typed;
        int size;
        QString fontName;
        QString shown;
    };
    const Step steps[] = {
        {u"Ctrl+Shift+P"_s, size, u"large"_s, 12, u"Arial"_s, u"Large"_s},
        {u"Ctrl+Shift+F"_s, style, u"Monospaced font"_s, 12, u"Courier New"_s, u"Monospaced Font"_s},
        {u"Ctrl+Shift+P"_s, size, u"Huge"_s, 12, u"Courier New"_s, u"Large"_s},
        {u"Ctrl+Shift+P"_s, size, u" Small "_s, 8, u"Courier New"_s, u"Small"_s},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.typed.toStdString());
        // Each shortcut moves the keyboard into its box, where the typed name is entered with
        // Return.
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(step.keys));
        QCoreApplication::processEvents();
        ASSERT_TRUE(step.box->isAncestorOf(QApplication::focusWidget()) || step.box->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), step.typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        // A typed name is matched whatever its case and blanks; "Huge" matches none, so the size
        // stays Large at 12 points.
        EXPECT_EQ(fontAtCaret(*editor).Size, step.size);
        EXPECT_EQ(fontAtCaret(*editor).FontName, step.fontName);
        EXPECT_EQ(step.box->currentText(), step.shown);
        // Only the style box needs the focus put back by hand; after Return the size box gives it
        // back to the editor itself.
        if (step.box == style)
            editor->setFocus();
        QCoreApplication::processEvents();
        EXPECT_TRUE(editor->hasFocus());
    }
    EXPECT_NE(normalSize, 8);
    // Typed names add no entries: the style box still has 2 and the size box 3.
    EXPECT_EQ(style->count(), 2);
    EXPECT_EQ(size->count(), 3);
}

// The arrows in the Font Size box choose sizes, each applied to the word at the caret, and leave
// the keyboard in the box; Enter accepts and gives it back to the text, which takes no paragraph
// break from it.
TEST_F(MainFormInputTest, TheFontSizeBoxKeepsTheKeyboardWhileArrowsChoose)
{
    QuestionTableEditor *editor = newFileAndClickIntoFirstQuestion();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, u"q0 big"_s);
    QTest::keyClick(editor, Qt::Key_Left);
    auto *size = window->findChild<QComboBox *>(u"tbfFontSize"_s);
    auto boxHasKeyboard = [size] { return size->hasFocus() || size->isAncestorOf(QApplication::focusWidget()); };
    QTest::keySequence(editor, QKeySequence(u"Ctrl+Shift+P"_s));
    QCoreApplication::processEvents();
    ASSERT_TRUE(boxHasKeyboard());
    // At the caret the size is 10 points, index 1, the box's middle entry.
    ASSERT_EQ(size->currentIndex(), 1);

    const struct
    {
        Qt::Key key;
        int index;
        int points;
    } steps[] = {{Qt::Key_Down, 2, 12}, {Qt::Key_Up, 1, 10}, {Qt::Key_Up, 0, 8}, {Qt::Key_Down, 1, 10},
                 {Qt::Key_Down, 2, 12}};
    // Traced: Down to index 2 at 12 points, Up to 1 at 10, Up to 0 at 8, Down to 1 at 10, Down to
    // 2 at 12, each applied to the word at once.
    for (const auto &step : steps) {
        SCOPED_TRACE(step.index);
        QTest::keyClick(QApplication::focusWidget(), step.key);
        QCoreApplication::processEvents();
        EXPECT_TRUE(boxHasKeyboard());
        EXPECT_EQ(size->currentIndex(), step.index);
        EXPECT_EQ(fontAtCaret(*editor).Size, step.points);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(editor->hasFocus());
    // Return keeps the last choice, 12 points.
    EXPECT_EQ(fontAtCaret(*editor).Size, 12);
    // The cell's whole text is unchanged, so Return in the box put no paragraph break into it.
    const QTextTableCell cell = editor->CurrentCell();
    ASSERT_TRUE(cell.isValid());
    QTextCursor text = cell.firstCursorPosition();
    text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    EXPECT_EQ(text.selectedText(), u"q0 big"_s);
}

// The arrows of a font box show and apply the choice also where the text before the caret keeps
// the old font (the caret before the word it formats, a selection made backwards); Enter keeps
// the choice and gives the keyboard back to the text.
TEST_F(MainFormInputTest, EnterKeepsWhatTheArrowsOfAFontBoxChose)
{
    const struct
    {
        const char *name;
        QString shortcut;
        QString box;
        QList<Qt::Key> arrows;
        int index;
        int size;
        QString fontName;
    } cases[] = {
        {"size up", u"Ctrl+Shift+P"_s, u"tbfFontSize"_s, {Qt::Key_Up}, 0, 8, u"Arial"_s},
        {"size down", u"Ctrl+Shift+P"_s, u"tbfFontSize"_s, {Qt::Key_Down}, 2, 12, u"Arial"_s},
        {"size up down down", u"Ctrl+Shift+P"_s, u"tbfFontSize"_s, {Qt::Key_Up, Qt::Key_Down, Qt::Key_Down}, 2, 12,
         u"Arial"_s},
        {"style down", u"Ctrl+Shift+F"_s, u"tbfFontStyle"_s, {Qt::Key_Down}, 1, 10, u"Courier New"_s},
    };
    // Each case runs once with a bare caret and once with the word selected backwards with Shift.
    for (const bool isSelection : {false, true}) {
        for (const auto &testCase : cases) {
            SCOPED_TRACE(std::string(testCase.name) + (isSelection ? ", selection" : ", caret"));
            QuestionTableEditor *editor = newFileAndClickIntoFirstQuestion();
            ASSERT_NE(editor, nullptr);
            QTest::keyClicks(editor, u"q0 big"_s);
            // Three Lefts from the end of "q0 big" put the caret before "big", or select "big"
            // ending there.
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(editor, Qt::Key_Left, isSelection ? Qt::ShiftModifier : Qt::NoModifier);
            const int wordStart = editor->textCursor().position();
            const auto fontAt = [this, editor](int position) -> TFontInfo {
                QTextCursor at(editor->document());
                at.setPosition(position);
                return window->Styles().textStyle(at.charFormat().property(RVTextProperty::StyleNo).toInt());
            };
            // fontAt reads the character before a position: wordStart + 1 is "b", wordStart + 3 is
            // "g", and wordStart - 2 is the "q" of "q0".
            const TFontInfo before = fontAt(wordStart);
            auto *box = window->findChild<QComboBox *>(testCase.box);
            QTest::keySequence(editor, QKeySequence(testCase.shortcut));
            QCoreApplication::processEvents();
            ASSERT_TRUE(box->hasFocus() || box->isAncestorOf(QApplication::focusWidget()));
            // The box's index at the caret, the blank's font, which it must show again after
            // Return.
            const int atCaret = box->currentIndex();
            for (const Qt::Key arrow : testCase.arrows) {
                QTest::keyClick(QApplication::focusWidget(), arrow);
                QCoreApplication::processEvents();
            }
            EXPECT_EQ(box->currentIndex(), testCase.index);
            // Traced for "size up": from index 1 at 10 points one Up gives index 0 and 8 points on
            // the word.
            EXPECT_EQ(fontAt(wordStart + 1).Size, testCase.size);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_TRUE(editor->hasFocus());
            // Back in the text, the box shows the font at the caret again: that of the blank before.
            EXPECT_EQ(box->currentIndex(), atCaret);
            EXPECT_EQ(fontAt(wordStart + 1).Size, testCase.size);
            EXPECT_EQ(fontAt(wordStart + 1).FontName, testCase.fontName);
            EXPECT_EQ(fontAt(wordStart + 3).Size, testCase.size);
            // The word before keeps its font.
            EXPECT_EQ(fontAt(wordStart - 2).Size, before.Size);
            EXPECT_EQ(fontAt(wordStart - 2).FontName, before.FontName);
            // The formatting modified the file, so its save prompt is answered No.
            messages.queueAnswer(IDNO);
            act(u"acFileClose"_s)->trigger();
        }
    }
}

TEST_F(MainFormInputTest, CtrlDMergesParagraphsWithASpaceBeforeEach)
{
    newFileWith({});
    file().SelectNode(file().RootNode());
    QCoreApplication::processEvents();
    RichTextEditor *description = window->findChild<TPropertiesFrame *>()->DescriptionEditor();
    RVDocument document;
    // Three paragraphs: a plain line, a bulleted item whose text continues the marker's paragraph,
    // and a last plain line.
    document.items = {RVItem::makeText(0, 0, u"The kinds you can run:"_s, false),
                      RVItem::makeListMarker(RVBuiltIn::Bullets, 0, 1, false, 0),
                      RVItem::makeText(0, 0, u"single and multiple choice"_s, false, RVItemOption::ContinuesParagraph),
                      RVItem::makeText(0, 0, u"fill in the blank"_s, false)};
    description->setRVDocument(document);
    QTest::mouseClick(description->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    // Ctrl+A selects every paragraph, so Ctrl+D merges them all.
    QTest::keyClick(description, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(description, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(description->document()->blockCount(), 1);
    // Each joined paragraph is preceded by a single space, and the bullet adds no text.
    EXPECT_EQ(description->toPlainText(), u"The kinds you can run: single and multiple choice fill in the blank"_s);
    EXPECT_TRUE(file().Modified());
}
