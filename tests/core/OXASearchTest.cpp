/*
 * Exercises the search layer over questions, testlets and serialized rich-text blocks, checking
 * what Search, WholeWordPos, SearchRVFBlock and SearchRVFStream find under the MatchCase and
 * WholeWords flags. Each test builds its input with the fixture helpers and compares the result
 * with a table of expected cases. Every search uses the one style table built by builtInStyles.
 * The last two tests share the twoParagraphs document and its expected results, so a short tab and
 * a very long tab are held to the same answers.
 */
#include "RenderFixtures.h"

#include <BuiltInStyles.h>
#include <OXASearch.h>
#include <OXAStream.h>
#include <RVDocument.h>
#include <RVFCodec.h>
#include <RVPagedDocument.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace RenderFixtures;

namespace {

// Builds the style table on the first call only, because a function-local static is initialized
// once, and every later test reuses that same table.
const TRVStyle &builtInStyles()
{
    static const TRVStyle styles = makeBuiltInStyleTable();
    return styles;
}

} // namespace

TEST(OXASearch, WholeWordPosTestsEveryOccurrence)
{
    // WholeWordPos returns a 1-based position, or 0 when no occurrence has a separator on both
    // sides. For "a cat." the 'c' is the third character, giving 3. For "concat cat" the
    // occurrence at 4 follows 'n', so the search goes on and returns 8.
    struct Case
    {
        const char16_t *text;
        const char16_t *s;
        qint32 expected;
    };
    // Parentheses, braces, quotes, semicolons, slashes, backslashes, commas and string ends count
    // as separators here, but a hyphen does not. An empty text or an empty string yields 0.
    const Case cases[] = {
        {u"cat", u"a cat.", 3},
        {u"cat", u"concat", 0},
        {u"cat", u"cats", 0},
        {u"cat", u"concat cat", 8},     // the first occurrence is inside a word, the second is not
        {u"cat", u"cats, cat", 7},
        {u"cat", u"cat", 1},
        {u"cat", u"(cat)", 2},
        {u"cat", u"{cat};\"cat\"", 2},
        {u"cat", u"x/cat\\y", 3},
        {u"cat", u"a-cat", 0},          // a hyphen is no separator
        {u"Cat", u"a cat", 0},          // case-sensitive
        {u"", u"a cat", 0},
        {u"cat", u"", 0},
    };
    for (const Case &c : cases) {
        // Labels any failure with the string being searched, so a broken row in the table can be
        // told apart from the others.
        SCOPED_TRACE(QString::fromUtf16(c.s).toStdString());
        EXPECT_EQ(WholeWordPos(QString::fromUtf16(c.text), QString::fromUtf16(c.s)), c.expected);
    }
}

TEST(OXASearch, FillInTheBlankAnswersFollowCaseAndWholeWords)
{
    // The second answer holds several words, so a substring match and a whole-word match can be
    // told apart within one answer.
    auto question = blankQuestion({u"Paris"_s, u"Lyon or Nice"_s});
    struct Case
    {
        QString text;
        int flags;
        bool found;
    };
    // Without flags the match ignores case and accepts substrings, so "NIC" is found inside
    // "Nice". WholeWords rejects "NIC" but still accepts "nice" because case is still ignored.
    const Case cases[] = {
        {u"PARIS"_s, 0, true},
        {u"PARIS"_s, SearchFlag::MatchCase, false},
        {u"Paris"_s, SearchFlag::MatchCase | SearchFlag::WholeWords, true},
        {u"NIC"_s, 0, true},
        {u"NIC"_s, SearchFlag::WholeWords, false},
        {u"nice"_s, SearchFlag::WholeWords, true},
        {u"Marseille"_s, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " flags " + std::to_string(c.flags));
        EXPECT_EQ(Search(*question, c.text, c.flags, builtInStyles()), c.found);
    }
}

TEST(OXASearch, RichTextFollowsMatchCaseAndWholeWords)
{
    auto question = choiceQuestion(1);  // "Q1", "Choice A".., "Explain 1"
    struct Case
    {
        QString text;
        int flags;
        bool found;
    };
    // "xplain" is a substring of "Explain", so it is found only without WholeWords. Adding
    // Forwards to MatchCase leaves the result unchanged. "Choice D" is absent from this fixture.
    const Case cases[] = {
        {u"choice c"_s, 0, true},
        {u"choice c"_s, SearchFlag::MatchCase, false},
        {u"Choice C"_s, SearchFlag::MatchCase | SearchFlag::Forwards, true},
        {u"xplain"_s, 0, true},
        {u"xplain"_s, SearchFlag::WholeWords, false},
        {u"Choice D"_s, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " flags " + std::to_string(c.flags));
        EXPECT_EQ(Search(*question, c.text, c.flags, builtInStyles()), c.found);
    }
}

TEST(OXASearch, MultipleChoiceWithCaseStudyFindsTextInTheExplanation)
{
    auto question = choiceQuestion(3, 4, true);
    // The explanation and the case-study body both count as searchable text, while the case-study
    // title, checked below, does not.
    EXPECT_TRUE(Search(*question, u"Explain 3"_s, 0, builtInStyles()));
    EXPECT_TRUE(Search(*question, u"Study text"_s, 0, builtInStyles()));
    // The case-study title is not part of the question's rich text.
    EXPECT_FALSE(Search(*question, u"Fabrikam"_s, 0, builtInStyles()));
}

TEST(OXASearch, EmptyQuestionsAreNotFoundAndRaiseNothing)
{
    // Each kind is built with no text or data, so Search must return false on empty content
    // instead of throwing.
    TMultipleChoiceQuestion choice(0);
    TFillInTheBlankQuestion blank(8);
    TImageQuestion image(2);
    TTreeQuestion tree(4);
    TDropAndConnectQuestion connect(7);
    // The static_cast gives the braced list a single element type, const TQuestion *, so the
    // range-for can deduce it.
    for (const TQuestion *question : {static_cast<const TQuestion *>(&choice), static_cast<const TQuestion *>(&blank),
                                      static_cast<const TQuestion *>(&image), static_cast<const TQuestion *>(&tree),
                                      static_cast<const TQuestion *>(&connect)}) {
        EXPECT_FALSE(Search(*question, u"anything"_s, 0, builtInStyles()));
    }
}

TEST(OXASearch, PictureTreeAndConnectKindsSearchQuestionTextAndExplanationOnly)
{
    QuestionTextBlocks blocks;
    blocks.QuestionText = rich(u"Arrange the steps"_s);
    blocks.Explanation = rich(u"Setup comes first"_s);
    // One serialized pair of question text and explanation is shared by all three kinds, so each
    // kind is held to the same two matches.
    const QByteArray text = WriteQuestionTextBlocks(blocks);
    TTreeQuestion tree(5);
    tree.SetQuestionText(text);
    TreeQuestionStructure structure;
    structure.IsTreeForm = false;
    structure.Choices = {u"Install"_s};
    // The tree data holds the choice "Install", which the last check shows is not searched.
    tree.SetQuestionData(WriteTreeQuestionStructure(structure));
    TImageQuestion image(9);
    image.SetQuestionText(text);
    TDropAndConnectQuestion connect(7);
    connect.SetQuestionText(text);
    for (const TQuestion *question : {static_cast<const TQuestion *>(&tree), static_cast<const TQuestion *>(&image),
                                      static_cast<const TQuestion *>(&connect)}) {
        EXPECT_TRUE(Search(*question, u"steps"_s, 0, builtInStyles()));
        EXPECT_TRUE(Search(*question, u"comes first"_s, 0, builtInStyles()));
    }
    // Only the tree carries a choice, so only the tree is checked for it.
    EXPECT_FALSE(Search(tree, u"Install"_s, 0, builtInStyles()));
}

TEST(OXASearch, TestletSearchesItsTabsRecursivelyButNotTitleOrOverview)
{
    TTestlet testlet;
    testlet.SetTitle(u"Contoso"_s);
    testlet.SetCaseStudy(rich(u"Overview words"_s));
    testlet.SetTabCount(1);
    auto tab = std::make_unique<TCaseStudyTab>();
    tab->SetName(u"Requirements"_s);
    // The named parent tab holds two content children, and the match must come from the second
    // child, so the search has to recurse through the tab tree.
    tab->SetChildCount(2);
    auto first = std::make_unique<TCaseStudyTab>();
    first->SetContent(rich(u"Backups nightly"_s));
    auto second = std::make_unique<TCaseStudyTab>();
    second->SetContent(rich(u"Encrypt the disks"_s));
    tab->SetChild(0, std::move(first));
    tab->SetChild(1, std::move(second));
    testlet.SetTab(0, std::move(tab));
    // Lower-case "encrypt" matches "Encrypt" only while case is ignored, as the MatchCase check on
    // the next line confirms.
    EXPECT_TRUE(Search(testlet, u"encrypt"_s, 0, builtInStyles()));
    EXPECT_FALSE(Search(testlet, u"encrypt"_s, SearchFlag::MatchCase, builtInStyles()));
    // Neither the title nor the case-study overview is part of what a testlet search covers.
    EXPECT_FALSE(Search(testlet, u"Contoso"_s, 0, builtInStyles()));
    EXPECT_FALSE(Search(testlet, u"Overview"_s, 0, builtInStyles()));
}

TEST(OXASearch, BlockAndStreamSearches)
{
    QBuffer blocks;
    blocks.open(QIODevice::ReadWrite);
    // Three blocks are written back to back, the middle one empty. Each SearchRVFBlock call
    // consumes one block and leaves the buffer at the next, so the three calls below see the
    // first, the empty and the third block in turn.
    WriteBlock(rich(u"first block"_s), blocks);
    WriteBlock(QByteArray(), blocks);
    WriteBlock(rich(u"third block"_s), blocks);
    // Rewinds the buffer after the writes, so the first search starts at the first block.
    blocks.seek(0);
    const auto options = SearchFlagsToRVOptions(0);
    EXPECT_FALSE(SearchRVFBlock(u"third"_s, blocks, options, builtInStyles()));
    EXPECT_FALSE(SearchRVFBlock(u"third"_s, blocks, options, builtInStyles()));  // the empty block
    EXPECT_TRUE(SearchRVFBlock(u"third"_s, blocks, options, builtInStyles()));

    QBuffer whole;
    whole.setData(rich(u"whole document"_s));
    whole.open(QIODevice::ReadOnly);
    // The search starts from a position in the middle of the stream, yet it still finds "WHOLE",
    // so SearchRVFStream reads the document from its start.
    whole.seek(5);
    EXPECT_TRUE(SearchRVFStream(u"WHOLE"_s, whole, options, builtInStyles()));
    EXPECT_FALSE(SearchRVFStream(u"WHOLE"_s, whole, SearchFlagsToRVOptions(SearchFlag::MatchCase), builtInStyles()));
    // Forwards has no counterpart among the QTextDocument find flags and is dropped, while
    // MatchCase and WholeWords map to FindCaseSensitively and FindWholeWords.
    EXPECT_EQ(SearchFlagsToRVOptions(SearchFlag::MatchCase | SearchFlag::Forwards | SearchFlag::WholeWords),
              QTextDocument::FindCaseSensitively | QTextDocument::FindWholeWords);
}

namespace {

// Two paragraphs, the first of three items across a style change and a line break.
QList<RVItem> twoParagraphs()
{
    // The second item continues the paragraph, so "The cap" and "ital city" join into "capital".
    // The line break before the third item keeps "city" and "ends" from joining, and the fourth
    // item starts the next paragraph.
    return {RVItem::makeText(0, 0, u"The cap"_s, false),
            RVItem::makeText(1, 0, u"ital city"_s, false, RVItemOption::ContinuesParagraph),
            RVItem::makeText(0, 0, u"ends here"_s, false, RVItemOption::LineBreakBefore),
            RVItem::makeText(0, 0, u"next paragraph"_s, false)};
}

// These cases are shared by both paragraph tests, so reading the plain text of a long document
// must give the same answers as a laid-out one.
struct ParagraphCase
{
    QString text;
    int flags;
    bool found;
};

// What a search of twoParagraphs finds.
const ParagraphCase paragraphCases[] = {
    {u"capital"_s, 0, true},
    {u"CAPITAL CITY"_s, 0, true},
    {u"Capital"_s, SearchFlag::MatchCase, false},
    {u"capital"_s, SearchFlag::WholeWords, true},
    {u"cityends"_s, 0, false},
    {u"here next"_s, 0, false},
    {u"herenext"_s, 0, false},
    {u"missing"_s, 0, false},
};

} // namespace

TEST(OXASearch, TextIsFoundAcrossItemsOfAParagraphButNotAcrossParagraphs)
{
    RVDocument document;
    document.items = twoParagraphs();
    // The document is serialized first, so the search runs on the same bytes a stored tab would
    // hold.
    const QByteArray bytes = writeRVFDocument(document);
    for (const ParagraphCase &c : paragraphCases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(SearchRVFStream(c.text, bytes, SearchFlagsToRVOptions(c.flags), builtInStyles()), c.found);
    }
}

TEST(OXASearch, ALongTabIsSearchedToItsEndFindingWhatAShortTextFinds)
{
    // Too many paragraphs to be laid out whole: the search reads its plain text instead.
    RVDocument document;
    // The 12000 filler paragraphs push the document past the point where readIfLong returns a
    // paged document. The assertion below proves this, so the test cannot silently cover only the
    // short path.
    for (int i = 1; i <= 12000; ++i)
        document.items.append(RVItem::makeText(0, 0, u"Filler paragraph %1"_s.arg(i), false));
    document.items.append(twoParagraphs());
    const QByteArray bytes = writeRVFDocument(document);
    ASSERT_NE(RVPagedDocument::readIfLong(bytes, styleCountsOf(builtInStyles())), nullptr);
    TTestlet testlet;
    // The first tab is short and matches none of the cases, so the search must move on to the long
    // second tab.
    testlet.SetTabCount(2);
    auto first = std::make_unique<TCaseStudyTab>();
    first->SetContent(rich(u"A short tab"_s));
    testlet.SetTab(0, std::move(first));
    auto tab = std::make_unique<TCaseStudyTab>();
    tab->SetContent(bytes);
    testlet.SetTab(1, std::move(tab));
    for (const ParagraphCase &c : paragraphCases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Search(testlet, c.text, c.flags, builtInStyles()), c.found);
    }
    // Finding the last filler paragraph shows the long tab is read to its end, and paragraph 12001
    // does not exist.
    EXPECT_TRUE(Search(testlet, u"filler paragraph 12000"_s, SearchFlag::WholeWords, builtInStyles()));
    EXPECT_FALSE(Search(testlet, u"filler paragraph 12001"_s, 0, builtInStyles()));
}
