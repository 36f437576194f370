/*
 * Paints the bitmaps of a drop and connect question: the question picture, with its boxes on the
 * grid and a connector panel, and the answer and response pictures. The answer and response
 * pictures both go through drawConnections with a Placement. The answer takes box positions and
 * connections from the stored answer data. The response starts from the grid places and overwrites
 * them with the positions and connections read from the response bytes. Connections whose indexes
 * fall outside the lists are dropped before drawing. Any object size, position or bitmap out of
 * range gives a null image.
 */
#include "OXAPictures.h"

#include "ConnectGeometry.h"
#include "OXAQuestions.h"
#include "OXAStream.h"
#include "PictureColors.h"
#include "PictureDrawing.h"
#include "QuestionLayouts.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPainter>

using namespace PictureDrawing;

namespace {

// Object boxes larger than this are not drawn: the sizes come from the file.
constexpr qint32 MaxObjectSide = 2000;

// Checked first by all three picture functions, so a zero, negative or oversized box gives a null
// image instead of a huge bitmap.
bool objectSizeAllowed(const TDropAndConnectQuestion &question)
{
    return question.ObjectWidth() > 0 && question.ObjectHeight() > 0 && question.ObjectWidth() <= MaxObjectSide
        && question.ObjectHeight() <= MaxObjectSide;
}

void drawObjectBox(QPainter &painter, const QRect &box, const QString &caption, const QFont &font)
{
    DrawPushButton(painter, box, PictureColors::BtnFace());
    DrawWrappedText(painter, box.adjusted(4, 0, -4, 0), caption, font, PictureColors::WindowText(), true);
}

// Object indexes point into Placement::objects and connector into the question's connectors. Only
// connections that passed validConnection are stored, so drawConnections indexes them without
// checks.
struct PlacedConnection
{
    int first = 0;
    int second = 0;
    int connector = 0;
    bool forward = true;
    QPoint label;
};

// objects runs parallel to the question's objects: drawConnections takes the caption of object i
// for box i.
struct Placement
{
    QList<QPoint> objects;
    QList<PlacedConnection> connections;
};

// The size of each connector's label, measured once however many connections use it.
QList<QSize> labelSizes(const QList<Connector> &connectors, const QFont &font)
{
    const QFontMetrics metrics(font);
    QList<QSize> sizes;
    sizes.reserve(connectors.size());
    for (const Connector &connector : connectors) {
        // The size list is indexed by connector position, which is how drawConnections looks a
        // label's size up.
        const QString text = ConnectGeometry::PictureLabelMeasureText(connector.Name, connector.Kind);
        sizes.append(QSize(metrics.horizontalAdvance(text), metrics.height()));
    }
    return sizes;
}

// Positions further out than this give no picture (they come from files and responses).
constexpr int MaxPosition = 1000000;

bool positionAllowed(QPoint point)
{
    return qAbs(point.x()) <= MaxPosition && qAbs(point.y()) <= MaxPosition;
}

QImage drawConnections(const TDropAndConnectQuestion &question, const ConnectQuestion &items,
                       const Placement &placement)
{
    // Every position is checked before any rectangle is built, so the area arithmetic below stays
    // far from int overflow.
    for (const QPoint &position : placement.objects)
        if (!positionAllowed(position))
            return {};
    for (const PlacedConnection &c : placement.connections)
        if (!positionAllowed(c.label))
            return {};
    const QSize box(question.ObjectWidth(), question.ObjectHeight());
    QList<QRect> extent;
    for (const QPoint &position : placement.objects)
        extent.append(QRect(position, box));
    const QFont font = ArialFont(9);
    const QList<QSize> sizes = labelSizes(items.Connectors, font);
    QList<QRect> labels;
    for (const PlacedConnection &c : placement.connections) {
        labels.append(QRect(c.label, sizes[c.connector]));
        // Labels join the boxes in the extent, so a label placed beyond every box still fits
        // inside the bitmap.
        extent.append(labels.last());
    }
    const ConnectGeometry::PictureArea area = ConnectGeometry::AnswerPictureArea(extent);
    QImage result = NewBitmap(area.size.width(), area.size.height(), PictureColors::Window());
    if (result.isNull())
        return {};
    QPainter painter(&result);
    FrameRect(painter, result.rect(), PictureColors::BtnShadow());
    // Translated only after the frame is drawn, so the frame stays on the bitmap's edge while the
    // content moves to start at (10, 10).
    painter.translate(area.shift);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(font);
    for (qsizetype i = 0; i < placement.connections.size(); ++i) {
        const PlacedConnection &c = placement.connections[i];
        const QRect first(placement.objects[c.first], box);
        const QRect second(placement.objects[c.second], box);
        const ConnectGeometry::Route route = ConnectGeometry::RouteConnection(first, second, labels[i]);
        painter.setPen(QPen(PictureColors::WindowText(), 2));
        painter.drawLine(route.lineOneFrom, route.lineOneTo);
        painter.drawLine(route.lineTwoFrom, route.lineTwoTo);
        const Connector &connector = items.Connectors[c.connector];
        painter.setPen(PictureColors::WindowText());
        // The rectangle is made very wide so that the label text is never wrapped or cut on the
        // right.
        painter.drawText(QRect(labels[i].topLeft(), QSize(100000, labels[i].height())), Qt::AlignLeft | Qt::AlignTop,
                         ConnectGeometry::LabelText(connector.Name, connector.Kind, route.side, c.forward));
    }
    // Boxes are painted after every line and label, so they lie on top of the line ends.
    for (qsizetype i = 0; i < placement.objects.size(); ++i)
        drawObjectBox(painter, QRect(placement.objects[i], box), items.Objects[i].Caption, font);
    return result;
}

// The indexes come from files and responses, so all three must name existing objects and an
// existing connector.
bool validConnection(const ConnectQuestion &items, qint32 first, qint32 second, qint32 connector)
{
    return first >= 0 && first < items.Objects.size() && second >= 0 && second < items.Objects.size()
        && connector >= 0 && connector < items.Connectors.size();
}

} // namespace

QImage CreateQuestionPicture(const TDropAndConnectQuestion &question)
{
    if (!objectSizeAllowed(question))
        return {};
    // No answer data or layout is passed: this picture needs only captions and connector names and
    // places every box on the grid.
    const ConnectQuestion items = ReadConnectQuestion(question.QuestionData(), {}, {});
    const int width = ConnectGeometry::QuestionPictureWidth;
    QImage result = NewBitmap(width, ConnectGeometry::QuestionPictureHeight(question.ObjectHeight()),
                              PictureColors::Window());
    if (result.isNull())
        return {};
    QPainter painter(&result);
    FrameRect(painter, result.rect(), PictureColors::BtnShadow());
    const QFont boxFont = ArialFont(9);
    for (qsizetype i = 0; i < items.Objects.size(); ++i) {
        const QPoint place = ConnectGeometry::GridPlace(int(i), question.ObjectWidth(), question.ObjectHeight());
        drawObjectBox(painter, QRect(place, QSize(question.ObjectWidth(), question.ObjectHeight())),
                      items.Objects[i].Caption, boxFont);
    }

    // The connector panel, over any object that reaches under it.
    const QFont listFont = ArialFont(10);
    // The list is 196 wide and its text starts 4 in, so 188 leaves the same 4 pixels on the right.
    constexpr int column = 188;
    QList<int> heights;
    for (const Connector &connector : items.Connectors)
        heights.append(WrappedTextHeight(connector.Name, listFont, column));
    // The panel is 200 wide and ends 5 pixels from the right edge: 600 - 205 = 395 to 595.
    const QRect panel(width - 205, 5, 200, ConnectGeometry::ConnectorPanelHeight(heights));
    painter.fillRect(panel, PictureColors::BtnFace());
    DrawRaisedEdge(painter, panel);
    const QRect title(panel.left() + 2, panel.top() + 2, panel.width() - 4, 15);
    painter.fillRect(title, PictureColors::InactiveCaption());
    painter.save();
    painter.setFont(ArialFont(8, true));
    painter.setPen(PictureColors::InactiveCaptionText());
    painter.drawText(title.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, question.ConnectorsTitle());
    painter.restore();
    // The list runs from 2 pixels below the title strip to one pixel above the panel's bottom
    // edge.
    const QRect list(title.left(), title.bottom() + 2, title.width(), panel.bottom() - 1 - (title.bottom() + 2));
    painter.fillRect(list, PictureColors::Window());
    FrameRect(painter, list, PictureColors::BtnShadow());
    int y = list.top() + 4;
    for (qsizetype i = 0; i < items.Connectors.size(); ++i) {
        const QRect text(list.left() + 4, y, column, heights[i]);
        // Odd rows get the alternate background, widened 1 pixel sideways and 2 up and down into
        // the 4-pixel gap between rows.
        if (i % 2 == 1)
            painter.fillRect(text.adjusted(-1, -2, 1, 2), PictureColors::AlternateRow());
        painter.save();
        painter.setFont(listFont);
        painter.setPen(PictureColors::WindowText());
        painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, items.Connectors[i].Name);
        painter.restore();
        // The step of height plus 4 matches the 4 per row that ConnectorPanelHeight counts, so the
        // rows fit the panel.
        y += heights[i] + 4;
    }
    return result;
}

QImage CreateAnswerPicture(const TDropAndConnectQuestion &question)
{
    // Unlike the question picture, the answer and response pictures give nothing for an empty
    // question record.
    if (question.QuestionData().isEmpty() || !objectSizeAllowed(question))
        return {};
    const ConnectQuestion items = ReadConnectQuestion(question.QuestionData(), question.AnswerData(), question.Layout());
    Placement placement;
    for (const ConnectObject &object : items.Objects)
        placement.objects.append(QPoint(object.Left, object.Top));
    for (const Connection &c : items.Connections) {
        if (validConnection(items, c.FirstObject, c.SecondObject, c.Connector))
            placement.connections.append({c.FirstObject, c.SecondObject, c.Connector, c.Forward,
                                          QPoint(c.LabelLeft, c.LabelTop)});
    }
    return drawConnections(question, items, placement);
}

QImage CreateResponsePicture(const TDropAndConnectQuestion &question, const QByteArray &response)
{
    if (question.QuestionData().isEmpty() || !objectSizeAllowed(question))
        return {};
    const ConnectQuestion items = ReadConnectQuestion(question.QuestionData(), {}, {});
    Placement placement;
    for (qsizetype i = 0; i < items.Objects.size(); ++i)
        placement.objects.append(ConnectGeometry::GridPlace(int(i), question.ObjectWidth(), question.ObjectHeight()));
    if (!response.isEmpty()) {
        QBuffer stream;
        stream.setData(response);
        stream.open(QIODevice::ReadOnly);
        // The response holds each object's left and top in object order, then the connection
        // count, then each connection's first, second, connector, forward flag, label left and
        // label top.
        for (QPoint &position : placement.objects) {
            const qint32 left = ReadInteger(stream);
            position = QPoint(left, ReadInteger(stream));
        }
        const qint32 count = ReadInteger(stream);
        // 21 bytes per connection matches the record read below: five integers and the flag. The
        // whole count is required at once, before any record is read.
        if (count > 0)
            requireBytesLeft(stream, qint64(count) * 21);
        for (qint32 i = 0; i < count; ++i) {
            PlacedConnection c;
            const qint32 first = ReadInteger(stream);
            const qint32 second = ReadInteger(stream);
            const qint32 connector = ReadInteger(stream);
            c.forward = ReadBoolean(stream);
            const qint32 left = ReadInteger(stream);
            c.label = QPoint(left, ReadInteger(stream));
            // The whole record is read before the check, so a rejected connection still leaves the
            // stream at the start of the next one.
            if (!validConnection(items, first, second, connector))
                continue;
            c.first = first;
            c.second = second;
            c.connector = connector;
            placement.connections.append(c);
        }
    }
    return drawConnections(question, items, placement);
}
