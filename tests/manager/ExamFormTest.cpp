/*
 * End-to-end tests of TExamForm, the window that runs an exam: start screen, question frames of
 * every kind, review grid, ending and scoring, the clock and its expiry, printing, closing, the
 * score history and replays, and case-study exams with blocks, overview and case-study panes. The
 * fixture pins the form's clock, counts calls of the finish and closed handlers and keeps the last
 * ExamResult; start writes the bytes to a temporary folder, indexes a reader and calls StartExam.
 * ScriptedBoxes answers message boxes from a queue and runs dialogs through a settable handler.
 * Scores are in tenths of a percent: 7 of 10 points gives 700.
 */
#include "../core/ReaderFixtures.h"
#include "PictureQuestionFixtures.h"
#include "ViewFrameFixtures.h"

#include <AnswersBlock.h>
#include <BuiltInStyles.h>
#include <CaseStudyViewFrameUnit.h>
#include <GifWriter.h>
#include <OXAStream.h>
#include <ExamFormUnit.h>
#include <FileErrors.h>
#include <FileSizeLimit.h>
#include <HistoryFile.h>
#include <HistoryReplay.h>
#include <FillInTheBlankViewFrameUnit.h>
#include <CreateTreeViewFrameUnit.h>
#include <DragNConnectViewFrameUnit.h>
#include <FrameCollection.h>
#include <HotAreaViewFrameUnit.h>
#include <ImageQuestionViewFrameUnit.h>
#include <ImageView32.h>
#include <ImageViewModel.h>
#include <PointAndShotViewFrameUnit.h>
#include <SNPFormUnit.h>
#include <TreeViewEx.h>
#include <ItemReview.h>
#include <MessageService.h>
#include <SaveDialogPath.h>
#include <OXAExceptions.h>
#include <OXAQuestions.h>
#include <OXAReader.h>
#include <OwnFiles.h>
#include <QuestionLayouts.h>
#include <RVDocument.h>
#include <RVFCodec.h>
#include <RVPropertyList.h>
#include <RichTextView.h>
#include <ScoreReportFrameUnit.h>
#include <Screenshots.h>
#include <TabPageControl.h>
#include <TestFiles.h>
#include <TextQuestionViewFrameUnit.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <limits>

using namespace Qt::Literals::StringLiterals;
using ViewFrameFixtures::nodeWithCaption;
using ViewFrameFixtures::richText;
using namespace ReaderFixtures;

namespace {

// Builds a four-choice question in section 1 worth complexity points; an empty questionText falls
// back to a fixed prompt, and the answer data holds the correct letters as given, one letter for a
// single answer and more for a multiple answer.
std::unique_ptr<TQuestion> choiceQuestion(quint8 kind, const char *correct, qint32 complexity,
                                          const QByteArray &questionText = QByteArray())
{
    auto question = std::make_unique<TMultipleChoiceQuestion>(kind);
    question->SetNumberOfChoices(4);
    question->SetComplexity(complexity);
    question->SetSectionId(1);
    ChoiceQuestionData data;
    data.QuestionText = questionText.isEmpty() ? richText(u"Which of these is right?"_s) : questionText;
    for (int i = 1; i <= 4; ++i)
        data.ChoiceTexts.append(richText(u"Choice %1"_s.arg(i)));
    data.Explanation = richText(u"Because it is."_s);
    question->SetQuestionData(WriteChoiceQuestionData(data));
    question->SetAnswerData(QByteArray(correct));
    return question;
}

// A fill in the blank of kind 8 in section 2 with one accepted answer and its own explanation.
std::unique_ptr<TQuestion> blankQuestion(const QString &answer, qint32 complexity)
{
    auto question = std::make_unique<TFillInTheBlankQuestion>(8);
    question->SetNumberOfAnswers(1);
    question->SetComplexity(complexity);
    question->SetSectionId(2);
    QuestionTextBlocks blocks;
    blocks.QuestionText = richText(u"Name the largest city of the state of New York."_s);
    blocks.Explanation = richText(u"Not the capital."_s);
    question->SetQuestionData(WriteQuestionTextBlocks(blocks));
    BlankAnswerList list;
    list.Answers = {answer};
    question->SetAnswerData(WriteBlankAnswerList(list));
    return question;
}

// One exam: a single-answer choice question (B, 3 points), a multiple-answer one (A and C,
// 3 points) and a fill in the blank ("New York", 4 points); sections 1 and 2.
QByteArray standardFile(quint8 extraKind = 0xFF)
{
    FileOptions o;
    o.sections = {{1, "Choices"}, {2, "Blanks"}};
    o.description = richText(u"About this exam."_s);
    TExamCollection exams;
    auto exam = std::make_unique<TExam>(0);
    exam->AddQuestion(choiceQuestion(0, "B", 3));
    exam->AddQuestion(choiceQuestion(1, "AC", 3));
    exam->AddQuestion(blankQuestion(u"New York"_s, 4));
    // 0xFF stands for no extra question; any other kind adds a fourth question of that kind, which
    // the refusal tests use with a kind no frame shows.
    if (extraKind != 0xFF)
        exam->AddQuestion(question(extraKind, 1, 2));
    exams.Add(std::move(exam));
    return withExams(o, exams);
}

// Leaves the print dialog through its "Print to File..." button and answers the file dialog
// with fileName.
std::function<int(QDialog &)> printToFile(const QString &fileName)
{
    // The print dialog itself returns Rejected; the click on its Print to File button is what
    // brings the file dialog that follows, which gets fileName and is accepted.
    return [fileName](QDialog &dialog) {
        if (auto *print = qobject_cast<QPrintDialog *>(&dialog)) {
            if (auto *toFile = print->findChild<QPushButton *>(u"PrintToFileButton"_s))
                toFile->click();
            return int(QDialog::Rejected);
        }
        if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
            files->selectFile(fileName);
            return int(QDialog::Accepted);
        }
        // Any other dialog is rejected.
        return int(QDialog::Rejected);
    };
}

// Answers the boxes from a queue; a box may run an action first (a clock tick arriving while
// it is open).
class ScriptedBoxes : public MessageService
{
public:
    int showMessageBox(QWidget *, const QString &text, const QString &caption, unsigned flags) override
    {
        texts.append(text);
        captions.append(caption);
        flagsSeen.append(flags);
        if (whileOpen) {
            // whileOpen is moved out and cleared before it runs, so an action that shows another
            // box cannot start itself a second time.
            auto action = std::move(whileOpen);
            whileOpen = nullptr;
            action();
        }
        // Queued answers are used first, in order, one per box.
        if (!answers.isEmpty())
            return answers.takeFirst();
        // With the queue empty a Yes/No box gets No and any other box OK, so an unscripted
        // question never ends the exam or closes the window.
        return (flags & MessageBoxFlags::ButtonMask) == MessageBoxFlags::YesNo ? IDNO : IDOK;
    }
    // With no handler set a dialog returns 0, the value of QDialog::Rejected.
    int execDialog(QDialog &dialog) override { return dialogHandler ? dialogHandler(dialog) : 0; }

    QStringList texts;
    QStringList captions;
    QList<unsigned> flagsSeen;
    QList<int> answers;
    std::function<void()> whileOpen;
    std::function<int(QDialog &)> dialogHandler;
};

// Pictures for a reviewer, written only when OXA_SCREENSHOT_DIR names a folder.
void saveShot(QWidget &widget, const char *name)
{
    saveScreenshot(QLatin1StringView(name), [&widget] { return widget.grab(); });
}

class ExamFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // A fixed clock makes the result's date text the same on every run.
        form.SetClock([] { return QDateTime(QDate(2004, 3, 5), QTime(12, 5)); });
        // A test that sets its own finish handler, as the history tests do, stops this counter and
        // lastResult from changing.
        form.SetFinishHandler([this](TExamForm &, const ExamResult &result) {
            ++finished;
            lastResult = result;
        });
        form.SetClosedHandler([this] { ++closed; });
        form.resize(800, 600);
    }

    QString writeFile(const QByteArray &bytes, const QString &name = u"exam.oxa"_s)
    {
        const QString path = dir.filePath(name);
        // mkpath creates any folders named in name, such as the script-named folders of the
        // history test.
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    // Opens the file as the Exam Mode launcher hands it over: read and indexed to the trailer.
    bool start(const QByteArray &bytes, TStartExamOptions options = {}, TManagerOptions managerOptions = {},
               const QString &name = u"exam.oxa"_s)
    {
        const QString path = writeFile(bytes, name);
        std::unique_ptr<TOXAReader> reader = TOXAReader::CreateFromFile(path);
        reader->indexWholeFile();
        form.SetManagerOptions(managerOptions);
        const bool started = form.StartExam(path, std::move(reader), options);
        // The form is shown only after a successful start; a refused file leaves it hidden.
        if (started)
            form.show();
        return started;
    }

    TTextQuestionViewFrame &textFrame() { return *form.Frames().TextFrame(); }
    TFillInTheBlankViewFrame &fillFrame() { return *form.Frames().FillFrame(); }

    QTemporaryDir dir;
    ScriptedBoxes boxes;
    ScopedMessageService scoped{boxes};
    TExamForm form;
    int finished = 0;
    int closed = 0;
    ExamResult lastResult;
};

TEST_F(ExamFormTest, StandardExamRunsFromStartScreenToScore)
{
    ASSERT_TRUE(start(standardFile()));

    // The file shows its description first; only Begin is offered and the clock waits.
    EXPECT_EQ(form.run().Screen(), 2);
    EXPECT_TRUE(form.IntroView->isVisible());
    EXPECT_TRUE(form.IntroView->toPlainText().contains(u"About this exam."_s));
    EXPECT_EQ(form.cmdPrevious->text(), u"&Begin"_s);
    EXPECT_TRUE(form.cmdPrevious->isVisible());
    EXPECT_FALSE(form.cmdNext->isVisible());
    EXPECT_FALSE(form.cmdEndExam->isVisible());
    EXPECT_EQ(form.windowTitle(), u"Networks - Exam A - Orvanta Manager"_s);

    // cmdPrevious doubles as Begin on the start screen.
    form.cmdPrevious->click();
    ASSERT_EQ(form.run().Screen(), 3);
    EXPECT_TRUE(textFrame().isVisible());
    EXPECT_EQ(textFrame().Caption(), u"Item 1 of 3"_s);
    // Previous is disabled on the first item; Next is disabled on the last item, as checked on
    // item 3 below.
    EXPECT_FALSE(form.cmdPrevious->isEnabled());
    EXPECT_TRUE(form.cmdNext->isEnabled());
    EXPECT_EQ(form.cmdEndExam->text(), u"&End Exam"_s);
    textFrame().SetSelectedLetters(u"B"_s);
    form.chkMark->setChecked(true);

    form.cmdNext->click();
    EXPECT_EQ(textFrame().Caption(), u"Item 2 of 3"_s);
    // The mark belongs to its item, so the next item starts unmarked.
    EXPECT_FALSE(form.chkMark->isChecked());
    // The second question stays unanswered.
    form.cmdNext->click();
    ASSERT_TRUE(fillFrame().isVisible());
    EXPECT_FALSE(textFrame().isVisible());
    EXPECT_EQ(fillFrame().Caption(), u"Item 3 of 3"_s);
    EXPECT_FALSE(form.cmdNext->isEnabled());
    fillFrame().AnswerEdit()->setText(u"New York"_s);

    // Back to the first item: its response and mark come back.
    form.cmdReview->click();
    EXPECT_EQ(form.run().Screen(), 4);
    EXPECT_TRUE(form.ReviewGrid->isVisible());
    EXPECT_FALSE(fillFrame().isVisible());
    // Grid rows: item 1 marked, item 2 incomplete as it was left unanswered, item 3 answered.
    EXPECT_TRUE(form.ReviewGrid->GetMarked(0));
    EXPECT_TRUE(form.ReviewGrid->GetIncomplete(1));
    EXPECT_FALSE(form.ReviewGrid->GetIncomplete(2));
    EXPECT_TRUE(form.cmdReviewMarked->isEnabled());
    // Opening an item from the grid restores the response and the mark saved when it was left.
    form.ItemReviewActivate(0);
    EXPECT_EQ(textFrame().State().SelectedLetters(), u"B"_s);
    EXPECT_TRUE(form.chkMark->isChecked());

    // Yes to the one box asked, the question about incomplete items.
    boxes.answers = {IDYES};
    form.cmdEndExam->click();
    ASSERT_EQ(boxes.texts.size(), 1);
    // The box text joins its lines with CR LF pairs.
    EXPECT_EQ(boxes.texts.last(), u"Your response to some items is incomplete. Incomplete items will be marked as "
                                  u"incorrect.\r\n\r\nAre you sure you wish to end this exam?"_s);
    EXPECT_EQ(boxes.captions.last(), u"Orvanta Manager"_s);

    ASSERT_EQ(finished, 1);
    EXPECT_EQ(form.run().Screen(), 9);
    EXPECT_TRUE(form.ScoreReport->isVisible());
    // (3 + 0 + 4) of 10 points.
    EXPECT_EQ(lastResult.Score, 700);
    EXPECT_EQ(lastResult.DateText, u"March 5, 2004"_s);
    EXPECT_EQ(form.ScoreReport->Score(), 700);
    EXPECT_EQ(form.ScoreReport->Data().DateText, u"March 5, 2004"_s);
    EXPECT_EQ(form.ScoreReport->SectionCount(), 2);
    EXPECT_EQ(form.cmdEndExam->text(), u"E&xit"_s);
    EXPECT_TRUE(form.cmdViewAnswers->isVisible());
    // After the end the grid shows which items are correct; item 2 needed A and C and got nothing.
    EXPECT_TRUE(form.ReviewGrid->GetCorrect(0));
    EXPECT_FALSE(form.ReviewGrid->GetCorrect(1));
    EXPECT_TRUE(form.ReviewGrid->GetCorrect(2));

    // View Answers walks the items with the answers shown and the response judged.
    form.cmdViewAnswers->click();
    EXPECT_EQ(form.run().Screen(), 3);
    // In View Answers the answer is shown and the Show Answer button is there to hide it.
    EXPECT_TRUE(textFrame().ShowAnswer());
    EXPECT_TRUE(textFrame().GetShowAnswerButton());
    EXPECT_TRUE(form.stUserResponse->isVisible());
    EXPECT_TRUE(form.stUserResponse->text().contains(u"(Correct)"_s));
    // The mark cannot be changed while answers are viewed.
    EXPECT_FALSE(form.chkMark->isEnabled());
    form.cmdNext->click();
    // Item 2, the unanswered one, is judged incorrect.
    EXPECT_TRUE(form.stUserResponse->text().contains(u"(Incorrect)"_s));
    EXPECT_TRUE(form.cmdPrintAnswer->isVisible());

    // Print Item: the item read afresh, numbered with its position, judged, printed to a file.
    QTextDocument printed;
    // BuildPrintItemDocument fills a QTextDocument with what Print Item sends to the printer, so
    // its text can be checked without printing.
    ASSERT_TRUE(form.BuildPrintItemDocument(printed));
    EXPECT_TRUE(printed.toPlainText().contains(u"Which of these is right?"_s));
    EXPECT_TRUE(printed.toPlainText().contains(u"(Incorrect)"_s));
    // Print Item never replaces one of the program's own files: the score history (a file
    // found by its name in the program's list) nor the exam being taken (refused also without
    // the list). Each stays byte for byte as it was.
    const QString history = dir.filePath(u"history.dat"_s);
    writeTestFile(history, "the score history");
    OwnFiles own;
    own.AddFile(history, ScoreHistory::OwnFileRefusal(), true);
    form.SetOwnFiles(&own);
    const QString examPath = form.ExamPath();
    ASSERT_FALSE(examPath.isEmpty());
    const QByteArray examBytes = readTestFile(examPath);
    const struct
    {
        QString target;
        const OwnFiles *list;
        QString reason;
    } refused[] = {{history, &own, ScoreHistory::OwnFileRefusal()},
                   {examPath, nullptr, TExamForm::ExamFileRefusal()}};
    // For each target the print path runs: the file dialog names the target, the first box asks to
    // replace it and gets Yes, then a second box refuses with the reason. The history is refused
    // through the OwnFiles list; the exam file is refused with the list unset too.
    for (const auto &c : refused) {
        form.SetOwnFiles(c.list);
        boxes.texts.clear();
        boxes.dialogHandler = printToFile(c.target);
        boxes.answers = {IDYES};   // to replace the file
        form.cmdPrintAnswer->click();
        EXPECT_EQ(boxes.texts, (QStringList{ReplaceQuestion(c.target),
                                            u"Cannot create file "_s + c.target + u". "_s + c.reason + u"."_s}));
    }
    // Neither refused file was touched, checked byte for byte.
    EXPECT_EQ(readTestFile(history), QByteArray("the score history"));
    EXPECT_EQ(readTestFile(examPath), examBytes);
    form.SetOwnFiles(nullptr);
    boxes.texts.clear();

    const QString pdf = dir.filePath(u"item.pdf"_s);
    // An accepted print dialog with its printer set to PDF writes the item into a file in the test
    // folder.
    boxes.dialogHandler = [&pdf](QDialog &dialog) {
        QPrinter *printer = static_cast<QPrintDialog &>(dialog).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    };
    form.cmdPrintAnswer->click();
    // A non-empty PDF shows the item was printed.
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    boxes.dialogHandler = nullptr;

    // After the end the window closes without a question and lets go of the file.
    boxes.texts.clear();
    // After the end cmdEndExam is Exit and asks nothing.
    form.cmdEndExam->click();
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(form.isExamOpen());
    EXPECT_EQ(form.run().Screen(), 1);
    // The path falls back to the folder's exam.oxa if the closed form no longer reports one;
    // opening it for writing must work.
    QFile written(form.ExamPath().isEmpty() ? dir.filePath(u"exam.oxa"_s) : form.ExamPath());
    EXPECT_TRUE(written.open(QIODevice::ReadWrite));
}

// One exam of every kind that has a frame: choice (B, 3 points), select and place, point and
// shot, fill in the blank (4 points) and hot area; the picture questions are worth 5 points each.
QByteArray everyKindFile()
{
    using namespace PictureQuestionFixtures;
    FileOptions o;
    o.description = richText(u"Every kind."_s);
    TExamCollection exams;
    auto exam = std::make_unique<TExam>(0);
    exam->AddQuestion(choiceQuestion(0, "B", 3));
    exam->AddQuestion(selectAndPlace(0, {0, -1, 1, -1}));
    exam->AddQuestion(pointAndShot(PixelRect{10, 10, 50, 30}));
    exam->AddQuestion(blankQuestion(u"New York"_s, 4));
    exam->AddQuestion(hotArea({{0, 0, 10, 10}, {20, 0, 30, 10}}, {true, false}));
    exams.Add(std::move(exam));
    return withExams(o, exams);
}

// Converts a bitmap pixel to control coordinates through the view's model, so a click lands on
// that pixel whatever the view's scale or scroll.
QPoint inPicture(ImageView32 &view, int x, int y)
{
    return view.Model().BitmapToControl(QPointF(x, y)).toPoint();
}

TEST_F(ExamFormTest, ExamOfEveryKindIsAnsweredInItsFramesAndScored)
{
    ASSERT_TRUE(start(everyKindFile()));
    form.cmdPrevious->click();
    textFrame().SetSelectedLetters(u"B"_s);
    form.cmdNext->click();

    // Select and place: object O1 dragged onto place P2 answers it right.
    TImageQuestionViewFrame &place = *form.Frames().ImageFrame();
    ASSERT_TRUE(place.isVisible());
    // The answer dialog is shown so mouse events reach its viewport, and hidden before it returns
    // Accepted.
    boxes.dialogHandler = [](QDialog &dialog) {
        auto &answer = static_cast<TSNPForm &>(dialog);
        dialog.show();
        QWidget *viewport = answer.scrQuestion->viewport();
        // The drag runs from pixel (15, 5) to pixel (5, 15) of the picture, as press, move and
        // release.
        QTest::mousePress(viewport, Qt::LeftButton, {}, inPicture(*answer.scrQuestion, 15, 5));
        QTest::mouseMove(viewport, inPicture(*answer.scrQuestion, 5, 15));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, inPicture(*answer.scrQuestion, 5, 15));
        dialog.hide();
        return int(QDialog::Accepted);
    };
    QTest::mouseClick(place.AnswerButton(), Qt::LeftButton);
    // Five points: the picture question's whole worth.
    EXPECT_EQ(place.GetEarnedPoints(), 5);
    form.cmdNext->click();

    // Point and shot: a shot outside the correct rectangle.
    TPointAndShotViewFrame &point = *form.Frames().PointFrame();
    ASSERT_TRUE(point.isVisible());
    EXPECT_FALSE(place.isVisible());
    // The shot dialog gets one click at pixel (55, 35) of the picture.
    boxes.dialogHandler = [](QDialog &dialog) {
        auto &answer = static_cast<TSNPForm &>(dialog);
        dialog.show();
        QTest::mouseClick(answer.scrQuestion->viewport(), Qt::LeftButton, {}, inPicture(*answer.scrQuestion, 55, 35));
        dialog.hide();
        return int(QDialog::Accepted);
    };
    QTest::mouseClick(point.AnswerButton(), Qt::LeftButton);
    EXPECT_EQ(point.GetEarnedPoints(), 0);
    // The response summary of a point and shot is the kind's name, not the point clicked.
    EXPECT_EQ(point.GetResponseSummary(), u"Point and Shot"_s);
    form.cmdNext->click();

    // Lowercase text; the blank's points are left out of the checks below.
    fillFrame().AnswerEdit()->setText(u"new york"_s);
    form.cmdNext->click();

    // Hot area: its question screen shows Instructions and Reset instead of the comment line.
    THotAreaViewFrame &hot = *form.Frames().HotAreaFrame();
    ASSERT_TRUE(hot.isVisible());
    EXPECT_TRUE(form.pnlCaseStudyButtons->isVisible());
    EXPECT_FALSE(form.pnlComment->isVisible());
    EXPECT_EQ(form.cmdCaseStudy->text(), u"&Reset"_s);
    // A click at pixel (5, 5) falls inside the first area, the one marked true.
    QTest::mouseClick(hot.scrQuestion->viewport(), Qt::LeftButton, {}, inPicture(*hot.scrQuestion, 5, 5));
    const qint32 hotPoints = hot.GetEarnedPoints();
    EXPECT_GT(hotPoints, 0);

    // Reset asks under the kind's name; No keeps the answer.
    boxes.answers = {IDNO};
    form.cmdCaseStudy->click();
    // The caption is the kind's name rather than the program's.
    EXPECT_EQ(boxes.captions.last(), u"Hot Area"_s);
    EXPECT_EQ(boxes.texts.last(), u"Are you sure you want to remove all changes you have made to this question?"_s);
    EXPECT_EQ(hot.GetEarnedPoints(), hotPoints);

    boxes.answers = {IDYES};
    form.cmdEndExam->click();
    ASSERT_EQ(finished, 1);
    const TQuestionTableItemArray &items = form.run().table().Items();
    ASSERT_EQ(items.size(), 5u);
    // -1 skips the check for the blank; its points still add to earned.
    const qint32 expectedEarned[] = {3, 5, 0, -1, hotPoints};
    qint64 earned = 0;
    qint64 maximum = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (expectedEarned[i] >= 0) {
            EXPECT_EQ(items[i].EarnedPoints, expectedEarned[i]) << i;
        }
        earned += items[i].EarnedPoints;
        maximum += items[i].MaxPoints;
    }
    // 3 for the choice, 5 for each of the three picture questions and 4 for the blank: 22 points.
    EXPECT_EQ(maximum, 3 + 5 + 5 + 4 + 5);
    // The score is earned over maximum in tenths of a percent, rounded half up by adding maximum
    // before dividing by 2 times maximum: 17 of 22 gives (34000 + 22) / 44 = 773.
    EXPECT_EQ(lastResult.Score, qint32((earned * 2000 + maximum) / (2 * maximum)));
}

// Kind 4: Dog, Eagle and Snake go under Mammals, Birds and Reptiles (5 points).
std::unique_ptr<TQuestion> treeQuestion()
{
    auto question = std::make_unique<TTreeQuestion>(4);
    question->SetComplexity(5);
    question->SetDragType(0);
    question->SetStructureTitle(u"Animal kingdom"_s);
    question->SetChoicesTitle(u"Animals"_s);
    TreeQuestionStructure structure;
    structure.Nodes = {{u"Animals"_s, 0, false, -1}, {u"Mammals"_s, 2, true, 0}, {u"Birds"_s, 2, true, 0},
                       {u"Reptiles"_s, 6, true, 0}};
    structure.Choices = {u"Dog"_s, u"Eagle"_s, u"Snake"_s};
    question->SetQuestionData(WriteTreeQuestionStructure(structure));
    TreeQuestionAnswer answer;
    answer.Form = TreeAnswerForm::NodePerChoice;
    // NodeOfChoice puts choice i under node i + 1, and ChoicesOfNode lists the same placement from
    // the side of the nodes; the root node 0 holds no choice.
    answer.NodeOfChoice = {1, 2, 3};
    answer.ChoicesOfNode = {{}, {0}, {1}, {2}};
    question->SetAnswerData(WriteTreeQuestionAnswer(answer));
    QuestionTextBlocks blocks;
    blocks.QuestionText = richText(u"Place every animal under its class."_s);
    // The question text goes through SetQuestionText, apart from the tree structure in the
    // question data.
    question->SetQuestionText(WriteQuestionTextBlocks(blocks));
    return question;
}

// Kind 7: Server, Client, Database; the client calls the server, the server uses the database
// (4 points).
std::unique_ptr<TQuestion> connectQuestion()
{
    auto question = std::make_unique<TDropAndConnectQuestion>(7);
    question->SetComplexity(4);
    question->SetConnectorsTitle(u"Relations"_s);
    ConnectQuestion items;
    items.HasItems = true;
    items.HasConnections = true;
    items.HasLayout = true;
    items.Connectors = {{u"calls"_s, 1}, {u"uses"_s, 0}};
    items.Objects = {{u"Server"_s, 250, 20}, {u"Client"_s, 20, 20}, {u"Database"_s, 250, 200}};
    items.Connections = {{1, 0, 0, true, 120, 40}, {0, 2, 1, true, 260, 130}};
    // WriteConnectQuestion gives three streams: question data, answer data and layout, each stored
    // in its own field.
    const ConnectStreams streams = WriteConnectQuestion(items);
    question->SetQuestionData(streams.QuestionData);
    question->SetAnswerData(streams.AnswerData);
    question->SetLayout(streams.Layout);
    QuestionTextBlocks blocks;
    blocks.QuestionText = richText(u"Connect the parts of the system."_s);
    question->SetQuestionText(WriteQuestionTextBlocks(blocks));
    return question;
}

TEST_F(ExamFormTest, TreeAndConnectItemsAreAnsweredInTheirFramesAndScored)
{
    FileOptions o;
    o.description = richText(u"Trees and connections."_s);
    TExamCollection exams;
    auto exam = std::make_unique<TExam>(0);
    exam->AddQuestion(treeQuestion());
    exam->AddQuestion(connectQuestion());
    exams.Add(std::move(exam));
    ASSERT_TRUE(start(withExams(o, exams)));
    form.cmdPrevious->click();

    TCreateTreeViewFrame &tree = *form.Frames().TreeFrame();
    ASSERT_TRUE(tree.isVisible());
    EXPECT_TRUE(form.pnlCaseStudyButtons->isVisible());
    // The move button has no accessor, so it is found by its object name.
    auto *move = tree.findChild<QPushButton *>(u"cmdMove"_s);
    ASSERT_NE(move, nullptr);
    const QList<QPair<QString, QString>> placements{
        {u"Dog"_s, u"Mammals"_s}, {u"Eagle"_s, u"Birds"_s}, {u"Snake"_s, u"Reptiles"_s}};
    // Each placement focuses the animal in the source tree and its class in the target tree, then
    // clicks Move.
    for (const auto &[choice, node] : placements) {
        tree.SourceTree()->SetFocusedNode(nodeWithCaption(tree.SourceTree(), choice));
        tree.TargetTree()->SetFocusedNode(nodeWithCaption(tree.TargetTree(), node));
        QTest::mouseClick(move, Qt::LeftButton);
    }
    EXPECT_EQ(tree.GetEarnedPoints(), 5);
    form.cmdNext->click();

    TDragNConnectViewFrame &connect = *form.Frames().ConnectFrame();
    ASSERT_TRUE(connect.isVisible());
    EXPECT_FALSE(tree.isVisible());
    ASSERT_TRUE(connect.AddConnection(1, 0, true, QPoint(), 1, 0));
    const qint32 connectPoints = connect.GetEarnedPoints();
    // Two of the four points: the added connection is one of the two in the answer.
    EXPECT_EQ(connectPoints, 2);   // one of the two connections

    // Back to the tree: its placements come back from the saved response.
    form.cmdPrevious->click();
    // Five again: the saved response was restored when the tree item was opened a second time.
    EXPECT_EQ(tree.GetEarnedPoints(), 5);
    boxes.answers = {IDYES};
    form.cmdEndExam->click();
    ASSERT_EQ(finished, 1);
    const TQuestionTableItemArray &items = form.run().table().Items();
    EXPECT_EQ(items[0].EarnedPoints, 5);
    EXPECT_EQ(items[1].EarnedPoints, connectPoints);
    // (14000 + 9) / 18 = 778.
    EXPECT_EQ(lastResult.Score, 778);   // 7 of 9
}

TEST_F(ExamFormTest, ViewsShownWhileTheWindowIsHiddenFillTheWorkAreaOnceItShows)
{
    // The run starts on the hidden window, which shows afterwards at the size it already had.
    form.show();
    form.hide();
    ASSERT_TRUE(start(standardFile()));
    ASSERT_EQ(form.run().Screen(), 2);
    // Each view shown must fill the contents rect of pnlOwner, the work area.
    EXPECT_EQ(form.IntroView->geometry(), form.pnlOwner->contentsRect());
    form.cmdPrevious->click();
    form.cmdReview->click();
    ASSERT_EQ(form.run().Screen(), 4);
    EXPECT_EQ(form.ReviewGrid->geometry(), form.pnlOwner->contentsRect());
}

// The first window a replay opens gets its bars' widths from the layout only after its own
// resize: what stands at the right edge must follow the bars themselves.
TEST_F(ExamFormTest, ButtonsAndTheClockStayAtTheRightEdgeOfTheirBars)
{
    form.show();
    ASSERT_TRUE(start(standardFile()));
    QWidget *top = form.stTime->parentWidget();
    // One width wider than the bar and one narrow one; each is set on both the bottom bar and the
    // clock's bar.
    for (const int width : {form.pnlBottom->width() + 120, 300}) {
        SCOPED_TRACE(width);
        form.pnlBottom->resize(width, form.pnlBottom->height());
        top->resize(width, top->height());
        // End Exam ends 6 pixels from the right edge, Pause 7 pixels left of End Exam, the clock 3
        // pixels from its bar's right edge.
        EXPECT_EQ(form.cmdEndExam->geometry().right(), width - 6);
        EXPECT_EQ(form.cmdPause->geometry().right(), form.cmdEndExam->x() - 7);
        EXPECT_EQ(form.stTime->geometry().right(), width - 3);
    }
}

TEST_F(ExamFormTest, ClosingDuringAnExamAsksAndNoKeepsTheRun)
{
    ASSERT_TRUE(start(standardFile(), {.TimerOn = true, .TimeLimit = 5}));
    form.cmdPrevious->click();
    ASSERT_EQ(form.run().Screen(), 3);
    // With TimerOn the limit timer runs from Begin.
    EXPECT_TRUE(form.tmTimeLimit->isActive());

    boxes.answers = {IDNO};
    // close returns false when No is answered; the run and its timer go on.
    EXPECT_FALSE(form.close());
    EXPECT_EQ(boxes.texts.last(), u"Are you sure you want to exit?"_s);
    EXPECT_TRUE(form.isExamOpen());
    EXPECT_TRUE(form.tmTimeLimit->isActive());
    EXPECT_EQ(closed, 0);

    boxes.answers = {IDYES};
    // Yes lets the window close and calls the closed handler once.
    EXPECT_TRUE(form.close());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(form.tmTimeLimit->isActive());
    EXPECT_FALSE(form.isExamOpen());
    EXPECT_EQ(finished, 0);
    // A close during the run stops the timer, leaves no frame active and never calls the finish
    // handler.
    EXPECT_EQ(form.Frames().ActiveFrame(), nullptr);
}

TEST_F(ExamFormTest, ActivatingTheWindowPutsTheFocusOnTheWorkArea)
{
    // The start screen, where "&Begin" is the one button shown.
    ASSERT_TRUE(start(standardFile()));
    ASSERT_EQ(form.run().Screen(), 2);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // No button of the bars holds the focus, so a key pressed first reaches no command.
    EXPECT_EQ(form.focusWidget(), form.pnlOwner);

    form.cmdPrevious->setFocus();
    ASSERT_EQ(form.focusWidget(), form.cmdPrevious);
    // FormActivate moves the focus from a bar button back to pnlOwner.
    form.FormActivate();
    EXPECT_EQ(form.focusWidget(), form.pnlOwner);

    // A view of the work area keeps the focus it has.
    form.IntroView->setFocus();
    form.FormActivate();
    // A view inside the work area is left holding the focus.
    EXPECT_EQ(form.focusWidget(), form.IntroView);
}

TEST_F(ExamFormTest, AnAcceleratorSharedByTwoShownButtonsPressesTheFirst)
{
    ASSERT_TRUE(start(standardFile()));
    form.cmdPrevious->click();
    boxes.answers = {IDYES};
    form.cmdEndExam->click();
    ASSERT_EQ(form.run().Screen(), 9);
    form.cmdViewAnswers->click();
    form.cmdNext->click();
    // Position 1 is item 2 of the answers.
    ASSERT_EQ(form.run().shownPosition(), 1);
    // "&Previous" and "&Print Item" are both shown on the answers: Alt+P goes back.
    ASSERT_TRUE(form.cmdPrevious->isVisible());
    ASSERT_TRUE(form.cmdPrintAnswer->isVisible());
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Alt+P matches both &Previous and &Print Item; Previous, the first, takes it, and the shown
    // item goes from position 1 to 0.
    QTest::keyClick(&form, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(form.run().shownPosition(), 0);
}

TEST_F(ExamFormTest, ALetterKeyInTheWorkAreaAnswersTheShownChoiceQuestion)
{
    ASSERT_TRUE(start(standardFile()));
    form.cmdPrevious->click();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_EQ(form.focusWidget(), form.pnlOwner);
    // The letters of the choice question, with the focus where the window puts it.
    QTest::keyClick(form.focusWidget(), Qt::Key_B);
    EXPECT_EQ(textFrame().GetResponseSummary(), u"B"_s);
    QTest::keyClick(form.focusWidget(), Qt::Key_D);
    EXPECT_EQ(textFrame().GetResponseSummary(), u"D"_s);
    // Alt+letter presses the choice's own button, as before (the button shows the press first).
    QTest::keyClick(&form, Qt::Key_A, Qt::AltModifier);
    // qWaitFor allows for the button showing its press before the answer changes.
    EXPECT_TRUE(QTest::qWaitFor([this] { return textFrame().GetResponseSummary() == u"A"_s; }));
    form.pnlOwner->setFocus();
    // No letter reaches a command of the bars ("&Next", "&End Exam").
    QTest::keyClick(form.focusWidget(), Qt::Key_N);
    QTest::keyClick(form.focusWidget(), Qt::Key_E);
    // Neither N nor E moved to another item or ended the exam.
    EXPECT_EQ(form.run().shownPosition(), 0);
    EXPECT_EQ(form.run().Screen(), 3);

    form.cmdNext->click();
    form.cmdNext->click();
    ASSERT_TRUE(fillFrame().isVisible());
    // The answer box keeps its typing.
    QLineEdit *box = fillFrame().AnswerEdit();
    box->setFocus();
    QTest::keyClicks(box, u"Abc"_s);
    EXPECT_EQ(box->text(), u"Abc"_s);
    form.pnlOwner->setFocus();
    QTest::keyClick(form.pnlOwner, Qt::Key_A);
    // A letter sent to pnlOwner on a fill in the blank leaves the answer box as typed.
    EXPECT_EQ(box->text(), u"Abc"_s);
}

TEST_F(ExamFormTest, ExpiryWhileTheEndQuestionIsOpenFinishesOnce)
{
    ASSERT_TRUE(start(standardFile(), {.TimerOn = true, .TimeLimit = 1}));
    form.cmdPrevious->click();
    textFrame().SetSelectedLetters(u"B"_s);
    form.run().clock().setSeconds(60);   // the next tick runs out

    // The tick runs while the end question box is open and makes the clock expire.
    boxes.whileOpen = [this] { form.tmTimeLimitTimer(); };
    // The expiry box comes second but takes the first answer, since it opens inside the end
    // question box; the end question then gets Yes. The finish handler must still run once.
    boxes.answers = {IDOK, IDYES};   // the expiry box, then Yes to the end question
    form.cmdEndExam->click();

    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(boxes.texts.contains(u"Your time has expired. Press OK to end the exam."_s));
    EXPECT_EQ(form.run().Screen(), 9);
    // The response shown when the clock ran out counted.
    EXPECT_EQ(lastResult.Score, 300);
}

TEST_F(ExamFormTest, ExpiryUnderAnOpenDialogClosesItBeforeTheExamEnds)
{
    ASSERT_TRUE(start(standardFile(), {.TimerOn = true, .TimeLimit = 1}));
    form.cmdPrevious->click();
    textFrame().SetSelectedLetters(u"B"_s);
    form.run().clock().setSeconds(60);

    // A dialog of the window (an answer dialog, say) is open when the time runs out.
    QDialog dialog(&form);
    // A zero timer fires timerTimeout once dialog.exec has started its event loop.
    QTimer::singleShot(0, &form, [this] { form.timerTimeout(); });
    const int result = dialog.exec();
    // The expiry rejects the open dialog so its exec returns.
    EXPECT_EQ(result, int(QDialog::Rejected));
    // Its modal loop returned before anything of the exam was cleared.
    EXPECT_EQ(finished, 0);
    // When exec returns the exam has not been finished and the question frame still shows.
    EXPECT_TRUE(textFrame().IsShown());

    // The end comes from a later event; a few rounds of processEvents, at most five, let it
    // arrive.
    for (int i = 0; i < 5 && finished == 0; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(boxes.texts.contains(u"Your time has expired. Press OK to end the exam."_s));
    EXPECT_EQ(lastResult.Score, 300);
}

TEST_F(ExamFormTest, EndingFromTheGridAfterAReviewSubsetSavesNothingIntoAnotherItem)
{
    ASSERT_TRUE(start(standardFile()));
    form.cmdPrevious->click();
    form.cmdNext->click();                 // item 2, marked, left unanswered
    form.chkMark->setChecked(true);
    form.cmdNext->click();
    fillFrame().AnswerEdit()->setText(u"New York"_s);
    form.cmdReview->click();
    // Review Marked starts a subset that holds only item 2, the one marked item.
    form.cmdReviewMarked->click();
    ASSERT_TRUE(form.run().SubsetActive());
    EXPECT_EQ(textFrame().Caption(), u"Item 2 of 3"_s);
    // A and C, the right answer of item 2.
    textFrame().SetSelectedLetters(u"AC"_s);
    form.cmdReview->click();               // the subset ends on item 2

    boxes.answers = {IDYES};
    form.cmdEndExam->click();
    ASSERT_EQ(finished, 1);
    // Item 1 unanswered (0 of 3), item 2 right (3), item 3 right (4).
    EXPECT_EQ(lastResult.Score, 700);
    EXPECT_TRUE(form.ReviewGrid->GetIncomplete(0));
    // Item 1 counts as incomplete, while item 2 took the answer given in the subset.
    EXPECT_FALSE(form.ReviewGrid->GetIncomplete(1));
}

TEST_F(ExamFormTest, AnExamWithAQuestionNoFrameShowsIsRefusedBeforeItStarts)
{
    // Kind 0x81 is one GetFrame refuses, as the frame collection test shows, so StartExam refuses
    // the whole file.
    EXPECT_FALSE(start(standardFile(0x81)));
    EXPECT_FALSE(form.isExamOpen());
    EXPECT_EQ(form.run().Screen(), 1);
    ASSERT_FALSE(boxes.texts.isEmpty());
    // The box names the question that cannot be shown.
    EXPECT_TRUE(boxes.texts.last().contains(u"cannot be shown"_s));
}

TEST_F(ExamFormTest, CountsWithNothingStoredBehindThemAreShownAndScoredUpToTheBoundOrRefused)
{
    // A choice question that stores no choice texts, or a blank that stores no answers: the
    // file holds only their counts.
    const struct
    {
        bool isChoice;
        qint32 claimed;
        bool isShown;
    } cases[] = {{true, 4, true},      {true, MostItemsWithoutData, true},
                 {true, MostItemsWithoutData + 1, false}, {true, std::numeric_limits<qint32>::max(), false},
                 {false, 3, true},     {false, MostItemsWithoutData + 1, false},
                 {false, std::numeric_limits<qint32>::max(), false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.isChoice ? "choices " : "answers ") << c.claimed);
        TExamCollection exams;
        auto exam = std::make_unique<TExam>(0);
        if (c.isChoice) {
            auto choice = std::make_unique<TMultipleChoiceQuestion>(1);
            choice->SetNumberOfChoices(c.claimed);
            // B and D are set as right although no choice texts are stored.
            choice->SetAnswerData("BD");
            exam->AddQuestion(std::move(choice));
        } else {
            auto blank = std::make_unique<TFillInTheBlankQuestion>(8);
            blank->SetNumberOfAnswers(c.claimed);
            exam->AddQuestion(std::move(blank));
        }
        exams.Add(std::move(exam));
        const QByteArray file = withExams(FileOptions(), exams);
        // Under 1000 bytes: the claimed count is only a number in the file, with nothing stored
        // behind it.
        ASSERT_LT(file.size(), 1000);
        boxes.texts.clear();
        finished = closed = 0;
        // Start still succeeds; the refusal comes when Begin loads the question.
        ASSERT_TRUE(start(file));

        form.cmdPrevious->click();
        if (!c.isShown) {
            // Refused as the damaged file it is; the candidate can still leave.
            EXPECT_EQ(boxes.texts, QStringList{u"Invalid file format or corrupted file."_s});
            // The run stays on the start screen, and neither frame took the claimed items.
            EXPECT_EQ(form.run().Screen(), 2);
            EXPECT_EQ(textFrame().State().ChoiceCount(), 0);
            EXPECT_TRUE(fillFrame().State().AcceptedAnswers().isEmpty());
            // Yes to the question asked on close.
            boxes.answers = {IDYES};
            EXPECT_TRUE(form.close());
            EXPECT_EQ(closed, 1);
            EXPECT_FALSE(form.isExamOpen());
            continue;
        }
        ASSERT_EQ(form.run().Screen(), 3);
        if (c.isChoice) {
            ASSERT_TRUE(textFrame().isVisible());
            EXPECT_EQ(textFrame().State().ChoiceCount(), c.claimed);
            textFrame().SetSelectedLetters(u"BD"_s);
        } else {
            ASSERT_TRUE(fillFrame().isVisible());
            // The blank holds as many empty accepted answers as it claims.
            EXPECT_EQ(fillFrame().State().AcceptedAnswers().size(), c.claimed);
            fillFrame().AnswerEdit()->setText(u"anything"_s);
        }
        EXPECT_TRUE(boxes.texts.isEmpty());
        boxes.answers = {IDYES};
        form.cmdEndExam->click();
        ASSERT_EQ(finished, 1);
        // The choices B and D are right; no typed text matches the empty accepted answers.
        EXPECT_EQ(lastResult.Score, c.isChoice ? 1000 : 0);
        form.close();
    }
}

TEST_F(ExamFormTest, NextOnAnIncompleteItemAsksWhenPreviousAndReviewAreOff)
{
    TManagerOptions options;
    options.EnablePreviousAndReview = false;
    ASSERT_TRUE(start(standardFile(), {}, options));
    form.cmdPrevious->click();
    EXPECT_FALSE(form.cmdPrevious->isVisible());
    EXPECT_FALSE(form.cmdReview->isVisible());
    // With Previous and Review hidden, Next moves to the left edge at x 5.
    EXPECT_EQ(form.cmdNext->x(), 5);

    boxes.answers = {IDNO};
    form.cmdNext->click();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.last().endsWith(u"\r\n\r\nAre you sure you want to go to the next item?"_s));
    // The question defaults to its second button, No.
    EXPECT_TRUE(boxes.flagsSeen.last() & MessageBoxFlags::DefaultButton2);
    EXPECT_EQ(textFrame().Caption(), u"Item 1 of 3"_s);

    boxes.answers = {IDYES};
    form.cmdNext->click();
    EXPECT_EQ(textFrame().Caption(), u"Item 2 of 3"_s);
}

// A record that cannot be written keeps the result on the screen, and the box says that the
// history does not have it and why: the field and the character it cannot store, or the file
// and what the disk said. The file keeps what it had.
TEST_F(ExamFormTest, ARecordThatCannotBeWrittenKeepsTheResultAndSaysWhy)
{
    const QString historyPath = dir.filePath(u"history.dat"_s);
    const struct
    {
        const char *failure;
        QString candidate;
        rlim_t fileSizeLimit;
        QString reason;
    } failures[] = {
        {"a name the file cannot hold", u"Café Жизнь"_s, RLIM_INFINITY,
         u"The candidate name holds the character \"Ж\" (U+0416), which cannot be stored in the file."_s},
        {"a full disk", u"Café"_s, 3,
         u"Cannot write file \""_s + historyPath + u"\". "_s + SystemErrorText(EFBIG) + u"."_s},
    };
    for (const auto &failure : failures) {
        SCOPED_TRACE(failure.failure);
        // Each case starts without a history file.
        QFile::remove(historyPath);
        ScoreHistory history(historyPath);
        form.SetFinishHandler([&history, &failure](TExamForm &window, const ExamResult &result) {
            // FileSizeLimit holds the rlim_t given for the handler's scope; 3 bytes makes the
            // write fail with EFBIG, and the RLIM_INFINITY case fails on the name instead.
            const FileSizeLimit disk(failure.fileSizeLimit);
            RecordFinishedRun(window, history, result);
        });
        TStartExamOptions options;
        options.CandidateName = failure.candidate;
        ASSERT_TRUE(start(standardFile(), options));
        form.cmdPrevious->click();
        textFrame().SetSelectedLetters(u"B"_s);
        boxes.texts.clear();
        boxes.answers = {IDYES};
        form.cmdEndExam->click();
        // Two boxes: the end question, then the history failure.
        ASSERT_EQ(boxes.texts.size(), 2);
        EXPECT_EQ(boxes.texts.last(),
                  u"The result of this exam was not added to the score history. "_s + failure.reason);
        EXPECT_EQ(form.run().Screen(), 9);
        EXPECT_TRUE(form.isVisible());
        // Neither failure leaves a file on disk or a record in memory.
        EXPECT_FALSE(QFileInfo::exists(historyPath));
        EXPECT_EQ(history.Count(), 0);
        // The score report stays open after the failure, so Exit is still needed.
        form.cmdEndExam->click();   // Exit
        ASSERT_FALSE(form.isExamOpen());
    }
}

TEST_F(ExamFormTest, FinishedExamIsReplayedFromTheHistory)
{
    ScoreHistory history(dir.filePath(u"history.dat"_s));
    form.SetFinishHandler([&history](TExamForm &window, const ExamResult &result) {
        RecordFinishedRun(window, history, result);
    });
    ASSERT_TRUE(start(standardFile()));
    form.cmdPrevious->click();
    textFrame().SetSelectedLetters(u"B"_s);
    form.chkMark->setChecked(true);
    form.cmdNext->click();
    textFrame().SetSelectedLetters(u"A"_s);
    boxes.answers = {IDYES};
    form.cmdEndExam->click();
    ASSERT_EQ(history.Count(), 1);
    form.cmdEndExam->click();   // Exit
    ASSERT_FALSE(form.isExamOpen());

    QString pathTried;
    // ReplayFromHistory returns 1 when the replay starts.
    ASSERT_EQ(ReplayFromHistory(history, 0, QString(), form, pathTried), 1);
    form.show();
    EXPECT_TRUE(form.Replaying());
    EXPECT_TRUE(form.run().ViewAnswers());
    EXPECT_EQ(form.run().Screen(), 3);
    EXPECT_EQ(textFrame().Caption(), u"Item 1 of 3"_s);
    EXPECT_TRUE(textFrame().ShowAnswer());
    // The replay restores each recorded response and mark.
    EXPECT_EQ(textFrame().State().SelectedLetters(), u"B"_s);
    EXPECT_TRUE(form.stUserResponse->text().contains(u"(Correct)"_s));
    EXPECT_TRUE(form.chkMark->isChecked());
    form.cmdNext->click();
    EXPECT_EQ(textFrame().State().SelectedLetters(), u"A"_s);
    EXPECT_TRUE(form.stUserResponse->text().contains(u"(Incorrect)"_s));
    // cmdScoreReportClick goes straight from an item to the score report.
    form.cmdScoreReportClick();
    EXPECT_EQ(form.run().Screen(), 9);
    // The replay's result is the recorded one: only item 1 right, 300.
    EXPECT_EQ(form.run().result().Score, 300);

    // A replay closes without a question.
    boxes.texts.clear();
    // A replay asks nothing on close.
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_FALSE(form.isExamOpen());
}

// An exam file in a folder named in a script the code page cannot hold (Cyrillic, CJK) once
// lost its answers without a word: its record is kept with them, read back after a restart and
// replayed from the same file; a record of a file moved away names the path it was taken from.
TEST_F(ExamFormTest, ExamFromAFolderNamedInAnyScriptKeepsItsAnswers)
{
    const QString historyPath = dir.filePath(u"history.dat"_s);
    for (const QString &folder : {u"Экзамены"_s, u"試験"_s, u"Café €"_s, u"Exams"_s}) {
        SCOPED_TRACE(folder.toStdString());
        // Each folder starts with no history file.
        QFile::remove(historyPath);
        ScoreHistory history(historyPath);
        form.SetFinishHandler([&history](TExamForm &window, const ExamResult &result) {
            RecordFinishedRun(window, history, result);
        });
        // The exam sits in a subfolder of the given name, created by writeFile.
        ASSERT_TRUE(start(standardFile(), {}, {}, folder + u"/exam.oxa"_s));
        const QString examPath = form.ExamPath();
        form.cmdPrevious->click();
        textFrame().SetSelectedLetters(u"B"_s);
        boxes.texts.clear();
        boxes.answers = {IDYES};
        form.cmdEndExam->click();
        // Only the end question may appear; a history box would mean the record was not written.
        EXPECT_EQ(boxes.texts.size(), 1) << boxes.texts.join(u'\n').toStdString();   // the end's question only
        form.cmdEndExam->click();   // Exit
        ASSERT_FALSE(form.isExamOpen());

        ScoreHistory restarted(historyPath);
        // A new ScoreHistory on the same path reads the record back as after a restart.
        ASSERT_EQ(restarted.LoadHistory(), ScoreHistory::LoadResult::Loaded);
        ASSERT_EQ(restarted.Count(), 1);
        EXPECT_TRUE(restarted.Items()[0].HasAnswers);
        QString pathTried;
        ASSERT_EQ(ReplayFromHistory(restarted, 0, QString(), form, pathTried), 1);
        // pathTried names the file the replay opened, the exam's own path.
        EXPECT_EQ(pathTried, examPath);
        EXPECT_EQ(textFrame().State().SelectedLetters(), u"B"_s);
        EXPECT_TRUE(form.close());

        const QString moved = dir.filePath(u"moved.oxa"_s);
        // The file moves away and is put back at the end of each case.
        ASSERT_TRUE(QFile::rename(examPath, moved));
        // -1: no file at the recorded path; pathTried still names that path.
        EXPECT_EQ(ReplayFromHistory(restarted, 0, QString(), form, pathTried), -1);
        EXPECT_EQ(pathTried, examPath);
        ASSERT_TRUE(QFile::rename(moved, examPath));
    }
}

TEST_F(ExamFormTest, GalleryOfQuestionScreenReviewGridAndRedClock)
{
    ASSERT_TRUE(start(standardFile(), {.TimerOn = true, .TimeLimit = 30}));
    form.cmdPrevious->click();
    textFrame().SetSelectedLetters(u"B"_s);
    form.chkMark->setChecked(true);
    // One tick with nearly all of 30 minutes left keeps the label normal.
    form.tmTimeLimitTimer();
    EXPECT_FALSE(form.run().clock().isLabelRed());
    saveShot(form, "exam-question");

    form.cmdNext->click();
    form.cmdNext->click();
    fillFrame().AnswerEdit()->setText(u"New York"_s);
    form.chkMark->setChecked(true);
    form.cmdReview->click();
    ASSERT_TRUE(form.ReviewGrid->isVisible());
    // Items 1 and 3 marked; item 2 incomplete.
    EXPECT_EQ(form.ReviewGrid->CountMarked(), 2);
    EXPECT_EQ(form.ReviewGrid->CountIncomplete(), 1);
    EXPECT_TRUE(form.cmdReviewMarked->isEnabled());
    EXPECT_TRUE(form.cmdReviewIncomplete->isEnabled());
    saveShot(form, "exam-review-grid");

    // The last minute turns the clock red.
    form.run().clock().setSeconds(30 * 60 - 30);
    form.tmTimeLimitTimer();
    EXPECT_TRUE(form.run().clock().isLabelRed());
    EXPECT_TRUE(form.stTime->styleSheet().contains(u"red"_s));
    // The label shows the clock's own text.
    EXPECT_EQ(form.stTime->text(), form.run().clock().labelText());
    form.ItemReviewActivate(2);
    saveShot(form, "exam-red-clock");

    boxes.answers = {IDYES};
    form.cmdEndExam->click();
    saveShot(form, "exam-score-report");

    // Print Report prints the report shown, after the print dialog's OK only.
    ASSERT_TRUE(form.cmdPrintReport->isVisible());
    const QString pdf = dir.filePath(u"report.pdf"_s);
    // A cancelled print dialog writes nothing.
    boxes.dialogHandler = [](QDialog &) { return int(QDialog::Rejected); };
    form.cmdPrintReport->click();
    EXPECT_FALSE(QFileInfo::exists(pdf));
    boxes.dialogHandler = [&pdf](QDialog &dialog) {
        QPrinter *printer = static_cast<QPrintDialog &>(dialog).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    };
    form.cmdPrintReport->click();
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

// ---- case-study exams ----------------------------------------------------------------------

std::unique_ptr<TCaseStudyTab> caseTab(const QString &name, const QStringList &items)
{
    auto tab = std::make_unique<TCaseStudyTab>();
    tab->SetName(name);
    // A tab with no items holds its own text; with items it holds one child tab per item, each
    // with its own text.
    if (items.isEmpty()) {
        tab->SetContent(richText(u"Text of "_s + name));
        return tab;
    }
    tab->SetChildCount(int(items.size()));
    for (int i = 0; i < items.size(); ++i) {
        auto child = std::make_unique<TCaseStudyTab>();
        child->SetName(items.at(i));
        child->SetContent(richText(u"Text of "_s + items.at(i)));
        tab->SetChild(i, std::move(child));
    }
    return tab;
}

// A question set of 4 choice questions (B right, 3 points each, 10 minutes), then a testlet of
// 3 (20 minutes) with the tabs "Company" and "Requirements" (items "Business" and "Technical"),
// one GIF exhibit and one of an unknown format.
QByteArray caseStudyFile(qint32 setMinutes = 10, quint8 extraTestletKind = 0xFF)
{
    FileOptions o;
    o.kind = 1;
    o.description = richText(u"A case-study exam."_s);
    TExamCollection exams;
    auto *exam = static_cast<TCaseStudyExam *>(exams.Add(GetExamClass(1).Create(1)));
    TQuestionSet *set = exam->AddBlock(GetQuestionBlockClass(0).Create(0));
    set->SetTimeLimit(setMinutes);
    for (int i = 0; i < 4; ++i)
        set->AddQuestion(choiceQuestion(0, "B", 3));

    auto *testlet = static_cast<TTestlet *>(exam->AddBlock(GetQuestionBlockClass(1).Create(1)));
    testlet->SetTitle(u"Contoso"_s);
    testlet->SetTimeLimit(20);
    testlet->SetCaseStudy(richText(u"Testlet overview text."_s));
    testlet->SetTabCount(2);
    testlet->SetTab(0, caseTab(u"Company"_s, {}));
    testlet->SetTab(1, caseTab(u"Requirements"_s, {u"Business"_s, u"Technical"_s}));
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QBuffer exhibits;
    exhibits.open(QIODevice::WriteOnly);
    // Each exhibit is written as a name, a byte and a data block: the byte is 0 for the GIF and 7
    // for the one whose block is not a picture.
    WriteString(u"Network diagram"_s, exhibits);
    WriteByte(exhibits, 0);
    WriteBlock(writeTestGif(picture.convertToFormat(QImage::Format_Indexed8)), exhibits);
    WriteString(u"Unknown"_s, exhibits);
    WriteByte(exhibits, 7);
    WriteBlock(QByteArray("not a picture"), exhibits);
    // The count must match the two exhibits in the stream.
    testlet->SetExhibitCount(2);
    testlet->SetExhibits(exhibits.data());
    for (int i = 0; i < 3; ++i)
        testlet->AddQuestion(choiceQuestion(0, "B", 3));
    if (extraTestletKind != 0xFF)
        testlet->AddQuestion(question(extraTestletKind, -1, 2));
    return withExams(o, exams);
}

// Each call is one tick of the limit timer; the elapsed checks below count one second per tick.
void tick(TExamForm &form, int times)
{
    for (int i = 0; i < times; ++i)
        form.tmTimeLimitTimer();
}

TEST_F(ExamFormTest, CaseStudyExamRunsBothBlocksToTheScore)
{
    ASSERT_TRUE(start(caseStudyFile(), {.TimerOn = true, .TimeLimit = 99}));
    ExamRunState &run = form.run();
    ASSERT_TRUE(run.isCaseStudy());
    EXPECT_EQ(run.Screen(), 2);
    EXPECT_EQ(run.BlockCount(), 2);
    form.cmdPrevious->click();   // Begin

    // Block 1, the question set: its own limit, "&End" until the last block.
    ASSERT_EQ(run.Screen(), 3);
    EXPECT_EQ(textFrame().Caption(), u"Item 1 of 4"_s);
    EXPECT_EQ(form.cmdEndExam->text(), u"&End"_s);
    // Block 1 runs on its own 10 minutes, not the 99 given at start.
    EXPECT_EQ(run.clock().TimeLimit(), 10);
    // The case-study item number shows only in the testlet.
    EXPECT_FALSE(form.stCaseStudyItemNumber->isVisible());
    tick(form, 5);
    for (int i = 0; i < 3; ++i) {
        textFrame().SetSelectedLetters(u"B"_s);
        if (i == 1)
            form.chkMark->setChecked(true);
        form.cmdNext->click();
    }
    EXPECT_EQ(textFrame().Caption(), u"Item 4 of 4"_s);
    EXPECT_FALSE(form.cmdNext->isEnabled());
    form.cmdReview->click();
    // Screen 8 is the review grid of a block, which holds only that block's four items.
    EXPECT_EQ(run.Screen(), 8);
    EXPECT_EQ(form.ReviewGrid->ItemCount(), 4);
    EXPECT_TRUE(form.ReviewGrid->GetMarked(1));

    boxes.answers = {IDYES};
    form.cmdEndExam->click();
    // While a block follows, the end question names the question set, and the finish handler does
    // not run.
    EXPECT_EQ(boxes.texts.last(), u"Your response to some items is incomplete. Incomplete items will be marked as "
                                  u"incorrect.\r\n\r\nAre you sure you wish to end this question set?"_s);
    EXPECT_EQ(finished, 0);

    // Block 2, the testlet: overview, case study, then its questions; its own clock from 0.
    ASSERT_EQ(run.CurrentBlock(), 1);
    EXPECT_EQ(run.Screen(), 5);
    // The testlet clock starts at 0 with its own 20 minutes, while TotalSeconds carries the 5
    // seconds of block 1.
    EXPECT_EQ(run.clock().Seconds(), 0);
    EXPECT_EQ(run.clock().TimeLimit(), 20);
    EXPECT_EQ(run.clock().TotalSeconds(), 5);
    EXPECT_TRUE(form.OverviewView->isVisible());
    EXPECT_TRUE(form.OverviewView->toPlainText().contains(u"Testlet overview text."_s));
    EXPECT_TRUE(form.stCaseStudyItemNumber->isVisible());
    // Testlet items include the overview and the case study: 2 screens plus 3 questions make 5.
    EXPECT_EQ(form.stCaseStudyItemNumber->text(), u"Item 1 of 5"_s);
    EXPECT_FALSE(form.cmdPrevious->isEnabled());
    EXPECT_EQ(form.cmdEndExam->text(), u"&End Exam"_s);
    EXPECT_TRUE(form.pnlCaseStudyButtons->isVisible());
    EXPECT_FALSE(form.cmdInstructions->isEnabled());
    EXPECT_FALSE(form.chkMark->isEnabled());

    form.cmdNext->click();
    EXPECT_EQ(run.Screen(), 6);
    EXPECT_EQ(form.stCaseStudyItemNumber->text(), u"Item 2 of 5"_s);
    ASSERT_TRUE(form.CaseStudyPane->isVisible());
    EXPECT_EQ(form.CaseStudyPane->GetTitle(), u"Contoso"_s);
    EXPECT_EQ(form.CaseStudyPane->PageCount(), 2);
    // Three tabs: the two pages plus All.
    EXPECT_EQ(form.CaseStudyPane->CaseStudyTabs()->count(), 3);
    EXPECT_EQ(form.CaseStudyPane->CaseStudyTabs()->tabText(2), u"All"_s);
    EXPECT_EQ(form.CaseStudyPane->ExhibitTabCount(), 1);   // the unknown format gets no tab
    EXPECT_EQ(form.cmdInstructions->text(), u"&Case Study"_s);
    EXPECT_FALSE(form.cmdInstructions->isEnabled());
    EXPECT_EQ(form.cmdCaseStudy->text(), u"&Exhibits"_s);
    // Exhibits swaps the buttons: Case Study becomes enabled and Exhibits disabled.
    form.cmdCaseStudy->click();
    EXPECT_TRUE(form.CaseStudyPane->ExhibitTabs()->isVisible());
    EXPECT_TRUE(form.cmdInstructions->isEnabled());
    EXPECT_FALSE(form.cmdCaseStudy->isEnabled());
    saveShot(form, "case-study-exhibits");
    form.cmdInstructions->click();
    EXPECT_TRUE(form.CaseStudyPane->CaseStudyTabs()->isVisible());
    saveShot(form, "case-study-tab");
    form.CaseStudyPane->CaseStudyTabs()->setCurrentIndex(2);
    // All shows the text of every tab, child items included.
    EXPECT_TRUE(form.CaseStudyPane->AllView()->toPlainText().contains(u"Text of Technical"_s));
    saveShot(form, "case-study-all");

    form.cmdNext->click();
    ASSERT_EQ(run.Screen(), 7);
    EXPECT_EQ(form.stCaseStudyItemNumber->text(), u"Item 3 of 5"_s);
    // A testlet question's caption is the testlet title.
    EXPECT_EQ(textFrame().Caption(), u"Contoso"_s);
    EXPECT_TRUE(form.cmdExhibits->isVisible());
    EXPECT_FALSE(form.cmdQuestion->isEnabled());
    tick(form, 7);
    textFrame().SetSelectedLetters(u"B"_s);

    // The parts of the testlet question switch without losing the answer.
    form.cmdCaseStudy->click();
    EXPECT_TRUE(form.CaseStudyPane->isVisible());
    EXPECT_FALSE(textFrame().isVisible());
    saveShot(form, "case-study-question-pane");
    form.cmdExhibits->click();
    EXPECT_TRUE(form.CaseStudyPane->ExhibitTabs()->isVisible());
    form.cmdInstructions->click();
    EXPECT_TRUE(form.IntroView->isVisible());
    EXPECT_FALSE(form.CaseStudyPane->isVisible());
    form.cmdQuestion->click();
    EXPECT_TRUE(textFrame().isVisible());
    EXPECT_FALSE(form.IntroView->isVisible());
    EXPECT_EQ(textFrame().State().SelectedLetters(), u"B"_s);
    saveShot(form, "case-study-question");

    form.cmdNext->click();
    textFrame().SetSelectedLetters(u"A"_s);
    form.cmdNext->click();   // the last question stays unanswered
    form.cmdReview->click();
    EXPECT_EQ(form.ReviewGrid->ItemCount(), 5);
    // The first two rows of a testlet grid are the overview and the case study, which are never
    // incomplete.
    EXPECT_EQ(form.ReviewGrid->GetText(0), u"Testlet Overview"_s);
    EXPECT_EQ(form.ReviewGrid->GetText(1), u"Case Study"_s);
    EXPECT_FALSE(form.ReviewGrid->GetIncomplete(1));
    EXPECT_TRUE(form.ReviewGrid->GetIncomplete(4));

    boxes.answers = {IDYES};
    form.cmdEndExam->click();
    EXPECT_TRUE(boxes.texts.last().endsWith(u"Are you sure you wish to end this exam?"_s));
    ASSERT_EQ(finished, 1);
    EXPECT_EQ(run.Screen(), 9);
    // 5 ticks in the question set plus 7 in the testlet.
    EXPECT_EQ(lastResult.ElapsedSeconds, 12);
    // 3 of 4 in the question set and 1 of 3 in the testlet, 3 points each: 12 of 21.
    EXPECT_EQ(lastResult.Score, 571);
    // BlockItems holds one item table per block, indexed by block then item.
    EXPECT_TRUE(run.BlockItems()[0][1].Marked);
    EXPECT_TRUE(run.BlockItems()[0][3].Incomplete);
    EXPECT_EQ(run.BlockItems()[1][0].ResponseText, u"B"_s);

    // View Answers starts with block 1; Next on its last item opens block 2, Previous on
    // block 2's first screen returns to block 1's last item.
    form.cmdViewAnswers->click();
    EXPECT_EQ(run.CurrentBlock(), 0);
    EXPECT_EQ(run.Screen(), 3);
    EXPECT_TRUE(form.ReviewGrid->GetCorrect(0));
    for (int i = 0; i < 3; ++i)
        form.cmdNext->click();
    EXPECT_EQ(textFrame().Caption(), u"Item 4 of 4"_s);
    // In View Answers Next stays enabled on the last item of a block, to move on to the next
    // block.
    EXPECT_TRUE(form.cmdNext->isEnabled());
    form.cmdNext->click();
    EXPECT_EQ(run.CurrentBlock(), 1);
    EXPECT_EQ(run.Screen(), 5);
    EXPECT_TRUE(form.cmdPrevious->isEnabled());
    form.cmdPrevious->click();
    EXPECT_EQ(run.CurrentBlock(), 0);
    EXPECT_EQ(textFrame().Caption(), u"Item 4 of 4"_s);
}

TEST_F(ExamFormTest, FirstBlockExpiryStartsTheSecondAtItsFullLimit)
{
    TManagerOptions options;
    // The question set gets a 1-minute limit; setSeconds(60) and one tick make it expire.
    ASSERT_TRUE(start(caseStudyFile(1), {.TimerOn = true}, options));
    form.cmdPrevious->click();
    textFrame().SetSelectedLetters(u"B"_s);
    form.run().clock().setSeconds(60);
    boxes.answers = {IDOK};
    form.tmTimeLimitTimer();
    // The expiry box names the question set, not the exam.
    EXPECT_EQ(boxes.texts.last(), u"Your time has expired. Press OK to end the question set."_s);
    EXPECT_EQ(form.run().CurrentBlock(), 1);
    EXPECT_EQ(form.run().Screen(), 5);
    EXPECT_EQ(form.run().clock().Seconds(), 0);
    // After expiry the testlet clock starts at 0 with its full 20 minutes, while the total keeps
    // the 60 seconds used.
    EXPECT_EQ(form.run().clock().TotalSeconds(), 60);
    EXPECT_EQ(form.run().clock().labelText(), u"Time Remaining: 0:20:00"_s);
    EXPECT_TRUE(form.tmTimeLimit->isActive());
    // The response given before expiry scores: 3 points.
    EXPECT_EQ(form.run().BlockItems()[0][0].EarnedPoints, 3);
    saveShot(form, "case-study-overview");
}

TEST_F(ExamFormTest, CaseStudyExamWithAQuestionNoFrameShowsIsRefusedBeforeItStarts)
{
    // A testlet question of kind 0x81 refuses the case-study file at start, like a standard
    // exam's.
    EXPECT_FALSE(start(caseStudyFile(10, 0x81)));
    EXPECT_FALSE(form.isExamOpen());
    EXPECT_EQ(form.run().Screen(), 1);
    ASSERT_FALSE(boxes.texts.isEmpty());
    EXPECT_TRUE(boxes.texts.last().contains(u"cannot be shown"_s));
}

TEST_F(ExamFormTest, BlockExpiryWhileItsEndQuestionIsOpenEndsOneBlockOnly)
{
    ASSERT_TRUE(start(caseStudyFile(1), {.TimerOn = true}));
    form.cmdPrevious->click();
    form.run().clock().setSeconds(60);
    boxes.whileOpen = [this] { form.tmTimeLimitTimer(); };
    boxes.answers = {IDOK, IDYES};   // the expiry box, then Yes to "end the question set?"
    form.cmdEndExam->click();
    // Expiry during the end question ends the question set once: the run goes to the testlet
    // overview, not to the score.
    EXPECT_EQ(form.run().CurrentBlock(), 1);
    EXPECT_EQ(form.run().Screen(), 5);
    EXPECT_EQ(finished, 0);
}

TEST_F(ExamFormTest, ReviewMarkedInATestletWalksTheMarkedQuestionsAndEndsOnTheLastShown)
{
    TManagerOptions options;
    ASSERT_TRUE(start(caseStudyFile(), {}, options));
    form.cmdPrevious->click();
    boxes.answers = {IDYES};
    // One Yes to the question set's end question.
    form.cmdEndExam->click();   // the question set ends unanswered
    ASSERT_EQ(form.run().CurrentBlock(), 1);
    form.cmdNext->click();
    form.cmdNext->click();      // testlet item 0, marked
    form.chkMark->setChecked(true);
    form.cmdNext->click();
    form.cmdNext->click();      // item 2, marked
    form.chkMark->setChecked(true);
    form.cmdReview->click();
    form.cmdReviewMarked->click();
    ASSERT_TRUE(form.run().SubsetActive());
    // The subset holds testlet items 3 and 5 of 5, questions 0 and 2.
    EXPECT_EQ(form.stCaseStudyItemNumber->text(), u"Item 3 of 5"_s);
    // Previous is disabled on the subset's first item and Next on its last.
    EXPECT_FALSE(form.cmdPrevious->isEnabled());
    form.cmdNext->click();
    EXPECT_EQ(form.stCaseStudyItemNumber->text(), u"Item 5 of 5"_s);
    EXPECT_FALSE(form.cmdNext->isEnabled());
    textFrame().SetSelectedLetters(u"B"_s);
    form.cmdReview->click();    // the subset ends on item 2
    // Leaving the subset puts the grid on item 5, row index 4.
    EXPECT_EQ(form.ReviewGrid->ItemIndex(), 4);

    boxes.answers = {IDYES};
    form.cmdEndExam->click();
    ASSERT_EQ(finished, 1);
    const TQuestionTableItemArray &testlet = form.run().BlockItems()[1];
    EXPECT_EQ(testlet[2].EarnedPoints, 3);
    EXPECT_EQ(testlet[0].EarnedPoints, 0);
    EXPECT_TRUE(testlet[0].Incomplete);
    EXPECT_FALSE(testlet[2].Incomplete);
}

TEST_F(ExamFormTest, FinishedCaseStudyRunIsReplayedFromTheHistory)
{
    ScoreHistory history(dir.filePath(u"history.dat"_s));
    form.SetFinishHandler([&history](TExamForm &window, const ExamResult &result) {
        RecordFinishedRun(window, history, result);
    });
    ASSERT_TRUE(start(caseStudyFile(), {.TimerOn = true}));
    form.cmdPrevious->click();
    textFrame().SetSelectedLetters(u"B"_s);
    form.chkMark->setChecked(true);
    form.cmdNext->click();
    textFrame().SetSelectedLetters(u"C"_s);
    tick(form, 3);
    // One Yes for the question set's end question and one for the exam's.
    boxes.answers = {IDYES, IDYES};
    form.cmdEndExam->click();
    form.cmdNext->click();
    // Past the overview and the case study to the first testlet question.
    form.cmdNext->click();
    textFrame().SetSelectedLetters(u"B"_s);
    tick(form, 2);
    form.cmdEndExam->click();
    ASSERT_EQ(finished, 0);   // the default handler is replaced: no counter, the history instead
    ASSERT_EQ(history.Count(), 1);
    // 3 ticks in the question set plus 2 in the testlet.
    EXPECT_EQ(history.Items()[0].Elapsed, 5);
    EXPECT_TRUE(history.Items()[0].HasAnswers);
    form.cmdEndExam->click();   // Exit
    ASSERT_FALSE(form.isExamOpen());

    QString pathTried;
    ASSERT_EQ(ReplayFromHistory(history, 0, QString(), form, pathTried), 1);
    form.show();
    ExamRunState &run = form.run();
    EXPECT_TRUE(run.isCaseStudy());
    EXPECT_TRUE(run.ViewAnswers());
    EXPECT_EQ(run.CurrentBlock(), 0);
    EXPECT_EQ(run.Screen(), 3);
    EXPECT_EQ(textFrame().State().SelectedLetters(), u"B"_s);
    EXPECT_TRUE(form.chkMark->isChecked());
    EXPECT_TRUE(form.stUserResponse->text().contains(u"(Correct)"_s));
    form.cmdNext->click();
    EXPECT_EQ(textFrame().State().SelectedLetters(), u"C"_s);
    EXPECT_TRUE(form.stUserResponse->text().contains(u"(Incorrect)"_s));
    form.cmdNext->click();
    form.cmdNext->click();
    // From the question set's last item Next crosses to the testlet overview.
    form.cmdNext->click();      // on to the testlet
    EXPECT_EQ(run.CurrentBlock(), 1);
    EXPECT_EQ(run.Screen(), 5);
    form.cmdNext->click();
    form.cmdNext->click();
    EXPECT_EQ(run.Screen(), 7);
    EXPECT_EQ(textFrame().State().SelectedLetters(), u"B"_s);
    EXPECT_EQ(form.ReviewGrid->ItemCount(), 5);
    EXPECT_TRUE(form.ReviewGrid->GetCorrect(2));
    // 2 right of 7, 3 points each.
    EXPECT_EQ(run.result().Score, 286);
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isExamOpen());
}

TEST(ManagerFrameCollectionTest, KindsWithoutFrameAreRefusedAndOneFrameIsVisible)
{
    QWidget window;
    QWidget panel(&window);
    panel.resize(400, 300);
    TRVStyle styles;
    TManagerFrameCollection frames(&panel, &window, styles);
    // Kinds 6, 0x80, 0x81, 10 and 255 have no frame and throw.
    for (const quint8 kind : {quint8(6), quint8(0x80), quint8(0x81), quint8(10), quint8(255)})
        EXPECT_THROW(frames.GetFrame(kind), EUnknownQuestionType) << int(kind);
    // Kinds 0 and 1 share the text frame, and kinds 4 and 5 the tree frame.
    EXPECT_EQ(&frames.GetFrame(0), &frames.GetFrame(1));
    EXPECT_EQ(&frames.GetFrame(8), static_cast<IQuestionFrame *>(frames.FillFrame()));
    EXPECT_EQ(&frames.GetFrame(4), &frames.GetFrame(5));
    EXPECT_EQ(&frames.GetFrame(4), static_cast<IQuestionFrame *>(frames.TreeFrame()));
    EXPECT_EQ(&frames.GetFrame(7), static_cast<IQuestionFrame *>(frames.ConnectFrame()));
    EXPECT_EQ(&frames.GetFrame(9), static_cast<IQuestionFrame *>(frames.HotAreaFrame()));
    EXPECT_EQ(&frames.GetFrame(2), static_cast<IQuestionFrame *>(frames.ImageFrame()));
    EXPECT_EQ(&frames.GetFrame(3), static_cast<IQuestionFrame *>(frames.PointFrame()));


    window.show();
    frames.SetActiveFrame(&frames.GetFrame(0));
    EXPECT_TRUE(frames.TextFrame()->isVisible());
    frames.SetActiveFrame(&frames.GetFrame(1));   // the same frame: nothing changes
    EXPECT_TRUE(frames.TextFrame()->isVisible());
    frames.SetActiveFrame(&frames.GetFrame(8));
    EXPECT_TRUE(frames.FillFrame()->isVisible());
    EXPECT_FALSE(frames.TextFrame()->isVisible());
    // A null active frame hides the frame that was shown.
    frames.SetActiveFrame(nullptr);
    EXPECT_FALSE(frames.FillFrame()->isVisible());

    // A splitter moved in one frame gives the next splitter frames shown the same pane height.
    frames.SetActiveFrame(&frames.GetFrame(9));
    // A pane height sent from one splitter frame is given to the next splitter frame shown, and so
    // on around all three.
    Q_EMIT frames.HotAreaFrame()->QuestionPaneHeightChanged(120);
    frames.SetActiveFrame(&frames.GetFrame(4));
    EXPECT_EQ(frames.TreeFrame()->QuestionPaneHeight(), 120);
    Q_EMIT frames.TreeFrame()->QuestionPaneHeightChanged(90);
    frames.SetActiveFrame(&frames.GetFrame(7));
    EXPECT_EQ(frames.ConnectFrame()->QuestionPaneHeight(), 90);
    frames.SetActiveFrame(&frames.GetFrame(9));
    EXPECT_EQ(frames.HotAreaFrame()->QuestionPaneHeight(), 90);
    frames.SetActiveFrame(nullptr);

    // SetShowAnswer reaches the frames whether shown or not, and with the button turned off.
    frames.SetShowAnswerButton(false);
    frames.SetShowAnswer(true);
    EXPECT_TRUE(frames.TextFrame()->ShowAnswer());
    EXPECT_TRUE(frames.FillFrame()->ShowAnswer());
}

} // namespace

// A file whose added style has a font size no font is shown at: the description and the
// question in that style are laid out, painted and answered with the size kept within bounds.
TEST_F(ExamFormTest, FontSizesNoFontIsShownAtAreShownWithinBounds)
{
    // Stored sizes far above any font size and at or below zero; shownFontSize gives the bounded
    // size each one is laid out at.
    for (const int stored : {std::numeric_limits<int>::max(), 1000000, 0, -5}) {
        SCOPED_TRACE(stored);
        TRVStyle styles = makeBuiltInStyleTable();
        TFontInfo huge = styles.TextStyles()[RVBuiltIn::MainText];
        huge.Size = stored;
        huge.Color = clRed;
        // The added style takes the index after the built-in ones, kBuiltInTextStyleCount, and the
        // second text item uses it.
        styles.TextStyles().push_back(huge);
        RVDocument text;
        text.items = {RVItem::makeText(RVBuiltIn::MainText, 0, u"About this exam."_s, false),
                      RVItem::makeText(kBuiltInTextStyleCount, 0, u"Huge words"_s, false)};
        FileOptions o;
        o.styles = writeStylesRecord(styles);
        o.description = writeRVFDocument(text);
        TExamCollection exams;
        auto exam = std::make_unique<TExam>(0);
        // The question text uses the same document, so the frame lays out the bounded size too.
        exam->AddQuestion(choiceQuestion(0, "B", 3, writeRVFDocument(text)));
        exams.Add(std::move(exam));
        finished = 0;
        ASSERT_TRUE(start(withExams(o, exams)));

        const QTextDocument &intro = *form.IntroView->document();
        const QTextBlock hugeBlock = intro.findBlock(int(intro.toPlainText().indexOf(u"Huge words"_s)));
        ASSERT_TRUE(hugeBlock.isValid());
        EXPECT_EQ(hugeBlock.begin().fragment().charFormat().font().pointSize(), shownFontSize(stored));
        // grab paints the whole form, so painting with the bounded size must give a picture.
        EXPECT_FALSE(form.grab().isNull());

        form.cmdPrevious->click();
        ASSERT_EQ(form.run().Screen(), 3);
        ASSERT_TRUE(textFrame().isVisible());
        EXPECT_FALSE(form.grab().isNull());
        textFrame().SetSelectedLetters(u"B"_s);
        boxes.answers = {IDYES};
        form.cmdEndExam->click();
        ASSERT_EQ(finished, 1);
        // B is right and the only question: 1000.
        EXPECT_EQ(lastResult.Score, 1000);
        form.close();
    }
}
