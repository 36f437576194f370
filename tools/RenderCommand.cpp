#include "RenderCommand.h"

#include "DocumentModel.h"
#include "LoadedFileRenderHost.h"

#include <ExamDocument.h>
#include <FileErrors.h>
#include <OXAExceptions.h>
#include <OXARender.h>
#include <PagedPrint.h>
#include <PdfFile.h>

#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextStream>

#include <exception>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The text the Designer shows for a file it cannot read.
QString loadFailureText(const std::exception &error)
{
    if (const auto *newer = dynamic_cast<const ENextFileFormatVersion *>(&error))
        return newer->Message();
    if (const auto *open = dynamic_cast<const EFOpenError *>(&error))
        return open->Message();
    return EIncorrectFileFormat().Message();
}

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

// Writes the PDF beside the output and puts it in place only once every byte is on the disk,
// so a failed or interrupted render leaves an earlier PDF as it was. The file is printed a
// piece at a time, so that a long one needs no more memory than its largest exam.
// throws EWriteError (the output cannot be created or a write failed)
void writePdf(const ExamDocument &document, const IRenderHost &host, int flags, const QString &outName)
{
    const PdfFileSettings settings{document.Properties().ExamTitle, u"oxatool"_s,
                                   QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                               QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter)};
    WritePdfFile(outName, settings, [&](QPdfWriter &writer) {
        PagedPrinter printer(writer);
        if (!PrintExamFile(printer, host, document, flags))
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
        err << loadFailureText(error) << '\n';
        return 1;
    }
    try {
        LoadedFileRenderHost host(file);
        writePdf(*file.document, host, flags, outName);
        return 0;
    } catch (const Exception &error) {
        err << error.Message() << '\n';
        return 1;
    }
}
