/*
 * Keeps the answering state of one drop-and-connect question: Start reads the objects and
 * connectors from the question data and puts every box on its grid place, and the press, choose,
 * move, reverse and delete calls then change boxes, selections and connections. Changes that can
 * alter a route or a label's text call layOut, which sets the label text, measures it with the
 * frame's function and stores the side the route picks. SaveResponse writes boxes, connections and
 * selections as one stream, and applyResponse reads that order back and checks it before changing
 * the state. EarnedPoints rereads the question with its answer and scores by matching connections
 * per pair of objects.
 */
#include "DropAndConnectState.h"

#include "FillInTheBlankState.h"

#include "ResponseLoading.h"

#include <OXAQuestions.h>
#include <OXAStream.h>
#include <OXAUtils.h>

#include <QBuffer>

#include <algorithm>
#include <map>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// Compared without qAbs: the lowest int has no positive counterpart.
bool positionAllowed(QPoint point)
{
    const auto within = [](int value) {
        return value >= -DropAndConnectState::MaxPosition && value <= DropAndConnectState::MaxPosition;
    };
    return within(point.x()) && within(point.y());
}

QPoint readPoint(QIODevice &stream)
{
    // x is read in its own statement, so the first integer read is x and the second y.
    const qint32 left = ReadInteger(stream);
    return {left, ReadInteger(stream)};
}

// The object a connection runs from, by its direction flag.
int sourceOf(int first, int second, bool forward)
{
    return forward ? first : second;
}

// The two objects of a connection, in either order.
std::pair<int, int> pairKey(int first, int second)
{
    return {std::min(first, second), std::max(first, second)};
}

// 0 when the connection runs from the lower of its objects, else 1.
int fromLower(int first, int second, bool forward)
{
    // For first 5 and second 2 running forward, the source is 5, not the lower 2, so the result is
    // 1; the same connection stored as first 2 and second 5 running backward also gives 1.
    return sourceOf(first, second, forward) == std::min(first, second) ? 0 : 1;
}

// The connections between one pair of objects: the correct ones and the candidate's directed
// ones by the object they run from, and the candidate's undirected ones.
struct PairMatches
{
    // Index 0 counts connections that run from the pair's lower object and index 1 those from the
    // higher, as fromLower gives them.
    qint64 correctFrom[2] = {0, 0};
    qint64 directedFrom[2] = {0, 0};
    qint64 undirected = 0;
};

} // namespace

QString DropAndConnectState::ConnectorCaption(const QString &name, quint8 kind)
{
    if (kind >= quint8(ConnectorKind::OneToOne) && kind < ConnectorKindCount)
        return GetConnectorName(kind);
    return FillInTheBlankState::TrimControl(name).left(100);
}

DropAndConnectQuestionFields DropAndConnectQuestionFields::FromStreams(const ConnectStreams &streams, qint32 points)
{
    // Only the points and the three streams are set; the title and box sizes keep their defaults.
    DropAndConnectQuestionFields fields;
    fields.Points = points;
    fields.QuestionData = streams.QuestionData;
    fields.AnswerData = streams.AnswerData;
    fields.Layout = streams.Layout;
    return fields;
}

DropAndConnectState::DropAndConnectState(LabelMeasure measure) : m_measure(std::move(measure))
{
}

void DropAndConnectState::Start(const DropAndConnectQuestionFields &question)
{
    Clear();
    m_question = question;
    // No box exists yet, so this only clamps and stores the size; nothing is moved or laid out.
    SetObjectSize(question.ObjectWidth, question.ObjectHeight);
    // Without question data the state has no objects or connectors, and EarnedPoints gives the
    // full points.
    if (question.QuestionData.isEmpty())
        return;
    const ConnectQuestion items = ReadConnectQuestion(question.QuestionData, {}, {});
    m_connectors = items.Connectors;
    for (Connector &connector : m_connectors) {
        // The stored name is kept for ConnectorNamesAsRead before the caption replaces it.
        m_connectorNamesAsRead.append(connector.Name);
        connector.Name = ConnectorCaption(connector.Name, connector.Kind);
    }
    for (qsizetype i = 0; i < items.Objects.size(); ++i) {
        const QPoint place = ConnectGeometry::GridPlace(int(i), m_objectSize.width(), m_objectSize.height());
        m_objects.append({items.Objects[i].Caption, place});
    }
}

void DropAndConnectState::Clear()
{
    // The lock is left as it is; everything else returns to its default.
    m_question = DropAndConnectQuestionFields();
    m_objectSize = QSize(90, 70);
    m_objects.clear();
    m_connectors.clear();
    m_connectorNamesAsRead.clear();
    m_connections.clear();
    m_firstSelected = -1;
    m_secondSelected = -1;
    m_selectedConnection = -1;
    m_answered = false;
}

void DropAndConnectState::SetObjectSize(int width, int height)
{
    // Each side is held to 1..MaxObjectSide; an unchanged size returns before any box or
    // connection is touched.
    const QSize size(std::clamp(width, 1, MaxObjectSide), std::clamp(height, 1, MaxObjectSide));
    if (size == m_objectSize)
        return;
    for (qsizetype i = 0; i < m_objects.size(); ++i) {
        // Compared with the old size, so this must run before m_objectSize changes; a box the
        // candidate moved off its grid place keeps its position.
        if (m_objects[i].Position == ConnectGeometry::GridPlace(int(i), m_objectSize.width(), m_objectSize.height()))
            m_objects[i].Position = ConnectGeometry::GridPlace(int(i), size.width(), size.height());
    }
    m_objectSize = size;
    // Every connection is laid out again, since the box rectangles its route and side depend on
    // have changed.
    for (size_t i = 0; i < m_connections.size(); ++i)
        layOut(int(i));
}

QRect DropAndConnectState::ObjectRect(int index) const
{
    return validObject(index) ? QRect(m_objects[index].Position, m_objectSize) : QRect();
}

QList<int> DropAndConnectState::ConnectionsOf(int object) const
{
    QList<int> found;
    for (size_t i = 0; i < m_connections.size(); ++i) {
        if (m_connections[i].First == object || m_connections[i].Second == object)
            found.append(int(i));
    }
    return found;
}

void DropAndConnectState::PressObject(int index, bool shift)
{
    if (!validObject(index))
        return;
    // With Shift a second box is taken only when exactly one other box is selected; with nothing
    // selected the box becomes first; in every other case nothing changes.
    if (shift) {
        if (m_firstSelected >= 0 && m_secondSelected < 0 && index != m_firstSelected)
            m_secondSelected = index;
        else if (m_firstSelected < 0 && m_secondSelected < 0)
            m_firstSelected = index;
        return;
    }
    // Without Shift, each branch leaves the pressed box as the only selected one.
    if (index == m_firstSelected) {
        m_secondSelected = -1;
    } else if (index == m_secondSelected) {
        m_firstSelected = index;
        m_secondSelected = -1;
    } else {
        m_firstSelected = index;
        m_secondSelected = -1;
    }
}

DropAndConnectState::ChooseResult DropAndConnectState::ChooseConnector(int connector)
{
    if (m_isLocked)
        return ChooseResult::Refused;
    if (m_firstSelected < 0 || m_secondSelected < 0)
        return ChooseResult::NeedsTwoObjects;
    // The connection runs from the first selected object to the second with its label at the
    // midpoint; appendConnection then drops both objects from the selection.
    return AddConnection(m_firstSelected, m_secondSelected, true, QPoint(), 1, connector) ? ChooseResult::Added
                                                                                         : ChooseResult::Refused;
}

bool DropAndConnectState::AddConnection(int first, int second, bool atMidpoint, QPoint labelPosition,
                                        quint8 direction, int connector)
{
    // Only this public path marks the response answered; applyResponse calls addConnection
    // directly so the answered flag read from the stream stands.
    if (!addConnection(first, second, atMidpoint, labelPosition, direction, connector))
        return false;
    m_answered = true;
    return true;
}

bool DropAndConnectState::addConnection(int first, int second, bool atMidpoint, QPoint labelPosition,
                                        quint8 direction, int connector)
{
    // An object out of range, an object joined to itself or a connector out of range refuses
    // without change; a second connection between the same objects is accepted.
    if (!validObject(first) || !validObject(second) || first == second || connector < 0
        || connector >= m_connectors.size())
        return false;
    appendConnection(first, second, atMidpoint, labelPosition, direction, connector);
    return true;
}

void DropAndConnectState::appendConnection(int first, int second, bool atMidpoint, QPoint labelPosition,
                                           quint8 direction, int connector)
{
    // A selected object that the new connection uses leaves the selection.
    if (m_firstSelected == first || m_firstSelected == second)
        m_firstSelected = -1;
    if (m_secondSelected == first || m_secondSelected == second)
        m_secondSelected = -1;
    ConnectionRecord record;
    record.First = first;
    record.Second = second;
    record.Connector = connector;
    record.Direction = direction != 0 ? 1 : 0;
    const Connector &kind = m_connectors[connector];
    // This first text is only measured to place a midpoint label; layOut below replaces it with
    // the text labelTextOf gives for the route's side and direction.
    setLabelText(record,
                 kind.Kind == quint8(ConnectorKind::Directed) ? u">> "_s + kind.Name + u" >>"_s : kind.Name);
    // A label not at the midpoint stands exactly at the position given, as when a response is
    // loaded.
    record.Label = atMidpoint
                       ? ConnectGeometry::MidpointLabelPosition(ObjectRect(first), ObjectRect(second), record.LabelSize)
                       : labelPosition;
    m_connections.push_back(record);
    layOut(int(m_connections.size()) - 1);
}

QString DropAndConnectState::labelTextOf(const ConnectionRecord &record) const
{
    const Connector &connector = m_connectors[record.Connector];
    return ConnectGeometry::LabelText(connector.Name, connector.Kind, record.Side, record.Direction != 0);
}

void DropAndConnectState::setLabelText(ConnectionRecord &record, const QString &text) const
{
    // Measuring is the costly part of a layout: a text that stays keeps its size.
    if (text == record.LabelText && record.LabelSize.isValid())
        return;
    // Reached for a changed text or for a record never measured, since a default QSize is invalid.
    record.LabelText = text;
    record.LabelSize = m_measure(text, false);
}

void DropAndConnectState::layOut(int index)
{
    ConnectionRecord &record = m_connections[size_t(index)];
    // The text for the current side is set first: the route is computed around the label
    // rectangle, whose size comes from this text.
    setLabelText(record, labelTextOf(record));
    const ConnectGeometry::Route route = RouteOf(index);
    // The route may pick the other side, which can change the text; this second call measures
    // again only if it did.
    record.Side = quint8(route.side);
    setLabelText(record, labelTextOf(record));
}

QRect DropAndConnectState::LabelRect(int index) const
{
    if (index < 0 || index >= int(m_connections.size()))
        return {};
    const ConnectionRecord &record = m_connections[size_t(index)];
    // An unselected label is its stored position and normal size; the selected one is measured
    // bold on every call and moved left by boldShift.
    if (index != m_selectedConnection)
        return QRect(record.Label, record.LabelSize);
    const QSize bold = m_measure(record.LabelText, true);
    return QRect(QPoint(record.Label.x() - boldShift(record.LabelText), record.Label.y()), bold);
}

int DropAndConnectState::boldShift(const QString &labelText) const
{
    // Half of how much wider the bold text is: bold text 6 pixels wider moves the label 3 pixels
    // left.
    const int growth = m_measure(labelText, true).width() - m_measure(labelText, false).width();
    return int(RoundHalfEven(growth, 2));
}

ConnectGeometry::Route DropAndConnectState::RouteOf(int index) const
{
    const ConnectionRecord &record = m_connections[size_t(index)];
    // The route is taken around the label as shown, so selecting a label, which changes its
    // rectangle, can change the route.
    return ConnectGeometry::RouteConnection(ObjectRect(record.First), ObjectRect(record.Second), LabelRect(index));
}

void DropAndConnectState::SelectConnection(int index)
{
    // -1 clears the selection; choosing the connection already selected does nothing.
    if (m_isLocked || index < -1 || index >= int(m_connections.size()) || index == m_selectedConnection)
        return;
    const int previous = m_selectedConnection;
    m_selectedConnection = index;
    // Both the old and the new connection are laid out again because their shown label rectangles
    // change.
    if (previous >= 0)
        layOut(previous);
    if (index >= 0)
        layOut(index);
}

bool DropAndConnectState::CanReverse() const
{
    if (m_selectedConnection < 0)
        return false;
    // Only a connection whose connector kind is directional can be reversed.
    return ConnectGeometry::IsDirectional(m_connectors[m_connections[size_t(m_selectedConnection)].Connector].Kind);
}

bool DropAndConnectState::ReverseDirection()
{
    if (m_isLocked || !CanReverse())
        return false;
    ConnectionRecord &record = m_connections[size_t(m_selectedConnection)];
    // The label text shows the direction, so the flip is followed by a new layout.
    record.Direction = record.Direction != 0 ? 0 : 1;
    layOut(m_selectedConnection);
    m_answered = true;
    return true;
}

bool DropAndConnectState::DeleteConnection()
{
    if (m_isLocked || m_selectedConnection < 0)
        return false;
    // Later connections move down one index; the connection selection is cleared, the selected
    // objects stay.
    m_connections.erase(m_connections.begin() + m_selectedConnection);
    m_selectedConnection = -1;
    m_answered = true;
    return true;
}

bool DropAndConnectState::MoveObject(int index, QPoint position)
{
    // Refused while locked, for a box out of range or for a position past MaxPosition on either
    // axis.
    if (m_isLocked || !validObject(index) || !positionAllowed(position))
        return false;
    m_objects[index].Position = position;
    for (int connection : ConnectionsOf(index))
        layOut(connection);
    m_answered = true;
    return true;
}

bool DropAndConnectState::MoveLabel(int index, QPoint position)
{
    if (m_isLocked || index < 0 || index >= int(m_connections.size()) || !positionAllowed(position))
        return false;
    // position is the shown rectangle's new top-left, so the stored position moves by the same
    // offset: stored (100, 50) with a bold shift of 3 shows at (97, 50), and moving it to (107,
    // 60) adds (10, 10), giving (110, 60).
    const QRect shown = LabelRect(index);
    ConnectionRecord &record = m_connections[size_t(index)];
    record.Label += position - shown.topLeft();
    layOut(index);
    m_answered = true;
    return true;
}

void DropAndConnectState::Reset()
{
    // Only the candidate's part returns to its start; the question, box size, connectors and lock
    // stay.
    for (qsizetype i = 0; i < m_objects.size(); ++i)
        m_objects[i].Position = ConnectGeometry::GridPlace(int(i), m_objectSize.width(), m_objectSize.height());
    m_firstSelected = -1;
    m_secondSelected = -1;
    m_selectedConnection = -1;
    while (!m_connections.empty())
        m_connections.pop_back();
    m_answered = false;
}

bool DropAndConnectState::LoadResponse(const QByteArray &response)
{
    return loadResponseOrReset(*this, response, &DropAndConnectState::applyResponse);
}

bool DropAndConnectState::applyResponse(const QByteArray &response)
{
    QBuffer stream;
    stream.setData(response);
    stream.open(QIODevice::ReadOnly);
    // Byte counts are checked before the loops: 8 per box and, for a positive count, 21 per
    // connection, as SaveResponse writes them, so a count larger than the stream holds stops
    // before its connections are read.
    requireBytesLeft(stream, qint64(m_objects.size()) * 8);
    QList<QPoint> positions;
    for (qsizetype i = 0; i < m_objects.size(); ++i)
        positions.append(readPoint(stream));
    // A count of zero or below reads no connections.
    const qint32 count = ReadInteger(stream);
    if (count > 0)
        requireBytesLeft(stream, qint64(count) * 21);
    std::vector<ConnectionRecord> connections;
    for (qint32 i = 0; i < count; ++i) {
        ConnectionRecord record;
        record.First = ReadInteger(stream);
        record.Second = ReadInteger(stream);
        record.Connector = ReadInteger(stream);
        record.Direction = ReadBoolean(stream) ? 1 : 0;
        record.Label = readPoint(stream);
        connections.push_back(record);
    }
    const qint32 first = ReadInteger(stream);
    const qint32 second = ReadInteger(stream);
    const qint32 selected = ReadInteger(stream);
    // A stream that ends after the three selections reads as unanswered.
    const bool answered = !stream.atEnd() && ReadBoolean(stream);

    // The whole stream is read before any check, and every check but the connections' comes before
    // the state changes.
    if (!std::all_of(positions.begin(), positions.end(), positionAllowed))
        return false;
    const auto selectionValid = [this](qint32 index) { return index == -1 || validObject(index); };
    // A selected box must exist or be -1, the two must differ, and the selected connection must be
    // -1 or below the count read.
    if (!selectionValid(first) || !selectionValid(second) || (first >= 0 && first == second)
        || selected < -1 || selected >= std::max(count, 0))
        return false;
    for (qsizetype i = 0; i < positions.size(); ++i)
        m_objects[i].Position = positions[i];
    // addConnection checks each connection's objects and connector without marking the response
    // answered; the first bad one returns false.
    for (const ConnectionRecord &record : connections) {
        if (!positionAllowed(record.Label)
            || !addConnection(record.First, record.Second, false, record.Label, record.Direction, record.Connector))
            return false;
    }
    // The selections are set only after the connections, so appendConnection's clearing of
    // selected objects does not undo them.
    m_firstSelected = first;
    m_secondSelected = second;
    m_selectedConnection = selected;
    if (selected >= 0)
        layOut(selected);
    m_answered = answered;
    return true;
}

QByteArray DropAndConnectState::SaveResponse() const
{
    // The order matches what applyResponse reads, always ending with the answered flag.
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    for (const ObjectBox &object : m_objects) {
        WriteInteger(stream, object.Position.x());
        WriteInteger(stream, object.Position.y());
    }
    WriteInteger(stream, qint32(m_connections.size()));
    for (const ConnectionRecord &record : m_connections) {
        WriteInteger(stream, record.First);
        WriteInteger(stream, record.Second);
        WriteInteger(stream, record.Connector);
        WriteBoolean(stream, record.Direction != 0);
        WriteInteger(stream, record.Label.x());
        WriteInteger(stream, record.Label.y());
    }
    WriteInteger(stream, m_firstSelected);
    WriteInteger(stream, m_secondSelected);
    WriteInteger(stream, m_selectedConnection);
    WriteBoolean(stream, m_answered);
    return stream.data();
}

qint32 DropAndConnectState::EarnedPoints() const
{
    // Negative points count as 0; without question data, or with no correct connection, the full
    // points are given.
    const qint32 points = std::max(0, m_question.Points);
    if (m_question.QuestionData.isEmpty())
        return points;
    const ConnectQuestion correct =
        ReadConnectQuestion(m_question.QuestionData, m_question.AnswerData, m_question.Layout);
    const qsizetype n = correct.Connections.size();
    if (n == 0)
        return points;

    // A candidate connection takes only a correct one between its own two objects: through a
    // directed connector only one that runs from the same object, else any. Per pair of
    // objects the directed ones first take those that run their way and the others take what
    // is left, which is the most that can be matched; counted per pair, so that thousands of
    // copies of one connection cost no search over every pair of connections.
    std::map<std::pair<int, int>, PairMatches> pairs;
    for (const Connection &right : correct.Connections) {
        PairMatches &pair = pairs[pairKey(right.FirstObject, right.SecondObject)];
        ++pair.correctFrom[fromLower(right.FirstObject, right.SecondObject, right.Forward)];
    }
    for (const ConnectionRecord &made : m_connections) {
        const auto found = pairs.find(pairKey(made.First, made.Second));
        // A candidate connection between objects no correct one joins matches nothing but still
        // counts as unmatched below.
        if (found == pairs.end())
            continue;
        if (ConnectGeometry::IsDirectional(m_connectors[made.Connector].Kind))
            ++found->second.directedFrom[fromLower(made.First, made.Second, made.Direction != 0)];
        else
            ++found->second.undirected;
    }
    qint64 matched = 0;
    for (const auto &entry : pairs) {
        const PairMatches &pair = entry.second;
        qint64 left = 0;
        for (int from = 0; from < 2; ++from) {
            const qint64 taken = std::min(pair.directedFrom[from], pair.correctFrom[from]);
            matched += taken;
            left += pair.correctFrom[from] - taken;
        }
        // Undirected ones take what the directed ones left in either direction.
        matched += std::min(pair.undirected, left);
    }
    // Each match adds 4 and each unmatched candidate subtracts 4; the sum, never below 0, times
    // the points is divided by 4 times the correct count, rounded, and held to 0..points. Example:
    // correct 1→3 and 3→1 for 10 points, candidate a directed 1→3, an undirected 1–3 and one 2–4:
    // matched 2, unmatched 1, sum 4, and 40 / 8 gives 5.
    const qint64 sum = 4 * matched - 4 * (qint64(m_connections.size()) - matched);
    const qint64 earned = RoundHalfEven(std::max<qint64>(0, sum) * points, 4 * qint64(n));
    return qint32(std::clamp<qint64>(earned, 0, points));
}

QString DropAndConnectState::ResponseSummary() const
{
    return m_answered ? u"Drop and Connect"_s : QString();
}

QString DropAndConnectState::ResponseText() const
{
    // An unanswered state has no summary, so its text is [None]; an answered one gives [Drop and
    // Connect].
    const QString text = u"[%1]"_s.arg(ResponseSummary());
    return text == u"[]"_s ? u"[None]"_s : text;
}
