#pragma once

#include "PagedTextReplace.h"

#include <QObject>

#include <functional>

class QUndoStack;
class RichTextPagedView;

// The undo of the Replace All runs made in a text shown a part at a time whose owner keeps no
// undo of its own for it (the testlet's overview and tab texts, the description): each run a
// step holding the text before and after it, as stored bytes. Undo and Redo pressed in the view
// take the runs back and make them again, last first, as in the text's editor, without asking
// for the text whole. A child of the view, it goes with it; its owner clears it when the view is
// given another text.
class PagedTextUndo : public QObject
{
    Q_OBJECT

public:
    // Shows bytes in the view and makes them its owner's text, the caret at caret.
    using Put = std::function<void(const QByteArray &bytes, qsizetype caret)>;

    PagedTextUndo(RichTextPagedView &view, Put put);
    PagedTextUndo(const PagedTextUndo &) = delete;
    PagedTextUndo &operator=(const PagedTextUndo &) = delete;

    // After a run: its change is the step undo takes back next; the steps undone are dropped.
    void add(const PagedTextReplace::Change &change);
    bool isUndoAvailable() const;
    bool isRedoAvailable() const;
    void undo();
    void redo();
    void clear();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RichTextPagedView &m_view;
    Put m_put;
    // Ours, a child.
    QUndoStack *m_steps;
};
