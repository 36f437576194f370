/*
 * Writes a PDF through SafeSave. The writer goes onto the device that Write hands out, is set up
 * from the settings, and is then painted by the caller's function. Commit follows only after Write
 * has returned, so the old file is replaced only once painting has ended without throwing.
 */
#include "PdfFile.h"

#include <QPdfWriter>

#include <utility>

namespace {

// A PDF writer that tells of every page it is done with.
class PageTellingPdfWriter : public QPdfWriter
{
    Q_OBJECT

public:
    PageTellingPdfWriter(QIODevice *device, std::function<void()> pageDone)
        : QPdfWriter(device)
        , m_pageDone(std::move(pageDone))
    {
    }

    // The writer calls this before every page after the first, so PageDone fires for each finished
    // page except the last.
    bool newPage() override
    {
        if (m_pageDone)
            m_pageDone();
        return QPdfWriter::newPage();
    }

private:
    std::function<void()> m_pageDone;
};

} // namespace

void WritePdfFile(const QString &fileName, const PdfFileSettings &settings,
                  const std::function<void(QPdfWriter &)> &paint, const FileLock *ownFile,
                  const OwnFiles *ownFiles)
{
    SafeSave save(fileName, ownFile, SafeSave::OwnFile::Refuse, ownFiles);
    save.Write([&settings, &paint](QIODevice &device) {
        // The writer lives only inside the callback, so it paints onto the temporary device that
        // SafeSave supplies.
        PageTellingPdfWriter writer(&device, settings.PageDone);
        writer.setResolution(settings.Resolution);
        writer.setTitle(settings.Title);
        writer.setCreator(settings.Creator);
        writer.setPageLayout(settings.Layout);
        paint(writer);
    });
    save.Commit();
}

#include "PdfFile.moc"
