#pragma once

#include <OwnFiles.h>
#include <UIStateForm.h>

#include <QString>

#include <functional>

class HistoryListModel;
class QAction;
class QPushButton;
class QTreeView;
class ScoreHistory;
class TScoreReportFrame;
class TScoreReportViewer;
struct THistoryItem;

// "Score History": lists the records of the score history and shows, prints and saves a
// record's score report, exports all records as text, clears the history and starts the replay
// of a record's answers. Boxes and dialogs go through the message service.
class THistoryForm : public TUIStateForm
{
    Q_OBJECT

public:
    // The main window's replay of a record (ReplayHistoryAnswers): the record's index and a file
    // name that replaces the stored exam path (empty: none); answers the result and the path it
    // tried.
    using Replay = std::function<int(int index, const QString &fileName, QString &pathTried)>;

    THistoryForm(ScoreHistory &history, bool disableClearHistory, Replay replay, QWidget *parent = nullptr);
    ~THistoryForm() override;

    // Fills a report frame from a record and builds it.
    static void FillReport(TScoreReportFrame &frame, const THistoryItem &item, bool forRtf);

    void acViewExecute();
    void acPrintExecute();
    void acSaveAsExecute();
    void acViewAnswersExecute();
    void acExportExecute();
    void acClearExecute();
    void refreshActions();

    TScoreReportViewer *Viewer() const { return m_viewer; }
    // The program's own files, which no output may replace (borrowed; null: the history's
    // file and its copies only).
    void SetOwnFiles(const OwnFiles *files) { m_ownFiles = files; }
    int selectedIndex() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void createActions();
    void showRecords();
    // Runs a command; an error of the suite is shown in an error box.
    void runGuarded(const std::function<void()> &command);
    QString chooseSaveFile(const QString &filter, const QString &suffix, const QString &proposed);
    QString chooseExamFile();
    const OwnFiles *ownFiles() const { return m_ownFiles ? m_ownFiles : &m_historyFiles; }

    ScoreHistory &m_history;
    bool m_disableClearHistory;
    Replay m_replay;
    TScoreReportViewer *m_viewer = nullptr;
    OwnFiles m_historyFiles;
    const OwnFiles *m_ownFiles = nullptr;

    QTreeView *lvHistory = nullptr;
    HistoryListModel *m_rows = nullptr;
    QAction *acView = nullptr;
    QAction *acPrint = nullptr;
    QAction *acSaveAs = nullptr;
    QAction *acViewAnswers = nullptr;
    QAction *acExport = nullptr;
    QAction *acClear = nullptr;
    QPushButton *cmdClose = nullptr;
};
