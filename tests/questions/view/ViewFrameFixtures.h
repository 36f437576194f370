#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class TFillInTheBlankQuestion;
class TMultipleChoiceQuestion;

// Small questions for the view-frame tests, with real rich-text blocks.
namespace ViewFrameFixtures {

// One paragraph of plain text as a rich-text document.
QByteArray richText(const QString &text);

// A multiple-choice question whose choices read "Choice 1", "Choice 2", ... in the
// question's own order.
std::unique_ptr<TMultipleChoiceQuestion> choiceQuestion(quint8 kind, int choices, const char *correct,
                                                        bool hasCaseStudy = false);

std::unique_ptr<TFillInTheBlankQuestion> blankQuestion(const QStringList &answers);

// An exhibits block of one GIF picture per title.
QByteArray exhibits(const QStringList &titles);

} // namespace ViewFrameFixtures
