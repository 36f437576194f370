/*
 * Drives authoring end to end: text typed into the program's frames, values set through the
 * recording inspector, and commands run on the document controller. Saved files are then read back
 * through ExamDocument. Two helpers type into editor cells and walk the explorer tree depth first.
 * The fixture subclass adds frame accessors and openAndVisitSample, which selects every node of a
 * copied sample and records the question sub-kinds it meets in shownQuestionKinds. The tests check
 * fields and answers on read-back, byte-identical resaves of the samples, inspector edits, a save
 * that refuses text the file cannot store, and questions beyond the Designer's limits being
 * refused while the file stays unchanged.
 */
#include "AuthoredFiles.h"
#include "DesignerFixture.h"

#include <DragNConnectFrameUnit.h>
#include <ExamFileGenerator.h>
#include <ExamDocument.h>
#include <FillInTheBlankFrameUnit.h>
#include <OXAQuestions.h>
#include <OXASections.h>
#include <OXAStream.h>
#include <QuestionLayouts.h>
#include <QuestionTableEditor.h>
#include <RVDocument.h>
#include <RVFCodec.h>
#include <TextQuestionFrameUnit.h>

#include <QBuffer>
#include <QFile>
#include <QTest>
#include <QTextTable>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Types text into a content cell of a frame's editor as the author would.
void typeInto(QuestionAuthoringFrame &frame, QTextTable *table, int row, int column, const QString &text)
{
    // The caret must be placed first: keyClicks sends keys to the editor widget, and they land
    // wherever its caret is.
    frame.Editor()->PutCaretInCell(table, row, column);
    QTest::keyClicks(frame.Editor(), text);
}

// Every node below node, in explorer order.
void collectNodes(ExplorerNode *node, QList<ExplorerNode *> &nodes)
{
    // Pre-order: each node comes before its children, matching the explorer's top-to-bottom order.
    nodes.append(node);
    for (int i = 0; i < node->childCount(); ++i)
        collectNodes(node->ChildNode(i), nodes);
}

class AuthoringThroughDesignerTest : public ThroughDesignerTest
{
protected:
    TTextQuestionFrame &choiceFrame()
    {
        // static_cast with no check: the slot is assumed to hold this frame type.
        return *static_cast<TTextQuestionFrame *>(fixture.frames().FrameWidget(FrameSlot::TextQuestion));
    }
    TFillInTheBlankFrame &blankFrame()
    {
        return *static_cast<TFillInTheBlankFrame *>(fixture.frames().FrameWidget(FrameSlot::FillInTheBlank));
    }

    // Opens a copy of a sample and visits every node in explorer order; the file node last.
    QString openAndVisitSample(const QString &name)
    {
        const QString path = fixture.temporaryPath(name);
        // Copies the sample into the temporary folder, so a later save overwrites the copy and not
        // the source.
        writeAll(path, readAll(QStringLiteral(OXA_SAMPLES_DIR "/") + name));
        file.OpenFile(path);
        EXPECT_TRUE(file.IsOpen()) << fixture.messages.texts().join(u'\n').toStdString();
        QList<ExplorerNode *> nodes;
        collectNodes(file.RootNode(), nodes);
        for (ExplorerNode *node : nodes) {
            file.SelectNode(node);
            // Only nodes of kind 4 carry a question sub-kind worth recording; the set then says
            // which question frames the samples showed.
            if (node->Kind() == 4)
                shownQuestionKinds.insert(quint8(node->Data().SubKind));
        }
        // Leaving the last node makes its frame store what it shows into the item, as when the
        // author clicks elsewhere.
        file.SelectNode(file.RootNode());
        return path;
    }

    // Accumulates across every sample opened in one test, so the final checks cover both samples
    // together.
    QSet<quint8> shownQuestionKinds;
};

} // namespace

TEST_F(AuthoringThroughDesignerTest, QuestionsWrittenInTheDesignerReadBackWithLettersAnswersAndSections)
{
    // A new file is not modified until something is edited.
    file.NewFile(u"Exam1.oxa"_s, 0);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_FALSE(file.Modified());
    // The first question carries the multiple-choice frame's default content: four choices.
    const auto *first = dynamic_cast<TMultipleChoiceQuestion *>(file.Exams().GetExam(0)->GetQuestion(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->NumberOfChoices(), 4);
    file.SectionList().Add(u"Capitals"_s);
    // The id is captured now to compare with the section id stored on the read-back question.
    const qint32 sectionId = file.SectionList().GetSection(0).Id;

    file.SelectNode(fixture.node({u"Exam A"_s, u"Question 1"_s}));
    ASSERT_TRUE(choiceFrame().isVisible());
    // Choosing the section also puts its name in the host's third status field.
    inspector.choose(u"Section"_s, u"Capitals"_s);
    EXPECT_EQ(fixture.host.status[2], u"Capitals"_s);
    // Switches the question to multiple select; on read-back this shows up as QuestionType 1.
    inspector.choose(u"Answer Type"_s, u"Multiple Select"_s);
    // Row 1, column 0 of the editor's first table is where the question text goes.
    typeInto(choiceFrame(), choiceFrame().Editor()->Table(0), 1, 0, u"Which are capitals?"_s);
    const QStringList cities{u"Paris"_s, u"Lyon"_s, u"Rome"_s, u"Milan"_s};
    // Column 2 of each choices row holds the choice text; rows 0 to 3 are the four default
    // choices.
    for (int row = 0; row < 4; ++row)
        typeInto(choiceFrame(), choiceFrame().ChoicesTable(), row, 2, cities.at(row));
    // Toggling choices 0 and 2 marks the first and third letters, so the stored answer is "AC".
    choiceFrame().ToggleChoice(0);
    choiceFrame().ToggleChoice(2);
    EXPECT_TRUE(file.Modified());

    // A new fill-in question through the New Question command opens in its frame.
    fixture.host.newQuestionAnswers.push_back(NewQuestionChoice{8, false});
    file.NewQuestionCommand();
    ASSERT_TRUE(blankFrame().isVisible());
    EXPECT_FALSE(choiceFrame().isVisible());
    typeInto(blankFrame(), blankFrame().Editor()->Table(0), 1, 0, u"The capital of Italy is"_s);
    // Setting two answers gives the answers table rows 1 and 2, which the next lines fill.
    ASSERT_TRUE(inspector.type(u"Number of Answers"_s, u"2"_s));
    // Typed with spaces around it; read-back expects "Rome", so the stored answer is trimmed.
    typeInto(blankFrame(), blankFrame().AnswersTable(), 1, 0, u" Rome "_s);
    typeInto(blankFrame(), blankFrame().AnswersTable(), 2, 0, u"Roma"_s);

    const QString path = fixture.temporaryPath(u"Capitals.oxa"_s);
    // On failure, the messages shown are printed; a successful save clears the modified mark.
    ASSERT_TRUE(file.SaveToFile(path)) << fixture.messages.texts().join(u'\n').toStdString();
    EXPECT_FALSE(file.Modified());
    file.Close();

    const std::unique_ptr<ExamDocument> read = readBack(path);
    ASSERT_EQ(read->Sections().Count(), 1);
    EXPECT_EQ(read->Sections().GetSection(0).Name, u"Capitals"_s);
    const TExam *exam = read->Exams().GetExam(0);
    ASSERT_EQ(exam->Count(), 2);
    const auto *choice = dynamic_cast<const TMultipleChoiceQuestion *>(exam->GetQuestion(0));
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->QuestionType(), 1);
    EXPECT_EQ(choice->AnswerData(), "AC");
    EXPECT_EQ(choice->SectionId(), sectionId);
    // Decodes the stored question data as four choices; no value means the bytes did not parse.
    const std::optional<ChoiceQuestionData> data = ReadChoiceQuestionData(choice->QuestionData(), 4, false);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(plainTextOf(data->QuestionText), u"Which are capitals?"_s);
    EXPECT_EQ(plainTextOf(data->ChoiceTexts.at(2)), u"Rome"_s);
    const auto *blank = dynamic_cast<const TFillInTheBlankQuestion *>(exam->GetQuestion(1));
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->NumberOfAnswers(), 2);
    QBuffer answers;
    answers.setData(blank->AnswerData());
    answers.open(QIODevice::ReadOnly);
    // Answers are read one string after another from the same buffer, in the order they were
    // typed.
    EXPECT_EQ(ReadString(answers), u"Rome"_s);
    EXPECT_EQ(ReadString(answers), u"Roma"_s);
    // -1: the fill-in question was given no section, unlike the first question.
    EXPECT_EQ(blank->SectionId(), -1);
    // No message box at all was raised during authoring or saving.
    EXPECT_TRUE(fixture.messages.requests().isEmpty()) << fixture.messages.texts().join(u'\n').toStdString();
}

TEST_F(AuthoringThroughDesignerTest, VisitingEveryNodeOfTheSamplesMarksNothingAndSavesTheSameBytes)
{
    // Both samples are opened, visited, resaved and closed in turn by the same fixture.
    for (const QString &name : {u"Sample.oxa"_s, u"CaseStudy.oxa"_s}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = openAndVisitSample(name);
        ASSERT_TRUE(file.IsOpen());
        EXPECT_FALSE(file.Modified());
        const QByteArray before = readAll(path);
        // Saves over the copy that was opened, so before and after are two versions of the same
        // file.
        ASSERT_TRUE(file.SaveToFile(path));
        const QByteArray after = readAll(path);
        // Sizes must match exactly. The 16 bytes starting at the modification stamp are skipped,
        // since a save may rewrite them; everything before and after must be identical.
        ASSERT_EQ(after.size(), before.size());
        const qint64 stamp = modifiedStampOffset(before);
        EXPECT_EQ(after.left(stamp), before.left(stamp));
        EXPECT_EQ(after.mid(stamp + 16), before.mid(stamp + 16));
        file.Close();
    }
    // The samples reach every frame this build has.
    EXPECT_TRUE(shownQuestionKinds.contains(0) || shownQuestionKinds.contains(1));
    EXPECT_TRUE(shownQuestionKinds.contains(8));
    EXPECT_TRUE(shownQuestionKinds.contains(7));
    EXPECT_TRUE(fixture.messages.requests().isEmpty()) << fixture.messages.texts().join(u'\n').toStdString();
}

TEST_F(AuthoringThroughDesignerTest, FramesOfTheSwitchFillTheInspectorAndEditTheQuestion)
{
    openAndVisitSample(u"Sample.oxa"_s);
    QList<ExplorerNode *> nodes;
    collectNodes(file.RootNode(), nodes);
    for (ExplorerNode *node : nodes) {
        // Looks for the first question node of sub-kind 8, the fill-in kind.
        if (node->Kind() != 4 || node->Data().SubKind != 8)
            continue;
        file.SelectNode(node);
        ASSERT_TRUE(blankFrame().isVisible());
        // A frame that fills the inspector must list these three items; find returns a negative
        // index for a missing one.
        for (const QString &item : {u"Complexity"_s, u"Section"_s, u"Number of Answers"_s})
            EXPECT_GE(inspector.find(item), 0) << item.toStdString();
        // An edit made in the inspector marks the document modified at once.
        ASSERT_TRUE(inspector.type(u"Complexity"_s, u"7"_s));
        EXPECT_TRUE(file.Modified());
        // The new complexity reaches the question only once the frame stores it, on leaving the
        // node.
        file.SelectNode(file.RootNode());
        EXPECT_EQ(static_cast<TQuestion *>(node->Item())->Complexity(), 7);
        // Stops after the first fill-in question; reaching the end of the loop means the sample
        // had none.
        return;
    }
    FAIL() << "no fill-in question in the sample";
}

// An answer that holds text the file cannot store (put there behind the editor's back: every way
// the author has refuses it) stops the save with the answer, the question and the exam named;
// the file on the disk stays as it was.
TEST_F(AuthoringThroughDesignerTest, ASaveNamesTheAnswerAndTheQuestionThatHoldTextTheFileCannotStore)
{
    file.NewFile(u"Exam1.oxa"_s, 0);
    file.SelectNode(fixture.node({u"Exam A"_s, u"Question 1"_s}));
    fixture.host.newQuestionAnswers.push_back(NewQuestionChoice{8, false});
    file.NewQuestionCommand();
    ASSERT_TRUE(blankFrame().isVisible());
    // Typed through the editor, which refuses characters the file cannot store; the next two lines
    // insert text directly into the cell.
    typeInto(blankFrame(), blankFrame().AnswersTable(), 1, 0, u"Rome"_s);
    // A cursor at the end of the cell's text, used for editing behind the editor's back.
    QTextCursor behind = blankFrame().AnswersTable()->cellAt(1, 0).lastCursorPosition();
    behind.insertText(u" Рим"_s);
    const QString path = fixture.temporaryPath(u"Named.oxa"_s);
    fixture.messages.clear();
    // The save fails, shows exactly one message naming the answer, the question and the exam, and
    // writes nothing to the path.
    EXPECT_FALSE(file.SaveToFile(path));
    // "Question 2" because the fill-in question was added after the default first question.
    EXPECT_EQ(fixture.messages.texts(), QStringList{u"The answer 1 of Question 2 of Exam A holds the character \"Р\" "_s
                                                    u"(U+0420), which cannot be stored in the file."_s});
    EXPECT_FALSE(QFile::exists(path));
    // Selects the four inserted characters (a space and three letters) back from the end and
    // removes them, leaving "Rome".
    behind.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, 4);
    behind.removeSelectedText();
    fixture.messages.clear();
    // With the unstorable text gone, the same save to the same path succeeds.
    EXPECT_TRUE(file.SaveToFile(path)) << fixture.messages.texts().join(u'\n').toStdString();
    file.Close();
}

// A file made elsewhere may hold a question of more choices than the letters A to Z, or more
// accepted answers than the Designer edits; the Manager runs it. The Designer names the question
// and the limit when it is selected, leaves the file as it was, and edits the others.
TEST_F(AuthoringThroughDesignerTest, AQuestionPastTheDesignersLimitsIsRefusedWithItsNameAndTheLimit)
{
    // 3000 is above both limits named below: 26 choices and 10 accepted answers.
    constexpr int count = 3000;
    std::unique_ptr<ExamDocument> document = ExamFileGenerator::makeDocument(0);
    document->Properties().HasPassword = false;
    TExam *exam = document->Exams().GetExam(0);
    // The existing questions come first, so the two added ones are named Question before+1 and
    // before+2 and stored at indices before and before+1.
    const int before = exam->Count();
    auto choices = std::make_unique<TMultipleChoiceQuestion>(1);
    choices->SetNumberOfChoices(count);
    ChoiceQuestionData data;
    data.QuestionText = ExamFileGenerator::richText(u"Which?"_s);
    // Gives every one of the 3000 choices an empty text, so the choice data decodes with the count
    // it declares.
    data.ChoiceTexts.resize(count);
    data.Explanation = ExamFileGenerator::richText(u"Because."_s);
    choices->SetQuestionData(WriteChoiceQuestionData(data));
    choices->SetAnswerData("A^");
    exam->AddQuestion(std::move(choices));
    auto blank = std::make_unique<TFillInTheBlankQuestion>(8);
    blank->SetNumberOfAnswers(count);
    blank->SetQuestionData(ExamFileGenerator::richText(u"Name it."_s));
    BlankAnswerList answers;
    for (int i = 0; i < count; ++i)
        answers.Answers.append(u"a%1"_s.arg(i));
    blank->SetAnswerData(WriteBlankAnswerList(answers));
    exam->AddQuestion(std::move(blank));
    const QString path = fixture.temporaryPath(u"wide.oxa"_s);
    // Written through ExamDocument directly, bypassing the Designer's limits, with the date stamp
    // kept as read.
    document->SaveToFile(path, ExamDocument::DateStamp::KeepAsRead);
    file.OpenFile(path);
    ASSERT_TRUE(file.IsOpen()) << fixture.messages.texts().join(u'\n').toStdString();
    const QString choiceNode = u"Question %1"_s.arg(before + 1);
    const QString blankNode = u"Question %1"_s.arg(before + 2);
    // Selecting each over-limit question raises one message naming it and the limit, in the order
    // selected.
    file.SelectNode(fixture.node({u"Exam A"_s, choiceNode}));
    file.SelectNode(fixture.node({u"Exam A"_s, blankNode}));
    EXPECT_EQ(fixture.messages.texts(),
              (QStringList{choiceNode + u" has 3000 choices. The maximum number of choices is 26 (A-Z)."_s,
                           blankNode + u" has 3000 accepted answers. The maximum number of accepted answers is 10."_s}));
    // The first question still edits; the refused ones are kept as they were read.
    file.SelectNode(fixture.node({u"Exam A"_s, u"Question 1"_s}));
    // Still two messages: selecting an ordinary question raises none and marks nothing.
    EXPECT_EQ(fixture.messages.texts().size(), 2);
    EXPECT_FALSE(file.Modified());
    file.SelectNode(file.RootNode());
    // Saves back to the opened path, which readBack then reads.
    ASSERT_TRUE(file.SaveOpenFile());
    const std::unique_ptr<ExamDocument> read = readBack(path);
    const TExam *readExam = read->Exams().GetExam(0);
    for (const int index : {before, before + 1}) {
        // The refused questions' stored bytes must equal what was generated, which shows they were
        // written back untouched.
        EXPECT_EQ(readExam->GetQuestion(index)->QuestionData(), exam->GetQuestion(index)->QuestionData());
        EXPECT_EQ(readExam->GetQuestion(index)->AnswerData(), exam->GetQuestion(index)->AnswerData());
    }
}
