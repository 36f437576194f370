#include "StoredTextStep.h"

#include <QUndoStack>

#include <utility>

StoredTextStep::StoredTextStep(StoredText before, StoredText after, Put put)
    : m_before(std::move(before))
    , m_after(std::move(after))
    , m_put(std::move(put))
{
}

void StoredTextStep::undo()
{
    m_put(m_before);
}

void StoredTextStep::redo()
{
    if (std::exchange(m_isMade, false))
        return;
    m_put(m_after);
}

void dropUndoneSteps(QUndoStack &steps)
{
    if (!steps.canRedo())
        return;
    // The stack drops the undone steps before it takes a step, and never takes an obsolete one.
    auto *nothing = new QUndoCommand;
    nothing->setObsolete(true);
    steps.push(nothing);
}
