/*
 * Select-and-place picture editor: a pointer plus two drawing tools, source object and target
 * place, keyed by the state's tool tags.
 */
#include "ImageQuestionEditFrameUnit.h"

using namespace Qt::StringLiterals;

TImageQuestionEditFrame::TImageQuestionEditFrame(QWidget *parent)
    : TPictureEditFrame(parent, ImageEditState::EditKind::SelectAndPlace, u"Pointer"_s,
                        {{u"Source Object "_s, ImageEditState::SourceObjectTool},
                         {u"Target Place "_s, ImageEditState::TargetPlaceTool}})
{
}
