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

TEST(TreePicturePainter, DrawsTheCaptionsWhileItsHostIsFrozen)
{
    // The exam window holds back the repaints of its frames while it changes the shown question;
    // the answer pictures are painted in that time and must not come out blank.
    QWidget window;
    window.resize(300, 200);
    auto *host = new QWidget(&window);
    window.show();
    TreePicturePainter painter(host);
    window.setUpdatesEnabled(false);
    const QList<TreePictureNode> nodes = {{u"Servers"_s, -1, -1}, {u"Web"_s, 0, -1}};
    const QImage picture = painter.PaintTree(nodes, {245, true, true, 4});
    window.setUpdatesEnabled(true);
    ASSERT_FALSE(picture.isNull());
    bool hasDarkPixels = false;
    for (int y = 0; y < picture.height() && !hasDarkPixels; ++y)
        for (int x = 0; x < picture.width() && !hasDarkPixels; ++x)
            hasDarkPixels = qGray(picture.pixel(x, y)) < 64;
    EXPECT_TRUE(hasDarkPixels) << "only the background was painted";
}
