#pragma once

#include <PagedTextReplace.h>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextCursor>
#include <QTextTableCell>

class ControlItems;
class QTextDocument;
class QTextEdit;
class RichTextPagedView;
class TOXAdit;
class TRVStyle;

// The cells of the question editor whose stored text is too long to be laid out in good time.
// Such a cell holds only a read-only placeholder, over which a paged view shows the text a part
// at a time, so that showing it costs the page, not the text; the cell keeps the bytes it was
// read from and is saved as them. Before the author changes the text it is taken whole into an
// editor of its own that takes the view's place over the placeholder: Qt lays out a table cell
// whole at every change, with every paragraph, but the text of an editor only as far as it is
// shown. The cell is saved from that editor (as the bytes it keeps while the editor holds them
// unchanged). The views and editors are control items of the question editor.
class LongCells : public QObject
{
    Q_OBJECT

public:
    // The height of a long cell's view, in pixels.
    static constexpr int ViewHeight = 360;

    LongCells(QTextEdit &editor, ControlItems &controls);
    LongCells(const LongCells &) = delete;
    LongCells &operator=(const LongCells &) = delete;

    // Shows bytes in the cell a part at a time when they are too long for the editor; what names
    // the text in the question asked before it is changed ("question text"). False, with the
    // cell untouched, when they are not long.
    bool load(const QTextTableCell &cell, const QByteArray &bytes, const QString &what, TRVStyle &styles);
    // The view of a long cell shown a part at a time; nullptr for other cells.
    RichTextPagedView *viewOf(const QTextTableCell &cell) const;
    // The editor of a long cell taken whole; nullptr for other cells.
    TOXAdit *editorOf(const QTextTableCell &cell) const;
    // The cell a view or editor shows; invalid when it is no long cell's.
    QTextTableCell cellOf(const QWidget *widget) const;
    // Where the long cells' placeholders stand in the document, in order.
    QList<int> positions() const;
    // Takes the text of the view's cell whole into an editor of its own in the view's place
    // (asking first when it is very long); the view goes. False, with the view as it was, when
    // the author says no or memory runs out.
    bool takeWhole(RichTextPagedView *view, TRVStyle &styles);
    // Replace All through the text of a view is made in a copy of the text that no editor shows
    // and nothing lays out (PagedTextReplace). The view goes on showing the text as it was until
    // the run leaves it; then the copy goes back to the view as stored bytes, the cell is saved as
    // them, and one undo of the question editor puts the text back as it was (and redo as
    // replaced).
    // Takes the text of the view's cell into that copy (asking first when it is very long), with
    // the view's selection selected there. False, with nothing changed, when the author says no
    // or memory runs out.
    bool startReplacing(RichTextPagedView *view, TRVStyle &styles);
    // The copy a run replaces in for the cell, or nullptr.
    QTextDocument *replacingText(const QTextTableCell &cell) const;
    // The run: its copy, the selection there and the replacements.
    PagedTextReplace &replacing() { return m_replacing; }
    const PagedTextReplace &replacing() const { return m_replacing; }
    // Ends the run in the copy: a changed text goes back to its view with the run's selection,
    // the cell keeps it as its bytes and the question editor's undo gets the step back.
    void endReplacing();
    // Shows bytes in the view's cell, which keeps them as its text from now on, with start to end
    // of the plain text selected, kept inside it (the undo and redo of such a run).
    void putText(RichTextPagedView *view, const QByteArray &bytes, qsizetype start, qsizetype end,
                 TRVStyle &styles);
    // Forgets every long cell (the editor's tables are cleared).
    void clear();

Q_SIGNALS:
    // The author began to change the text of a view, from start to end of its plain text.
    void editRequested(RichTextPagedView *view, qsizetype start, qsizetype end);
    // A view or editor took the keyboard focus.
    void viewFocused(QWidget *widget);
    // A caret key would move the caret out of a view or editor, past its first or last character.
    void caretLeaving(QWidget *widget, bool forward);
    // The text of an editor changed, or the one a view shows (put there by Replace All, its undo
    // or redo).
    void editorChanged();
    // Undo (isUndo) or Redo was pressed in a view while the question editor has that step to
    // take for it: the step of a Replace All through the view's text.
    void undoPressed(bool isUndo);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry
    {
        QPointer<RichTextPagedView> view;
        // Once the text is taken whole, in the view's place.
        QPointer<TOXAdit> editor;
        // At the placeholder; follows edits made before it.
        QTextCursor anchor;
        QByteArray bytes;
        QString what;
    };

    bool isAlive(const Entry &entry) const;
    const Entry *entryOf(const QWidget *widget) const;
    const Entry *entryAt(const QTextTableCell &cell) const;
    // Inserts widget's placeholder at cursor; answers the anchor of a new entry.
    QTextCursor placeControl(QTextCursor &cursor, QWidget *widget);
    // Puts the editor over the placeholder of the view's entry, in its place.
    void replaceView(const Entry &entry, TOXAdit *editor, TRVStyle &styles);
    void watchEditor(TOXAdit *editor);
    // The views reach across the width of their cells.
    void fitWidths();
    Entry *entryOfView(const RichTextPagedView *view);

    QTextEdit &m_editor;
    ControlItems &m_controls;
    QList<Entry> m_entries;
    PagedTextReplace m_replacing;
};
