/*
 * Creates the main window's named actions and places them in menus, toolbars and popups, then
 * keeps their enabled and visible states in step with the open file, the selected explorer node
 * and print preview. createActions has to run first, because the other builders look every action
 * up by object name through action(), which gives null for a name not yet created. The handlers
 * mostly forward to the exam file's commands. refreshActions recomputes enablement from the
 * selected node's kind (0 when nothing is selected) and the file kind. The popup helpers change
 * visibility for one showing and then restore it.
 */
#include "MainFormUnit.h"

#include "CommandPictures.h"
#include "DesignerPropertyGrid.h"
#include "ExplorerModel.h"
#include "ExplorerTree.h"
#include "ExplorerView.h"
#include "FrameCollection.h"
#include "OXARVF.h"

#include <FrameInterface.h>
#include <HelpSystem.h>
#include <ImportWizardFormUnit.h>
#include <FileDialogs.h>
#include <MessageService.h>
#include <OXAComponents.h>
#include <OXAMain.h>
#include <RichTextPagedView.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QItemSelectionModel>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace Qt::Literals::StringLiterals;

// Each action is a child of the window and is also added to it, so its shortcut works while the
// window is active and action() can find it by object name. A help context of zero or less only
// stores the property and fetches no What's This text.
QAction *TAppMainForm::createAction(const QString &objectName, const QString &caption, const QKeySequence &shortcut,
                                    int helpContext, std::function<void()> handler)
{
    auto *created = new QAction(caption, this);
    created->setObjectName(objectName);
    created->setShortcut(shortcut);
    created->setProperty("HelpContext", helpContext);
    if (helpContext > 0)
        created->setWhatsThis(HelpSystem::whatsThisText(helpContext));
    if (handler)
        connect(created, &QAction::triggered, this, [this, handler] { runGuarded(handler); });
    addAction(created);
    return created;
}

// Only direct children of the window are searched, so actions parented elsewhere are not found.
// Callers use the result at once, so every name they pass must already exist.
QAction *TAppMainForm::action(const QString &name) const
{
    return findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
}

void TAppMainForm::createActions()
{
    auto add = [this](const QString &name, const QString &caption, const QKeySequence &shortcut, int help,
                      std::function<void()> handler) { return createAction(name, caption, shortcut, help, handler); };
    // File
    add(u"acFileNew"_s, u"New Standard Exam"_s, QKeySequence(u"Ctrl+N"_s), 318, [this] { acFileNewExecute(); });
    add(u"acFileNewStandard"_s, u"&Standard Exam"_s, {}, 0, [this] { acFileNewStandardExecute(); });
    add(u"acFileNewCaseStudy"_s, u"&Case Study Based Exam"_s, {}, 0, [this] { acFileNewCaseStudyExecute(); });
    add(u"acToolbarNewStandard"_s, u"New &Standard Exam"_s, {}, 0, [this] { acFileNewStandardExecute(); });
    add(u"acToolbarNewCaseStudy"_s, u"New &Case Study Based Exam"_s, {}, 0, [this] { acFileNewCaseStudyExecute(); });
    add(u"acFileOpen"_s, u"&Open..."_s, QKeySequence(u"Ctrl+O"_s), 103, [this] { acFileOpenExecute(); });
    add(u"acFileImport"_s, u"&Import..."_s, {}, 0, [this] {
        // The repaint clears the dropped-down menu from the screen before the modal wizard takes
        // over the event loop.
        menuBar()->repaint();
        {
            // The wizard lives only inside this block, so it and everything it loaded are
            // destroyed before the trim below runs.
            TImportWizardForm wizard(*m_examFile, this);
            messageService().execDialog(wizard);
        }
#ifdef __GLIBC__
        // A large source's lines and parts are freed with the wizard; hand the memory back to
        // the system now instead of keeping it in the process.
        malloc_trim(0);
#endif
    });
    add(u"acFileClose"_s, u"&Close"_s, {}, 0, [this] { acFileCloseExecute(); });
    // A second Close that exists only for its Ctrl+F4 shortcut. createMenus places only
    // acFileClose, so this one appears in no menu.
    add(u"acFileCloseKey"_s, u"Close"_s, QKeySequence(u"Ctrl+F4"_s), 0, [this] { acFileCloseExecute(); });
    add(u"acFileSave"_s, u"&Save"_s, QKeySequence(u"Ctrl+S"_s), 104, [this] { acFileSaveExecute(); });
    add(u"acFileSaveAs"_s, u"Save As..."_s, {}, 0, [this] { acFileSaveAsExecute(); });
    add(u"acFileProperties"_s, u"Propert&ies"_s, {}, 0, [this] { acFilePropertiesExecute(); });
    add(u"acFileExit"_s, u"E&xit"_s, {}, 0, [this] { close(); });
    // Exam
    add(u"acExamNewQuestion"_s, u"New &Question..."_s, QKeySequence(u"Ctrl+Q"_s), 327,
        [this] { acExamNewQuestionExecute(); });
    add(u"acExamDeleteQuestion"_s, u"De&lete Question"_s, {}, 0, [this] { acExamDeleteQuestionExecute(); });
    add(u"acExamNewExam"_s, u"&New Exam"_s, {}, 328, [this] { acExamNewExamExecute(); });
    add(u"acExamDeleteExam"_s, u"&Delete Exam"_s, {}, 0, [this] { acExamDeleteExamExecute(); });
    add(u"acExamNewTestlet"_s, u"New &Testlet"_s, {}, 329, [this] { acExamNewTestletExecute(); });
    // Delete Testlet uses the same handler as Delete Question Set. DeleteBlockCommand takes no
    // kind, and refreshActions decides which of the two is enabled.
    add(u"acExamDeleteTestlet"_s, u"Delete Testlet"_s, {}, 0, [this] { acExamDeleteQuestionSetExecute(); });
    add(u"acExamNewQuestionSet"_s, u"New Question &Set"_s, {}, 330, [this] { acExamNewQuestionSetExecute(); });
    add(u"acExamDeleteQuestionSet"_s, u"Delete Question Set"_s, {}, 0, [this] { acExamDeleteQuestionSetExecute(); });
    // The tag passed here is 1 for up and 2 for down, and MoveCommand receives it unchanged.
    add(u"acExamMoveUp"_s, u"Move &Up"_s, {}, 325, [this] { acExamMoveExecute(1); });
    add(u"acExamMoveDown"_s, u"Move &Down"_s, {}, 326, [this] { acExamMoveExecute(2); });
    add(u"acExamMoveTo"_s, u"Move To..."_s, {}, 0, [this] { acExamMoveToExecute(); });
    // The same tag pair selects the previous node (1) or the next node (2) in neighbourNode.
    add(u"acExamPrevItem"_s, u"&Previous Item"_s, {}, 322, [this] { acNavigationItemExecute(1); });
    add(u"acExamNextItem"_s, u"&Next Item"_s, {}, 323, [this] { acNavigationItemExecute(2); });
    add(u"acGoToItemNumber"_s, u"&Go To..."_s, QKeySequence(u"Ctrl+G"_s), 324, [this] { acGoToItemNumberExecute(); });
    // The plain Delete key. refreshFocusRules enables it only while the explorer tree has focus,
    // so the key still deletes text in editors.
    add(u"acExamDeleteObject"_s, u"Delete"_s, QKeySequence(Qt::Key_Delete), 0, [this] { acExamDeleteObjectExecute(); });
    // The three popup Delete entries reuse the menu handlers. setPopupVisibility shows exactly one
    // of them for node kinds 2, 3 and 4.
    add(u"acExamDeleteExamPopup"_s, u"&Delete"_s, {}, 0, [this] { acExamDeleteExamExecute(); });
    add(u"acExamDeleteQuestionPopUp"_s, u"&Delete"_s, {}, 0, [this] { acExamDeleteQuestionExecute(); });
    add(u"acExamDeleteBlockPopup"_s, u"&Delete"_s, {}, 0, [this] { acExamDeleteQuestionSetExecute(); });
    add(u"acExamProperties"_s, u"&Properties"_s, {}, 0, [this] { acViewPropertiesExecute(); });
    // View
    add(u"acViewToolbarsStandard"_s, u"&Standard"_s, {}, 0, nullptr);
    add(u"acViewToolbarsFormatting"_s, u"&Formatting"_s, {}, 0, nullptr);
    add(u"acViewToolbarNavigation"_s, u"&Navigation"_s, {}, 0, nullptr);
    add(u"acViewToolbarsLock"_s, u"&Lock the Toolbars"_s, {}, 0, [this] { acViewToolbarsLockExecute(); });
    add(u"acViewStatusBar"_s, u"&Status Bar"_s, {}, 0, nullptr);
    add(u"acViewExamExplorer"_s, u"Exam &Explorer"_s, {}, 320, [this] { acViewExamExplorerExecute(); });
    add(u"acViewProperties"_s, u"&Properties Window"_s, {}, 321, [this] { acViewPropertiesExecute(); });
    add(u"acViewPropertiesKey"_s, u"Properties Window"_s, QKeySequence(Qt::Key_F4), 0,
        [this] { acViewPropertiesExecute(); });
    add(u"acViewSetDefaultLayout"_s, u"Set &Default Layout"_s, {}, 0, [this] { acViewSetDefaultLayoutExecute(); });
    add(u"acPropertiesSortCategorized"_s, u"Categorized"_s, {}, 331, [this] { acPropertiesSortExecute(true); });
    add(u"acPropertiesSortAlphabetic"_s, u"Alphabetic"_s, {}, 332, [this] { acPropertiesSortExecute(false); });

    // The tooltip names F4, but the F4 shortcut belongs to acViewPropertiesKey so that
    // refreshFocusRules can switch it off separately.
    action(u"acViewProperties"_s)->setToolTip(u"Properties Window (F4)"_s);
    for (const char16_t *name : {u"acViewToolbarsStandard", u"acViewToolbarsFormatting", u"acViewToolbarNavigation",
                                 u"acViewToolbarsLock", u"acViewStatusBar", u"acViewExamExplorer",
                                 u"acViewProperties", u"acPropertiesSortCategorized", u"acPropertiesSortAlphabetic"})
        action(QString::fromUtf16(name))->setCheckable(true);
    // Everything starts checked except the toolbar lock and Alphabetic. This matches bars that are
    // shown, unlocked toolbars and a categorized inspector.
    for (const char16_t *name : {u"acViewToolbarsStandard", u"acViewToolbarsFormatting", u"acViewToolbarNavigation",
                                 u"acViewStatusBar", u"acViewExamExplorer", u"acViewProperties",
                                 u"acPropertiesSortCategorized"})
        action(QString::fromUtf16(name))->setChecked(true);
    // A QActionGroup is exclusive by default, so checking one sort order unchecks the other.
    auto *sortGroup = new QActionGroup(this);
    sortGroup->addAction(action(u"acPropertiesSortCategorized"_s));
    sortGroup->addAction(action(u"acPropertiesSortAlphabetic"_s));
    // Each pair holds an index into imageActions and an explorer image, so every new-item command
    // shows the picture of the node it creates.
    const int images[][2] = {{0, ExplorerImages::Exam}, {1, ExplorerImages::Question}, {2, ExplorerImages::Testlet},
                             {3, ExplorerImages::QuestionSet}};
    const char16_t *imageActions[] = {u"acExamNewExam", u"acExamNewQuestion", u"acExamNewTestlet",
                                      u"acExamNewQuestionSet"};
    for (const auto &image : images)
        action(QString::fromUtf16(imageActions[image[0]]))->setIcon(DesignerImage(image[1]));
    const std::pair<const char16_t *, QStyle::StandardPixmap> standardIcons[] = {
        {u"acFileNew", QStyle::SP_FileIcon},           {u"acFileNewStandard", QStyle::SP_FileIcon},
        {u"acToolbarNewStandard", QStyle::SP_FileIcon}, {u"acFileNewCaseStudy", QStyle::SP_DirIcon},
        {u"acToolbarNewCaseStudy", QStyle::SP_DirIcon}, {u"acFileOpen", QStyle::SP_DialogOpenButton},
        {u"acFileSave", QStyle::SP_DialogSaveButton},   {u"acExamMoveUp", QStyle::SP_ArrowUp},
        {u"acExamMoveDown", QStyle::SP_ArrowDown},      {u"acExamPrevItem", QStyle::SP_ArrowBack},
        {u"acExamNextItem", QStyle::SP_ArrowForward},   {u"acViewProperties", QStyle::SP_FileDialogDetailedView},
        {u"acViewExamExplorer", QStyle::SP_FileDialogListView},
    };
    for (const auto &[name, pixmap] : standardIcons)
        action(QString::fromUtf16(name))->setIcon(style()->standardIcon(pixmap));
    createCommandActions();
    SetCommandPictures(*this);
}

void TAppMainForm::createMenus()
{
    // The File menu is kept in a member so that rebuildRecentFilesMenu can insert into it and
    // remove from it later.
    m_fileMenu = menuBar()->addMenu(u"&File"_s);
    QMenu *newMenu = m_fileMenu->addMenu(u"New"_s);
    newMenu->addActions({action(u"acFileNewStandard"_s), action(u"acFileNewCaseStudy"_s)});
    m_fileMenu->addActions({action(u"acFileOpen"_s), action(u"acFileImport"_s), action(u"acFileClose"_s)});
    m_fileMenu->addSeparator();
    m_fileMenu->addActions({action(u"acFileSave"_s), action(u"acFileSaveAs"_s)});
    m_fileMenu->addSeparator();
    // These print actions are not created in createActions, so they must exist under these names
    // when this runs.
    m_fileMenu->addActions(
        {action(u"acFilePageSetup"_s), action(u"acFilePrintPreview"_s), action(u"acFilePrint"_s)});
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(action(u"acFileProperties"_s));
    // This separator marks where rebuildRecentFilesMenu puts the recent files: after it and before
    // the separator that follows.
    m_recentFilesSeparator = m_fileMenu->addSeparator();
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(action(u"acFileExit"_s));
    createEditMenu();

    QMenu *view = menuBar()->addMenu(u"&View"_s);
    QMenu *toolbars = view->addMenu(u"&Toolbars"_s);
    toolbars->addActions({action(u"acViewToolbarsStandard"_s), action(u"acViewToolbarsFormatting"_s),
                          action(u"acViewToolbarNavigation"_s)});
    toolbars->addSeparator();
    toolbars->addAction(action(u"acViewToolbarsLock"_s));
    view->addSeparator();
    view->addAction(action(u"acViewStatusBar"_s));
    view->addSeparator();
    view->addActions({action(u"acViewExamExplorer"_s), action(u"acViewProperties"_s)});
    view->addSeparator();
    view->addAction(action(u"acViewSetDefaultLayout"_s));

    QMenu *exam = menuBar()->addMenu(u"E&xam"_s);
    exam->addActions({action(u"acExamNewQuestion"_s), action(u"acExamDeleteQuestion"_s)});
    exam->addSeparator();
    exam->addActions({action(u"acExamNewExam"_s), action(u"acExamDeleteExam"_s)});
    exam->addSeparator();
    exam->addActions({action(u"acExamNewTestlet"_s), action(u"acExamDeleteTestlet"_s)});
    exam->addSeparator();
    exam->addActions({action(u"acExamNewQuestionSet"_s), action(u"acExamDeleteQuestionSet"_s)});
    exam->addSeparator();
    exam->addActions({action(u"acExamMoveUp"_s), action(u"acExamMoveDown"_s), action(u"acExamMoveTo"_s)});
    exam->addSeparator();
    exam->addActions({action(u"acExamPrevItem"_s), action(u"acExamNextItem"_s), action(u"acGoToItemNumber"_s)});
    createHelpMenu();
}

void TAppMainForm::createToolbars()
{
    // Each toolbar gets an object name, which QMainWindow needs in order to save and restore its
    // position.
    StandardToolbar = new QToolBar(u"Standard"_s, this);
    StandardToolbar->setObjectName(u"StandardToolbar"_s);
    tbsFileNew = new QToolButton(StandardToolbar);
    tbsFileNew->setObjectName(u"tbsFileNew"_s);
    tbsFileNew->setDefaultAction(action(u"acFileNew"_s));
    // In MenuButtonPopup mode a click runs acFileNew, which repeats the last kind chosen, while
    // the arrow opens both choices.
    tbsFileNew->setPopupMode(QToolButton::MenuButtonPopup);
    auto *newMenu = new QMenu(tbsFileNew);
    newMenu->addActions({action(u"acToolbarNewStandard"_s), action(u"acToolbarNewCaseStudy"_s)});
    tbsFileNew->setMenu(newMenu);
    StandardToolbar->addWidget(tbsFileNew);
    StandardToolbar->addActions({action(u"acFileOpen"_s), action(u"acFileSave"_s)});
    StandardToolbar->addSeparator();
    StandardToolbar->addActions({action(u"acFilePrint"_s), action(u"acFilePrintPreview"_s)});
    StandardToolbar->addSeparator();
    StandardToolbar->addActions({action(u"acEditCut"_s), action(u"acEditCopy"_s), action(u"acEditPaste"_s)});
    StandardToolbar->addSeparator();
    StandardToolbar->addActions({action(u"acEditUndo"_s), action(u"acEditRedo"_s)});
    StandardToolbar->addSeparator();
    StandardToolbar->addActions({action(u"acEditFind"_s), action(u"acEditReplace"_s)});
    StandardToolbar->addSeparator();
    StandardToolbar->addAction(action(u"acEditInsertImage"_s));
    StandardToolbar->addSeparator();
    StandardToolbar->addActions({action(u"acViewExamExplorer"_s), action(u"acViewProperties"_s)});
    StandardToolbar->addSeparator();
    StandardToolbar->addAction(action(u"acHelpContents"_s));
    addToolBar(Qt::TopToolBarArea, StandardToolbar);

    NavigationToolbar = new QToolBar(u"Navigation"_s, this);
    NavigationToolbar->setObjectName(u"NavigationToolbar"_s);
    NavigationToolbar->addActions({action(u"acExamPrevItem"_s), action(u"acExamNextItem"_s)});
    NavigationToolbar->addSeparator();
    NavigationToolbar->addAction(action(u"acGoToItemNumber"_s));
    addToolBar(Qt::TopToolBarArea, NavigationToolbar);

    // The break places the Formatting toolbar on a new row below Standard and Navigation.
    addToolBarBreak(Qt::TopToolBarArea);
    FormattingToolbar = new QToolBar(u"Formatting"_s, this);
    FormattingToolbar->setObjectName(u"FormattingToolbar"_s);
    lblFontStyle = new QLabel(u" Font Style: "_s, FormattingToolbar);
    tbfFontStyle = new QComboBox(FormattingToolbar);
    tbfFontStyle->setObjectName(u"tbfFontStyle"_s);
    tbfFontStyle->addItems({u"Ordinary Font"_s, u"Monospaced Font"_s});
    tbfFontStyle->setFixedWidth(140);
    tbfFontSize = new QComboBox(FormattingToolbar);
    tbfFontSize->setObjectName(u"tbfFontSize"_s);
    tbfFontSize->addItems({u"Small"_s, u"Normal"_s, u"Large"_s});
    tbfFontSize->setFixedWidth(100);
    FormattingToolbar->addWidget(lblFontStyle);
    FormattingToolbar->addWidget(tbfFontStyle);
    FormattingToolbar->addWidget(tbfFontSize);
    createCommandToolbars();
    addToolBar(Qt::TopToolBarArea, FormattingToolbar);

    // The two panel toolbars are not created here, so they must already exist before
    // createToolbars runs.
    ExamExplorerToolbar->addActions({action(u"acExamNewExam"_s), action(u"acExamNewQuestion"_s)});
    ExamExplorerToolbar->addSeparator();
    ExamExplorerToolbar->addActions({action(u"acExamNewTestlet"_s), action(u"acExamNewQuestionSet"_s)});
    ExamExplorerToolbar->addSeparator();
    ExamExplorerToolbar->addActions({action(u"acExamMoveUp"_s), action(u"acExamMoveDown"_s)});
    PropertiesToolbar->addActions({action(u"acPropertiesSortCategorized"_s), action(u"acPropertiesSortAlphabetic"_s)});
}

void TAppMainForm::createPopupMenus()
{
    // The explorer popup holds the commands for every node kind. setPopupVisibility hides the ones
    // that do not fit the selected node before each showing.
    mnuExamExplorer = new QMenu(this);
    mnuExamExplorer->setObjectName(u"mnuExamExplorer"_s);
    mnuExamExplorer->addActions({action(u"acExamNewExam"_s), action(u"acExamNewQuestion"_s),
                                 action(u"acExamNewTestlet"_s), action(u"acExamNewQuestionSet"_s)});
    mnuExamExplorer->addSeparator();
    mnuExamExplorer->addActions({action(u"acExamMoveUp"_s), action(u"acExamMoveDown"_s), action(u"acExamMoveTo"_s)});
    mnuExamExplorer->addSeparator();
    mnuExamExplorer->addActions({action(u"acExamDeleteExamPopup"_s), action(u"acExamDeleteQuestionPopUp"_s),
                                 action(u"acExamDeleteBlockPopup"_s)});
    mnuExamExplorer->addSeparator();
    mnuExamExplorer->addActions({action(u"acExamProperties"_s), action(u"acFileProperties"_s)});

    // A template menu. Toolbars show it directly, and createPopupMenu copies its actions into a
    // new menu each time.
    mnuToolbarsPopUp = new QMenu(this);
    mnuToolbarsPopUp->setObjectName(u"mnuToolbarsPopUp"_s);
    mnuToolbarsPopUp->addActions({action(u"acViewToolbarsStandard"_s), action(u"acViewToolbarsFormatting"_s),
                                  action(u"acViewToolbarNavigation"_s)});
    mnuToolbarsPopUp->addSeparator();
    mnuToolbarsPopUp->addAction(action(u"acViewToolbarsLock"_s));
}

void TAppMainForm::connectSignals()
{
    // Binds in both directions: the check shows or hides the bar, and a bar that disappears while
    // its window is visible clears the check.
    auto bindToolbar = [this](const QString &actionName, QToolBar *toolbar) {
        QAction *toggle = action(actionName);
        connect(toggle, &QAction::toggled, toolbar, &QToolBar::setVisible);
        connect(toolbar, &QToolBar::visibilityChanged, toggle, [this, toggle, toolbar] {
            // The print preview hides and shows the toolbars itself; their checks stay.
            if (m_previewMode == 1 || m_hiddenForPreview.contains(QPointer<QWidget>(toolbar)))
                return;
            // Minimizing or hiding the whole window also hides the bar, but its parent is then
            // invisible too, so the check stays and the bar returns with the window.
            if (!toolbar->isVisible() && toolbar->parentWidget() && toolbar->parentWidget()->isVisible())
                toggle->setChecked(false);
        });
    };
    bindToolbar(u"acViewToolbarsStandard"_s, StandardToolbar);
    bindToolbar(u"acViewToolbarsFormatting"_s, FormattingToolbar);
    bindToolbar(u"acViewToolbarNavigation"_s, NavigationToolbar);
    connect(action(u"acViewStatusBar"_s), &QAction::toggled, statusBar(), &QStatusBar::setVisible);
    connect(m_examTree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &position) { showExplorerPopup(position); });
    // Changing the current tree node changes which commands apply, so a refresh is scheduled.
    connect(m_examTree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { scheduleRefresh(); });
    // A change of focus decides whether Del and F4 are active (see refreshFocusRules), so every
    // change of focus schedules a refresh.
    m_applicationConnections.append(connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // A long cell's paged view keeps its selection apart from its editor's: Cut and Copy
        // follow it too.
        if (auto *paged = now ? qobject_cast<RichTextPagedView *>(now->parentWidget()) : nullptr)
            connect(paged, &RichTextPagedView::selectionChanged, this, &TAppMainForm::scheduleRefresh,
                    Qt::UniqueConnection);
        scheduleRefresh();
    }));
    // The tree can leave its hover state while the window is being destroyed: the dock repaints
    // without a reach into the window.
    connect(m_examTree, &ExplorerView::OnEnter, ExamExplorer, [dock = ExamExplorer] { dock->update(); });
    connect(m_examTree, &ExplorerView::OnExit, ExamExplorer, [dock = ExamExplorer] { dock->update(); });
    for (QToolBar *toolbar : {StandardToolbar, NavigationToolbar, FormattingToolbar}) {
        // With a custom policy the toolbar emits its own signal, and position arrives in toolbar
        // coordinates, which are mapped to global coordinates for popup.
        toolbar->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(toolbar, &QToolBar::customContextMenuRequested, this,
                [this, toolbar](const QPoint &position) { mnuToolbarsPopUp->popup(toolbar->mapToGlobal(position)); });
    }
}

// ---- the popup of the explorer -------------------------------------------------------------

void TAppMainForm::setPopupVisibility()
{
    // With no selected node the visibility is left as it was.
    ExplorerNode *node = m_examFile->GetSelectedNode();
    if (!node)
        return;
    const quint8 kind = node->Kind();
    const bool caseStudy = m_examFile->FileKind() == 1;
    auto show = [this](const char16_t *name, bool visible) { action(QString::fromUtf16(name))->setVisible(visible); };
    show(u"acExamNewExam", kind == 1);
    // Example: a kind 2 node in a case study file shows New Testlet and New Question Set but not
    // New Question, while a kind 3 node shows New Question in either kind of file.
    show(u"acExamNewQuestion", (kind == 2 && !caseStudy) || kind == 3);
    show(u"acExamNewTestlet", kind == 2 && caseStudy);
    show(u"acExamNewQuestionSet", kind == 2 && caseStudy);
    show(u"acExamMoveUp", kind >= 2);
    show(u"acExamMoveDown", kind >= 2);
    show(u"acExamMoveTo", kind >= 3);
    show(u"acExamDeleteExamPopup", kind == 2);
    show(u"acExamDeleteQuestionPopUp", kind == 4);
    show(u"acExamDeleteBlockPopup", kind == 3);
    show(u"acExamProperties", kind >= 3);
    show(u"acFileProperties", kind == 1);
}

// Runs the same two steps that showExplorerPopup runs before opening the menu, without reselecting
// any node.
void TAppMainForm::PrepareExplorerPopup()
{
    refreshActions();
    setPopupVisibility();
}

void TAppMainForm::showExplorerPopup(const QPoint &position)
{
    runGuarded([this, position] {
        // A right click on a node selects it first, so the states are computed for that node. A
        // click on empty space keeps the current selection.
        if (ExplorerNode *node = m_examFile->Tree().NodeAt(position)) {
            m_examFile->SelectNode(node);
            m_examTree->setFocus();
        }
        refreshActions();
        setPopupVisibility();
    });
    // exec blocks until the menu closes. The position comes from the tree's context-menu signal,
    // so it is mapped through the viewport.
    mnuExamExplorer->exec(m_examTree->viewport()->mapToGlobal(position));
    // The menu and the toolbars share the actions: the menu bar shows every command again.
    for (const char16_t *name : {u"acExamNewExam", u"acExamNewQuestion", u"acExamMoveUp", u"acExamMoveDown",
                                 u"acExamMoveTo", u"acFileProperties"})
        action(QString::fromUtf16(name))->setVisible(true);
    // The case-study commands are not simply made visible again; they follow the file kind,
    // because standard files keep them hidden.
    SetCaseStudyCommandsVisible(m_examFile->IsOpen() && m_examFile->FileKind() == 1);
}

// ---- the recent files --------------------------------------------------------------------

void TAppMainForm::RecentFilesChanged()
{
    rebuildRecentFilesMenu();
}

void TAppMainForm::rebuildRecentFilesMenu()
{
    // Out of the menu at once, freed later: a later removal alone leaves the old entries beside
    // the new ones when the list changes before the event loop runs (a file from the command
    // line), and the entry whose click got here may still be in use.
    for (QAction *entry : std::as_const(m_recentFileActions)) {
        if (m_fileMenu)
            m_fileMenu->removeAction(entry);
        entry->deleteLater();
    }
    m_recentFileActions.clear();
    if (!m_fileMenu || !m_examFile)
        return;
    const QStringList files = m_examFile->MRU().Items();
    // The entries go in front of whatever follows the separator. If nothing follows, value() gives
    // null and insertAction appends them.
    QAction *before = m_fileMenu->actions().value(m_fileMenu->actions().indexOf(m_recentFilesSeparator) + 1);
    for (int i = 0; i < files.size(); ++i) {
        // Example: the second file, a.oxa, is shown as "&2 a.oxa" with Alt+2 as its accelerator,
        // and the action is named mruMain2.
        auto *entry = new QAction(u"&%1 %2"_s.arg(i + 1).arg(files.at(i)), m_fileMenu);
        entry->setObjectName(u"mruMain"_s + QString::number(i + 1));
        // The path is captured by value, so each entry keeps its own file after the list goes out
        // of scope.
        const QString path = files.at(i);
        connect(entry, &QAction::triggered, this, [this, path] {
            // Recent files cannot be opened during print preview, even though the entries stay
            // enabled.
            if (m_previewMode == 1)
                return;
            runGuarded([this, path] { m_examFile->OpenRecentFile(path); });
        });
        m_fileMenu->insertAction(before, entry);
        m_recentFileActions.append(entry);
    }
}

// ---- the update handlers -------------------------------------------------------------------

void TAppMainForm::SetCaseStudyCommandsVisible(bool visible)
{
    for (const char16_t *name : {u"acExamNewTestlet", u"acExamDeleteTestlet", u"acExamNewQuestionSet",
                                 u"acExamDeleteQuestionSet"})
        action(QString::fromUtf16(name))->setVisible(visible);
    // Changing visibility does not change enablement, so a refresh is scheduled to bring both into
    // line.
    scheduleRefresh();
}

// Tag 2 moves to the next node and any other tag to the previous one. A null node gives null.
ExplorerNode *TAppMainForm::neighbourNode(ExplorerNode *node, int tag) const
{
    if (!node)
        return nullptr;
    return tag == 2 ? node->NextInTree() : node->PreviousInTree();
}

void TAppMainForm::refreshActions()
{
    // The window's teardown closes the document, which lets pending refreshes run.
    if (!m_examFile)
        return;
    const bool preview = m_previewMode == 1;
    const bool open = m_examFile->IsOpen();
    // Only an open file can be a case study, so a closed file disables every case-study command
    // below.
    const bool caseStudy = open && m_examFile->FileKind() == 1;
    ExplorerNode *node = m_examFile->GetSelectedNode();
    // Kind 0 stands for no selection. It fails every kind test below, so no node-specific command
    // is enabled.
    const quint8 kind = node ? node->Kind() : 0;
    DocumentItem *item = node ? node->Item() : nullptr;
    auto *block = dynamic_cast<TQuestionSet *>(item);
    auto enable = [this](const char16_t *name, bool enabled) { action(QString::fromUtf16(name))->setEnabled(enabled); };

    // Every command that changes the document or shows a panel is off in print preview.
    for (const char16_t *name : {u"acFileNew", u"acFileNewStandard", u"acFileNewCaseStudy", u"acToolbarNewStandard",
                                 u"acToolbarNewCaseStudy", u"acFileOpen", u"acFileImport"})
        enable(name, !preview);
    for (const char16_t *name : {u"acFileClose", u"acFileCloseKey", u"acFileSave", u"acFileSaveAs", u"acExamNewExam",
                                 u"acFileProperties", u"acGoToItemNumber"})
        enable(name, open && !preview);

    // Example: in a standard file a selected kind 4 node enables New Question, while in a case
    // study only kinds 3 and 4 do.
    enable(u"acExamNewQuestion", open && !preview && (caseStudy ? kind >= 3 : kind == 2 || kind == 4));
    enable(u"acExamNewTestlet", caseStudy && !preview && kind >= 2);
    enable(u"acExamNewQuestionSet", caseStudy && !preview && kind >= 2);
    enable(u"acExamDeleteExam", kind == 2 && !preview);
    enable(u"acExamDeleteExamPopup", kind == 2 && !preview);
    enable(u"acExamDeleteQuestion", kind == 4 && !preview);
    enable(u"acExamDeleteQuestionPopUp", kind == 4 && !preview);
    // Block kind 0 is the kind New Question Set creates (NewBlockCommand(0)), and kind 1 is the
    // kind New Testlet creates.
    enable(u"acExamDeleteQuestionSet", block && block->Kind() == 0 && !preview);
    enable(u"acExamDeleteTestlet", block && block->Kind() == 1 && !preview);
    enable(u"acExamDeleteBlockPopup", block && caseStudy && !preview);

    // Both flags start true, so a node that is not a question, block or exam enables neither move.
    bool isFirst = true;
    bool isLast = true;
    if (auto *question = dynamic_cast<TQuestion *>(item)) {
        // A question counts the siblings in whichever owner holds it, an exam or a question set.
        // Example: index 2 of 3 gives isFirst false and isLast true, so Move Up is on and Move
        // Down is off.
        const int count = question->OwnerKind() == TQuestion::Owner::Exam ? question->Exam()->Count()
                                                                          : question->QuestionSet()->Count();
        isFirst = question->Index() == 0;
        isLast = question->Index() >= count - 1;
    } else if (block) {
        isFirst = block->Index() == 0;
        isLast = block->Index() >= block->Exam()->BlockCount() - 1;
    } else if (auto *exam = dynamic_cast<TExam *>(item)) {
        isFirst = exam->Index() == 0;
        isLast = exam->Index() >= m_examFile->Exams().Count() - 1;
    }
    enable(u"acExamMoveUp", kind >= 2 && !isFirst && !preview);
    enable(u"acExamMoveDown", kind >= 2 && !isLast && !preview);
    enable(u"acExamMoveTo", kind >= 3 && !preview);
    // Previous and Next are enabled only when neighbourNode actually finds a node in that
    // direction.
    enable(u"acExamPrevItem", node && !preview && neighbourNode(node, 1));
    enable(u"acExamNextItem", node && !preview && neighbourNode(node, 2));
    refreshFocusRules();
    for (const char16_t *name : {u"acViewProperties", u"acExamProperties", u"acViewExamExplorer",
                                 u"acViewSetDefaultLayout", u"acPropertiesSortCategorized",
                                 u"acPropertiesSortAlphabetic"})
        enable(name, !preview);
    refreshCommandActions(preview, open);
    refreshPrintActions();
}

void TAppMainForm::refreshFocusRules()
{
    const bool preview = m_previewMode == 1;
    // Del deletes explorer items only while the tree has the focus.
    action(u"acExamDeleteObject"_s)->setEnabled(m_examTree->hasFocus() && !preview);
    // F4 belongs to the inspector while it or its in-place editor has the focus: it drops the
    // value list or opens the dialog of the row.
    QWidget *inspector = m_inspector->widget();
    QWidget *focus = QApplication::focusWidget();
    // isAncestorOf also covers the inspector's in-place editors, which are child widgets of it.
    const bool inInspector = inspector && focus && (focus == inspector || inspector->isAncestorOf(focus));
    // While the inspector has focus, the window shortcut is disabled, so F4 reaches the inspector
    // itself. A missing inspector widget also disables it.
    action(u"acViewPropertiesKey"_s)->setEnabled(inspector && !inInspector && !preview);
}

QMenu *TAppMainForm::createPopupMenu()
{
    // The print preview's toolbar is shown only by the preview; the panels have their own
    // commands on the View menu.
    if (m_previewMode == 1 || !mnuToolbarsPopUp)
        return nullptr;
    auto *popup = new QMenu(this);
    popup->setObjectName(u"mnuToolbarsPopUp"_s);
    // The new menu shares the template's actions, so their checks and states stay in step with the
    // View menu.
    popup->addActions(mnuToolbarsPopUp->actions());
    return popup;
}

// ---- the command handlers ------------------------------------------------------------------

void TAppMainForm::SetNewFileKind(quint8 kind)
{
    // Choosing the kind already in use leaves the button's text and icon as they are.
    if (kind == m_newFileKind)
        return;
    m_newFileKind = kind;
    QAction *chosen = action(kind == 0 ? u"acFileNewStandard"_s : u"acFileNewCaseStudy"_s);
    QAction *button = action(u"acFileNew"_s);
    button->setText(kind == 0 ? u"New Standard Exam"_s : u"New Case Study Based Exam"_s);
    button->setToolTip(button->text());
    // The button takes the icon of the chosen action, so it shows the same picture as that kind's
    // menu entry.
    button->setIcon(chosen->icon());
}

void TAppMainForm::acFileNewExecute()
{
    // Repeats the kind chosen last. Every value other than 1 creates a standard file.
    if (m_newFileKind == 1)
        acFileNewCaseStudyExecute();
    else
        acFileNewStandardExecute();
}

void TAppMainForm::acFileNewStandardExecute()
{
    SetNewFileKind(0);
    m_examFile->NewFileWithPrompt(0);
}

void TAppMainForm::acFileNewCaseStudyExecute()
{
    SetNewFileKind(1);
    m_examFile->NewFileWithPrompt(1);
}

void TAppMainForm::acFileOpenExecute()
{
    menuBar()->repaint();
    QFileDialog dialog(this);
    dialog.setObjectName(u"OpenDialog"_s);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(u"Orvanta Suite Files (*.oxa)"_s);
    dialog.setDefaultSuffix(u"oxa"_s);
    // An empty list means the dialog was cancelled. Otherwise only the first chosen file is
    // opened.
    const QStringList chosen = RunOpenDialog(dialog);
    if (chosen.isEmpty())
        return;
    m_examFile->OpenFileWithPrompt(chosen.first());
}

void TAppMainForm::acFileCloseExecute()
{
    m_examFile->CloseCommand();
}

void TAppMainForm::acFileSaveExecute()
{
    m_examFile->SaveCommand();
}

void TAppMainForm::acFileSaveAsExecute()
{
    menuBar()->repaint();
    m_examFile->SaveAsCommand();
}

void TAppMainForm::acExamNewQuestionExecute()
{
    m_examFile->NewQuestionCommand();
}

void TAppMainForm::acExamNewExamExecute()
{
    m_examFile->NewExamCommand();
}

void TAppMainForm::acExamNewTestletExecute()
{
    // Block kind 1 is the testlet, matching the Delete Testlet check in refreshActions.
    m_examFile->NewBlockCommand(1);
}

void TAppMainForm::acExamNewQuestionSetExecute()
{
    // Block kind 0 is the question set.
    m_examFile->NewBlockCommand(0);
}

void TAppMainForm::acExamDeleteQuestionExecute()
{
    m_examFile->DeleteQuestionCommand();
}

void TAppMainForm::acExamDeleteExamExecute()
{
    m_examFile->DeleteExamCommand();
}

void TAppMainForm::acExamDeleteQuestionSetExecute()
{
    m_examFile->DeleteBlockCommand();
}

void TAppMainForm::acExamDeleteObjectExecute()
{
    m_examFile->DeleteObjectCommand();
}

void TAppMainForm::acExamMoveExecute(int tag)
{
    m_examFile->MoveCommand(tag);
}

void TAppMainForm::acExamMoveToExecute()
{
    m_examFile->MoveToCommand();
}

void TAppMainForm::acNavigationItemExecute(int tag)
{
    m_formatControl->Detach();
    ExplorerNode *target = neighbourNode(m_examFile->GetSelectedNode(), tag);
    // When there is no neighbour the selection stays where it is, although the format control has
    // already been detached.
    if (!target)
        return;
    m_examFile->SelectNode(target);
    m_examTree->setFocus();
}

void TAppMainForm::acViewExamExplorerExecute()
{
    {
        // The lock exists only for the show and raise; its scope ends before focus moves or the
        // tree scrolls.
        const WorkAreaUpdate lock(*this);
        ExamExplorer->show();
        ExamExplorer->raise();
    }
    // The command shows the panel; choosing it again does not hide it.
    action(u"acViewExamExplorer"_s)->setChecked(true);
    // Focus and scrolling happen only when the panel really is visible and the tree is enabled.
    if (ExamExplorer->isVisible() && m_examTree->isEnabled()) {
        m_examTree->setFocus();
        m_examFile->Tree().ScrollTo(m_examFile->GetSelectedNode());
    }
}

void TAppMainForm::acViewPropertiesExecute()
{
    ShowPropertiesWindow();
}

void TAppMainForm::acPropertiesSortExecute(bool categorized)
{
    // The inspector selection is saved before the inspector's order changes.
    m_examFile->SaveInspectorSelection();
    m_inspector->SetCategorized(categorized);
    // The checks are read back from the inspector, so they show the order it actually holds.
    action(u"acPropertiesSortCategorized"_s)->setChecked(m_inspector->IsCategorized());
    action(u"acPropertiesSortAlphabetic"_s)->setChecked(!m_inspector->IsCategorized());
}
