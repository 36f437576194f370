/*
 * Loads an exam file as the tool needs it: the document, a style table made of the built-in styles
 * plus those of the file's styles record, and the counts that rich text is read against. An
 * EReadError from the styles or the description becomes EIncorrectFileFormat.
 */
#include "DocumentModel.h"

#include <BuiltInStyles.h>
#include <ExamDocument.h>
#include <FileErrors.h>
#include <OXAExceptions.h>
#include <OXAMain.h>
#include <RVDocument.h>
#include <RVPropertyList.h>
#include <ReadLockedFile.h>
#include <SizedFile.h>

LoadedExamFile LoadExamFile(const QString &fileName)
{
    SizedFile file(fileName);
    openForReading(file);
    LoadedExamFile loaded;
    loaded.document = ExamDocument::Read(file);
    loaded.styles = makeBuiltInStyleTable();
    try {
        loadStylesRecord(loaded.styles, loaded.document->Styles());
        loaded.counts = styleCountsOf(loaded.styles);
        // The description is loaded into its editor when the file opens.
        readRVFDocument(loaded.document->Description(), loaded.counts);
    } catch (const EReadError &) {
        throw EIncorrectFileFormat();
    }
    return loaded;
}

QString RichTextPlainText(const QByteArray &document, const RVStyleCounts &counts)
{
    // An empty block is treated as having no text, so readRVFDocument is never given zero bytes.
    if (document.isEmpty())
        return {};
    return documentPlainText(readRVFDocument(document, counts));
}
