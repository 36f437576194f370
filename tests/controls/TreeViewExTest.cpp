/*
 * Exercises TTreeViewEx through its node calls and through its Qt view: placing, moving and
 * deleting nodes, row heights taken from word-wrapped captions at the current width, drop and drag
 * rules, alternating row shading, painting, font defaults and model consistency. Helpers at the
 * top measure a row afresh from the font and check each top-level row's stored and drawn height
 * against that measure. ProbeTree lets a test call the protected drag-move handler directly. A
 * ReferenceTree of plain vectors mirrors random adds, moves, deletes and folds, so that
 * sameAsReference can compare places, folds, levels and laid-out rows with it.
 */
#include <TreeViewEx.h>

#include <QAbstractItemModelTester>
#include <QDragMoveEvent>
#include <QFontMetrics>
#include <QMimeData>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString longCaption = u"A caption long enough to need several lines when the tree is narrow, "
                            u"because every node is as high as its wrapped caption."_s;

int lineHeight(const TTreeViewEx &tree)
{
    // One line of the tree's font; an empty caption's row is expected to be exactly this high.
    return QFontMetrics(tree.font()).height();
}

// Hands a drag-move event to the tree as the drag machinery would.
class ProbeTree : public TTreeViewEx
{
public:
    using TTreeViewEx::dragMoveEvent;
};

// Builds a move-action drag carrying a one-byte payload under the test's node MIME type. The event
// starts unaccepted, so the returned flag is only what the tree's handler decided.
bool dragAccepted(ProbeTree &tree, const QPoint &point)
{
    QMimeData mime;
    mime.setData(u"application/x-orvanta-tree-node"_s, "1");
    QDragMoveEvent event(point, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    event.setAccepted(false);
    tree.dragMoveEvent(&event);
    return event.isAccepted();
}

// A row's height as measured afresh: its caption laid out in the width it is drawn in.
int freshHeight(const TTreeViewEx &tree, PVirtualNode node)
{
    const QFontMetrics metrics(tree.font());
    // The floor for any row is the taller of the font's line height and the sample string's ink
    // box.
    const int least = std::max(metrics.boundingRect(u"abcdmABCDM"_s).height(), metrics.height());
    if (node->Data.Caption.isEmpty())
        return std::max(4, least);
    const int width = std::max(1, tree.NodeTextRect(node).width());
    // Lays the caption out word-wrapped in the row's own text width. The 100000-pixel height keeps
    // the measure from being clipped. The result is that height plus 4, but never below the floor.
    const QRect laidOut = metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                                               node->Data.Caption);
    return std::max(4 + laidOut.height(), least);
}

::testing::AssertionResult everyRowAsMeasuredAfresh(TTreeViewEx &tree)
{
    // Lets pending resizes and relayouts run first, so heights are read after the tree has
    // reacted.
    QApplication::processEvents();
    for (int row = 0; row < tree.RootNode()->ChildCount(); ++row) {
        PVirtualNode node = tree.RootNode()->Child(row);
        const int drawn = tree.visualRect(tree.model()->index(row, 0)).height();
        // Both the stored height and the view's row rect must match the fresh measure. Only
        // top-level rows are checked.
        if (node->NodeHeight() != freshHeight(tree, node) || drawn != node->NodeHeight()) {
            return ::testing::AssertionFailure()
                << "row " << row << " \"" << node->Data.Caption.toStdString() << "\" at width "
                << tree.NodeTextRect(node).width() << ": height " << node->NodeHeight() << ", drawn " << drawn
                << ", measured afresh " << freshHeight(tree, node);
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(TTreeViewEx, AddNodeModesPlaceNodesAndFillTheirData)
{
    TTreeViewEx tree;
    // The arguments after the mode are: expand the parent, tag, accepts drops, fixed, image index
    // and caption, as the data checks below confirm.
    PVirtualNode b = tree.AddNode(nullptr, amAddChildLast, false, 2, false, false, -1, u"B"_s);
    // Inserting before B gives the top level the order A, B; C is added after B next. B1 goes to
    // the front of B's children ahead of B2, and adding B2 with the expand flag opens B.
    PVirtualNode a = tree.AddNode(b, amInsertBefore, false, 1, true, true, 3, u"A"_s);
    PVirtualNode c = tree.AddNode(b, amInsertAfter, false, 3, false, false, -1, u"C"_s);
    PVirtualNode b2 = tree.AddNode(b, amAddChildLast, true, 5, false, false, -1, u"B2"_s);
    PVirtualNode b1 = tree.AddNode(b, amAddChildFirst, false, 4, false, false, -1, u"B1"_s);

    PVirtualNode root = tree.RootNode();
    ASSERT_EQ(root->ChildCount(), 3);
    EXPECT_EQ(root->Child(0), a);
    EXPECT_EQ(root->Child(1), b);
    EXPECT_EQ(root->Child(2), c);
    EXPECT_EQ(b->Child(0), b1);
    EXPECT_EQ(b->Child(1), b2);
    EXPECT_TRUE(tree.Expanded(b));
    EXPECT_EQ(a->Data.Tag, 1);
    EXPECT_TRUE(a->Data.AcceptDrop);
    EXPECT_TRUE(a->Data.Fixed);
    EXPECT_EQ(a->Data.ImageIndex, 3);
    EXPECT_EQ(tree.TotalCount(), 5);

    // Moves C from the top level to the end of B1's children, so the top level keeps A and B.
    tree.MoveTo(c, b1, amAddChildLast);
    EXPECT_EQ(root->ChildCount(), 2);
    EXPECT_EQ(b1->Child(0), c);
    // B1 lies inside B, so this move must leave the tree unchanged.
    tree.MoveTo(b, b1, amAddChildLast); // never into its own branch
    EXPECT_EQ(root->ChildCount(), 2);
    tree.DeleteNode(b);
    // Deleting B takes its whole branch (B, B1, B2 and the moved C), so of the five nodes only A
    // remains.
    EXPECT_EQ(tree.TotalCount(), 1);
}

TEST(TTreeViewEx, RowHeightsFollowTheWrappedCaptionAndTheWidth)
{
    TTreeViewEx tree;
    tree.SetShowRoot(false);
    tree.resize(400, 300);
    tree.show();
    PVirtualNode node = tree.AddNode(nullptr, amAddChildLast, false, 0, false, false, -1, longCaption);
    PVirtualNode empty = tree.AddNode(nullptr, amAddChildLast, false, 0, false, false, -1, QString());
    tree.UpdateNodeHeights();
    const int wide = node->NodeHeight();
    EXPECT_EQ(empty->NodeHeight(), lineHeight(tree));

    const QFontMetrics metrics(tree.font());
    const QRect textRect = tree.NodeTextRect(node);
    // At 400 pixels the viewport is 398 wide, so the text width is 398 - 11 = 387.
    EXPECT_EQ(textRect.width(), tree.viewport()->width() - 4 - 1 - 4 - 2);
    EXPECT_EQ(tree.viewport()->width(), 400 - 2);
    // A wrapped row is its caption's word-wrapped height at that text width plus 4.
    EXPECT_EQ(wide, metrics.boundingRect(QRect(0, 0, textRect.width(), 10000), Qt::TextWordWrap, longCaption).height() + 4);
    EXPECT_GT(wide, lineHeight(tree) + 4);

    tree.resize(200, 300);
    // Narrowing to 200 must raise the height right away, with no explicit update, and the view
    // must draw the row at the new height.
    EXPECT_GT(node->NodeHeight(), wide);
    EXPECT_EQ(tree.visualRect(tree.model()->index(0, 0)).height(), node->NodeHeight());

    tree.resize(30, 300); // never narrower than 80 pixels of text
    // Below some width the text width stops shrinking, at 78. A still narrower tree must then keep
    // the same height.
    EXPECT_EQ(tree.NodeTextRect(node).width(), 80 - 2);
    const int narrowest = node->NodeHeight();
    tree.resize(20, 300);
    EXPECT_EQ(node->NodeHeight(), narrowest);
}

// Captions that fit their width on one line are measured once and not laid out again: every row,
// after every resize, caption change and change of font, is as high as a fresh measure of its
// caption in its width, and drawn so; rows all of one height are laid out as such.
TEST(TTreeViewEx, RowHeightsStayThoseOfAFreshMeasureWhateverChanges)
{
    // Captions mix whitespace, explicit breaks, non-breaking and soft-hyphen text, CJK,
    // right-to-left, emoji, combining marks, long unbreakable runs and plain wrapping text. The
    // aim is that any shortcut which skips re-measuring a row disagrees with a fresh measure
    // somewhere.
    const QStringList captions = {
        u"Short"_s,
        QString(),
        u"  Leading and trailing spaces  "_s,
        u"Two\nlines"_s,
        u"Tab\tstop"_s,
        u"Caf\u00e9 \u00bd \u20ac \u2018quoted\u2019 \u2013 \u2122"_s,
        u"Non\u00a0breaking\u00a0spaces\u00a0that\u00a0never\u00a0wrap\u00a0at\u00a0all"_s,
        u"soft\u00adhyphen\u00adated\u00adwords\u00adin\u00adone"_s,
        u"\u4e2d\u6587\u7684\u6807\u9898"_s,
        u"\u05e2\u05d1\u05e8\u05d9\u05ea and Latin"_s,
        u"Emoji \U0001F600 here"_s,
        u"e\u0301 combining"_s,
        u"Line\u2028separator"_s,
        longCaption,
        u"WWWWWWWWWWWWWWWWWWWW"_s,
        u"iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii"_s,
        u"A few words that wrap at some widths"_s,
    };
    TTreeViewEx tree;
    tree.SetShowRoot(false);
    tree.resize(300, 400);
    tree.show();
    for (const QString &caption : captions)
        tree.AddNode(nullptr, amAddChildLast, false, 0, false, false, -1, caption);
    // Widths from below the narrowest text to where every single line fits, a pixel at a time.
    for (int width = 60; width <= 420; ++width) {
        SCOPED_TRACE(width);
        tree.resize(width, 400);
        ASSERT_TRUE(everyRowAsMeasuredAfresh(tree));
    }
    // Each caption in turn becomes the next one's.
    tree.resize(190, 400);
    for (int row = 0; row < tree.RootNode()->ChildCount(); ++row) {
        PVirtualNode node = tree.RootNode()->Child(row);
        // Row r takes caption r+1, and the last row wraps round to the first caption. Each row
        // therefore changes, and one of them to the empty caption.
        node->Data.Caption = captions.at((row + 1) % captions.size());
        tree.NodeChanged(node);
    }
    ASSERT_TRUE(everyRowAsMeasuredAfresh(tree));
    // Narrows in steps of 13 after the caption swap, to catch heights measured for the old
    // caption.
    for (int width = 420; width >= 60; width -= 13) {
        SCOPED_TRACE(width);
        tree.resize(width, 400);
        ASSERT_TRUE(everyRowAsMeasuredAfresh(tree));
    }
    QFont larger = tree.font();
    larger.setPointSize(15);
    // A larger font changes every measure. 191 is a width not used before, so the check cannot
    // pass on a stale layout.
    tree.setFont(larger);
    tree.resize(191, 400);
    ASSERT_TRUE(everyRowAsMeasuredAfresh(tree));

    // Rows of one height, then one caption wrapping among them.
    tree.Clear();
    std::vector<PVirtualNode> nodes;
    for (int i = 0; i < 40; ++i)
        nodes.push_back(tree.AddNode(nullptr, amAddChildLast, false, i, false, false, -1, u"Entry %1"_s.arg(i)));
    tree.UpdateNodeHeights();
    // Forty one-line captions of the same height are expected to switch the view to uniform row
    // heights.
    EXPECT_TRUE(tree.uniformRowHeights());
    ASSERT_TRUE(everyRowAsMeasuredAfresh(tree));
    nodes[17]->Data.Caption = longCaption;
    tree.NodeChanged(nodes[17]);
    // A single wrapping caption among them must turn uniform heights off again.
    EXPECT_FALSE(tree.uniformRowHeights());
    ASSERT_TRUE(everyRowAsMeasuredAfresh(tree));
    // An empty-caption node is inserted mid-list, then the tree widens, so its height and the
    // others' shifted rows are checked.
    tree.AddNode(nodes[3], amInsertAfter, false, 0, false, false, -1, QString());
    tree.resize(420, 400);
    ASSERT_TRUE(everyRowAsMeasuredAfresh(tree));
}

TEST(TTreeViewEx, ATreeBuiltUnderOpenedParentsMeasuresAsAWholeRemeasure)
{
    // Nodes in chains of five, each under the one before with its parent opened, long captions
    // every third node: deep nodes widen the column and wrap; the tree gets a scroll bar.
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        TTreeViewEx tree;
        tree.resize(220, 160);
        if (shown)
            tree.show();
        std::vector<PVirtualNode> nodes;
        for (int i = 0; i < 60; ++i) {
            // Every fifth node starts a new top-level chain; each other node is the child of the
            // one before, and its parent is expanded.
            PVirtualNode parent = i % 5 == 0 ? nullptr : nodes.back();
            // Nodes 0, 3, 6 and so on get the long caption, so both short and wrapping captions
            // occur at several depths.
            const QString caption = i % 3 == 0 ? longCaption : u"Node %1"_s.arg(i);
            nodes.push_back(tree.AddNode(parent, amAddChildLast, true, i, false, false, -1, caption));
        }
        QApplication::processEvents();
        std::vector<int> heights;
        for (PVirtualNode node : nodes)
            heights.push_back(node->NodeHeight());
        // The heights and column width recorded here are what the tree reached incrementally; a
        // full UpdateNodeHeights below must reproduce each exactly.
        const int columnWidth = tree.columnWidth(0);
        EXPECT_TRUE(tree.Expanded(nodes[3]));
        EXPECT_GT(nodes[0]->NodeHeight(), lineHeight(tree) + 4);

        tree.UpdateNodeHeights();
        for (std::size_t i = 0; i < nodes.size(); ++i)
            EXPECT_EQ(nodes[i]->NodeHeight(), heights[i]) << "node " << i;
        EXPECT_EQ(tree.columnWidth(0), columnWidth);
    }
}

TEST(TTreeViewEx, AutoNodeHeightsOffLeavesHeightsUntilUpdated)
{
    TTreeViewEx tree;
    tree.resize(400, 300);
    tree.show();
    PVirtualNode node = tree.AddNode(nullptr, amAddChildLast, false, 0, false, false, -1, longCaption);
    const int wide = node->NodeHeight();
    // With auto heights off, a resize leaves the stored height untouched. Turning it back on alone
    // is not enough: UpdateNodeHeights does the re-measure.
    tree.SetAutoNodeHeights(false);
    tree.resize(150, 300);
    EXPECT_EQ(node->NodeHeight(), wide);
    tree.SetAutoNodeHeights(true);
    tree.UpdateNodeHeights();
    EXPECT_GT(node->NodeHeight(), wide);
}

TEST(TTreeViewEx, DropRulesOfTheTwoModes)
{
    ProbeTree tree;
    tree.resize(300, 300);
    tree.show();
    tree.AddNode(nullptr, amAddChildLast, false, 0, false, false, -1, u"refuses"_s);
    PVirtualNode accepting = tree.AddNode(nullptr, amAddChildLast, false, 0, true, false, -1, u"accepts"_s);
    // Rows are stacked from the viewport top: the first point is mid first row, the second mid
    // second row.
    const QPoint onRefusing(40, tree.RootNode()->Child(0)->NodeHeight() / 2);
    const QPoint onAccepting(40, tree.RootNode()->Child(0)->NodeHeight() + accepting->NodeHeight() / 2);
    // At y = 250 in a 300-high tree with two rows, this point lies below every row.
    const QPoint onEmpty(40, 250);

    // In the default mode, only a node marked to accept drops takes the drag; empty space is
    // refused until SetRefuseEmptyDrop(false).
    EXPECT_FALSE(dragAccepted(tree, onRefusing));
    EXPECT_TRUE(dragAccepted(tree, onAccepting));
    EXPECT_FALSE(dragAccepted(tree, onEmpty));
    tree.SetRefuseEmptyDrop(false);
    EXPECT_TRUE(dragAccepted(tree, onEmpty));

    tree.SetRefuseEmptyDrop(true);
    // Mode 1 takes the drag both on a refusing node and on empty space, even with empty drops
    // refused.
    tree.SetDropMode(1);
    EXPECT_TRUE(dragAccepted(tree, onRefusing));
    EXPECT_TRUE(dragAccepted(tree, onEmpty));

    // The owner's event has the last word.
    QObject::connect(&tree, &TCustomTreeViewEx::OnDragOver, &tree,
                     [](QObject *, PVirtualNode, bool &accept) { accept = false; });
    EXPECT_FALSE(dragAccepted(tree, onAccepting));
}

TEST(TTreeViewEx, FixedNodesCannotBeDraggedWhateverTheEventSays)
{
    TTreeViewEx tree;
    PVirtualNode fixed = tree.AddNode(nullptr, amAddChildLast, false, 0, false, true, -1, u"fixed"_s);
    PVirtualNode free = tree.AddNode(nullptr, amAddChildLast, false, 0, false, false, -1, u"free"_s);
    // The handler votes yes for everything, yet a fixed node and a null node are still refused.
    QObject::connect(&tree, &TCustomTreeViewEx::OnDragAllowed, &tree, [](PVirtualNode, bool &allowed) { allowed = true; });
    EXPECT_FALSE(tree.DoDragAllowed(fixed));
    EXPECT_TRUE(tree.DoDragAllowed(free));
    EXPECT_FALSE(tree.DoDragAllowed(nullptr));
}

TEST(TTreeViewEx, VisibleRowsAlternateAndReAlternateAfterCollapse)
{
    TTreeViewEx tree;
    tree.resize(300, 300);
    PVirtualNode a = tree.AddNode(nullptr, amAddChildLast, false, 0, false, false, -1, u"a"_s);
    PVirtualNode a1 = tree.AddNode(a, amAddChildLast, true, 0, false, false, -1, u"a1"_s);
    PVirtualNode b = tree.AddNode(nullptr, amAddChildLast, false, 0, false, false, -1, u"b"_s);
    PVirtualNode c = tree.AddNode(nullptr, amAddChildLast, false, 0, false, false, -1, u"c"_s);
    (void)tree.grab();
    // Shading alternates over visible rows top to bottom: a, a1, b, c get false, true, false,
    // true.
    EXPECT_FALSE(a->Data.AltRow);
    EXPECT_TRUE(a1->Data.AltRow);
    EXPECT_FALSE(b->Data.AltRow);
    EXPECT_TRUE(c->Data.AltRow);

    tree.SetExpanded(a, false);
    (void)tree.grab();
    // With a1 hidden, b and c move up one visible row, so their flags flip.
    EXPECT_TRUE(b->Data.AltRow);
    EXPECT_FALSE(c->Data.AltRow);
}

TEST(TTreeViewEx, RenderContentPaintsTheWholeExtent)
{
    TTreeViewEx tree;
    tree.resize(300, 40);
    for (int i = 0; i < 6; ++i)
        tree.AddNode(nullptr, amAddChildLast, false, i, false, false, -1, longCaption);
    tree.UpdateNodeHeights();
    const QImage image = tree.RenderContent();
    EXPECT_EQ(image.width(), 300);
    // The image covers the full content height plus 2, not just the 40-pixel view, yet the widget
    // keeps its size.
    EXPECT_EQ(image.height(), tree.ContentHeight() + 2);
    EXPECT_GT(image.height(), 6 * lineHeight(tree));
    EXPECT_EQ(tree.size(), QSize(300, 40));
}

TEST(TTreeViewEx, CaptionIsPaintedInTheWidthItsHeightWasMeasuredFor)
{
    // At the narrowest width where the caption still fits on one line, the painted caption must
    // keep that single line: painting it any narrower wraps its last word out of the row.
    const QString caption = u"WWWW WWWW"_s;
    TTreeViewEx tree;
    tree.SetShowRoot(false);
    tree.show();
    PVirtualNode node = tree.AddNode(nullptr, amAddChildLast, false, 0, false, false, -1, caption);
    const int oneLine = lineHeight(tree) + 4;
    int width = 400;
    // Shrinks the width a pixel at a time until the row needs more than one line, then steps back
    // one pixel. That leaves the narrowest width that still fits the caption on one line.
    for (tree.resize(width, 100); node->NodeHeight() == oneLine; tree.resize(width, 100))
        --width;
    tree.resize(width + 1, 100);
    ASSERT_EQ(node->NodeHeight(), oneLine);

    const QImage image = tree.grab().toImage();
    const QRect textRect = tree.NodeTextRect(node).translated(tree.viewport()->pos());
    const QFontMetrics metrics(tree.font());
    // Where the second word should start if it stays on the first line.
    const int secondWordLeft = textRect.left() + metrics.horizontalAdvance(u"WWWW "_s);
    int inkPixels = 0;
    for (int y = textRect.top(); y < textRect.top() + oneLine; ++y) {
        for (int x = secondWordLeft; x < textRect.right(); ++x) {
            // Any pixel darker than mid grey right of that point counts as ink from the second
            // word.
            if (qGray(image.pixel(x, y)) < 128)
                ++inkPixels;
        }
    }
    EXPECT_GT(inkPixels, 0) << "the second word is missing from the caption's line";
}

TEST(TTreeViewEx, FocusedNodeUnderADropInModeOneKeepsItsSelection)
{
    // Dragging the focused node over itself in drop mode 1: the selection stays painted, in the
    // focused or unfocused selection colour, unless the tree hides its selection when unfocused.
    struct Case
    {
        bool isFocused;
        bool hidesSelection;
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    };
    // Focused tree: active highlight. Unfocused and not hiding: inactive highlight. Unfocused and
    // hiding: the plain active base colour, that is no selection drawn.
    const Case cases[] = {
        {true, true, QPalette::Active, QPalette::Highlight},
        {false, false, QPalette::Inactive, QPalette::Highlight},
        {false, true, QPalette::Active, QPalette::Base},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "focused " << c.isFocused << ", hides " << c.hidesSelection);
        QWidget window;
        auto *other = new QWidget(&window);
        other->setFocusPolicy(Qt::StrongFocus);
        auto *tree = new ProbeTree;
        tree->setParent(&window);
        tree->setGeometry(0, 0, 300, 200);
        tree->SetShowRoot(false);
        tree->SetDropMode(1);
        tree->SetHideSelection(c.hidesSelection);
        PVirtualNode node = tree->AddNode(nullptr, amAddChildLast, false, 0, false, false, -1, u"a"_s);
        window.show();
        // The window must be active for setFocus to take, which the focus check relies on.
        QApplication::setActiveWindow(&window);
        (c.isFocused ? static_cast<QWidget *>(tree) : other)->setFocus();
        ASSERT_EQ(tree->hasFocus(), c.isFocused);
        tree->SetFocusedNode(node);
        ASSERT_TRUE(tree->selectionModel()->isSelected(tree->model()->index(0, 0)));
        // Drags over the focused node itself in mode 1; only the painting afterwards matters, not
        // the answer.
        dragAccepted(*tree, QPoint(40, node->NodeHeight() / 2));

        const QImage image = tree->grab().toImage();
        const QRect textRect = tree->NodeTextRect(node).translated(tree->viewport()->pos());
        const QColor expected = tree->palette().color(c.group, c.role);
        // Samples just inside the right end of the text rect at the row's middle, clear of the
        // short caption, so the pixel shows the row's background colour.
        EXPECT_EQ(QColor(image.pixel(textRect.right() - 2, textRect.top() + node->NodeHeight() / 2)), expected);
    }
}

TEST(TTreeViewEx, UsesRegularArialTenWhateverItsParentUses)
{
    QWidget owner;
    QFont bold = owner.font();
    bold.setBold(true);
    bold.setItalic(true);
    owner.setFont(bold);
    // The tree is expected to take its own regular 10-point Arial, not the bold italic font its
    // parent passes down.
    auto *tree = new TTreeViewEx(&owner);
    EXPECT_EQ(tree->font().family(), u"Arial"_s);
    EXPECT_EQ(tree->font().pointSize(), 10);
    EXPECT_FALSE(tree->font().bold());
    EXPECT_FALSE(tree->font().italic());
    EXPECT_EQ(tree->indentation(), 23);
}

// Every node's Index is its place among its siblings, and the model's index of that row is the
// node, through inserts and deletes anywhere and moves between parents.
TEST(TTreeViewEx, NodeIndexesFollowInsertsDeletesAndMovesAnywhere)
{
    TTreeViewEx tree;
    tree.resize(300, 200);
    std::vector<PVirtualNode> nodes;
    for (int i = 0; i < 6; ++i)
        nodes.push_back(tree.AddNode(nullptr, amAddChildLast, false, i, false, false, -1, u"n"_s));
    PVirtualNode parent = nodes[2];
    const auto expectIndexes = [&tree](const char *step) {
        SCOPED_TRACE(step);
        // Walks every node with an explicit stack. A failed ASSERT returns only from this lambda,
        // ending that step's check.
        std::vector<PVirtualNode> pending{tree.RootNode()};
        while (!pending.empty()) {
            PVirtualNode owner = pending.back();
            pending.pop_back();
            for (int row = 0; row < owner->ChildCount(); ++row) {
                ASSERT_EQ(owner->Child(row)->Index(), row);
                pending.push_back(owner->Child(row));
            }
        }
    };
    struct Step
    {
        const char *name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"as added", [] {}},
        {"first of the top", [&] { tree.AddNode(nodes[0], amInsertBefore, false, 10, false, false, -1, u"f"_s); }},
        {"children first and last", [&] {
             // Children are added last, then first, then after the new first, so the parent ends
             // with the children tagged 12, 13, 11.
             tree.AddNode(parent, amAddChildLast, true, 11, false, false, -1, u"c"_s);
             tree.AddNode(parent, amAddChildFirst, true, 12, false, false, -1, u"c"_s);
             tree.AddNode(parent->Child(0), amInsertAfter, true, 13, false, false, -1, u"c"_s);
         }},
        {"a middle one deleted", [&] { tree.DeleteNode(nodes[1]); }},
        {"the first deleted", [&] { tree.DeleteNode(tree.RootNode()->Child(0)); }},
        {"a child moved to the top's front", [&] { tree.MoveTo(parent->Child(1), tree.RootNode()->Child(0), amInsertBefore); }},
        {"a top node moved under another", [&] { tree.MoveTo(nodes[5], parent, amAddChildFirst); }},
    };
    for (const Step &step : steps) {
        step.change();
        expectIndexes(step.name);
    }
    // The model answers each node at its row, under its parent.
    for (PVirtualNode node : {tree.RootNode()->Child(0), parent, parent->Child(0), parent->Child(parent->ChildCount() - 1)}) {
        // Only top-level nodes and children of parent (itself top-level) are checked. For these,
        // the parent's model index can be built from the root.
        const QModelIndex parentIndex = node->Parent() == tree.RootNode()
                                            ? QModelIndex()
                                            : tree.model()->index(node->Parent()->Index(), 0);
        const QModelIndex index = tree.model()->index(node->Index(), 0, parentIndex);
        EXPECT_EQ(index.internalPointer(), node);
        EXPECT_EQ(tree.model()->parent(index), parentIndex);
    }
}

// A paint works out the rows' shading again only after the visible rows changed: a tree of many
// entries painted again and again (the exam window repaints it at every tick of its clock)
// walks none of the rows it does not draw.
TEST(TTreeViewEx, RepaintsOfManyEntriesWalkOnlyTheRowsTheyDraw)
{
    constexpr int count = 20000;
    TTreeViewEx tree;
    tree.resize(300, 200);
    // Heights are measured once, after all twenty thousand nodes are in, by UpdateNodeHeights.
    tree.SetAutoNodeHeights(false);
    for (int i = 0; i < count; ++i)
        tree.AddNode(nullptr, amAddChildLast, false, i, false, false, -1, u"entry"_s);
    tree.SetAutoNodeHeights(true);
    tree.UpdateNodeHeights();
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    PVirtualNode root = tree.RootNode();
    tree.viewport()->repaint();
    EXPECT_FALSE(root->Child(0)->Data.AltRow);
    // Rows alternate from false at row 0, so the odd last row is true.
    EXPECT_TRUE(root->Child(count - 1)->Data.AltRow);

    // A mark left on a row far out of view stays through paints with nothing changed.
    root->Child(count / 2)->Data.AltRow = true;
    int drawn = 0;
    QObject::connect(&tree, &TCustomTreeViewEx::OnDrawNode, &tree, [&drawn] { ++drawn; });
    for (int i = 0; i < 3; ++i)
        tree.viewport()->repaint();
    EXPECT_TRUE(root->Child(count / 2)->Data.AltRow);
    EXPECT_GT(drawn, 0);
    // Three paints of a 200-high view should draw fewer than 60 rows in all.
    EXPECT_LT(drawn, 3 * 20) << "only the rows in view are drawn";

    // A row deleted re-alternates every row below it at the next paint.
    tree.DeleteNode(root->Child(0));
    tree.viewport()->repaint();
    // After deleting row 0 every row moves up one. Row 10000 is now a formerly odd row, and it and
    // row 19998 must now be unshaded. The hand-set mark is gone, since that node sits at odd row
    // 9999.
    EXPECT_TRUE(root->Child(0)->Data.AltRow == false && root->Child(1)->Data.AltRow);
    EXPECT_FALSE(root->Child(count / 2)->Data.AltRow);
    EXPECT_FALSE(root->Child(count - 2)->Data.AltRow);
    EXPECT_EQ(root->Child(count - 2)->Index(), count - 2);
}

namespace {

// What a tree must hold after a run of changes, kept as plain lists beside it: each node's
// children and fold.
struct ReferenceNode
{
    // Null only for the root and for nodes detached by a delete or before a re-attach.
    ReferenceNode *parent = nullptr;
    std::vector<ReferenceNode *> children;
    bool isExpanded = false;
    // The tree node this entry mirrors; set when the node is added and never changed.
    PVirtualNode shown = nullptr;
};

class ReferenceTree
{
public:
    ReferenceNode *Root() { return &m_root; }
    ReferenceNode *Add(ReferenceNode *parent, int row)
    {
        // The reference owns every node it ever made. Detached nodes stay allocated but are no
        // longer reachable from the root.
        m_nodes.push_back(std::make_unique<ReferenceNode>());
        ReferenceNode *node = m_nodes.back().get();
        Attach(node, parent, row);
        return node;
    }
    void Detach(ReferenceNode *node)
    {
        // The node must be attached; its parent is looked up without a null check.
        auto &siblings = node->parent->children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), node));
        node->parent = nullptr;
    }
    void Attach(ReferenceNode *node, ReferenceNode *parent, int row)
    {
        node->parent = parent;
        // The row must lie between 0 and the parent's child count inclusive.
        parent->children.insert(parent->children.begin() + row, node);
    }
    // Every node still in the tree, in reading order.
    std::vector<ReferenceNode *> Nodes(bool visibleOnly)
    {
        std::vector<ReferenceNode *> result;
        // Children are pushed in reverse onto a stack, so popping yields pre-order: each node,
        // then its branch, then its next sibling.
        std::vector<ReferenceNode *> pending(m_root.children.rbegin(), m_root.children.rend());
        while (!pending.empty()) {
            ReferenceNode *node = pending.back();
            pending.pop_back();
            result.push_back(node);
            // When only visible nodes are wanted, a folded node's children are skipped along with
            // their whole branch.
            if (!visibleOnly || node->isExpanded)
                pending.insert(pending.end(), node->children.rbegin(), node->children.rend());
        }
        return result;
    }

private:
    ReferenceNode m_root;
    std::vector<std::unique_ptr<ReferenceNode>> m_nodes;
};

int rowOf(const ReferenceNode *node)
{
    // The node must have a parent; a detached node would dereference null.
    const auto &siblings = node->parent->children;
    return int(std::find(siblings.begin(), siblings.end(), node) - siblings.begin());
}

// Whether the tree holds what the reference holds: every node's place, and the rows the view
// lays out, top to bottom, as the folds leave them.
::testing::AssertionResult sameAsReference(TTreeViewEx &tree, ReferenceTree &reference)
{
    for (ReferenceNode *node : reference.Nodes(false)) {
        PVirtualNode shown = node->shown;
        PVirtualNode parent = node->parent == reference.Root() ? tree.RootNode() : node->parent->shown;
        const int row = rowOf(node);
        if (shown->Parent() != parent || shown->Index() != row || parent->Child(row) != shown
            || shown->ChildCount() != int(node->children.size()))
            return ::testing::AssertionFailure() << "node " << shown->Data.Tag << " is out of its place";
        // The fold is compared only for nodes with children, so a leaf's expanded flag is never
        // checked.
        if (!node->children.empty() && tree.Expanded(shown) != node->isExpanded)
            return ::testing::AssertionFailure() << "node " << shown->Data.Tag << " has another fold";
        int level = 1;
        // Top-level nodes are level 1, and each ancestor below the root adds one.
        for (ReferenceNode *up = node->parent; up != reference.Root(); up = up->parent)
            ++level;
        if (shown->Level() != level)
            return ::testing::AssertionFailure() << "node " << shown->Data.Tag << " at level " << shown->Level();
    }
    QList<PVirtualNode> expected;
    for (ReferenceNode *node : reference.Nodes(true))
        expected.append(node->shown);
    if (tree.VisibleNodes() != expected)
        return ::testing::AssertionFailure() << "the visible nodes differ";
    const auto *model = static_cast<const TreeViewExModel *>(tree.model());
    QList<PVirtualNode> laidOut;
    // Walks the rows the view itself lays out, one indexBelow at a time, and maps each back to its
    // node through the model.
    for (QModelIndex index = tree.model()->index(0, 0); index.isValid(); index = tree.indexBelow(index))
        laidOut.append(model->nodeOf(index));
    if (laidOut != expected)
        return ::testing::AssertionFailure() << "the view lays out " << laidOut.size() << " rows, expected "
                                             << expected.size();
    return ::testing::AssertionSuccess();
}

} // namespace

// Nodes go from no child to one, to many and back by every way in (added, deleted, moved),
// among thousands, folded and unfolded; the tree, its folds and the view's rows stay those of a
// plain tree of lists after each run of changes.
TEST(TTreeViewEx, NodesFoldsAndRowsFollowEveryChangeAmongManyNodes)
{
    TTreeViewEx tree;
    tree.resize(300, 200);
    // The tester watches every model signal during the run and aborts the test at the first
    // inconsistency.
    QAbstractItemModelTester tester(tree.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ReferenceTree reference;
    std::mt19937 random(20261215);
    // Returns a value from 0 to count - 1; count must be positive.
    const auto below = [&random](int count) { return int(random() % unsigned(count)); };
    const auto anyNode = [&] {
        const std::vector<ReferenceNode *> nodes = reference.Nodes(false);
        return nodes[std::size_t(below(int(nodes.size())))];
    };
    int tag = 0;
    const auto add = [&](ReferenceNode *at, int mode) {
        PVirtualNode node = at == nullptr ? nullptr : at->shown;
        ReferenceNode *parent = at == nullptr ? reference.Root() : at;
        int row = int(parent->children.size());
        // Insert before or after places the new node among at's siblings, right before or after
        // it. The child modes use at as the parent, either at the front or at the end. A null at
        // adds at the end of the top level.
        if (at != nullptr && (mode == amInsertBefore || mode == amInsertAfter)) {
            parent = at->parent;
            row = rowOf(at) + (mode == amInsertAfter ? 1 : 0);
        } else if (mode == amAddChildFirst) {
            row = 0;
        }
        const bool expandParent = below(2) == 0;
        ReferenceNode *added = reference.Add(parent, row);
        ++tag;
        added->shown = tree.AddNode(node, mode, expandParent, tag, false, false, -1, u"n%1"_s.arg(tag));
        // The expand flag marks the parent open in the reference only below the root; the root has
        // no fold to keep.
        if (expandParent && parent != reference.Root())
            parent->isExpanded = true;
    };
    for (int i = 0; i < 200; ++i)
        add(nullptr, amAddChildLast);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        for (int step = 0; step < 150; ++step) {
            // Half of the steps add, two tenths move, one tenth deletes and two tenths fold or
            // unfold.
            const int kind = below(10);
            if (kind < 5) {
                // Picks one of four consecutive mode values starting at amInsertBefore, as the
                // mode tests in add expect.
                add(anyNode(), amInsertBefore + below(4));
            } else if (kind < 7) {
                ReferenceNode *node = anyNode();
                ReferenceNode *target = anyNode();
                bool isInside = false;
                // The walk starts at target itself, so a move onto the node itself or into its own
                // branch is skipped.
                for (ReferenceNode *up = target; up != nullptr; up = up->parent)
                    isInside = isInside || up == node;
                if (isInside)
                    continue;
                const int mode = amInsertBefore + below(4);
                tree.MoveTo(node->shown, target->shown, mode);
                // The node is detached before the target's row is read. Once the node is out of
                // the sibling list, the target's row is counted the way the tree counts it after
                // the move.
                reference.Detach(node);
                ReferenceNode *parent = mode == amInsertBefore || mode == amInsertAfter ? target->parent : target;
                const int row = mode == amInsertBefore   ? rowOf(target)
                                : mode == amInsertAfter  ? rowOf(target) + 1
                                : mode == amAddChildFirst ? 0
                                                          : int(parent->children.size());
                reference.Attach(node, parent, row);
                // A moved branch comes back folded, as the view lays out a branch it has not seen.
                std::vector<ReferenceNode *> branch{node};
                while (!branch.empty()) {
                    ReferenceNode *each = branch.back();
                    branch.pop_back();
                    each->isExpanded = false;
                    // Marks the whole moved branch folded, not only its top, to match how the view
                    // shows it.
                    branch.insert(branch.end(), each->children.begin(), each->children.end());
                }
            } else if (kind < 8) {
                ReferenceNode *node = anyNode();
                // Deletes are skipped while fewer than 150 nodes remain, so the tree never shrinks
                // toward empty. The node is drawn before this check either way.
                if (reference.Nodes(false).size() < 150)
                    continue;
                tree.DeleteNode(node->shown);
                reference.Detach(node);
            } else {
                ReferenceNode *node = anyNode();
                // Two out of three folds open the node and one closes it; leaves are folded too,
                // to no visible effect.
                node->isExpanded = below(3) != 0;
                tree.SetExpanded(node->shown, node->isExpanded);
            }
        }
        ASSERT_TRUE(sameAsReference(tree, reference));
    }
    tree.Clear();
    EXPECT_EQ(tree.RootNode()->ChildCount(), 0);
    EXPECT_EQ(tree.model()->rowCount(), 0);
}

// A deep branch, a chain of only children or a comb whose every level has a leaf beside the
// node that goes on, is let go of without running out of stack.
TEST(TTreeViewEx, ADeepBranchIsDeletedAndClearedWithoutRunningOutOfStack)
{
    constexpr int depth = 100000;
    TTreeViewEx tree;
    tree.SetAutoNodeHeights(false);
    for (const bool isComb : {false, true}) {
        PVirtualNode node = tree.AddNode(nullptr, amAddChildLast, false, 0, false, false, -1, u"top"_s);
        for (int level = 0; level < depth; ++level) {
            if (isComb)
                tree.AddNode(node, amAddChildLast, false, level, false, false, -1, QString());
            node = tree.AddNode(node, amAddChildLast, false, level, false, false, -1, QString());
        }
    }
    // The chain is the top plus 100000 nodes; the comb is the top plus 200000, one leaf and one
    // link per level. Together that is 300002.
    EXPECT_EQ(tree.TotalCount(), 3 * depth + 2);
    tree.DeleteNode(tree.RootNode()->Child(0));
    // Deleting the chain's top removes its 100001 nodes and leaves the comb's 200001.
    EXPECT_EQ(tree.TotalCount(), 2 * depth + 1);
    tree.Clear();
    EXPECT_EQ(tree.TotalCount(), 0);
}
