/*
 * Writes small exam files through the exam document model, for the find and print tests to read
 * back. Each public writer builds a fresh ExamDocument, fills its properties through
 * fillProperties, sets a description, adds one or two exams of questions, case-study blocks or
 * testlets, then saves to the given path. The helpers in the unnamed namespace build the pieces.
 * Most question text goes through rich(). writeLongQuestion passes a built RVF document instead,
 * and writeTestletTexts and writeQuestionText store their caller's bytes unchanged, so a test can
 * plant any stored text.
 */
#include "SmallExamFiles.h"

#include <ExamDocument.h>
#include <ExamFileGenerator.h>
#include <OXAQuestions.h>
#include <OXAStream.h>
#include <QuestionLayouts.h>
#include <RVFCodec.h>

#include <QBuffer>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace SmallExamFiles {

namespace {

QByteArray rich(const QString &text)
{
    return ExamFileGenerator::richText(text);
}

// Builds a two-choice question whose stored data holds the given text as is, the choices "Yes" and
// "No" and the explanation, which defaults to a rich "Because.". The answer data is "A". The
// number of choices is set to 2 to match the two ChoiceTexts entries.
std::unique_ptr<TQuestion> choiceOf(const QByteArray &text, const QByteArray &explanation = rich(u"Because."_s))
{
    auto question = std::make_unique<TMultipleChoiceQuestion>(0);
    question->SetNumberOfChoices(2);
    ChoiceQuestionData data;
    data.QuestionText = text;
    data.ChoiceTexts = {rich(u"Yes"_s), rich(u"No"_s)};
    data.Explanation = explanation;
    question->SetQuestionData(WriteChoiceQuestionData(data));
    question->SetAnswerData("A");
    return question;
}

std::unique_ptr<TQuestion> choice(const QString &text)
{
    return choiceOf(rich(text));
}

// The answer count comes from answers.size(), and each answer is written in order with WriteString
// into one buffer that becomes the answer data. An empty list gives zero answers and empty answer
// data.
std::unique_ptr<TQuestion> blank(const QString &text, const QStringList &answers)
{
    auto question = std::make_unique<TFillInTheBlankQuestion>(8);
    question->SetNumberOfAnswers(qint32(answers.size()));
    QuestionTextBlocks blocks;
    blocks.QuestionText = rich(text);
    blocks.Explanation = rich(u"Because."_s);
    question->SetQuestionData(WriteQuestionTextBlocks(blocks));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    for (const QString &answer : answers)
        WriteString(answer, buffer);
    question->SetAnswerData(buffer.data());
    return question;
}

// Builds a testlet with a single "Background" tab. SetTabCount(1) comes before SetTab(0, ...) so
// that slot 0 exists when the tab is stored.
std::unique_ptr<TTestlet> testlet(const QString &tabText)
{
    auto made = std::make_unique<TTestlet>();
    made->SetTitle(u"Contoso"_s);
    made->SetCaseStudy(rich(u"Overview"_s));
    made->SetTabCount(1);
    auto tab = std::make_unique<TCaseStudyTab>();
    tab->SetName(u"Background"_s);
    tab->SetContent(rich(tabText));
    made->SetTab(0, std::move(tab));
    return made;
}

// Only FileKind, ExamNumber and FileVersion vary. The callers pass 0 for plain exams and 1 for
// case-study files, and `{}` gives the header's defaults "070-999" and "2.1". Title, passing score
// and time limit are fixed for every file.
void fillProperties(ExamDocument &document, quint8 kind, const Properties &properties)
{
    document.Properties().FileKind = kind;
    document.Properties().ExamTitle = u"Find Test"_s;
    document.Properties().ExamNumber = properties.Number;
    document.Properties().FileVersion = properties.Version;
    document.Properties().PassingScore = 700;
    document.Properties().TimeLimit = 120;
}

} // namespace

void writeStandard(const QString &path, const Properties &properties)
{
    ExamDocument document;
    fillProperties(document, 0, properties);
    document.Description() = rich(u"The description has a cat."_s);
    document.Sections().Add(u"Animals"_s);
    document.Sections().Add(u"Plants"_s);
    TExam *a = document.Exams().Add(std::make_unique<TExam>());
    a->AddQuestion(choice(u"First question"_s));
    a->AddQuestion(choice(u"The cat sat"_s));
    a->AddQuestion(choice(u"A concat here"_s));
    a->AddQuestion(blank(u"Name a pet"_s, {u"Cat"_s, u"Dog"_s}));
    TExam *b = document.Exams().Add(std::make_unique<TExam>());
    b->AddQuestion(choice(u"Cat and CAT"_s));
    document.SaveToFile(path);
}

void writeCaseStudy(const QString &path)
{
    ExamDocument document;
    fillProperties(document, 1, {});
    document.Description() = rich(u"Plain description."_s);
    // Add hands back the base TExam pointer. The cast recovers the TCaseStudyExam just passed in,
    // which AddBlock needs.
    auto *a = static_cast<TCaseStudyExam *>(document.Exams().Add(std::make_unique<TCaseStudyExam>()));
    // AddBlock returns the block it took ownership of, so questions are added through the returned
    // pointer after the unique_ptr has been moved.
    TQuestionSet *first = a->AddBlock(testlet(u"The tab has a cat"_s));
    first->AddQuestion(choice(u"plain one"_s));
    first->AddQuestion(choice(u"cat in a testlet"_s));
    // A plain TQuestionSet block with no testlet sits between the two testlet blocks.
    TQuestionSet *second = a->AddBlock(std::make_unique<TQuestionSet>());
    second->AddQuestion(choice(u"plain two"_s));
    auto *b = static_cast<TCaseStudyExam *>(document.Exams().Add(std::make_unique<TCaseStudyExam>()));
    TQuestionSet *last = b->AddBlock(testlet(u"plain tab"_s));
    last->AddQuestion(choice(u"The cat is last"_s));
    document.SaveToFile(path);
}

void writeManyTabs(const QString &path, int count)
{
    ExamDocument document;
    fillProperties(document, 1, {});
    document.Description() = rich(u"Plain description."_s);
    auto *a = static_cast<TCaseStudyExam *>(document.Exams().Add(std::make_unique<TCaseStudyExam>()));
    auto tabs = std::make_unique<TTestlet>();
    tabs->SetTitle(u"Contoso"_s);
    tabs->SetCaseStudy(rich(u"Overview"_s));
    // Tabs are stored at zero-based slots while their names count from one. For count 3 the slots
    // 0, 1 and 2 hold "Tab 1" to "Tab 3", with texts "The cat of tab 1" and so on.
    tabs->SetTabCount(count);
    for (int n = 1; n <= count; ++n) {
        auto tab = std::make_unique<TCaseStudyTab>();
        tab->SetName(u"Tab %1"_s.arg(n));
        tab->SetContent(rich(u"The cat of tab %1"_s.arg(n)));
        tabs->SetTab(n - 1, std::move(tab));
    }
    a->AddBlock(std::move(tabs))->AddQuestion(choice(u"plain one"_s));
    document.SaveToFile(path);
}

void writeTestletTexts(const QString &path, const QByteArray &description, const QByteArray &overview,
                       const QByteArray &tabText, const QByteArray &itemText)
{
    ExamDocument document;
    fillProperties(document, 1, {});
    // Description, overview, tab text and item text are stored as the caller's raw bytes and are
    // not passed through rich().
    document.Description() = description;
    auto *a = static_cast<TCaseStudyExam *>(document.Exams().Add(std::make_unique<TCaseStudyExam>()));
    auto made = std::make_unique<TTestlet>();
    made->SetTitle(u"Contoso"_s);
    made->SetCaseStudy(overview);
    made->SetTabCount(2);
    const auto tab = [](const QString &name, const QByteArray &content) {
        auto result = std::make_unique<TCaseStudyTab>();
        result->SetName(name);
        result->SetContent(content);
        return result;
    };
    made->SetTab(0, tab(u"Tab 1"_s, tabText));
    // Tab 2 carries empty content and holds two child tabs. SetChildCount(2) has to come before
    // the two SetChild calls.
    auto items = tab(u"Tab 2"_s, QByteArray());
    items->SetChildCount(2);
    items->SetChild(0, tab(u"Item 1"_s, rich(u"plain item"_s)));
    items->SetChild(1, tab(u"Item 2"_s, itemText));
    made->SetTab(1, std::move(items));
    a->AddBlock(std::move(made))->AddQuestion(choice(u"plain one"_s));
    document.SaveToFile(path);
}

void writeLongQuestion(const QString &path, int paragraphs, const QString &first, const QString &last)
{
    ExamDocument document;
    fillProperties(document, 0, {});
    document.Description() = rich(u"Plain description."_s);
    RVDocument text;
    for (int n = 1; n <= paragraphs; ++n)
        text.items.append(RVItem::makeText(0, 0, u"line %1"_s.arg(n), false));
    TExam *a = document.Exams().Add(std::make_unique<TExam>());
    a->AddQuestion(choice(first));
    a->AddQuestion(choiceOf(writeRVFDocument(text)));
    a->AddQuestion(choice(last));
    document.SaveToFile(path);
}

void writeManyQuestions(const QString &path, int count)
{
    ExamDocument document;
    fillProperties(document, 0, {});
    document.Description() = rich(u"Plain description."_s);
    TExam *a = document.Exams().Add(std::make_unique<TExam>());
    for (int n = 1; n <= count; ++n)
        a->AddQuestion(choice(u"The cat number %1"_s.arg(n)));
    document.SaveToFile(path);
}

void writeQuestionText(const QString &path, const QByteArray &text, const QByteArray &explanation)
{
    ExamDocument document;
    fillProperties(document, 0, {});
    document.Description() = rich(u"Plain description."_s);
    TExam *a = document.Exams().Add(std::make_unique<TExam>());
    a->AddQuestion(choice(u"First question"_s));
    // The middle question stores the given text and explanation as raw bytes, between two ordinary
    // questions on either side.
    a->AddQuestion(choiceOf(text, explanation));
    a->AddQuestion(choice(u"Last question"_s));
    document.SaveToFile(path);
}

void writeBlankAnswers(const QString &path, const QStringList &answers)
{
    ExamDocument document;
    fillProperties(document, 0, {});
    document.Description() = rich(u"Plain description."_s);
    TExam *a = document.Exams().Add(std::make_unique<TExam>());
    a->AddQuestion(choice(u"A cat first"_s));
    // The blank question sits between two choice questions, and its answers come straight from the
    // caller.
    a->AddQuestion(blank(u"Name the cat"_s, answers));
    a->AddQuestion(choice(u"A cat last"_s));
    document.SaveToFile(path);
}

} // namespace SmallExamFiles
