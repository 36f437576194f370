/*
 * Tests of TExamForm::StartExam and of what the form shows once a run starts: starts that find no
 * question, the text margins of the description, instructions and overview views, the answer
 * display a candidate chooses in a case-study exam's View Answers, and the review grid's selection
 * under clock ticks. Each test writes its exam bytes to a temporary file, opens it with an indexed
 * TOXAReader and hands it to the form through start. RecordedBoxes keeps each box's text and icon,
 * answering Yes to a Yes/No box and OK to any other.
 */
#include "../core/ReaderFixtures.h"
#include "ViewFrameFixtures.h"

#include <ExamFormUnit.h>
#include <FrameCollection.h>
#include <ItemReview.h>
#include <MessageService.h>
#include <OXAExams.h>
#include <OXAQuestions.h>
#include <OXAReader.h>
#include <QuestionLayouts.h>
#include <RichTextView.h>
#include <TextQuestionViewFrameUnit.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QMarginsF>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextFrame>

using namespace Qt::Literals::StringLiterals;
using ViewFrameFixtures::richText;
using namespace ReaderFixtures;

namespace {

class RecordedBoxes : public MessageService
{
public:
    int showMessageBox(QWidget *, const QString &text, const QString &, unsigned flags) override
    {
        texts.append(text);
        // Only the icon bits of the flags are kept, so a test can check the icon apart from the
        // buttons.
        icons.append(flags & MessageBoxFlags::IconMask);
        // Yes to a Yes/No box lets any question the form asks go ahead.
        return (flags & MessageBoxFlags::ButtonMask) == MessageBoxFlags::YesNo ? IDYES : IDOK;
    }
    // Dialogs are not run; 0 goes back as their result.
    int execDialog(QDialog &) override { return 0; }

    QStringList texts;
    QList<unsigned> icons;
};

// One exam of two questions, one in section 1 and one without section.
QByteArray twoQuestionFile()
{
    FileOptions o;
    // Only section 1 is named; the second question has section -1, so it belongs to no section.
    o.sections = {{1, "Routing"}};
    TExamCollection exams;
    auto exam = std::make_unique<TExam>(0);
    exam->AddQuestion(question(0, 1));
    exam->AddQuestion(question(0, -1));
    exams.Add(std::move(exam));
    return withExams(o, exams);
}

std::unique_ptr<TQuestion> choiceQuestion()
{
    auto question = std::make_unique<TMultipleChoiceQuestion>(0);
    question->SetNumberOfChoices(2);
    question->SetComplexity(1);
    ChoiceQuestionData data;
    data.QuestionText = richText(u"Which one?"_s);
    data.ChoiceTexts = {richText(u"This"_s), richText(u"That"_s)};
    question->SetQuestionData(WriteChoiceQuestionData(data));
    question->SetAnswerData(QByteArray("A"));
    return question;
}

// One exam of three choice questions.
QByteArray choiceFile()
{
    TExamCollection exams;
    auto exam = std::make_unique<TExam>(0);
    for (int i = 0; i < 3; ++i)
        exam->AddQuestion(choiceQuestion());
    exams.Add(std::move(exam));
    return withExams(FileOptions(), exams);
}

// A case-study exam of one testlet with an overview and two questions.
QByteArray testletFile()
{
    FileOptions o;
    // Kind 1 with GetExamClass(1) and GetQuestionBlockClass(1) builds a case-study exam whose one
    // block is a testlet.
    o.kind = 1;
    TExamCollection exams;
    auto *exam = static_cast<TCaseStudyExam *>(exams.Add(GetExamClass(1).Create(1)));
    auto *testlet = static_cast<TTestlet *>(exam->AddBlock(GetQuestionBlockClass(1).Create(1)));
    testlet->SetTitle(u"Contoso"_s);
    testlet->SetTimeLimit(20);
    testlet->SetCaseStudy(richText(u"Testlet overview text."_s));
    testlet->AddQuestion(choiceQuestion());
    testlet->AddQuestion(choiceQuestion());
    return withExams(o, exams);
}

QMarginsF textMargins(const RichTextView &view)
{
    const QTextFrameFormat format = view.document()->rootFrame()->frameFormat();
    // The root frame's margins come back in left, top, right, bottom order, the order QMarginsF
    // takes.
    return {format.leftMargin(), format.topMargin(), format.rightMargin(), format.bottomMargin()};
}

class ExamFormStartTest : public ::testing::Test
{
protected:
    // Hands the file to the window as the Exam Mode launcher does: read and indexed.
    bool start(const TStartExamOptions &options, const QByteArray &bytes = twoQuestionFile())
    {
        const QString path = dir.filePath(u"exam.oxa"_s);
        QFile file(path);
        // Truncate lets one test start twice in the same folder with a file shorter than the one
        // before.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        std::unique_ptr<TOXAReader> reader = TOXAReader::CreateFromFile(path);
        reader->indexWholeFile();
        return form.StartExam(path, std::move(reader), options);
    }

    QTemporaryDir dir;
    RecordedBoxes boxes;
    ScopedMessageService scoped{boxes};
    TExamForm form;
};

} // namespace

TEST_F(ExamFormStartTest, BuildsThatFindNoQuestionShowAnErrorBoxAndAnUnknownModeNone)
{
    struct Case
    {
        const char *name;
        TStartExamOptions options;
        QStringList texts;
    };
    // Each case fails to start: the first two give their reason in one box, while an unknown mode
    // fails without any box.
    const Case cases[] = {
        {"exam without questions", {.Mode = 0, .ExamIndex = 3}, {u"The selected exam contains no questions."_s}},
        {"no section checked", {.Mode = 1, .Sections = {false}}, {u"No questions match the specified criteria."_s}},
        {"unknown mode", {.Mode = 7}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.texts.clear();
        boxes.icons.clear();
        EXPECT_FALSE(start(c.options));
        EXPECT_FALSE(form.isExamOpen());
        // Screen 1 is where a form with no open exam rests, as the tests after close also check.
        EXPECT_EQ(form.run().Screen(), 1);
        EXPECT_EQ(boxes.texts, c.texts);
        // Every box shown must carry the error icon; for the unknown mode the list is empty and
        // the loop checks nothing.
        for (unsigned icon : std::as_const(boxes.icons))
            EXPECT_EQ(icon, MessageBoxFlags::IconError);
    }
}

TEST_F(ExamFormStartTest, DescriptionInstructionsAndOverviewKeepTheirTextMargins)
{
    // Expected margins: 10 left and right, 15 at the top and 5 at the bottom.
    const QMarginsF margins(10, 15, 10, 5);
    ASSERT_TRUE(start({}));
    ASSERT_EQ(form.run().Screen(), 2);
    EXPECT_EQ(textMargins(*form.IntroView), margins);
    // Loading the instructions replaces the intro view's text, and the margins must stay the same
    // through that.
    form.loadInstructions(4);
    EXPECT_FALSE(form.IntroView->toPlainText().isEmpty());
    EXPECT_EQ(textMargins(*form.IntroView), margins);
    // Closing ends the first run so the same form can start the testlet file.
    form.close();
    ASSERT_FALSE(form.isExamOpen());

    ASSERT_TRUE(start({}, testletFile()));
    EXPECT_TRUE(form.OverviewView->toPlainText().contains(u"Testlet overview text."_s));
    EXPECT_EQ(textMargins(*form.OverviewView), margins);
}

TEST_F(ExamFormStartTest, AnswersOfACaseStudyExamKeepTheAnswerDisplayTheCandidateChose)
{
    ASSERT_TRUE(start({}, testletFile()));
    form.cmdPreviousClick(); // Begin: the testlet overview
    form.cmdNextClick();     // the case study
    form.cmdNextClick();     // its first question
    // Screen 7 is a testlet question; End Exam from there ends the one block and the exam.
    ASSERT_EQ(form.run().Screen(), 7);
    form.cmdEndExamClick();
    ASSERT_TRUE(form.run().ViewAnswers());

    form.cmdViewAnswersClick();
    form.cmdNextClick();
    form.cmdNextClick();
    TTextQuestionViewFrame &frame = *form.Frames().TextFrame();
    ASSERT_EQ(form.run().shownPosition(), 0);
    // View Answers starts with the answer shown; hiding it on the first question must carry over
    // to the second.
    EXPECT_TRUE(frame.ShowAnswer());
    ASSERT_NE(frame.ShowAnswerButton(), nullptr);
    frame.ShowAnswerButton()->click();
    EXPECT_FALSE(frame.ShowAnswer());
    form.cmdNextClick();
    ASSERT_EQ(form.run().shownPosition(), 1);
    EXPECT_FALSE(frame.ShowAnswer());
}

TEST_F(ExamFormStartTest, ClockTicksLeaveTheGridSelectionWhereTheCandidateMovedIt)
{
    ASSERT_TRUE(start({.TimerOn = true, .TimeLimit = 5}, choiceFile()));
    form.show();
    form.cmdPreviousClick(); // Begin
    form.cmdReviewClick();
    ASSERT_TRUE(form.ReviewGrid->isVisible());
    ASSERT_EQ(form.ReviewGrid->ItemIndex(), 0);
    QTest::keyClick(form.ReviewGrid, Qt::Key_Down);
    // Two Down keys move the grid selection from row 0 to row 2.
    QTest::keyClick(form.ReviewGrid, Qt::Key_Down);
    ASSERT_EQ(form.ReviewGrid->ItemIndex(), 2);
    // A tick of the time-limit timer refreshes the clock while the grid is shown; the selection
    // must stay on row 2.
    form.tmTimeLimitTimer();
    EXPECT_EQ(form.ReviewGrid->ItemIndex(), 2);
    QTest::keyClick(form.ReviewGrid, Qt::Key_Return);
    // Return on row 2 opens item 2, the third question.
    EXPECT_EQ(form.run().shownPosition(), 2);
}
