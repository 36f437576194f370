/*
 * Renders printed exam items into a QTextDocument and compares an outline of its blocks with
 * expected lines. printItem sets up the built-in style table, a ManagerRenderHost over a section
 * list and a RenderView on a fresh document, then runs RenderPrintItem with the given
 * PrintItemArgs. The tests cover section lookup, the result text for each question kind, choice,
 * blank and picture items, and an item read back from an exam file written to memory. The picture
 * test also pulls the embedded image out of the document to check which picture was used.
 */
#include "RenderFixtures.h"

#include <GifWriter.h>
#include <OXAExams.h>
#include <OXAReaderRender.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace RenderFixtures;

namespace {

// Section ids 1 and 4 leave gaps, so that looking up id 2 exercises a section that is not listed.
const QList<ReaderSection> kSections{{1, u"Planning"_s}, {4, u"Security"_s}};

// Passing an empty section list models a file without sections, which drops the Section line from
// the output.
QStringList printItem(TQuestion &question, const PrintItemArgs &args, const QList<ReaderSection> &sections = kSections)
{
    const TRVStyle styles = makeBuiltInStyleTable();
    ManagerRenderHost host(styles, sections, nullptr);
    QTextDocument document;
    RenderView view(document, host);
    RenderPrintItem(view, question, args);
    return outline(document);
}

std::unique_ptr<TImageQuestion> hotAreaQuestion()
{
    auto question = std::make_unique<TImageQuestion>(9);
    QuestionTextBlocks blocks;
    blocks.QuestionText = rich(u"Select the firewall"_s);
    blocks.Explanation = rich(u"It guards the edge."_s);
    question->SetQuestionText(WriteQuestionTextBlocks(blocks));
    QImage background(80, 40, QImage::Format_RGB32);
    background.fill(Qt::white);
    question->SetPicture(writeTestGif(background));
    question->SetPictureFormat(1);
    // Two areas; the answer flags mark only the second one as correct.
    question->SetQuestionData(WriteHotAreaList({{{5, 5, 30, 30}, {40, 5, 70, 30}}, {}}));
    question->SetAnswerData(WriteHotAreaAnswerFlags({{false, true}, {}}));
    return question;
}

} // namespace

TEST(OXAReaderRender, SectionLookupOfTheExamWindow)
{
    struct Case {
        QList<ReaderSection> sections;
        qint32 id;
        QString expected;
    };
    // Id -1 maps to "(none)" only when the list has sections. An unknown id, or any id against an
    // empty list, gives an empty string.
    const Case cases[] = {
        {kSections, -1, u"(none)"_s},
        {kSections, 4, u"Security"_s},
        {kSections, 2, QString()},   // a section that had no questions was dropped
        {{}, -1, QString()},         // case-study file or file without sections
        {{}, 1, QString()},
    };
    // SCOPED_TRACE adds the failing case's id to the failure message.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ManagerSectionName(c.sections, c.id), c.expected);
    }
}

TEST(OXAReaderRender, ResultTextCarriesTheResponseOnlyForChoiceAndBlank)
{
    auto choice = choiceQuestion(1);
    auto blank = blankQuestion({u"Paris"_s});
    TImageQuestion place(2);
    TTreeQuestion tree(4);
    TDropAndConnectQuestion connect(7);
    // Only choice and blank questions put the response text before the verdict. The other kinds
    // print the verdict alone, whatever text they are given.
    EXPECT_EQ(PrintItemResultText(*choice, u"BD"_s, false), u"BD (Incorrect)"_s);
    EXPECT_EQ(PrintItemResultText(*blank, u"Paris"_s, true), u"Paris (Correct)"_s);
    EXPECT_EQ(PrintItemResultText(place, u"[Select and Place]"_s, true), u"(Correct)"_s);
    EXPECT_EQ(PrintItemResultText(tree, u"[None]"_s, false), u"(Incorrect)"_s);
    EXPECT_EQ(PrintItemResultText(connect, u"[Drop and Connect]"_s, false), u"(Incorrect)"_s);
}

// The item belongs to an exam of three questions but prints alone: no empty lines after it,
// its number is its display position, the case study of the question is left out and the
// correct letters are the frame's (in the order the choices were shown).
TEST(OXAReaderRender, MultipleChoiceItemWithItsResponse)
{
    // Printed alone, the item is numbered from DisplayPosition plus one, so 6 prints as QUESTION
    // 7, just as 0 prints as QUESTION 1 elsewhere.
    TExam exam;
    exam.AddQuestion(choiceQuestion(1));
    TQuestion *item = exam.AddQuestion(choiceQuestion(2, 2, true, "A"));
    exam.AddQuestion(choiceQuestion(3));
    item->SetSectionId(4);
    PrintItemArgs args;
    args.DisplayPosition = 6;
    args.ResponseText = u"A"_s;
    args.IsCorrect = false;
    args.CorrectLetters = u"B"_s;
    // The Answer line shows CorrectLetters, B, even though the response given is A.
    EXPECT_EQ(joined(printItem(*item, args)),
              joined(QStringList{u"p0 s1:QUESTION 7"_s, u"p0 s0:Q2"_s, u"p0 s1:"_s, u"table Choice [A.|Choice A]"_s,
                                 u"p0 s0:"_s, u"table Choice [B.|Choice B]"_s, u"p0 s1:"_s, u"p0 s1:Answer:  s0:B"_s,
                                 u"p0 s1:Section:  s0:Security"_s, u"p0 s1:Candidate Response:  s0:A (Incorrect)"_s,
                                 u"p0 s1:"_s, u"p0 s1:Explanation/Reference:"_s, u"p0 s0:Explain 2"_s}));
}

TEST(OXAReaderRender, SectionLineOnlyWhenTheLookupNamesOne)
{
    // The two accepted answers are joined with " -or- " on the Answer line.
    auto blank = blankQuestion({u"Paris"_s, u"City of Light"_s});
    PrintItemArgs args;
    // The lowercase response is printed as given, and the verdict comes from IsCorrect, not from
    // comparing the text.
    args.ResponseText = u"paris"_s;
    args.IsCorrect = true;
    const QStringList common{u"p0 s1:QUESTION 1"_s, u"p0 s0:Capital of France?"_s, u"p0 s0:"_s, u"p0 s1:"_s,
                             u"p0 s1:Answer:  s0:Paris -or- City of Light"_s};
    const QStringList tail{u"p0 s1:Candidate Response:  s0:paris (Correct)"_s, u"p0 s1:"_s,
                           u"p0 s1:Explanation/Reference:"_s, u"p0 s0:It is Paris."_s};
    // No section while the file has sections: "(none)".
    EXPECT_EQ(joined(printItem(*blank, args)),
              joined(common + QStringList{u"p0 s1:Section:  s0:(none)"_s} + tail));
    // A file without sections (or a case-study file): no section line at all.
    EXPECT_EQ(joined(printItem(*blank, args, {})), joined(common + tail));
}

TEST(OXAReaderRender, PictureItemShowsTheCandidatesPictureOrTheQuestionPicture)
{
    auto question = hotAreaQuestion();
    question->SetSectionId(1);
    PrintItemArgs args;
    args.DisplayPosition = 0;
    args.ResponseText = u"[Hot Area]"_s;
    args.IsCorrect = true;
    // Picture items print pictures instead of letters, so CorrectLetters never shows up in the
    // expected outline.
    args.CorrectLetters = u"ignored"_s;
    args.Response = WriteHotAreaAnswerFlags({{false, true}, {}});
    const QStringList expected{u"p0 s1:QUESTION 1"_s, u"p0 s0:Select the firewall"_s, u"p0 s0:"_s, u"p8 {pic}"_s,
                               u"p0 s0:"_s, u"p0 s1:Answer: "_s, u"p8 {pic}"_s, u"p0 s0:"_s,
                               u"p0 s1:Section:  s0:Planning"_s, u"p0 s0:"_s, u"p0 s1:Candidate Response (Correct):"_s,
                               u"p0 s0:"_s, u"p8 {pic}"_s, u"p0 s0:"_s, u"p0 s1:Explanation/Reference:"_s,
                               u"p0 s0:It guards the edge."_s};
    EXPECT_EQ(joined(printItem(*question, args)), joined(expected));

    // The response picture shades the candidate's area; without a stored response the
    // question picture stands in its place.
    const TRVStyle styles = makeBuiltInStyleTable();
    ManagerRenderHost host(styles, kSections, nullptr);
    // Block 12 is the third picture paragraph, the one after "Candidate Response". Its image name
    // is resolved to the QImage stored in the document's resources.
    const auto responsePicture = [&](const std::optional<QByteArray> &response) {
        QTextDocument document;
        RenderView view(document, host);
        // args is captured by reference, so each call renders with the response passed in.
        args.Response = response;
        RenderPrintItem(view, *question, args);
        const QTextBlock block = document.findBlockByNumber(12);
        const QString name = block.begin().fragment().charFormat().toImageFormat().name();
        return document.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
    };
    const QImage answered = responsePicture(WriteHotAreaAnswerFlags({{true, false}, {}}));
    const QImage unsaved = responsePicture(std::nullopt);
    ASSERT_FALSE(answered.isNull());
    ASSERT_FALSE(unsaved.isNull());
    // Without a stored response, the question picture stands in for the response picture, pixel
    // for pixel.
    EXPECT_EQ(unsaved, CreateQuestionPicture(*question));
    EXPECT_NE(answered, unsaved);
}

TEST(OXAReaderRender, ItemIsReadAfreshFromTheExamFile)
{
    auto file = ExamFileGenerator::makeDocument(0);
    file->Exams().Clear();
    file->Properties().HasPassword = false;
    TExam *exam = file->Exams().Add(GetExamClass(0).Create(0));
    exam->AddQuestion(choiceQuestion(1));
    exam->AddQuestion(blankQuestion({u"Paris"_s}));
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    file->Write(buffer, ExamDocument::DateStamp::KeepAsRead);
    // Rewind the buffer so that the reader parses from the start of the file just written.
    buffer.seek(0);
    auto reader = TOXAReader::CreateFromStream(buffer);
    // As the lookup test shows, "(none)" appears only when this indexed list is non-empty.
    const QList<ReaderSection> sections = reader->indexWholeFile().Sections;

    const TRVStyle styles = makeBuiltInStyleTable();
    ManagerRenderHost host(styles, sections, nullptr);
    QTextDocument document;
    RenderView view(document, host);
    PrintItemArgs args;
    args.DisplayPosition = 0;
    args.ResponseText = u"Rome"_s;
    // The blank question, added second, is the one printed. Its Answer and Explanation lines come
    // from the file as read back, not from the objects built above.
    RenderPrintItem(view, *reader, 0, -1, 1, args);
    EXPECT_EQ(joined(outline(document)),
              joined(QStringList{u"p0 s1:QUESTION 1"_s, u"p0 s0:Capital of France?"_s, u"p0 s0:"_s, u"p0 s1:"_s,
                                 u"p0 s1:Answer:  s0:Paris"_s, u"p0 s1:Section:  s0:(none)"_s,
                                 u"p0 s1:Candidate Response:  s0:Rome (Incorrect)"_s, u"p0 s1:"_s,
                                 u"p0 s1:Explanation/Reference:"_s, u"p0 s0:It is Paris."_s}));
}
