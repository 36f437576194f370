/*
 * Sends every way text enters the edit (keys, input-method commits, pastes, drops) through takeIn
 * or giveStorableCommit, which pass text on only when TextForSingleByteField gives a storable form
 * and fits allows its length. Refused text is never handed to QPlainTextEdit, so neither the
 * document nor the undo stack sees it. takeIn can also join a combining mark with the character
 * before the caret, editing the document itself instead of calling its callback.
 */
#include "AnsiPlainTextEdit.h"

#include "RefusedDrops.h"

#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

#include <optional>

AnsiPlainTextEdit::AnsiPlainTextEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{
    refuseDropsUnless(viewport(), [this](const QDropEvent &event) {
        // Text moved inside the edit keeps the length; a drop that is not text the edit ignores.
        if (event.source() == viewport() || event.source() == this || !event.mimeData()->hasText())
            return true;
        const std::optional<QString> dropped = TextForSingleByteField(event.mimeData()->text(), FieldLines::Many);
        // A drop adds text at the drop point without replacing the selection, so nothing counts as
        // replaced.
        return dropped && fits(dropped->size(), 0);
    });
}

void AnsiPlainTextEdit::giveStorableCommit(QInputMethodEvent *event, FieldLines lines,
                                           const std::function<void(QInputMethodEvent *)> &give)
{
    if (event->commitString().isEmpty()) {
        give(event);
        return;
    }
    const std::optional<QString> taken = TextForSingleByteField(event->commitString(), lines);
    // The copy has no commit and no replacement range until the commit is taken.
    QInputMethodEvent given(event->preeditString(), event->attributes());
    if (taken)
        given.setCommitString(*taken, event->replacementStart(), event->replacementLength());
    give(&given);
    event->accept();
}

void AnsiPlainTextEdit::keyPressEvent(QKeyEvent *event)
{
    // Keys that edit (Backspace, Enter, Tab) bring control characters; every other text is typed
    // text, a surrogate pair or a format character too.
    const QString typed = event->text();
    if (typed.isEmpty() || typed.at(0).category() == QChar::Other_Control || isReadOnly()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // A key refused, or joined with the character before the caret, is taken here.
    bool isPassedOn = false;
    takeIn(typed, [this, event, &typed, &isPassedOn](const QString &taken) {
        isPassedOn = true;
        // Unchanged text keeps the original event; otherwise a copy carries the new text, and the
        // copy's acceptance is written back to the original.
        if (taken == typed) {
            QPlainTextEdit::keyPressEvent(event);
            return;
        }
        QKeyEvent composed(event->type(), event->key(), event->modifiers(), taken, event->isAutoRepeat(),
                           ushort(event->count()));
        QPlainTextEdit::keyPressEvent(&composed);
        event->setAccepted(composed.isAccepted());
    });
    if (!isPassedOn)
        event->accept();
}

void AnsiPlainTextEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (event->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // A commit refused, or joined with the character before the caret, leaves only the preedit.
    QInputMethodEvent preeditOnly(event->preeditString(), event->attributes());
    // A commit with a replacement range is never joined, and both the selection and the range
    // count as removed: with a limit of 10, a full text of 10 and no selection, replacing 2
    // characters by 3 gives 10 - 2 + 3 = 11, so only the preedit goes on.
    if (event->replacementLength() != 0) {
        giveStorableCommit(event, FieldLines::Many, [this, &preeditOnly](QInputMethodEvent *given) {
            // An empty commit means giveStorableCommit already dropped it.
            const bool fitsWhole = given->commitString().isEmpty()
                                   || fits(given->commitString().size(), selectedLength() + given->replacementLength());
            QPlainTextEdit::inputMethodEvent(fitsWhole ? given : &preeditOnly);
        });
        return;
    }
    bool isGiven = false;
    // isGiven stays false when takeIn refused the commit or joined a mark itself; the preedit goes
    // on either way.
    takeIn(event->commitString(), [this, event, &isGiven](const QString &taken) {
        QInputMethodEvent given(event->preeditString(), event->attributes());
        given.setCommitString(taken);
        QPlainTextEdit::inputMethodEvent(&given);
        isGiven = true;
    });
    if (!isGiven)
        QPlainTextEdit::inputMethodEvent(&preeditOnly);
    event->accept();
}

void AnsiPlainTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (source == nullptr || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    takeIn(source->text(), [this, source](const QString &taken) {
        if (taken == source->text()) {
            QPlainTextEdit::insertFromMimeData(source);
            return;
        }
        // Only the changed text goes on, in new mime data.
        QMimeData composed;
        composed.setText(taken);
        QPlainTextEdit::insertFromMimeData(&composed);
    });
}

bool AnsiPlainTextEdit::takeIn(const QString &given, const std::function<void(const QString &)> &insert)
{
    if (const std::optional<QString> taken = TextForSingleByteField(given, FieldLines::Many)) {
        // The selection counts as removed: with a limit of 5, the text abcd and no selection,
        // pasting xy gives 4 - 0 + 2 = 6 and is refused whole.
        if (!fits(taken->size(), selectedLength()))
            return false;
        insert(*taken);
        return true;
    }
    QTextCursor cursor = textCursor();
    // Joining needs no selection, a character before the caret in the same paragraph and a text
    // starting with a combining mark.
    if (cursor.hasSelection() || cursor.atBlockStart() || !given.at(0).isMark())
        return false;
    const QString before = document()->characterAt(cursor.position() - 1);
    const std::optional<QString> joined = TextForSingleByteField(before + given, FieldLines::Many);
    // The joined text replaces one character, so a combination that composes into one character
    // leaves the length unchanged.
    if (!joined || !fits(joined->size(), 1))
        return false;
    // The deletion and the insertion make a single undo step.
    cursor.beginEditBlock();
    cursor.deletePreviousChar();
    cursor.insertText(*joined);
    cursor.endEditBlock();
    setTextCursor(cursor);
    return true;
}

bool AnsiPlainTextEdit::fits(qsizetype incoming, qsizetype replaced) const
{
    // The document counts one paragraph separator past the text.
    const qsizetype length = document()->characterCount() - 1;
    // A limit of 0 or less leaves the length free.
    return m_allowedLength <= 0 || length - replaced + incoming <= m_allowedLength;
}

qsizetype AnsiPlainTextEdit::selectedLength() const
{
    return textCursor().selectionEnd() - textCursor().selectionStart();
}
