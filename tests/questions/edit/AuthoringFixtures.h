#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TFillInTheBlankQuestion;
class TMultipleChoiceQuestion;

// Small questions for the authoring-frame tests, with real rich-text blocks.
namespace AuthoringFixtures {

// One paragraph of plain text as a stored rich-text document.
QByteArray richText(const QString &text);
// The rich-text blocks of an inner stream, in order (payloads; empty for an empty block).
QList<QByteArray> blocksOf(const QByteArray &stream);
// The plain text of a stored rich-text document.
QString plainText(const QByteArray &document);

// A multiple-choice question whose choices read "Choice A", "Choice B", ...
std::unique_ptr<TMultipleChoiceQuestion> choiceQuestion(quint8 kind, int choices, const QByteArray &letters,
                                                        bool hasCaseStudy = false);
std::unique_ptr<TFillInTheBlankQuestion> blankQuestion(const QStringList &answers);
// The strings of an answer list.
QStringList stringsOf(const QByteArray &stream, int count);

} // namespace AuthoringFixtures
