/*
 * Simulates drag-and-drop by sending Qt's enter, move and drop events straight to a widget.
 * dropData stops at the first event the target refuses. dragSelection supplies a text editor's
 * copied data as the dragged content and removes the source text itself when the result is a move.
 */
#include "DropInput.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextEdit>

Qt::DropAction dropData(QWidget *target, const QMimeData *data, QPoint local)
{
    // A scroll area gets its drag events through its viewport, so the events are sent there.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(target))
        target = area->viewport();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    const QPointF at(local);
    // An editor's drag proposes a move; without a drag running, Qt proposes a copy unless Shift
    // is held.
    const Qt::KeyboardModifiers proposingMove = Qt::ShiftModifier;

    QDragEnterEvent enter(local, actions, data, Qt::LeftButton, proposingMove);
    QApplication::sendEvent(target, &enter);
    // Each stage runs only when the one before was accepted, as a real drag would stop.
    if (!enter.isAccepted())
        return Qt::IgnoreAction;
    QDragMoveEvent move(local, actions, data, Qt::LeftButton, proposingMove);
    QApplication::sendEvent(target, &move);
    if (!move.isAccepted())
        return Qt::IgnoreAction;
    QDropEvent drop(at, actions, data, Qt::LeftButton, proposingMove);
    QApplication::sendEvent(target, &drop);
    if (!drop.isAccepted() || drop.dropAction() == Qt::IgnoreAction)
        return Qt::IgnoreAction;
    return drop.dropAction();
}

Qt::DropAction dragSelection(QTextEdit &source, QWidget *target, QPoint local)
{
    // The cursor is captured before copy so the selection can still be deleted once the drop has
    // answered.
    const QTextCursor selection = source.textCursor();
    source.copy();
    // The clipboard's data after copy serves as the dragged data.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // Redirecting here as well lets the comparison with source.viewport() notice a drop onto the
    // source editor itself; such a move is left to the editor's own drop handling.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(target))
        target = area->viewport();
    const Qt::DropAction action = dropData(target, data, local);
    if (action == Qt::MoveAction && target != source.viewport()) {
        QTextCursor moved = selection;
        moved.removeSelectedText();
    }
    return action;
}
