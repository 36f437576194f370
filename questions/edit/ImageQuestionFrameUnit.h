#pragma once

#include "PictureQuestionFrame.h"

class TImageQuestionAnswerFrame;
class TImageQuestionEditFrame;
class TImageQuestionViewFrame;

// The authoring frame of select-and-place questions (kind 2): the source objects and target
// places on the Question page with their group numbers, the correct answer dragged on the
// Answer page, and the "Drag Type" and "Group Index" items.
class TImageQuestionFrame : public PictureQuestionFrame
{
    Q_OBJECT

public:
    explicit TImageQuestionFrame(QWidget *parent);

    TImageQuestionAnswerFrame *ImageAnswerFrame() const { return m_answer; }

    // The "Drag Type" item's change: asks first; on Yes the answer is reset.
    void ChangeDragType(int index);
    // Shows or removes the "Group Index" item for the rectangle selected on the Question page;
    // the other pages have none.
    void UpdateSelectedObject();

protected:
    void buildQuestionItems(InspectorItemId questionCategory, InspectorItemId kindCategory) override;
    void afterLoad() override;
    void afterPictureChanged() override;
    void pageShown(int tab) override;

private:
    void addDragTypeItem(InspectorItemId questionCategory);
    void addGroupIndexItem();

    TImageQuestionEditFrame *m_edit;
    TImageQuestionAnswerFrame *m_answer;
    TImageQuestionViewFrame *m_preview;
    ChoiceList m_dragTypes;
    qint32 m_groupIndex = 0;
    InspectorItemId m_selectedCategory = -1;
    InspectorItemId m_groupItem = -1;
    int m_shownTab = 0;
};
