// The layouts of the picture kinds: select and place, point and shot, hot area.

#include "QuestionLayouts.h"

#include "LayoutIO.h"
#include "OXAStream.h"

namespace {

// Four integers, Left, Top, Right, Bottom, in the order readRect and writeRect both use.
constexpr qint64 RectBytes = 4 * LayoutIntegerBytes;

PixelRect readRect(QIODevice &stream)
{
    PixelRect rect;
    rect.Left = ReadInteger(stream);
    rect.Top = ReadInteger(stream);
    rect.Right = ReadInteger(stream);
    rect.Bottom = ReadInteger(stream);
    return rect;
}

void writeRect(QIODevice &stream, const PixelRect &rect)
{
    WriteInteger(stream, rect.Left);
    WriteInteger(stream, rect.Top);
    WriteInteger(stream, rect.Right);
    WriteInteger(stream, rect.Bottom);
}

// The range is checked before the kind, so an out-of-range index answers false rather than
// reaching at().
bool isSourceObject(const PlaceObjectList &objects, qint32 index)
{
    return index >= 0 && index < objects.Objects.size()
           && objects.Objects.at(index).Kind == quint8(PlaceObjectKind::SourceObject);
}

// A source object starts linked to itself and any other entry to -1; for kinds source, place,
// source this gives 0, -1, 2.
qint32 resetLink(const PlaceObjectList &objects, qint32 index)
{
    return isSourceObject(objects, index) ? index : -1;
}

// A place holds a source object or none; a source object its own index, -1 or (as stored)
// another entry of the list.
qint32 checkedLink(const PlaceObjectList &objects, qint32 index, qint32 link)
{
    // For a source object, any stored link from -1 up to the list size is kept, otherwise it falls
    // back to its own index; in a list of 3, a source at 0 stored with link 7 gets 0.
    if (objects.Objects.at(index).Kind == quint8(PlaceObjectKind::SourceObject)) {
        const bool isInList = link >= -1 && link < objects.Objects.size();
        return isInList ? link : index;
    }
    // A place keeps its link only if it names a source object; a link to another place, or one out
    // of range, becomes -1.
    return isSourceObject(objects, link) ? link : -1;
}

} // namespace

// ---- select and place ------------------------------------------------------------------

std::optional<PlaceObjectList> ReadPlaceObjectList(const QByteArray &stream)
{
    // An empty stream means the list is absent, which nullopt keeps apart from a stored list of
    // zero objects.
    if (stream.isEmpty())
        return std::nullopt;
    LayoutReader reader(stream);
    PlaceObjectList list;
    // One stored object is a kind byte, a group integer and a rectangle.
    const qint32 count = reader.readCount(1 + LayoutIntegerBytes + RectBytes);
    for (qint32 i = 0; i < count; ++i) {
        PlaceObject object;
        object.Kind = ReadByte(reader.stream());
        object.Group = ReadInteger(reader.stream());
        object.Bounds = readRect(reader.stream());
        list.Objects.append(object);
    }
    list.Trailing = reader.takeRest();
    return list;
}

QByteArray WritePlaceObjectList(const PlaceObjectList &list)
{
    LayoutWriter writer;
    WriteInteger(writer.stream(), static_cast<qint32>(list.Objects.size()));
    for (const PlaceObject &object : list.Objects) {
        WriteByte(writer.stream(), object.Kind);
        WriteInteger(writer.stream(), object.Group);
        writeRect(writer.stream(), object.Bounds);
    }
    writer.writeRaw(list.Trailing);
    return writer.bytes();
}

// Builds the starting answer, one link per object, each from resetLink.
PlaceAnswerLinks ResetPlaceAnswerLinks(const PlaceObjectList &objects)
{
    PlaceAnswerLinks answer;
    for (qint32 i = 0; i < objects.Objects.size(); ++i)
        answer.Links.append(resetLink(objects, i));
    return answer;
}

std::optional<PlaceAnswerLinks> ReadPlaceAnswerLinks(const QByteArray &stream,
                                                     const PlaceObjectList &objects)
{
    if (stream.isEmpty())
        return std::nullopt;
    LayoutReader reader(stream);
    const qint32 count = reader.readCount(LayoutIntegerBytes);
    PlaceAnswerLinks answer;
    for (qint32 i = 0; i < count; ++i) {
        const qint32 link = ReadInteger(reader.stream());
        // Links past the object count are still read, to move past their bytes, but are dropped.
        if (i < objects.Objects.size())
            answer.Links.append(checkedLink(objects, i, link));
    }
    // Objects with no stored link get their reset link, so the answer always has exactly one link
    // per object; 2 stored links for 4 objects leaves objects 2 and 3 reset.
    for (qint32 i = static_cast<qint32>(answer.Links.size()); i < objects.Objects.size(); ++i)
        answer.Links.append(resetLink(objects, i));
    answer.Trailing = reader.takeRest();
    return answer;
}

QByteArray WritePlaceAnswerLinks(const PlaceAnswerLinks &answer)
{
    LayoutWriter writer;
    // The count written is the number of links, which after ReadPlaceAnswerLinks equals the object
    // count.
    WriteInteger(writer.stream(), static_cast<qint32>(answer.Links.size()));
    for (const qint32 link : answer.Links)
        WriteInteger(writer.stream(), link);
    writer.writeRaw(answer.Trailing);
    return writer.bytes();
}

// ---- point and shot --------------------------------------------------------------------

std::optional<PointAnswerRect> ReadPointAnswerRect(const QByteArray &stream)
{
    if (stream.isEmpty())
        return std::nullopt;
    LayoutReader reader(stream);
    PointAnswerRect answer;
    // The answer is a single rectangle with no count before it.
    answer.Rect = readRect(reader.stream());
    answer.Trailing = reader.takeRest();
    return answer;
}

QByteArray WritePointAnswerRect(const PointAnswerRect &answer)
{
    LayoutWriter writer;
    writeRect(writer.stream(), answer.Rect);
    writer.writeRaw(answer.Trailing);
    return writer.bytes();
}

// ---- hot area --------------------------------------------------------------------------

std::optional<HotAreaList> ReadHotAreaList(const QByteArray &stream)
{
    if (stream.isEmpty())
        return std::nullopt;
    LayoutReader reader(stream);
    HotAreaList list;
    // Each area is stored as just one rectangle.
    const qint32 count = reader.readCount(RectBytes);
    for (qint32 i = 0; i < count; ++i)
        list.Areas.append(readRect(reader.stream()));
    list.Trailing = reader.takeRest();
    return list;
}

QByteArray WriteHotAreaList(const HotAreaList &list)
{
    LayoutWriter writer;
    WriteInteger(writer.stream(), static_cast<qint32>(list.Areas.size()));
    for (const PixelRect &area : list.Areas)
        writeRect(writer.stream(), area);
    writer.writeRaw(list.Trailing);
    return writer.bytes();
}

std::optional<HotAreaAnswerFlags> ReadHotAreaAnswerFlags(const QByteArray &stream, qsizetype areaCount)
{
    if (stream.isEmpty())
        return std::nullopt;
    LayoutReader reader(stream);
    // One boolean byte per flag.
    const qint32 count = reader.readCount(1);
    HotAreaAnswerFlags answer;
    for (qint32 i = 0; i < count; ++i) {
        const bool isCorrect = ReadBoolean(reader.stream());
        // Flags past areaCount are read but dropped.
        if (i < areaCount)
            answer.Correct.append(isCorrect);
    }
    // Missing flags are false, so the result has exactly areaCount entries; with areaCount 3 and
    // one stored true flag, the answer is true, false, false.
    while (answer.Correct.size() < areaCount)
        answer.Correct.append(false);
    answer.Trailing = reader.takeRest();
    return answer;
}

QByteArray WriteHotAreaAnswerFlags(const HotAreaAnswerFlags &answer)
{
    LayoutWriter writer;
    // The count is the number of flags held, not re-checked against the area list.
    WriteInteger(writer.stream(), static_cast<qint32>(answer.Correct.size()));
    for (const bool isCorrect : answer.Correct)
        WriteBoolean(writer.stream(), isCorrect);
    writer.writeRaw(answer.Trailing);
    return writer.bytes();
}
