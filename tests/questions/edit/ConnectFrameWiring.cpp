/*
 * Creates the authoring frame as a child of the host, so the host owns it, and hands it styles, a
 * fake host and a fake inspector before showing it.
 */
#include "ConnectFrameWiring.h"

#include <DragNConnectEditFrameUnit.h>

#include <QWidget>

ConnectFrameWiring::ConnectFrameWiring(QWidget &host, TRVStyle &styles)
    : m_authoring(new TDragNConnectFrame(&host))
{
    host.resize(760, 600);
    m_authoring->SetRVStyle(&styles);
    m_authoringHost.mainWindow = &host;
    m_authoring->SetHost(&m_authoringHost);
    m_authoring->SetInspector(&m_inspector);
    m_authoring->SetVisible(true);
    m_authoring->resize(host.size());
}
