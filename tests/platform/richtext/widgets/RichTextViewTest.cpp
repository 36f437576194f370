#include <RichTextView.h>

#include <BuiltInStyles.h>
#include <PictureBudget.h>
#include <RVDocumentBridge.h>
#include <RVFCodec.h>
#include <RVObjectHandler.h>
#include <WideObjectScroll.h>

#include <GifWriter.h>
#include <WidePicture.h>

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextTable>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// A picture whose rows differ, so a part drawn in the wrong place shows.
QByteArray stripedGif(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorCount(256);
    for (int index = 0; index < 256; ++index)
        image.setColor(index, qRgb(index, (index * 7 + seed) % 256, (index * 13) % 256));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.scanLine(y)[x] = uchar((y + x / 50 + seed) % 256);
    return writeTestGif(image);
}

// Two tall pictures one below the other, in a view whose page shows the lower part of the
// first and the upper part of the second; the page is smaller than a quarter of one picture.
struct TwoPicturesOnOnePage
{
    TRVStyle styles = makeBuiltInStyleTable();
    std::shared_ptr<PicturePool> pool;
    RichTextView view{styles, nullptr};
    RVObjectHandler *handler;

    explicit TwoPicturesOnOnePage(qint64 poolPixels)
        : pool(std::make_shared<PicturePool>(poolPixels))
        , handler(&registerRVObjectHandler(*view.document(), styles))
    {
        handler->usePicturePool(pool);
        RVDocument content;
        content.items.append(RVItem::makeText(0, 0, u"Above"_s, true));
        content.items.append(RVItem::makePicture("TGIFImage", stripedGif(100, 800, 0), 0, 0));
        content.items.append(RVItem::makePicture("TGIFImage", stripedGif(100, 800, 90), 0, 0));
        content.items.append(RVItem::makeText(0, 0, u"Below"_s, true));
        view.setRVDocument(content);
        view.resize(260, 220);
        view.show();
        view.document()->size();
        // The first picture's foot, 80 rows above its end, at the page's top.
        const QTextBlock first = view.document()->findBlockByNumber(1);
        const int firstFoot = int(first.layout()->position().y() + first.layout()->boundingRect().height());
        view.verticalScrollBar()->setValue(firstFoot - 80);
    }
};

} // namespace

TEST(RichTextView, TwoLargePicturesOnOnePageAreNotDecodedAgainOnEveryPaint)
{
    using Paint = std::function<QImage(RichTextView &)>;
    const std::pair<const char *, Paint> ways[] = {
        {"grabbed", [](RichTextView &view) { return view.viewport()->grab().toImage(); }},
        {"repainted",
         [](RichTextView &view) {
             view.viewport()->repaint();
             return view.viewport()->grab().toImage();
         }},
    };
    // Room for both pictures whole: what the page must show.
    TwoPicturesOnOnePage roomy(2 * 100 * 800);
    const QImage expected = roomy.view.viewport()->grab().toImage();
    EXPECT_EQ(roomy.handler->pictures().decodeCount(), 2);

    for (const auto &[name, paint] : ways) {
        SCOPED_TRACE(name);
        // Room for one whole picture: the one painted first keeps the part the page shows.
        TwoPicturesOnOnePage tight(100 * 800 + 10);
        const QImage first = paint(tight.view);
        const int decodes = tight.handler->pictures().decodeCount();
        EXPECT_LE(decodes, 3);
        for (int again = 0; again < 3; ++again)
            EXPECT_EQ(paint(tight.view), expected);
        EXPECT_EQ(first, expected);
        EXPECT_EQ(tight.handler->pictures().decodeCount(), decodes) << "no picture was decoded again";
        EXPECT_LE(tight.pool->heldPixels(), tight.pool->maxPixels() + tight.pool->maxPartPixels());
        EXPECT_GT(tight.pool->partPixels(), 0);

        // Scrolled back up a little, the first picture shows more of itself: it is decoded
        // whole once, the second keeps its part, and repainting again decodes nothing.
        tight.view.verticalScrollBar()->setValue(tight.view.verticalScrollBar()->value() - 40);
        roomy.view.verticalScrollBar()->setValue(tight.view.verticalScrollBar()->value());
        const QImage moved = roomy.view.viewport()->grab().toImage();
        EXPECT_EQ(paint(tight.view), moved);
        const int afterScroll = tight.handler->pictures().decodeCount();
        EXPECT_LE(afterScroll, decodes + 1);
        EXPECT_EQ(paint(tight.view), moved);
        EXPECT_EQ(tight.handler->pictures().decodeCount(), afterScroll);
        roomy.view.verticalScrollBar()->setValue(roomy.view.verticalScrollBar()->value() + 40);
    }
}

// A line of text, then a picture wider than the view: in the line's own paragraph, or in a
// paragraph of its own.
TEST(RichTextView, PictureWiderThanTheViewStandsBelowItsLineFromTheTopAndScrollsSideways)
{
    const struct
    {
        const char *name;
        int pictureOptions;
    } cases[] = {
        {"same paragraph", RVItemOption::ContinuesParagraph},
        {"own paragraph", 0},
    };
    for (const auto &[name, options] : cases) {
        SCOPED_TRACE(name);
        TRVStyle styles = makeBuiltInStyleTable();
        RichTextView view(styles, nullptr);
        RVDocument content;
        content.items.append(RVItem::makeText(0, 0, u"Picture 1"_s, true));
        content.items.append(RVItem::makePicture("TGIFImage", stripedGif(2000, 600, 0), 0, options));
        view.resize(400, 300);
        view.setRVDocument(content);
        view.show();
        QCoreApplication::processEvents();

        const QTextBlock first = view.document()->firstBlock();
        const QTextLine textLine = first.layout()->lineAt(0);
        const qreal textHeight = QFontMetricsF(first.begin().fragment().charFormat().font()).height();
        EXPECT_LT(textLine.height(), 2 * textHeight) << "the text line keeps its own height";
        const QTextBlock last = view.document()->lastBlock();
        const QTextLine pictureLine = last.layout()->lineAt(last.layout()->lineCount() - 1);
        const qreal textBottom = first.layout()->position().y() + textLine.y() + textLine.height();
        const qreal pictureTop = last.layout()->position().y() + pictureLine.y();
        EXPECT_NEAR(pictureTop, textBottom, 1) << "the picture stands right below the text";
        EXPECT_NEAR(pictureLine.height(), 600, 1);
        EXPECT_EQ(view.verticalScrollBar()->value(), 0) << "the view opens at the top";
        EXPECT_GE(view.horizontalScrollBar()->maximum(), 2000 - view.viewport()->width());
        view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
        EXPECT_GE(view.horizontalScrollBar()->value() + view.viewport()->width(), 2000)
            << "the picture's right edge can be reached";
    }
}

// A table as wide as the view keeps that width whatever it holds: a picture wider than the
// view stands past the table's edge, and the view scrolls sideways to the picture's right edge
// and draws it there. Text alone in such a table wraps at the view's width.
TEST(RichTextView, PictureWiderThanItsTableScrollsSidewaysToItsRightEdge)
{
    TRVStyle styles = makeBuiltInStyleTable();
    RichTextView view(styles, nullptr);
    view.resize(400, 300);
    QTextTableFormat format;
    format.setBorder(0);
    format.setCellPadding(0);
    format.setCellSpacing(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QTextCursor cursor(view.document());
    QTextTable *table = cursor.insertTable(1, 1, format);
    QTextCursor cell = table->cellAt(0, 0).firstCursorPosition();
    RVDocument content;
    content.items.append(RVItem::makeText(0, 0, u"Picture 1"_s, true));
    content.items.append(RVItem::makePicture("TGIFImage", widePictureGif(2000, 100), 0, RVItemOption::ContinuesParagraph));
    insertRVDocument(cell, content, styles);
    view.moveCursor(QTextCursor::Start);
    view.show();
    QCoreApplication::processEvents();

    QScrollBar *bar = view.horizontalScrollBar();
    const QRectF tableRect = view.document()->documentLayout()->frameBoundingRect(table);
    EXPECT_LT(tableRect.right(), view.viewport()->width()) << "the table keeps the view's width";
    const int pictureRight = int(tableRect.left()) + 2000;
    EXPECT_GE(bar->maximum() + view.viewport()->width(), pictureRight);
    EXPECT_LE(bar->maximum() + view.viewport()->width(), pictureRight + 10);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FALSE(showsPictureEdge(view.viewport()->grab().toImage()));
    bar->setValue(bar->maximum());
    EXPECT_TRUE(showsPictureEdge(view.viewport()->grab().toImage())) << "the part past the table is drawn";

    // A relayout that keeps the width (text added below) keeps the sideways position.
    const int scrolled = bar->value();
    QTextCursor end(view.document());
    end.movePosition(QTextCursor::End);
    end.insertText(u"More text"_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), scrolled);

    // Without the picture the range is the view's own again, and long text wraps.
    QTextCursor picture(view.document());
    picture.setPosition(cell.position() - 1);
    picture.setPosition(cell.position(), QTextCursor::KeepAnchor);
    picture.removeSelectedText();
    picture.insertText(u" and more words than one line of this narrow view can hold, so the text wraps"_s, QTextCharFormat());
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_GT(view.document()->findBlock(cell.position() - 1).layout()->lineCount(), 1);
}

namespace {

QStringList *s_warnings = nullptr;

void recordWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (s_warnings && type == QtWarningMsg)
        s_warnings->append(message);
}

} // namespace

// A box that grows to hold its pictures is emptied, as a question's pane is when the answer is
// shown or hidden, and filled with text: the emptied document is laid out before the view hears
// of the change, and the places its pictures had are neither read nor measured.
TEST(RichTextView, AnEmptiedDocumentIsNotMeasuredAtThePlacesOfItsFormerPictures)
{
    TRVStyle styles = makeBuiltInStyleTable();
    RichTextView view(styles, nullptr);
    view.resize(400, 300);
    QTextTableFormat format;
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setProperty(WideObjectScroll::HoldsPicturesProperty, true);
    QTextCursor cursor(view.document());
    cursor.insertText(u"Which colour is on the left?"_s);
    QTextTable *table = cursor.insertTable(1, 1, format);
    QTextCursor cell = table->cellAt(0, 0).firstCursorPosition();
    RVDocument content;
    content.items.append(RVItem::makeText(0, 0, u"Answer: A"_s, true));
    content.items.append(RVItem::makePicture("TGIFImage", widePictureGif(2000, 100), 0, 0));
    insertRVDocument(cell, content, styles);
    view.show();
    QCoreApplication::processEvents();
    const auto *scroll = view.findChild<WideObjectScroll *>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_GT(scroll->picturesRight(), 2000);

    QStringList warnings;
    s_warnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    view.document()->clear();
    QTextCursor(view.document()).insertText(u"Which colour is on the left?"_s);
    QCoreApplication::processEvents();
    qInstallMessageHandler(previous);
    s_warnings = nullptr;

    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    EXPECT_EQ(scroll->picturesRight(), 0);
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
}

// A drag of the selection takes the button's release, so the view never sees it, and Qt's own
// scrolling timer goes on sending it moves "with the button down" (one is sent here as the timer
// would): the view takes such a move as the release it missed. Before, the move went on selecting
// from the press, and once the press was on a selection it started a second drag that the next
// click dropped into the text.
TEST(RichTextView, AMoveWithTheButtonUpEndsThePressTheViewMissedTheReleaseOf)
{
    TRVStyle styles = makeBuiltInStyleTable();
    RichTextView view(styles, nullptr);
    view.setPlainText(u"one two three four"_s);
    view.resize(400, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QWidget elsewhere;
    elsewhere.resize(100, 100);
    elsewhere.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere));

    const QPoint start = view.cursorRect(QTextCursor(view.document())).center();
    QTextCursor end(view.document());
    end.movePosition(QTextCursor::End);
    const QPoint last = view.cursorRect(end).center();
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, start);
    // The release reaches another window, as a drag's drop does.
    QTest::mouseRelease(&elsewhere, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    ASSERT_FALSE(QGuiApplication::mouseButtons().testFlag(Qt::LeftButton));

    QMouseEvent move(QEvent::MouseMove, QPointF(last), view.viewport()->mapToGlobal(QPointF(last)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &move);
    EXPECT_FALSE(view.textCursor().hasSelection()) << view.textCursor().selectedText().toStdString();
}

// A load is no step to undo, also of a text loaded item by item; what is changed after it undoes
// back to the loaded text, and the changed text is saved as the model of what is shown.
TEST(RichTextView, ALoadedTextUndoesBackToItselfAndSavesItsChanges)
{
    TRVStyle styles = makeBuiltInStyleTable();
    RVDocument original;
    for (int index = 0; index < 50; ++index)
        original.items.append(RVItem::makeText(0, 0, u"Paragraph %1"_s.arg(index), true));
    const QByteArray bytes = writeRVFDocument(original);
    RichTextView view(styles, nullptr);
    view.setReadOnly(false);
    ASSERT_TRUE(view.loadDocument(bytes));
    QTextDocument &document = *view.document();
    EXPECT_TRUE(document.isUndoRedoEnabled());
    EXPECT_FALSE(document.isUndoAvailable());
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(view.textCursor().position(), 0);
    EXPECT_EQ(view.saveDocument(), bytes);

    QTextCursor cursor(document.findBlockByNumber(49));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(u" and more"_s);
    RVDocument changed = original;
    changed.items.last().text += u" and more"_s;
    EXPECT_EQ(view.saveDocument(), writeRVFDocument(changed));
    document.undo();
    EXPECT_FALSE(document.isUndoAvailable());
    EXPECT_EQ(document.toPlainText(), documentPlainText(original));
    EXPECT_EQ(view.saveDocument(), bytes);

    // The same view loaded again: nothing of the first text is left to undo.
    cursor.insertText(u"x"_s);
    ASSERT_TRUE(view.loadDocument(writeRVFDocument(changed)));
    EXPECT_FALSE(document.isUndoAvailable());
    EXPECT_EQ(document.toPlainText(), documentPlainText(changed));
}
