#pragma once

#include "RichTextView.h"

class QMimeData;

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

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    bool isReadOnlyBlock(const QTextBlock &block) const;
    bool forbidsReturns(const QTextBlock &block) const;
    // Switches the caret's text style to a Unicode copy when the text needs one.
    void prepareStyleFor(const QString &text);
    // Typing after a picture or marker must not copy the object's stored item.
    void dropObjectProperties();
};
