#pragma once

#include <QPoint>
#include <Qt>

class QTextEdit;
class QWidget;

// A drag of a text editor's selection onto a widget, as a drag with the mouse makes it: the
// editor's data (what it would copy) enters target, moves to local (target's coordinates; a
// scroll area's viewport's for a scroll area) and drops there. A drop taken as a move into
// another widget deletes the editor's selection, as Qt's editors do when the drag ends. Answers
// the action the drag ended with (IgnoreAction when target refused it).
Qt::DropAction dragSelection(QTextEdit &source, QWidget *target, QPoint local);
