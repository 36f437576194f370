#include "DesignerFixture.h"
#include "SmallExamFiles.h"

#include <ApplicationTitle.h>
#include <MainFormUnit.h>
#include <OXARender.h>
#include <PagePreview.h>
#include <PdfWords.h>
#include <PreviewPages.h>
#include <PrintFormUnit.h>
#include <PrintPages.h>

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <malloc.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The sample file: two exams of every question kind, pictures included, over several pages.
QString copyOfSample(const QString &folder)
{
    const QString path = QDir(folder).filePath(u"Sample.oxa"_s);
    EXPECT_TRUE(QFile::copy(QStringLiteral(OXA_SAMPLES_DIR) + u"/Sample.oxa"_s, path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

void setUpPrinter(QPrinter &printer, const TExamFile &file)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    file.ApplyPageLayout(printer);
}

// The first difference between two lists of placed words, "" when there is none: the same
// words on the same pages, each within a point of its place. A drawing replayed re-shapes its
// text on its own device, which puts a baseline a fraction of a point off; a line is ten
// points and more.
QString firstDifference(const QStringList &expected, const QStringList &actual)
{
    for (qsizetype i = 0; i < std::min(expected.size(), actual.size()); ++i) {
        const QStringList want = expected[i].split(u' ');
        const QStringList got = actual[i].split(u' ');
        const bool same = want.size() == got.size()
            && (want.size() < 3
                || (want.mid(2) == got.mid(2) && std::abs(want[0].toDouble() - got[0].toDouble()) <= 1.0
                    && std::abs(want[1].toDouble() - got[1].toDouble()) <= 1.0));
        if (!same)
            return u"word %1: expected \"%2\", got \"%3\""_s.arg(i).arg(expected[i], actual[i]);
    }
    if (expected.size() != actual.size())
        return u"%1 words expected, %2 got"_s.arg(expected.size()).arg(actual.size());
    return {};
}

// The bytes of the heap in use.
qint64 heapInUse()
{
    return qint64(mallinfo2().uordblks);
}

// The words of the preview's pages, asked for in the order given, each drawn on a page of its
// own at the resolution the drawings are made in; the preview keeps only a few at a time.
QStringList shownWords(PreviewPages &pages, const QPrinter &printer, const std::vector<int> &order)
{
    QBuffer shown;
    shown.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&shown);
        writer.setResolution(int(PreviewPages::Resolution()));
        writer.setPageLayout(printer.pageLayout());
        QPainter painter(&writer);
        std::vector<QPicture> drawings(std::size_t(pages.PageCount()));
        for (int index : order) {
            drawings[std::size_t(index)] = pages.Page(index);
            EXPECT_LE(pages.KeptPageCount(), PreviewPages::KeptBefore + PreviewPages::KeptAfter + 1) << index;
        }
        for (int index = 0; index < pages.PageCount(); ++index) {
            if (index > 0)
                writer.newPage();
            painter.drawPicture(0, 0, drawings[std::size_t(index)]);
        }
    }
    return placedWords(shown.data());
}

} // namespace

// The preview's pages, asked for in an order that lays most of them out again from the start
// of their piece, are the printed pages word for word and place for place, and the preview
// never keeps more than the few pages around the one asked for.
TEST(PreviewPages, PagesAreThePrintedPagesAndOnlyAFewAreKept)
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    DesignerFixture fixture(false);
    fixture.file().OpenFile(copyOfSample(fixture.home.path()));
    ASSERT_TRUE(fixture.file().IsOpen());
    QTextDocument footer;
    fixture.file().BuildPrintFooter(footer);
    const auto print = [&fixture](PagedPrinter &printer, const PrintedPieces &pieces) {
        return fixture.file().PrintFile(printer, RenderFlag::All, nullptr, pieces);
    };

    const QString printedPath = fixture.temporaryPath(u"printed.pdf"_s);
    {
        QPrinter printer(QPrinter::HighResolution);
        setUpPrinter(printer, fixture.file());
        printer.setOutputFileName(printedPath);
        DesignerPages pages(printer, &footer);
        ASSERT_TRUE(print(pages.Printer(), {}));
    }
    QFile printedFile(printedPath);
    ASSERT_TRUE(printedFile.open(QIODevice::ReadOnly));
    const QStringList printed = placedWords(printedFile.readAll());

    QPrinter previewPrinter(QPrinter::HighResolution);
    setUpPrinter(previewPrinter, fixture.file());
    PreviewPages pages(previewPrinter, &footer, print);
    pages.Count();
    // More pages than the counting pass keeps, so that the later ones are laid out again.
    ASSERT_GT(pages.PageCount(), PreviewPages::KeptAfter + 1);
    EXPECT_EQ(pages.PieceCount(), 3);  // the file's head and the two exams
    EXPECT_LE(pages.KeptPageCount(), PreviewPages::KeptAfter + 1);

    std::vector<int> order;
    for (int index = pages.PageCount() - 1; index >= 0; --index)
        order.push_back(index);
    const QStringList words = shownWords(pages, previewPrinter, order);
    EXPECT_GT(printed.size(), 500);
    EXPECT_EQ(firstDifference(printed, words), QString());
    EXPECT_GT(pages.PagesLaidOut(), pages.PageCount());
}

// A file of many short pieces (such as exams of a question each) notes few piece starts: a page
// asked for is laid out again from a start shortly before its own piece, and the pages are the
// printed ones, whichever order they are asked for in.
TEST(PreviewPages, ManyShortPiecesAreLaidOutAgainFromAStartShortlyBefore)
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    constexpr int pieceCount = 120;
    // Every 25th piece runs over three or four pages, the others fill one.
    const auto print = [](PagedPrinter &printer, const PrintedPieces &pieces) {
        for (int piece = pieces.FirstPiece; piece < pieceCount; ++piece) {
            if (pieces.PieceStarted)
                pieces.PieceStarted(piece);
            QTextDocument document;
            QTextCursor cursor(&document);
            cursor.insertText(u"Piece "_s + QString::number(piece));
            for (int line = 0; piece % 25 == 0 && line < 200; ++line)
                cursor.insertBlock(), cursor.insertText(u"Line "_s + QString::number(line));
            if (!printer.Print(document))
                return false;
        }
        return true;
    };
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    QTemporaryDir folder;
    printer.setOutputFileName(folder.filePath(u"printed.pdf"_s));
    {
        DesignerPages printed(printer, nullptr);
        ASSERT_TRUE(print(printed.Printer(), {}));
    }
    QFile printedFile(printer.outputFileName());
    ASSERT_TRUE(printedFile.open(QIODevice::ReadOnly));
    const QStringList printed = placedWords(printedFile.readAll());

    QPrinter previewPrinter(QPrinter::HighResolution);
    previewPrinter.setOutputFormat(QPrinter::PdfFormat);
    PreviewPages pages(previewPrinter, nullptr, print);
    pages.Count();
    EXPECT_EQ(pages.PieceCount(), pieceCount);
    ASSERT_GT(pages.PageCount(), pieceCount + 8);
    // Pages from the end to the start, each laid out again from a start a little before it.
    std::vector<int> order;
    for (int index = pages.PageCount() - 1; index >= 0; index -= PreviewPages::KeptBefore + PreviewPages::KeptAfter + 1)
        order.push_back(index);
    for (int index : order) {
        const qint64 before = pages.PagesLaidOut();
        pages.Page(index);
        EXPECT_LE(pages.PagesLaidOut() - before, PreviewPages::NotedStartStep + PreviewPages::KeptAfter + 5) << index;
    }
    for (int index = pages.PageCount() - 1; index >= 0; --index)
        order.push_back(index);
    EXPECT_EQ(firstDifference(printed, shownWords(pages, previewPrinter, order)), QString());
}

class PrintPreviewWindowTest : public ::testing::Test
{
protected:
    PrintPreviewWindowTest() { SetApplicationTitle(u"Orvanta Designer"_s); }

    // Enters the preview of the window's file and answers whether it shows.
    static bool enterPreview(TAppMainForm &window)
    {
        window.action(u"acFilePrintPreview"_s)->trigger();
        QCoreApplication::processEvents();
        return window.PreviewMode() == 1;
    }

    TempHome home;
    RecordingMessageService messages;
    ScopedMessageService scope{messages};
};

// Leaving the preview lets go of its pages and their drawings: the heap holds about what it
// held before the preview was entered, however far the preview was paged.
TEST_F(PrintPreviewWindowTest, LeavingThePreviewGivesItsMemoryBack)
{
    TAppMainForm window({copyOfSample(home.path())});
    window.resize(1000, 700);
    window.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.ExamFile().IsOpen());
    // A first visit fills the caches of fonts and styles that stay for the program's run.
    ASSERT_TRUE(enterPreview(window));
    window.action(u"acPreviewLastPage"_s)->trigger();
    window.SetPreviewMode(0);
    QCoreApplication::processEvents();

    const qint64 before = heapInUse();
    ASSERT_TRUE(enterPreview(window));
    PagePreview *preview = window.PrintPreviewControl();
    ASSERT_TRUE(preview->Pages());
    window.action(u"acPreviewLastPage"_s)->trigger();
    window.action(u"acPreviewFirstPage"_s)->trigger();
    window.repaint();
    window.SetPreviewMode(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(preview->Pages());
    // The window itself keeps some bytes of each change of its layout.
    EXPECT_LT(heapInUse() - before, 256 * 1024) << "before " << before;
    EXPECT_EQ(window.PrintPreviewControl()->PageCount(), 0);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'\n').toStdString();
    messages.queueAnswer(IDNO);
    window.close();
}

// The zoom box takes what is typed into it as typed, Enter applying it: numbers from 10 to
// 500 with or without "%", others refused with the range warning, text that is no number
// refused silently; choosing an item applies it.
TEST_F(PrintPreviewWindowTest, TypedZoomIsTakenAsTyped)
{
    const QString source = QDir(home.path()).filePath(u"zoom.oxa"_s);
    SmallExamFiles::writeStandard(source);
    TAppMainForm window({source});
    window.resize(1000, 700);
    window.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(enterPreview(window));
    auto *zoom = window.findChild<QComboBox *>(u"tbpZoomPercent"_s);
    ASSERT_TRUE(zoom && zoom->lineEdit());
    PagePreview *preview = window.PrintPreviewControl();
    const QString warning = u"Please enter an integer value from 10 to 500."_s;
    struct Case
    {
        const char *typed;
        const char16_t *shown;
        int warnings;
    };
    const Case cases[] = {
        {"20", u"20%", 0},   {"7", u"20%", 1},    {"5", u"20%", 2},      {"250%", u"250%", 2}, {"10", u"10%", 2},
        {"50", u"50%", 2},   {"501", u"50%", 3},  {"abc", u"50%", 3},    {"500", u"500%", 3},  {"2", u"500%", 4},
    };
    for (const Case &typed : cases) {
        SCOPED_TRACE(typed.typed);
        zoom->lineEdit()->setFocus();
        zoom->lineEdit()->selectAll();
        QTest::keyClicks(zoom->lineEdit(), QString::fromLatin1(typed.typed));
        QTest::keyClick(zoom->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(zoom->currentText(), QString::fromUtf16(typed.shown));
        EXPECT_EQ(int(messages.texts().count(warning)), typed.warnings);
        EXPECT_EQ(std::lround(preview->ZoomFactor() * 100), QString::fromUtf16(typed.shown).chopped(1).toInt());
    }
    EXPECT_EQ(messages.texts().size(), 4);

    zoom->setCurrentIndex(9);
    Q_EMIT zoom->activated(9);  // "Full Page"
    EXPECT_EQ(preview->GetZoomMode(), PagePreview::ZoomMode::FullPage);
    EXPECT_EQ(zoom->currentText(), u"%1%"_s.arg(std::lround(preview->ZoomFactor() * 100)));
    window.SetPreviewMode(0);
    messages.queueAnswer(IDNO);
    window.close();
}
