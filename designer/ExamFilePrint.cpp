// Printing of the document controller: the print document, its footer, the print dialog and
// printing to a printer or to a PDF file.

#include "ExamFile.h"

#include "PrintFormUnit.h"
#include "PrintPages.h"
#include "ScopeGuard.h"

#include <BuiltInStyles.h>
#include <Exceptions.h>
#include <MakerContact.h>
#include <MessageService.h>
#include <OXAExams.h>
#include <OXAFile.h>
#include <OXAMessageDialog.h>
#include <OXARender.h>
#include <OXASections.h>
#include <PdfFile.h>
#include <PrintTargetDialog.h>

#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;

namespace {

// What rendering asks of the Designer: its style table, its sections and the hidden tree.
class DesignerRenderHost : public IRenderHost
{
public:
    // Keeps references to the style table and sections rather than copies, so a host must not
    // outlive them; each method here builds one as a local for the length of its call.
    DesignerRenderHost(const TRVStyle &styles, const TSectionCollection &sections, ITreePicturePainter *painter)
        : m_styles(styles)
        , m_sections(sections)
        , m_painter(painter)
    {
    }

    const TRVStyle &StyleTable() const override { return m_styles; }
    QString GetSectionName(qint32 sectionId) const override { return m_sections.GetSectionName(sectionId); }
    // May be null, as in BuildPrintFooter, where only text is rendered.
    ITreePicturePainter *TreePainter() const override { return m_painter; }

private:
    const TRVStyle &m_styles;
    const TSectionCollection &m_sections;
    ITreePicturePainter *m_painter;
};

// The footer's paragraphs are centred.
constexpr int footerParagraph = 8;

// Copies the exam's header values out of the property access and stamps them with the given file
// kind; the description is not part of it, so PrintFile reads that separately.
TFileProperties printedProperties(IPropertiesAccess &access, quint8 fileKind)
{
    TFileProperties properties;
    properties.FileKind = fileKind;
    properties.ExamNumber = access.GetExamNumber();
    properties.ExamTitle = access.GetExamTitle();
    properties.PassingScore = access.GetPassingScore();
    properties.TimeLimit = access.GetTimeLimit();
    properties.FileVersion = access.GetFileVersion();
    return properties;
}

} // namespace

// Bundles properties, description, sections and exams with a render host and hands them to
// PrintExamFile; its result is returned so that printRuns can stop at the first failing pass.
bool TExamFile::PrintFile(PagedPrinter &printer, int flags, const QList<bool> *selection, const PrintedPieces &pieces)
{
    IPropertiesAccess &access = Properties();
    const TFileProperties properties = printedProperties(access, m_fileKind);
    const QByteArray description = access.GetDescription();
    // Unlike the footer's host, this one carries the host's tree painter, so tree pictures in the
    // exam can be drawn.
    const DesignerRenderHost host(m_styles, *m_sections, m_host.RenderTreePainter());
    return PrintExamFile(printer, host, ExamFileParts{properties, description, *m_sections, *m_exams}, flags,
                         selection, pieces);
}

// Clears the document, then writes three text runs: a lead-in and the maker's web address in
// centred footer paragraphs, with a bold name between them.
void TExamFile::BuildPrintFooter(QTextDocument &document)
{
    const DesignerRenderHost host(m_styles, *m_sections, nullptr);
    RenderView view(document, host);
    view.Clear();
    view.AddText(u"Printed with "_s, RVBuiltIn::MainText, true, footerParagraph);
    view.AddText(u"Orvanta Suite"_s, RVBuiltIn::MainTextBold, false);
    view.AddText(makerWebSiteAddress(), RVBuiltIn::MainText, true, footerParagraph);
}

// A4 portrait with the stored margins in millimetres and 1 mm minimum margins; both the printer
// path and the PDF path take their layout from here, so the two come out alike.
QPageLayout TExamFile::pageLayout() const
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, m_pageMargins, QPageLayout::Millimeter,
                       QMarginsF(1, 1, 1, 1));
}

void TExamFile::ApplyPageLayout(QPrinter &printer) const
{
    printer.setPageLayout(pageLayout());
}

std::optional<QString> TExamFile::choosePrintFileName()
{
    return ChoosePrintFileName(m_host.HostWindow(), GetTitleName());
}

void TExamFile::Print()
{
    // With no open file, printing does nothing.
    if (!m_isOpen)
        return;
    // Resets the progress to 0 on every way out: a cancelled dialog, an early return or a caught
    // exception.
    const ScopeGuard resetProgress([this] { SetProgress(0); });
    try {
        // The frame's last edits belong in the printout.
        StoreCurrentItem();
        QTextDocument footer;
        BuildPrintFooter(footer);
        // Printers handed in beforehand are used as they are; otherwise the system printer list is
        // created on first use and kept for later calls.
        if (!m_printers) {
            if (!m_systemPrinters)
                m_systemPrinters = std::make_unique<SystemPrinters>();
            m_printers = m_systemPrinters.get();
        }
        TPrintForm dialog(*m_printers, m_host.HostWindow());
        // The properties button opens page setup, which updates m_pageMargins before
        // ApplyPageLayout reads them below.
        dialog.SetPropertiesHandler([this](const QString &) { PageSetup(); });
        dialog.FillExamList(m_exams->Count());
        dialog.SetPrintToFile(m_printToFile);
        dialog.SetCollate(m_collate);
        // A cancelled dialog leaves the remembered print-to-file and collate choices unchanged.
        if (messageService().execDialog(dialog) != QDialog::Accepted)
            return;
        m_printToFile = dialog.GetPrintToFile();
        m_collate = dialog.GetCollate();
        const PrintJob job{dialog.GetPrintContentSet(), dialog.GetExamSelection(), dialog.GetCopyCount()};
        if (m_printToFile) {
            // A cancelled file choice ends the print without writing anything.
            const std::optional<QString> fileName = choosePrintFileName();
            if (fileName)
                printToFile(*fileName, job, footer);
            return;
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(dialog.PrinterName());
        ApplyPageLayout(printer);
        printer.setDocName(GetTitleName());
        printer.setCopyCount(job.copies);
        printer.setCollateCopies(m_collate);
        DesignerPages pages(printer, &footer);
        printRuns(pages, job);
    } catch (const Exception &error) {
        ErrorBox(m_host.HostWindow(), error.Message());
    }
}

// Prints the whole file once for each run the pages report, with no pieces given; for example,
// with two runs PrintFile is called twice, and a false result from either ends the loop and
// returns false.
bool TExamFile::printRuns(DesignerPages &pages, const PrintJob &job)
{
    // The file is printed a piece at a time, each piece while it is built, so that a long
    // file needs no more memory than a few pages.
    for (int run = 0; run < pages.Runs(); ++run) {
        if (!PrintFile(pages.Printer(), job.flags, &job.selection, {}))
            return false;
    }
    return true;
}

void TExamFile::printToFile(const QString &fileName, const PrintJob &job, QTextDocument &footer)
{
    // Written as a save is: the open exam file and a file another program holds are refused,
    // and the file is replaced only by a complete PDF.
    const PdfFileSettings settings{GetTitleName(), u"Orvanta Designer"_s, pageLayout(),
                                   QPrinter(QPrinter::HighResolution).resolution()};
    // Copies and collation are passed to the pages here because no printer handles them, and a
    // failed run is turned into EWriteError, the way this callback reports failure.
    WritePdfFile(fileName, settings, [&](QPdfWriter &writer) {
        DesignerPages pages(writer, &footer, job.copies, m_collate);
        if (!printRuns(pages, job))
            throw EWriteError();
    }, m_lock.get());
}

void TExamFile::PrintPreview()
{
    // Preview mode 1 is set only while a file is open.
    if (m_isOpen)
        m_host.SetPreviewMode(1);
}

void TExamFile::PageSetup()
{
    // The printer is seeded with the current layout so that the dialog opens on the present
    // margins; a cancelled dialog leaves them as they were.
    QPrinter printer;
    ApplyPageLayout(printer);
    QPageSetupDialog dialog(&printer, m_host.HostWindow());
    dialog.setObjectName(u"PageSetup"_s);
    if (messageService().execDialog(dialog) != QDialog::Accepted)
        return;
    // Whole millimetres, as the print components take them.
    const QMarginsF chosen = printer.pageLayout().margins(QPageLayout::Millimeter);
    // Only the margins are kept, since pageLayout always uses A4 portrait; for example, a margin
    // of 12.7 mm is stored as 12 mm.
    m_pageMargins = QMarginsF(std::trunc(chosen.left()), std::trunc(chosen.top()), std::trunc(chosen.right()),
                              std::trunc(chosen.bottom()));
}
