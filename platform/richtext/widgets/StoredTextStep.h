#pragma once

#include <QByteArray>
#include <QUndoCommand>

#include <functional>

class QUndoStack;

// A text as stored, with the caret where an editor leaves it when the text comes back.
struct StoredText
{
    QByteArray bytes;
    qsizetype caret = 0;
};

// A step of a text kept as the text stored before and after it, where Qt's own record of the
// change would hold far more than the text (a long text deleted whole, or replaced in a copy
// that nothing lays out). Undo puts the text before back whole, redo the text after. It goes on
// its stack made already: the redo that pushing it asks for puts nothing.
class StoredTextStep : public QUndoCommand
{
public:
    // Shows a text whole in place of the one shown.
    using Put = std::function<void(const StoredText &text)>;

    StoredTextStep(StoredText before, StoredText after, Put put);

    void undo() override;
    void redo() override;

private:
    StoredText m_before;
    StoredText m_after;
    Put m_put;
    bool m_isMade = true;
};

// Drops the steps of the stack that were undone, as pushing a step does, without pushing one: a
// change made elsewhere took their place.
void dropUndoneSteps(QUndoStack &steps);
