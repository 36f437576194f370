/*
 * Shows a picture in an ImageView32 that fills the frame with no margins and is painted in the
 * given background color; the frame starts hidden.
 */
#include "PictureAnswerFrame.h"

#include <ImageView32.h>

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PictureAnswerFrame::PictureAnswerFrame(QWidget *parent, const QColor &background)
    : QFrame(parent)
    , m_scrollView(new ImageView32(this))
{
    m_scrollView->setObjectName(u"ScrollView"_s);
    m_scrollView->SetColor(background);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scrollView);
    hide();
}

PictureAnswerFrame::~PictureAnswerFrame() = default;
