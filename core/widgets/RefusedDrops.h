#pragma once

#include <QObject>

#include <functional>

class QLineEdit;
class QWidget;
class QDropEvent;

// A drag out of an editor moves its selection: the source deletes it as soon as the drop is
// taken, whatever the target did with the text. A field that refuses dropped text must therefore
// refuse the drop itself, so the drag ends as ignored and the source keeps its text. Qt's line
// and text edits take every drop of text and only afterwards let a validator or an insert
// handler throw the text away.

// Answers whether the field takes the drag (enter, move or drop) at the event's position.
using DropCheck = std::function<bool(const QDropEvent &event)>;

// Ignores the drags and drops that reach target (a scroll area's viewport, for a text edit)
// unless accepts answers true: the field shows no drop place and the drag ends as ignored. The
// filter is target's child, returned.
QObject *refuseDropsUnless(QWidget *target, DropCheck accepts);

// A line edit takes a drop from elsewhere only when the dropped text fits whole (its maximum
// length) and its validator does not refuse the text it would then hold.
void refuseDropsTheEditRefuses(QLineEdit *edit);

