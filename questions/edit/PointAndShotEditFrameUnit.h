#pragma once

#include "PictureEditFrame.h"

// The picture editor of the answer rectangle of a point-and-shot question (zoom only).
class TPointAndShotEditFrame : public TPictureEditFrame
{
    Q_OBJECT

public:
    explicit TPointAndShotEditFrame(QWidget *parent = nullptr);
};
