/*
 * Checks the frame that lets a candidate build a tree or a list (question kinds 4 and 5) by moving
 * choices from a source control into a target control with buttons, drops and keys. The tests
 * check points, response text, saved response bytes and how those bytes restore, reset and survive
 * damage. The shared fixture's show and save drive the frame, each show replacing the shown
 * question. FreshAnswerPicture draws the expected answer picture on its own so that it can be
 * compared pixel for pixel with the frame's. The large-case tests check that each candidate step
 * touches only its own nodes, and that showing and hiding the answer leaves the controls as they
 * were.
 */
#include "ViewFrameFixtures.h"

#include <CreateTreeViewFrameUnit.h>
#include <OXAPictures.h>
#include <OXAQuestions.h>
#include <QuestionLayouts.h>
#include <QuestionView.h>
#include <TreeNodeImages.h>
#include <TreePicturePainter.h>
#include <TreeViewEx.h>

#include <ByteBuilder.h>
#include <ShownTree.h>

#include <QApplication>
#include <QCoreApplication>
#include <QSet>
#include <QSignalSpy>
#include <QBuffer>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include <array>
#include <functional>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace ViewFrameFixtures;

namespace {

// Builds a kind-4 question with a four-node structure and three choices. The third node field is
// false only for Animals, the node the first test expects to take no choices.
std::unique_ptr<TTreeQuestion> animalQuestion(quint8 dragType)
{
    auto question = std::make_unique<TTreeQuestion>(4);
    question->SetComplexity(5);
    question->SetDragType(dragType);
    question->SetStructureTitle(u"Animal kingdom"_s);
    question->SetChoicesTitle(u"Animals"_s);
    TreeQuestionStructure structure;
    structure.Nodes = {{u"Animals"_s, 0, false, -1}, {u"Mammals"_s, 2, true, 0}, {u"Birds"_s, 2, true, 0},
                       {u"Reptiles"_s, 6, true, 0}};
    structure.Choices = {u"Dog"_s, u"Eagle"_s, u"Snake"_s};
    question->SetQuestionData(WriteTreeQuestionStructure(structure));
    TreeQuestionAnswer answer;
    // Drag type 0 stores the answer as one node per choice, any other type as a list of choices
    // per node. Both fields hold the same placement: Dog under Mammals (node 1), Eagle under Birds
    // (2), Snake under Reptiles (3).
    answer.Form = dragType == 0 ? TreeAnswerForm::NodePerChoice : TreeAnswerForm::ChoicesPerNode;
    answer.NodeOfChoice = {1, 2, 3};
    // Indexed by node: Animals takes nothing, then each class takes the one choice whose index
    // matches.
    answer.ChoicesOfNode = {{}, {0}, {1}, {2}};
    question->SetAnswerData(WriteTreeQuestionAnswer(answer));
    QuestionTextBlocks blocks;
    blocks.QuestionText = richText(u"Place every animal under its class."_s);
    blocks.Explanation = richText(u"Snakes are reptiles."_s);
    question->SetQuestionText(WriteQuestionTextBlocks(blocks));
    return question;
}

// Builds a kind-5 question with no tree structure, only four steps; the correct order is the steps
// as listed, 0 to 3.
std::unique_ptr<TTreeQuestion> listQuestion(bool reorderOnly)
{
    auto question = std::make_unique<TTreeQuestion>(5);
    question->SetComplexity(6);
    question->SetReorderOnly(reorderOnly);
    question->SetStructureTitle(u"Your list"_s);
    question->SetChoicesTitle(u"Steps"_s);
    TreeQuestionStructure structure;
    structure.IsTreeForm = false;
    structure.Choices = {u"Plan"_s, u"Build"_s, u"Test"_s, u"Ship"_s};
    question->SetQuestionData(WriteTreeQuestionStructure(structure));
    TreeQuestionAnswer answer;
    // reorderOnly selects the CorrectOrder form, in which the candidate only reorders the given
    // list; otherwise the candidate builds the list from the choices.
    answer.Form = reorderOnly ? TreeAnswerForm::CorrectOrder : TreeAnswerForm::CorrectList;
    answer.Order = {0, 1, 2, 3};
    question->SetAnswerData(WriteTreeQuestionAnswer(answer));
    QuestionTextBlocks blocks;
    blocks.QuestionText = richText(u"Put the steps in order."_s);
    question->SetQuestionText(WriteQuestionTextBlocks(blocks));
    return question;
}

// The answer section's picture of a question drawn afresh, as CreateAnswerPicture draws it at
// width 500 with open folders (or closed ones), through a tree painter of its own.
class FreshAnswerPicture
{
public:
    // m_host is declared before m_painter, so it is already constructed when the painter receives
    // its address; swapping the two members would pass a widget that does not yet exist.
    FreshAnswerPicture()
        : m_painter(&m_host)
    {
        m_painter.SetNodeImages(TreeNodeImages());
    }

    // Converting to RGB32 lets the == comparisons in the tests compare pixels whatever format each
    // picture was produced in.
    QImage draw(const TTreeQuestion &question, bool showOpenFolders = true)
    {
        TreeAnswerPictureOptions wide;
        wide.width = 500;
        wide.showOpenFolders = showOpenFolders;
        // Draws the picture without the candidate's answer, so the result depends only on the
        // question and its stored answer data.
        wide.drawWithoutAnswer = true;
        return CreateAnswerPicture(question, question.AnswerData(), m_painter, wide).convertToFormat(QImage::Format_RGB32);
    }

private:
    QWidget m_host;
    TreePicturePainter m_painter;
};

// Returns only the root's direct children, in order. In a tree question's target these are the
// structure's top nodes, not the placed choices beneath them.
QStringList topCaptions(TTreeViewEx *tree)
{
    QStringList captions;
    for (int i = 0; i < tree->RootNode()->ChildCount(); ++i)
        captions.append(tree->RootNode()->Child(i)->Data.Caption);
    return captions;
}

class CreateTreeViewFrameTest : public ShownViewFrameTest<TCreateTreeViewFrame>
{
protected:
    CreateTreeViewFrameTest()
        : ShownViewFrameTest({760, 560}, u"Question 1"_s, true)
    {
    }

    // The ASSERT returns from this helper only, not from the calling test, so a missing caption
    // leaves the focus unchanged and the test goes on to report what follows.
    void focus(TTreeViewEx *tree, const QString &caption)
    {
        TVirtualNode *node = nodeWithCaption(tree, caption);
        ASSERT_NE(node, nullptr);
        tree->SetFocusedNode(node);
    }

    // Looks the button up by object name; a wrong name gives null, and the caller then
    // dereferences it.
    QPushButton *button(const char *name) { return frame->findChild<QPushButton *>(QLatin1StringView(name)); }

};

} // namespace

TEST_F(CreateTreeViewFrameTest, PlacingThroughTheButtonsAndRestoringTheResponse)
{
    auto question = animalQuestion(0);
    show(question.get());
    EXPECT_EQ(frame->findChild<QLabel *>(u"stTarget"_s)->text(), u"Animal kingdom"_s);
    EXPECT_FALSE(button("cmdMove")->isEnabled());  // Animals takes no choices
    // The target starts with its first node, Animals, focused; only after a choice and a node that
    // takes choices are both focused does Move become enabled.
    focus(frame->SourceTree(), u"Eagle"_s);
    focus(frame->TargetTree(), u"Birds"_s);
    ASSERT_TRUE(button("cmdMove")->isEnabled());
    QTest::mouseClick(button("cmdMove"), Qt::LeftButton);
    focus(frame->SourceTree(), u"Snake"_s);
    focus(frame->TargetTree(), u"Mammals"_s);
    QTest::mouseClick(button("cmdMove"), Qt::LeftButton);
    EXPECT_EQ(topCaptions(frame->SourceTree()), QStringList({u"Dog"_s}));
    // After a move the newly placed choice holds the target's focus, which is why Remove becomes
    // enabled.
    EXPECT_EQ(frame->TargetTree()->FocusedNode()->Data.Caption, u"Snake"_s);
    EXPECT_TRUE(button("cmdRemove")->isEnabled());
    EXPECT_EQ(frame->GetEarnedPoints(), 0);  // sum 1 - 1
    EXPECT_EQ(frame->GetResponseText(), u"[Create a Tree]"_s);

    const QByteArray saved = save();
    // Snake, focused, is the third node of the tree: Animals, Mammals, Snake, Birds, Eagle, Reptiles.
    EXPECT_EQ(saved, ByteBuilder().int32(3).int32(-1).int32(2).int32(1).int32(2).int32(0).boolean(true).data());
    question.reset();  // the Manager frees the question at once

    // A separate but identical question restored from the saved bytes must save the same bytes
    // again: 4 structure nodes plus the 2 placed choices make 6.
    auto again = animalQuestion(0);
    show(again.get(), &saved);
    EXPECT_EQ(save(), saved);
    EXPECT_EQ(frame->TargetTree()->FocusedNode()->Data.Caption, u"Snake"_s);
    EXPECT_EQ(frame->TargetTree()->TotalCount(), 6);

    // Reset takes the placed choices out again and returns them to the source in their original
    // order, leaving only the 4 structure nodes.
    frame->ResetResponse();
    EXPECT_EQ(frame->TargetTree()->TotalCount(), 4);
    EXPECT_EQ(topCaptions(frame->SourceTree()), QStringList({u"Dog"_s, u"Eagle"_s, u"Snake"_s}));
    EXPECT_EQ(frame->GetResponseSummary(), QString());
}

TEST_F(CreateTreeViewFrameTest, DropsAndCollapse)
{
    // Drag type 1 lets a choice be placed more than once, so dropping Dog twice adds two nodes and
    // the source still lists all three choices.
    auto question = animalQuestion(1);
    show(question.get());
    TTreeViewEx *target = frame->TargetTree();
    TTreeViewEx *source = frame->SourceTree();
    focus(source, u"Dog"_s);
    frame->DropNode(source, target, nodeWithCaption(target, u"Mammals"_s));
    focus(source, u"Dog"_s);
    frame->DropNode(source, target, nodeWithCaption(target, u"Reptiles"_s));
    EXPECT_EQ(target->TotalCount(), 6);
    EXPECT_EQ(topCaptions(source).size(), 3);  // multiple instance: the choices stay
    // Dragging the Dog under Mammals back onto the choices removes that one.
    target->SetFocusedNode(nodeWithCaption(target, u"Mammals"_s)->Child(0));
    frame->DropNode(target, source, nullptr);
    EXPECT_EQ(target->TotalCount(), 5);
    EXPECT_EQ(nodeWithCaption(target, u"Mammals"_s)->ChildCount(), 0);

    // The button's label follows the focused node's state: Collapse while it is expanded, Expand
    // once collapsed.
    QPushButton *collapse = button("cmdCollapseExpand");
    focus(target, u"Reptiles"_s);
    EXPECT_EQ(collapse->text(), u"Collapse"_s);
    QTest::mouseClick(collapse, Qt::LeftButton);
    EXPECT_FALSE(target->Expanded(nodeWithCaption(target, u"Reptiles"_s)));
    EXPECT_EQ(collapse->text(), u"Expand"_s);
    QTest::mouseClick(collapse, Qt::LeftButton);
    EXPECT_TRUE(target->Expanded(nodeWithCaption(target, u"Reptiles"_s)));
}

TEST_F(CreateTreeViewFrameTest, BuildListWithDoubleClicksDeleteKeyAndOrderButtons)
{
    auto question = listQuestion(false);
    show(question.get());
    // A list has no folds, so the collapse button is hidden and the up and down buttons are shown
    // instead.
    EXPECT_FALSE(frame->findChild<QPushButton *>(u"cmdCollapseExpand"_s)->isVisible());
    EXPECT_TRUE(frame->findChild<QWidget *>(u"pnlUpDownButtonHolder"_s)->isVisible());
    TTreeViewEx *target = frame->TargetTree();
    TTreeViewEx *source = frame->SourceTree();
    // Each move appends at the end of the target, so the list shows the steps in the order they
    // were moved, not in their source order.
    for (const QString &step : {u"Build"_s, u"Plan"_s, u"Test"_s}) {
        focus(source, step);
        QTest::mouseClick(button("cmdMove"), Qt::LeftButton);
    }
    EXPECT_EQ(topCaptions(target), QStringList({u"Build"_s, u"Plan"_s, u"Test"_s}));
    focus(target, u"Plan"_s);
    QTest::mouseClick(frame->findChild<QToolButton *>(u"sbUp"_s), Qt::LeftButton);
    EXPECT_EQ(topCaptions(target), QStringList({u"Plan"_s, u"Build"_s, u"Test"_s}));
    EXPECT_EQ(frame->GetEarnedPoints(), 4);  // pairs (Plan, Build) and (Build, Test) of 3: Round(2 / 3 * 6)
    focus(target, u"Test"_s);
    // The key press reaches the tree only while its window is active and the tree has the focus;
    // without these two lines Delete would be lost.
    QApplication::setActiveWindow(&host);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Delete);
    EXPECT_EQ(topCaptions(target), QStringList({u"Plan"_s, u"Build"_s}));
    // The deleted step goes back to the end of the source, after Ship, not to its original place.
    EXPECT_EQ(topCaptions(source), QStringList({u"Ship"_s, u"Test"_s}));

    const QByteArray saved = save();
    auto again = listQuestion(false);
    show(again.get(), &saved);
    EXPECT_EQ(topCaptions(target), QStringList({u"Plan"_s, u"Build"_s}));
    EXPECT_EQ(save(), saved);
}

TEST_F(CreateTreeViewFrameTest, ReorderOnlyShowsOneList)
{
    // Reorder-only shows just the source list; the candidate reorders it in place with the up and
    // down buttons.
    auto question = listQuestion(true);
    show(question.get());
    EXPECT_FALSE(frame->TargetTree()->isVisible());
    EXPECT_FALSE(button("cmdMove")->isVisible());
    focus(frame->SourceTree(), u"Ship"_s);
    QTest::mouseClick(frame->findChild<QToolButton *>(u"sbUp"_s), Qt::LeftButton);
    EXPECT_EQ(topCaptions(frame->SourceTree()), QStringList({u"Plan"_s, u"Build"_s, u"Ship"_s, u"Test"_s}));
    EXPECT_EQ(frame->GetEarnedPoints(), 2);  // only (Plan, Build) of 3 pairs
    // Reset restores the original order, Plan, Build, Test, Ship; moving Plan down then gives
    // Build, Plan, Test, Ship.
    frame->ResetResponse();
    focus(frame->SourceTree(), u"Plan"_s);
    QTest::mouseClick(frame->findChild<QToolButton *>(u"sbDown"_s), Qt::LeftButton);
    EXPECT_EQ(topCaptions(frame->SourceTree()), QStringList({u"Build"_s, u"Plan"_s, u"Test"_s, u"Ship"_s}));
}

TEST_F(CreateTreeViewFrameTest, AnswerModeShowsThePictureAndLocksTheTrees)
{
    auto question = animalQuestion(0);
    show(question.get());
    focus(frame->SourceTree(), u"Dog"_s);
    focus(frame->TargetTree(), u"Mammals"_s);
    // Showing the answer swaps the answer area for the explanation pane, which holds the picture
    // and text headed by the structure title.
    QTest::mouseClick(frame->ShowAnswerButton(), Qt::LeftButton);
    EXPECT_TRUE(frame->ShowAnswer());
    EXPECT_TRUE(frame->ExplanationPane()->isVisible());
    EXPECT_FALSE(frame->AnswerArea()->isVisible());
    EXPECT_EQ(frame->ShowAnswerButton()->text(), u"Hide Answer"_s);
    EXPECT_EQ(frame->AnswerPicture().width(), 501);
    // The picture must be taller than three rows at 18 pixels each, so it is expected to hold more
    // than the three placed choices.
    EXPECT_GT(frame->AnswerPicture().height(), 3 * 18);
    EXPECT_TRUE(frame->ExplanationPane()->toPlainText().contains(u"Animal kingdom:"_s));
    // A move while the answer shows changes nothing: after hiding, the target still has its 4
    // nodes. The same focus then places Dog, giving 5, so the focus survived the round trip.
    frame->cmdMoveClick();
    frame->SetShowAnswer(false);
    EXPECT_TRUE(frame->AnswerArea()->isVisible());
    EXPECT_EQ(frame->TargetTree()->TotalCount(), 4);
    frame->cmdMoveClick();
    EXPECT_EQ(frame->TargetTree()->TotalCount(), 5);
}

TEST_F(CreateTreeViewFrameTest, AnswerPictureIsTheQuestionsAnswerPictureAtWidth500)
{
    // Drag type 1 with Dog named twice under Mammals, and a tree whose answer is not stored yet.
    auto repeated = animalQuestion(1);
    // Lists Dog twice under Mammals, a case the NodePerChoice form cannot express.
    TreeQuestionAnswer twice;
    twice.Form = TreeAnswerForm::ChoicesPerNode;
    twice.ChoicesOfNode = {{}, {0, 0}, {1}, {2}};
    repeated->SetAnswerData(WriteTreeQuestionAnswer(twice));
    auto unanswered = animalQuestion(0);
    // Empty answer data covers a question whose answer has not been stored.
    unanswered->SetAnswerData({});
    auto unansweredList = listQuestion(false);
    unansweredList->SetAnswerData({});
    std::vector<std::pair<const char *, std::unique_ptr<TTreeQuestion>>> cases;
    cases.emplace_back("tree, one place per choice", animalQuestion(0));
    cases.emplace_back("tree, choices per node", animalQuestion(1));
    cases.emplace_back("tree, a choice named twice", std::move(repeated));
    cases.emplace_back("tree without answer", std::move(unanswered));
    cases.emplace_back("built list", listQuestion(false));
    cases.emplace_back("reorder only", listQuestion(true));
    cases.emplace_back("list without answer", std::move(unansweredList));
    FreshAnswerPicture fresh;
    for (const auto &[name, question] : cases) {
        SCOPED_TRACE(name);
        // The third argument shows the question with its answer, so the picture is built at once
        // for comparison.
        show(question.get(), nullptr, true);
        const QImage shown = frame->AnswerPicture().convertToFormat(QImage::Format_RGB32);
        const QImage expected = fresh.draw(*question);
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(shown.width(), 501);
        EXPECT_TRUE(shown == expected) << "frame " << shown.width() << "x" << shown.height() << ", routine "
                                       << expected.width() << "x" << expected.height();
    }

    // The answer section's folder under which Snake sits is drawn open, unlike the printed one.
    auto tree = animalQuestion(0);
    show(tree.get(), nullptr, true);
    // The frame draws open folders, so the closed-folder drawing of the same question must differ.
    EXPECT_FALSE(frame->AnswerPicture().convertToFormat(QImage::Format_RGB32) == fresh.draw(*tree, false));
}

TEST_F(CreateTreeViewFrameTest, AnswerPictureIsPreparedOnlyWhileTheAnswerShows)
{
    // The frame's hidden tree that holds the picture's rows, the only one before the test's own.
    TTreeViewEx *pictureRows = nullptr;
    // Scans the top-level widgets for the hidden tree named tvRender and asserts that exactly one
    // exists, so the row counts below come from the frame's own renderer.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->objectName() == u"tvRender"_s) {
            ASSERT_EQ(pictureRows, nullptr);
            pictureRows = qobject_cast<TTreeViewEx *>(window);
        }
    }
    ASSERT_NE(pictureRows, nullptr);
    // Counting rowsInserted shows whether the renderer was ever filled, not just whether it is
    // empty at the moment.
    QSignalSpy filled(pictureRows->model(), &QAbstractItemModel::rowsInserted);
    FreshAnswerPicture fresh;
    const auto shownPicture = [this] { return frame->AnswerPicture().convertToFormat(QImage::Format_RGB32); };
    const QImage treePicture = fresh.draw(*animalQuestion(0));
    const QImage listPicture = fresh.draw(*listQuestion(false));
    // Four structure nodes plus one placed row for each of the three choices.
    constexpr int treeRows = 4 + 3;  // the structure and the three choices placed

    // Shown as the exam window shows a question: the question is freed once shown. Nothing of
    // the answer is made until it is asked for.
    show(animalQuestion(0).get());
    // The temporary question is destroyed at the end of the previous statement, so preparing the
    // answer later must not depend on it being alive.
    EXPECT_EQ(pictureRows->TotalCount(), 0);
    EXPECT_TRUE(frame->ExplanationPane()->document()->isEmpty());
    EXPECT_EQ(filled.count(), 0);
    frame->SetShowAnswer(true);
    EXPECT_EQ(pictureRows->TotalCount(), treeRows);
    EXPECT_TRUE(frame->ExplanationPane()->toPlainText().contains(u"Animal kingdom:"_s));
    EXPECT_TRUE(shownPicture() == treePicture);
    EXPECT_GT(filled.count(), 0);

    // Hidden, the picture lets go of its rows (the candidate's lists take theirs again); shown
    // again, it is prepared again, the same picture.
    frame->SetShowAnswer(false);
    EXPECT_EQ(pictureRows->TotalCount(), 0);
    EXPECT_TRUE(frame->ExplanationPane()->document()->isEmpty());
    frame->SetShowAnswer(true);
    EXPECT_EQ(pictureRows->TotalCount(), treeRows);
    EXPECT_TRUE(frame->ExplanationPane()->toPlainText().contains(u"Animal kingdom:"_s));
    EXPECT_TRUE(shownPicture() == treePicture);
    frame->SetShowAnswer(false);
    // Records the fills so far, so the next question can be checked for not filling the renderer
    // when it is shown.
    const qsizetype fills = filled.count();

    // The next question lets the rows go; its picture is the fresh one of its own rows.
    show(listQuestion(false).get());
    EXPECT_EQ(pictureRows->TotalCount(), 0);
    EXPECT_EQ(filled.count(), fills);
    // Asking for the picture builds it on demand even while the answer is hidden, which is why the
    // list's four rows appear only after this call.
    EXPECT_TRUE(shownPicture() == listPicture);
    EXPECT_EQ(pictureRows->TotalCount(), 4);

    // Shown with its answer, as after the end of the exam: prepared at once.
    show(animalQuestion(0).get(), nullptr, true);
    EXPECT_TRUE(frame->ExplanationPane()->isVisible());
    EXPECT_EQ(pictureRows->TotalCount(), treeRows);
    EXPECT_TRUE(shownPicture() == treePicture);
}

TEST_F(CreateTreeViewFrameTest, QuestionPaneHeightAndDamagedResponse)
{
    auto question = listQuestion(false);
    // These bytes are not a valid response for this question; the frame is expected to reject
    // them, leaving the response unanswered and the target empty.
    const QByteArray damaged = ByteBuilder().int32(2).int32(1).int32(1).int32(0).int32(0).boolean(true);
    show(question.get(), &damaged);
    EXPECT_FALSE(frame->State().Answered());
    EXPECT_EQ(frame->TargetTree()->TotalCount(), 0);
    // The question pane starts at 140 pixels, and SetQuestionPaneHeight resizes it directly.
    EXPECT_EQ(frame->QuestionPaneHeight(), 140);
    // The pane above the splitter has no bottom margin under the question text.
    EXPECT_EQ(frame->QuestionPane()->Margins(), QMargins(10, 8, 10, 0));
    frame->SetQuestionPaneHeight(200);
    EXPECT_EQ(frame->QuestionPane()->height(), 200);
}

TEST_F(CreateTreeViewFrameTest, TreesWithoutTheFocusStillShowTheirSelection)
{
    // The first node of each tree is selected when the question shows; the buttons act on it
    // whichever control has the focus, so both trees show it.
    QApplication::setActiveWindow(&host);
    for (const bool isTree : {true, false}) {
        SCOPED_TRACE(isTree ? "tree" : "list");
        std::unique_ptr<TTreeQuestion> question = isTree ? animalQuestion(0) : listQuestion(false);
        show(question.get());
        // A list's target starts empty, so one step is moved first to give it a focused node;
        // Build is then focused in the source.
        if (!isTree) {
            focus(frame->SourceTree(), u"Plan"_s);
            frame->cmdMoveClick();
            focus(frame->SourceTree(), u"Build"_s);
        }
        frame->QuestionPane()->setFocus();
        ASSERT_TRUE(frame->QuestionPane()->hasFocus());
        for (TTreeViewEx *tree : {frame->TargetTree(), frame->SourceTree()}) {
            SCOPED_TRACE(tree->objectName().toStdString());
            TVirtualNode *node = tree->FocusedNode();
            ASSERT_NE(node, nullptr);
            const QImage image = tree->grab().toImage();
            // The grab covers the whole widget, frame included, so the text rectangle is shifted
            // by the viewport's position. The pixel just inside the right end of the text, half a
            // node high, lies on the highlight and not on glyphs.
            const QRect text = tree->NodeTextRect(node).translated(tree->viewport()->pos());
            const QColor painted = image.pixel(text.right() - 2, text.top() + node->NodeHeight() / 2);
            EXPECT_EQ(painted, tree->palette().color(QPalette::Inactive, QPalette::Highlight));
            EXPECT_NE(painted, tree->palette().color(QPalette::Base));
        }
    }
}

TEST_F(CreateTreeViewFrameTest, Gallery)
{
    // Each kind once answered in part, then with its answer shown in place of the answer area.
    const auto expectAnswerShown = [this] {
        EXPECT_TRUE(frame->ShowAnswer());
        EXPECT_TRUE(frame->ExplanationPane()->isVisible());
        EXPECT_FALSE(frame->AnswerArea()->isVisible());
        EXPECT_EQ(frame->AnswerPicture().width(), 501);
    };
    auto tree = animalQuestion(0);
    show(tree.get());
    focus(frame->SourceTree(), u"Eagle"_s);
    focus(frame->TargetTree(), u"Birds"_s);
    frame->cmdMoveClick();
    // saveShot stores a screenshot of the host window under the given name for visual inspection.
    saveShot(host, "tree-kind4");
    EXPECT_EQ(topCaptions(frame->SourceTree()), (QStringList{u"Dog"_s, u"Snake"_s}));
    EXPECT_EQ(frame->TargetTree()->TotalCount(), 5);
    frame->SetShowAnswer(true);
    saveShot(host, "tree-kind4-answer");
    expectAnswerShown();

    auto list = listQuestion(false);
    // The third argument, false, shows the question without its answer, so the previous question's
    // shown answer does not carry over.
    show(list.get(), nullptr, false);
    focus(frame->SourceTree(), u"Plan"_s);
    frame->cmdMoveClick();
    saveShot(host, "tree-kind5-list");
    EXPECT_EQ(topCaptions(frame->SourceTree()), (QStringList{u"Build"_s, u"Test"_s, u"Ship"_s}));
    EXPECT_EQ(topCaptions(frame->TargetTree()), QStringList{u"Plan"_s});
    frame->SetShowAnswer(true);
    saveShot(host, "tree-kind5-list-answer");
    expectAnswerShown();

    auto reorder = listQuestion(true);
    show(reorder.get(), nullptr, false);
    saveShot(host, "tree-kind5-reorder");
    EXPECT_TRUE(frame->AnswerArea()->isVisible());
    frame->SetShowAnswer(true);
    saveShot(host, "tree-kind5-reorder-answer");
    expectAnswerShown();
}

namespace {

// A tree of 300 structure nodes, its answer picture many times the pane's height.
std::unique_ptr<TTreeQuestion> longTreeQuestion()
{
    // Has no answer data; only the picture's length matters here.
    auto question = std::make_unique<TTreeQuestion>(4);
    question->SetStructureTitle(u"Long tree"_s);
    TreeQuestionStructure structure;
    for (int i = 0; i < 300; ++i)
        structure.Nodes.append(TreeNode{u"Node %1"_s.arg(i), i % 3, true, i % 10 == 0 ? -1 : i - 1});
    structure.Choices = {u"Only"_s};
    question->SetQuestionData(WriteTreeQuestionStructure(structure));
    return question;
}

// Where the answer picture of the given size stands in the pane's document, in its pixels.
QRect answerPictureRect(QuestionView *pane, QSize size)
{
    QTextDocument *document = pane->document();
    const QString text = document->toRawText();
    // Inline objects such as images appear in the raw text as the object replacement character;
    // characters with no object format are skipped.
    for (qsizetype at = text.indexOf(QChar::ObjectReplacementCharacter); at >= 0;
         at = text.indexOf(QChar::ObjectReplacementCharacter, at + 1)) {
        QTextCursor cursor(document);
        cursor.setPosition(int(at));
        // With the anchor before the character and the position after it, charFormat reports the
        // format of that character itself.
        cursor.setPosition(int(at) + 1, QTextCursor::KeepAnchor);
        if (cursor.charFormat().objectType() == QTextFormat::NoObject)
            continue;
        // Moves back before the object so cursorRect gives its left edge. That rectangle is in
        // viewport coordinates, so adding the scroll values gives document coordinates.
        cursor.setPosition(int(at));
        const QPoint scrolled(pane->horizontalScrollBar()->value(), pane->verticalScrollBar()->value());
        return QRect(pane->cursorRect(cursor).topLeft() + scrolled, size);
    }
    return {};
}

// The pixels of the picture in view in shown, a grab of the pane's viewport, that differ from
// the whole picture's.
qsizetype differingFromWhole(const QImage &shown, QuestionView *pane, const QRect &pictureRect, const QImage &whole)
{
    const QPoint offset(pane->horizontalScrollBar()->value(), pane->verticalScrollBar()->value());
    // Subtracting the scroll offset turns the document rectangle into viewport coordinates, which
    // are clipped to the grab.
    const QRect inView = QRect(pictureRect.topLeft() - offset, whole.size()) & shown.rect();
    if (inView.isEmpty())
        return -1;
    const QImage part = shown.copy(inView);
    // Maps the visible part back into the picture. For example, with the picture at document top
    // 50 and the view scrolled to 1000, viewport row 0 is picture row 950.
    const QImage expected = whole.copy(inView.translated(offset - pictureRect.topLeft()));
    qsizetype differing = 0;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x)
            differing += part.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
    return differing;
}

} // namespace

TEST_F(CreateTreeViewFrameTest, AnswerPictureOfALongTreeIsPaintedAPartAtATimeWhereTheSectionScrolls)
{
    const std::unique_ptr<TTreeQuestion> question = longTreeQuestion();
    show(question.get(), nullptr, true);
    const QImage whole = frame->AnswerPicture().convertToFormat(QImage::Format_RGB32);
    // More than 16 pixels for each of the 300 rows guarantees that the picture is many times
    // taller than the pane.
    ASSERT_GT(whole.height(), 300 * 16);

    QuestionView *pane = frame->ExplanationPane();
    const QRect pictureRect = answerPictureRect(pane, whole.size());
    ASSERT_FALSE(pictureRect.isNull());
    // Scrolls to one third down the picture and to 200 pixels above its end, so each grab holds
    // only a slice of the picture.
    for (const int middle : {whole.height() / 3, whole.height() - 200}) {
        SCOPED_TRACE(middle);
        pane->verticalScrollBar()->setValue(pictureRect.top() + middle);
        // Where the part cuts a row too: its dotted tree lines keep the phase of the whole.
        const QImage shown = pane->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(differingFromWhole(shown, pane, pictureRect, whole), 0);
    }
}

// Show Answer opens the pane at its top, and the pane, which lies below the question in its
// window, draws the whole picture in view as the window paints it, wherever it scrolls.
TEST_F(CreateTreeViewFrameTest, ShowAnswerOpensThePaneAtItsTopWithThePictureDrawnWholeInItsWindow)
{
    const std::unique_ptr<TTreeQuestion> question = longTreeQuestion();
    show(question.get());
    frame->SetShowAnswer(true);
    // Processes pending events so that the pane's layout and scroll range are settled before they
    // are read.
    QCoreApplication::processEvents();
    QuestionView *pane = frame->ExplanationPane();
    ASSERT_TRUE(pane->isVisible());
    EXPECT_EQ(pane->verticalScrollBar()->value(), 0);
    EXPECT_GT(pane->verticalScrollBar()->maximum(), 0);

    const QImage whole = frame->AnswerPicture().convertToFormat(QImage::Format_RGB32);
    const QRect pictureRect = answerPictureRect(pane, whole.size());
    ASSERT_FALSE(pictureRect.isNull());
    const QRect viewport(pane->viewport()->mapTo(&host, QPoint(0, 0)), pane->viewport()->size());
    // A viewport top above zero confirms that the pane sits below something else in the window.
    ASSERT_GT(viewport.top(), 0);
    // Checks the pane's top, the picture's middle and the furthest scroll.
    for (const int top : {0, pictureRect.top() + whole.height() / 2, pane->verticalScrollBar()->maximum()}) {
        SCOPED_TRACE(top);
        pane->verticalScrollBar()->setValue(top);
        // Painted as the window paints it, into its backing store (a grab paints otherwise).
        pane->viewport()->repaint();
        // Grabs the window from the screen, so the pixels are those the window composed, not a
        // fresh paint of the viewport alone.
        const QImage window = host.screen()->grabWindow(host.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(differingFromWhole(window.copy(viewport), pane, pictureRect, whole), 0);
    }
}

namespace {

// A tree question of 60 structure nodes a few levels deep and 300 choices, or a list
// question of 300 steps; some captions wrap.
std::unique_ptr<TTreeQuestion> largeQuestion(quint8 kind, quint8 dragType, bool reorderOnly)
{
    // Kind 4 builds a tree question, and any other kind a list question, by IsTreeForm.
    auto question = std::make_unique<TTreeQuestion>(kind);
    question->SetComplexity(10);
    question->SetDragType(dragType);
    question->SetReorderOnly(reorderOnly);
    TreeQuestionStructure structure;
    structure.IsTreeForm = kind == 4;
    TreeQuestionAnswer answer;
    if (kind == 4) {
        for (qint32 i = 0; i < 60; ++i)
            structure.Nodes.append({u"Node %1"_s.arg(i), i % 2 == 0 ? 2 : 6, i % 5 != 0, i % 6 == 0 ? -1 : i - 1 - i % 3});
        answer.Form = dragType == 0 ? TreeAnswerForm::NodePerChoice : TreeAnswerForm::ChoicesPerNode;
        for (qint32 c = 0; c < 300; ++c)
            answer.NodeOfChoice.append(c % 60);
        answer.ChoicesOfNode.resize(60);
    } else {
        answer.Form = reorderOnly ? TreeAnswerForm::CorrectOrder : TreeAnswerForm::CorrectList;
    }
    for (qint32 c = 0; c < 300; ++c) {
        // Every seventh caption is long enough to wrap, so wrapped rows are exercised too.
        structure.Choices.append(c % 7 == 0 ? u"Choice %1, long enough to wrap in the list"_s.arg(c)
                                            : u"Choice %1"_s.arg(c));
        if (kind == 5)
            answer.Order.append(c);
    }
    question->SetQuestionData(WriteTreeQuestionStructure(structure));
    question->SetAnswerData(WriteTreeQuestionAnswer(answer));
    return question;
}

// The nodes a control shows, their heights and shading left out.
QList<ShownNode> shownWithoutHeights(TTreeViewEx *view)
{
    QList<ShownNode> nodes = shownNodes(view);
    for (ShownNode &node : nodes) {
        node.height = 0;
        node.shaded = false;
    }
    return nodes;
}

// The nodes a control filled from the item tree shows.
QList<ShownNode> itemsShown(const ItemTree &tree)
{
    QList<ShownNode> nodes;
    for (const TreeItem *item : tree.Items()) {
        int level = 0;
        for (const TreeItem *up = item; up != tree.Root(); up = up->Parent())
            ++level;
        nodes.append({level, item->Caption, item->Tag, item->ImageIndex, item->Fixed, item->AcceptDrop,
                      item->ChildCount() > 0 && item->Expanded, 0, false});
    }
    return nodes;
}

// One candidate action on a large question, with how many node objects it should replace.
struct CandidateStep
{
    const char *name;
    std::function<void(TCreateTreeViewFrame &)> run;
    int nodesGone;  // nodes the step takes out of the two trees
    int nodesNew;   // and puts in
};

// Like the fixture's focus, but names the missing caption in the failure message.
void focusCaption(TTreeViewEx *tree, const QString &caption)
{
    TVirtualNode *node = nodeWithCaption(tree, caption);
    ASSERT_NE(node, nullptr) << caption.toStdString();
    tree->SetFocusedNode(node);
}

// A large question's parameters and the steps taken on it in order.
struct LargeCase
{
    const char *name;
    quint8 kind;
    quint8 dragType;
    bool reorderOnly;
    QList<CandidateStep> steps;
};

QList<LargeCase> largeCases()
{
    // Focuses the choice in the source and, for a tree, the node in the target, then moves; a list
    // passes an empty node.
    const auto place = [](const QString &choice, const QString &node) {
        return [choice, node](TCreateTreeViewFrame &frame) {
            focusCaption(frame.SourceTree(), choice);
            if (!node.isEmpty())
                focusCaption(frame.TargetTree(), node);
            frame.cmdMoveClick();
        };
    };
    // Focuses the dragged caption and drops it on the named node, or on no node when onto is
    // empty.
    const auto drop = [](bool fromSource, const QString &dragged, bool ontoSource, const QString &onto) {
        return [=](TCreateTreeViewFrame &frame) {
            TTreeViewEx *from = fromSource ? frame.SourceTree() : frame.TargetTree();
            TTreeViewEx *to = ontoSource ? frame.SourceTree() : frame.TargetTree();
            focusCaption(from, dragged);
            frame.DropNode(from, to, onto.isEmpty() ? nullptr : nodeWithCaption(to, onto));
        };
    };
    // Focuses a caption, then calls the given command slot on the frame.
    const auto focused = [](bool inSource, const QString &caption, void (TCreateTreeViewFrame::*command)()) {
        return [=](TCreateTreeViewFrame &frame) {
            focusCaption(inSource ? frame.SourceTree() : frame.TargetTree(), caption);
            (frame.*command)();
        };
    };
    return {
        {"tree", 4, 0, false,
         {{"Move", place(u"Choice 10"_s, u"Node 7"_s), 1, 1},
          {"Move another", place(u"Choice 12"_s, u"Node 7"_s), 1, 1},
          {"Drop a choice on a node", drop(true, u"Choice 20"_s, false, u"Node 33"_s), 1, 1},
          {"Drop a placed choice on another node", drop(false, u"Choice 10"_s, false, u"Node 44"_s), 1, 1},
          {"Remove", focused(false, u"Choice 12"_s, &TCreateTreeViewFrame::cmdRemoveClick), 1, 1},
          {"Drop a placed choice back", drop(false, u"Choice 20"_s, true, QString()), 1, 1},
          {"Collapse",
           [](TCreateTreeViewFrame &frame) {
               // Collapsing Node 5 must leave Node 2 expanded and replace no nodes.
               focusCaption(frame.TargetTree(), u"Node 5"_s);
               frame.cmdCollapseExpandClick();
               EXPECT_FALSE(frame.TargetTree()->Expanded(nodeWithCaption(frame.TargetTree(), u"Node 5"_s)));
               EXPECT_TRUE(frame.TargetTree()->Expanded(nodeWithCaption(frame.TargetTree(), u"Node 2"_s)));
           },
           0, 0}}},
        {"tree of many instances", 4, 1, false,
         {{"Move", place(u"Choice 10"_s, u"Node 7"_s), 0, 1},
          {"Drop a choice on a node", drop(true, u"Choice 10"_s, false, u"Node 8"_s), 0, 1},
          {"Remove", focused(false, u"Choice 10"_s, &TCreateTreeViewFrame::cmdRemoveClick), 1, 0}}},
        {"list", 5, 0, false,
         {{"Move", place(u"Choice 150"_s, QString()), 1, 1},
          {"Move another", place(u"Choice 3"_s, QString()), 1, 1},
          {"Move a third", place(u"Choice 299"_s, QString()), 1, 1},
          {"Up", focused(false, u"Choice 299"_s, &TCreateTreeViewFrame::sbUpClick), 0, 0},
          {"Down", focused(false, u"Choice 150"_s, &TCreateTreeViewFrame::sbDownClick), 0, 0},
          {"Reorder by a drop", drop(false, u"Choice 3"_s, false, u"Choice 150"_s), 1, 1},
          {"Remove", focused(false, u"Choice 299"_s, &TCreateTreeViewFrame::cmdRemoveClick), 1, 1}}},
        {"list only reordered", 5, 0, true,
         {{"Up", focused(true, u"Choice 150"_s, &TCreateTreeViewFrame::sbUpClick), 0, 0},
          {"Down", focused(true, u"Choice 1"_s, &TCreateTreeViewFrame::sbDownClick), 0, 0},
          {"Reorder by a drop", drop(true, u"Choice 3"_s, true, u"Choice 281"_s), 1, 1}}},
    };
}

} // namespace

// Each of the candidate's steps on a large tree or list changes the nodes it touches, every
// other node the same object as before; the trees then show the answering state's trees with
// its focus, and the saved response opens afresh to the same response and points.
TEST_F(CreateTreeViewFrameTest, EachStepOnALargeTreeOrListChangesOnlyItsNodes)
{
    // Each case runs on its own freshly shown question; its steps build on one another.
    for (const LargeCase &large : largeCases()) {
        SCOPED_TRACE(large.name);
        auto question = largeQuestion(large.kind, large.dragType, large.reorderOnly);
        show(question.get());
        for (const CandidateStep &step : large.steps) {
            SCOPED_TRACE(step.name);
            // Node pointers from both controls, so a step must replace exactly the counted objects
            // and keep every other one.
            const QSet<TVirtualNode *> before = nodeIdentities(frame->TargetTree()) + nodeIdentities(frame->SourceTree());
            step.run(*frame);
            const QSet<TVirtualNode *> after = nodeIdentities(frame->TargetTree()) + nodeIdentities(frame->SourceTree());
            EXPECT_EQ((before - after).size(), step.nodesGone);
            EXPECT_EQ((after - before).size(), step.nodesNew);

            const QByteArray saved = save();
            // freshHost lives on the stack and owns the frame allocated next, so both are freed at
            // the end of each step.
            QWidget freshHost;
            freshHost.resize(host.size());
            auto *fresh = new TCreateTreeViewFrame(&freshHost);
            fresh->SetShowAnswerButton(true);
            fresh->SetVisible(true);
            freshHost.show();
            // A second frame opened from the saved bytes must save them unchanged and earn the
            // same points.
            showQuestion(*fresh, question.get(), &saved, u"Question 1"_s, false);
            EXPECT_EQ(savedResponse(*fresh), saved);
            EXPECT_EQ(fresh->GetEarnedPoints(), frame->GetEarnedPoints());
            const CreateTreeState &state = frame->State();
            EXPECT_TRUE(sameNodes(shownWithoutHeights(frame->TargetTree()), itemsShown(state.TargetTree())));
            EXPECT_TRUE(sameNodes(shownWithoutHeights(frame->SourceTree()), itemsShown(state.SourceTree())));
            // The controls must show the state's trees with the same focused position.
            EXPECT_EQ(focusedPosition(frame->TargetTree()), state.TargetTree().PositionOf(state.TargetTree().Focused()));
            EXPECT_EQ(focusedPosition(frame->SourceTree()), state.SourceTree().PositionOf(state.SourceTree().Focused()));
        }
    }
}

namespace {

// What the candidate's two controls show and where they stand.
struct ShownAnswering
{
    QList<ShownNode> target;
    QList<ShownNode> source;
    int targetFocus = -1;
    int sourceFocus = -1;
    // Order: target vertical, target horizontal, source vertical, source horizontal.
    std::array<int, 4> scrolled{};
};

// Records nodes, focus positions and the four scroll values of the two controls.
ShownAnswering shownAnswering(TCreateTreeViewFrame &frame)
{
    TTreeViewEx *target = frame.TargetTree();
    TTreeViewEx *source = frame.SourceTree();
    return {shownWithoutHeights(target), shownWithoutHeights(source), focusedPosition(target),
            focusedPosition(source),
            {target->verticalScrollBar()->value(), target->horizontalScrollBar()->value(),
             source->verticalScrollBar()->value(), source->horizontalScrollBar()->value()}};
}

// The frame shows a large case's question with the case's steps taken.
std::unique_ptr<TTreeQuestion> answeredLargeQuestion(TCreateTreeViewFrame &frame, const LargeCase &large)
{
    // Shows the question without its answer and runs every step of the case on it.
    auto question = largeQuestion(large.kind, large.dragType, large.reorderOnly);
    showQuestion(frame, question.get(), nullptr, u"Question 1"_s, false);
    for (const CandidateStep &step : large.steps)
        step.run(frame);
    return question;
}

// Scroll places are compared only on request, since a question shown anew need not keep them.
void expectShownAsBefore(TCreateTreeViewFrame &frame, const ShownAnswering &before, bool withScrollPlaces)
{
    const ShownAnswering after = shownAnswering(frame);
    EXPECT_TRUE(sameNodes(after.target, before.target));
    EXPECT_TRUE(sameNodes(after.source, before.source));
    EXPECT_EQ(after.targetFocus, before.targetFocus);
    EXPECT_EQ(after.sourceFocus, before.sourceFocus);
    if (withScrollPlaces)
        EXPECT_EQ(after.scrolled, before.scrolled);
}

} // namespace

// While the answer shows, the candidate's controls hold no node; hidden again, they come back
// with the same nodes, folds, focused nodes and scroll places, and the answering state keeps
// the same response bytes, points and text throughout.
TEST_F(CreateTreeViewFrameTest, TheAnsweringControlsHoldNothingWhileTheAnswerShowsAndComeBackAsTheyWere)
{
    FreshAnswerPicture fresh;
    for (const LargeCase &large : largeCases()) {
        SCOPED_TRACE(large.name);
        const auto question = answeredLargeQuestion(*frame, large);
        for (TTreeViewEx *tree : {frame->TargetTree(), frame->SourceTree()}) {
            // Scrolls halfway so that restoring the scroll places is a real check.
            tree->verticalScrollBar()->setValue(tree->verticalScrollBar()->maximum() / 2);
            // Within the width a fresh measure gives: the steps above only ever widen a list.
            tree->horizontalScrollBar()->setValue(tree->horizontalScrollBar()->maximum() / 2);
        }
        const ShownAnswering before = shownAnswering(*frame);
        // Index 2 is the source's vertical scroll; the assertion makes sure it actually moved.
        ASSERT_GT(before.scrolled[2], 0);
        const QByteArray saved = save();
        const qint32 points = frame->GetEarnedPoints();
        const QString text = frame->GetResponseText();

        // Two rounds show that toggling the answer does not wear the state down.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            QTest::mouseClick(frame->ShowAnswerButton(), Qt::LeftButton);
            ASSERT_TRUE(frame->ShowAnswer());
            EXPECT_EQ(frame->TargetTree()->TotalCount(), 0);
            EXPECT_EQ(frame->SourceTree()->TotalCount(), 0);
            EXPECT_TRUE(frame->AnswerPicture().convertToFormat(QImage::Format_RGB32) == fresh.draw(*question));
            EXPECT_EQ(save(), saved);
            EXPECT_EQ(frame->GetEarnedPoints(), points);
            EXPECT_EQ(frame->GetResponseText(), text);
            // The commands do nothing while the answer shows.
            frame->cmdMoveClick();
            frame->cmdRemoveClick();
            frame->sbUpClick();
            EXPECT_EQ(frame->TargetTree()->TotalCount(), 0);

            QTest::mouseClick(frame->ShowAnswerButton(), Qt::LeftButton);
            ASSERT_FALSE(frame->ShowAnswer());
            // Hiding the answer refills the controls with the same nodes, focus and scroll places.
            expectShownAsBefore(*frame, before, true);
            EXPECT_EQ(save(), saved);
            EXPECT_EQ(frame->GetEarnedPoints(), points);
        }
    }
}

// A question shown with its answer (the Manager's View Answers) never fills the candidate's
// controls; hiding the answer shows the response as a question shown without it does; a
// response reset meanwhile comes back reset.
TEST_F(CreateTreeViewFrameTest, AQuestionShownWithItsAnswerFillsTheControlsOnlyWhenTheAnswerIsHidden)
{
    for (const LargeCase &large : largeCases()) {
        SCOPED_TRACE(large.name);
        const auto question = answeredLargeQuestion(*frame, large);
        const QByteArray saved = save();
        const qint32 points = frame->GetEarnedPoints();
        // Shows the saved response without the answer to record the reference view.
        show(question.get(), &saved);
        const ShownAnswering answering = shownAnswering(*frame);

        // Shown with its answer, the question leaves both controls empty while keeping the
        // response bytes and points.
        show(question.get(), &saved, true);
        EXPECT_EQ(frame->TargetTree()->TotalCount(), 0);
        EXPECT_EQ(frame->SourceTree()->TotalCount(), 0);
        EXPECT_EQ(save(), saved);
        EXPECT_EQ(frame->GetEarnedPoints(), points);
        frame->SetShowAnswer(false);
        // Compared without scroll places, which a fresh show does not keep.
        expectShownAsBefore(*frame, answering, false);
        EXPECT_EQ(save(), saved);

        frame->SetShowAnswer(true);
        // A reset while the answer shows comes back reset once it is hidden, with all 300 choices
        // in the source.
        frame->ResetResponse();
        frame->SetShowAnswer(false);
        EXPECT_TRUE(sameNodes(shownWithoutHeights(frame->TargetTree()), itemsShown(frame->State().TargetTree())));
        EXPECT_TRUE(sameNodes(shownWithoutHeights(frame->SourceTree()), itemsShown(frame->State().SourceTree())));
        EXPECT_EQ(frame->SourceTree()->TotalCount(), 300);
    }
}
