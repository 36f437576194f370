/*
 * Takes a paged rich text whole into an editor, asking first when the text is very long and
 * recovering when memory runs out. takeIntoEditor chains the steps: editLongText asks and runs the
 * load, loadUnlaidOut keeps the editor's layout off while it fills, then the paged view is
 * emptied, its memory given back, and the editor shown with a selection. The two slow-edit limits
 * are shared state that the test guard lowers and restores.
 */
#include "LongTextEdit.h"

#include "OXAMessageDialog.h"
#include "WaitCursor.h"

#include <RVPagedDocument.h>
#include <RichTextPagedView.h>
#include <ScopedLayoutPutOff.h>

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <new>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// Past these the editor takes minutes and gigabytes to take a text in, so the author is asked
// first.
constexpr qsizetype kSlowEditItems = 100000;
constexpr qsizetype kSlowEditCharacters = 5000000;

// The limits in force: the ones above unless a test has lowered them.
qsizetype s_slowEditItems = kSlowEditItems;
qsizetype s_slowEditCharacters = kSlowEditCharacters;

} // namespace

bool editLongText(QWidget *owner, const RVPagedDocument &document, const QString &what,
                  const std::function<void()> &load, const std::function<void()> &discard)
{
    // Either limit alone leads to the question: 120000 items of little text still ask; any answer
    // but Yes cancels.
    if ((document.itemCount() > s_slowEditItems || document.plainText().size() > s_slowEditCharacters)
        && WarningYesNoBoxDefaultNo(owner, u"This %1 is very long. Changing it here may take minutes and much "
                                           "memory. Do you want to change it anyway?"_s.arg(what))
               != IDYES)
        return false;
    // Lives until return, covering the load and its error box.
    const WaitCursor wait;
    try {
        load();
    } catch (const std::bad_alloc &) {
        // The half-filled document is emptied before the box is shown.
        discard();
        ErrorBox(owner, u"There is not enough memory to edit this %1."_s.arg(what));
        return false;
    }
    return true;
}

// The limits in force are saved and restored by the destructor, so nested guards unwind in order.
ScopedSlowEditLimitsForTesting::ScopedSlowEditLimitsForTesting(qsizetype items, qsizetype characters)
    : m_oldItems(s_slowEditItems)
    , m_oldCharacters(s_slowEditCharacters)
{
    s_slowEditItems = items;
    s_slowEditCharacters = characters;
}

ScopedSlowEditLimitsForTesting::~ScopedSlowEditLimitsForTesting()
{
    s_slowEditItems = m_oldItems;
    s_slowEditCharacters = m_oldCharacters;
}

void loadUnlaidOut(QTextDocument &document, const std::function<void()> &load)
{
    ScopedLayoutPutOff layout(document);
    layout.putOff();
    load();
}

void selectInEditor(QTextEdit &editor, qsizetype start, qsizetype end)
{
    // characterCount counts the final paragraph separator, so for "abc" it is 4 and last is 3; a
    // start of -5 clamps to 0, an end of 99 to 3.
    const int last = editor.document()->characterCount() - 1;
    QTextCursor cursor(editor.document());
    cursor.setPosition(int(std::clamp<qsizetype>(start, 0, last)));
    cursor.setPosition(int(std::clamp<qsizetype>(end, 0, last)), QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
    editor.ensureCursorVisible();
    editor.setFocus();
}

bool takeIntoEditor(QWidget *owner, RichTextPagedView &paged, QTextEdit &editor, const QString &what,
                    qsizetype start, qsizetype end, const std::function<void()> &load)
{
    if (paged.document() == nullptr)
        return false;
    // Also clears the undo stacks the partial load may have filled.
    const auto discard = [&editor] {
        editor.document()->clear();
        editor.document()->clearUndoRedoStacks();
    };
    if (!editLongText(owner, *paged.document(), what, [&editor, &load] { loadUnlaidOut(*editor.document(), load); },
                      discard))
        return false;
    // Reached only after a successful load, so on No or lack of memory the paged text stays.
    paged.clearDocument();
    giveBackFreedMemory();
    paged.hide();
    editor.show();
    selectInEditor(editor, start, end);
    return true;
}

void giveBackFreedMemory()
{
#if defined(__GLIBC__)
    // glibc only; with a padding of 0 the heap keeps no spare room at its top.
    malloc_trim(0);
#endif
}
