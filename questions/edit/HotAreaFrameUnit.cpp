/*
 * Assembles the hot-area authoring frame from an edit page, an answer page and a preview, and
 * keeps the question-pane height of the edit frame and the preview in step. It accepts only image
 * questions of the hot-area kind. In the inspector's question category it adds the background
 * image, complexity, section and exhibits items.
 */
#include "HotAreaFrameUnit.h"

#include "HotAreaAnswerFrameUnit.h"
#include "HotAreaEditFrameUnit.h"

#include <HotAreaViewFrameUnit.h>
#include <OXAQuestions.h>

using namespace Qt::Literals::StringLiterals;

namespace {


} // namespace

THotAreaFrame::THotAreaFrame(QWidget *parent)
    : PictureQuestionFrame(parent, {u"Question"_s, u"Answer"_s, u"Preview"_s}, false, 1)
    , m_edit(new THotAreaEditFrame(this))
    , m_answer(new THotAreaAnswerFrame(this))
    , m_preview(new THotAreaViewFrame(this))
{
    setObjectName(u"HotAreaFrame"_s);
    setPages(m_edit, m_answer);
    setPreview(m_preview);
    // The preview's splitter sets the edit pane and the other frames as the edit frame's does.
    connect(m_preview, &THotAreaViewFrame::QuestionPaneHeightChanged, this, [this](int height) {
        PictureQuestionFrame::SetQuestionPaneHeight(height);
        Q_EMIT QuestionPaneHeightChanged(height);
    });
}

bool THotAreaFrame::acceptsItem(const DocumentItem &item) const
{
    const auto *question = dynamic_cast<const TImageQuestion *>(&item);
    return question != nullptr && question->QuestionKind() == HotAreaType;
}

void THotAreaFrame::SetQuestionPaneHeight(int height)
{
    // A height set from outside goes to the base frame and to the preview.
    PictureQuestionFrame::SetQuestionPaneHeight(height);
    m_preview->SetQuestionPaneHeight(height);
}

void THotAreaFrame::buildQuestionItems(InspectorItemId questionCategory, InspectorItemId kindCategory)
{
    Q_UNUSED(kindCategory);
    // Sorting is turned off for the question category, unless that category is the inspector root,
    // so the items keep the order in which they are added below.
    if (questionCategory != inspector()->Root())
        inspector()->SetSorted(questionCategory, false);
    addBackgroundImageItem(questionCategory);
    addComplexityItem(questionCategory);
    addSectionItem(questionCategory);
    addExhibitsItem(questionCategory);
}
