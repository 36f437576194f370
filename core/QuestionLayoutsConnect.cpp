// The three streams of drop and connect (kind 7), read together.

#include "QuestionLayouts.h"

#include "LayoutIO.h"
#include "OXAStream.h"
#include "StoredText.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The Layout stream: positions in the order of the objects, then of the connections. A
// Layout that ends early gives 0 for every missing value.
class PositionReader
{
public:
    explicit PositionReader(const QByteArray &layout) : m_reader(layout) {}

    // Returns 0 without reading when fewer than LayoutIntegerBytes remain, so a short Layout
    // leaves later positions at 0 instead of failing; each call that does read moves on by one
    // integer.
    qint32 next() { return m_reader.left() >= LayoutIntegerBytes ? ReadInteger(m_reader.stream()) : 0; }
    QByteArray takeRest() { return m_reader.takeRest(); }

private:
    LayoutReader m_reader;
};

// Reads the connectors, then the objects, from the question stream. Each object takes the next two
// Layout values as Left and Top, so objects must be read before any connection labels.
void readItems(LayoutReader &reader, PositionReader &positions, ConnectQuestion &question)
{
    const qint32 connectors = reader.readCount(LayoutStringBytes + 1);
    for (qint32 i = 0; i < connectors; ++i) {
        Connector connector;
        connector.Name = ReadString(reader.stream());
        connector.Kind = ReadByte(reader.stream());
        // A kind byte at or past ConnectorKindCount becomes Undirected, so the kind kept is always
        // one the enum names.
        if (connector.Kind >= ConnectorKindCount)
            connector.Kind = quint8(ConnectorKind::Undirected);
        question.Connectors.append(connector);
    }
    const qint32 objects = reader.readCount(LayoutStringBytes);
    for (qint32 i = 0; i < objects; ++i) {
        ConnectObject object;
        object.Caption = ReadString(reader.stream());
        object.Left = positions.next();
        object.Top = positions.next();
        question.Objects.append(object);
    }
}

// A connection is kept only when both object indexes and the connector index fall inside the lists
// already read; with no objects, every connection fails.
bool isValidConnection(const ConnectQuestion &question, const Connection &connection)
{
    const auto objects = question.Objects.size();
    return connection.FirstObject >= 0 && connection.FirstObject < objects
           && connection.SecondObject >= 0 && connection.SecondObject < objects
           && connection.Connector >= 0 && connection.Connector < question.Connectors.size();
}

void readConnections(LayoutReader &reader, PositionReader &positions, ConnectQuestion &question)
{
    const qint32 count = reader.readCount(3 * LayoutIntegerBytes + 1);
    for (qint32 i = 0; i < count; ++i) {
        Connection connection;
        connection.FirstObject = ReadInteger(reader.stream());
        connection.SecondObject = ReadInteger(reader.stream());
        connection.Connector = ReadInteger(reader.stream());
        connection.Forward = ReadBoolean(reader.stream());
        // Label positions are taken before the validity check. A dropped connection therefore
        // still uses up its two Layout values, and the labels of later connections stay aligned.
        connection.LabelLeft = positions.next();
        connection.LabelTop = positions.next();
        if (isValidConnection(question, connection))
            question.Connections.append(connection);
    }
}

} // namespace

ConnectQuestion ReadConnectQuestion(const QByteArray &questionData, const QByteArray &answerData,
                                    const QByteArray &layout)
{
    ConnectQuestion question;
    // Each stream's emptiness is recorded so WriteConnectQuestion writes back only the streams
    // that were present.
    question.HasItems = !questionData.isEmpty();
    question.HasConnections = !answerData.isEmpty();
    question.HasLayout = !layout.isEmpty();
    // One PositionReader is shared by both passes. With two objects and one connection, the Layout
    // is read as Left, Top of object 0, Left, Top of object 1, then LabelLeft, LabelTop of the
    // connection.
    PositionReader positions(layout);
    if (question.HasItems) {
        LayoutReader reader(questionData);
        readItems(reader, positions, question);
        question.ItemsTrailing = reader.takeRest();
    }
    // When the question stream is empty no objects exist, so label positions start at the front of
    // the Layout and isValidConnection rejects every connection.
    if (question.HasConnections) {
        LayoutReader reader(answerData);
        readConnections(reader, positions, question);
        question.ConnectionsTrailing = reader.takeRest();
    }
    // Whatever both passes left unread in the Layout is kept so it can be written back after the
    // positions.
    question.LayoutTrailing = positions.takeRest();
    return question;
}

ConnectStreams WriteConnectQuestion(const ConnectQuestion &question)
{
    ConnectStreams streams;
    // Positions from both lists go into one Layout writer, in the same order ReadConnectQuestion
    // takes them.
    LayoutWriter layout;
    if (question.HasItems) {
        LayoutWriter items;
        WriteInteger(items.stream(), static_cast<qint32>(question.Connectors.size()));
        for (qsizetype i = 0; i < question.Connectors.size(); ++i) {
            const Connector &connector = question.Connectors.at(i);
            WriteStringField(u"name of connector %1"_s.arg(i + 1), connector.Name, items.stream());
            WriteByte(items.stream(), connector.Kind);
        }
        WriteInteger(items.stream(), static_cast<qint32>(question.Objects.size()));
        for (qsizetype i = 0; i < question.Objects.size(); ++i) {
            const ConnectObject &object = question.Objects.at(i);
            WriteStringField(u"caption of object %1"_s.arg(i + 1), object.Caption, items.stream());
            WriteInteger(layout.stream(), object.Left);
            WriteInteger(layout.stream(), object.Top);
        }
        // The trailing bytes kept on reading are appended after the parsed entries, so unparsed
        // data survives a read followed by a write.
        items.writeRaw(question.ItemsTrailing);
        streams.QuestionData = items.bytes();
    }
    if (question.HasConnections) {
        LayoutWriter connections;
        WriteInteger(connections.stream(), static_cast<qint32>(question.Connections.size()));
        for (const Connection &connection : question.Connections) {
            WriteInteger(connections.stream(), connection.FirstObject);
            WriteInteger(connections.stream(), connection.SecondObject);
            WriteInteger(connections.stream(), connection.Connector);
            WriteBoolean(connections.stream(), connection.Forward);
            WriteInteger(layout.stream(), connection.LabelLeft);
            WriteInteger(layout.stream(), connection.LabelTop);
        }
        connections.writeRaw(question.ConnectionsTrailing);
        streams.AnswerData = connections.bytes();
    }
    // Without HasLayout the collected positions are discarded and the Layout stream stays empty.
    if (question.HasLayout) {
        layout.writeRaw(question.LayoutTrailing);
        streams.Layout = layout.bytes();
    }
    return streams;
}
