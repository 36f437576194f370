#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class QByteArray;
class QTextDocument;
class QTextEdit;
class QWidget;
class RichTextPagedView;
class RVPagedDocument;

// Taking a rich text that is shown a part at a time (an RVPagedDocument) whole into an editor,
// so that the author can change it. The description, the question texts, choices and
// explanations, and the case-study texts go this one way.

// Takes a paged text whole into an editor through load, which may throw std::bad_alloc. A text
// so long that the editor takes minutes to take it in is asked about first ("This <what> is
// very long. ..."), the question's boxes owned by owner. When memory runs out, discard empties
// what load left and the author is told so. Answers whether the text is now in the editor:
// false when the author said no or memory ran out.
bool editLongText(QWidget *owner, const RVPagedDocument &document, const QString &what,
                  const std::function<void()> &load, const std::function<void()> &discard);

// Lowers the limits (items, characters) past which editLongText asks first while it lives, so
// that a test asks on a text of a few thousand items. Tests only.
class ScopedSlowEditLimitsForTesting
{
public:
    ScopedSlowEditLimitsForTesting(qsizetype items, qsizetype characters);
    ~ScopedSlowEditLimitsForTesting();
    ScopedSlowEditLimitsForTesting(const ScopedSlowEditLimitsForTesting &) = delete;
    ScopedSlowEditLimitsForTesting &operator=(const ScopedSlowEditLimitsForTesting &) = delete;

private:
    qsizetype m_oldItems;
    qsizetype m_oldCharacters;
};

// Runs load, which fills the document, with the document's layout put off until load is done.
// Qt lays out a document filled piece by piece at every piece and whole; one that comes whole at
// once it lays out as it is shown, the rest a step at a time while the program is idle.
void loadUnlaidOut(QTextDocument &document, const std::function<void()> &load);

// Selects from start to end (positions of the editor's plain text, kept inside it), shows the
// selection and gives the editor the focus.
void selectInEditor(QTextEdit &editor, qsizetype start, qsizetype end);

// After a long text is taken whole and its paged form let go of: gives the memory the heap holds
// free back to the system. Qt grows the document's text and tables of pieces a step at a time as
// the text comes in; each step leaves the room of the one before free in the heap, megabytes in
// all, which the layout that follows does not fill, so the program's peak would carry it.
void giveBackFreedMemory();

// Moves the text paged shows into editor, which takes the paged view's place: editLongText with
// load putting the text into the editor, then paged is emptied and hidden (the memory freed given
// back) and the editor shown with start to end of the plain text selected. False, the text still
// paged, when the author says No or the memory runs out.
bool takeIntoEditor(QWidget *owner, RichTextPagedView &paged, QTextEdit &editor, const QString &what,
                    qsizetype start, qsizetype end, const std::function<void()> &load);
