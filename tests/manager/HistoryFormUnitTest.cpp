/*
 * Drives the score history dialog THistoryForm as a user would, through its widgets, actions and
 * modal dialogs. The Dialog fixture puts two records into a ScoreHistory under a temporary home,
 * builds the form on it, and sends every message box and dialog to a RecordingMessageService, so
 * tests can queue answers and inspect what was shown. Tests find the tree view, actions and
 * buttons by object name. They then check the list model's texts, icons and flags, the selection
 * and which commands are enabled, the results of the answers replay callback, and the files
 * written by Save As, Export and Print. Tests that need other records edit history.Items() and
 * then construct a new form. The last tests check that no output replaces the history file, a
 * settings file or a pipe.
 */
#include <ApplicationTitle.h>
#include <HelpSystem.h>
#include <HistoryFile.h>
#include <HistoryFormUnit.h>
#include <MessageService.h>
#include <SaveDialogPath.h>
#include <SettingsPipe.h>
#include <SettingsRefusal.h>
#include <TempHome.h>
#include <TestFiles.h>

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds one record with fixed exam data for the given candidate. Passed is derived as score >=
// 700 to match PassingScore, so 750 gives Pass and 600 gives Fail. AnswersOffset is nonzero only
// when hasAnswers is set.
THistoryItem formRecord(const QString &candidate, qint32 score, bool hasAnswers)
{
    THistoryItem item;
    item.ExamTitle = u"Networking"_s;
    // The spaces around the number are trimmed in the Exam column, which shows "070-210
    // Networking".
    item.ExamNumber = u" 070-210 "_s;
    item.Candidate = candidate;
    item.Date = DelphiDate(QDate(2004, 3, 5));
    item.Time = DelphiTime(QTime(12, 5));
    // 310 seconds is 5 × 60 + 10, the "0 hr 5 min 10 sec" that the Save As test looks for in the
    // report.
    item.Elapsed = 310;
    item.PassingScore = 700;
    item.Score = score;
    // The flag is stored apart from the score, and the grade shown follows the flag, not the
    // score, as the Eve row of the list test shows.
    item.Passed = score >= 700;
    item.HasAnswers = hasAnswers;
    item.AnswersOffset = hasAnswers ? 10 : 0;
    // The second section has zero counts, so the report must handle a section with nothing in it.
    item.Sections = {{u"Routing"_s, 2, 50}, {u"Empty"_s, 0, 0}};
    return item;
}

// Members are built in declaration order and destroyed in reverse. home must come before history,
// whose path is built from home.dataPath(). messages must come before scoped. form comes last, so
// it is destroyed first, while the message service and the temporary home still exist.
struct Dialog
{
    // disableClear goes straight to the form. replay is the callback the form calls to locate and
    // show a record's answers; by default it is empty.
    explicit Dialog(bool disableClear = false, THistoryForm::Replay replay = {})
        : history(home.dataPath() + u"/Orvanta Suite/history.dat"_s)
    {
        // Row 0 (Ann) passes and has answers; row 1 (Bob) fails and has none. The enabling tests
        // rely on this difference.
        history.Items() = {formRecord(u"Ann"_s, 750, true), formRecord(u"Bob"_s, 600, false)};
        form = std::make_unique<THistoryForm>(history, disableClear, std::move(replay));
    }
    // findChild returns null when no child has that name, and the tests dereference the result
    // directly.
    QAction *action(const char16_t *name) const { return form->findChild<QAction *>(QString::fromUtf16(name)); }
    QTreeView *list() const { return form->findChild<QTreeView *>(u"lvHistory"_s); }
    int rows() const { return list()->model()->rowCount(); }
    QModelIndex cell(int row, int column) const { return list()->model()->index(row, column); }
    QString text(int row, int column) const { return cell(row, column).data().toString(); }
    QIcon icon(int row, int column) const { return cell(row, column).data(Qt::DecorationRole).value<QIcon>(); }
    // Setting the current index on column 0 selects the whole row, and the form's selectedIndex
    // follows it.
    void select(int row) const { list()->setCurrentIndex(cell(row, 0)); }
    // File dialogs answer with the given name.
    void answerFileDialogs(const QString &fileName)
    {
        // Each call replaces the previous handler. Any dialog that is not a file dialog is
        // rejected, so the command that opened it is cancelled.
        messages.setDialogHandler([fileName](QDialog &dialog) {
            if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
                files->selectFile(fileName);
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        });
    }

    // The print dialog is left through its "Print to File..." button; file dialogs answer with
    // fileName. Each dialog shown is noted in dialogsShown.
    void answerPrintToFile(const QString &fileName)
    {
        dialogsShown.clear();
        // Captures this so each dialog seen can be appended to the fixture's dialogsShown.
        messages.setDialogHandler([this, fileName](QDialog &dialog) {
            if (auto *print = qobject_cast<QPrintDialog *>(&dialog)) {
                dialogsShown.append(u"print"_s);
                // The print dialog's own print-to-file option must be off, so the button below is
                // the only way to a file.
                EXPECT_FALSE(print->testOption(QAbstractPrintDialog::PrintToFile));
                auto *toFile = print->findChild<QPushButton *>(u"PrintToFileButton"_s);
                // Without the button the print dialog is rejected at once, and dialogsShown holds
                // only "print".
                if (!toFile)
                    return int(QDialog::Rejected);
                toFile->click();
                // The file dialog opened by the click comes back through this same handler and is
                // noted there. The print dialog itself is then rejected, yet the print tests still
                // expect the file to be written.
                return int(QDialog::Rejected);
            }
            if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
                // The object name tells the suite's dialog apart; the print test expects
                // "PrintToFileSave".
                dialogsShown.append(files->objectName());
                files->selectFile(fileName);
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        });
    }

    TempHome home;
    ScoreHistory history;
    QStringList dialogsShown;
    // Records each box's text, caption and flags, and hands out the answers queued with
    // queueAnswer.
    RecordingMessageService messages;
    // Keeps messages installed for as long as the fixture lives, so the form's boxes and dialogs
    // reach it.
    ScopedMessageService scoped{messages};
    // Held by pointer so a test can replace the form after changing history.Items().
    std::unique_ptr<THistoryForm> form;
};

} // namespace

// Checks the title, the seven headers, the texts of Bob's row, the selection on open, and which
// commands are enabled.
TEST(HistoryForm, ListsTheRecordsAndEnablesItsCommands)
{
    Dialog d;
    EXPECT_EQ(d.form->windowTitle(), u"Score History"_s);
    QTreeView *list = d.list();
    ASSERT_EQ(d.rows(), 2);
    const QStringList headers = {u"Date"_s, u"Time"_s, u"Candidate Name"_s, u"Exam"_s, u"Score"_s,
                                 u"Passing Score"_s, u"Grade"_s};
    ASSERT_EQ(list->model()->columnCount(), headers.size());
    for (int c = 0; c < headers.size(); ++c)
        EXPECT_EQ(list->model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
    EXPECT_EQ(d.text(1, 2), u"Bob"_s);
    // The trimmed number and the title are joined by one space.
    EXPECT_EQ(d.text(1, 3), u"070-210 Networking"_s);
    EXPECT_EQ(d.text(1, 4), u"600"_s);
    EXPECT_EQ(d.text(1, 5), u"700"_s);
    EXPECT_EQ(d.text(1, 6), u"Fail"_s);
    // The date follows the system locale's short format, so the expected text is computed the same
    // way.
    EXPECT_EQ(d.text(1, 0), QLocale::system().toString(QDate(2004, 3, 5), QLocale::ShortFormat));
    EXPECT_EQ(d.form->selectedIndex(), 0);

    // Row 0 has answers, so View Answers is enabled; selecting row 1, which has none, disables it.
    EXPECT_TRUE(d.action(u"acViewAnswers")->isEnabled());
    d.select(1);
    EXPECT_FALSE(d.action(u"acViewAnswers")->isEnabled());
    EXPECT_TRUE(d.action(u"acView")->isEnabled());
    EXPECT_TRUE(d.action(u"acClear")->isEnabled());

    // disableClear turns off Clear alone; Export stays available.
    Dialog locked(true);
    EXPECT_FALSE(locked.action(u"acClear")->isEnabled());
    EXPECT_TRUE(locked.action(u"acExport")->isEnabled());
}

// A history of many records: the rows of a grade share one icon (an icon per row kept pixmaps
// of its own for each record) and the last record is selected and shown without the view
// measuring every row before it.
TEST(HistoryForm, ManyRecordsShareTheirGradeIconsAndRowsOfOneHeight)
{
    // The fixture's two records stay at rows 0 and 1, so after the loop there are 2002 rows.
    Dialog d;
    for (int i = 0; i < 2000; ++i)
        d.history.Items().push_back(formRecord(u"Candidate %1"_s.arg(i), i % 2 ? 750 : 600, false));
    d.form = std::make_unique<THistoryForm>(d.history, false, THistoryForm::Replay{});
    d.form->show();
    QTreeView *list = d.list();
    ASSERT_EQ(d.rows(), 2002);
    EXPECT_TRUE(list->uniformRowHeights());
    for (int row = 2; row < 6; ++row) {
        SCOPED_TRACE(row);
        const QIcon icon = d.icon(row, 6);
        EXPECT_FALSE(icon.isNull());
        // Equal cacheKey values mean one shared icon. Rows two apart have the same grade and share
        // an icon; neighbouring rows differ.
        EXPECT_EQ(icon.cacheKey(), d.icon(row + 2, 6).cacheKey());
        EXPECT_NE(icon.cacheKey(), d.icon(row + 1, 6).cacheKey());
    }
    // Ann at row 0 and i = 1 at row 3 both pass, so their icons match across the default and the
    // added records.
    EXPECT_EQ(d.icon(0, 6).cacheKey(), d.icon(3, 6).cacheKey());
    d.select(2001);
    EXPECT_EQ(d.form->selectedIndex(), 2001);
    // Row 2001 holds i = 1999, because two records come before the loop's.
    EXPECT_EQ(d.text(2001, 2), u"Candidate 1999"_s);
}

// The list shows each record's seven texts and, in the Grade column only, the icon of its grade,
// as the list has always shown them; the grade follows the record's own Pass flag.
TEST(HistoryForm, TheListShowsEachRecordsTextsAndGradeIcon)
{
    struct Row
    {
        QString candidate, number, title;
        QDate date;
        QTime time;
        qint32 score, passingScore;
        bool passed;
        QString exam;
    };
    // An empty number gives the title alone, and a number of only spaces trims away. An empty
    // title still leaves "A1 " with its separator. Eve scores 500 against 700 but her flag says
    // passed, so she shows Pass.
    const Row rows[] = {
        {u"Ann"_s, u" 070-210 "_s, u"Networking"_s, {2004, 3, 5}, {12, 5}, 750, 700, true, u"070-210 Networking"_s},
        {u"Bob"_s, QString(), u"Routing"_s, {1999, 12, 31}, {23, 59}, 0, 700, false, u"Routing"_s},
        {u"C"_s, u"   "_s, u"T"_s, {2030, 1, 1}, {0, 0}, 1000, 1000, true, u"T"_s},
        {QString(), u"A1"_s, QString(), {2004, 3, 6}, {9, 0}, 699, 700, false, u"A1 "_s},
        {u"Eve"_s, u"x"_s, u"Switching"_s, {2004, 3, 7}, {18, 30}, 500, 700, true, u"x Switching"_s},
    };
    Dialog d;
    // Removes the two default records so row r matches rows[r].
    d.history.Items().clear();
    for (const Row &row : rows) {
        THistoryItem item = formRecord(row.candidate, row.score, false);
        item.ExamNumber = row.number;
        item.ExamTitle = row.title;
        item.Date = DelphiDate(row.date);
        item.Time = DelphiTime(row.time);
        item.PassingScore = row.passingScore;
        item.Passed = row.passed;
        d.history.Items().push_back(item);
    }
    d.form = std::make_unique<THistoryForm>(d.history, false, THistoryForm::Replay{});
    d.form->show();
    // The tester checks the model's consistency and aborts on the first violation.
    QAbstractItemModelTester tester(d.list()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(d.rows(), int(std::size(rows)));

    const QLocale locale = QLocale::system();
    // One icon for each grade, drawn unlike each other.
    ASSERT_FALSE(d.icon(0, 6).isNull());
    // Rows 0 and 1 differ in grade; their icons are rendered at 16 pixels and must give different
    // images.
    ASSERT_NE(d.icon(0, 6).pixmap(16).toImage(), d.icon(1, 6).pixmap(16).toImage());
    for (int r = 0; r < d.rows(); ++r) {
        SCOPED_TRACE(r);
        const Row &row = rows[r];
        const QStringList expected = {locale.toString(row.date, QLocale::ShortFormat),
                                      locale.toString(row.time, QLocale::ShortFormat),
                                      row.candidate,
                                      row.exam,
                                      QString::number(row.score),
                                      QString::number(row.passingScore),
                                      row.passed ? u"Pass"_s : u"Fail"_s};
        for (int column = 0; column < 7; ++column) {
            SCOPED_TRACE(column);
            EXPECT_EQ(d.text(r, column), expected[column]);
            // Every cell is selectable and enabled, is never editable and never has children.
            EXPECT_EQ(d.cell(r, column).flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
            if (column != 6)
                EXPECT_TRUE(d.icon(r, column).isNull());
        }
        // Row 0 passes and row 1 fails, so these two serve as the reference icon for each grade.
        EXPECT_EQ(d.icon(r, 6).cacheKey(), d.icon(row.passed ? 0 : 1, 6).cacheKey());
        // The Grade column must take up visible space in every row.
        EXPECT_FALSE(d.list()->visualRect(d.cell(r, 6)).isEmpty());
    }
    // The first record is selected on open, and only it.
    EXPECT_EQ(d.list()->selectionModel()->selectedRows(), QModelIndexList{d.cell(0, 0)});
    EXPECT_EQ(d.list()->currentIndex(), d.cell(0, 0));
}

// The keys and the mouse move the selection over the records, and the commands act on the
// record selected: Ctrl+End reaches the last, a double click runs the Score Report of the row
// clicked, Enter that of the row selected.
TEST(HistoryForm, KeysAndClicksSelectTheRecordTheCommandsActOn)
{
    // Adds 300 records, giving rows 0 to 301. HasAnswers is set for every third i, so View Answers
    // is enabled on some rows and not others.
    Dialog d;
    for (int i = 0; i < 300; ++i)
        d.history.Items().push_back(formRecord(u"Candidate %1"_s.arg(i), i % 2 ? 750 : 600, i % 3 == 0));
    d.form = std::make_unique<THistoryForm>(d.history, false, THistoryForm::Replay{});
    d.form->show();
    QTreeView *list = d.list();
    list->setFocus();
    QStringList shown;
    // Takes the "CANDIDATE: ..." line from the report viewer each time it opens, then closes the
    // viewer.
    d.messages.setDialogHandler([&shown](QDialog &dialog) {
        const QString report = dialog.findChild<QTextEdit *>(u"rvScoreReport"_s)->toPlainText();
        const qsizetype start = report.indexOf(u"CANDIDATE: "_s);
        // The line runs from "CANDIDATE: " up to the next newline, for example "CANDIDATE:
        // Candidate 299".
        shown.append(report.mid(start, report.indexOf(u'\n', start) - start));
        return int(QDialog::Rejected);
    });
    struct Step
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int selected;
    };
    // Ctrl+End reaches row 301, Up reaches 300, Ctrl+Home reaches 0, and Down reaches 1.
    // PageDown's landing row depends on the viewport height, which -1 marks. End returns to 301.
    const Step steps[] = {{Qt::Key_End, Qt::ControlModifier, 301}, {Qt::Key_Up, Qt::NoModifier, 300},
                          {Qt::Key_Home, Qt::ControlModifier, 0},  {Qt::Key_Down, Qt::NoModifier, 1},
                          {Qt::Key_PageDown, Qt::NoModifier, -1},  {Qt::Key_End, Qt::NoModifier, 301}};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.key);
        QTest::keyClick(list, step.key, step.modifiers);
        if (step.selected >= 0)
            EXPECT_EQ(d.form->selectedIndex(), step.selected);
        else
            EXPECT_GT(d.form->selectedIndex(), 1);
        // The form's selection must always match the view's current row.
        EXPECT_EQ(d.form->selectedIndex(), list->currentIndex().row());
        // View Answers is enabled exactly when the selected record has answers.
        EXPECT_EQ(d.action(u"acViewAnswers")->isEnabled(), d.history.Items()[std::size_t(d.form->selectedIndex())].HasAnswers);
    }
    // Return opens the report of row 301, which holds i = 299.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(shown, QStringList{u"CANDIDATE: Candidate 299"_s});

    list->scrollToTop();
    const QRect third = list->visualRect(d.cell(2, 2));
    // The single click selects row 2 (i = 0), then the double click opens its report.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(d.form->selectedIndex(), 2);
    EXPECT_EQ(shown, (QStringList{u"CANDIDATE: Candidate 299"_s, u"CANDIDATE: Candidate 0"_s}));
}

TEST(HistoryForm, ButtonsCarryTheirHelpContexts)
{
    Dialog d;
    const struct
    {
        const char16_t *button;
        int helpContext;
    } cases[] = {{u"cmdView", 559},        {u"cmdPrint", 560}, {u"cmdSaveAs", 561}, {u"cmdViewAnswers", 563},
                 {u"cmdExport", 562},      {u"cmdClear", 439}, {u"cmdClose", 441}};
    for (const auto &c : cases) {
        auto *button = d.form->findChild<QPushButton *>(QString::fromUtf16(c.button));
        ASSERT_NE(button, nullptr) << QString::fromUtf16(c.button).toStdString();
        EXPECT_EQ(HelpSystem::helpContext(button), c.helpContext) << QString::fromUtf16(c.button).toStdString();
    }
}

TEST(HistoryForm, ClearAsksFirstAndEmptiesTheFile)
{
    Dialog d;
    // The first answer is No, so Clear leaves both rows in place.
    d.messages.queueAnswer(IDNO);
    d.action(u"acClear")->trigger();
    ASSERT_EQ(d.messages.requests().size(), 1);
    EXPECT_EQ(d.messages.requests()[0].text,
              u"Are you sure you want to permanently delete all score history information from previous exams "
              u"you've taken?"_s);
    EXPECT_EQ(d.messages.requests()[0].caption, u"Score History"_s);
    EXPECT_EQ(d.rows(), 2);

    // After Yes the list and the history are empty, and the file keeps only the HistoryMagic
    // header. View and Export are disabled because no records remain.
    d.messages.queueAnswer(IDYES);
    d.action(u"acClear")->trigger();
    EXPECT_EQ(d.rows(), 0);
    EXPECT_EQ(d.history.Count(), 0);
    QFile file(d.history.FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), HistoryMagic());
    EXPECT_FALSE(d.action(u"acExport")->isEnabled());
    EXPECT_FALSE(d.action(u"acView")->isEnabled());
}

TEST(HistoryForm, AnswersFindTheFileAndNameThePathTried)
{
    QStringList calls;
    // With an empty fileName the callback reports -1 (not found), naming /old/exam.oxa as tried.
    // With a given file it reports -2 (changed). Each call is logged as index:fileName.
    Dialog d(false, [&calls](int index, const QString &fileName, QString &pathTried) {
        calls.append(QString::number(index) + u':' + fileName);
        pathTried = fileName.isEmpty() ? u"/old/exam.oxa"_s : fileName;
        return fileName.isEmpty() ? -1 : -2;
    });
    // Yes answers the "find this file yourself?" question. The file dialog then picks other.oxa,
    // which the form passes to the callback on its second call.
    d.messages.queueAnswer(IDYES);
    d.answerFileDialogs(d.home.path() + u"/other.oxa"_s);
    d.action(u"acViewAnswers")->trigger();

    EXPECT_EQ(calls, (QStringList{u"0:"_s, u"0:"_s + d.home.path() + u"/other.oxa"_s}));
    ASSERT_EQ(d.messages.requests().size(), 2);
    EXPECT_EQ(d.messages.requests()[0].text,
              u"File /old/exam.oxa was not found. Do you want to find this file yourself?"_s);
    // Only the button part of the flags is compared; the question must offer Yes and No.
    EXPECT_EQ(d.messages.requests()[0].flags & MessageBoxFlags::ButtonMask, MessageBoxFlags::YesNo);
    EXPECT_EQ(d.messages.requests()[1].text,
              u"File "_s + d.home.path() + u"/other.oxa was changed since the examination."_s);
}

TEST(HistoryForm, AnswersResults)
{
    struct Case
    {
        int result;
        QString box;
        bool accepted;
    };
    // Result 1 accepts the form with no box. Both -3 and -4 report "Cannot open file" naming
    // pathTried, and the form is not accepted.
    const Case cases[] = {
        {1, {}, true},
        {-3, u"Cannot open file /x.oxa."_s, false},
        {-4, u"Cannot open file /x.oxa."_s, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.result);
        Dialog d(false, [&c](int, const QString &, QString &pathTried) {
            pathTried = u"/x.oxa"_s;
            return c.result;
        });
        d.action(u"acViewAnswers")->trigger();
        EXPECT_EQ(d.form->result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(d.messages.requests().isEmpty() ? QString() : d.messages.requests()[0].text, c.box);
    }
}

TEST(HistoryForm, BoxesCarryTheProgramNameExceptTheClearConfirmation)
{
    // The guard resets the title when the test ends, even if an assertion leaves early.
    SetApplicationTitle(u"Orvanta Manager"_s);
    const auto restore = qScopeGuard([] { SetApplicationTitle(QString()); });
    struct Case
    {
        QList<int> results;
        int findYourself;
        QStringList captions;
    };
    // results holds one value per callback call, consumed in order. findYourself answers the first
    // box, and each case lists the captions expected in order.
    const Case cases[] = {
        {{-1}, IDNO, {u"Orvanta Manager"_s}},                          // not found: find it yourself?
        {{-1, -2}, IDYES, {u"Orvanta Manager"_s, u"Orvanta Manager"_s}}, // the chosen file was changed
        {{-3}, IDOK, {u"Orvanta Manager"_s}},
        {{-4}, IDOK, {u"Orvanta Manager"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.results.last());
        QList<int> results = c.results;
        Dialog d(false, [&results](int, const QString &, QString &pathTried) {
            pathTried = u"/x.oxa"_s;
            return results.takeFirst();
        });
        d.messages.queueAnswer(c.findYourself);
        d.answerFileDialogs(d.home.path() + u"/other.oxa"_s);
        d.action(u"acViewAnswers")->trigger();
        QStringList captions;
        for (const RecordingMessageService::Request &request : d.messages.requests())
            captions.append(request.caption);
        EXPECT_EQ(captions, c.captions);
    }

    // An export that cannot be written is reported under the program's name too.
    Dialog d;
    // The folder does not exist, so the export cannot be written and reports one box.
    d.answerFileDialogs(d.home.path() + u"/no such folder/history.txt"_s);
    d.action(u"acExport")->trigger();
    ASSERT_EQ(d.messages.requests().size(), 1);
    EXPECT_EQ(d.messages.requests()[0].caption, u"Orvanta Manager"_s);

    d.messages.clear();
    d.messages.queueAnswer(IDNO);
    // The Clear confirmation keeps "Score History" as its caption instead of the program title.
    d.action(u"acClear")->trigger();
    ASSERT_EQ(d.messages.requests().size(), 1);
    EXPECT_EQ(d.messages.requests()[0].caption, u"Score History"_s);
}

TEST(HistoryForm, SaveAsWritesTheRtfReportAndExportWritesTheText)
{
    Dialog d;
    const QString rtfName = d.home.path() + u"/report.rtf"_s;
    d.answerFileDialogs(rtfName);
    d.action(u"acSaveAs")->trigger();
    QFile rtf(rtfName);
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    const QByteArray bytes = rtf.readAll();
    // Save As writes RTF: the header, a picture with a set target size, the elapsed time and the
    // section percentage.
    EXPECT_TRUE(bytes.startsWith("{\\rtf1"));
    EXPECT_TRUE(bytes.contains("\\picwgoal6735\\pichgoal1395"));
    EXPECT_TRUE(bytes.contains("0 hr 5 min 10 sec"));
    EXPECT_TRUE(bytes.contains("50%"));

    const QString textName = d.home.path() + u"/export.txt"_s;
    d.answerFileDialogs(textName);
    d.action(u"acExport")->trigger();
    QFile text(textName);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // The export writes plain text with CRLF line endings, starting with the first record, Ann.
    EXPECT_TRUE(text.readAll().startsWith("[item begin]\r\nCandidate: Ann\r\n"));
    EXPECT_TRUE(d.messages.requests().isEmpty());
}

TEST(HistoryForm, ViewFillsTheViewerAndEmptiesItAfterwards)
{
    Dialog d;
    QString shown;
    // Captures the viewer's whole text and closes the viewer.
    d.messages.setDialogHandler([&shown](QDialog &dialog) {
        shown = dialog.findChild<QTextEdit *>(u"rvScoreReport"_s)->toPlainText();
        return int(QDialog::Rejected);
    });
    d.select(1);
    QTest::keyClick(d.list(), Qt::Key_Return);
    EXPECT_TRUE(shown.contains(u"CANDIDATE: Bob"_s));
    EXPECT_TRUE(shown.contains(u"Grade: Fail"_s));
    EXPECT_TRUE(shown.contains(u"Routing"_s));
    // Once the viewer closes, its text is emptied.
    EXPECT_TRUE(d.form->findChild<QTextEdit *>(u"rvScoreReport"_s)->toPlainText().isEmpty());
}

// The print dialog offers printers only; a file is chosen in the suite's own dialog behind
// its "Print to File..." button and written by the suite's writer.
TEST(HistoryForm, PrintToFileGoesThroughTheSuitesDialogAndWriter)
{
    Dialog d;
    const QString pdf = d.home.path() + u"/printed.pdf"_s;
    d.answerPrintToFile(pdf);
    d.action(u"acPrint")->trigger();
    EXPECT_TRUE(d.messages.requests().isEmpty());
    // Only a written PDF of some size passes; the file must exceed 1000 bytes.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    // Both dialogs must appear, the print dialog first and the suite's file dialog second.
    EXPECT_EQ(d.dialogsShown, (QStringList{u"print"_s, u"PrintToFileSave"_s}));
}

// No output of the dialog replaces the score history or a copy of it, under any name; the
// history stays byte for byte as it was.
TEST(HistoryForm, OutputsRefuseTheHistoryFile)
{
    Dialog d;
    const QString history = d.history.FileName();
    writeTestFile(history, "the score history");
    writeTestFile(history + u".bak"_s, "its copy");
    const QString link = d.home.path() + u"/history-link.txt"_s;
    ASSERT_TRUE(QFile::link(history, link));
    d.select(0);
    // Each output command is tried against the history file itself, a symbolic link to it and its
    // copy.
    for (const char16_t *action : {u"acExport", u"acSaveAs", u"acPrint"}) {
        for (const QString &target : {history, link, history + u".bak"_s}) {
            SCOPED_TRACE((QString::fromUtf16(action) + u' ' + target).toStdString());
            d.messages.clear();
            // This handler also answers plain file dialogs, so it serves Export and Save As as
            // well as Print.
            d.answerPrintToFile(target);
            d.messages.queueAnswer(IDYES);   // to replace the file the link leads to
            d.action(action)->trigger();
            // Two boxes are expected: the replace question, which names the link's destination
            // when the target is the link, then the refusal naming the target as chosen.
            EXPECT_EQ(d.messages.texts(),
                      (QStringList{ReplaceQuestion(target == link ? history : target),
                                   u"Cannot create file "_s + target + u". "_s + ScoreHistory::OwnFileRefusal() + u"."_s}));
        }
    }
    EXPECT_EQ(readTestFile(history), QByteArray("the score history"));
    EXPECT_EQ(readTestFile(history + u".bak"_s), QByteArray("its copy"));
    // The link must still be a symbolic link, not replaced by a file.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

// Nor does an output replace a settings file of the suite, chosen by its name or through a
// link or a hard link (the exam list, the options and the administrator password's hash
// once became a report): each is refused naming the settings file, which stays as it was.
TEST(HistoryForm, OutputsRefuseTheSettingsFiles)
{
    Dialog d;
    // Index 3 of the targets is expected to be a symbolic link.
    const std::vector<SettingsTarget> targets = makeSettingsTargets(d.home.path());
    const QMap<QString, QByteArray> before = settingsContents();
    d.select(0);
    for (const char16_t *action : {u"acExport", u"acSaveAs", u"acPrint"}) {
        for (const SettingsTarget &target : targets) {
            SCOPED_TRACE((QString::fromUtf16(action) + u' ' + QString::fromLatin1(target.label)).toStdString());
            d.messages.clear();
            d.answerPrintToFile(target.path);
            // The helper is given the message service before the action runs and yields the texts
            // expected for that target.
            const QStringList expected = answerSettingsOutput(d.messages, target);
            d.action(action)->trigger();
            EXPECT_EQ(d.messages.texts(), expected);
        }
    }
    // Every settings file must keep the exact contents it had before the outputs.
    EXPECT_EQ(settingsContents(), before);
    EXPECT_TRUE(QFileInfo(targets[3].path).isSymLink());
}

// A pipe chosen as the printout is refused unopened: the command returns with a message
// instead of waiting for a reader (ctest's timeout ends a hang).
TEST(HistoryForm, PrintToAPipeReturnsWithAMessage)
{
    Dialog d;
    const QString pipe = d.home.path() + u"/pipe.pdf"_s;
    // Creates a named pipe with mode 0600. Opening it to write would block until a reader appears.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    d.answerPrintToFile(pipe);
    d.action(u"acPrint")->trigger();
    // The only box is the refusal; no replace question comes first.
    EXPECT_EQ(d.messages.texts(),
              QStringList{u"Cannot create file "_s + pipe
                          + u". It is not a regular file but a folder, a device or a pipe."_s});
}

TEST(HistoryForm, DateTimeAndGradeColumnsShowTheirWholeText)
{
    Dialog d;
    d.form->show();
    QTreeView *list = d.list();
    for (const int column : {0, 1, 6}) {
        // The cast reaches the public sizeHintForColumn of QAbstractItemView; the column must be
        // at least as wide as its hint.
        EXPECT_GE(list->columnWidth(column), static_cast<const QAbstractItemView *>(list)->sizeHintForColumn(column))
            << column;
        for (int row = 0; row < d.rows(); ++row) {
            const QRect cell = list->visualRect(d.cell(row, column));
            // Each cell must be at least as wide as its text drawn in the list's font.
            EXPECT_GE(cell.width(), list->fontMetrics().horizontalAdvance(d.text(row, column))) << column;
        }
    }
    // Fixed minimums: 45 pixels for Grade and 80 for Date.
    EXPECT_GE(list->columnWidth(6), 45);
    EXPECT_GE(list->columnWidth(0), 80);
}
