#pragma once

#include <QList>
#include <QPixmap>

// The node pictures of the tree questions (the image list `ilTreeNode`), one set for the view
// frame, the printed tree pictures and the Designer's node dialog. They are the shapes the
// candidate's instructions describe: 0 and 1 "Root", red triangles (nodes that take no items);
// 2 and 3 "Category", blue squares (nodes that take items); 4 and 5 "Child", green circles
// (items, 4 also marks a placed choice); 6 the closed folder, 7 the open folder. The two
// pictures of one shape differ only in their shade.
//
// Each is 16 x 16 device-independent pixels, drawn for the given device pixel ratio so that it
// stays sharp on a high-density screen.
QList<QPixmap> TreeNodeImages(qreal devicePixelRatio = 1.0);
