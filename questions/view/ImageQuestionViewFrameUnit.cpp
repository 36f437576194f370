/*
 * Select-and-place frame: the picture dialog base does the work; this class only scores through
 * the answer form and reports the kind caption once answered.
 */
#include "ImageQuestionViewFrameUnit.h"

#include "SNPFormUnit.h"

using namespace Qt::Literals::StringLiterals;

TImageQuestionViewFrame::TImageQuestionViewFrame(QWidget *parent)
    : PictureDialogViewFrame(parent, u"Select and Place"_s)
{
    setObjectName(u"ImageQuestionViewFrame"_s);
}

qint32 TImageQuestionViewFrame::GetEarnedPoints()
{
    return SNPForm()->GetEarnedPoints(Points());
}

QString TImageQuestionViewFrame::GetResponseSummary()
{
    return Answered() ? KindCaption() : QString();
}
