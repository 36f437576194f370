#pragma once

#include "PictureEditFrame.h"

// The picture editor of the source objects and target places of a select-and-place question.
class TImageQuestionEditFrame : public TPictureEditFrame
{
    Q_OBJECT

public:
    explicit TImageQuestionEditFrame(QWidget *parent = nullptr);
};
