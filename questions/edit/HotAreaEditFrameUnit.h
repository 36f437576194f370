#pragma once

#include "PictureEditFrame.h"

// The picture editor of the areas of a hot-area question.
class THotAreaEditFrame : public TPictureEditFrame
{
    Q_OBJECT

public:
    explicit THotAreaEditFrame(QWidget *parent = nullptr);
};
