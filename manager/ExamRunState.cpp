/*
 * Drives a standard exam run as plain state: ApplyStartOptions builds the item table and review
 * rows, startExam resets position and subset, and the commands move between the start screen (2),
 * the question screen (3), the review grid (4) and the score report (9) through ShowItem and
 * SetScreen. The host shows questions, saves frame responses and asks the boxes, and every visible
 * change ends in ExamRunHost::refresh. Before another item is shown, the active frame's response
 * is saved into the table and the review rows. m_runSerial moves at each start, finish and close,
 * so code that waited on a box can tell that its run has gone. In a case-study exam, each shared
 * method hands off to its cs branch at the top.
 */
#include "ExamRunState.h"

#include "ExamRunHost.h"
#include "ManagerNames.h"

#include <ChoiceLabel.h>

#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;

// The end button starts with its idle caption; startExam, FinishExam and CloseRun change it later.
ExamRunState::ExamRunState(ExamRunHost &host)
    : m_host(host)
    , m_endExamCaption(u"&End"_s)
{
}

void ExamRunState::setFileProperties(const QString &examNumber, const QString &examTitle, qint32 passingScore,
                                     qint32 timeLimit, bool showDescription)
{
    m_examNumber = examNumber;
    m_examTitle = examTitle;
    m_passingScore = passingScore;
    m_fileTimeLimit = timeLimit;
    m_showDescription = showDescription;
    // The file's limit stays on the clock until a start with the timer on replaces it.
    m_clock.setTimeLimit(timeLimit);
    m_caption = examTitle + u" - "_s + managerProgramName;
}

ExamItemTable::BuildResult ExamRunState::ApplyStartOptions(const TStartExamOptions &options,
                                                           ExamItemSource &source)
{
    // Any case-study state left over is dropped, so the shared methods take their standard
    // branches.
    m_isCaseStudy = false;
    m_blockSource = nullptr;
    m_startOptions = options;
    m_clock.setTimerOn(options.TimerOn);
    m_host.applyFrameOptions(m_options.RandomizeChoices, m_options.EnableShowAnswer, m_options.EnableCalculator);
    // The dialog's limit replaces the file's only with the timer on; otherwise the clock keeps the
    // limit from setFileProperties.
    if (options.TimerOn)
        m_clock.setTimeLimit(options.TimeLimit);
    m_table.setRandomizeQuestions(m_options.RandomizeQuestions);

    // Stays UnknownMode for an unrecognised mode, which returns before anything is built or
    // started.
    ExamItemTable::BuildResult result = ExamItemTable::BuildResult::UnknownMode;
    // Mode 0 builds one exam of the file by index, mode 1 the chosen sections, and mode 2 a random
    // count of questions; each mode sets its own window caption.
    switch (options.Mode) {
    case 0:
        m_caption = m_examTitle + u" - Exam "_s + ExamLabel(options.ExamIndex) + u" - "_s + managerProgramName;
        result = m_table.BuildExamItems(source, options.ExamIndex);
        break;
    case 1:
        m_caption = m_examTitle + u" - Custom Exam - "_s + managerProgramName;
        result = m_table.BuildSectionItems(source, m_sections, options.Sections, options.IncludeNoSection);
        break;
    case 2:
        m_caption = m_examTitle + u" - Custom Exam - "_s + managerProgramName;
        result = m_table.BuildRandomItems(source, options.QuestionCount);
        break;
    default:
        return result;
    }
    // A failed build returns before the rows are resized or the run starts, so no exam is running.
    if (result != ExamItemTable::BuildResult::Built)
        return result;
    // Resizing to zero first keeps no row of a previous run at the new size.
    m_rows.SetItemCount(0);
    m_rows.SetItemCount(m_table.count());
    startExam();
    return result;
}

void ExamRunState::startExam()
{
    // A new serial makes any box still waiting under the previous run find that its run is over.
    ++m_runSerial;
    m_viewAnswers = false;
    m_currentItem = -1;
    m_subsetActive = false;
    m_subsetPosition = -1;
    m_reviewSubset.clear();
    // The limit is in minutes and is shown in seconds: a 90-minute limit shows 5400.
    if (m_clock.TimerOn())
        m_clock.ShowTimeRemaining(qint64(m_clock.TimeLimit()) * 60);
    m_endExamCaption = u"&End Exam"_s;
    // With a description, the start screen shows and the timer waits for Begin in
    // cmdPreviousClick; otherwise item 0 shows and the timer starts at once.
    if (m_showDescription) {
        SetScreen(2);
        return;
    }
    ShowItem(0);
    m_clock.StartTimer();
    m_host.refresh();
}

int ExamRunState::shownPosition() const
{
    // In a subset, the subset position is mapped to the display position stored there; out of
    // range, including -1 before the first show, gives -1.
    if (m_subsetActive)
        return m_subsetPosition >= 0 && m_subsetPosition < m_reviewSubset.size()
                   ? m_reviewSubset.at(m_subsetPosition)
                   : -1;
    return m_currentItem;
}

QString ExamRunState::previousCaption() const
{
    // On the start screen the Previous button acts as Begin.
    return m_screen == 2 ? u"&Begin"_s : u"&Previous"_s;
}

void ExamRunState::SetScreen(int state)
{
    // Entering a review grid ends any subset. The selection becomes the row of the item last
    // shown; in a testlet, position -2 gives row 0, position 3 gives row 5, and the -3 left by
    // OpenBlock gives -1.
    if (state == 4 || state == 8) {
        const int shown = shownPosition();
        m_gridSelection = !m_isCaseStudy ? shown : (shown >= firstPosition() ? rowOfPosition(shown) : -1);
        if (m_subsetActive) {
            // The grid and everything after it act on the item last shown, not on the one
            // shown before the subset began.
            m_currentItem = shown;
        }
        m_subsetActive = false;
        m_reviewSubset.clear();
        m_subsetPosition = -1;
    }
    // Any screen but a question screen (3 or 7) takes the question frame away.
    if (state != 3 && state != 7)
        m_host.hideFrame();
    // A testlet question always opens on its question part.
    if (state == 7)
        m_subView = 2;
    m_screen = state;
    m_host.refresh();
}

void ExamRunState::ShowItem(int position)
{
    if (m_isCaseStudy) {
        ShowCaseStudyItem(position);
        return;
    }
    // While the exam runs, leaving a question screen stores the response of the item being left,
    // before the frame shows another item.
    if (m_screen == 3 && !m_viewAnswers)
        SaveCurrentItem();

    // In a subset, position indexes the subset and p is the display position stored there; a
    // subset index out of range gives -1 and returns.
    const int p = m_subsetActive ? m_reviewSubset.value(position, -1) : position;
    if (p < 0 || p >= m_table.count())
        return;
    const TQuestionTableItem &item = m_table.itemAt(p);
    // The counter counts from 1: display position 4 of 20 shows "Item 5 of 20".
    const QString caption = u"Item %1 of %2"_s.arg(p + 1).arg(m_table.count());
    // The question and its frame are resolved before anything of the run changes.
    const QString comment = m_host.showQuestion(item, caption, m_viewAnswers);

    // The buttons are enabled against the list being walked: with a subset of three entries,
    // position 2 turns Next off; outside a subset, the table count decides.
    if (m_subsetActive) {
        m_subsetPosition = position;
        m_previousEnabled = position != 0;
        m_nextEnabled = position + 1 != m_reviewSubset.size();
    } else {
        m_currentItem = position;
        m_previousEnabled = p != 0;
        m_nextEnabled = p + 1 != m_table.count();
    }
    m_markChecked = m_rows.GetMarked(p);
    m_commentLine = comment;
    // Only in answer-viewing mode are the response line and its full-points flag filled.
    if (m_viewAnswers) {
        m_userResponseText = u"Your Response: "_s + m_host.activeResponseText();
        m_userResponseCorrect = item.EarnedPoints == item.MaxPoints;
    }
    SetScreen(3);
}

void ExamRunState::SaveCurrentItem()
{
    if (m_isCaseStudy) {
        csSaveCurrentItem();
        return;
    }
    // Only a question screen has the item's response in the active frame.
    if (m_viewAnswers || m_screen != 3)
        return;
    const int p = shownPosition();
    if (p < 0 || p >= m_table.count())
        return;
    // An empty summary marks the item incomplete.
    TQuestionTableItem &item = m_table.itemAt(p);
    item.Incomplete = saveActiveResponse(item, p);
}

bool ExamRunState::saveActiveResponse(TQuestionTableItem &item, int row)
{
    // The mark goes into the row before the response is saved, so it is kept even when the
    // response is incomplete.
    m_rows.SetMarked(row, m_markChecked);
    // An item without a stream gets an empty one for the frame to write into.
    if (!item.ResponseStream)
        item.ResponseStream = QByteArray();
    qint32 earned = 0;
    QString summary;
    // The frame writes the response into the stream and reports the points earned and a summary
    // text.
    m_host.saveResponse(item.QuestionType, *item.ResponseStream, earned, summary);
    item.EarnedPoints = earned;
    m_rows.SetText(row, summary);
    // An empty summary is what counts as incomplete, both in the row and in the return value.
    m_rows.SetIncomplete(row, summary.isEmpty());
    return summary.isEmpty();
}

void ExamRunState::showPositionChecked(int position)
{
    // While a subset runs, the bound is the subset's size; otherwise it is the table's count.
    const int limit = m_subsetActive ? int(m_reviewSubset.size()) : m_table.count();
    if (position >= 0 && position < limit)
        ShowItem(position);
}

void ExamRunState::cmdPreviousClick()
{
    if (m_isCaseStudy) {
        csPreviousClick();
        return;
    }
    // On the start screen this button is Begin: the first item shows and the timer starts now.
    if (m_screen == 2) {
        ShowItem(0);
        m_clock.StartTimer();
        m_host.refresh();
        return;
    }
    showPositionChecked((m_subsetActive ? m_subsetPosition : m_currentItem) - 1);
}

void ExamRunState::cmdNextClick()
{
    if (m_isCaseStudy) {
        csNextClick();
        return;
    }
    const quint64 run = m_runSerial;
    // No confirm is needed while answers are viewed, when Previous and Review are enabled (the
    // item can be reached again), or when the frame already has a response summary.
    const bool mayGoOn = m_viewAnswers || m_options.EnablePreviousAndReview
                         || !m_host.activeResponseSummary().isEmpty();
    if (!mayGoOn
        && !confirmWhileRunning(u"Your response to this item is incomplete. Incomplete items will be marked as "
                                u"incorrect. You cannot return to this item any more.\r\n\r\n"
                                u"Are you sure you want to go to the next item?"_s,
                                true))
        return;
    if (run != m_runSerial)
        return;
    showPositionChecked((m_subsetActive ? m_subsetPosition : m_currentItem) + 1);
}

void ExamRunState::cmdReviewClick()
{
    // The shown item's response is saved before the grid takes the screen, so its row is current.
    if (m_screen == 3 || m_screen == 7)
        SaveCurrentItem();
    // A case-study exam shows the review grid of its block (8).
    SetScreen(m_isCaseStudy ? 8 : 4);
}

void ExamRunState::ItemReviewActivate(int row)
{
    // Enter on a grid without a selection activates no row.
    if (m_isCaseStudy) {
        // Rows map to block positions by taking off the testlet offset: row 0 is position -2, row
        // 3 is position 1.
        if (row < 0 || row >= m_rows.ItemCount())
            return;
        ShowCaseStudyItem(row - rowOfPosition(0));
        m_host.focusQuestion();
        return;
    }
    if (row < 0 || row >= m_table.count())
        return;
    ShowItem(row);
    m_host.focusQuestion();
}

void ExamRunState::cmdReviewAllClick()
{
    if (m_isCaseStudy) {
        ShowCaseStudyItem(firstPosition());
        m_host.focusQuestion();
        return;
    }
    // An empty table has no item 0 to show.
    if (m_table.isEmpty())
        return;
    ShowItem(0);
    m_host.focusQuestion();
}

void ExamRunState::startSubset(bool marked)
{
    if (m_isCaseStudy ? blockItemCount() == 0 : m_table.isEmpty())
        return;
    // The rows of a case-study block follow those of its testlet pages; the subset holds
    // positions of the block.
    const int offset = m_isCaseStudy ? rowOfPosition(0) : 0;
    QList<qint32> subset;
    // The walk starts at the offset, so a testlet's overview and case-study rows never join the
    // subset: in a testlet, a marked row 4 becomes position 2 of the block.
    for (int row = offset; row < m_rows.ItemCount(); ++row) {
        if (marked ? m_rows.GetMarked(row) : m_rows.GetIncomplete(row))
            subset.append(row - offset);
    }
    // With no matching row, nothing changes.
    if (subset.isEmpty())
        return;
    m_reviewSubset = subset;
    m_subsetActive = true;
    m_subsetPosition = -1;
    // If showing the first subset item throws, the subset is undone and the run is left outside
    // any subset.
    auto undo = qScopeGuard([this] {
        m_subsetActive = false;
        m_reviewSubset.clear();
    });
    ShowItem(0);
    undo.dismiss();
    m_host.focusQuestion();
}

void ExamRunState::cmdReviewMarkedClick()
{
    startSubset(true);
}

void ExamRunState::cmdReviewIncompleteClick()
{
    startSubset(false);
}

void ExamRunState::cmdViewAnswersClick()
{
    if (m_isCaseStudy) {
        // A case study shows its answers from block 0's first screen; nothing changes if block 0
        // cannot be opened.
        if (OpenBlock(0)) {
            ShowCaseStudyItem(firstPosition());
            m_host.focusQuestion();
        }
        return;
    }
    if (m_table.isEmpty())
        return;
    ShowItem(0);
    m_host.focusQuestion();
}

void ExamRunState::cmdScoreReportClick()
{
    SetScreen(9);
}

ExamRunState::EndResult ExamRunState::cmdEndExamClick()
{
    if (m_isCaseStudy)
        return csEndExamClick();
    // The response is saved before the incomplete check, so the check sees it.
    if (m_screen == 3)
        SaveCurrentItem();
    // Once the exam has finished, the button reads Exit and closes the window.
    if (m_viewAnswers)
        return EndResult::CloseWindow;
    const QString question = m_rows.IncompleteIsPresent()
                                 ? u"Your response to some items is incomplete. Incomplete items will be marked as "
                                   u"incorrect.\r\n\r\nAre you sure you wish to end this exam?"_s
                                 : u"Are you sure you want to end the exam?"_s;
    if (!confirmWhileRunning(question, false))
        return EndResult::Stayed;
    FinishExam();
    return EndResult::Finished;
}

bool ExamRunState::confirmWhileRunning(const QString &text, bool defaultNo)
{
    const quint64 run = m_runSerial;
    const bool yes = m_host.askYesNo(text, defaultNo);
    // Yes counts only while the same run goes on, with answers not yet viewed and the window not
    // idle; an expiry that finishes the exam while the box is open turns Yes into false.
    return yes && run == m_runSerial && !m_viewAnswers && m_screen != 1;
}

void ExamRunState::cmdPauseClick()
{
    // When the clock does not pause, no box is shown.
    if (!m_clock.beginPause())
        return;
    m_host.refresh();
    m_host.information(u"Exam paused. Click OK to resume."_s);
    m_clock.endPause();
    m_host.refresh();
}

void ExamRunState::tmTimeLimitTimer()
{
    const ExamClock::TickResult tick = m_clock.tick();
    // An idle tick changes nothing on screen; any other tick refreshes the time shown.
    if (tick == ExamClock::TickResult::Idle)
        return;
    m_host.refresh();
    if (tick == ExamClock::TickResult::Expired)
        expire();
}

void ExamRunState::expire()
{
    // The serial is taken first, so the end can tell whether the run changed while the expiry box
    // was open.
    const quint64 run = m_runSerial;
    // The boxes and answer dialogs still open belong to a run that ends now.
    m_host.closeChildDialogs();
    if (m_isCaseStudy) {
        m_host.information(isTestlet() ? u"Your time has expired. Press OK to end the testlet."_s
                                       : u"Your time has expired. Press OK to end the question set."_s);
        if (run == m_runSerial && !m_viewAnswers && m_screen != 1)
            EndBlock();
        return;
    }
    m_host.information(u"Your time has expired. Press OK to end the exam."_s);
    if (run == m_runSerial && !m_viewAnswers && m_screen != 1)
        FinishExam();
}

void ExamRunState::FinishExam()
{
    // A finished run is not finished again.
    if (m_viewAnswers)
        return;
    // The last shown item's response is saved before scoring.
    SaveCurrentItem();
    if (m_subsetActive) {
        // The answers are walked over the whole exam, not over the subset the end came from.
        m_currentItem = shownPosition();
        m_subsetActive = false;
        m_reviewSubset.clear();
        m_subsetPosition = -1;
    }
    m_clock.StopTimer();
    if (m_isCaseStudy)
        m_host.clearCaseStudyPane();
    // A case study reports the total that each block end adds up (see EndBlock); a standard exam
    // reports the clock's own seconds.
    const qint32 elapsed = m_isCaseStudy ? m_clock.TotalSeconds() : m_clock.Seconds();
    m_clock.ShowElapsed(elapsed);
    m_viewAnswers = true;
    // The new serial makes any box still open over the ended run answer nothing.
    ++m_runSerial;

    if (!m_isCaseStudy) {
        // A row is correct only with full points; the loop stops at the shorter of the table and
        // the rows.
        for (int p = 0; p < m_table.count() && p < m_rows.ItemCount(); ++p) {
            const TQuestionTableItem &item = m_table.itemAt(p);
            m_rows.SetCorrect(p, item.EarnedPoints == item.MaxPoints);
        }
    }
    // A case study is scored over the items of all its blocks, joined in block order.
    m_result = BuildExamResult(m_isCaseStudy ? allItems() : m_table.Items(), m_sections, m_examTitle, m_examNumber,
                               m_startOptions.CandidateName, m_passingScore, elapsed, m_host.currentDateTime());
    m_endExamCaption = u"E&xit"_s;
    SetScreen(9);
    m_host.showAnswersInFrames();
    m_host.examFinished(m_result);
    m_host.refresh();
}

void ExamRunState::beginStoredRun(const StoredRun &run)
{
    ++m_runSerial;
    m_clock.StopTimer();
    m_startOptions = run.StartOptions;
    m_clock.setTimerOn(run.StartOptions.TimerOn);
    // The stored run's choice shuffle and calculator settings apply; the show-answer setting comes
    // from the current options.
    m_host.applyFrameOptions(run.ShuffleChoices, m_options.EnableShowAnswer, run.CalculatorButton);
}

void ExamRunState::enterStoredAnswers(StoredRun &run)
{
    m_currentItem = -1;
    m_subsetActive = false;
    m_subsetPosition = -1;
    m_reviewSubset.clear();
    m_clock.ShowElapsed(run.Result.ElapsedSeconds);
    m_viewAnswers = true;
    // The result is moved out of the StoredRun.
    m_result = std::move(run.Result);
    m_caption = run.Caption;
    m_endExamCaption = run.EndCaption;
    m_host.showAnswersInFrames();
}

void ExamRunState::ShowStoredRun(StoredRun run)
{
    m_isCaseStudy = false;
    m_blockSource = nullptr;
    beginStoredRun(run);
    if (run.StartOptions.TimerOn)
        m_clock.setTimeLimit(run.StartOptions.TimeLimit);
    // The stored items and order are restored, so positions show as they did during the exam.
    m_table.RestoreItems(std::move(run.Items), std::move(run.Order));
    m_rows.SetItemCount(0);
    m_rows.SetItemCount(int(run.Rows.size()));
    // Each row's text, mark, completeness and correctness come from the record and are not
    // recomputed.
    for (int r = 0; r < m_rows.ItemCount(); ++r) {
        const ItemForReview &row = run.Rows[size_t(r)];
        m_rows.SetText(r, row.Text);
        m_rows.SetMarked(r, row.Marked);
        m_rows.SetIncomplete(r, row.Incomplete);
        m_rows.SetCorrect(r, row.Correct);
    }
    enterStoredAnswers(run);
    ShowItem(0);
}

bool ExamRunState::FormCloseQuery()
{
    // After the exam has ended, or on the idle screen, the window closes without a question.
    if (m_viewAnswers || m_screen == 1)
        return true;
    return m_host.askYesNo(u"Are you sure you want to exit?"_s, false);
}

void ExamRunState::CloseRun()
{
    // The new serial makes any box still open over the run answer nothing.
    ++m_runSerial;
    m_clock.StopTimer();
    m_viewAnswers = false;
    m_gridSelection = -1;
    m_rows.SetItemCount(0);
    SetScreen(1);
    m_table.ClearItems();
    ClearBlockItems();
    m_isCaseStudy = false;
    m_blockSource = nullptr;
    // The case-study total is reset for the next run.
    m_clock.setTotalSeconds(0);
    m_subsetActive = false;
    m_reviewSubset.clear();
    m_subsetPosition = -1;
    m_currentItem = -1;
    m_endExamCaption = u"&End"_s;
    m_host.refresh();
}
