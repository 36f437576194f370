// The Designer's print preview of a large exam file against printing the same file. The file
// is the rich large exam (22,500 questions of every kind, rich text in every block, pictures;
// about 34 MB) with a real JPEG picture in its picture questions in place of the filler bytes,
// so that every page can be drawn, or the file given: PrintPreviewBench [FILE [PDF]], PDF keeping
// the printed file for comparing. With "--write PATH" it only writes that file, for trying the
// Designer on it.
//
// Measured, offscreen, through the preview's pages and its control:
//   count  - the pass over the whole page flow that counts the pages, and page 1 shown;
//   last   - the last page reached and shown (laid out again from its piece's start);
//   middle - a page in the middle of the file reached and shown;
// and the peak memory of the process up to then, against 10 × the file size + 100 MB
// ("peakRatio" at most 1 meets it). The pages the preview keeps are counted after each step.
// Baseline, measured after the preview in the same run: the file printed to a PDF through the
// same page flow ("ratio" = count / print). The exit code is 1 when the peak is over its bound.

#include "LargeExam.h"

#include <DocumentModel.h>
#include <ExamDocument.h>
#include <HeapPolicy.h>
#include <LoadedFileRenderHost.h>
#include <OXAExams.h>
#include <OXARender.h>
#include <QuestionLayouts.h>
#include <OXASections.h>
#include <PagePreview.h>
#include <PreviewPages.h>
#include <PrintPages.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextStream>

#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int largeExamQuestions = 22500;

void writeDrawableLargeExam(const QString &path)
{
    std::unique_ptr<ExamDocument> document = makeRichLargeExam(largeExamQuestions);
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    for (int e = 0; e < document->Exams().Count(); ++e) {
        TExam *exam = document->Exams().GetExam(e);
        for (int q = 0; q < exam->Count(); ++q) {
            if (auto *question = dynamic_cast<TImageQuestion *>(exam->GetQuestion(q))) {
                question->SetPictureFormat(quint8(PictureFormat::Jpeg));
                question->SetPicture(jpeg);
            }
        }
    }
    document->SaveToFile(path, ExamDocument::DateStamp::KeepAsRead);
}

qint64 peakBytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

void setUpPrinter(QPrinter &printer)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                      QPageLayout::Millimeter, QMarginsF(1, 1, 1, 1)));
}

} // namespace

int main(int argc, char *argv[])
{
    configureHeapForDocuments();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir folder;
    QString path = application.arguments().value(1);
    if (path == u"--write"_s && application.arguments().size() == 3) {
        writeDrawableLargeExam(application.arguments().at(2));
        return 0;
    }
    if (path.isEmpty()) {
        path = folder.filePath(u"large.oxa"_s);
        writeDrawableLargeExam(path);
    }
    const qint64 fileSize = QFileInfo(path).size();
    const qint64 bound = 10 * fileSize + 100 * 1024 * 1024;

    LoadedExamFile file = LoadExamFile(path);
    const LoadedFileRenderHost host(file);
    QTextDocument footer;
    QTextCursor(&footer).insertText(u"Printed with Orvanta Suite"_s);
    const auto print = [&](PagedPrinter &printer, const PrintedPieces &pieces) {
        return PrintExamFile(printer, host, *file.document, RenderFlag::All, nullptr, pieces);
    };
    out << "file: " << fileSize << " bytes, read; peak so far " << peakBytes() / 1048576 << " MB\n";

    QPrinter previewPrinter(QPrinter::HighResolution);
    setUpPrinter(previewPrinter);
    double countSeconds = 0;
    {
        PreviewPages pages(previewPrinter, &footer, print);
        PagePreview view(nullptr);
        view.resize(900, 1000);
        QElapsedTimer timer;
        timer.start();
        pages.Count();
        view.SetPages(&pages);
        view.grab();
        countSeconds = timer.nsecsElapsed() / 1e9;
        out << "count:  " << pages.PageCount() << " pages in " << pages.PieceCount() << " pieces, page 1 shown in "
            << countSeconds << " s; kept " << pages.KeptPageCount() << '\n';
        timer.restart();
        view.SetCurrentPage(pages.PageCount());
        view.grab();
        out << "last:   page " << view.CurrentPage() << " shown in " << timer.nsecsElapsed() / 1e9 << " s; kept "
            << pages.KeptPageCount() << '\n';
        timer.restart();
        view.SetCurrentPage(pages.PageCount() / 2);
        view.grab();
        out << "middle: page " << view.CurrentPage() << " shown in " << timer.nsecsElapsed() / 1e9 << " s; kept "
            << pages.KeptPageCount() << '\n';
    }
    const qint64 peak = peakBytes();
    const double peakRatio = double(peak) / double(bound);
    out << "peak:   " << peak / 1048576 << " MB, bound " << bound / 1048576 << " MB, peakRatio " << peakRatio << '\n';

    QElapsedTimer timer;
    timer.start();
    {
        QPrinter printer(QPrinter::HighResolution);
        setUpPrinter(printer);
        const QString kept = application.arguments().value(2);
        printer.setOutputFileName(kept.isEmpty() ? folder.filePath(u"printed.pdf"_s) : kept);
        DesignerPages pages(printer, &footer);
        print(pages.Printer(), {});
        out << "print:  " << pages.Printer().PageCount() << " pages in ";
    }
    const double printSeconds = timer.nsecsElapsed() / 1e9;
    out << printSeconds << " s; ratio " << countSeconds / printSeconds << '\n';
    out.flush();
    return peakRatio <= 1 ? 0 : 1;
}
