/*
 * Edits a question's tables inside one rich text editor. Each table added by AppendTable carries
 * TableRules that mark its content, header and one-line cells and give its tag, and only content
 * cells take the caret. A build runs ClearTables, then AppendTable and the cell fill calls, then
 * FormatTables. Every caret move passes through keepCaretInContent and cellMayHaveChanged, which
 * keep the caret in one content cell and update m_current. Long cells are shown by LongCells
 * widgets, m_changeLock silences CellChanged, and m_isMovingCaret stops the caret handler from
 * re-entering.
 */
#include "QuestionTableEditor.h"

#include "AuthoringRules.h"
#include "LongCells.h"

#include <AnsiPlainTextEdit.h>
#include <BuiltInStyles.h>
#include <ControlItems.h>
#include <LongTextEdit.h>
#include <OXAStream.h>
#include <RVDocumentBridge.h>
#include <RVHelpers.h>
#include <RVPagedDocument.h>
#include <RichTextPagedView.h>
#include <StoredText.h>
#include <SystemColors.h>

#include <QBuffer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

using namespace Qt::Literals::StringLiterals;

namespace {

// What a one-line cell takes of text pasted or dropped into it: its lines joined, composed, and
// only when the code page holds it.
std::optional<QString> oneLineCellText(const QString &text)
{
    // An empty optional means the conversion refused the text; the callers then drop the paste,
    // the drop or the key.
    return TextForSingleByteField(AuthoringRules::OneLineText(text), FieldLines::One);
}

// These are the keys moveCaret handles itself; any other key goes on to the normal key handling.
bool isCaretKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

// With Control, Left and Right move by word and Home and End move to the document's start or end;
// Up and Down ignore it. Only Key_End reaches the default branch, because callers check isCaretKey
// first.
QTextCursor::MoveOperation moveOf(int key, bool byWord)
{
    switch (key) {
    case Qt::Key_Left:
        return byWord ? QTextCursor::WordLeft : QTextCursor::Left;
    case Qt::Key_Right:
        return byWord ? QTextCursor::WordRight : QTextCursor::Right;
    case Qt::Key_Up:
        return QTextCursor::Up;
    case Qt::Key_Down:
        return QTextCursor::Down;
    case Qt::Key_Home:
        return byWord ? QTextCursor::Start : QTextCursor::StartOfLine;
    default:
        return byWord ? QTextCursor::End : QTextCursor::EndOfLine;
    }
}

} // namespace

// Row 0 is the header and row 1 the one content row; any other cell is neither, so it gets no
// border and never takes the caret. tag and isOneLine are not set here.
QuestionTableEditor::TableRules QuestionTableEditor::singleContentRow()
{
    TableRules rules;
    rules.isContent = [](int row, int) { return row == 1; };
    rules.isHeader = [](int row, int) { return row == 0; };
    return rules;
}

QuestionTableEditor::QuestionTableEditor(TRVStyle &styles, QWidget *parent)
    : TOXAdit(styles, parent)
    , m_controls(new ControlItems(*this))
    , m_longCells(new LongCells(*this, *m_controls))
{
    setObjectName(u"oxaQuestion"_s);
    setFrameShape(QFrame::NoFrame);
    document()->setDocumentMargin(0);
    // The margins go on the root frame rather than the document margin, so the top can be 3 and
    // the bottom 0; ClearTables saves and restores this format around clear().
    QTextFrameFormat margins = document()->rootFrame()->frameFormat();
    margins.setLeftMargin(3);
    margins.setRightMargin(3);
    margins.setTopMargin(3);
    margins.setBottomMargin(0);
    document()->rootFrame()->setFrameFormat(margins);
    // Every caret move, by mouse, key or code, passes through keepCaretInContent, which pulls the
    // caret back into a content cell and updates m_current.
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] { keepCaretInContent(); });
    // Document edits report CellChanged only while no lock is held; m_changeLock counts nested
    // locks, UnlockChanges lowers it, and takeLongCellWhole raises it for its own scope.
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (m_changeLock == 0)
            Q_EMIT CellChanged();
    });
    // A long cell's view that asks to edit has its text taken whole into an editor, keeping the
    // view's selection range.
    connect(m_longCells, &LongCells::editRequested, this,
            [this](RichTextPagedView *view, qsizetype start, qsizetype end) { takeLongCellWhole(view, start, end); });
    connect(m_longCells, &LongCells::viewFocused, this, [this](QWidget *widget) { longViewFocused(widget); });
    connect(m_longCells, &LongCells::caretLeaving, this,
            [this](QWidget *widget, bool forward) { leaveLongCell(widget, forward); });
    // Undo keys pressed inside a long cell's widget run this editor's undo or redo.
    connect(m_longCells, &LongCells::undoPressed, this, [this](bool isUndo) { isUndo ? undoChange() : redoChange(); });
    connect(m_longCells, &LongCells::editorChanged, this, [this] {
        if (m_changeLock == 0)
            Q_EMIT CellChanged();
    });
}

void QuestionTableEditor::UnlockChanges()
{
    // Each unlock must match an earlier lock; in debug builds the assert catches an extra one.
    Q_ASSERT(m_changeLock > 0);
    --m_changeLock;
}

void QuestionTableEditor::ClearUndo()
{
    document()->clearUndoRedoStacks();
}

// Controls, long-cell widgets and table records are dropped before the document is cleared, and
// m_current is reset so that no cell stays current.
void QuestionTableEditor::ClearTables()
{
    m_controls->ClearControls();
    m_longCells->clear();
    m_tables.clear();
    m_current = CellRef();
    const QTextFrameFormat margins = document()->rootFrame()->frameFormat();
    document()->clear();
    document()->rootFrame()->setFrameFormat(margins);
    ClearUndo();
}

QTextTable *QuestionTableEditor::AppendTable(int rows, int columns, const TableRules &rules)
{
    // Building a table is no undoable step: undo is switched off here and restored to its former
    // state at the end.
    const bool wasUndoEnabled = document()->isUndoRedoEnabled();
    document()->setUndoRedoEnabled(false);
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    const QTextBlockFormat protectedPara = paraStyleFormat(styles(), RVBuiltIn::ProtectedData);
    cursor.setBlockFormat(protectedPara);
    cursor.setBlockCharFormat(textStyleFormat(styles(), RVBuiltIn::MainText));
    QTextTable *table = cursor.insertTable(rows, columns);
    SetEditorTableStyle(*table);
    QTextTableFormat format = table->format();
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    table->setFormat(format);
    // insertTable leaves a block after the table, and that block gets the same protected paragraph
    // style as the one before it.
    QTextCursor after(document());
    after.movePosition(QTextCursor::End);
    after.setBlockFormat(protectedPara);
    // The rules stay with the table; its index in m_tables is the table number that CellRef and
    // Table() use.
    m_tables.append({table, rules});
    document()->setUndoRedoEnabled(wasUndoEnabled);
    return table;
}

void QuestionTableEditor::FormatTables()
{
    const QColor workSpace = SystemColors::AppWorkSpace(this);
    // One edit: the tables are laid out once, not again for each cell's format.
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (const EditorTable &entry : std::as_const(m_tables)) {
        QTextTable *table = entry.table;
        if (table == nullptr)
            continue;
        for (int row = 0; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                QTextTableCell cell = table->cellAt(row, column);
                // A cell counts as content or header only when its rule function is set and says
                // so; a cell that is neither gets no border.
                const bool isContent = entry.rules.isContent && entry.rules.isContent(row, column);
                const bool isHeader = entry.rules.isHeader && entry.rules.isHeader(row, column);
                QTextTableCellFormat format = cell.format().toTableCellFormat();
                format.setBorder(1);
                format.setBorderBrush(workSpace);
                format.setPadding(2);
                const QTextFrameFormat::BorderStyle style = isContent || isHeader ? QTextFrameFormat::BorderStyle_Solid
                                                                                  : QTextFrameFormat::BorderStyle_None;
                format.setLeftBorderStyle(style);
                format.setRightBorderStyle(style);
                format.setTopBorderStyle(style);
                format.setBottomBorderStyle(style);
                // Header cells get the workspace colour as background; every other cell has its
                // background cleared, which undoes any earlier formatting.
                if (isHeader)
                    format.setBackground(workSpace);
                else
                    format.clearBackground();
                cell.setFormat(format);
            }
        }
    }
    edit.endEditBlock();
}

void QuestionTableEditor::SetHeaderCell(QTextTable *table, int row, int column, const QString &caption)
{
    // A header holds one line of highlighted main text in the NoBreak paragraph style.
    SetLineCell(table, row, column, caption, RVBuiltIn::MainTextHighlight, RVBuiltIn::NoBreak);
}

void QuestionTableEditor::SetEmptyCell(QTextTable *table, int row, int column)
{
    static const QByteArray emptyBlock(4, '\0');
    QBuffer stream;
    stream.setData(emptyBlock);
    stream.open(QIODevice::ReadOnly);
    // The cell is filled by ReadCellContent from a fixed four-byte zero block, the same reader
    // that stored cells go through.
    ReadCellContent(stream, table->cellAt(row, column), styles());
}

void QuestionTableEditor::SetLineCell(QTextTable *table, int row, int column, const QString &text, int styleNo,
                                      int paraNo)
{
    const QTextTableCell cell = table->cellAt(row, column);
    QTextCursor range = cellRange(cell);
    // The old text is removed first. The first block then gets the paragraph and character style,
    // so even an empty text leaves the cell in that style.
    range.removeSelectedText();
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setBlockFormat(paraStyleFormat(styles(), paraNo));
    const QTextCharFormat format = textStyleFormat(styles(), styleNo);
    cursor.setBlockCharFormat(format);
    cursor.insertText(text, format);
}

void QuestionTableEditor::LoadCell(const QTextTableCell &cell, const QByteArray &bytes, const QString &what)
{
    // LongCells takes the bytes when it treats the cell as long (load answers true); otherwise the
    // bytes are loaded into the cell's own text.
    if (!m_longCells->load(cell, bytes, what, styles()))
        loadCellDocument(cell, bytes, styles());
}

void QuestionTableEditor::ReadCell(QIODevice &stream, const QTextTableCell &cell, const QString &what)
{
    const qint64 start = stream.pos();
    QByteArray bytes;
    // A block that ReadBlock reads with a size above zero goes to LoadCell. Otherwise the stream
    // is rewound to its start position and read again by ReadCellContent.
    if (ReadBlock(stream, bytes) > 0) {
        LoadCell(cell, bytes, what);
        return;
    }
    stream.seek(start);
    ReadCellContent(stream, cell, styles());
}

RichTextPagedView *QuestionTableEditor::LongCellView(const QTextTableCell &cell) const
{
    return m_longCells->viewOf(cell);
}

QList<int> QuestionTableEditor::LongCellPositions() const
{
    return m_longCells->positions();
}

void QuestionTableEditor::SelectInLongCell(RichTextPagedView *view, qsizetype position, qsizetype length)
{
    // The view's cell is made current first, so m_current and the tag match the view before it
    // takes the focus.
    longViewFocused(view);
    view->selectRange(position, length);
    view->setFocus(Qt::OtherFocusReason);
}

TOXAdit *QuestionTableEditor::LongCellEditor(const QTextTableCell &cell) const
{
    return m_longCells->editorOf(cell);
}

void QuestionTableEditor::SelectInLongCellEditor(TOXAdit *editor, qsizetype start, qsizetype end)
{
    longViewFocused(editor);
    selectInEditor(*editor, start, end);
}

bool QuestionTableEditor::TakeLongCellWhole(const QTextTableCell &cell)
{
    RichTextPagedView *view = LongCellView(cell);
    // A cell with no long view needs nothing done and answers true; otherwise the answer is
    // whether its text could be taken into an editor.
    return view == nullptr || takeLongCellWhole(view, view->selectionStart(), view->selectionEnd());
}

bool QuestionTableEditor::prepareEditAtCaret()
{
    // Before an edit at the caret, a long current cell is turned into its editor; false means that
    // take failed.
    return TakeLongCellWhole(CurrentCell());
}

bool QuestionTableEditor::takeLongCellWhole(RichTextPagedView *view, qsizetype start, qsizetype end)
{
    const QTextTableCell cell = m_longCells->cellOf(view);
    // A view that belongs to no cell is refused.
    if (!cell.isValid())
        return false;
    {
        // Taking the text in is no change of the author's; the key that asked is one.
        const QScopedValueRollback<int> locked(m_changeLock, m_changeLock + 1);
        if (!m_longCells->takeWhole(view, styles()))
            return false;
    }
    // The undo history is dropped after the take, so undo starts from the taken text.
    ClearUndo();
    TOXAdit *editor = m_longCells->editorOf(cell);
    if (editor == nullptr)
        return false;
    // The editor carries the current table's tag in its Tag property.
    editor->setProperty("Tag", CurrentTag());
    SelectInLongCellEditor(editor, start, end);
    return true;
}

void QuestionTableEditor::longViewFocused(QWidget *widget)
{
    const QTextTableCell cell = m_longCells->cellOf(widget);
    if (!cell.isValid())
        return;
    auto *editor = qobject_cast<TOXAdit *>(widget);
    // When the widget's cell is not current, the caret moves to it and cellMayHaveChanged reports
    // the new cell. m_isMovingCaret keeps keepCaretInContent out of that move. When the cell is
    // already current, a plain view still reports entering here, because no cell change will.
    if (!(cellRefAt(cell.firstCursorPosition().position()) == m_current)) {
        const QScopedValueRollback<bool> moving(m_isMovingCaret, true);
        setTextCursor(cell.firstCursorPosition());
        cellMayHaveChanged();
    } else if (editor == nullptr) {
        // The view stands for its cell's editor: its taking the focus is the editor's.
        Q_EMIT CellEditorEntered(CurrentTag());
    }
    // An editor always gets the current tag and its own entered signal, whichever branch ran.
    if (editor != nullptr) {
        editor->setProperty("Tag", CurrentTag());
        Q_EMIT LongCellEditorEntered(editor, CurrentTag());
    }
}

void QuestionTableEditor::leaveLongCell(QWidget *widget, bool forward)
{
    // The leaving widget's cell is made current first, so the neighbour is counted from that cell.
    longViewFocused(widget);
    const CellRef next = neighbourCell(m_current, forward);
    // Past the first or last content cell, the caret leaves the editor altogether; CaretLeft tells
    // which way.
    if (!next.isValid()) {
        Q_EMIT CaretLeft(forward);
        return;
    }
    // Going forward enters the next cell at its start; going back enters the previous cell at its
    // end.
    enterCell(next, !forward);
    setFocus(Qt::OtherFocusReason);
}

void QuestionTableEditor::focusLongView()
{
    // A long cell's editor wins over its view; a hidden widget is not focused, so the focus stays
    // here.
    const QTextTableCell cell = CurrentCell();
    QWidget *widget = LongCellEditor(cell);
    if (widget == nullptr)
        widget = LongCellView(cell);
    if (widget != nullptr && widget->isVisible())
        widget->setFocus(Qt::OtherFocusReason);
}

QTextTable *QuestionTableEditor::Table(int index) const
{
    // An index outside m_tables answers null.
    return index >= 0 && index < m_tables.size() ? m_tables.at(index).table.data() : nullptr;
}

int QuestionTableEditor::TableIndexOf(const QTextTable *table) const
{
    // -1 for a table that m_tables does not hold.
    for (qsizetype i = 0; i < m_tables.size(); ++i) {
        if (m_tables.at(i).table == table)
            return int(i);
    }
    return -1;
}

const QuestionTableEditor::TableRules *QuestionTableEditor::rulesOf(const QTextTable *table) const
{
    const int index = TableIndexOf(table);
    // The pointer points into m_tables, so it holds only until m_tables changes.
    return index < 0 ? nullptr : &m_tables.at(index).rules;
}

bool QuestionTableEditor::IsContentCell(const QTextTable *table, int row, int column) const
{
    const TableRules *rules = rulesOf(table);
    return rules != nullptr && rules->isContent && rules->isContent(row, column);
}

QuestionTableEditor::CellRef QuestionTableEditor::cellRefAt(int position) const
{
    for (qsizetype i = 0; i < m_tables.size(); ++i) {
        const QTextTable *table = m_tables.at(i).table;
        // Tables are searched in m_tables order, and the first table whose range holds the
        // position decides.
        if (table == nullptr || position < table->firstPosition() || position > table->lastPosition())
            continue;
        const QTextTableCell cell = table->cellAt(position);
        // A position inside a table but in a header or blank cell answers an invalid ref; later
        // tables are not searched.
        if (!cell.isValid() || !IsContentCell(table, cell.row(), cell.column()))
            return CellRef();
        return CellRef{int(i), cell.row(), cell.column()};
    }
    return CellRef();
}

QTextTableCell QuestionTableEditor::cellOf(const CellRef &ref) const
{
    const QTextTable *table = Table(ref.table);
    // An unknown table, or a row or column past the table's size, answers an invalid cell.
    if (table == nullptr || ref.row >= table->rows() || ref.column >= table->columns())
        return QTextTableCell();
    return table->cellAt(ref.row, ref.column);
}

QTextTableCell QuestionTableEditor::ContentCellAt(int position) const
{
    return cellOf(cellRefAt(position));
}

bool QuestionTableEditor::contains(const CellRef &ref, int position) const
{
    const QTextTableCell cell = cellOf(ref);
    // Both ends are inclusive, so the caret at a cell's last position still counts as inside it.
    return cell.isValid() && position >= cell.firstCursorPosition().position()
           && position <= cell.lastCursorPosition().position();
}

QuestionTableEditor::CellRef QuestionTableEditor::neighbourCell(const CellRef &from, bool forward) const
{
    // All tables' content cells are listed in m_tables order, then by row, then by column.
    QList<CellRef> cells;
    for (qsizetype i = 0; i < m_tables.size(); ++i) {
        const QTextTable *table = m_tables.at(i).table;
        if (table == nullptr)
            continue;
        for (int row = 0; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                if (IsContentCell(table, row, column))
                    cells.append(CellRef{int(i), row, column});
            }
        }
    }
    // From a ref not in the list, such as an invalid one, forward answers the first content cell
    // and backward the last. QList::value answers a default CellRef past either end, and callers
    // read that as no neighbour. For example, with cells A, B, C, forward from C is invalid and
    // back from B is A.
    const qsizetype index = cells.indexOf(from);
    if (index < 0)
        return forward ? cells.value(0) : cells.value(cells.size() - 1);
    return cells.value(forward ? index + 1 : index - 1);
}

QTextTableCell QuestionTableEditor::CurrentCell() const
{
    return cellOf(m_current);
}

QTextTable *QuestionTableEditor::CurrentTable() const
{
    return CurrentCell().isValid() ? Table(m_current.table) : nullptr;
}

int QuestionTableEditor::CurrentTag() const
{
    // 0 when no cell is current or its table has no rules.
    const TableRules *rules = rulesOf(CurrentTable());
    return rules == nullptr ? 0 : rules->tag;
}

bool QuestionTableEditor::isOneLineCell() const
{
    return isOneLineCellAt(textCursor().position());
}

bool QuestionTableEditor::isOneLineCellAt(int position) const
{
    const CellRef cell = cellRefAt(position);
    const TableRules *rules = cell.isValid() ? rulesOf(Table(cell.table)) : nullptr;
    // Only a content cell's table rules can mark a cell as one-line; at any other position the
    // answer is false.
    return rules != nullptr && rules->isOneLine;
}

bool QuestionTableEditor::canDropAt(const QMimeData &source, const QTextCursor &cursor) const
{
    // Only a content cell takes text; a one-line cell only text the code page holds, on one line.
    if (!cellRefAt(cursor.position()).isValid() || !TOXAdit::canDropAt(source, cursor))
        return false;
    if (!isOneLineCellAt(cursor.position()))
        return true;
    // Dragged text goes through the same one-line conversion as a paste; a refusal blocks the
    // drop.
    return source.hasText() && oneLineCellText(source.text()).has_value();
}

void QuestionTableEditor::PutCaretInCell(QTextTable *table, int row, int column, bool atEnd)
{
    const CellRef ref{TableIndexOf(table), row, column};
    // Header, blank and unknown cells are ignored.
    if (!cellOf(ref).isValid() || !IsContentCell(table, row, column))
        return;
    enterCell(ref, atEnd);
    // The caret moves in any case; the focus is asked for only when m_isFocusTaking is set and the
    // widget is enabled and shown.
    if (!m_isFocusTaking || !isEnabled() || !isVisible())
        return;
    // The cell editor opened here takes the focus; entering it is reported either way.
    if (hasFocus())
        Q_EMIT CellEditorEntered(CurrentTag());
    else
        setFocus(Qt::OtherFocusReason);
}

void QuestionTableEditor::enterCell(const CellRef &ref, bool atEnd)
{
    const QTextTableCell cell = cellOf(ref);
    if (!cell.isValid())
        return;
    {
        const QScopedValueRollback<bool> moving(m_isMovingCaret, true);
        // m_isMovingCaret keeps keepCaretInContent from running during the jump;
        // cellMayHaveChanged below does the update once.
        setTextCursor(atEnd ? cell.lastCursorPosition() : cell.firstCursorPosition());
    }
    // A long cell's view and editor are put at the same end as the caret, so entering a cell from
    // below lands at its end.
    if (RichTextPagedView *view = LongCellView(cell))
        view->selectRange(atEnd ? view->document()->plainText().size() : 0, 0);
    if (TOXAdit *editor = LongCellEditor(cell))
        editor->moveCursor(atEnd ? QTextCursor::End : QTextCursor::Start);
    cellMayHaveChanged();
    ensureCursorVisible();
}

void QuestionTableEditor::cellMayHaveChanged()
{
    const CellRef now = cellRefAt(textCursor().position());
    // Outside content cells, or within the same cell, nothing changes, and the last content cell
    // stays current.
    if (!now.isValid() || now == m_current)
        return;
    m_current = now;
    // Each cell editor keeps its own undo: what was done in another cell is not undone here.
    ClearUndo();
    Q_EMIT CellEditorEntered(CurrentTag());
    // When the focus is here, a long cell's widget takes it over.
    if (hasFocus())
        focusLongView();
}

void QuestionTableEditor::keepCaretInContent()
{
    // The handler is skipped during the editor's own caret moves and while changes are locked, so
    // the moves it makes don't run it again.
    if (m_isMovingCaret || m_changeLock > 0)
        return;
    const QScopedValueRollback<bool> moving(m_isMovingCaret, true);
    QTextCursor cursor = textCursor();
    const CellRef at = cellRefAt(cursor.position());
    if (!at.isValid()) {
        // A caret outside every content cell goes to the current cell's start, or to the first
        // content cell when none is current; with no content cells it stays where it is.
        CellRef target = cellOf(m_current).isValid() ? m_current : neighbourCell(CellRef(), true);
        const QTextTableCell cell = cellOf(target);
        if (!cell.isValid())
            return;
        setTextCursor(cell.firstCursorPosition());
    } else if (cursor.hasSelection() && !(cellRefAt(cursor.anchor()) == at)) {
        // A selection never reaches beyond the cell it started in.
        const CellRef anchorCell = cellRefAt(cursor.anchor());
        const QTextTableCell cell = cellOf(anchorCell);
        // When the anchor is in no content cell, only the caret is kept and the selection is
        // dropped.
        if (!cell.isValid()) {
            cursor.clearSelection();
        } else {
            const int first = cell.firstCursorPosition().position();
            const int last = cell.lastCursorPosition().position();
            // The moving end is clamped into the anchor's cell. For example, with the anchor at 12
            // in a cell spanning 10..20 and the caret dragged to 35, the caret lands at 20 and
            // 12..20 stays selected.
            cursor.setPosition(std::clamp(cursor.position(), first, last), QTextCursor::KeepAnchor);
        }
        setTextCursor(cursor);
    }
    // This runs after every adjustment, so m_current follows the caret.
    cellMayHaveChanged();
}

void QuestionTableEditor::SelectAllInCell()
{
    // Select-all covers only the current cell's text.
    const QTextTableCell cell = CurrentCell();
    if (!cell.isValid())
        return;
    const QScopedValueRollback<bool> moving(m_isMovingCaret, true);
    setTextCursor(cellRange(cell));
}

bool QuestionTableEditor::moveCaret(QKeyEvent *event)
{
    // Only caret keys are handled here, and only while a cell is current; other keys go on to the
    // normal handling.
    if (!isCaretKey(event->key()) || !m_current.isValid())
        return false;
    const bool extends = event->modifiers() & Qt::ShiftModifier;
    // The move is first tried on a copy. When the copy stays inside the current cell and really
    // moves, the normal handling performs the move.
    QTextCursor probe = textCursor();
    probe.movePosition(moveOf(event->key(), event->modifiers() & Qt::ControlModifier),
                       extends ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    if (contains(m_current, probe.position()) && probe.position() != textCursor().position())
        return false;
    event->accept();
    // Up counts as backward and Down as forward.
    const bool isForward = event->key() == Qt::Key_Right || event->key() == Qt::Key_Down
                           || event->key() == Qt::Key_End;
    const QTextTableCell cell = CurrentCell();
    // A Shift move, and a Home or End move that would leave the cell, stops at the cell's last or
    // first position instead; Ctrl+Home, for instance, goes to the cell's start, not the
    // document's.
    if (extends || event->key() == Qt::Key_Home || event->key() == Qt::Key_End) {
        QTextCursor cursor = textCursor();
        const int limit = isForward ? cell.lastCursorPosition().position() : cell.firstCursorPosition().position();
        cursor.setPosition(limit, extends ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        const QScopedValueRollback<bool> moving(m_isMovingCaret, true);
        setTextCursor(cursor);
        return true;
    }
    // A plain arrow at the cell's edge goes to the neighbouring content cell, or out of the editor
    // when there is none.
    const CellRef next = neighbourCell(m_current, isForward);
    if (!next.isValid()) {
        Q_EMIT CaretLeft(isForward);
        return true;
    }
    enterCell(next, !isForward);
    return true;
}

void QuestionTableEditor::keyPressEvent(QKeyEvent *event)
{
    // Select-all is kept inside the cell.
    if (event->matches(QKeySequence::SelectAll)) {
        SelectAllInCell();
        event->accept();
        return;
    }
    if (moveCaret(event))
        return;
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool isTab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    // In a one-line cell, Return and Tab are swallowed, and so is a key whose text the code page
    // cannot hold.
    if (isOneLineCell()) {
        const std::optional<QString> taken = TextForSingleByteField(event->text(), FieldLines::One);
        if (isReturn || isTab || !taken) {
            event->accept();
            return;
        }
        // When the conversion changed the key's text, a copy of the event carrying the converted
        // text is handled instead, and its acceptance is passed back.
        if (*taken != event->text()) {
            QKeyEvent composed(event->type(), event->key(), event->modifiers(), *taken, event->isAutoRepeat());
            TOXAdit::keyPressEvent(&composed);
            event->setAccepted(composed.isAccepted());
            return;
        }
    }
    // Deleting never joins a cell with what stands before or after it.
    const QTextTableCell cell = CurrentCell();
    const QTextCursor cursor = textCursor();
    // This applies only without a selection: Backspace at the cell's first position and Delete at
    // its last are swallowed, and any other key goes on to the normal handling.
    if (cell.isValid() && !cursor.hasSelection()
        && ((event->key() == Qt::Key_Backspace && cursor.position() == cell.firstCursorPosition().position())
            || (event->key() == Qt::Key_Delete && cursor.position() == cell.lastCursorPosition().position()))) {
        event->accept();
        return;
    }
    TOXAdit::keyPressEvent(event);
}

void QuestionTableEditor::mousePressEvent(QMouseEvent *event)
{
    const QTextCursor at = cursorForPosition(event->position().toPoint());
    // A press outside content cells never moves the caret. It only takes the focus and, for a left
    // click on a table's cell, reports that cell with InactiveCellPressed.
    if (!cellRefAt(at.position()).isValid()) {
        if (!hasFocus() && isEnabled())
            setFocus(Qt::MouseFocusReason);
        for (const EditorTable &entry : std::as_const(m_tables)) {
            QTextTable *table = entry.table;
            if (table == nullptr || at.position() < table->firstPosition() || at.position() > table->lastPosition())
                continue;
            const QTextTableCell cell = table->cellAt(at.position());
            if (cell.isValid() && event->button() == Qt::LeftButton)
                Q_EMIT InactiveCellPressed(table, cell.row(), cell.column());
            // Only the first table whose range holds the position is checked.
            break;
        }
        event->accept();
        return;
    }
    TOXAdit::mousePressEvent(event);
}

void QuestionTableEditor::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QTextCursor at = cursorForPosition(event->position().toPoint());
    // Double clicks outside content cells are swallowed, so the caret and selection stay where
    // they were.
    if (!cellRefAt(at.position()).isValid()) {
        event->accept();
        return;
    }
    TOXAdit::mouseDoubleClickEvent(event);
}

void QuestionTableEditor::focusInEvent(QFocusEvent *event)
{
    TOXAdit::focusInEvent(event);
    // Focus coming in reports the current cell again and hands the focus on to the cell's long
    // widget when it has one.
    if (m_current.isValid())
        Q_EMIT CellEditorEntered(CurrentTag());
    focusLongView();
}

void QuestionTableEditor::insertFromMimeData(const QMimeData *source)
{
    // A picture goes on to the paste rules, which refuse it with a warning.
    if (!isOneLineCell() || (!source->hasText() && source->hasImage())) {
        TOXAdit::insertFromMimeData(source);
        return;
    }
    // A one-line cell takes text only.
    if (!source->hasText())
        return;
    const std::optional<QString> text = oneLineCellText(source->text());
    if (!text)
        return;
    // Only the converted text is pasted, through a new mime object, so any formatting the source
    // carried is left behind.
    QMimeData line;
    line.setText(*text);
    TOXAdit::insertFromMimeData(&line);
}

void QuestionTableEditor::inputMethodEvent(QInputMethodEvent *event)
{
    // A character composed by dead keys or an input method is checked as a typed one: a one-line
    // cell takes it composed, when the code page holds it, and otherwise only loses the preedit.
    if (!isOneLineCell()) {
        TOXAdit::inputMethodEvent(event);
        return;
    }
    AnsiPlainTextEdit::giveStorableCommit(event, FieldLines::One,
                                          [this](QInputMethodEvent *given) { TOXAdit::inputMethodEvent(given); });
}

void QuestionTableEditor::resizeEvent(QResizeEvent *event)
{
    TOXAdit::resizeEvent(event);
    // The controls placed over cells are laid out again after the resize.
    m_controls->LayoutControls();
}

void QuestionTableEditor::scrollContentsBy(int dx, int dy)
{
    TOXAdit::scrollContentsBy(dx, dy);
    // The controls move along with the scrolled contents.
    m_controls->FollowScroll();
}
