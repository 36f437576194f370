// The case-study branches of the exam run: blocks, testlet pages, block ends.
#include "ExamRunState.h"

#include "CaseStudySource.h"
#include "ExamRunHost.h"
#include "ExamScreen.h"
#include "ManagerNames.h"

#include <ChoiceLabel.h>
#include <OXAUtils.h>

#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;

namespace {

// itemOf(3, 7) gives "Item 3 of 7".
QString itemOf(int number, int count)
{
    return u"Item %1 of %2"_s.arg(number).arg(count);
}

// The caption of the Reset question: the kind's name, or the program's for a kind without one.
QString kindName(quint8 kind)
{
    const QString name = GetQuestionTypeName(kind);
    return name.isEmpty() ? managerProgramName : name;
}

} // namespace

// Sets up a case-study run over the source, checks the kind of every question in every block, then
// opens block 0 and shows its first screen or the start screen.
bool ExamRunState::ApplyCaseStudyStartOptions(const TStartExamOptions &options, CaseStudyBlockSource &source)
{
    m_startOptions = options;
    m_isCaseStudy = true;
    m_blockSource = &source;
    m_clock.setTimerOn(options.TimerOn);
    m_host.applyFrameOptions(m_options.RandomizeChoices, m_options.EnableShowAnswer, m_options.EnableCalculator);
    m_table.setRandomizeQuestions(m_options.RandomizeQuestions);
    m_table.ClearItems();
    m_caption = m_examTitle + u" - Exam "_s + ExamLabel(options.ExamIndex) + u" - "_s + u"Orvanta Manager"_s;

    // StartCaseStudyExam
    ++m_runSerial;
    m_viewAnswers = false;
    // The run's total starts at zero; each ended block adds its seconds.
    m_clock.setTotalSeconds(0);
    ClearBlockItems();
    m_blockCount = source.BlockCount(options.ExamIndex);
    // An exam with no block returns false, and nothing runs.
    if (m_blockCount <= 0) {
        m_isCaseStudy = false;
        return false;
    }
    // A question no frame shows would leave its block, and so the exam, without an end: such an
    // exam is refused before it starts.
    for (int block = 0; block < m_blockCount; ++block) {
        const int count = source.BlockQuestionCount(options.ExamIndex, block);
        for (int j = 0; j < count; ++j) {
            const quint8 kind = source.ReadBlockQuestionHeader(options.ExamIndex, block, j).Kind;
            if (!IsShowableQuestionKind(kind)) {
                m_isCaseStudy = false;
                m_blockSource = nullptr;
                m_blockCount = 0;
                // The error names the exam, the question's index within its block and its kind;
                // the block state is reset first.
                throw UnshowableQuestionError(options.ExamIndex, j, kind);
            }
        }
    }
    // One slot per block for items and display order; OpenBlock fills each slot when that block is
    // opened.
    m_blockItems.resize(size_t(m_blockCount));
    m_blockOrder.resize(size_t(m_blockCount));
    m_examIndex = options.ExamIndex;
    // If OpenBlock fails or anything below throws, the blocks are cleared and the run is no longer
    // a case study.
    auto undo = qScopeGuard([this] {
        ClearBlockItems();
        m_isCaseStudy = false;
        m_blockSource = nullptr;
    });
    if (!OpenBlock(0))
        return false;
    m_subsetActive = false;
    m_reviewSubset.clear();
    m_subsetPosition = -1;
    // With a description, the start screen shows; Begin in csPreviousClick then shows the first
    // position and starts the timer.
    if (m_showDescription) {
        SetScreen(2);
    } else {
        // A testlet starts at its overview (-2), a question set at position 0.
        ShowCaseStudyItem(firstPosition());
        m_clock.StartTimer();
    }
    undo.dismiss();
    m_host.refresh();
    return true;
}

bool ExamRunState::ShowStoredCaseStudyRun(StoredRun run, std::vector<TQuestionTableItemArray> blockItems,
                                          std::vector<QList<qint32>> blockOrder, CaseStudyBlockSource &source)
{
    beginStoredRun(run);
    m_table.ClearItems();
    ClearBlockItems();
    // The stored items and orders must be equal in number, not empty, and as many as the file's
    // blocks for this exam; otherwise the call returns false with the tables cleared.
    if (blockItems.empty() || blockItems.size() != blockOrder.size()
        || int(blockItems.size()) != source.BlockCount(run.StartOptions.ExamIndex))
        return false;
    m_isCaseStudy = true;
    m_blockSource = &source;
    m_examIndex = run.StartOptions.ExamIndex;
    m_blockCount = int(blockItems.size());
    m_blockItems = std::move(blockItems);
    m_blockOrder = std::move(blockOrder);
    // The stored elapsed time becomes the total, which is what FinishExam reports for case
    // studies.
    m_clock.setTotalSeconds(run.Result.ElapsedSeconds);
    enterStoredAnswers(run);
    // m_viewAnswers is true by now, so OpenBlock checks the stored block against the file instead
    // of reading new items.
    if (!OpenBlock(0)) {
        ClearBlockItems();
        m_isCaseStudy = false;
        m_blockSource = nullptr;
        return false;
    }
    ShowCaseStudyItem(firstPosition());
    return true;
}

void ExamRunState::ClearBlockItems()
{
    m_blockItems.clear();
    m_blockOrder.clear();
    m_blockCount = 0;
    m_currentBlock = 0;
    m_blockKind = 0;
    m_testletHasExhibits = false;
    m_counterText.clear();
}

int ExamRunState::blockItemCount() const
{
    // A block index outside the stored blocks counts as empty.
    if (m_currentBlock < 0 || size_t(m_currentBlock) >= m_blockItems.size())
        return 0;
    return int(m_blockItems[size_t(m_currentBlock)].size());
}

TQuestionTableItem &ExamRunState::blockItemAt(int position)
{
    const size_t block = size_t(m_currentBlock);
    // The order maps a display position to an index into the block's items; at() throws on any
    // index out of range.
    return m_blockItems.at(block).at(size_t(m_blockOrder.at(block).at(position)));
}

const TQuestionTableItem *ExamRunState::shownItem() const
{
    const int p = shownPosition();
    if (!m_isCaseStudy)
        return p >= 0 && p < m_table.count() ? &m_table.itemAt(p) : nullptr;
    // Positions below zero (overview, case study) have no item, so the result is null.
    if (p < 0 || p >= blockItemCount())
        return nullptr;
    const size_t block = size_t(m_currentBlock);
    return &m_blockItems[block].at(size_t(m_blockOrder[block].at(p)));
}

TQuestionTableItemArray ExamRunState::allItems() const
{
    TQuestionTableItemArray items;
    for (const TQuestionTableItemArray &block : m_blockItems)
        items.insert(items.end(), block.begin(), block.end());
    return items;
}

bool ExamRunState::OpenBlock(int block)
{
    // Fails without a source or for a block outside 0 to m_blockCount - 1.
    if (!m_blockSource || block < 0 || block >= m_blockCount)
        return false;
    CaseStudyBlockSource &source = *m_blockSource;
    const int count = source.BlockQuestionCount(m_examIndex, block);
    const quint8 kind = source.BlockKind(m_examIndex, block);
    // A question set (kind 0) needs at least one question, while a testlet (kind 1) may have none;
    // any other kind and any negative count are refused.
    if ((kind == 0 && count <= 0) || kind > 1 || count < 0)
        return false;

    // A stored block is shown only when it still fits the file's block.
    if (m_viewAnswers) {
        const TQuestionTableItemArray &stored = m_blockItems[size_t(block)];
        const QList<qint32> &order = m_blockOrder[size_t(block)];
        // The stored items and order must match the file's question count, and each order entry
        // must index a stored item: with count 4, order {0, 3, 5, 1} fails.
        if (stored.size() != size_t(count) || order.size() != count)
            return false;
        for (qint32 index : order) {
            if (index < 0 || index >= count)
                return false;
        }
    }

    // Every question of the block must have a frame before anything changes.
    TQuestionTableItemArray items;
    // While running, the block's questions are read afresh; answer viewing reuses the stored
    // items.
    if (!m_viewAnswers) {
        for (int j = 0; j < count; ++j) {
            const QuestionHeader header = source.ReadBlockQuestionHeader(m_examIndex, block, j);
            if (!IsShowableQuestionKind(header.Kind))
                throw UnshowableQuestionError(m_examIndex, j, header.Kind);
            TQuestionTableItem item;
            item.QuestionType = header.Kind;
            item.ExamIndex = m_examIndex;
            item.BlockIndex = block;
            item.QuestionIndex = j;
            item.SectionId = header.SectionId;
            // The question's complexity is its point value.
            item.MaxPoints = header.Complexity;
            items.push_back(std::move(item));
        }
    }
    bool hasExhibits = false;
    qint32 testletLimit = 0;
    // The previous block's case-study pane is cleared; a testlet loads its own, which returns its
    // time limit and reports whether it has exhibits.
    m_host.clearCaseStudyPane();
    if (kind == 1)
        testletLimit = m_host.loadTestlet(m_examIndex, block, hasExhibits);

    // The rows are emptied before the new block's state is set, so no row of the previous block is
    // kept.
    m_rows.SetItemCount(0);
    m_currentBlock = block;
    m_blockKind = kind;
    m_testletHasExhibits = hasExhibits;
    if (!m_viewAnswers) {
        QList<qint32> order;
        for (int j = 0; j < count; ++j)
            order.append(j);
        // With randomizing on, questions are shuffled within the block; otherwise the order is 0
        // to count - 1.
        if (m_table.RandomizeQuestions())
            m_table.ShuffleOrder(order);
        m_blockItems[size_t(block)] = std::move(items);
        m_blockOrder[size_t(block)] = std::move(order);
    }
    if (m_clock.TimerOn()) {
        // A question set takes the block's limit from the file, a testlet the limit loaded with
        // it; the remaining time is shown only while running.
        m_clock.setTimeLimit(kind == 0 ? source.BlockTimeLimit(m_examIndex, block) : testletLimit);
        if (!m_viewAnswers)
            m_clock.ShowTimeRemaining(qint64(m_clock.TimeLimit()) * 60);
    }
    const int n = blockItemCount();
    if (kind == 0) {
        m_rows.SetItemCount(n);
    } else {
        // Testlet rows 0 and 1 are the overview and the case study; they are never incomplete and
        // always correct, so the end question does not count them as incomplete.
        m_rows.SetItemCount(n + 2);
        m_rows.SetText(0, u"Testlet Overview"_s);
        m_rows.SetText(1, u"Case Study"_s);
        for (int row = 0; row < 2; ++row) {
            m_rows.SetIncomplete(row, false);
            m_rows.SetCorrect(row, true);
        }
    }
    // In answer-viewing mode, the rows come from the items filled at EndBlock.
    if (m_viewAnswers) {
        for (int j = 0; j < n; ++j) {
            const TQuestionTableItem &item = blockItemAt(j);
            const int row = rowOfPosition(j);
            m_rows.SetCorrect(row, item.EarnedPoints == item.MaxPoints);
            m_rows.SetIncomplete(row, item.Incomplete);
            m_rows.SetMarked(row, item.Marked);
            m_rows.SetText(row, item.ResponseText);
        }
    }
    // -3 lies below every block position, so no item counts as shown until ShowCaseStudyItem runs.
    m_currentItem = -3;
    m_subsetActive = false;
    m_reviewSubset.clear();
    m_subsetPosition = -1;
    // Only the last block's button reads End Exam: with 3 blocks, that is block 2.
    if (!m_viewAnswers)
        m_endExamCaption = m_blockCount == block + 1 ? u"&End Exam"_s : u"&End"_s;
    return true;
}

void ExamRunState::csEnableInViewAnswers(int position, int count)
{
    // In answer-viewing mode, Previous and Next also cross blocks, so only the first position of
    // block 0 turns Previous off and only the last question of the last block turns Next off.
    const bool isLastBlock = m_currentBlock + 1 >= m_blockCount;
    if (m_currentBlock == 0) {
        m_previousEnabled = position != firstPosition();
        m_nextEnabled = !(position + 1 >= count && isLastBlock);
    } else if (isLastBlock) {
        m_previousEnabled = true;
        m_nextEnabled = position + 1 < count;
    } else {
        m_previousEnabled = true;
        m_nextEnabled = true;
    }
}

void ExamRunState::ShowCaseStudyItem(int position)
{
    // The response of the item being left is saved from either question screen.
    if ((m_screen == 3 || m_screen == 7) && !m_viewAnswers)
        SaveCurrentItem();
    const int n = blockItemCount();
    const bool testlet = isTestlet();

    // Negative positions are a testlet's pages: -2 the overview (screen 5) and -1 the case study
    // (screen 6); in a question set, and below -2, nothing is shown.
    if (position < 0) {
        if (!testlet || position < -2)
            return;
        m_markChecked = false;
        // The pages count in the counter: with 5 questions, the overview is "Item 1 of 7" and the
        // case study "Item 2 of 7".
        m_counterText = itemOf(position + 3, n + 2);
        m_previousEnabled = position != -2;
        // From the case study, Next is off only when the testlet has no question (n is 0).
        m_nextEnabled = position + 1 != n;
        if (m_viewAnswers)
            csEnableInViewAnswers(position, n);
        m_currentItem = position;
        // The case-study page opens on its case-study tab.
        if (position == -1)
            m_subView = 1;
        SetScreen(position == -2 ? 5 : 6);
        return;
    }

    const int p = m_subsetActive ? m_reviewSubset.value(position, -1) : position;
    if (p < 0 || p >= n)
        return;
    const TQuestionTableItem &item = blockItemAt(p);
    // A testlet question takes the case-study title as its caption; a set question takes its item
    // counter.
    const QString caption = testlet ? m_host.caseStudyTitle() : itemOf(p + 1, n);
    // The question and its frame are resolved before anything of the run changes.
    const QString comment = m_host.showQuestion(item, caption, m_viewAnswers);

    if (m_subsetActive) {
        m_subsetPosition = position;
        m_previousEnabled = position != 0;
        m_nextEnabled = position + 1 != m_reviewSubset.size();
    } else {
        m_currentItem = p;
        // In a testlet, Previous stays on at question 0, back to the case-study page, since the
        // first position is -2.
        m_previousEnabled = p != firstPosition();
        m_nextEnabled = p + 1 != n;
        if (m_viewAnswers)
            csEnableInViewAnswers(p, n);
    }
    m_markChecked = m_rows.GetMarked(rowOfPosition(p));
    // Testlet question p counts as item p + 3: question 0 of 5 shows "Item 3 of 7".
    m_counterText = testlet ? itemOf(p + 3, n + 2) : QString();
    m_commentLine = testlet ? QString() : comment;
    if (m_viewAnswers) {
        m_userResponseText = u"Your Response: "_s + m_host.activeResponseText();
        m_userResponseCorrect = item.EarnedPoints == item.MaxPoints;
    }
    SetScreen(testlet ? 7 : 3);
}

void ExamRunState::csSaveCurrentItem()
{
    // Only a question screen has the item's response in the active frame.
    if (m_viewAnswers || (m_screen != 3 && m_screen != 7))
        return;
    const int p = shownPosition();
    if (p < 0 || p >= blockItemCount())
        return;
    // item.Incomplete is not set here; EndBlock copies it, with the mark and text, from the rows.
    saveActiveResponse(blockItemAt(p), rowOfPosition(p));
}

void ExamRunState::csShowPositionChecked(int position)
{
    if (m_subsetActive) {
        if (position >= 0 && position < m_reviewSubset.size())
            ShowCaseStudyItem(position);
        return;
    }
    // Outside a subset, the testlet pages -2 and -1 are valid targets.
    if (position >= firstPosition() && position < blockItemCount())
        ShowCaseStudyItem(position);
}

void ExamRunState::csPreviousClick()
{
    // On the start screen this is Begin: the first position shows and the timer starts.
    if (m_screen == 2) {
        ShowCaseStudyItem(firstPosition());
        m_clock.StartTimer();
        m_host.refresh();
        return;
    }
    if (m_subsetActive) {
        csShowPositionChecked(m_subsetPosition - 1);
        return;
    }
    // In answer-viewing mode, Previous at the block's first position opens the previous block at
    // its last question; at block 0 it does nothing.
    if (m_viewAnswers && m_currentItem <= firstPosition()) {
        if (m_currentBlock >= 1)
            PreviousBlock();
        return;
    }
    csShowPositionChecked(m_currentItem - 1);
}

void ExamRunState::csNextClick()
{
    if (m_subsetActive) {
        csShowPositionChecked(m_subsetPosition + 1);
        return;
    }
    // During the exam, Next stops at the block's last question and only End moves on; in
    // answer-viewing mode it opens the next block.
    if (m_viewAnswers && m_currentItem + 1 >= blockItemCount()) {
        if (m_currentBlock + 1 < m_blockCount)
            NextBlock();
        return;
    }
    csShowPositionChecked(m_currentItem + 1);
}

void ExamRunState::NextBlock()
{
    if (OpenBlock(m_currentBlock + 1))
        ShowCaseStudyItem(firstPosition());
}

void ExamRunState::PreviousBlock()
{
    // The previous block opens at its last question; a testlet with no question gets -1, its
    // case-study page.
    if (OpenBlock(m_currentBlock - 1))
        ShowCaseStudyItem(blockItemCount() - 1);
}

ExamRunState::EndResult ExamRunState::csEndExamClick()
{
    if (m_screen == 3 || m_screen == 7)
        SaveCurrentItem();
    if (m_viewAnswers)
        return EndResult::CloseWindow;
    // The rows hold only the current block, so only its incomplete items count here.
    const bool incomplete = m_rows.IncompleteIsPresent();
    const QString incompleteText =
        u"Your response to some items is incomplete. Incomplete items will be marked as incorrect.\r\n\r\n"_s;
    QString question;
    // The question names what ends: the exam in the last block, otherwise the testlet or the
    // question set.
    if (m_currentBlock + 1 >= m_blockCount) {
        question = incomplete ? incompleteText + u"Are you sure you wish to end this exam?"_s
                              : u"Are you sure you want to end the exam?"_s;
    } else if (isTestlet()) {
        question = incomplete ? incompleteText + u"Are you sure you wish to end this testlet?"_s
                              : u"Are you sure you want to end the testlet?"_s;
    } else {
        question = incomplete ? incompleteText + u"Are you sure you wish to end this question set?"_s
                              : u"Are you sure you want to end the question set?"_s;
    }
    if (!confirmWhileRunning(question, false))
        return EndResult::Stayed;
    EndBlock();
    // EndBlock finishes the exam only after the last block it can open; otherwise the next block
    // shows and the window stays.
    return m_viewAnswers ? EndResult::Finished : EndResult::Stayed;
}

void ExamRunState::EndBlock()
{
    if (m_viewAnswers || !m_isCaseStudy)
        return;
    SaveCurrentItem();
    m_clock.StopTimer();
    // The block's seconds join the total: a block ended after 600 seconds on a total of 1200 makes
    // 1800.
    m_clock.setTotalSeconds(m_clock.TotalSeconds() + m_clock.Seconds());
    // The block's seconds are in the total now; they are not counted again.
    m_clock.setSeconds(0);
    // A question still open over the block that ends now answers nothing.
    ++m_runSerial;
    // Row state is copied into the block's items, because the rows are rebuilt for the next block
    // and answer viewing reads the items.
    for (int j = 0; j < blockItemCount(); ++j) {
        TQuestionTableItem &item = blockItemAt(j);
        const int row = rowOfPosition(j);
        item.Incomplete = m_rows.GetIncomplete(row);
        item.Marked = m_rows.GetMarked(row);
        item.ResponseText = m_rows.GetText(row);
    }
    // The next block that can be taken; a block that cannot be opened (a question set without
    // questions) is passed over, and when none is left the exam ends here.
    for (int next = m_currentBlock + 1; next < m_blockCount; ++next) {
        if (OpenBlock(next)) {
            ShowCaseStudyItem(firstPosition());
            // The timer starts again only if the run is timed.
            if (m_clock.TimerOn())
                m_clock.StartTimer();
            m_host.refresh();
            return;
        }
    }
    FinishExam();
}

// ---- the case-study bar ------------------------------------------------------------------------

void ExamRunState::putAwaySubView()
{
    // The instructions, the case-study and the exhibit parts go with the screen the window
    // shows; the question part's frame is set aside and keeps its question and response.
    if (m_subView == 2)
        m_host.hideFrame();
}

void ExamRunState::cmdInstructionsClick()
{
    const TQuestionTableItem *item = shownItem();
    switch (m_screen) {
    // On a question screen, this opens the instructions window for the item's kind.
    case 3:
        if (item)
            m_host.showInstructionsForm(item->QuestionType);
        break;
    case 6:
        // "&Case Study" here: back from the exhibit tabs.
        m_subView = 1;
        m_host.refresh();
        break;
    case 7:
        // Nothing changes without an item or when the instructions are already shown.
        if (!item || m_subView == 0)
            return;
        // The instructions load before the current part is put away.
        m_host.loadInstructions(item->QuestionType);
        putAwaySubView();
        m_subView = 0;
        m_host.refresh();
        break;
    default:
        break;
    }
}

void ExamRunState::cmdCaseStudyClick()
{
    switch (m_screen) {
    case 3: {
        // On the question screen of a kind with a Reset this button reads "&Reset".
        const TQuestionTableItem *item = shownItem();
        // Reset works only while running, for a shown item whose kind has a reset bar.
        if (m_viewAnswers || !item || !HasResetBar(item->QuestionType))
            return;
        if (confirmReset(kindName(item->QuestionType)))
            m_host.resetActiveResponse();
        break;
    }
    case 6:
        // "&Exhibits" here.
        m_subView = 3;
        m_host.refresh();
        break;
    case 7:
        if (m_subView == 1)
            return;
        putAwaySubView();
        m_subView = 1;
        m_host.refresh();
        break;
    default:
        break;
    }
}

void ExamRunState::cmdQuestionClick()
{
    const TQuestionTableItem *item = shownItem();
    // Only on a testlet question whose question part is not shown; the frame for the item's kind
    // comes back with its question and response.
    if (m_screen != 7 || m_subView == 2 || !item)
        return;
    m_host.activateFrame(item->QuestionType);
    m_subView = 2;
    m_host.refresh();
}

void ExamRunState::cmdExhibitsClick()
{
    if (m_screen != 7 || m_subView == 3)
        return;
    putAwaySubView();
    m_subView = 3;
    m_host.refresh();
}

void ExamRunState::cmdResetClick()
{
    const TQuestionTableItem *item = shownItem();
    if (m_screen != 7 || m_viewAnswers || !item)
        return;
    if (!confirmReset(kindName(item->QuestionType)))
        return;
    // The question part is brought back first, so the reset acts on the frame in view.
    if (m_subView != 2)
        cmdQuestionClick();
    m_host.resetActiveResponse();
}

bool ExamRunState::confirmReset(const QString &caption)
{
    const quint64 run = m_runSerial;
    // The screen and the shown item are taken before the box opens, so Yes counts only if neither
    // changed; a block ended by expiry also moves the serial, which turns Yes into false.
    const int screen = m_screen;
    const TQuestionTableItem *shown = shownItem();
    const bool yes = m_host.askYesNoCaptioned(
        caption, u"Are you sure you want to remove all changes you have made to this question?"_s);
    // The clock may have ended the exam or the block while the question was open.
    return yes && run == m_runSerial && !m_viewAnswers && m_screen == screen && shownItem() == shown;
}
