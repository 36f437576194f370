/*
 * Builds image and drop-and-connect questions in memory and checks single pixels of the pictures
 * drawn for the question, the stored answer and a candidate's response. The helpers paint a white
 * GIF background, which can carry coloured blocks, and wrap it in a TImageQuestion with picture
 * format 1. Object lists, hot areas and answer links are attached through the matching Write
 * functions. Responses are assembled by hand with ByteBuilder so that out-of-range and oversized
 * records reach CreateResponsePicture. When OXA_PICTURE_DUMP is set, two drop-and-connect pictures
 * are saved as PNG files for inspection.
 */
#include <Exceptions.h>
#include <OXAPictures.h>
#include <OXAQuestions.h>
#include <OXAStream.h>
#include <PictureDecoder.h>
#include <PictureColors.h>
#include <QuestionLayouts.h>

#include <ByteBuilder.h>
#include <GifWriter.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QRgb White = qRgb(255, 255, 255);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Blue = qRgb(0, 0, 255);
// The point-and-shot answer frame is expected in exactly this half-intensity green, so a
// full-intensity green would fail those checks.
const QRgb Green = qRgb(0, 0x7F, 0);

// RGB32 keeps every pixel opaque, so pixel() results compare directly with qRgb constants. The
// paint callback runs after the white fill and before encoding, so painted blocks become part of
// the GIF picture.
QByteArray backgroundGif(int width, int height, const std::function<void(QImage &)> &paint = {})
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (paint)
        paint(image);
    return writeTestGif(image);
}

// The rectangle is half-open: the right and bottom edges are excluded. For example, fill(image, 0,
// 0, 10, 10, Red) colours x and y from 0 to 9.
void fill(QImage &image, int left, int top, int right, int bottom, QRgb colour)
{
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            image.setPixel(x, y, colour);
}

// Format 1 is the value these tests pair with GIF bytes; ImagePicturesWithoutPictureGiveNothing
// shows that format 7 yields a null image.
std::unique_ptr<TImageQuestion> imageQuestion(quint8 kind, const QByteArray &picture)
{
    auto question = std::make_unique<TImageQuestion>(kind);
    question->SetPictureFormat(1);
    question->SetPicture(picture);
    return question;
}

// Objects O0 (red) and O1 (blue) on top, places P2 and P3 below them.
std::unique_ptr<TImageQuestion> selectAndPlace()
{
    auto question = imageQuestion(2, backgroundGif(20, 20, [](QImage &image) {
        fill(image, 0, 0, 10, 10, Red);
        fill(image, 10, 0, 20, 10, Blue);
    }));
    PlaceObjectList list;
    // The two records whose first field is 1 cover the red and blue blocks on the top row. The two
    // whose first field is 2 cover the lower-left and lower-right quarters, so each pixel sampled
    // below falls in exactly one record.
    list.Objects = {{1, 0, {0, 0, 10, 10}}, {1, 0, {10, 0, 20, 10}}, {2, 0, {0, 10, 10, 20}}, {2, 0, {10, 10, 20, 20}}};
    question->SetQuestionData(WritePlaceObjectList(list));
    PlaceAnswerLinks links;
    links.Links = {0, -1, 1, -1};  // O1 belongs on P2
    question->SetAnswerData(WritePlaceAnswerLinks(links));
    return question;
}

QByteArray hotAreas()
{
    HotAreaList list;
    // Two 10 by 10 areas, x 2 to 12 and x 20 to 30, on the 40 by 20 background used below. Point
    // (6, 6) lies inside the first area, (25, 6) inside the second, and x = 2 lies on the first
    // area's left edge.
    list.Areas = {{2, 2, 12, 12}, {20, 2, 30, 12}};
    return WriteHotAreaList(list);
}

} // namespace

TEST(OXAPictures, SelectAndPlaceAnswerMovesPixelsAndLeavesTheHomeWhite)
{
    const auto question = selectAndPlace();
    const QImage asked = CreateQuestionPicture(*question);
    // The question picture shows each object at home and the places still empty.
    EXPECT_EQ(asked.pixel(15, 5), Blue);
    EXPECT_EQ(asked.pixel(5, 15), White);

    // Only O1 moves. Its block is redrawn at (5, 15), and its home at (15, 5) is painted white
    // rather than left showing the background picture.
    const QImage answer = CreateAnswerPicture(*question);
    ASSERT_EQ(answer.size(), QSize(20, 20));
    EXPECT_EQ(answer.pixel(5, 15), Blue) << "O1 drawn over P2";
    EXPECT_EQ(answer.pixel(15, 5), White) << "O1's home left white";
    EXPECT_EQ(answer.pixel(5, 5), Red) << "O0 stays at home";
    EXPECT_EQ(answer.pixel(15, 15), White);

    // Multiple instance: the object stays at home.
    question->SetDragType(1);
    // With drag type 1 the object is copied rather than moved, so its home pixel keeps its blue.
    EXPECT_EQ(CreateAnswerPicture(*question).pixel(15, 5), Blue);
}

TEST(OXAPictures, SelectAndPlaceResponseIgnoresIndexesOutsideTheRecords)
{
    const auto question = selectAndPlace();
    // O0 on P3, O1 at home, P2 names a record that does not exist.
    const QByteArray response = ByteBuilder().int32(4).int32(-1).int32(1).int32(99).int32(0).boolean(true);
    const QImage picture = CreateResponsePicture(*question, response);
    // The record for P3 holds 0, so O0's red is drawn at (15, 15) and O0's home turns white. The
    // 99 in P2's entry names no record, so P2 stays white instead of failing.
    EXPECT_EQ(picture.pixel(15, 15), Red);
    EXPECT_EQ(picture.pixel(5, 5), White);
    EXPECT_EQ(picture.pixel(15, 5), Blue);
    EXPECT_EQ(picture.pixel(5, 15), White);

    // A count of a million with no records after it makes the read throw EReadError rather than
    // return a picture.
    EXPECT_THROW((void)CreateResponsePicture(*question, ByteBuilder().int32(1000000)), EReadError);
}

TEST(OXAPictures, PointAndShotAnswerFrameAndClippedMarker)
{
    auto question = imageQuestion(3, backgroundGif(60, 60));
    PointAnswerRect rect;
    rect.Rect = {10, 10, 50, 50};
    question->SetAnswerData(WritePointAnswerRect(rect));
    const QImage answer = CreateAnswerPicture(*question);
    // The frame is two pixels wide and straddles each edge of the 10 to 50 rectangle: columns 9
    // and 10 on the left and 49 and 50 on the right are green, while 11 and 51 are white.
    EXPECT_EQ(answer.pixel(10, 30), Green);
    EXPECT_EQ(answer.pixel(9, 30), Green);
    EXPECT_EQ(answer.pixel(49, 30), Green);
    EXPECT_EQ(answer.pixel(50, 30), Green);
    EXPECT_EQ(answer.pixel(11, 30), White);
    EXPECT_EQ(answer.pixel(51, 30), White);

    // The marker at (5, 5) reaches past the top and left borders. Its arms are clipped to the
    // image instead of enlarging it, so the size stays 60 by 60.
    const QImage marker = CreateResponsePicture(*question, ByteBuilder().int32(5).int32(5).boolean(true));
    ASSERT_EQ(marker.size(), QSize(60, 60));
    EXPECT_EQ(marker.pixel(5, 0), Red) << "vertical line, clipped at the top";
    EXPECT_EQ(marker.pixel(0, 5), Red) << "horizontal line, clipped at the left";
    EXPECT_EQ(marker.pixel(17, 5), Red);
    EXPECT_EQ(marker.pixel(18, 5), White) << "the marker ends at x + 12";
    EXPECT_EQ(marker.pixel(10, 10), White);
    // The question picture carries neither the frame nor a marker.
    EXPECT_EQ(CreateQuestionPicture(*question).pixel(5, 5), White);
}

TEST(OXAPictures, HotAreaAnswerGreenResponseBlack)
{
    auto question = imageQuestion(9, backgroundGif(40, 20));
    question->SetQuestionData(hotAreas());
    HotAreaAnswerFlags flags;
    flags.Correct = {true, false};
    question->SetAnswerData(WriteHotAreaAnswerFlags(flags));

    const QImage asked = CreateQuestionPicture(*question);
    EXPECT_EQ(asked.pixel(6, 6), White) << "no fills";
    // The outline is drawn on the area's boundary, darkening at least the red channel at x = 2,
    // while the interior stays white.
    EXPECT_LT(qRed(asked.pixel(2, 6)), 255) << "outlined";

    const QImage answer = CreateAnswerPicture(*question);
    // The correct area is tinted so that green outweighs red. Area 1 is flagged false, so it gets
    // no tint.
    const QColor inside = answer.pixelColor(6, 6);
    EXPECT_GT(inside.green(), inside.red());
    EXPECT_EQ(answer.pixel(25, 6), White) << "the wrong area is not filled";

    // The response has a count of 2 and flags false and true, which selects only the second area.
    // The trailing true is extra data after the flags.
    const QImage response = CreateResponsePicture(*question, ByteBuilder().int32(2).boolean(false).boolean(true).boolean(true));
    EXPECT_EQ(response.pixel(6, 6), White);
    const QColor shaded = response.pixelColor(25, 6);
    EXPECT_EQ(shaded.red(), shaded.green());
    // The selected area is shaded grey rather than coloured: its red and green channels are equal,
    // and white is darkened by about 60 levels to roughly 195.
    EXPECT_NEAR(shaded.red(), 255 - 60, 2);

    // No correct area: outlines only.
    question->SetAnswerData({});
    // Empty answer data gives no flags at all, which is handled like having no correct area.
    EXPECT_EQ(CreateAnswerPicture(*question).pixel(6, 6), White);
}

TEST(OXAPictures, ImagePicturesWithoutPictureGiveNothing)
{
    // With empty picture bytes, both pictures come back null instead of throwing, even though hot
    // areas are present.
    auto question = imageQuestion(9, {});
    question->SetQuestionData(hotAreas());
    EXPECT_TRUE(CreateQuestionPicture(*question).isNull());
    EXPECT_TRUE(CreateAnswerPicture(*question).isNull());
    question->SetPicture("GIF89a garbage"_ba);
    // A GIF header followed by bytes that cannot be decoded throws PictureError. Changing the
    // format to 7 then skips decoding altogether.
    EXPECT_THROW((void)CreateQuestionPicture(*question), PictureError);
    question->SetPictureFormat(7);
    EXPECT_TRUE(CreateQuestionPicture(*question).isNull());
}

namespace {

std::unique_ptr<TDropAndConnectQuestion> connectQuestion(int objects)
{
    // Objects are 70 high. Connector "uses" carries 1 and "owns" carries 0 in their second field.
    auto question = std::make_unique<TDropAndConnectQuestion>(7);
    question->SetObjectHeight(70);
    ConnectQuestion items;
    items.HasItems = true;
    items.Connectors = {{u"uses"_s, 1}, {u"owns"_s, 0}};
    for (int i = 0; i < objects; ++i)
        items.Objects.append({u"Object %1"_s.arg(i + 1), 10 + 200 * i, 20});
    if (objects >= 2) {
        items.HasConnections = true;
        items.HasLayout = true;
        // The single connection joins objects 0 and 1 through connector 0, with its label placed
        // at (120, 40). Layout and connections are set only when there are at least two objects to
        // link.
        items.Connections = {{0, 1, 0, true, 120, 40}};
    }
    const ConnectStreams streams = WriteConnectQuestion(items);
    question->SetQuestionData(streams.QuestionData);
    question->SetAnswerData(streams.AnswerData);
    question->SetLayout(streams.Layout);
    return question;
}

} // namespace

TEST(OXAPictures, DropAndConnectQuestionPictureForFiveObjects)
{
    const auto question = connectQuestion(5);
    const QImage picture = CreateQuestionPicture(*question);
    // The five objects are laid out in fixed columns with a connector panel at the right edge, not
    // at the positions stored in the data.
    ASSERT_EQ(picture.size(), QSize(600, 360));
    if (qEnvironmentVariableIsSet("OXA_PICTURE_DUMP"))
        picture.save(qEnvironmentVariable("OXA_PICTURE_DUMP") + u"/connect-question.png"_s);
    EXPECT_EQ(picture.pixelColor(0, 0), PictureColors::BtnShadow());
    const QRgb face = PictureColors::BtnFace().rgb();
    // The fifth object starts the second column at x = ObjectWidth + 10.
    EXPECT_EQ(picture.pixel(100 + 3, 5 + 3), face);
    // Column 99 is the gap between the first column of boxes and the second.
    EXPECT_EQ(picture.pixel(99, 8), White);
    // Rows are 75 pixels apart: a 70-pixel box plus a 5-pixel gap. With four rows per column, the
    // fifth row position at y = 308 stays white.
    EXPECT_EQ(picture.pixel(8, 4 * 75 + 8), White) << "no fifth row";
    // The connector panel's title bar.
    EXPECT_EQ(picture.pixelColor(600 - 205 + 5, 5 + 4), PictureColors::InactiveCaption());
}

TEST(OXAPictures, DropAndConnectAnswerAndResponse)
{
    const auto question = connectQuestion(2);
    const QImage answer = CreateAnswerPicture(*question);
    // Boxes at (10, 20) and (210, 20), 90 x 70; the label lies between them.
    ASSERT_FALSE(answer.isNull());
    // The picture is cropped to its content plus a 10-pixel margin. The boxes span x 10 to 300,
    // giving a width of 290 + 20, and y 20 to 90, giving a height of 70 + 20. Content is therefore
    // shifted up by 10.
    EXPECT_EQ(answer.width(), 290 + 20);
    EXPECT_EQ(answer.height(), 70 + 20);
    EXPECT_EQ(answer.pixelColor(0, 0), PictureColors::BtnShadow());
    // After the shift by (0, -10), the first box's interior starts near (10, 10).
    EXPECT_EQ(answer.pixel(10 + 5, 10 + 5), PictureColors::BtnFace().rgb());
    // The line from the label's left end (120, 47) to the first box's right middle (100, 55),
    // shifted by (0, -10).
    EXPECT_EQ(answer.pixel(110, 41), qRgb(0, 0, 0));
    // Set OXA_PICTURE_DUMP to a directory to keep this picture for inspection.
    if (qEnvironmentVariableIsSet("OXA_PICTURE_DUMP"))
        answer.save(qEnvironmentVariable("OXA_PICTURE_DUMP") + u"/connect-answer.png"_s);

    // A response with the objects elsewhere and a connection naming a missing object.
    const QByteArray response = ByteBuilder()
                                    .int32(5).int32(5).int32(5).int32(105)
                                    .int32(2)
                                    .int32(0).int32(1).int32(1).boolean(true).int32(120).int32(60)
                                    .int32(0).int32(7).int32(1).boolean(true).int32(0).int32(0)
                                    .int32(-1).int32(-1).int32(-1).boolean(true);
    // The objects move to (5, 5) and (5, 105), so the content is 170 high. The second connection
    // names object 7, which does not exist, and still does not stop the picture from being drawn.
    const QImage picture = CreateResponsePicture(*question, response);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.height(), 170 + 20);
    // A connection count of two billion yields a null picture rather than an attempt to read that
    // many records.
    EXPECT_TRUE(CreateResponsePicture(*question, ByteBuilder().int32(2000000000).int32(0).int32(0).int32(0).int32(0))
                    .isNull());

    auto empty = std::make_unique<TDropAndConnectQuestion>(7);
    // A question with no data gives null pictures for both the answer and a response.
    EXPECT_TRUE(CreateAnswerPicture(*empty).isNull());
    EXPECT_TRUE(CreateResponsePicture(*empty, response).isNull());
    // An object height of a billion makes the picture too large to build, and a null image is
    // returned.
    question->SetObjectHeight(1000000000);
    EXPECT_TRUE(CreateQuestionPicture(*question).isNull());
}
