#pragma once

#include "ExamList.h"
#include "HistoryFile.h"
#include "ManagerOptions.h"

#include <OwnFiles.h>
#include <UIStateForm.h>

#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class ReplayHost;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The exam window as the main window sees it. The exam window implements it; until it is there,
// a launcher that only runs the Exam Mode dialog stands in.
class ManagerExamWindow
{
public:
    virtual ~ManagerExamWindow() = default;
    // Opens the file, runs the Exam Mode dialog and starts the exam; true when an exam was
    // started. Shows its own messages for files it cannot open.
    // throws EReadError, EFOpenError, EFileNotFound and the exam file's format errors
    virtual bool OpenExam(const QString &path) = 0;
    // The window that owns the screen while an exam runs; null when there is none to show.
    virtual QWidget *ExamWindow() = 0;
};

// The Manager's main window: the exam list with its commands, the options and the gates of the
// administrator password. It hides itself while an exam runs in the exam window.
class TOXAManagerMainForm : public TUIStateMainForm
{
    Q_OBJECT

public:
    // The dialogs of other modules, handed in by the program (each may be left empty).
    struct Dialogs
    {
        // The Options dialog filled from and stored into the options; true after OK.
        std::function<bool(TOXAManagerMainForm &, TManagerOptions &)> EditOptions;
        // The read-only file properties of an existing exam file, captioned with its list title.
        // throws as the exam window's open operation
        std::function<void(TOXAManagerMainForm &, const QString &path, const QString &title)> ShowFileProperties;
    };

    // arguments: the command line after the program name.
    explicit TOXAManagerMainForm(const QStringList &arguments, Dialogs dialogs = {}, QWidget *parent = nullptr);
    ~TOXAManagerMainForm() override;

    void SetExamWindow(ManagerExamWindow *examWindow) { m_examWindow = examWindow; }
    // The exam window's side of a replay of a stored result; without it no replay is shown.
    // prepare, when given, hands the exam window the options in force right before each replay.
    void SetReplayHost(ReplayHost *host, std::function<void(const TManagerOptions &)> prepare = {});

    // ---- operations of other modules --------------------------------------------------
    TManagerOptions &Options() { return m_options; }
    const TManagerOptions &Options() const { return m_options; }
    bool ExamRunning() const { return m_examRunning; }
    // The exam window closed: the flag goes back and the main window shows itself again.
    void ExamWindowClosed();
    // Asks the administrator password; true only when the right one was typed and OK pressed.
    bool AskAdminPassword();
    void SetLastCandidateName(const QString &name);
    // An error that escaped to the event loop: shown over the exam window while an exam runs.
    void ApplicationException(const QString &message);

    // ---- the score history ------------------------------------------------------------
    ScoreHistory &History() { return m_history; }
    const ScoreHistory &History() const { return m_history; }
    // The Manager's own files (the history and its copies, the exam being taken), which no
    // output replaces; the exam window adds its file.
    OwnFiles &Files() { return m_files; }
    // Reads "history.dat"; a damaged file leaves the complete records and shows its box once, on
    // the first activation.
    void LoadHistory();
    // A record of the moment in memory (Elapsed 0, no sections, no answers); returns its index.
    int AddHistoryRecord(const QString &candidate, const QString &examNumber, qint32 score, qint32 passingScore,
                         bool passed, const QString &examTitle);
    // Appends the last record in memory to the file, with the answers block when given.
    // throws EFOpenError, EWriteError
    void AppendHistoryFile(const std::optional<QByteArray> &answers);
    // Has the exam window replay record index (fileName, when not empty, replaces the stored exam
    // path) and shows it: 1 shown, -1 exam file missing, -2 exam file changed, -3 file locked,
    // -4 cannot be read. The boxes of a failed replay are shown here; pathTried names the file.
    int ReplayHistoryAnswers(int index, const QString &fileName, QString &pathTried);

    // ---- the exam list ----------------------------------------------------------------
    void LoadExamList();
    // throws ERegistryException
    void SaveExamList();
    void AddExamListEntry(const QString &text, bool select, bool fromFolder);
    int FindExamListEntry(const QString &path) const { return m_examList.FindExamListEntry(path); }
    void ReadExamTitle(const QString &path, bool select, bool fromFolder);
    void AddExamFile(const QString &path, bool select, bool fromFolder);
    void AddCommandLineFile();
    // The files chosen in the Add dialog.
    void AddChosenExamFiles(const QStringList &files);
    // Files dropped on the window, in the order given.
    void DropFiles(const QStringList &files);
    void ScanStartupFolder();
    void RemoveSelectedExam();
    void ChangeSelectedExam();
    void StartSelectedExam();
    void ApplyFilenameColumn(bool show);
    void LoadOptions();
    // throws ERegistryException, Exception
    void SaveOptions();

    const ExamList &examList() const { return m_examList; }
    int selectedRow() const;
    void selectRow(int row);
    QTreeWidget *listView() const { return lvExamFiles; }

    // ---- command handlers ---------------------------------------------------------------
    void acFileAddExecute();
    void acFileChangeExecute();
    void acFileRemoveExecute();
    void acFileProperteisExecute();
    void acExamBeginExecute();
    void acExamHistoryExecute();
    void acExamOptionsExecute();
    void acHelpContentsExecute();
    void acHelpWhatsThisExecute();
    void acHelpQuickStartExecute();
    void acHelpHomePageExecute();
    void acHelpAboutExecute();
    // The enabled state of the commands.
    void refreshActions();
    // The first activation scans the start-up folder.
    void FormActivate();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void localFilesDropped(const QStringList &files) override;

private:
    void createActions();
    void createMenus();
    void createControls();
    void connectSignals();
    QAction *createAction(const QString &objectName, const QString &caption, const QKeySequence &shortcut,
                          int helpContext, void (TOXAManagerMainForm::*handler)());
    QPushButton *createButton(const QString &objectName, QAction *action, int helpContext);
    // Runs a user action; its errors are shown over this window.
    void runGuarded(const std::function<void()> &work);
    // Runs the work and shows its errors as the Start and Properties commands do.
    void runWithFileErrors(const std::function<void()> &work);
    // Saves the list after an edit; a failure is shown, the list stays as it is in memory.
    void saveExamListNow();
    bool refusesPath(const QString &path);
    // A list row showing the entry, for the caller to insert into the list.
    static QTreeWidgetItem *makeRow(const TExamListItem &entry);
    void addOneChosenFile(const QString &path);
    // Shows the exam window maximised in place of this one (an exam or a replay has started).
    void showExamWindow();

    Dialogs m_dialogs;
    QStringList m_arguments;
    TManagerOptions m_options;
    ExamList m_examList;
    ManagerExamWindow *m_examWindow = nullptr;
    ReplayHost *m_replayHost = nullptr;
    std::function<void(const TManagerOptions &)> m_prepareReplay;
    ScoreHistory m_history;
    OwnFiles m_files;
    bool m_examRunning = false;
    bool m_isFirstActivation = true;
    QString m_pendingNotice;
    QString m_pendingHistoryError;

    QTreeWidget *lvExamFiles = nullptr;
    QMenu *mnuExamListPopUp = nullptr;
    QPushButton *cmdBegin = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdChange = nullptr;
    QPushButton *cmdRemove = nullptr;
    QPushButton *cmdHistory = nullptr;
    QAction *acFileAdd = nullptr;
    QAction *acFileChange = nullptr;
    QAction *acFileRemove = nullptr;
    QAction *acFileProperteis = nullptr;
    QAction *acFileExit = nullptr;
    QAction *acExamBegin = nullptr;
    QAction *acExamHistory = nullptr;
    QAction *acExamOptions = nullptr;
    QAction *acHelpContents = nullptr;
    QAction *acHelpWhatsThis = nullptr;
    QAction *acHelpQuickStart = nullptr;
    QAction *acHelpHomePage = nullptr;
    QAction *acHelpAbout = nullptr;
};
