#include <PagedPrint.h>

#include <QBuffer>
#include <QPdfWriter>
#include <QTextCursor>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>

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

} // namespace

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
