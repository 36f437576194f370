#pragma once

#include <QAbstractUndoItem>
#include <QHash>
#include <QString>
#include <QTextCharFormat>

#include <vector>

class QTextDocument;

// The undo of the replacements a run makes in one text, kept compactly. Qt keeps a removal and an
// insertion for every replacement, and the removed text beside them; through a text of a hundred
// thousand hits that is megabytes of undo for a single edit. Here each replacement is where it was
// made and which pieces of text it took away and put in; a piece (its runs of text and format) is
// kept once, however many replacements share it. Undo puts the replacements back last first and
// redo makes them again first first, each where it was made, so the text and its formats come
// back exactly. Only replacements inside one paragraph, of text without objects, are kept here.
class ReplacementsUndo : public QAbstractUndoItem
{
public:
    explicit ReplacementsUndo(QTextDocument &document);
    ReplacementsUndo(const ReplacementsUndo &) = delete;
    ReplacementsUndo &operator=(const ReplacementsUndo &) = delete;

    // Whether a replacement of removed by inserted can be kept here: neither holds a paragraph
    // break or an object.
    static bool canKeep(const QString &removed, const QString &inserted);
    // Before a replacement: the text from start to end is about to be replaced.
    void removing(int start, int end);
    // After it: what was inserted stands from start to end.
    void inserted(int start, int end);
    bool isEmpty() const { return m_replacements.empty(); }

    void undo() override;
    void redo() override;

private:
    struct Run
    {
        QString text;
        QTextCharFormat format;
        bool operator==(const Run &other) const = default;
    };
    using Piece = std::vector<Run>;
    struct Replacement
    {
        int position;
        int removed;
        int inserted;
    };

    Piece pieceAt(int start, int end) const;
    int keep(Piece piece);
    void replaceAt(int position, int length, const Piece &piece);
    static int lengthOf(const Piece &piece);

    QTextDocument &m_document;
    std::vector<Piece> m_pieces;
    // The pieces by their text, to find one kept already.
    QHash<QString, std::vector<int>> m_piecesByText;
    std::vector<Replacement> m_replacements;
    int m_removing = -1;
};
