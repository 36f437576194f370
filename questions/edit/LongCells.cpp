/*
 * Keeps one entry for each table cell of the question editor whose stored text is long, and ties
 * that cell's placeholder character to a paged view or, once the text is taken whole, to a TOXAdit
 * editor. load makes the view and its entry. takeWhole and replaceView swap the view for an editor
 * over a new placeholder. startReplacing, putText and ReplacedTextUndo bring a Replace All's
 * result back through putText, so the cell's kept bytes and the question document's undo stay in
 * step. Lookups count only entries that pass isAlive, and the event filter turns focus, Undo/Redo
 * and caret keys at the text's edges into signals.
 */
#include "LongCells.h"

#include <BuiltInStyles.h>
#include <ControlItems.h>
#include <LongTextEdit.h>
#include <OXAdit.h>
#include <RVDocumentBridge.h>
#include <RVHelpers.h>
#include <RVPagedDocument.h>
#include <RichTextPagedView.h>
#include <RichTextView.h>

#include <QAbstractTextDocumentLayout>
#include <QAbstractUndoItem>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// The room between a view and its cell's right border, in pixels: the cell's padding and
// border and the table's.
constexpr int kRightRoom = 8;

// Whether a caret key leaves the view's text: Left at its start, Right at its end, Up on its
// first line, Down on its last.
bool leavesText(const RichTextPagedView &view, const QKeyEvent &event)
{
    // Shift or Ctrl with a caret key, or any selection in the view, keeps the key inside the view,
    // so extending a selection never leaves the cell.
    if (event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier) || view.selectionStart() != view.selectionEnd())
        return false;
    const qsizetype size = view.document()->plainText().size();
    const QTextEdit &page = *view.pageView();
    QTextCursor probe = page.textCursor();
    switch (event.key()) {
    case Qt::Key_Left:
        // Caret positions count plain-text characters of the whole text, not of the shown page, so
        // Left leaves only at the text's very start.
        return view.caretPosition() == 0;
    case Qt::Key_Right:
        return view.caretPosition() == size;
    case Qt::Key_Up:
        // Up leaves only when the shown page starts the text and the probe cursor cannot rise a
        // line in the page widget.
        return view.pageStart() == 0 && !probe.movePosition(QTextCursor::Up);
    case Qt::Key_Down:
        // characterCount includes the final paragraph separator, hence the minus one. For example,
        // a page starting at 900 with 101 characters reaches 1000, so it shows the end of a
        // 1000-character text.
        return view.pageStart() + page.document()->characterCount() - 1 >= size
               && !probe.movePosition(QTextCursor::Down);
    default:
        return false;
    }
}

// The undo of a Replace All through the text of a long cell's view: the text's stored bytes before
// and after it, each with the caret where an editor leaves it: where the changes end.
class ReplacedTextUndo : public QAbstractUndoItem
{
public:
    using Text = PagedTextReplace::Text;

    // The cells and the view are held through QPointers, which turn null when either is destroyed,
    // so undo and redo then do nothing.
    ReplacedTextUndo(LongCells &cells, RichTextPagedView *view, TRVStyle &styles, Text before, Text after)
        : m_cells(&cells)
        , m_view(view)
        , m_styles(styles)
        , m_before(std::move(before))
        , m_after(std::move(after))
    {
    }

    void undo() override { put(m_before); }
    void redo() override { put(m_after); }

private:
    // Undo and redo give a collapsed selection at the stored caret, so both selection ends are the
    // same value.
    void put(const Text &text)
    {
        // A view its cell let go of (taken whole, or its row deleted) has nothing to change.
        if (m_cells && m_view)
            m_cells->putText(m_view, text.bytes, text.caret, text.caret, m_styles);
    }

    QPointer<LongCells> m_cells;
    QPointer<RichTextPagedView> m_view;
    TRVStyle &m_styles;
    Text m_before;
    Text m_after;
};

} // namespace

// The object is parented to the editor and goes with it. Each layout of the control items refits
// the widths, because the cells' x positions are only known after layout.
LongCells::LongCells(QTextEdit &editor, ControlItems &controls)
    : QObject(&editor)
    , m_editor(editor)
    , m_controls(controls)
{
    connect(&controls, &ControlItems::ControlsLaidOut, this, [this] { fitWidths(); });
}

// readIfLong returns null for a short text, and load then returns false before the cell is
// touched. Otherwise the cell's content is replaced by a single placeholder, the view is placed
// over it, and the original bytes are kept so that the cell is saved as them.
bool LongCells::load(const QTextTableCell &cell, const QByteArray &bytes, const QString &what, TRVStyle &styles)
{
    std::unique_ptr<RVPagedDocument> document = RVPagedDocument::readIfLong(bytes, styleCountsOf(styles));
    if (!document)
        return false;
    QTextCursor range = cellRange(cell);
    range.removeSelectedText();
    QTextCursor cursor = cell.firstCursorPosition();
    // The placeholder's paragraph is read-only: nothing the editor does reaches the text.
    cursor.setBlockFormat(paraStyleFormat(styles, RVBuiltIn::ProtectedData));
    cursor.setBlockCharFormat(textStyleFormat(styles, RVBuiltIn::MainText));
    auto *view = new RichTextPagedView(styles, m_editor.viewport());
    view->setObjectName(u"LongCellView"_s);
    view->setDocument(std::move(document));
    // The anchor marks the placeholder character itself; every later lookup and isAlive go through
    // it.
    const QTextCursor anchor = placeControl(cursor, view);
    m_entries.append(Entry{view, nullptr, anchor, bytes, what});
    view->pageView()->installEventFilter(this);
    connect(view, &RichTextPagedView::editRequested, this,
            [this, view](qsizetype start, qsizetype end) { Q_EMIT editRequested(view, start, end); });
    keepCellBytes(cell, bytes, styles);
    return true;
}

QTextCursor LongCells::placeControl(QTextCursor &cursor, QWidget *widget)
{
    // The placeholder takes the widget's height; the widget is widened to its cell's width once
    // the controls are laid out.
    widget->resize(1, ViewHeight);
    m_controls.InsertControl(cursor, widget);
    // This is a first width until fitWidths knows the widget's x. For example, a 600-pixel
    // viewport gives 584.
    widget->resize(std::max(1, m_editor.viewport()->width() - 2 * kRightRoom), ViewHeight);
    QTextCursor anchor(m_editor.document());
    // The placeholder is the character just before the cursor after insertion. The anchor is a
    // separate cursor on the same document, so it shifts with edits made before it.
    anchor.setPosition(cursor.position() - 1);
    return anchor;
}

// An entry counts only while it shows something and its anchor still rests on an object
// replacement character.
bool LongCells::isAlive(const Entry &entry) const
{
    // A deleted row takes its placeholder with it; the anchor then slides onto other text.
    return ((entry.view && !entry.view->isHidden()) || entry.editor)
           && m_editor.document()->characterAt(entry.anchor.position()) == QChar::ObjectReplacementCharacter;
}

// Each lookup is a linear search over the entries. A null widget matches nothing, and entries that
// fail isAlive are skipped.
const LongCells::Entry *LongCells::entryOf(const QWidget *widget) const
{
    for (const Entry &entry : m_entries) {
        if (widget != nullptr && (entry.view == widget || entry.editor == widget) && isAlive(entry))
            return &entry;
    }
    return nullptr;
}

const LongCells::Entry *LongCells::entryAt(const QTextTableCell &cell) const
{
    if (!cell.isValid())
        return nullptr;
    const int first = cell.firstCursorPosition().position();
    const int last = cell.lastCursorPosition().position();
    for (const Entry &entry : m_entries) {
        const int at = entry.anchor.position();
        // The anchor must lie from the cell's first cursor position up to, but not at, its last.
        // For example, a cell spanning 40 to 41 with its placeholder at 40 matches.
        if (at >= first && at < last && isAlive(entry))
            return &entry;
    }
    return nullptr;
}

RichTextPagedView *LongCells::viewOf(const QTextTableCell &cell) const
{
    const Entry *entry = entryAt(cell);
    return entry != nullptr ? entry->view.data() : nullptr;
}

TOXAdit *LongCells::editorOf(const QTextTableCell &cell) const
{
    const Entry *entry = entryAt(cell);
    return entry != nullptr ? entry->editor.data() : nullptr;
}

QTextTableCell LongCells::cellOf(const QWidget *widget) const
{
    const Entry *entry = entryOf(widget);
    if (entry == nullptr)
        return QTextTableCell();
    // The cell is found from the anchor's place in the document, not from where the widget is
    // drawn.
    const QTextTable *table = entry->anchor.currentTable();
    return table != nullptr ? table->cellAt(entry->anchor.position()) : QTextTableCell();
}

QList<int> LongCells::positions() const
{
    QList<int> result;
    for (const Entry &entry : m_entries) {
        if (isAlive(entry))
            result.append(entry.anchor.position());
    }
    // Entries are appended in the order they were loaded or replaced, not in document order, hence
    // the sort.
    std::sort(result.begin(), result.end());
    return result;
}

bool LongCells::takeWhole(RichTextPagedView *view, TRVStyle &styles)
{
    const Entry *entry = entryOf(view);
    if (entry == nullptr || entry->view == nullptr || !cellOf(view).isValid())
        return false;
    auto *editor = new TOXAdit(styles, m_editor.viewport());
    editor->setObjectName(u"LongCellEditor"_s);
    editor->hide();
    const QByteArray bytes = entry->bytes;
    // The load callback reads a local copy of the bytes, because entry points into m_entries,
    // which may change while the dialog runs.
    const auto load = [editor, &bytes] {
        loadUnlaidOut(*editor->document(), [editor, &bytes] { editor->loadDocument(bytes); });
    };
    const auto discard = [editor] { editor->clearDocument(); };
    const bool isTaken = editLongText(m_editor.window(), *view->document(), entry->what, load, discard);
    // The question's box ran events meanwhile.
    entry = entryOf(view);
    if (!isTaken || entry == nullptr) {
        editor->deleteLater();
        return false;
    }
    replaceView(*entry, editor, styles);
    giveBackFreedMemory();
    return true;
}

bool LongCells::startReplacing(RichTextPagedView *view, TRVStyle &styles)
{
    const Entry *entry = entryOf(view);
    if (entry == nullptr || entry->view == nullptr || !cellOf(view).isValid())
        return false;
    // Each change the run reports for a view that still has a live entry is put into the cell and
    // becomes one undo item of the question document. Changes for views whose entry is gone are
    // dropped.
    const auto keep = [this, &styles](const PagedTextReplace::Change &change) {
        if (entryOfView(change.view) == nullptr)
            return;
        putText(change.view, change.after.bytes, change.selectionStart, change.selectionEnd, styles);
        m_editor.document()->appendUndoItem(
            new ReplacedTextUndo(*this, change.view, styles, change.before, change.after));
    };
    if (!m_replacing.start(m_editor.window(), *view, entry->bytes, entry->what, styles, keep))
        return false;
    // The question's box ran events meanwhile.
    if (entryOf(view) != nullptr)
        return true;
    // When the view's entry vanished while the run was starting, the run is cancelled, so no copy
    // outlives its cell.
    m_replacing.cancel();
    return false;
}

QTextDocument *LongCells::replacingText(const QTextTableCell &cell) const
{
    const RichTextPagedView *view = m_replacing.view();
    // Only the cell whose view the run started from gets the copy; every other cell gets nullptr.
    return view != nullptr && viewOf(cell) == view ? m_replacing.text() : nullptr;
}

void LongCells::endReplacing()
{
    m_replacing.finish();
}

void LongCells::putText(RichTextPagedView *view, const QByteArray &bytes, qsizetype start, qsizetype end,
                        TRVStyle &styles)
{
    // Nothing happens when the view has no live entry or its anchor is no longer inside a table.
    // Otherwise the view is shown first, then the entry's bytes and the cell's bytes are updated,
    // and then editorChanged is emitted.
    Entry *entry = entryOfView(view);
    const QTextTableCell cell = cellOf(view);
    if (entry == nullptr || !cell.isValid())
        return;
    showPagedBytes(*view, bytes, start, end, styles);
    entry->bytes = bytes;
    keepCellBytes(cell, bytes, styles);
    Q_EMIT editorChanged();
}

// A non-const lookup by view only, so that putText and the keep callback can update the entry's
// bytes.
LongCells::Entry *LongCells::entryOfView(const RichTextPagedView *view)
{
    for (Entry &entry : m_entries) {
        if (view != nullptr && entry.view == view && isAlive(entry))
            return &entry;
    }
    return nullptr;
}

void LongCells::replaceView(const Entry &entry, TOXAdit *editor, TRVStyle &styles)
{
    const QTextTableCell cell = cellOf(entry.view);
    // The new entry is copied out first, because entry refers into m_entries, which removeIf below
    // may drop.
    Entry taken{nullptr, editor, QTextCursor(), entry.bytes, entry.what};
    // The key that asked goes on to the editor, which now has the text.
    entry.view->clearDocument();
    // Exactly the one placeholder character is selected and removed, and the editor's placeholder
    // is inserted in its place.
    QTextCursor cursor(m_editor.document());
    cursor.setPosition(entry.anchor.position());
    cursor.setPosition(entry.anchor.position() + 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    taken.anchor = placeControl(cursor, editor);
    m_controls.DropRemovedControls();
    m_entries.removeIf([this](const Entry &each) { return !isAlive(each); });
    // The new entry is appended only after the pruning, so the list holds no entry whose
    // placeholder is gone.
    m_entries.append(taken);
    keepCellBytes(cell, taken.bytes, styles);
    setCellStandIn(cell, editor->document());
    watchEditor(editor);
    editor->show();
    m_controls.LayoutControls();
}

void LongCells::watchEditor(TOXAdit *editor)
{
    editor->installEventFilter(this);
    connect(editor->document(), &QTextDocument::contentsChanged, this, [this] { Q_EMIT editorChanged(); });
    // Right, Down and Bottom count as forward, and every other direction counts as backward.
    connect(editor, &TCustomOXAdit::OnCaretGetOut, this, [this](TCustomOXAdit *sender, TRVGetOutDirection direction) {
        Q_EMIT caretLeaving(sender, direction == rvdRight || direction == rvdDown || direction == rvdBottom);
    });
}

void LongCells::clear()
{
    m_replacing.cancel();
    // The run is cancelled before the entries go. The widgets are not deleted here; only the list
    // forgets them.
    m_entries.clear();
}

void LongCells::fitWidths()
{
    const int width = m_editor.viewport()->width();
    for (const Entry &entry : std::as_const(m_entries)) {
        // Once an editor exists, it is the widget that is resized in place of the view.
        QWidget *widget = entry.editor ? static_cast<QWidget *>(entry.editor) : entry.view;
        if (widget != nullptr && !widget->isHidden())
            widget->resize(std::max(1, width - widget->x() - kRightRoom), ViewHeight);
    }
}

bool LongCells::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses and focus-ins are looked at. An editor's caret keys arrive through
    // OnCaretGetOut instead, so for editors only focus is reported here.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::FocusIn)
        return QObject::eventFilter(watched, event);
    for (const Entry &entry : std::as_const(m_entries)) {
        if (entry.editor && entry.editor == watched) {
            if (event->type() == QEvent::FocusIn)
                Q_EMIT viewFocused(entry.editor);
            break;
        }
        if (!entry.view || entry.view->pageView() != watched)
            continue;
        if (event->type() == QEvent::FocusIn) {
            Q_EMIT viewFocused(entry.view);
            break;
        }
        const auto &key = static_cast<const QKeyEvent &>(*event);
        // Otherwise the view takes Undo as a change, which asks for the text whole.
        const QTextDocument &question = *m_editor.document();
        // The shortcut is swallowed only when the question document has that step to take;
        // otherwise the view handles it.
        if ((key.matches(QKeySequence::Undo) && question.isUndoAvailable())
            || (key.matches(QKeySequence::Redo) && question.isRedoAvailable())) {
            Q_EMIT undoPressed(key.matches(QKeySequence::Undo));
            return true;
        }
        // A view with no document lets caret keys through unhandled.
        if (entry.view->document() != nullptr && leavesText(*entry.view, key)) {
            Q_EMIT caretLeaving(entry.view, key.key() == Qt::Key_Right || key.key() == Qt::Key_Down);
            return true;
        }
        break;
    }
    return QObject::eventFilter(watched, event);
}
