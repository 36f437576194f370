/*
 * View frame for point-and-shot questions, built on the shared picture-dialog frame.
 */
#include "PointAndShotViewFrameUnit.h"

#include "SNPFormUnit.h"

#include <OXAQuestions.h>

using namespace Qt::Literals::StringLiterals;

TPointAndShotViewFrame::TPointAndShotViewFrame(QWidget *parent)
    : PictureDialogViewFrame(parent, u"Point and Shot"_s)
{
    setObjectName(u"PointAndShotViewFrame"_s);
}

qint32 TPointAndShotViewFrame::GetEarnedPoints()
{
    // Earns all the points or none, as SNPForm's IsPointInAnswer decides.
    return SNPForm()->IsPointInAnswer() ? Points() : 0;
}

QString TPointAndShotViewFrame::GetResponseSummary()
{
    return Answered() && Kind() == PointAndShotType ? KindCaption() : QString();
}
