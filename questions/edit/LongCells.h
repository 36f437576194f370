#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextCursor>
#include <QTextTableCell>

#include <functional>

class ControlItems;
class QTextEdit;
class RichTextPagedView;
class TRVStyle;

// The cells of the question editor whose stored text is too long to be laid out in good time.
// Such a cell holds only a read-only placeholder, over which a paged view shows the text a part
// at a time, so that showing it costs the page, not the text; the cell keeps the bytes it was
// read from and is saved as them. Before the author changes the text it is taken whole into the
// cell, which then is an ordinary cell again. The views are control items of the editor.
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
    // The view of a long cell; nullptr for a cell that holds its whole text.
    RichTextPagedView *viewOf(const QTextTableCell &cell) const;
    // The cell a view shows; invalid when the view is no long cell's.
    QTextTableCell cellOf(const RichTextPagedView *view) const;
    // Where the long cells' placeholders stand in the document, in order.
    QList<int> positions() const;
    // Takes the text of the view's cell whole into the cell (asking first when it is very
    // long); the view goes. False, with the cell as it was, when the author says no or memory
    // runs out. formatCells runs with the load in one edit, so the editor's table is laid out
    // once for both.
    bool takeWhole(RichTextPagedView *view, TRVStyle &styles, const std::function<void()> &formatCells);
    // Forgets every long cell (the editor's tables are cleared).
    void clear();

Q_SIGNALS:
    // The author began to change the text of a view, from start to end of its plain text.
    void editRequested(RichTextPagedView *view, qsizetype start, qsizetype end);
    // A view took the keyboard focus.
    void viewFocused(RichTextPagedView *view);
    // A caret key would move the caret out of a view, past its first or last character.
    void caretLeaving(RichTextPagedView *view, bool forward);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry
    {
        QPointer<RichTextPagedView> view;
        // At the placeholder; follows edits made before it.
        QTextCursor anchor;
        QByteArray bytes;
        QString what;
    };

    bool isAlive(const Entry &entry) const;
    const Entry *entryOf(const RichTextPagedView *view) const;
    // The views reach across the width of their cells.
    void fitWidths();

    QTextEdit &m_editor;
    ControlItems &m_controls;
    QList<Entry> m_entries;
};
