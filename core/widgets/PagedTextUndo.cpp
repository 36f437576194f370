#include "PagedTextUndo.h"

#include <RichTextPagedView.h>
#include <RichTextView.h>

#include <QKeyEvent>
#include <QKeySequence>

#include <utility>

PagedTextUndo::PagedTextUndo(RichTextPagedView &view, Put put)
    : QObject(&view)
    , m_view(view)
    , m_put(std::move(put))
{
    // Before the view's own filter, which takes Undo as a change that asks for the text whole.
    view.pageView()->installEventFilter(this);
}

void PagedTextUndo::add(const PagedTextReplace::Change &change)
{
    m_steps.resize(m_done);
    m_steps.push_back(Step{change.before, change.after});
    m_done = m_steps.size();
}

void PagedTextUndo::undo()
{
    if (!isUndoAvailable())
        return;
    const Step &step = m_steps[--m_done];
    m_put(step.before.bytes, step.before.caret);
}

void PagedTextUndo::redo()
{
    if (!isRedoAvailable())
        return;
    const Step &step = m_steps[m_done++];
    m_put(step.after.bytes, step.after.caret);
}

void PagedTextUndo::clear()
{
    m_steps.clear();
    m_done = 0;
}

bool PagedTextUndo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || m_view.document() == nullptr || m_view.isReadOnly())
        return QObject::eventFilter(watched, event);
    const auto &key = static_cast<const QKeyEvent &>(*event);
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
