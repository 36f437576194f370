#pragma once

#include "FindReplaceState.h"
#include "FrameCollection.h"
#include "PrintFormState.h"
#include "PropertiesFrameUnit.h"
#include "RecentFiles.h"

#include <AuthoringHost.h>
#include <DocumentHost.h>
#include <ImportWizardState.h>
#include <LeftItemRelease.h>

#include <QByteArray>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DesignerPages;
class ExplorerNode;
class ExplorerTree;
class ExplorerView;
class FileLock;
class FindReplaceDialog;
class ITreePicturePainter;
class PagedPrinter;
class QPrinter;
class QTextDocument;
class QIODevice;
class IDesignerInspector;
class IFormatControl;
class QModelIndex;
class QTreeWidget;
class QWidget;
class TCaseStudyExam;
class TExam;
class TExamCollection;
class TMultipleChoiceQuestion;
class TQuestion;
class TQuestionSet;
class TRVStyle;
class TSectionCollection;
struct PrintedPieces;

// The most exams a file holds: one per letter.
constexpr int maximumExams = 26;

// The choice of the New Question dialog.
struct NewQuestionChoice
{
    quint8 Kind = 0;
    bool HasCaseStudy = false;
};

// The choice of the Move To dialog: the exam, and in a case-study file the block of it.
struct MoveTarget
{
    TExam *Exam = nullptr;
    TQuestionSet *Block = nullptr;
};

// What the document controller needs of the main window: the window itself (caption, owner of
// the message boxes), the status bar, the progress bar, the work-area redraw lock, the look of
// an open or closed document, the case-study commands, and the dialogs other modules own.
class IExamFileHost
{
public:
    virtual ~IExamFileHost() = default;

    virtual QWidget *HostWindow() = 0;
    // Panels 0 to 2 of the status bar.
    virtual void SetStatusText(int panel, const QString &text) = 0;
    // The selected property's name and description under the inspector.
    virtual void SetCommentTexts(const QString &name, const QString &description) = 0;
    // Moves the progress bar and shows the new position at once.
    virtual void ShowProgress(int position) = 0;
    virtual void BeginWorkAreaUpdate() = 0;
    virtual void EndWorkAreaUpdate() = 0;
    // Switches the work area's redrawing on whatever the lock count says.
    virtual void ResumeWorkAreaRedraw() = 0;
    // The colours of the work area and the window with and without a document.
    virtual void SetDocumentLook(bool isOpen) = 0;
    virtual void SetCaseStudyCommandsVisible(bool visible) = 0;
    virtual void RecentFilesChanged() = 0;
    virtual void ProcessPendingMessages() = 0;
    // The "Exam Explorer" panel shows.
    virtual bool IsExplorerVisible() const = 0;

    // The New Question dialog; nothing when cancelled.
    virtual std::optional<NewQuestionChoice> ChooseNewQuestion(bool isCaseStudyFile) = 0;
    // The Move To dialog, preset with exam and block; examsOnly for moving a block. accepts is
    // the move's own check of a target (it tells the user why it refuses); the dialog stays
    // open on a refusal.
    virtual std::optional<MoveTarget> ChooseMoveTarget(TExamCollection &exams, TExam *exam, TQuestionSet *block,
                                                       bool examsOnly,
                                                       const std::function<bool(const MoveTarget &)> &accepts) = 0;
    // Gives a new standard file's first question the default content of its authoring frame.
    virtual void FillFirstQuestion(TQuestion &question) = 0;
    // The print preview shows (most commands and the find dialogs are off then).
    virtual bool IsPreviewMode() const { return false; }
    // 1 enters the print preview, 0 leaves it.
    virtual void SetPreviewMode(quint8 mode) { Q_UNUSED(mode); }
    // The hidden tree that draws tree questions for printing; null leaves those pictures out.
    virtual ITreePicturePainter *RenderTreePainter() { return nullptr; }
    // The exhibit editor on an exhibits stream and count, owned by owner; true when it wrote them.
    virtual bool EditExhibits(QWidget *owner, QByteArray &stream, qint32 &count)
    {
        Q_UNUSED(owner);
        Q_UNUSED(stream);
        Q_UNUSED(count);
        return false;
    }
};

// Holds the work area's redraw lock for a scope: the end runs on every path out of it.
class WorkAreaUpdate
{
public:
    explicit WorkAreaUpdate(IExamFileHost &host)
        : m_host(host)
    {
        m_host.BeginWorkAreaUpdate();
    }
    ~WorkAreaUpdate() { m_host.EndWorkAreaUpdate(); }
    WorkAreaUpdate(const WorkAreaUpdate &) = delete;
    WorkAreaUpdate &operator=(const WorkAreaUpdate &) = delete;

private:
    IExamFileHost &m_host;
};

// The Designer's one document: the open exam file with its model, its lock and its explorer
// tree. It keeps the window in step with the document (caption, status bar, progress, recent
// files) and runs the frame switch when the explorer selection changes.
class TExamFile : public QObject,
                  public IDocumentHost,
                  public IFrameDocumentState,
                  public IAuthoringHost,
                  public IPropertiesDocument,
                  public IImportTarget,
                  public IFindTarget
{
    Q_OBJECT

public:
    enum class PromptResult { GoOn, Stop };

    TExamFile(IExamFileHost &host, ExplorerView &tree, TRVStyle &styles);
    ~TExamFile() override;
    TExamFile(const TExamFile &) = delete;
    TExamFile &operator=(const TExamFile &) = delete;

    // The parts the main window makes after the controller; each may be left out (null), but
    // the frame collection keeps the file's properties: nothing is opened or made without it.
    void SetFrameCollection(TDesignerFrameCollection *frames) { m_frames = frames; }
    void SetInspector(IDesignerInspector *inspector) { m_inspector = inspector; }
    void SetFormatControl(IFormatControl *control) { m_formatControl = control; }
    // What every content frame gets from the document: its page state, the authoring host,
    // the style table and the modified notifier. The main window adds its own parts.
    FrameWiring ContentFrameWiring();

    // ---- what the authoring frames ask of the document (IAuthoringHost) ----------------------
    QWidget *MainWindow() const override;
    int SectionCount() const override;
    AuthoringSection SectionAt(int index) const override;
    void SetStatusSection(const QString &text) override;
    void SetPropertyLabels(const QString &name, const QString &description) override;
    void DetachFormatting() override;
    // The document is marked modified when the editor wrote the exhibits.
    bool EditExhibits(QWidget *owner, QByteArray &stream, qint32 &count) override;

    // ---- the document -------------------------------------------------------------------
    bool IsOpen() const { return m_isOpen; }
    bool Modified() const { return m_modified; }
    bool Untitled() const { return m_untitled; }
    const QString &FileName() const { return m_fileName; }
    quint8 FileKind() const override { return m_fileKind; }
    bool HasPassword() const { return m_hasPassword; }
    const QString &Password() const { return m_password; }
    // The properties dialog's choice; a document without a password keeps none.
    void SetPassword(bool hasPassword, const QString &password);
    double ModifiedDate() const { return m_modifiedDate; }
    double ModifiedTime() const { return m_modifiedTime; }
    double CreatedDate() const { return m_createdDate; }
    double CreatedTime() const { return m_createdTime; }
    TExamCollection &Exams() override { return *m_exams; }
    TSectionCollection &SectionList() override { return *m_sections; }
    const QByteArray &RawData() const { return m_rawData; }
    RecentFiles &MRU() { return m_recentFiles; }
    ExplorerTree &Tree() { return *m_tree; }
    ExplorerNode *RootNode() const { return m_rootNode; }
    // The properties as the properties frame keeps them.
    IPropertiesAccess &Properties();

    void NewFile(const QString &fileName, quint8 kind);
    // Opens, locks and reads a file; reports its own errors.
    void OpenFile(const QString &fileName);
    // Writes the whole document; false (after telling the user) when it could not, and the
    // document keeps its file, its lock and its state. The document's name becomes the file
    // really written, its links and folder links followed.
    bool SaveToFile(const QString &fileName);
    // Saves the open file under its name (Save, the save prompt). When the name no longer
    // leads to the file held open (a folder on the way was moved or re-linked), nothing is
    // written: the user is told so and offered Save As.
    bool SaveOpenFile();
    void Close();
    void MarkModified() override;
    void UpdateCaption();
    QString GetTitleName() const;
    QString WindowCaption() const;

    // ---- the document commands -------------------------------------------------------------
    // "Save changes to %s?" for a modified document; Stop when cancelled or not saved.
    PromptResult SavePrompt();
    void NewFileWithPrompt(quint8 kind);
    void OpenFileWithPrompt(const QString &fileName);
    // A click on a recent file.
    void OpenRecentFile(const QString &fileName);
    bool SaveCommand();
    bool SaveAsCommand();
    void CloseCommand();
    // The window may close: the document, if any, was closed after the save prompt.
    bool CloseQuery();
    // The import wizard's questions: into a new document named after the source when none is
    // open, else into a new exam (or testlet) of the open one.
    // The added styles of the parts' style table are found or appended in the document's.
    void ImportQuestions(const QByteArray &description, const TImportArray &questions, const TRVStyle &styles,
                         const QString &name, const ImportProgress &progress) override;

    // ---- find and replace (ExamFileFind.cpp) ----------------------------------------------
    // Searches from the caret of the selected node's frame, then item by item in explorer
    // order, and selects the hit. throws EOXAException ("Assert Error"), EReadError
    bool FindText(const QString &Text, int Flags) override;
    QString GetSelectedText() const override;
    bool ReplaceSelection(const QString &Text) override;
    QString SelectionRefusal(const QString &Text) const override;
    void BeginReplaceAll() override;
    void EndReplaceAll() override;
    // The commands: the modeless Find and Replace dialogs, and Find Next (F3).
    void Find();
    void FindNext();
    void Replace();
    FindReplaceState &FindState() { return *m_findState; }
    FindReplaceDialog *FindDialog() const;
    FindReplaceDialog *ReplaceDialog() const;
    // The dialogs' buttons follow whether the document can be searched now.
    void UpdateFindDialogs();

    // ---- printing (ExamFilePrint.cpp) ---------------------------------------------------------
    // The print dialog, then printing to the printer or to a PDF file; errors are shown.
    void Print();
    // Enters the print preview of the main window.
    void PrintPreview();
    // The page setup dialog; its margins serve printing and the preview.
    void PageSetup();
    // The file printed on the printer's pages under the render flags, of the exams whose
    // selection entry is true (all without a selection), only the pieces named. false when the
    // printer failed or wanted no more pages. throws EReadError, PictureError
    bool PrintFile(PagedPrinter &printer, int flags, const QList<bool> *selection, const PrintedPieces &pieces);
    // "Printed with Orvanta Suite" and the maker's web address, centred.
    void BuildPrintFooter(QTextDocument &document);
    // A4 with the page setup's margins.
    void ApplyPageLayout(QPrinter &printer) const;
    const QMarginsF &PageMargins() const { return m_pageMargins; }
    bool PrintToFile() const { return m_printToFile; }
    bool Collate() const { return m_collate; }
    // The printers the print dialog lists; null: the print system's.
    void SetPrinterProvider(IPrinterProvider *printers) { m_printers = printers; }

    // ---- progress -----------------------------------------------------------------------------
    void LoadProgress(qint64 size, qint64 position) override;
    void StartSaveProgress(qint32 total) override;
    void StepSaveProgress() override;
    void SetProgress(int percent);
    qint32 GetQuestionCount() override;

    // ---- the explorer --------------------------------------------------------------------
    ExplorerNode *FileNode() override { return m_rootNode; }
    ExplorerNode *AddExplorerNode(ExplorerNode *parent, const QString &caption, const TExamNodeData &data,
                                  int imageIndex) override;
    void RenameExplorerNode(ExplorerNode *node, const QString &caption) override;
    ExplorerNode *ExamNode(qint32 index) override;
    // The rows of the properties frame's section list (none without that frame).
    void AddSectionRow(const QString &caption, const QString &subItem, qint32 id, qint32 index,
                       int imageIndex) override;
    void ClearSectionRows() override;

    ExplorerNode *GetSelectedNode() const;
    quint8 GetSelectedNodeKind() const;
    void UpdateStatusBar(ExplorerNode *node);
    // Selects and focuses node (or nothing) and runs the frame switch for it.
    void SelectNode(ExplorerNode *node);
    qint32 GetTotalBlockTimeLimit() const override;
    // The section choices of the frames: "(none)" and the section names in order; selected is
    // the row of sectionId (0 for none, and for an id no section has).
    void FillSectionList(QStringList &list, int &selected, qint32 sectionId) const;
    // The statistics rows, a caption and one value each: exams, sections, testlets, question
    // sets and questions.
    void FillStatistics(QTreeWidget &list) const;
    qint32 GetTestletCount() const;
    qint32 GetQuestionSetCount() const;
    void RefreshCurrentFrame();

    // The document operations on items.
    TExam *AddExam(quint8 kind);
    TQuestion *AddQuestion(TExam *exam, quint8 kind);
    TQuestionSet *AddQuestionBlock(TExam *exam, quint8 blockKind);
    TQuestion *AddQuestionToBlock(TQuestionSet *block, quint8 kind);
    void DeleteQuestion(TQuestion *question);
    void DeleteExam(TExam *exam);
    void DeleteQuestionBlock(TQuestionSet *block);
    void MoveQuestionUp(TQuestion *question, bool reselect);
    void MoveQuestionDown(TQuestion *question, bool reselect);
    void SwapQuestions(TQuestion *question, TQuestion *other, bool reselect);
    void MoveQuestionBlockUp(TQuestionSet *block, bool reselect);
    void MoveQuestionBlockDown(TQuestionSet *block, bool reselect);
    void SwapQuestionBlocks(TQuestionSet *block, TQuestionSet *other, bool reselect);
    void MoveExamUp(TExam *exam);
    void MoveExamDown(TExam *exam);
    void SwapExams(TExam *exam, TExam *other, bool reselect);
    void MoveQuestionToExam(TQuestion *question, TExam *exam, bool keepFrame);
    void MoveQuestionToBlock(TQuestion *question, TQuestionSet *block, bool keepFrame);
    void MoveBlockToExam(TQuestionSet *block, TExam *exam, bool keepFrame);

    // The item commands on the selected node.
    void NewExamCommand();
    void NewQuestionCommand();
    void NewBlockCommand(quint8 blockKind);
    void DeleteQuestionCommand();
    void DeleteExamCommand();
    void DeleteBlockCommand();
    // The delete command that fits the selected node; nothing on the file node.
    void DeleteObjectCommand();
    // tag 1 up, 2 down.
    void MoveCommand(int tag);
    void MoveToCommand();
    // The Move To dialog on a question or block and the move it chooses; keepFrame as the
    // moves take it.
    void MoveItemTo(DocumentItem *item, bool keepFrame);

    // ---- the frame switch -------------------------------------------------------------------
    // The explorer's selection moved to node (or to none).
    void TreeChanging(ExplorerNode *node);
    // Stores the frame's edits into the current item. throws EUnstorableText naming the item
    // where the explorer stands ("Question 3 of Testlet 1 of Exam A"), and what the frame throws
    void StoreCurrentItem();
    void ClearInspector();
    void SaveInspectorSelection();
    void RestoreInspectorSelection() override;
    void BeginInspectorUpdate();
    void EndInspectorUpdate();
    ExplorerNode *CurrentNode() const { return m_currentNode; }
    quint8 DocumentActivePage() const override { return m_activePage; }
    bool DocumentShowAnswer() const override { return m_showAnswer; }
    void SetResetPage(bool value) { m_resetPage = value; }

private:
    struct SaveTarget;

    void createDefaultContent();
    void AddImportedQuestions(const QByteArray &description, const TImportArray &questions, const TRVStyle &styles,
                              const ImportProgress &progress);
    void addImportedQuestionsTo(TExam *exam, TQuestionSet *testlet,
                                std::vector<std::unique_ptr<TMultipleChoiceQuestion>> &questions,
                                const ImportProgress &progress);
    void afterNew(bool modified);
    void afterOpen();
    void afterDocument();
    void afterSave(const QString &fileName);
    // Writes the document to fileName; for the open file's own save (isOpenFileSave) the name
    // must still lead to the file held. throws EWriteError (ENotTheOpenFile), EFOpenError and
    // what writing the document throws
    void writeFile(const QString &fileName, bool isOpenFileSave);
    // False when the password was not given.
    bool readDocument(QIODevice &stream);
    bool ReadProperties(QIODevice &stream);
    void WriteProperties(QIODevice &stream);
    void writeDocument(QIODevice &stream);
    std::optional<QString> chooseSaveFileName();
    void reportOpenError(const QString &message, bool isWarning, bool dropFromList);
    void showError(const QString &message);
    void showWarning(const QString &message);

    void AddRootNode();
    void ClearTree();
    void removeNode(ExplorerNode *node);
    void removeExam(TExam *exam);
    // Takes the question from its owner and hands it to addToTarget, keeping the explorer and
    // the current frame in step.
    void moveQuestion(TQuestion *question, bool keepFrame,
                      const std::function<void(std::unique_ptr<TQuestion>)> &addToTarget);
    void selectAndFocus(ExplorerNode *node);
    void focusTree();
    void switchFrameTo(ExplorerNode *node);
    void onCurrentItemChanged(const QModelIndex &current);
    // Before a node goes: the switch runs towards none when it or one of its children carries
    // the frame's item; answers whether it did.
    bool leaveNodeBeforeDelete(ExplorerNode *node);
    ExplorerNode *nextSelectionAfterDelete(ExplorerNode *node) const;
    void finishDelete(ExplorerNode *chosen, bool focusTreeAfter);
    // Makes the child nodes of node anew from what its item holds now.
    void recreateChildren(ExplorerNode *node);
    void exchangeNodes(ExplorerNode *first, ExplorerNode *second, bool reselect);
    bool targetIsFull(TExam *exam, TQuestionSet *block, bool movingBlock);
    // Whether the item may move into the target: its own owner always may, a full one not.
    bool moveTargetAccepts(const MoveTarget &target, DocumentItem *owner, bool movingBlock);
    FindReplaceDialog *findDialogFor(int mode);
    void showFindDialog(int mode);
    // The frame of the selected node when it shows it; nullptr otherwise.
    IQuestionDesignerFrame *selectedNodeFrame() const;
    // The window that owns a box of the find commands.
    QWidget *findBoxOwner(FindReplaceState::BoxOwner owner) const;
    void showNotFound(FindReplaceState::BoxOwner owner, const QString &text);
    // Ends Replace All's replacements in the frame that makes them, before it stores its item.
    void endFrameReplaceRun();
    bool canSearch() const;
    TExam *examOfSelection() const;

    IExamFileHost &m_host;
    std::unique_ptr<ExplorerTree> m_tree;
    TRVStyle &m_styles;
    TDesignerFrameCollection *m_frames = nullptr;
    IDesignerInspector *m_inspector = nullptr;
    IFormatControl *m_formatControl = nullptr;

    std::unique_ptr<TExamCollection> m_exams;
    std::unique_ptr<TSectionCollection> m_sections;
    std::unique_ptr<FileLock> m_lock;
    RecentFiles m_recentFiles;
    QByteArray m_rawData;
    QString m_fileName;
    QString m_password;
    ExplorerNode *m_rootNode = nullptr;
    ExplorerNode *m_currentNode = nullptr;
    double m_createdDate = 0;
    double m_createdTime = 0;
    double m_modifiedDate = 0;
    double m_modifiedTime = 0;
    qint32 m_savedQuestions = 0;
    qint32 m_totalQuestions = 0;
    int m_progress = 0;
    quint8 m_fileKind = 0;
    quint8 m_activePage = 0;
    bool m_hasPassword = false;
    bool m_isOpen = false;
    bool m_modified = false;
    bool m_untitled = false;
    bool m_showAnswer = false;
    bool m_resetPage = false;
    bool m_suppressTreeChange = false;
    bool m_ignoreTreeChange = false;
    bool m_hasInspectorSelection = false;
    // What the print dialog asked for.
    struct PrintJob
    {
        int flags;
        QList<bool> selection;
        int copies;
    };
    std::optional<QString> choosePrintFileName();
    QPageLayout pageLayout() const;
    // Prints the chosen parts as often as the pages ask; false when the device failed.
    bool printRuns(DesignerPages &pages, const PrintJob &job);
    // A PDF of the chosen parts in the file, written as a save is. throws EWriteError, EOXAException
    void printToFile(const QString &fileName, const PrintJob &job, QTextDocument &footer);
    IPrinterProvider *m_printers = nullptr;
    std::unique_ptr<IPrinterProvider> m_systemPrinters;
    QMarginsF m_pageMargins{20, 20, 20, 20};
    bool m_printToFile = false;
    bool m_collate = true;
    std::unique_ptr<FindReplaceState> m_findState;
    bool m_isReplacingAll = false;
    // Frees what each item Replace All leaves lets go of.
    LeftItemRelease m_leftItems;
    // The frame Replace All replaces in now.
    IQuestionDesignerFrame *m_replaceRunFrame = nullptr;
    QPointer<FindReplaceDialog> m_findDialog;
    QPointer<FindReplaceDialog> m_replaceDialog;
    QString m_inspectorItemName;
    int m_inspectorItemIndex = -1;
};
