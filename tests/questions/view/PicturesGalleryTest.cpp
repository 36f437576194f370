/*
 * Builds picture-based questions in memory, renders their question, answer and response pictures
 * with CreateQuestionPicture, CreateAnswerPicture and CreateResponsePicture, and hands each image
 * to saveShot. Question and answer data go in as byte streams made by the matching Write helpers,
 * and responses as ByteBuilder streams, so every picture is drawn from the same kind of bytes a
 * stored question carries. Only a few sizes and pixels are asserted; the other calls only produce
 * images. The tree and list pictures need a TreePicturePainter, parented to a host widget and
 * given node images before its first drawing call.
 */
#include "PictureQuestionFixtures.h"

#include <OXAPictures.h>
#include <OXAQuestions.h>
#include <QuestionLayouts.h>
#include <TreeNodeImages.h>
#include <TreePicturePainter.h>

#include <ByteBuilder.h>
#include <GifWriter.h>
#include <Screenshots.h>

#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// The printed pictures of every picture-based kind, in the forms a reviewer wants to look at.
// They are written only when OXA_SCREENSHOT_DIR names a folder; the checks run always.
namespace {

// Every shot gets the "picture-" prefix on its name; the lambda returns the image it captures by
// reference.
void saveShot(const QImage &picture, const QString &name)
{
    saveScreenshot(u"picture-"_s + name, [&picture] { return picture; });
}

// Each question built here shares picture format 1 and the fixture's plan picture written as a
// GIF; callers add their own question and answer data afterwards.
std::unique_ptr<TImageQuestion> imageQuestion(quint8 kind)
{
    auto question = std::make_unique<TImageQuestion>(kind);
    question->SetPictureFormat(1);
    question->SetPicture(writeTestGif(PictureQuestionFixtures::planPicture()));
    return question;
}

} // namespace

TEST(PicturesGallery, SelectAndPlacePointAndShotAndHotArea)
{
    auto place = imageQuestion(2);
    PlaceObjectList objects;
    // Entries 0 to 2 form a top row and entries 3 to 5 a row 110 pixels lower; entry i spans x
    // from 20 + 110i to 110 + 110i, so entry 2 covers 240 to 330.
    for (int i = 0; i < 3; ++i)
        objects.Objects.append({1, 0, {20 + i * 110, 20, 110 + i * 110, 80}});
    for (int i = 0; i < 3; ++i)
        objects.Objects.append({2, 0, {20 + i * 110, 130, 110 + i * 110, 190}});
    place->SetQuestionData(WritePlaceObjectList(objects));
    PlaceAnswerLinks links;
    // One link per entry: the top three link to nothing, entry 3 to 2, entry 4 to 0 and entry 5 to
    // 1.
    links.Links = {-1, -1, -1, 2, 0, 1};
    place->SetAnswerData(WritePlaceAnswerLinks(links));
    const QImage placeAnswer = CreateAnswerPicture(*place);
    saveShot(CreateQuestionPicture(*place), u"snp-question"_s);
    saveShot(placeAnswer, u"snp-answer"_s);
    // The response is a count of 6 and then one value per entry; only entry 3 holds something,
    // entry 0.
    saveShot(CreateResponsePicture(*place, ByteBuilder().int32(6).int32(-1).int32(-1).int32(-1).int32(0).int32(-1).int32(-1)),
             u"snp-response"_s);
    ASSERT_EQ(placeAnswer.size(), QSize(360, 220));
    // (30, 140) lies inside entry 3 and (30, 30) inside entry 0.
    EXPECT_EQ(placeAnswer.pixel(30, 140), qRgb(40, 160, 60)) << "the third piece on the first place";
    EXPECT_EQ(placeAnswer.pixel(30, 30), qRgb(255, 255, 255)) << "its home left white";

    auto point = imageQuestion(3);
    PointAnswerRect rect;
    // The correct rectangle has the same values as entry 4 of the place question; the first
    // response point (175, 160) lies inside it and the second, (4, 4), in the picture's corner.
    rect.Rect = {130, 130, 220, 190};
    point->SetAnswerData(WritePointAnswerRect(rect));
    saveShot(CreateAnswerPicture(*point), u"pas-answer"_s);
    saveShot(CreateResponsePicture(*point, ByteBuilder().int32(175).int32(160).boolean(true)), u"pas-response"_s);
    saveShot(CreateResponsePicture(*point, ByteBuilder().int32(4).int32(4).boolean(true)), u"pas-response-corner"_s);

    auto hot = imageQuestion(9);
    HotAreaList areas;
    // Three areas 100 wide at x 15, 125 and 235, each from y 15 to 85; only the middle one is
    // flagged correct.
    for (int i = 0; i < 3; ++i)
        areas.Areas.append({15 + i * 110, 15, 115 + i * 110, 85});
    hot->SetQuestionData(WriteHotAreaList(areas));
    HotAreaAnswerFlags flags;
    flags.Correct = {false, true, false};
    hot->SetAnswerData(WriteHotAreaAnswerFlags(flags));
    saveShot(CreateQuestionPicture(*hot), u"hot-question"_s);
    saveShot(CreateAnswerPicture(*hot), u"hot-answer"_s);
    // A count of 3 and one flag per area: the first two chosen, the third not.
    saveShot(CreateResponsePicture(*hot, ByteBuilder().int32(3).boolean(true).boolean(true).boolean(false)),
             u"hot-response"_s);
}

TEST(PicturesGallery, DropAndConnect)
{
    auto question = std::make_unique<TDropAndConnectQuestion>(7);
    question->SetObjectWidth(110);
    question->SetObjectHeight(50);
    question->SetConnectorsTitle(u"Connectors"_s);
    ConnectQuestion items;
    items.HasItems = true;
    items.Connectors = {{u"sends mail to"_s, 1}, {u"is part of"_s, 0}, {u"serves"_s, 3}};
    const QStringList captions{u"Mail server"_s, u"Client workstation"_s, u"Domain"_s, u"Router"_s,
                               u"File server in the branch office"_s};
    // Objects fill rows of three, 200 pixels apart across and 140 down: index 4 lands at (220,
    // 160).
    for (int i = 0; i < captions.size(); ++i)
        items.Objects.append({captions[i], 20 + (i % 3) * 200, 20 + (i / 3) * 140});
    items.HasConnections = true;
    items.HasLayout = true;
    // The first two values of each connection stay within the five object indexes and the third
    // within the three connectors.
    items.Connections = {{1, 0, 0, true, 150, 40}, {0, 2, 1, true, 330, 80}, {4, 1, 2, false, 150, 130}};
    // The three returned streams go to three different setters: question data, answer data and
    // layout.
    const ConnectStreams streams = WriteConnectQuestion(items);
    question->SetQuestionData(streams.QuestionData);
    question->SetAnswerData(streams.AnswerData);
    question->SetLayout(streams.Layout);

    const QImage asked = CreateQuestionPicture(*question);
    saveShot(asked, u"dnc-question"_s);
    saveShot(CreateAnswerPicture(*question), u"dnc-answer"_s);
    // The expected height is written as five object heights of 50 plus 10, which is 260.
    EXPECT_EQ(asked.size(), QSize(600, 5 * 50 + 10));
}

TEST(PicturesGallery, CreateATreeAndBuildList)
{
    // The host is the painter's parent and is declared first, so it outlives the painter.
    QWidget host;
    TreePicturePainter painter(&host);
    painter.SetNodeImages(TreeNodeImages());

    auto tree = std::make_unique<TTreeQuestion>(4);
    tree->SetStructureTitle(u"Network"_s);
    tree->SetChoicesTitle(u"Devices"_s);
    TreeQuestionStructure structure;
    structure.IsTreeForm = true;
    // Five nodes whose last field is -1 for two of them and otherwise the index of an earlier node
    // in the list.
    structure.Nodes = {{u"Head office"_s, 0, false, -1}, {u"Servers"_s, 2, true, 0}, {u"Clients"_s, 2, true, 0},
                       {u"Branch office"_s, 0, false, -1}, {u"Servers"_s, 2, true, 3}};
    structure.Choices = {u"Mail server"_s, u"Laptop of the sales team"_s, u"File server"_s, u"Printer"_s};
    tree->SetQuestionData(WriteTreeQuestionStructure(structure));
    const QImage treeAsked = CreateQuestionPicture(*tree, painter);
    saveShot(treeAsked, u"tree-question"_s);
    // The answer stream is a count of 4 followed by 1, 2, 4 and 2.
    saveShot(CreateAnswerPicture(*tree, ByteBuilder().int32(4).int32(1).int32(2).int32(4).int32(2), painter),
             u"tree-answer"_s);
    EXPECT_EQ(treeAsked.width(), 600);

    // Both list variants go through the same checks; their shots are told apart by the "reorder"
    // or "list" prefix.
    for (const bool reorderOnly : {false, true}) {
        auto list = std::make_unique<TTreeQuestion>(5);
        list->SetReorderOnly(reorderOnly);
        list->SetStructureTitle(u"Order of the steps"_s);
        list->SetChoicesTitle(u"Steps"_s);
        TreeQuestionStructure steps;
        steps.IsTreeForm = false;
        steps.Choices = {u"Back up the data"_s, u"Install the update"_s, u"Restart the server"_s, u"Test the mail"_s};
        list->SetQuestionData(WriteTreeQuestionStructure(steps));
        const QString name = reorderOnly ? u"reorder"_s : u"list"_s;
        const QImage asked = CreateQuestionPicture(*list, painter);
        saveShot(asked, name + u"-question"_s);
        // The order buttons at (9, 45) and 19 pixels lower carry their arrows, not a bare face.
        EXPECT_LT(qGray(asked.pixel(9 + 4 + 4, 45 + 6 + 3)), 60) << name.toStdString();
        // The second sample lies 19 pixels below the first, at (17, 71) against (17, 54); a gray
        // value under 60 counts as arrow ink.
        EXPECT_LT(qGray(asked.pixel(9 + 4 + 4, 45 + 19 + 6 + 1)), 60) << name.toStdString();
        // A count of 4 and then the four steps in the order they were given.
        saveShot(CreateAnswerPicture(*list, ByteBuilder().int32(4).int32(0).int32(1).int32(2).int32(3), painter),
                 name + u"-answer"_s);
    }
}
