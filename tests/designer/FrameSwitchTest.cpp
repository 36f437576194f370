/*
 * Checks how selecting tree nodes switches the designer's frames, using a fixture whose fake
 * frames append "Frame.Call" strings to one shared log. Each test builds a new file, selects nodes
 * by path or by node, and compares that log, the active frame and the host's lock count with what
 * a switch must leave behind. The last two tests hook a format control and an inspector into the
 * file and detach them again before those locals go out of scope.
 */
#include "DesignerFixture.h"

#include <OXAMain.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class FrameSwitchTest : public ::testing::Test
{
protected:
    // The exam gets two more questions, so the paths Question 1 to Question 3 exist; the third,
    // added with kind 8, is the one the Blank frame shows. The log is cleared last so each test
    // sees only its own calls.
    FrameSwitchTest()
    {
        file.NewFile(u"Exam1.oxa"_s, 0);
        exam = file.Exams().GetExam(0);
        file.AddQuestion(exam, 1);
        file.AddQuestion(exam, 8);
        fixture.frameLog.clear();
    }

    void select(const QStringList &path) { file.SelectNode(fixture.node(path)); }
    FakeFrame *frame(FrameSlot slot) { return dynamic_cast<FakeFrame *>(fixture.frames().Frame(slot)); }

    // The fixture must stay declared before file, because members initialize in declaration order
    // and file binds to the fixture's document.
    DesignerFixture fixture;
    TExamFile &file = fixture.file();
    TExam *exam = nullptr;
};

} // namespace

TEST_F(FrameSwitchTest, TheSwitchStoresLoadsAndShowsInOrder)
{
    struct Step
    {
        QStringList path;
        QStringList calls;
    };
    // Each list reads: store the leaving item, close its calculator, pass page and show-answer on,
    // load the new item, show the new frame, then hide and clear the old one; the first step
    // leaves the Properties frame the new file starts on.
    const Step steps[] = {
        {{u"Exam A"_s, u"Question 1"_s},
         {u"Properties.StoreItem"_s, u"Properties.CloseCalculator"_s, u"Text.SetShowAnswer(0)"_s,
          u"Text.SetActivePage(0)"_s, u"Text.LoadItem"_s, u"Text.SetVisible(1)"_s, u"Properties.SetVisible(0)"_s,
          u"Properties.ClearItem"_s}},
        // The same frame: only its content changes.
        {{u"Exam A"_s, u"Question 2"_s},
         {u"Text.StoreItem"_s, u"Text.CloseCalculator"_s, u"Text.SetShowAnswer(0)"_s, u"Text.SetActivePage(0)"_s,
          u"Text.LoadItem"_s}},
        {{u"Exam A"_s},
         {u"Text.StoreItem"_s, u"Text.CloseCalculator"_s, u"Exam.SetShowAnswer(0)"_s, u"Exam.SetActivePage(0)"_s,
          u"Exam.LoadItem"_s, u"Exam.SetVisible(1)"_s, u"Text.SetVisible(0)"_s, u"Text.ClearItem"_s}},
        // An exam node does not store back.
        {{u"Exam A"_s, u"Question 3"_s},
         {u"Exam.CloseCalculator"_s, u"Blank.SetShowAnswer(0)"_s, u"Blank.SetActivePage(0)"_s, u"Blank.LoadItem"_s,
          u"Blank.SetVisible(1)"_s, u"Exam.SetVisible(0)"_s, u"Exam.ClearItem"_s}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.path.join(u'/').toStdString());
        fixture.frameLog.clear();
        select(step.path);
        EXPECT_EQ(fixture.frameLog, step.calls);
        // A switch must release every host lock it took, so the count is back to zero after each
        // step.
        EXPECT_EQ(fixture.host.lockCount, 0);
    }
    // The last step left Question 3, at index 2, in the Blank frame.
    EXPECT_EQ(frame(FrameSlot::FillInTheBlank)->item, exam->GetQuestion(2));
}

TEST_F(FrameSwitchTest, ThePageAndShowAnswerFollowTheAuthor)
{
    select({u"Exam A"_s, u"Question 1"_s});
    // Page 2 and show-answer are set on the Text frame, so the switch to Question 3 must carry
    // both into the Blank frame and the file.
    frame(FrameSlot::TextQuestion)->page = 2;
    frame(FrameSlot::TextQuestion)->showAnswer = true;
    select({u"Exam A"_s, u"Question 3"_s});
    EXPECT_EQ(frame(FrameSlot::FillInTheBlank)->page, 2);
    EXPECT_TRUE(frame(FrameSlot::FillInTheBlank)->showAnswer);
    EXPECT_EQ(file.DocumentActivePage(), 2);
    // A new question opens on its first page.
    fixture.frameLog.clear();
    file.NewQuestionCommand();
    EXPECT_TRUE(fixture.frameLog.contains(u"Text.ResetView"_s));
    EXPECT_FALSE(fixture.frameLog.contains(u"Text.SetActivePage(2)"_s));
}

TEST_F(FrameSwitchTest, ANodeWithoutAFrameShowsNoneAndStoresNothing)
{
    // The added question has a kind with no frame slot, so selecting it reports one message and
    // leaves no frame active.
    TQuestion *unknown = file.AddQuestion(exam, 0x81);
    select({u"Exam A"_s, u"Question 1"_s});
    fixture.frameLog.clear();
    fixture.messages.clear();
    file.SelectNode(unknown->Node());
    EXPECT_EQ(fixture.messages.texts(), QStringList{u"Unknown node type."_s});
    EXPECT_EQ(fixture.frames().ActiveFrame(), nullptr);
    EXPECT_EQ(frame(FrameSlot::TextQuestion)->item, nullptr);
    // Leaving Question 1 still stores it before the unknown node comes up empty.
    EXPECT_TRUE(fixture.frameLog.contains(u"Text.StoreItem"_s));
    EXPECT_EQ(fixture.host.lockCount, 0);

    fixture.frameLog.clear();
    select({u"Exam A"_s, u"Question 3"_s});
    EXPECT_EQ(fixture.messages.texts().size(), 1);
    // With no frame active nothing is stored on the way out, and neither this switch nor the save
    // adds a message.
    EXPECT_FALSE(fixture.frameLog.contains(u"Text.StoreItem"_s));
    EXPECT_EQ(fixture.frames().ActiveFrame(), fixture.frames().Frame(FrameSlot::FillInTheBlank));
    EXPECT_TRUE(file.SaveToFile(fixture.temporaryPath(u"unknown.oxa"_s)));
    EXPECT_EQ(fixture.messages.texts().size(), 1);

    // Saving while the node is selected works as well.
    file.SelectNode(unknown->Node());
    EXPECT_TRUE(file.SaveToFile(fixture.temporaryPath(u"unknown.oxa"_s)));
    EXPECT_EQ(fixture.messages.texts(), (QStringList{u"Unknown node type."_s, u"Unknown node type."_s}));
}

TEST_F(FrameSwitchTest, ClosingHidesTheFrameAndResetsEveryFrame)
{
    select({u"Exam A"_s, u"Question 1"_s});
    fixture.frameLog.clear();
    file.Close();
    EXPECT_EQ(fixture.frames().ActiveFrame(), nullptr);
    EXPECT_TRUE(fixture.frameLog.contains(u"Text.SetVisible(0)"_s));
    // Every slot from 0 to frameSlotCount - 1 must log a ResetView, not only the frame that was
    // shown.
    for (int slot = 0; slot < frameSlotCount; ++slot)
        EXPECT_TRUE(fixture.frameLog.contains(frameName(FrameSlot(slot)) + u".ResetView"_s));
    EXPECT_EQ(fixture.host.tree->model()->rowCount(), 0);
    EXPECT_EQ(fixture.host.status[0], QString());
}

TEST_F(FrameSwitchTest, TheFormattingCommandsForgetTheirEditorOnEverySwitchAndClose)
{
    struct CountingFormatControl : IFormatControl
    {
        void ForgetEditor() override { ++count; }
        int count = 0;
    } control;
    // Each selection and the close call ForgetEditor once, so the count climbs 1, 2, 3; the
    // control is detached before it goes out of scope.
    file.SetFormatControl(&control);
    select({u"Exam A"_s, u"Question 1"_s});
    EXPECT_EQ(control.count, 1);
    select({u"Exam A"_s});
    EXPECT_EQ(control.count, 2);
    file.Close();
    EXPECT_EQ(control.count, 3);
    file.SetFormatControl(nullptr);
}

TEST_F(FrameSwitchTest, TheSelectedPropertyStaysSelectedFromNodeToNode)
{
    FakeDesignerInspector inspector;
    file.SetInspector(&inspector);
    // Exam nodes load three items and question nodes four, each list led by a "#" category heading
    // at index 0.
    fixture.loadHook = [&inspector](const QString &frameName) {
        if (frameName == u"Exam"_s)
            inspector.items = {u"#Exam"_s, u"Letter"_s, u"Time Limit"_s};
        else
            inspector.items = {u"#Question"_s, u"Section"_s, u"Complexity"_s, u"Answer Type"_s};
    };
    select({u"Exam A"_s, u"Question 1"_s});
    // Nothing remembered yet: the first item that is no category heading.
    EXPECT_EQ(inspector.selected, 1);
    // Index 2 names Complexity in the question list, so the next question must keep it by name.
    inspector.selected = 2;
    select({u"Exam A"_s, u"Question 3"_s});
    EXPECT_EQ(inspector.items.value(inspector.selected), u"Complexity"_s);
    // No "Complexity" here: the item at the same place.
    select({u"Exam A"_s});
    EXPECT_EQ(inspector.selected, 2);
    EXPECT_EQ(inspector.items.value(inspector.selected), u"Time Limit"_s);
    file.SetInspector(nullptr);
}
