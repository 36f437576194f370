#include <JsonOut.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// What QJsonDocument writes for the value, as the member of a compact array.
QByteArray documentForm(const QJsonValue &value)
{
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

QByteArray stringForm(const QString &text)
{
    QByteArray out;
    JsonOut::appendString(out, text);
    return out;
}

// Every UTF-16 code unit on its own, lone surrogates included, is written as QJsonDocument
// writes it: the dump's text must not depend on which of the two wrote a string.
TEST(JsonOutTest, EveryCodeUnitIsEscapedAsTheDocumentWriterDoes)
{
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        const QString text = QChar(char16_t(unit));
        ASSERT_EQ(stringForm(text), documentForm(text)) << "code unit " << unsigned(unit);
    }
}

TEST(JsonOutTest, SurrogatePairsAndMixedTextsMatchTheDocumentWriter)
{
    const QString cases[] = {
        QString(),
        u"plain words, with \"quotes\" and a back\\slash"_s,
        u"caf\u00e9 \u20ac \u2028 \u2029 \u00ff\u0100"_s,
        QString::fromUcs4(U"\U0001F600 between \U00010000 and \U0010FFFF"),
        QString(QChar(0xD83D)) + u'x',           // high surrogate before a letter
        QString(QChar(0xDE00)) + QChar(0xD83D), // low before high: both alone
        u"a"_s + QChar(0xD83D),                // high surrogate at the end
        u"\u0000\u0001\u001f\u007f\b\f\n\r\t end"_s,
    };
    for (const QString &text : cases)
        EXPECT_EQ(stringForm(text), documentForm(text)) << text.toStdString();
}

// A document written piece by piece reads back as the same JSON, numbers, flags, nested
// arrays and objects (members in the order of their names) included.
TEST(JsonOutTest, DocumentWrittenAsItGoesEqualsTheDocumentWriterOutput)
{
    const QJsonObject nested{{u"b"_s, 1}, {u"a"_s, QJsonArray{u"x"_s, true, QJsonValue::Null, 2.5}}};
    QString text;
    QTextStream stream(&text);
    JsonOut json(&stream);
    json.beginObject();
    json.member(u"count"_s, qint64(-9007199254740993));
    json.member(u"small"_s, 7);
    json.member(u"flag"_s, false);
    json.member(u"name"_s, u"tab\there"_s);
    json.member(u"nested"_s, nested);
    json.key(u"list"_s);
    json.beginArray();
    json.value(1);
    json.value(u"two"_s);
    json.beginObject();
    json.endObject();
    json.endArray();
    json.endObject();
    stream.flush();

    QJsonObject expected{{u"count"_s, qint64(-9007199254740993)}, {u"small"_s, 7}, {u"flag"_s, false},
                         {u"name"_s, u"tab\there"_s}, {u"nested"_s, nested},
                         {u"list"_s, QJsonArray{1, u"two"_s, QJsonObject()}}};
    EXPECT_EQ(QJsonDocument::fromJson(text.toUtf8()).object(), expected);
    EXPECT_TRUE(text.contains(u"\"nested\":{\"a\":[\"x\",true,null,2.5],\"b\":1}"_s)) << text.toStdString();
    EXPECT_TRUE(text.startsWith(u"{\"count\":-9007199254740993,\"small\":7,"_s)) << text.toStdString();
}

// Held text reaches the stream only on release, whole, also when it is large enough to
// go through the temporary file in pieces that split characters of several bytes.
TEST(JsonOutTest, HeldOutputReleasesTheWholeTextOnlyAtTheEnd)
{
    const auto write = [](JsonOut &json) {
        json.beginArray();
        for (int i = 0; i < 120000; ++i)
            json.value(u"item %1 caf\u00e9 \u20ac \U0001F600 and some more words"_s.arg(i));
        json.endArray();
    };
    QString direct;
    QTextStream directStream(&direct);
    JsonOut directJson(&directStream);
    write(directJson);
    directStream.flush();
    ASSERT_GT(direct.toUtf8().size(), 5 * 1024 * 1024);

    QString released;
    QTextStream releasedStream(&released);
    HeldOutput held;
    JsonOut heldJson(&held);
    write(heldJson);
    releasedStream.flush();
    EXPECT_TRUE(released.isEmpty()) << "nothing before the release";
    held.releaseTo(releasedStream);
    releasedStream.flush();
    EXPECT_EQ(released, direct);
}

} // namespace
