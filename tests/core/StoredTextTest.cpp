#include <Exceptions.h>
#include <OXAFile.h>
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
