/*
 * Implements the authoring side of the drop-and-connect state. Loading reads the question's
 * streams into connectors, object boxes and connections, the editing methods change them and set
 * the modified flag, and storing writes them back through WriteConnectQuestion. Deleting an
 * object, connector or connection renumbers the indexes held by later records and by the
 * selections, so each of them still points at the same item. The overrides of the base's moves and
 * reverse set modified only when the base reports a change.
 */
#include "DragNConnectEditState.h"

#include <FillInTheBlankState.h>
#include <OXAQuestions.h>
#include <QuestionLayouts.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// A damaged layout cannot put a box or label where the integer geometry overflows.
QPoint keptWithin(qint32 left, qint32 top)
{
    // Each coordinate is clamped on its own to the range from -MaxPosition to MaxPosition, so a
    // stored left far beyond MaxPosition becomes MaxPosition while an in-range top is kept.
    const auto clamp = [](qint32 value) {
        return std::clamp(value, -DropAndConnectState::MaxPosition, DropAndConnectState::MaxPosition);
    };
    return {clamp(left), clamp(top)};
}

} // namespace

DragNConnectEditState::DragNConnectEditState(LabelMeasure measure) : DropAndConnectState(std::move(measure))
{
}

void DragNConnectEditState::ClearEditor()
{
    Clear();
    m_connectorsTitle.clear();
}

void DragNConnectEditState::LoadQuestion(const TDropAndConnectQuestion &question)
{
    // The streams are read before ClearEditor, so if reading throws, the current state has not
    // been cleared yet.
    const ConnectQuestion items =
        ReadConnectQuestion(question.QuestionData(), question.AnswerData(), question.Layout());
    ClearEditor();
    // ClearEditor leaves the flag alone, so it is reset here.
    m_isModified = false;
    m_connectorsTitle = question.ConnectorsTitle();
    // The size is set before any default object is added, because FreeDefaultPosition places boxes
    // by the current width and height.
    SetObjectSize(question.ObjectWidth(), question.ObjectHeight());
    // With the lists just cleared, the counts give "Object 1" and "Connector 1", and modified
    // stays true so these defaults get stored.
    if (question.QuestionData().isEmpty()) {
        m_isModified = true;
        AddObject(u"Object %1"_s.arg(m_objects.size() + 1));
        AddConnector(u"Connector %1"_s.arg(m_connectors.size() + 1), 0);
        return;
    }
    for (const Connector &connector : items.Connectors) {
        // m_connectors holds the caption shown on the canvas, while m_connectorNamesAsRead keeps
        // the name as read at the same index.
        m_connectors.append({ConnectorCaption(connector.Name, connector.Kind), connector.Kind});
        m_connectorNamesAsRead.append(connector.Name);
    }
    for (const ConnectObject &object : items.Objects)
        m_objects.append({object.Caption, keptWithin(object.Left, object.Top)});
    // Connections as stored, also one from an object to itself.
    for (const Connection &connection : items.Connections)
        appendConnection(connection.FirstObject, connection.SecondObject, false,
                         keptWithin(connection.LabelLeft, connection.LabelTop), connection.Forward ? 1 : 0,
                         connection.Connector);
}

bool DragNConnectEditState::StoreQuestion(TDropAndConnectQuestion &question) const
{
    // A store without edits leaves the question's streams as they are.
    if (!m_isModified)
        return false;
    WriteQuestion(question);
    return true;
}

void DragNConnectEditState::WriteQuestion(TDropAndConnectQuestion &question) const
{
    question.SetConnectorsTitle(m_connectorsTitle);
    question.SetObjectHeight(m_objectSize.height());
    question.SetObjectWidth(m_objectSize.width());
    ConnectQuestion items;
    // All three parts are marked present, so the items are written even when a list is empty.
    items.HasItems = true;
    items.HasConnections = true;
    items.HasLayout = true;
    for (const Connector &connector : m_connectors)
        items.Connectors.append(connector);
    for (const ObjectBox &object : m_objects)
        items.Objects.append({object.Caption, object.Position.x(), object.Position.y()});
    // A record keeps its label's normal position while the label shows bold.
    for (const ConnectionRecord &record : m_connections)
        items.Connections.append({record.First, record.Second, record.Connector, record.Direction != 0,
                                  record.Label.x(), record.Label.y()});
    // The question data, answer data and layout are replaced together from one write.
    const ConnectStreams streams = WriteConnectQuestion(items);
    question.SetQuestionData(streams.QuestionData);
    question.SetAnswerData(streams.AnswerData);
    question.SetLayout(streams.Layout);
}

QPoint DragNConnectEditState::FreeDefaultPosition() const
{
    // Grid indexes are tried as 0, 1, 2 and so on, and the first place that no box stands on
    // exactly wins; a box one pixel off a place does not block it.
    for (int i = 0;; ++i) {
        const QPoint place = ConnectGeometry::GridPlace(i, m_objectSize.width(), m_objectSize.height());
        const bool isTaken = std::any_of(m_objects.begin(), m_objects.end(),
                                         [place](const ObjectBox &object) { return object.Position == place; });
        if (!isTaken)
            return place;
    }
}

void DragNConnectEditState::AddObject(const QString &caption)
{
    m_objects.append({caption, FreeDefaultPosition()});
    m_isModified = true;
}

void DragNConnectEditState::DeleteObject(int index)
{
    if (!validObject(index))
        return;
    // The object's connections go first, erased from the back so that the selected connection is
    // kept on its record.
    deleteConnectionsWhere(
        [index](const ConnectionRecord &record) { return record.First == index || record.Second == index; });
    // The deleted object's selection clears and later ones shift down: with index 2 deleted,
    // selection 5 becomes 4, 2 becomes -1 and 1 stays.
    const auto forget = [index](int &selection) {
        if (selection == index)
            selection = -1;
        else if (selection > index)
            --selection;
    };
    forget(m_firstSelected);
    forget(m_secondSelected);
    for (ConnectionRecord &record : m_connections) {
        record.First -= record.First > index ? 1 : 0;
        record.Second -= record.Second > index ? 1 : 0;
    }
    const int width = m_objectSize.width(), height = m_objectSize.height();
    // This runs before removeAt, while i is still the old index. Only boxes still exactly on their
    // old grid place follow: with box 1 deleted, box 3 at GridPlace(3) moves to GridPlace(2),
    // while a box the author dragged elsewhere keeps its position.
    for (qsizetype i = index + 1; i < m_objects.size(); ++i) {
        if (m_objects[i].Position == ConnectGeometry::GridPlace(int(i), width, height))
            m_objects[i].Position = ConnectGeometry::GridPlace(int(i) - 1, width, height);
    }
    m_objects.removeAt(index);
    // Boxes have moved, so every connection is laid out again.
    relayOutAll();
    m_isModified = true;
}

void DragNConnectEditState::SetObjectCaption(int index, const QString &caption)
{
    if (validObject(index))
        m_objects[index].Caption = caption;
}

void DragNConnectEditState::AddConnector(const QString &name, quint8 kind)
{
    // An unknown kind falls back to 0; a kind equal to ConnectorKindCount is stored as 0.
    const quint8 known = kind < ConnectorKindCount ? kind : 0;
    m_connectors.append({ConnectorCaption(name, known), known});
    m_connectorNamesAsRead.append(name);
    m_isModified = true;
}

void DragNConnectEditState::RenameConnector(int index, const QString &name)
{
    if (index < 0 || index >= m_connectors.size())
        return;
    // The caption is trimmed of control characters and cut to 100 characters, while the pane's
    // list keeps the name as given. Each connection using this connector is then laid out again
    // for its new caption.
    m_connectors[index].Name = FillInTheBlankState::TrimControl(name).left(100);
    m_connectorNamesAsRead[index] = name;
    for (size_t i = 0; i < m_connections.size(); ++i) {
        if (m_connections[i].Connector == index)
            layOut(int(i));
    }
    m_isModified = true;
}

void DragNConnectEditState::SetConnectorKind(int index, quint8 kind)
{
    // An out-of-range kind is ignored here, where AddConnector maps it to 0.
    if (index < 0 || index >= m_connectors.size() || kind >= ConnectorKindCount)
        return;
    m_connectors[index].Kind = kind;
    // Kinds from OneToOne up take their fixed name as caption. This method does not set modified.
    if (kind >= quint8(ConnectorKind::OneToOne))
        m_connectors[index].Name = GetConnectorName(kind);
}

void DragNConnectEditState::DeleteConnector(int index)
{
    if (index < 0 || index >= m_connectors.size())
        return;
    // After the connector's connections are removed, connectors with higher indexes shift down,
    // and the records follow below.
    deleteConnectionsWhere([index](const ConnectionRecord &record) { return record.Connector == index; });
    m_connectors.removeAt(index);
    m_connectorNamesAsRead.removeAt(index);
    for (ConnectionRecord &record : m_connections)
        record.Connector -= record.Connector > index ? 1 : 0;
    m_isModified = true;
}

DropAndConnectState::ChooseResult DragNConnectEditState::ConnectSelected(int connector)
{
    const ChooseResult result = ChooseConnector(connector);
    // Only a connection actually added marks the question modified.
    if (result == ChooseResult::Added)
        m_isModified = true;
    return result;
}

bool DragNConnectEditState::ReverseDirection()
{
    const bool isReversed = DropAndConnectState::ReverseDirection();
    // A reverse that did nothing only leaves the flag as it was; it never clears it.
    m_isModified = m_isModified || isReversed;
    return isReversed;
}

bool DragNConnectEditState::DeleteConnection()
{
    if (m_selectedConnection < 0)
        return false;
    deleteConnectionAt(m_selectedConnection);
    m_isModified = true;
    return true;
}

bool DragNConnectEditState::MoveObject(int index, QPoint position)
{
    const bool isMoved = DropAndConnectState::MoveObject(index, position);
    m_isModified = m_isModified || isMoved;
    return isMoved;
}

bool DragNConnectEditState::MoveLabel(int index, QPoint position)
{
    const bool isMoved = DropAndConnectState::MoveLabel(index, position);
    m_isModified = m_isModified || isMoved;
    return isMoved;
}

void DragNConnectEditState::SetObjectWidth(int value)
{
    // The height is kept and the width replaced, and modified is set even when the value is the
    // same.
    SetObjectSize(value, m_objectSize.height());
    m_isModified = true;
}

void DragNConnectEditState::SetObjectHeight(int value)
{
    SetObjectSize(m_objectSize.width(), value);
    m_isModified = true;
}

void DragNConnectEditState::Reset()
{
    DropAndConnectState::Reset();
    m_isModified = true;
}

void DragNConnectEditState::deleteConnectionAt(int index)
{
    m_connections.erase(m_connections.begin() + index);
    // The selection follows its record: with connection 4 selected, erasing 2 leaves 3 selected.
    if (m_selectedConnection == index)
        m_selectedConnection = -1;
    else if (m_selectedConnection > index)
        --m_selectedConnection;
}

void DragNConnectEditState::deleteConnectionsWhere(const std::function<bool(const ConnectionRecord &)> &matches)
{
    // The loop goes from the back, so erasing a record does not shift the ones still to be tested.
    for (int i = int(m_connections.size()) - 1; i >= 0; --i) {
        if (matches(m_connections[size_t(i)]))
            deleteConnectionAt(i);
    }
}

void DragNConnectEditState::relayOutAll()
{
    for (size_t i = 0; i < m_connections.size(); ++i)
        layOut(int(i));
}
