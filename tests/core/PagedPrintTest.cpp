#include "RenderFixtures.h"

#include <GifWriter.h>
#include <PdfWords.h>

#include <PagedPrint.h>
#include <PictureBudget.h>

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
    // The most formats the document held, counted at every tenth paragraph.
    qsizetype largestFormatCount = 0;
    int pagesBeforeEnd = 0;
};

// The PDF of a short title piece and the piece that render builds, printed whole (trace null)
// or flowing with the given run and picture bytes, on pages made as the options say.
QByteArray printPieces(const std::function<void(RenderView &)> &render, FlowTrace *trace, int run = 0,
                       qint64 pictureBytes = 0, const PageOptions &options = {})
{
    const RenderFixtures::TestRenderHost host;
    QBuffer output;
    output.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&output);
        PagedPrinter printer(writer, options);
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
                    if (flow.Document().blockCount() % 10 == 0)
                        trace->largestFormatCount =
                            std::max(trace->largestFormatCount, flow.Document().allFormats().size());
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

// Paints the pages it is given on images of the page's pixels, or only counts them.
class PageImages : public IPageSink
{
public:
    explicit PageImages(bool paints) : m_paints(paints) {}
    QPainter *BeginPage(int) override
    {
        ++count;
        if (!m_paints)
            return nullptr;
        images.emplace_back(pageSize, QImage::Format_RGB32);
        images.back().fill(Qt::white);
        m_painter.begin(&images.back());
        return &m_painter;
    }
    bool EndPage(int) override
    {
        if (m_painter.isActive())
            m_painter.end();
        return true;
    }

    QSize pageSize;
    int count = 0;
    std::vector<QImage> images;

private:
    bool m_paints;
    QPainter m_painter;
};

// A JPEG of a red left half and a blue right half.
QByteArray halvesJpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(220, 20, 20));
    for (int y = 0; y < height; ++y)
        std::fill_n(reinterpret_cast<QRgb *>(image.scanLine(y)) + width / 2, width - width / 2, qRgb(20, 20, 220));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    return bytes;
}

int differingPixels(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 60)
                ++count;
        }
    }
    return count;
}

} // namespace

// A footer of the given height that draws nothing.
class BlankFooter : public IPageFooter
{
public:
    explicit BlankFooter(qreal height) : m_height(height) {}
    qreal Height(qreal) override { return m_height; }
    void Paint(QPainter &) override {}

private:
    qreal m_height;
};

// A piece printed while it is built, a short run of paragraphs laid out at a time, comes out
// as the same pages as the whole piece laid out at once, list numbers and page numbers
// included, and the document never holds more than about a run: on the device's own pages,
// and on pages laid out at 96 dpi under a footer as the Designer's are, whose height is no
// whole number of the layout's 1/64 pixel steps. (There a table after a carried page may stand
// a tenth of a pixel off where the whole piece puts it: the words are compared in order, page
// by page.)
TEST(PageFlow, PrintsTheSamePagesAsTheWholePieceWhileHoldingOnlyARun)
{
    BlankFooter footer(26.3);
    PageOptions designerPages;
    designerPages.LayoutDpi = 96;
    designerPages.WideMargins = false;
    designerPages.FitPictures = true;
    designerPages.Footer = &footer;
    designerPages.PageNumbers = false;
    // The run is 40 paragraphs; the document holds a run and the page carried over, of fewer
    // lines on the device's pages with their wide margins.
    const struct
    {
        const char *name;
        PageOptions options;
        int largestBlockCount;
        int leastPages;
        bool samePlaces;
    } cases[] = {{"device pages", PageOptions(), 120, 11, true}, {"designer pages", designerPages, 140, 10, false}};
    const auto wordsOnly = [](QStringList words) {
        for (QString &word : words)
            word = word.section(u' ', -1);
        return words;
    };
    for (const auto &pages : cases) {
        SCOPED_TRACE(pages.name);
        FlowTrace trace;
        const QByteArray flowing = printPieces(renderMixedPiece, &trace, 40, PageFlow::DefaultPictureBytes, pages.options);
        const QByteArray whole = printPieces(renderMixedPiece, nullptr, 0, 0, pages.options);
        EXPECT_GT(trace.pagesBeforeEnd, 5);
        EXPECT_LE(trace.largestBlockCount, pages.largestBlockCount);
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
        QStringList words = placedWords(whole);
        QStringList flowingWords = placedWords(flowing);
        EXPECT_GE(words.count(u"--- page"_s), pages.leastPages);
        EXPECT_TRUE(words.join(u'\n').contains(u" Numbered\n"_s));
        if (!pages.samePlaces) {
            words = wordsOnly(words);
            flowingWords = wordsOnly(flowingWords);
        }
        EXPECT_EQ(flowingWords.join(u'\n').toStdString(), words.join(u'\n').toStdString());
    }
}

// Qt keeps every format a document has used until it is cleared; the flow's document lets go of
// those of the text it has printed, so that a piece whose paragraphs each bring formats of their
// own (numbered items with a tag each) holds the formats of a run, not of the piece. The pages
// stay those of the whole piece.
TEST(PageFlow, LetsGoOfTheFormatsOfThePrintedText)
{
    const auto render = [](RenderView &view) {
        for (int i = 0; i < 1500; ++i) {
            RVDocument item;
            item.items.append(RVItem::makeListMarker(RVBuiltIn::Numbering, 0, 1, i == 0, RVBuiltIn::NormalText));
            RVItem text = RVItem::makeText(RVBuiltIn::MainText, RVBuiltIn::NormalText,
                                           u"Section "_s + QString::number(i), true, RVItemOption::ContinuesParagraph);
            text.tag = i + 1;
            item.items.append(text);
            view.AppendDocument(item);
        }
    };
    FlowTrace trace;
    const QByteArray flowing = printPieces(render, &trace, 100);
    EXPECT_GT(trace.pagesBeforeEnd, 20);
    EXPECT_LE(trace.largestBlockCount, 200);
    EXPECT_LE(trace.largestFormatCount, 400);
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QStringList words = placedWords(flowing);
    EXPECT_EQ(words.join(u'\n').toStdString(), placedWords(printPieces(render, nullptr)).join(u'\n').toStdString());
    EXPECT_TRUE(words.join(u'\n').contains(u" 1499\n"_s));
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


// Pictures of a printed piece are laid out from their headers and decoded only when a page is
// painted, into copies no larger than a printed page needs: counting the pages decodes none,
// and the pages are those of the same pictures decoded whole beforehand, each picture drawn in
// its place (fitted to the page's width) in its own colours.
TEST(PagedPrinter, PicturesKnownByTheirHeadersPrintAsThePicturesDecodedBeforehand)
{
    const RenderFixtures::TestRenderHost host;
    const QByteArray wide = halvesJpeg(4200, 3000);
    const QByteArray small = writeTestGif([] {
        QImage image(90, 60, QImage::Format_RGB32);
        image.fill(QColor(20, 160, 20));
        return image;
    }());
    const auto render = [&](RenderView &view, bool decodedBeforehand) {
        for (int i = 0; i < 6; ++i) {
            view.AddText(u"Picture "_s + QString::number(i), RVBuiltIn::MainText, true, RVBuiltIn::NormalText);
            const bool isWide = i % 2 == 0;
            const QByteArray &bytes = isWide ? wide : small;
            const PictureCoding coding = isWide ? PictureCoding::Jpeg : PictureCoding::Gif;
            if (decodedBeforehand)
                view.AddBitmap(DecodePicture(bytes, coding), RVBuiltIn::NormalText);
            else
                view.AddPicture(RVItem::makePicture(isWide ? "TJPEGImage" : "TGIFImage", bytes, RVBuiltIn::NormalText, 0),
                                RVBuiltIn::NormalText);
        }
    };
    const auto print = [&](bool decodedBeforehand, PageImages &pages, int *decodes) {
        QBuffer output;
        output.open(QIODevice::WriteOnly);
        QPdfWriter writer(&output);
        PageOptions options;
        options.LayoutDpi = 48;
        options.FitPictures = true;
        options.Sink = &pages;
        pages.pageSize = (QSizeF(writer.pageLayout().fullRectPoints().size()) * 48.0 / 72).toSize();
        PagedPrinter printer(writer, options);
        QTextDocument document;
        RenderView view(document, host);
        render(view, decodedBeforehand);
        EXPECT_TRUE(printer.Print(document));
        if (decodes)
            *decodes = registerRVObjectHandler(document, host.StyleTable()).pictures().decodeCount();
    };

    PageImages counted(false);
    int countingDecodes = -1;
    print(false, counted, &countingDecodes);
    EXPECT_EQ(countingDecodes, 0);

    PageImages expected(true);
    PageImages painted(true);
    int paintingDecodes = -1;
    print(true, expected, nullptr);
    print(false, painted, &paintingDecodes);
    EXPECT_EQ(paintingDecodes, 6);
    ASSERT_GT(expected.count, 1);
    EXPECT_EQ(counted.count, expected.count);
    ASSERT_EQ(painted.count, expected.count);
    int redOrBlue = 0;
    for (int page = 0; page < painted.count; ++page) {
        SCOPED_TRACE(page);
        const QImage &image = painted.images[std::size_t(page)];
        ASSERT_EQ(image.size(), expected.images[std::size_t(page)].size());
        EXPECT_LT(differingPixels(image, expected.images[std::size_t(page)]), image.width() * image.height() / 200);
        for (int y = 0; y < image.height(); y += 4) {
            for (int x = 0; x < image.width(); x += 4) {
                const QColor colour = image.pixelColor(x, y);
                redOrBlue += (colour.red() > 180 && colour.blue() < 60) || (colour.blue() > 180 && colour.red() < 60);
            }
        }
    }
    // Three wide pictures fitted to the page's width: a good part of their pixels shows.
    EXPECT_GT(redOrBlue, 3 * (painted.images[0].width() / 2 / 4) * 10);
}
