/*
 * Loads each sample exam file through the reader and walks every question it holds, in a fixed
 * order. Each question goes through the Manager frame for its type, then through the print
 * renderer. The frame collection, tree painter and render host are made once per sample and shared
 * by every item. For each item the frame is shown empty, its saved response is fed back for a
 * second show, and the frame's results are copied into the print arguments before the frame is
 * cleared.
 */
#include <BuiltInStyles.h>
#include <FrameCollection.h>
#include <FrameInterface.h>
#include <OXAQuestions.h>
#include <OXAReader.h>
#include <OXAReaderRender.h>
#include <QuestionViewFrame.h>
#include <RVStyle.h>
#include <TextQuestionViewFrameUnit.h>
#include <TreePicturePainter.h>

#include <QBuffer>
#include <QTextDocument>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Item
{
    int exam;
    int block;  // -1: a standard exam's question
    int question;
};

// Every question of a sample is shown in the Manager's frame of its kind, unanswered and with
// the answer shown, and printed as the exam window's "Print Item" prints it.
void showAndPrintEveryItem(const char *name)
{
    // The reader calls run in this order, and questions are loaded only after BuildIndex and
    // ReadTrailer. ReadStyles fills the built-in table, so frames and printing see the file's
    // added styles.
    auto reader = TOXAReader::CreateFromFile(QStringLiteral(OXA_SAMPLES_DIR) + u"/"_s + QString::fromLatin1(name));
    TRVStyle styles = makeBuiltInStyleTable();
    reader->ReadHeader();
    reader->readProperties();
    reader->SkipRawBlock();
    reader->ReadStyles(styles);
    reader->SkipDescription();
    const QList<ReaderSection> sections = reader->readSections();
    reader->BuildIndex();
    reader->ReadTrailer();

    // Standard questions of an exam come first, then each block's in turn. For example, an exam
    // with two standard questions and one block of three gives positions 0 and 1 with block -1,
    // then positions 2 to 4 with block 0.
    QList<Item> items;
    for (int exam = 0; exam < reader->ExamCount(); ++exam) {
        for (int question = 0; question < reader->QuestionCount(exam, -1); ++question)
            items.append({exam, -1, question});
        for (int block = 0; block < reader->BlockCount(exam); ++block)
            for (int question = 0; question < reader->QuestionCount(exam, block); ++question)
                items.append({exam, block, question});
    }
    // Without this check, a sample that yielded no items would pass with nothing shown or printed.
    ASSERT_FALSE(items.isEmpty());

    QWidget window;
    window.resize(800, 600);
    TManagerFrameCollection frames(&window, &window, styles);
    TreePicturePainter treePainter(&window);
    ManagerRenderHost host(styles, sections, &treePainter);
    window.show();
    for (int position = 0; position < items.size(); ++position) {
        const Item &item = items[position];
        SCOPED_TRACE(position);
        // A negative block selects the standard-question loader; any other value loads from that
        // block.
        std::unique_ptr<TQuestion> question = item.block < 0
                                                  ? reader->LoadQuestion(item.exam, item.question)
                                                  : reader->LoadBlockQuestion(item.exam, item.block, item.question);
        // The frame is picked by the question's type and made active before it shows anything.
        IQuestionFrame &frame = frames.GetFrame(question->QuestionType());
        frames.SetActiveFrame(&frame);
        const QString caption = u"Item %1 of %2"_s.arg(position + 1).arg(items.size());
        frame.ShowQuestion(question.get(), nullptr, caption, true, false);
        EXPECT_TRUE(frame.GetVisible());
        EXPECT_EQ(frame.GetResponseSummary(), QString());
        EXPECT_EQ(frame.GetResponseText(), u"[None]"_s);
        // The response saved from the unanswered frame is written to the buffer and then read back
        // by the second ShowQuestion.
        QBuffer response;
        response.open(QIODevice::ReadWrite);
        frame.SaveResponse(response);
        frame.ShowQuestion(question.get(), &response, caption, true, true);

        PrintItemArgs args;
        args.DisplayPosition = position;
        args.ResponseText = frame.GetResponseText();
        // Counts as correct only when the earned points match the question's complexity; an
        // unanswered item is expected to fail this, which the "(Incorrect)" check below relies on.
        args.IsCorrect = frame.GetEarnedPoints() == question->Complexity();
        // Only a text question frame supplies correct letters; for every other frame the cast
        // gives null and CorrectLetters stays unset.
        if (auto *text = dynamic_cast<TTextQuestionViewFrame *>(frames.activeFrameWidget()))
            args.CorrectLetters = text->GetCorrectLetters();
        args.Response = response.data();
        // The frame is cleared only after every value the print needs has been read from it.
        frame.ClearItem();
        QTextDocument document;
        RenderView view(document, host);
        RenderPrintItem(view, *question, args);
        const QString printed = document.toPlainText();
        // Position 0 must print "QUESTION 1"; on failure the whole printed text is streamed into
        // the message.
        EXPECT_TRUE(printed.contains(u"QUESTION "_s + QString::number(position + 1))) << printed.toStdString();
        EXPECT_TRUE(printed.contains(u"Candidate Response"_s));
        EXPECT_TRUE(printed.contains(u"(Incorrect)"_s));
    }
    // The active frame is unset before the collection and window go out of scope.
    frames.SetActiveFrame(nullptr);
}

} // namespace

TEST(SampleInManager, EveryQuestionOfTheStandardSampleShowsAndPrints)
{
    showAndPrintEveryItem("Sample.oxa");
}

TEST(SampleInManager, EveryQuestionOfTheCaseStudySampleShowsAndPrints)
{
    showAndPrintEveryItem("CaseStudy.oxa");
}
