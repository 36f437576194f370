/*
 * Builds and runs the exam designer's main window: FormCreate creates the work area, status bar,
 * explorer and properties docks, the document controller, the frame collection and the tree
 * painter in an order where each step uses what earlier steps made. Later on, the window saves and
 * restores its dock and toolbar layout in the registry, and it holds a counted redraw lock over
 * the work area. An application-wide event filter keeps the key-state panels, the bound editor and
 * the focus rules current. The window also serves the document controller as its host, with status
 * texts, progress, comment labels and optional injected dialogs. The destructor undoes the wiring
 * in reverse.
 */
#include "MainFormUnit.h"

#include "ExplorerNode.h"
#include "ExplorerView.h"
#include "FrameCollection.h"
#include "DesignerPropertyGrid.h"
#include "OXARVF.h"
#include "PreviewPages.h"

#include <BuiltInStyles.h>
#include <CreateTreeFrameUnit.h>
#include <ExhibitEditorFormUnit.h>
#include <FileDialogs.h>
#include <FileNameText.h>
#include <FrameInterface.h>
#include <HelpSystem.h>
#include <OXAComponents.h>
#include <OXAMessageDialog.h>
#include <OXAProgressBar.h>
#include <OXAUtils.h>
#include <Registry.h>
#include <RichTextView.h>
#include <TreePicturePainter.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPrinter>
#include <QSplitter>
#include <QStatusBar>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

// Set by the constructor, and cleared by the destructor only while it still points to that window.
TAppMainForm *AppMainForm = nullptr;

namespace {

// layoutKey holds the user's layout; defaultLayoutKey holds the layout the window had when
// LoadLayout last ran, before the user's one was applied.
const QString layoutKey = u"Software\\Orvanta Suite\\Layout"_s;
const QString defaultLayoutKey = u"Software\\Orvanta Suite\\DefaultLayout"_s;
const QString positionsValue = u"Positions"_s;
// Sizes used by Set Default Layout and as fallbacks: the work-area splitter height, the comment
// panel height and the inspector divider.
constexpr int defaultPaneHeight = 140;
constexpr int defaultCommentHeight = 60;
constexpr int defaultDivider = 50;

struct StatusPanelLayout
{
    const char16_t *hint;
    int width; // 0 stretches
};

// Seven panels in index order; other code relies on their places: 2 shows the section as plain
// text, 3 holds the progress bar, and 4 and 5 show the Caps Lock and Num Lock states.
const StatusPanelLayout statusPanels[] = {
    {u"Current Position", 180}, {u"Question Type", 120}, {u"Section", 0}, {u"Progress Bar", 70},
    {u"Caps Lock", 32},         {u"Num Lock", 32},       {nullptr, 20},
};

} // namespace

// AppMainForm is set before FormCreate so code that runs while the window is being built can
// already reach it; dialogs may replace the exhibit editor and the first-question filler.
TAppMainForm::TAppMainForm(const QStringList &arguments, Dialogs dialogs, QWidget *parent)
    : TUIStateMainForm(parent)
    , m_dialogs(std::move(dialogs))
    , m_arguments(arguments)
{
    AppMainForm = this;
    setObjectName(u"AppMainForm"_s);
    rvsMain = makeBuiltInStyleTable();
    resize(686, 391 + 100);
    FormCreate();
}

// Connections and event filters are removed first, so no event reaches members while they are
// being destroyed.
TAppMainForm::~TAppMainForm()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_applicationConnections))
        disconnect(connection);
    qApp->removeEventFilter(this);
    ExamExplorer->removeEventFilter(this);
    Properties->removeEventFilter(this);
    m_inspector->widget()->removeEventFilter(this);
    // The frame collection goes before the document controller, which must not reach it then.
    m_examFile->SetFrameCollection(nullptr);
    m_frameCollection.reset();
    m_examFile.reset();
    if (AppMainForm == this)
        AppMainForm = nullptr;
}

// The steps run in dependency order: the document controller needs the tree and the inspector, the
// frame collection needs the controller, the render tree needs the frame collection, and the find
// and print actions need the menus.
void TAppMainForm::FormCreate()
{
    HelpSystem::setHelpFolder(QCoreApplication::applicationDirPath());
    // The redraw count and the modes are set before any widget exists, since the steps below
    // already read them.
    m_redrawLockCount = 0;
    m_previewMode = 0;
    m_newFileKind = 0;
    CreateWorkArea();
    CreateSearchView();
    createStatusBar();
    createActions();
    CreateExamExplorer();
    CreateInspector();
    m_applicationConnections.append(
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                ApplicationActivate();
            else if (state == Qt::ApplicationInactive)
                ApplicationDeactivate();
        }));
    setAcceptDrops(true);
    CreateExamFile();
    CreateFrameCollection();
    CreateRenderTree();
    createMenus();
    createToolbars();
    createPopupMenus();
    createFindAndPrintActions();
    CreatePrintPreview();
    connectSignals();
    SetCaseStudyCommandsVisible(false);
    rebuildRecentFilesMenu();
    // Keys and clicks anywhere in the program: the key-state panels, the editor the formatting
    // commands work on and the rules that follow the focus are brought up to date before them.
    qApp->installEventFilter(this);
    // The first command refresh is posted, so it runs once the event loop starts.
    scheduleRefresh();
}

void TAppMainForm::CreateWorkArea()
{
    m_workPanel = new TFlatPanel(this);
    m_workPanel->setObjectName(u"WorkPanel"_s);
    m_workPanel->SetBevelOuter(TBevelCut::bvNone);
    m_workPanel->SetBorderStyle(TBorderStyle::bsNone);
    m_workPanel->SetCtl3D(false);
    m_workPanel->SetEraseBkgnd(false);
    setCentralWidget(m_workPanel);
    // Until a document opens, the work area is painted a fixed grey.
    SetDocumentLook(false);
}

void TAppMainForm::CreateSearchView()
{
    m_searchView = new RichTextView(rvsMain, this);
    m_searchView->setObjectName(u"SearchView"_s);
    m_searchView->hide();
}

void TAppMainForm::createStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(u"sbMain"_s);
    bar->setSizeGripEnabled(false);
    // The loop bound is the seven entries of statusPanels; a panel with width 0 stretches and is
    // at least 20 pixels wide.
    for (int i = 0; i < 7; ++i) {
        const StatusPanelLayout &layoutOfPanel = statusPanels[i];
        auto *panel = new QLabel(bar);
        panel->setObjectName(u"sbMainPanel"_s + QString::number(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (layoutOfPanel.hint)
            panel->setToolTip(QString::fromUtf16(layoutOfPanel.hint));
        if (layoutOfPanel.width > 0)
            panel->setFixedWidth(layoutOfPanel.width);
        else
            panel->setMinimumWidth(20);
        if (i == 2)
            panel->setTextFormat(Qt::PlainText);
        m_statusPanels.append(panel);
        bar->addPermanentWidget(panel, layoutOfPanel.width > 0 ? 0 : 1);
    }
    // The progress bar fills panel 3, inside a 1-pixel margin.
    pgProgress = new TOXAProgressBar(m_statusPanels.at(3));
    pgProgress->setObjectName(u"pgProgress"_s);
    pgProgress->SetMin(0);
    pgProgress->SetMax(100);
    pgProgress->SetPosition(0);
    auto *layout = new QVBoxLayout(m_statusPanels.at(3));
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(pgProgress);
    m_statusPanels.at(4)->setText(u"CAP"_s);
    m_statusPanels.at(5)->setText(u"NUM"_s);
    m_statusPanels.at(4)->setAlignment(Qt::AlignCenter);
    m_statusPanels.at(5)->setAlignment(Qt::AlignCenter);
    UpdateKeyStatePanels();
}

void TAppMainForm::CreateExamExplorer()
{
    ExamExplorer = new QDockWidget(u"Exam Explorer"_s, this);
    ExamExplorer->setObjectName(u"ExamExplorer"_s);
    ExamExplorer->setMinimumSize(60, 60);
    HelpSystem::setHelpContext(ExamExplorer, 300);
    auto *content = new QWidget(ExamExplorer);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ExamExplorerToolbar = new QToolBar(content);
    ExamExplorerToolbar->setObjectName(u"ExamExplorerToolbar"_s);
    ExamExplorerToolbar->setIconSize(QSize(16, 16));
    layout->addWidget(ExamExplorerToolbar);
    auto *line = new QLabel(content);
    line->setFixedHeight(1);
    line->setStyleSheet(u"background: palette(mid);"_s);
    layout->addWidget(line);
    m_examTree = new ExplorerView(content);
    m_examTree->setObjectName(u"ExamTree"_s);
    m_examTree->SetBorderStyle(TBorderStyle::bsSingle);
    m_examTree->SetCtl3D(false);
    m_examTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_examTree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_examTree->setIconSize(QSize(16, 16));
    layout->addWidget(m_examTree, 1);
    ExamExplorer->setWidget(content);
    // Giving focus to the dock passes it on to the tree.
    ExamExplorer->setFocusProxy(m_examTree);
    // Closing the panel clears the check of its View command.
    ExamExplorer->installEventFilter(this);
    addDockWidget(Qt::LeftDockWidgetArea, ExamExplorer);
    resizeDocks({ExamExplorer}, {267}, Qt::Horizontal);
}

void TAppMainForm::CreateInspector()
{
    Properties = new QDockWidget(u"Properties"_s, this);
    Properties->setObjectName(u"Properties"_s);
    Properties->setMinimumSize(60, 60);
    HelpSystem::setHelpContext(Properties, 301);
    auto *content = new QWidget(Properties);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PropertiesToolbar = new QToolBar(content);
    PropertiesToolbar->setObjectName(u"PropertiesToolbar"_s);
    layout->addWidget(PropertiesToolbar);
    splProperties = new QSplitter(Qt::Vertical, content);
    splProperties->setObjectName(u"splProperties"_s);
    splProperties->setHandleWidth(3);
    // The splitter's parts cannot be collapsed, so the comment panel cannot vanish by dragging.
    splProperties->setChildrenCollapsible(false);
    pnlPropertiesHost = new QWidget(splProperties);
    pnlPropertiesHost->setObjectName(u"pnlPropertiesHost"_s);
    pnlComment = new TFlatPanel(splProperties);
    pnlComment->setObjectName(u"pnlComment"_s);
    pnlComment->SetBorderStyle(TBorderStyle::bsSingle);
    pnlComment->SetCtl3D(false);
    pnlComment->SetBevelOuter(TBevelCut::bvNone);
    auto *commentLayout = new QVBoxLayout(pnlComment);
    // The name's line and three lines of its description fill the panel's 60 pixels.
    commentLayout->setContentsMargins(4, 2, 4, 2);
    commentLayout->setSpacing(0);
    lblPropertyName = new QLabel(pnlComment);
    lblPropertyName->setObjectName(u"lblPropertyName"_s);
    QFont bold = lblPropertyName->font();
    bold.setBold(true);
    lblPropertyName->setFont(bold);
    lblPropertyDesc = new QLabel(pnlComment);
    lblPropertyDesc->setObjectName(u"lblPropertyDesc"_s);
    lblPropertyDesc->setWordWrap(true);
    lblPropertyDesc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    commentLayout->addWidget(lblPropertyName);
    commentLayout->addWidget(lblPropertyDesc, 1);
    splProperties->addWidget(pnlPropertiesHost);
    splProperties->addWidget(pnlComment);
    // Extra height goes to the property grid's host; the comment panel keeps its height.
    splProperties->setStretchFactor(0, 1);
    splProperties->setStretchFactor(1, 0);
    splProperties->setSizes({300, defaultCommentHeight});
    layout->addWidget(splProperties, 1);
    Properties->setWidget(content);
    addDockWidget(Qt::LeftDockWidgetArea, Properties);
    resizeDocks({Properties}, {267}, Qt::Horizontal);
    // The inspector is built inside the host panel, and its divider starts at the default.
    m_inspector = std::make_unique<DesignerInspector>(pnlPropertiesHost);
    m_inspector->SetDivider(defaultDivider);
    Properties->setFocusProxy(m_inspector->widget());
    // An open list of the inspector closes when its panel changes size; the panel's caption
    // repaints as the inspector takes or loses the focus.
    Properties->installEventFilter(this);
    m_inspector->widget()->installEventFilter(this);
}

IDesignerInspector *TAppMainForm::Inspector() const
{
    return m_inspector.get();
}

void TAppMainForm::CreateExamFile()
{
    m_examFile = std::make_unique<TExamFile>(*this, *m_examTree, rvsMain);
    m_examFile->SetInspector(m_inspector.get());
}

void TAppMainForm::CreateFrameCollection()
{
    // The wiring starts from what the document controller supplies; the window adds its own
    // callbacks for leaving the caret, entering an editor and showing the properties.
    FrameWiring wiring = m_examFile->ContentFrameWiring();
    wiring.caretLeave = [this](bool forward) { FocusNextPane(forward); };
    wiring.editorEnter = [this](QWidget *editor) { bindFormatting(editor); };
    wiring.editorMenu = mnuText;
    m_examFile->SetFormatControl(m_formatControl.get());
    wiring.inspector = m_inspector.get();
    wiring.examCommands = this;
    wiring.showProperties = [this] { ShowPropertiesWindow(); };
    m_frameCollection = std::make_unique<TDesignerFrameCollection>(
        m_workPanel, TDesignerFrameCollection::StandardFrames(wiring));
    m_examFile->SetFrameCollection(m_frameCollection.get());
}

void TAppMainForm::CreateRenderTree()
{
    m_renderTree = std::make_unique<TreePicturePainter>(this);
    // Tree questions are drawn with the node pictures the tree frame edits them with.
    if (auto *tree = qobject_cast<TCreateTreeFrame *>(m_frameCollection->FrameWidget(FrameSlot::CreateTree)))
        m_renderTree->SetNodeImages(tree->GetNodeImages());
}

// ---- the redraw lock -------------------------------------------------------------------------

void TAppMainForm::BeginWorkAreaUpdate()
{
    // A counted lock: only the first Begin disables updates, and only the End that brings the
    // count from 1 to 0 enables them and repaints. Begin, Begin, End, End disables on the first
    // call and repaints on the last; an extra End keeps the count at 0 and repaints nothing.
    if (m_workPanel->isVisible() && m_redrawLockCount == 0)
        m_workPanel->setUpdatesEnabled(false);
    ++m_redrawLockCount;
}

void TAppMainForm::EndWorkAreaUpdate()
{
    const int before = m_redrawLockCount;
    m_redrawLockCount = qMax(0, m_redrawLockCount - 1);
    if (m_workPanel->isVisible() && before == 1) {
        m_workPanel->setUpdatesEnabled(true);
        m_workPanel->update();
    }
}

// Not counted: these switch updates directly, independent of m_redrawLockCount; the dock-resizing
// code in event() uses them.
void TAppMainForm::SuspendWorkAreaRedraw()
{
    if (m_workPanel->isVisible())
        m_workPanel->setUpdatesEnabled(false);
}

void TAppMainForm::ResumeWorkAreaRedraw()
{
    if (m_workPanel->isVisible())
        m_workPanel->setUpdatesEnabled(true);
}

// Switches updates for the whole window, around entering and leaving the print preview.
void TAppMainForm::SuspendWindowRedraw()
{
    if (isVisible())
        setUpdatesEnabled(false);
}

void TAppMainForm::ResumeWindowRedraw()
{
    if (isVisible())
        setUpdatesEnabled(true);
}

// ---- layout ----------------------------------------------------------------------------------

void TAppMainForm::SaveDefaultLayout()
{
    // A failure to write is swallowed; the caller goes on.
    try {
        RegistryKey(RegistryHive::CurrentUser, defaultLayoutKey).writeBinary(positionsValue, saveState());
    } catch (const Exception &) {
        // The designed layout is also built into the window; a store that cannot be written
        // only loses the copy.
    }
}

void TAppMainForm::LoadDefaultLayout()
{
    // Without a stored default the layout stays as it is, but the View checks are still brought in
    // line with it.
    const std::optional<QByteArray> state =
        RegistryKey(RegistryHive::CurrentUser, defaultLayoutKey).readBinary(positionsValue);
    if (state)
        restoreState(*state);
    UpdateToolbarChecks();
}

void TAppMainForm::UpdateToolbarChecks()
{
    action(u"acViewToolbarsStandard"_s)->setChecked(!StandardToolbar->isHidden());
    action(u"acViewToolbarsFormatting"_s)->setChecked(!FormattingToolbar->isHidden());
    action(u"acViewToolbarNavigation"_s)->setChecked(!NavigationToolbar->isHidden());
    // A restored layout may also have closed a panel.
    action(u"acViewExamExplorer"_s)->setChecked(!ExamExplorer->isHidden());
    action(u"acViewProperties"_s)->setChecked(!Properties->isHidden());
}

void TAppMainForm::LoadLayout()
{
    // The layout as built is stored as the default first, so Set Default Layout can return to it;
    // the user's layout is used only when present and accepted by restoreState, otherwise the
    // default is loaded.
    SaveDefaultLayout();
    const std::optional<QByteArray> state = RegistryKey(RegistryHive::CurrentUser, layoutKey).readBinary(positionsValue);
    if (state && restoreState(*state))
        UpdateToolbarChecks();
    else
        LoadDefaultLayout();
    const RegistryIniFile ini(RegistryHive::CurrentUser, layoutKey);
    action(u"acViewToolbarsLock"_s)->setChecked(ini.ReadBool(u"Settings"_s, u"LockToolbars"_s, false));
    const bool categorized = ini.ReadBool(Properties->objectName(), u"SortType"_s, true);
    action(u"acPropertiesSortCategorized"_s)->setChecked(categorized);
    action(u"acPropertiesSortAlphabetic"_s)->setChecked(!categorized);
    m_frameCollection->SetSplitterHeight(
        ini.ReadInteger(u"Settings"_s, u"SplitterHeight"_s, m_frameCollection->GetSplitterHeight()));
    const int commentHeight = ini.ReadInteger(u"Settings"_s, u"CommentHeight"_s, pnlComment->height());
    const QList<int> sizes = splProperties->sizes();
    // The comment panel gets its stored height and the host the rest of the total, at least 1:
    // with sizes 300 and 60 and a stored 80, the new sizes are 280 and 80.
    splProperties->setSizes({qMax(1, sizes.value(0) + sizes.value(1) - commentHeight), commentHeight});
    // The height is also kept as a property, which SaveLayout falls back on when the panel has no
    // size.
    pnlComment->setProperty("storedHeight", commentHeight);
    m_inspector->SetDivider(ini.ReadInteger(u"Settings"_s, u"Divider"_s, m_inspector->Divider()));
    m_inspector->SetCategorized(categorized);
    acViewToolbarsLockExecute();
}

void TAppMainForm::SaveLayout()
{
    try {
        RegistryIniFile ini(RegistryHive::CurrentUser, layoutKey);
        const bool locked = action(u"acViewToolbarsLock"_s)->isChecked();
        ini.WriteBool(u"Settings"_s, u"LockToolbars"_s, locked);
        ini.WriteBool(Properties->objectName(), u"SortType"_s, action(u"acPropertiesSortCategorized"_s)->isChecked());
        ini.WriteInteger(u"Settings"_s, u"SplitterHeight"_s, m_frameCollection->GetSplitterHeight());
        // A hidden panel keeps the sizes it was last laid out with.
        int commentHeight = splProperties->sizes().value(1);
        // The splitter reports 0 for a hidden panel; the stored height is used then, and 60 when
        // that is 0 too.
        if (commentHeight <= 0)
            commentHeight = pnlComment->property("storedHeight").toInt();
        ini.WriteInteger(u"Settings"_s, u"CommentHeight"_s, commentHeight > 0 ? commentHeight : defaultCommentHeight);
        ini.WriteInteger(u"Settings"_s, u"Divider"_s, m_inspector->Divider());
        // The setting is written as locked first; only then are the toolbars unlocked, before the
        // binary dock state is saved.
        if (locked) {
            action(u"acViewToolbarsLock"_s)->setChecked(false);
            acViewToolbarsLockExecute();
        }
        RegistryKey(RegistryHive::CurrentUser, layoutKey).writeBinary(positionsValue, saveState());
    } catch (const Exception &error) {
        ErrorBox(this, error.Message());
    }
    // The calculators are closed even when writing the layout failed.
    m_frameCollection->CloseCalculators();
}

void TAppMainForm::acViewSetDefaultLayoutExecute()
{
    const WorkAreaUpdate lock(*this);
    LoadDefaultLayout();
    // After the default dock and toolbar layout, the splitter, comment height and divider go back
    // to the constants.
    m_frameCollection->SetSplitterHeight(defaultPaneHeight);
    const QList<int> sizes = splProperties->sizes();
    splProperties->setSizes({qMax(1, sizes.value(0) + sizes.value(1) - defaultCommentHeight), defaultCommentHeight});
    pnlComment->setProperty("storedHeight", defaultCommentHeight);
    m_inspector->SetDivider(defaultDivider);
}

void TAppMainForm::acViewToolbarsLockExecute()
{
    const bool locked = action(u"acViewToolbarsLock"_s)->isChecked();
    // The lock affects only the three main toolbars.
    for (QToolBar *toolbar : {StandardToolbar, NavigationToolbar, FormattingToolbar})
        toolbar->setMovable(!locked);
}

// ---- window events ---------------------------------------------------------------------------

void TAppMainForm::showEvent(QShowEvent *event)
{
    TUIStateMainForm::showEvent(event);
    if (!m_isFirstShow)
        return;
    m_isFirstShow = false;
    // As designed, the explorer and the inspector share the left side's height.
    const int half = qMax(60, (ExamExplorer->height() + Properties->height()) / 2);
    resizeDocks({ExamExplorer, Properties}, {half, half}, Qt::Vertical);
    runGuarded([this] {
        LoadLayout();
        ProcessCommandLine();
        if (ExamExplorer->isVisible() && m_examTree->isEnabled())
            m_examTree->setFocus();
    });
}

void TAppMainForm::closeEvent(QCloseEvent *event)
{
    // Closing during the preview only leaves the preview and keeps the window open; the next close
    // goes on normally.
    if (m_previewMode == 1) {
        SetPreviewMode(0);
        event->ignore();
        return;
    }
    bool mayClose = false;
    // If CloseQuery throws, runGuarded reports it and mayClose stays false, so the window stays
    // open.
    runGuarded([this, &mayClose] { mayClose = m_examFile->CloseQuery(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    // The layout is saved only when closing goes ahead.
    SaveLayout();
    event->accept();
}

bool TAppMainForm::event(QEvent *event)
{
    // The main window takes the presses on the splitters of its docked panels: the work area
    // keeps its picture while a panel is resized and redraws once at the end.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const bool handled = TUIStateMainForm::event(event);
        // An accepted left press on the window itself starts the resize; the flag keeps further
        // presses from suspending again, and the matching release resumes and repaints once.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && handled && event->isAccepted()
            && !m_isDockResizing) {
            m_isDockResizing = true;
            SuspendWorkAreaRedraw();
        }
        return handled;
    }
    case QEvent::MouseButtonRelease: {
        const bool handled = TUIStateMainForm::event(event);
        if (m_isDockResizing && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_isDockResizing = false;
            ResumeWorkAreaRedraw();
            m_workPanel->update();
        }
        return handled;
    }
    // Presses on the title bar or frame close an open inspector drop-down, and the base class then
    // handles them.
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
        CloseInspectorDropDown();
        break;
    default:
        break;
    }
    return TUIStateMainForm::event(event);
}

bool TAppMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // Being installed on the application, this filter sees events of every object as well as of
    // the two docks and the inspector.
    if (watched == ExamExplorer || watched == Properties) {
        // The panel's own close button; the print preview only hides the panels.
        if (event->type() == QEvent::Close)
            action(watched == ExamExplorer ? u"acViewExamExplorer"_s : u"acViewProperties"_s)->setChecked(false);
    }
    if (watched == Properties && event->type() == QEvent::Resize)
        CloseInspectorDropDown();
    else if (m_inspector && watched == m_inspector->widget() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        Properties->update();
    else if (watched != this)
        watchApplicationEvent(event);
    // Nothing here stops an event; the base class's filter decides.
    return TUIStateMainForm::eventFilter(watched, event);
}

void TAppMainForm::watchApplicationEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock)
            UpdateKeyStatePanels();
        // Only a press, not a release, binds the focused editor.
        if (event->type() == QEvent::KeyPress)
            bindFocusedEditor();
        break;
    }
    case QEvent::ShortcutOverride:
        // A shortcut is matched right after this event: its command must already follow the
        // focus and the bound editor.
        bindFocusedEditor();
        refreshFocusRules();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        bindFocusedEditor();
        break;
    default:
        break;
    }
}

void TAppMainForm::moveEvent(QMoveEvent *event)
{
    // A drop-down list of the inspector does not stay open while the window moves.
    CloseInspectorDropDown();
    TUIStateMainForm::moveEvent(event);
}

void TAppMainForm::localFilesDropped(const QStringList &files)
{
    runGuarded([this, files] { DropFiles(files); });
}

void TAppMainForm::ProcessCommandLine()
{
    // Only the first argument is used, and the window is maximised before that file is opened.
    if (m_arguments.isEmpty())
        return;
    setWindowState(windowState() | Qt::WindowMaximized);
    m_examFile->OpenFile(NormalizeFileName(m_arguments.first()));
}

void TAppMainForm::DropFiles(const QStringList &files)
{
    // Only the first dropped file is used; a refused name or a path that stat cannot find ends it
    // silently.
    if (files.isEmpty())
        return;
    // The whole path, however long, as the names it stands for: Qt hands it over as text.
    const std::optional<QString> named = NamedFileOrRefuse(this, files.first());
    if (!named)
        return;
    const QString &path = *named;
    struct stat info {};
    if (::stat(SystemFileName(path).constData(), &info) != 0)
        return;
    // The path must end in ".oxa", case-sensitive, and QFileInfo's suffix must be "oxa":
    // "exam.OXA" is refused, "a.b.oxa" accepted.
    if (!path.endsWith(u".oxa"_s, Qt::CaseSensitive) || QFileInfo(path).suffix() != u"oxa"_s) {
        ErrorBox(this, u"Unsupported file type."_s);
        return;
    }
    m_examFile->OpenFileWithPrompt(path);
}

void TAppMainForm::ApplicationException(const QString &message)
{
    ErrorBox(this, message);
}

void TAppMainForm::UpdateKeyStatePanels()
{
    m_statusPanels.at(4)->setEnabled(m_keyStates.isCapsLockOn());
    m_statusPanels.at(5)->setEnabled(m_keyStates.isNumLockOn());
}

// Library and standard exceptions become an error message; other exception types pass through. The
// refresh is scheduled even after an error.
void TAppMainForm::runGuarded(const std::function<void()> &work)
{
    try {
        work();
    } catch (const Exception &error) {
        ApplicationException(error.Message());
    } catch (const std::exception &error) {
        ApplicationException(QString::fromUtf8(error.what()));
    }
    scheduleRefresh();
}

void TAppMainForm::scheduleRefresh()
{
    // Calls made before the event loop runs again merge into one refresh; the flag is cleared
    // before refreshing, so the refresh itself can schedule another.
    if (m_isRefreshScheduled)
        return;
    m_isRefreshScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_isRefreshScheduled = false;
        refreshActions();
        UpdateKeyStatePanels();
    });
}

// ---- operations for other modules ----------------------------------------------------------

void TAppMainForm::ShowPropertiesWindow()
{
    {
        const WorkAreaUpdate lock(*this);
        Properties->show();
        Properties->raise();
    }
    // The View check is set after the panel is shown; focus moves only to a visible, enabled
    // inspector.
    action(u"acViewProperties"_s)->setChecked(true);
    QWidget *inspector = m_inspector->widget();
    if (inspector && inspector->isVisible() && inspector->isEnabled())
        inspector->setFocus();
}

void TAppMainForm::FocusNextPane(bool forward)
{
    QWidget *tree = m_examTree;
    QWidget *inspector = m_inspector->widget();
    // The panel that comes first in the tab order: normally the explorer.
    bool explorerFirst = true;
    // The focus chain is walked from the window until the tree or the inspector turns up; forward
    // picks that pane, backward the other, and if the chosen pane cannot take focus the second one
    // gets it.
    for (QWidget *next = nextInFocusChain(); next && next != this; next = next->nextInFocusChain()) {
        if (next == tree || next == inspector) {
            explorerFirst = next == tree;
            break;
        }
    }
    QWidget *first = explorerFirst == forward ? tree : inspector;
    QWidget *second = first == tree ? inspector : tree;
    auto canFocus = [](QWidget *widget) { return widget && widget->isVisible() && widget->isEnabled(); };
    if (canFocus(first))
        first->setFocus();
    else if (canFocus(second))
        second->setFocus();
}

void TAppMainForm::CloseInspectorDropDown()
{
    if (m_inspector)
        m_inspector->CloseDropDown();
}

void TAppMainForm::ApplicationActivate()
{
    ExamExplorer->update();
    Properties->update();
    // Posted, as the inspector repaints its selection after the activation has settled.
    QTimer::singleShot(0, this, [this] {
        if (m_inspector)
            m_inspector->Activate();
    });
}

void TAppMainForm::ApplicationDeactivate()
{
    ExamExplorer->update();
    Properties->update();
    QTimer::singleShot(0, this, [this] {
        if (m_inspector)
            m_inspector->Deactivate();
    });
}

// ---- IExamFileHost -----------------------------------------------------------------------

void TAppMainForm::SetStatusText(int panel, const QString &text)
{
    // panel is an index into the seven status panels: 3 holds the progress bar, and 4 and 5 are
    // enabled according to Caps Lock and Num Lock.
    m_statusPanels.at(panel)->setText(text);
}

QString TAppMainForm::StatusText(int panel) const
{
    return m_statusPanels.at(panel)->text();
}

bool TAppMainForm::IsKeyPanelEnabled(int panel) const
{
    return m_statusPanels.at(panel)->isEnabled();
}

void TAppMainForm::SetCommentTexts(const QString &name, const QString &description)
{
    lblPropertyName->setText(name);
    lblPropertyDesc->setText(description);
}

void TAppMainForm::ShowProgress(int position)
{
    pgProgress->SetPosition(position);
}

void TAppMainForm::SetDocumentLook(bool isOpen)
{
    // An open document gets the palette's button colour; without one the panel is a fixed grey.
    const QColor colour = isOpen ? palette().color(QPalette::Button) : QColor(0xAB, 0xAB, 0xAB);
    m_workPanel->SetColor(colour);
    m_workPanel->update();
}

void TAppMainForm::ProcessPendingMessages()
{
    // User input is excluded, so no key or click is handled in the middle of the caller's work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TAppMainForm::IsExplorerVisible() const
{
    return ExamExplorer->isVisible();
}

bool TAppMainForm::EditExhibits(QWidget *owner, QByteArray &stream, qint32 &count)
{
    // An injected dialog replaces the library's exhibit editor when one was given.
    if (m_dialogs.EditExhibits)
        return m_dialogs.EditExhibits(owner, stream, count);
    return ::EditExhibits(owner, stream, count);
}

void TAppMainForm::FillFirstQuestion(TQuestion &question)
{
    // The injected hook comes first, else the frame collection fills the question; with neither,
    // the question is left as it is.
    if (m_dialogs.FillFirstQuestion)
        m_dialogs.FillFirstQuestion(question);
    else if (m_frameCollection)
        m_frameCollection->FillNewQuestion(question);
}
