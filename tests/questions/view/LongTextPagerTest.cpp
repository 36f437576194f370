#include "ViewFrameFixtures.h"

#include <LongTextPager.h>
#include <OXAQuestions.h>
#include <QuestionLayouts.h>
#include <QuestionView.h>
#include <RVDocument.h>
#include <RVFCodec.h>
#include <RVHelpers.h>
#include <RVPagedDocument.h>
#include <TextQuestionViewFrameUnit.h>

#include <QAbstractButton>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace ViewFrameFixtures;

namespace {

// A long text whose paragraphs are all different: short numbered ones, then one paragraph
// longer than a part with a line break inside it, then short ones again. Its expected plain
// text is as a QTextCursor selects it: paragraphs apart by U+2029, the line break U+2028.
struct LongText
{
    QByteArray bytes;
    QString plain;
};

LongText longText(const QString &name, int paragraphs)
{
    LongText text;
    RVDocument document;
    QStringList shown;
    const auto addParagraph = [&](const QString &line) {
        document.items.append(RVItem::makeText(0, 0, line, false));
        shown.append(line);
    };
    for (int i = 1; i <= paragraphs / 2; ++i)
        addParagraph(u"%1 paragraph %2"_s.arg(name).arg(i, 5, 10, QChar(u'0')));
    QString words;
    for (int i = 0; i < PagedCellText::PartCharacters / 8 + 200; ++i)
        words += u"w%1 "_s.arg(i, 6, 10, QChar(u'0'));
    addParagraph(words);
    RVItem broken = RVItem::makeText(0, 0, u"after the break"_s, false);
    broken.options = RVItemOption::LineBreakBefore;
    document.items.append(broken);
    shown.last() += QChar(QChar::LineSeparator) + u"after the break"_s;
    for (int i = paragraphs / 2 + 1; i <= paragraphs; ++i)
        addParagraph(u"%1 paragraph %2"_s.arg(name).arg(i, 5, 10, QChar(u'0')));
    text.bytes = writeRVFDocument(document);
    text.plain = shown.join(QChar(QChar::ParagraphSeparator));
    return text;
}

class LongTextPagerTest : public ShownViewFrameTest<TTextQuestionViewFrame>
{
protected:
    LongTextPagerTest()
        : ShownViewFrameTest(QSize(700, 500), u"Question"_s, false)
    {
        LongTextPager::setLongLimitForTesting(100);
    }
    ~LongTextPagerTest() override { LongTextPager::setLongLimitForTesting(0); }

    // A single-answer question of three choices, B correct, with the long texts given.
    std::unique_ptr<TMultipleChoiceQuestion> question(const QByteArray &questionText, const QByteArray &explanation,
                                                      const QByteArray &firstChoice = QByteArray())
    {
        auto made = choiceQuestion(0, 3, "B");
        std::optional<ChoiceQuestionData> data = ReadChoiceQuestionData(made->QuestionData(), 3, false);
        data->QuestionText = questionText;
        data->Explanation = explanation;
        if (!firstChoice.isEmpty())
            data->ChoiceTexts[0] = firstChoice;
        made->SetQuestionData(WriteChoiceQuestionData(*data));
        return made;
    }

    QuestionView &pane() const { return *frame->QuestionPane(); }
    const std::vector<std::unique_ptr<PagedCellText>> &texts() const { return pane().Pager()->texts(); }
    static QString shownText(const PagedCellText &text) { return cellRange(text.cell()).selectedText(); }

    // Reads on as a candidate does, a screen at a time with Page Down, until the text is whole;
    // answers how many screens that took.
    int readToTheEnd(const PagedCellText &text)
    {
        int screens = 0;
        pane().setFocus();
        while (!text.isComplete() && screens < 10000) {
            QTest::keyClick(&pane(), Qt::Key_PageDown);
            pane().LoadTextInView();
            ++screens;
        }
        return screens;
    }
};

} // namespace

TEST_F(LongTextPagerTest, ALongQuestionTextShowsItsFirstPartThenGrowsToTheWholeTextAsItIsRead)
{
    const LongText text = longText(u"Question"_s, 1000);
    auto shown = question(text.bytes, richText(u"Because."_s));
    show(shown.get());
    pane().LoadTextInView();
    ASSERT_EQ(texts().size(), 1u);
    const PagedCellText &paged = *texts().front();
    EXPECT_FALSE(paged.isComplete());
    const QString first = shownText(paged);
    EXPECT_TRUE(first.startsWith(u"Question paragraph 00001\u2029"_s));
    EXPECT_TRUE(first.endsWith(u"\u2029\u2026"_s));
    EXPECT_LE(pane().document()->blockCount(), PagedCellText::PartParagraphs + 50);
    EXPECT_TRUE(pane().toPlainText().contains(u"Choice 3"_s));

    // Scrolled to the very end, the choices show and nothing more is loaded.
    pane().verticalScrollBar()->setValue(pane().verticalScrollBar()->maximum());
    pane().LoadTextInView();
    EXPECT_EQ(shownText(paged), first);

    pane().verticalScrollBar()->setValue(0);
    EXPECT_GT(readToTheEnd(paged), 3);
    // Parts meet without a paragraph split or joined, even inside the long paragraph.
    EXPECT_EQ(shownText(paged), text.plain);

    // The choices stand below the whole text and still answer.
    pane().LayoutControls();
    QAbstractButton *choiceB = frame->ChoiceControl(1);
    EXPECT_EQ(pane().ControlRect(choiceB).topLeft(), choiceB->pos());
    EXPECT_GT(choiceB->y(), pane().cursorRect(paged.shownEndCursor()).bottom());
    pane().verticalScrollBar()->setValue(pane().verticalScrollBar()->maximum());
    pane().LayoutControls();
    QTest::mouseClick(choiceB, Qt::LeftButton);
    EXPECT_EQ(frame->GetResponseText(), u"B"_s);
    EXPECT_EQ(frame->GetEarnedPoints(), 3);
}

TEST_F(LongTextPagerTest, ALongExplanationAndChoiceInTheAnswerShowGrowInTheirColours)
{
    const LongText explanation = longText(u"Explanation"_s, 600);
    const LongText choice = longText(u"Choice"_s, 300);
    auto shown = question(richText(u"Which?"_s), explanation.bytes, choice.bytes);
    show(shown.get(), nullptr, true);
    ASSERT_EQ(texts().size(), 2u);
    const PagedCellText &pagedChoice = *texts().front();
    const PagedCellText &pagedExplanation = *texts().back();
    EXPECT_FALSE(pagedExplanation.isComplete());
    EXPECT_TRUE(shownText(pagedExplanation).startsWith(u"Explanation paragraph 00001"_s));

    readToTheEnd(pagedChoice);
    readToTheEnd(pagedExplanation);
    EXPECT_EQ(shownText(pagedChoice), choice.plain);
    EXPECT_EQ(shownText(pagedExplanation), explanation.plain);
    EXPECT_TRUE(pane().toPlainText().contains(u"Answer: B"_s));
    // The wrong choice A is red to its last part; the explanation keeps its own colour.
    QTextCursor last = pagedChoice.shownEndCursor();
    EXPECT_EQ(last.charFormat().foreground().color(), QColor(Qt::red));
    last = pagedExplanation.shownEndCursor();
    EXPECT_NE(last.charFormat().foreground().color(), QColor(Qt::red));
}

TEST_F(LongTextPagerTest, TextsUpToTheLimitShowWholeAndAnsweringIsUnchanged)
{
    LongTextPager::setLongLimitForTesting(0);
    const LongText text = longText(u"Question"_s, 1000);
    auto shown = question(text.bytes, richText(u"Because."_s));
    show(shown.get());
    EXPECT_TRUE(texts().empty());
    EXPECT_TRUE(pane().toPlainText().contains(u"Question paragraph 01000"_s));
    QTest::mouseClick(frame->ChoiceControl(0), Qt::LeftButton);
    EXPECT_EQ(frame->GetEarnedPoints(), 0);
}
