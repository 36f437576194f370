/*
 * Builds a raised panel that shows a bold caption strip above a tree of connectors, and turns a
 * mouse release on that tree into a call to the owner's callback with the node's tag. The
 * constructor installs the form as an event filter on the tree's viewport. eventFilter passes
 * button releases to tveConnectionsMouseUp and still lets each event continue to the tree.
 * resizeEvent lays the caption and the tree out inside the frame's contents rectangle.
 */
#include "ConnectFormUnit.h"

#include <PictureColors.h>
#include <TreeViewEx.h>

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

using namespace Qt::Literals::StringLiterals;

namespace {

// Height in pixels of the caption strip. The tree starts one pixel below it.
constexpr int captionHeight = 15;

} // namespace

TConnectForm::TConnectForm(QWidget *parent)
    : QFrame(parent)
    , m_captionBar(new QLabel(u"Connectors"_s, this))
    , tveConnections(new TTreeViewEx(this))
{
    setObjectName(u"ConnectForm"_s);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    // Auto-fill makes the frame paint the Window colour set just below, so the panel shows the
    // button-face colour.
    setAutoFillBackground(true);
    QPalette face = palette();
    face.setColor(QPalette::Window, PictureColors::BtnFace());
    setPalette(face);
    resize(190, 177);

    m_captionBar->setObjectName(u"lblCaption"_s);
    m_captionBar->setAutoFillBackground(true);
    QPalette caption = m_captionBar->palette();
    caption.setColor(QPalette::Window, PictureColors::InactiveCaption());
    caption.setColor(QPalette::WindowText, PictureColors::InactiveCaptionText());
    m_captionBar->setPalette(caption);
    QFont bold(u"Arial"_s);
    bold.setPixelSize(11);
    bold.setBold(true);
    m_captionBar->setFont(bold);
    m_captionBar->setContentsMargins(2, 0, 2, 0);

    tveConnections->setObjectName(u"tveConnections"_s);
    tveConnections->setFont(QFont(u"Arial"_s, 10));
    tveConnections->SetShowTreeLines(true);
    tveConnections->SetShowButtons(true);
    tveConnections->SetHideSelection(true);
    tveConnections->SetDropMode(1);
    tveConnections->SetDragSource(false);
    // The filter sits on the viewport because an item view receives its mouse events there. The
    // positions that reach tveConnectionsMouseUp are therefore in viewport coordinates.
    tveConnections->viewport()->installEventFilter(this);
}

void TConnectForm::SetCaption(const QString &caption)
{
    m_captionBar->setText(caption);
}

QString TConnectForm::Caption() const
{
    return m_captionBar->text();
}

void TConnectForm::tveConnectionsMouseUp(const QPoint &viewportPoint)
{
    // A release over empty space finds no node and does nothing. The same holds while no callback
    // has been set.
    TVirtualNode *node = tveConnections->NodeAt(viewportPoint);
    if (node != nullptr && m_callback)
        m_callback(node->Data.Tag);
}

bool TConnectForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tveConnections->viewport() && event->type() == QEvent::MouseButtonRelease)
        tveConnectionsMouseUp(static_cast<QMouseEvent *>(event)->position().toPoint());
    // The base result is returned, so the release still reaches the tree and its own handling is
    // kept.
    return QFrame::eventFilter(watched, event);
}

void TConnectForm::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    const QRect inside = contentsRect();
    // Example: a contents rectangle at (2,2) of 186 x 173 gives the caption (2,2,186,15) and the
    // tree (2,18,186,157).
    m_captionBar->setGeometry(inside.left(), inside.top(), inside.width(), captionHeight);
    tveConnections->setGeometry(inside.left(), inside.top() + captionHeight + 1, inside.width(),
                                inside.height() - captionHeight - 1);
}
