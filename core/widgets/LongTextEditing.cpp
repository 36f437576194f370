/*
 * Gates moving a paged text into a QTextEdit: takeIntoEditor asks when the text passes either size
 * limit, runs the caller's load with running out of memory caught, and only then empties and hides
 * the paged view and shows the editor with a clamped selection. Any failing step returns false
 * with the paged view untouched.
 */
#include "LongTextEditing.h"

#include "OXAMessageDialog.h"

#include <RVPagedDocument.h>
#include <RichTextPagedView.h>

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <new>

using namespace Qt::Literals::StringLiterals;

namespace {

// Past these the editor takes minutes and gigabytes to take a text in.
constexpr qsizetype kSlowEditItems = 100000;
constexpr qsizetype kSlowEditCharacters = 5000000;

} // namespace

bool confirmLongTextEdit(QWidget *parent, const RVPagedDocument &document, const QString &name)
{
    // Either limit alone asks: 150000 short items ask just as 6000000 characters in few items do.
    if (document.itemCount() <= kSlowEditItems && document.plainText().size() <= kSlowEditCharacters)
        return true;
    return WarningYesNoBoxDefaultNo(parent, u"This %1 is very long. Changing it here may take minutes and much memory. "
                                            "Do you want to change it anyway?"_s.arg(name))
           == IDYES;
}

bool loadLongTextEditor(QWidget *parent, QTextEdit &editor, const QString &name, const std::function<void()> &load)
{
    try {
        load();
        return true;
    } catch (const std::bad_alloc &) {
        // The half-loaded text and its undo steps are dropped so that their memory goes back
        // before the box is shown.
        editor.document()->clear();
        editor.document()->clearUndoRedoStacks();
    }
    ErrorBox(parent, u"There is not enough memory to edit this %1."_s.arg(name));
    return false;
}

void selectInEditor(QTextEdit &editor, qsizetype start, qsizetype end)
{
    // characterCount counts the final paragraph separator, so last is the plain length: for "abc"
    // it is 3, and a start of -5 or an end of 99 becomes 0 or 3.
    const int last = editor.document()->characterCount() - 1;
    QTextCursor cursor(editor.document());
    cursor.setPosition(int(std::clamp<qsizetype>(start, 0, last)));
    cursor.setPosition(int(std::clamp<qsizetype>(end, 0, last)), QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
    editor.ensureCursorVisible();
    editor.setFocus();
}

bool takeIntoEditor(QWidget *parent, RichTextPagedView &paged, QTextEdit &editor, const QString &name,
                    qsizetype start, qsizetype end, const std::function<void()> &load)
{
    if (paged.document() == nullptr)
        return false;
    if (!confirmLongTextEdit(parent, *paged.document(), name) || !loadLongTextEditor(parent, editor, name, load))
        return false;
    paged.clearDocument();
    paged.hide();
    editor.show();
    selectInEditor(editor, start, end);
    return true;
}
