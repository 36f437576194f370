/*
 * Checks the sample files against what SampleFiles builds. One test round-trips the GIF writer, a
 * disabled test rewrites the files, and two tests open each file and check its counts, kinds and
 * every stored part. OpenedSample reads the leading records in a fixed order and keeps the reader
 * for loading questions. expectSound dispatches on a question's dynamic type to the reader for
 * that kind's layout, then calls expectReadable and expectTreeFollowsLegend. The read tests look
 * at the files on disk, so they see changes to SampleFiles.cpp only after the disabled test has
 * rewritten them.
 */
#include "SampleFiles.h"

#include <BuiltInStyles.h>
#include <ExamDocument.h>
#include <GifWriter.h>
#include <OXAExams.h>
#include <OXAPictures.h>
#include <OXAQuestions.h>
#include <OXAReader.h>
#include <QuestionLayouts.h>
#include <RVFCodec.h>
#include <RVStyle.h>

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString samplePath(const char *name)
{
    // OXA_SAMPLES_DIR must expand to a string literal, because QStringLiteral accepts nothing
    // else; the disabled writer test uses the same path, so it writes the very files the other
    // tests read.
    return QStringLiteral(OXA_SAMPLES_DIR) + u"/"_s + QString::fromLatin1(name);
}

// A reader that has read the records before the exams, the exams and the trailer, as the
// Manager's exam window does.
struct OpenedSample
{
    std::unique_ptr<TOXAReader> reader;
    quint8 kind = 0;
    ReaderProperties properties;
    // Starts as the built-in table and is then overwritten by ReadStyles from the file's style
    // record.
    TRVStyle styles = makeBuiltInStyleTable();
    QByteArray description;
    QList<ReaderSection> sections;

    explicit OpenedSample(const char *name)
        : reader(TOXAReader::CreateFromFile(samplePath(name)))
    {
        // The calls keep this order: the header kind, properties, one raw block that is skipped,
        // styles, description and sections, then the exam index and the trailer.
        kind = reader->ReadHeader();
        properties = reader->readProperties();
        reader->SkipRawBlock();
        reader->ReadStyles(styles);
        description = reader->ReadDescription();
        sections = reader->readSections();
        reader->BuildIndex();
        reader->ReadTrailer();
    }
};

void expectReadable(const QByteArray &richText, const TRVStyle &styles)
{
    // The document is parsed against the style counts of the table; on failure the first 40 bytes
    // are printed to show which text it was.
    EXPECT_NO_THROW(readRVFDocument(richText, styleCountsOf(styles))) << richText.left(40).toStdString();
}

// The instructions tell the candidate that red triangles take no items and blue squares take
// them: every node is drawn as what it takes, and the right answer uses only nodes that take items.
void expectTreeFollowsLegend(const TreeQuestionStructure &structure, const TreeQuestionAnswer &answer)
{
    for (const TreeNode &node : structure.Nodes) {
        SCOPED_TRACE(node.Caption.toStdString());
        const bool isBlueSquare = node.Shape == 2 || node.Shape == 3;
        const bool isRedTriangle = node.Shape == 0 || node.Shape == 1;
        EXPECT_TRUE(node.AcceptsChoices ? isBlueSquare : isRedTriangle) << "shape " << node.Shape;
    }
    // In node-per-choice form each choice names a node index, and -1 marks an unused choice that
    // is skipped. For createTree, {1, 1, 2, -1} checks nodes 1 and 2.
    for (const qint32 node : answer.NodeOfChoice) {
        if (node >= 0) {
            EXPECT_TRUE(structure.Nodes.at(node).AcceptsChoices) << structure.Nodes.at(node).Caption.toStdString();
        }
    }
    // In the other form each node lists its choices, and only nodes with a non-empty list must
    // accept choices.
    for (qsizetype node = 0; node < answer.ChoicesOfNode.size(); ++node) {
        if (!answer.ChoicesOfNode[node].isEmpty()) {
            EXPECT_TRUE(structure.Nodes.at(node).AcceptsChoices) << structure.Nodes.at(node).Caption.toStdString();
        }
    }
}

// Every stored part of a question reads as its kind's layout, its rich text against the
// built-in styles, its pictures decode.
void expectSound(const TQuestion &question, const TRVStyle &styles)
{
    SCOPED_TRACE(int(question.QuestionType()));
    // Exhibits are checked for every kind; QImage::fromData detects the format and must decode
    // each picture.
    if (question.ExhibitCount() > 0) {
        const auto exhibits = ReadExhibitList(question.Exhibits(), question.ExhibitCount());
        ASSERT_TRUE(exhibits);
        for (const Exhibit &exhibit : exhibits->Exhibits)
            EXPECT_FALSE(QImage::fromData(exhibit.Picture).isNull());
    }
    // Choice questions keep their rich text in ChoiceQuestionData rather than in text blocks, so
    // they are checked here and the function returns early.
    if (const auto *choice = dynamic_cast<const TMultipleChoiceQuestion *>(&question)) {
        const auto data = ReadChoiceQuestionData(question.QuestionData(), choice->NumberOfChoices(), false);
        ASSERT_TRUE(data);
        expectReadable(data->QuestionText, styles);
        for (const QByteArray &text : data->ChoiceTexts)
            expectReadable(text, styles);
        const auto letters = ReadChoiceAnswerLetters(question.AnswerData(), question.QuestionType(),
                                                     choice->NumberOfChoices());
        // This holds only if the stored answer bytes are the letters as they are, such as "AC".
        EXPECT_EQ(letters.Letters, question.AnswerData());
        return;
    }
    // Picture, tree and connect questions hold their text blocks in QuestionText and their own
    // data in QuestionData. Any other kind, here fill-in-the-blank, holds the text blocks in
    // QuestionData, as the builders store them.
    const QByteArray text = [&question] {
        if (const auto *image = dynamic_cast<const TImageQuestion *>(&question))
            return image->QuestionText();
        if (const auto *tree = dynamic_cast<const TTreeQuestion *>(&question))
            return tree->QuestionText();
        if (const auto *connect = dynamic_cast<const TDropAndConnectQuestion *>(&question))
            return connect->QuestionText();
        return question.QuestionData();
    }();
    const auto blocks = ReadQuestionTextBlocks(text);
    ASSERT_TRUE(blocks);
    expectReadable(blocks->QuestionText, styles);
    expectReadable(blocks->Explanation, styles);
    if (const auto *image = dynamic_cast<const TImageQuestion *>(&question)) {
        EXPECT_FALSE(CreateQuestionPicture(*image).isNull());
        EXPECT_FALSE(CreateAnswerPicture(*image).isNull());
    } else if (const auto *connect = dynamic_cast<const TDropAndConnectQuestion *>(&question)) {
        const ConnectQuestion layout =
            ReadConnectQuestion(question.QuestionData(), question.AnswerData(), connect->Layout());
        // In the samples only dropAndConnect builds this type, so exactly its 3 objects and 2
        // connections are expected.
        EXPECT_EQ(layout.Objects.size(), 3);
        EXPECT_EQ(layout.Connections.size(), 2);
    } else if (const auto *tree = dynamic_cast<const TTreeQuestion *>(&question)) {
        // Kind 4 reads the structure as a tree and kind 5 as a list. The answer form then follows
        // from that flag, the drag type and ReorderOnly, the same inputs the builders set.
        const auto structure = ReadTreeQuestionStructure(question.QuestionData(), question.QuestionKind() == 4);
        ASSERT_TRUE(structure);
        const TreeAnswerForm form =
            GetTreeAnswerForm(structure->IsTreeForm, tree->DragType(), tree->ReorderOnly());
        const auto answer = ReadTreeQuestionAnswer(question.AnswerData(), form, *structure);
        ASSERT_TRUE(answer);
        expectTreeFollowsLegend(*structure, *answer);
    } else if (const auto *blank = dynamic_cast<const TFillInTheBlankQuestion *>(&question)) {
        // The answer list must parse using the count stored with the question.
        EXPECT_TRUE(ReadBlankAnswerList(question.AnswerData(), blank->NumberOfAnswers()));
    }
}

} // namespace

// The pictures' writer (shared with the test fixtures): decoded, every pixel is back, also past the point where the code
// table fills and starts again, and for one- and two-colour pictures.
TEST(SampleFiles, GifWriterDecodesToTheSamePixels)
{
    QImage noise(300, 200, QImage::Format_RGB32);
    // A linear congruential generator fills 60,000 pixels from at most 35 colours (7 red levels
    // times 5 green levels, blue fixed at 90). That fits one GIF palette while giving enough
    // varied pixels to fill the code table.
    quint32 seed = 12345;
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            noise.setPixel(x, y, qRgb(int((seed >> 16) % 7) * 40, int((seed >> 20) % 5) * 60, 90));
        }
    }
    QImage flat(17, 3, QImage::Format_RGB32);
    flat.fill(qRgb(10, 20, 30));
    QImage stripes(64, 64, QImage::Format_RGB32);
    // Black and white cells three pixels wide and one row high, whose colour flips on every row.
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x)
            stripes.setPixel(x, y, (x / 3 + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    QImage single(1, 1, QImage::Format_RGB32);
    single.fill(qRgb(1, 2, 3));
    // The decoded image is converted to the source's format and compared pixel for pixel; the
    // traced width (300, 17, 64 or 1) shows which image failed.
    for (const QImage &image : {noise, flat, stripes, single}) {
        SCOPED_TRACE(image.width());
        const QByteArray gif = writeTestGif(image);
        const QImage decoded = QImage::fromData(gif, "GIF").convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(decoded.size(), image.size());
        EXPECT_EQ(decoded, image);
    }
}

// Writes samples/Sample.oxa and samples/CaseStudy.oxa anew from SampleFiles.cpp.
TEST(SampleFiles, DISABLED_WriteSampleFiles)
{
    // GoogleTest skips DISABLED_ tests unless asked to run them, so the sample files change only
    // when this test is run on purpose; each file is truncated and replaced with fileBytes.
    const std::pair<const char *, std::unique_ptr<ExamDocument>> files[] = {
        {"Sample.oxa", SampleFiles::makeStandardSample()},
        {"CaseStudy.oxa", SampleFiles::makeCaseStudySample()},
    };
    for (const auto &[name, document] : files) {
        QFile file(samplePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name;
        const QByteArray bytes = SampleFiles::fileBytes(*document);
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
}

TEST(SampleFiles, StandardSampleHoldsEveryKindTheManagerShows)
{
    OpenedSample sample("Sample.oxa");
    // Kind 0 is the standard file kind that setProperties wrote for this sample.
    EXPECT_EQ(sample.kind, 0);
    EXPECT_EQ(sample.properties.ExamTitle, u"Networking Basics (sample)"_s);
    EXPECT_FALSE(sample.properties.HasPassword);
    expectReadable(sample.description, sample.styles);
    ASSERT_EQ(sample.sections.size(), 3);
    EXPECT_EQ(sample.sections[1].Name, u"Security"_s);

    TOXAReader &reader = *sample.reader;
    ASSERT_EQ(reader.ExamCount(), 2);
    // Nine questions in exam A and six in exam B. The section counts follow from the builders'
    // section arguments: Networking 5 + 1, Security 3 + 2, Storage 1 + 2, and one question with
    // -1.
    EXPECT_EQ(reader.QuestionCount(0, -1), 9);
    EXPECT_EQ(reader.QuestionCount(1, -1), 6);
    EXPECT_EQ(reader.TotalQuestionCount(), 15);
    EXPECT_EQ(CountSectionQuestions(reader, 1), 6);
    EXPECT_EQ(CountSectionQuestions(reader, 2), 5);
    EXPECT_EQ(CountSectionQuestions(reader, 3), 3);
    EXPECT_EQ(CountSectionQuestions(reader, -1), 1);

    QSet<int> kinds;
    for (int exam = 0; exam < reader.ExamCount(); ++exam) {
        for (int index = 0; index < reader.QuestionCount(exam, -1); ++index) {
            const std::unique_ptr<TQuestion> question = reader.LoadQuestion(exam, index);
            // Every type must stay below 0x80 and differ from 6; the set collected below must
            // equal exactly the nine kinds the builders use.
            EXPECT_LT(question->QuestionType(), 0x80);
            EXPECT_NE(question->QuestionType(), 6);
            EXPECT_EQ(question->SectionId(), reader.SectionIdOf(exam, index));
            kinds.insert(question->QuestionType());
            expectSound(*question, sample.styles);
        }
    }
    EXPECT_EQ(kinds, (QSet<int>{0, 1, 2, 3, 4, 5, 7, 8, 9}));
}

TEST(SampleFiles, CaseStudySampleHasAQuestionSetAndATestlet)
{
    OpenedSample sample("CaseStudy.oxa");
    EXPECT_EQ(sample.kind, 1);
    TOXAReader &reader = *sample.reader;
    ASSERT_EQ(reader.ExamCount(), 1);
    // Block 0 is the question set and block 1 the testlet, in the order AddBlock was called.
    ASSERT_EQ(reader.BlockCount(0), 2);
    const TOffsetItem index = reader.GetExamIndex(0);
    EXPECT_EQ(index.Blocks[0].Kind, 0);
    EXPECT_EQ(index.Blocks[1].Kind, 1);
    EXPECT_EQ(reader.QuestionCount(0, 0), 4);
    EXPECT_EQ(reader.QuestionCount(0, 1), 3);
    // 45 is the question set's 20 plus the testlet's 25.
    EXPECT_EQ(reader.ExamTimeLimit(0), 45);
    EXPECT_EQ(reader.BlockTimeLimit(0, 0), 20);
    // The file's own time limit is the sum of its blocks' (the exam's), as the Designer stores it.
    EXPECT_EQ(sample.properties.TimeLimit, reader.ExamTimeLimit(0));
    // The total is expected to be 0 for this file, even though its two blocks hold seven
    // questions.
    EXPECT_EQ(reader.TotalQuestionCount(), 0);

    // Block 0 is a question set, so asking for a testlet there yields null.
    EXPECT_EQ(reader.LoadTestlet(0, 0), nullptr);
    const std::unique_ptr<TTestlet> testlet = reader.LoadTestlet(0, 1);
    ASSERT_NE(testlet, nullptr);
    EXPECT_EQ(testlet->Title(), u"Contoso Pharmacy"_s);
    ASSERT_EQ(testlet->TabCount(), 2);
    for (int tab = 0; tab < testlet->TabCount(); ++tab)
        expectReadable(testlet->GetTab(tab)->Content(), sample.styles);
    expectReadable(testlet->CaseStudy(), sample.styles);
    EXPECT_EQ(testlet->ExhibitCount(), 1);
    const auto exhibits = ReadExhibitList(testlet->Exhibits(), testlet->ExhibitCount());
    ASSERT_TRUE(exhibits);
    EXPECT_FALSE(QImage::fromData(exhibits->Exhibits[0].Picture).isNull());

    // Questions are loaded block by block, since this exam keeps all of its questions inside
    // blocks.
    for (int block = 0; block < reader.BlockCount(0); ++block) {
        for (int question = 0; question < reader.QuestionCount(0, block); ++question)
            expectSound(*reader.LoadBlockQuestion(0, block, question), sample.styles);
    }
}
