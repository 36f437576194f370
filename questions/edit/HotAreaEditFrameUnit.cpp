/*
 * Sets up the picture editor for hot areas with a single hot-area drawing tool.
 */
#include "HotAreaEditFrameUnit.h"

using namespace Qt::StringLiterals;

THotAreaEditFrame::THotAreaEditFrame(QWidget *parent)
    : TPictureEditFrame(parent, ImageEditState::EditKind::HotArea, u""_s, {{u"Hot Area "_s, ImageEditState::HotAreaTool}})
{
}
