#include "QuestionView.h"

#include "ChoiceMarks.h"
#include "ControlItems.h"
#include "LongTextPager.h"
#include "PagedChoiceList.h"
#include "ViewTables.h"

#include <MissedRelease.h>
#include <RVDocumentBridge.h>
#include <WideObjectScroll.h>

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextObjectInterface>
#include <QTextTable>
#include <QTimer>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int tableTagProperty = QTextFormat::UserProperty + 42;
// Parts a long text's window moves by at one load at most: a few screens of small parts.
constexpr int kMostWindowMoves = 64;

} // namespace

QuestionView::QuestionView(QWidget *parent)
    : QTextEdit(parent)
    , m_controls(new ControlItems(*this))
    , m_marks(new ChoiceMarks(*this))
    , m_pager(new LongTextPager(*document()))
    , m_loadTimer(new QTimer(this))
{
    setObjectName(u"rvQuestion"_s);
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A view, not an editor: the keys still select and scroll, but no caret blinks in it.
    setCursorWidth(0);
    // Nothing is undone in a view: the parts its windows add and drop are not kept for it.
    setUndoRedoEnabled(false);
    setFocusPolicy(Qt::StrongFocus);
    document()->setDocumentMargin(0);
    // A picture wider than the table it stands in can be scrolled to sideways.
    new WideObjectScroll(*this);
    connect(m_controls, &ControlItems::ControlsLaidOut, this, &QuestionView::ControlsLaidOut);
    m_loadTimer->setSingleShot(true);
    m_loadTimer->setInterval(0);
    connect(m_loadTimer, &QTimer::timeout, this, &QuestionView::LoadTextInView);
    m_marks->SetRevealer([this](int position) { revealChoice(position); });
}

QuestionView::~QuestionView() = default;

void QuestionView::SetMargins(int left, int top, int right, int bottom)
{
    m_margins = QMargins(left, top, right, bottom);
    applyMargins();
}

void QuestionView::applyMargins()
{
    // Margins of the root frame: they scroll with the text and are painted as the view's base.
    QTextFrameFormat format = document()->rootFrame()->frameFormat();
    format.setLeftMargin(m_margins.left());
    format.setTopMargin(m_margins.top());
    format.setRightMargin(m_margins.right());
    format.setBottomMargin(m_margins.bottom());
    document()->rootFrame()->setFrameFormat(format);
}

void QuestionView::InsertControl(QTextCursor &cursor, QWidget *widget)
{
    m_controls->InsertControl(cursor, widget);
}

void QuestionView::BeginAppending()
{
    m_controls->BeginAppending();
}

void QuestionView::EndAppending()
{
    m_controls->EndAppending();
}

void QuestionView::InsertLineSpacer(QTextCursor &cursor, int height)
{
    m_controls->InsertLineSpacer(cursor, height);
}

void QuestionView::ClearContent()
{
    m_controls->ClearControls();
    m_marks->Clear();
    m_pager->clear();
    m_choices.reset();
    document()->clear();
    applyMargins();
}

void QuestionView::LayoutControls()
{
    m_controls->LayoutControls();
    scheduleTextLoad();
}

void QuestionView::LoadTextInView()
{
    m_loadTimer->stop();
    for (PartWindow *window : windows()) {
        for (int moves = 0; moves < kMostWindowMoves && moveWindow(*window); ++moves) {
        }
    }
    if (m_choices && m_choices->isWorn() && m_build)
        RebuildInPlace(m_build);
}

void QuestionView::SetBuilder(std::function<void()> build)
{
    m_build = std::move(build);
}

std::vector<PartWindow *> QuestionView::windows() const
{
    std::vector<PartWindow *> shown;
    shown.reserve(m_pager->texts().size() + 1);
    for (const auto &text : m_pager->texts())
        shown.push_back(text.get());
    if (m_choices)
        shown.push_back(m_choices.get());
    return shown;
}

void QuestionView::AppendChoices(QTextCursor &cursor, int count,
                                 const std::function<QTextTable *(QTextCursor &, int)> &build)
{
    m_choices.reset();
    cursor.movePosition(QTextCursor::End);
    if (!PagedChoiceList::isPaged(count)) {
        for (int position = 0; position < count; ++position)
            build(cursor, position);
        return;
    }
    m_choices = std::make_unique<PagedChoiceList>(cursor, count, build, *m_marks,
                                                  textStyleFormat(shownStyles(nullptr), 0));
}

void QuestionView::revealChoice(int position)
{
    if (!m_choices || position < 0 || position >= m_choices->count())
        return;
    const qsizetype part = m_choices->partOf(position);
    if (part >= m_choices->firstPart() && part < m_choices->endPart())
        return;
    if (part == m_choices->endPart()) {
        m_choices->appendPart();
    } else if (part == m_choices->firstPart() - 1) {
        PagedChoiceList &choices = *m_choices;
        keepingPlace(choices.partStartCursor(0), [&choices] { choices.prependPart(); });
    } else {
        m_choices->showParts(part, part + 1);
    }
    document()->size();
}

void QuestionView::showStarts()
{
    m_pager->showStarts();
    if (m_choices)
        m_choices->showParts(0, 1);
    document()->size();
}

void QuestionView::showEnds()
{
    m_pager->showEnds();
    if (m_choices)
        m_choices->showParts(m_choices->partCount() - 1, m_choices->partCount());
    document()->size();
}

bool QuestionView::moveWindow(PartWindow &text)
{
    document()->size();
    const int screen = viewport()->height();
    const QScrollBar *scroll = verticalScrollBar();
    // Parts are added less than a screen beyond the view and dropped more than two screens
    // beyond it, so that a part just added is never the one dropped.
    const bool isAtVeryEnd = scroll->maximum() > 0 && scroll->value() >= scroll->maximum();
    if (!text.showsEnd() && !isAtVeryEnd) {
        const QTextCursor end = text.shownEndCursor();
        if (!end.isNull() && cursorRect(end).bottom() <= 2 * screen) {
            text.appendPart();
            return true;
        }
    }
    const QTextCursor first = text.partStartCursor(0);
    if (first.isNull())
        return false;
    if (!text.showsStart() && cursorRect(first).top() >= -screen) {
        // A caret on the ellipsis goes down with the text it stood before, to go on from there.
        QTextCursor caret = textCursor();
        if (!caret.hasSelection() && caret.position() >= text.windowStart() &&
            caret.position() < first.position()) {
            const int scrolled = verticalScrollBar()->value();
            caret.setPosition(first.position());
            setTextCursor(caret);
            verticalScrollBar()->setValue(scrolled);
        }
        keepingPlace(first, [&text] { text.prependPart(); });
        return true;
    }
    if (text.shownPartCount() < 2)
        return false;
    const QTextCursor second = text.partStartCursor(1);
    if (cursorRect(second).bottom() < -2 * screen) {
        keepingPlace(second, [&text] { text.dropFirstPart(); });
        return true;
    }
    if (cursorRect(text.partStartCursor(text.shownPartCount() - 1)).top() > 3 * screen) {
        text.dropLastPart();
        return true;
    }
    return false;
}

void QuestionView::keepingPlace(const QTextCursor &anchor, const std::function<void()> &change)
{
    // The cursor follows the edits; the view scrolls by as much as its text moved.
    const QTextCursor kept(anchor);
    const int before = cursorRect(kept).top();
    change();
    document()->size();
    QScrollBar *scroll = verticalScrollBar();
    scroll->setValue(scroll->value() + cursorRect(kept).top() - before);
}

void QuestionView::RebuildInPlace(const std::function<void()> &build)
{
    const int scrolled = verticalScrollBar()->value();
    // The keyboard stays on the mark it was on.
    const int focusedMark = m_marks->FocusWidget()->hasFocus() ? m_marks->FocusedMark() : -1;
    const QTextCursor caret = textCursor();
    const int anchor = caret.anchor();
    const int position = caret.position();
    const std::vector<LongTextPager::ShownWindow> windows = m_pager->shownWindows();
    const LongTextPager::ShownWindow choices = m_choices ? LongTextPager::ShownWindow{m_choices->count(),
                                                                                      m_choices->firstPart(),
                                                                                      m_choices->endPart()}
                                                         : LongTextPager::ShownWindow{};
    build();
    m_pager->showWindows(windows);
    if (m_choices && m_choices->count() == choices.length)
        m_choices->showParts(choices.firstPart, choices.endPart);
    // The caret too, so that the paging keys go on from there.
    QTextCursor restored(document());
    const int end = document()->characterCount() - 1;
    restored.setPosition(std::min(anchor, end));
    restored.setPosition(std::min(position, end), QTextCursor::KeepAnchor);
    setTextCursor(restored);
    // Laid out now, so that the scroll range reaches the place again.
    document()->size();
    verticalScrollBar()->setValue(scrolled);
    if (focusedMark >= 0)
        m_marks->RestoreFocus(focusedMark);
}

void QuestionView::scheduleTextLoad()
{
    if (!m_pager->texts().empty() || m_choices)
        m_loadTimer->start();
}

void QuestionView::ScrollToTop()
{
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
}

void QuestionView::CursorToStart()
{
    moveCursor(QTextCursor::Start);
}

int QuestionView::TableTag(const QTextTable *table)
{
    return table == nullptr ? 0 : table->format().intProperty(tableTagProperty);
}

void QuestionView::SetTableTag(QTextTable *table, int tag)
{
    QTextTableFormat format = table->format();
    format.setProperty(tableTagProperty, tag);
    table->setFormat(format);
}

QRect QuestionView::TableRect(QTextTable *table) const
{
    if (table == nullptr)
        return QRect();
    QRectF rect = document()->documentLayout()->frameBoundingRect(table);
    rect.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    return rect.toRect();
}

QRect QuestionView::ControlRect(const QWidget *widget) const
{
    return m_controls->ControlRect(widget);
}

void QuestionView::mousePressEvent(QMouseEvent *event)
{
    // A press on a choice's mark is the mark's, as a press on a button would be.
    if (m_marks->MousePress(*event))
        return;
    QTextEdit::mousePressEvent(event);
    const QTextCursor cursor = cursorForPosition(event->position().toPoint());
    for (QTextFrame *frame = cursor.currentFrame(); frame != nullptr; frame = frame->parentFrame()) {
        const int tag = TableTag(qobject_cast<QTextTable *>(frame));
        if (tag != 0) {
            Q_EMIT RVMouseDown(tag, event->button());
            return;
        }
    }
}

void QuestionView::keyPressEvent(QKeyEvent *event)
{
    // The load that the keys before this one asked for is done first, so that the key finds the
    // text as it would after a pause: keys that come faster than the loads (held or quickly
    // pressed) move as the same keys one at a time do, and never run past the shown parts onto
    // what follows the text.
    if (m_loadTimer->isActive())
        LoadTextInView();
    // In a table of several columns (a choice's button, letter and text) the editor's own paging
    // goes down a column cell by cell, past a long text beside it at once.
    const QTextTable *table = textCursor().currentTable();
    const bool isPageDown = event->matches(QKeySequence::MoveToNextPage) || event->matches(QKeySequence::SelectNextPage);
    const bool isPaging = isPageDown || event->matches(QKeySequence::MoveToPreviousPage)
                          || event->matches(QKeySequence::SelectPreviousPage);
    if (isPaging && table != nullptr && table->columns() > 1) {
        const bool isSelecting = event->matches(QKeySequence::SelectNextPage)
                                 || event->matches(QKeySequence::SelectPreviousPage);
        movePage(isPageDown, isSelecting ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        event->accept();
        return;
    }
    // A long text goes to its last (first) part at once instead of being read there part by part.
    if (event->matches(QKeySequence::MoveToEndOfDocument) || event->matches(QKeySequence::SelectEndOfDocument))
        showEnds();
    else if (event->matches(QKeySequence::MoveToStartOfDocument) || event->matches(QKeySequence::SelectStartOfDocument))
        showStarts();
    const int before = textCursor().position();
    QTextEdit::keyPressEvent(event);
    // The editor scrolls the caret's line into view, which on the first line leaves the margin
    // above the text hidden: a caret sent to the very start shows the top, as on first show.
    const bool isToStart = event->matches(QKeySequence::MoveToStartOfDocument)
                           || event->matches(QKeySequence::SelectStartOfDocument);
    if (textCursor().position() == 0 && (isToStart || before != 0))
        verticalScrollBar()->setValue(0);
}

void QuestionView::movePage(bool isDown, QTextCursor::MoveMode mode)
{
    document()->size();
    QScrollBar *scroll = verticalScrollBar();
    const int screen = viewport()->height();
    const int caretY = cursorRect().center().y();
    const int before = scroll->value();
    scroll->triggerAction(isDown ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
    // The caret keeps its place in the view as the view moves a page; where the view cannot move
    // the whole page (at either end of the pane), the caret goes on by what is left.
    const int left = (isDown ? screen : -screen) - (scroll->value() - before);
    const int y = std::clamp(caretY + left, 0, std::max(screen - 1, 0));
    QTextCursor caret = textCursor();
    caret.setPosition(lineCursorAt(cursorRect().center().x(), y).position(), mode);
    setTextCursor(caret);
    if (caret.position() == 0)
        scroll->setValue(0);
}

QTextCursor QuestionView::lineCursorAt(int x, int y) const
{
    // Beside a long text in a table row, a cell's own text may end far above the point: the caret
    // goes to the nearest place across the row that has a line there, as in a text of one column.
    constexpr int kStride = 16;
    const int width = viewport()->width();
    const auto isOnLine = [this, y](const QTextCursor &found) {
        const QRect line = cursorRect(found);
        return y >= line.top() - line.height() && y <= line.bottom() + line.height();
    };
    const QTextCursor straight = cursorForPosition(QPoint(x, y));
    if (isOnLine(straight))
        return straight;
    for (int offset = kStride; offset < width; offset += kStride) {
        for (const int at : {x - offset, x + offset}) {
            if (at < 0 || at >= width)
                continue;
            const QTextCursor found = cursorForPosition(QPoint(at, y));
            if (isOnLine(found))
                return found;
        }
    }
    return straight;
}

void QuestionView::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    LayoutControls();
    Q_EMIT Resized();
}

void QuestionView::scrollContentsBy(int dx, int dy)
{
    QTextEdit::scrollContentsBy(dx, dy);
    m_controls->FollowScroll();
    scheduleTextLoad();
    Q_EMIT Scrolled();
}

void QuestionView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_marks->MouseRelease(*event))
        QTextEdit::mouseReleaseEvent(event);
}

bool QuestionView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave)
        m_marks->MouseLeave();
    return QTextEdit::viewportEvent(event);
}

void QuestionView::mouseMoveEvent(QMouseEvent *event)
{
    m_marks->MouseMove(*event);
    if (event->buttons() != Qt::NoButton && m_marks->IsPressed())
        return;
    if (IsMoveAfterMissedRelease(*event)) {
        QTextEdit::mouseReleaseEvent(MissedReleaseFor(*event).get());
        return;
    }
    QTextEdit::mouseMoveEvent(event);
}
