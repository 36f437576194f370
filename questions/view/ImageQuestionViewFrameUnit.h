#pragma once

#include "PictureDialogViewFrame.h"

// The view frame of select-and-place questions (kind 2): the candidate drags the picture's
// objects onto its places in the answer dialog; placements earn partial credit.
class TImageQuestionViewFrame : public PictureDialogViewFrame
{
    Q_OBJECT

public:
    explicit TImageQuestionViewFrame(QWidget *parent);

    qint32 GetEarnedPoints() override;
    // "Select and Place" once answered, else empty.
    QString GetResponseSummary() override;
};
