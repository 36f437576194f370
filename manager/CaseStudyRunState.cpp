/*
 * Runs a case-study exam one block at a time. Each block is a question set (kind 0) or a testlet
 * (kind 1). m_blockItems keeps each block's items in file order, and m_blockOrder maps display
 * positions to those indexes. m_rows mirrors the open block's positions, shifted by two rows in a
 * testlet for its overview and case-study pages. m_runSerial is bumped at every start, block open,
 * end and close, so code that waits on a modal box can tell whether the run moved on meanwhile.
 * setFileProperties and setOptions come before StartCaseStudyExam or ShowStoredRun, and a block
 * must be opened before its items are shown.
 */
#include "CaseStudyRunState.h"

#include "CaseStudyRunHost.h"
#include "CaseStudySource.h"

#include <OXAUtils.h>

#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;

namespace {

// Ends every window caption built here.
const QString programName = u"Orvanta Manager"_s;

// Counter and caption text; a testlet with 5 items at position 0 gets itemOf(3, 7), counting its
// two pages.
QString itemOf(int number, int count)
{
    return u"Item %1 of %2"_s.arg(number).arg(count);
}

} // namespace

// The default shuffle uses ShuffleIntArray; setShuffle can replace it. The end caption stays
// "&End" until a block is opened.
CaseStudyRunState::CaseStudyRunState(CaseStudyRunHost &host, CaseStudyBlockSource &source)
    : m_host(host)
    , m_source(source)
    , m_shuffle([](QList<qint32> &values) { ShuffleIntArray(values); })
    , m_endExamCaption(u"&End"_s)
{
}

// The caption set here has no exam letter; StartCaseStudyExam replaces it with one.
void CaseStudyRunState::setFileProperties(const QString &examNumber, const QString &examTitle,
                                          qint32 passingScore, bool showDescription)
{
    m_examNumber = examNumber;
    m_examTitle = examTitle;
    m_passingScore = passingScore;
    m_showDescription = showDescription;
    m_caption = examTitle + u" - "_s + programName;
}

// Frame options come from m_options, not from the start options. The caption's letter counts from
// 'A', so ExamIndex 2 gives "Exam C". Old blocks are cleared before any check can fail, so a
// refused start leaves no stale items. With a description, screen 2 waits and the timer starts
// only in cmdPreviousClick.
bool CaseStudyRunState::StartCaseStudyExam(const TStartExamOptions &options)
{
    ++m_runSerial;
    m_startOptions = options;
    m_viewAnswers = false;
    m_clock.setTimerOn(options.TimerOn);
    m_clock.setTotalSeconds(0);
    m_clock.setSeconds(0);
    m_host.applyFrameOptions(m_options.RandomizeChoices, m_options.EnableShowAnswer, m_options.EnableCalculator);
    m_caption = m_examTitle + u" - Exam "_s + QString(QChar(u'A' + options.ExamIndex)) + u" - "_s + programName;
    ClearBlockItems();
    if (options.ExamIndex < 0)
        return false;
    m_blockCount = m_source.BlockCount(options.ExamIndex);
    if (m_blockCount <= 0)
        return false;
    m_blockItems.resize(size_t(m_blockCount));
    m_blockOrder.resize(size_t(m_blockCount));
    m_examIndex = options.ExamIndex;
    if (!OpenBlock(0))
        return false;
    if (m_showDescription) {
        SetScreen(2);
        return true;
    }
    showFirstScreen();
    m_clock.StartTimer();
    m_host.refresh();
    return true;
}

// Takes the run by value and moves its vectors in. m_viewAnswers is set before OpenBlock, so the
// block is filled from the stored items, not from the source. The order list is resized to the
// item count so every block index stays valid; a block with a missing order then fails OpenBlock's
// size check.
bool CaseStudyRunState::ShowStoredRun(StoredCaseStudyRun run)
{
    ++m_runSerial;
    m_clock.StopTimer();
    m_startOptions = run.StartOptions;
    m_clock.setTimerOn(run.StartOptions.TimerOn);
    m_host.applyFrameOptions(run.ShuffleChoices, m_options.EnableShowAnswer, run.CalculatorButton);
    m_blockItems = std::move(run.BlockItems);
    m_blockOrder = std::move(run.BlockOrder);
    m_blockOrder.resize(m_blockItems.size());
    m_blockCount = int(m_blockItems.size());
    m_examIndex = run.StartOptions.ExamIndex;
    m_clock.ShowElapsed(run.Result.ElapsedSeconds);
    m_viewAnswers = true;
    m_result = std::move(run.Result);
    m_caption = run.Caption;
    m_endExamCaption = run.EndCaption;
    m_host.showAnswersInFrames();
    if (!OpenBlock(0))
        return false;
    showFirstScreen();
    return true;
}

void CaseStudyRunState::ClearBlockItems()
{
    m_blockItems.clear();
    m_blockOrder.clear();
    m_blockCount = 0;
}

// Blocks come in block order and items in file order, not display order.
TQuestionTableItemArray CaseStudyRunState::allItems() const
{
    TQuestionTableItemArray items;
    for (const TQuestionTableItemArray &block : m_blockItems)
        items.insert(items.end(), block.begin(), block.end());
    return items;
}

// Counts display positions of the open block; 0 when no block is held, for example after
// ClearBlockItems.
int CaseStudyRunState::blockItemCount() const
{
    if (m_currentBlock < 0 || size_t(m_currentBlock) >= m_blockOrder.size())
        return 0;
    return int(m_blockOrder[size_t(m_currentBlock)].size());
}

// Opens a block and resets the per-block row, clock and position state, leaving m_currentItem at
// -3. A testlet with no questions is accepted (only its two pages), but an empty question set is
// not. In answer viewing, the stored item and order counts must equal the source's count.
bool CaseStudyRunState::OpenBlock(int block)
{
    if (block < 0 || block >= m_blockCount)
        return false;
    const int count = m_source.BlockQuestionCount(m_examIndex, block);
    const quint8 kind = m_source.BlockKind(m_examIndex, block);
    // A block that cannot be taken changes nothing: the run stays where it was.
    if (kind > 1 || (kind == 0 && count <= 0) || count < 0)
        return false;
    // Stored lists of another length would index wrongly in fillRowsFromItems and itemAtPosition.
    if (m_viewAnswers
        && (m_blockItems[size_t(block)].size() != size_t(count) || m_blockOrder[size_t(block)].size() != count))
        return false;

    // A block change invalidates boxes that are still open for the previous block.
    ++m_runSerial;
    m_host.clearCaseStudyPane();
    m_rows.SetItemCount(0);
    m_currentBlock = block;
    m_blockKind = kind;
    m_exhibitCount = 0;
    m_caseStudyTitle.clear();
    if (!m_viewAnswers)
        fillBlockItems(block, count);

    if (kind == 0) {
        m_rows.SetItemCount(count);
        if (m_clock.TimerOn()) {
            // Time limits are in minutes; a limit of 30 shows 1800 seconds. The cast to qint64
            // comes before the multiplication.
            m_clock.setTimeLimit(m_source.BlockTimeLimit(m_examIndex, block));
            if (!m_viewAnswers)
                m_clock.ShowTimeRemaining(qint64(m_clock.TimeLimit()) * 60);
        }
    } else {
        const LoadedTestlet testlet = m_host.loadTestletBlock(m_examIndex, block);
        m_caseStudyTitle = testlet.Title;
        m_exhibitCount = testlet.ExhibitCount;
        if (m_clock.TimerOn()) {
            m_clock.setTimeLimit(testlet.TimeLimit);
            if (!m_viewAnswers)
                m_clock.ShowTimeRemaining(qint64(testlet.TimeLimit) * 60);
        }
        // A testlet's first two rows are its pages. They are fixed as correct and not incomplete,
        // so they never count as unanswered.
        m_rows.SetItemCount(count + 2);
        const QString texts[] = {u"Testlet Overview"_s, u"Case Study"_s};
        for (int row = 0; row < 2; ++row) {
            m_rows.SetText(row, texts[row]);
            m_rows.SetIncomplete(row, false);
            m_rows.SetCorrect(row, true);
        }
    }
    if (m_viewAnswers)
        fillRowsFromItems(block);

    // -3 means no position has been shown yet, so the grid selection taken in SetScreen is -1.
    m_currentItem = -3;
    m_subsetActive = false;
    m_subsetPosition = -1;
    m_reviewSubset.clear();
    // On the last block, for example block 2 of 3, the button reads "&End Exam".
    if (!m_viewAnswers)
        m_endExamCaption = m_blockCount == block + 1 ? u"&End Exam"_s : u"&End"_s;
    return true;
}

// Builds the block's item table from the source's question headers; MaxPoints takes the header's
// Complexity. The order starts as 0..count-1 and is shuffled only when RandomizeQuestions is set.
// With count 3 and an order of [2, 0, 1], position 0 shows item 2.
void CaseStudyRunState::fillBlockItems(int block, int count)
{
    TQuestionTableItemArray items;
    items.reserve(size_t(count));
    QList<qint32> order;
    for (int j = 0; j < count; ++j) {
        const QuestionHeader header = m_source.ReadBlockQuestionHeader(m_examIndex, block, j);
        TQuestionTableItem item;
        item.QuestionType = header.Kind;
        item.ExamIndex = m_examIndex;
        item.BlockIndex = block;
        item.QuestionIndex = j;
        item.SectionId = header.SectionId;
        item.MaxPoints = header.Complexity;
        items.push_back(std::move(item));
        order.append(j);
    }
    if (m_options.RandomizeQuestions && m_shuffle)
        m_shuffle(order);
    m_blockItems[size_t(block)] = std::move(items);
    m_blockOrder[size_t(block)] = std::move(order);
}

// Rebuilds the review rows of a stored block, one row per display position. An order entry outside
// the item table is skipped, and its row keeps its defaults.
void CaseStudyRunState::fillRowsFromItems(int block)
{
    const TQuestionTableItemArray &items = m_blockItems[size_t(block)];
    const QList<qint32> &order = m_blockOrder[size_t(block)];
    for (int j = 0; j < order.size(); ++j) {
        const qint32 index = order.at(j);
        if (index < 0 || size_t(index) >= items.size())
            continue;
        const TQuestionTableItem &item = items[size_t(index)];
        const int row = rowOf(j);
        m_rows.SetCorrect(row, item.EarnedPoints == item.MaxPoints);
        m_rows.SetIncomplete(row, item.Incomplete);
        m_rows.SetMarked(row, item.Marked);
        m_rows.SetText(row, item.ResponseText);
    }
}

// Callers keep position within 0..blockItemCount()-1; the order entry then selects the item in
// file order.
TQuestionTableItem &CaseStudyRunState::itemAtPosition(int position)
{
    const qint32 index = m_blockOrder[size_t(m_currentBlock)].at(position);
    return m_blockItems[size_t(m_currentBlock)].at(size_t(index));
}

// In a subset, the subset's entry at m_subsetPosition; -3 before the first subset item is shown.
int CaseStudyRunState::shownPosition() const
{
    if (m_subsetActive)
        return m_subsetPosition >= 0 && m_subsetPosition < m_reviewSubset.size()
                   ? m_reviewSubset.at(m_subsetPosition)
                   : -3;
    return m_currentItem;
}

// Only the two question screens show an item; the testlet pages give negative positions and so
// null.
const TQuestionTableItem *CaseStudyRunState::shownItem() const
{
    if (m_screen != 3 && m_screen != 7)
        return nullptr;
    const int p = shownPosition();
    if (p < 0 || p >= blockItemCount())
        return nullptr;
    const qint32 index = m_blockOrder[size_t(m_currentBlock)].at(p);
    return &m_blockItems[size_t(m_currentBlock)].at(size_t(index));
}

// Leaving for the grid (8) or screen 4 ends any subset. The grid selects the row of the position
// last shown; in a testlet, position -1 selects row 1.
void CaseStudyRunState::SetScreen(int state)
{
    if (state == 8 || state == 4) {
        const int shown = shownPosition();
        m_gridSelection = shown >= firstPosition() ? rowOf(shown) : -1;
        // The grid and everything after it act on the item last shown, not on the one shown
        // before the subset began.
        if (m_subsetActive)
            m_currentItem = shown;
        m_subsetActive = false;
        m_reviewSubset.clear();
        m_subsetPosition = -1;
    }
    // Every screen except the question screens hides the frame.
    if (state != 3 && state != 7)
        m_host.hideFrame();
    // A testlet question always reopens on its question sub-view.
    if (state == 7) {
        m_introVisible = false;
        m_paneVisible = false;
        m_subView = 2;
    } else if (state == 6) {
        m_introVisible = false;
        m_paneVisible = true;
        m_exhibitsShown = 0;
    } else {
        m_introVisible = false;
        m_paneVisible = false;
    }
    m_screen = state;
    m_host.refresh();
}

// When viewing answers, Previous and Next also cross block edges. On the last item of block 0 of
// 3, Next stays enabled. In a testlet with no items, the case-study page (-1) has position + 1 ==
// 0 == n, so Next is disabled.
void CaseStudyRunState::applyEnabling(int position)
{
    const int n = blockItemCount();
    if (m_viewAnswers) {
        m_previousEnabled = m_currentBlock > 0 || position != firstPosition();
        m_nextEnabled = m_currentBlock + 1 < m_blockCount || position + 1 != n;
    } else {
        m_previousEnabled = position != firstPosition();
        m_nextEnabled = position + 1 != n;
    }
}

// Position -2 is the overview (screen 5) and -1 the case study (screen 6). With 5 items, the
// overview counter reads "Item 1 of 7".
void CaseStudyRunState::showTestletPage(int position)
{
    const int n = blockItemCount();
    m_markChecked = false;
    m_counterText = itemOf(position + 3, n + 2);
    applyEnabling(position);
    m_currentItem = position;
    m_subsetActive = false;
    m_reviewSubset.clear();
    m_subsetPosition = -1;
    SetScreen(position == -2 ? 5 : 6);
}

// The item being left is saved first. In a subset, position indexes the subset and is mapped to a
// block position. Negative positions are pages and are accepted only in a testlet.
void CaseStudyRunState::ShowCaseStudyItem(int position)
{
    if ((m_screen == 3 || m_screen == 7) && !m_viewAnswers)
        SaveCurrentItem();
    const int n = blockItemCount();
    if (position < 0) {
        if (isTestlet() && position >= -2)
            showTestletPage(position);
        return;
    }
    // QList::value turns a position outside the subset into -1, which the next check refuses.
    const int p = m_subsetActive ? m_reviewSubset.value(position, -1) : position;
    if (p < 0 || p >= n)
        return;
    const TQuestionTableItem &item = itemAtPosition(p);
    // Testlet questions carry the case-study title; question-set questions carry "Item p+1 of n".
    const QString caption = isTestlet() ? m_caseStudyTitle : itemOf(p + 1, n);
    // The question and its frame are resolved before anything of the run changes.
    const QString comment = m_host.showBlockQuestion(item, caption, m_viewAnswers);

    if (m_subsetActive) {
        m_subsetPosition = position;
        m_previousEnabled = position != 0;
        m_nextEnabled = position + 1 != m_reviewSubset.size();
    } else {
        m_currentItem = p;
        applyEnabling(p);
    }
    m_markChecked = m_rows.GetMarked(rowOf(p));
    m_frameCaption = caption;
    // Only testlets show the counter, and only question sets show the comment line from the host.
    m_counterText = isTestlet() ? itemOf(p + 3, n + 2) : QString();
    m_commentLine = isTestlet() ? QString() : comment;
    if (m_viewAnswers) {
        m_userResponseText = u"Your Response: "_s + m_host.activeResponseText();
        m_userResponseCorrect = item.EarnedPoints == item.MaxPoints;
    }
    SetScreen(isTestlet() ? 7 : 3);
}

// Copies the frame's response into the shown item and its row. The mark comes from the check box,
// and an empty summary marks the row incomplete.
void CaseStudyRunState::SaveCurrentItem()
{
    // Only a question screen has the item's response in its frame.
    if (m_viewAnswers || (m_screen != 3 && m_screen != 7))
        return;
    const int p = shownPosition();
    if (p < 0 || p >= blockItemCount())
        return;
    const int row = rowOf(p);
    m_rows.SetMarked(row, m_markChecked);
    TQuestionTableItem &item = itemAtPosition(p);
    // An item with no stream yet gets an empty one for the host to write into.
    if (!item.ResponseStream)
        item.ResponseStream = QByteArray();
    qint32 earned = 0;
    QString summary;
    m_host.saveResponse(item.QuestionType, *item.ResponseStream, earned, summary);
    item.EarnedPoints = earned;
    m_rows.SetText(row, summary);
    m_rows.SetIncomplete(row, summary.isEmpty());
}

// Bounds are 0..size-1 inside a subset, otherwise firstPosition()..n-1; a position out of range
// changes nothing.
bool CaseStudyRunState::showPositionChecked(int position)
{
    const int first = m_subsetActive ? 0 : firstPosition();
    const int limit = m_subsetActive ? int(m_reviewSubset.size()) : blockItemCount();
    if (position < first || position >= limit)
        return false;
    ShowCaseStudyItem(position);
    return true;
}

// On the description screen (2), Previous begins the exam: it shows the first screen and starts
// the timer.
void CaseStudyRunState::cmdPreviousClick()
{
    if (m_screen == 2) {
        showFirstScreen();
        m_clock.StartTimer();
        m_host.refresh();
        return;
    }
    if (m_subsetActive) {
        showPositionChecked(m_subsetPosition - 1);
        return;
    }
    // In answer viewing, Previous on a block's first page moves to the previous block's last item.
    if (m_viewAnswers && m_currentItem == firstPosition()) {
        if (m_currentBlock >= 1)
            PreviousBlock();
        return;
    }
    showPositionChecked(m_currentItem - 1);
}

void CaseStudyRunState::cmdNextClick()
{
    if (m_subsetActive) {
        showPositionChecked(m_subsetPosition + 1);
        return;
    }
    // In answer viewing, Next past a block's last item opens the following block.
    if (m_viewAnswers && m_currentItem + 1 >= blockItemCount()) {
        if (m_currentBlock + 1 < m_blockCount)
            NextBlock();
        return;
    }
    showPositionChecked(m_currentItem + 1);
}

void CaseStudyRunState::NextBlock()
{
    if (OpenBlock(m_currentBlock + 1))
        showFirstScreen();
}

// Shows the previous block's last item. For a testlet with no items, max(-1, -2) gives -1, its
// case-study page.
void CaseStudyRunState::PreviousBlock()
{
    if (OpenBlock(m_currentBlock - 1))
        ShowCaseStudyItem(std::max(blockItemCount() - 1, firstPosition()));
}

// The response is saved before the grid, because SetScreen hides the frame.
void CaseStudyRunState::cmdReviewClick()
{
    if (m_screen == 3 || m_screen == 7)
        SaveCurrentItem();
    SetScreen(8);
}

// Grid rows map to positions through the testlet offset; row 0 of a testlet is the overview at -2.
void CaseStudyRunState::ItemReviewActivate(int row)
{
    if (row < 0 || row >= m_rows.ItemCount())
        return;
    ShowCaseStudyItem(isTestlet() ? row - 2 : row);
    m_host.focusQuestion();
}

void CaseStudyRunState::cmdReviewAllClick()
{
    showFirstScreen();
    m_host.focusQuestion();
}

// Collects block positions whose rows are marked (or incomplete), skipping a testlet's two page
// rows. With none found, nothing changes.
void CaseStudyRunState::startSubset(bool marked)
{
    QList<qint32> subset;
    const int offset = isTestlet() ? 2 : 0;
    for (int row = offset; row < m_rows.ItemCount(); ++row) {
        if (marked ? m_rows.GetMarked(row) : m_rows.GetIncomplete(row))
            subset.append(row - offset);
    }
    if (subset.isEmpty())
        return;
    m_reviewSubset = subset;
    m_subsetActive = true;
    m_subsetPosition = -1;
    // If showing the first subset item throws, the guard drops the subset again so navigation
    // stays in block order.
    auto undo = qScopeGuard([this] {
        m_subsetActive = false;
        m_reviewSubset.clear();
    });
    ShowCaseStudyItem(0);
    undo.dismiss();
    m_host.focusQuestion();
}

void CaseStudyRunState::cmdReviewMarkedClick()
{
    startSubset(true);
}

void CaseStudyRunState::cmdReviewIncompleteClick()
{
    startSubset(false);
}

// Reopens block 0 from the kept items after the run has finished and shows its first screen.
void CaseStudyRunState::cmdViewAnswersClick()
{
    if (!OpenBlock(0))
        return;
    showFirstScreen();
    m_host.focusQuestion();
}

// The text depends on whether the block is the last one and on whether any row is incomplete. A
// block is called a testlet or a question set.
CaseStudyRunState::EndResult CaseStudyRunState::cmdEndExamClick()
{
    if (m_screen == 3 || m_screen == 7)
        SaveCurrentItem();
    if (m_viewAnswers)
        return EndResult::CloseWindow;
    const bool incomplete = m_rows.IncompleteIsPresent();
    const bool isLast = m_currentBlock + 1 >= m_blockCount;
    const QString blockName = isTestlet() ? u"testlet"_s : u"question set"_s;
    QString question;
    if (isLast)
        question = incomplete ? u"Your response to some items is incomplete. Incomplete items will be marked as "
                                u"incorrect.\r\n\r\nAre you sure you wish to end this exam?"_s
                              : u"Are you sure you want to end the exam?"_s;
    else
        question = incomplete ? u"Your response to some items is incomplete. Incomplete items will be marked as "
                                u"incorrect.\r\n\r\nAre you sure you wish to end this "_s + blockName + u"?"_s
                              : u"Are you sure you want to end the "_s + blockName + u"?"_s;
    if (!confirmWhileRunning(question))
        return EndResult::Stayed;
    EndBlock();
    // EndBlock ends the whole exam when no later block opens; FinishExam then sets m_viewAnswers,
    // which reports Finished.
    return m_viewAnswers ? EndResult::Finished : EndResult::BlockEnded;
}

// Takes the serial before the modal box, so a block ended by the clock while the box was open
// turns a Yes into false.
bool CaseStudyRunState::confirmWhileRunning(const QString &text)
{
    const quint64 run = m_runSerial;
    const bool yes = m_host.askYesNo(text, false);
    return yes && run == m_runSerial && !m_viewAnswers && m_screen != 1;
}

// Folds the block's seconds into the total; 600 earlier plus 300 now gives 900. It then copies
// each row's flags and text back to its item through the display order.
void CaseStudyRunState::EndBlock()
{
    if (m_viewAnswers)
        return;
    SaveCurrentItem();
    m_clock.StopTimer();
    m_clock.setTotalSeconds(m_clock.TotalSeconds() + m_clock.Seconds());
    m_clock.setSeconds(0);
    const QList<qint32> &order = m_blockOrder[size_t(m_currentBlock)];
    TQuestionTableItemArray &items = m_blockItems[size_t(m_currentBlock)];
    for (int j = 0; j < order.size() && rowOf(j) < m_rows.ItemCount(); ++j) {
        TQuestionTableItem &item = items.at(size_t(order.at(j)));
        const int row = rowOf(j);
        item.Incomplete = m_rows.GetIncomplete(row);
        item.Marked = m_rows.GetMarked(row);
        item.ResponseText = m_rows.GetText(row);
    }
    ++m_runSerial;
    // A later block that cannot be opened is skipped; with none left the exam ends, so that
    // the candidate's answers are scored and recorded instead of leaving a run without an end.
    for (int next = m_currentBlock + 1; next < m_blockCount; ++next) {
        if (OpenBlock(next)) {
            showFirstScreen();
            m_clock.StartTimer();
            m_host.refresh();
            return;
        }
    }
    FinishExam();
}

// Scores every item of every block with no sections and the summed elapsed time. It then switches
// to answer viewing and the score report (screen 9), and hands the result to the host.
void CaseStudyRunState::FinishExam()
{
    if (m_viewAnswers)
        return;
    SaveCurrentItem();
    m_clock.StopTimer();
    m_host.clearCaseStudyPane();
    const qint32 elapsed = m_clock.TotalSeconds();
    m_clock.ShowElapsed(elapsed);
    m_viewAnswers = true;
    // A box still open for the last block must not act on the finished run.
    ++m_runSerial;
    std::vector<ExamSection> noSections;
    m_result = BuildExamResult(allItems(), noSections, m_examTitle, m_examNumber, m_startOptions.CandidateName,
                               m_passingScore, elapsed, m_host.currentDateTime());
    m_endExamCaption = u"E&xit"_s;
    SetScreen(9);
    m_host.showAnswersInFrames();
    m_host.examFinished(m_result);
    m_host.refresh();
}

// The information box is modal, so the pause lasts until OK. Nothing happens when beginPause
// refuses.
void CaseStudyRunState::cmdPauseClick()
{
    if (!m_clock.beginPause())
        return;
    m_host.refresh();
    m_host.information(u"Exam paused. Click OK to resume."_s);
    m_clock.endPause();
    m_host.refresh();
}

void CaseStudyRunState::tmTimeLimitTimer()
{
    // An Idle tick skips the refresh; only an expiry ends the block.
    const ExamClock::TickResult tick = m_clock.tick();
    if (tick == ExamClock::TickResult::Idle)
        return;
    m_host.refresh();
    if (tick == ExamClock::TickResult::Expired)
        expire();
}

// After the expiry box, the block is ended only if the same run is still taking it and the window
// has not gone idle.
void CaseStudyRunState::expire()
{
    const quint64 run = m_runSerial;
    // The boxes and answer dialogs still open belong to a block that ends now.
    m_host.closeChildDialogs();
    m_host.information(isTestlet() ? u"Your time has expired. Press OK to end the testlet."_s
                                   : u"Your time has expired. Press OK to end the question set."_s);
    if (run == m_runSerial && !m_viewAnswers && m_screen != 1)
        EndBlock();
}

// Sub-view 0 is IntroView, 1 and 3 both use the case-study pane, and 2 is the question frame.
void CaseStudyRunState::putAwaySubView()
{
    switch (m_subView) {
    case 0:
        m_introVisible = false;
        break;
    case 1:
    case 3:
        m_paneVisible = false;
        break;
    case 2:
        m_host.hideFrame();
        break;
    default:
        break;
    }
}

// On the case-study page this button selects the pane's first tab. A question-set question gets a
// modal form, and a testlet question gets its instructions in IntroView.
void CaseStudyRunState::cmdInstructionsClick()
{
    if (m_screen == 6) {
        m_exhibitsShown = 0;
        m_host.refresh();
        return;
    }
    const TQuestionTableItem *item = shownItem();
    if (!item)
        return;
    if (m_screen == 3) {
        m_host.showInstructionsForm(item->QuestionType);
        return;
    }
    if (m_screen != 7 || m_subView == 0)
        return;
    m_host.loadInstructions(item->QuestionType);
    putAwaySubView();
    m_introVisible = true;
    m_subView = 0;
    m_host.refresh();
}

// On a question-set question this button acts as Reset. On the case-study page it selects the
// exhibits tab.
void CaseStudyRunState::cmdCaseStudyClick()
{
    if (m_screen == 6) {
        m_exhibitsShown = 1;
        m_host.refresh();
        return;
    }
    if (m_screen == 3) {
        cmdResetClick();
        return;
    }
    if (m_screen != 7 || m_subView == 1)
        return;
    putAwaySubView();
    m_exhibitsShown = 0;
    m_paneVisible = true;
    m_subView = 1;
    m_host.refresh();
}

void CaseStudyRunState::cmdQuestionClick()
{
    const TQuestionTableItem *item = shownItem();
    if (m_screen != 7 || m_subView == 2 || !item)
        return;
    putAwaySubView();
    m_host.activateFrame(item->QuestionType);
    m_subView = 2;
    m_host.refresh();
}

void CaseStudyRunState::cmdExhibitsClick()
{
    if (m_screen != 7 || m_subView == 3)
        return;
    putAwaySubView();
    m_exhibitsShown = 1;
    m_paneVisible = true;
    m_subView = 3;
    m_host.refresh();
}

// After the box, the reset goes ahead only if the same run still shows the same item. A testlet is
// switched back to its question sub-view first, so the active frame is the question's.
void CaseStudyRunState::cmdResetClick()
{
    const TQuestionTableItem *item = shownItem();
    if (!item || m_viewAnswers)
        return;
    const quint8 kind = item->QuestionType;
    const quint64 run = m_runSerial;
    const bool yes = m_host.askYesNoCaptioned(
        GetQuestionTypeName(kind), u"Are you sure you want to remove all changes you have made to this question?"_s);
    if (!yes || run != m_runSerial || shownItem() != item)
        return;
    if (m_screen == 7 && m_subView != 2)
        cmdQuestionClick();
    m_host.resetActiveResponse();
}

// Closing never asks while answers are viewed or the window is idle.
bool CaseStudyRunState::FormCloseQuery()
{
    if (m_viewAnswers || m_screen == 1)
        return true;
    return m_host.askYesNo(u"Are you sure you want to exit?"_s, false);
}

// Goes to idle screen 1 and empties the blocks, subset, positions and clock total. The serial is
// bumped first, so pending boxes find the run gone.
void CaseStudyRunState::CloseRun()
{
    ++m_runSerial;
    m_clock.StopTimer();
    m_host.clearCaseStudyPane();
    m_viewAnswers = false;
    m_gridSelection = -1;
    m_rows.SetItemCount(0);
    SetScreen(1);
    ClearBlockItems();
    m_clock.setTotalSeconds(0);
    m_subsetActive = false;
    m_reviewSubset.clear();
    m_subsetPosition = -1;
    m_currentItem = -3;
    m_currentBlock = 0;
    m_blockKind = 0;
    m_endExamCaption = u"&End"_s;
    m_host.refresh();
}
