/*
 * Drives the Designer's tree frame as an author would. The first test builds a create-a-tree
 * question of kind 4 and a build-list question of kind 5, saves the file and reads it back. It
 * then checks the stored titles, node structure and choices, and has a CreateTreeState candidate
 * place the choices to earn the full complexity. The fixture's dialog handler answers each Node
 * dialog from the nodeTexts queue, so a text must be queued before every click that opens that
 * dialog. The second test opens the sample file in a real main window, visits one question of each
 * tree kind for screenshots, and follows the splitter height between the frame collection and the
 * tree frame.
 */
#include "AuthoredFiles.h"

#include <AddNodeFormUnit.h>
#include <ApplicationTitle.h>
#include <CreateTreeAnswerFrameUnit.h>
#include <CreateTreeEditFrameUnit.h>
#include <CreateTreeFrameUnit.h>
#include <CreateTreeState.h>
#include <CreateTreeViewFrameUnit.h>
#include <ExamDocument.h>
#include <MainFormUnit.h>
#include <OXAComponents.h>
#include <OXAQuestions.h>
#include <QuestionLayouts.h>
#include <QuestionTableEditor.h>
#include <RVStyle.h>
#include <Screenshots.h>
#include <TempHome.h>
#include <TreeViewEx.h>

#include <QFile>
#include <QTest>
#include <QTextTable>

#include <gtest/gtest.h>

#include <deque>

using namespace Qt::Literals::StringLiterals;

namespace {

// Searches breadth first from the root and returns the first node whose caption matches, or null
// if none does. The root itself is never compared. When captions repeat, the shallower node wins.
TVirtualNode *nodeNamed(TTreeViewEx *view, const QString &caption)
{
    QList<TVirtualNode *> pending{view->RootNode()};
    while (!pending.isEmpty()) {
        TVirtualNode *parent = pending.takeFirst();
        for (int i = 0; i < parent->ChildCount(); ++i) {
            if (parent->Child(i)->Data.Caption == caption)
                return parent->Child(i);
            pending.append(parent->Child(i));
        }
    }
    return nullptr;
}

// Scans Items() in order and returns the first item with the caption, or null.
TreeItem *itemNamed(const ItemTree &tree, const QString &caption)
{
    for (TreeItem *item : tree.Items()) {
        if (item->Caption == caption)
            return item;
    }
    return nullptr;
}

class TreeAuthoringThroughDesignerTest : public ThroughDesignerTest
{
protected:
    TreeAuthoringThroughDesignerTest()
    {
        // The Node dialog takes the next text of the queue, and the accept flag for nodes.
        fixture.messages.setDialogHandler([this](QDialog &dialog) {
            auto &form = static_cast<TAddNodeForm &>(dialog);
            // An empty queue rejects the dialog, so a Node dialog nobody planned for adds no node.
            if (nodeTexts.empty())
                return int(QDialog::Rejected);
            form.SetText(nodeTexts.front());
            nodeTexts.pop_front();
            // The accept flag is read when each dialog opens, so a test changes acceptsChoices
            // before the click it should affect.
            form.SetCanAccept(acceptsChoices);
            return int(QDialog::Accepted);
        });
    }

    TCreateTreeFrame &treeFrame()
    {
        return *static_cast<TCreateTreeFrame *>(fixture.frames().FrameWidget(FrameSlot::CreateTree));
    }
    void newQuestion(quint8 kind)
    {
        // The choice is queued before NewQuestionCommand runs, so the command finds the kind
        // waiting.
        fixture.host.newQuestionAnswers.push_back(NewQuestionChoice{kind, false});
        file.NewQuestionCommand();
    }
    void typeQuestion(const QString &text)
    {
        TCreateTreeFrame &frame = treeFrame();
        // The caret is put into cell (1, 0) of the editor's first table before the keys are sent,
        // so the text lands in that cell.
        frame.Editor()->PutCaretInCell(frame.Editor()->Table(0), 1, 0);
        QTest::keyClicks(frame.Editor(), text);
    }
    void addChoices(const QStringList &texts)
    {
        for (const QString &text : texts) {
            nodeTexts.push_back(text);
            treeFrame().EditFrame()->cmdAddSClick();
        }
    }
    // Selects a choice and a node (or list entry) on the Answer page and presses Move.
    void move(const QString &choice, const QString &onto)
    {
        TCreateTreeAnswerFrame &answer = *treeFrame().AnswerFrame();
        answer.SourceTree()->SetFocusedNode(nodeNamed(answer.SourceTree(), choice));
        // With an empty target only the source node is focused, and the target tree's focus is
        // left as it was. The list moves below rely on this.
        if (!onto.isEmpty())
            answer.TargetTree()->SetFocusedNode(nodeNamed(answer.TargetTree(), onto));
        answer.cmdMoveClick();
    }

    std::deque<QString> nodeTexts;
    // Defaults to true so that added choices are marked as accepting. The Animals root is added
    // with it false.
    bool acceptsChoices = true;
};

} // namespace

TEST_F(TreeAuthoringThroughDesignerTest, TreeAndListQuestionsAuthoredSavedAndAnsweredForFullPoints)
{
    file.NewFile(u"Trees.oxa"_s, 0);
    ASSERT_TRUE(file.IsOpen());
    // The new questions are added after the existing "Question 1", which is why the saved exam
    // holds three questions.
    file.SelectNode(fixture.node({u"Exam A"_s, u"Question 1"_s}));

    // A create-a-tree question: Animals with Mammals and Birds, two choices placed.
    newQuestion(4);
    ASSERT_TRUE(treeFrame().isVisible());
    typeQuestion(u"Sort the animals."_s);
    ASSERT_TRUE(inspector.type(u"Tree Structure Title"_s, u"Animals"_s));
    ASSERT_TRUE(inspector.type(u"Answer Choices Title"_s, u"Choices"_s));
    TCreateTreeEditFrame &edit = *treeFrame().EditFrame();
    // Animals is added as a node that accepts no choices. The flag goes back to true right after,
    // so Mammals and Birds accept them.
    acceptsChoices = false;
    nodeTexts.push_back(u"Animals"_s);
    edit.cmdAddClick();
    acceptsChoices = true;
    for (const QString &child : {u"Mammals"_s, u"Birds"_s}) {
        edit.TargetTree()->SetFocusedNode(nodeNamed(edit.TargetTree(), u"Animals"_s));
        nodeTexts.push_back(child);
        edit.cmdAddChildClick();
    }
    addChoices({u"Cat"_s, u"Owl"_s});
    treeFrame().PageStrip()->SetTabIndex(TCreateTreeFrame::AnswerPage);
    // Animals refuses choices, so Cat stays in the source tree, as the next line checks.
    move(u"Cat"_s, u"Animals"_s);  // Animals takes no choices
    EXPECT_TRUE(nodeNamed(treeFrame().AnswerFrame()->SourceTree(), u"Cat"_s) != nullptr);
    move(u"Cat"_s, u"Mammals"_s);
    move(u"Owl"_s, u"Birds"_s);
    treeFrame().PageStrip()->SetTabIndex(TCreateTreeFrame::PreviewPage);

    // A build-list question: Three, One, Two in that order.
    newQuestion(5);
    ASSERT_TRUE(treeFrame().isVisible());
    EXPECT_EQ(treeFrame().GetActivePage(), TCreateTreeFrame::QuestionPage) << "a new question opens on its first page";
    typeQuestion(u"Order them."_s);
    addChoices({u"One"_s, u"Two"_s, u"Three"_s});
    treeFrame().PageStrip()->SetTabIndex(TCreateTreeFrame::AnswerPage);
    // The choices were added as One, Two, Three and are moved in the order Three, One, Two, which
    // is the order the author sets.
    for (const QString &choice : {u"Three"_s, u"One"_s, u"Two"_s})
        move(choice, QString());
    EXPECT_TRUE(file.Modified());

    const std::unique_ptr<ExamDocument> read = saveAndReadBack(fixture, u"Trees.oxa"_s);
    ASSERT_NE(read, nullptr);
    const TExam *exam = read->Exams().GetExam(0);
    // Index 0 is the file's first question, 1 the tree and 2 the list.
    ASSERT_EQ(exam->Count(), 3);
    const auto *tree = dynamic_cast<const TTreeQuestion *>(exam->GetQuestion(1));
    const auto *list = dynamic_cast<const TTreeQuestion *>(exam->GetQuestion(2));
    ASSERT_TRUE(tree != nullptr && list != nullptr);
    EXPECT_EQ(tree->QuestionType(), 4);
    EXPECT_EQ(tree->StructureTitle(), u"Animals"_s);
    EXPECT_EQ(tree->ChoicesTitle(), u"Choices"_s);
    const std::optional<QuestionTextBlocks> text = ReadQuestionTextBlocks(tree->QuestionText());
    ASSERT_TRUE(text.has_value());
    const std::optional<TreeQuestionStructure> structure = ReadTreeQuestionStructure(tree->QuestionData(), true);
    ASSERT_TRUE(structure.has_value());
    ASSERT_EQ(structure->Nodes.size(), 3);
    // The nodes are stored in the order they were added: Animals at 0, Mammals at 1 and Birds at
    // 2. Birds therefore has parent index 0.
    EXPECT_EQ(structure->Nodes[2].Caption, u"Birds"_s);
    EXPECT_EQ(structure->Nodes[2].Parent, 0);
    EXPECT_FALSE(structure->Nodes[0].AcceptsChoices);
    EXPECT_EQ(structure->Choices, (QStringList{u"Cat"_s, u"Owl"_s}));
    EXPECT_EQ(list->QuestionType(), 5);

    // The candidate places the choices as the author did and earns every point.
    {
        CreateTreeState state;
        state.Start(TreeQuestionFieldsOf(*tree));
        ASSERT_TRUE(state.PlaceChoice(itemNamed(state.SourceTree(), u"Cat"_s),
                                      itemNamed(state.TargetTree(), u"Mammals"_s), true));
        ASSERT_TRUE(state.PlaceChoice(itemNamed(state.SourceTree(), u"Owl"_s),
                                      itemNamed(state.TargetTree(), u"Birds"_s), true));
        // Placing both choices as the author did has to earn exactly the question's complexity,
        // and the next check keeps that from passing on a complexity of zero.
        EXPECT_EQ(state.EarnedPoints(), tree->Complexity());
        EXPECT_GT(tree->Complexity(), 0);
    }
    {
        CreateTreeState state;
        state.Start(TreeQuestionFieldsOf(*list));
        // after starts null for the first entry. Each pass then sets it to the item just placed,
        // so the next one follows it, which rebuilds Three, One, Two.
        TreeItem *after = nullptr;
        for (const QString &choice : {u"Three"_s, u"One"_s, u"Two"_s}) {
            ASSERT_TRUE(state.AddToList(itemNamed(state.SourceTree(), choice), after, true));
            after = itemNamed(state.TargetTree(), choice);
        }
        EXPECT_EQ(state.EarnedPoints(), list->Complexity());
    }
    EXPECT_TRUE(fixture.messages.requests().isEmpty()) << fixture.messages.texts().join(u'\n').toStdString();
}

// The program's own window on the sample: each tree question shows its tree, its Answer page
// with the placements and its preview; the splitter height reaches the frame.
TEST(TreeFrameInTheDesigner, SampleTreeQuestionsShowOnEveryPage)
{
    TempHome home;
    RecordingMessageService messages;
    ScopedMessageService scope{messages};
    SetApplicationTitle(u"Orvanta Designer"_s);
    const QString path = home.path() + u"/Sample.oxa"_s;
    ASSERT_TRUE(QFile::copy(QStringLiteral(OXA_SAMPLES_DIR "/Sample.oxa"), path));
    // The copy is given owner read and write permission, so the Designer can open it for writing.
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    TAppMainForm window{QStringList{}};
    window.resize(1100, 760);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.ExamFile().OpenFile(path);
    ASSERT_TRUE(window.ExamFile().IsOpen());
    window.FrameCollection().SetSplitterHeight(120);
    auto &frame = *static_cast<TCreateTreeFrame *>(window.FrameCollection().FrameWidget(FrameSlot::CreateTree));
    QList<ExplorerNode *> pending{window.ExamFile().RootNode()};
    QSet<quint8> shown;
    while (!pending.isEmpty()) {
        ExplorerNode *node = pending.takeFirst();
        for (int i = 0; i < node->childCount(); ++i)
            pending.append(node->ChildNode(i));
        const quint8 kind = quint8(node->Data().SubKind);
        // Only nodes of kind 4 with subkind 4 or 5 are visited. The shown set limits the visits to
        // one question of each subkind.
        if (node->Kind() != 4 || (kind != 4 && kind != 5) || shown.contains(kind))
            continue;
        shown.insert(kind);
        window.ExamFile().SelectNode(node);
        ASSERT_TRUE(frame.isVisible());
        QCoreApplication::processEvents();
        // The splitter height set on the collection before the question was selected must have
        // reached the edit frame's question pane.
        EXPECT_EQ(frame.EditFrame()->QuestionPaneHeight(), 120);
        const QString name = kind == 4 ? u"designer-tree"_s : u"designer-list"_s;
        saveScreenshot(name + u"-question"_s, [&window] { return window.grab().toImage(); });
        frame.PageStrip()->SetTabIndex(TCreateTreeFrame::AnswerPage);
        QCoreApplication::processEvents();
        EXPECT_TRUE(frame.AnswerFrame()->isVisible());
        saveScreenshot(name + u"-answer"_s, [&window] { return window.grab().toImage(); });
        frame.PageStrip()->SetTabIndex(TCreateTreeFrame::PreviewPage);
        // The preview is taken with answers shown. Showing answers is turned off and the question
        // page restored before the next node is visited.
        frame.SetShowAnswer(true);
        frame.RefreshPreview();
        QCoreApplication::processEvents();
        saveScreenshot(name + u"-preview"_s, [&window] { return window.grab().toImage(); });
        frame.SetShowAnswer(false);
        frame.PageStrip()->SetTabIndex(TCreateTreeFrame::QuestionPage);
    }
    EXPECT_EQ(shown, (QSet<quint8>{4, 5}));
    // A splitter the author moves in the tree frame sets the height the Designer keeps.
    Q_EMIT frame.EditFrame()->QuestionPaneHeightChanged(170);
    EXPECT_EQ(window.FrameCollection().GetSplitterHeight(), 170);
    EXPECT_EQ(frame.TreePreview()->QuestionPaneHeight(), 170);
    EXPECT_FALSE(window.ExamFile().Modified());
    window.ExamFile().Close();
    EXPECT_TRUE(messages.requests().isEmpty()) << messages.texts().join(u'\n').toStdString();
}
