#pragma once

#include <QByteArray>

#include <memory>

class ExamDocument;

// The sample exam files of the repository, built through the core's own model and writer:
// "Sample.oxa", a standard file whose two exams hold questions of every kind the Manager
// shows, and "CaseStudy.oxa", a case-study file with a question set and a testlet. Their
// pictures are drawn from plain shapes without text, so the bytes do not depend on the
// fonts of the machine that builds them.
namespace SampleFiles {

std::unique_ptr<ExamDocument> makeStandardSample();
std::unique_ptr<ExamDocument> makeCaseStudySample();
// The file bytes, dates kept as set.
QByteArray fileBytes(ExamDocument &document);

} // namespace SampleFiles
