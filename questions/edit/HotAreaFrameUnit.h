#pragma once

#include "PictureQuestionFrame.h"

class THotAreaAnswerFrame;
class THotAreaEditFrame;
class THotAreaViewFrame;

// The authoring frame of hot-area questions (kind 9): the areas drawn on the Question page,
// which of them are correct chosen by clicks on the Answer page.
class THotAreaFrame : public PictureQuestionFrame
{
    Q_OBJECT

public:
    explicit THotAreaFrame(QWidget *parent);

    THotAreaAnswerFrame *HotAreaAnswerFrame() const { return m_answer; }
    // The edit frame's and the preview's.
    void SetQuestionPaneHeight(int height);

protected:
    bool acceptsItem(const DocumentItem &item) const override;
    void buildQuestionItems(InspectorItemId questionCategory, InspectorItemId kindCategory) override;

private:
    THotAreaEditFrame *m_edit;
    THotAreaAnswerFrame *m_answer;
    THotAreaViewFrame *m_preview;
};
