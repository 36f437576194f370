#include "RenderCommand.h"

#include "DocumentModel.h"
#include "PlainTreePainter.h"

#include <ExamDocument.h>
#include <FileErrors.h>
#include <OXAExceptions.h>
#include <OXARender.h>

#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextStream>

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace {

class ToolRenderHost : public IRenderHost
{
public:
    explicit ToolRenderHost(const LoadedExamFile &file)
        : m_file(file)
    {
    }

    const TRVStyle &StyleTable() const override { return m_file.styles; }
    QString GetSectionName(qint32 sectionId) const override
    {
        return m_file.document->Sections().GetSectionName(sectionId);
    }
    ITreePicturePainter *TreePainter() const override { return &m_painter; }

private:
    const LoadedExamFile &m_file;
    mutable PlainTreePainter m_painter;
};

// The text the Designer shows for a file it cannot read.
QString loadFailureText(const std::exception &error)
{
    if (const auto *newer = dynamic_cast<const ENextFileFormatVersion *>(&error))
        return newer->Message();
    if (const auto *open = dynamic_cast<const EFOpenError *>(&error))
        return open->Message();
    return EIncorrectFileFormat().Message();
}

// throws EFOpenError when the output file cannot be created
void writePdf(QTextDocument &document, const QString &outName, const QString &title)
{
    QFile output(outName);
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFOpenError(output.errorString());
    QPdfWriter writer(&output);
    writer.setTitle(title);
    writer.setCreator(u"oxatool"_s);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                     QPageLayout::Millimeter));
    document.print(&writer);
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
    LoadedExamFile file;
    try {
        file = LoadExamFile(fileName);
    } catch (const std::exception &error) {
        err << loadFailureText(error) << '\n';
        return 1;
    }
    try {
        ToolRenderHost host(file);
        QTextDocument document;
        RenderView view(document, host);
        RenderExamFile(view, *file.document, flags);
        writePdf(document, outName, file.document->Properties().ExamTitle);
        return 0;
    } catch (const Exception &error) {
        err << error.Message() << '\n';
        return 1;
    }
}
