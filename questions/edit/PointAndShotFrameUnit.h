#pragma once

#include "PictureQuestionFrame.h"

class TPointAndShotEditFrame;
class TPointAndShotViewFrame;

// The authoring frame of point-and-shot questions (kind 3): the question text and the one
// answer rectangle on the picture, which is the correct answer itself; no Answer page.
class TPointAndShotFrame : public PictureQuestionFrame
{
    Q_OBJECT

public:
    explicit TPointAndShotFrame(QWidget *parent);

protected:
    void buildQuestionItems(InspectorItemId questionCategory, InspectorItemId kindCategory) override;

private:
    TPointAndShotEditFrame *m_edit;
    TPointAndShotViewFrame *m_preview;
};
