#include "EditRun.h"

#include "ReplacementsUndo.h"

#include <QTextDocument>

#include <utility>

EditRun::EditRun() = default;

EditRun::~EditRun()
{
    // The editors are going with their owner: nothing is shown any more.
    m_editor = nullptr;
    close();
}

void EditRun::finish()
{
    close();
    m_isActive = false;
}

void EditRun::edit(QTextDocument &document)
{
    open(document, false);
}

void EditRun::open(QTextDocument &document, bool keepsReplacements)
{
    if (!m_isActive || holds(document))
        return;
    close();
    if (keepsReplacements && document.isUndoRedoEnabled() && !document.isUndoAvailable()
        && !document.isRedoAvailable()) {
        // Nothing to undo is lost when the document records nothing while the block is open.
        document.setUndoRedoEnabled(false);
        m_replacements = std::make_unique<ReplacementsUndo>(document);
    }
    m_block = QTextCursor(&document);
    m_block.beginEditBlock();
    m_layout.emplace(document);
    m_layout->putOff();
}

void EditRun::close()
{
    // A cursor whose document is gone is null, and ends nothing.
    if (!m_block.isNull()) {
        endKeptReplacements();
        m_block.endEditBlock();
    }
    m_replacements.reset();
    m_block = QTextCursor();
    // Given while the layout is still put off, the selection is not shown yet: showing it would
    // lay the text out up to it at once.
    const QPointer<QTextEdit> editor = std::exchange(m_editor, nullptr);
    const QTextCursor selection = std::exchange(m_selection, QTextCursor());
    if (editor && !selection.isNull() && selection.document() == editor->document())
        editor->setTextCursor(selection);
    // Laid out once, as far as it is shown, now that the edits are in.
    m_layout.reset();
}

void EditRun::endKeptReplacements()
{
    if (!m_replacements)
        return;
    QTextDocument &document = *m_block.document();
    document.setUndoRedoEnabled(true);
    // Inside the block, so that one undo takes back these and the edits after them.
    if (!m_replacements->isEmpty())
        document.appendUndoItem(m_replacements.release());
    m_replacements.reset();
}

bool EditRun::select(QTextEdit &editor, const QTextCursor &selection)
{
    if (!holds(*editor.document())) {
        editor.setTextCursor(selection);
        return false;
    }
    m_editor = &editor;
    m_selection = selection;
    return true;
}

QTextCursor EditRun::selection(const QTextEdit &editor) const
{
    if (m_editor == &editor && !m_selection.isNull())
        return m_selection;
    return editor.textCursor();
}

void EditRun::replaceSelection(QTextEdit &editor, const QString &text, Selection kept)
{
    QTextCursor cursor = selection(editor);
    const int start = cursor.selectionStart();
    open(*editor.document(), kept == Selection::MayHold);
    if (m_replacements && !ReplacementsUndo::canKeep(cursor.selectedText(), text))
        endKeptReplacements();
    if (m_replacements)
        m_replacements->removing(start, cursor.selectionEnd());
    insertSelected(cursor, text);
    if (m_replacements)
        m_replacements->inserted(start, cursor.selectionEnd());
    if (kept == Selection::MayHold)
        select(editor, cursor);
    else
        editor.setTextCursor(cursor);
}

QTextCursor EditRun::replaceSelected(QTextCursor selection, const QString &text)
{
    open(*selection.document(), false);
    insertSelected(selection, text);
    return selection;
}

void EditRun::insertSelected(QTextCursor &cursor, const QString &text)
{
    const int start = cursor.selectionStart();
    cursor.insertText(text);
    const int end = cursor.position();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
}
