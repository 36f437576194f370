/*
 * Checks the tree-question authoring frame end to end: it hosts the frame in a shown window with a
 * recording message service, a fake inspector and a fake authoring host. Each test builds a
 * question from text, structure and answer blocks and loads it, then switches pages, edits through
 * the edit, answer or preview subframes and stores it. The stored bytes are then compared with
 * blocks written by the same writers. Tests must load a question before storing it or showing a
 * page, and must queue a message answer before any command that asks for confirmation. Helpers
 * capture what a tree control shows so that the editor can be compared before and after the
 * Preview page, which makes the editor's controls anew.
 */
#include "AuthoringFakes.h"
#include "AuthoringFixtures.h"
#include "CreateTreeFixtures.h"

#include <AddNodeFormUnit.h>
#include <CreateTreeAnswerFrameUnit.h>
#include <CreateTreeEditFrameUnit.h>
#include <CreateTreeFrameUnit.h>
#include <CreateTreeViewFrameUnit.h>

#include <BuiltInStyles.h>
#include <MessageService.h>
#include <OXAComponents.h>
#include <OXAMessageDialog.h>
#include <OXAQuestions.h>
#include <OXAReader.h>
#include <QuestionLayouts.h>
#include <QuestionTableEditor.h>
#include <RVStyle.h>
#include <TreeViewEx.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextTable>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using AuthoringFixtures::richText;

namespace {

// Writes both rich-text blocks into one text block; listQuestion passes an empty explanation here.
QByteArray textBlocks(const QString &question, const QString &explanation)
{
    QuestionTextBlocks blocks;
    blocks.QuestionText = richText(question);
    blocks.Explanation = richText(explanation);
    return WriteQuestionTextBlocks(blocks);
}

// Only one list reaches the answer, chosen by form. NodePerChoice takes list as the node of each
// choice, ChoicesPerNode takes perNode, and any other form takes list as Order. For example,
// answerOf(ChoicesPerNode, {}, {{}, {}, {}}) holds three empty choice lists, one per node of
// treeQuestion.
QByteArray answerOf(TreeAnswerForm form, const QList<qint32> &list, const QList<QList<qint32>> &perNode = {})
{
    TreeQuestionAnswer answer;
    answer.Form = form;
    if (form == TreeAnswerForm::NodePerChoice)
        answer.NodeOfChoice = list;
    else if (form == TreeAnswerForm::ChoicesPerNode)
        answer.ChoicesOfNode = perNode;
    else
        answer.Order = list;
    return WriteTreeQuestionAnswer(answer);
}

// Animals > Mammals, Birds; choices Cat and Owl, Owl placed under Birds.
std::unique_ptr<TTreeQuestion> treeQuestion()
{
    // Kind 4 holds a tree; the sample test reads structures of this kind with the tree flag set,
    // while listQuestion uses kind 5 with IsTreeForm false.
    auto question = std::make_unique<TTreeQuestion>(4);
    TreeQuestionStructure structure;
    // A node's index is its place in Nodes, and Parent refers to that index. Animals is node 0, a
    // root (-1) with shape 0 that takes no choices, and Mammals (1) and Birds (2) sit under it.
    structure.Nodes = {node(u"Animals"_s, -1, false, 0), node(u"Mammals"_s, 0, true), node(u"Birds"_s, 0, true)};
    structure.Choices = {u"Cat"_s, u"Owl"_s};
    question->SetQuestionText(textBlocks(u"Sort the animals."_s, u"Owls fly."_s));
    question->SetQuestionData(WriteTreeQuestionStructure(structure));
    // Choice 0 (Cat) is unplaced and choice 1 (Owl) sits under node 2 (Birds), which is why the
    // Answer page shows Owl in the target tree and Cat alone in the source.
    question->SetAnswerData(answerOf(TreeAnswerForm::NodePerChoice, {-1, 2}));
    question->SetChoicesTitle(u"Animals to sort"_s);
    question->SetStructureTitle(u"Kingdom"_s);
    // The preview test compares earned points with this value.
    question->SetComplexity(4);
    return question;
}

// Three choices in a build list.
std::unique_ptr<TTreeQuestion> listQuestion(bool reorderOnly, const QByteArray &answer)
{
    auto question = std::make_unique<TTreeQuestion>(5);
    TreeQuestionStructure structure;
    // A build list has no nodes; its answer is an order or a list of choice indices.
    structure.IsTreeForm = false;
    structure.Choices = {u"One"_s, u"Two"_s, u"Three"_s};
    question->SetQuestionText(textBlocks(u"Count."_s, QString()));
    question->SetQuestionData(WriteTreeQuestionStructure(structure));
    question->SetAnswerData(answer);
    // Both flags follow reorderOnly, matching the rule checked later that Reorder Only forces
    // Order is Important on.
    question->SetReorderOnly(reorderOnly);
    question->SetOrderIsImportant(reorderOnly);
    question->SetComplexity(3);
    return question;
}

// Nodes in chains of ten, each under the one before, and as many choices.
TreeQuestionStructure wideStructure(int count)
{
    TreeQuestionStructure structure;
    for (int i = 0; i < count; ++i) {
        // A node whose index is a multiple of ten starts a new root, and any other node hangs
        // under the one before it. With 20 nodes, N0 and N10 are roots, N1 hangs under N0 and N11
        // under N10. Node 455 therefore sits in the chain N450 to N459, and deleting it takes N455
        // to N459, five nodes.
        structure.Nodes.append(node(u"N%1"_s.arg(i), i % 10 == 0 ? -1 : i - 1));
        structure.Choices.append(u"C%1"_s.arg(i));
    }
    return structure;
}

// The question of a wide structure, no choice placed.
void setWideTree(TTreeQuestion &question, const TreeQuestionStructure &structure)
{
    question.SetQuestionText(textBlocks(u"Q"_s, u"E"_s));
    question.SetQuestionData(WriteTreeQuestionStructure(structure));
    // One -1 per choice, so no choice is placed.
    question.SetAnswerData(answerOf(TreeAnswerForm::NodePerChoice, QList<qint32>(structure.Choices.size(), -1)));
}

// A wide structure less the nodes first to first + count - 1, the end of a chain: the parents of
// the nodes after them are renumbered.
TreeQuestionStructure withoutChainEnd(TreeQuestionStructure structure, qsizetype first, qsizetype count)
{
    // The removed range is the end of a chain, so no remaining node had a parent inside it.
    // Parents at or after first simply shift down by count. For first 455 and count 5, N461's
    // parent 460 becomes 455, while -1 and smaller parents stay.
    structure.Nodes.remove(first, count);
    for (TreeNode &each : structure.Nodes) {
        if (each.Parent >= first)
            each.Parent -= qint32(count);
    }
    return structure;
}

QStringList captionsOf(TTreeViewEx *view)
{
    // Captions come out level by level, in nodesOf's order: all roots first, then their children.
    QStringList captions;
    for (TVirtualNode *node : nodesOf(view))
        captions.append(node->Data.Caption);
    return captions;
}

// The three byte blocks a question stores, compared as one value by the defaulted equality.
struct Blocks
{
    QByteArray text, data, answer;
    bool operator==(const Blocks &) const = default;
};

Blocks blocksOf(const TTreeQuestion &question)
{
    return {question.QuestionText(), question.QuestionData(), question.AnswerData()};
}

// What an author sees of a tree control: its nodes level by level with whether each is open,
// the focused node and the scroll places.
struct ShownTree
{
    QStringList captions;
    QList<bool> expanded;
    QString focused;
    int top = 0;
    int left = 0;
    bool operator==(const ShownTree &) const = default;
};

// Two snapshots are equal only if the same rows, the same folds, the same focus and the same
// scroll places are shown.
ShownTree shownTree(TTreeViewEx *view)
{
    ShownTree shown;
    for (TVirtualNode *node : nodesOf(view)) {
        shown.captions.append(node->Data.Caption);
        // Only a node with children records its open state; a leaf is always false, whatever flag
        // the control keeps for it.
        shown.expanded.append(node->ChildCount() > 0 && view->Expanded(node));
    }
    if (TVirtualNode *focused = view->FocusedNode())
        shown.focused = focused->Data.Caption;
    // Scroll places are part of the snapshot, so a rebuilt control must also come back scrolled as
    // it was.
    shown.top = view->verticalScrollBar()->value();
    shown.left = view->horizontalScrollBar()->value();
    return shown;
}

class CreateTreeFrameTest : public ::testing::Test
{
protected:
    // The frame fills the shown host window. Visibility checks and key and mouse events need the
    // frame on screen.
    CreateTreeFrameTest()
    {
        host.resize(820, 620);
        frame = new TCreateTreeFrame(&host);
        frame->resize(host.size());
        frame->SetRVStyle(&styles);
        frame->SetInspector(&inspector);
        frame->SetHost(&authoringHost);
        // Counts OnModified signals, so tests can assert that loading, visiting pages and refused
        // changes raise none.
        QObject::connect(frame, &TCreateTreeFrame::OnModified, frame, [this] { ++modifiedCount; });
        host.show();
        frame->SetVisible(true);
    }
    // ClearItem runs in the destructor body, before the members are destroyed, so the frame drops
    // its item while the styles, inspector and host it was given still exist.
    ~CreateTreeFrameTest() override { frame->ClearItem(); }

    // Goes through the page strip as a tab click would, while some tests call SetActivePage
    // directly.
    void showPage(int page) { frame->PageStrip()->SetTabIndex(page); }

    // The frame's confirmations are answered from the queue that queueAnswer fills, and the texts
    // it asked are read back through requests(). It is declared before scopedMessages, which takes
    // it, so that it is built first.
    RecordingMessageService messages;
    ScopedMessageService scopedMessages{messages};
    // Built-in styles, which the sample test overwrites with those read from the sample file.
    TRVStyle styles = makeBuiltInStyleTable();
    FakeInspector inspector;
    FakeAuthoringHost authoringHost;
    QWidget host;
    TCreateTreeFrame *frame = nullptr;
    int modifiedCount = 0;
};

} // namespace

TEST_F(CreateTreeFrameTest, PagesFollowTheirCodesAndVisitingThemChangesNothing)
{
    const auto question = treeQuestion();
    const Blocks before = blocksOf(*question);
    // The page strip names its three tabs before any question is loaded.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(frame->PageStrip()->Tabs().Get(i), (QStringList{u"Question"_s, u"Answer"_s, u"Preview"_s}[i]));
    frame->LoadItem(question.get());
    EXPECT_TRUE(frame->IsLoaded());
    // Two tables: the question text (table 0) and the explanation (table 1), as the caret test
    // relies on.
    ASSERT_EQ(frame->Editor()->TableCount(), 2);
    EXPECT_EQ(frame->EditFrame()->findChild<QLabel *>(u"stTarget"_s)->text(), u"Kingdom"_s);

    // The tree frames keep no page code of their own: each code shows its own tab at once.
    frame->SetActivePage(1);
    // Setting a page code shows that page's subframe at once and hides the others.
    EXPECT_EQ(frame->GetActivePage(), 1);
    EXPECT_TRUE(frame->AnswerFrame()->isVisible());
    EXPECT_FALSE(frame->EditFrame()->isVisible());
    EXPECT_EQ(captionsOf(frame->AnswerFrame()->TargetTree()),
              (QStringList{u"Animals"_s, u"Mammals"_s, u"Birds"_s, u"Owl"_s}));
    EXPECT_EQ(captionsOf(frame->AnswerFrame()->SourceTree()), QStringList{u"Cat"_s});
    frame->SetActivePage(2);
    EXPECT_TRUE(frame->TreePreview()->isVisible());
    EXPECT_FALSE(frame->AnswerFrame()->isVisible());
    frame->SetActivePage(0);
    EXPECT_TRUE(frame->EditFrame()->isVisible());
    EXPECT_FALSE(frame->TreePreview()->isVisible());
    // A code outside 0 to 2 leaves the frame on page 0.
    frame->SetActivePage(9);
    EXPECT_EQ(frame->GetActivePage(), 0);

    // Storing after a load and page visits writes the same bytes and signals nothing.
    frame->StoreItem(question.get());
    EXPECT_EQ(blocksOf(*question), before);
    EXPECT_EQ(modifiedCount, 0) << "loading and visiting pages is no change";
    EXPECT_TRUE(messages.requests().isEmpty());

    // ResetView forgets the question and goes back to the first tab.
    frame->SetActivePage(1);
    // Besides dropping the question and returning to page 0, ResetView empties the tree controls
    // of both the answer and edit frames.
    frame->ResetView();
    EXPECT_EQ(frame->Question(), nullptr);
    EXPECT_EQ(frame->GetActivePage(), 0);
    EXPECT_TRUE(nodesOf(frame->AnswerFrame()->TargetTree()).isEmpty());
    EXPECT_TRUE(nodesOf(frame->EditFrame()->TargetTree()).isEmpty());
}

TEST_F(CreateTreeFrameTest, TheAnswerPageIsWrittenBeforeItIsLeftOrTheQuestionStored)
{
    const auto question = treeQuestion();
    frame->LoadItem(question.get());
    showPage(TCreateTreeFrame::AnswerPage);
    TCreateTreeAnswerFrame &answer = *frame->AnswerFrame();
    // The drop moves the focused source node, so Cat is focused first. Dropping it on Mammals
    // places choice 0 under node 1 and counts as one modification.
    answer.SourceTree()->SetFocusedNode(nodeNamed(answer.SourceTree(), u"Cat"_s));
    answer.DropNode(answer.SourceTree(), answer.TargetTree(), nodeNamed(answer.TargetTree(), u"Mammals"_s));
    EXPECT_EQ(modifiedCount, 1);

    // Stored while the Answer page shows: the answer goes in, and the edit frame follows it.
    frame->StoreItem(question.get());
    // Owl still sits under node 2, so the answer is {1, 2}.
    EXPECT_EQ(question->AnswerData(), answerOf(TreeAnswerForm::NodePerChoice, {1, 2}));
    EXPECT_EQ(frame->EditFrame()->State().Answer().NodeOfChoice, (QList<qint32>{1, 2}));

    // Leaving the page writes too; a node deleted on the Question page then unplaces its choices.
    answer.TargetTree()->SetFocusedNode(nodeNamed(answer.TargetTree(), u"Owl"_s));
    // Owl goes back to the source, so choice 1 becomes unplaced: {1, -1} once the page is left.
    answer.cmdRemoveClick();
    showPage(TCreateTreeFrame::QuestionPage);
    EXPECT_EQ(question->AnswerData(), answerOf(TreeAnswerForm::NodePerChoice, {1, -1}));
    frame->EditFrame()->TargetTree()->SetFocusedNode(nodeNamed(frame->EditFrame()->TargetTree(), u"Mammals"_s));
    // The delete asks for confirmation; IDYES is queued first so that the deletion goes ahead.
    messages.queueAnswer(IDYES);
    // Deleting Mammals also unplaces Cat, which sat under it, so both choices end up in the source
    // and the stored answer is {-1, -1}.
    frame->EditFrame()->cmdDeleteClick();
    showPage(TCreateTreeFrame::AnswerPage);
    EXPECT_EQ(captionsOf(answer.SourceTree()), (QStringList{u"Cat"_s, u"Owl"_s}));
    EXPECT_EQ(captionsOf(answer.TargetTree()), (QStringList{u"Animals"_s, u"Birds"_s}));
    frame->StoreItem(question.get());
    EXPECT_EQ(question->AnswerData(), answerOf(TreeAnswerForm::NodePerChoice, {-1, -1}));

    // The preview shows what the pages hold.
    showPage(TCreateTreeFrame::PreviewPage);
    EXPECT_EQ(captionsOf(frame->TreePreview()->TargetTree()), (QStringList{u"Animals"_s, u"Birds"_s}));
}

TEST_F(CreateTreeFrameTest, InspectorItemsOfEachKindInOneSortedCategory)
{
    struct Case
    {
        std::unique_ptr<TTreeQuestion> question;
        QStringList items;
    };
    Case cases[] = {
        {treeQuestion(),
         {u"Complexity"_s, u"Section"_s, u"Exhibits"_s, u"Answer Choices Title"_s, u"Drag Type"_s,
          u"Tree Structure Title"_s}},
        {listQuestion(false, {}),
         {u"Complexity"_s, u"Section"_s, u"Exhibits"_s, u"Answer Choices Title"_s, u"Ordered List Title"_s,
          u"Order is Important"_s, u"Reorder Only"_s}},
    };
    // Each question is loaded in both inspector modes. Items sit under a "Question" category in
    // Category mode and straight under the root in Alpha mode.
    for (const auto categoryType : {IInspectorBinding::CategoryType::Category, IInspectorBinding::CategoryType::Alpha}) {
        for (Case &entry : cases) {
            // The inspector is cleared before each load, so items from the previous question
            // cannot satisfy the checks.
            inspector.clear();
            inspector.categoryType = categoryType;
            frame->LoadItem(entry.question.get());
            const InspectorItemId parent = categoryType == IInspectorBinding::CategoryType::Category
                ? inspector.find(u"Question"_s)
                : inspector.Root();
            ASSERT_GE(parent, 0);
            EXPECT_EQ(inspector.childrenOf(parent), entry.items);
            EXPECT_TRUE(inspector.items.at(inspector.Root()).isSorted);
            if (categoryType == IInspectorBinding::CategoryType::Category) {
                EXPECT_EQ(inspector.childrenOf(inspector.Root()), QStringList{u"Question"_s});
            }
        }
    }
    // Selecting an item passes its description to the authoring host.
    inspector.onItemSelected(inspector.find(u"Answer Choices Title"_s));
    EXPECT_EQ(authoringHost.propertyDescription, u"Defines the title above the list of choices."_s);
}

TEST_F(CreateTreeFrameTest, TitlesGoIntoTheQuestionAndEveryPageThatShowsThem)
{
    const auto question = treeQuestion();
    frame->LoadItem(question.get());
    showPage(TCreateTreeFrame::AnswerPage);
    ASSERT_TRUE(inspector.type(u"Tree Structure Title"_s, u"Zoo"_s));
    ASSERT_TRUE(inspector.type(u"Answer Choices Title"_s, u"Pets"_s));
    // Typing is refused when the text holds a character outside the code page, so the earlier
    // title stays.
    EXPECT_FALSE(inspector.type(u"Answer Choices Title"_s, u"Pets \u263A"_s)) << "not in the code page";
    EXPECT_EQ(question->StructureTitle(), u"Zoo"_s);
    EXPECT_EQ(question->ChoicesTitle(), u"Pets"_s);
    EXPECT_EQ(frame->AnswerFrame()->findChild<QLabel *>(u"stTarget"_s)->text(), u"Zoo"_s);
    EXPECT_EQ(frame->AnswerFrame()->findChild<QLabel *>(u"stSource"_s)->text(), u"Pets"_s);
    EXPECT_EQ(frame->EditFrame()->findChild<QLabel *>(u"stSource"_s)->text(), u"Pets"_s);
    // One modification for each accepted title.
    EXPECT_EQ(modifiedCount, 2);
}

TEST_F(CreateTreeFrameTest, DragTypeAsksFirstAndYesLeavesNoChoicePlaced)
{
    const auto question = treeQuestion();
    const Blocks before = blocksOf(*question);
    frame->LoadItem(question.get());
    showPage(TCreateTreeFrame::AnswerPage);
    // Refusing the question keeps the old Drag Type shown, the question unchanged and no
    // modification raised.
    messages.queueAnswer(IDNO);
    inspector.choose(u"Drag Type"_s, u"Multiple Instance"_s);
    EXPECT_EQ(messages.requests().last().text,
              u"Setting the Drag Type property will result in resetting the correct answer. Are you sure you want "
              "to change the Drag Type property?"_s);
    EXPECT_EQ(inspector.display(u"Drag Type"_s), u"Single Instance"_s);
    EXPECT_EQ(question->DragType(), 0);
    frame->StoreItem(question.get());
    EXPECT_EQ(blocksOf(*question), before);
    EXPECT_EQ(modifiedCount, 0);

    messages.queueAnswer(IDYES);
    inspector.choose(u"Drag Type"_s, u"Multiple Instance"_s);
    EXPECT_EQ(question->DragType(), 1);
    // Accepting resets the answer to ChoicesPerNode with one empty list for each of the three
    // nodes.
    EXPECT_EQ(question->AnswerData(), answerOf(TreeAnswerForm::ChoicesPerNode, {}, {{}, {}, {}}));
    // The Answer page was reloaded: both choices are back, nothing is under a node.
    EXPECT_EQ(captionsOf(frame->AnswerFrame()->SourceTree()), (QStringList{u"Cat"_s, u"Owl"_s}));
    EXPECT_EQ(captionsOf(frame->AnswerFrame()->TargetTree()),
              (QStringList{u"Animals"_s, u"Mammals"_s, u"Birds"_s}));
    frame->StoreItem(question.get());
    EXPECT_EQ(question->AnswerData(), answerOf(TreeAnswerForm::ChoicesPerNode, {}, {{}, {}, {}}));
    EXPECT_GT(modifiedCount, 0);
}

TEST_F(CreateTreeFrameTest, ReorderOnlyResetsTheAnswerAndDrivesOrderIsImportant)
{
    const auto question = listQuestion(false, answerOf(TreeAnswerForm::CorrectList, {2, 0}));
    frame->LoadItem(question.get());
    EXPECT_TRUE(inspector.item(u"Order is Important"_s).isEnabled);

    messages.queueAnswer(IDNO);
    // type still reports success when the confirmation is refused; the value simply stays False.
    ASSERT_TRUE(inspector.type(u"Reorder Only"_s, u"True"_s));
    EXPECT_EQ(messages.requests().last().text,
              u"Setting the Reorder Only property will result in resetting the correct answer. Are you sure you "
              "want to change Reorder Only property?"_s);
    EXPECT_EQ(inspector.display(u"Reorder Only"_s), u"False"_s);
    EXPECT_FALSE(question->ReorderOnly());
    EXPECT_EQ(question->AnswerData(), answerOf(TreeAnswerForm::CorrectList, {2, 0}));

    messages.queueAnswer(IDYES);
    ASSERT_TRUE(inspector.type(u"Reorder Only"_s, u"True"_s));
    EXPECT_TRUE(question->ReorderOnly());
    EXPECT_TRUE(question->OrderIsImportant());
    EXPECT_EQ(inspector.display(u"Order is Important"_s), u"True"_s);
    EXPECT_FALSE(inspector.item(u"Order is Important"_s).isEnabled);
    EXPECT_FALSE(inspector.item(u"Ordered List Title"_s).isEnabled);
    // Turning Reorder Only on gives the choices in their own order as the correct order. It also
    // fixes Order is Important on and disables it and the list title.
    EXPECT_EQ(question->AnswerData(), answerOf(TreeAnswerForm::CorrectOrder, {0, 1, 2}));

    messages.queueAnswer(IDYES);
    ASSERT_TRUE(inspector.type(u"Reorder Only"_s, u"False"_s));
    // Turning it off again starts an empty correct list and enables both items again.
    EXPECT_EQ(question->AnswerData(), answerOf(TreeAnswerForm::CorrectList, {}));
    EXPECT_TRUE(inspector.item(u"Order is Important"_s).isEnabled);
    EXPECT_TRUE(inspector.item(u"Ordered List Title"_s).isEnabled);
}

TEST_F(CreateTreeFrameTest, AReorderOnlyOrderMissingAChoiceIsCompletedOnTheAnswerPage)
{
    // The order {2, 0} leaves out choice 1 (Two).
    const auto question = listQuestion(true, answerOf(TreeAnswerForm::CorrectOrder, {2, 0}));
    frame->LoadItem(question.get());
    showPage(TCreateTreeFrame::AnswerPage);
    // The Answer page appends the missing choice after the stored order, giving Three, One, Two.
    // Leaving the page stores {2, 0, 1}.
    EXPECT_EQ(captionsOf(frame->AnswerFrame()->SourceTree()), (QStringList{u"Three"_s, u"One"_s, u"Two"_s}));
    showPage(TCreateTreeFrame::QuestionPage);
    frame->StoreItem(question.get());
    EXPECT_EQ(question->AnswerData(), answerOf(TreeAnswerForm::CorrectOrder, {2, 0, 1}));

    // The preview gives full points for the perfect order.
    showPage(TCreateTreeFrame::PreviewPage);
    TCreateTreeViewFrame &preview = *frame->TreePreview();
    // The preview starts from the choices in their own order.
    ASSERT_EQ(captionsOf(preview.SourceTree()), (QStringList{u"One"_s, u"Two"_s, u"Three"_s}));
    preview.SourceTree()->SetFocusedNode(nodeNamed(preview.SourceTree(), u"Three"_s));
    // Moving Three up twice puts the list in the stored correct order, which earns the question's
    // full complexity of 3.
    preview.sbUpClick();
    preview.sbUpClick();
    ASSERT_EQ(captionsOf(preview.SourceTree()), (QStringList{u"Three"_s, u"One"_s, u"Two"_s}));
    EXPECT_EQ(preview.GetEarnedPoints(), question->Complexity());
}

TEST_F(CreateTreeFrameTest, ANewQuestionIsStoredWithAnEmptyTreeAndNoChoices)
{
    TTreeQuestion question(4);
    frame->LoadItem(&question);
    // A fresh question counts as modified as soon as it is loaded.
    EXPECT_TRUE(frame->IsModified());
    frame->StoreItem(&question);
    frame->ClearItem();
    TreeQuestionStructure empty;
    EXPECT_EQ(question.QuestionData(), WriteTreeQuestionStructure(empty));
    // The stored answer is NodePerChoice with no entries, and the text holds two blocks.
    EXPECT_EQ(question.AnswerData(), answerOf(TreeAnswerForm::NodePerChoice, {}));
    ASSERT_EQ(AuthoringFixtures::blocksOf(question.QuestionText()).size(), 2);
}

TEST_F(CreateTreeFrameTest, QuestionPaneHeightGoesToTheEditFrameAndThePreview)
{
    const auto question = treeQuestion();
    frame->LoadItem(question.get());
    // One height setting reaches both the edit frame and the preview.
    frame->SetQuestionPaneHeight(200);
    EXPECT_EQ(frame->EditFrame()->QuestionPaneHeight(), 200);
    EXPECT_EQ(frame->TreePreview()->QuestionPaneHeight(), 200);
    EXPECT_EQ(frame->GetNodeImages().size(), 8);
}

// Every tree question of the sample: the pages visited, all blocks written again as after an
// edit, and the bytes are the same; then a real edit gives exactly the expected blocks.
TEST_F(CreateTreeFrameTest, SampleTreeQuestionsWriteBackTheirBytesAndEditsWriteWhatIsExpected)
{
    // The reading steps run in the file's order, each one past the block before it, up to the
    // index that LoadQuestion uses.
    auto reader = TOXAReader::CreateFromFile(QStringLiteral(OXA_SAMPLES_DIR) + u"/Sample.oxa"_s);
    reader->ReadHeader();
    reader->readProperties();
    reader->SkipRawBlock();
    reader->ReadStyles(styles);
    reader->ReadDescription();
    reader->readSections();
    reader->BuildIndex();
    QSet<quint8> kinds;
    for (int exam = 0; exam < reader->ExamCount(); ++exam) {
        for (int index = 0; index < reader->QuestionCount(exam, -1); ++index) {
            std::unique_ptr<TQuestion> loaded = reader->LoadQuestion(exam, index);
            // Only tree questions are checked; other kinds are skipped.
            auto *sample = dynamic_cast<TTreeQuestion *>(loaded.get());
            if (sample == nullptr)
                continue;
            SCOPED_TRACE(sample->QuestionType());
            kinds.insert(sample->QuestionType());
            const Blocks before = blocksOf(*sample);
            frame->LoadItem(sample);
            ASSERT_EQ(frame->Question(), sample);
            // Every page is visited, including the Answer page twice, before storing.
            for (int page : {1, 2, 0, 1})
                showPage(page);
            // Forcing the modified flag makes StoreItem write all blocks, so the equality tests
            // the writers' round trip rather than skipped writes.
            frame->EditFrame()->State().SetModified(true);  // as after any edit: all blocks written
            frame->StoreItem(sample);
            EXPECT_EQ(blocksOf(*sample), before);

            // Renaming the first choice changes that caption only.
            showPage(0);
            CreateTreeEditState &state = frame->EditFrame()->State();
            std::optional<TreeQuestionStructure> expected
                = ReadTreeQuestionStructure(before.data, sample->QuestionType() == 4);
            ASSERT_TRUE(expected && !expected->Choices.isEmpty());
            expected->Choices[0] = u"Renamed"_s;
            // The rename goes straight to the state; the expected structure differs from the read
            // one only in choice 0.
            state.ChangeChoice(0, u"Renamed"_s);
            frame->StoreItem(sample);
            EXPECT_EQ(sample->QuestionData(), WriteTreeQuestionStructure(*expected));
            EXPECT_EQ(sample->AnswerData(), before.answer);
            EXPECT_EQ(sample->QuestionText(), before.text);
            frame->ClearItem();
        }
    }
    EXPECT_TRUE(kinds.contains(4));
    EXPECT_TRUE(kinds.contains(5));
    // Both kinds must occur in the sample. No OnModified is expected for changes made directly on
    // the state.
    EXPECT_EQ(modifiedCount, 0);
}

// Kind 4 with nested nodes and placements: a middle subtree deleted, stored and read back.
TEST_F(CreateTreeFrameTest, DeletingAMiddleSubtreeRenumbersParentsAndPlacements)
{
    TTreeQuestion question(4);
    TreeQuestionStructure structure;
    // Nodes are Root(0), A(1) under 0, A1(2) under 1, B(3) under 0, B1(4) under 3, and C(5), a
    // second root.
    structure.Nodes = {node(u"Root"_s, -1, false, 0), node(u"A"_s, 0, true), node(u"A1"_s, 1, true),
                       node(u"B"_s, 0, true), node(u"B1"_s, 3, true), node(u"C"_s, -1, true)};
    structure.Choices = {u"x"_s, u"y"_s, u"z"_s};
    question.SetQuestionText(textBlocks(u"Q"_s, u"E"_s));
    question.SetQuestionData(WriteTreeQuestionStructure(structure));
    // x sits under A1, y under B1 and z under C.
    question.SetAnswerData(answerOf(TreeAnswerForm::NodePerChoice, {2, 4, 5}));
    frame->LoadItem(&question);
    TTreeViewEx *tree = frame->EditFrame()->TargetTree();
    tree->SetFocusedNode(nodeNamed(tree, u"A"_s));
    messages.queueAnswer(IDYES);
    // Deleting A removes A and A1 (indices 1 and 2). B moves from 3 to 1, B1 from 4 to 2 with its
    // parent 3 becoming 1, and C moves from 5 to 3.
    frame->EditFrame()->cmdDeleteClick();
    frame->StoreItem(&question);

    TreeQuestionStructure expected;
    expected.Nodes = {node(u"Root"_s, -1, false, 0), node(u"B"_s, 0, true), node(u"B1"_s, 1, true),
                      node(u"C"_s, -1, true)};
    expected.Choices = structure.Choices;
    EXPECT_EQ(question.QuestionData(), WriteTreeQuestionStructure(expected));
    // x lost its node, so it is -1; y follows B1 from 4 to 2 and z follows C from 5 to 3.
    EXPECT_EQ(question.AnswerData(), answerOf(TreeAnswerForm::NodePerChoice, {-1, 2, 3}));

    // Read back by a fresh load, the tree shows the same.
    frame->ClearItem();
    frame->LoadItem(&question);
    // Level by level, the roots Root and C come first, then B, then B1.
    EXPECT_EQ(captionsOf(tree), (QStringList{u"Root"_s, u"C"_s, u"B"_s, u"B1"_s}));
    EXPECT_EQ(nodeNamed(tree, u"B1"_s)->Parent(), nodeNamed(tree, u"B"_s));
    showPage(TCreateTreeFrame::AnswerPage);
    // On the Answer page a placed choice shows as a child of its node.
    EXPECT_EQ(nodeNamed(frame->AnswerFrame()->TargetTree(), u"z"_s)->Parent(),
              nodeNamed(frame->AnswerFrame()->TargetTree(), u"C"_s));
}

TEST_F(CreateTreeFrameTest, AWideTreeShowsOnEveryPageWritesBackItsBytesAndStoresAnEdit)
{
    // 2000 nodes make 200 chains of ten.
    constexpr int count = 2000;
    TreeQuestionStructure structure = wideStructure(count);
    TTreeQuestion question(4);
    setWideTree(question, structure);
    const Blocks before = blocksOf(question);
    frame->LoadItem(&question);
    TTreeViewEx *tree = frame->EditFrame()->TargetTree();
    EXPECT_EQ(tree->TotalCount(), count);
    // N1998 has a child (N1999) and shows open after the load.
    EXPECT_TRUE(tree->Expanded(nodeNamed(tree, u"N1998"_s)));
    for (int page : {1, 2, 0})
        frame->SetActivePage(page);
    // The editor's controls were made anew while the Preview showed.
    tree = frame->EditFrame()->TargetTree();
    frame->StoreItem(&question);
    EXPECT_EQ(blocksOf(question), before);
    EXPECT_EQ(modifiedCount, 0);

    // The last chain's last node goes.
    tree->SetFocusedNode(nodeNamed(tree, u"N1999"_s));
    messages.queueAnswer(IDYES);
    frame->EditFrame()->cmdDeleteClick();
    frame->StoreItem(&question);
    // N1999 is the last node and no node has it as parent, so dropping it from the list needs no
    // renumbering.
    structure.Nodes.removeLast();
    EXPECT_EQ(question.QuestionData(), WriteTreeQuestionStructure(structure));
}

TEST_F(CreateTreeFrameTest, TheCaretLeavesTheExplanationIntoTheTreeAndTheQuestionBackwardsOutOfTheFrame)
{
    // Key clicks and focus checks need an active window.
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    const auto question = treeQuestion();
    frame->LoadItem(question.get());
    QList<bool> left;
    QObject::connect(frame, &TCreateTreeFrame::OnCaretLeave, frame,
                     [&left](TCustomOXAdit *, bool forward) { left.append(forward); });
    QuestionTableEditor *editor = frame->Editor();
    editor->setFocus();
    editor->PutCaretInCell(editor->Table(1), 1, 0, true);
    // Down from the explanation moves the focus into the target tree without OnCaretLeave.
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_TRUE(left.isEmpty());
    EXPECT_TRUE(frame->EditFrame()->TargetTree()->hasFocus());

    editor->setFocus();
    editor->PutCaretInCell(editor->Table(0), 1, 0);
    QTest::keyClick(editor, Qt::Key_Up);
    // Up from the question table leaves the frame backwards, signalled with forward false.
    EXPECT_EQ(left, QList<bool>{false});
}

TEST_F(CreateTreeFrameTest, ThePreviewHoldsTheOnlyTreesWhileItShowsAndTheEditorComesBackAsItWas)
{
    constexpr int count = 600;
    TreeQuestionStructure structure = wideStructure(count);
    TTreeQuestion question(4);
    setWideTree(question, structure);
    frame->LoadItem(&question);
    TCreateTreeEditFrame *editor = frame->EditFrame();
    TTreeViewEx *target = editor->TargetTree();
    TTreeViewEx *source = editor->SourceTree();
    // The author folds two chains, picks a node and a choice and scrolls both lists.
    target->SetExpanded(nodeNamed(target, u"N10"_s), false);
    target->SetExpanded(nodeNamed(target, u"N303"_s), false);
    target->SetFocusedNode(nodeNamed(target, u"N455"_s));
    source->SetFocusedNode(nodeNamed(source, u"C17"_s));
    for (TTreeViewEx *tree : {target, source}) {
        // Items are laid out before reading the scroll maximum, so the range reflects every row
        // and the value set is kept.
        tree->doItemsLayout();
        tree->verticalScrollBar()->setValue(tree->verticalScrollBar()->maximum() / 3);
    }
    const ShownTree shownTarget = shownTree(target);
    const ShownTree shownSource = shownTree(source);
    // A nonzero scroll place makes the later equality check the scroll restore too.
    ASSERT_GT(shownTarget.top, 0);
    ASSERT_GT(shownSource.top, 0);
    ASSERT_EQ(shownTarget.focused, u"N455"_s);

    // The preview shows the whole tree and list while the editor's controls hold no node.
    showPage(TCreateTreeFrame::PreviewPage);
    TCreateTreeViewFrame *preview = frame->TreePreview();
    // The editor's controls are made anew, empty.
    target = editor->TargetTree();
    source = editor->SourceTree();
    EXPECT_EQ(target->TotalCount(), 0);
    EXPECT_EQ(source->TotalCount(), 0);
    EXPECT_EQ(captionsOf(preview->TargetTree()), shownTarget.captions);
    EXPECT_EQ(captionsOf(preview->SourceTree()), shownSource.captions);
    // While the controls hold nothing, the state keeps the selected node and choice as indices.
    EXPECT_EQ(editor->State().SelectedNode(), 455);
    EXPECT_EQ(editor->State().SelectedChoice(), 17);

    // Closed, the preview lets go of everything; the editor shows what it showed before.
    showPage(TCreateTreeFrame::QuestionPage);
    EXPECT_EQ(preview->SourceTree()->TotalCount(), 0);
    EXPECT_EQ(preview->TargetTree()->TotalCount(), 0);
    EXPECT_TRUE(preview->State().TargetTree().IsEmpty());
    // Closing the preview frees its lists' storage, not just their contents.
    EXPECT_EQ(preview->State().Choices().capacity(), 0u);
    EXPECT_EQ(preview->State().Targets().capacity(), 0u);
    // Coming back reuses the controls made when the preview opened instead of making them again.
    ASSERT_EQ(editor->TargetTree(), target);
    EXPECT_EQ(shownTree(target), shownTarget);
    EXPECT_EQ(shownTree(source), shownSource);

    // An edit after the preview is kept, shown in the next preview and stored.
    messages.queueAnswer(IDYES);
    // N455 is focused, so it and the four nodes below it in its chain go, leaving count - 5.
    editor->cmdDeleteClick();
    EXPECT_EQ(nodeNamed(target, u"N455"_s), nullptr);
    showPage(TCreateTreeFrame::AnswerPage);
    showPage(TCreateTreeFrame::PreviewPage);
    EXPECT_EQ(nodeNamed(preview->TargetTree(), u"N455"_s), nullptr);
    EXPECT_EQ(preview->TargetTree()->TotalCount(), count - 5);
    showPage(TCreateTreeFrame::QuestionPage);
    target = editor->TargetTree();
    EXPECT_EQ(target->TotalCount(), count - 5);
    // The fold of N303 from before the preview survives the deletion and two page changes.
    EXPECT_FALSE(target->Expanded(nodeNamed(target, u"N303"_s)));
    frame->StoreItem(&question);
    // The chain's last five nodes go; the parents of the nodes after them are renumbered.
    EXPECT_EQ(question.QuestionData(), WriteTreeQuestionStructure(withoutChainEnd(structure, 455, 5)));
}

// The preview takes the structure the editor holds instead of reading the bytes it wrote again: it
// shows what a frame reading those bytes shows, the editor's structure comes back as it was, and
// an edit after closing is shown in the next preview and stored exactly.
TEST_F(CreateTreeFrameTest, ThePreviewSharesTheEditorsStructureAndShowsWhatItsStoredBytesHold)
{
    constexpr int count = 300;
    TreeQuestionStructure structure = wideStructure(count);
    TTreeQuestion question(4);
    setWideTree(question, structure);
    // Every seventh choice is placed at node (c * 3) % count. For example, choice 7 goes to node
    // 21 and choice 294 to node 282.
    QList<qint32> places(count, -1);
    for (int c = 0; c < count; c += 7)
        places[c] = (c * 3) % count;
    question.SetAnswerData(answerOf(TreeAnswerForm::NodePerChoice, places));
    frame->LoadItem(&question);
    TCreateTreeEditFrame *editor = frame->EditFrame();
    const CreateTreeEditState &edited = editor->State();
    const QByteArray before = edited.QuestionData();
    TCreateTreeViewFrame *preview = frame->TreePreview();
    // The preview's nodes, choices and node captions must share storage with the editor's state. A
    // separate frame reading the question's bytes must show the same trees and answer picture
    // without that sharing.
    const auto expectPreviewAsRead = [&preview, &question, &edited] {
        const std::optional<TreeQuestionStructure> shown = preview->State().Structure();
        ASSERT_TRUE(shown.has_value());
        EXPECT_TRUE(shown->Nodes.isSharedWith(edited.Structure().Nodes));
        EXPECT_TRUE(shown->Choices.isSharedWith(edited.Structure().Choices));
        const QString &shownCaption = preview->State().Targets().back().Node->Caption;
        EXPECT_TRUE(shownCaption.isSharedWith(edited.Structure().Nodes.back().Caption));
        TCreateTreeViewFrame reading(nullptr);
        reading.ShowQuestion(&question, nullptr, QString(), true, false);
        EXPECT_FALSE(reading.State().Structure()->Nodes.isSharedWith(edited.Structure().Nodes));
        EXPECT_EQ(captionsOf(preview->TargetTree()), captionsOf(reading.TargetTree()));
        EXPECT_EQ(captionsOf(preview->SourceTree()), captionsOf(reading.SourceTree()));
        EXPECT_TRUE(preview->AnswerPicture() == reading.AnswerPicture());
    };

    showPage(TCreateTreeFrame::PreviewPage);
    expectPreviewAsRead();
    preview->SetShowAnswer(true);
    showPage(TCreateTreeFrame::QuestionPage);
    // Closed, the preview lets go of the editor's lists: they are the editor's alone, as they were.
    EXPECT_TRUE(edited.Structure().Nodes.isDetached());
    EXPECT_TRUE(edited.Structure().Choices.isDetached());
    EXPECT_EQ(edited.QuestionData(), before);
    EXPECT_EQ(question.QuestionData(), before);

    messages.queueAnswer(IDYES);
    // The focused node is N0 here, as the later expectation shows: the whole first chain, ten
    // nodes, is removed.
    editor->cmdDeleteClick();
    showPage(TCreateTreeFrame::PreviewPage);
    // The preview opens with its answer shown, as it was left: its controls hold nothing then.
    EXPECT_TRUE(preview->ShowAnswer());
    EXPECT_EQ(preview->TargetTree()->TotalCount(), 0);
    preview->SetShowAnswer(false);
    EXPECT_EQ(preview->TargetTree()->TotalCount(), count - 10);
    expectPreviewAsRead();
    showPage(TCreateTreeFrame::QuestionPage);
    EXPECT_EQ(editor->TargetTree()->TotalCount(), count - 10);
    frame->StoreItem(&question);
    // The first chain (N0 to N9) goes; the parents of the nodes after it are renumbered.
    EXPECT_EQ(question.QuestionData(), WriteTreeQuestionStructure(withoutChainEnd(structure, 0, 10)));

    // Bytes the question took from elsewhere, not written by the editor, are read as they are.
    TTreeQuestion other(4);
    setWideTree(other, wideStructure(30));
    frame->LoadItem(&other);
    // The question's bytes are changed after the load, so the preview reads those bytes rather
    // than sharing the editor's structure.
    other.SetQuestionData(WriteTreeQuestionStructure(wideStructure(20)));
    showPage(TCreateTreeFrame::PreviewPage);
    EXPECT_EQ(preview->TargetTree()->TotalCount(), 20);
    EXPECT_FALSE(preview->State().Structure()->Nodes.isSharedWith(frame->EditFrame()->State().Structure().Nodes));
    showPage(TCreateTreeFrame::QuestionPage);
}

TEST_F(CreateTreeFrameTest, AQuestionLoadedWhileThePreviewShowsComesToTheEditorAsLoaded)
{
    TTreeQuestion wide(4);
    setWideTree(wide, wideStructure(40));
    frame->LoadItem(&wide);
    TTreeViewEx *target = frame->EditFrame()->TargetTree();
    // This fold belongs to the first question and must not carry over to the next one loaded.
    target->SetExpanded(nodeNamed(target, u"N0"_s), false);
    showPage(TCreateTreeFrame::PreviewPage);

    const auto question = treeQuestion();
    // Loading while the preview shows fills the preview at once and leaves the editor's controls
    // empty until the Question page returns.
    frame->LoadItem(question.get());
    target = frame->EditFrame()->TargetTree();
    EXPECT_EQ(target->TotalCount(), 0);
    EXPECT_EQ(captionsOf(frame->TreePreview()->TargetTree()), (QStringList{u"Animals"_s, u"Mammals"_s, u"Birds"_s}));
    showPage(TCreateTreeFrame::QuestionPage);
    const ShownTree shown = shownTree(target);
    EXPECT_EQ(shown.captions, (QStringList{u"Animals"_s, u"Mammals"_s, u"Birds"_s}));
    // The returned editor shows the new question as freshly loaded: the root open, the leaves
    // closed, and the focus on the first node.
    EXPECT_EQ(shown.expanded, (QList<bool>{true, false, false}));
    EXPECT_EQ(shown.focused, u"Animals"_s);
    EXPECT_EQ(captionsOf(frame->EditFrame()->SourceTree()), (QStringList{u"Cat"_s, u"Owl"_s}));
    frame->StoreItem(question.get());
    EXPECT_EQ(modifiedCount, 0);
}

namespace {

// What a tree control of the editor was made with, where it stands and what it holds.
struct TreeSetup
{
    QString name;
    QRect geometry;
    bool hidden = false;
    int indentation = 0;
    bool treeLines = false;
    int margin = 0;
    bool dragSource = false;
    Qt::ContextMenuPolicy menu = Qt::DefaultContextMenu;
    bool operator==(const TreeSetup &) const = default;
};

// Captures what the checks compare: name, place, visibility, indentation, tree lines, margin, drag
// source and menu policy.
TreeSetup setupOf(TTreeViewEx *tree)
{
    return {tree->objectName(), tree->geometry(), tree->isHidden(), tree->indentation(), tree->ShowTreeLines(),
            tree->Margin(), tree->IsDragSource(), tree->contextMenuPolicy()};
}

// The widgets of frame that take the focus by Tab, in the window's tab order.
QString tabOrder(QWidget *frame)
{
    QStringList names;
    QWidget *window = frame->window();
    // The walk follows the window's focus chain until it returns to the window. It keeps widgets
    // that take Tab focus and lie inside frame, named by object name or else by class name.
    for (QWidget *widget = window->nextInFocusChain(); widget != window; widget = widget->nextInFocusChain()) {
        if ((widget->focusPolicy() & Qt::TabFocus) != 0 && frame->isAncestorOf(widget))
            names.append(widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                         : widget->objectName());
    }
    return names.join(u", "_s);
}

// Double-clicks the node's row where it shows.
void doubleClickNode(TTreeViewEx *tree, TVirtualNode *node)
{
    // The node is scrolled into view first so that the scan below can find its row.
    tree->SetFocusedNode(node);
    tree->ScrollToFocusedNode();
    QWidget *viewport = tree->viewport();
    // Rows are probed one pixel at a time down the middle of the viewport until NodeAt returns the
    // node.
    for (int y = 1; y < viewport->height(); ++y) {
        const QPoint point(viewport->width() / 2, y);
        if (tree->NodeAt(point) == node) {
            QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
            QTest::mouseDClick(viewport, Qt::LeftButton, {}, point);
            return;
        }
    }
    ADD_FAILURE() << "the node is not in view";
}

} // namespace

// The editor's controls are made anew while the Preview shows: they come back as they were made,
// where they were, in the same tab order, with the keyboard focus left as a hidden control leaves
// it, and every command through them works after the Preview: focus, rename by double-click,
// delete, the drag refused, and the list's own.
TEST_F(CreateTreeFrameTest, TheEditorsControlsMadeAnewAfterThePreviewStandAndWorkAsBefore)
{
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    const auto question = treeQuestion();
    frame->LoadItem(question.get());
    TCreateTreeEditFrame *editor = frame->EditFrame();
    // The setup and tab order are recorded before the preview so that the rebuilt controls can be
    // compared with them.
    const TreeSetup targetSetup = setupOf(editor->TargetTree());
    const TreeSetup sourceSetup = setupOf(editor->SourceTree());
    const QString order = tabOrder(editor);
    ASSERT_TRUE(order.contains(u"tveTarget"_s));
    editor->SourceTree()->setFocus();
    ASSERT_TRUE(editor->SourceTree()->hasFocus());

    showPage(TCreateTreeFrame::PreviewPage);
    // With the focused source control let go, the focus must land on some visible widget outside
    // the editor.
    QWidget *focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr) << "the focus is not lost with the control let go";
    EXPECT_TRUE(focused->isVisible());
    EXPECT_FALSE(editor->isAncestorOf(focused));
    EXPECT_EQ(tabOrder(editor).toStdString(), order.toStdString());
    showPage(TCreateTreeFrame::QuestionPage);

    TTreeViewEx *target = editor->TargetTree();
    TTreeViewEx *source = editor->SourceTree();
    EXPECT_EQ(setupOf(target), targetSetup);
    EXPECT_EQ(setupOf(source), sourceSetup);
    EXPECT_TRUE(target->isVisible());
    EXPECT_EQ(tabOrder(editor).toStdString(), order.toStdString());
    EXPECT_EQ(captionsOf(target), (QStringList{u"Animals"_s, u"Mammals"_s, u"Birds"_s}));

    // Focus and rename by double-click, in both controls.
    int dialogs = 0;
    // Each rename dialog gets " renamed" appended to its text and is accepted; the counter shows
    // whether a double-click opened it.
    messages.setDialogHandler([&dialogs](QDialog &dialog) {
        ++dialogs;
        auto &form = static_cast<TAddNodeForm &>(dialog);
        form.SetText(form.GetText() + u" renamed"_s);
        form.accept();
        return form.result();
    });
    target->SetFocusedNode(nodeNamed(target, u"Birds"_s));
    // Focusing Birds selects its index, 2; the double-click on Mammals then moves the selection to
    // 1.
    EXPECT_EQ(editor->State().SelectedNode(), 2);
    doubleClickNode(target, nodeNamed(target, u"Mammals"_s));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(editor->State().SelectedNode(), 1);
    EXPECT_NE(nodeNamed(target, u"Mammals renamed"_s), nullptr);
    doubleClickNode(source, nodeNamed(source, u"Owl"_s));
    EXPECT_EQ(editor->State().SelectedChoice(), 1);
    EXPECT_EQ(captionsOf(source), (QStringList{u"Cat"_s, u"Owl renamed"_s}));

    // No node is dragged on the Question page.
    bool allowed = true;
    // The handler clears the flag, refusing any drag on this page.
    Q_EMIT target->OnDragAllowed(nodeNamed(target, u"Birds"_s), allowed);
    EXPECT_FALSE(allowed);

    // Delete by the buttons on the controls' focused nodes.
    target->SetFocusedNode(nodeNamed(target, u"Birds"_s));
    messages.queueAnswer(IDYES);
    // cmdDelete acts on the target's focused node and cmdDeleteS on the source's; each asks first.
    QTest::mouseClick(editor->findChild<QPushButton *>(u"cmdDelete"_s), Qt::LeftButton);
    EXPECT_EQ(captionsOf(target), (QStringList{u"Animals"_s, u"Mammals renamed"_s}));
    source->SetFocusedNode(nodeNamed(source, u"Cat"_s));
    messages.queueAnswer(IDYES);
    QTest::mouseClick(editor->findChild<QPushButton *>(u"cmdDeleteS"_s), Qt::LeftButton);
    EXPECT_EQ(captionsOf(source), QStringList{u"Owl renamed"_s});

    frame->StoreItem(question.get());
    // Only Animals and the renamed Mammals remain, with Owl as the only choice.
    const TreeQuestionStructure stored = *ReadTreeQuestionStructure(question->QuestionData(), true);
    EXPECT_EQ(stored.Choices, QStringList{u"Owl renamed"_s});
    ASSERT_EQ(stored.Nodes.size(), 2);
    EXPECT_EQ(stored.Nodes[1].Caption, u"Mammals renamed"_s);
}

// A build list's editor has its up and down buttons beside the list made anew.
TEST_F(CreateTreeFrameTest, AListsControlMadeAnewAfterThePreviewMovesItsChoices)
{
    const auto question = listQuestion(false, answerOf(TreeAnswerForm::CorrectList, {2, 0}));
    frame->LoadItem(question.get());
    TCreateTreeEditFrame *editor = frame->EditFrame();
    const TreeSetup sourceSetup = setupOf(editor->SourceTree());
    // A build list hides the target tree, both before and after the preview.
    EXPECT_TRUE(editor->TargetTree()->isHidden());
    showPage(TCreateTreeFrame::PreviewPage);
    showPage(TCreateTreeFrame::QuestionPage);
    TTreeViewEx *source = editor->SourceTree();
    EXPECT_EQ(setupOf(source), sourceSetup);
    EXPECT_TRUE(editor->TargetTree()->isHidden());
    source->SetFocusedNode(nodeNamed(source, u"Two"_s));
    // sbUp moves the focused choice up one place and keeps the focus on it.
    QTest::mouseClick(editor->findChild<QWidget *>(u"sbUp"_s), Qt::LeftButton);
    EXPECT_EQ(captionsOf(source), (QStringList{u"Two"_s, u"One"_s, u"Three"_s}));
    EXPECT_EQ(source->FocusedNode()->Data.Caption, u"Two"_s);
}
