#pragma once

#include <QList>
#include <QPixmap>

// The node pictures of the tree questions (the image list `ilTreeNode`): 0 and 1 "Root",
// 2 and 3 "Category", 4 and 5 "Child" (4 also marks a placed choice), 6 the closed folder,
// 7 the open folder. Each is 16 x 16 pixels.
QList<QPixmap> TreeNodeImages();
