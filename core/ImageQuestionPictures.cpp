/*
 * Draws the three pictures of an image question: the plain question, its stored answer and a
 * candidate's response, each over the decoded background. The question kind picks what goes on
 * top: moved picture pieces for select-and-place, green frames or a red cross-hair for
 * PointAndShotType, shaded polygons for hot areas. Object and area lists come from the question
 * data, answers from the answer data, and responses are parsed from the saved response bytes. When
 * the background is missing or cannot be decoded, every picture is null.
 */
#include "OXAPictures.h"

#include "OXAQuestions.h"
#include "OXAStream.h"
#include "PictureDrawing.h"
#include "QuestionLayouts.h"

#include <LayerPainting.h>
#include <PictureDecoder.h>

#include <QBuffer>
#include <QPainter>

namespace {


// Green draws the stored answer; red draws the cross-hair of a point response.
const QColor AnswerGreen(0x00, 0x7F, 0x00);
const QColor MarkerRed(0xFF, 0x00, 0x00);

QImage background(const TImageQuestion &question)
{
    // An empty picture gives a null image, which makes every Create function return null.
    if (question.Picture().isEmpty())
        return {};
    switch (question.PictureFormat()) {
    case 1:
        return DecodePicture(question.Picture(), PictureCoding::Gif, PictureDrawing::Limits());
    case 2:
        return DecodePicture(question.Picture(), PictureCoding::Jpeg, PictureDrawing::Limits());
    default:
        return {};
    }
}

quint8 kindOf(const TImageQuestion &question)
{
    // Only the low seven bits name the kind; the top bit is masked off before comparing with the
    // kind constants.
    return question.QuestionType() & 0x7F;
}

PixelEdges edgesOf(const PixelRect &rect)
{
    return {rect.Left, rect.Top, rect.Right, rect.Bottom};
}

QRect qrectOf(const PixelRect &rect)
{
    return PictureDrawing::EdgesRect(rect.Left, rect.Top, rect.Right, rect.Bottom);
}

// The per-record indexes of a select-and-place response, one per entry (missing ones -1); an
// index that names no entry counts as none.
QList<qint32> responseLinks(const QByteArray &response, qsizetype entryCount)
{
    // Every entry starts unlinked, so an empty or short response leaves the rest at -1.
    QList<qint32> links(entryCount, -1);
    if (response.isEmpty())
        return links;
    QBuffer stream;
    stream.setData(response);
    stream.open(QIODevice::ReadOnly);
    const qint32 count = ReadInteger(stream);
    // Four bytes per link are required up front, so a huge count fails before the loop instead of
    // reading past the data.
    if (count > 0)
        requireBytesLeft(stream, qint64(count) * 4);
    for (qint32 i = 0; i < count; ++i) {
        const qint32 link = ReadInteger(stream);
        // Links beyond the entry count are read but dropped. For example, with 3 entries and a
        // stored 2, 5, 0, 1, the result is 2, -1, 0.
        if (i < entryCount)
            links[i] = (link >= 0 && link < entryCount) ? link : -1;
    }
    return links;
}

void drawPlacements(QImage &result, const TImageQuestion &question, const QList<qint32> &links)
{
    const std::optional<PlaceObjectList> objects = ReadPlaceObjectList(question.QuestionData());
    if (!objects)
        return;
    // Sources are copied from this untouched copy, so a piece already painted over another target
    // is never copied a second time.
    const QImage copy = result.copy();
    QPainter painter(&result);
    for (qsizetype i = 0; i < objects->Objects.size(); ++i) {
        const qint32 link = i < links.size() ? links[i] : -1;
        const QRect target = qrectOf(objects->Objects[i].Bounds);
        if (target.width() <= 0 || target.height() <= 0)
            continue;
        // Entry i shows the picture inside the bounds of object link, scaled into its own bounds.
        // An unlinked source object with DragType 0 is blanked white instead.
        if (link >= 0 && link < objects->Objects.size()) {
            const QRect source = qrectOf(objects->Objects[link].Bounds);
            if (source.width() > 0 && source.height() > 0)
                painter.drawImage(target, copy, source);
        } else if (link < 0 && objects->Objects[i].Kind == quint8(PlaceObjectKind::SourceObject)
                   && question.DragType() == 0) {
            painter.fillRect(target, Qt::white);
        }
    }
}

void drawAreas(QImage &result, const TImageQuestion &question, const QList<bool> &shaded, const QColor &fill)
{
    const std::optional<HotAreaList> areas = ReadHotAreaList(question.QuestionData());
    if (!areas)
        return;
    QPainter painter(&result);
    QColor shade = fill;
    // Fills are drawn at low alpha, so the picture stays visible under a shaded area.
    shade.setAlpha(60);
    const QColor outline(0, 0, 0, 40);
    for (qsizetype i = 0; i < areas->Areas.size(); ++i) {
        // Areas past the end of shaded stay unfilled, so an empty list draws outlines only.
        const bool filled = i < shaded.size() && shaded[i];
        DrawAreaPolygon(painter, edgesOf(areas->Areas[i]), filled ? shade : QColor(), outline);
    }
}

qsizetype areaCount(const TImageQuestion &question)
{
    const std::optional<HotAreaList> areas = ReadHotAreaList(question.QuestionData());
    return areas ? areas->Areas.size() : 0;
}

QList<bool> responseSelection(const QByteArray &response, qsizetype areas)
{
    QList<bool> selected(areas, false);
    if (response.isEmpty())
        return selected;
    QBuffer stream;
    stream.setData(response);
    stream.open(QIODevice::ReadOnly);
    const qint32 count = ReadInteger(stream);
    // Each flag takes one byte, so count bytes must be left.
    if (count > 0)
        requireBytesLeft(stream, count);
    for (qint32 i = 0; i < count; ++i) {
        const bool value = ReadBoolean(stream);
        if (i < areas)
            selected[i] = value;
    }
    return selected;
}

void drawMarker(QImage &result, int x, int y)
{
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The marker is a 25-pixel square centred on (x, y), clipped to the picture so that a point
    // near an edge draws only in part.
    painter.setClipRect(QRect(x - 12, y - 12, 25, 25).intersected(result.rect()));
    painter.translate(x - 12, y - 12);
    painter.fillRect(12, 0, 1, 25, MarkerRed);
    painter.fillRect(0, 12, 25, 1, MarkerRed);
    painter.setPen(QPen(MarkerRed, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRect(2, 2, 20, 20));
}

} // namespace

QImage CreateQuestionPicture(const TImageQuestion &question)
{
    QImage result = background(question);
    if (result.isNull())
        return {};
    // Only hot-area questions get extra drawing here; every area is outlined and none is filled.
    if (kindOf(question) == HotAreaType)
        drawAreas(result, question, {}, QColor());
    return result;
}

QImage CreateAnswerPicture(const TImageQuestion &question)
{
    QImage result = background(question);
    if (result.isNull())
        return {};
    switch (kindOf(question)) {
    case SelectAndPlaceType: {
        const std::optional<PlaceObjectList> objects = ReadPlaceObjectList(question.QuestionData());
        if (!objects)
            break;
        const std::optional<PlaceAnswerLinks> answer = ReadPlaceAnswerLinks(question.AnswerData(), *objects);
        // If the stored links cannot be read, the reset links of the object list are drawn
        // instead.
        drawPlacements(result, question, answer ? answer->Links : ResetPlaceAnswerLinks(*objects).Links);
        break;
    }
    case PointAndShotType:
        if (const std::optional<PointAnswerRect> answer = ReadPointAnswerRect(question.AnswerData())) {
            QPainter painter(&result);
            const PixelRect &r = answer->Rect;
            DrawPixelFrame(painter, {r.Left, r.Top, r.Right, r.Bottom}, AnswerGreen);
            using PictureDrawing::MovedEdge;
            // A second frame one pixel outside the first makes the answer outline two pixels
            // thick.
            const PixelEdges outside{MovedEdge(r.Left, -1), MovedEdge(r.Top, -1), MovedEdge(r.Right, 1), MovedEdge(r.Bottom, 1)};
            DrawPixelFrame(painter, outside, AnswerGreen);
        }
        break;
    case HotAreaType: {
        const qsizetype areas = areaCount(question);
        const std::optional<HotAreaAnswerFlags> flags = ReadHotAreaAnswerFlags(question.AnswerData(), areas);
        // Areas flagged correct are shaded green; unreadable flags leave all areas unshaded.
        drawAreas(result, question, flags ? flags->Correct : QList<bool>(), AnswerGreen);
        break;
    }
    default:
        break;
    }
    return result;
}

QImage CreateResponsePicture(const TImageQuestion &question, const QByteArray &response)
{
    QImage result = background(question);
    if (result.isNull())
        return {};
    switch (kindOf(question)) {
    case SelectAndPlaceType: {
        const std::optional<PlaceObjectList> objects = ReadPlaceObjectList(question.QuestionData());
        if (objects)
            drawPlacements(result, question, responseLinks(response, objects->Objects.size()));
        break;
    }
    case PointAndShotType:
        if (!response.isEmpty()) {
            QBuffer stream;
            stream.setData(response);
            stream.open(QIODevice::ReadOnly);
            const qint32 x = ReadInteger(stream);
            const qint32 y = ReadInteger(stream);
            // The marker is drawn only for a point at most 12 pixels beyond the picture's edges,
            // where part of it can show.
            if (x > -13 && y > -13 && x < result.width() + 13 && y < result.height() + 13)
                drawMarker(result, x, y);
        }
        break;
    case HotAreaType:
        // The candidate's selected areas are shaded black.
        drawAreas(result, question, responseSelection(response, areaCount(question)), Qt::black);
        break;
    default:
        break;
    }
    return result;
}
