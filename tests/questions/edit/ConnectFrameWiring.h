#pragma once

#include "AuthoringFakes.h"

#include <DragNConnectFrameUnit.h>

class QWidget;
class TDragNConnectEditFrame;
class TRVStyle;

// The drop-and-connect authoring frame as the Designer wires it, sized to the host window; the
// tests drive its edit frame, which works in the authoring frame's own question editor.
class ConnectFrameWiring
{
public:
    ConnectFrameWiring(QWidget &host, TRVStyle &styles);

    TDragNConnectFrame &authoring() const { return *m_authoring; }
    TDragNConnectEditFrame *edit() const { return m_authoring->EditFrame(); }

private:
    FakeAuthoringHost m_authoringHost;
    FakeInspector m_inspector;
    TDragNConnectFrame *m_authoring;
};
