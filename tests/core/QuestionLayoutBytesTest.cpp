// Inner layouts not covered by the byte examples elsewhere, laid down by hand: a build-list
// answer without ReorderOnly, exhibit lists of both picture codings, the question text blocks
// and the answer form that each drag type and ReorderOnly pick.
#include <QuestionLayouts.h>

#include <ByteBuilder.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(QuestionLayoutBytes, BuildListCorrectListHoldsOnlyTheListedChoices)
{
    TreeQuestionStructure structure;
    structure.Choices = {u"X"_s, u"Y"_s, u"Z"_s, u"W"_s};
    // Two of four choices make the correct list: W then Y.
    const QByteArray bytes = ByteBuilder().int32(2).int32(3).int32(1);
    const auto answer = ReadTreeQuestionAnswer(bytes, TreeAnswerForm::CorrectList, structure);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Order, (QList<qint32>{3, 1}));
    EXPECT_EQ(WriteTreeQuestionAnswer(*answer), bytes);
    EXPECT_TRUE(ResetTreeQuestionAnswer(TreeAnswerForm::CorrectList, structure).Order.isEmpty());
    EXPECT_EQ(WriteTreeQuestionAnswer(ResetTreeQuestionAnswer(TreeAnswerForm::CorrectList, structure)),
              ByteBuilder().int32(0).data());
    EXPECT_EQ(WriteTreeQuestionAnswer(ResetTreeQuestionAnswer(TreeAnswerForm::CorrectOrder, structure)),
              ByteBuilder().int32(4).int32(0).int32(1).int32(2).int32(3).data());
}

TEST(QuestionLayoutBytes, AnswerFormOfEachDragType)
{
    EXPECT_EQ(GetTreeAnswerForm(true, 0, false), TreeAnswerForm::NodePerChoice);
    EXPECT_EQ(GetTreeAnswerForm(true, 1, true), TreeAnswerForm::ChoicesPerNode);
    EXPECT_EQ(GetTreeAnswerForm(true, 2, false), TreeAnswerForm::None);
    EXPECT_EQ(GetTreeAnswerForm(false, 0, false), TreeAnswerForm::CorrectList);
    EXPECT_EQ(GetTreeAnswerForm(false, 1, true), TreeAnswerForm::CorrectOrder);
}

TEST(QuestionLayoutBytes, ExhibitListOfBothCodings)
{
    // Title, format byte (0 GIF, 1 JPEG), picture block; no count in the block.
    const QByteArray bytes = ByteBuilder()
                                 .string("Floor plan").byte(0).block("GIF89a-bytes")
                                 .string("Photo").byte(1).block("\xff\xd8\xff\xe0")
                                 .string("Empty").byte(0).block("");
    const auto list = ReadExhibitList(bytes, 3);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Exhibits.size(), 3);
    EXPECT_EQ(list->Exhibits.at(0).Title, u"Floor plan"_s);
    EXPECT_EQ(list->Exhibits.at(0).Format, 0);
    EXPECT_EQ(list->Exhibits.at(0).Picture, QByteArray("GIF89a-bytes"));
    EXPECT_TRUE(list->Exhibits.at(0).hasPicture());
    EXPECT_EQ(list->Exhibits.at(1).Title, u"Photo"_s);
    EXPECT_EQ(list->Exhibits.at(1).Format, 1);
    EXPECT_EQ(list->Exhibits.at(1).Picture, QByteArray("\xff\xd8\xff\xe0"));
    EXPECT_TRUE(list->Exhibits.at(1).hasPicture());
    EXPECT_TRUE(list->Exhibits.at(2).Picture.isEmpty());
    EXPECT_TRUE(list->Trailing.isEmpty());
    EXPECT_EQ(WriteExhibitList(*list), bytes);

    // The background picture codes GIF as 1 and JPEG as 2.
    EXPECT_TRUE((BackgroundPicture{1, "GIF89a"}.hasPicture()));
    EXPECT_FALSE((BackgroundPicture{0, "GIF89a"}.hasPicture()));
    EXPECT_FALSE((BackgroundPicture{1, ""}.hasPicture()));
}

TEST(QuestionLayoutBytes, QuestionTextBlocksAreTwoPlainBlocks)
{
    const QByteArray bytes = ByteBuilder().block("question rich text").block("explanation");
    const auto blocks = ReadQuestionTextBlocks(bytes);
    ASSERT_TRUE(blocks);
    EXPECT_EQ(blocks->QuestionText, QByteArray("question rich text"));
    EXPECT_EQ(blocks->Explanation, QByteArray("explanation"));
    EXPECT_EQ(WriteQuestionTextBlocks(*blocks), bytes);
}
