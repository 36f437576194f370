/*
 * Tests each layout reader and writer of QuestionLayouts directly on hand-built bytes. The byte
 * examples are read into their layouts, checked field by field and written back unchanged; further
 * tests cover empty streams read as nothing stored, reset answers, answer forms, trailing bytes,
 * indexes outside their lists being dropped or reset, and counts larger than the bytes left being
 * refused with EReadError. Answer readers take the parsed structure (objects, tree, item counts)
 * so they can check each index against it. The last test requires ReadTreeQuestionCounts to agree
 * with ReadTreeQuestionStructure on every prefix of a stream.
 */
#include <QuestionLayouts.h>

#include <ByteBuilder.h>
#include <Exceptions.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// One select-and-place object: a kind byte, a group, then left, top, right and bottom as four
// integers.
QByteArray placeObject(int kind, qint32 group, qint32 left, qint32 top, qint32 right, qint32 bottom)
{
    return ByteBuilder().byte(kind).int32(group).int32(left).int32(top).int32(right).int32(bottom);
}

// Four objects: sources O0, O1, then places P2, P3.
QByteArray fourPlaceObjects()
{
    // Object count 4 first; the sources are kind 1 in groups 0 and 3, the places kind 2 in groups
    // 0 and 100.
    return ByteBuilder()
        .int32(4)
        .raw(placeObject(1, 0, 10, 10, 50, 40))
        .raw(placeObject(1, 3, 60, 10, 100, 40))
        .raw(placeObject(2, 0, 10, 100, 50, 130))
        .raw(placeObject(2, 100, 60, 100, 100, 130));
}

// One tree node: caption string, shape, accepts-choices flag and parent index.
QByteArray treeNode(const char *caption, qint32 shape, bool acceptsChoices, qint32 parent)
{
    return ByteBuilder().string(caption).int32(shape).boolean(acceptsChoices).int32(parent);
}

} // namespace

// The byte examples of the layouts: each is read into its layout and written back unchanged.
TEST(QuestionLayouts, ByteExamplesReadAndWriteBack)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        // roundTrip reads the bytes and writes the result; check inspects the parsed fields.
        std::function<QByteArray(const QByteArray &)> roundTrip;
        std::function<void(const QByteArray &)> check;
    };
    const QByteArray sixBlocks = ByteBuilder()
                                     .block("question").block("case").block("A").block("B")
                                     .block("C").block("explanation");
    // Count 4, then one link per object: O0 names 0, O1 none, P2 names source 1, P3 none.
    const QByteArray links = ints({4, 0, -1, 1, -1});
    const QByteArray reorderStructure = ByteBuilder().int32(3).string("X").string("Y").string("Z");
    // Count 3, then the order 2, 0, 1 of the three choices.
    const QByteArray reorder = ints({3, 2, 0, 1});
    // Two nodes, the second a child of the first, then one choice.
    const QByteArray treeStructure = ByteBuilder()
                                         .int32(2).raw(treeNode("root", 1, false, -1))
                                         .raw(treeNode("child", 2, true, 0))
                                         .int32(1).string("leaf");
    const QByteArray blanks = ByteBuilder().string("cat").string("dog");
    // A format byte of 5 is kept as read, but the exhibit has no picture.
    const QByteArray exhibits = ByteBuilder().string("Diagram").byte(5).block("not a picture");

    const Case cases[] = {
        {"six blocks for three choices with a case study", sixBlocks,
         [](const QByteArray &bytes) {
             // The blocks carry no count, so three choices and the case study flag are passed in
             // to split them.
             return WriteChoiceQuestionData(*ReadChoiceQuestionData(bytes, 3, true));
         },
         [](const QByteArray &bytes) {
             const auto data = ReadChoiceQuestionData(bytes, 3, true);
             ASSERT_TRUE(data);
             EXPECT_EQ(data->QuestionText, "question");
             EXPECT_EQ(data->CaseStudyText, "case");
             EXPECT_EQ(data->ChoiceTexts, (QList<QByteArray>{"A", "B", "C"}));
             EXPECT_EQ(data->Explanation, "explanation");
             EXPECT_TRUE(data->Trailing.isEmpty());
         }},
        {"letters B and D", QByteArray("BD"),
         [](const QByteArray &bytes) {
             // Type 1 with four choices: B and D are choice indexes 1 and 3.
             return WriteChoiceAnswerLetters(ReadChoiceAnswerLetters(bytes, 1, 4));
         },
         [](const QByteArray &bytes) {
             EXPECT_EQ(ReadChoiceAnswerLetters(bytes, 1, 4).choiceIndexes(), (QList<qint32>{1, 3}));
         }},
        {"single select with no correct choice", QByteArray(),
         [](const QByteArray &bytes) {
             // An empty answer of a single select reads as no letters and writes back empty.
             return WriteChoiceAnswerLetters(ReadChoiceAnswerLetters(bytes, 0, 4));
         },
         [](const QByteArray &bytes) {
             EXPECT_TRUE(ReadChoiceAnswerLetters(bytes, 0, 4).Letters.isEmpty());
         }},
        {"links 0, -1, 1, -1", links,
         [](const QByteArray &bytes) {
             // Links are read against the object list, which is parsed from fourPlaceObjects for
             // both lambdas.
             return WritePlaceAnswerLinks(*ReadPlaceAnswerLinks(bytes, *ReadPlaceObjectList(fourPlaceObjects())));
         },
         [](const QByteArray &bytes) {
             const auto objects = ReadPlaceObjectList(fourPlaceObjects());
             ASSERT_TRUE(objects);
             ASSERT_EQ(objects->Objects.size(), 4);
             EXPECT_EQ(objects->Objects.at(1).Group, 3);
             EXPECT_EQ(objects->Objects.at(3).Bounds, (PixelRect{60, 100, 100, 130}));
             EXPECT_EQ(WritePlaceObjectList(*objects), fourPlaceObjects());
             EXPECT_EQ(ReadPlaceAnswerLinks(bytes, *objects)->Links, (QList<qint32>{0, -1, 1, -1}));
         }},
        {"reorder 3, 2, 0, 1", reorder,
         [=](const QByteArray &bytes) {
             const auto structure = ReadTreeQuestionStructure(reorderStructure, false);
             // The CorrectOrder answer writes its leading count back as well as the order.
             return WriteTreeQuestionAnswer(*ReadTreeQuestionAnswer(bytes, TreeAnswerForm::CorrectOrder, *structure));
         },
         [=](const QByteArray &bytes) {
             const auto structure = ReadTreeQuestionStructure(reorderStructure, false);
             ASSERT_TRUE(structure);
             EXPECT_EQ(structure->Choices, (QStringList{u"X"_s, u"Y"_s, u"Z"_s}));
             EXPECT_EQ(WriteTreeQuestionStructure(*structure), reorderStructure);
             const auto answer = ReadTreeQuestionAnswer(bytes, TreeAnswerForm::CorrectOrder, *structure);
             EXPECT_EQ(answer->Order, (QList<qint32>{2, 0, 1}));
         }},
        {"parents -1 and 0", treeStructure,
         [](const QByteArray &bytes) { return WriteTreeQuestionStructure(*ReadTreeQuestionStructure(bytes, true)); },
         [](const QByteArray &bytes) {
             const auto structure = ReadTreeQuestionStructure(bytes, true);
             ASSERT_TRUE(structure);
             ASSERT_EQ(structure->Nodes.size(), 2);
             EXPECT_EQ(structure->Nodes.at(0).Parent, -1);
             EXPECT_EQ(structure->Nodes.at(1).Parent, 0);
             EXPECT_EQ(structure->Nodes.at(1).Caption, u"child"_s);
             EXPECT_EQ(structure->Nodes.at(1).Shape, 2);
             EXPECT_TRUE(structure->Nodes.at(1).AcceptsChoices);
             // The choice after the nodes lands in Choices, not in Nodes.
             EXPECT_EQ(structure->Choices, QStringList{u"leaf"_s});
         }},
        {"cat and dog", blanks,
         [](const QByteArray &bytes) { return WriteBlankAnswerList(*ReadBlankAnswerList(bytes, 2)); },
         [](const QByteArray &bytes) {
             EXPECT_EQ(ReadBlankAnswerList(bytes, 2)->Answers, (QStringList{u"cat"_s, u"dog"_s}));
         }},
        {"format byte 5", exhibits,
         [](const QByteArray &bytes) { return WriteExhibitList(*ReadExhibitList(bytes, 1)); },
         [](const QByteArray &bytes) {
             const auto list = ReadExhibitList(bytes, 1);
             ASSERT_TRUE(list);
             ASSERT_EQ(list->Exhibits.size(), 1);
             EXPECT_EQ(list->Exhibits.at(0).Title, u"Diagram"_s);
             EXPECT_EQ(list->Exhibits.at(0).Format, 5);
             EXPECT_FALSE(list->Exhibits.at(0).hasPicture());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The field checks run before the round trip, both under the case name.
        c.check(c.bytes);
        EXPECT_EQ(c.roundTrip(c.bytes), c.bytes);
    }
}

TEST(QuestionLayouts, BlankAnswersAreWrittenAsGiven)
{
    // the authoring frame trims "  cat " before it stores; the layout writes exactly the text
    EXPECT_EQ(WriteBlankAnswerList(BlankAnswerList{{u"cat"_s, u"dog"_s}, {}}),
              QByteArray(ByteBuilder().string("cat").string("dog")));
}

TEST(QuestionLayouts, DropAndConnectLayoutHoldsSixIntegersForTwoObjectsAndOneConnection)
{
    // One connector of kind byte 3, then two objects.
    const QByteArray items = ByteBuilder()
                                 .int32(1).string("Connector 1").byte(3)
                                 .int32(2).string("Object 1").string("Object 2");
    // One connection: object 0 to object 1 through connector 0, forward.
    const QByteArray connections = ByteBuilder().int32(1).int32(0).int32(1).int32(0).boolean(true);
    // Left and top for each of two objects, then left and top of the one connection label.
    const QByteArray layout = ints({10, 20, 200, 20, 105, 15});
    EXPECT_EQ(layout.size(), 6 * 4);

    const ConnectQuestion question = ReadConnectQuestion(items, connections, layout);
    ASSERT_EQ(question.Objects.size(), 2);
    EXPECT_EQ(question.Objects.at(1).Caption, u"Object 2"_s);
    EXPECT_EQ(question.Objects.at(1).Left, 200);
    ASSERT_EQ(question.Connectors.size(), 1);
    // Kind byte 3 is kept as ConnectorKind::OneToMany.
    EXPECT_EQ(question.Connectors.at(0).Kind, quint8(ConnectorKind::OneToMany));
    ASSERT_EQ(question.Connections.size(), 1);
    EXPECT_EQ(question.Connections.at(0).SecondObject, 1);
    EXPECT_TRUE(question.Connections.at(0).Forward);
    EXPECT_EQ(question.Connections.at(0).LabelLeft, 105);
    EXPECT_EQ(question.Connections.at(0).LabelTop, 15);

    const ConnectStreams written = WriteConnectQuestion(question);
    EXPECT_EQ(written.QuestionData, items);
    EXPECT_EQ(written.AnswerData, connections);
    EXPECT_EQ(written.Layout, layout);
}

TEST(QuestionLayouts, ChoiceBlocksAreSplitByTheQuestionsCounts)
{
    // Four blocks read two ways, since the counts alone decide which block is which.
    const QByteArray fourBlocks = ByteBuilder().block("q").block("A").block("B").block("e");
    const auto withoutCaseStudy = ReadChoiceQuestionData(fourBlocks, 2, false);
    ASSERT_TRUE(withoutCaseStudy);
    EXPECT_EQ(withoutCaseStudy->ChoiceTexts, (QList<QByteArray>{"A", "B"}));
    EXPECT_EQ(withoutCaseStudy->Explanation, "e");

    // With a case study and one choice, block A becomes the case study and B the only choice.
    const auto withCaseStudy = ReadChoiceQuestionData(fourBlocks, 1, true);
    ASSERT_TRUE(withCaseStudy);
    EXPECT_EQ(withCaseStudy->CaseStudyText, "A");
    EXPECT_EQ(withCaseStudy->ChoiceTexts, QList<QByteArray>{"B"});
    EXPECT_EQ(WriteChoiceQuestionData(*withCaseStudy), fourBlocks);

    // empty blocks are empty cells
    const QByteArray emptyCells = ints({0, 0, 0});
    const auto cells = ReadChoiceQuestionData(emptyCells, 1, false);
    ASSERT_TRUE(cells);
    EXPECT_TRUE(cells->QuestionText.isEmpty());
    EXPECT_EQ(WriteChoiceQuestionData(*cells), emptyCells);
}

TEST(QuestionLayouts, EmptyStreamsMeanNothingStoredYet)
{
    // Every reader returns an empty optional for an empty stream, whatever counts are passed.
    EXPECT_FALSE(ReadQuestionTextBlocks(QByteArray()));
    EXPECT_FALSE(ReadChoiceQuestionData(QByteArray(), 4, true));
    EXPECT_FALSE(ReadPlaceObjectList(QByteArray()));
    EXPECT_FALSE(ReadPlaceAnswerLinks(QByteArray(), PlaceObjectList()));
    EXPECT_FALSE(ReadPointAnswerRect(QByteArray()));
    EXPECT_FALSE(ReadHotAreaList(QByteArray()));
    EXPECT_FALSE(ReadHotAreaAnswerFlags(QByteArray(), 3));
    EXPECT_FALSE(ReadTreeQuestionStructure(QByteArray(), true));
    EXPECT_FALSE(ReadTreeQuestionAnswer(QByteArray(), TreeAnswerForm::NodePerChoice, TreeQuestionStructure()));
    EXPECT_FALSE(ReadBlankAnswerList(QByteArray(), 1));
    EXPECT_FALSE(ReadExhibitList(QByteArray(), 2));
    const ConnectQuestion connect = ReadConnectQuestion(QByteArray(), QByteArray(), QByteArray());
    // The connect layout reports empty input with its three Has flags instead, and writes three
    // empty streams.
    EXPECT_FALSE(connect.HasItems || connect.HasConnections || connect.HasLayout);
    const ConnectStreams written = WriteConnectQuestion(connect);
    EXPECT_TRUE(written.QuestionData.isEmpty() && written.AnswerData.isEmpty() && written.Layout.isEmpty());
}

TEST(QuestionLayouts, ResetAnswers)
{
    const auto objects = ReadPlaceObjectList(fourPlaceObjects());
    ASSERT_TRUE(objects);
    // Reset links sources to their own index and places to -1.
    EXPECT_EQ(ResetPlaceAnswerLinks(*objects).Links, (QList<qint32>{0, 1, -1, -1}));

    TreeQuestionStructure structure;
    structure.Nodes = {TreeNode{u"a"_s, 0, true, -1}, TreeNode{u"b"_s, 0, true, 0}};
    structure.Choices = {u"x"_s, u"y"_s, u"z"_s};
    // Reset gives the identity order, an empty correct list, -1 for each of the three choices, and
    // one empty choice list for each of the two nodes.
    EXPECT_EQ(ResetTreeQuestionAnswer(TreeAnswerForm::CorrectOrder, structure).Order, (QList<qint32>{0, 1, 2}));
    EXPECT_TRUE(ResetTreeQuestionAnswer(TreeAnswerForm::CorrectList, structure).Order.isEmpty());
    EXPECT_EQ(ResetTreeQuestionAnswer(TreeAnswerForm::NodePerChoice, structure).NodeOfChoice,
              (QList<qint32>{-1, -1, -1}));
    EXPECT_EQ(ResetTreeQuestionAnswer(TreeAnswerForm::ChoicesPerNode, structure).ChoicesOfNode.size(), 2);

    // In tree form the drag type picks the form and ReorderOnly is ignored; in list form
    // ReorderOnly picks it and the drag type is ignored; drag type 2 in tree form stores nothing.
    EXPECT_EQ(GetTreeAnswerForm(true, 0, true), TreeAnswerForm::NodePerChoice);
    EXPECT_EQ(GetTreeAnswerForm(true, 1, false), TreeAnswerForm::ChoicesPerNode);
    EXPECT_EQ(GetTreeAnswerForm(false, 0, true), TreeAnswerForm::CorrectOrder);
    EXPECT_EQ(GetTreeAnswerForm(false, 1, false), TreeAnswerForm::CorrectList);
    EXPECT_EQ(GetTreeAnswerForm(true, 2, false), TreeAnswerForm::None);

    EXPECT_EQ(NewPointAnswerRect, (PixelRect{10, 10, 50, 50}));
}

TEST(QuestionLayouts, TreeAnswersInBothDragTypes)
{
    TreeQuestionStructure structure;
    structure.Nodes = {TreeNode{u"a"_s, 0, true, -1}, TreeNode{u"b"_s, 0, true, 0}};
    structure.Choices = {u"x"_s, u"y"_s, u"z"_s};

    // Count 3, then the node of each choice: x on node 1, y nowhere, z on node 0.
    const QByteArray single = ints({3, 1, -1, 0});
    const auto singleAnswer = ReadTreeQuestionAnswer(single, TreeAnswerForm::NodePerChoice, structure);
    EXPECT_EQ(singleAnswer->NodeOfChoice, (QList<qint32>{1, -1, 0}));
    EXPECT_EQ(WriteTreeQuestionAnswer(*singleAnswer), single);

    // Node count 2; node 0 lists choice 0 twice, node 1 lists choice 2.
    const QByteArray multiple = ints({2, 2, 0, 0, 1, 2});
    const auto multipleAnswer = ReadTreeQuestionAnswer(multiple, TreeAnswerForm::ChoicesPerNode, structure);
    EXPECT_EQ(multipleAnswer->ChoicesOfNode, (QList<QList<qint32>>{{0, 0}, {2}}));
    EXPECT_EQ(WriteTreeQuestionAnswer(*multipleAnswer), multiple);

    // a drag type that stores nothing keeps whatever is there
    const auto none = ReadTreeQuestionAnswer(single, TreeAnswerForm::None, structure);
    // The None form keeps the bytes it was given and writes them back as they were.
    EXPECT_EQ(WriteTreeQuestionAnswer(*none), single);
}

TEST(QuestionLayouts, PictureLayoutsWriteBackTheirBytes)
{
    // Area count and rectangles; flags are a count and one flag per area.
    const QByteArray areas = ByteBuilder().int32(2).raw(ints({1, 2, 3, 4})).raw(ints({5, 6, 7, 8}));
    const QByteArray flags = ByteBuilder().int32(2).boolean(false).boolean(true);
    const auto areaList = ReadHotAreaList(areas);
    ASSERT_TRUE(areaList);
    EXPECT_EQ(areaList->Areas.at(1), (PixelRect{5, 6, 7, 8}));
    EXPECT_EQ(WriteHotAreaList(*areaList), areas);
    const auto flagList = ReadHotAreaAnswerFlags(flags, 2);
    EXPECT_EQ(flagList->Correct, (QList<bool>{false, true}));
    EXPECT_EQ(WriteHotAreaAnswerFlags(*flagList), flags);

    const QByteArray rect = ints({10, 10, 50, 50});
    EXPECT_EQ(ReadPointAnswerRect(rect)->Rect, NewPointAnswerRect);
    EXPECT_EQ(WritePointAnswerRect(*ReadPointAnswerRect(rect)), rect);

    // The format comes from the file extension, in any letter case; png or a bare name without
    // extension gives none.
    EXPECT_EQ(PictureFormatOfFileName(u"/pics/Map.GIF"_s), PictureFormat::Gif);
    EXPECT_EQ(PictureFormatOfFileName(u"photo.jpeg"_s), PictureFormat::Jpeg);
    EXPECT_EQ(PictureFormatOfFileName(u"photo.Jpg"_s), PictureFormat::Jpeg);
    EXPECT_FALSE(PictureFormatOfFileName(u"photo.png"_s));
    EXPECT_FALSE(PictureFormatOfFileName(u"gif"_s));
    // Background pictures code GIF as 1 and JPEG as 2, so 3 is not a picture.
    EXPECT_FALSE((BackgroundPicture{3, "bytes"}.hasPicture()));
    EXPECT_TRUE((BackgroundPicture{2, "bytes"}.hasPicture()));
}

TEST(QuestionLayouts, TrailingBytesAreKept)
{
    // Bytes after the two blocks land in Trailing and are written back after them.
    const QByteArray blocks = ByteBuilder().block("q").block("e").bytes({1, 2, 3});
    const auto read = ReadQuestionTextBlocks(blocks);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Trailing, QByteArray("\x01\x02\x03"));
    EXPECT_EQ(WriteQuestionTextBlocks(*read), blocks);
}

// Indexes that point outside their lists are dropped or reset, never kept for a reader to follow.
TEST(QuestionLayouts, IndexesOutsideTheirListsAreNotFollowed)
{
    // letters past the last choice, lower case and junk; blanks and controls are trimmed
    EXPECT_EQ(ReadChoiceAnswerLetters(" \tAEcB\r\n", 1, 3).Letters, QByteArray("AB"));
    // A single select keeps one letter: D is past the three choices, so B is the one kept.
    EXPECT_EQ(ReadChoiceAnswerLetters("DB", 0, 3).Letters, QByteArray("B"));
    // Type 0x80 keeps only the first letter, as a single select does.
    EXPECT_EQ(ReadChoiceAnswerLetters("AB", 0x80, 3).Letters, QByteArray("A"));
    // A choice count of zero or below leaves no letter valid.
    EXPECT_TRUE(ReadChoiceAnswerLetters("A", 1, 0).Letters.isEmpty());
    EXPECT_TRUE(ReadChoiceAnswerLetters("A", 1, -5).Letters.isEmpty());
    // With 1000 choices every letter, Z included, is inside the range.
    EXPECT_EQ(ReadChoiceAnswerLetters("Z", 1, 1000).Letters, QByteArray("Z"));

    // links: a place naming a place or nothing in the list, a source naming past the list
    const auto objects = ReadPlaceObjectList(fourPlaceObjects());
    // O0's 9 and O1's -7 fall back to the reset values 0 and 1; P2 names place 3, so it becomes
    // -1; P3's 0 names a source and stays.
    const auto links = ReadPlaceAnswerLinks(ints({4, 9, -7, 3, 0}), *objects);
    EXPECT_EQ(links->Links, (QList<qint32>{0, 1, -1, 0}));
    // a short or long list is fitted to the objects
    EXPECT_EQ(ReadPlaceAnswerLinks(ints({1, -1}), *objects)->Links, (QList<qint32>{-1, 1, -1, -1}));
    // The fifth link, 7, has no object and is cut off.
    EXPECT_EQ(ReadPlaceAnswerLinks(ints({5, 0, 1, 0, 1, 7}), *objects)->Links, (QList<qint32>{0, 1, 0, 1}));

    // tree: parents not above their node, unknown shapes
    const QByteArray nodes = ByteBuilder()
                                 .int32(4)
                                 .raw(treeNode("a", 9, true, 0))
                                 .raw(treeNode("b", -1, true, 1))
                                 .raw(treeNode("c", 6, true, 3))
                                 .raw(treeNode("d", 0, true, -2))
                                 .int32(2).string("x").string("y");
    const auto structure = ReadTreeQuestionStructure(nodes, true);
    ASSERT_TRUE(structure);
    QList<qint32> parents;
    QList<qint32> shapes;
    for (const TreeNode &node : structure->Nodes) {
        parents.append(node.Parent);
        shapes.append(node.Shape);
    }
    EXPECT_EQ(parents, (QList<qint32>{-1, -1, -1, -1}));
    EXPECT_EQ(shapes, (QList<qint32>{0, 0, 6, 0}));

    // tree answers: nodes and choices past their lists
    const auto single = ReadTreeQuestionAnswer(ints({3, 4, 3, 1}), TreeAnswerForm::NodePerChoice, *structure);
    EXPECT_EQ(single->NodeOfChoice, (QList<qint32>{-1, 3}));  // one entry per choice
    // -9 becomes -1, and the missing second choice is filled with -1.
    const auto negative = ReadTreeQuestionAnswer(ints({1, -9}), TreeAnswerForm::NodePerChoice, *structure);
    EXPECT_EQ(negative->NodeOfChoice, (QList<qint32>{-1, -1}));
    // One node entry listing choices 1, 2 and -1: only 1 is a choice; the other three nodes get
    // empty lists.
    const auto multiple = ReadTreeQuestionAnswer(ints({1, 3, 1, 2, -1}), TreeAnswerForm::ChoicesPerNode, *structure);
    EXPECT_EQ(multiple->ChoicesOfNode, (QList<QList<qint32>>{{1}, {}, {}, {}}));
    // Choice 5 does not exist and is dropped from the order.
    const auto order = ReadTreeQuestionAnswer(ints({3, 1, 5, 0}), TreeAnswerForm::CorrectOrder, *structure);
    EXPECT_EQ(order->Order, (QList<qint32>{1, 0}));

    // connections naming a missing object or connector go, with their label positions
    const QByteArray items = ByteBuilder().int32(1).string("c").byte(7).int32(2).string("o1").string("o2");
    // The first connection names object 2 and the third connector 1, neither present; only the
    // second, 1 to 0 backward, stays.
    const QByteArray connections = ByteBuilder()
                                       .int32(3)
                                       .int32(0).int32(2).int32(0).boolean(true)
                                       .int32(1).int32(0).int32(0).boolean(false)
                                       .int32(0).int32(1).int32(1).boolean(true);
    // Objects take 1,2 and 3,4; labels follow in connection order, so the kept connection's label
    // is the second pair, 60,61.
    const QByteArray layout = ints({1, 2, 3, 4, 50, 51, 60, 61, 70, 71});
    const ConnectQuestion connect = ReadConnectQuestion(items, connections, layout);
    EXPECT_EQ(connect.Connectors.at(0).Kind, quint8(ConnectorKind::Undirected));
    ASSERT_EQ(connect.Connections.size(), 1);
    EXPECT_EQ(connect.Connections.at(0).FirstObject, 1);
    EXPECT_FALSE(connect.Connections.at(0).Forward);
    EXPECT_EQ(connect.Connections.at(0).LabelLeft, 60);
}

TEST(QuestionLayouts, ShortLayoutReadsMissingPositionsAsZero)
{
    // No connectors, two objects and no connections.
    const QByteArray items = ByteBuilder().int32(0).int32(2).string("o1").string("o2");
    // Three integers for two objects: object 1 gets left 7 and a top of 0.
    const ConnectQuestion connect = ReadConnectQuestion(items, QByteArray(), ints({5, 6, 7}));
    ASSERT_EQ(connect.Objects.size(), 2);
    EXPECT_EQ(connect.Objects.at(0).Left, 5);
    EXPECT_EQ(connect.Objects.at(1).Left, 7);
    EXPECT_EQ(connect.Objects.at(1).Top, 0);
}

// Counts larger than the bytes left, and blocks or fields cut short, are refused before
// anything is allocated or followed.
TEST(QuestionLayouts, CountsBeyondTheBytesLeftAreRefused)
{
    // A count of 0x7FFFFFFF with no bytes after it.
    const QByteArray huge = ints({0x7FFFFFFF});
    const std::function<void()> readers[] = {
        [&] { ReadPlaceObjectList(huge); },
        [&] { ReadPlaceAnswerLinks(huge, *ReadPlaceObjectList(fourPlaceObjects())); },
        [&] { ReadHotAreaList(huge); },
        [&] { ReadHotAreaAnswerFlags(huge, 2); },
        [&] { ReadTreeQuestionStructure(huge, true); },
        [&] { ReadTreeQuestionStructure(huge, false); },
        [&] { ReadTreeQuestionAnswer(huge, TreeAnswerForm::NodePerChoice, TreeQuestionStructure()); },
        [&] { ReadTreeQuestionAnswer(ints({1, 0x7FFFFFFF}), TreeAnswerForm::ChoicesPerNode, TreeQuestionStructure()); },
        [&] { ReadTreeQuestionAnswer(huge, TreeAnswerForm::CorrectList, TreeQuestionStructure()); },
        [&] { ReadConnectQuestion(huge, QByteArray(), QByteArray()); },
        [&] { ReadConnectQuestion(ints({0, 0}), huge, QByteArray()); },
        [&] { ReadBlankAnswerList(ints({0}), 2); },
        [&] { ReadBlankAnswerList(ints({0}), 0x7FFFFFFF); },
        [&] { ReadExhibitList(ByteBuilder().string("t").byte(0).int32(0), 2); },
        [&] { ReadChoiceQuestionData(ints({0, 0, 0}), 0x7FFFFFFF, false); },
        [&] { ReadChoiceQuestionData(ints({0, 0, 0}), 3, false); },
        [&] { ReadChoiceQuestionData(ByteBuilder().int32(10).raw("short"), 1, false); },
        [&] { ReadQuestionTextBlocks(ints({0})); },
        [&] { ReadPointAnswerRect(ints({1, 2, 3})); },
    };
    // The index under SCOPED_TRACE tells which reader did not throw.
    for (std::ptrdiff_t i = 0; i < std::ssize(readers); ++i) {
        SCOPED_TRACE(i);
        EXPECT_THROW(readers[i](), EReadError);
    }
}

// The counts of a structure are read as the structure is: the same counts for every stream the
// structure is read from, the same refusal for every stream it refuses (here every cut of a tree
// and of a list), and nothing for an empty stream.
TEST(QuestionLayouts, TreeCountsAreReadAndRefusedAsTheStructureIs)
{
    // A tree with an empty caption, a node whose shape 9 and parent 7 are out of range, an empty
    // choice and bytes after the choices.
    const QByteArray tree = ByteBuilder()
                                .int32(3)
                                .raw(treeNode("root", 1, false, -1))
                                .raw(treeNode("", 2, true, 0))
                                .raw(treeNode("leaf", 9, true, 7))
                                .int32(2).string("x").string("")
                                .raw("after");
    const QByteArray list = ByteBuilder().int32(3).string("one").string("").string("three");
    // The tree is also read in list form, so both forms are cut at every point.
    for (const auto &[stream, isTreeForm] : {std::pair(tree, true), std::pair(list, false), std::pair(tree, false)}) {
        // Every prefix, from the empty stream to the whole stream.
        for (qsizetype length = 0; length <= stream.size(); ++length) {
            SCOPED_TRACE(length);
            const QByteArray cut = stream.first(length);
            std::optional<TreeQuestionStructure> structure;
            try {
                structure = ReadTreeQuestionStructure(cut, isTreeForm);
            } catch (const EReadError &) {
                // Wherever the structure reader refuses a prefix, the counts reader must refuse it
                // too.
                EXPECT_THROW(ReadTreeQuestionCounts(cut, isTreeForm), EReadError);
                continue;
            }
            const std::optional<TreeQuestionCounts> counts = ReadTreeQuestionCounts(cut, isTreeForm);
            // Only the empty prefix gives no structure, and then the counts reader must give none
            // either.
            ASSERT_EQ(counts.has_value(), structure.has_value());
            if (counts) {
                EXPECT_EQ(counts->Nodes, structure->Nodes.size());
                EXPECT_EQ(counts->Choices, structure->Choices.size());
            }
        }
    }
    // The whole tree has three nodes and two choices; the trailing bytes do not change the counts.
    EXPECT_EQ(ReadTreeQuestionCounts(tree, true)->Nodes, 3);
    EXPECT_EQ(ReadTreeQuestionCounts(tree, true)->Choices, 2);
}
