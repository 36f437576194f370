/*
 * Records a run of replacements as positions plus indices into a shared pool of pieces, then
 * replays them on undo and redo. Each replacement needs removing before the edit and inserted
 * after it, in that order; m_removing carries the removed piece's index between the two calls.
 * Pieces are deduplicated by their text first and then by their runs with formats.
 */
#include "ReplacementsUndo.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

bool holdsBreakOrObject(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar character) {
        // Any of these characters in either text makes canKeep refuse the replacement.
        return character == u'\n' || character == u'\r' || character == QChar::ParagraphSeparator
            || character == QChar::ObjectReplacementCharacter || character == QChar(0xfdd0)
            || character == QChar(0xfdd1);
    });
}

} // namespace

ReplacementsUndo::ReplacementsUndo(QTextDocument &document)
    : m_document(document)
{
}

bool ReplacementsUndo::canKeep(const QString &removed, const QString &inserted)
{
    return !holdsBreakOrObject(removed) && !holdsBreakOrObject(inserted);
}

void ReplacementsUndo::removing(int start, int end)
{
    m_removing = keep(pieceAt(start, end));
}

void ReplacementsUndo::inserted(int start, int end)
{
    // Calling inserted without a removing before it would record a removed index of -1.
    Q_ASSERT(m_removing >= 0);
    m_replacements.push_back({start, m_removing, keep(pieceAt(start, end))});
    m_removing = -1;
}

ReplacementsUndo::Piece ReplacementsUndo::pieceAt(int start, int end) const
{
    // Character by character: a replacement is a few characters, and a paragraph may hold
    // thousands of runs before it. The format of the character at a position is the cursor's
    // just after it.
    Piece piece;
    QTextCursor cursor(&m_document);
    const QString text = [&] {
        QTextCursor range(&m_document);
        range.setPosition(start);
        range.setPosition(end, QTextCursor::KeepAnchor);
        return range.selectedText();
    }();
    for (int at = start; at < end; ++at) {
        // Example: for start 4 and end 6 the cursor goes to 5 and then to 6, reading the formats
        // of characters 4 and 5.
        cursor.setPosition(at + 1);
        QTextCharFormat format = cursor.charFormat();
        const QChar character = text.at(at - start);
        if (!piece.empty() && piece.back().format == format)
            piece.back().text.append(character);
        else
            piece.push_back({QString(character), std::move(format)});
    }
    return piece;
}

int ReplacementsUndo::keep(Piece piece)
{
    QString text;
    for (const Run &run : piece)
        text += run.text;
    // Pieces with equal text but different formats share one bucket, so the loop compares whole
    // pieces to tell them apart.
    std::vector<int> &same = m_piecesByText[text];
    for (const int index : same) {
        if (m_pieces[std::size_t(index)] == piece)
            return index;
    }
    same.push_back(int(m_pieces.size()));
    m_pieces.push_back(std::move(piece));
    return same.back();
}

int ReplacementsUndo::lengthOf(const Piece &piece)
{
    int length = 0;
    for (const Run &run : piece)
        length += int(run.text.size());
    return length;
}

void ReplacementsUndo::replaceAt(int position, int length, const Piece &piece)
{
    QTextCursor cursor(&m_document);
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    for (const Run &run : piece)
        cursor.insertText(run.text, run.format);
}

void ReplacementsUndo::undo()
{
    // Last first, because a later replacement's position was measured after the earlier ones
    // changed the text's length. Undoing it first keeps each earlier position valid.
    for (auto each = m_replacements.crbegin(); each != m_replacements.crend(); ++each)
        replaceAt(each->position, lengthOf(m_pieces[std::size_t(each->inserted)]),
                  m_pieces[std::size_t(each->removed)]);
}

void ReplacementsUndo::redo()
{
    for (const Replacement &each : m_replacements)
        replaceAt(each.position, lengthOf(m_pieces[std::size_t(each.removed)]), m_pieces[std::size_t(each.inserted)]);
}
