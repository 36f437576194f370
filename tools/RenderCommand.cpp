#include "RenderCommand.h"

#include "DocumentModel.h"
#include "LoadedFileRenderHost.h"
#include "ToolMessages.h"

#include <ExamDocument.h>
#include <FileErrors.h>
#include <HeapPolicy.h>
#include <OXAExceptions.h>
#include <OXARender.h>
#include <PagedPrint.h>
#include <PdfFile.h>
#include <PictureBudget.h>

#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextStream>

#include <exception>
#include <memory>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Whether two names lead to one file (also through links), so that writing the one would
// destroy the other.
bool isSameFile(const QString &first, const QString &second)
{
    struct stat a {};
    struct stat b {};
    if (::stat(QFile::encodeName(first).constData(), &a) != 0 || ::stat(QFile::encodeName(second).constData(), &b) != 0)
        return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Pages printed between two returns of freed memory to the system.
constexpr int pagesBetweenReleases = 65536;

// Writes the PDF beside the output and puts it in place only once every byte is on the disk,
// so a failed or interrupted render leaves an earlier PDF as it was. The file is printed a
// piece at a time, so that a long one needs no more memory than its largest exam.
// throws EWriteError (the output cannot be created or a write failed)
void writePdf(const LoadedExamFile &file, int flags, const QString &outName)
{
    // Each page is painted once, in order: a picture not shown on the page just done is not
    // shown again, so its bitmap goes then rather than when the pool is full.
    const auto pictures = std::make_shared<PicturePool>();
    const LoadedFileRenderHost host(file, pictures);
    quint64 pageStart = pictures->shownMark();
    PdfFileSettings settings{file.document->Properties().ExamTitle, u"oxatool"_s,
                             QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                         QPageLayout::Millimeter)};
    settings.PageDone = [&pictures, &pageStart] {
        pictures->releaseShownBefore(pageStart);
        pageStart = pictures->shownMark();
    };
    // The heap keeps freed memory for the next document, but what the reading left and the
    // PDF writer's tables, which it grows by copying (a few numbers per page), lie where no
    // later allocation reuses all of it: it goes back to the system before the first piece
    // and then every so many pages, at the start of a piece.
    releaseFreedMemory();
    WritePdfFile(outName, settings, [&](QPdfWriter &writer) {
        PagedPrinter printer(writer);
        int releasedAt = 0;
        PrintedPieces pieces;
        pieces.PieceStarted = [&printer, &releasedAt](int) {
            if (printer.PageCount() - releasedAt < pagesBetweenReleases)
                return;
            releasedAt = printer.PageCount();
            releaseFreedMemory();
        };
        if (!PrintExamFile(printer, host, *file.document, flags, nullptr, pieces))
            throw EWriteError();
    });
}

} // namespace

int ParseRenderFlags(const QString &text)
{
    bool isNumber = false;
    const int value = text.startsWith(u"0x"_s, Qt::CaseInsensitive) ? text.mid(2).toInt(&isNumber, 16)
                                                                      : text.toInt(&isNumber, 10);
    return isNumber && value >= 0 && value <= 0xFFFF ? value : -1;
}

int RunRenderCommand(const QString &fileName, const QString &outName, int flags, QTextStream &err)
{
    if (isSameFile(fileName, outName)) {
        err << u"The output file is the exam file itself; nothing was written."_s << '\n';
        return 1;
    }
    LoadedExamFile file;
    try {
        file = LoadExamFile(fileName);
    } catch (const std::exception &error) {
        err << ReadFailureText(error, fileName) << '\n';
        return 1;
    }
    try {
        writePdf(file, flags, outName);
        return 0;
    } catch (const Exception &error) {
        err << error.Message() << '\n';
        return 1;
    }
}
