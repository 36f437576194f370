/*
 * Moves a QTextEdit's caret to the document's start or end, with no selection left; at the start,
 * a first block that opens with a list marker is stepped past.
 */
#include "RVCaretHelpers.h"

#include <RVObjectHandler.h>

#include <QTextBlock>
#include <QTextEdit>

void RichViewCaretToEnd(QTextEdit &view)
{
    QTextCursor cursor = view.textCursor();
    cursor.movePosition(QTextCursor::End);
    view.setTextCursor(cursor);
}

void RichViewCaretToStart(QTextEdit &editor)
{
    QTextCursor cursor = editor.textCursor();
    cursor.movePosition(QTextCursor::Start);
    const QTextBlock first = editor.document()->firstBlock();
    if (blockListMarker(first)) {
        // Past the checkpoints and the marker that open the first paragraph.
        for (auto it = first.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().objectType() == QTextFormat::NoObject)
                break;
            // Each object fragment before the first plain one moves the caret to its end: two
            // fragments of length 1 put it at 2.
            cursor.setPosition(fragment.position() + fragment.length());
        }
    }
    editor.setTextCursor(cursor);
}
