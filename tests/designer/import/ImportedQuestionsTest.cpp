/*
 * Tests how parsed import items become stored multiple-choice questions and preview documents.
 * parse feeds text lines through ImportParser, and MakeImportedQuestion builds questions that are
 * written into an ExamDocument and read back. scoreOf then runs selected letters through
 * MultipleChoiceState to show the stored answer scores as intended. The preview tests check
 * BuildImportPreview's text, styles and length caps.
 */
#include <BuiltInStyles.h>
#include <ExamDocument.h>
#include <ImportParser.h>
#include <ImportedQuestions.h>
#include <MultipleChoiceState.h>
#include <OXAExams.h>
#include <OXAQuestions.h>
#include <QuestionLayouts.h>
#include <RVFCodec.h>

#include <gtest/gtest.h>

#include <QBuffer>

using namespace Qt::Literals::StringLiterals;

namespace {

// Only the question items are returned; whatever the parser takes as the description is dropped.
TImportArray parse(const QByteArray &text)
{
    ImportParser parser;
    parser.parseLines(textSourceLines(text));
    return parser.Questions();
}

// The state is scored out of 10, so the checks below see 10 for a full answer.
qint32 scoreOf(const TMultipleChoiceQuestion &question, const QString &selected)
{
    MultipleChoiceState state;
    state.Start({question.QuestionType(), question.NumberOfChoices(), question.AllowShuffleChoices(),
                 false, 10, question.AnswerData()},
                false, nullptr);
    state.SetSelectedLetters(selected);
    return state.EarnedPoints();
}

} // namespace

TEST(ImportedQuestions, SurviveSavingAndReopeningWithTheirKindsChoicesAndAnswers)
{
    const TImportArray items = parse("1. Pick two\nA. a\nB. b\nC. c\nAnswer: C, A\nWhy\n"
                                     "2. Pick one\nA. x\nB. y\nAnswer: B\n"
                                     "3. No choices\nAnswer: A\n");
    ASSERT_EQ(items.size(), 3u);
    ExamDocument document;
    auto exam = std::make_unique<TExam>(0);
    for (const TRVFImportQuestion &item : items)
        exam->AddQuestion(MakeImportedQuestion(item));
    document.Exams().Add(std::move(exam));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    document.Write(buffer);
    buffer.close();

    buffer.open(QIODevice::ReadOnly);
    const std::unique_ptr<ExamDocument> reopened = ExamDocument::Read(buffer);
    const TExam *read = reopened->Exams().GetExam(0);
    ASSERT_EQ(read->GetQuestionCount(), 3);
    struct Expected
    {
        quint8 kind;
        qint32 choices;
        QByteArray answer;
    };
    // Two answer letters give kind 1 and one gives kind 0. "C, A" is stored ascending as "AC". A
    // question without choice lines gets 4 choices and an empty answer.
    const QList<Expected> expected{{1, 3, "AC"}, {0, 2, "B"}, {0, 4, ""}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto *question = dynamic_cast<const TMultipleChoiceQuestion *>(read->GetQuestion(i));
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->QuestionType(), expected[i].kind);
        EXPECT_EQ(question->NumberOfChoices(), expected[i].choices);
        EXPECT_EQ(question->AnswerData(), expected[i].answer);
        EXPECT_FALSE(question->AllowShuffleChoices());
        // The question text and explanation must equal what the parser produced, with nothing
        // trailing.
        const std::optional<ChoiceQuestionData> data =
            ReadChoiceQuestionData(question->QuestionData(), question->NumberOfChoices(), false);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->QuestionText, items[i].QuestionText);
        EXPECT_EQ(data->Explanation, items[i].Explanation);
        EXPECT_TRUE(data->Trailing.isEmpty());
    }
    const auto *first = dynamic_cast<const TMultipleChoiceQuestion *>(read->GetQuestion(0));
    // Both letters are needed; one of the two earns nothing.
    EXPECT_EQ(scoreOf(*first, u"AC"_s), 10);
    EXPECT_EQ(scoreOf(*first, u"A"_s), 0);
    const auto *second = dynamic_cast<const TMultipleChoiceQuestion *>(read->GetQuestion(1));
    EXPECT_EQ(scoreOf(*second, u"B"_s), 10);
}

TEST(ImportedQuestions, PreviewShowsLettersAnswerAndExplanation)
{
    const TImportArray items = parse("1. Question\nA. one\nB. two\nC. three\nAnswer: C and A\nBecause\n");
    ASSERT_EQ(items.size(), 1u);
    const RVDocument preview = BuildImportPreview(items[0], makeBuiltInStyleTable());
    // The letters as they were written; the question stores them ascending, as it scores them.
    EXPECT_EQ(documentPlainText(preview), u"Question\n\nA. one\nB. two\nC. three\n\nAnswer: C, A\n\nBecause"_s);
    EXPECT_EQ(MakeImportedQuestion(items[0])->AnswerData(), "AC");
    // Letters and the answer caption in bold, continued by the plain text of the same paragraph.
    const RVItem &letter = preview.items[2];
    // A choice letter is a bold item that starts its paragraph, and the choice text follows as a
    // plain item in the same paragraph.
    EXPECT_EQ(letter.text, u"A. "_s);
    EXPECT_EQ(letter.styleNo, RVBuiltIn::MainTextBold);
    EXPECT_TRUE(letter.startsParagraph());
    EXPECT_EQ(preview.items[3].text, u"one"_s);
    EXPECT_FALSE(preview.items[3].startsParagraph());
    // The preview is a document the native format holds.
    const QByteArray bytes = writeRVFDocument(preview);
    // Read with the style counts of the same table, the written bytes give an equal document.
    EXPECT_EQ(readRVFDocument(bytes, styleCountsOf(makeBuiltInStyleTable())), preview);
}

TEST(ImportedQuestions, PreviewShowsTheStartOfALongItem)
{
    const QByteArray longLine(3 * ImportPreviewCharacterLimit, 'x');
    QByteArray manyLines;
    for (int i = 0; i < 3 * ImportPreviewItemLimit; ++i)
        manyLines += "line\n";
    struct Case
    {
        const char *name;
        QByteArray source;
    };
    // The overflow sits in the question text, between the question and its choices, and in the
    // explanation, so each part of an item meets the caps.
    const Case cases[] = {
        {"one long line", "1. " + longLine + "\nA. a\nAnswer: A\n"},
        {"many lines", "1. Q\n" + manyLines + "A. a\nAnswer: A\n"},
        {"a long explanation", "1. Q\nA. a\nAnswer: A\n" + manyLines},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TImportArray items = parse(c.source);
        ASSERT_EQ(items.size(), 1u);
        const RVDocument preview = BuildImportPreview(items[0], makeBuiltInStyleTable());
        // A cut preview holds at most the item limit plus one item for the ellipsis. Its text
        // stays within the character limit plus one character per item and one more.
        EXPECT_LE(preview.items.size(), ImportPreviewItemLimit + 1);
        EXPECT_LE(documentPlainText(preview).size(), ImportPreviewCharacterLimit + ImportPreviewItemLimit + 1);
        ASSERT_FALSE(preview.items.isEmpty());
        EXPECT_EQ(preview.items.back().text, u"\u2026"_s);
    }
    // An item within both caps has no ellipsis, so the marker shows only where text was cut.
    const RVDocument whole = BuildImportPreview(parse("1. Q\nA. a\nAnswer: A\n")[0], makeBuiltInStyleTable());
    EXPECT_NE(whole.items.back().text, u"\u2026"_s);

    ImportParser parser;
    // All lines before question 1 form the description, whose preview uses the parser's styles and
    // is capped the same way.
    parser.parseLines(textSourceLines(manyLines + "1. Q\n"));
    const RVDocument description = BuildDescriptionPreview(parser.Description(), parser.Styles());
    EXPECT_LE(description.items.size(), ImportPreviewItemLimit + 1);
    EXPECT_EQ(description.items.back().text, u"\u2026"_s);
}
