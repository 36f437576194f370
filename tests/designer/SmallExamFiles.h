#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Two small exam files for the find and print tests, written through the model.
namespace SmallExamFiles {

struct Properties
{
    QString Number = QStringLiteral("070-999");
    QString Version = QStringLiteral("2.1");
};

// Description "The description has a cat."; sections "Animals", "Plants".
// Exam A: A0 "First question", A1 "The cat sat", A2 "A concat here", A3 fill in the blank
// "Name a pet" answered "Cat" or "Dog". Exam B: B0 "Cat and CAT".
// Choices "Yes", "No" and the explanation "Because." in every multiple-choice question.
void writeStandard(const QString &path, const Properties &properties = {});

// Description "Plain description.". Exam A: testlet 1 (tab "The tab has a cat", questions
// "plain one" and "cat in a testlet"), question set 2 ("plain two"). Exam B: testlet 1 (tab
// "plain tab", question "The cat is last").
void writeCaseStudy(const QString &path);

// Exam A: testlet 1 of count tabs "Tab 1", "Tab 2", ... whose texts are "The cat of tab 1", ...
// and one question "plain one".
void writeManyTabs(const QString &path, int count);

// Exam A: A0 first, A1 whose text has paragraphs paragraphs "line 1", "line 2", ..., A2 last.
void writeLongQuestion(const QString &path, int paragraphs, const QString &first = QStringLiteral("First question"),
                       const QString &last = QStringLiteral("The cat sat"));

// The description given. Exam A: testlet 1 of the overview given, tab "Tab 1" of the text tabText
// and tab "Tab 2" of the items "Item 1" ("plain item") and "Item 2" (itemText), and one question
// "plain one".
void writeTestletTexts(const QString &path, const QByteArray &description, const QByteArray &overview,
                       const QByteArray &tabText, const QByteArray &itemText);

// Exam A: count questions "The cat number 1", "The cat number 2", ...
void writeManyQuestions(const QString &path, int count);

// Exam A: A0 "First question", A1 of the stored question text and explanation given, A2 "Last
// question".
void writeQuestionText(const QString &path, const QByteArray &text, const QByteArray &explanation);

// Description "Plain description.". Exam A: A0 "A cat first", A1 fill in the blank "Name the
// cat" answered by answers, A2 "A cat last".
void writeBlankAnswers(const QString &path, const QStringList &answers);

} // namespace SmallExamFiles
