#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class ExamDocument;

// Builds exam documents through the project's own model and writer, for tests: a file of
// either kind that holds every record (password, plain data, added styles, description,
// sections, every question class with exhibits, question sets, testlets with nested tabs).
namespace ExamFileGenerator {

// fileKind 0 standard, 1 case study. Dates are fixed so the bytes are reproducible.
std::unique_ptr<ExamDocument> makeDocument(quint8 fileKind);
// The bytes of makeDocument(fileKind), written with the dates kept.
QByteArray makeFile(quint8 fileKind);
// A generated file claiming a newer format version, and one whose section count is absurd.
QByteArray withNewerVersion(const QByteArray &file);
QByteArray withInflatedSectionCount(const QByteArray &file);
// A stored rich-text document of one paragraph in text style 0, and a second one in the
// file's first added text style when given.
QByteArray richText(const QString &text, const QString &secondParagraph = QString());
// A property list of one text style named name.
QByteArray styleList(const char *name);

} // namespace ExamFileGenerator
