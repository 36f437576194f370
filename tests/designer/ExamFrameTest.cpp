/*
 * Drives the exam frame through a designer fixture: a test builds an exam or a case-study exam in
 * the document, selects its node so the frame shows its list, then selects rows, triggers actions
 * or sends clicks and keys, and checks the list's captions, types, sections, pictures, selection
 * and action enabling against the document. Confirmation dialogs are answered from answers queued
 * on the fixture's message service before the action runs. Commands the frame hands out are
 * recorded, not run. A model tester watches the frame's model, so every reset, removal and move
 * must also keep Qt's item-model rules.
 */
#include "DesignerFixture.h"

#include <AuthoringFakes.h>

#include <ExamFrameUnit.h>
#include <ExamItemListModel.h>
#include <ExplorerNode.h>
#include <ExplorerTree.h>
#include <FlatBorderReportView.h>
#include <HelpSystem.h>
#include <MessageService.h>
#include <OXAComponents.h>
#include <OXAExams.h>
#include <OXAQuestions.h>
#include <OXASections.h>
#include <OXAUtils.h>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Records each command the frame issues by a short name, in call order, so a test can check which
// commands a trigger reached.
class RecordingCommands : public IExamFrameCommands
{
public:
    void NewQuestionCommand() override { log.append(u"question"_s); }
    void NewTestletCommand() override { log.append(u"testlet"_s); }
    void NewQuestionSetCommand() override { log.append(u"set"_s); }
    void ShowPropertiesWindow() override { log.append(u"properties"_s); }
    // Appended on every call and never cleared, so within one test the expected list holds every
    // command issued so far.
    QStringList log;
};

class ExamFrameTest : public ::testing::Test
{
protected:
    // Commands are wired before any test step so that every trigger lands in the log. The window
    // is shown and made active because select() gives the list focus, and the tests check that
    // Delete, Move To and Properties follow that focus.
    ExamFrameTest()
    {
        frame().SetCommands(&commands);
        fixture.host.window.resize(800, 600);
        fixture.host.window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&fixture.host.window));
        QApplication::setActiveWindow(&fixture.host.window);
    }

    // Assumes the Exam slot holds a TExamFrame; the cast is unchecked.
    TExamFrame &frame() { return *static_cast<TExamFrame *>(fixture.frames().FrameWidget(FrameSlot::Exam)); }
    FlatBorderReportView &list() { return *frame().List(); }
    // Reads through the view's model, so these helpers see exactly what the list shows, including
    // rows the document has dropped, which read as empty strings.
    int rows() { return list().model()->rowCount(); }
    QString text(int row, int c) { return list().model()->index(row, c).data().toString(); }
    // Collects column c from top to bottom, so a whole column can be compared with one expected
    // list.
    QStringList column(int c)
    {
        QStringList texts;
        for (int i = 0; i < rows(); ++i)
            texts.append(text(i, c));
        return texts;
    }
    // The picture of a row, as the list draws it.
    QImage picture(int row)
    {
        // QIcon has no equality, so the icon is rendered at the list's 16x16 size and compared as
        // an image.
        return list().model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
    }
    void select(int row)
    {
        // Focus comes first because action enabling depends on it.
        list().setFocus();
        // ClearAndSelect with Rows drops the old selection and selects the whole row, leaving
        // exactly one selected row.
        list().selectionModel()->setCurrentIndex(list().model()->index(row, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Called explicitly so the enabled states match the new selection before the test reads
        // them.
        frame().UpdateActions();
    }

    // A standard file whose exam holds five questions: kinds 0, 8, 1, 0, 7; the second and
    // the fourth in section "Geography".
    void fiveQuestions()
    {
        // The new file's exam already holds one question of kind 0, so the loop adds only the
        // other four kinds.
        file.NewFile(u"Five.oxa"_s, 0);
        TExam *exam = file.Exams().GetExam(0);
        for (quint8 kind : {quint8(8), quint8(1), quint8(0), quint8(7)})
            file.AddQuestion(exam, kind);
        file.SectionList().Add(u"Geography"_s);
        const qint32 id = file.SectionList().GetSection(0).Id;
        // Indices 1 and 3 are the second and fourth questions, the two placed in "Geography".
        exam->GetQuestion(1)->SetSectionId(id);
        exam->GetQuestion(3)->SetSectionId(id);
        // Selecting the exam's node is what shows the frame and loads the list.
        file.SelectNode(exam->Node());
        ASSERT_TRUE(frame().isVisible());
    }

    // Declared before the fixture, which keeps its address; file must follow fixture because it is
    // bound to the fixture's document.
    FakeInspector inspector;
    DesignerFixture fixture{false, &inspector};
    TExamFile &file = fixture.file();
    RecordingCommands commands;
    // Every load, delete and move of the tests is checked against the item model's rules.
    QAbstractItemModelTester tester{frame().Model(), QAbstractItemModelTester::FailureReportingMode::Fatal};
};

} // namespace

TEST_F(ExamFrameTest, RowsShowPositionKindAndSection)
{
    fiveQuestions();
    EXPECT_EQ(column(0), (QStringList{u"Question 1"_s, u"Question 2"_s, u"Question 3"_s, u"Question 4"_s,
                                      u"Question 5"_s}));
    EXPECT_EQ(column(1), (QStringList{GetQuestionTypeName(0), GetQuestionTypeName(8), GetQuestionTypeName(1),
                                      GetQuestionTypeName(0), GetQuestionTypeName(7)}));
    // Guards against the type column matching only because every type name is empty.
    EXPECT_FALSE(GetQuestionTypeName(8).isEmpty());
    EXPECT_EQ(column(2), (QStringList{u"(none)"_s, u"Geography"_s, u"(none)"_s, u"Geography"_s, u"(none)"_s}));
    EXPECT_EQ(list().model()->headerData(0, Qt::Horizontal).toString(), u"Item"_s);
    EXPECT_EQ(list().model()->headerData(2, Qt::Horizontal).toString(), u"Section"_s);
    EXPECT_EQ(list().columnWidth(0), 100);
    EXPECT_EQ(list().columnWidth(1), 150);
    EXPECT_TRUE(fixture.messages.requests().isEmpty());
    // Selecting an exam must not put the question set's Time Limit item into the inspector.
    EXPECT_FALSE(inspector.find(u"Time Limit (min.)"_s) >= 0) << "an exam has no inspector items here";
}

TEST_F(ExamFrameTest, DeletesRenumberAndSelectTheNeighbour)
{
    struct Case
    {
        int row;
        QStringList types;
        QStringList sections;
        int selected;
    };
    fiveQuestions();
    const QStringList types = column(1);
    const QStringList sections = column(2);
    // The cases run in order on one document, so the second deletes from the four rows the first
    // leaves. Both expectations are built from the five-row snapshot: after the first delete,
    // indices 0 to 3 remain, and removing row 1 leaves 0, 2 and 3.
    const Case cases[] = {
        // The last of five: the new last row, captioned 4, is selected.
        {4, types.mid(0, 4), sections.mid(0, 4), 3},
        // The second: rows renumbered, Type and Section move with their rows.
        {1, QStringList{types[0], types[2], types[3]}, QStringList{sections[0], sections[2], sections[3]}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        select(c.row);
        // Queued before the trigger because the confirmation is asked while the action runs; IDYES
        // lets the delete go ahead.
        fixture.messages.queueAnswer(IDYES);
        frame().acDelete->trigger();
        EXPECT_EQ(fixture.messages.requests().last().caption, u"Confirm Question Delete"_s);
        EXPECT_EQ(fixture.messages.requests().last().text, u"Are you sure you want to delete this question?"_s);
        EXPECT_EQ(column(1), c.types);
        EXPECT_EQ(column(2), c.sections);
        for (int i = 0; i < rows(); ++i)
            EXPECT_EQ(column(0).at(i), u"Question %1"_s.arg(i + 1));
        EXPECT_EQ(frame().SelectedRow(), c.selected);
        EXPECT_EQ(file.Exams().GetExam(0)->Count(), c.types.size());
    }
    EXPECT_TRUE(file.Modified());

    // No changes nothing.
    select(0);
    // IDNO leaves both the list and the exam at three questions.
    fixture.messages.queueAnswer(IDNO);
    frame().acDelete->trigger();
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(file.Exams().GetExam(0)->Count(), 3);

    // Down to nothing: an empty list with nothing selected.
    for (int i = 0; i < 3; ++i) {
        // Row 0 is deleted each time, so three deletes empty the list and selection ends at -1.
        select(0);
        fixture.messages.queueAnswer(IDYES);
        frame().acDelete->trigger();
    }
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(frame().SelectedRow(), -1);
    EXPECT_EQ(file.Exams().GetExam(0)->Count(), 0);
}

TEST_F(ExamFrameTest, EnablingFollowsSelectionPositionAndFocus)
{
    fiveQuestions();
    select(0);
    EXPECT_FALSE(frame().acMoveUp->isEnabled());
    EXPECT_TRUE(frame().acMoveDown->isEnabled());
    EXPECT_TRUE(frame().acDelete->isEnabled());
    select(4);
    EXPECT_TRUE(frame().acMoveUp->isEnabled());
    EXPECT_FALSE(frame().acMoveDown->isEnabled());

    // Without the focus, Delete, the Del key, Move To and Properties are off.
    fixture.host.tree->setFocus();
    frame().UpdateActions();
    for (QAction *action : {frame().acDelete, frame().acDeleteKey, frame().acMoveTo, frame().acProperties})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    // The Delete key is sent straight to the list, yet with the actions off no confirmation is
    // asked.
    QTest::keyClick(&list(), Qt::Key_Delete);
    EXPECT_TRUE(fixture.messages.requests().isEmpty());

    // The Del key with the focus asks.
    select(2);
    // IDNO keeps the question, so only the single confirmation request is checked.
    fixture.messages.queueAnswer(IDNO);
    QTest::keyClick(&list(), Qt::Key_Delete);
    EXPECT_EQ(fixture.messages.requests().size(), 1);
}

TEST_F(ExamFrameTest, MovesSwapTypeAndSectionAndRelabelBlocks)
{
    fiveQuestions();
    const QStringList sections = column(2);
    select(1);
    // Moving row 1 up swaps it with row 0: their sections trade places while the captions stay by
    // position, and the kind-8 question becomes the exam's first.
    frame().acMoveUp->trigger();
    EXPECT_EQ(column(2).mid(0, 2), (QStringList{sections[1], sections[0]}));
    EXPECT_EQ(column(0).mid(0, 2), (QStringList{u"Question 1"_s, u"Question 2"_s}));
    EXPECT_EQ(frame().SelectedRow(), 0);
    EXPECT_EQ(file.Exams().GetExam(0)->GetQuestion(0)->QuestionType(), 8);
    EXPECT_TRUE(frame().isVisible()) << "the list stays";

    // A case-study exam: a testlet moved above a question set.
    file.Close();
    // Kind 1 starts a case-study exam holding a testlet, so the two added blocks give testlet,
    // question set, testlet.
    file.NewFile(u"Case.oxa"_s, 1);
    auto *exam = static_cast<TCaseStudyExam *>(file.Exams().GetExam(0));
    file.AddQuestionBlock(exam, 0);
    file.AddQuestionBlock(exam, 1);
    // Testlet, question set, testlet: the last testlet moves above the question set.
    file.SelectNode(exam->Node());
    ASSERT_TRUE(frame().isVisible());
    EXPECT_EQ(column(0), (QStringList{u"Testlet 1"_s, u"Question Set 2"_s, u"Testlet 3"_s}));
    EXPECT_EQ(column(1), (QStringList{u"Testlet"_s, u"Question Set"_s, u"Testlet"_s}));
    select(2);
    frame().acMoveUp->trigger();
    EXPECT_EQ(column(0), (QStringList{u"Testlet 1"_s, u"Testlet 2"_s, u"Question Set 3"_s}));
    EXPECT_EQ(column(1), (QStringList{u"Testlet"_s, u"Testlet"_s, u"Question Set"_s}));
    // The moved testlet's row must show its own picture, not the one its new position had.
    EXPECT_EQ(picture(1), DesignerImage(61).pixmap(16, 16).toImage());
    EXPECT_EQ(picture(2), DesignerImage(63).pixmap(16, 16).toImage());
    // In the document kind 1 is a testlet and kind 0 a question set, as the type column's check
    // further down also assumes.
    EXPECT_EQ(exam->GetBlock(1)->Kind(), 1);
    EXPECT_EQ(exam->GetBlock(2)->Kind(), 0);
    EXPECT_EQ(frame().SelectedRow(), 1);
}

TEST_F(ExamFrameTest, QuestionSetTimeLimitAndPopupEntries)
{
    file.NewFile(u"Case.oxa"_s, 1);
    auto *exam = static_cast<TCaseStudyExam *>(file.Exams().GetExam(0));
    TQuestionSet *set = file.AddQuestionBlock(exam, 0);
    file.AddQuestionToBlock(set, 0);
    file.SelectNode(exam->Node());
    // At the exam level only the block entries are shown, since a case-study exam holds blocks,
    // not questions.
    frame().mnuExamFramePopUpPopup();
    EXPECT_FALSE(frame().acNewQuestion->isVisible());
    EXPECT_TRUE(frame().acNewTestlet->isVisible());
    EXPECT_TRUE(frame().acNewQuestionSet->isVisible());
    frame().acNewTestlet->trigger();
    frame().acNewQuestionSet->trigger();

    // Cleared so the following lookups see only items put there by selecting the question set.
    inspector.clear();
    file.SelectNode(set->Node());
    ASSERT_TRUE(frame().isVisible());
    EXPECT_EQ(column(0), QStringList{u"Question 1"_s});
    // Inside a question set the popup offers questions but not testlets.
    frame().mnuExamFramePopUpPopup();
    EXPECT_TRUE(frame().acNewQuestion->isVisible());
    EXPECT_FALSE(frame().acNewTestlet->isVisible());
    frame().acNewQuestion->trigger();
    // The three triggers reached the commands in the order they ran.
    EXPECT_EQ(commands.log, (QStringList{u"testlet"_s, u"set"_s, u"question"_s}));

    ASSERT_GE(inspector.find(u"Time Limit (min.)"_s), 0);
    EXPECT_EQ(inspector.items.at(inspector.item(u"Time Limit (min.)"_s).parent).name, u"Question Set"_s);
    const bool wasModified = file.Modified();
    // 181 is outside 1 to 180, so the entry is refused with a message, the limit keeps its value
    // of 25 and the document's modified flag is left as it was.
    EXPECT_FALSE(inspector.type(u"Time Limit (min.)"_s, u"181"_s));
    EXPECT_EQ(fixture.messages.texts(), QStringList{u"Please enter an integer value from 1 to 180."_s});
    EXPECT_EQ(set->TimeLimit(), 25);
    EXPECT_EQ(file.Modified(), wasModified);
    // An in-range value is stored and marks the document modified.
    EXPECT_TRUE(inspector.type(u"Time Limit (min.)"_s, u"90"_s));
    EXPECT_EQ(set->TimeLimit(), 90);
    EXPECT_TRUE(file.Modified());
}

TEST_F(ExamFrameTest, OpeningARowSelectsItsNodeAndItsFrame)
{
    fiveQuestions();
    select(1);
    // Return opens the selected row: the current node becomes that question's node and the frame
    // hides.
    QTest::keyClick(&list(), Qt::Key_Return);
    EXPECT_EQ(file.CurrentNode(), file.Exams().GetExam(0)->GetQuestion(1)->Node());
    EXPECT_FALSE(frame().isVisible());

    file.SelectNode(file.Exams().GetExam(0)->Node());
    select(2);
    // Properties also selects the row's node, and then asks the commands to show the properties
    // window; the log holds only that call because Return issued none.
    frame().acProperties->trigger();
    EXPECT_EQ(file.CurrentNode(), file.Exams().GetExam(0)->GetQuestion(2)->Node());
    EXPECT_EQ(commands.log, QStringList{u"properties"_s});
}

TEST_F(ExamFrameTest, PopupShowsItsPicturesAndTheListTakesTheWorkAreasHelpTopic)
{
    fiveQuestions();
    for (QAction *action : {frame().acNewQuestion, frame().acMoveUp, frame().acMoveDown, frame().acProperties})
        EXPECT_FALSE(action->icon().isNull()) << action->objectName().toStdString();
    // Move To and Delete are expected to carry no picture.
    EXPECT_TRUE(frame().acMoveTo->icon().isNull());
    EXPECT_TRUE(frame().acDelete->icon().isNull());

    // "What's this?" on the list or a row ends at the frame's topic.
    EXPECT_EQ(HelpSystem::helpContext(&frame()), 303);
    // The list has no help context of its own and is a direct child of the frame.
    EXPECT_EQ(HelpSystem::helpContext(&list()), 0);
    EXPECT_EQ(list().parentWidget(), &frame());
}

TEST_F(ExamFrameTest, DeletesAndMovesOfBlocksKeepEachRowsCaptionTypeAndPicture)
{
    file.NewFile(u"Case.oxa"_s, 1);
    auto *exam = static_cast<TCaseStudyExam *>(file.Exams().GetExam(0));
    // Testlet, question set, testlet, question set, question set.
    for (quint8 kind : {quint8(0), quint8(1), quint8(0), quint8(0)})
        file.AddQuestionBlock(exam, kind);
    file.SelectNode(exam->Node());
    ASSERT_TRUE(frame().isVisible());
    // Each row as "caption | type | picture", the picture by its index.
    auto rowTexts = [this] {
        QStringList texts;
        for (int row = 0; row < rows(); ++row) {
            // Any picture other than the testlet's counts as a question set, so a wrong testlet
            // picture still shows up as a mismatch.
            const int image = picture(row) == DesignerImage(ExplorerImages::Testlet).pixmap(16, 16).toImage()
                                  ? ExplorerImages::Testlet
                                  : ExplorerImages::QuestionSet;
            texts.append(u"%1 | %2 | %3"_s.arg(text(row, 0), text(row, 1)).arg(image));
        }
        return texts;
    };
    struct Step
    {
        const char *action;
        int row;
        QStringList expected;
        int selected;
    };
    // Steps run in order on one exam. Deleting row 1 (a question set) leaves T, T, QS, QS with row
    // 1 selected; moving row 1 down gives T, QS, T, QS with the selection following to row 2;
    // deleting row 0 gives QS, T, QS selecting row 0; moving row 2 up gives QS, QS, T selecting
    // row 1.
    const Step steps[] = {
        {"delete", 1,
         {u"Testlet 1 | Testlet | 61"_s, u"Testlet 2 | Testlet | 61"_s, u"Question Set 3 | Question Set | 63"_s,
          u"Question Set 4 | Question Set | 63"_s},
         1},
        {"down", 1,
         {u"Testlet 1 | Testlet | 61"_s, u"Question Set 2 | Question Set | 63"_s, u"Testlet 3 | Testlet | 61"_s,
          u"Question Set 4 | Question Set | 63"_s},
         2},
        {"delete", 0,
         {u"Question Set 1 | Question Set | 63"_s, u"Testlet 2 | Testlet | 61"_s,
          u"Question Set 3 | Question Set | 63"_s},
         0},
        {"up", 2,
         {u"Question Set 1 | Question Set | 63"_s, u"Question Set 2 | Question Set | 63"_s,
          u"Testlet 3 | Testlet | 61"_s},
         1},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(std::string(step.action) + ' ' + std::to_string(step.row));
        select(step.row);
        if (qstrcmp(step.action, "delete") == 0) {
            fixture.messages.queueAnswer(IDYES);
            frame().acDelete->trigger();
        } else {
            (qstrcmp(step.action, "up") == 0 ? frame().acMoveUp : frame().acMoveDown)->trigger();
        }
        EXPECT_EQ(rowTexts(), step.expected);
        EXPECT_EQ(rows(), exam->BlockCount());
        EXPECT_EQ(frame().SelectedRow(), step.selected);
        // Each row's type must match the kind of the block at the same index in the document.
        for (int row = 0; row < exam->BlockCount(); ++row)
            EXPECT_EQ(text(row, 1), exam->GetBlock(row)->Kind() == 1 ? u"Testlet"_s : u"Question Set"_s);
    }
}

TEST_F(ExamFrameTest, TheItemColumnShowsWholeCaptionsOfBlocks)
{
    // "Question Set 12" and the like must be read in full, whatever the desktop's font, also
    // where the widest caption lies far from both ends of a list of thousands of rows. The
    // blocks from firstSet to lastSet are question sets, the others testlets.
    struct Case
    {
        int blocks;
        int firstSet;
        int lastSet;
        QString widest;
    };
    // With 12 blocks, rows 1 to 11 are sets and the widest caption is the last set's. With 2100,
    // only row 1049 is a set, so "Question Set 1050" sits mid-list and the other rows read
    // "Testlet n".
    const Case cases[] = {{12, 1, 11, u"Question Set 12"_s}, {2100, 1049, 1049, u"Question Set 1050"_s}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.blocks);
        file.Close();
        file.NewFile(u"Case.oxa"_s, 1);
        auto *exam = static_cast<TCaseStudyExam *>(file.Exams().GetExam(0));
        // Starts at 1 because the new file already holds block 0, a testlet. Blocks are added
        // straight to the exam; the list loads them only when the node is selected.
        for (int i = 1; i < c.blocks; ++i) {
            const quint8 kind = i >= c.firstSet && i <= c.lastSet ? 0 : 1;
            exam->AddBlock(GetQuestionBlockClass(kind).Create(kind));
        }
        QFont wide = list().font();
        // The larger font is set before the list loads, so the column width must be computed with
        // it.
        wide.setPixelSize(16);
        list().setFont(wide);
        file.SelectNode(exam->Node());
        ASSERT_TRUE(frame().isVisible());
        ASSERT_EQ(rows(), c.blocks);
        EXPECT_EQ(text(c.lastSet, 0), c.widest);
        // The caption must fit beside its icon.
        const int needed = list().fontMetrics().horizontalAdvance(c.widest) + list().iconSize().width();
        EXPECT_GE(list().columnWidth(0), needed);
        // The last row's caption must fit as well, and the column never shrinks below 100 while
        // the type column stays at 150.
        EXPECT_GE(list().columnWidth(0), list().fontMetrics().horizontalAdvance(text(c.blocks - 1, 0)));
        EXPECT_GE(list().columnWidth(0), 100);
        EXPECT_EQ(list().columnWidth(1), 150);
    }
}

TEST_F(ExamFrameTest, TheListLetsGoOfItemsItNoLongerShows)
{
    fiveQuestions();
    TExam *exam = file.Exams().GetExam(0);
    // Rows the document dropped without the list's knowing read empty and open nothing.
    file.DeleteQuestion(exam->GetQuestion(4));
    EXPECT_EQ(text(4, 0), QString());
    EXPECT_EQ(text(3, 0), u"Question 4"_s);
    select(4);
    // Properties on the stale row opens nothing: the exam's node stays current.
    frame().acProperties->trigger();
    EXPECT_EQ(file.CurrentNode(), exam->Node());

    // Leaving the exam for a question's frame empties the hidden list.
    file.SelectNode(exam->GetQuestion(0)->Node());
    EXPECT_FALSE(frame().isVisible());
    // Hiding the frame drops every row and the exam, and reselecting the exam reloads its four
    // remaining questions.
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(frame().Exam(), nullptr);
    file.SelectNode(exam->Node());
    EXPECT_EQ(rows(), 4);
}

TEST_F(ExamFrameTest, ClicksAndKeysSelectRowsAndADoubleClickOpensTheRow)
{
    fiveQuestions();
    TExam *exam = file.Exams().GetExam(0);
    auto cellCentre = [this](int row, int column) { return list().visualRect(list().model()->index(row, column)).center(); };
    // A click in any cell selects its whole row, here row 3 in the Section column.
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, cellCentre(3, 2));
    EXPECT_EQ(frame().SelectedRow(), 3);
    EXPECT_TRUE(frame().acMoveDown->isEnabled());
    // End and Home reach the ends, where Move Down and Move Up turn off.
    QTest::keyClick(&list(), Qt::Key_End);
    EXPECT_EQ(frame().SelectedRow(), 4);
    EXPECT_FALSE(frame().acMoveDown->isEnabled());
    QTest::keyClick(&list(), Qt::Key_Home);
    EXPECT_EQ(frame().SelectedRow(), 0);
    EXPECT_FALSE(frame().acMoveUp->isEnabled());
    // A double click: a click, then the second press.
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, cellCentre(2, 1));
    // QTest's double click sends only the second press, so a single click comes before it.
    QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, cellCentre(2, 1));
    EXPECT_EQ(file.CurrentNode(), exam->GetQuestion(2)->Node());
    EXPECT_FALSE(frame().isVisible());

    // A block's row opens the block with its node unfolded.
    file.Close();
    file.NewFile(u"Case.oxa"_s, 1);
    auto *caseStudy = static_cast<TCaseStudyExam *>(file.Exams().GetExam(0));
    TQuestionSet *set = file.AddQuestionBlock(caseStudy, 0);
    file.AddQuestionToBlock(set, 0);
    file.SelectNode(caseStudy->Node());
    ASSERT_TRUE(frame().isVisible());
    // The set is appended after the new file's testlet, so it is the last block.
    const int setRow = caseStudy->BlockCount() - 1;
    ASSERT_EQ(caseStudy->GetBlock(setRow), set);
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, cellCentre(setRow, 0));
    QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, cellCentre(setRow, 0));
    EXPECT_EQ(file.CurrentNode(), set->Node());
    // Opening a block's row also unfolds its node in the tree.
    EXPECT_TRUE(file.Tree().IsExpanded(set->Node()));
}
