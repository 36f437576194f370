/*
 * Builds the point-and-shot picture editor, which has only zoom controls and no tools.
 */
#include "PointAndShotEditFrameUnit.h"

using namespace Qt::StringLiterals;

TPointAndShotEditFrame::TPointAndShotEditFrame(QWidget *parent)
    : TPictureEditFrame(parent, ImageEditState::EditKind::PointAndShot, u""_s, {})
{
}
