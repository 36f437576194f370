/*
 * Builds the placeholder's centred, framed, focusable label inside the host and lays it out edge
 * to edge in a new margin-free vertical layout, so it fills the panel; widget() returns that
 * label.
 */
#include "InspectorPlaceholder.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

InspectorPlaceholder::InspectorPlaceholder(QWidget *host)
    : m_widget(new QLabel(host))
{
    m_widget->setObjectName(u"Inspector"_s);
    m_widget->setAlignment(Qt::AlignCenter);
    m_widget->setAutoFillBackground(true);
    m_widget->setFocusPolicy(Qt::StrongFocus);
    m_widget->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_widget->setText(u"No properties to show."_s);
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_widget);
}

QWidget *InspectorPlaceholder::widget()
{
    return m_widget;
}
