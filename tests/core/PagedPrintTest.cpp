#include "RenderFixtures.h"

#include <PdfWords.h>

#include <PagedPrint.h>

#include <QBuffer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QPdfWriter>
#include <QTextCursor>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

std::unique_ptr<QTextDocument> paragraphs(int count)
{
    auto document = std::make_unique<QTextDocument>();
    QTextCursor cursor(document.get());
    cursor.beginEditBlock();
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            cursor.insertBlock();
        cursor.insertText(u"Paragraph "_s + QString::number(i));
    }
    cursor.endEditBlock();
    return document;
}

// A piece of every kind of paragraph a printout holds: numbered paragraphs that continue their
// list, paragraphs of several lines, empty lines, headings that start a page, and tables.
void renderMixedPiece(RenderView &view)
{
    const QString words = u"The quick brown fox jumps over the lazy dog and runs on. "_s.repeated(6);
    for (int i = 0; i < 400; ++i) {
        if (i % 97 == 50)
            view.AddHeading(u"Part "_s + QString::number(i), true);
        if (i % 7 == 3) {
            view.AddText(words + QString::number(i), RVBuiltIn::MainText, true, RVBuiltIn::NormalText);
        } else if (i % 31 == 9) {
            view.AddEmptyLine();
        } else if (i % 53 == 20) {
            QTextTable *table = view.AddTable(1, 2);
            table->cellAt(0, 1).firstCursorPosition().insertText(words);
        } else {
            RVDocument item;
            item.items.append(RVItem::makeListMarker(RVBuiltIn::Numbering, 0, 1, false, RVBuiltIn::NormalText));
            item.items.append(RVItem::makeText(RVBuiltIn::MainText, RVBuiltIn::NormalText,
                                               u"Numbered "_s + QString::number(i), true,
                                               RVItemOption::ContinuesParagraph));
            view.AppendDocument(item);
        }
    }
}

// How a flowing piece went: the most paragraphs and picture bytes its document held after a
// step, and the pages printed before its end.
struct FlowTrace
{
    int largestBlockCount = 0;
    qint64 largestPictureBytes = 0;
    int pagesBeforeEnd = 0;
};

// The PDF of a short title piece and the piece that render builds, printed whole (trace null)
// or flowing with the given run and picture bytes.
QByteArray printPieces(const std::function<void(RenderView &)> &render, FlowTrace *trace, int run = 0,
                       qint64 pictureBytes = 0)
{
    const RenderFixtures::TestRenderHost host;
    QBuffer output;
    output.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&output);
        PagedPrinter printer(writer);
        // A short first piece, so that the page numbers of the second count on.
        {
            QTextDocument title;
            RenderView view(title, host);
            view.AddHeading(u"Title"_s);
            EXPECT_TRUE(printer.Print(title));
        }
        if (trace) {
            PageFlow flow(printer, run, pictureBytes);
            {
                RenderView view(flow.Document(), host);
                view.SetParagraphBoundary([&] {
                    flow.Advance();
                    trace->largestBlockCount = std::max(trace->largestBlockCount, flow.Document().blockCount());
                    trace->largestPictureBytes = std::max(trace->largestPictureBytes, flow.HeldPictureBytes());
                });
                render(view);
            }
            trace->pagesBeforeEnd = flow.PrintedPages();
            EXPECT_TRUE(flow.Finish());
        } else {
            // Built in one edit, as a piece was before, so that it is laid out once.
            QTextDocument whole;
            printer.Prepare(whole);
            {
                QTextCursor batch(&whole);
                batch.beginEditBlock();
                RenderView view(whole, host);
                render(view);
                batch.endEditBlock();
            }
            EXPECT_TRUE(printer.Print(whole));
        }
    }
    return output.data();
}

} // namespace

// A piece printed while it is built, a short run of paragraphs laid out at a time, comes out
// as the same pages as the whole piece laid out at once, list numbers and page numbers
// included, and the document never holds more than about a run.
TEST(PageFlow, PrintsTheSamePagesAsTheWholePieceWhileHoldingOnlyARun)
{
    FlowTrace trace;
    const QByteArray flowing = printPieces(renderMixedPiece, &trace, 40, PageFlow::DefaultPictureBytes);
    const QByteArray whole = printPieces(renderMixedPiece, nullptr);
    EXPECT_GT(trace.pagesBeforeEnd, 5);
    EXPECT_LE(trace.largestBlockCount, 120);
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QStringList words = placedWords(whole);
    EXPECT_GT(words.count(u"--- page"_s), 10);
    EXPECT_TRUE(words.join(u'\n').contains(u" Numbered\n"_s));
    EXPECT_EQ(placedWords(flowing).join(u'\n').toStdString(), words.join(u'\n').toStdString());
}

// Pictures count against a budget of their own: a piece of few paragraphs but many large
// pictures prints its full pages once the pictures pass it, and the pages stay the same.
TEST(PageFlow, PicturesPastTheirBudgetPrintTheFullPages)
{
    QImage picture(400, 300, QImage::Format_RGB32);  // about 470 KB decoded
    picture.fill(Qt::darkCyan);
    // Some pictures take most of a page. (After a line taller than a page the layout places
    // what follows by the history of its runs, so such a piece may differ there.)
    QImage tall(300, 800, QImage::Format_RGB32);
    tall.fill(Qt::darkRed);
    const auto render = [&](RenderView &view) {
        for (int i = 0; i < 40; ++i) {
            view.AddHeading(u"Exhibit "_s + QString::number(i));
            view.AddBitmap(i % 5 == 2 ? tall : picture, RVBuiltIn::NormalText);
            view.AddEmptyLine();
        }
    };
    FlowTrace trace;
    const qint64 budget = 4 * picture.sizeInBytes();
    const QByteArray flowing = printPieces(render, &trace, 100000, budget);
    const QByteArray whole = printPieces(render, nullptr);
    EXPECT_GT(trace.pagesBeforeEnd, 3);
    EXPECT_LE(trace.largestPictureBytes, budget + 4 * tall.sizeInBytes());
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_EQ(placedWords(flowing).join(u'\n').toStdString(), placedWords(whole).join(u'\n').toStdString());
}

TEST(PagedPrinter, PiecesFollowOnNewPagesWithPagesCounted)
{
    QBuffer output;
    output.open(QIODevice::WriteOnly);
    QPdfWriter writer(&output);
    PagedPrinter printer(writer);
    ASSERT_TRUE(printer.IsActive());

    const auto first = paragraphs(1);
    ASSERT_TRUE(printer.Print(*first));
    EXPECT_EQ(printer.PageCount(), 1);
    const auto second = paragraphs(200);
    ASSERT_TRUE(printer.Print(*second));
    EXPECT_EQ(printer.PageCount(), 1 + second->pageCount());
    EXPECT_GT(second->pageCount(), 1);
}

// At a very fine resolution a document of some thousand lines is taller than the text layout's
// coordinates can count; it is still printed whole, every page of it, not cut short or wrapped.
TEST(PagedPrinter, DocumentTallerThanTheLayoutCanCountPrintsEveryPage)
{
    QBuffer output;
    output.open(QIODevice::WriteOnly);
    QPdfWriter writer(&output);
    writer.setResolution(19200);
    PagedPrinter printer(writer);
    const auto document = paragraphs(20000);
    ASSERT_TRUE(printer.Print(*document));
    // A page holds at most a hundred lines of the default font.
    EXPECT_GE(printer.PageCount(), 20000 / 100);
    EXPECT_EQ(printer.PageCount(), document->pageCount());
    const QTextBlock last = document->lastBlock();
    EXPECT_EQ(last.text(), u"Paragraph 20000"_s);
    const QRectF lastRect = document->documentLayout()->blockBoundingRect(last);
    EXPECT_GT(lastRect.top(), document->documentLayout()->blockBoundingRect(document->firstBlock()).top());
    EXPECT_LE(lastRect.bottom(), document->pageCount() * document->pageSize().height());
}

// Pictures taller than a page run over every page top, so no page can be carried: the full
// pages are printed all the same and the pictures on them let go of their bitmaps, and every
// picture's heading is printed once.
TEST(PageFlow, PicturesTallerThanAPageAreLetGoOnceTheirPagesArePrinted)
{
    QImage tall(300, 1500, QImage::Format_RGB32);
    tall.fill(Qt::darkRed);
    const auto render = [&tall](RenderView &view) {
        for (int i = 0; i < 30; ++i) {
            view.AddHeading(u"Exhibit "_s + QString::number(i));
            view.AddBitmap(tall, RVBuiltIn::NormalText);
            view.AddEmptyLine();
        }
    };
    FlowTrace trace;
    const qint64 budget = 3 * tall.sizeInBytes();
    const QByteArray flowing = printPieces(render, &trace, 100000, budget);
    EXPECT_GT(trace.pagesBeforeEnd, 10);
    EXPECT_LE(trace.largestPictureBytes, budget + 3 * tall.sizeInBytes());
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString words = placedWords(flowing).join(u'\n');
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(int(words.count(QRegularExpression(u" Exhibit\n[0-9.]+ [0-9.]+ %1\n"_s.arg(i)))), 1) << i;
}

