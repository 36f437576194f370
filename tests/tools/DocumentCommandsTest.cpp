/*
 * Tests the dump and roundtrip commands on files from ExamFileGenerator, on a new file built by
 * hand and on files damaged in chosen ways. On each call the fixture writes the input afresh as
 * in.oxa in its temporary folder, runs the command with its streams captured into an Outcome, and
 * reads output files back for comparison. Dump tests check the one line of JSON field by field.
 * Roundtrip tests require the written file to equal the input byte for byte, or else the bytes the
 * model's own Write gives. Refusal tests check exit code 1, the error text, and that nothing was
 * written.
 */
#include <DocumentCommands.h>

#include "ByteBuilder.h"
#include "CommandOutcome.h"
#include "ExamFileGenerator.h"

#include <ExamDocument.h>
#include <OXAExams.h>
#include <TestFiles.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class DocumentCommands : public ::testing::Test
{
protected:
    // WriteOnly truncates, so each dump or roundtrip call replaces the previous in.oxa. The QFile
    // closes at the end of the function, so the bytes are on disk before the command opens the
    // path. A failed open fails the test, but the path is still returned.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_folder.filePath(name);
        QFile output(path);
        EXPECT_TRUE(output.open(QIODevice::WriteOnly));
        output.write(bytes);
        return path;
    }

    // A file that cannot be opened fails the test and gives empty bytes.
    QByteArray contents(const QString &path)
    {
        QFile input(path);
        EXPECT_TRUE(input.open(QIODevice::ReadOnly));
        return input.readAll();
    }

    Outcome dump(const QByteArray &bytes)
    {
        Outcome outcome;
        QTextStream out(&outcome.out);
        QTextStream err(&outcome.err);
        outcome.exitCode = RunDumpCommand(file(u"in.oxa"_s, bytes), out, err);
        return outcome;
    }

    // Only the error stream is captured, because roundtrip writes its result to outPath, which the
    // test reads back with contents.
    Outcome roundtrip(const QByteArray &bytes, const QString &outPath)
    {
        Outcome outcome;
        QTextStream err(&outcome.err);
        outcome.exitCode = RunRoundtripCommand(file(u"in.oxa"_s, bytes), outPath, err);
        return outcome;
    }

    // QTemporaryDir removes the folder with the fixture, so every test starts with an empty one.
    QTemporaryDir m_folder;
};

// A new file as the format's tables give it, with an empty description and no styles.
QByteArray newFileBytes()
{
    ByteBuilder plain;
    plain.bytes({0x85, 0xA8, 1, 1}).byte(0).string("000-000", true).string("Untitled Exam", true).int32(800)
        .int32(120).string("1.0", true).float64(45000).float64(0.5).float64(45000).float64(0.75)
        .boolean(false).boolean(false).int32(0).block(QByteArray(8, '\0'), true).int32(0).int32(0).int32(0);
    // The last four bytes hold the size of everything before them, which is the offset at which
    // they start. With N bytes before them the file is N+4 long and stores N.
    plain.int32(qint32(plain.size()));
    return plain.data();
}

// Writes the model as it saves, date stamp kept as read, so a test can compare a command's output
// with the bytes the model itself produces.
QByteArray documentBytes(ExamDocument &document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    document.Write(buffer, ExamDocument::DateStamp::KeepAsRead);
    return buffer.data();
}

// The first testlet of a generated case-study document.
TTestlet &firstTestlet(ExamDocument &document)
{
    // Exam 0 is cast to a case-study exam without a check. Its blocks are searched in order and
    // the first TTestlet is returned; with none, std::logic_error ends the test.
    auto *exam = static_cast<TCaseStudyExam *>(document.Exams().GetExam(0));
    for (int b = 0; b < exam->BlockCount(); ++b) {
        if (auto *testlet = dynamic_cast<TTestlet *>(exam->GetBlock(b)))
            return *testlet;
    }
    throw std::logic_error("no testlet");
}

} // namespace

TEST_F(DocumentCommands, DumpOfStandardFile)
{
    const Outcome outcome = dump(ExamFileGenerator::makeFile(0));
    ASSERT_EQ(outcome.exitCode, 0) << qPrintable(outcome.err);
    EXPECT_TRUE(outcome.out.endsWith(u"}\n"_s));
    // The whole dump is a single line of JSON ending in a newline.
    EXPECT_EQ(outcome.out.count(u'\n'), 1);
    const QJsonObject json = outcome.json();
    EXPECT_EQ(json[u"kind"_s].toInt(), 0);
    EXPECT_EQ(json[u"number"_s].toString(), u"070-290"_s);
    EXPECT_EQ(json[u"title"_s].toString(), u"Caf\u00e9 exam"_s);
    EXPECT_EQ(json[u"passingScore"_s].toInt(), 700);
    EXPECT_EQ(json[u"timeLimit"_s].toInt(), 90);
    EXPECT_EQ(json[u"version"_s].toString(), u"2.3"_s);
    EXPECT_TRUE(json[u"showDescription"_s].toBool());
    EXPECT_TRUE(json[u"hasPassword"_s].toBool());
    // hasPassword is true, yet the string Secret must occur nowhere in the output.
    EXPECT_FALSE(outcome.out.contains(u"Secret"_s));
    EXPECT_EQ(json[u"rawBlockSize"_s].toInt(), 28);
    EXPECT_EQ(json[u"addedTextStyles"_s].toInt(), 2);
    EXPECT_EQ(json[u"addedParaStyles"_s].toInt(), 1);
    EXPECT_EQ(json[u"description"_s].toString(), u"The description\nSecond paragraph"_s);
    EXPECT_EQ(json[u"sections"_s].toArray(),
              (QJsonArray{QJsonObject{{u"id"_s, 1}, {u"name"_s, u"Planning"_s}},
                          QJsonObject{{u"id"_s, 2}, {u"name"_s, u"Building"_s}}}));

    const QJsonArray exams = json[u"exams"_s].toArray();
    ASSERT_EQ(exams.size(), 2);
    EXPECT_EQ(exams[1][u"kind"_s].toInt(), 0);
    const QJsonArray questions = exams[0][u"questions"_s].toArray();
    ASSERT_EQ(questions.size(), 10);
    struct Expected
    {
        int index;
        int type;
        QJsonValue answer;
    };
    // Only six of the ten questions are checked here. Types 2 and 7 carry no answer.
    const Expected expected[] = {
        {0, 0, u"B"_s},   {1, 1, u"AC"_s},        {2, 0x81, u"AC"_s},
        {3, 2, QJsonValue::Undefined}, {8, 7, QJsonValue::Undefined},
        {9, 8, QJsonArray{u"first answer"_s, u"second"_s}},
    };
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.index);
        const QJsonObject question = questions[e.index].toObject();
        EXPECT_EQ(question[u"type"_s].toInt(), e.type);
        EXPECT_EQ(question[u"text"_s].toString(),
                  u"Question "_s + QString::number(e.index) + u" of kind "_s + QString::number(e.type));
        // value() gives Undefined for a missing key, so questions of types 2 and 7 must have no
        // answer key at all.
        EXPECT_EQ(question.value(u"answer"_s), e.answer);
        // For index 9: complexity is 1 + 9 % 10 = 10, section is -1 because 9 % 3 is 0, and there
        // are 2 exhibits because 9 is odd.
        EXPECT_EQ(question[u"complexity"_s].toInt(), 1 + e.index % 10);
        EXPECT_EQ(question[u"section"_s].toInt(), e.index % 3 == 0 ? -1 : e.index % 3);
        EXPECT_EQ(question[u"exhibits"_s].toArray().size(), e.index % 2 == 1 ? 2 : 0);
        // For index 0 at least one size must be positive. For later indices the sum passes even
        // with both sizes zero; question 3's qdataSize is checked below to be 0.
        EXPECT_GT(question[u"adataSize"_s].toInt() + question[u"qdataSize"_s].toInt() + e.index, 0);
    }
    EXPECT_EQ(questions[1][u"exhibits"_s].toArray(), (QJsonArray{u"Exhibit 1"_s, u"Exhibit 2"_s}));
    EXPECT_EQ(questions[3][u"qdataSize"_s].toInt(), 0);
}

TEST_F(DocumentCommands, DumpOfCaseStudyFile)
{
    const Outcome outcome = dump(ExamFileGenerator::makeFile(1));
    ASSERT_EQ(outcome.exitCode, 0) << qPrintable(outcome.err);
    const QJsonArray exams = outcome.json()[u"exams"_s].toArray();
    ASSERT_EQ(exams.size(), 2);
    // The second exam is an empty case study whose object holds only its kind and an empty block
    // list.
    EXPECT_EQ(exams[1].toObject(), (QJsonObject{{u"kind"_s, 1}, {u"blocks"_s, QJsonArray()}}));
    const QJsonArray blocks = exams[0][u"blocks"_s].toArray();
    ASSERT_EQ(blocks.size(), 3);
    EXPECT_EQ(blocks[0][u"kind"_s].toInt(), 0);
    EXPECT_EQ(blocks[0][u"timeLimit"_s].toInt(), 30);
    // The plain block has no title key, whereas both testlets, blocks 1 and 2, do.
    EXPECT_FALSE(blocks[0].toObject().contains(u"title"_s));
    EXPECT_EQ(blocks[0][u"questions"_s].toArray().size(), 3);

    const QJsonObject testlet = blocks[1].toObject();
    EXPECT_EQ(testlet[u"kind"_s].toInt(), 1);
    EXPECT_EQ(testlet[u"timeLimit"_s].toInt(), 25);
    EXPECT_EQ(testlet[u"title"_s].toString(), u"Contoso case"_s);
    EXPECT_EQ(testlet[u"exhibits"_s].toArray(), (QJsonArray{u"Exhibit 1"_s, u"Exhibit 2"_s}));
    EXPECT_EQ(testlet[u"caseStudy"_s].toString(), u"Case study overview"_s);
    const QJsonArray tabs = testlet[u"tabs"_s].toArray();
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_EQ(tabs[0].toObject(),
              (QJsonObject{{u"name"_s, u"Overview"_s}, {u"content"_s, u"Content of Overview"_s}}));
    EXPECT_EQ(tabs[1][u"name"_s].toString(), u"Requirements"_s);
    // Tabs nest: each child of a tab is an object of its own with a name and content.
    EXPECT_EQ(tabs[1][u"children"_s].toArray()[1].toObject(),
              (QJsonObject{{u"name"_s, u"Requirements item 2"_s},
                           {u"content"_s, u"Content of Requirements item 2"_s}}));
    EXPECT_EQ(testlet[u"questions"_s].toArray()[1][u"type"_s].toInt(), 4);

    // A testlet with nothing set still dumps the title Case Study; its exhibits, case study and
    // tabs read back empty.
    const QJsonObject bare = blocks[2].toObject();
    EXPECT_EQ(bare[u"title"_s].toString(), u"Case Study"_s);
    EXPECT_EQ(bare[u"exhibits"_s].toArray(), QJsonArray());
    EXPECT_EQ(bare[u"caseStudy"_s].toString(), QString());
    EXPECT_EQ(bare[u"tabs"_s].toArray(), QJsonArray());
}

TEST_F(DocumentCommands, RoundtripIsByteIdentical)
{
    // Both generated kinds, then the hand-built new file, then a document changed in memory; each
    // must come back unchanged.
    for (quint8 kind : {0, 1}) {
        SCOPED_TRACE(kind);
        const QByteArray bytes = ExamFileGenerator::makeFile(kind);
        // The same output path serves both kinds, so the second run writes over the first's file.
        const QString outPath = m_folder.filePath(u"out.oxa"_s);
        const Outcome outcome = roundtrip(bytes, outPath);
        ASSERT_EQ(outcome.exitCode, 0) << qPrintable(outcome.err);
        EXPECT_EQ(contents(outPath), bytes);
    }
    const QByteArray plain = newFileBytes();
    const QString outPath = m_folder.filePath(u"plain.oxa"_s);
    ASSERT_EQ(roundtrip(plain, outPath).exitCode, 0);
    EXPECT_EQ(contents(outPath), plain);

    // The least a testlet holds: no case study and tabs of twelve bytes (no name, no items, a
    // content of no items), each read and written back as it was.
    const std::unique_ptr<ExamDocument> document = ExamFileGenerator::makeDocument(1);
    TTestlet &testlet = firstTestlet(*document);
    testlet.SetCaseStudy(QByteArray());
    const int tabs = testlet.TabCount();
    // The count grows before the new tabs are set in the new places. If the testlet had 2 tabs,
    // the count becomes 5 and places 2, 3 and 4 get empty tabs.
    testlet.SetTabCount(tabs + 3);
    for (int t = tabs; t < tabs + 3; ++t)
        testlet.SetTab(t, std::make_unique<TCaseStudyTab>());
    // The expected bytes come from the model's own Write, because the generator makes no such
    // tabs.
    const QByteArray emptyTabs = documentBytes(*document);
    const QString emptyTabsPath = m_folder.filePath(u"empty-tabs.oxa"_s);
    const Outcome copied = roundtrip(emptyTabs, emptyTabsPath);
    ASSERT_EQ(copied.exitCode, 0) << qPrintable(copied.err);
    EXPECT_EQ(contents(emptyTabsPath), emptyTabs);
}

// Rich text is written back item by item in the version it was stored in, and a document of
// many paragraphs comes back byte for byte. One whose version record brings the options field
// only later is written whole in that version, as the model holds it.
TEST_F(DocumentCommands, RoundtripKeepsRichTextOfEveryVersion)
{
    // Every line of a description ends in CR LF.
    const auto line = [](const QByteArray &text) { return text + "\r\n"; };
    // many holds 20000 paragraph lines after its two leading lines.
    QByteArray many = line("-8 1 2") + line("4 20000 0 0 0 0");
    for (int i = 0; i < 20000; ++i)
        many += line("paragraph " + QByteArray::number(i));
    const struct
    {
        const char *name;
        QByteArray description;
        // An empty written means the roundtrip must give back exactly what Write gave for the
        // description.
        QByteArray written; // when it differs from the description
    } cases[] = {
        {"before the options field", line("-8 1 1") + line("4 2 0 0 0") + line("First") + line("Second"), {}},
        {"options from a later record",
         line("-8 1 1") + line("4 1 0 0 0") + line("First") + line("-8 1 2") + line("4 1 0 0 0 0") + line("Second"),
         line("-8 1 2") + line("4 2 0 0 0 0") + line("First") + line("Second")},
        {"many paragraphs", many, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ExamDocument> document = ExamFileGenerator::makeDocument(0);
        document->Description() = c.description;
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        document->Write(buffer, ExamDocument::DateStamp::KeepAsRead);
        const QByteArray stored = buffer.data();
        const QString outPath = m_folder.filePath(u"out.oxa"_s);
        const Outcome outcome = roundtrip(stored, outPath);
        ASSERT_EQ(outcome.exitCode, 0) << qPrintable(outcome.err);
        // Where the model writes the description differently, the expected file is what Write
        // gives with written in its place. The buffer is emptied and rewound first, so no bytes of
        // the first write are left beyond the second.
        if (!c.written.isEmpty()) {
            document->Description() = c.written;
            buffer.buffer().clear();
            buffer.seek(0);
            document->Write(buffer, ExamDocument::DateStamp::KeepAsRead);
        }
        EXPECT_EQ(contents(outPath), buffer.data());
    }
}

// roundtrip writes its output as the Designer saves: not over a file the Designer holds,
// not into a pipe; it follows a link to the file it names.
TEST_F(DocumentCommands, RoundtripOutputIsWrittenAsTheDesignerSaves)
{
    const QByteArray bytes = ExamFileGenerator::makeFile(0);
    const QString held = file(u"held.oxa"_s, "held by the Designer");
    // The lock is taken by a child process, so to the command it is another program's lock, not
    // the test's own.
    OtherProcessLock designer(held, OtherProcessLock::Mode::Exclusive);
    ASSERT_TRUE(designer.IsHeld());
    const QString pipe = m_folder.filePath(u"pipe.oxa"_s);
    // A FIFO with no writer. Opening it for writing would wait for a reader, so the command has to
    // refuse it by its kind.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const struct
    {
        QString output;
        QString error;
    } refused[] = {
        {held, u"Cannot create file %1. The file is in use by another program.\n"_s},
        {pipe, u"Cannot create file %1. It is not a regular file but a folder, a device or a pipe.\n"_s},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.output.toStdString());
        const Outcome outcome = roundtrip(bytes, c.output);
        EXPECT_EQ(outcome.exitCode, 1);
        // Each refusal exits with 1, and the output path fills the message's %1.
        EXPECT_EQ(outcome.err, c.error.arg(c.output));
    }
    // The held file keeps its old bytes, so the refusal came before any write.
    EXPECT_EQ(contents(held), QByteArray("held by the Designer"));

    const QString real = file(u"real.oxa"_s, "old");
    const QString link = m_folder.filePath(u"link.oxa"_s);
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_EQ(roundtrip(bytes, link).exitCode, 0);
    // The link is still a link afterwards and the file it names holds the new bytes, so the output
    // went through the link instead of replacing it.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(real), bytes);
}

TEST_F(DocumentCommands, DumpOfANewFileBuiltFromTheFormatsTables)
{
    const Outcome outcome = dump(newFileBytes());
    ASSERT_EQ(outcome.exitCode, 0) << qPrintable(outcome.err);
    const QJsonObject expected{
        {u"kind"_s, 0}, {u"number"_s, u"000-000"_s}, {u"title"_s, u"Untitled Exam"_s},
        {u"passingScore"_s, 800}, {u"timeLimit"_s, 120}, {u"version"_s, u"1.0"_s},
        {u"showDescription"_s, false}, {u"hasPassword"_s, false}, {u"rawBlockSize"_s, 0},
        {u"addedTextStyles"_s, 0}, {u"addedParaStyles"_s, 0}, {u"description"_s, u""_s},
        {u"sections"_s, QJsonArray()}, {u"exams"_s, QJsonArray()},
    };
    // A new file's dump lists every key with its default, including empty sections and exams.
    EXPECT_EQ(outcome.json(), expected) << qPrintable(outcome.out);

    // Older versions read alike; a trailer that does not hold its own offset is damage.
    for (const quint8 minor : {quint8(0), quint8(9)}) {
        QByteArray older = newFileBytes();
        // Bytes 2 and 3, which are 1 and 1 in newFileBytes, become 1,0 in the first case and 0,9
        // in the second, and the dump must not change.
        older[2] = char(minor == 9 ? 0 : 1);
        older[3] = char(minor);
        EXPECT_EQ(dump(older).json(), expected) << int(minor);
    }
    for (const int offBy : {-1, 1}) {
        QByteArray trailer = newFileBytes();
        // With N bytes before the trailer the file is N+4 long and the trailer rightly holds N;
        // here it holds N-1 or N+1.
        const qint32 stored = qint32(trailer.size() - 4 + offBy);
        trailer.replace(trailer.size() - 4, 4, ByteBuilder().int32(stored).data());
        const Outcome refused = dump(trailer);
        EXPECT_EQ(refused.exitCode, 1) << offBy;
        EXPECT_EQ(refused.err, corrupt) << offBy;
    }
}

TEST_F(DocumentCommands, UnreadableFilesGiveTheDesignersMessage)
{
    const QByteArray good = ExamFileGenerator::makeFile(1);
    const QByteArray newer = ExamFileGenerator::withNewerVersion(good);
    const QByteArray inflated = ExamFileGenerator::withInflatedSectionCount(good);
    // The test stops if withInflatedSectionCount gave no bytes, since an empty input is a case of
    // its own below.
    ASSERT_FALSE(inflated.isEmpty());
    // Every record in place, but a question's data is not the layout of its kind: its first
    // block claims more bytes than the data holds.
    const std::unique_ptr<ExamDocument> noise = ExamFileGenerator::makeDocument(1);
    firstTestlet(*noise).GetQuestion(0)->SetQuestionData(QByteArray("\xF0\x7F\x00\x00noise", 9));
    const QByteArray noisyQuestion = documentBytes(*noise);

    struct Case
    {
        const char *name;
        QByteArray bytes;
        QString message;
    };
    const Case cases[] = {
        {"truncated", good.left(good.size() / 2), corrupt},
        {"inflated count", inflated, corrupt},
        {"empty", QByteArray(), corrupt},
        {"question data of noise", noisyQuestion, corrupt},
        {"newer version", newer, u"This file was created with a newer version of Orvanta"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome dumped = dump(c.bytes);
        EXPECT_EQ(dumped.exitCode, 1);
        EXPECT_TRUE(dumped.out.isEmpty());
        // Only the start of the error is compared, so whatever the command adds after the message
        // does not matter.
        EXPECT_TRUE(dumped.err.startsWith(c.message)) << qPrintable(dumped.err);
        // never.oxa must not appear: an input that cannot be read yields no output file, not even
        // a partial one.
        const QString outPath = m_folder.filePath(u"never.oxa"_s);
        const Outcome copied = roundtrip(c.bytes, outPath);
        EXPECT_EQ(copied.exitCode, 1);
        EXPECT_TRUE(copied.err.startsWith(c.message));
        EXPECT_FALSE(QFile::exists(outPath));
    }

    // A missing input fails too, with some error text whose wording is not checked.
    Outcome missing;
    QTextStream out(&missing.out);
    QTextStream err(&missing.err);
    EXPECT_EQ(RunDumpCommand(m_folder.filePath(u"absent.oxa"_s), out, err), 1);
    EXPECT_FALSE(missing.err.isEmpty());
}
