#include "RenderFixtures.h"

#include <OXASearch.h>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::Literals::StringLiterals;
using namespace RenderFixtures;

namespace {

const TRVStyle &builtInStyles()
{
    static const TRVStyle styles = makeBuiltInStyleTable();
    return styles;
}

// A multiple-choice question whose question text is text; frameless sets the top bit of its
// kind byte.
std::unique_ptr<TQuestion> question(const QString &text, bool frameless = false)
{
    auto made = std::make_unique<TMultipleChoiceQuestion>(frameless ? 0x80 : 0);
    ChoiceQuestionData data;
    data.QuestionText = rich(text);
    data.Explanation = rich(u"Nothing to see"_s);
    made->SetNumberOfChoices(0);
    made->SetQuestionData(WriteChoiceQuestionData(data));
    return made;
}

// A testlet whose one tab holds a plain part and a part with text.
std::unique_ptr<TTestlet> testlet(const QString &text)
{
    auto made = std::make_unique<TTestlet>();
    made->SetCaseStudy(rich(u"needle in the overview is never searched"_s));
    made->SetTabCount(1);
    auto tab = std::make_unique<TCaseStudyTab>();
    tab->SetChildCount(2);
    auto plain = std::make_unique<TCaseStudyTab>();
    plain->SetContent(rich(u"plain"_s));
    auto inner = std::make_unique<TCaseStudyTab>();
    inner->SetContent(rich(text));
    tab->SetChild(0, std::move(plain));
    tab->SetChild(1, std::move(inner));
    made->SetTab(0, std::move(tab));
    return made;
}

// The made files name their items; "file" is the file node, "description" its text.
struct MadeFile
{
    TExamCollection exams;
    std::map<QString, const DocumentItem *> items;
    std::map<const DocumentItem *, QString> names;

    void name(const QString &label, const DocumentItem *item)
    {
        items[label] = item;
        names[item] = label;
    }
    const DocumentItem *from(const QString &label) const { return label == u"file"_s ? nullptr : items.at(label); }
    QString nameOf(const TFoundItem &found) const
    {
        switch (found.Where) {
        case TFoundItem::Place::Nothing:
            return found.Item ? u"item without place"_s : u"nothing"_s;
        case TFoundItem::Place::Description:
            return u"description"_s;
        case TFoundItem::Place::Question:
            return dynamic_cast<const TQuestion *>(found.Item) ? names.at(found.Item) : u"not a question"_s;
        case TFoundItem::Place::Testlet:
            return dynamic_cast<const TTestlet *>(found.Item) ? names.at(found.Item) : u"not a testlet"_s;
        }
        return {};
    }
};

// Exam A: a0 "needle", a1, a2 frameless with "needle", a3; exam B: b0, b1 "needle", b2.
void makeStandard(MadeFile &file)
{
    const struct
    {
        const char16_t *label;
        const char16_t *text;
        bool frameless;
    } questions[2][4] = {
        {{u"a0", u"needle one", false}, {u"a1", u"plain", false}, {u"a2", u"needle hidden", true},
         {u"a3", u"plain", false}},
        {{u"b0", u"plain", false}, {u"b1", u"needle two", false}, {u"b2", u"plain", false}, {nullptr, nullptr, false}},
    };
    for (int e = 0; e < 2; ++e) {
        TExam *exam = file.exams.Add(std::make_unique<TExam>());
        file.name(e == 0 ? u"A"_s : u"B"_s, exam);
        for (const auto &q : questions[e]) {
            if (q.label)
                file.name(QString::fromUtf16(q.label),
                          exam->AddQuestion(question(QString::fromUtf16(q.text), q.frameless)));
        }
    }
}

// Exam A: testlet TA0 (tab "needle", q "plain", q "needle"), set SA1 (frameless "needle",
// "plain"), testlet TA2 (tab "plain", "needle early", "needle last"). Exam B: set SB0
// ("plain", "needle"), testlet TB1 (tab "needle", "plain").
void makeCaseStudy(MadeFile &file)
{
    struct Block
    {
        const char16_t *label;
        const char16_t *tab;  // null for a question set
        QList<std::pair<QString, bool>> questions;
    };
    const QList<QList<Block>> exams = {
        {{u"TA0", u"needle in tab", {{u"plain"_s, false}, {u"needle a"_s, false}}},
         {u"SA1", nullptr, {{u"needle hidden"_s, true}, {u"plain"_s, false}}},
         {u"TA2", u"plain", {{u"needle early"_s, false}, {u"needle last"_s, false}}}},
        {{u"SB0", nullptr, {{u"plain"_s, false}, {u"needle b"_s, false}}},
         {u"TB1", u"needle tab b", {{u"plain"_s, false}}}},
    };
    for (int e = 0; e < exams.size(); ++e) {
        TExam *added = file.exams.Add(std::make_unique<TCaseStudyExam>());
        auto *exam = static_cast<TCaseStudyExam *>(added);
        file.name(e == 0 ? u"A"_s : u"B"_s, exam);
        for (const Block &made : exams[e]) {
            TQuestionSet *block = made.tab ? exam->AddBlock(testlet(QString::fromUtf16(made.tab)))
                                           : exam->AddBlock(std::make_unique<TQuestionSet>());
            const QString label = QString::fromUtf16(made.label);
            file.name(label, block);
            for (int q = 0; q < made.questions.size(); ++q)
                file.name(label + u'.' + QString::number(q),
                          block->AddQuestion(question(made.questions[q].first, made.questions[q].second)));
        }
    }
}

struct Case
{
    const char16_t *from;
    bool down;
    const char16_t *expected;
};

void runCases(const MadeFile &file, const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.from).toStdString() + (c.down ? " down" : " up"));
        QStringList asked;
        const DescriptionSearch description = [&asked](const QString &text, int flags) {
            asked.append(text + u' ' + QString::number(flags));
            return text == u"needle"_s;
        };
        const int flags = c.down ? SearchFlag::Forwards : 0;
        const TFoundItem found =
            FindNext(file.exams, u"needle"_s, file.from(QString::fromUtf16(c.from)), flags, builtInStyles(), description);
        EXPECT_EQ(file.nameOf(found).toStdString(), QString::fromUtf16(c.expected).toStdString());
        // The description is asked only upwards, only after every item, with the search's flags.
        const bool description_asked = QString::fromUtf16(c.expected) == u"description"_s;
        EXPECT_EQ(asked, description_asked ? QStringList{u"needle 0"_s} : QStringList{});
    }
}

} // namespace

TEST(FindNext, StandardFileFromEachStartAndDirection)
{
    MadeFile file;
    makeStandard(file);
    runCases(file, {
                       {u"file", true, u"a0"},
                       {u"file", false, u"nothing"},      // nothing comes before the file node
                       {u"A", true, u"a0"},
                       {u"A", false, u"a0"},              // the exam's first question comes first
                       {u"B", true, u"b1"},
                       {u"B", false, u"a0"},              // b0, then exam A from its last question
                       {u"a0", true, u"b1"},              // the frameless a2 is passed over
                       {u"a0", false, u"description"},
                       {u"a3", true, u"b1"},
                       {u"a3", false, u"a0"},
                       {u"b0", false, u"a0"},
                       {u"b1", true, u"nothing"},         // no wrap-around
                       {u"b1", false, u"a0"},
                       {u"b2", true, u"nothing"},
                       {u"b2", false, u"b1"},
                   });
}

TEST(FindNext, CaseStudyFileFromEachStartAndDirection)
{
    MadeFile file;
    makeCaseStudy(file);
    runCases(file, {
                       {u"file", true, u"TA0"},           // a testlet's tabs come before its questions
                       {u"file", false, u"nothing"},
                       {u"A", true, u"TA0"},
                       {u"A", false, u"TA0"},             // first block's first question, then its tabs
                       {u"B", true, u"SB0.1"},
                       {u"B", false, u"TA2.1"},           // the previous exam's last block's last question
                       {u"TA0", true, u"TA0.1"},          // its own tabs are not searched again
                       {u"TA0", false, u"description"},
                       {u"SA1", true, u"TA2.0"},          // SA1.1 and TA2's tabs are plain
                       {u"SA1", false, u"TA0.1"},
                       {u"TA2", true, u"TA2.0"},
                       {u"TA2", false, u"TA0.1"},
                       {u"SB0", true, u"SB0.1"},
                       {u"SB0", false, u"TA2.1"},
                       {u"TB1", true, u"nothing"},
                       {u"TB1", false, u"SB0.1"},
                       {u"TA0.0", true, u"TA0.1"},
                       {u"TA0.0", false, u"TA0"},         // the block's tabs after its earlier questions
                       {u"TA0.1", true, u"TA2.0"},        // next blocks: SA1.0 frameless, TA2's tabs plain
                       {u"TA0.1", false, u"TA0"},
                       {u"SA1.1", false, u"TA0.1"},
                       {u"TA2.0", true, u"TA2.1"},
                       {u"TA2.0", false, u"TA0.1"},
                       {u"SB0.0", true, u"SB0.1"},
                       {u"SB0.0", false, u"TA2.1"},
                       {u"SB0.1", true, u"TB1"},
                       {u"TB1.0", true, u"nothing"},
                       {u"TB1.0", false, u"TB1"},
                   });
}

TEST(FindNext, FlagsReachItemsAndDescriptionAndStrangersAnswerNothing)
{
    MadeFile file;
    makeStandard(file);
    QStringList asked;
    const DescriptionSearch description = [&asked](const QString &text, int flags) {
        asked.append(text + u' ' + QString::number(flags));
        return false;
    };
    // Match case: no question holds "NEEDLE", the description is asked with the same flags.
    const int up = SearchFlag::MatchCase | SearchFlag::WholeWords;
    EXPECT_EQ(FindNext(file.exams, u"NEEDLE"_s, file.from(u"b2"_s), up, builtInStyles(), description).Where,
              TFoundItem::Place::Nothing);
    EXPECT_EQ(asked, QStringList{u"NEEDLE 5"_s});
    EXPECT_EQ(FindNext(file.exams, u"NEEDLE"_s, nullptr, SearchFlag::Forwards, builtInStyles(), {}).Item,
              file.items.at(u"a0"_s));
    // Whole words: "needl" is inside a word everywhere.
    EXPECT_EQ(FindNext(file.exams, u"needl"_s, nullptr, SearchFlag::Forwards | SearchFlag::WholeWords, builtInStyles(),
                       {})
                  .Where,
              TFoundItem::Place::Nothing);
    // Without a description search upwards ends at the first exam.
    EXPECT_EQ(FindNext(file.exams, u"needle"_s, file.from(u"a0"_s), 0, builtInStyles(), {}).Where,
              TFoundItem::Place::Nothing);

    // Items of another file, or loose ones, are no start.
    TExam loose;
    TQuestion *looseQuestion = loose.AddQuestion(question(u"needle"_s));
    MadeFile other;
    makeCaseStudy(other);
    for (const DocumentItem *from : {static_cast<const DocumentItem *>(&loose),
                                     static_cast<const DocumentItem *>(looseQuestion), other.items.at(u"TA0"_s),
                                     other.items.at(u"SB0.0"_s)}) {
        for (int flags : {0, int(SearchFlag::Forwards)}) {
            EXPECT_EQ(FindNext(file.exams, u"needle"_s, from, flags, builtInStyles(), description).Where,
                      TFoundItem::Place::Nothing);
        }
    }
}
