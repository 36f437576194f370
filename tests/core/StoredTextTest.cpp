#include <Exceptions.h>
#include <OXAExams.h>
#include <OXAFile.h>
#include <OXAQuestions.h>
#include <QuestionLayouts.h>
#include <OXASections.h>
#include <OXAStream.h>
#include <StoredText.h>

#include <gtest/gtest.h>

#include <QBuffer>

#include <functional>

using namespace Qt::Literals::StringLiterals;

// Text the code page cannot hold never becomes a bare "Stream write error": each writer of the
// file's single-byte texts names the field (or the text) and its first such character.
TEST(StoredText, WritersNameTheFieldAndTheFirstCharacterTheFileCannotHold)
{
    const auto properties = [](const std::function<void(TFileProperties &)> &change) {
        return [change](QIODevice &stream) {
            TFileProperties p;
            change(p);
            WriteFileProperties(stream, p);
        };
    };
    struct Case
    {
        const char *name;
        std::function<void(QIODevice &)> write;
        QString message;
    };
    const Case cases[] = {
        {"number", properties([](TFileProperties &p) { p.ExamNumber = u"Nº 日本"_s; }),
         u"The Number holds the character \"日\" (U+65E5), which cannot be stored in the file."_s},
        {"title", properties([](TFileProperties &p) { p.ExamTitle = u"Жизнь"_s; }),
         u"The Title holds the character \"Ж\" (U+0416), which cannot be stored in the file."_s},
        {"file version", properties([](TFileProperties &p) { p.FileVersion = u"1.0 Ω"_s; }),
         u"The File version holds the character \"Ω\" (U+03A9), which cannot be stored in the file."_s},
        {"password", properties([](TFileProperties &p) {
             p.HasPassword = true;
             p.Password = u"pw\U0001F600"_s;
         }),
         u"The Password holds the character \"\U0001F600\" (U+1F600), which cannot be stored in the file."_s},
        {"section name",
         [](QIODevice &stream) {
             TSectionCollection sections;
             sections.Add(u"Rivers"_s);
             sections.Add(u"Ωmega 日本"_s);
             sections.WriteToStream(stream);
         },
         u"The section name \"Ωmega 日本\" holds the character \"Ω\" (U+03A9), which cannot be stored in the file."_s},
        {"any other text", [](QIODevice &stream) { WriteString(u"x€y\u0416"_s, stream); },
         u"The text \"x€y\u0416\" holds the character \"\u0416\" (U+0416), which cannot be stored in the file."_s},
        {"a question's field, named with the question and its exam",
         [](QIODevice &stream) {
             TExamCollection exams;
             exams.Add(GetExamClass(0).Create(0));
             TExam *exam = exams.Add(GetExamClass(0).Create(0));
             exam->AddQuestion(std::make_unique<TMultipleChoiceQuestion>(0));
             auto question = std::make_unique<TMultipleChoiceQuestion>(0);
             question->SetCaseStudyTitle(u"Жизнь"_s);
             exam->AddQuestion(std::move(question));
             exams.WriteToStream(stream);
         },
         u"The Case Study Title of Question 2 of Exam B holds the character \"Ж\" (U+0416), which cannot be stored "_s
             u"in the file."_s},
        {"an answer of a question's block", [](QIODevice &stream) {
             WriteInItem(u"Question 1"_s, [&stream] {
                 stream.write(WriteBlankAnswerList(BlankAnswerList{{u"Paris"_s, u"Москва"_s}, {}}));
             });
         },
         u"The answer 2 of Question 1 holds the character \"М\" (U+041C), which cannot be stored in the file."_s},
        {"an exhibit's title", [](QIODevice &stream) {
             ExhibitList list;
             list.Exhibits = {Exhibit{u"Map"_s, 0, {}}, Exhibit{u"日本"_s, 0, {}}};
             stream.write(WriteExhibitList(list));
         },
         u"The title of exhibit 2 holds the character \"日\" (U+65E5), which cannot be stored in the file."_s},
        {"a long text", [](QIODevice &stream) { WriteScrambledString(QString(50, u'a') + u"\u0416"_s, stream); },
         u"The text \""_s + QString(40, u'a') + u"...\" holds the character \"\u0416\" (U+0416), which cannot "_s
             u"be stored in the file."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QBuffer stream;
        stream.open(QIODevice::WriteOnly);
        try {
            c.write(stream);
            ADD_FAILURE() << "written";
        } catch (const EWriteError &error) {
            EXPECT_EQ(error.Message(), c.message);
        }
    }
    // What the code page holds, its five undefined bytes' characters too, is written.
    EXPECT_TRUE(FirstUnstorableCharacter(u"Géographie €‰ \u0081\u009D"_s).isEmpty());
}

// A name from outside the file (a file's name) gives a stored field what the code page holds of
// it, without the blanks the removal leaves doubled or at an end.
TEST(StoredText, StorablePartKeepsWhatTheCodePageHolds)
{
    const struct
    {
        QString name;
        QString part;
    } cases[] = {
        {u"Жизнь Café"_s, u"Café"_s},
        {u"Café Жизнь"_s, u"Café"_s},
        {u"Rivers Жизнь of 日本 France"_s, u"Rivers of France"_s},
        {u"Жизнь 日本"_s, u""_s},
        {u"a\U0001F600b"_s, u"ab"_s},
        {u" Géographie  € "_s, u" Géographie  € "_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(StorablePart(c.name), c.part);
        EXPECT_TRUE(FirstUnstorableCharacter(StorablePart(c.name)).isEmpty());
    }
}

// Text entering a single-byte field is taken composed, so the way a character was written (a
// letter and a combining accent, as some systems paste "Café") never refuses what the code page
// holds; what it cannot hold, and a line break in a one-line field, is refused; text the code
// page holds comes through as it is, to the character.
TEST(StoredText, TextForSingleByteFieldTakesTheComposedTextTheCodePageHolds)
{
    const struct
    {
        const char *name;
        QString text;
        FieldLines lines;
        std::optional<QString> taken;
    } cases[] = {
        {"decomposed accent", u"Cafe\u0301"_s, FieldLines::One, u"Caf\u00E9"_s},
        {"decomposed in many places", u"A\u030Angstro\u0308m n\u0303"_s, FieldLines::Many, u"\u00C5ngstr\u00F6m \u00F1"_s},
        {"a sign that composes to a letter", u"5 \u212B"_s, FieldLines::One, u"5 \u00C5"_s},
        {"composed already", u"Géographie € ‰ \u0081"_s, FieldLines::One, u"Géographie € ‰ \u0081"_s},
        {"nothing", QString(), FieldLines::One, QString()},
        {"an accent the code page has no letter for", u"c\u030C"_s, FieldLines::Many, std::nullopt},
        {"two accents on one letter", u"e\u0301\u0301"_s, FieldLines::Many, std::nullopt},
        {"Cyrillic", u"Жизнь"_s, FieldLines::Many, std::nullopt},
        {"beyond the first plane", u"a\U0001F600"_s, FieldLines::Many, std::nullopt},
        {"a line break in one line", u"A\nB"_s, FieldLines::One, std::nullopt},
        {"a return in one line", u"A\rB"_s, FieldLines::One, std::nullopt},
        {"a line break in many lines", u"A\r\nB"_s, FieldLines::Many, u"A\r\nB"_s},
        {"a tab in one line", u"A\tB"_s, FieldLines::One, u"A\tB"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextForSingleByteField(c.text, c.lines), c.taken);
    }
}
