#include <RichTextPagedView.h>
#include <RichTextView.h>

#include <BuiltInStyles.h>
#include <RVClipboard.h>
#include <RVFCodec.h>
#include <RVObjectHandler.h>

#include <QClipboard>
#include <QMimeData>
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
    // The paragraph at the top of the view.
    QString topLine() const
    {
        const QString &plain = view.document()->plainText();
        const qsizetype top = view.topPosition();
        return plain.mid(top, plain.indexOf(QChar::ParagraphSeparator, top) - top);
    }
    static int lineNumber(const QString &line) { return line.mid(5).toInt(); }
    qsizetype position(const QString &line) const { return view.document()->plainText().indexOf(line + QChar::ParagraphSeparator); }
    int visibleLines() const
    {
        return view.pageView()->viewport()->height() / view.pageView()->fontMetrics().lineSpacing();
    }
    // Whether the caret is drawn on the page and lies in the view.
    bool isCaretShown() const
    {
        const RichTextView &page = *view.pageView();
        return page.cursorWidth() > 0 && page.textCursor().position() + view.pageStart() == view.caretPosition()
               && page.viewport()->rect().contains(page.cursorRect().center());
    }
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

TEST_F(RichTextPagedViewTest, TheWheelAndTheScrollBarMoveThePageAndTheScrollBarFollowsTheDocument)
{
    EXPECT_EQ(view.scrollBar()->maximum(), view.document()->plainText().size());
    EXPECT_EQ(view.pageView()->document()->blockCount(), RichTextPagedView::PageParagraphs);
    EXPECT_EQ(topLine(), u"line 1"_s);
    EXPECT_EQ(view.topPosition(), 0);
    wheel(-120);
    EXPECT_EQ(topLine(), u"line 4"_s);
    EXPECT_EQ(view.scrollBar()->value(), position(u"line 4"_s));
    wheel(240);
    EXPECT_EQ(topLine(), u"line 1"_s);
    view.scrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(topLine(), u"line 11"_s);
    view.scrollBar()->setValue(int(position(u"line 450"_s)));
    EXPECT_EQ(topLine(), u"line 450"_s);
}

// Each key moves the caret as it would in an editor, and the view shows it; the page turns
// where the caret needs text the page does not hold.
TEST_F(RichTextPagedViewTest, CaretKeysMoveTheCaretAsAnEditorsDo)
{
    QWidget *page = view.pageView();
    const qsizetype size = view.document()->plainText().size();
    const int lines = visibleLines();
    ASSERT_GT(lines, 5);

    QTest::keyClick(page, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view.caretPosition(), size);
    EXPECT_TRUE(isCaretShown());
    // A full screen ends at the last paragraph.
    EXPECT_LE(lineNumber(topLine()), 500 - lines + 2);
    EXPECT_GE(lineNumber(topLine()), 500 - lines - 1);

    QTest::keyClick(page, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(view.caretPosition(), 0);
    EXPECT_EQ(topLine(), u"line 1"_s);

    QTest::keyClick(page, Qt::Key_Down);
    QTest::keyClick(page, Qt::Key_Down);
    QTest::keyClick(page, Qt::Key_Right);
    EXPECT_EQ(view.caretPosition(), position(u"line 3"_s) + 1);
    EXPECT_EQ(topLine(), u"line 1"_s);

    // Page Down moves the caret and the view by a screen, over the pages' bounds too.
    for (int press = 1; press <= 30; ++press) {
        const int before = lineNumber(topLine());
        QTest::keyClick(page, Qt::Key_PageDown);
        SCOPED_TRACE(press);
        EXPECT_TRUE(isCaretShown());
        if (lineNumber(topLine()) + lines > 500)
            break;
        EXPECT_GE(lineNumber(topLine()) - before, lines - 2);
    }
    QTest::keyClick(page, Qt::Key_PageUp);
    EXPECT_TRUE(isCaretShown());
    EXPECT_LT(view.caretPosition(), size - 100);

    // Up at the top of a page that does not start the document goes on into the page before.
    view.scrollBar()->setValue(int(position(u"line 300"_s)));
    ASSERT_EQ(topLine(), u"line 300"_s);
    QTest::keyClick(page, Qt::Key_Up);
    EXPECT_TRUE(isCaretShown());
    view.selectRange(position(u"line 300"_s), 0);
    QTest::keyClick(page, Qt::Key_Up);
    EXPECT_EQ(view.caretPosition(), position(u"line 299"_s));
    EXPECT_TRUE(isCaretShown());
}

TEST_F(RichTextPagedViewTest, TypingPastingAndEditAskForTheEditorAtTheSelection)
{
    QSignalSpy asked(&view, &RichTextPagedView::editRequested);
    QWidget *page = view.pageView();
    QTest::keyClick(page, Qt::Key_PageDown);
    const QTextCursor cursor = view.pageView()->document()->find(u"line 12"_s);
    view.pageView()->setTextCursor(cursor);
    const qsizetype start = view.document()->plainText().indexOf(u"line 12"_s);
    EXPECT_EQ(view.selectionStart(), start);
    EXPECT_EQ(view.selectionEnd(), start + 7);
    // Copying and moving ask for nothing.
    QTest::keyClick(page, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(page, Qt::Key_Left);
    EXPECT_EQ(asked.count(), 0);
    view.pageView()->setTextCursor(cursor);
    // The selection stays where it is while the wheel shows other pages.
    wheel(-120 * 100);
    EXPECT_NE(view.pageStart(), 0);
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

// Ctrl+A selects the whole text, not the page, and Ctrl+C copies a selection of many pages as
// an editor holding the whole text would, native rich text included.
TEST_F(RichTextPagedViewTest, SelectAllAndCopyTakeTheWholeTextNotThePage)
{
    view.setFocus();
    QSignalSpy selections(&view, &RichTextPagedView::selectionChanged);
    QTest::keyClick(view.pageView(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view.selectionStart(), 0);
    EXPECT_EQ(view.selectionEnd(), view.document()->plainText().size());
    EXPECT_EQ(selections.count(), 1);
    QTest::keyClick(view.pageView(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData &copied = *QApplication::clipboard()->mimeData();
    QString expected = view.document()->plainText();
    expected.replace(QChar::ParagraphSeparator, u'\n');
    EXPECT_EQ(copied.text(), expected);
    TRVStyle pasted = makeBuiltInStyleTable();
    const std::optional<RVDocument> rich = takeRichText(copied, pasted, 0);
    ASSERT_TRUE(rich.has_value());
    EXPECT_EQ(rich->items.size(), 500);
    EXPECT_EQ(rich->items.last().text, u"line 500"_s);

    // Part of a line to part of another, some pages apart.
    view.selectRange(position(u"line 7"_s) + 5, position(u"line 420"_s) - position(u"line 7"_s));
    QTest::keyClick(view.pageView(), Qt::Key_C, Qt::ControlModifier);
    const QString text = QApplication::clipboard()->text();
    EXPECT_TRUE(text.startsWith(u"7\nline 8\n"_s)) << text.left(20).toStdString();
    EXPECT_TRUE(text.endsWith(u"\nline 419\nline "_s)) << text.right(20).toStdString();
}

// A page shown without the pages before it numbers its list on from them.
TEST(RichTextPagedView, APageNumbersItsListOnFromThePagesBefore)
{
    TRVStyle styles = makeBuiltInStyleTable();
    RVDocument document;
    for (int n = 1; n <= 600; ++n) {
        document.items.append(RVItem::makeListMarker(RVBuiltIn::Numbering, 0, 1, false, 0));
        document.items.append(RVItem::makeText(0, 0, u"line %1"_s.arg(n), false, RVItemOption::ContinuesParagraph));
    }
    RichTextPagedView view(styles, nullptr);
    view.setDocument(std::make_unique<RVPagedDocument>(writeRVFDocument(document), styleCountsOf(styles)));
    view.resize(400, 300);
    view.show();
    const QTextDocument &page = *view.pageView()->document();
    const auto *handler = page.findChild<RVObjectHandler *>(QString(), Qt::FindDirectChildrenOnly);
    for (const int line : {450, 3, 599}) {
        view.showAt(view.document()->plainText().indexOf(u"line %1"_s.arg(line)));
        const QTextBlock first = page.begin();
        const std::optional<RVItem> marker = blockListMarker(first);
        ASSERT_TRUE(marker.has_value());
        EXPECT_EQ(handler->markerText(page, first.position(), *marker), u"%1."_s.arg(line));
        EXPECT_EQ(first.text().mid(1), u"line %1"_s.arg(line));
    }
}
