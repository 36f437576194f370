/*
 * Drives the import of question sources into the Designer's exam document, either through the
 * import wizard over a temporary file or by handing parsed questions straight to ImportQuestions.
 * Results are checked in the explorer tree, the shared style table and the file after saving and
 * opening it again. Most tests import importedQuestionsText and compare it with expectImported, so
 * a change to that text must be matched there. Tests that don't call NewFile import into no
 * document.
 */
#include "AuthoredFiles.h"

#include <BuiltInStyles.h>
#include <ImportWizardState.h>
#include <OXAMain.h>
#include <OXAQuestions.h>
#include <QuestionLayouts.h>
#include <RVFCodec.h>

#include <OfficeRtf.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Google Test builds a fresh fixture for each test, so documents, styles and messages from one
// test never reach another.
class ExamFileImportTest : public ::testing::Test
{
protected:
    // Runs the wizard over a file named name holding text, into the document controller.
    void importText(const QString &name, const QByteArray &text, ImportSourceKind kind = ImportSourceKind::Text)
    {
        // The source is written to disk first because the wizard is only given a file name.
        const QString path = fixture.temporaryPath(name);
        writeAll(path, text);
        ImportWizardState wizard;
        // The steps must stay in this order: the source kind is set between the first two Next
        // calls and the file name before the next one, so a change to the wizard's page sequence
        // breaks every wizard test here.
        wizard.Next(file);
        wizard.SetSourceKind(kind);
        wizard.Next(file);
        wizard.SetFileName(path);
        // This step is asserted to return false, yet the walk goes on, and the wizard must then
        // stand on page 5.
        ASSERT_FALSE(wizard.Next(file));
        wizard.Next(file);
        ASSERT_EQ(wizard.Page(), 5);
        wizard.Next(file);
        wizard.Next(file);
        // Checking IsImported after the last two steps makes a wizard that stops short fail here
        // rather than in the test's later checks.
        ASSERT_TRUE(wizard.IsImported());
    }

    // Saves, closes and opens the document again.
    void saveAndReopen()
    {
        // Saving to a fresh path and reopening makes every later check read what the file format
        // kept, not what stayed in memory.
        const QString path = fixture.temporaryPath(u"saved.oxa"_s);
        // An ASSERT failing here ends only this helper; the calling test goes on past the call.
        ASSERT_TRUE(file.SaveToFile(path));
        file.Close();
        file.OpenFile(path);
        ASSERT_TRUE(file.IsOpen());
    }

    static void expectImported(const QList<TQuestion *> &questions)
    {
        // Two questions are required before the loop indexes them, so a shorter list fails here
        // instead of reading past its end.
        ASSERT_EQ(questions.size(), 2);
        const struct
        {
            quint8 kind;
            qint32 choices;
            QByteArray answer;
        } expected[] = {{0, 3, "B"}, {1, 4, "AC"}};
        for (int i = 0; i < 2; ++i) {
            // Each imported question must be multiple-choice with shuffling off; the index is
            // streamed into each failure to tell the two apart.
            auto *question = dynamic_cast<TMultipleChoiceQuestion *>(questions[i]);
            ASSERT_NE(question, nullptr) << i;
            EXPECT_EQ(question->QuestionType(), expected[i].kind) << i;
            EXPECT_EQ(question->NumberOfChoices(), expected[i].choices) << i;
            EXPECT_EQ(question->AnswerData(), expected[i].answer) << i;
            EXPECT_FALSE(question->AllowShuffleChoices()) << i;
        }
    }

    // Collects an exam's question pointers in order, so expectImported checks a standard exam the
    // same way as a testlet.
    static QList<TQuestion *> questionsOf(TExam &exam)
    {
        QList<TQuestion *> result;
        for (int i = 0; i < exam.Count(); ++i)
            result.append(exam.GetQuestion(i));
        return result;
    }

    // The same for one testlet of a case-study exam.
    static QList<TQuestion *> questionsOf(TQuestionSet &block)
    {
        QList<TQuestion *> result;
        for (int i = 0; i < block.Count(); ++i)
            result.append(block.GetQuestion(i));
        return result;
    }

    // file refers into fixture, so it must stay declared after fixture: members are initialised in
    // declaration order.
    DesignerFixture fixture;
    TExamFile &file = fixture.file();
};

} // namespace

TEST_F(ExamFileImportTest, IntoNothingMakesANewDocumentNamedAfterTheSource)
{
    // The document takes the source's base name, "Networking" from Networking.txt, as exam title
    // and window title, where the asterisk marks it modified.
    importText(u"Networking.txt"_s, importedQuestionsText);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_TRUE(file.Untitled());
    EXPECT_TRUE(file.Modified());
    EXPECT_EQ(file.FileKind(), 0);
    EXPECT_EQ(fixture.host.window.windowTitle(), u"Networking* - Orvanta Designer"_s);
    EXPECT_EQ(file.Properties().GetExamTitle(), u"Networking"_s);
    EXPECT_EQ(file.Properties().GetShowDescription(), true);
    // childCaptions({}) gives the tree's top level; a path of captions gives that node's children.
    EXPECT_EQ(fixture.childCaptions({}), QStringList{u"Exam A"_s});
    EXPECT_EQ(fixture.childCaptions({u"Exam A"_s}), (QStringList{u"Question 1"_s, u"Question 2"_s}));
    saveAndReopen();
    ASSERT_EQ(file.Exams().Count(), 1);
    expectImported(questionsOf(*file.Exams().GetExam(0)));
    EXPECT_TRUE(fixture.messages.texts().isEmpty());
}

TEST_F(ExamFileImportTest, IntoAStandardFileAppendsOneExam)
{
    // NewFile gives Exam A holding one question, so the import must add Exam B rather than merge
    // into it; after reopening, Exam A still has just that question.
    file.NewFile(u"Exam1.oxa"_s, 0);
    importText(u"more.txt"_s, importedQuestionsText);
    EXPECT_TRUE(file.Modified());
    EXPECT_EQ(fixture.childCaptions({}), (QStringList{u"Exam A"_s, u"Exam B"_s}));
    EXPECT_EQ(file.GetSelectedNode(), fixture.node({u"Exam B"_s}));
    saveAndReopen();
    ASSERT_EQ(file.Exams().Count(), 2);
    EXPECT_EQ(file.Exams().GetExam(0)->Count(), 1);
    expectImported(questionsOf(*file.Exams().GetExam(1)));
}

TEST_F(ExamFileImportTest, IntoACaseStudyFileAppendsAnExamWithOneTestlet)
{
    // Kind 1 makes a case-study file: the imported questions go into a single testlet of the new
    // exam, and the testlet, not the exam, is selected.
    file.NewFile(u"Exam1.oxa"_s, 1);
    importText(u"more.txt"_s, importedQuestionsText);
    EXPECT_EQ(fixture.childCaptions({}), (QStringList{u"Exam A"_s, u"Exam B"_s}));
    EXPECT_EQ(fixture.childCaptions({u"Exam B"_s}), QStringList{u"Testlet 1"_s});
    EXPECT_EQ(file.GetSelectedNode(), fixture.node({u"Exam B"_s, u"Testlet 1"_s}));
    saveAndReopen();
    ASSERT_EQ(file.Exams().Count(), 2);
    auto *exam = dynamic_cast<TCaseStudyExam *>(file.Exams().GetExam(1));
    ASSERT_NE(exam, nullptr);
    ASSERT_EQ(exam->BlockCount(), 1);
    expectImported(questionsOf(*exam->GetBlock(0)));
}

// The colours of an RTF source go into the document's style table, found there or appended after
// the styles it has, and its lists stay list paragraphs, through saving and opening again.
TEST_F(ExamFileImportTest, AnRtfSourceKeepsItsColoursAndListsInTheFile)
{
    file.NewFile(u"Exam1.oxa"_s, 0);
    // An underlined navy copy of the main text style is appended first, so the table holds
    // kBuiltInTextStyleCount + 1 entries before the import, and the red run must not be matched to
    // it.
    TFontInfo underlined = fixture.styles.textStyle(RVBuiltIn::MainText);
    underlined.Style = RVFontStyle::fsUnderline;
    underlined.Color = clNavy;
    fixture.styles.TextStyles().push_back(underlined);
    importText(u"colours.rtf"_s,
               officeRtf(officeParagraph("{\\loch\n1. Which colour is }{\\loch\\cf6\\loch\nred}{\\loch\n?}")
                         + officeParagraph("{\\loch\nA. Red}") + officeParagraph("{\\loch\nAnswer: A}")
                         + officeBulletItem("first item") + officeBulletItem("second item")),
               ImportSourceKind::Rtf);
    // The import adds one style for the red run: built-in count, plus 1 for the navy copy, plus 1
    // for red.
    ASSERT_EQ(fixture.styles.TextStyles().size(), std::size_t(kBuiltInTextStyleCount + 2));
    saveAndReopen();

    // Exam A from NewFile comes first, so the imported exam is at index 1.
    ASSERT_EQ(file.Exams().Count(), 2);
    auto *question = dynamic_cast<TMultipleChoiceQuestion *>(file.Exams().GetExam(1)->GetQuestion(0));
    ASSERT_NE(question, nullptr);
    const std::optional<ChoiceQuestionData> data =
        ReadChoiceQuestionData(question->QuestionData(), question->NumberOfChoices(), false);
    ASSERT_TRUE(data);
    // The style counts of the shared table are needed to read the stored RVF text back.
    const RVStyleCounts counts = styleCountsOf(fixture.styles);
    const RVDocument text = readRVFDocument(data->QuestionText, counts);
    // The question text splits into three items around the coloured run, so the red word is item
    // 1, and its style is index kBuiltInTextStyleCount + 1, the slot after the navy copy.
    ASSERT_EQ(text.items.size(), 3);
    EXPECT_EQ(text.items[1].text, u"red"_s);
    const TFontInfo &red = fixture.styles.textStyle(text.items[1].styleNo);
    EXPECT_EQ(text.items[1].styleNo, kBuiltInTextStyleCount + 1);
    EXPECT_EQ(red.Color, clRed);
    // The red style has font Arial and style 0, not the underline of the navy entry.
    EXPECT_EQ(red.FontName, u"Arial"_s);
    EXPECT_EQ(red.Style, 0);

    // The bullet items after the answer line land in the explanation, each as a list marker
    // followed by its text, so markers sit at items 0 and 2.
    const RVDocument explanation = readRVFDocument(data->Explanation, counts);
    EXPECT_EQ(documentPlainText(explanation), u"first item\nsecond item"_s);
    ASSERT_EQ(explanation.items.size(), 4);
    EXPECT_EQ(explanation.items[0], RVItem::makeListMarker(RVBuiltIn::Bullets, 0, 1, false, RVBuiltIn::NormalText));
    EXPECT_EQ(explanation.items[2], RVItem::makeListMarker(RVBuiltIn::Bullets, 0, 1, false, RVBuiltIn::NormalText));
}

// The cells of an office suite's tables keep their words, in order, as paragraphs of the part
// they stand in, through saving and opening again; the lists of cells and a nested list after a
// table stay lists.
TEST_F(ExamFileImportTest, AnRtfSourceKeepsTheWordsOfItsTablesInTheFile)
{
    file.NewFile(u"Exam1.oxa"_s, 0);
    // The first table, between the question line and choice A, ends up in the question text; the
    // second, after the answer line, in the explanation.
    importText(u"tables.rtf"_s,
               officeRtf(officeParagraph("{\\loch\n1. Which cells are there?}") + officeTable()
                         + officeParagraph("{\\loch\nA. All of them}") + officeParagraph("{\\loch\nB. None}")
                         + officeParagraph("{\\loch\nAnswer: A}") + officeTable() + officeBulletItem("outer item")
                         + officeBulletItem("nested item", 1)),
               ImportSourceKind::Rtf);
    saveAndReopen();

    ASSERT_EQ(file.Exams().Count(), 2);
    auto *question = dynamic_cast<TMultipleChoiceQuestion *>(file.Exams().GetExam(1)->GetQuestion(0));
    ASSERT_NE(question, nullptr);
    // Table cells don't become choices: only A and B are counted.
    EXPECT_EQ(question->NumberOfChoices(), 2);
    const std::optional<ChoiceQuestionData> data =
        ReadChoiceQuestionData(question->QuestionData(), question->NumberOfChoices(), false);
    ASSERT_TRUE(data);
    QStringList cells;
    // The expected cell words come from officeTableParagraphs, in order, joined by newlines as
    // documentPlainText joins paragraphs.
    for (const auto &[text, isItem] : officeTableParagraphs)
        cells.append(QString::fromLatin1(text));
    const RVStyleCounts counts = styleCountsOf(fixture.styles);
    EXPECT_EQ(documentPlainText(readRVFDocument(data->QuestionText, counts)),
              u"Which cells are there?\n"_s + cells.join(u'\n'));
    const RVDocument explanation = readRVFDocument(data->Explanation, counts);
    EXPECT_EQ(documentPlainText(explanation), cells.join(u'\n') + u"\nouter item\nnested item"_s);
    // Of the four list markers, the outer and nested bullets give two and the list paragraphs
    // among the table's cells give the rest.
    EXPECT_EQ(std::count_if(explanation.items.cbegin(), explanation.items.cend(),
                            [](const RVItem &item) { return item.kind == RVItemKind::ListMarker; }),
              4);
}

TEST_F(ExamFileImportTest, AllQuestionsGoIntoOneExamEvenPast999)
{
    // 1001 default questions, each answering "A", go in with an empty description and no progress
    // callbacks.
    TImportArray questions(1001);
    for (TRVFImportQuestion &question : questions)
        question.Answer = u"A"_s;
    file.ImportQuestions(QByteArray(), questions, makeBuiltInStyleTable(), u"many"_s, {});
    ASSERT_EQ(file.Exams().Count(), 1);
    EXPECT_EQ(file.Exams().GetExam(0)->Count(), 1001);
    // With no document open, the name "many" becomes the new document's file name with ".oxa"
    // added.
    EXPECT_EQ(file.FileName(), u"many.oxa"_s);
}

TEST_F(ExamFileImportTest, ATwentySeventhExamIsRefusedWithTheWarning)
{
    file.NewFile(u"Exam1.oxa"_s, 0);
    // Exams are added up to 26, the most allowed; clearing the messages then leaves only the
    // import's warning to compare.
    while (file.Exams().Count() < 26)
        file.AddExam(0);
    fixture.messages.clear();
    importText(u"more.txt"_s, importedQuestionsText);
    EXPECT_EQ(fixture.messages.texts(), QStringList{u"The maximum number of exams is 26 (A-Z)."_s});
    // The refused import adds no exam.
    EXPECT_EQ(file.Exams().Count(), 26);
}

TEST_F(ExamFileImportTest, AFailedImportLeavesTheDocumentAsItWas)
{
    // The source's colour adds a style, which goes again with the questions.
    ImportParser parser(ImportSettings{ImportSourceKind::Rtf, {}, TImportDelimiterKind::Number, true});
    // Six paragraphs parse as a description line and three questions, of which only the first has
    // a choice and an answer.
    parser.parseLines(rtfSourceLines(officeRtf(
        officeParagraph("{\\loch\nAbout these}") + officeParagraph("{\\loch\n1. One}")
        + officeParagraph("{\\loch\nA. }{\\loch\\cf6\\loch\na}") + officeParagraph("{\\loch\nAnswer: A}")
        + officeParagraph("{\\loch\n2. Two}") + officeParagraph("{\\loch\n3. Three}"))));
    ASSERT_EQ(parser.Questions().size(), 3u);
    ASSERT_EQ(parser.Styles().TextStyles().size(), std::size_t(kBuiltInTextStyleCount + 1));
    // Memory runs out while the second question is added.
    const ImportProgress failing{{}, {}, [](int position) {
                                     // The callback throws at position 1, so the failure comes
                                     // after part of the import has been done and there is
                                     // something to roll back.
                                     if (position == 1)
                                         throw std::bad_alloc();
                                 }};

    file.NewFile(u"Exam1.oxa"_s, 0);
    // The description, its show flag, the modified flag and the style count are taken before the
    // import so each can be compared after the rollback.
    const QByteArray description = file.Properties().GetDescription();
    const bool showedDescription = file.Properties().GetShowDescription();
    const bool wasModified = file.Modified();
    const std::size_t styleCount = fixture.styles.TextStyles().size();
    // With a document open, the bad_alloc reaches the caller, and the document must then be as it
    // was.
    EXPECT_THROW(file.ImportQuestions(parser.Description(), parser.Questions(), parser.Styles(), u"more"_s, failing),
                 std::bad_alloc);
    EXPECT_EQ(fixture.childCaptions({}), QStringList{u"Exam A"_s});
    EXPECT_EQ(file.Exams().Count(), 1);
    EXPECT_EQ(file.Properties().GetDescription(), description);
    EXPECT_EQ(file.Properties().GetShowDescription(), showedDescription);
    EXPECT_EQ(file.Modified(), wasModified);
    EXPECT_EQ(fixture.styles.TextStyles().size(), styleCount);

    // Into no document: the half-made one is closed and the user told why.
    file.Close();
    fixture.messages.clear();
    // Here the exception must not escape ImportQuestions, or the test fails; the same parser
    // output is used again.
    file.ImportQuestions(parser.Description(), parser.Questions(), parser.Styles(), u"more"_s, failing);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(fixture.messages.texts(), QStringList{importOutOfMemoryText()});
}
