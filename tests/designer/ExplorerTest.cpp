/*
 * Tests the designer's explorer tree over an exam file: what each node shows, the limits that
 * refuse new questions, blocks and exams with a warning, and the new-question, delete, move and
 * swap commands along with the selection each leaves. It also covers section choices, statistics
 * and the record each node gives back. A DesignerFixture supplies the file, a host that records
 * status texts and hands out queued dialog answers, and frames whose calls are logged. Each test
 * builds its file through the file's own methods, selects nodes by caption path, then checks both
 * the exam objects and what the tree shows. The last two tests open a written file of 300 exams to
 * check that exam nodes are made only when asked for, while rows, deletes, moves, keys and saving
 * stay consistent.
 */
#include "DesignerFixture.h"

#include <ExamDocument.h>
#include <ExplorerModel.h>
#include <ExplorerTree.h>
#include <OXAMain.h>
#include <OXASearch.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each test gets a fresh fixture and file, and a model tester that watches every change the
// explorer makes to its model for the test's whole run.
class ExplorerTest : public ::testing::Test
{
protected:
    // A standard file with exams A..C holding 1, 3 and 0 questions.
    void makeStandardFile()
    {
        // NewFile already creates Exam A with its one question, so only B and C are added here; B
        // gets three questions and C none.
        file.NewFile(u"Exam1.oxa"_s, 0);
        TExam *b = file.AddExam(0);
        for (int i = 0; i < 3; ++i)
            file.AddQuestion(b, quint8(i == 1 ? 8 : 0));
        file.AddExam(0);
    }

    // A case-study file whose exam A holds a question set of five questions and a testlet
    // of two.
    void makeCaseStudyFile()
    {
        // A case-study file starts with a block of its own, which is deleted so the tests below
        // know exactly which blocks exam A holds.
        file.NewFile(u"Exam1.oxa"_s, 1);
        auto *exam = static_cast<TCaseStudyExam *>(file.Exams().GetExam(0));
        file.DeleteQuestionBlock(exam->GetBlock(0));
        // Block kind 0 comes out as "Question Set 1" and kind 1 as "Testlet 2": the tests below
        // find them by these captions.
        TQuestionSet *set = file.AddQuestionBlock(exam, 0);
        for (int i = 0; i < 5; ++i)
            file.AddQuestionToBlock(set, 0);
        TQuestionSet *testlet = file.AddQuestionBlock(exam, 1);
        file.AddQuestionToBlock(testlet, 4);
        file.AddQuestionToBlock(testlet, 9);
    }

    // Resolves a caption path from the file node down, the same way the tests do, and selects that
    // node as a user would. An empty path selects the file node itself.
    void select(const QStringList &path) { file.SelectNode(fixture.node(path)); }
    // What the tree shows of a node in a role.
    QVariant shown(const ExplorerNode *node, int role) const { return model.IndexOf(node).data(role); }
    // Equal QIcon cache keys mean two nodes draw from one shared icon rather than from separate
    // copies.
    qint64 pictureKey(const ExplorerNode *node) const
    {
        return shown(node, Qt::DecorationRole).value<QIcon>().cacheKey();
    }

    // The fixture must be declared first: file, model and tester are initialised from it in
    // declaration order.
    DesignerFixture fixture;
    TExamFile &file = fixture.file();
    const ExplorerModel &model = file.Tree().Model();
    // Every change the explorer makes to its nodes is checked against what the model reports.
    QAbstractItemModelTester tester{&file.Tree().Model(), QAbstractItemModelTester::FailureReportingMode::Fatal};
};

} // namespace

TEST_F(ExplorerTest, NodesShowTheirPositionsPicturesAndStatusTexts)
{
    makeStandardFile();
    EXPECT_EQ(fixture.childCaptions({}), (QStringList{u"Exam A"_s, u"Exam B"_s, u"Exam C"_s}));
    // The file node, an exam holding questions and a question each carry their own image index.
    EXPECT_EQ(fixture.node({})->ImageIndex(), 56);
    EXPECT_EQ(fixture.node({u"Exam B"_s})->ImageIndex(), 62);
    EXPECT_EQ(fixture.node({u"Exam B"_s, u"Question 2"_s})->ImageIndex(), 59);
    // The tree draws what the node holds; nodes of a kind share one picture, not a copy each.
    const ExplorerNode *question = fixture.node({u"Exam B"_s, u"Question 3"_s});
    EXPECT_EQ(shown(question, Qt::DisplayRole).toString(), u"Question 3"_s);
    EXPECT_EQ(pictureKey(question), pictureKey(fixture.node({u"Exam B"_s, u"Question 1"_s})));
    EXPECT_NE(pictureKey(question), pictureKey(fixture.node({u"Exam B"_s})));
    EXPECT_FALSE(shown(question, Qt::DecorationRole).value<QIcon>().isNull());

    // One selection, and the three status panes the host should show for it: position, question
    // kind and section.
    struct Case
    {
        QStringList path;
        QString position;
        QString kind;
        QString section;
    };
    // The file node leaves all three panes empty and an exam fills only the position. A question's
    // position counts it within its exam ("of 3"), and since no section is set its section reads
    // "(none)".
    const Case cases[] = {
        {{}, QString(), QString(), QString()},
        {{u"Exam B"_s}, u"   Exam B"_s, QString(), QString()},
        {{u"Exam B"_s, u"Question 2"_s}, u" Exam B    Question 2 of 3"_s, u"Fill in the Blank"_s, u"(none)"_s},
    };
    for (const Case &testCase : cases) {
        // An empty position labels the file node's case, so a failure there traces with an empty
        // text.
        SCOPED_TRACE(testCase.position.toStdString());
        select(testCase.path);
        EXPECT_EQ(fixture.host.status[0], testCase.position);
        EXPECT_EQ(fixture.host.status[1], testCase.kind);
        EXPECT_EQ(fixture.host.status[2], testCase.section);
    }
}

TEST_F(ExplorerTest, LimitsRefuseWithTheirWarnings)
{
    makeCaseStudyFile();
    auto *exam = static_cast<TCaseStudyExam *>(file.Exams().GetExam(0));
    TQuestionSet *set = exam->GetBlock(0);
    TQuestionSet *testlet = exam->GetBlock(1);
    // The blocks are filled through the file's direct adding, which stops at exactly 999. The next
    // add through the command therefore meets the limit.
    while (set->Count() < 999)
        file.AddQuestionToBlock(set, 0);
    while (testlet->Count() < 999)
        file.AddQuestionToBlock(testlet, 0);
    struct Case
    {
        QStringList path;
        QString warning;
    };
    // The limit applies whether the block or one of its questions is selected, and the warning
    // names the kind of block that is full.
    const Case cases[] = {
        {{u"Exam A"_s, u"Question Set 1"_s}, u"A maximum of 999 questions per question set is permitted."_s},
        {{u"Exam A"_s, u"Question Set 1"_s, u"Question 999"_s},
         u"A maximum of 999 questions per question set is permitted."_s},
        {{u"Exam A"_s, u"Testlet 2"_s, u"Question 1"_s}, u"A maximum of 999 questions per testlet is permitted."_s},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.warning.toStdString());
        // Messages are cleared so that each case sees only the warning its own command raised.
        fixture.messages.clear();
        select(testCase.path);
        file.NewQuestionCommand();
        EXPECT_EQ(fixture.messages.texts(), QStringList{testCase.warning});
    }
    // The refused commands added nothing to either block.
    EXPECT_EQ(set->Count(), 999);
    EXPECT_EQ(testlet->Count(), 999);

    // Blocks are counted across both kinds; with 99 in place, asking for a testlet is refused.
    while (exam->BlockCount() < 99)
        file.AddQuestionBlock(exam, 0);
    fixture.messages.clear();
    select({u"Exam A"_s});
    file.NewBlockCommand(1);
    EXPECT_EQ(fixture.messages.texts(),
              QStringList{u"The exam cannot contain more than 99 testlets and question sets."_s});

    // At 26 exams AddExam itself refuses: it returns null, warns, and leaves the count unchanged.
    while (file.Exams().Count() < 26)
        file.AddExam(1);
    fixture.messages.clear();
    EXPECT_EQ(file.AddExam(1), nullptr);
    EXPECT_EQ(fixture.messages.texts(), QStringList{u"The maximum number of exams is 26 (A-Z)."_s});
    EXPECT_EQ(file.Exams().Count(), 26);
}

TEST_F(ExplorerTest, NewQuestionAddsTheChosenKindAndOpensIt)
{
    makeStandardFile();
    select({u"Exam B"_s, u"Question 1"_s});
    // The queued answer chooses question type 1 with the case-study flag set, and the checks below
    // read both back from the new question.
    fixture.host.newQuestionAnswers.push_back(NewQuestionChoice{1, true});
    file.NewQuestionCommand();
    TExam *exam = file.Exams().GetExam(1);
    // Although Question 1 was selected, the new question is appended after the three existing
    // ones, at index 3.
    ASSERT_EQ(exam->Count(), 4);
    auto *question = dynamic_cast<TMultipleChoiceQuestion *>(exam->GetQuestion(3));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->QuestionType(), 1);
    EXPECT_TRUE(question->HasCaseStudy());
    EXPECT_EQ(file.GetSelectedNode(), question->Node());
    // The frame ends by loading the new question and focusing its text. The frame's view was reset
    // at some point earlier in the command.
    EXPECT_EQ(fixture.frameLog.mid(fixture.frameLog.size() - 2),
              (QStringList{u"Text.LoadItem"_s, u"Text.FocusQuestionText"_s}));
    EXPECT_TRUE(fixture.frameLog.contains(u"Text.ResetView"_s));
    // A cancelled dialog adds nothing.
    fixture.host.newQuestionAnswers.push_back(std::nullopt);
    file.NewQuestionCommand();
    EXPECT_EQ(exam->Count(), 4);
}

TEST_F(ExplorerTest, DeletingChoosesTheNextSelection)
{
    struct Case
    {
        const char *name;
        QStringList selected;
        // Captions are renumbered after a delete, so an expected path can name a different object
        // than the one selected before.
        QStringList expected; // the path of the node selected afterwards
    };
    // The only question falls back to its exam. The middle question is followed by the next one,
    // which is renamed Question 2. The last exam falls back to the exam before it.
    const Case cases[] = {
        {"only question", {u"Exam A"_s, u"Question 1"_s}, {u"Exam A"_s}},
        {"middle question", {u"Exam B"_s, u"Question 2"_s}, {u"Exam B"_s, u"Question 2"_s}},
        {"last exam", {u"Exam C"_s}, {u"Exam B"_s}},
        {"exam of the selected question", {u"Exam B"_s, u"Question 1"_s}, {u"Exam B"_s}},
    };
    // Each case rebuilds the standard file and closes it at the end, so no case sees another's
    // changes.
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        makeStandardFile();
        select(testCase.selected);
        // In this case the exam is deleted directly, with one of its questions selected and shown.
        // The active frame must let go of that question, the text-question frame must be emptied,
        // and the selection must move to an exam.
        if (QString::fromLatin1(testCase.name) == u"exam of the selected question"_s) {
            TQuestion *held = file.Exams().GetExam(1)->GetQuestion(0);
            file.DeleteExam(file.Exams().GetExam(1));
            auto *frame = dynamic_cast<FakeFrame *>(fixture.frames().ActiveFrame());
            ASSERT_NE(frame, nullptr);
            EXPECT_NE(frame->item, held);
            EXPECT_EQ(dynamic_cast<FakeFrame *>(fixture.frames().Frame(FrameSlot::TextQuestion))->item, nullptr);
            // Former Exam C now carries the caption Exam B and takes the selection.
            EXPECT_EQ(file.GetSelectedNode(), fixture.node({u"Exam B"_s}));
            EXPECT_EQ(fixture.childCaptions({}), (QStringList{u"Exam A"_s, u"Exam B"_s}));
        } else {
            // DeleteObjectCommand asks for confirmation, and the queued Yes lets it go ahead.
            fixture.messages.queueAnswer(IDYES);
            file.DeleteObjectCommand();
            EXPECT_EQ(file.GetSelectedNode(), fixture.node(testCase.expected));
        }
        file.Close();
    }
    // The only exam leaves the file node selected; No deletes nothing.
    file.NewFile(u"Exam1.oxa"_s, 0);
    select({u"Exam A"_s});
    // No leaves the exam in place. The following Yes deletes the only exam, and the selection
    // moves to the file node.
    fixture.messages.queueAnswer(IDNO);
    file.DeleteExamCommand();
    EXPECT_EQ(file.Exams().Count(), 1);
    fixture.messages.queueAnswer(IDYES);
    file.DeleteExamCommand();
    EXPECT_EQ(file.Exams().Count(), 0);
    EXPECT_EQ(file.GetSelectedNode(), file.RootNode());
    // The last dialog shown was the exam-delete confirmation, identified by its caption.
    EXPECT_EQ(fixture.messages.requests().last().caption, u"Confirm Exam Delete"_s);
}

TEST_F(ExplorerTest, MovingAQuestionUpKeepsTheCaptionsAndFollowsTheSelection)
{
    makeCaseStudyFile();
    // The question objects are kept so the test can tell that the object moves while the captions
    // stay in place.
    TQuestionSet *set = static_cast<TCaseStudyExam *>(file.Exams().GetExam(0))->GetBlock(0);
    TQuestion *third = set->GetQuestion(2);
    select({u"Exam A"_s, u"Question Set 1"_s, u"Question 3"_s});
    // The log is cleared so that only the move's own frame calls are checked.
    fixture.frameLog.clear();
    // Direction 1 moves the selected question up, from index 2 to 1.
    file.MoveCommand(1);
    // The captions still read 1 to 5 in order, because they are recomputed from position.
    EXPECT_EQ(fixture.childCaptions({u"Exam A"_s, u"Question Set 1"_s}),
              (QStringList{u"Question 1"_s, u"Question 2"_s, u"Question 3"_s, u"Question 4"_s, u"Question 5"_s}));
    EXPECT_EQ(set->GetQuestion(1), third);
    EXPECT_EQ(third->Index(), 1);
    // The selection follows the object to its new row, now captioned Question 2.
    EXPECT_EQ(file.GetSelectedNode(), fixture.node({u"Exam A"_s, u"Question Set 1"_s, u"Question 2"_s}));
    EXPECT_EQ(file.GetSelectedNode()->Item(), third);
    // The frame keeps its content: nothing is stored or loaded.
    EXPECT_FALSE(fixture.frameLog.contains(u"Text.LoadItem"_s));
    EXPECT_TRUE(file.Modified());
    // Leaving it stores into the moved question itself.
    select({u"Exam A"_s});
    EXPECT_TRUE(fixture.frameLog.contains(u"Text.StoreItem"_s));
}

TEST_F(ExplorerTest, SwappingCaseStudyExamsCarriesTheirBlocksAndPictures)
{
    makeCaseStudyFile();
    TExam *first = file.Exams().GetExam(0);
    // The new exam B gets a single testlet.
    TExam *second = file.AddExam(1);
    file.AddQuestionBlock(second, 1);
    select({u"Exam A"_s, u"Testlet 2"_s, u"Question 2"_s});
    TQuestion *selected = file.GetSelectedNode() ? dynamic_cast<TQuestion *>(file.GetSelectedNode()->Item()) : nullptr;
    ASSERT_NE(selected, nullptr);
    // After the swap, A holds B's lone testlet, and B holds the question set and testlet of the
    // former A.
    file.SwapExams(first, second, true);
    EXPECT_EQ(file.Exams().GetExam(0), second);
    EXPECT_EQ(fixture.childCaptions({u"Exam A"_s}), QStringList{u"Testlet 1"_s});
    EXPECT_EQ(fixture.childCaptions({u"Exam B"_s}), (QStringList{u"Question Set 1"_s, u"Testlet 2"_s}));
    // Each block keeps the picture of its kind through the swap: both testlets show one index and
    // the question set shows another.
    EXPECT_EQ(fixture.node({u"Exam B"_s, u"Question Set 1"_s})->ImageIndex(), 63);
    EXPECT_EQ(fixture.node({u"Exam B"_s, u"Testlet 2"_s})->ImageIndex(), 61);
    EXPECT_EQ(fixture.node({u"Exam A"_s, u"Testlet 1"_s})->ImageIndex(), 61);
    EXPECT_EQ(fixture.childCaptions({u"Exam B"_s, u"Question Set 1"_s}).size(), 5);
    // The selected question travels with its exam to the new path, and the selected and current
    // nodes still point at it.
    EXPECT_EQ(fixture.node({u"Exam B"_s, u"Testlet 2"_s, u"Question 2"_s})->Item(), selected);
    EXPECT_EQ(file.GetSelectedNode(), selected->Node());
    EXPECT_EQ(file.CurrentNode(), selected->Node());
}

TEST_F(ExplorerTest, MoveToAppendsRenumbersAndRefusesAFullTarget)
{
    makeStandardFile();
    TExam *a = file.Exams().GetExam(0);
    TExam *b = file.Exams().GetExam(1);
    TQuestion *moved = b->GetQuestion(0);
    select({u"Exam B"_s, u"Question 1"_s});
    // A null block is the target for an exam that holds its questions directly.
    fixture.host.moveAnswer = MoveTarget{a, nullptr};
    file.MoveToCommand();
    // The moved question is appended after A's own question. B's remaining questions are
    // renumbered, so the former Question 2 is now at index 0 and captioned Question 1.
    EXPECT_EQ(a->Count(), 2);
    EXPECT_EQ(a->GetQuestion(1), moved);
    EXPECT_EQ(fixture.childCaptions({u"Exam A"_s}), (QStringList{u"Question 1"_s, u"Question 2"_s}));
    EXPECT_EQ(fixture.childCaptions({u"Exam B"_s}), (QStringList{u"Question 1"_s, u"Question 2"_s}));
    EXPECT_EQ(b->GetQuestion(0)->Index(), 0);
    EXPECT_EQ(file.GetSelectedNode(), moved->Node());
    EXPECT_EQ(file.CurrentNode(), moved->Node());

    TExam *c = file.Exams().GetExam(2);
    // C is filled to the exam limit. The selected question, now in A, is moved again, and the move
    // is refused with the per-exam warning; nothing leaves A.
    while (c->Count() < 999)
        file.AddQuestion(c, 0);
    fixture.messages.clear();
    fixture.host.moveAnswer = MoveTarget{c, nullptr};
    file.MoveToCommand();
    EXPECT_EQ(fixture.messages.texts(), QStringList{u"A maximum of 999 questions per exam is permitted."_s});
    EXPECT_EQ(c->Count(), 999);
    EXPECT_EQ(a->Count(), 2);
}

TEST_F(ExplorerTest, MoveToMovesBlocksAndQuestionsOfCaseStudyFiles)
{
    makeCaseStudyFile();
    auto *a = static_cast<TCaseStudyExam *>(file.Exams().GetExam(0));
    auto *b = static_cast<TCaseStudyExam *>(file.AddExam(1));
    TQuestionSet *testlet = a->GetBlock(1);
    select({u"Exam A"_s, u"Testlet 2"_s});
    fixture.host.moveAnswer = MoveTarget{b, nullptr};
    // The testlet moves as a whole. As B's first block it is captioned Testlet 1, and it keeps
    // both of its questions and the selection.
    file.MoveToCommand();
    ASSERT_EQ(b->BlockCount(), 1);
    EXPECT_EQ(b->GetBlock(0), testlet);
    EXPECT_EQ(fixture.childCaptions({u"Exam B"_s, u"Testlet 1"_s}), (QStringList{u"Question 1"_s, u"Question 2"_s}));
    EXPECT_EQ(file.GetSelectedNode(), testlet->Node());

    TQuestionSet *set = a->GetBlock(0);
    TQuestion *question = set->GetQuestion(4);
    select({u"Exam A"_s, u"Question Set 1"_s, u"Question 5"_s});
    // Naming a block as the target appends the question to that block: it becomes the testlet's
    // third question and leaves the set with four.
    fixture.host.moveAnswer = MoveTarget{b, testlet};
    file.MoveToCommand();
    EXPECT_EQ(testlet->Count(), 3);
    EXPECT_EQ(testlet->GetQuestion(2), question);
    EXPECT_EQ(set->Count(), 4);

    // With B at the 99-block limit, moving A's question set there is refused, and A keeps it.
    while (b->BlockCount() < 99)
        file.AddQuestionBlock(b, 0);
    fixture.messages.clear();
    select({u"Exam A"_s, u"Question Set 1"_s});
    fixture.host.moveAnswer = MoveTarget{b, nullptr};
    file.MoveToCommand();
    EXPECT_EQ(fixture.messages.texts(),
              QStringList{u"The exam cannot contain more than 99 testlets and question sets."_s});
    EXPECT_EQ(a->BlockCount(), 1);
}

TEST_F(ExplorerTest, SectionChoicesAndStatisticsCountTheDocument)
{
    makeCaseStudyFile();
    file.SectionList().Add(u"Networking"_s);
    file.SectionList().Add(u"Security"_s);
    const qint32 security = file.SectionList().GetSection(1).Id;
    struct Case
    {
        qint32 sectionId;
        int selected;
    };
    // The section list always starts with "(none)". The selected entry is 0 for no section (-1),
    // the entry's position for a known id (Security is 2), and 0 again for an id that matches no
    // section (99).
    for (const Case &testCase : {Case{-1, 0}, Case{security, 2}, Case{99, 0}}) {
        QStringList list;
        int selected = -1;
        file.FillSectionList(list, selected, testCase.sectionId);
        EXPECT_EQ(list, (QStringList{u"(none)"_s, u"Networking"_s, u"Security"_s}));
        EXPECT_EQ(selected, testCase.selected) << testCase.sectionId;
    }
    TQuestionSet *set = static_cast<TCaseStudyExam *>(file.Exams().GetExam(0))->GetBlock(0);
    set->GetQuestion(1)->SetSectionId(security);
    select({u"Exam A"_s, u"Question Set 1"_s, u"Question 2"_s});
    // For a question inside a block, the position names the block, not the exam.
    EXPECT_EQ(fixture.host.status[0], u" Question Set 1    Question 2 of 5"_s);
    EXPECT_EQ(fixture.host.status[2], u"Security"_s);

    QTreeWidget statistics;
    file.FillStatistics(statistics);
    QStringList rows;
    for (int i = 0; i < statistics.topLevelItemCount(); ++i)
        rows.append(statistics.topLevelItem(i)->text(0) + statistics.topLevelItem(i)->text(1));
    // One exam, the two added sections, one testlet and one set, and 7 questions: 5 in the set and
    // 2 in the testlet.
    EXPECT_EQ(rows, (QStringList{u"Exams:1"_s, u"Sections:2"_s, u"Testlets:1"_s, u"Question Sets:1"_s,
                                 u"Questions:7"_s}));
    // The two blocks together give a time limit of 50.
    EXPECT_EQ(file.GetTotalBlockTimeLimit(), 50);
}

TEST_F(ExplorerTest, EveryNodeGivesBackTheRecordOfItsObject)
{
    makeCaseStudyFile();
    int nodes = 0;
    // NextInTree walks every node once, in pre-order, starting from the file node; nodes counts
    // them.
    for (const ExplorerNode *node = file.RootNode(); node; node = node->NextInTree(), ++nodes) {
        const TExamNodeData data = node->Data();
        EXPECT_EQ(data.Kind, node->Kind());
        switch (node->Kind()) {
        // The file node's record holds the exam collection, while Item() stays null for it.
        case 1:
            EXPECT_EQ(std::get<TExamCollection *>(data.Item), &file.Exams());
            EXPECT_EQ(node->Item(), nullptr);
            EXPECT_EQ(data.StoreBack, 1);
            break;
        case 2:
            EXPECT_EQ(std::get<TExam *>(data.Item), node->Item());
            EXPECT_EQ(node->ItemAs<TQuestion>(), nullptr);
            break;
        // Kind 3 is a block: its record's subkind is the block's kind, and the block points back
        // at this node.
        case 3: {
            const TQuestionSet *block = std::get<TQuestionSet *>(data.Item);
            EXPECT_EQ(block, node->Item());
            EXPECT_EQ(data.SubKind, block->Kind());
            EXPECT_EQ(block->Node(), node);
            break;
        }
        // Kind 4 is a question: its record's subkind is the question type, and the question points
        // back at this node.
        case 4: {
            const TQuestion *question = std::get<TQuestion *>(data.Item);
            EXPECT_EQ(question, node->ItemAs<TQuestion>());
            EXPECT_EQ(data.SubKind, question->QuestionType());
            EXPECT_EQ(question->Node(), node);
            break;
        }
        // A node of any kind other than 1 to 4 fails the test.
        default: ADD_FAILURE() << "node of kind " << int(node->Kind());
        }
    }
    // The file, exam A, its question set with five questions and its testlet with two.
    EXPECT_EQ(nodes, 1 + 1 + 1 + 5 + 1 + 2);
}

namespace {

// Shared by both many-exam tests below.
constexpr int manyExamCount = 300;

// A case-study file of 300 empty exams but the sixth ("Exam F"), which holds a question set of
// one question.
QString writeManyExams(const DesignerFixture &fixture)
{
    // The file is built in an ExamDocument directly, without the explorer, so the explorer first
    // meets the exams when it opens the file.
    const QString path = fixture.temporaryPath(u"Many.oxa"_s);
    ExamDocument written;
    written.Properties().FileKind = 1;
    // A case-study file's time limit is the sum of its blocks': one question set.
    written.Properties().TimeLimit = 25;
    for (int i = 0; i < manyExamCount; ++i)
        written.Exams().Add(GetExamClass(1).Create(1));
    // Index 5 is the sixth exam, "Exam F", the only one given a block and a question.
    auto *holder = static_cast<TCaseStudyExam *>(written.Exams().GetExam(5));
    holder->AddBlock(GetQuestionBlockClass(0).Create(0))->AddQuestion(GetQuestionClass(0).Create(0));
    // KeepAsRead is used so that a later save of an unchanged file can be compared with this one
    // byte by byte.
    written.SaveToFile(path, ExamDocument::DateStamp::KeepAsRead);
    return path;
}

// MadeChildNode gives null for an exam whose node was never made, so the loop counts only the made
// ones without making any.
int madeExamNodes(const ExplorerNode *fileNode)
{
    int made = 0;
    for (int i = 0; i < fileNode->childCount(); ++i)
        made += fileNode->MadeChildNode(i) ? 1 : 0;
    return made;
}

} // namespace

// A file may hold millions of empty exams: the explorer lists them all but makes an exam's node
// only when it is asked for. Whatever happens to the exams, every row shows the exam the
// collection holds there, and the file is saved as it was read. (No model tester here: it
// asks for every node.)
TEST(ExplorerOfManyExams, ExamsWithoutNodesKeepTheirRowsThroughDeleteAndMoveAndSaveAsRead)
{
    constexpr int examCount = manyExamCount;
    DesignerFixture fixture;
    TExamFile &file = fixture.file();
    const ExplorerModel &model = file.Tree().Model();
    const QString path = writeManyExams(fixture);
    // The written bytes are kept for the unchanged-save comparison at the end.
    const QByteArray read = readAll(path);
    file.OpenFile(path);
    ASSERT_TRUE(file.IsOpen()) << fixture.messages.texts().join(u'\n').toStdString();
    TExamCollection &exams = file.Exams();
    ExplorerNode *root = file.RootNode();
    ExplorerView &view = file.Tree().View();
    ASSERT_EQ(root->childCount(), examCount);
    // The view has one row for the file node and one for each exam, whether or not the exam's node
    // has been made.
    EXPECT_EQ(view.Rows().Count(), 1 + examCount);
    // The exam holding items has its node for them; those nobody asked for have none yet.
    EXPECT_NE(root->MadeChildNode(5), nullptr);
    EXPECT_EQ(root->MadeChildNode(200), nullptr);
    EXPECT_EQ(root->MadeChildNode(100), nullptr);

    // Deleting one exam without a node and one with: the rows below move up.
    TExam *next = exams.GetExam(101);
    // After exam 100 is deleted, exam 101 moves up to row 100 and still has no node. ChildNode
    // makes its node on request, and its caption follows its new row.
    file.DeleteExam(exams.GetExam(100));
    EXPECT_EQ(exams.Count(), examCount - 1);
    EXPECT_EQ(root->MadeChildNode(100), nullptr);
    EXPECT_EQ(root->ChildNode(100)->Item(), next);
    EXPECT_EQ(model.IndexOf(root->ChildNode(100)).data().toString(), u"Exam 101"_s);
    // An exam that has a node is deleted too.
    TExam *shown = exams.GetExam(250);
    ASSERT_NE(shown->Node(), nullptr);
    file.DeleteExam(shown);
    // Moving exams whose nodes are not made, and the exam with items past them.
    TExam *lower = exams.GetExam(150);
    // Exam 150 moves to index 151, and no node is made for it or for those around it.
    file.MoveExamDown(lower);
    EXPECT_EQ(lower->Index(), 151);
    EXPECT_EQ(root->MadeChildNode(200), nullptr);
    // Exam F moves down one place, so its block now sits under the caption Exam G and row 5 holds
    // an exam with no children.
    file.MoveExamDown(exams.GetExam(5));
    EXPECT_EQ(fixture.childCaptions({u"Exam G"_s}), QStringList{u"Question Set 1"_s});
    EXPECT_EQ(root->ChildNode(5)->childCount(), 0);
    // End selects the last exam.
    view.setFocus();
    // 300 exams minus the two deleted leaves 298, so End lands on index 297.
    QTest::keyClick(&view, Qt::Key_End);
    EXPECT_EQ(file.GetSelectedNode(), root->ChildNode(examCount - 3));

    ASSERT_EQ(root->childCount(), exams.Count());
    ASSERT_EQ(view.Rows().Count(), 1 + exams.Count());
    const QModelIndex top = model.IndexOf(root);
    // Every row is checked both ways: row to node to exam, and exam to node to row, along with its
    // caption and the view's row (one past the file node).
    for (int row = 0; row < exams.Count(); ++row) {
        SCOPED_TRACE(row);
        const QModelIndex index = model.index(row, 0, top);
        const ExplorerNode *node = ExplorerModel::NodeOf(index);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->Item(), exams.GetExam(row));
        EXPECT_EQ(exams.GetExam(row)->Node(), node);
        EXPECT_EQ(node->Row(), row);
        EXPECT_EQ(model.parent(index), top);
        EXPECT_EQ(index.data().toString(), u"Exam "_s + ExamLabel(row));
        EXPECT_EQ(view.Rows().NodeAt(1 + row), node);
    }

    // Saved, the file holds what the tree shows.
    const QString saved = fixture.temporaryPath(u"Saved.oxa"_s);
    ASSERT_TRUE(file.SaveToFile(saved));
    QFile stored(saved);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const std::unique_ptr<ExamDocument> back = ExamDocument::Read(stored);
    // The file read back holds the 298 remaining exams, and the block moved with its exam to index
    // 6.
    ASSERT_EQ(back->Exams().Count(), examCount - 2);
    EXPECT_EQ(static_cast<TCaseStudyExam *>(back->Exams().GetExam(6))->BlockCount(), 1);
    file.Close();

    // Opened and saved without a change, the file keeps every byte but its modified stamp.
    file.OpenFile(path);
    ASSERT_TRUE(file.IsOpen());
    ASSERT_TRUE(file.SaveToFile(saved));
    const QByteArray after = readAll(saved);
    ASSERT_EQ(after.size(), read.size());
    // Only the 16 bytes starting at the modified stamp's offset may differ; the bytes before and
    // after it must match exactly.
    const qint64 stamp = modifiedStampOffset(read);
    const auto differs = [&](qint64 from, qint64 to) {
        for (qint64 i = from; i < to; ++i) {
            if (after.at(i) != read.at(i))
                return i;
        }
        return qint64(-1);
    };
    EXPECT_EQ(differs(0, stamp), -1);
    EXPECT_EQ(differs(stamp + 16, read.size()), -1);
}

// What a user does over the whole tree makes no node for an empty exam: "*" on the file node
// unfolds only what has children, Find Next from the file node reads the collection, typing
// walks the rows by their captions, and moving by keys or deleting the last exam makes the nodes
// it lands on.
TEST(ExplorerOfManyExams, WholeTreeCommandsMakeNoNodeForAnEmptyExam)
{
    DesignerFixture fixture;
    TExamFile &file = fixture.file();
    file.OpenFile(writeManyExams(fixture));
    ASSERT_TRUE(file.IsOpen()) << fixture.messages.texts().join(u'\n').toStdString();
    ExplorerNode *root = file.RootNode();
    ExplorerView &view = file.Tree().View();
    const ExplorerRows &rows = view.Rows();
    const int before = madeExamNodes(root);
    // Opening makes no more than two exam nodes.
    ASSERT_LE(before, 2);
    auto current = [&view] { return ExplorerModel::NodeOf(view.currentIndex()); };

    file.SelectNode(root);
    view.setFocus();
    // "*" on the file node unfolds only nodes that have children, so no empty exam gets a node.
    QTest::keyClick(&view, Qt::Key_Asterisk);
    EXPECT_EQ(madeExamNodes(root), before);
    // Every exam, and below Exam F its question set and its question.
    ASSERT_EQ(rows.Count(), 1 + manyExamCount + 2);
    EXPECT_TRUE(view.IsExpanded(root->MadeChildNode(5)));
    const ExplorerNode *set = root->MadeChildNode(5)->ChildNode(0);
    EXPECT_TRUE(view.IsExpanded(set));
    // Row 0 is the file node and rows 1 to 6 are exams A to F, so the set is at row 7 and its
    // question at row 8. Row 9 is the seventh exam, at index 6 under the file node.
    EXPECT_EQ(rows.RowOf(set), 7);
    EXPECT_EQ(rows.RowOf(set->ChildNode(0)), 8);
    const ExplorerRows::Place afterSet = rows.PlaceAt(9);
    EXPECT_EQ(afterSet.parent, root);
    EXPECT_EQ(afterSet.index, 6);

    // A search that finds nothing reads through the collection without making nodes.
    EXPECT_FALSE(file.FindText(u"qzxjvw"_s, SearchFlag::Forwards));
    EXPECT_EQ(madeExamNodes(root), before);

    // Typing: a letter goes below the current row, the same letter again on to the next row
    // starting with it, and more letters typed at once narrow the caption down.
    QTest::keyClicks(&view, u"qq"_s);
    EXPECT_EQ(current(), set->ChildNode(0));
    // Waiting past the keyboard input interval makes the next keys start a new search.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    // "exam k" narrows down to Exam K, the eleventh exam, at index 10.
    QTest::keyClicks(&view, u"exam k"_s);
    EXPECT_EQ(current(), root->ChildNode(10));
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    // Nothing starts with it: every row is read and the current one stays.
    QTest::keyClicks(&view, u"z"_s);
    EXPECT_EQ(current(), root->ChildNode(10));
    // Reading every row's caption made at most two more exam nodes.
    EXPECT_LE(madeExamNodes(root), before + 2);

    QTest::keyClick(&view, Qt::Key_PageUp);
    QTest::keyClick(&view, Qt::Key_Up);
    QTest::keyClick(&view, Qt::Key_End);
    // End lands on the last exam, at index 299.
    EXPECT_EQ(file.GetSelectedNode(), root->ChildNode(manyExamCount - 1));
    file.DeleteExam(file.Exams().GetExam(manyExamCount - 1));
    // Deleting the last exam selects the one before it, now the last at index 298.
    EXPECT_EQ(file.GetSelectedNode(), root->ChildNode(manyExamCount - 2));
    EXPECT_LE(madeExamNodes(root), before + 6);

    // The rows are the file's exams in order, Exam F followed by its set and question.
    ASSERT_EQ(rows.Count(), 1 + file.Exams().Count() + 2);
    for (int row = 1; row < rows.Count(); ++row) {
        SCOPED_TRACE(row);
        // Rows 1 to 6 are exams 0 to 5, and rows 7 and 8 are the set and its question. From row 9
        // on, each row is three past its exam: row 9 is exam 6.
        const int exam = row <= 6 ? row - 1 : row - 3;
        if (row == 7 || row == 8)
            EXPECT_EQ(rows.NodeAt(row), row == 7 ? set : set->ChildNode(0));
        else
            EXPECT_EQ(rows.NodeAt(row)->Item(), file.Exams().GetExam(exam));
    }
}
