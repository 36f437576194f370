#pragma once

#include <StoredText.h>

#include <QPlainTextEdit>

#include <functional>

class QInputMethodEvent;

// A plain-text edit whose text is stored in the single-byte code page. Text comes in only when
// the code page holds it, taken in its composed form, by every way a person gives it: typed,
// composed by dead keys or an input method, pasted (keys or the context menu) or dropped (a
// drop it would not take is refused whole, so a drag's source keeps its text). A refused change
// never happens, so Undo and Redo go on from the text as it stood. Text the program sets is
// shown whole.
class AnsiPlainTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit AnsiPlainTextEdit(QWidget *parent = nullptr);

    // Holds the text to allowedLength characters (a line break counts as one): a change a person
    // makes that would take it past is refused whole. 0, as made, leaves the length free.
    void SetAllowedLength(qsizetype allowedLength) { m_allowedLength = allowedLength; }

    // Hands event on to give with its commit taken as a field of that many lines takes typed text:
    // composed, when the code page holds it (and a one-line field no line break); otherwise the
    // commit and what it would replace are dropped, and only the preedit goes on.
    static void giveStorableCommit(QInputMethodEvent *event, FieldLines lines,
                                   const std::function<void(QInputMethodEvent *)> &give);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // Puts what a person gives in place of the selection, composed, when the code page holds it
    // and the length allows; a mark that composes with the character before the caret (a
    // combining accent typed after its letter) takes that character's place together with it.
    // False when nothing was taken; insert puts in text that needs no joining.
    bool takeIn(const QString &given, const std::function<void(const QString &)> &insert);
    // Whether text of that many characters put in place of replaced ones keeps to the length.
    bool fits(qsizetype incoming, qsizetype replaced) const;
    qsizetype selectedLength() const;

    qsizetype m_allowedLength = 0;
};
