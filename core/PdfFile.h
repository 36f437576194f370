#pragma once

#include "SafeSave.h"

#include <QPageLayout>
#include <QString>

#include <functional>

class QPdfWriter;

// How a PDF file is set up before its pages are painted.
struct PdfFileSettings
{
    QString Title;
    QString Creator;
    QPageLayout Layout;
    int Resolution = 1200;   // dots per inch
    // Told as each page is done and the next one starts (not after the last page).
    std::function<void()> PageDone = {};
};

// Writes a PDF file as every output file is written (SafeSave): the target is checked
// first, the pages go to a temporary file, and only a complete file replaces the old one.
// paint paints the pages on the writer and throws to abandon the file. ownFile and ownFiles
// are SafeSave's; the caller's own open file and its own files are never replaced by a PDF.
// throws EWriteError with the message the user sees, and what paint throws
void WritePdfFile(const QString &fileName, const PdfFileSettings &settings,
                  const std::function<void(QPdfWriter &)> &paint, const FileLock *ownFile = nullptr,
                  const OwnFiles *ownFiles = nullptr);
