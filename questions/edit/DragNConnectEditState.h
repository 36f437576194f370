#pragma once

#include <DropAndConnectState.h>

#include <QByteArray>
#include <QPoint>
#include <QString>

class TDropAndConnectQuestion;

// The editing state of a drop-and-connect question: the answering state's boxes, connectors,
// connections, selections and routing, plus what the author changes: objects and connectors
// added, renamed and deleted, the object size, the connectors title, and the load and store of
// the question's streams. The connections drawn are the correct answer. Every edit sets
// modified, which only a load clears. Positions are in the canvas's content coordinates.
class DragNConnectEditState : public DropAndConnectState
{
public:
    explicit DragNConnectEditState(LabelMeasure measure);

    // Reads the question's connectors, objects (placed by the layout) and connections. A
    // question without question data starts with "Object 1" and "Connector 1" (Undirected)
    // and is modified. throws EReadError
    void LoadQuestion(const TDropAndConnectQuestion &question);
    // When modified: writes the connectors title, the object size, the question data, the
    // answer data and the layout into the question, labels at their normal (not bold)
    // position. Answers whether it wrote. The question text is the editor's.
    bool StoreQuestion(TDropAndConnectQuestion &question) const;
    // The same, modified or not.
    void WriteQuestion(TDropAndConnectQuestion &question) const;
    void ClearEditor();

    bool IsModified() const { return m_isModified; }
    void SetModified() { m_isModified = true; }
    const QString &ConnectorsTitle() const { return m_connectorsTitle; }
    void SetConnectorsTitle(const QString &title) { m_connectorsTitle = title; }

    // The first default place (columns of four) that no box has exactly.
    QPoint FreeDefaultPosition() const;
    void AddObject(const QString &caption);
    // Its connections go too; later boxes move down one index, and a box standing on the
    // default place of its old index moves to that of its new one.
    void DeleteObject(int index);
    void SetObjectCaption(int index, const QString &caption);
    // The connector's caption is the name trimmed and cut to 100 characters, or its fixed kind
    // name; the connectors pane lists the name as given.
    void AddConnector(const QString &name, quint8 kind);
    void RenameConnector(int index, const QString &name);
    // Stores the kind; the kinds with a fixed name also take it as caption.
    void SetConnectorKind(int index, quint8 kind);
    // Every connection using it goes too; later connectors move down one index.
    void DeleteConnector(int index);

    // A connector chosen in the pane: joins the two selected objects.
    ChooseResult ConnectSelected(int connector);
    bool ReverseDirection();
    // The selected connection.
    bool DeleteConnection();
    bool MoveObject(int index, QPoint position);
    bool MoveLabel(int index, QPoint position);
    void SetObjectWidth(int value);
    void SetObjectHeight(int value);
    // Every box to its default place, no selection, no connection.
    void Reset();

private:
    // Keeps the selected connection on its record when an earlier one goes.
    void deleteConnectionAt(int index);
    void deleteConnectionsWhere(const std::function<bool(const ConnectionRecord &)> &matches);
    void relayOutAll();

    QString m_connectorsTitle;
    bool m_isModified = false;
};
