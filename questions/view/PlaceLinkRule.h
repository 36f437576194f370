#pragma once

#include <QList>
#include <QtGlobal>

// How the links of a select-and-place answer are read, by the candidate's dialog and by the
// authoring frames alike. Per record of the object list the result holds the source object that
// lies on it, or -1:
// - an index that names no source object counts as none;
// - Multiple Instance (any drag type but 0): source objects always lie at home; places keep
//   their link;
// - Single Instance (drag type 0): each source object lies in one slot at most: at home
//   when its own record says so, else on the first record that names it; later records that
//   name it again are emptied. An object that lies nowhere goes back to its home when that is
//   empty.
QList<qint32> SettlePlaceLinks(const QList<quint8> &kinds, const QList<qint32> &links, quint8 dragType);
