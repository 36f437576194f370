/*
 * Builds raw question streams for each question class by hand with ByteBuilder, parses them with
 * ParseQuestionInnerData and writes them back with WriteQuestionInnerData, expecting the same
 * bytes. Helpers make the streams of the choice, image, tree, drop-and-connect and
 * fill-in-the-blank classes; the tests then check round trips, single parsed fields, an unknown
 * class, damaged layouts refused with EReadError, the overloads that work on model questions, and
 * a whole exam file saved back byte for byte. Parsing reads record values such as NumberOfAnswers
 * to split the streams, so questionOf sets those values before StoreQuestionStreams.
 */
#include <ExamDocument.h>
#include <OXAExams.h>
#include <OXAQuestions.h>
#include <QuestionInnerData.h>

#include <ByteBuilder.h>
#include <Exceptions.h>

#include <QBuffer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The question text block followed by the explanation block, the text layout that
// ParsesTheLayoutsOfTheQuestionsClass reads back as TextBlocks for the non-choice classes.
QByteArray textBlocks()
{
    return ByteBuilder().block("question text").block("explanation");
}

QByteArray exhibits()
{
    // Two exhibits to match ExhibitCount 2, each a title string, a format byte (0 then 1) and a
    // picture block; the list carries no leading count.
    return ByteBuilder().string("Figure 1").byte(0).block("GIF89a...").string("Photo").byte(1).block("\xFF\xD8\xFF");
}

QuestionStreams choiceQuestion(quint8 type)
{
    QuestionStreams streams;
    streams.QuestionType = type;
    streams.NumberOfChoices = 3;
    streams.HasCaseStudy = true;
    // Six blocks with no count: question, case study (because HasCaseStudy is true), the three
    // choices NumberOfChoices asks for, and the explanation.
    streams.QuestionData = ByteBuilder().block("q").block("case").block("A").block("B").block("C").block("e");
    // Type 0 stores a single letter; every other type stores A and C, which the 0x81 case is
    // expected to keep.
    streams.AnswerData = type == 0 ? QByteArray("C") : QByteArray("AC");
    streams.ExhibitCount = 2;
    streams.Exhibits = exhibits();
    return streams;
}

QuestionStreams imageQuestion(quint8 type)
{
    QuestionStreams streams;
    streams.QuestionType = type;
    streams.QuestionText = textBlocks();
    streams.PictureFormat = 1;
    streams.Picture = "GIF89a picture bytes";
    if (type == 2) {
        // Select and place: object count 2, then per object a kind byte, a group and four bounds;
        // here a kind 1 object in group 0 and a kind 2 object in group 5.
        streams.QuestionData = ByteBuilder()
                                   .int32(2)
                                   .byte(1).int32(0).raw(ints({1, 2, 30, 40}))
                                   .byte(2).int32(5).raw(ints({50, 60, 70, 80}));
        // Count 2, then one link per object: -1 for the kind 1 object and 0 for the kind 2 object,
        // read back as Links {-1, 0}.
        streams.AnswerData = ints({2, -1, 0});
    } else if (type == 3) {
        // Point and shoot stores only the answer rectangle, four integers, and no question data.
        streams.AnswerData = ints({10, 10, 50, 50});
    } else {
        // Hot area: a count of 2 and two rectangles, then an answer of the same count and one flag
        // per area.
        streams.QuestionData = ByteBuilder().int32(2).raw(ints({1, 2, 3, 4})).raw(ints({5, 6, 7, 8}));
        streams.AnswerData = ByteBuilder().int32(2).boolean(true).boolean(false);
    }
    return streams;
}

QuestionStreams treeQuestion(quint8 type, quint8 dragType, bool reorderOnly)
{
    QuestionStreams streams;
    streams.QuestionType = type;
    streams.DragType = dragType;
    streams.ReorderOnly = reorderOnly;
    streams.QuestionText = textBlocks();
    if (type == 4) {
        // Create a tree: node count 2, each node a caption, shape, accepts-choices flag and
        // parent, then choice count 2 and the choice captions.
        streams.QuestionData = ByteBuilder()
                                   .int32(2)
                                   .string("Animals").int32(0).boolean(false).int32(-1)
                                   .string("Mammals").int32(3).boolean(true).int32(0)
                                   .int32(2).string("cat").string("dog");
        // Drag type 0 stores one node per choice (count 2, both choices on node 1); any other drag
        // type gets node count 2, node 0 with no choices and node 1 with choices 0 and 1.
        streams.AnswerData = dragType == 0 ? ints({2, 1, 1}) : ints({2, 0, 2, 0, 1});
    } else {
        // Build list has no nodes: a choice count of 3 and the choice captions.
        streams.QuestionData = ByteBuilder().int32(3).string("X").string("Y").string("Z");
        // ReorderOnly gives the full order (count 3, then 2, 0, 1); otherwise a correct list of
        // count 2 naming choice 1 twice.
        streams.AnswerData = reorderOnly ? ints({3, 2, 0, 1}) : ints({2, 1, 1});
    }
    return streams;
}

QuestionStreams connectQuestion()
{
    QuestionStreams streams;
    streams.QuestionType = 7;
    streams.QuestionText = textBlocks();
    // Two connectors, each a caption and a kind byte, then three object captions.
    streams.QuestionData = ByteBuilder()
                               .int32(2).string("Connector 1").byte(0).string("Cable").byte(1)
                               .int32(3).string("Object 1").string("Object 2").string("Object 3");
    // Two connections, each first object, second object, connector and a direction flag.
    streams.AnswerData = ByteBuilder()
                             .int32(2)
                             .int32(0).int32(1).int32(0).boolean(true)
                             .int32(2).int32(1).int32(1).boolean(false);
    // Two integers per object for its position (10,10 / 200,10 / 100,150), then two per connection
    // for its label (105,15 / 150,80); the second label's left is the 150 checked later.
    streams.Layout = ints({10, 10, 200, 10, 100, 150, 105, 15, 150, 80});
    streams.ExhibitCount = 1;
    streams.Exhibits = ByteBuilder().string("Only").byte(1).block("jpeg");
    return streams;
}

QuestionStreams blankQuestion()
{
    QuestionStreams streams;
    streams.QuestionType = 8;
    // NumberOfAnswers must match the strings in AnswerData; DamagedLayoutsAreRefused raises it to
    // 3 to get EReadError.
    streams.NumberOfAnswers = 2;
    streams.QuestionData = textBlocks();
    streams.AnswerData = ByteBuilder().string("cat").string("dog");
    return streams;
}

// Compares only the streams; record values such as counts and drag type are not compared.
void expectSameStreams(const QuestionStreams &written, const QuestionStreams &original)
{
    EXPECT_EQ(written.QuestionData, original.QuestionData);
    EXPECT_EQ(written.AnswerData, original.AnswerData);
    EXPECT_EQ(written.Exhibits, original.Exhibits);
    EXPECT_EQ(written.QuestionText, original.QuestionText);
    EXPECT_EQ(written.Picture, original.Picture);
    EXPECT_EQ(written.PictureFormat, original.PictureFormat);
    EXPECT_EQ(written.Layout, original.Layout);
}

} // namespace

// Every kind, in every answer form, is parsed into its layouts and written back unchanged;
// so is every kind whose streams are all still empty.
TEST(QuestionInnerData, EveryKindWritesBackItsStreams)
{
    struct Case { const char *name; QuestionStreams streams; };
    const Case cases[] = {
        {"single select", choiceQuestion(0)},
        {"multiple select", choiceQuestion(1)},
        {"multiple select, top bit set", choiceQuestion(0x81)},
        {"select and place", imageQuestion(2)},
        {"point and shot", imageQuestion(3)},
        {"hot area", imageQuestion(9)},
        {"create a tree, single instance", treeQuestion(4, 0, false)},
        {"create a tree, multiple instance", treeQuestion(4, 1, false)},
        {"create a tree, drag type storing nothing", treeQuestion(4, 2, false)},
        {"build list", treeQuestion(5, 0, false)},
        {"build list, reorder only", treeQuestion(5, 1, true)},
        {"drop and connect", connectQuestion()},
        {"fill in the blank", blankQuestion()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QuestionInnerData data = ParseQuestionInnerData(c.streams);
        QuestionStreams written = c.streams;
        // A "stale" marker in every stream the writer may set makes any stream it skips fail the
        // comparison.
        written.QuestionData = written.AnswerData = written.Exhibits = "stale";
        written.QuestionText = written.Layout = "stale";
        // Picture keeps the input's bytes rather than a marker.
        written.Picture = c.streams.Picture;
        WriteQuestionInnerData(data, written);
        // streams a class does not have are left alone
        if (written.QuestionText == "stale")
            written.QuestionText = c.streams.QuestionText;
        if (written.Layout == "stale")
            written.Layout = c.streams.Layout;
        expectSameStreams(written, c.streams);

        // A question whose streams are all empty parses to nothing stored, and writing that must
        // leave every stream empty.
        QuestionStreams empty;
        empty.QuestionType = c.streams.QuestionType;
        QuestionStreams emptyWritten = empty;
        WriteQuestionInnerData(ParseQuestionInnerData(empty), emptyWritten);
        expectSameStreams(emptyWritten, empty);
    }
}

TEST(QuestionInnerData, ParsesTheLayoutsOfTheQuestionsClass)
{
    // Type 0x81 keeps both letters AC; a choice question has no separate TextBlocks, its text
    // lives in the six blocks.
    const QuestionInnerData choice = ParseQuestionInnerData(choiceQuestion(0x81));
    ASSERT_TRUE(choice.Choice);
    EXPECT_EQ(choice.Choice->ChoiceTexts.size(), 3);
    EXPECT_EQ(choice.Letters.Letters, QByteArray("AC"));
    ASSERT_TRUE(choice.Exhibits);
    EXPECT_EQ(choice.Exhibits->Exhibits.at(1).Title, u"Photo"_s);
    EXPECT_FALSE(choice.TextBlocks);

    const QuestionInnerData place = ParseQuestionInnerData(imageQuestion(2));
    ASSERT_TRUE(place.PlaceLinks);
    // The kind 1 object's -1 and the kind 2 object's link to object 0.
    EXPECT_EQ(place.PlaceLinks->Links, (QList<qint32>{-1, 0}));
    EXPECT_TRUE(place.Picture.hasPicture());
    EXPECT_EQ(place.TextBlocks->QuestionText, "question text");

    const QuestionInnerData order = ParseQuestionInnerData(treeQuestion(5, 0, true));
    ASSERT_TRUE(order.TreeAnswer);
    // ReorderOnly, not the drag type 0, picks CorrectOrder for build list; the leading count 3 is
    // not part of Order.
    EXPECT_EQ(order.TreeAnswer->Form, TreeAnswerForm::CorrectOrder);
    EXPECT_EQ(order.TreeAnswer->Order, (QList<qint32>{2, 0, 1}));

    const QuestionInnerData blank = ParseQuestionInnerData(blankQuestion());
    ASSERT_TRUE(blank.BlankAnswers);
    EXPECT_EQ(blank.BlankAnswers->Answers, (QStringList{u"cat"_s, u"dog"_s}));
    EXPECT_EQ(blank.TextBlocks->Explanation, "explanation");

    const QuestionInnerData connect = ParseQuestionInnerData(connectQuestion());
    ASSERT_TRUE(connect.Connect);
    EXPECT_EQ(connect.Connect->Connections.at(1).LabelLeft, 150);
}

TEST(QuestionInnerData, UnknownClassesAreLeftAlone)
{
    QuestionStreams streams;
    // Type 6 is none of the parsed classes, so its QuestionData comes back untouched.
    streams.QuestionType = 6;
    streams.QuestionData = "anything";
    const QuestionInnerData data = ParseQuestionInnerData(streams);
    QuestionStreams written = streams;
    WriteQuestionInnerData(data, written);
    EXPECT_EQ(written.QuestionData, "anything");
}

TEST(QuestionInnerData, DamagedLayoutsAreRefused)
{
    QuestionStreams streams = blankQuestion();
    // Three answers asked for with only two strings present.
    streams.NumberOfAnswers = 3;
    EXPECT_THROW(ParseQuestionInnerData(streams), EReadError);
    streams = imageQuestion(2);
    // An object count of 1000 with no bytes after it.
    streams.QuestionData = ints({1000});
    EXPECT_THROW(ParseQuestionInnerData(streams), EReadError);
}

TEST(QuestionInnerData, WorksOnTheQuestionsOfTheModel)
{
    const QuestionStreams source = connectQuestion();
    // The same parse and write, through the TQuestion overloads of a model question.
    const std::unique_ptr<TQuestion> question = GetQuestionClass(7).Create(7);
    auto *connect = dynamic_cast<TDropAndConnectQuestion *>(question.get());
    ASSERT_NE(connect, nullptr);
    connect->SetQuestionData(source.QuestionData);
    connect->SetAnswerData(source.AnswerData);
    connect->SetQuestionText(source.QuestionText);
    connect->SetLayout(source.Layout);
    connect->SetExhibitCount(source.ExhibitCount);
    connect->SetExhibits(source.Exhibits);

    QuestionInnerData data = ParseQuestionInnerData(*question);
    ASSERT_TRUE(data.Connect);
    ASSERT_EQ(data.Connect->Objects.size(), 3);
    // Renaming one object must change only the item list in QuestionData; answer, layout and
    // exhibits stay as set.
    data.Connect->Objects[2].Caption = u"Server"_s;
    WriteQuestionInnerData(data, *question);

    const QByteArray renamed = ByteBuilder()
                                   .int32(2).string("Connector 1").byte(0).string("Cable").byte(1)
                                   .int32(3).string("Object 1").string("Object 2").string("Server");
    EXPECT_EQ(connect->QuestionData(), renamed);
    EXPECT_EQ(connect->AnswerData(), source.AnswerData);
    EXPECT_EQ(connect->Layout(), source.Layout);
    EXPECT_EQ(connect->Exhibits(), source.Exhibits);
}

namespace {

// A question of the model holding the given streams and record values.
std::unique_ptr<TQuestion> questionOf(const QuestionStreams &streams)
{
    // Each class takes only its own record values, picked by dynamic_cast, before its streams are
    // stored.
    std::unique_ptr<TQuestion> question = GetQuestionClass(streams.QuestionType).Create(streams.QuestionType);
    question->SetExhibitCount(streams.ExhibitCount);
    if (auto *choice = dynamic_cast<TMultipleChoiceQuestion *>(question.get())) {
        choice->SetNumberOfChoices(streams.NumberOfChoices);
        choice->SetHasCaseStudy(streams.HasCaseStudy);
    } else if (auto *image = dynamic_cast<TImageQuestion *>(question.get())) {
        image->SetDragType(streams.DragType);
    } else if (auto *tree = dynamic_cast<TTreeQuestion *>(question.get())) {
        tree->SetDragType(streams.DragType);
        tree->SetReorderOnly(streams.ReorderOnly);
    } else if (auto *blank = dynamic_cast<TFillInTheBlankQuestion *>(question.get())) {
        blank->SetNumberOfAnswers(streams.NumberOfAnswers);
    }
    StoreQuestionStreams(streams, *question);
    return question;
}

QByteArray fileBytes(ExamDocument &document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Both saves that ExamDocumentTest-style comparison uses go through this with
    // DateStamp::KeepAsRead.
    document.Write(buffer, ExamDocument::DateStamp::KeepAsRead);
    return buffer.data();
}

} // namespace

// A whole exam file with questions of all nine kinds reads back, has every question's inner
// data parsed and written back from its layouts, and saves to the same bytes.
TEST(QuestionInnerData, ExamFileOfAllKindsSavesBackUnchanged)
{
    ExamDocument document;
    TExam *exam = document.Exams().Add(std::make_unique<TExam>(0));
    // Ten questions covering the nine kinds; create a tree appears twice, once per drag type that
    // stores answers.
    const QuestionStreams questions[] = {
        choiceQuestion(0), choiceQuestion(1), imageQuestion(2), imageQuestion(3), treeQuestion(4, 0, false),
        treeQuestion(4, 1, false), treeQuestion(5, 0, true), connectQuestion(), blankQuestion(), imageQuestion(9),
    };
    for (const QuestionStreams &streams : questions)
        exam->AddQuestion(questionOf(streams));
    const QByteArray original = fileBytes(document);

    QBuffer input;
    input.setData(original);
    input.open(QIODevice::ReadOnly);
    const std::unique_ptr<ExamDocument> read = ExamDocument::Read(input);
    ASSERT_EQ(read->Exams().Count(), 1);
    TExam *readExam = read->Exams().GetExam(0);
    ASSERT_EQ(readExam->Count(), std::ssize(questions));
    for (int i = 0; i < readExam->Count(); ++i) {
        TQuestion &question = *readExam->GetQuestion(i);
        const QuestionInnerData data = ParseQuestionInnerData(question);
        // Clearing both streams makes the saved bytes come only from what WriteQuestionInnerData
        // writes.
        question.SetQuestionData(QByteArray());
        question.SetAnswerData(QByteArray());
        WriteQuestionInnerData(data, question);
    }
    EXPECT_EQ(fileBytes(*read), original);
}
