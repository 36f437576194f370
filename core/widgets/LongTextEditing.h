#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class QTextEdit;
class QWidget;
class RichTextPagedView;
class RVPagedDocument;

// Taking a text that is shown a part at a time into an editor, the same for every such text.

// Whether the text may go into an editor: a text so long that an editor takes minutes and much
// memory to take it in asks the author first ("This <name> is very long. ..."), a shorter one
// goes without asking. Answers true to go on.
bool confirmLongTextEdit(QWidget *parent, const RVPagedDocument &document, const QString &name);

// Runs load, which puts the text into editor. Where the memory runs out the editor is emptied,
// the author is told that the <name> cannot be edited, and the answer is false.
bool loadLongTextEditor(QWidget *parent, QTextEdit &editor, const QString &name, const std::function<void()> &load);

// Selects from start to end (positions of the editor's plain text, kept inside it), shows the
// selection and gives the editor the focus.
void selectInEditor(QTextEdit &editor, qsizetype start, qsizetype end);

// Moves the text paged shows into editor: asks first where it is very long, runs load (which
// puts the text into the editor), empties and hides paged, and shows the editor with start to end
// of the plain text selected. False, the text still paged, when the author says No or the memory
// runs out.
bool takeIntoEditor(QWidget *parent, RichTextPagedView &paged, QTextEdit &editor, const QString &name,
                    qsizetype start, qsizetype end, const std::function<void()> &load);
