/*
 * Runs the whole life of the Designer's single exam document: making a new one, opening, saving
 * and closing it, while keeping the main window's caption, status bar, progress bar and
 * recent-file list in step with it. Opening takes an exclusive lock on the file, then reads the
 * header, the properties (asking for a password when the file has one), the raw block, the styles,
 * the description, the sections and the exams in that order; writing emits the same order through
 * a SafeSave, and the new copy is locked before Commit gives it the target's name. The flags
 * m_isOpen, m_untitled and m_modified are set together by afterNew, afterOpen, afterSave and
 * Close, and they decide the caption, the save prompt and which save path runs. Open failures are
 * caught here, the half-read document is closed and a message chosen by exception type is shown;
 * save failures travel out of writeFile to SaveToFile or SaveOpenFile, which show them and return
 * false.
 */
#include "ExamFile.h"

#include "FindDialogs.h"

#include "DesignerSeams.h"
#include "ExplorerModel.h"
#include "ExplorerTree.h"
#include "ExplorerView.h"
#include "ScopeGuard.h"

#include <BuiltInStyles.h>
#include <EnterPasswordFormUnit.h>
#include <FileErrors.h>
#include <FileLock.h>
#include <FileNameText.h>
#include <MessageService.h>
#include <OXAFile.h>
#include <OXAMain.h>
#include <OXAMessageDialog.h>
#include <OXAUtils.h>
#include <RVPropertyList.h>
#include <RVStyle.h>
#include <ReadLockedFile.h>
#include <SafeSave.h>
#include <SaveDialogPath.h>
#include <SizedFile.h>

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QScopedValueRollback>

#include <new>

using namespace Qt::Literals::StringLiterals;

namespace {

// Name of every new document; its title is preselected in the save dialog when the untitled
// document is first saved.
const QString newFileName = u"Exam1.oxa"_s;
const QString programName = u"Orvanta Designer"_s;
// Shown for any EReadError during open, in place of the reader's own message.
const QString corruptFileText = u"Invalid file format or corrupted file."_s;

// A file another program may not take from us: it cannot be opened for writing or its lock
// is held. throws EFOpenError
std::unique_ptr<FileLock> lockForWriting(const QString &path, const QString &message)
{
    // The lock is handed back to the caller, which keeps it only once the file has also opened for
    // reading; a failed Lock throws the caller's message, so every open failure reads alike.
    auto lock = std::make_unique<FileLock>();
    if (!lock->Lock(path, FileLock::Mode::Exclusive, FileLock::Access::ReadWrite))
        throw EFOpenError(message);
    return lock;
}

} // namespace

// m_sections is built with m_exams.get(), so this relies on m_exams being declared before
// m_sections in the class. The find state reports misses through showNotFound and warnings through
// a box owned by the window findBoxOwner picks.
TExamFile::TExamFile(IExamFileHost &host, ExplorerView &tree, TRVStyle &styles)
    : m_host(host)
    , m_tree(std::make_unique<ExplorerTree>(tree, this))
    , m_styles(styles)
    , m_exams(std::make_unique<TExamCollection>(this))
    , m_sections(std::make_unique<TSectionCollection>(this, m_exams.get()))
    , m_findState(std::make_unique<FindReplaceState>(
          *this, [this](FindReplaceState::BoxOwner owner, const QString &text) { showNotFound(owner, text); },
          [this](FindReplaceState::BoxOwner owner, const QString &message) {
              WarningBox(findBoxOwner(owner), message);
          }))
{
    // Every change of the explorer's current item goes to onCurrentItemChanged.
    connect(tree.selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { onCurrentItemChanged(current); });
    // With nothing open yet, the caption is the program name alone, and m_rootNode is null so no
    // tree node is renamed.
    UpdateCaption();
    m_recentFiles.Load();
}

TExamFile::~TExamFile()
{
    // Close and the recent-list save may throw Exception; a destructor must not let it escape, so
    // it is swallowed here.
    try {
        if (m_isOpen)
            Close();
        m_recentFiles.Save();
    } catch (const Exception &) {
        // The window is going away; nothing is left to tell the user with.
    }
}

IPropertiesAccess &TExamFile::Properties()
{
    // Properties live in the frame collection, so SetFrameCollection must come before any new,
    // open or save; the assert checks this only in debug builds.
    Q_ASSERT(m_frames);
    return m_frames->Properties();
}

// ---- new, open, save, close ------------------------------------------------------------------

void TExamFile::NewFile(const QString &fileName, quint8 kind)
{
    // Page state is cleared so the first frame shown starts on page 0.
    m_suppressTreeChange = false;
    m_resetPage = false;
    m_activePage = 0;
    m_fileName = fileName;
    // A new document's created and modified stamps start out equal.
    std::tie(m_createdDate, m_createdTime) = CurrentFileDateTime();
    m_modifiedDate = m_createdDate;
    m_modifiedTime = m_createdTime;
    m_fileKind = kind;
    Properties().SetFileKind(kind);
    try {
        {
            // m_ignoreTreeChange stays true while the root and default content are added and is
            // restored on leaving the block, even by an exception.
            const QScopedValueRollback ignore(m_ignoreTreeChange, true);
            AddRootNode();
            createDefaultContent();
            m_tree->SetExpanded(m_rootNode, true);
        }
        // A fresh document is not modified, so closing it unedited asks nothing; m_untitled makes
        // its first Save go through the save dialog.
        afterNew(false);
    } catch (const Exception &error) {
        // The partial document is closed and redraw is switched back on whatever the lock count
        // says before the error is shown.
        Close();
        m_host.ResumeWorkAreaRedraw();
        showError(error.Message());
    }
}

void TExamFile::createDefaultContent()
{
    IPropertiesAccess &properties = Properties();
    properties.SetExamNumber(u"000-000"_s);
    properties.SetExamTitle(u"Untitled Exam"_s);
    properties.SetTimeLimit(120);
    properties.SetFileVersion(u"1.0"_s);
    properties.SetPassingScore(800);
    properties.SetShowDescription(false);
    properties.SetDescription(QByteArray());
    // Kind 0 gets one exam holding one question whose content the host fills in; any other kind
    // gets an exam of class 1 holding one block of block class 1.
    if (m_fileKind == 0) {
        TExam *exam = m_exams->Add(GetExamClass(0).Create(0));
        std::unique_ptr<TQuestion> question = GetQuestionClass(0).Create(0);
        m_host.FillFirstQuestion(*question);
        exam->AddQuestion(std::move(question));
    } else {
        // The cast relies on exam class 1 creating a TCaseStudyExam.
        auto *exam = static_cast<TCaseStudyExam *>(m_exams->Add(GetExamClass(1).Create(1)));
        exam->AddBlock(GetQuestionBlockClass(1).Create(1));
    }
}

void TExamFile::afterNew(bool modified)
{
    m_isOpen = true;
    m_untitled = true;
    m_modified = modified;
    afterDocument();
}

void TExamFile::afterOpen()
{
    m_isOpen = true;
    m_modified = false;
    m_untitled = false;
    m_showAnswer = false;
    // Only opened and saved files enter the recent list; a new untitled document does not.
    m_recentFiles.Add(m_fileName);
    m_host.RecentFilesChanged();
    afterDocument();
}

void TExamFile::afterDocument()
{
    UpdateCaption();
    m_host.SetDocumentLook(true);
    m_tree->SetExpanded(m_rootNode, true);
    selectAndFocus(m_rootNode);
    // Case-study commands show only for kind 1.
    m_host.SetCaseStudyCommandsVisible(m_fileKind == 1);
    focusTree();
    UpdateFindDialogs();
}

void TExamFile::OpenFile(const QString &fileName)
{
    m_suppressTreeChange = false;
    m_resetPage = false;
    m_activePage = 0;
    m_host.ProcessPendingMessages();
    m_fileName = fileName;
    try {
        // One message serves both a lock failure and a failure to open for reading.
        const QString openError = u"Cannot open file "_s + fileName;
        // Until the move into m_lock below, the lock is owned locally, so any throw before then
        // releases it.
        std::unique_ptr<FileLock> lock = lockForWriting(fileName, openError);
        // The readers check every length against the bytes left: the size is asked once.
        SizedFile file(fileName);
        // ENotRegularFile is rethrown with its own message; any other EFOpenError is replaced by
        // the uniform "Cannot open file" text.
        try {
            openForReading(file);
        } catch (const ENotRegularFile &) {
            throw;
        } catch (const EFOpenError &) {
            throw EFOpenError(openError);
        }
        m_lock = std::move(lock);
        bool isRead = false;
        {
            // The guards are destroyed in reverse order: EndLoad runs first, then
            // m_ignoreTreeChange is restored, then progress goes back to 0, and the redraw lock is
            // released last, on every exit including exceptions.
            const WorkAreaUpdate lock(m_host);
            const ScopeGuard resetProgress([this] { SetProgress(0); });
            const QScopedValueRollback ignore(m_ignoreTreeChange, true);
            AddRootNode();
            // The tree is told of the exams and items once they are all read.
            m_tree->Model().BeginLoad();
            const ScopeGuard endLoad([this] { m_tree->Model().EndLoad(); });
            isRead = readDocument(file);
        }
        // isRead is false only when the password was not given; the document is then closed with
        // no message, and the recent list is left as it was.
        if (isRead)
            afterOpen();
        else
            Close();
    } catch (const EReadError &) {
        // The handlers are tried in order. Read errors and newer-format files give warnings and
        // drop the name from the recent list. Not-regular and open failures give errors and keep
        // it. Any other Exception gives an error and drops it, and a failed allocation gives an
        // error and keeps it.
        reportOpenError(corruptFileText, true, true);
    } catch (const ENextFileFormatVersion &error) {
        reportOpenError(error.Message(), true, true);
    } catch (const ENotRegularFile &error) {
        reportOpenError(error.Message(), false, false);
    } catch (const EFOpenError &error) {
        reportOpenError(error.Message() + u". It may be opened in Orvanta Manager."_s, false, false);
    } catch (const Exception &error) {
        reportOpenError(error.Message(), false, true);
    } catch (const std::bad_alloc &) {
        // The file may well be sound; closing frees what was read, the program goes on.
        reportOpenError(u"There is not enough memory to open "_s + fileName + u"."_s, false, false);
    }
}

bool TExamFile::readDocument(QIODevice &stream)
{
    // The loader reports its position through LoadProgress as it reads.
    TOXALoader loader(stream);
    loader.SetOnProgress([this](qint64 size, qint64 position) { LoadProgress(size, position); });
    loader.ReadHeader();
    // ReadProperties reads straight from the stream between the loader's header and raw block, and
    // writeDocument keeps this same order.
    if (!ReadProperties(stream))
        return false;
    loader.ReadRawBlock(m_rawData);
    loadStylesRecord(m_styles, loader.ReadStyles());
    Properties().SetDescription(loader.ReadDescription());
    m_sections->ReadFromStream(stream);
    // Exams are read after the sections, with the kind just taken from the properties.
    m_exams->ReadFromStream(stream, m_fileKind);
    loader.ReadTrailer();
    return true;
}

bool TExamFile::ReadProperties(QIODevice &stream)
{
    const TFileProperties read = ReadFileProperties(stream);
    m_fileKind = read.FileKind;
    IPropertiesAccess &properties = Properties();
    properties.SetFileKind(read.FileKind);
    properties.SetExamNumber(read.ExamNumber);
    properties.SetExamTitle(read.ExamTitle);
    properties.SetPassingScore(read.PassingScore);
    properties.SetTimeLimit(read.TimeLimit);
    properties.SetFileVersion(read.FileVersion);
    m_createdDate = read.CreatedDate;
    m_createdTime = read.CreatedTime;
    m_modifiedDate = read.ModifiedDate;
    m_modifiedTime = read.ModifiedTime;
    properties.SetShowDescription(read.ShowDescription);
    // The password is kept only when the file says it has one; it is asked for after all the other
    // properties are applied, and a refusal stops the read.
    m_hasPassword = read.HasPassword;
    m_password = read.HasPassword ? read.Password : QString();
    if (m_hasPassword && !AskFilePassword(m_host.HostWindow(), m_password, m_fileName))
        return false;
    // Progress is updated once the properties are read.
    LoadProgress(stream.size(), stream.pos());
    return true;
}

void TExamFile::reportOpenError(const QString &message, bool isWarning, bool dropFromList)
{
    // The name is copied because Close clears m_fileName, and the recent-list removal still needs
    // it.
    const QString failedName = m_fileName;
    Close();
    if (dropFromList) {
        m_recentFiles.Remove(failedName);
        m_host.RecentFilesChanged();
    }
    m_host.ResumeWorkAreaRedraw();
    if (isWarning)
        showWarning(message);
    else
        showError(message);
}

bool TExamFile::SaveToFile(const QString &fileName)
{
    try {
        writeFile(fileName, false);
        return true;
    } catch (const Exception &error) {
        showError(error.Message());
        return false;
    }
}

bool TExamFile::SaveOpenFile()
{
    // An untitled document holds no lock, so it is written as a fresh target under its current
    // name.
    if (m_untitled)
        return SaveToFile(m_fileName);
    try {
        writeFile(m_fileName, true);
        return true;
    } catch (const ENotTheOpenFile &) {
        const int answer = WarningYesNoBox(
            m_host.HostWindow(),
            u"Cannot save file %1. The name no longer leads to the exam file that is open, and nothing was "
            "written there. Do you want to save the exam under another name?"_s.arg(m_fileName));
        // True only when the user chooses Yes and Save As then succeeds; a cancelled dialog gives
        // false.
        return answer == IDYES && SaveAsCommand();
    } catch (const Exception &error) {
        showError(error.Message());
        return false;
    }
}

void TExamFile::writeFile(const QString &fileName, bool isOpenFileSave)
{
    m_suppressTreeChange = false;
    m_resetPage = false;
    try {
        // The frame's pending edits go into the model first; if that throws, nothing has been
        // written.
        StoreCurrentItem();
        // A target that another program holds, or that we may not write, is refused before
        // anything is written; our own open file is held by us already and is saved anew.
        const SafeSave::OwnFile ownUse = isOpenFileSave ? SafeSave::OwnFile::Required : SafeSave::OwnFile::Replace;
        // An untitled document passes no lock, because whatever m_lock holds belongs to no file of
        // it.
        SafeSave save(fileName, m_untitled ? nullptr : m_lock.get(), ownUse);
        save.Write([this](QIODevice &stream) { writeDocument(stream); });
        // The new copy is locked before it takes the target's name, so no other program can
        // open it in between; the old lock goes only once the new file is in place.
        auto newLock = std::make_unique<FileLock>();
        // If adopting fails, the exception leaves before Commit and m_lock is still the old lock,
        // so the document keeps its file and lock.
        if (!newLock->Adopt(save.Handle(), FileLock::Mode::Exclusive))
            throw EFOpenError(u"Cannot create file "_s + fileName + u". "_s + newLock->ErrorString() + u"."_s);
        save.Commit();
        // Moving into m_lock releases the old file's lock only after Commit.
        m_lock = std::move(newLock);
        SetProgress(0);
        // The name of what was really written, so the next save finds this file whatever the
        // typed path's links and ".." lead to later.
        afterSave(save.TargetPath());
    } catch (const Exception &) {
        // Any failure resets progress and resumes redraw, then rethrows so the caller shows the
        // message.
        SetProgress(0);
        m_host.ResumeWorkAreaRedraw();
        throw;
    }
}

void TExamFile::writeDocument(QIODevice &stream)
{
    TOXAWriter writer(stream);
    writer.WriteHeader();
    WriteProperties(stream);
    writer.WriteRawBlock(m_rawData);
    writer.WriteStyles(writeStylesRecord(m_styles));
    writer.WriteDescription(Properties().GetDescription());
    m_sections->WriteToStream(stream);
    // 5% marks the header, properties, styles and sections; StepSaveProgress spreads the rest from
    // 5 to 100 over the questions.
    SetProgress(5);
    m_exams->WriteToStream(stream);
    writer.WriteTrailer();
}

void TExamFile::WriteProperties(QIODevice &stream)
{
    const auto [date, time] = CurrentFileDateTime();
    // A document that was never saved takes its creation stamp from its first save and keeps
    // it from then on.
    if (m_untitled) {
        // An untitled document gets its creation stamp here at its first save; after that
        // m_untitled is false and the stamp is kept.
        m_createdDate = date;
        m_createdTime = time;
    }
    m_modifiedDate = date;
    m_modifiedTime = time;
    IPropertiesAccess &properties = Properties();
    // The blocks' limits may have changed since the file node was last shown.
    if (m_fileKind == 1)
        properties.takeBlockTimeTotal();
    TFileProperties record;
    record.FileKind = m_fileKind;
    record.ExamNumber = properties.GetExamNumber();
    record.ExamTitle = properties.GetExamTitle();
    record.PassingScore = properties.GetPassingScore();
    record.TimeLimit = properties.GetTimeLimit();
    record.FileVersion = properties.GetFileVersion();
    record.CreatedDate = m_createdDate;
    record.CreatedTime = m_createdTime;
    record.ModifiedDate = m_modifiedDate;
    record.ModifiedTime = m_modifiedTime;
    record.ShowDescription = properties.GetShowDescription();
    // The password is written as held; SetPassword and Close keep it empty whenever there is none.
    record.HasPassword = m_hasPassword;
    record.Password = m_password;
    WriteFileProperties(stream, record);
}

void TExamFile::afterSave(const QString &fileName)
{
    // m_fileName becomes the path SafeSave really wrote, not the name that was typed.
    m_fileName = fileName;
    m_modified = false;
    m_untitled = false;
    m_recentFiles.Add(fileName);
    m_host.RecentFilesChanged();
    UpdateCaption();
}

void TExamFile::Close()
{
    // Redraw stays locked for the whole teardown. The inspector, tree and frames let go before the
    // exam and section collections are cleared at the end.
    const WorkAreaUpdate lock(m_host);
    m_suppressTreeChange = false;
    m_resetPage = false;
    ClearInspector();
    if (m_formatControl)
        m_formatControl->ForgetEditor();
    ClearTree();
    // Status panels 0 to 2 are blanked.
    for (int panel = 0; panel <= 2; ++panel)
        m_host.SetStatusText(panel, QString());
    // The style table goes back to the built-in set, so the next document starts from it.
    RestoreBuiltInStyles(m_styles);
    m_rawData.clear();
    m_host.ProcessPendingMessages();
    m_hasInspectorSelection = false;
    m_inspectorItemName.clear();
    m_inspectorItemIndex = -1;
    if (m_frames)
        m_frames->SetActiveFrame(nullptr);
    m_host.SetDocumentLook(false);
    // Releasing the lock lets other programs open the file again.
    m_lock.reset();
    if (m_frames)
        m_frames->ResetFrames();
    m_fileName.clear();
    m_isOpen = false;
    m_untitled = false;
    m_modified = false;
    // The next document starts without the password of this one.
    m_hasPassword = false;
    m_password.clear();
    UpdateCaption();
    focusTree();
    m_host.SetCaseStudyCommandsVisible(false);
    m_host.ProcessPendingMessages();
    m_exams->Clear();
    m_sections->Clear();
    m_activePage = 0;
    UpdateFindDialogs();
}

void TExamFile::MarkModified()
{
    // Does nothing when closed or already modified, so the caption is updated only on the first
    // change.
    if (!m_isOpen || m_modified)
        return;
    m_modified = true;
    UpdateCaption();
}

QString TExamFile::GetTitleName() const
{
    return ExtractFileTitle(m_fileName);
}

QString TExamFile::WindowCaption() const
{
    if (!m_isOpen)
        return programName;
    // The title, then "* - " when modified or " - " when not, then the program name.
    return GetTitleName() + (m_modified ? u"* - "_s : u" - "_s) + programName;
}

void TExamFile::UpdateCaption()
{
    m_host.HostWindow()->setWindowTitle(WindowCaption());
    // The root node's caption follows the file title.
    if (m_rootNode)
        m_tree->Model().Rename(m_rootNode, GetTitleName());
}

// ---- the document commands -----------------------------------------------------------------

std::optional<QString> TExamFile::chooseSaveFileName()
{
    QFileDialog dialog(m_host.HostWindow());
    dialog.setObjectName(u"SaveDialog"_s);
    dialog.setNameFilters({u"Orvanta Suite Files (*.oxa)"_s, u"All Files (*)"_s});
    dialog.setDefaultSuffix(u"oxa"_s);
    // The folder the open file really is in: where the file held is now, else the name's
    // folder found as the system finds it, never by cleaning the name's text.
    const QString held = m_lock ? m_lock->HeldPath() : QString();
    const QFileInfo current(held.isEmpty() ? m_fileName : held);
    if (current.isAbsolute()) {
        // The dialog lists folders by text: one whose name is not text would show another folder
        // that reads the same, so it opens on the nearest folder above that it can show.
        QString shown = current.absolutePath();
        while (HoldsNonTextBytes(shown))
            shown = QFileInfo(shown).path();
        // canonicalFilePath is empty when the folder cannot be resolved; the uncleaned shown path
        // is used then.
        const QString folder = QFileInfo(shown).canonicalFilePath();
        dialog.setDirectory(folder.isEmpty() ? shown : folder);
    }
    dialog.selectFile(GetTitleName());
    const QString chosen = RunSaveDialog(dialog);
    // An empty result means the dialog was cancelled.
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

TExamFile::PromptResult TExamFile::SavePrompt()
{
    // Nothing to save means carry on without asking. No means carry on unsaved, anything but Yes
    // (for example Cancel) stops, and Yes saves, stopping if the save fails.
    if (!m_isOpen || !m_modified)
        return PromptResult::GoOn;
    const int answer = WarningYesNoCancelBox(m_host.HostWindow(), u"Save changes to %1?"_s.arg(m_fileName));
    if (answer == IDNO)
        return PromptResult::GoOn;
    if (answer != IDYES)
        return PromptResult::Stop;
    if (m_untitled) {
        const std::optional<QString> chosen = chooseSaveFileName();
        if (!chosen)
            return PromptResult::Stop;
        return SaveToFile(*chosen) ? PromptResult::GoOn : PromptResult::Stop;
    }
    return SaveOpenFile() ? PromptResult::GoOn : PromptResult::Stop;
}

void TExamFile::NewFileWithPrompt(quint8 kind)
{
    if (!m_isOpen) {
        NewFile(newFileName, kind);
        return;
    }
    if (SavePrompt() == PromptResult::Stop)
        return;
    // Redraw is held across Close and NewFile, so the empty state between them is never drawn.
    const WorkAreaUpdate lock(m_host);
    Close();
    NewFile(newFileName, kind);
}

void TExamFile::OpenFileWithPrompt(const QString &fileName)
{
    // The names are compared as text, so only the same spelling of the open file is skipped.
    if (m_isOpen && fileName == m_fileName)
        return;
    if (m_isOpen && SavePrompt() == PromptResult::Stop)
        return;
    const WorkAreaUpdate lock(m_host);
    if (m_isOpen)
        Close();
    OpenFile(fileName);
}

void TExamFile::OpenRecentFile(const QString &fileName)
{
    // A missing recent file is reported by its bare name and taken off the list.
    if (QFileInfo::exists(fileName)) {
        OpenFileWithPrompt(fileName);
        return;
    }
    showError(u"Cannot find the file '%1'. Make sure the path and filename are correct."_s.arg(
        QFileInfo(fileName).fileName()));
    m_recentFiles.Remove(fileName);
    m_host.RecentFilesChanged();
}

bool TExamFile::SaveCommand()
{
    m_host.ProcessPendingMessages();
    if (!m_untitled)
        return SaveOpenFile();
    const std::optional<QString> chosen = chooseSaveFileName();
    return chosen && SaveToFile(*chosen);
}

bool TExamFile::SaveAsCommand()
{
    const std::optional<QString> chosen = chooseSaveFileName();
    return chosen && SaveToFile(*chosen);
}

void TExamFile::CloseCommand()
{
    if (SavePrompt() == PromptResult::Stop)
        return;
    Close();
}

bool TExamFile::CloseQuery()
{
    if (!m_isOpen)
        return true;
    if (SavePrompt() == PromptResult::Stop)
        return false;
    Close();
    return true;
}

// ---- progress ------------------------------------------------------------------------------

void TExamFile::SetProgress(int percent)
{
    // A value of 0 or less resets the bar. A higher value, capped at 100, moves it one step at a
    // time, and a lower one is ignored: at 40, 37 does nothing and 45 shows 41 to 45.
    if (percent <= 0) {
        m_progress = 0;
        m_host.ShowProgress(0);
        return;
    }
    percent = qMin(percent, 100);
    while (m_progress < percent) {
        ++m_progress;
        m_host.ShowProgress(m_progress);
    }
}

void TExamFile::LoadProgress(qint64 size, qint64 position)
{
    // A size of 0 is skipped to avoid dividing by zero; position 512 of 2048 gives 51200/2048,
    // which is 25%.
    if (size != 0)
        SetProgress(int(RoundHalfEven(position * 100, size)));
}

void TExamFile::StartSaveProgress(qint32 total)
{
    // Resets the counter before the questions are written.
    m_savedQuestions = 0;
    m_totalQuestions = total;
}

void TExamFile::StepSaveProgress()
{
    ++m_savedQuestions;
    if (m_totalQuestions > 0)
        SetProgress(5 + int(RoundHalfEven(qint64(m_savedQuestions) * 95, m_totalQuestions)));
}

qint32 TExamFile::GetQuestionCount()
{
    return m_exams->GetQuestionCount();
}

void TExamFile::showError(const QString &message)
{
    ErrorBox(m_host.HostWindow(), message);
}

void TExamFile::showWarning(const QString &message)
{
    WarningBox(m_host.HostWindow(), message);
}

void TExamFile::SetPassword(bool hasPassword, const QString &password)
{
    m_hasPassword = hasPassword;
    // Without a password, any text given is dropped.
    m_password = hasPassword ? password : QString();
}
