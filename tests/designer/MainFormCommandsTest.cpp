/*
 * Tests the main window's commands. It checks each action's caption, shortcut and Tag and
 * HelpContext properties, the group indexes, menus and popups. It also checks how enabling follows
 * the selected explorer node, the bound formatting editor and preview mode. Formatting, undo, Del
 * and picture insertion are exercised through a RichTextEditor bound with
 * FormatControl().BindEditor. The fixture holds the window by value, built after the temporary
 * home and the message service scope so it is destroyed before them. Many checks call
 * refreshActions after a change of editor state before reading an action's enabled or checked
 * state.
 */
#include <MainFormUnit.h>

#include <ApplicationTitle.h>
#include <BuiltInStyles.h>
#include <FileErrors.h>
#include <GifWriter.h>
#include <HangGuard.h>
#include <ExplorerNode.h>
#include <ExplorerView.h>
#include <MessageService.h>
#include <NonRegularFiles.h>
#include <OXAComponents.h>
#include <OXAMain.h>
#include <OXARVF.h>
#include <RVDocumentBridge.h>
#include <RichTextEditor.h>
#include <Screenshots.h>
#include <TempHome.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QTextBlock>
#include <QTextLayout>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class MainFormCommandsTest : public ::testing::Test
{
protected:
    // The window member is already built here; the constructor only sizes it, shows it and lets
    // pending events run.
    MainFormCommandsTest()
    {
        SetApplicationTitle(u"Orvanta Designer"_s);
        window.resize(1000, 700);
        window.show();
        QCoreApplication::processEvents();
    }
    // Detaches the formatting control first, then queues a No answer for any prompt raised by
    // close().
    ~MainFormCommandsTest() override
    {
        window.FormatControl().Detach();
        messages.queueAnswer(IDNO);
        window.close();
    }

    // Looks an action up by object name through the window.
    QAction *act(const QString &name) { return window.action(name); }

    // A case-study file: exam A with a question set of two questions and a testlet of one.
    void makeCaseStudyFile()
    {
        // The new case-study file's default block 0 is deleted so the exam ends up with exactly
        // the two blocks added below, block 0 holding two questions and block 1 one.
        act(u"acFileNewCaseStudy"_s)->trigger();
        TExamFile &file = window.ExamFile();
        auto *exam = static_cast<TCaseStudyExam *>(file.Exams().GetExam(0));
        file.DeleteQuestionBlock(exam->GetBlock(0));
        TQuestionSet *set = file.AddQuestionBlock(exam, 0);
        file.AddQuestionToBlock(set, 0);
        file.AddQuestionToBlock(set, 0);
        TQuestionSet *testlet = file.AddQuestionBlock(exam, 1);
        file.AddQuestionToBlock(testlet, 0);
    }

    TempHome home;
    RecordingMessageService messages;
    ScopedMessageService scope{messages};
    TAppMainForm window{QStringList()};
};

// Joins the PortableText form of each shortcut with '|', after dropping empty sequences at the
// front only, so {"", "Ctrl+N"} gives "Ctrl+N" and no shortcut gives "".
QString shortcutText(const QAction *action)
{
    QStringList keys;
    for (const QKeySequence &key : action->shortcuts())
        keys.append(key.toString(QKeySequence::PortableText));
    while (!keys.isEmpty() && keys.first().isEmpty())
        keys.removeFirst();
    return keys.join(u'|');
}

} // namespace

TEST_F(MainFormCommandsTest, EveryActionHasItsCaptionShortcutTagAndHelp)
{
    // One row per action: object name, menu caption with its & mnemonic, shortcut as shortcutText
    // writes it, and the expected Tag and HelpContext values.
    const struct
    {
        const char16_t *name;
        const char16_t *caption;
        const char16_t *shortcut;
        int tag;
        int help;
    } actions[] = {
        {u"acFileNew", u"New Standard Exam", u"Ctrl+N", 0, 318},
        {u"acFileNewStandard", u"&Standard Exam", u"", 0, 0},
        {u"acFileNewCaseStudy", u"&Case Study Based Exam", u"", 0, 0},
        {u"acToolbarNewStandard", u"New &Standard Exam", u"", 0, 0},
        {u"acToolbarNewCaseStudy", u"New &Case Study Based Exam", u"", 0, 0},
        {u"acFileOpen", u"&Open...", u"Ctrl+O", 0, 103},
        {u"acFileImport", u"&Import...", u"", 0, 0},
        {u"acFileClose", u"&Close", u"", 0, 0},
        {u"acFileCloseKey", u"Close", u"Ctrl+F4", 0, 0},
        {u"acFileSave", u"&Save", u"Ctrl+S", 0, 104},
        {u"acFileSaveAs", u"Save As...", u"", 0, 0},
        {u"acFilePageSetup", u"Page Set&up...", u"", 0, 0},
        {u"acFilePrintPreview", u"Print Pre&view", u"", 0, 102},
        {u"acFilePrint", u"&Print...", u"Ctrl+P", 0, 105},
        {u"acFileProperties", u"Propert&ies", u"", 0, 0},
        {u"acFileExit", u"E&xit", u"", 0, 0},
        {u"acEditUndo", u"&Undo", u"Ctrl+Z", 1, 109},
        {u"acEditRedo", u"&Redo", u"Ctrl+Shift+Z", 7, 110},
        {u"acEditCut", u"&Cut", u"Ctrl+X", 2, 106},
        {u"acEditCopy", u"&Copy", u"Ctrl+C", 3, 107},
        {u"acEditPaste", u"&Paste", u"Ctrl+V", 4, 108},
        {u"acEditDelete", u"&Delete", u"", 5, 0},
        {u"acEditSelectAll", u"Select A&ll", u"Ctrl+A", 6, 0},
        {u"acEditFind", u"&Find...", u"Ctrl+F", 0, 111},
        {u"acEditFindNext", u"Find &Next", u"F3", 0, 0},
        {u"acEditReplace", u"&Replace...", u"Ctrl+H", 0, 112},
        {u"acEditInsertImage", u"Insert Picture From File...", u"", 0, 319},
        {u"acViewToolbarsStandard", u"&Standard", u"", 0, 0},
        {u"acViewToolbarsFormatting", u"&Formatting", u"", 0, 0},
        {u"acViewToolbarNavigation", u"&Navigation", u"", 0, 0},
        {u"acViewToolbarsLock", u"&Lock the Toolbars", u"", 0, 0},
        {u"acViewStatusBar", u"&Status Bar", u"", 0, 0},
        {u"acViewExamExplorer", u"Exam &Explorer", u"", 0, 320},
        {u"acViewProperties", u"&Properties Window", u"", 0, 321},
        {u"acViewPropertiesKey", u"Properties Window", u"F4", 0, 0},
        {u"acViewSetDefaultLayout", u"Set &Default Layout", u"", 0, 0},
        {u"acExamNewQuestion", u"New &Question...", u"Ctrl+Q", 0, 327},
        {u"acExamDeleteQuestion", u"De&lete Question", u"", 0, 0},
        {u"acExamNewExam", u"&New Exam", u"", 0, 328},
        {u"acExamDeleteExam", u"&Delete Exam", u"", 0, 0},
        {u"acExamNewTestlet", u"New &Testlet", u"", 0, 329},
        {u"acExamDeleteTestlet", u"Delete Testlet", u"", 0, 0},
        {u"acExamNewQuestionSet", u"New Question &Set", u"", 0, 330},
        {u"acExamDeleteQuestionSet", u"Delete Question Set", u"", 0, 0},
        {u"acExamMoveUp", u"Move &Up", u"", 0, 325},
        {u"acExamMoveDown", u"Move &Down", u"", 0, 326},
        {u"acExamMoveTo", u"Move To...", u"", 0, 0},
        {u"acExamPrevItem", u"&Previous Item", u"", 0, 322},
        {u"acExamNextItem", u"&Next Item", u"", 0, 323},
        {u"acGoToItemNumber", u"&Go To...", u"Ctrl+G", 0, 324},
        {u"acExamDeleteObject", u"Delete", u"Del", 0, 0},
        {u"acExamDeleteExamPopup", u"&Delete", u"", 0, 0},
        {u"acExamDeleteQuestionPopUp", u"&Delete", u"", 0, 0},
        {u"acExamDeleteBlockPopup", u"&Delete", u"", 0, 0},
        {u"acExamProperties", u"&Properties", u"", 0, 0},
        {u"acHelpContents", u"&Contents", u"F1", 0, 113},
        {u"acHelpWhatIs", u"What's &This?", u"Shift+F1", 0, 0},
        {u"acHelpTutorial", u"&Quick Start", u"", 0, 0},
        {u"acHelpHomePage", u"Orvanta on the Web", u"", 0, 0},
        {u"acHelpAbout", u"About Orvanta Designer", u"", 0, 114},
        {u"acFontBold", u"&Bold", u"Ctrl+B", 2, 100},
        {u"acFontItalic", u"&Italic", u"Ctrl+I", 3, 101},
        {u"acFontUnderline", u"&Underline", u"Ctrl+U", 4, 307},
        {u"acParaAlignLeft", u"Align Left", u"Ctrl+L", 1, 314},
        {u"acParaAlignCenter", u"Align Center", u"Ctrl+E", 1, 316},
        {u"acParaAlignRight", u"Align Right", u"Ctrl+R", 1, 315},
        {u"acParaAlignJustify", u"Align Justify", u"Ctrl+J", 1, 317},
        {u"acParaNumbering", u"Numbering", u"", 0, 308},
        {u"acParaBullets", u"Bullets", u"", 1, 309},
        {u"acParaDecreaseIndent", u"Decrease Indent", u"", 3, 310},
        {u"acParaIncreaseIndent", u"Increase Indent", u"", 2, 311},
        {u"acFontSuperscript", u"Superscript", u"", 5, 312},
        {u"acFontSubscript", u"Subscript", u"", 6, 313},
        {u"acFontStyleEdit", u"Font Style", u"Ctrl+Shift+F", 0, 0},
        {u"acFontSizeEdit", u"Font Size", u"Ctrl+Shift+P", 0, 0},
        {u"acFontMonoWidth", u"Monospaced Font", u"Ctrl+M", 1, 0},
        {u"acMergePara", u"Merge Paragraphs", u"Ctrl+D", 0, 0},
        {u"acPropertiesSortCategorized", u"Categorized", u"", 0, 331},
        {u"acPropertiesSortAlphabetic", u"Alphabetic", u"", 0, 332},
    };
    // ASSERT_NE stops the test at the first missing action, so the later rows are not checked
    // after it.
    for (const auto &expected : actions) {
        const QString name = QString::fromUtf16(expected.name);
        SCOPED_TRACE(name.toStdString());
        QAction *found = act(name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->text(), QString::fromUtf16(expected.caption));
        EXPECT_EQ(shortcutText(found), QString::fromUtf16(expected.shortcut));
        // Tag and HelpContext are dynamic properties; an absent property reads as 0 through toInt,
        // so rows expecting 0 also pass when the property was never set.
        EXPECT_EQ(found->property("Tag").toInt(), expected.tag);
        EXPECT_EQ(found->property("HelpContext").toInt(), expected.help);
    }
    // Checked groups: the alignments exclude each other, as do the two list and shift commands.
    for (const char16_t *name : {u"acParaAlignLeft", u"acParaAlignCenter", u"acParaAlignRight", u"acParaAlignJustify"})
        EXPECT_EQ(act(QString::fromUtf16(name))->property("GroupIndex").toInt(), 1);
    // Bullets and Subscript are checked against groups 2 and 3, separate from the alignment group
    // 1.
    EXPECT_EQ(act(u"acParaBullets"_s)->property("GroupIndex").toInt(), 2);
    EXPECT_EQ(act(u"acFontSubscript"_s)->property("GroupIndex").toInt(), 3);
    EXPECT_EQ(act(u"acViewProperties"_s)->toolTip(), u"Properties Window (F4)"_s);
    EXPECT_EQ(act(u"acHelpContents"_s)->toolTip(), u"Orvanta Help"_s);

    // The top-level menus must appear in this order with these captions.
    QStringList menus;
    for (QAction *menu : window.menuBar()->actions())
        menus.append(menu->text());
    EXPECT_EQ(menus, (QStringList{u"&File"_s, u"&Edit"_s, u"&View"_s, u"E&xam"_s, u"&Help"_s}));
    QStringList textPopup;
    // Separators are written as "|" so the expected list also fixes where the separators sit in
    // the text popup.
    for (QAction *entry : window.TextPopupMenu()->actions())
        textPopup.append(entry->isSeparator() ? u"|"_s : entry->objectName());
    EXPECT_EQ(textPopup, (QStringList{u"acEditUndo"_s, u"|"_s, u"acEditCut"_s, u"acEditCopy"_s, u"acEditPaste"_s,
                                      u"|"_s, u"acEditSelectAll"_s, u"|"_s, u"acEditInsertImage"_s}));
}

TEST_F(MainFormCommandsTest, EnablingFollowsNodeEditorKindAndPreview)
{
    makeCaseStudyFile();
    TExamFile &file = window.ExamFile();
    auto *exam = static_cast<TCaseStudyExam *>(file.Exams().GetExam(0));
    TQuestionSet *set = exam->GetBlock(0);
    TQuestionSet *testlet = exam->GetBlock(1);
    // The editor shows one text item, so binding it gives the formatting commands something to act
    // on.
    RichTextEditor editor(window.Styles(), &window);
    RVDocument document;
    document.items = {RVItem::makeText(0, 0, u"some text"_s, false)};
    editor.setRVDocument(document);

    // None detaches the formatting control, Rich binds the editor with tag 0, Plain binds it with
    // TRVFControl::PlainTextTag.
    enum Editor { None, Rich, Plain };
    const struct
    {
        const char *name;
        ExplorerNode *node;
        Editor editor;
        bool preview;
        // Expected: new question, delete set, delete testlet, move down, paste, bold,
        // insert picture, print, move to, properties window.
        bool newQuestion, deleteSet, deleteTestlet, moveDown, paste, bold, picture, print, moveTo, properties;
    } cases[] = {
        {"file node", file.RootNode(), None, false, false, false, false, false, false, false, false, true, false, true},
        {"exam", exam->Node(), Rich, false, false, false, false, false, true, true, true, true, false, true},
        {"question set", set->Node(), Plain, false, true, true, false, true, true, false, false, true, true, true},
        {"testlet", testlet->Node(), None, false, true, false, true, false, false, false, false, true, true, true},
        // The last question of a block cannot move down, though a block follows.
        {"last of set", set->GetQuestion(1)->Node(), Rich, false, true, false, false, false, true, true, true, true,
         true, true},
        {"first of set", set->GetQuestion(0)->Node(), Rich, false, true, false, false, true, true, true, true, true,
         true, true},
        // In preview only Print stays of these.
        {"preview", set->GetQuestion(0)->Node(), Rich, true, false, false, false, false, false, false, false, true,
         false, false},
        {"preview on a set", set->Node(), None, true, false, false, false, false, false, false, false, true, false,
         false},
    };
    // Each case first leaves preview, then selects its node and sets the binding, and only then
    // enters preview if asked; selecting and binding are done outside preview.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        window.SetPreviewMode(0);
        file.SelectNode(c.node);
        if (c.editor == None)
            window.FormatControl().Detach();
        else
            window.FormatControl().BindEditor(&editor, c.editor == Plain ? TRVFControl::PlainTextTag : 0);
        window.SetPreviewMode(c.preview ? 1 : 0);
        EXPECT_EQ(act(u"acExamNewQuestion"_s)->isEnabled(), c.newQuestion);
        EXPECT_EQ(act(u"acExamDeleteQuestionSet"_s)->isEnabled(), c.deleteSet);
        EXPECT_EQ(act(u"acExamDeleteTestlet"_s)->isEnabled(), c.deleteTestlet);
        EXPECT_EQ(act(u"acExamMoveDown"_s)->isEnabled(), c.moveDown);
        EXPECT_EQ(act(u"acEditPaste"_s)->isEnabled(), c.paste);
        // Select All is expected to follow the same rule as Paste, and Bullets and the font-size
        // box the same rule as Bold.
        EXPECT_EQ(act(u"acEditSelectAll"_s)->isEnabled(), c.paste);
        EXPECT_EQ(act(u"acFontBold"_s)->isEnabled(), c.bold);
        EXPECT_EQ(act(u"acParaBullets"_s)->isEnabled(), c.bold);
        EXPECT_EQ(window.findChild<QComboBox *>(u"tbfFontSize"_s)->isEnabled(), c.bold);
        EXPECT_EQ(act(u"acEditInsertImage"_s)->isEnabled(), c.picture);
        EXPECT_EQ(act(u"acFilePrint"_s)->isEnabled(), c.print);
        EXPECT_EQ(act(u"acExamMoveTo"_s)->isEnabled(), c.moveTo);
        EXPECT_EQ(act(u"acViewProperties"_s)->isEnabled(), c.properties);
        // The F4 key action follows the Properties Window action.
        EXPECT_EQ(act(u"acViewPropertiesKey"_s)->isEnabled(), c.properties);
        // The rest of the preview rule.
        for (const char16_t *name : {u"acFileNew", u"acFileOpen", u"acFileSave", u"acExamNewExam", u"acExamMoveUp",
                                     u"acExamDeleteQuestion", u"acExamDeleteObject", u"acEditFind",
                                     u"acFilePrintPreview", u"acGoToItemNumber", u"acExamPrevItem"}) {
            if (c.preview) {
                EXPECT_FALSE(act(QString::fromUtf16(name))->isEnabled()) << QString::fromUtf16(name).toStdString();
            }
        }
        // Exit and the help commands stay enabled in every case, in and out of preview.
        for (const char16_t *name : {u"acFileExit", u"acHelpContents", u"acHelpAbout", u"acHelpWhatIs"})
            EXPECT_TRUE(act(QString::fromUtf16(name))->isEnabled());
        // A disabled formatting command shows no check.
        if (!c.bold) {
            EXPECT_FALSE(act(u"acParaAlignLeft"_s)->isChecked());
        }
    }
    // Leaves the window out of preview with no bound editor for the fixture's teardown.
    window.SetPreviewMode(0);
    window.FormatControl().Detach();
}

TEST_F(MainFormCommandsTest, UndoCutAndCopyNeedSomethingToWorkOn)
{
    act(u"acFileNewStandard"_s)->trigger();
    RichTextEditor editor(window.Styles(), &window);
    RVDocument document;
    document.items = {RVItem::makeText(0, 0, u"some text"_s, false)};
    editor.setRVDocument(document);
    // Bound with tag 0, the rich-text mode; there is no selection and no edit yet.
    window.FormatControl().BindEditor(&editor, 0);
    window.refreshActions();
    // With no selection Cut is disabled, and with no edit Undo is disabled.
    EXPECT_FALSE(act(u"acEditCut"_s)->isEnabled());
    EXPECT_FALSE(act(u"acEditUndo"_s)->isEnabled());
    editor.selectAll();
    window.refreshActions();
    EXPECT_TRUE(act(u"acEditCut"_s)->isEnabled());
    EXPECT_TRUE(act(u"acEditCopy"_s)->isEnabled());
    // Cutting everything empties the editor and gives Undo something to take back; Redo stays off
    // until an undo.
    act(u"acEditCut"_s)->trigger();
    EXPECT_TRUE(editor.toPlainText().isEmpty());
    window.refreshActions();
    EXPECT_TRUE(act(u"acEditUndo"_s)->isEnabled());
    EXPECT_FALSE(act(u"acEditRedo"_s)->isEnabled());
    act(u"acEditUndo"_s)->trigger();
    EXPECT_EQ(editor.toPlainText(), u"some text"_s);
    window.refreshActions();
    EXPECT_TRUE(act(u"acEditRedo"_s)->isEnabled());
}

TEST_F(MainFormCommandsTest, TheFormattingToolbarFollowsTheCaret)
{
    act(u"acFileNewStandard"_s)->trigger();
    TRVStyle &styles = window.Styles();
    // A copy of style 0 changed to size 12, Courier New and VShift -30; findOrAppendTextStyle
    // returns the number of an equal style or of the appended one.
    TFontInfo large = styles.textStyle(0);
    large.Size = 12;
    large.FontName = u"Courier New"_s;
    large.VShift = -30;
    const int largeNo = findOrAppendTextStyle(styles, large);
    TParaInfo centred = styles.paraStyle(0);
    centred.Alignment = TRVAlignment::rvaCenter;
    const int centredNo = findOrAppendParaStyle(styles, centred);
    RichTextEditor editor(styles, &window);
    RVDocument document;
    // Position 2 falls inside "bold" and position 8 inside "large", so the two cursor moves read
    // the two items' styles.
    document.items = {RVItem::makeText(RVBuiltIn::MainTextBold, 0, u"bold"_s, false),
                      RVItem::makeText(largeNo, centredNo, u"large"_s, false)};
    editor.setRVDocument(document);
    window.FormatControl().BindEditor(&editor, 0);
    auto *size = window.findChild<QComboBox *>(u"tbfFontSize"_s);
    auto *style = window.findChild<QComboBox *>(u"tbfFontStyle"_s);

    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(2);
    editor.setTextCursor(cursor);
    window.refreshActions();
    EXPECT_TRUE(act(u"acFontBold"_s)->isChecked());
    EXPECT_TRUE(act(u"acParaAlignLeft"_s)->isChecked());
    // Style 0 with the bold built-in text shows size index 1 and style index 0; the monospaced
    // check stays off.
    EXPECT_EQ(size->currentIndex(), 1);
    EXPECT_EQ(style->currentIndex(), 0);
    EXPECT_FALSE(act(u"acFontMonoWidth"_s)->isChecked());

    // No refreshActions call follows this move: the checks below change from the cursor move
    // alone.
    cursor.setPosition(8);
    editor.setTextCursor(cursor);
    EXPECT_FALSE(act(u"acFontBold"_s)->isChecked());
    EXPECT_TRUE(act(u"acParaAlignCenter"_s)->isChecked());
    EXPECT_FALSE(act(u"acParaAlignLeft"_s)->isChecked());
    // The negative VShift of the large style shows as Subscript checked; Courier New shows as
    // style index 1 and as Monospaced.
    EXPECT_TRUE(act(u"acFontSubscript"_s)->isChecked());
    EXPECT_EQ(size->currentIndex(), 2);
    EXPECT_EQ(style->currentIndex(), 1);
    EXPECT_TRUE(act(u"acFontMonoWidth"_s)->isChecked());

    // Choosing "Small" formats the word at the caret; Bold through its action.
    size->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand; index 0 gives the
    // word at the caret a style of size 8.
    Q_EMIT size->activated(0);
    EXPECT_EQ(styles.textStyle(editor.textCursor().charFormat().property(RVTextProperty::StyleNo).toInt()).Size, 8);
    // Bold only adds the bold bit to the caret's style: the font name stays Courier New.
    act(u"acFontBold"_s)->trigger();
    const TFontInfo &now = styles.textStyle(editor.textCursor().charFormat().property(RVTextProperty::StyleNo).toInt());
    EXPECT_TRUE(now.Style & RVFontStyle::fsBold);
    EXPECT_EQ(now.FontName, u"Courier New"_s);
    window.FormatControl().Detach();
}

TEST_F(MainFormCommandsTest, TheExplorerPopupShowsTheItemsOfTheNodeKind)
{
    makeCaseStudyFile();
    TExamFile &file = window.ExamFile();
    auto *exam = static_cast<TCaseStudyExam *>(file.Exams().GetExam(0));
    const struct
    {
        const char *name;
        ExplorerNode *node;
        QStringList visible;
    } cases[] = {
        {"file", file.RootNode(), {u"acExamNewExam"_s, u"acFileProperties"_s}},
        {"exam",
         exam->Node(),
         {u"acExamNewTestlet"_s, u"acExamNewQuestionSet"_s, u"acExamMoveUp"_s, u"acExamMoveDown"_s,
          u"acExamDeleteExamPopup"_s}},
        {"block",
         exam->GetBlock(0)->Node(),
         {u"acExamNewQuestion"_s, u"acExamMoveUp"_s, u"acExamMoveDown"_s, u"acExamMoveTo"_s,
          u"acExamDeleteBlockPopup"_s, u"acExamProperties"_s}},
        {"question",
         exam->GetBlock(0)->GetQuestion(0)->Node(),
         {u"acExamMoveUp"_s, u"acExamMoveDown"_s, u"acExamMoveTo"_s, u"acExamDeleteQuestionPopUp"_s,
          u"acExamProperties"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        file.SelectNode(c.node);
        // PrepareExplorerPopup sets each entry's visibility for the selected node's kind; only
        // visible non-separator entries are compared, in menu order.
        window.PrepareExplorerPopup();
        QStringList visible;
        for (QAction *entry : window.ExplorerPopupMenu()->actions()) {
            if (!entry->isSeparator() && entry->isVisible())
                visible.append(entry->objectName());
        }
        EXPECT_EQ(visible, c.visible);
    }
}

TEST_F(MainFormCommandsTest, DelDeletesExplorerItemsOnlyWhileTheTreeHasTheFocus)
{
    makeCaseStudyFile();
    TExamFile &file = window.ExamFile();
    auto *exam = static_cast<TCaseStudyExam *>(file.Exams().GetExam(0));
    // Focus is only tracked in an active window, so the test waits for activation before moving
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    file.SelectNode(exam->GetBlock(0)->GetQuestion(0)->Node());
    RichTextEditor editor(window.Styles(), &window);
    editor.show();
    editor.setFocus();
    window.refreshActions();
    // With a question selected but the editor holding the focus, Del (acExamDeleteObject) is
    // disabled.
    EXPECT_FALSE(act(u"acExamDeleteObject"_s)->isEnabled());
    window.ExamTree()->setFocus();
    window.refreshActions();
    // Compared with hasFocus(), so Del must be enabled exactly when the tree really holds the
    // focus.
    EXPECT_EQ(act(u"acExamDeleteObject"_s)->isEnabled(), window.ExamTree()->hasFocus());
}

TEST_F(MainFormCommandsTest, InsertPictureKeepsTheBytesAndRefusesOtherFiles)
{
    act(u"acFileNewStandard"_s)->trigger();
    RichTextEditor editor(window.Styles(), &window);
    editor.setRVDocument(RVDocument{{RVItem::makeText(0, 0, u"x"_s, false)}});
    const QByteArray gif = QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");
    // Writes the bytes to a file in the temporary home and returns its path; the QFile closes when
    // it goes out of scope at the lambda's end.
    auto write = [this](const QString &name, const QByteArray &bytes) {
        const QString path = home.path() + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    };
    // Without a formatting editor nothing goes in.
    EXPECT_FALSE(window.InsertPictureFile(write(u"dot.gif"_s, gif)));
    window.FormatControl().BindEditor(&editor, 0);
    editor.moveCursor(QTextCursor::End);
    // The upper-case extension is accepted; the cursor is at the end so the picture becomes item
    // 1.
    ASSERT_TRUE(window.InsertPictureFile(write(u"dot.GIF"_s, gif)));
    const RVDocument saved = editor.rvDocument();
    ASSERT_EQ(saved.items.size(), 2);
    EXPECT_EQ(saved.items[1].kind, RVItemKind::Picture);
    // The stored picture keeps the class name TGIFImage and the file's bytes unchanged.
    EXPECT_EQ(saved.items[1].className, QByteArray("TGIFImage"));
    EXPECT_EQ(saved.items[1].body, gif);

    // The same GIF bytes under a .png name are refused with "Unsupported image file format."; the
    // .jpg holding text is refused with the cannot-open message naming the file, in that order.
    EXPECT_FALSE(window.InsertPictureFile(write(u"dot.png"_s, gif)));
    const QString broken = write(u"broken.jpg"_s, QByteArray("not a picture"));
    EXPECT_FALSE(window.InsertPictureFile(broken));
    EXPECT_EQ(messages.texts(),
              (QStringList{u"Unsupported image file format."_s,
                           CannotOpenFileText(broken, u"Invalid file format or corrupted file."_s)}));
    EXPECT_EQ(editor.rvDocument().items.size(), 2);

    // A picture linked to a file of the system that never ends once took all memory and ended
    // in a message naming no file; it is read up to the limit for a file that gives no size.
    const QString endless = home.path() + u"/pic.jpg"_s;
    // linkToEndlessFile returns false where such a link cannot be made; the rest of the test is
    // then skipped.
    if (!linkToEndlessFile(endless))
        return;
    messages.clear();
    // The guard bounds how long the insertion may run; the only message expected is the refusal
    // naming the file, and the document keeps its two items.
    const HangGuard guard(60, "inserting a picture that never ends");
    EXPECT_FALSE(window.InsertPictureFile(endless));
    EXPECT_EQ(messages.texts(), QStringList{endlessFileRefusal(endless)});
    EXPECT_EQ(editor.rvDocument().items.size(), 2);
}

// A picture wider than the line inserted after text starts a line of its own, as it does when
// the file is opened: the text's line keeps the text's height. The break is only shown, and one
// undo takes the picture out.
TEST_F(MainFormCommandsTest, AWidePictureInsertedAfterTextStartsALineAsWhenOpened)
{
    act(u"acFileNewStandard"_s)->trigger();
    RichTextEditor editor(window.Styles(), &window);
    editor.resize(600, 400);
    editor.show();
    editor.setRVDocument(RVDocument{{RVItem::makeText(0, 0, u"Some explanation text"_s, false)}});
    // The 2000-pixel-wide image is much wider than the 600-pixel editor, so it cannot share the
    // text's line.
    QImage wide(2000, 300, QImage::Format_RGB32);
    wide.fill(Qt::red);
    const QString path = home.path() + u"/wide.gif"_s;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(writeTestGif(wide));
    file.close();
    window.FormatControl().BindEditor(&editor, 0);
    editor.moveCursor(QTextCursor::End);
    ASSERT_TRUE(window.InsertPictureFile(path));
    QCoreApplication::processEvents();
    // Collects the rounded height of every line in the first block's layout.
    const auto lineHeights = [&editor] {
        QList<int> heights;
        const QTextLayout *layout = editor.document()->begin().layout();
        for (int line = 0; line < layout->lineCount(); ++line)
            heights.append(qRound(layout->lineAt(line).height()));
        return heights;
    };
    const QList<int> inserted = lineHeights();
    const RVDocument saved = editor.rvDocument();
    ASSERT_EQ(saved.items.size(), 2);
    EXPECT_EQ(saved.items[0].text, u"Some explanation text"_s);
    EXPECT_EQ(saved.items[1].kind, RVItemKind::Picture);
    // No LineBreakBefore option is stored: the break comes from layout alone.
    EXPECT_FALSE(saved.items[1].options & RVItemOption::LineBreakBefore);
    // Reloading the saved document must lay out the same line heights as right after insertion.
    editor.setRVDocument(saved);
    QCoreApplication::processEvents();
    EXPECT_EQ(inserted, lineHeights());
    // Two lines, the first under 50 pixels, so the text line keeps the text's height rather than
    // the 300-pixel picture's.
    ASSERT_EQ(inserted.size(), 2);
    EXPECT_LT(inserted[0], 50);

    // A fresh document and a second insertion, so a single undo must bring back just the text.
    editor.setRVDocument(RVDocument{{RVItem::makeText(0, 0, u"Some explanation text"_s, false)}});
    editor.moveCursor(QTextCursor::End);
    ASSERT_TRUE(window.InsertPictureFile(path));
    editor.undo();
    EXPECT_EQ(editor.document()->toPlainText(), u"Some explanation text"_s);
}

TEST_F(MainFormCommandsTest, Gallery)
{
    makeCaseStudyFile();
    TExamFile &file = window.ExamFile();
    auto *exam = static_cast<TCaseStudyExam *>(file.Exams().GetExam(0));
    file.SelectNode(exam->GetBlock(0)->GetQuestion(0)->Node());
    QCoreApplication::processEvents();
    // A rich editor with its caret in bold, centred text: the toolbar shows that state.
    RichTextEditor editor(window.Styles(), &window);
    TParaInfo centred = window.Styles().paraStyle(0);
    centred.Alignment = TRVAlignment::rvaCenter;
    editor.setRVDocument(RVDocument{{RVItem::makeText(RVBuiltIn::MainTextBold,
                                                      findOrAppendParaStyle(window.Styles(), centred), u"bold"_s,
                                                      false)}});
    window.FormatControl().BindEditor(&editor, 0);
    window.refreshActions();
    saveScreenshot(u"designer-commands-toolbars"_s, [&] { return window.grab(); });
    // Checked after refreshActions: the caret in bold, centred text shows Bold and Align Center on
    // and Align Left off.
    EXPECT_TRUE(act(u"acFontBold"_s)->isChecked());
    EXPECT_TRUE(act(u"acParaAlignCenter"_s)->isChecked());
    EXPECT_FALSE(act(u"acParaAlignLeft"_s)->isChecked());
    for (QAction *menu : window.menuBar()->actions()) {
        QMenu *popup = menu->menu();
        // The & is removed for the screenshot name, e.g. "E&xam" gives "designer-menu-Exam".
        QString name = menu->text().remove(u'&');
        SCOPED_TRACE(name.toStdString());
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(popup->actions().isEmpty());
        popup->adjustSize();
        saveScreenshot(u"designer-menu-"_s + name, [&] { return popup->grab(); });
    }
    // The explorer popup is prepared for the selected question before it is grabbed.
    window.PrepareExplorerPopup();
    saveScreenshot(u"designer-menu-explorer-question"_s, [&] { return window.ExplorerPopupMenu()->grab(); });
    EXPECT_FALSE(window.ExplorerPopupMenu()->actions().isEmpty());
    window.FormatControl().Detach();

    // Print preview: the shortcuts that change the document do nothing.
    window.SetPreviewMode(1);
    window.ExamTree()->setFocus();
    const int before = exam->GetBlock(0)->Count();
    // Ctrl+Q, F4, Del and Ctrl+G are the shortcuts of New Question, Properties Window, Delete and
    // Go To in the action table; in preview none may change block 0 or raise a message.
    for (const QKeySequence &key : {QKeySequence(u"Ctrl+Q"_s), QKeySequence(Qt::Key_F4), QKeySequence(Qt::Key_Delete),
                                    QKeySequence(u"Ctrl+G"_s)})
        QTest::keySequence(&window, key);
    EXPECT_EQ(exam->GetBlock(0)->Count(), before);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'\n').toStdString();
    saveScreenshot(u"designer-commands-preview"_s, [&] { return window.grab(); });
    window.SetPreviewMode(0);
}

TEST_F(MainFormCommandsTest, TheQuestionEditorBindsItselfWhenItTakesTheFocus)
{
    act(u"acFileNewStandard"_s)->trigger();
    TExamFile &file = window.ExamFile();
    // Focus changes need the window to be active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    file.SelectNode(file.Exams().GetExam(0)->GetQuestion(0)->Node());
    QCoreApplication::processEvents();
    ASSERT_NE(window.FrameCollection().ActiveFrame(), nullptr);
    // Giving the active frame's question text the focus is what binds the formatting control, with
    // no BindEditor call.
    window.FrameCollection().ActiveFrame()->FocusQuestionText();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.FormatControl().IsBound());
    EXPECT_TRUE(window.FormatControl().CanFormat());
    window.refreshActions();
    EXPECT_TRUE(act(u"acFontBold"_s)->isEnabled());
    // Typing and Ctrl+B bold the word at the caret through the window's shortcut.
    RichTextEditor *editor = window.FormatControl().Editor();
    QTest::keyClicks(editor, u"Hello"_s);
    // Ctrl+B reaches the bold action through the window's shortcut, bolds the typed word and marks
    // the file modified.
    QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier);
    const int styleNo = editor->textCursor().charFormat().property(RVTextProperty::StyleNo).toInt();
    EXPECT_TRUE(window.Styles().textStyle(styleNo).Style & RVFontStyle::fsBold);
    EXPECT_TRUE(act(u"acFontBold"_s)->isChecked());
    EXPECT_TRUE(file.Modified());
    // Leaving for the explorer forgets the editor.
    window.ExamTree()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.FormatControl().IsBound());
}
