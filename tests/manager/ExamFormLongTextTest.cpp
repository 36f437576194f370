/*
 * Checks that a long question text, paged by LongTextPager with its limit lowered to 100 for these
 * tests, keeps the candidate's reading place when Show Answer and Hide Answer change the question
 * pane. The fixture writes an exam of a choice question and a fill in the blank, each with 3000
 * numbered paragraphs, starts it in TExamForm and presses Begin. Each test scrolls a pane, records
 * a Place through placeIn and compares it after the answer is toggled. NoBoxes answers every
 * message box with OK and keeps its text, so each test ends by checking that no box appeared.
 */
#include "../core/ReaderFixtures.h"
#include "ViewFrameFixtures.h"

#include <ExamFormUnit.h>
#include <FillInTheBlankViewFrameUnit.h>
#include <FrameCollection.h>
#include <LongTextPager.h>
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
#include <QTextBlock>

using namespace Qt::Literals::StringLiterals;
using ReaderFixtures::FileOptions;
using ReaderFixtures::withExams;
using ViewFrameFixtures::numberedParagraphs;
using ViewFrameFixtures::richText;

namespace {

class NoBoxes : public MessageService
{
public:
    int showMessageBox(QWidget *, const QString &text, const QString &, unsigned) override
    {
        // Keeping the text lets a test print any unexpected box in its failure message.
        texts.append(text);
        return IDOK;
    }
    // Dialogs are not run; 0 goes back as their result.
    int execDialog(QDialog &) override { return 0; }

    QStringList texts;
};

// An exam of a choice question and a fill in the blank, each with a question text of count
// paragraphs.
QByteArray longQuestionsFile(int count)
{
    FileOptions options;
    options.description = richText(u"About this exam."_s);
    TExamCollection exams;
    auto exam = std::make_unique<TExam>(0);
    auto choice = ViewFrameFixtures::choiceQuestion(0, 4, "B");
    // The fixture's question data is read back, only its question text is swapped for count
    // numbered paragraphs, and it is written again, so the rest of the choice data stays as the
    // fixture built it.
    std::optional<ChoiceQuestionData> data = ReadChoiceQuestionData(choice->QuestionData(), 4, false);
    data->QuestionText = numberedParagraphs(u"Choice question"_s, count);
    choice->SetQuestionData(WriteChoiceQuestionData(*data));
    exam->AddQuestion(std::move(choice));
    auto blank = ViewFrameFixtures::blankQuestion({u"New York"_s});
    QuestionTextBlocks blocks = ReadQuestionTextBlocks(blank->QuestionData()).value();
    // The same swap for the blank: only its question text changes, and its accepted answer stays
    // "New York".
    blocks.QuestionText = numberedParagraphs(u"Blank question"_s, count);
    blank->SetQuestionData(WriteQuestionTextBlocks(blocks));
    exam->AddQuestion(std::move(blank));
    exams.Add(std::move(exam));
    return withExams(options, exams);
}

// Where a candidate is in a pane: how far its long text shows, the scroll position and the
// paragraph at the top of the view.
struct Place
{
    qsizetype shownEnd = 0;
    int scrolled = 0;
    QString topParagraph;
};

Place placeIn(QuestionView &pane)
{
    const auto &texts = pane.Pager()->texts();
    // shownEnd is -1 when the pager holds no texts, a value no real end can match. The top
    // paragraph is the block under a point 10 pixels down the middle of the viewport, which is the
    // first text the candidate sees.
    return {texts.empty() ? -1 : texts.front()->shownEnd(), pane.verticalScrollBar()->value(),
            pane.cursorForPosition(QPoint(pane.viewport()->width() / 2, 10)).block().text()};
}

class ExamFormLongTextTest : public ::testing::Test
{
protected:
    // The destructor sets the limit back to 0 so the lowered limit does not reach tests that run
    // later.
    ExamFormLongTextTest() { LongTextPager::setLongLimitForTesting(100); }
    ~ExamFormLongTextTest() override { LongTextPager::setLongLimitForTesting(0); }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(u"exam.oxa"_s);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 3000 paragraphs run far past the limit of 100, so the pager shows the text in parts
        // rather than whole.
        file.write(longQuestionsFile(3000));
        file.close();
        std::unique_ptr<TOXAReader> reader = TOXAReader::CreateFromFile(path);
        reader->indexWholeFile();
        // A fixed 800 by 600 size gives the pane the same height, and so the same page step, on
        // each run.
        form.resize(800, 600);
        ASSERT_TRUE(form.StartExam(path, std::move(reader), TStartExamOptions{}));
        form.show();
        form.cmdPrevious->click(); // Begin
    }

    // Reads on a screen at a time with clicks below the scroll bar's slider, as far as the
    // pane shows more of the text.
    static void readOn(QuestionView &pane, int screens)
    {
        for (int screen = 0; screen < screens; ++screen) {
            pane.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
            // LoadTextInView after each page step lets the pane extend the shown part to the new
            // scroll position; the growth of shownEnd after twelve screens is checked below.
            pane.LoadTextInView();
        }
    }

    QTemporaryDir dir;
    NoBoxes boxes;
    ScopedMessageService scoped{boxes};
    TExamForm form;
};

} // namespace

TEST_F(ExamFormLongTextTest, ShowAnswerKeepsTheScrolledToPartOfALongQuestionTextShown)
{
    struct Item
    {
        const char *name;
        QuestionViewFrame *frame;
    };
    // The same checks run on the choice frame and then, after cmdNext at the end of the loop, on
    // the fill in the blank frame.
    const Item items[] = {{"choice", form.Frames().TextFrame()}, {"blank", form.Frames().FillFrame()}};
    for (const Item &item : items) {
        SCOPED_TRACE(item.name);
        ASSERT_TRUE(item.frame->isVisible());
        QuestionView &pane = *item.frame->QuestionPane();
        // The pane must hold one paged text, the long question text.
        ASSERT_EQ(pane.Pager()->texts().size(), 1u);
        const qsizetype firstPart = pane.Pager()->texts().front()->shownEnd();
        // The item shows from its top.
        EXPECT_EQ(pane.verticalScrollBar()->value(), 0);
        readOn(pane, 12);
        const Place read = placeIn(pane);
        // Twelve screens must have loaded more than twice the first part and still not reached the
        // end, so the place checked lies inside the text, not at either edge.
        ASSERT_GT(read.shownEnd, 2 * firstPart);
        ASSERT_FALSE(pane.Pager()->texts().front()->showsEnd());
        // The top paragraph must be one of the numbered paragraphs of the question text.
        ASSERT_TRUE(read.topParagraph.contains(u" paragraph "_s)) << qPrintable(read.topParagraph);

        QTest::mouseClick(item.frame->ShowAnswerButton(), Qt::LeftButton);
        ASSERT_EQ(item.frame->ShowAnswerButton()->text(), u"Hide Answer"_s);
        const Place shown = placeIn(pane);
        // Showing the answer must leave the shown extent, the scroll value and the top paragraph
        // all as they were read.
        EXPECT_EQ(shown.shownEnd, read.shownEnd);
        EXPECT_EQ(shown.scrolled, read.scrolled);
        EXPECT_EQ(shown.topParagraph, read.topParagraph);

        // Reading goes on from there, a screen further.
        readOn(pane, 1);
        // One more page step must move by one pageStep from the saved value, so scrolling still
        // works from the place kept.
        EXPECT_EQ(pane.verticalScrollBar()->value(), read.scrolled + pane.verticalScrollBar()->pageStep());
        const Place further = placeIn(pane);

        // Hiding the answer again leaves the candidate there too.
        QTest::mouseClick(item.frame->ShowAnswerButton(), Qt::LeftButton);
        ASSERT_EQ(item.frame->ShowAnswerButton()->text(), u"Show Answer"_s);
        // Only the top paragraph is compared here; the text shown after hiding the answer decides
        // the place.
        EXPECT_EQ(placeIn(pane).topParagraph, further.topParagraph);
        // Moves on to the fill in the blank, the second item of the loop.
        form.cmdNext->click();
    }
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'\n'));
}

TEST_F(ExamFormLongTextTest, ShowAnswerAfterCtrlEndKeepsTheEndOfALongQuestionTextShown)
{
    QuestionViewFrame &frame = *form.Frames().TextFrame();
    ASSERT_TRUE(frame.isVisible());
    QuestionView &pane = *frame.QuestionPane();
    const PagedCellText &text = *pane.Pager()->texts().front();
    // More than ten parts makes Ctrl+End a jump across many parts rather than a scroll within one.
    ASSERT_GT(text.partCount(), 10);
    pane.setFocus();
    QTest::keyClick(&pane, Qt::Key_End, Qt::ControlModifier);
    // Ctrl+End moves the caret; LoadTextInView then loads the last part so that showsEnd holds.
    pane.LoadTextInView();
    ASSERT_TRUE(text.showsEnd());
    const qsizetype firstPart = text.firstPart();
    const Place atEnd = placeIn(pane);
    // The caret position is kept to check that showing the answer does not move the text cursor.
    const int caret = pane.textCursor().position();
    ASSERT_TRUE(atEnd.topParagraph.contains(u" paragraph "_s)) << qPrintable(atEnd.topParagraph);

    QTest::mouseClick(frame.ShowAnswerButton(), Qt::LeftButton);
    ASSERT_EQ(frame.ShowAnswerButton()->text(), u"Hide Answer"_s);
    const PagedCellText &shown = *pane.Pager()->texts().front();
    EXPECT_TRUE(shown.showsEnd());
    // The first part shown must stay the same, so the answer adds no earlier parts back above the
    // end.
    EXPECT_EQ(shown.firstPart(), firstPart);
    EXPECT_EQ(pane.textCursor().position(), caret);
    const Place answered = placeIn(pane);
    EXPECT_EQ(answered.scrolled, atEnd.scrolled);
    EXPECT_EQ(answered.topParagraph, atEnd.topParagraph);
    // A further load after the answer is shown must not move away from the end or change the top
    // paragraph.
    pane.LoadTextInView();
    EXPECT_TRUE(shown.showsEnd());
    EXPECT_EQ(placeIn(pane).topParagraph, atEnd.topParagraph);

    // Ctrl+Home goes back to the first part with the answer shown.
    QTest::keyClick(&pane, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_TRUE(shown.showsStart());
    // After Ctrl+Home the caret is at position 0, the start of the first part.
    EXPECT_EQ(pane.textCursor().position(), 0);
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'\n'));
}
