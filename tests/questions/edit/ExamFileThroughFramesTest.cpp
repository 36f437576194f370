/*
 * Drives a multiple-choice frame and a fill-in-the-blank frame as an author would, through a fake
 * host and inspector and keystrokes into the frames' editor tables, then saves the document to a
 * temporary file and reads it back. Each question goes through LoadItem, inspector choices and
 * typed text, StoreItem and ClearItem before the next frame takes over. The read questions' type,
 * answer letters, section and texts are then compared with what was written. The blank question is
 * finally scored through a FillInTheBlankState built from the read fields, and the recording
 * message service must have received no request at any point.
 */
#include "AuthoringFakes.h"
#include "AuthoringFixtures.h"

#include <FillInTheBlankFrameUnit.h>
#include <TextQuestionFrameUnit.h>

#include <ExamDocument.h>
#include <FillInTheBlankState.h>
#include <MessageService.h>
#include <OXAQuestions.h>
#include <QuestionLayouts.h>
#include <QuestionTableEditor.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextTable>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace AuthoringFixtures;

namespace {

// Types text into a content cell of the frame's editor as the author would.
void typeInto(QuestionAuthoringFrame &frame, QTextTable *table, int row, int column, const QString &text)
{
    // The caret is placed first so the key clicks land in that cell and not wherever the caret
    // last stood; the text then passes through the editor's own key handling, as typing does.
    frame.Editor()->PutCaretInCell(table, row, column);
    QTest::keyClicks(frame.Editor(), text);
}

} // namespace

// A file whose questions were written through the two frames reads back with its letters,
// answers and sections, and scores as the author meant.
TEST(ExamFileThroughFrames, WrittenQuestionsReadBackAndScore)
{
    RecordingMessageService messages;
    // Routes every message to the recorder for the whole test, which the empty-requests check at
    // the end depends on.
    const ScopedMessageService scoped(messages);
    ExamDocument document;
    document.Properties().ExamTitle = u"Geography"_s;
    document.Sections().Add(u"Capitals"_s);
    // The section's id is read from the document so that the host's list and the final SectionId
    // check use the same value.
    const qint32 sectionId = document.Sections().GetSection(0).Id;
    TExam *exam = document.Exams().Add(std::make_unique<TExam>(0));

    FakeAuthoringHost host;
    // The host offers the section under the document's id and name, which lets the inspector
    // choice "Capitals" below resolve to it.
    host.sections = {{sectionId, u"Capitals"_s}};
    FakeInspector inspector;
    QWidget window;
    window.resize(600, 500);
    auto *choiceFrame = new TTextQuestionFrame(&window);
    auto *blankFrame = new TFillInTheBlankFrame(&window);
    for (QuestionAuthoringFrame *frame : {static_cast<QuestionAuthoringFrame *>(choiceFrame),
                                          static_cast<QuestionAuthoringFrame *>(blankFrame)}) {
        frame->SetHost(&host);
        frame->SetInspector(&inspector);
    }
    window.show();
    // Caret placement and key clicks need a shown, exposed window, so the test stops here if it
    // never appears.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto *choice = static_cast<TMultipleChoiceQuestion *>(exam->AddQuestion(std::make_unique<TMultipleChoiceQuestion>(0)));
    choiceFrame->SetVisible(true);
    choiceFrame->LoadItem(choice);
    inspector.choose(u"Section"_s, u"Capitals"_s);
    inspector.choose(u"Answer Type"_s, u"Multiple Select"_s);
    typeInto(*choiceFrame, choiceFrame->Editor()->Table(0), 1, 0, u"Which are capitals?"_s);
    const QStringList cities{u"Paris"_s, u"Lyon"_s, u"Rome"_s, u"Milan"_s};
    for (int row = 0; row < 4; ++row)
        typeInto(*choiceFrame, choiceFrame->ChoicesTable(), row, 2, cities.at(row));
    // Rows 0 and 2 (Paris and Rome) are marked; with Multiple Select they are stored as letters,
    // which read back as "AC".
    choiceFrame->ToggleChoice(0);
    choiceFrame->ToggleChoice(2);
    choiceFrame->StoreItem(choice);
    // The choice frame is cleared and hidden before the blank frame is shown and loaded.
    choiceFrame->ClearItem();
    choiceFrame->SetVisible(false);

    auto *blank = static_cast<TFillInTheBlankQuestion *>(exam->AddQuestion(std::make_unique<TFillInTheBlankQuestion>(8)));
    blankFrame->SetVisible(true);
    // Drops the choice question's properties so the inspector's lookups below find only the blank
    // frame's.
    inspector.clear();
    blankFrame->LoadItem(blank);
    typeInto(*blankFrame, blankFrame->Editor()->Table(0), 1, 0, u"The capital of Italy is"_s);
    // Raising the count to two adds the second answer row that the next typing goes into.
    ASSERT_TRUE(inspector.type(u"Number of Answers"_s, u"2"_s));
    // Typed with outer blanks, this answer reads back as "Rome", so the frame stores it trimmed.
    typeInto(*blankFrame, blankFrame->AnswersTable(), 1, 0, u" Rome "_s);
    typeInto(*blankFrame, blankFrame->AnswersTable(), 2, 0, u"Roma"_s);
    blankFrame->StoreItem(blank);
    blankFrame->ClearItem();

    QTemporaryDir folder;
    const QString path = folder.filePath(u"Frames.oxa"_s);
    document.SaveToFile(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::unique_ptr<ExamDocument> read = ExamDocument::Read(file);
    const TExam *readExam = read->Exams().GetExam(0);
    ASSERT_EQ(readExam->Count(), 2);
    const auto *readChoice = dynamic_cast<const TMultipleChoiceQuestion *>(readExam->GetQuestion(0));
    ASSERT_NE(readChoice, nullptr);
    EXPECT_EQ(readChoice->QuestionType(), 1);
    EXPECT_EQ(readChoice->AnswerData(), "AC");
    EXPECT_EQ(readChoice->SectionId(), sectionId);
    // The choice data is parsed with the four choices the question was given; no value means the
    // stored blocks could not be read.
    const std::optional<ChoiceQuestionData> data = ReadChoiceQuestionData(readChoice->QuestionData(), 4, false);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(plainText(data->QuestionText), u"Which are capitals?"_s);
    EXPECT_EQ(plainText(data->ChoiceTexts.at(2)), u"Rome"_s);

    const auto *readBlank = dynamic_cast<const TFillInTheBlankQuestion *>(readExam->GetQuestion(1));
    ASSERT_NE(readBlank, nullptr);
    EXPECT_EQ(stringsOf(readBlank->AnswerData(), 2), (QStringList{u"Rome"_s, u"Roma"_s}));
    FillInTheBlankQuestionFields fields;
    fields.NumberOfAnswers = readBlank->NumberOfAnswers();
    fields.TrimResponse = readBlank->TrimResponse();
    fields.IgnoreMultipleSpaces = readBlank->IgnoreMultipleSpaces();
    fields.Points = readBlank->Complexity();
    fields.AnswerData = readBlank->AnswerData();
    FillInTheBlankState state;
    state.Start(fields);
    // The response differs from "Roma" in case and outer blanks, yet must earn the full Complexity
    // under the flags read back from the file.
    state.SetText(u"  roma "_s);
    EXPECT_EQ(state.EarnedPoints(), readBlank->Complexity());
    EXPECT_TRUE(messages.requests().isEmpty());
}
