/*
 * Builds the "Question" and "Explanation/Reference" tables from a question text stream and turns
 * them back into one. append reads the stream into blocks before it touches the editor, then
 * appends and fills both tables and keeps the trailing bytes. write saves both content cells and
 * puts the kept bytes back behind them. clear only forgets the two table pointers and the kept
 * bytes.
 */
#include "QuestionTextTables.h"

#include "QuestionTableEditor.h"

#include <QuestionLayouts.h>
#include <RVHelpers.h>

#include <optional>

using namespace Qt::Literals::StringLiterals;

bool QuestionTextTables::append(QuestionTableEditor &editor, const QByteArray &questionText)
{
    // When there are no blocks, both cells come out empty, the kept bytes are empty and append
    // answers false.
    const std::optional<QuestionTextBlocks> blocks = ReadQuestionTextBlocks(questionText);
    const auto appendTable = [&editor](const QString &caption, const QByteArray &block, const QString &what) {
        QTextTable *table = editor.AppendTable(2, 1, QuestionTableEditor::singleContentRow());
        editor.SetHeaderCell(table, 0, 0, caption);
        if (block.isEmpty())
            editor.SetEmptyCell(table, 1, 0);
        else
            editor.LoadCell(table->cellAt(1, 0), block, what);
        // Returned so each call site can keep its own table pointer.
        return table;
    };
    m_questionTable = appendTable(u"Question"_s, blocks ? blocks->QuestionText : QByteArray(), u"question text"_s);
    m_explanationTable = appendTable(u"Explanation/Reference"_s, blocks ? blocks->Explanation : QByteArray(),
                                     u"explanation"_s);
    m_trailing = blocks ? blocks->Trailing : QByteArray();
    // Formatting comes last, after both cells are filled, because filling a cell resets the format
    // of its first paragraph.
    editor.FormatTables();
    return blocks.has_value();
}

QByteArray QuestionTextTables::write(TRVStyle &styles) const
{
    // Both pointers are QPointer, so a table removed from the document reads as null here and
    // nothing is written.
    if (!isBuilt())
        return QByteArray();
    QuestionTextBlocks blocks;
    blocks.QuestionText = saveCellDocument(m_questionTable->cellAt(1, 0), styles);
    blocks.Explanation = saveCellDocument(m_explanationTable->cellAt(1, 0), styles);
    blocks.Trailing = m_trailing;
    return WriteQuestionTextBlocks(blocks);
}

void QuestionTextTables::clear()
{
    m_questionTable = nullptr;
    m_explanationTable = nullptr;
    m_trailing.clear();
}
