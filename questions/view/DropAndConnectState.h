#pragma once

#include <ConnectGeometry.h>
#include <QuestionLayouts.h>

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// What the drop-and-connect frame takes from its question: copied, so the frame keeps no
// reference to a question it does not own.
struct DropAndConnectQuestionFields
{
    QString ConnectorsTitle;
    qint32 ObjectWidth = 90;
    qint32 ObjectHeight = 70;
    qint32 Points = 0;
    QByteArray QuestionData;  // ConnectQuestionItems
    QByteArray AnswerData;    // ConnectAnswer
    QByteArray Layout;        // ConnectObjectLayout

    // The fields of a question worth points made of written streams, in the default sizes.
    static DropAndConnectQuestionFields FromStreams(const ConnectStreams &streams, qint32 points);
};

// The answering state of one drop-and-connect question: the object boxes with their
// positions in the drag area's content (not in the scrolled viewport), the connectors, the
// candidate's connections with their label positions, the selections, the response stream
// and the scoring rule. The geometry (anchors, routing, label texts) is ConnectGeometry's;
// label sizes come from the measuring function the frame hands in (its label font).
class DropAndConnectState
{
public:
    // The size of a label showing text, in the normal or the bold font.
    using LabelMeasure = std::function<QSize(const QString &text, bool bold)>;

    struct ObjectBox
    {
        QString Caption;
        QPoint Position;
    };
    struct ConnectionRecord
    {
        qint32 First = 0;
        qint32 Second = 0;
        qint32 Connector = 0;
        quint8 Direction = 1;  // 1: from the first object to the second
        quint8 Side = 0;       // 1: the first object lies to the right of the label
        QPoint Label;          // the label's position while it is not selected
        QString LabelText;
        QSize LabelSize;       // of LabelText in the normal (not bold) font
    };
    enum class ChooseResult { Added, NeedsTwoObjects, Refused };

    // Boxes larger than this are not made: the sizes come from the file.
    static constexpr qint32 MaxObjectSide = 2000;
    // Positions further out than this in a response refuse it.
    static constexpr qint32 MaxPosition = 1000000;

    // A connector's caption: the name without leading and trailing blanks and control
    // characters, cut to 100 characters; the kinds One to
    // One, One to Many and Many to Many show their kind's name instead.
    static QString ConnectorCaption(const QString &name, quint8 kind);

    explicit DropAndConnectState(LabelMeasure measure);
    DropAndConnectState(const DropAndConnectState &) = delete;
    DropAndConnectState &operator=(const DropAndConnectState &) = delete;

    // Reads the connectors and objects; every box stands on its grid place. throws EReadError
    void Start(const DropAndConnectQuestionFields &question);
    void Clear();

    const DropAndConnectQuestionFields &Question() const { return m_question; }
    QSize ObjectSize() const { return m_objectSize; }
    // A size change moves the boxes that stand on their grid place to their new grid place.
    void SetObjectSize(int width, int height);
    const QList<ObjectBox> &Objects() const { return m_objects; }
    QRect ObjectRect(int index) const;
    // The connectors with their captions (trimmed and cut, or the kind's name).
    const QList<Connector> &Connectors() const { return m_connectors; }
    // The connectors' names as the question stores them, as the connectors window lists them.
    const QStringList &ConnectorNamesAsRead() const { return m_connectorNamesAsRead; }
    const std::vector<ConnectionRecord> &Connections() const { return m_connections; }
    QList<int> ConnectionsOf(int object) const;

    int FirstSelected() const { return m_firstSelected; }
    int SecondSelected() const { return m_secondSelected; }
    bool IsObjectSelected(int index) const { return index == m_firstSelected || index == m_secondSelected; }
    int SelectedConnection() const { return m_selectedConnection; }
    bool Answered() const { return m_answered; }
    // While the answer shows the candidate changes nothing.
    void SetLocked(bool value) { m_isLocked = value; }
    bool IsLocked() const { return m_isLocked; }

    // A mouse press on a box, with or without Shift.
    void PressObject(int index, bool shift);
    // A connector chosen in the connectors window: joins the two selected objects.
    ChooseResult ChooseConnector(int connector);
    // Refused (false) for an index outside the lists and for an object joined to itself.
    bool AddConnection(int first, int second, bool atMidpoint, QPoint labelPosition, quint8 direction,
                       int connector);
    // Selects a connection's label (-1: none); nothing while locked.
    void SelectConnection(int index);
    bool CanReverse() const;
    bool ReverseDirection();
    bool DeleteConnection();
    bool MoveObject(int index, QPoint position);
    // position: where the label now stands as shown (bold while selected).
    bool MoveLabel(int index, QPoint position);

    // The label's box as shown: bold and kept centred while selected.
    QRect LabelRect(int index) const;
    ConnectGeometry::Route RouteOf(int index) const;

    // Every box back to its grid place, no selection, no connection, unanswered.
    void Reset();
    // Resets, then restores a response from its start. A response naming an object or
    // connector the question does not have, joining an object to itself, or placing
    // anything past MaxPosition is refused as a whole: the state stays reset and false is
    // returned. throws EReadError for a response shorter than its counts
    bool LoadResponse(const QByteArray &response);
    QByteArray SaveResponse() const;

    // Each correct connection is matched by one candidate connection at most; every
    // candidate connection left unmatched costs as much as a match earns.
    qint32 EarnedPoints() const;
    QString ResponseSummary() const;
    QString ResponseText() const;

protected:
    bool addConnection(int first, int second, bool atMidpoint, QPoint labelPosition, quint8 direction,
                       int connector);
    // Appends a connection whose indexes the caller has checked and routes it.
    void appendConnection(int first, int second, bool atMidpoint, QPoint labelPosition, quint8 direction,
                          int connector);
    void layOut(int index);
    // Sets the label's text and measures it.
    void setLabelText(ConnectionRecord &record, const QString &text) const;
    QString labelTextOf(const ConnectionRecord &record) const;
    bool validObject(int index) const { return index >= 0 && index < m_objects.size(); }
    // How far a label moves left when it turns bold, so that its centre stays.
    int boldShift(const QString &labelText) const;

    LabelMeasure m_measure;
    DropAndConnectQuestionFields m_question;
    QSize m_objectSize{90, 70};
    QList<ObjectBox> m_objects;
    QList<Connector> m_connectors;
    QStringList m_connectorNamesAsRead;
    std::vector<ConnectionRecord> m_connections;
    int m_firstSelected = -1;
    int m_secondSelected = -1;
    int m_selectedConnection = -1;
    bool m_answered = false;
    bool m_isLocked = false;

private:
    bool applyResponse(const QByteArray &response);
};
