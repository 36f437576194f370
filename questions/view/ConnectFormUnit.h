#pragma once

#include <QFrame>

#include <functional>

class QLabel;
class TTreeViewEx;

// The small "Connectors" tool window of drop and connect: a caption bar and the tree of the
// question's connectors. It floats inside the drag area in front of the boxes; releasing a
// mouse button over a connector calls the owner's callback with the connector's index (the
// node's tag).
class TConnectForm : public QFrame
{
    Q_OBJECT

public:
    using ConnectorCallback = std::function<void(int connector)>;

    explicit TConnectForm(QWidget *parent);

    void SetCaption(const QString &caption);
    QString Caption() const;
    void SetConnectorCallback(ConnectorCallback callback) { m_callback = std::move(callback); }
    TTreeViewEx *Connections() const { return tveConnections; }
    // What a mouse release over a node does, callable without a mouse.
    void tveConnectionsMouseUp(const QPoint &viewportPoint);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_captionBar;
    TTreeViewEx *tveConnections;
    ConnectorCallback m_callback;
};
