/*
 * Writes an OXA exam holding a choice question and a fill in the blank, each with an explanation
 * containing a 2000 px wide picture. It starts the exam in TExamForm and, for each question, shows
 * the answer and checks that the answer boxes stretch past the picture and that the pane can
 * scroll to their edge. A recording message service captures any message box, and the test fails
 * if one was raised.
 */
#include "../core/ReaderFixtures.h"
#include "ViewFrameFixtures.h"

#include <ExamFormUnit.h>
#include <FillInTheBlankViewFrameUnit.h>
#include <FrameCollection.h>
#include <MessageService.h>
#include <OXAQuestions.h>
#include <OXAReader.h>
#include <QuestionLayouts.h>
#include <QuestionView.h>
#include <TextQuestionViewFrameUnit.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using ReaderFixtures::FileOptions;
using ReaderFixtures::withExams;
using ViewFrameFixtures::richText;
using ViewFrameFixtures::textAndPicture;

namespace {

// An exam of a choice question and a fill in the blank whose explanations hold a picture
// 2000 pixels wide.
QByteArray widePictureExplanationsFile()
{
    FileOptions options;
    options.description = richText(u"About this exam."_s);
    TExamCollection exams;
    auto exam = std::make_unique<TExam>(0);
    auto choice = ViewFrameFixtures::choiceQuestion(0, 3, "B");
    // The data is read back with the same option count of 3 the question was built with, so that
    // only the explanation is changed before it is written again.
    std::optional<ChoiceQuestionData> data = ReadChoiceQuestionData(choice->QuestionData(), 3, false);
    data->Explanation = textAndPicture(u"The plan:"_s, 2000);
    choice->SetQuestionData(WriteChoiceQuestionData(*data));
    exam->AddQuestion(std::move(choice));
    auto blank = ViewFrameFixtures::blankQuestion({u"New York"_s});
    // value() assumes the blank question's text blocks decode.
    QuestionTextBlocks blocks = ReadQuestionTextBlocks(blank->QuestionData()).value();
    blocks.Explanation = textAndPicture(u"The map:"_s, 2000);
    blank->SetQuestionData(WriteQuestionTextBlocks(blocks));
    exam->AddQuestion(std::move(blank));
    exams.Add(std::move(exam));
    return withExams(options, exams);
}

} // namespace

// The candidate shows the answer of each question: the yellow box holds the explanation's
// picture, the answer line's box as wide, and the pane scrolls sideways to the box's edge.
TEST(ExamFormAnswerBox, AWidePictureInTheExplanationStaysWithinTheAnswerBox)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Until scoped is destroyed, message boxes are recorded here instead of shown; they are
    // checked at the end.
    RecordingMessageService boxes;
    const ScopedMessageService scoped{boxes};
    const QString path = dir.filePath(u"exam.oxa"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(widePictureExplanationsFile());
    file.close();
    std::unique_ptr<TOXAReader> reader = TOXAReader::CreateFromFile(path);
    // The whole file is indexed before the reader is handed to the form.
    reader->indexWholeFile();
    TExamForm form;
    form.resize(800, 600);
    ASSERT_TRUE(form.StartExam(path, std::move(reader), TStartExamOptions{}));
    form.show();
    form.cmdPrevious->click(); // Begin

    struct Item
    {
        const char *name;
        QuestionViewFrame *frame;
    };
    const Item items[] = {{"choice", form.Frames().TextFrame()}, {"blank", form.Frames().FillFrame()}};
    for (const Item &item : items) {
        SCOPED_TRACE(item.name);
        ASSERT_TRUE(item.frame->isVisible());
        QTest::mouseClick(item.frame->ShowAnswerButton(), Qt::LeftButton);
        ASSERT_EQ(item.frame->ShowAnswerButton()->text(), u"Hide Answer"_s);
        // Lets the layout settle after the answer is shown, before boxes are measured.
        QCoreApplication::processEvents();
        QuestionView &pane = *item.frame->QuestionPane();
        const QList<QRect> shown = ViewFrameFixtures::answerBoxes(pane);
        // Two boxes: the answer line's and the explanation's.
        ASSERT_EQ(shown.size(), 2);
        const int right = ViewFrameFixtures::firstPictureRight(pane);
        ASSERT_GT(right, 2000);
        // The explanation box ends 4 to 10 px beyond the picture's right edge.
        EXPECT_GE(shown[1].right(), right + 4);
        EXPECT_LE(shown[1].right(), right + 10);
        EXPECT_EQ(shown[0].left(), shown[1].left());
        EXPECT_EQ(shown[0].right(), shown[1].right());
        // The horizontal scroll range plus the viewport width must reach the box's right edge.
        EXPECT_GE(pane.horizontalScrollBar()->maximum() + pane.viewport()->width(), shown[1].right());
        // Moves on from the choice question to the fill in the blank for the next pass.
        form.cmdNext->click();
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'\n'));
}
