/*
 * Tests authoring of case-study files through the Designer's exam and case-study frames. The fakes
 * route exhibit file choices and the main window's New commands straight to the document.
 * plainText renders stored rich text so tests can compare its words. One test builds a testlet
 * with tabs, items, an exhibit and a question through the frames, saves it, and reads it back,
 * then scores the question with MultipleChoiceState. The other opens a file whose overview and
 * some tabs are empty, only views them, and checks that the template overview is stored without
 * marking the document while untouched tabs keep their empty contents; it then checks that a typed
 * overview edit is kept beside them.
 */
#include "AuthoredFiles.h"

#include <CasePageUnit.h>
#include <CaseStudyFrameUnit.h>
#include <ExamDocument.h>
#include <ExamFileGenerator.h>
#include <ExamFrameUnit.h>
#include <ExhibitEditorFormUnit.h>
#include <GifWriter.h>
#include <MultipleChoiceState.h>
#include <OXAExams.h>
#include <OXAQuestions.h>
#include <QuestionLayouts.h>
#include <RichTextEditor.h>
#include <TextQuestionFrameUnit.h>

#include <QFile>
#include <QPainter>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Stands in for the exhibit editor's file dialogs: opening returns the queued paths one by one,
// then an empty string once they run out; saving always returns an empty string.
class PictureDialogs : public IExhibitFileDialogs
{
public:
    QString OpenPicture(QWidget *) override { return toOpen.isEmpty() ? QString() : toOpen.takeFirst(); }
    QString SavePicture(QWidget *, const QString &, const QString &, const QString &) override { return QString(); }
    QStringList toOpen;
};

// The New commands of the main window, run on the document as the main window runs them.
class DocumentCommands : public IExamFrameCommands
{
public:
    explicit DocumentCommands(TExamFile &file)
        : m_file(file)
    {
    }
    void NewQuestionCommand() override { m_file.NewQuestionCommand(); }
    // Block kind 1 is a testlet and kind 0 a question set; the first test checks kind 0 after
    // triggering New Question Set.
    void NewTestletCommand() override { m_file.NewBlockCommand(1); }
    void NewQuestionSetCommand() override { m_file.NewBlockCommand(0); }
    // Does nothing; no test opens the properties window.
    void ShowPropertiesWindow() override {}

private:
    TExamFile &m_file;
};

QString plainText(TRVStyle &styles, const QByteArray &bytes)
{
    // A view with no parent, used only to turn stored rich-text bytes into plain text.
    RichTextView view(styles, nullptr);
    view.loadDocument(bytes);
    return view.toPlainText();
}

void typeAtEnd(RichTextView *editor, const QString &text)
{
    // Focus and an end-of-document caret make the keys append to what the editor already holds.
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, text);
}

// A case-study file of one exam whose testlet has no overview, an empty tab, a tab with text
// and a tab of an empty item and an item with text, and one question.
void writeEmptyOverviewFile(const QString &path)
{
    ExamDocument document;
    document.Properties().FileKind = 1;
    document.Properties().ExamTitle = u"Empty overview"_s;
    document.Properties().PassingScore = 700;
    document.Properties().TimeLimit = 120;
    // Add returns the stored exam as its base type; the cast gets the case-study exam to add the
    // block to.
    auto *exam = static_cast<TCaseStudyExam *>(document.Exams().Add(std::make_unique<TCaseStudyExam>()));
    auto testlet = std::make_unique<TTestlet>();
    testlet->SetTitle(u"Contoso"_s);
    // Content is set only for non-empty text, so the empty tab and item are stored with no
    // content, which the second test relies on.
    const auto tab = [](const QString &name, const QString &text) {
        auto made = std::make_unique<TCaseStudyTab>();
        made->SetName(name);
        if (!text.isEmpty())
            made->SetContent(ExamFileGenerator::richText(text));
        return made;
    };
    // The count is set before the tabs, and a tab's child count before its children, since SetTab
    // and SetChild fill slots by index.
    testlet->SetTabCount(3);
    testlet->SetTab(0, tab(u"Empty"_s, QString()));
    testlet->SetTab(1, tab(u"Background"_s, u"Offices in Paris."_s));
    auto systems = tab(u"Systems"_s, QString());
    systems->SetChildCount(2);
    systems->SetChild(0, tab(u"Servers"_s, QString()));
    systems->SetChild(1, tab(u"Clients"_s, u"Laptops."_s));
    testlet->SetTab(2, std::move(systems));
    auto question = std::make_unique<TMultipleChoiceQuestion>(0);
    question->SetNumberOfChoices(2);
    ChoiceQuestionData data;
    data.QuestionText = ExamFileGenerator::richText(u"Which office?"_s);
    data.ChoiceTexts = {ExamFileGenerator::richText(u"Paris"_s), ExamFileGenerator::richText(u"Rome"_s)};
    question->SetQuestionData(WriteChoiceQuestionData(data));
    question->SetAnswerData("A");
    testlet->AddQuestion(std::move(question));
    exam->AddBlock(std::move(testlet));
    document.SaveToFile(path);
}

class CaseStudyAuthoringTest : public ThroughDesignerTest
{
protected:
    // Passing false leaves the new file's first question with the fake host's placeholder data
    // instead of the frame's content.
    CaseStudyAuthoringTest()
        : ThroughDesignerTest(false)
    {
        // The exam frame's New buttons run the document commands below.
        examFrame().SetCommands(&commands);
    }

    TExamFrame &examFrame() { return *static_cast<TExamFrame *>(fixture.frames().FrameWidget(FrameSlot::Exam)); }
    TCaseStudyFrame &caseFrame()
    {
        return *static_cast<TCaseStudyFrame *>(fixture.frames().FrameWidget(FrameSlot::CaseStudy));
    }
    TTextQuestionFrame &choiceFrame()
    {
        return *static_cast<TTextQuestionFrame *>(fixture.frames().FrameWidget(FrameSlot::TextQuestion));
    }

    // Declared after the base class, whose file reference is therefore already bound when this
    // member is built.
    DocumentCommands commands{file};
};

} // namespace

TEST_F(CaseStudyAuthoringTest, TestletWithTabsItemsExhibitsAndAQuestionReadsBackAndScores)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    // A yellow 40 by 30 picture as GIF bytes; read-back compares the stored exhibit with these
    // exact bytes.
    const QByteArray gif = writeTestGif(image);
    const QString picturePath = fixture.temporaryPath(u"Network diagram.gif"_s);
    writeAll(picturePath, gif);
    PictureDialogs pictures;
    pictures.toOpen = {picturePath};
    // The exhibit editor uses the fake dialogs, so its Add command picks the one queued picture
    // without a real file dialog.
    fixture.host.exhibitEditor = [&pictures](QWidget *owner, QByteArray &stream, qint32 &count) {
        return EditExhibits(owner, stream, count, pictures);
    };
    // Stands in for the user: in the exhibit editor, adds one picture and presses OK.
    fixture.messages.setDialogHandler([](QDialog &shown) {
        auto &dialog = static_cast<TExhibitEditorForm &>(shown);
        dialog.acAddExecute();
        dialog.cmdOKClick();
        return int(QDialog::Accepted);
    });

    file.NewFile(u"Contoso.oxa"_s, 1);
    ASSERT_TRUE(file.IsOpen());
    auto *exam = static_cast<TCaseStudyExam *>(file.Exams().GetExam(0));

    // The item list adds a question set after the testlet through the main window's command.
    file.SelectNode(exam->Node());
    ASSERT_TRUE(examFrame().isVisible());
    // The question set goes after the testlet that a new case-study file starts with, making two
    // blocks.
    examFrame().acNewQuestionSet->trigger();
    ASSERT_EQ(exam->BlockCount(), 2);
    EXPECT_EQ(exam->GetBlock(1)->Kind(), 0);

    // The testlet: title, overview, a plain tab and a tab with two items, one exhibit.
    auto *testlet = static_cast<TTestlet *>(exam->GetBlock(0));
    file.SelectNode(testlet->Node());
    ASSERT_TRUE(caseFrame().isVisible());
    // A testlet with no overview of its own shows a template that starts with this heading.
    EXPECT_TRUE(caseFrame().OverviewEditor()->toPlainText().startsWith(u"TESTLET OVERVIEW"_s));
    ASSERT_TRUE(inspector.type(u"Title"_s, u"Contoso Ltd"_s));
    // Clicking the item opens the exhibit editor, which the handler above fills with one picture.
    inspector.click(u"Exhibits"_s);
    EXPECT_EQ(inspector.display(u"Exhibits"_s), u"(collection)"_s);
    typeAtEnd(caseFrame().OverviewEditor(), u" Read carefully."_s);
    caseFrame().SelectStripTab(TCaseStudyFrame::caseStudyTab);
    caseFrame().AddPage(u"Background"_s);
    typeAtEnd(caseFrame().Page(0).View(), u"Contoso has offices in Paris."_s);
    caseFrame().AddPage(u"Requirements"_s);
    // Each item is added and then typed into at once, since typeAtEnd writes to the view of the
    // item shown.
    caseFrame().Page(1).AddItem(u"Security"_s, true);
    typeAtEnd(caseFrame().Page(1).View(), u"Use smart cards."_s);
    caseFrame().Page(1).AddItem(u"Availability"_s, true);
    typeAtEnd(caseFrame().Page(1).View(), u"Two sites."_s);
    EXPECT_TRUE(file.Modified());

    // A multiple-choice question in the testlet, answered B.
    fixture.host.newQuestionAnswers.push_back(NewQuestionChoice{0, false});
    file.NewQuestionCommand();
    ASSERT_EQ(testlet->Count(), 1);
    ASSERT_TRUE(choiceFrame().isVisible());
    // Choice index 1 is letter B, the answer checked on read-back.
    choiceFrame().ToggleChoice(1);
    // Returning to the testlet must show the pages and items as they were left.
    file.SelectNode(testlet->Node());
    EXPECT_EQ(caseFrame().PageCount(), 2);
    EXPECT_EQ(caseFrame().Page(1).GetItemTitle(1), u"Availability"_s);

    const std::unique_ptr<ExamDocument> read = saveAndReadBack(fixture, u"Contoso.oxa"_s);
    ASSERT_NE(read, nullptr);
    const auto *readExam = dynamic_cast<const TCaseStudyExam *>(read->Exams().GetExam(0));
    ASSERT_NE(readExam, nullptr);
    ASSERT_EQ(readExam->BlockCount(), 2);
    const auto *readTestlet = dynamic_cast<const TTestlet *>(readExam->GetBlock(0));
    ASSERT_NE(readTestlet, nullptr);
    EXPECT_EQ(readTestlet->Title(), u"Contoso Ltd"_s);
    // A containment check, since the typed text follows the template in the stored overview.
    EXPECT_TRUE(plainText(fixture.styles, readTestlet->CaseStudy()).contains(u"Read carefully."_s));
    ASSERT_EQ(readTestlet->TabCount(), 2);
    EXPECT_EQ(readTestlet->GetTab(0)->Name(), u"Background"_s);
    EXPECT_EQ(plainText(fixture.styles, readTestlet->GetTab(0)->Content()), u"Contoso has offices in Paris."_s);
    const TCaseStudyTab *requirements = readTestlet->GetTab(1);
    ASSERT_EQ(requirements->ChildCount(), 2);
    EXPECT_EQ(requirements->GetChild(0)->Name(), u"Security"_s);
    EXPECT_EQ(plainText(fixture.styles, requirements->GetChild(0)->Content()), u"Use smart cards."_s);
    EXPECT_EQ(requirements->GetChild(1)->Name(), u"Availability"_s);
    EXPECT_EQ(plainText(fixture.styles, requirements->GetChild(1)->Content()), u"Two sites."_s);

    ASSERT_EQ(readTestlet->ExhibitCount(), 1);
    const std::optional<ExhibitList> exhibits = ReadExhibitList(readTestlet->Exhibits(), 1);
    ASSERT_TRUE(exhibits.has_value());
    // The exhibit title is the picture's file name without its extension: "Network diagram.gif"
    // gives "Network diagram".
    EXPECT_EQ(exhibits->Exhibits.at(0).Title, u"Network diagram"_s);
    EXPECT_EQ(exhibits->Exhibits.at(0).Picture, gif);

    ASSERT_EQ(readTestlet->Count(), 1);
    const auto *question = dynamic_cast<const TMultipleChoiceQuestion *>(readTestlet->GetQuestion(0));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->AnswerData(), "B");
    MultipleChoiceState state;
    // Scores the read-back question as the exam runner would, starting from its stored fields.
    state.Start(MultipleChoiceQuestionFields{question->QuestionType(), question->NumberOfChoices(), false, false,
                                             question->Complexity(), question->AnswerData()},
                false, nullptr);
    // Selecting the stored answer B earns the question's full complexity, which must be above
    // zero; selecting A earns nothing.
    state.SetSelectedLetters(u"B"_s);
    EXPECT_EQ(state.EarnedPoints(), question->Complexity());
    EXPECT_GT(question->Complexity(), 0);
    state.SetSelectedLetters(u"A"_s);
    EXPECT_EQ(state.EarnedPoints(), 0);
}

TEST_F(CaseStudyAuthoringTest, ViewingATestletStoresTheTemplateAndLeavesUntouchedTabsAsTheyWere)
{
    const QString path = fixture.temporaryPath(u"Empty overview.oxa"_s);
    writeEmptyOverviewFile(path);
    file.OpenFile(path);
    ASSERT_TRUE(file.IsOpen()) << fixture.messages.texts().join(u'\n').toStdString();
    auto *testlet = static_cast<TTestlet *>(static_cast<TCaseStudyExam *>(file.Exams().GetExam(0))->GetBlock(0));
    // As written, the testlet has no overview at all.
    ASSERT_TRUE(testlet->CaseStudy().isEmpty());
    // The tab layout and contents that writeEmptyOverviewFile stored.
    const auto expectTabsAsWritten = [&] {
        ASSERT_EQ(testlet->TabCount(), 3);
        EXPECT_TRUE(testlet->GetTab(0)->Content().isEmpty());
        EXPECT_EQ(plainText(fixture.styles, testlet->GetTab(1)->Content()), u"Offices in Paris."_s);
        ASSERT_EQ(testlet->GetTab(2)->ChildCount(), 2);
        EXPECT_TRUE(testlet->GetTab(2)->GetChild(0)->Content().isEmpty());
        EXPECT_EQ(plainText(fixture.styles, testlet->GetTab(2)->GetChild(1)->Content()), u"Laptops."_s);
    };

    // Only looked at: the template shown for the empty overview goes into the testlet at the
    // next store, without marking the document; every tab and item only shown keeps what it
    // held, an empty one empty.
    file.SelectNode(testlet->Node());
    ASSERT_TRUE(caseFrame().isVisible());
    EXPECT_TRUE(caseFrame().OverviewEditor()->toPlainText().startsWith(u"TESTLET OVERVIEW"_s));
    caseFrame().SelectStripTab(TCaseStudyFrame::caseStudyTab);
    // Activates each page and both items of the last page, so every tab and item has been shown in
    // the frame.
    for (int page = 0; page < caseFrame().PageCount(); ++page)
        caseFrame().ActivatePage(page);
    caseFrame().Page(2).SelectItem(1);
    caseFrame().Page(2).SelectItem(0);
    // Leaving the testlet makes the frame store what it showed.
    file.SelectNode(file.RootNode());
    // The stored template alone does not mark the document modified.
    EXPECT_FALSE(file.Modified());
    EXPECT_TRUE(plainText(fixture.styles, testlet->CaseStudy()).startsWith(u"TESTLET OVERVIEW"_s));
    expectTabsAsWritten();
    ASSERT_TRUE(file.SaveToFile(path));
    file.Close();

    // Typing into the overview stores the edit beside the untouched tabs.
    file.OpenFile(path);
    ASSERT_TRUE(file.IsOpen());
    testlet = static_cast<TTestlet *>(static_cast<TCaseStudyExam *>(file.Exams().GetExam(0))->GetBlock(0));
    file.SelectNode(testlet->Node());
    // A real edit marks the document; the stored overview then holds the template, the testlet's
    // title and the typed text at its end.
    typeAtEnd(caseFrame().OverviewEditor(), u" Read carefully."_s);
    EXPECT_TRUE(file.Modified());
    file.SelectNode(file.RootNode());
    const QString overview = plainText(fixture.styles, testlet->CaseStudy());
    EXPECT_TRUE(overview.startsWith(u"TESTLET OVERVIEW"_s));
    EXPECT_TRUE(overview.contains(u"Title: Contoso"_s));
    EXPECT_TRUE(overview.endsWith(u" Read carefully."_s));
    expectTabsAsWritten();
}
