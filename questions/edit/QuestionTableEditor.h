#pragma once

#include <OXAdit.h>

#include <QList>
#include <QPointer>
#include <QTextTableCell>

#include <functional>

class ControlItems;
class LongCells;
class QIODevice;
class QTextTable;
class RichTextPagedView;

// The question editor `oxaQuestion` of the authoring frames: a column of tables whose
// content cells are edited one at a time, each as a cell editor of its own. The caret never
// rests in a header, button or letter cell; selection, Select All, cut, paste and undo stay
// inside the cell being edited; a caret key that would leave that cell moves into the next or
// previous content cell, across tables, and out of the first or last table it reports
// CaretLeft. Tables tagged plain text take text only; one-line tables take no line break or
// tab, and pasted or dropped text comes in on one line. A cell whose stored text is too long to
// be laid out in good time shows it a part at a time until the author changes it (LongCells).
class QuestionTableEditor : public TOXAdit
{
    Q_OBJECT

public:
    // Cells of a table tagged so are plain text only (the formatting controller refuses them).
    static constexpr int PlainTextTag = -100;

    struct TableRules
    {
        int tag = 0;
        // One line of single-byte text: no line break or tab, nothing the code page cannot hold.
        bool isOneLine = false;
        // Whether a cell takes the caret; the rows and columns of headers, buttons and
        // letters do not.
        std::function<bool(int row, int column)> isContent;
        // Cells that are neither content nor header (buttons, letters) show no borders.
        std::function<bool(int row, int column)> isHeader;
    };
    // The rules of a table of a title row above one row of content.
    static TableRules singleContentRow();

    explicit QuestionTableEditor(TRVStyle &styles, QWidget *parent = nullptr);
    QuestionTableEditor(const QuestionTableEditor &) = delete;
    QuestionTableEditor &operator=(const QuestionTableEditor &) = delete;

    // Empties the document, its tables and control items.
    void ClearTables();
    // Appends a table after the last one, in the editor table preset; the paragraph that holds
    // it is read-only. Header rows are filled by the caller.
    QTextTable *AppendTable(int rows, int columns, const TableRules &rules);
    // A header cell: its caption in "Main Text Hightlight" and "NoBreak".
    void SetHeaderCell(QTextTable *table, int row, int column, const QString &caption);
    // A content cell with one empty text item in text style 0 and paragraph style 0.
    void SetEmptyCell(QTextTable *table, int row, int column);
    // A cell holding one line of text in the given text and paragraph styles.
    void SetLineCell(QTextTable *table, int row, int column, const QString &text, int styleNo, int paraNo);
    // Fills a content cell with a stored text, a long one shown a part at a time; what names
    // the text in the question asked before a long one is changed ("question text").
    void LoadCell(const QTextTableCell &cell, const QByteArray &bytes, const QString &what);
    // Reads one RichTextBlock into a content cell as LoadCell does; an empty block gives an
    // empty cell. throws EReadError
    void ReadCell(QIODevice &stream, const QTextTableCell &cell, const QString &what);
    // Gives every cell its look: borders in the work-space colour round content and header
    // cells, the work-space colour behind headers, no borders round button and letter cells.
    // Run after the content is in: filling a cell resets the format of its first paragraph,
    // which holds the cell's own format.
    void FormatTables();
    int TableCount() const { return int(m_tables.size()); }
    QTextTable *Table(int index) const;
    int TableIndexOf(const QTextTable *table) const;
    ControlItems &Controls() const { return *m_controls; }

    // Puts the caret at the start (or end) of a cell; with focus taking on, the editor also
    // takes the keyboard focus when it can.
    void PutCaretInCell(QTextTable *table, int row, int column, bool atEnd = false);
    // The content cell holding the caret, invalid when none.
    QTextTableCell CurrentCell() const;
    QTextTable *CurrentTable() const;
    // The tag of the cell editor now open (its table's tag).
    int CurrentTag() const;
    // Whether the cell editor now open is one line of single-byte text.
    bool IsOneLineCell() const { return isOneLineCell(); }
    bool IsContentCell(const QTextTable *table, int row, int column) const;
    // The content cell at a document position, invalid when the position is elsewhere.
    QTextTableCell ContentCellAt(int position) const;
    void SelectAllInCell();
    // The view of a cell that shows its text a part at a time; nullptr for other cells.
    RichTextPagedView *LongCellView(const QTextTableCell &cell) const;
    // Where the placeholders of such cells stand in the document, in order.
    QList<int> LongCellPositions() const;
    // The editor of a long cell whose text was taken whole; nullptr for other cells.
    TOXAdit *LongCellEditor(const QTextTableCell &cell) const;
    // Makes the cell of a view current and selects length characters of its text from position.
    void SelectInLongCell(RichTextPagedView *view, qsizetype position, qsizetype length);
    // Makes the cell of a long cell's editor current and selects from start to end of its text.
    void SelectInLongCellEditor(TOXAdit *editor, qsizetype start, qsizetype end);
    // Takes the text of a cell shown a part at a time whole into an editor of its own over the
    // cell, selecting there what its view selected; false when the author, asked about a very
    // long text, says no.
    bool TakeLongCellWhole(const QTextTableCell &cell);
    // The long cells, for Replace All through a text shown a part at a time.
    LongCells &LongTexts() const { return *m_longCells; }
    // A command's edit at the caret takes the current cell's text whole first, as typing does.
    bool prepareEditAtCaret() override;

    // A counter: while above 0 the editor reports no change.
    void LockChanges() { ++m_changeLock; }
    void UnlockChanges();
    int ChangeLock() const { return m_changeLock; }
    // While off, putting the caret into a cell does not move the keyboard focus.
    void SetFocusTaking(bool value) { m_isFocusTaking = value; }
    bool FocusTaking() const { return m_isFocusTaking; }
    void ClearUndo();

Q_SIGNALS:
    // A cell editor opened (the caret entered a content cell) or the editor got the focus.
    void CellEditorEntered(int tag);
    // The editor of a long cell taken whole got the focus: it is the cell's editor.
    void LongCellEditorEntered(TOXAdit *editor, int tag);
    // The content of the cell being edited changed (not while changes are locked).
    void CellChanged();
    // The caret left the first content cell backwards or the last one forwards.
    void CaretLeft(bool forward);
    // A press on a cell that takes no caret.
    void InactiveCellPressed(QTextTable *table, int row, int column);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool canDropAt(const QMimeData &source, const QTextCursor &cursor) const override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct EditorTable
    {
        QPointer<QTextTable> table;
        TableRules rules;
    };
    struct CellRef
    {
        int table = -1;
        int row = -1;
        int column = -1;
        bool isValid() const { return table >= 0; }
        bool operator==(const CellRef &) const = default;
    };

    CellRef cellRefAt(int position) const;
    QTextTableCell cellOf(const CellRef &ref) const;
    CellRef neighbourCell(const CellRef &from, bool forward) const;
    bool contains(const CellRef &ref, int position) const;
    const TableRules *rulesOf(const QTextTable *table) const;
    // Whether the cell of the caret (of a position) is one of a one-line table. A drop puts the
    // caret at its place before it inserts, while the current cell is still the one left.
    bool isOneLineCell() const;
    bool isOneLineCellAt(int position) const;
    bool moveCaret(QKeyEvent *event);
    void enterCell(const CellRef &ref, bool atEnd);
    void keepCaretInContent();
    void cellMayHaveChanged();
    bool takeLongCellWhole(RichTextPagedView *view, qsizetype start, qsizetype end);
    // A long cell's view or editor took the focus: its cell becomes the current one.
    void longViewFocused(QWidget *widget);
    void leaveLongCell(QWidget *widget, bool forward);
    // Hands the keyboard focus on to the current cell's view when it has one.
    void focusLongView();

    QList<EditorTable> m_tables;
    ControlItems *m_controls;
    LongCells *m_longCells;
    CellRef m_current;
    int m_changeLock = 0;
    bool m_isFocusTaking = true;
    bool m_isMovingCaret = false;
};
