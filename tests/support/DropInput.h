#pragma once

#include <QPoint>
#include <Qt>

class QMimeData;
class QTextEdit;
class QWidget;

// A drop of data from another program onto a widget at local (target's coordinates; a scroll
// area's viewport's for a scroll area): it enters, moves and drops there, proposing a move.
// Answers the action the drop ended with (IgnoreAction when target refused it).
Qt::DropAction dropData(QWidget *target, const QMimeData *data, QPoint local);

// A drag of a text editor's selection onto a widget, as a drag with the mouse makes it: the
// editor's data (what it would copy) enters target, moves to local (target's coordinates; a
// scroll area's viewport's for a scroll area) and drops there. A drop taken as a move into
// another widget deletes the editor's selection, as Qt's editors do when the drag ends. Answers
// the action the drag ended with (IgnoreAction when target refused it).
Qt::DropAction dragSelection(QTextEdit &source, QWidget *target, QPoint local);
