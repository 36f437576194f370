#pragma once

#include <ScopedLayoutPutOff.h>

#include <QTextCursor>

#include <optional>

// A run of edits made together, as Replace All makes them: those made in one document go into
// one edit block. Qt lays a document out again once, when the block ends, rather than at every
// edit (an edit in a table cell lays the whole cell out again), and one undo takes back all
// the edits of the block. Its layout is put off until the block ends: a cursor set on each edit
// would otherwise lay out, and keep measured, every paragraph the run passes.
class EditRun
{
public:
    EditRun() = default;
    ~EditRun() { close(); }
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
    // Ends the open block (the run goes on): what comes next is an edit of its own.
    void close();

private:
    QTextCursor m_block;
    std::optional<ScopedLayoutPutOff> m_layout;
    bool m_isActive = false;
};
