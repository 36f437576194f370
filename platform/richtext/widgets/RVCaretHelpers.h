#pragma once

class QTextEdit;

// Puts the caret after the last position of the view's content, with an empty selection.
void RichViewCaretToEnd(QTextEdit &view);
// Puts the caret at the start of the editor's text, after a list marker that opens it.
void RichViewCaretToStart(QTextEdit &editor);
