#pragma once

#include "RichTextView.h"

#include <functional>

class QMimeData;
class QUndoStack;
struct StoredText;

// Text that comes in where line breaks are not wanted: CR LF, a lone CR, a lone LF, U+2028 and
// U+2029 each become one space.
QString ClipboardTextToLine(const QString &text);

// A rich-text editor over the same bridge as the view. It refuses edits inside paragraphs
// whose style is read-only, ignores Enter in paragraphs whose style forbids returns, and
// types text that the single-byte code page cannot hold in a Unicode copy of the current
// text style, so no character is ever lost to '?'.
class RichTextEditor : public RichTextView
{
    Q_OBJECT

public:
    RichTextEditor(TRVStyle &styles, QWidget *parent);

    // Whether an edit of the selection (or at the caret) may go ahead.
    bool canEditAtCursor(const QTextCursor &cursor, int key = 0) const;
    // Makes the editor ready for an edit of its selection (or at its caret) that a command from
    // outside the editor makes: formatting, a picture, the clipboard's edits. An editor that
    // shows part of its text outside its document takes it in here first, as it does for a
    // typed key. False when the edit must not go ahead (the author declined); nothing changed
    // then. This editor holds all its text and is always ready.
    virtual bool prepareEditAtCaret();

    // Undoes (redoes) the last change, as Ctrl+Z (Ctrl+Y) does. Qt lays a change out whole at
    // once, and one of very much text (putting back a long text that was deleted) so slowly that
    // it seems to hang; such a change is made with the layout put off, so that Qt lays the text
    // out up to the caret and the rest a step at a time while the program is idle, as a long text
    // loaded whole.
    void undoChange();
    void redoChange();
    // Whether there is a change to undo (redo): one of Qt's record or one the editor keeps.
    bool isUndoAvailable() const;
    bool isRedoAvailable() const;
    // Deletes the selection, as Delete does. Deleting the whole of a text that is as it was
    // loaded is a step the editor keeps itself, outside Qt's record: the bytes the text was
    // loaded from, instead of Qt's record of every paragraph and piece of text removed (for a
    // long text megabytes beside the text). Its undo loads the text anew from them and its redo
    // empties the text again, with Qt's record off, so that the text is never held twice
    // however often the step is undone and redone.
    void deleteSelection();

    // Lowers the characters past which a change is made with the layout put off while it lives.
    // Tests only.
    class ScopedLargeChangeForTesting
    {
    public:
        explicit ScopedLargeChangeForTesting(int characters);
        ~ScopedLargeChangeForTesting();
        ScopedLargeChangeForTesting(const ScopedLargeChangeForTesting &) = delete;
        ScopedLargeChangeForTesting &operator=(const ScopedLargeChangeForTesting &) = delete;

    private:
        int m_old;
    };

    // What to do with data that arrives from the clipboard, a middle-click or a drop.
    struct PasteDecision
    {
        enum class Action { Insert, Refuse, InsertText };
        Action action = Action::Insert;
        // InsertText: the text to insert instead of the data's own.
        QString text;
    };
    // Asked first whenever data arrives; pictures reach the handler too. Without a handler (or
    // with Insert) the editor takes the data's rich text (the native format, else RTF), else its
    // text.
    using PasteHandler = std::function<PasteDecision(RichTextEditor &editor, const QMimeData &source)>;
    void setPasteHandler(PasteHandler handler) { m_pasteHandler = std::move(handler); }
    bool hasPasteHandler() const { return bool(m_pasteHandler); }
    // Copying and cutting put plain text only on the clipboard; else the native format, RTF and
    // text.
    void setCopiesPlainText(bool value) { m_copiesPlainText = value; }
    bool copiesPlainText() const { return m_copiesPlainText; }

Q_SIGNALS:
    // Data arrived whose RTF cannot be read and that holds no text to take instead: nothing was
    // inserted. reason says why, in lower case without a full stop.
    void rtfRefused(const QString &reason);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    // A drag over the editor, and its drop, go ahead only where canDropAt allows: refused, the
    // drag ends as ignored, so its source (this editor too) keeps its selection. Qt takes a drop
    // before it asks insertFromMimeData, and the source deletes what it moved at once.
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // Whether data dropped at the place of cursor goes in: this editor takes what it could
    // paste there.
    virtual bool canDropAt(const QMimeData &source, const QTextCursor &cursor) const;
    QMimeData *createMimeDataFromSelection() const override;
    void forgetUndoSteps() override;

private:
    // Whether the selection is the whole of a text that is as it was loaded.
    bool selectsWholeLoadedText() const;
    // Inserts the data's rich text in place of the selection, in one undo step; answers whether
    // the data had any. throws RtfReadError
    bool insertRichText(const QMimeData &source);
    // The same; data whose RTF cannot be read counts as having none when it holds text, and is
    // refused (told through rtfRefused) when it holds none: answers whether the data was dealt
    // with.
    bool insertRichTextOrRefuse(const QMimeData &source);
    bool isReadOnlyBlock(const QTextBlock &block) const;
    bool forbidsReturns(const QTextBlock &block) const;
    // Switches the caret's text style to a Unicode copy when the text needs one.
    void prepareStyleFor(const QString &text);
    // Typing after a picture or marker must not copy the object's stored item.
    void dropObjectProperties();
    // Qt's own undo (redo) of its last change.
    void undoOrRedo(bool isUndo);
    // Shows a text of a kept step whole in place of the one shown, with Qt's record off.
    void putStoredText(const StoredText &text);
    // Before a kept step is undone: the steps of Qt's record still to redo, which putting the
    // step's text back drops, become kept steps after it, each the text before and after it.
    void keepStepsToRedo();
    // After a kept step was undone or redone.
    void keptStepTaken();
    void tellUndoAvailability();

    PasteHandler m_pasteHandler;
    bool m_copiesPlainText = false;
    // The steps the editor keeps itself, a child. They always come before those of Qt's record:
    // the first is the deletion of a text as loaded, whose record is empty then, and Qt's record
    // is dropped whenever one of them is taken, its steps to redo kept as steps of ours first.
    // So Qt's record holds a step to undo only while none of ours is undone, and ours a step to
    // redo only while Qt's record is empty.
    QUndoStack *m_keptSteps;
    // Set while kept steps are passed over without showing their texts.
    bool m_isPassingOver = false;
};
