#include "LongCells.h"

#include <BuiltInStyles.h>
#include <ControlItems.h>
#include <LongTextEdit.h>
#include <RVDocumentBridge.h>
#include <RVHelpers.h>
#include <RVPagedDocument.h>
#include <RichTextPagedView.h>
#include <RichTextView.h>

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The room between a view and its cell's right border, in pixels: the cell's padding and
// border and the table's.
constexpr int kRightRoom = 8;

// Whether a caret key leaves the view's text: Left at its start, Right at its end, Up on its
// first line, Down on its last.
bool leavesText(const RichTextPagedView &view, const QKeyEvent &event)
{
    if (event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier) || view.selectionStart() != view.selectionEnd())
        return false;
    const qsizetype size = view.document()->plainText().size();
    const QTextEdit &page = *view.pageView();
    QTextCursor probe = page.textCursor();
    switch (event.key()) {
    case Qt::Key_Left:
        return view.caretPosition() == 0;
    case Qt::Key_Right:
        return view.caretPosition() == size;
    case Qt::Key_Up:
        return view.pageStart() == 0 && !probe.movePosition(QTextCursor::Up);
    case Qt::Key_Down:
        return view.pageStart() + page.document()->characterCount() - 1 >= size
               && !probe.movePosition(QTextCursor::Down);
    default:
        return false;
    }
}

} // namespace

LongCells::LongCells(QTextEdit &editor, ControlItems &controls)
    : QObject(&editor)
    , m_editor(editor)
    , m_controls(controls)
{
    connect(&controls, &ControlItems::ControlsLaidOut, this, [this] { fitWidths(); });
}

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
    // The placeholder takes the view's height; the view is widened to its cell's width once
    // the controls are laid out.
    view->resize(1, ViewHeight);
    view->setDocument(std::move(document));
    m_controls.InsertControl(cursor, view);
    view->resize(std::max(1, m_editor.viewport()->width() - 2 * kRightRoom), ViewHeight);
    QTextCursor anchor(m_editor.document());
    anchor.setPosition(cursor.position() - 1);
    m_entries.append(Entry{view, anchor, bytes, what});
    view->pageView()->installEventFilter(this);
    connect(view, &RichTextPagedView::editRequested, this,
            [this, view](qsizetype start, qsizetype end) { Q_EMIT editRequested(view, start, end); });
    keepCellBytes(cell, bytes, styles);
    return true;
}

bool LongCells::isAlive(const Entry &entry) const
{
    // A deleted row takes its placeholder with it; the anchor then slides onto other text.
    return entry.view && !entry.view->isHidden()
           && m_editor.document()->characterAt(entry.anchor.position()) == QChar::ObjectReplacementCharacter;
}

const LongCells::Entry *LongCells::entryOf(const RichTextPagedView *view) const
{
    for (const Entry &entry : m_entries) {
        if (entry.view == view && isAlive(entry))
            return &entry;
    }
    return nullptr;
}

RichTextPagedView *LongCells::viewOf(const QTextTableCell &cell) const
{
    if (!cell.isValid())
        return nullptr;
    const int first = cell.firstCursorPosition().position();
    const int last = cell.lastCursorPosition().position();
    for (const Entry &entry : m_entries) {
        const int at = entry.anchor.position();
        if (at >= first && at < last && isAlive(entry))
            return entry.view;
    }
    return nullptr;
}

QTextTableCell LongCells::cellOf(const RichTextPagedView *view) const
{
    const Entry *entry = entryOf(view);
    if (entry == nullptr)
        return QTextTableCell();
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
    std::sort(result.begin(), result.end());
    return result;
}

bool LongCells::takeWhole(RichTextPagedView *view, TRVStyle &styles, const std::function<void()> &formatCells)
{
    const Entry *entry = entryOf(view);
    const QTextTableCell cell = cellOf(view);
    if (entry == nullptr || !cell.isValid())
        return false;
    const QByteArray bytes = entry->bytes;
    const auto loadWhole = [&cell, &bytes, &styles, &formatCells] {
        // A table is laid out whole at each change that reaches the layout, with every
        // paragraph of its cells: the text, the cell's remembered bytes and the formats go in
        // as one change, laid out once at its end. The editor's undo history is cleared after
        // the load; none is kept for it meanwhile.
        QTextCursor edit(cell.firstCursorPosition());
        QTextDocument &document = *edit.document();
        const bool wasUndoEnabled = document.isUndoRedoEnabled();
        document.setUndoRedoEnabled(false);
        edit.beginEditBlock();
        const auto endEdit = qScopeGuard([&edit, &document, wasUndoEnabled] {
            edit.endEditBlock();
            document.setUndoRedoEnabled(wasUndoEnabled);
        });
        loadCellDocument(cell, bytes, styles);
        formatCells();
    };
    // What a failed load left goes; the text is shown a part at a time again.
    const QString what = entry->what;
    const auto discard = [this, &cell, &bytes, &what, &styles] {
        QTextCursor range = cellRange(cell);
        range.removeSelectedText();
        m_controls.DropRemovedControls();
        m_entries.removeIf([this](const Entry &each) { return !isAlive(each); });
        this->load(cell, bytes, what, styles);
    };
    if (!editLongText(m_editor.window(), *view->document(), what, loadWhole, discard))
        return false;
    // The key that asked goes on to the editor, which now has the text.
    view->clearDocument();
    m_controls.DropRemovedControls();
    m_entries.removeIf([this](const Entry &each) { return !isAlive(each); });
    return true;
}

void LongCells::clear()
{
    m_entries.clear();
}

void LongCells::fitWidths()
{
    const int width = m_editor.viewport()->width();
    for (const Entry &entry : std::as_const(m_entries)) {
        if (entry.view && !entry.view->isHidden())
            entry.view->resize(std::max(1, width - entry.view->x() - kRightRoom), ViewHeight);
    }
}

bool LongCells::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::FocusIn)
        return QObject::eventFilter(watched, event);
    for (const Entry &entry : std::as_const(m_entries)) {
        if (!entry.view || entry.view->pageView() != watched)
            continue;
        if (event->type() == QEvent::FocusIn) {
            Q_EMIT viewFocused(entry.view);
            break;
        }
        const auto &key = static_cast<const QKeyEvent &>(*event);
        if (entry.view->document() != nullptr && leavesText(*entry.view, key)) {
            Q_EMIT caretLeaving(entry.view, key.key() == Qt::Key_Right || key.key() == Qt::Key_Down);
            return true;
        }
        break;
    }
    return QObject::eventFilter(watched, event);
}
