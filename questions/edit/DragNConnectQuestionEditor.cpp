/*
 * Builds a two-table rich-text editor from a question's text blocks and turns it back into blocks.
 * Load parses the question text, clears the editor and appends a "Question" table and an
 * "Explanation/Reference" table, each a captioned header cell above a content cell. Save reads the
 * two content cells back into blocks. The table pointers hold only until Clear or the next Load
 * empties the document, which is why both reset them.
 */
#include "DragNConnectQuestionEditor.h"

#include <BuiltInStyles.h>
#include <OXAStream.h>
#include <OXAdit.h>
#include <QuestionLayouts.h>
#include <RVDocument.h>
#include <RVFCodec.h>
#include <RVHelpers.h>
#include <RVStyle.h>

#include <QBuffer>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

using namespace Qt::Literals::StringLiterals;

namespace {

// The header cells' background: the application workspace colour.
const QColor appWorkSpace(0xAB, 0xAB, 0xAB);

// Wraps the caption in a one-item document in the protected highlight style, serialized so a
// header cell loads it like any stored content.
QByteArray headerDocument(const QString &caption)
{
    RVDocument document;
    document.items.append(RVItem::makeText(RVBuiltIn::MainTextHighlight, RVBuiltIn::ProtectedData, caption, true));
    return writeRVFDocument(document);
}

} // namespace

DragNConnectQuestionEditor::DragNConnectQuestionEditor(TOXAdit &editor, TRVStyle &styles)
    : m_editor(editor)
    , m_styles(styles)
{
}

bool DragNConnectQuestionEditor::Load(const QByteArray &questionText)
{
    // Parsed before Clear, so a read that throws leaves the current tables in place.
    const std::optional<QuestionTextBlocks> blocks = ReadQuestionTextBlocks(questionText);
    Clear();
    // Signals stay blocked while the tables are built, so building is not reported as editing.
    const QSignalBlocker blocker(m_editor.document());
    // With no blocks, both content cells start empty and Load answers false.
    m_question = appendTable(u"Question"_s, blocks ? blocks->QuestionText : QByteArray());
    m_explanation = appendTable(u"Explanation/Reference"_s, blocks ? blocks->Explanation : QByteArray());
    // The caret starts in the Question content cell; row 0 is the header, row 1 the content.
    m_editor.setTextCursor(m_question->cellAt(1, 0).firstCursorPosition());
    m_editor.document()->setModified(false);
    return blocks.has_value();
}

QByteArray DragNConnectQuestionEditor::Save() const
{
    QuestionTextBlocks blocks;
    // Before any Load, or after Clear, a pointer is null and its block stays empty.
    if (m_question != nullptr)
        blocks.QuestionText = saveCellDocument(m_question->cellAt(1, 0), m_styles);
    if (m_explanation != nullptr)
        blocks.Explanation = saveCellDocument(m_explanation->cellAt(1, 0), m_styles);
    return WriteQuestionTextBlocks(blocks);
}

void DragNConnectQuestionEditor::Clear()
{
    const QSignalBlocker blocker(m_editor.document());
    m_question = nullptr;
    m_explanation = nullptr;
    m_editor.document()->clear();
}

// Appends a full-width table of two rows and one column at the document's end: row 0 holds the
// caption on grey, row 1 the block.
QTextTable *DragNConnectQuestionEditor::appendTable(const QString &caption, const QByteArray &block)
{
    QTextCursor cursor(m_editor.document());
    cursor.movePosition(QTextCursor::End);
    QTextTable *table = cursor.insertTable(2, 1);
    SetEditorTableStyle(*table);
    QTextTableFormat format = table->format();
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    table->setFormat(format);
    QTextTableCell header = table->cellAt(0, 0);
    loadCellDocument(header, headerDocument(caption), m_styles);
    QTextTableCellFormat headerFormat = header.format().toTableCellFormat();
    headerFormat.setBackground(appWorkSpace);
    header.setFormat(headerFormat);
    // The block is written to an in-memory buffer and rewound to its start, because
    // ReadCellContent loads the cell from a stream.
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    WriteBlock(block, stream);
    stream.seek(0);
    ReadCellContent(stream, table->cellAt(1, 0), m_styles);
    return table;
}
