#include <RichTextPagedView.h>
#include <RichTextView.h>

#include <BuiltInStyles.h>
#include <RVFCodec.h>

#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class RichTextPagedViewTest : public ::testing::Test
{
protected:
    RichTextPagedViewTest()
    {
        RVDocument document;
        for (int n = 1; n <= 500; ++n)
            document.items.append(RVItem::makeText(0, 0, u"line %1"_s.arg(n), false));
        view.setDocument(std::make_unique<RVPagedDocument>(writeRVFDocument(document), styleCountsOf(styles)));
        view.resize(400, 300);
        view.show();
    }
    QString firstLine() const { return view.pageView()->document()->firstBlock().text(); }
    void wheel(int delta)
    {
        QWidget *viewport = view.pageView()->viewport();
        const QPointF at(10, 10);
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    }

    TRVStyle styles = makeBuiltInStyleTable();
    RichTextPagedView view{styles, nullptr};
};

} // namespace

TEST_F(RichTextPagedViewTest, KeysAndTheWheelMoveThePageAndTheScrollBarFollowsTheDocument)
{
    EXPECT_EQ(view.scrollBar()->maximum(), view.document()->plainText().size());
    EXPECT_EQ(view.pageView()->document()->blockCount(), RichTextPagedView::PageParagraphs);
    QWidget *page = view.pageView();
    struct Step
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char16_t *first;
    };
    const Step steps[] = {
        {Qt::Key_Down, Qt::NoModifier, u"line 2"},    {Qt::Key_PageDown, Qt::NoModifier, u"line 12"},
        {Qt::Key_Up, Qt::NoModifier, u"line 11"},     {Qt::Key_End, Qt::ControlModifier, u"line 500"},
        {Qt::Key_PageUp, Qt::NoModifier, u"line 490"}, {Qt::Key_Home, Qt::ControlModifier, u"line 1"},
        // Shift with an arrow selects on the page instead.
        {Qt::Key_Down, Qt::ShiftModifier, u"line 1"},
    };
    for (const Step &step : steps) {
        QTest::keyClick(page, step.key, step.modifiers);
        EXPECT_EQ(firstLine(), QString::fromUtf16(step.first)) << step.key;
    }
    EXPECT_TRUE(view.pageView()->textCursor().hasSelection());
    wheel(-120);
    EXPECT_EQ(firstLine(), u"line 4"_s);
    wheel(240);
    EXPECT_EQ(firstLine(), u"line 1"_s);
}

TEST_F(RichTextPagedViewTest, TypingPastingAndEditAskForTheEditorAtTheSelection)
{
    QSignalSpy asked(&view, &RichTextPagedView::editRequested);
    QWidget *page = view.pageView();
    QTest::keyClick(page, Qt::Key_PageDown);
    QTextCursor cursor(view.pageView()->document()->findBlockByNumber(1));
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    view.pageView()->setTextCursor(cursor);
    const qsizetype start = view.document()->plainText().indexOf(u"line 12"_s);
    EXPECT_EQ(view.selectionStart(), start);
    EXPECT_EQ(view.selectionEnd(), start + 7);
    // Copying and moving ask for nothing.
    QTest::keyClick(page, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(page, Qt::Key_Left);
    EXPECT_EQ(asked.count(), 0);
    view.pageView()->setTextCursor(cursor);
    QTest::keyClick(page, Qt::Key_A);
    QTest::keyClick(page, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(page, Qt::Key_Delete);
    QTest::mouseClick(view.findChild<QPushButton *>(u"btnPagedEdit"_s), Qt::LeftButton);
    ASSERT_EQ(asked.count(), 4);
    for (const QList<QVariant> &arguments : std::as_const(asked)) {
        EXPECT_EQ(arguments.value(0).toLongLong(), start);
        EXPECT_EQ(arguments.value(1).toLongLong(), start + 7);
    }
}
