#include "ViewFrameFixtures.h"

#include <ChoiceMarks.h>
#include <LongTextPager.h>
#include <MessageService.h>
#include <OXAQuestions.h>
#include <PagedChoiceList.h>
#include <QuestionLayouts.h>
#include <QuestionView.h>
#include <RVColors.h>
#include <TextQuestionViewFrameUnit.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <set>

using namespace Qt::Literals::StringLiterals;
using namespace ViewFrameFixtures;

namespace {

// Lists of more than 20 choices show 5 at a time here, so that a few hundred choices make many
// parts.
class PagedChoiceListTest : public ShownViewFrameTest<TTextQuestionViewFrame>
{
protected:
    PagedChoiceListTest()
        : ShownViewFrameTest(QSize(760, 560), u"Question"_s, false)
        , messages(recorder)
    {
        PagedChoiceList::setLimitsForTesting(20, 5);
    }
    ~PagedChoiceListTest() override
    {
        PagedChoiceList::setLimitsForTesting(0, 0);
        LongTextPager::setLongLimitForTesting(0);
    }

    void show(TQuestion *question, const QByteArray *response = nullptr, bool showAnswer = false)
    {
        ShownViewFrameTest::show(question, response, showAnswer);
        settle();
    }
    // The loads the view asks for when idle, done.
    void settle()
    {
        QCoreApplication::processEvents();
        pane()->LoadTextInView();
    }
    QuestionView *pane() const { return frame->QuestionPane(); }
    QScrollBar *bar() const { return pane()->verticalScrollBar(); }
    QString paneText() const { return pane()->toPlainText(); }
    bool isInView(int position) const
    {
        const QRect mark = frame->Marks().MarkRect(position);
        return !mark.isNull() && pane()->viewport()->rect().contains(mark);
    }
    bool isPartlyInView(int position) const
    {
        const QRect mark = frame->Marks().MarkRect(position);
        return !mark.isNull() && pane()->viewport()->rect().intersects(mark);
    }
    // Scrolls as the scroll bar's page area does, a page at a time, until the choice's mark is in
    // view.
    void scrollToChoice(int position)
    {
        for (int pages = 0; pages < 1000 && !isInView(position); ++pages) {
            const QRect mark = frame->Marks().MarkRect(position);
            const PagedChoiceList *list = pane()->ChoiceList();
            const bool isBelow = mark.isNull() ? list != nullptr && list->partOf(position) >= list->endPart()
                                               : mark.top() >= pane()->viewport()->height();
            bar()->triggerAction(isBelow ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
            settle();
        }
        ASSERT_TRUE(isInView(position)) << position;
    }
    // The mouse on the text of a choice, brought into view first.
    void clickChoiceText(int position)
    {
        scrollToChoice(position);
        const QTextCursor found = pane()->document()->find(u"Choice %1"_s.arg(frame->State().ChoiceAt(position)),
                                                           0, QTextDocument::FindWholeWords);
        ASSERT_FALSE(found.isNull());
        QTest::mouseClick(pane()->viewport(), Qt::LeftButton, Qt::NoModifier, pane()->cursorRect(found).center());
    }

    RecordingMessageService recorder;
    ScopedMessageService messages;
};

} // namespace

// Page by page down to the end and up again: every choice comes into view in its turn, the text
// holds a window of parts around the view and never the whole list, and an ellipsis stands for
// the choices left out.
TEST_F(PagedChoiceListTest, ScrollingShowsEveryChoiceInTurnWithAWindowOfParts)
{
    constexpr int choices = 303;
    auto question = choiceQuestion(1, choices, "B");
    show(question.get());
    const PagedChoiceList *list = pane()->ChoiceList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(frame->Marks().Count(), choices);
    EXPECT_EQ(list->partCount(), 61);
    EXPECT_TRUE(paneText().contains(u"A.\nChoice 1\n"_s));
    EXPECT_FALSE(paneText().contains(u"Choice 303"_s));
    EXPECT_TRUE(paneText().contains(u"\n\u2026\n"_s));
    EXPECT_FALSE(pane()->ChoiceList()->showsEnd());

    // Parts come and go past the count after which the pane is built anew.
    ASSERT_GT(list->partCount(), PagedChoiceList::PartsBeforeRebuild);
    for (const bool isDown : {true, false}) {
        SCOPED_TRACE(isDown ? "down" : "up");
        list = pane()->ChoiceList();
        std::set<int> seen;
        qsizetype widest = 0;
        for (int pages = 0; pages < 500; ++pages) {
            for (int position = 0; position < choices; ++position) {
                if (isPartlyInView(position))
                    seen.insert(position);
            }
            list = pane()->ChoiceList();
            widest = std::max(widest, list->shownPartCount());
            const int before = bar()->value();
            bar()->triggerAction(isDown ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
            settle();
            if (bar()->value() == before)
                break;
        }
        EXPECT_EQ(int(seen.size()), choices);
        EXPECT_LT(widest, list->partCount() / 2);
        EXPECT_TRUE(isDown ? list->showsEnd() : list->showsStart());
    }
    EXPECT_EQ(bar()->value(), 0);
    EXPECT_EQ(paneText().count(u"Choice 1\n"_s), 1);
}

// A shown choice looks as it does in a list shown whole: the same text around it, the same rows.
TEST_F(PagedChoiceListTest, ShownChoicesStandAsInAListShownWhole)
{
    constexpr int choices = 120;
    auto question = choiceQuestion(0, choices, "C");
    const auto rowsFrom = [this](int first) {
        QList<QRect> rows;
        for (int position = first; position < first + 10; ++position)
            rows.append(frame->Marks().MarkRect(position).translated(0, -frame->Marks().MarkRect(first).top()));
        return rows;
    };
    const QString slice = u"51.\nChoice 51\n"_s;

    PagedChoiceList::setLimitsForTesting(1000, 0);
    show(question.get());
    ASSERT_EQ(pane()->ChoiceList(), nullptr);
    const QString whole = paneText();
    const QList<QRect> wholeRows = rowsFrom(50);
    const int wholeFrom = whole.indexOf(slice);
    const int wholeTo = whole.indexOf(u"Choice 60\n"_s);

    PagedChoiceList::setLimitsForTesting(20, 5);
    show(question.get());
    ASSERT_NE(pane()->ChoiceList(), nullptr);
    pane()->ChoiceList()->showParts(10, 12);
    pane()->document()->size();
    const QString paged = paneText();
    const int pagedFrom = paged.indexOf(slice);
    ASSERT_GT(pagedFrom, 0);
    EXPECT_EQ(paged.mid(pagedFrom, paged.indexOf(u"Choice 60\n"_s) - pagedFrom), whole.mid(wholeFrom, wholeTo - wholeFrom));
    EXPECT_TRUE(paged.left(pagedFrom).endsWith(u"\n\u2026\n\uFFFC\n"_s));
    EXPECT_TRUE(paged.mid(paged.indexOf(u"Choice 60\n"_s)).startsWith(u"Choice 60\n\u2026\n"_s));
    EXPECT_EQ(rowsFrom(50), wholeRows);
    // Every part in turn, to the end and back, keeps the rows in their places.
    for (qsizetype part = 0; part < pane()->ChoiceList()->partCount(); ++part) {
        pane()->ChoiceList()->showParts(part, part + 2);
        pane()->document()->size();
        EXPECT_EQ(paneText().count(u"Choice"_s), part + 2 <= 24 ? 10 : 5) << part;
    }
    pane()->ChoiceList()->showParts(0, 1);
    pane()->ChoiceList()->appendPart();
    pane()->ChoiceList()->prependPart();
    pane()->document()->size();
    const QString after = paneText();
    EXPECT_EQ(after.left(after.indexOf(u"J.\nChoice 10\n"_s)), whole.left(whole.indexOf(u"J.\nChoice 10\n"_s)));
}

// The keyboard goes to every mark in order as through a list shown whole, each mark brought into
// view; Alt and a letter, and a plain letter, answer from anywhere in the list; Ctrl+Home and
// Ctrl+End go to the list's ends.
TEST_F(PagedChoiceListTest, TheKeyboardReachesEveryMarkFromAnywhere)
{
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    // The pane is also built anew every few parts on the way, the keyboard kept on its mark.
    PagedChoiceList::setLimitsForTesting(20, 5, 6);
    constexpr int choices = 120;
    auto question = choiceQuestion(1, choices, "B");
    show(question.get());
    ChoiceMarks &marks = frame->Marks();
    QWidget *focus = marks.FocusWidget();
    focus->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(focus->hasFocus());
    for (int position = 1; position < choices; ++position) {
        QTest::keyClick(focus, position % 2 == 0 ? Qt::Key_Tab : Qt::Key_Down);
        settle();
        ASSERT_EQ(marks.FocusedMark(), position);
        ASSERT_TRUE(isInView(position)) << position;
    }
    QTest::keyClick(focus, Qt::Key_Space);
    QTest::keyClick(focus, Qt::Key_Backtab);
    QTest::keyClick(focus, Qt::Key_Space);
    EXPECT_EQ(frame->GetResponseSummary(), u"119, 120"_s);

    // Far from the start: the access key of A brings it into view and clicks it.
    QTest::keyClick(focus, Qt::Key_A, Qt::AltModifier);
    settle();
    EXPECT_EQ(marks.FocusedMark(), 0);
    EXPECT_TRUE(isInView(0));
    EXPECT_EQ(frame->GetResponseSummary(), u"A, 119, 120"_s);

    pane()->setFocus();
    QTest::keyClick(pane(), Qt::Key_End, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(pane()->ChoiceList()->showsEnd());
    EXPECT_EQ(bar()->value(), bar()->maximum());
    EXPECT_TRUE(isInView(choices - 1));
    QTest::keyClick(pane(), Qt::Key_C);
    EXPECT_EQ(frame->GetResponseSummary(), u"A, C, 119, 120"_s);
    QTest::keyClick(pane(), Qt::Key_Home, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(pane()->ChoiceList()->showsStart());
    EXPECT_EQ(bar()->value(), 0);
    EXPECT_TRUE(isInView(0));
    // Shift+Tab into the marks from after them goes to the last.
    focus->setFocus(Qt::BacktabFocusReason);
    settle();
    EXPECT_EQ(marks.FocusedMark(), choices - 1);
    EXPECT_TRUE(isInView(choices - 1));
    pane()->setFocus();
    QTest::keyClick(pane(), Qt::Key_Home, Qt::ControlModifier);
    settle();

    // Page Down in the choices goes a page at a time through the whole list.
    pane()->setTextCursor(pane()->document()->find(u"Choice 1"_s, 0, QTextDocument::FindWholeWords));
    for (int pages = 0; pages < 200 && !isInView(choices - 1); ++pages) {
        QTest::keyClick(pane(), Qt::Key_PageDown);
        settle();
    }
    EXPECT_TRUE(isInView(choices - 1));
}

// Clicks on marks and on the text far down a paged list give the response, the score and the
// stored bytes of the same clicks in the list shown whole; a stored response shows its checks
// wherever they are.
TEST_F(PagedChoiceListTest, AnsweringGivesTheResponseOfAListShownWhole)
{
    const struct
    {
        quint8 kind;
        int choices;
        std::vector<int> marks;
        std::vector<int> texts;
    } cases[] = {
        {1, 21, {0, 20}, {7}},
        {1, 63, {62, 4, 30}, {61, 30}},
        {0, 300, {299}, {150}},
        {0, 300, {10}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << ", " << c.choices << " choices");
        auto question = choiceQuestion(c.kind, c.choices, "K");
        QByteArray stored[2];
        QString summaries[2];
        qint32 points[2] = {};
        for (const bool isPaged : {false, true}) {
            PagedChoiceList::setLimitsForTesting(isPaged ? 20 : 1000, 5);
            show(question.get());
            ASSERT_EQ(pane()->ChoiceList() != nullptr, isPaged);
            for (const int position : c.marks) {
                scrollToChoice(position);
                clickChoice(*frame, position);
            }
            for (const int position : c.texts)
                clickChoiceText(position);
            stored[isPaged] = savedResponse(*frame);
            summaries[isPaged] = frame->GetResponseSummary();
            points[isPaged] = frame->GetEarnedPoints();
        }
        EXPECT_EQ(stored[1], stored[0]);
        EXPECT_EQ(summaries[1], summaries[0]);
        EXPECT_EQ(points[1], points[0]);
        EXPECT_FALSE(summaries[1].isEmpty());

        show(question.get(), &stored[1]);
        for (int position = 0; position < c.choices; ++position) {
            const auto clicks = std::count(c.marks.cbegin(), c.marks.cend(), position)
                                + std::count(c.texts.cbegin(), c.texts.cend(), position);
            const bool isChosen = clicks % 2 == 1;
            if (c.kind == 1)
                EXPECT_EQ(frame->Marks().IsChecked(position), isChosen) << position;
        }
        EXPECT_EQ(savedResponse(*frame), stored[1]);
    }
}

// Show Answer rebuilds the pane in place: the same parts shown, the view where it was, the
// choices in their answer colours and the answer line after the list.
TEST_F(PagedChoiceListTest, ShowAnswerKeepsThePlaceAndColoursTheShownChoices)
{
    auto question = choiceQuestion(1, 200, "BD");
    show(question.get());
    scrollToChoice(120);
    const qsizetype first = pane()->ChoiceList()->firstPart();
    const qsizetype end = pane()->ChoiceList()->endPart();
    const int scrolled = bar()->value();
    const QRect mark = frame->Marks().MarkRect(120);

    frame->SetShowAnswer(true);
    EXPECT_EQ(pane()->ChoiceList()->firstPart(), first);
    EXPECT_EQ(pane()->ChoiceList()->endPart(), end);
    EXPECT_EQ(bar()->value(), scrolled);
    EXPECT_EQ(frame->Marks().MarkRect(120), mark);
    EXPECT_FALSE(frame->Marks().IsEnabled());
    const QTextCursor far = pane()->document()->find(u"121."_s);
    ASSERT_FALSE(far.isNull());
    EXPECT_EQ(far.charFormat().foreground().color(), toQColor(clRed));

    pane()->setFocus();
    QTest::keyClick(pane(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(paneText().contains(u"Choice 200\n"_s));
    EXPECT_TRUE(paneText().contains(u"Answer: BD"_s));
    QTest::keyClick(pane(), Qt::Key_Home, Qt::ControlModifier);
    const QTextCursor correct = pane()->document()->find(u"D."_s);
    ASSERT_FALSE(correct.isNull());
    EXPECT_EQ(correct.charFormat().foreground().color(), toQColor(clGreen));

    frame->SetShowAnswer(false);
    EXPECT_FALSE(paneText().contains(u"Answer: "_s));
    EXPECT_TRUE(frame->Marks().IsEnabled());
}

// A choice whose text is itself long shows it a part at a time inside the paged list; the text
// leaves with its choice's part and comes back with it, and the choice answers as any other.
TEST_F(PagedChoiceListTest, AChoiceOfALongTextLeavesAndComesBackWithItsPart)
{
    LongTextPager::setLongLimitForTesting(100);
    auto question = choiceQuestion(1, 200, "AD");
    ChoiceQuestionData data = *ReadChoiceQuestionData(question->QuestionData(), 200, false);
    data.ChoiceTexts[149] = numberedParagraphs(u"Long"_s, 400);
    question->SetQuestionData(WriteChoiceQuestionData(data));
    show(question.get());
    EXPECT_TRUE(pane()->Pager()->texts().empty());

    scrollToChoice(149);
    ASSERT_EQ(pane()->Pager()->texts().size(), 1u);
    EXPECT_TRUE(paneText().contains(u"Long paragraph 00001"_s));
    const QTextCursor found = pane()->document()->find(u"Long paragraph 00001"_s);
    QTest::mouseClick(pane()->viewport(), Qt::LeftButton, Qt::NoModifier, pane()->cursorRect(found).center());
    EXPECT_EQ(frame->GetResponseSummary(), u"150"_s);

    // Down through the long text and the rest of the list, then back to the top.
    for (int pages = 0; pages < 300 && !isInView(199); ++pages) {
        bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        settle();
    }
    EXPECT_TRUE(isInView(199));
    EXPECT_TRUE(paneText().contains(u"Long paragraph 00400"_s) || pane()->Pager()->texts().empty());
    pane()->setFocus();
    QTest::keyClick(pane(), Qt::Key_Home, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(pane()->Pager()->texts().empty());
    EXPECT_FALSE(paneText().contains(u"Long paragraph"_s));
    QTest::keyClick(pane(), Qt::Key_End, Qt::ControlModifier);
    settle();
    scrollToChoice(149);
    EXPECT_EQ(pane()->Pager()->texts().size(), 1u);
    EXPECT_TRUE(frame->Marks().IsChecked(149));
}
