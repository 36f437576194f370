/*
 * Shows a long rich text a part at a time in a read-only page, with an outer scroll bar measured
 * in characters of the whole text, and hands editing over through editRequested. The page holds
 * the stored text from m_start on, and page starts are chosen through the document's stepAt,
 * previousStep and nextStep. The selection lives as whole-text positions m_anchor and m_position
 * and is mapped onto whichever page is loaded. Keys and wheel turns on the page pass through
 * eventFilter: navigation turns the page first and then lets the page move its caret, editing keys
 * emit editRequested, and Copy and Select All work on the stored text. m_isLoading keeps page
 * loads from rewriting the selection, and m_isForwarding keeps a forwarded key from being caught
 * again.
 */
#include "RichTextPagedView.h"

#include "RichTextView.h"

#include <RVClipboard.h>
#include <RVDocumentBridge.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

bool isNavigation(int key)
{
    // Only these keys turn pages through moveCaretKey; with a document, other keys that neither
    // edit nor copy reach the page itself.
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

// Keys that change text: they ask for the editor.
bool isEditing(const QKeyEvent &event)
{
    if (event.matches(QKeySequence::Paste) || event.matches(QKeySequence::Cut) || event.matches(QKeySequence::Undo))
        return true;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
        return true;
    default:
        break;
    }
    // Shift and keypad still count as typing, so Shift+A or a keypad digit asks for the editor
    // while Ctrl+A or Alt+X does not; the text must start with a printable character, which leaves
    // out control codes.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return modifiers == Qt::NoModifier && !event.text().isEmpty() && event.text().front().isPrint();
}

} // namespace

RichTextPagedView::RichTextPagedView(TRVStyle &styles, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    m_note = new QLabel(u"This text is long, so it is shown a part at a time."_s, this);
    m_note->setObjectName(u"lblPagedNote"_s);
    bar->addWidget(m_note, 1);
    m_edit = new QPushButton(u"&Edit"_s, this);
    m_edit->setObjectName(u"btnPagedEdit"_s);
    bar->addWidget(m_edit);
    layout->addLayout(bar);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_page = new RichTextView(styles, this);
    m_page->setObjectName(u"rvPage"_s);
    // The page never scrolls on its own; the outer scroll bar spans the whole text instead.
    m_page->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_page->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Key presses arrive at the page and wheel turns at its viewport, so both are filtered.
    m_page->installEventFilter(this);
    m_page->viewport()->installEventFilter(this);
    row->addWidget(m_page, 1);
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->setObjectName(u"sbPages"_s);
    row->addWidget(m_scrollBar);
    layout->addLayout(row, 1);
    setFocusProxy(m_page);

    // Dragging the outer bar shows the page at that character; arrow and page clicks are taken
    // over by onAction.
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) { showAt(value); });
    connect(m_scrollBar, &QScrollBar::actionTriggered, this, [this](int action) { onAction(action); });
    connect(m_page, &QTextEdit::cursorPositionChanged, this, [this] { onCursorMoved(); });
    connect(m_edit, &QPushButton::clicked, this, [this] { Q_EMIT editRequested(selectionStart(), selectionEnd()); });
}

RichTextPagedView::~RichTextPagedView() = default;

void RichTextPagedView::setDocument(std::unique_ptr<RVPagedDocument> document)
{
    m_document = std::move(document);
    const qsizetype size = m_document ? m_document->plainText().size() : 0;
    const QSignalBlocker blocker(m_scrollBar);
    // The bar counts characters, capped at the largest int; its page step is about a hundredth of
    // the text, at most PageCharacters, so 25000 characters give 251.
    m_scrollBar->setRange(0, int(std::min<qsizetype>(size, std::numeric_limits<int>::max())));
    m_scrollBar->setSingleStep(1);
    m_scrollBar->setPageStep(int(std::min<qsizetype>(size / 100 + 1, PageCharacters)));
    // -1 matches no page start, so the showAt below loads a page even when the new start equals
    // the old one.
    m_start = -1;
    // Set before the page is loaded, so that the caret is shown at the text's start.
    setSelection(0, 0);
    showAt(0);
}

void RichTextPagedView::clearDocument()
{
    setDocument(nullptr);
}

void RichTextPagedView::loadPage(qsizetype start)
{
    m_start = start;
    {
        // Replacing the page's document moves its cursor; m_isLoading keeps onCursorMoved from
        // taking that as the user's selection.
        const QScopedValueRollback loading(m_isLoading, true);
        // A list goes on numbering from the pages before, as in the whole text.
        continueListCounts(*m_page->document(), m_document ? m_document->listCountsBefore(start) : ListCounts());
        m_page->setRVDocument(m_document ? m_document->page(start, PageParagraphs, PageCharacters) : RVDocument());
    }
    restoreSelection();
}

void RichTextPagedView::restoreSelection()
{
    const QScopedValueRollback loading(m_isLoading, true);
    // characterCount counts the closing paragraph separator, so last is the position just past the
    // page's final character: a count of 1201 gives 1200, and from m_start 5000 positions 5000 to
    // 6200 are on the page.
    const qsizetype last = m_page->document()->characterCount() - 1;
    const auto isOnPage = [this, last](qsizetype position) {
        return position >= m_start && position <= m_start + last;
    };
    QTextCursor cursor(m_page->document());
    // A caret on another page is not drawn on this one.
    const bool isShown = isOnPage(m_anchor) && isOnPage(m_position);
    // Both ends must be on the page; otherwise the cursor stays at 0 and its width 0 draws no
    // caret.
    if (isShown) {
        cursor.setPosition(int(m_anchor - m_start));
        cursor.setPosition(int(m_position - m_start), QTextCursor::KeepAnchor);
    }
    m_page->setTextCursor(cursor);
    m_page->setCursorWidth(isShown ? 1 : 0);
}

void RichTextPagedView::onCursorMoved()
{
    if (m_isLoading)
        return;
    const QTextCursor cursor = m_page->textCursor();
    // Page positions are offsets from m_start.
    setSelection(m_start + cursor.anchor(), m_start + cursor.position());
    // A move made on the page puts the caret there, so it is drawn again.
    m_page->setCursorWidth(1);
}

void RichTextPagedView::showAt(qsizetype position)
{
    // Pages begin at a step, so a position inside one shows that step's start at the top.
    const qsizetype start = m_document ? m_document->stepAt(position) : 0;
    if (start != m_start)
        loadPage(start);
    // The page's own bar goes to its top, then the outer bar takes the character actually at the
    // top, which can lie before position.
    m_page->verticalScrollBar()->setValue(0);
    syncScrollBar();
}

namespace {

// Lays the page out whole, as finding the text at a point of the view needs: the layout leaves
// what is below the view for later, and any resize starts it again. A page is small.
void layOut(const QTextEdit &page)
{
    const QTextDocument &document = *page.document();
    // Asking for the last block's rectangle makes the layout lay out every block before it.
    document.documentLayout()->blockBoundingRect(document.lastBlock());
}

} // namespace

qsizetype RichTextPagedView::topPosition() const
{
    layOut(*m_page);
    // cursorForPosition gives a page offset; adding m_start makes it a position in the whole text.
    return m_start + m_page->cursorForPosition(QPoint(0, 0)).position();
}

qsizetype RichTextPagedView::bottomPosition() const
{
    layOut(*m_page);
    const QRect area = m_page->viewport()->rect();
    return m_start + m_page->cursorForPosition(area.bottomRight()).position();
}

void RichTextPagedView::syncScrollBar()
{
    // Blocked so that setting the value does not call showAt and load a page again.
    const QSignalBlocker blocker(m_scrollBar);
    m_scrollBar->setValue(int(std::min<qsizetype>(topPosition(), std::numeric_limits<int>::max())));
}

qsizetype RichTextPagedView::stepsBefore(qsizetype step) const
{
    // Enough lines for a screen and more, but never so much that the page could not hold the
    // screen after it.
    const int lines = m_page->viewport()->height() / std::max(1, m_page->fontMetrics().lineSpacing()) + 2;
    qsizetype start = step;
    // For example, a viewport of 400 pixels at 20 per line gives 22 lines, so up to 44 steps back,
    // stopping at the first step or once more than a quarter of PageCharacters lies between.
    for (int count = 0; count < 2 * lines && start > 0 && step - start < PageCharacters / 4; ++count)
        start = m_document->previousStep(start);
    return start;
}

void RichTextPagedView::showAround(qsizetype position)
{
    const qsizetype start = stepsBefore(m_document->stepAt(position));
    if (start != m_start)
        loadPage(start);
    QScrollBar &inner = *m_page->verticalScrollBar();
    // Reset to 0 first so that cursorRect, given in viewport coordinates, is the position's height
    // within the whole page.
    inner.setValue(0);
    QTextCursor at(m_page->document());
    // Clamped so that a position past the page still yields a valid cursor.
    at.setPosition(int(std::clamp<qsizetype>(position - m_start, 0, m_page->document()->characterCount() - 1)));
    inner.setValue(m_page->cursorRect(at).top());
}

void RichTextPagedView::moveBy(int steps)
{
    if (!m_document)
        return;
    // Steps are counted from the one at the top of the view, not from the caret.
    qsizetype position = m_document->stepAt(topPosition());
    for (; steps > 0; --steps)
        position = m_document->nextStep(position);
    for (; steps < 0; ++steps)
        position = m_document->previousStep(position);
    showAt(position);
}

// The scroll bar's arrows and the clicks beside its handle move by steps, not characters.
void RichTextPagedView::onAction(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: moveBy(1); break;
    case QAbstractSlider::SliderSingleStepSub: moveBy(-1); break;
    case QAbstractSlider::SliderPageStepAdd: moveBy(PageSteps); break;
    case QAbstractSlider::SliderPageStepSub: moveBy(-PageSteps); break;
    // Other actions, such as a drag, move by characters through valueChanged.
    default: return;
    }
    // When this signal comes, the slider has already taken its own character step; setting it to
    // the value that showAt synced replaces that step.
    m_scrollBar->setSliderPosition(m_scrollBar->value());
}

qsizetype RichTextPagedView::caretPosition() const
{
    return m_position;
}

qsizetype RichTextPagedView::selectionStart() const
{
    return std::min(m_anchor, m_position);
}

qsizetype RichTextPagedView::selectionEnd() const
{
    return std::max(m_anchor, m_position);
}

void RichTextPagedView::selectRange(qsizetype position, qsizetype length)
{
    if (!m_document)
        return;
    const qsizetype size = m_document->plainText().size();
    // The page is turned first so that restoreSelection maps the new selection onto it.
    showAt(position);
    // The ends are clamped into the text, so a length running past the end stops there.
    setSelection(std::clamp<qsizetype>(position, 0, size), std::clamp<qsizetype>(position + length, 0, size));
    restoreSelection();
}

void RichTextPagedView::selectAll()
{
    if (!m_document)
        return;
    setSelection(0, m_document->plainText().size());
    // Unless the whole text is on the loaded page, restoreSelection hides the caret here.
    restoreSelection();
}

void RichTextPagedView::copy() const
{
    const qsizetype start = selectionStart();
    const qsizetype end = selectionEnd();
    if (!m_document || start == end)
        return;
    // The range is read from the stored text, however many pages it spans.
    auto data = std::make_unique<QMimeData>();
    // With no paragraph limit, only the character count end - start bounds the piece read.
    putRichText(*data, m_document->page(start, std::numeric_limits<qsizetype>::max(), end - start),
                m_document->plainText().mid(start, end - start), m_page->styles());
    // The clipboard takes over the released data.
    QApplication::clipboard()->setMimeData(data.release());
}

void RichTextPagedView::setSelection(qsizetype anchor, qsizetype position)
{
    // A repeated set of the same ends emits nothing.
    if (anchor == m_anchor && position == m_position)
        return;
    m_anchor = anchor;
    m_position = position;
    Q_EMIT selectionChanged();
}

bool RichTextPagedView::findFromSelection(const QString &text, QTextDocument::FindFlags flags)
{
    if (!m_document)
        return false;
    // A forward search starts past the selection, so a repeated find moves on instead of finding
    // the same match again.
    const qsizetype from = flags & QTextDocument::FindBackward ? selectionStart() : selectionEnd();
    const qsizetype found = m_document->find(text, from, flags);
    if (found < 0)
        return false;
    // selectRange turns the page to the match.
    selectRange(found, text.size());
    return true;
}

void RichTextPagedView::setReadOnly(bool isReadOnly)
{
    m_isReadOnly = isReadOnly;
    // A read-only view offers no Edit button, and handleKey swallows editing keys.
    m_edit->setVisible(!isReadOnly);
}

void RichTextPagedView::showEnd()
{
    // Needs a document: it is reached only through moveCaretKey, which handleKey calls only with
    // one.
    const qsizetype end = m_document->plainText().size();
    const qsizetype start = stepsBefore(m_document->stepAt(end));
    if (start != m_start)
        loadPage(start);
    // Scrolls the page to its cursor; moveCaretKey does so again once the selection is back in
    // place.
    m_page->ensureCursorVisible();
}

// The page is first turned so that it holds text around the caret on both sides; then the page
// moves its caret as an editor does.
void RichTextPagedView::moveCaretKey(const QKeyEvent &event)
{
    const bool isControl = event.modifiers() & Qt::ControlModifier;
    const bool isShift = event.modifiers() & Qt::ShiftModifier;
    const qsizetype size = m_document->plainText().size();
    if (isControl && (event.key() == Qt::Key_Home || event.key() == Qt::Key_End)) {
        const qsizetype target = event.key() == Qt::Key_Home ? 0 : size;
        // With Shift the anchor stays, so Ctrl+Shift+End selects from the anchor to the end of the
        // text.
        setSelection(isShift ? m_anchor : target, target);
        if (target == 0)
            showAt(0);
        else
            showEnd();
        restoreSelection();
        m_page->ensureCursorVisible();
        syncScrollBar();
        return;
    }
    const qsizetype top = topPosition();
    // A caret within the view keeps the view where it is, loaded with text before the top for Up
    // and Page Up; a caret elsewhere brings the page to the caret first.
    const bool isCaretShown = m_position >= top && m_position <= bottomPosition();
    showAround(isCaretShown ? top : m_position);
    restoreSelection();
    {
        // m_isForwarding lets this copy pass eventFilter to the page's own handling; its cursor
        // move reaches onCursorMoved, which updates the selection.
        const QScopedValueRollback forwarding(m_isForwarding, true);
        QKeyEvent again(event.type(), event.key(), event.modifiers(), event.text(), event.isAutoRepeat(),
                        ushort(event.count()));
        QCoreApplication::sendEvent(m_page, &again);
    }
    syncScrollBar();
}

bool RichTextPagedView::handleKey(const QKeyEvent &event)
{
    if (isEditing(event)) {
        // Swallowed, so the page never acts on an editing key.
        if (m_isReadOnly)
            return true;
        Q_EMIT editRequested(selectionStart(), selectionEnd());
        // The editor that took the document over gets the key too. It has been given the focus
        // of this window, which after a question need not be the active window yet.
        QWidget *target = m_page->window()->focusWidget();
        // The key is passed on only when the view holds no document after the signal and the focus
        // has moved off the page.
        if (!m_document && target && target != m_page) {
            QKeyEvent again(event.type(), event.key(), event.modifiers(), event.text(), event.isAutoRepeat(),
                            ushort(event.count()));
            QCoreApplication::sendEvent(target, &again);
        }
        return true;
    }
    if (m_document && event.matches(QKeySequence::Copy)) {
        copy();
        return true;
    }
    if (m_document && event.matches(QKeySequence::SelectAll)) {
        selectAll();
        return true;
    }
    // Returning false lets the page handle the key itself.
    if (!m_document || !isNavigation(event.key()))
        return false;
    moveCaretKey(event);
    return true;
}

bool RichTextPagedView::eventFilter(QObject *watched, QEvent *event)
{
    // Keys forwarded by moveCaretKey pass through untouched.
    if (watched == m_page && event->type() == QEvent::KeyPress && !m_isForwarding)
        return handleKey(static_cast<const QKeyEvent &>(*event));
    if (watched == m_page->viewport() && event->type() == QEvent::Wheel) {
        const auto &wheel = static_cast<const QWheelEvent &>(*event);
        // angleDelta counts 120 to a notch: one notch down (y = -120) moves WheelSteps steps
        // forward, one up moves as many back, and smaller touchpad deltas round toward zero.
        moveBy(-wheel.angleDelta().y() * WheelSteps / 120);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
