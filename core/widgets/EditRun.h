#pragma once

#include <ScopedLayoutPutOff.h>

#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>

#include <memory>
#include <optional>

class ReplacementsUndo;

// A run of edits made together, as Replace All makes them: those made in one document go into
// one edit block. Qt lays a document out again once, when the block ends, rather than at every
// edit (an edit in a table cell lays the whole cell out again), and one undo takes back all
// the edits of the block. Its layout is put off until the block ends: a cursor set on each edit
// would otherwise lay out, and keep measured, every paragraph the run passes. For the same reason
// the run may hold an editor's selection while its block is open in the editor's document, and
// give it to the editor when the block ends: set at every hit, the editor measures the paragraph
// of each to show it, and the measures of all the paragraphs passed add up to several times the
// text.
// A run through a document that has nothing to undo yet, replacing in a text the editor may hold
// the selection of, keeps its replacements for undo compactly (ReplacementsUndo) instead of one
// removal and insertion each: one undo still takes them all back.
class EditRun
{
public:
    // Whether the run may hold an editor's selection: not where others read the editor's own.
    enum class Selection { MayHold, Shown };

    EditRun();
    ~EditRun();
    EditRun(const EditRun &) = delete;
    EditRun &operator=(const EditRun &) = delete;

    // Starts and ends the run; an edit outside it opens no block.
    void start() { m_isActive = true; }
    void finish();
    bool isActive() const { return m_isActive; }
    // Whether the open block is document's.
    bool holds(const QTextDocument &document) const { return !m_block.isNull() && m_block.document() == &document; }
    // Before an edit of document in the run: opens a block there, ending one that is open in
    // another document first.
    void edit(QTextDocument &document);
    // Ends the open block (the run goes on): what comes next is an edit of its own. An editor
    // whose selection the run held gets it now.
    void close();
    // Selects in editor: held by the run while its block is open in the editor's document,
    // otherwise the editor's own selection at once. Whether the run holds it.
    bool select(QTextEdit &editor, const QTextCursor &selection);
    // The selection in editor: the one the run holds for it, or the editor's own.
    QTextCursor selection(const QTextEdit &editor) const;
    // Replaces the selection in editor with text, an edit of the run, and selects what it
    // inserted, so that a search goes on after it (down) or before it (up) and a replacement
    // that holds the find text is never found again.
    void replaceSelection(QTextEdit &editor, const QString &text, Selection kept = Selection::MayHold);
    // The same in a document no editor shows: answers the inserted text selected.
    QTextCursor replaceSelected(QTextCursor selection, const QString &text);

private:
    // Opens the run's block in document, ending one open in another document first. With
    // keepsReplacements (only replaceSelection's edits follow) the replacements are kept
    // compactly for undo when the document has nothing to undo yet.
    void open(QTextDocument &document, bool keepsReplacements);
    // Hands the replacements kept so far to the document's undo, which records the edits after
    // them itself again.
    void endKeptReplacements();
    // Replaces what cursor selects with text and selects what it inserted.
    static void insertSelected(QTextCursor &cursor, const QString &text);

    QTextCursor m_block;
    std::unique_ptr<ReplacementsUndo> m_replacements;
    std::optional<ScopedLayoutPutOff> m_layout;
    QPointer<QTextEdit> m_editor;
    QTextCursor m_selection;
    bool m_isActive = false;
};
