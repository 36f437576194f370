/*
 * Shows the score-history records in a list and runs six actions on the selected record or on the
 * whole history. The list's model reads each record from the shared history when a row is drawn.
 * Each action is built from one table entry and gets a button whose enabled state follows it.
 * Every action runs through runGuarded, which turns an exception into an error box and then
 * refreshes the enabled states. Viewing, printing and saving share the viewer's one report frame:
 * each fills it with FillReport, uses it, then clears it.
 */
#include "HistoryFormUnit.h"

#include "HistoryFile.h"
#include "HistoryListModel.h"
#include "ScoreReportFrameUnit.h"
#include "ScoreReportViewerUnit.h"

#include <Exceptions.h>
#include <HelpSystem.h>
#include <FileDialogs.h>
#include <MessageService.h>
#include <OXAMessageDialog.h>
#include <PrintTargetDialog.h>
#include <SaveDialogPath.h>

#include <QAction>
#include <QDate>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// The style's apply icon marks a passed record and its cancel icon a failed one.
QIcon gradeIcon(const QWidget *widget, bool passed)
{
    return widget->style()->standardIcon(passed ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton);
}

// Enter on the list runs the report.
class ListKeyFilter : public QObject
{
public:
    ListKeyFilter(QObject *parent, std::function<void()> onEnter) : QObject(parent), m_onEnter(std::move(onEnter)) {}

protected:
    // Both Return and the keypad Enter run the callback and are consumed, so the view does not
    // also act on them; every other event goes on to the base filter.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_onEnter();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onEnter;
};

} // namespace

THistoryForm::THistoryForm(ScoreHistory &history, bool disableClearHistory, Replay replay, QWidget *parent)
    : TUIStateForm(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_history(history)
    , m_disableClearHistory(disableClearHistory)
    , m_replay(std::move(replay))
{
    // This set is what ownFiles() answers until SetOwnFiles gives another one, so output can never
    // replace the history's own file.
    m_historyFiles.AddFile(m_history.FileName(), ScoreHistory::OwnFileRefusal(), true);
    setObjectName(u"HistoryForm"_s);
    setWindowTitle(u"Score History"_s);
    createControls();
    createActions();
    m_viewer = new TScoreReportViewer(this);
    showRecords();
    // With an empty history no row is selected and no selection signal fires, so this call sets
    // the first enabled states.
    refreshActions();
}

THistoryForm::~THistoryForm() = default;

void THistoryForm::createControls()
{
    auto *layout = new QHBoxLayout(this);
    lvHistory = new QTreeView(this);
    lvHistory->setObjectName(u"lvHistory"_s);
    // The rows are read from the records as they are shown. One icon of each grade is shared by
    // every row: an icon per row kept pixmaps of its own for each record.
    m_rows = new HistoryListModel(m_history, gradeIcon(this, true), gradeIcon(this, false), lvHistory);
    lvHistory->setModel(m_rows);
    lvHistory->setRootIsDecorated(false);
    // Every row is one line: the view then measures one row, not every record of the history,
    // whenever it places a row (a selection, a scroll to the current record).
    lvHistory->setUniformRowHeights(true);
    lvHistory->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvHistory->setSelectionMode(QAbstractItemView::SingleSelection);
    lvHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvHistory->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Column 3, the exam, has no design width: it stretches to fill whatever width is left.
    const int widths[] = {80, 60, 110, 0, 45, 85, 45};
    for (int c = 0; c < 7; ++c) {
        if (widths[c] > 0)
            lvHistory->setColumnWidth(c, widths[c]);
    }
    lvHistory->header()->setMinimumSectionSize(45);
    lvHistory->header()->setStretchLastSection(false);
    lvHistory->header()->setSectionResizeMode(HistoryListModel::ExamColumn, QHeaderView::Stretch);
    // The design widths with 70 for the exam column and 4 for the frame: 80+60+110+70+45+85+45+4 =
    // 499.
    lvHistory->setMinimumWidth(80 + 60 + 110 + 70 + 45 + 85 + 45 + 4);
    layout->addWidget(lvHistory, 1);
    // Enter and a double click both go through acView and only when it is enabled, so they get the
    // same checks and error handling as its button.
    lvHistory->installEventFilter(new ListKeyFilter(this, [this] {
        if (acView->isEnabled())
            acView->trigger();
    }));
    connect(lvHistory, &QTreeView::doubleClicked, this, [this] {
        if (acView->isEnabled())
            acView->trigger();
    });
    connect(lvHistory->selectionModel(), &QItemSelectionModel::selectionChanged, this, &THistoryForm::refreshActions);
    resize(760, 360);
}

void THistoryForm::createActions()
{
    auto *buttons = new QVBoxLayout;
    static_cast<QHBoxLayout *>(layout())->addLayout(buttons);
    // One row per action: the field that receives the action, its object name, caption, help
    // context and the member function it runs.
    struct Command
    {
        QAction *THistoryForm::*action;
        const char16_t *name;
        const char16_t *caption;
        int helpContext;
        void (THistoryForm::*execute)();
    };
    const Command commands[] = {
        {&THistoryForm::acView, u"acView", u"&Score Report", 559, &THistoryForm::acViewExecute},
        {&THistoryForm::acPrint, u"acPrint", u"&Print...", 560, &THistoryForm::acPrintExecute},
        {&THistoryForm::acSaveAs, u"acSaveAs", u"&Save As...", 561, &THistoryForm::acSaveAsExecute},
        {&THistoryForm::acViewAnswers, u"acViewAnswers", u"&Answers", 563, &THistoryForm::acViewAnswersExecute},
        {&THistoryForm::acExport, u"acExport", u"&Export All Records...", 562, &THistoryForm::acExportExecute},
        {&THistoryForm::acClear, u"acClear", u"&Clear History", 439, &THistoryForm::acClearExecute},
    };
    for (const Command &command : commands) {
        QAction *action = new QAction(QString::fromUtf16(command.caption), this);
        action->setObjectName(QString::fromUtf16(command.name));
        // Stores the action in its named field so refreshActions and the list handlers can reach
        // it.
        this->*command.action = action;
        // Copied into a local so the lambda captures the member-function pointer itself rather
        // than the loop variable.
        const auto execute = command.execute;
        connect(action, &QAction::triggered, this, [this, execute] { runGuarded([this, execute] { (this->*execute)(); }); });
        auto *button = new QPushButton(action->text(), this);
        // The button takes the action's name with "ac" replaced by "cmd", e.g. "acView" gives
        // "cmdView".
        button->setObjectName(u"cmd"_s + action->objectName().mid(2));
        HelpSystem::setHelpContext(button, command.helpContext);
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    cmdClose = new QPushButton(u"Close"_s, this);
    cmdClose->setObjectName(u"cmdClose"_s);
    HelpSystem::setHelpContext(cmdClose, 441);
    // Close rejects the dialog; only a successful replay of answers accepts it.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cmdClose);
}

void THistoryForm::showRecords()
{
    m_rows->Reset();
    // The short columns of fixed content grow to it where this platform's font needs more than
    // their design width, so a date, a time or a grade never ends in "...".
    const QAbstractItemView *view = lvHistory;
    // Columns 0, 1 and 6 hold the date, time and grade. For example, if the font needs 92 pixels
    // for a date, 92 replaces 80.
    for (const auto &[column, width] : {std::pair{0, 80}, std::pair{1, 60}, std::pair{6, 45}})
        lvHistory->setColumnWidth(column, std::max(width, view->sizeHintForColumn(column)));
    if (m_rows->rowCount() > 0)
        lvHistory->setCurrentIndex(m_rows->index(0, 0));
}

// Answers the row of the first selected cell, or -1 when nothing is selected or the row lies past
// the records the history still holds.
int THistoryForm::selectedIndex() const
{
    const QModelIndexList selected = lvHistory->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return -1;
    const int index = selected.first().row();
    return index < m_history.Count() ? index : -1;
}

// View, print and save need a selected record, and answers also need that record to have them.
// Export needs any row, and clear also needs clearing to be allowed.
void THistoryForm::refreshActions()
{
    const int index = selectedIndex();
    const bool hasRows = m_rows->rowCount() > 0;
    acView->setEnabled(index >= 0);
    acPrint->setEnabled(index >= 0);
    acSaveAs->setEnabled(index >= 0);
    acViewAnswers->setEnabled(index >= 0 && m_history.Items()[std::size_t(index)].HasAnswers);
    acExport->setEnabled(hasRows);
    acClear->setEnabled(hasRows && !m_disableClearHistory);
}

void THistoryForm::showEvent(QShowEvent *event)
{
    TUIStateForm::showEvent(event);
    lvHistory->viewport()->update();
}

// The frame's section count is set before the sections are written by index. A section with 20
// items at 85 percent gives "20" and "85%"; a section with no items gets an empty percentage
// instead of "0%".
void THistoryForm::FillReport(TScoreReportFrame &frame, const THistoryItem &item, bool forRtf)
{
    const QLocale locale = QLocale::system();
    ScoreReportData &data = frame.Data();
    data.ExamTitle = item.ExamTitle;
    data.ExamNumber = item.ExamNumber;
    data.Candidate = item.Candidate;
    data.DateText = locale.toString(DateFromDelphi(item.Date), QLocale::ShortFormat);
    data.TimeText = locale.toString(TimeFromDelphi(item.Time), QLocale::ShortFormat);
    data.PassingScore = item.PassingScore;
    data.Score = item.Score;
    data.ElapsedText = HistoryElapsedText(item.Elapsed);
    frame.SetSectionCount(int(item.Sections.size()));
    for (std::size_t i = 0; i < item.Sections.size(); ++i) {
        const TSectionHistoryItem &section = item.Sections[i];
        data.Sections[i] = {section.Name, QString::number(section.Items),
                            section.Items < 1 ? QString() : QString::number(section.PercentCorrect) + u'%'};
    }
    frame.BuildReport(forRtf);
}

// The viewer runs modally, and the frame is cleared after it closes so the shared frame never
// keeps a record between commands.
void THistoryForm::acViewExecute()
{
    const int index = selectedIndex();
    if (index < 0)
        return;
    TScoreReportFrame &frame = *m_viewer->ScoreReport();
    FillReport(frame, m_history.Items()[std::size_t(index)], false);
    messageService().execDialog(*m_viewer);
    frame.ClearReport();
}

void THistoryForm::acPrintExecute()
{
    const int index = selectedIndex();
    if (index < 0)
        return;
    const THistoryItem &item = m_history.Items()[std::size_t(index)];
    QPrinter printer(QPrinter::HighResolution);
    // The target is chosen before the frame is filled, so cancelling builds no report.
    if (ChoosePrintTarget(printer, this, u"Score Report "_s + item.ExamNumber.trimmed(),
                          QAbstractPrintDialog::PrintCollateCopies)
        == PrintTarget::Cancelled)
        return;
    TScoreReportFrame &frame = *m_viewer->ScoreReport();
    FillReport(frame, item, false);
    PrintScoreReport(frame.Document(), printer, item.ExamNumber, ownFiles());
    frame.ClearReport();
}

void THistoryForm::acSaveAsExecute()
{
    const int index = selectedIndex();
    if (index < 0)
        return;
    const THistoryItem &item = m_history.Items()[std::size_t(index)];
    // For example, candidate "C" with exam number " 70-1 " gives "Score Report C 70-1"; with a
    // blank number the name ends after the candidate.
    QString proposed = u"Score Report "_s + item.Candidate;
    if (!item.ExamNumber.trimmed().isEmpty())
        proposed += u' ' + item.ExamNumber.trimmed();
    const QString fileName = chooseSaveFile(u"Rich Text Format (*.rtf);;All Files (*)"_s, u"rtf"_s, proposed);
    if (fileName.isEmpty())
        return;
    TScoreReportFrame &frame = *m_viewer->ScoreReport();
    // Built for RTF and with a smaller chart than the on-screen report.
    FillReport(frame, item, true);
    frame.ShrinkChartForRtf();
    SaveReportRtf(frame.Document(), fileName, ownFiles());
    frame.ClearReport();
}

// Does nothing when there is no replay. Result 1 accepts the dialog. Result -1 asks for the exam
// file and retries with the chosen name in place of the stored path. Result -2 and any other
// result end with an error box. The loop ends only through a return.
void THistoryForm::acViewAnswersExecute()
{
    const int index = selectedIndex();
    if (index < 0 || !m_replay)
        return;
    QString fileName;
    for (;;) {
        QString pathTried;
        const int result = m_replay(index, fileName, pathTried);
        switch (result) {
        case 1:
            accept();
            return;
        case -1: {
            const int answer = WarningYesNoBox(
                this, u"File %1 was not found. Do you want to find this file yourself?"_s.arg(pathTried));
            if (answer != IDYES)
                return;
            fileName = chooseExamFile();
            if (fileName.isEmpty())
                return;
            continue;
        }
        case -2:
            ErrorBox(this, u"File %1 was changed since the examination."_s.arg(pathTried));
            return;
        default:
            ErrorBox(this, u"Cannot open file %1."_s.arg(pathTried));
            return;
        }
    }
}

void THistoryForm::acExportExecute()
{
    // The proposed name is "Score_History_" followed by today's year, month and day, joined by
    // underscores.
    const QString proposed = u"Score_History_"_s + QDate::currentDate().toString(u"yyyy_MM_dd"_s);
    const QString fileName = chooseSaveFile(u"Text Files (*.txt);;All Files (*)"_s, u"txt"_s, proposed);
    if (!fileName.isEmpty())
        m_history.ExportHistory(fileName, QLocale::system(), ownFiles());
}

void THistoryForm::acClearExecute()
{
    const int answer = messageService().showMessageBox(
        this,
        u"Are you sure you want to permanently delete all score history information from previous exams "
        u"you've taken?"_s,
        windowTitle(), MessageBoxFlags::YesNo | MessageBoxFlags::IconWarning);
    if (answer != IDYES)
        return;
    // The model is reset after clearing so its row count drops to the history's new count before
    // the actions are refreshed.
    m_history.ClearHistory();
    m_rows->Reset();
    refreshActions();
}

// A suite Exception shows its own message, and a std::exception shows what() read as local 8-bit
// text. Any other exception type passes on without the refresh.
void THistoryForm::runGuarded(const std::function<void()> &command)
{
    try {
        command();
    } catch (const Exception &error) {
        ErrorBox(this, error.Message());
    } catch (const std::exception &error) {
        ErrorBox(this, QString::fromLocal8Bit(error.what()));
    }
    refreshActions();
}

// The suffix is added when the typed name has none. Callers treat an empty answer as a cancelled
// dialog.
QString THistoryForm::chooseSaveFile(const QString &filter, const QString &suffix, const QString &proposed)
{
    QFileDialog dialog(this);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(proposed);
    return RunSaveDialog(dialog);
}

QString THistoryForm::chooseExamFile()
{
    QFileDialog dialog(this, u"Open Exam File"_s);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(u"Orvanta File (*.oxa)"_s);
    dialog.setDefaultSuffix(u"oxa"_s);
    // value(0) gives an empty string when no file was chosen.
    return RunOpenDialog(dialog).value(0);
}
