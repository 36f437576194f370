/*
 * Sets up the point-and-shot frame with the Question and Preview tabs, no Answer page (-1), and a
 * zoom-only editor. Its inspector items are added in a fixed order.
 */
#include "PointAndShotFrameUnit.h"

#include "PointAndShotEditFrameUnit.h"

#include <PointAndShotViewFrameUnit.h>

using namespace Qt::Literals::StringLiterals;

TPointAndShotFrame::TPointAndShotFrame(QWidget *parent)
    : PictureQuestionFrame(parent, {u"Question"_s, u"Preview"_s}, true, -1)
    , m_edit(new TPointAndShotEditFrame(this))
    , m_preview(new TPointAndShotViewFrame(this))
{
    setObjectName(u"PointAndShotFrame"_s);
    // setPages must run before setPreview.
    setPages(m_edit, nullptr);
    setPreview(m_preview);
}

void TPointAndShotFrame::buildQuestionItems(InspectorItemId questionCategory, InspectorItemId kindCategory)
{
    Q_UNUSED(kindCategory);
    // The category is left unsorted so the items keep the order in which they are added; the root
    // is left as it is.
    if (questionCategory != inspector()->Root())
        inspector()->SetSorted(questionCategory, false);
    addBackgroundImageItem(questionCategory);
    addComplexityItem(questionCategory);
    addExhibitsItem(questionCategory);
    addSectionItem(questionCategory);
}
