/*
 * Keeps a QUndoStack of stored-text steps for a paged view and answers the Undo and Redo keys
 * pressed in its page widget from it, each step putting its text back through put. A child of the
 * view, it and the stack go with the view.
 */
#include "PagedTextUndo.h"

#include <RichTextPagedView.h>
#include <RichTextView.h>
#include <StoredTextStep.h>

#include <QKeyEvent>
#include <QKeySequence>
#include <QUndoStack>

#include <utility>

PagedTextUndo::PagedTextUndo(RichTextPagedView &view, Put put)
    : QObject(&view)
    , m_view(view)
    , m_put(std::move(put))
    , m_steps(new QUndoStack(this))
{
    // Before the view's own filter, which takes Undo as a change that asks for the text whole.
    view.pageView()->installEventFilter(this);
}

void PagedTextUndo::add(const PagedTextReplace::Change &change)
{
    // QUndoStack::push drops any steps undone before it.
    m_steps->push(new StoredTextStep(change.before, change.after,
                                     [this](const StoredText &text) { m_put(text.bytes, text.caret); }));
}

bool PagedTextUndo::isUndoAvailable() const
{
    return m_steps->canUndo();
}

bool PagedTextUndo::isRedoAvailable() const
{
    return m_steps->canRedo();
}

void PagedTextUndo::undo()
{
    m_steps->undo();
}

void PagedTextUndo::redo()
{
    m_steps->redo();
}

void PagedTextUndo::clear()
{
    m_steps->clear();
}

bool PagedTextUndo::eventFilter(QObject *watched, QEvent *event)
{
    // Anything but a key press, or a view without text or read-only, goes on unhandled.
    if (event->type() != QEvent::KeyPress || m_view.document() == nullptr || m_view.isReadOnly())
        return QObject::eventFilter(watched, event);
    const auto &key = static_cast<const QKeyEvent &>(*event);
    // A key is eaten only when there is a step to take; Undo with nothing to undo still reaches
    // the view's own filter.
    if (key.matches(QKeySequence::Undo) && isUndoAvailable()) {
        undo();
        return true;
    }
    if (key.matches(QKeySequence::Redo) && isRedoAvailable()) {
        redo();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
