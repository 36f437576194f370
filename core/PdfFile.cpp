#include "PdfFile.h"

#include <QPdfWriter>

void WritePdfFile(const QString &fileName, const PdfFileSettings &settings,
                  const std::function<void(QPdfWriter &)> &paint, const FileLock *ownFile,
                  const OwnFiles *ownFiles)
{
    SafeSave save(fileName, ownFile, SafeSave::OwnFile::Refuse, ownFiles);
    save.Write([&settings, &paint](QIODevice &device) {
        QPdfWriter writer(&device);
        writer.setResolution(settings.Resolution);
        writer.setTitle(settings.Title);
        writer.setCreator(settings.Creator);
        writer.setPageLayout(settings.Layout);
        paint(writer);
    });
    save.Commit();
}
