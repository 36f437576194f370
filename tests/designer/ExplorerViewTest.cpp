/*
 * Tests ExplorerView's row bookkeeping and input over a model built directly from bare
 * ExplorerNodes, with no exam file behind it. Rows() must map each shown row to its node and back
 * as nodes are unfolded, folded, taken out, added again, emptied and cleared. Keys, page moves,
 * the fold button, double clicks and focus changes must act on those same rows. The fixture builds
 * a large four-level tree and shows it in a view about 20 rows high. Every check compares Rows()
 * against an independent walk of the expanded nodes.
 */
#include <ExplorerModel.h>
#include <ExplorerView.h>

#include <QApplication>
#include <QFocusEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// A tree of 3,301 nodes: the file node over 50 exams of 5 blocks of 12 questions each, shown in
// an explorer view of 20 rows or so.
class ExplorerViewTest : public ::testing::Test
{
protected:
    // 1 file node + 50 exams + 250 blocks + 3,000 questions gives 3,301 nodes, all folded to begin
    // with.
    ExplorerViewTest()
    {
        ExplorerNode *top = model.AddNode(nullptr, makeNode(1), u"Exam1.oxa"_s);
        for (int exam = 0; exam < 50; ++exam) {
            ExplorerNode *examNode = model.AddNode(top, makeNode(2));
            for (int block = 0; block < 5; ++block) {
                ExplorerNode *blockNode = model.AddNode(examNode, makeNode(3));
                for (int question = 0; question < 12; ++question)
                    model.AddNode(blockNode, makeNode(4));
            }
        }
        view.setModel(&model);
        // The height fits 20 rows plus the frame above and below.
        view.resize(240, 20 * view.RowHeight() + 2 * view.frameWidth());
        view.show();
        view.setFocus();
        // Events are processed so the view is laid out and shown before any test measures rows.
        QCoreApplication::processEvents();
    }

    // A node carries only its kind: 1 for the file, 2 for an exam, 3 for a block and 4 for a
    // question, as the constructor uses them.
    static std::unique_ptr<ExplorerNode> makeNode(quint8 kind)
    {
        TExamNodeData data;
        data.Kind = kind;
        return std::make_unique<ExplorerNode>(data);
    }

    ExplorerNode *top() const { return model.TopNode(); }
    ExplorerNode *exam(int index) const { return top()->ChildNode(index); }
    ExplorerNode *block(int examIndex, int index) const { return exam(examIndex)->ChildNode(index); }

    // The rows as a tree shows them: every node whose parents are all expanded, in order.
    std::vector<const ExplorerNode *> expectedRows() const
    {
        // A stack-based depth-first walk. Children are pushed last to first so the first child
        // comes off first, which gives the tree's top-to-bottom order. Children of folded nodes
        // are skipped. The file node is always listed, even when folded.
        std::vector<const ExplorerNode *> rows;
        std::vector<const ExplorerNode *> pending{top()};
        while (!pending.empty()) {
            const ExplorerNode *node = pending.back();
            pending.pop_back();
            rows.push_back(node);
            if (view.IsExpanded(node)) {
                for (int i = node->childCount() - 1; i >= 0; --i)
                    pending.push_back(node->ChildNode(i));
            }
        }
        return rows;
    }

    // Every row's node and every node's row agree with the tree's order.
    void expectRowsAsTheTreeShowsThem() const
    {
        const std::vector<const ExplorerNode *> expected = expectedRows();
        const ExplorerRows &rows = view.Rows();
        // An ASSERT in this helper ends only the helper, but the failure still fails the test.
        ASSERT_EQ(rows.Count(), int(expected.size()));
        for (int row = 0; row < int(expected.size()); ++row) {
            ASSERT_EQ(rows.NodeAt(row), expected[std::size_t(row)]) << "row " << row;
            ASSERT_EQ(rows.RowOf(expected[std::size_t(row)]), row) << "row " << row;
        }
        // Rows just past either end give no node.
        EXPECT_EQ(rows.NodeAt(int(expected.size())), nullptr);
        EXPECT_EQ(rows.NodeAt(-1), nullptr);
    }

    ExplorerNode *current() const { return ExplorerModel::NodeOf(view.currentIndex()); }
    // The node in the view's first shown row.
    ExplorerNode *firstShown() const { return ExplorerModel::NodeOf(view.indexAt(QPoint(60, 1))); }
    bool isShownWhole(const ExplorerNode *node) const
    {
        const QRect rect = view.visualRect(model.IndexOf(node));
        // A row counts as shown whole only if its rectangle lies entirely between the viewport's
        // top and bottom.
        return !rect.isEmpty() && rect.top() >= 0 && rect.bottom() < view.viewport()->height();
    }
    void press(Qt::Key key) { QTest::keyClick(&view, key); }

    // The model is declared before the view, so the view is destroyed first and never outlives the
    // model it shows.
    ExplorerModel model{nullptr};
    ExplorerView view;
};

} // namespace

TEST_F(ExplorerViewTest, RowsFollowTheExpandedNodesAtEveryLevel)
{
    struct Case
    {
        const char *name;
        std::vector<std::pair<ExplorerNode *, bool>> changes;
        int count;
    };
    // Counts are cumulative, because each case's changes apply on top of the previous ones.
    // Unfolding exams 0 and 49 adds 5 rows each, and block 49/4 adds 12: 68 + 10 + 12 = 90.
    // Folding exam 3 hides its 5 blocks and its unfolded block's 12 questions: 102 - 17 = 85.
    const Case cases[] = {
        {"all folded", {}, 1},
        {"the file", {{top(), true}}, 51},
        {"a block under a folded exam stays hidden", {{block(3, 2), true}}, 51},
        {"its exam unfolded shows it", {{exam(3), true}}, 51 + 5 + 12},
        {"an earlier and a later exam", {{exam(0), true}, {exam(49), true}, {block(49, 4), true}}, 68 + 10 + 12},
        {"the first block of the first exam", {{block(0, 0), true}}, 90 + 12},
        {"a folded exam keeps its blocks' state", {{exam(3), false}}, 102 - 17},
        {"the file folded hides everything", {{top(), false}}, 1},
        {"unfolded again, everything is back", {{top(), true}}, 85},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        for (const auto &[node, expanded] : testCase.changes)
            view.SetExpanded(node, expanded);
        EXPECT_EQ(view.Rows().Count(), testCase.count);
        expectRowsAsTheTreeShowsThem();
    }
    // Block 0 of the still folded exam 5 has no row.
    EXPECT_EQ(view.Rows().RowOf(block(5, 0)), -1) << "folded away";
    // Fully unfolded, every one of the 3,301 nodes has a row.
    view.expandAll();
    EXPECT_EQ(view.Rows().Count(), 3301);
    expectRowsAsTheTreeShowsThem();
}

// The rows are counted once; each node unfolded or folded after that changes only the counts
// above it. Nodes unfolded from the bottom up (as scrolling to a question does), one after
// another down the file (as Replace All visits them) and folded in between keep every row
// where the tree shows it.
TEST_F(ExplorerViewTest, RowsFollowNodesUnfoldedAndFoldedOneByOne)
{
    view.SetExpanded(top(), true);
    EXPECT_EQ(view.Rows().Count(), 51);
    // Exams 0, 7, 14 and so on up to 49. For each, blocks 4, 2 and 0 are unfolded from the bottom
    // up before the exam itself is unfolded.
    for (int examIndex = 0; examIndex < 50; examIndex += 7) {
        SCOPED_TRACE(examIndex);
        for (int blockIndex = 4; blockIndex >= 0; blockIndex -= 2)
            view.SetExpanded(block(examIndex, blockIndex), true);
        view.SetExpanded(exam(examIndex), true);
        expectRowsAsTheTreeShowsThem();
    }
    struct Change
    {
        const char *name;
        ExplorerNode *node;
        bool expanded;
    };
    // Each change is checked against the full walk. These include changes under folded parents,
    // and a fold after the file was folded and unfolded again.
    const Change changes[] = {
        {"a block folded", block(14, 2), false},
        {"a block unfolded under an unfolded exam", block(14, 1), true},
        {"an exam with unfolded blocks folded", exam(21), false},
        {"its block folded while it is folded", block(21, 0), false},
        {"the exam unfolded again", exam(21), true},
        {"a block of a folded exam unfolded", block(3, 3), true},
        {"the first exam's first block folded", block(0, 0), false},
        {"the last exam unfolded", exam(49), true},
        {"its last block unfolded", block(49, 4), true},
        {"the file folded", top(), false},
        {"a block unfolded under the folded file", block(49, 0), true},
        {"the file unfolded", top(), true},
        {"a block folded after the recount", block(49, 4), false},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.name);
        view.SetExpanded(change.node, change.expanded);
        expectRowsAsTheTreeShowsThem();
    }
}

TEST_F(ExplorerViewTest, NodesLeavingTheTreeTakeTheirExpansionWithThem)
{
    view.SetExpanded(top(), true);
    view.SetExpanded(exam(3), true);
    view.SetExpanded(block(3, 2), true);
    view.SetExpanded(exam(4), true);
    ExplorerNode *leaving = exam(3);
    // Exam 3 leaves while it, one of its blocks and exam 4 are unfolded. What remains is the file,
    // 49 exams and exam 4's 5 blocks.
    std::unique_ptr<ExplorerNode> taken = model.TakeNode(leaving);
    expectRowsAsTheTreeShowsThem();
    EXPECT_EQ(view.Rows().Count(), 1 + 49 + 5);
    // Back in the tree it is a node like any other: folded, and so are its blocks.
    ExplorerNode *back = model.AddNode(top(), std::move(taken));
    EXPECT_FALSE(view.IsExpanded(back));
    view.SetExpanded(back, true);
    EXPECT_FALSE(view.IsExpanded(back->ChildNode(2)));
    expectRowsAsTheTreeShowsThem();
    model.RemoveChildren(exam(4));
    expectRowsAsTheTreeShowsThem();
    model.RemoveChildren(top());
    EXPECT_EQ(view.Rows().Count(), 1);
    // After Clear not even the file row is left, and no point in the view hits an index.
    model.Clear();
    EXPECT_EQ(view.Rows().Count(), 0);
    EXPECT_FALSE(view.indexAt(QPoint(10, 2)).isValid());
}

TEST_F(ExplorerViewTest, KeysMoveThroughTheShownRowsAndFoldAndUnfold)
{
    // Every step starts from the current row left by the step before.
    view.setCurrentIndex(model.IndexOf(top()));
    struct Step
    {
        const char *name;
        Qt::Key key;
        ExplorerNode *current;
        int count;
    };
    // "+" on exam 2 adds its 5 blocks: 56 rows. "*" on exam 1 adds its 5 blocks and their 60
    // questions. "-" folds exam 1 back to 56, while its blocks stay unfolded out of sight.
    const Step steps[] = {
        {"Right unfolds the file", Qt::Key_Right, top(), 51},
        {"Right again goes to its first child", Qt::Key_Right, exam(0), 51},
        {"Down", Qt::Key_Down, exam(1), 51},
        {"Down", Qt::Key_Down, exam(2), 51},
        {"+ unfolds", Qt::Key_Plus, exam(2), 56},
        {"Down goes into the exam", Qt::Key_Down, block(2, 0), 56},
        {"Right unfolds the block", Qt::Key_Right, block(2, 0), 68},
        {"Left folds it again", Qt::Key_Left, block(2, 0), 56},
        {"Left on a folded node goes to the parent", Qt::Key_Left, exam(2), 56},
        {"Up", Qt::Key_Up, exam(1), 56},
        {"* unfolds the exam and its blocks only", Qt::Key_Asterisk, exam(1), 56 + 5 + 60},
        {"- folds the exam, its blocks stay unfolded", Qt::Key_Minus, exam(1), 56},
        {"End: the last row", Qt::Key_End, exam(49), 56},
        {"Home: the first row", Qt::Key_Home, top(), 56},
        {"* unfolds everything below", Qt::Key_Asterisk, top(), 3301},
        {"End: the last question", Qt::Key_End, block(49, 4)->ChildNode(11), 3301},
        {"Left on a question goes to its block", Qt::Key_Left, block(49, 4), 3301},
        {"Left folds the block", Qt::Key_Left, block(49, 4), 3289},
        {"- folds nothing more on a folded block", Qt::Key_Minus, block(49, 4), 3289},
        {"Up goes into the block above", Qt::Key_Up, block(49, 3)->ChildNode(11), 3289},
        {"Home", Qt::Key_Home, top(), 3289},
        {"Left folds the file", Qt::Key_Left, top(), 1},
        {"Down stays on the one row", Qt::Key_Down, top(), 1},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        press(step.key);
        EXPECT_EQ(current(), step.current);
        EXPECT_EQ(view.Rows().Count(), step.count);
        // After every key, the current row is also selected and lies wholly inside the viewport.
        EXPECT_TRUE(view.selectionModel()->isSelected(view.currentIndex()));
        EXPECT_TRUE(isShownWhole(current())) << "the current row is scrolled into view";
    }
}

TEST_F(ExplorerViewTest, PagesAndTheEndsScrollTheRowsIntoView)
{
    view.expandAll();
    view.setCurrentIndex(model.IndexOf(top()));
    // A page is the number of whole rows that fit in the viewport.
    const int page = view.viewport()->height() / view.RowHeight();
    ASSERT_GE(page, 10);
    press(Qt::Key_End);
    EXPECT_EQ(current(), block(49, 4)->ChildNode(11));
    // The rows run from 0 to 3,300. With the last row at the bottom, the first shown row is 3,301
    // - page.
    EXPECT_EQ(firstShown(), view.Rows().NodeAt(3301 - page)) << "the last row at the bottom";
    press(Qt::Key_PageUp);
    // PageUp moves the current row one page up from the last one, to 3,300 - page.
    EXPECT_EQ(view.Rows().RowOf(current()), 3300 - page);
    EXPECT_TRUE(isShownWhole(current()));
    press(Qt::Key_Home);
    EXPECT_EQ(firstShown(), top());
    press(Qt::Key_PageDown);
    EXPECT_EQ(view.Rows().RowOf(current()), page);
    EXPECT_TRUE(isShownWhole(current()));
    // A node folded away is unfolded when it is scrolled to, as the explorer's selection does.
    view.SetExpanded(exam(30), false);
    const ExplorerNode *question = block(30, 2)->ChildNode(5);
    // Making a folded-away question current unfolds exam 30 above it and scrolls the question into
    // view.
    view.setCurrentIndex(model.IndexOf(question));
    EXPECT_TRUE(view.IsExpanded(exam(30)));
    EXPECT_TRUE(isShownWhole(question));
    expectRowsAsTheTreeShowsThem();
}

TEST_F(ExplorerViewTest, TheButtonAndADoubleClickFoldAndUnfold)
{
    view.SetExpanded(top(), true);
    view.setCurrentIndex(model.IndexOf(top()));
    const int indent = view.indentation();
    const QRect examRow = view.visualRect(model.IndexOf(exam(1)));
    // The file row takes the first indentation column, so an exam's text begins two columns in.
    ASSERT_EQ(examRow.left(), 2 * indent) << "an exam is indented one level below the file";
    // The middle of the second indentation column, on the exam's row, is where its fold button
    // sits.
    const QPoint button(indent + indent / 2, examRow.center().y());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, button);
    EXPECT_TRUE(view.IsExpanded(exam(1)));
    EXPECT_EQ(current(), top()) << "the button leaves the selection";
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, button);
    EXPECT_FALSE(view.IsExpanded(exam(1)));
    // A click on the caption selects; a double click unfolds.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, examRow.center());
    EXPECT_EQ(current(), exam(1));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, examRow.center());
    EXPECT_TRUE(view.IsExpanded(exam(1)));
    EXPECT_EQ(ExplorerModel::NodeOf(view.indexAt(examRow.center() + QPoint(0, view.RowHeight()))), block(1, 0));
    // Below the last row there is no node.
    view.SetExpanded(top(), false);
    // With the file folded there is one row, so a point three rows down hits nothing.
    EXPECT_FALSE(view.indexAt(QPoint(60, 3 * view.RowHeight())).isValid());
}

TEST(ExplorerView, EnterAndExitOnEveryFocusChange)
{
    QWidget window;
    // The window owns the view and deletes it.
    auto *view = new ExplorerView(&window);
    QSignalSpy enters(view, &ExplorerView::OnEnter);
    QSignalSpy exits(view, &ExplorerView::OnExit);
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QFocusEvent focusOut(QEvent::FocusOut, Qt::MouseFocusReason);
    // Focus events are sent straight to the view in the order in, out, in, so two enters and one
    // exit are expected.
    QApplication::sendEvent(view, &focusIn);
    QApplication::sendEvent(view, &focusOut);
    QApplication::sendEvent(view, &focusIn);
    EXPECT_EQ(enters.count(), 2);
    EXPECT_EQ(exits.count(), 1);
}
