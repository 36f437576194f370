#include "ViewFrameFixtures.h"

#include <BuiltInStyles.h>
#include <ChoiceMarks.h>
#include <LongTextPager.h>
#include <OXAQuestions.h>
#include <QuestionLayouts.h>
#include <QuestionView.h>
#include <RVDocument.h>
#include <RVFCodec.h>
#include <RVHelpers.h>
#include <RVObjectHandler.h>
#include <RVPagedDocument.h>
#include <TextQuestionViewFrameUnit.h>

#include <QAbstractButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <tuple>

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

// Numbered paragraphs, each saying the number its marker is to show as the whole pane shows it:
// the list counts on from countedBefore (its markers before the text in the pane) and starts
// again from 1 at paragraph restartAt.
QByteArray numberedText(int paragraphs, int countedBefore, int restartAt)
{
    RVDocument document;
    for (int i = 1; i <= paragraphs; ++i) {
        document.items.append(RVItem::makeListMarker(RVBuiltIn::Numbering, 0, 1, i == restartAt, 0));
        const int number = restartAt > 0 && i >= restartAt ? i - restartAt + 1 : countedBefore + i;
        document.items.append(
            RVItem::makeText(0, 0, u"item %1"_s.arg(number), false, RVItemOption::ContinuesParagraph));
    }
    return writeRVFDocument(document);
}

class LongTextPagerTest : public ShownViewFrameTest<TTextQuestionViewFrame>
{
protected:
    LongTextPagerTest()
        : ShownViewFrameTest(QSize(700, 500), u"Question"_s, false)
    {
        LongTextPager::setLongLimitForTesting(100);
    }
    ~LongTextPagerTest() override
    {
        LongTextPager::setLongLimitForTesting(0);
        PagedCellText::setPartLimitsForTesting(0, 0);
    }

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

    // Shows a question whose text is a long text of so many paragraphs (see longText), its
    // parts at most partParagraphs paragraphs and partCharacters characters (0: the program's).
    LongText showLongQuestion(int paragraphs, qsizetype partParagraphs = 0, qsizetype partCharacters = 0)
    {
        PagedCellText::setPartLimitsForTesting(partParagraphs, partCharacters);
        LongText text = longText(u"Question"_s, paragraphs);
        m_shown = question(text.bytes, richText(u"Because."_s));
        show(m_shown.get());
        return text;
    }

    QuestionView &pane() const { return *frame->QuestionPane(); }
    const std::vector<std::unique_ptr<PagedCellText>> &texts() const { return pane().Pager()->texts(); }

    // The text a cell shows, without the ellipses that stand for what it leaves out.
    static QString shownText(const PagedCellText &text)
    {
        QString shown = cellRange(text.cell()).selectedText();
        if (!text.showsStart()) {
            EXPECT_TRUE(shown.startsWith(u"\u2026\u2029"_s)) << qPrintable(shown.left(40));
            shown.remove(0, 2);
        }
        if (!text.showsEnd()) {
            EXPECT_TRUE(shown.endsWith(u"\u2029\u2026"_s)) << qPrintable(shown.right(40));
            shown.chop(2);
        }
        return shown;
    }
    // What the cell is to show of the stored text: its shown parts, with a line break just
    // before the first one and without the paragraph break after the last one.
    static QString storedPart(const QString &plain, const PagedCellText &text)
    {
        qsizetype from = text.shownStart();
        if (from > 0 && plain[from - 1] == QChar::LineSeparator)
            --from;
        qsizetype to = text.shownEnd();
        if (to < plain.size() && plain[to - 1] == QChar::ParagraphSeparator)
            --to;
        return plain.mid(from, to - from);
    }

    // Checks that each list marker the cell shows has the number its paragraph says; answers how
    // many there were.
    int checkNumbers(const PagedCellText &text) const
    {
        const QTextDocument &document = *pane().document();
        const auto *handler = document.findChild<RVObjectHandler *>(QString(), Qt::FindDirectChildrenOnly);
        const QTextTableCell cell = text.cell();
        int checked = 0;
        for (QTextBlock block = document.findBlock(cell.firstPosition());
             block.isValid() && block.position() <= cell.lastPosition(); block = block.next()) {
            if (const std::optional<RVItem> marker = blockListMarker(block)) {
                EXPECT_EQ(handler->markerText(document, block.position(), *marker), block.text().section(u' ', -1) + u'.')
                    << "parts " << text.firstPart() << " to " << text.endPart();
                ++checked;
            }
        }
        return checked;
    }

    struct Reading
    {
        int screens = 0;
        int mostParagraphs = 0;
    };
    // Reads on as a candidate does, a screen at a time with the key (Page Down or Page Up), until
    // the pane stops at the text's end (start), checking at each screen that the cell shows the
    // stored text character for character and that no text was passed unshown (and that the
    // caret stays in the view when checksCaret).
    Reading readThrough(const PagedCellText &text, const QString &plain, Qt::Key key, bool checksCaret = true)
    {
        Reading reading;
        const bool isDown = key == Qt::Key_PageDown;
        qsizetype reached = isDown ? text.shownEnd() : text.shownStart();
        pane().setFocus();
        const QScrollBar &scroll = *pane().verticalScrollBar();
        for (; reading.screens < 2000; ++reading.screens) {
            const int before = scroll.value();
            QTest::keyClick(&pane(), key);
            pane().LoadTextInView();
            const QString shown = shownText(text);
            if (shown != storedPart(plain, text)) {
                ADD_FAILURE() << "parts " << text.firstPart() << " to " << text.endPart() << " differ";
                break;
            }
            if (isDown) {
                EXPECT_LE(text.shownStart(), reached);
                reached = std::max(reached, text.shownEnd());
            } else {
                EXPECT_GE(text.shownEnd(), reached);
                reached = std::min(reached, text.shownStart());
            }
            // The caret stays in the view, where the next key goes on from.
            if (checksCaret)
                EXPECT_TRUE(pane().viewport()->rect().intersects(pane().cursorRect())) << "screen " << reading.screens;
            reading.mostParagraphs = std::max(reading.mostParagraphs, pane().document()->blockCount());
            if (scroll.value() == before && (isDown ? text.showsEnd() : text.showsStart()))
                break;
        }
        EXPECT_EQ(reached, isDown ? plain.size() : 0);
        return reading;
    }

    // Where the caret and the view are after some keys: the caret's paragraph as shown and its
    // place there, the parts shown and the scroll bar.
    struct Landing
    {
        QString paragraph;
        int column = 0;
        qsizetype firstPart = 0;
        qsizetype endPart = 0;
        int scrolled = 0;
        bool operator==(const Landing &) const = default;
        friend void PrintTo(const Landing &landing, std::ostream *out)
        {
            *out << '"' << qPrintable(landing.paragraph.left(30)) << "\" column " << landing.column << ", parts "
                 << landing.firstPart << " to " << landing.endPart << ", scrolled " << landing.scrolled;
        }
    };
    Landing landing(const PagedCellText &text) const
    {
        const QTextCursor caret = pane().textCursor();
        return {caret.block().text(), caret.positionInBlock(), text.firstPart(), text.endPart(),
                pane().verticalScrollBar()->value()};
    }

private:
    std::unique_ptr<TMultipleChoiceQuestion> m_shown;
};

} // namespace

TEST_F(LongTextPagerTest, ALongQuestionTextShowsItsFirstPartThenGrowsToTheWholeTextAsItIsRead)
{
    const LongText text = showLongQuestion(1000);
    pane().LoadTextInView();
    ASSERT_EQ(texts().size(), 1u);
    const PagedCellText &paged = *texts().front();
    EXPECT_FALSE(paged.showsEnd());
    const QString first = shownText(paged);
    EXPECT_TRUE(first.startsWith(u"Question paragraph 00001\u2029"_s));
    EXPECT_EQ(first, storedPart(text.plain, paged));
    EXPECT_LE(pane().document()->blockCount(), PagedCellText::PartParagraphs + 50);
    EXPECT_TRUE(pane().toPlainText().contains(u"Choice 3"_s));

    // Scrolled to the very end, the choices show and nothing more is loaded.
    pane().verticalScrollBar()->setValue(pane().verticalScrollBar()->maximum());
    pane().LoadTextInView();
    EXPECT_EQ(shownText(paged), first);

    // Parts meet without a paragraph split or joined, even inside the long paragraph.
    pane().verticalScrollBar()->setValue(0);
    EXPECT_GT(readThrough(paged, text.plain, Qt::Key_PageDown).screens, 3);
    EXPECT_TRUE(paged.showsEnd());
    EXPECT_FALSE(paged.showsStart());

    // The choices stand below the whole text and still answer.
    pane().LayoutControls();
    EXPECT_GT(frame->Marks().MarkRect(1).top(), pane().cursorRect(paged.shownEndCursor()).bottom());
    pane().verticalScrollBar()->setValue(pane().verticalScrollBar()->maximum());
    pane().LayoutControls();
    clickChoice(*frame, 1);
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
    EXPECT_FALSE(pagedExplanation.showsEnd());
    EXPECT_TRUE(shownText(pagedExplanation).startsWith(u"Explanation paragraph 00001"_s));

    // Read to the explanation's end, the view passes the choice's end too. (The caret goes down
    // the choices' table cell by cell, past the long text beside, as in any editor.)
    readThrough(pagedExplanation, explanation.plain, Qt::Key_PageDown, false);
    EXPECT_TRUE(pagedChoice.showsEnd());
    EXPECT_EQ(shownText(pagedChoice), storedPart(choice.plain, pagedChoice));
    EXPECT_TRUE(pane().toPlainText().contains(u"Answer: B"_s));
    // The wrong choice A is red in every part, also in those reached again from below; the
    // explanation keeps its own colour.
    const auto colourAt = [](const QTextCursor &at) { return at.charFormat().foreground().color(); };
    EXPECT_EQ(colourAt(pagedChoice.shownEndCursor()), QColor(Qt::red));
    EXPECT_NE(colourAt(pagedExplanation.shownEndCursor()), QColor(Qt::red));
    readThrough(pagedChoice, choice.plain, Qt::Key_PageUp, false);
    EXPECT_TRUE(pagedChoice.showsStart());
    for (qsizetype part = 0; part < pagedChoice.shownPartCount(); ++part) {
        QTextCursor at = pagedChoice.partStartCursor(part);
        at.movePosition(QTextCursor::NextCharacter);
        EXPECT_EQ(colourAt(at), QColor(Qt::red)) << "part " << pagedChoice.firstPart() + part;
    }
}

TEST_F(LongTextPagerTest, TextsUpToTheLimitShowWholeAndAnsweringIsUnchanged)
{
    LongTextPager::setLongLimitForTesting(0);
    showLongQuestion(1000);
    EXPECT_TRUE(texts().empty());
    EXPECT_TRUE(pane().toPlainText().contains(u"Question paragraph 01000"_s));
    clickChoice(*frame, 0);
    EXPECT_EQ(frame->GetEarnedPoints(), 0);
}

TEST_F(LongTextPagerTest, PagingDownAndUpThroughALongTextKeepsAFewPartsShownAndTheStoredTextExact)
{
    const LongText text = showLongQuestion(3000, 20, 2000);
    pane().LoadTextInView();
    ASSERT_EQ(texts().size(), 1u);
    const PagedCellText &paged = *texts().front();
    ASSERT_GT(paged.partCount(), 150);

    const Reading down = readThrough(paged, text.plain, Qt::Key_PageDown);
    EXPECT_GT(down.screens, 50);
    EXPECT_TRUE(paged.showsEnd());
    EXPECT_LT(paged.shownPartCount(), paged.partCount() / 10);
    // The pane held a few screens of paragraphs at any place of the 3000.
    EXPECT_LT(down.mostParagraphs, 400);
    // The caret is in the view, on the choices below the text.
    EXPECT_TRUE(pane().viewport()->rect().contains(pane().cursorRect().center()));

    // At the start of its line the caret meets the ellipsis above on the way up.
    QTest::keyClick(&pane(), Qt::Key_Home);
    const Reading up = readThrough(paged, text.plain, Qt::Key_PageUp);
    EXPECT_GT(up.screens, 50);
    EXPECT_LT(up.mostParagraphs, 400);
    EXPECT_TRUE(paged.showsStart());
    EXPECT_TRUE(pane().viewport()->rect().contains(pane().cursorRect(QTextCursor(pane().document())).center()));
    EXPECT_TRUE(shownText(paged).startsWith(u"Question paragraph 00001\u2029"_s));
    EXPECT_TRUE(pane().viewport()->rect().contains(pane().cursorRect().center()));

    // Answering and scoring are as before.
    clickChoice(*frame, 1);
    EXPECT_EQ(frame->GetResponseText(), u"B"_s);
    EXPECT_EQ(frame->GetEarnedPoints(), 3);
}

TEST_F(LongTextPagerTest, CtrlEndAndCtrlHomeGoStraightToTheTextsLastAndFirstPart)
{
    const LongText text = showLongQuestion(3000, 20, 2000);
    pane().LoadTextInView();
    ASSERT_EQ(texts().size(), 1u);
    const PagedCellText &paged = *texts().front();
    pane().setFocus();
    QScrollBar &scroll = *pane().verticalScrollBar();

    QTest::keyClick(&pane(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(paged.showsEnd());
    EXPECT_EQ(paged.firstPart(), paged.partCount() - 1);
    EXPECT_TRUE(pane().textCursor().atEnd());
    EXPECT_EQ(scroll.value(), scroll.maximum());
    pane().LoadTextInView();
    // Parts above come back as far as the view needs them, no further.
    EXPECT_TRUE(paged.showsEnd());
    EXPECT_LT(paged.shownPartCount(), 10);
    EXPECT_EQ(shownText(paged), storedPart(text.plain, paged));
    EXPECT_TRUE(shownText(paged).endsWith(u"Question paragraph 03000"_s));
    EXPECT_EQ(scroll.value(), scroll.maximum());
    // From there the text reads back upwards.
    QTest::keyClick(&pane(), Qt::Key_PageUp);
    pane().LoadTextInView();
    EXPECT_EQ(shownText(paged), storedPart(text.plain, paged));

    // A caret on the ellipsis above goes down with the text below it as parts come back above
    // it, so that the next key goes on from the view.
    ASSERT_FALSE(paged.showsStart());
    pane().setTextCursor(paged.cell().firstCursorPosition());
    pane().LoadTextInView();
    EXPECT_GE(pane().textCursor().position(), paged.partStartCursor(0).position());
    EXPECT_TRUE(pane().viewport()->rect().intersects(pane().cursorRect()));

    QTest::keyClick(&pane(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_TRUE(paged.showsStart());
    EXPECT_EQ(paged.endPart(), 1);
    EXPECT_EQ(pane().textCursor().position(), 0);
    EXPECT_EQ(scroll.value(), 0);
    pane().LoadTextInView();
    EXPECT_TRUE(paged.showsStart());
    EXPECT_LT(paged.shownPartCount(), 10);
    EXPECT_EQ(shownText(paged), storedPart(text.plain, paged));

    // The end again, reached by the key instead of reading: the choices still answer.
    QTest::keyClick(&pane(), Qt::Key_End, Qt::ControlModifier);
    pane().LoadTextInView();
    pane().LayoutControls();
    clickChoice(*frame, 1);
    EXPECT_EQ(frame->GetEarnedPoints(), 3);
}

TEST_F(LongTextPagerTest, ANumberedListCountsOnInEveryPartHoweverThePartIsReached)
{
    PagedCellText::setPartLimitsForTesting(20, 2000);
    // The list of the explanation goes on from the question text's three items, as in the whole
    // pane, until it starts again at its 700th paragraph.
    auto shown = question(numberedText(3, 0, 0), numberedText(1500, 3, 700));
    show(shown.get(), nullptr, true);
    ASSERT_EQ(texts().size(), 1u);
    const PagedCellText &paged = *texts().front();
    pane().setFocus();

    // Straight to the end, the parts before never shown.
    QTest::keyClick(&pane(), Qt::Key_End, Qt::ControlModifier);
    pane().LoadTextInView();
    ASSERT_FALSE(paged.showsStart());
    int checked = checkNumbers(paged);
    // Back up a screen at a time, parts coming in above, past the restart to the start.
    for (int screens = 0; screens < 1000 && !paged.showsStart(); ++screens) {
        QTest::keyClick(&pane(), Qt::Key_PageUp);
        pane().LoadTextInView();
        checked += checkNumbers(paged);
    }
    EXPECT_TRUE(paged.showsStart());
    // And down again, parts going above.
    qsizetype furthestDropped = 0;
    for (int screens = 0; screens < 1000 && !paged.showsEnd(); ++screens) {
        QTest::keyClick(&pane(), Qt::Key_PageDown);
        pane().LoadTextInView();
        checked += checkNumbers(paged);
        furthestDropped = std::max(furthestDropped, paged.firstPart());
    }
    EXPECT_TRUE(paged.showsEnd());
    EXPECT_GT(furthestDropped, paged.partCount() / 2);
    EXPECT_GT(checked, 3000);
}

// Beside a long choice text, in the button and letter cells of its row, Page Down and Page Up move
// the view a page and the caret with it, into the long text and on through it, as elsewhere.
TEST_F(LongTextPagerTest, PageDownAndUpBesideALongChoiceMoveAPage)
{
    const LongText choice = longText(u"Choice"_s, 600);
    auto shown = question(richText(u"Which?"_s), richText(u"Because."_s), choice.bytes);
    show(shown.get());
    pane().LoadTextInView();
    ASSERT_EQ(texts().size(), 1u);
    const PagedCellText &paged = *texts().front();
    QScrollBar &scroll = *pane().verticalScrollBar();
    const int page = scroll.pageStep();
    ASSERT_GT(page, 100);
    const auto inView = [this] { return pane().viewport()->rect().intersects(pane().cursorRect()); };

    for (const int column : {0, 1}) {
        SCOPED_TRACE(column);
        pane().setFocus();
        QTest::keyClick(&pane(), Qt::Key_Home, Qt::ControlModifier);
        pane().setTextCursor(QTextCursor(paged.cell().firstCursorPosition()).currentTable()->cellAt(0, column)
                                 .firstCursorPosition());
        int screens = 0;
        for (; screens < 10; ++screens) {
            const int before = scroll.value();
            QTest::keyClick(&pane(), Qt::Key_PageDown);
            EXPECT_EQ(scroll.value(), before + page) << "screen " << screens;
            EXPECT_TRUE(inView()) << "screen " << screens;
            pane().LoadTextInView();
        }
        // The caret went into the long text and on down through it.
        const int caret = pane().textCursor().position();
        EXPECT_GT(caret, paged.partStartCursor(0).position());
        EXPECT_LT(caret, paged.shownEndCursor().position());
        for (; screens > 0; --screens) {
            const int before = scroll.value();
            QTest::keyClick(&pane(), Qt::Key_PageUp);
            EXPECT_EQ(scroll.value(), std::max(before - page, 0)) << "screen " << screens;
            EXPECT_TRUE(inView()) << "screen " << screens;
            pane().LoadTextInView();
        }
    }
}

TEST_F(LongTextPagerTest, ALongExplanationKeepsItsAnswerBoxWhenTheKeysJumpToItsEndAndStart)
{
    PagedCellText::setPartLimitsForTesting(20, 2000);
    const LongText explanation = longText(u"Explanation"_s, 600);
    auto shown = question(richText(u"Which?"_s), explanation.bytes);
    show(shown.get(), nullptr, true);
    ASSERT_EQ(texts().size(), 1u);
    const PagedCellText &paged = *texts().front();
    // The colour and the side borders of the box round the text the cell shows.
    const auto boxOf = [&paged] {
        const QTextCursor end = paged.shownEndCursor();
        const QTextTable *table = end.currentTable();
        if (table == nullptr)
            return std::tuple(QColor(), -1.0, -1.0);
        const QTextTableCellFormat format = table->cellAt(end).format().toTableCellFormat();
        return std::tuple(format.background().color(), format.leftBorder(), format.rightBorder());
    };
    const auto inBox = boxOf();
    ASSERT_EQ(std::get<0>(inBox), toQColor(clInfoBk));
    ASSERT_EQ(std::get<1>(inBox), 1.0);
    pane().setFocus();

    for (const Qt::Key key : {Qt::Key_End, Qt::Key_Home, Qt::Key_End}) {
        QTest::keyClick(&pane(), key, Qt::ControlModifier);
        pane().LoadTextInView();
        EXPECT_EQ(boxOf(), inBox) << "after Ctrl+" << (key == Qt::Key_End ? "End" : "Home");
        EXPECT_EQ(shownText(paged), storedPart(explanation.plain, paged));
    }
    EXPECT_TRUE(paged.showsEnd());
    // Read up to the start and down again, parts dropped and put back at both ends.
    readThrough(paged, explanation.plain, Qt::Key_PageUp, false);
    EXPECT_EQ(boxOf(), inBox) << "read up";
    readThrough(paged, explanation.plain, Qt::Key_PageDown, false);
    EXPECT_EQ(boxOf(), inBox) << "read down";
}

// Keys that come faster than the pane loads parts (a held or quickly pressed key) are taken one
// after the other as they would be with a pause between them: they never run past the shown parts
// onto the choices below, where the pane would stop loading.
TEST_F(LongTextPagerTest, ABurstOfPagingKeysEndsWhereTheSameKeysOneAtATimeDoAndKeysGoOnFromThere)
{
    struct Burst
    {
        const char *name;
        Qt::Key key;
        int presses;
    };
    for (const Burst &burst : {Burst{"Page Down", Qt::Key_PageDown, 60}, Burst{"Down", Qt::Key_Down, 150}}) {
        SCOPED_TRACE(burst.name);
        const Qt::Key key = burst.key;
        const int presses = burst.presses;
        std::optional<Landing> slowly;
        for (const bool isBurst : {false, true}) {
            const LongText text = showLongQuestion(3000, 20, 2000);
            pane().LoadTextInView();
            ASSERT_EQ(texts().size(), 1u);
            const PagedCellText &paged = *texts().front();
            pane().setFocus();
            // Each key is sent at once, so in a burst no idle time comes between them.
            for (int press = 0; press < presses; ++press) {
                QTest::keyClick(&pane(), key);
                if (!isBurst)
                    pane().LoadTextInView();
            }
            pane().LoadTextInView();
            const Landing landed = landing(paged);
            EXPECT_TRUE(landed.paragraph.startsWith(u"Question paragraph"_s) || landed.paragraph.startsWith(u"w0"_s))
                << qPrintable(landed.paragraph.left(40));
            EXPECT_GT(landed.firstPart, 0);
            if (!isBurst) {
                slowly = landed;
                continue;
            }
            EXPECT_EQ(landed, *slowly);
            // The next key goes on down the text.
            const int before = pane().textCursor().position();
            QTest::keyClick(&pane(), key);
            pane().LoadTextInView();
            EXPECT_NE(landing(paged), landed);
            EXPECT_TRUE(pane().textCursor().position() > before || paged.firstPart() > landed.firstPart);
            EXPECT_EQ(shownText(paged), storedPart(text.plain, paged));
        }
    }
}
