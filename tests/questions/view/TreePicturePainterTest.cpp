#include <OXAQuestions.h>
#include <QuestionLayouts.h>
#include <TreePicturePainter.h>

#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(TreePicturePainter, DrawsTheTreeQuestionThroughTheHiddenTree)
{
    QWidget host;
    TreePicturePainter painter(&host);
    auto question = std::make_unique<TTreeQuestion>(4);
    TreeQuestionStructure structure;
    structure.Nodes = {{u"Servers"_s, 0, true, -1}, {u"Web"_s, 1, true, 0}};
    structure.Choices = {u"IIS"_s, u"Apache"_s};
    question->SetQuestionData(WriteTreeQuestionStructure(structure));
    const QImage picture = CreateQuestionPicture(*question, painter);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), 600);
    EXPECT_GT(picture.height(), 87 + 20);
    if (qEnvironmentVariableIsSet("OXA_PICTURE_DUMP"))
        picture.save(qEnvironmentVariable("OXA_PICTURE_DUMP") + u"/tree-question.png"_s);
}
