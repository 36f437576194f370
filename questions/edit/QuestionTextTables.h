#pragma once

#include <QByteArray>
#include <QPointer>
#include <QTextTable>

class QuestionTableEditor;
class TRVStyle;

// The "Question" and "Explanation/Reference" tables of the kinds whose question text is a
// stream of its own (the picture, tree and drop-and-connect kinds), each with one content cell,
// and the bytes the stream holds after the two blocks: those are kept as read and written back
// behind the blocks, so a question from a newer writer keeps what this one does not know.
class QuestionTextTables
{
public:
    // Appends both tables to the editor, filled from the stream. The whole stream is read before
    // anything is shown, so a damaged stream leaves the editor as it was. An empty stream gives
    // two empty cells and answers false (the question is new); a long text is shown a part at a
    // time. throws EReadError
    bool append(QuestionTableEditor &editor, const QByteArray &questionText);
    // The two content cells as the stored stream, the kept bytes after them; empty while no
    // tables are built. throws EWriteError
    QByteArray write(TRVStyle &styles) const;
    // Forgets the tables and the kept bytes (the editor clears its own document).
    void clear();
    bool isBuilt() const { return m_questionTable != nullptr && m_explanationTable != nullptr; }
    QTextTable *questionTable() const { return m_questionTable; }
    QTextTable *explanationTable() const { return m_explanationTable; }

private:
    QPointer<QTextTable> m_questionTable;
    QPointer<QTextTable> m_explanationTable;
    QByteArray m_trailing;
};
