#pragma once

#include <QuestionInnerData.h>
#include <RVFCodec.h>
#include <RVStyle.h>

#include <QByteArray>
#include <QString>

#include <memory>

class ExamDocument;
class TQuestion;

// A file read for the tool: the document and the style table its rich text refers to.
struct LoadedExamFile
{
    std::unique_ptr<ExamDocument> document;
    TRVStyle styles;
    RVStyleCounts counts;
};

// Opens and reads a whole file as the Designer does, the styles record loaded into a table.
// throws EFOpenError, EIncorrectFileFormat, ENextFileFormatVersion and the lookups' errors
LoadedExamFile LoadExamFile(const QString &fileName);

// The plain text of a stored rich-text document ("" for an empty one). throws EReadError
QString RichTextPlainText(const QByteArray &document, const RVStyleCounts &counts);
