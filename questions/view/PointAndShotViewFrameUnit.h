#pragma once

#include "PictureDialogViewFrame.h"

// The view frame of point-and-shot questions (kind 3): the candidate sets one marker point on
// the picture in the answer dialog; a point inside the correct rectangle earns the points.
class TPointAndShotViewFrame : public PictureDialogViewFrame
{
    Q_OBJECT

public:
    explicit TPointAndShotViewFrame(QWidget *parent);

    qint32 GetEarnedPoints() override;
    // "Point and Shot" once a kind-3 question is answered, else empty.
    QString GetResponseSummary() override;
};
