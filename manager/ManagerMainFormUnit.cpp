/*
 * Runs the program's main window: a list of exam files, held in a stored model and in the rows of
 * lvExamFiles at the same indexes, the commands on that list, and the hand-over to the exam
 * window. Construction builds the actions first, since menus and buttons share them, then loads
 * the list, the options and the score history. Problems found while loading are held until the
 * first activation shows them. Each command runs inside runGuarded, which turns exceptions into
 * error boxes. Starting an exam hides this window and sets m_examRunning until ExamWindowClosed
 * shows it again.
 */
#include "ManagerMainFormUnit.h"

#include "ChangeExamListItemFormUnit.h"
#include "FileProperties.h"
#include "HistoryFormUnit.h"
#include "HistoryReplay.h"
#include "StartupFolderScan.h"

#include <AboutFormUnit.h>
#include <ApplicationTitle.h>
#include <EnterPasswordFormUnit.h>
#include <FileErrors.h>
#include <HelpSystem.h>
#include <MakerContact.h>
#include <FileDialogs.h>
#include <FileNameText.h>
#include <MessageService.h>
#include <OXAExceptions.h>
#include <OXAMessageDialog.h>
#include <OXAReader.h>
#include <OXAStream.h>
#include <OXAUtils.h>
#include <ReadLockedFile.h>
#include <Registry.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWhatsThis>

#include <memory>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString managerTitle = u"Orvanta Manager"_s;
// Shown for read errors and for any other standard exception while a file is opened, so a file
// that is not an exam gets this text too.
const QString corruptFileText = u"Invalid file format or corrupted file."_s;

// The extension test of dropped and multiply chosen files: exactly ".oxa", letter case counting.
bool isExamFileName(const QString &path)
{
    return IsRegularFile(path) && path.endsWith(u".oxa"_s, Qt::CaseSensitive);
}


// A settings file that cannot be used is told of once, at the start ("no settings are saved"):
// the Manager's own writes of its list and options say nothing of it again.
bool isSettingsFileToldOfAtStart()
{
    return RegistryKey::storeProblem(RegistryHive::LocalMachine).has_value();
}
} // namespace

TOXAManagerMainForm::TOXAManagerMainForm(const QStringList &arguments, Dialogs dialogs, QWidget *parent)
    : TUIStateMainForm(parent)
    , m_dialogs(std::move(dialogs))
    , m_arguments(arguments)
    , m_options(DefaultManagerOptions(QCoreApplication::applicationDirPath()))
{
    setObjectName(u"OXAManagerMainForm"_s);
    // The history file is registered in m_files, which the history dialog receives later through
    // SetOwnFiles.
    m_files.AddFile(m_history.FileName(), ScoreHistory::OwnFileRefusal(), true);
    setWindowTitle(managerTitle);
    SetApplicationTitle(managerTitle);
    // Adds the minimize button and takes the maximize button away.
    setWindowFlags((windowFlags() | Qt::WindowMinimizeButtonHint) & ~Qt::WindowMaximizeButtonHint);
    // Order matters: menus and buttons take the actions, and connectSignals needs lvExamFiles and
    // the popup menu to exist.
    createActions();
    createMenus();
    createControls();
    connectSignals();
    resize(560, 360);
    // Centred on the desktop by our own hand: a position the window manager picks is not kept
    // when the window is shown again after an exam.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Loading needs the controls: the list fills lvExamFiles and the options may hide its
    // file-name column. Errors found here are only stored; FormActivate shows them.
    LoadExamList();
    LoadOptions();
    LoadHistory();
    setAcceptDrops(true);
    // Runs after LoadOptions because the options can disable editing and file properties.
    refreshActions();
}

TOXAManagerMainForm::~TOXAManagerMainForm() = default;

// ---- construction ---------------------------------------------------------------------------

QAction *TOXAManagerMainForm::createAction(const QString &objectName, const QString &caption,
                                           const QKeySequence &shortcut, int helpContext,
                                           void (TOXAManagerMainForm::*handler)())
{
    auto *action = new QAction(caption, this);
    action->setObjectName(objectName);
    action->setShortcut(shortcut);
    // Only a positive help context gets What's This text.
    if (helpContext > 0)
        action->setWhatsThis(HelpSystem::whatsThisText(helpContext));
    // Without a handler the caller connects the action itself. Each handler runs inside
    // runGuarded, so an exception becomes an error box instead of leaving the slot.
    if (handler)
        connect(action, &QAction::triggered, this, [this, handler] { runGuarded([this, handler] { (this->*handler)(); }); });
    // Added to the window so its shortcut works even when no menu holding it is open.
    addAction(action);
    return action;
}

void TOXAManagerMainForm::createActions()
{
    using M = TOXAManagerMainForm;
    acFileAdd = createAction(u"acFileAdd"_s, u"&Add..."_s, Qt::Key_Insert, 419, &M::acFileAddExecute);
    acFileChange = createAction(u"acFileChange"_s, u"&Change..."_s, Qt::Key_F2, 420, &M::acFileChangeExecute);
    acFileRemove = createAction(u"acFileRemove"_s, u"&Remove"_s, Qt::Key_Delete, 421, &M::acFileRemoveExecute);
    acFileProperteis = createAction(u"acFileProperteis"_s, u"&Properties"_s, {}, 547, &M::acFileProperteisExecute);
    // Exit has no handler and goes to close(), so closeEvent's exam check and saving apply to it.
    acFileExit = createAction(u"acFileExit"_s, u"E&xit"_s, {}, 548, nullptr);
    connect(acFileExit, &QAction::triggered, this, &QWidget::close);
    acExamBegin = createAction(u"acExamBegin"_s, u"&Start..."_s, Qt::Key_F5, 422, &M::acExamBeginExecute);
    acExamHistory = createAction(u"acExamHistory"_s, u"&History"_s, {}, 424, &M::acExamHistoryExecute);
    acExamOptions = createAction(u"acExamOptions"_s, u"&Options..."_s, {}, 551, &M::acExamOptionsExecute);
    acHelpContents = createAction(u"acHelpContents"_s, u"&Contents"_s, Qt::Key_F1, 545, &M::acHelpContentsExecute);
    // What's This is reached with Shift+F1.
    acHelpWhatsThis = createAction(u"acHelpWhatsThis"_s, u"What's This?"_s, QKeySequence(Qt::SHIFT | Qt::Key_F1),
                                   556, &M::acHelpWhatsThisExecute);
    acHelpQuickStart = createAction(u"acHelpQuickStart"_s, u"&Quick Start"_s, {}, 555, &M::acHelpQuickStartExecute);
    acHelpHomePage = createAction(u"acHelpHomePage"_s, u"Orvanta on the &Web"_s, {}, 549, &M::acHelpHomePageExecute);
    acHelpAbout = createAction(u"acHelpAbout"_s, u"&About Orvanta Manager"_s, {}, 546, &M::acHelpAboutExecute);
}

void TOXAManagerMainForm::createMenus()
{
    QMenu *file = menuBar()->addMenu(u"&File"_s);
    file->addActions({acFileAdd, acFileChange, acFileRemove});
    file->addSeparator();
    file->addAction(acFileProperteis);
    file->addSeparator();
    file->addAction(acFileExit);
    QMenu *exam = menuBar()->addMenu(u"&Exam"_s);
    exam->addActions({acExamBegin, acExamHistory});
    exam->addSeparator();
    exam->addAction(acExamOptions);
    QMenu *help = menuBar()->addMenu(u"&Help"_s);
    help->addActions({acHelpContents, acHelpWhatsThis});
    help->addSeparator();
    help->addActions({acHelpQuickStart, acHelpHomePage});
    help->addSeparator();
    help->addAction(acHelpAbout);

    // The popup reuses the same actions, so the enabling done in refreshActions covers its entries
    // too.
    mnuExamListPopUp = new QMenu(this);
    mnuExamListPopUp->setObjectName(u"mnuExamListPopUp"_s);
    mnuExamListPopUp->addAction(acExamBegin);
    // Start is the popup's default entry.
    mnuExamListPopUp->setDefaultAction(acExamBegin);
    mnuExamListPopUp->addSeparator();
    mnuExamListPopUp->addActions({acFileAdd, acFileChange, acFileRemove});
    mnuExamListPopUp->addSeparator();
    mnuExamListPopUp->addAction(acFileProperteis);
}

QPushButton *TOXAManagerMainForm::createButton(const QString &objectName, QAction *action, int helpContext)
{
    // The caption is copied once from the action; a later change of the action's text does not
    // reach the button.
    auto *button = new QPushButton(action->text(), this);
    button->setObjectName(objectName);
    button->setFixedWidth(90);
    HelpSystem::setHelpContext(button, helpContext);
    // A click triggers the action, so the guarded handler runs. The enabled state is not linked;
    // refreshActions copies it by hand.
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    return button;
}

void TOXAManagerMainForm::createControls()
{
    auto *client = new QWidget(this);
    setCentralWidget(client);
    lvExamFiles = new QTreeWidget(client);
    lvExamFiles->setObjectName(u"lvExamFiles"_s);
    lvExamFiles->setColumnCount(2);
    lvExamFiles->setHeaderLabels({u"Title"_s, u"Filename"_s});
    lvExamFiles->setRootIsDecorated(false);
    lvExamFiles->setItemsExpandable(false);
    lvExamFiles->setUniformRowHeights(true);
    lvExamFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    lvExamFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvExamFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvExamFiles->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The context menu is raised by connectSignals on customContextMenuRequested.
    lvExamFiles->setContextMenuPolicy(Qt::CustomContextMenu);
    lvExamFiles->header()->setSectionsClickable(false);
    lvExamFiles->header()->setSectionsMovable(false);
    lvExamFiles->header()->setStretchLastSection(false);
    // The title column takes the spare width; the file-name column starts at 150 pixels and can be
    // dragged. ApplyFilenameColumn restores that width.
    lvExamFiles->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lvExamFiles->header()->setSectionResizeMode(1, QHeaderView::Interactive);
    lvExamFiles->header()->resizeSection(1, 150);

    cmdBegin = createButton(u"cmdBegin"_s, acExamBegin, 422);
    cmdBegin->setDefault(true);
    cmdAdd = createButton(u"cmdAdd"_s, acFileAdd, 419);
    cmdChange = createButton(u"cmdChange"_s, acFileChange, 420);
    cmdRemove = createButton(u"cmdRemove"_s, acFileRemove, 421);
    cmdHistory = createButton(u"cmdHistory"_s, acExamHistory, 424);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdBegin);
    buttons->addSpacing(8);
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdChange);
    buttons->addWidget(cmdRemove);
    buttons->addSpacing(8);
    buttons->addWidget(cmdHistory);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(client);
    // Stretch factor 1 gives the list all extra width; the buttons keep their fixed 90 pixels.
    layout->addWidget(lvExamFiles, 1);
    layout->addLayout(buttons);
}

void TOXAManagerMainForm::connectSignals()
{
    connect(lvExamFiles, &QTreeWidget::itemSelectionChanged, this, [this] { refreshActions(); });
    // Activation does not pass through acExamBegin, so the row check here stands in for the
    // action's enabled state.
    connect(lvExamFiles, &QTreeWidget::itemActivated, this, [this] {
        if (selectedRow() >= 0)
            runGuarded([this] { acExamBeginExecute(); });
    });
    connect(lvExamFiles, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        // The position arrives in viewport coordinates, hence the mapping through the viewport.
        mnuExamListPopUp->popup(lvExamFiles->viewport()->mapToGlobal(position));
    });
}

// ---- guards ---------------------------------------------------------------------------------

void TOXAManagerMainForm::runGuarded(const std::function<void()> &work)
{
    // Only Exception and std::exception are caught, in that order; any other thrown type leaves
    // this method.
    try {
        work();
    } catch (const Exception &error) {
        ApplicationException(error.Message());
    } catch (const std::exception &error) {
        ApplicationException(QString::fromUtf8(error.what()));
    }
}

void TOXAManagerMainForm::runWithFileErrors(const std::function<void()> &work)
{
    // Catch clauses are tried in order, so the specific file errors must stay above the
    // std::exception clause, which reports anything else as a corrupt file.
    try {
        work();
    } catch (const EReadError &) {
        WarningBox(this, corruptFileText);
    } catch (const EFOpenError &error) {
        ErrorBox(this, OpenErrorText(error, u"Orvanta Designer"_s));
    } catch (const EFileNotFound &error) {
        ErrorBox(this, error.Message());
    } catch (const std::exception &) {
        ErrorBox(this, corruptFileText);
    }
}

void TOXAManagerMainForm::ApplicationException(const QString &message)
{
    // While an exam runs this window is hidden, so the box is parented to the exam window when
    // there is one.
    QWidget *examWindow = m_examWindow ? m_examWindow->ExamWindow() : nullptr;
    ErrorBox(m_examRunning && examWindow ? examWindow : this, message);
}

// ---- the exam list --------------------------------------------------------------------------

void TOXAManagerMainForm::LoadExamList()
{
    const RegistryKey key(RegistryHive::LocalMachine, ExamList::KeyPath());
    const QStringList texts = ExamList::ReadStoredEntries(key);
    // The rows go into the list in one insertion, so a long list loads in one pass.
    const int first = m_examList.count();
    QList<QTreeWidgetItem *> rows;
    for (const QString &text : texts) {
        // Only entries the model accepts get a row, so row i of the tree is always entry i of
        // m_examList.
        if (m_examList.AddExamListEntry(text, false))
            rows.append(makeRow(m_examList.at(m_examList.count() - 1)));
    }
    lvExamFiles->addTopLevelItems(rows);
    // The first loaded row is selected only when nothing is selected yet; first is the count
    // before loading.
    if (!rows.isEmpty() && selectedRow() < 0)
        selectRow(first);
}

void TOXAManagerMainForm::SaveExamList()
{
    RegistryKey key(RegistryHive::LocalMachine, ExamList::KeyPath());
    m_examList.Save(key);
}

void TOXAManagerMainForm::saveExamListNow()
{
    // A file given on the command line is added before the start's message.
    if (isSettingsFileToldOfAtStart())
        return;
    // A failed save is reported here and not thrown, so the caller's change to the list and its
    // rows stays in place.
    try {
        SaveExamList();
    } catch (const Exception &error) {
        ErrorBox(this, error.Message());
    }
}

QTreeWidgetItem *TOXAManagerMainForm::makeRow(const TExamListItem &entry)
{
    auto *row = new QTreeWidgetItem({entry.Title, entry.FileName});
    // The tooltip shows the whole file name when the column is too narrow for it.
    row->setToolTip(1, entry.FileName);
    return row;
}

void TOXAManagerMainForm::AddExamListEntry(const QString &text, bool select, bool fromFolder)
{
    // A refused entry adds no row, keeping model and tree at the same indexes.
    if (!m_examList.AddExamListEntry(text, fromFolder))
        return;
    lvExamFiles->addTopLevelItem(makeRow(m_examList.at(m_examList.count() - 1)));
    // Besides an explicit request, a new row is selected when nothing was selected, so the first
    // entry added gets the selection.
    if (select || selectedRow() < 0)
        selectRow(m_examList.count() - 1);
}

int TOXAManagerMainForm::selectedRow() const
{
    const QList<QTreeWidgetItem *> selected = lvExamFiles->selectedItems();
    // SingleSelection mode leaves at most one selected item; none gives -1.
    return selected.isEmpty() ? -1 : lvExamFiles->indexOfTopLevelItem(selected.first());
}

void TOXAManagerMainForm::selectRow(int row)
{
    QTreeWidgetItem *item = lvExamFiles->topLevelItem(row);
    // An out-of-range row yields no item and is ignored.
    if (!item)
        return;
    lvExamFiles->setCurrentItem(item);
    item->setSelected(true);
    lvExamFiles->scrollToItem(item);
}

bool TOXAManagerMainForm::refusesPath(const QString &path)
{
    // The list is kept as text: a name that is not text would come back as another one.
    if (HoldsNonTextBytes(path)) {
        ErrorBox(this, u"The file '%1' cannot be added to the exam list because its path holds bytes that are "
                       u"not valid text (shown here as \\xNN)."_s.arg(EscapedFileName(SystemFileName(path))));
        return true;
    }
    // ReadExamTitle joins path and title with "|", so a path holding that character could not be
    // split back apart.
    if (ExamList::IsStorablePath(path))
        return false;
    ErrorBox(this, u"The file '%1' cannot be added to the exam list because its path contains the "
                   u"character \"|\"."_s.arg(path));
    return true;
}

void TOXAManagerMainForm::ReadExamTitle(const QString &path, bool select, bool fromFolder)
{
    if (refusesPath(path))
        return;
    // The path stands as the title whenever reading the file fails.
    QString title = path;
    try {
        std::unique_ptr<TOXAReader> reader = TOXAReader::CreateFromFile(path);
        reader->ReadHeader();
        // Only the first two fields of the properties record are needed for the list.
        const QString number = ReadScrambledString(reader->Stream()).trimmed();
        const QString examTitle = ReadScrambledString(reader->Stream());
        // The number "A1" and title " Algebra" give "A1 Algebra"; with an empty number the title
        // is used as read.
        title = number.isEmpty() ? examTitle : number + u' ' + examTitle.trimmed();
    } catch (const std::exception &) {
        // Missing, locked or not an exam file: the list shows the path instead of a title.
        title = path;
    }
    // The stored entry text has the form "path|title".
    AddExamListEntry(path + u'|' + title, select, fromFolder);
}

void TOXAManagerMainForm::AddExamFile(const QString &path, bool select, bool fromFolder)
{
    // A file already listed is not read again; it is only selected when asked.
    const int index = FindExamListEntry(path);
    if (index < 0) {
        ReadExamTitle(path, select, fromFolder);
        return;
    }
    if (select)
        selectRow(index);
}

void TOXAManagerMainForm::AddCommandLineFile()
{
    // Only the first argument is used.
    if (m_arguments.isEmpty())
        return;
    const QString path = NormalizeFileName(m_arguments.first());
    const int before = m_examList.count();
    AddExamFile(path, true, false);
    // Saved only when a new entry was actually added.
    if (m_examList.count() != before)
        saveExamListNow();
}

void TOXAManagerMainForm::acFileAddExecute()
{
    QFileDialog dialog(this, u"Add Exam File"_s);
    dialog.setObjectName(u"AddFileDialog"_s);
    dialog.setNameFilter(u"Orvanta File (*.oxa)"_s);
    dialog.setDefaultSuffix(u"oxa"_s);
    // Several existing files can be chosen at once.
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList chosen = RunOpenDialog(dialog);
    if (chosen.isEmpty())
        return;
    AddChosenExamFiles(chosen);
}

void TOXAManagerMainForm::addOneChosenFile(const QString &chosen)
{
    // Unlike several chosen or dropped files, a single choice skips the ".oxa" name test and
    // reports a duplicate instead of selecting it silently.
    const QString path = chosen.trimmed();
    const int index = FindExamListEntry(path);
    if (index >= 0) {
        InformationBox(this, u"The file is already added to the exam list."_s);
        selectRow(index);
        return;
    }
    ReadExamTitle(path, true, false);
}

void TOXAManagerMainForm::AddChosenExamFiles(const QStringList &files)
{
    if (files.isEmpty())
        return;
    const int before = m_examList.count();
    if (files.size() == 1) {
        addOneChosenFile(files.first());
    } else {
        // Repaints are held back while many rows are added.
        lvExamFiles->setUpdatesEnabled(false);
        for (qsizetype i = 0; i < files.size(); ++i) {
            if (isExamFileName(files.at(i)))
                AddExamFile(files.at(i), i == files.size() - 1, false);
        }
        lvExamFiles->setUpdatesEnabled(true);
    }
    if (m_examList.count() != before)
        saveExamListNow();
    lvExamFiles->setFocus();
}

void TOXAManagerMainForm::DropFiles(const QStringList &files)
{
    const int before = m_examList.count();
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (isExamFileName(files.at(i)))
            AddExamFile(files.at(i), i == files.size() - 1, false);
    }
    // Duplicates and names failing the extension test are skipped without a message; the list is
    // saved only if it grew.
    if (m_examList.count() != before)
        saveExamListNow();
}

void TOXAManagerMainForm::localFilesDropped(const QStringList &files)
{
    // Dropped files go through runGuarded like the menu commands.
    runGuarded([this, files] { DropFiles(files); });
}

void TOXAManagerMainForm::ScanStartupFolder()
{
    if (!m_options.ScanFolder)
        return;
    try {
        // A trailing backslash is added so folder + name forms a full path.
        const QString folder = IncludeTrailingBackSlash(m_options.ScanFolderName.trimmed());
        const FolderScanResult scan = ScanExamFolder(folder);
        // A nonzero scan error shows its text and adds nothing.
        if (scan.Error != 0) {
            ErrorBoxForWindow(nullptr, FolderScanErrorText(scan.Error));
            return;
        }
        for (const QString &name : scan.FileNames)
            AddExamFile(folder + name, false, true);
    } catch (const std::exception &) {
        ErrorBoxForWindow(nullptr, u"An error occurred while loading files to the exam list."_s);
    }
}

void TOXAManagerMainForm::RemoveSelectedExam()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    m_examList.Remove(row);
    // The tree item is taken out at the same index as the model entry and deleted by the
    // unique_ptr.
    std::unique_ptr<QTreeWidgetItem> removed(lvExamFiles->takeTopLevelItem(row));
    if (m_examList.count() > 0)
        selectRow(std::min(row, m_examList.count() - 1));
    lvExamFiles->setFocus();
    saveExamListNow();
}

void TOXAManagerMainForm::ChangeSelectedExam()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    TChangeExamListItemForm dialog(this);
    dialog.SetTitle(m_examList.at(row).Title);
    dialog.SetFileName(m_examList.at(row).FileName);
    // A cancelled dialog leaves the entry unchanged.
    if (messageService().execDialog(dialog) != QDialog::Accepted)
        return;
    // The model and the row are changed in place, so their indexes stay matched.
    m_examList.Change(row, dialog.Title(), dialog.FileName());
    QTreeWidgetItem *item = lvExamFiles->topLevelItem(row);
    item->setText(0, dialog.Title());
    item->setText(1, dialog.FileName());
    item->setToolTip(1, dialog.FileName());
    saveExamListNow();
}

void TOXAManagerMainForm::StartSelectedExam()
{
    const int row = selectedRow();
    if (row < 0 || !m_examWindow)
        return;
    // The password is asked only when both options are on.
    if (m_options.UseAdminPassword && m_options.PasswordToStartExam && !AskAdminPassword())
        return;
    // The path comes from the model, not from the row's text.
    const QString path = m_examList.at(row).FileName;
    runWithFileErrors([this, path] {
        // When OpenExam returns false this window stays up; file errors become message boxes.
        if (m_examWindow->OpenExam(path))
            showExamWindow();
    });
}

void TOXAManagerMainForm::showExamWindow()
{
    QWidget *examWindow = m_examWindow ? m_examWindow->ExamWindow() : nullptr;
    if (!examWindow)
        return;
    examWindow->showMaximized();
    // Events are processed so the maximized exam window is up before this one is hidden.
    QCoreApplication::processEvents();
    hide();
    // m_examRunning blocks a second start, turns a close request into closing the exam window, and
    // parents error boxes to the exam window.
    m_examRunning = true;
    // Leaves What's This mode in case it was entered before the exam started.
    QWhatsThis::leaveWhatsThisMode();
}

void TOXAManagerMainForm::ExamWindowClosed()
{
    m_examRunning = false;
    // The application title is set back to this window's.
    SetApplicationTitle(managerTitle);
    show();
    // The exam window is still up while it closes: the desktop would hand the focus to
    // whatever window had it before, perhaps another program's, and leave this one under it.
    raise();
    activateWindow();
}

// ---- the score history ----------------------------------------------------------------------

void TOXAManagerMainForm::LoadHistory()
{
    const ScoreHistory::LoadResult result = m_history.LoadHistory();
    // The message is kept for FormActivate, since the window is not shown yet during construction.
    if (result == ScoreHistory::LoadResult::Damaged)
        m_pendingHistoryError = m_history.DamageMessage();
    else if (result == ScoreHistory::LoadResult::NotAFile)
        m_pendingHistoryError = m_history.RefusalText();
}

int TOXAManagerMainForm::AddHistoryRecord(const QString &candidate, const QString &examNumber, qint32 score,
                                          qint32 passingScore, bool passed, const QString &examTitle)
{
    return m_history.AddHistoryRecord(candidate, examNumber, score, passingScore, passed, examTitle);
}

void TOXAManagerMainForm::AppendHistoryFile(const std::optional<QByteArray> &answers)
{
    m_history.AppendHistoryFile(answers);
}

void TOXAManagerMainForm::SetReplayHost(ReplayHost *host, std::function<void(const TManagerOptions &)> prepare)
{
    m_replayHost = host;
    m_prepareReplay = std::move(prepare);
}

int TOXAManagerMainForm::ReplayHistoryAnswers(int index, const QString &fileName, QString &pathTried)
{
    // Without a host, or with an index outside the history, -4 is returned and nothing runs.
    if (!m_replayHost || index < 0 || index >= m_history.Count())
        return -4;
    // The replay is prepared with the options as they stand now.
    if (m_prepareReplay)
        m_prepareReplay(m_options);
    const int result = ::ReplayHistoryAnswers(m_history, index, fileName, *m_replayHost, pathTried, this);
    // A result of 1 shows the exam window; every result goes back to the caller.
    if (result == 1)
        showExamWindow();
    return result;
}

// ---- options and gates ----------------------------------------------------------------------

bool TOXAManagerMainForm::AskAdminPassword()
{
    // The check works on a copy of the options taken at this moment.
    const TManagerOptions options = m_options;
    return AskAdministratorPassword(this, [options](const QString &typed) { return CheckAdminPassword(options, typed); });
}

void TOXAManagerMainForm::SetLastCandidateName(const QString &name)
{
    // Only set in memory; it is written with the other options by the next SaveOptions, at the
    // latest on close.
    m_options.LastCandidateName = name;
}

void TOXAManagerMainForm::LoadOptions()
{
    RegistryKey key(RegistryHive::LocalMachine, ManagerOptionsKeyPath());
    // The defaults are those set up in the constructor.
    const TManagerOptions defaults = m_options;
    const LoadedOptions loaded = LoadManagerOptions(key, defaults);
    m_options = loaded.options;
    if (loaded.outcome == LoadedOptions::Outcome::Damaged)
        m_pendingNotice = DamagedOptionsMessage();
    // Options the loader flags as needing it are written back at once.
    if (loaded.needsSave)
        SaveOptions();
    // With no stored options the column keeps the shape createControls gave it.
    if (loaded.outcome != LoadedOptions::Outcome::Missing)
        ApplyFilenameColumn(!m_options.HideFilenameColumn);
}

void TOXAManagerMainForm::SaveOptions()
{
    RegistryKey key(RegistryHive::LocalMachine, ManagerOptionsKeyPath());
    SaveManagerOptions(key, m_options);
}

void TOXAManagerMainForm::ApplyFilenameColumn(bool show)
{
    // The column is hidden rather than removed: the rows keep their file names either way.
    lvExamFiles->setColumnHidden(1, !show);
    // A shown column gets its width of 150 pixels back.
    if (show)
        lvExamFiles->header()->resizeSection(1, 150);
}

// ---- commands -------------------------------------------------------------------------------

void TOXAManagerMainForm::acFileChangeExecute()
{
    ChangeSelectedExam();
}

void TOXAManagerMainForm::acFileRemoveExecute()
{
    if (selectedRow() < 0)
        return;
    // Removal happens only on a Yes answer.
    if (WarningYesNoBoxEx(this, u"Confirm Exam File Remove"_s,
                          u"Are you sure you want to remove this exam file from the list?"_s) == IDYES)
        RemoveSelectedExam();
}

void TOXAManagerMainForm::acFileProperteisExecute()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // Path and title are read from the row's text, which makeRow and ChangeSelectedExam keep equal
    // to the model.
    const QString path = lvExamFiles->topLevelItem(row)->text(1);
    const QString title = lvExamFiles->topLevelItem(row)->text(0);
    // A missing file is reported before any properties dialog opens.
    if (!IsExamFilePresent(path)) {
        ErrorBox(this, u"Cannot find the file '%1'. Make sure the path and filename are correct."_s.arg(path));
        return;
    }
    // The properties dialog is optional; without one the command does nothing more.
    if (m_dialogs.ShowFileProperties)
        runWithFileErrors([this, path, title] { m_dialogs.ShowFileProperties(*this, path, title); });
}

void TOXAManagerMainForm::acExamBeginExecute()
{
    if (!m_examRunning)
        StartSelectedExam();
}

void TOXAManagerMainForm::acExamHistoryExecute()
{
    if (m_options.UseAdminPassword && m_options.PasswordToViewHistory && !AskAdminPassword())
        return;
    // The replay callback goes back through ReplayHistoryAnswers, so a started replay also shows
    // the exam window.
    THistoryForm dialog(m_history, m_options.DisableClearHistory,
                        [this](int index, const QString &fileName, QString &pathTried) {
                            return ReplayHistoryAnswers(index, fileName, pathTried);
                        },
                        this);
    dialog.SetOwnFiles(&m_files);
    messageService().execDialog(dialog);
}

void TOXAManagerMainForm::acExamOptionsExecute()
{
    // The password is asked whenever it is in use, with no further option.
    if (m_options.UseAdminPassword && !AskAdminPassword())
        return;
    if (!m_dialogs.EditOptions)
        return;
    // The dialog edits a copy, so a cancelled dialog leaves the options untouched.
    TManagerOptions edited = m_options;
    if (!m_dialogs.EditOptions(*this, edited))
        return;
    m_options = edited;
    // The new options are applied, saved and then used to re-enable the actions.
    ApplyFilenameColumn(!m_options.HideFilenameColumn);
    SaveOptions();
    refreshActions();
}

void TOXAManagerMainForm::acHelpContentsExecute()
{
    HelpSystem::showHelpContext(this, 0);
}

void TOXAManagerMainForm::acHelpWhatsThisExecute()
{
    QWhatsThis::enterWhatsThisMode();
}

void TOXAManagerMainForm::acHelpQuickStartExecute()
{
    HelpSystem::showHelpPage(this, u"html/tutorial_take_an_exam.html"_s);
}

void TOXAManagerMainForm::acHelpHomePageExecute()
{
    if (!HelpSystem::openWebLink(makerWebSiteAddress()))
        ErrorBox(this, u"Could not start your Internet Browser."_s);
}

void TOXAManagerMainForm::acHelpAboutExecute()
{
    ShowAboutBox(this);
}

void TOXAManagerMainForm::refreshActions()
{
    const bool hasRow = selectedRow() >= 0;
    // DisableEditExamList turns off Add, Change and Remove together.
    const bool canEdit = !m_options.DisableEditExamList;
    acFileAdd->setEnabled(canEdit);
    acFileChange->setEnabled(hasRow && canEdit);
    acFileRemove->setEnabled(hasRow && canEdit);
    acFileProperteis->setEnabled(hasRow && !m_options.DisableFileProperties);
    // Start needs only a selected row; a running exam is checked in acExamBeginExecute.
    acExamBegin->setEnabled(hasRow);
    cmdBegin->setEnabled(acExamBegin->isEnabled());
    cmdAdd->setEnabled(acFileAdd->isEnabled());
    cmdChange->setEnabled(acFileChange->isEnabled());
    cmdRemove->setEnabled(acFileRemove->isEnabled());
    // acExamHistory is not switched here, so the History button keeps whatever state that action
    // has.
    cmdHistory->setEnabled(acExamHistory->isEnabled());
}

// ---- window events --------------------------------------------------------------------------

void TOXAManagerMainForm::showEvent(QShowEvent *event)
{
    TUIStateMainForm::showEvent(event);
    // A show made by the program runs this; after an exam the file is then usually already listed
    // and only gets selected.
    if (!event->spontaneous())
        runGuarded([this] { AddCommandLineFile(); });
}

void TOXAManagerMainForm::changeEvent(QEvent *event)
{
    TUIStateMainForm::changeEvent(event);
    // Each activation calls FormActivate, which acts on the first one only.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TOXAManagerMainForm::FormActivate()
{
    if (!m_isFirstActivation)
        return;
    m_isFirstActivation = false;
    if (!m_pendingNotice.isEmpty()) {
        // Each pending text is emptied before its box is shown, so it appears once.
        const QString notice = std::exchange(m_pendingNotice, QString());
        WarningBox(this, notice);
    }
    if (!m_pendingHistoryError.isEmpty()) {
        const QString error = std::exchange(m_pendingHistoryError, QString());
        ErrorBox(this, error);
    }
    // The startup folder is scanned only after any pending messages.
    runGuarded([this] { ScanStartupFolder(); });
}

void TOXAManagerMainForm::closeEvent(QCloseEvent *event)
{
    if (m_examRunning) {
        // The exam window owns the screen: the request closes it instead.
        if (QWidget *examWindow = m_examWindow ? m_examWindow->ExamWindow() : nullptr)
            examWindow->close();
        // The close request is ignored, so this hidden window stays open.
        event->ignore();
        return;
    }
    // Each change was saved, or refused with a message, when it was made.
    if (!isSettingsFileToldOfAtStart()) {
        // Errors from saving are shown as boxes and the window still closes.
        runGuarded([this] {
            SaveExamList();
            SaveOptions();
        });
    }
    event->accept();
}
